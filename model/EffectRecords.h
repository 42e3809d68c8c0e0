// Animated effects ("エフェクト"): a bitmap sheet cut into cells and the frames that show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"

class cEdEffectFrame : public cRecord {
 public:
  int32_t m_nCell = 0;  // "コマ", 0..640
  int32_t m_nTime = 1;  // "表示時間(1/10s)", 0..999

  cEdEffectFrame();
  void SetDefault();
  void RegisterFields(int version) override;
};

class cEdEffect : public cRecord {
 public:
  std::string m_strName;
  int32_t m_bNameIsFile = 0;   // "ファイル名と同じ"
  std::string m_strFile;       // the bitmap sheet
  int32_t m_nCellWidth = 32;   // "横幅", 1..640
  int32_t m_nCellHeight = 32;  // "縦幅", 1..480
  int32_t m_bEnlarge = 0;      // "巨大化を許可"
  std::vector<cEdEffectFrame> m_vFrames;

  cEdEffect();
  // The frames stay as they are.
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};
