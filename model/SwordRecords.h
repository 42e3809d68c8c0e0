// Sword types ("ソードタイプ"): two bitmaps and the list of sword positions ("ソードの位置")
// a sword attack steps through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"

// Attack directions of a sword position.
enum SwordDirection { kSwordFront = 0, kSwordBack = 1, kSwordUp = 2, kSwordDown = 3 };

// Labels of the attack directions by value, ended by an empty string.
extern const char* const SwordDirectionNames[];

// One position of a sword attack.
class cEdSwordPos : public cRecord {
 public:
  int32_t m_nOffsetX = 0;     // "位置のズレX(dot)", -320..320
  int32_t m_nOffsetY = 0;     // "位置のズレY(dot)", -240..240
  int32_t m_bMirrorX = 1;     // "右向きなら反転": offset X mirrored while facing right
  int32_t m_bMirrorY = 0;     // offset Y mirrored while facing right
  int32_t m_nDirection = 0;   // SwordDirection
  int32_t m_nSrcX = 0;        // rectangle shown, in the bitmap, in dots
  int32_t m_nSrcY = 0;
  int32_t m_nWidth = 0;       // "横幅"
  int32_t m_nHeight = 0;      // "縦幅"
  int32_t m_nTime = 0;        // "表示時間(1/10s)", 0..999

  cEdSwordPos();
  void SetDefault();
  void RegisterFields(int version) override;
};

class cEdSwordType : public cRecord {
 public:
  std::string m_strName;
  int32_t m_bNameIsFile = 0;   // the name follows the left-facing bitmap
  std::string m_strLeftBmp;    // "ビットマップ（左向き用）"
  std::string m_strRightBmp;   // "ビットマップ（右向き用）"
  std::vector<cEdSwordPos> m_vPositions;

  cEdSwordType();
  // One position of display time 1.
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};
