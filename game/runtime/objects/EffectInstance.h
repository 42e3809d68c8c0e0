// An effect of the effect database played once at a stage position: a run of equally sized
// frames of the effect's sheet, each shown for its display time. Instances do not move; they
// scroll with the stage and are erased once their animation reaches its end mark.
#pragma once

#include <cstdint>

#include "foundation/Anime.h"
#include "game/runtime/play/PlayFields.h"

struct DDSURFACEDATA;
struct cKeyedBlit;
class cPlayStateVisitor;

// An overlap rectangle of two hit areas: left, top, right, bottom.
struct cSparkRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

class cEffectInstance {
 public:
  cEffectInstance() = default;
  // Effect n (checked against the effect list) at (x, y), drawn width x height; stretched when
  // the width differs from the effect's cell width. `pause`: it also plays while play is held.
  cEffectInstance(int n, double x, double y, int width, int height, int pause);

  // The hit spark of effect n where rectangles a and b overlap, `scale` times as large when the
  // effect allows giant drawing, jittered by up to 4 x scale pixels from the play's generator.
  static cEffectInstance HitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale);

  // Replaces the animation by effect n's frame table and starts it from its first frame.
  void StartAnime(int n);
  // One frame's drawing, the animation one tick on unless held (`hold` without the instance's
  // pause flag); nothing in the frame it ends. Changes nothing.
  void Draw(DDSURFACEDATA* target, int hold) const;
  // The blit Draw makes; false when it draws nothing.
  bool Blit(int hold, cKeyedBlit* blit) const;
  // The frame's tick after its drawing; 1 when the animation has ended (or the effect has no
  // frames).
  int Advance(int hold);

  void Visit(cPlayStateVisitor& visitor) const;

  // The play fields (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nEffect", &cEffectInstance::m_nEffect);
    f(kPlay, "m_dX", &cEffectInstance::m_dX);
    f(kPlay, "m_dY", &cEffectInstance::m_dY);
    f(kPlay, "m_nWidth", &cEffectInstance::m_nWidth);
    f(kPlay, "m_nHeight", &cEffectInstance::m_nHeight);
    f(kPlay, "m_bStretch", &cEffectInstance::m_bStretch);
    f(kPlay, "m_Anime", &cEffectInstance::m_Anime);
    f(kPlay, "m_bPause", &cEffectInstance::m_bPause);
    f(kNotPlay, "m_bEnded", &cEffectInstance::m_bEnded);  // a mark of the drawing, see below
  }

  int16_t m_nEffect = 0;
  double m_dX = 0, m_dY = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_bStretch = 0;
  cAnime m_Anime;
  int32_t m_bPause = 0;
  // Shown to its end (marked by the frame's advance after the drawing): it leaves right after it
  // (cStageScene::RemoveEnded). Not play state: no hash or copy meets an ended effect.
  bool m_bEnded = false;
};
