// Where a bench's temporary project comes from: its default\ folder is made in the project
// folder (the current folder while it is filled), and the game's first-run copy then turns it
// into data\, as it does for a user's first start.
#pragma once

#include <string>

namespace bench {

class cProjectSource {
 public:
  virtual ~cProjectSource() = default;
  // Makes default\ in the current folder; false when it could not.
  virtual bool Fill() = 0;
  // The stage file to play, relative to the project folder.
  virtual std::string StagePath() const = 0;
};

// A small project of the data model's defaults: the databases, System.dat, the common palette,
// the world map and one 20 x 15 stage with the player character at (2, 10).
class cFixtureProject : public cProjectSource {
 public:
  bool Fill() override;
  std::string StagePath() const override;
};

// The default\ folder of an existing project (the sample's), copied whole, and its bmp\ folder
// when one is named (the palette bitmap the display's set-up reads is there).
class cFolderProject : public cProjectSource {
 public:
  cFolderProject(std::string defaultFolder, std::string stagePath, std::string bitmapFolder = "")
      : m_DefaultFolder(std::move(defaultFolder)),
        m_StagePath(std::move(stagePath)),
        m_BitmapFolder(std::move(bitmapFolder)) {}
  bool Fill() override;
  std::string StagePath() const override { return m_StagePath; }

 private:
  std::string m_DefaultFolder;
  std::string m_StagePath;
  std::string m_BitmapFolder;
};

}  // namespace bench
