// The screen effects of the stage scene: the running effect of m_ScreenEffect drawn over the
// finished frame by the renderer of its kind (changing nothing), then advanced.
#include <algorithm>
#include <cmath>

#include "foundation/CheckedAt.h"
#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Filter.h"
#include "game/graphics/LensRotation.h"
#include "game/graphics/ScreenEffects.h"
#include "game/model/GameObjectRefs.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/scene/StageScene.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr unsigned kBackdropColour = 16;

// A renderer draws when `draw` is set, and then, unless `still`, advances the state: the drawing
// works on a copy of the scene's state and is still, the advance that follows it draws nothing.
struct cTransitionContext {
  const cStageScene& scene;
  cEffectState& state;
  const int32_t* p;  // the record's p0..p4
  int still;
  int draw;
};

DDSURFACEDATA* Work(int index) { return &g_SysSurfaces[index]; }

// The finished frame copied to a work surface and the back buffer filled with the backdrop colour.
DDSURFACEDATA* CopyFrame(int index, int fill = 1) {
  DDSURFACEDATA* work = Work(index);
  DDBlt(work, 0, 0, kScreenW, kScreenH, &BackBufferSD, 0, 0, 0);
  if (fill) DDPalFill(&BackBufferSD, 0, 0, kScreenW, kScreenH, kBackdropColour);
  return work;
}

// The hero's centre on the screen (the screen's centre without a hero).
void HeroCentre(const cStageScene& scene, int* cx, int* cy) {
  if (scene.m_Objects.m_Heroes.empty()) {
    *cx = kScreenW / 2;
    *cy = kScreenH / 2;
    return;
  }
  const cHero& hero = scene.m_Objects.m_Heroes[0];
  *cx = hero.m_rcScreen[0] + hero.m_nGfxWidth / 2;
  *cy = hero.m_rcScreen[1] + hero.m_nGfxHeight / 2;
}

int HalfExtent(int c, int size) { return c >= size / 2 ? c : size - c; }

// The advance over the run time (v counts tenths of a second) or over the record's p1 -> p2.
int AdvanceOverTime(cTransitionContext& c) {
  return c.still ? 0 : c.state.AdvanceScreen(0, c.p[0], c.state.m_dStep);
}
int AdvanceOverValues(cTransitionContext& c) {
  return c.still ? 0 : c.state.AdvanceScreen(c.p[1], c.p[2], c.state.m_dStep);
}

int DrawNone(cTransitionContext& c) {
  if (c.draw) DDUseVirtualBackBuffer(0);
  return 0;
}

int DrawMove(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork);
    DDBatchBegin(0);
    DDBlt(&BackBufferSD, c.state.m_nA, c.state.m_nB, kScreenW, kScreenH, work, 0, 0, 0);
    DDBatchFlush();
  }
  if (c.still) return 0;
  const double v = c.state.m_dValue;
  const int32_t* p = c.p;
  c.state.m_nA = static_cast<int>(static_cast<double>(p[3] - p[1]) / p[0] * v + p[1]);
  c.state.m_nB = static_cast<int>(v * (p[4] - p[2]) / p[0] + p[2]);
  return AdvanceOverTime(c);
}

// The shake's offset w (the second value) swings by p2 x p1 x 4 / (p0 x 6) a frame between
// -p1 and +p1; A tells the direction (0 rising).
void SwingShake(cTransitionContext& c) {
  const int32_t* p = c.p;
  const double delta = static_cast<double>(p[2]) * p[1] * 4 / (static_cast<double>(p[0]) * 6);
  double& w = c.state.m_dValue2;
  if (c.state.m_nA == 0) {
    w += delta;
    if (w >= p[1]) {
      w = p[1];
      c.state.m_nA = 1;
    }
  } else {
    w -= delta;
    if (w <= -p[1]) {
      w = -p[1];
      c.state.m_nA = 0;
    }
  }
}

int DrawShakeHorizontal(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork, 0);
    const double w = c.state.m_dValue2;
    if (w > 0) DDPalFill(&BackBufferSD, 0, 0, static_cast<int>(w + 1), kScreenH, kBackdropColour);
    if (w < 0)
      DDPalFill(&BackBufferSD, static_cast<int>(w + kScreenW), 0, static_cast<int>(1 - w), kScreenH, kBackdropColour);
    DDBatchBegin(0);
    DDBlt(&BackBufferSD, static_cast<int>(w), 0, kScreenW, kScreenH, work, 0, 0, 0);
    DDBatchFlush();
  }
  if (c.still) return 0;
  SwingShake(c);
  return AdvanceOverTime(c);
}

int DrawShakeVertical(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork);
    DDBatchBegin(0);
    DDBlt(&BackBufferSD, 0, static_cast<int>(c.state.m_dValue2), kScreenW, kScreenH, work, 0, 0, 0);
    DDBatchFlush();
  }
  if (c.still) return 0;
  SwingShake(c);
  return AdvanceOverTime(c);
}

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

int DrawSplit(cTransitionContext& c, int vertical) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork);
    const int band = vertical ? CeilDiv(kScreenW, c.p[3]) : CeilDiv(kScreenH, c.p[3]);
    DDBatchBegin(0);
    DDShiftEffect(&BackBufferSD, 0, 0, kScreenW, kScreenH, band, static_cast<int>(c.state.m_dValue), work, 0, 0, 0,
                  vertical);
    DDBatchFlush();
  }
  return AdvanceOverValues(c);
}
int DrawSplitHorizontal(cTransitionContext& c) { return DrawSplit(c, 0); }
int DrawSplitVertical(cTransitionContext& c) { return DrawSplit(c, 1); }

int DrawWave(cTransitionContext& c, int vertical) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork);
    DDBatchBegin(0);
    DDWaveEffect(&BackBufferSD, 0, 0, kScreenW, kScreenH, c.p[3], c.state.m_dValue, c.state.m_nA, c.p[4], work, 0, 0,
                 0, vertical);
    DDBatchFlush();
  }
  if (c.still) return 0;
  c.state.m_nA = (c.state.m_nA + 1) % 360;
  return AdvanceOverValues(c);
}
int DrawWaveHorizontal(cTransitionContext& c) { return DrawWave(c, 0); }
int DrawWaveVertical(cTransitionContext& c) { return DrawWave(c, 1); }

// While B is 0 everything but the backgrounds disappears (the backgrounds are drawn again over
// the frame by the stage drawing); A counts the frames of a phase.
int DrawBlink(cTransitionContext& c) {
  if (c.state.m_nA >= c.p[1]) {
    c.state.m_nA = 0;
    c.state.m_nB = !c.state.m_nB;
  }
  if (c.still) return 0;
  ++c.state.m_nA;
  return AdvanceOverTime(c);
}

int DrawRotation(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork + 1);
    DDBatchBegin(0);
    DDBltEffect(&BackBufferSD, kScreenW / 2, kScreenH / 2, kScreenW, kScreenH, kScreenW / 2, kScreenH / 2,
                static_cast<int>(c.state.m_dValue), work, 0, 0, 0);
    DDBatchFlush();
  }
  return AdvanceOverValues(c);
}

int DrawCircle(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork + 1);
    int cx = 0, cy = 0;
    HeroCentre(c.scene, &cx, &cy);
    DDBatchBegin(0);
    DDBltCircle(&BackBufferSD, cx, cy, HalfExtent(cx, kScreenW), HalfExtent(cy, kScreenH),
                static_cast<int>(c.state.m_dValue), c.p[3], work, cx, cy, 0);
    DDBatchFlush();
  }
  return AdvanceOverValues(c);
}

int DrawZoom(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = c.scene.m_Overlay.m_pEffectA ? c.scene.m_Overlay.m_pEffectA : Work(kSysScreenWork);
    DDBlt(work, 0, 0, kScreenW, kScreenH, &BackBufferSD, 0, 0, 0);
    const double z = c.state.m_dValue / kScreenW;
    DDBatchBegin(0);
    if (z >= 1) {
      int cx = 0, cy = 0;
      HeroCentre(c.scene, &cx, &cy);
      const int sw = static_cast<int>(kScreenW / z);
      const int sh = static_cast<int>(kScreenH / z);
      const int sx = std::clamp(cx - sw / 2, 0, kScreenW - sw);
      const int sy = std::clamp(cy - sh / 2, 0, kScreenH - sh);
      DDBltStretch(&BackBufferSD, 0, 0, kScreenW, kScreenH, work, sx, sy, sw, sh, 0);
    } else {
      DDPalFill(&BackBufferSD, 0, 0, kScreenW, kScreenH, kBackdropColour);
      const int w = static_cast<int>(kScreenW * z);
      const int h = static_cast<int>(kScreenH * z);
      DDBltStretch(&BackBufferSD, (kScreenW - w) / 2, (kScreenH - h) / 2, w, h, work, 0, 0, kScreenW, kScreenH, 0);
    }
    DDBatchFlush();
  }
  return AdvanceOverValues(c);
}

int DrawLens(cTransitionContext& c) {
  if (c.draw) {
    int ex = 0, ey = 0;
    HeroCentre(c.scene, &ex, &ey);
    ex += c.p[3];
    ey += c.p[4];
    const double r = std::sqrt(2.0) * std::max(HalfExtent(ex, kScreenW), HalfExtent(ey, kScreenH));
    const int side = static_cast<int>(g_DDDisplay.nBpp == 16 ? 4 * r : 2 * r);
    DDSURFACEDATA* work = Work(kSysScreenWork + 1);
    DDFillRect(work, 0, 0, side, side, 0);
    CopyFrame(kSysScreenWork + 1);
    DDBatchBegin(0);
    DDBltLens(&BackBufferSD, ex, ey, static_cast<int>(r), static_cast<int>(c.state.m_dValue), work, ex, ey, 0, 0);
    DDBatchFlush();
  }
  return AdvanceOverValues(c);
}

int DrawMosaic(cTransitionContext& c) {
  if (c.draw) {
    DDSURFACEDATA* work = CopyFrame(kSysScreenWork + 1);
    DDBatchBegin(0);
    DDMosaic(&BackBufferSD, 0, 0, kScreenW, kScreenH, static_cast<int>(c.state.m_dValue), work, 0, 0, 0);
    DDBatchFlush();
  }
  return AdvanceOverValues(c);
}

using TransitionRenderer = int (*)(cTransitionContext&);
constexpr TransitionRenderer TransitionTable[14] = {
    DrawNone,          DrawMove,           DrawShakeHorizontal, DrawShakeVertical,  DrawSplitHorizontal,
    DrawSplitVertical, DrawWaveHorizontal, DrawWaveVertical,    DrawBlink,          DrawRotation,
    DrawCircle,        DrawZoom,           DrawLens,            DrawMosaic};

}  // namespace

void cStageScene::DrawTransition(int still) const {
  if (m_ScreenEffect.m_nEffect == 0) return;
  const cEdKindEffect* record = m_ScreenEffect.m_lpRecord;
  // A kind outside the table draws nothing (and ends at once).
  if (!record || record->m_nKind < 0 || record->m_nKind >= 14) return;
  if (record->m_nKind != 0) DDUseVirtualBackBuffer(1);
  cEffectState shown = m_ScreenEffect;
  cTransitionContext context{*this, shown, record->m_naParam, 1, 1};
  TransitionTable[record->m_nKind](context);
}

void cStageScene::AdvanceTransition(int still) {
  if (m_ScreenEffect.m_nEffect == 0) return;
  const cEdKindEffect* record = m_ScreenEffect.m_lpRecord;
  int finished = 1;  // a kind outside the table draws nothing and ends at once
  if (record && record->m_nKind >= 0 && record->m_nKind < 14) {
    cTransitionContext context{*this, m_ScreenEffect, record->m_naParam, still, 0};
    finished = TransitionTable[record->m_nKind](context);
  }
  if (finished) {
    m_ScreenEffect.m_nEffect = 0;
    DDUseVirtualBackBuffer(0);
  }
}

void cStageScene::DrawScreenColour(int still) const { m_ScreenColour.Draw(still); }

void cStageScene::AdvanceScreenColour(int still) { m_ScreenColour.Advance(still); }
