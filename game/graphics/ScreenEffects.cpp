/*
 * Builds frames, windows, numbers and picture distortions out of plain fills and blits. The banded
 * effects get a list of rectangles from the blit geometry functions, and BlitBands sends that list
 * through DDBlt inside one batch. The frame groups its fills in the same way, while DDInterleave
 * issues at most one stretched blit. Each batch that is begun here is flushed before the function
 * returns.
 */
#include "game/graphics/ScreenEffects.h"

#include <vector>

#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/EffectGeometry.h"
#include "game/graphics/Fill.h"

namespace {

// The copies of one effect inside one sprite batch.
void BlitBands(DDSURFACEDATA* target, DDSURFACEDATA* src, const std::vector<blit::Band>& bands, int flags) {
  DDBatchBegin(0);
  for (const blit::Band& b : bands) DDBlt(target, b.x, b.y, b.w, b.h, src, b.sx, b.sy, flags);
  DDBatchFlush();
}

}  // namespace

// The border lies inside the rectangle. The side strips run the full height and overlap the
// corners, which is harmless because all four use the same colour.
void DDDrawFrame(DDSURFACEDATA* target, int x, int y, int w, int h, int thickness, unsigned palNum) {
  DDFillBatchBegin();
  DDPalFill(target, x, y, w, thickness, palNum);
  DDPalFill(target, x, y + h - thickness, w, thickness, palNum);
  DDPalFill(target, x, y, thickness, h, palNum);
  DDPalFill(target, x + w - thickness, y, thickness, h, palNum);
  DDFillBatchFlush();
}

void DDDrawWindow(DDSURFACEDATA* target, int x, int y, int w, int h, DDSURFACEDATA* windowSurface, int border,
                  unsigned palNum) {
  // When this returns true, neither the blit nor the frame is issued.
  if (RecordWindowCall(target, x, y, w, h, windowSurface)) return;
  DDBlt(target, x, y, w, h, windowSurface, 0, 0, 0);
  // The frame is drawn inwards, so its rectangle is grown first: a 100 x 50 window at (20, 20)
  // with border 4 gets a 108 x 58 frame at (16, 16).
  DDDrawFrame(target, x - border, y - border, w + 2 * border, h + 2 * border, border, palNum);
}

void DDDrawNumber(DDSURFACEDATA* target, int x, int y, int digitW, int digitH, DDSURFACEDATA* sheet, int sheetX,
                  int sheetY, int flags, int value, int minDigits, int centre) {
  BlitBands(target, sheet, blit::NumberDigits(x, y, digitW, digitH, sheetX, sheetY, value, minDigits, centre != 0),
            flags);
}

void DDWaveEffect(DDSURFACEDATA* target, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
                  DDSURFACEDATA* src, int sx, int sy, int flags, int vertical) {
  // A band size of zero or less draws nothing and never reaches WaveBands.
  if (band <= 0) return;
  BlitBands(target, src, blit::WaveBands(x, y, w, h, waves, amplitude, phase, band, sx, sy, vertical != 0), flags);
}

void DDShiftEffect(DDSURFACEDATA* target, int x, int y, int w, int h, int band, int offset, DDSURFACEDATA* src, int sx,
                   int sy, int flags, int vertical) {
  BlitBands(target, src, blit::ShiftBands(x, y, w, h, band, offset, sx, sy, vertical != 0), flags);
}

int DDInterleave(DDSURFACEDATA* target, int x, int y, int w, int h, DDSURFACEDATA* srcA, int ax, int ay,
                 DDSURFACEDATA* srcB, int bx, int by, int srcW, int srcH, int flags, int counter, int mode) {
  // An unsupported mode returns before any geometry is computed: mode 3 gives 2.
  if (mode != 0 && mode != 1) return mode - 1;
  const blit::Squeeze s = blit::SqueezeRect(x, y, w, h, counter, mode);
  // A squeeze with nothing to draw returns 0 without a blit.
  if (!s.drawn) return 0;
  if (s.sourceB) return DDBltStretch(target, s.x, s.y, s.w, s.h, srcB, bx, by, srcW, srcH, flags);
  return DDBltStretch(target, s.x, s.y, s.w, s.h, srcA, ax, ay, srcW, srcH, flags);
}

void DDBltQuarters(DDSURFACEDATA* target, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int gap,
                   int flags) {
  BlitBands(target, src, blit::QuarterBands(x, y, w, h, sx, sy, gap), flags);
}
