// Database entries that name one media file: dedicated character bitmaps, pictures, sounds and
// background music. Each has a name and a flag that keeps the name equal to the file's name
// ("ファイル名と同じ").
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Record.h"

// Before this version the name-follows-file flag had no meaning; older files read it as 0.
constexpr int kNameFollowsFileVersion = 153;

// A dedicated character bitmap ("キャラの専用bmp"), optionally a giant character.
class cEdCharaExcBmp : public cRecord {
 public:
  std::string m_strName;
  int32_t m_bNameIsFile = 0;
  std::string m_strFile;
  int32_t m_bGiant = 0;      // "巨大キャラ"
  int32_t m_nGiantSize = 2;  // side of the giant character's cell in 32-pixel units, 2..10

  cEdCharaExcBmp();
  void SetDefault();
  // The side of one cell in 32-pixel units: 1 for a normal entry, the giant size held within
  // 2..10 for a giant one (a damaged file may store anything).
  int CellScale() const;
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
};

// Giant sizes as the editor shows them ("×" and the number of cells covered), for the values
// 2 to 10 (a label's position is the value minus 2); ended by an empty string.
extern const char* const GiantSizeNames[];
constexpr int kGiantSizeMin = 2;
constexpr int kGiantSizeMax = 10;

// A database entry made of a name and one file: the base of pictures, sounds and music.
class cEdFileEntry : public cRecord {
 public:
  std::string m_strName;
  int32_t m_bNameIsFile = 0;
  std::string m_strFile;

  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
};

// A picture ("ピクチャー"): a bitmap file.
class cEdPicture : public cEdFileEntry {
 public:
  cEdPicture();
};

// A sound effect ("効果音"): a wave file.
class cEdSound : public cEdFileEntry {
 public:
  cEdSound();
};

// A background music entry ("BGM"): a MIDI or Ogg Vorbis file.
class cEdBgm : public cEdFileEntry {
 public:
  cEdBgm();
};
