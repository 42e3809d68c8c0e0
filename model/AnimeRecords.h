// Animation records: the frames of an animation, a named animation with its preview settings,
// and the basic animation set of a character (four animations).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"

// One frame of an animation.
class cEdAnimeFrame : public cRecord {
 public:
  int32_t m_nPattern = 0;      // frame (cell) of the graphic shown, 0..299
  int32_t m_nTime = 1;         // display time in tenths of a second, 1..9999
  int32_t m_bRunCommand = 0;   // 1: "コマンドを実行する"

  cEdAnimeFrame();
  void SetDefault();
  void RegisterFields(int version) override;
};

// A named animation; the Anime list and every basic animation set hold these.
class cEdAnime : public cRecord {
 public:
  std::string m_strName;
  std::vector<cEdAnimeFrame> m_vFrames;
  int16_t m_sSampleNo = 0;      // preview graphic within its kind
  char m_cSampleKind = 1;       // preview graphic kind, a GraphicSource value (int8)
  int16_t m_sSampleStart = 0;   // frame of the preview graphic at which pattern 0 starts

  cEdAnime();
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};

// The four animations of a basic animation set, by position.
enum AnimeSetSlot { kAnimeStand = 0, kAnimeStandMove = 1, kAnimeFly = 2, kAnimeFlyMove = 3, kAnimeSetSlots = 4 };

// Default names of the four animations, by position, ended by an empty string.
extern const char* const AnimeSetSlotNames[];

// A basic animation set ("基本アニメセット").
class cEdAnimeSet : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nInvincibleShift = 4;   // "無敵時のコマのズレ", 0..999
  int32_t m_nBlockShift = 8;        // "ブロック時のコマのズレ", 0..999
  int32_t m_nFlyShift = 0;          // "飛行時のコマのズレ", 0..999
  std::vector<cEdAnime> m_vAnimes;  // standing, standing move, flying, flying move

  cEdAnimeSet();
  // Keeps the frames and previews of the first four animations (the clear-data command).
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};
