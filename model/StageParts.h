// The sub-records of a stage: the auto-vanish settings of one group of objects and one
// background layer.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Record.h"

// Which objects of a group disappear once they are far enough off the screen: per edge a switch
// and a margin in blocks (0 to 99) beyond that edge.
class cEdStageVanish : public cRecord {
 public:
  int32_t m_bLeft{};
  int32_t m_bRight{};
  int32_t m_bTop{};
  int32_t m_bBottom{};
  int32_t m_nLeftMargin{};
  int32_t m_nRightMargin{};
  int32_t m_nTopMargin{};
  int32_t m_nBottomMargin{};

  // Every switch and margin 0.
  cEdStageVanish();
  cEdStageVanish(const cEdStageVanish& other);
  cEdStageVanish& operator=(const cEdStageVanish& other) = default;

  // The four switches, then the four margins.
  void Set(int left, int right, int top, int bottom, int leftMargin, int rightMargin, int topMargin,
           int bottomMargin);
  void RegisterFields(int version) override;
};

// One background layer: a picture of bmp\back\ or a palette colour, scrolled with the screen or
// on its own.
class cEdStageBack : public cRecord {
 public:
  int32_t m_bShowAtStart{};  // "最初から表示"
  int32_t m_bColourFill{};   // "色で指定": filled with a palette colour instead of the picture
  int32_t m_nColour{};       // palette colour, 16 to 207
  int32_t m_bFront{};        // drawn in front of the characters
  double m_dSpeedX{};        // -640 to 640: a factor of the screen's scrolling, with auto-scroll dots per frame
  double m_dSpeedY{};        // -480 to 480
  int32_t m_bAutoScrollX{};
  int32_t m_bAutoScrollY{};
  std::string m_strBitmap;  // the picture's file
  double m_dOffsetX{};        // where an auto-scrolled picture stands (the game moves it every frame)
  double m_dOffsetY{};

  cEdStageBack();
  cEdStageBack(const cEdStageBack& other);
  cEdStageBack& operator=(const cEdStageBack& other) = default;

  // Registered fields cleared, then shown at start, colour 16, speeds 0.1.
  void SetDefault();
  void RegisterFields(int version) override;

 private:
  int32_t m_nDropped[2] = {0, 0};  // two values of old files, read and dropped
};
