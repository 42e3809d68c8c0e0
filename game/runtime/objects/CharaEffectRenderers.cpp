/*
 * Draws a character through the renderer of its running effect's kind and steps that effect for
 * the next frame. DrawCharaEffect and AdvanceCharaEffect both ask KindOf for the kind and use it
 * as an index into one table of draw and step functions. A renderer gathers its inputs in a cCell,
 * brings an enlarged cell to its drawn size in a work surface where needed, and runs the graphics
 * effect from there. Drawing leaves the effect state alone, so a frame draws first and steps
 * afterwards. The work surfaces are shared by the renderers, and their contents count only within
 * one draw call.
 */
#include "game/runtime/objects/CharaEffectRenderers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/CheckedAt.h"
#include "game/graphics/Batch.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Filter.h"
#include "game/graphics/LensRotation.h"
#include "game/graphics/Palette.h"
#include "game/graphics/ScreenEffects.h"
#include "game/model/GameObjectRefs.h"
#include "game/runtime/objects/Chara.h"
#include "model/Database.h"

namespace {

// The diagonal of a square is its side times this, which sizes the areas that must hold a cell at
// any angle.
const double kRoot2 = std::sqrt(2.0);

// Chosen by SelectCharaEffectWork. While they are null, WorkA and WorkB fall back to fixed system
// surfaces.
DDSURFACEDATA* g_pWorkA = nullptr;
DDSURFACEDATA* g_pWorkB = nullptr;

DDSURFACEDATA* Sys(int index) { return &g_SysSurfaces[index]; }
DDSURFACEDATA* WorkA() { return g_pWorkA ? g_pWorkA : Sys(kSysScreenWork + 1); }
// Without Direct3D the fallback is the same surface as WorkA's, so a renderer must not keep
// different contents in A and B at once. TintSource writes to that surface too.
DDSURFACEDATA* WorkB() { return g_pWorkB ? g_pWorkB : Sys(lpDTCon ? kSysLargeWork + 1 : kSysScreenWork + 1); }

bool Direct3D() { return lpDTCon != nullptr; }

// What every renderer reads of the character and its source.
struct cCell {
  // These are references, so a cell must not outlive the character and source it was built from.
  // The renderers build one on the stack for each drawing.
  const cChara& chara;
  const cCharaEffectSource& src;
  int x, y, w, h;    // screen position and drawn size
  int cw, ch;        // unscaled cell size
  // Read as a signed byte, so a stored value above 127 comes out negative and does not count as
  // enlarged.
  int s;             // size factor
  int p;             // pre-scale factor of the source (1 without one)
  int sx, sy;
  DDSURFACEDATA* sheet;
  DDSURFACEDATA* alternate;
  DDSURFACEDATA* stretchable;
  DDSURFACEDATA* mirrored;
  // A sheet with large cells is already enlarged p times, so it needs stretching only when s
  // differs from p. With p = 2, a size of 2 is copied as it is and a size of 3 is stretched. Other
  // sheets are stretched when s is above 1.
  bool stretch;      // the cell has to be stretched to its drawn size
  double v;          // the effect's current value
  const int32_t* params;

  // Members are initialised in the order of their declaration, and stretch reads s and p, so those
  // two must stay declared before it. The plain drawing also builds a cell when no effect record
  // is set, which is why params needs a fallback.
  cCell(const cChara& c, const cCharaEffectSource& source)
      : chara(c),
        src(source),
        x(source.m_nX),
        y(source.m_nY),
        w(c.m_nGfxWidth),
        h(c.m_nGfxHeight),
        cw(c.m_nBaseGfxWidth),
        ch(c.m_nBaseGfxHeight),
        s(static_cast<signed char>(c.m_Record.m_cGiant)),
        p(source.m_Graphic.m_bLargeCells ? std::max(1, static_cast<int>(source.m_Graphic.m_nCellScale)) : 1),
        sx(source.m_Graphic.m_nSrcX),
        sy(source.m_Graphic.m_nSrcY),
        sheet(source.m_Graphic.m_pSurfaces[0]),
        alternate(source.m_Graphic.m_pSurfaces[1]),
        stretchable(source.m_Graphic.m_pThisFacing),
        mirrored(source.m_Graphic.m_pOtherFacing),
        stretch(source.m_Graphic.m_bLargeCells ? s != p : s > 1),
        v(c.m_EffectState.m_dValue),
        params(c.m_EffectState.m_lpRecord ? c.m_EffectState.m_lpRecord->m_naParam : kNoParams) {}

  int Param(int i) const { return params[i]; }
  const int* Colour() const { return src.m_naColour; }
  bool Coloured() const { return src.m_bColoured != 0; }

  static constexpr int32_t kNoParams[5] = {1, 0, 0, 1, 1};
};

// The colour pair around one graphics call when the source is coloured.
class cColourSet {
 public:
  // The pair is state of the drawing layer, not an argument of the call, so it stays in force
  // until the destructor resets it. Nothing is saved beforehand, so these scopes are not meant to
  // be nested.
  explicit cColourSet(const cCell& c) : m_bOn(c.Coloured()) {
    if (!m_bOn) return;
    DDSetVertexColor(static_cast<D3DCOLOR>(c.Colour()[0]));
    DDSetColorOp(static_cast<D3DTEXTUREOP>(c.Colour()[1]));
  }
  ~cColourSet() {
    if (!m_bOn) return;
    DDResetVertexColor();
    DDResetColorOp();
  }
  // A copy would reset the colours a second time, possibly in the middle of another drawing.
  cColourSet(const cColourSet&) = delete;
  cColourSet& operator=(const cColourSet&) = delete;

 private:
  bool m_bOn;
};

// The cell at its drawn size into the work surface at (0, 0), without colour key.
void PrepareScaledCell(DDSURFACEDATA* work, const cCell& c) {
  // The source rectangle is the unscaled cell times p: a 32 pixel cell with p = 2 is read as 64
  // pixels and stretched to w. Copying without the colour key overwrites whatever an earlier
  // effect left in that area; the renderers apply the key later, when they draw from the work
  // surface.
  if (c.stretch) {
    if (c.Coloured())
      DDBltColoredD3D(work, 0, 0, c.w, c.h, c.stretchable, c.sx, c.sy, c.cw * c.p, c.ch * c.p, 0, c.Colour());
    else
      DDBltStretch(work, 0, 0, c.w, c.h, c.stretchable, c.sx, c.sy, c.cw * c.p, c.ch * c.p, 0);
  } else if (c.Coloured()) {
    // The unstretched branches serve DrawCircle under Direct3D; the other callers come here only
    // with a cell that has to be stretched.
    DDBltColored(work, 0, 0, c.w, c.h, c.alternate, c.sx, c.sy, 0, c.Colour());
  } else {
    DDBlt(work, 0, 0, c.w, c.h, c.alternate, c.sx, c.sy, 0);
  }
}

// The cell from the sheet into the work surface at (0, 0) with the colour pair.
void CopyColouredCell(DDSURFACEDATA* work, const cCell& c) {
  DDBltColored(work, 0, 0, c.w, c.h, c.sheet, c.sx, c.sy, 0, c.Colour());
}

void DrawPlainCell(DDSURFACEDATA* target, const cCell& c) {
  if (c.stretch) {
    if (c.Coloured())
      DDBltColoredD3D(target, c.x, c.y, c.w, c.h, c.stretchable, c.sx, c.sy, c.cw * c.p, c.ch * c.p, 1, c.Colour());
    else
      DDBltStretch(target, c.x, c.y, c.w, c.h, c.stretchable, c.sx, c.sy, c.cw * c.p, c.ch * c.p, 1);
  } else if (c.Coloured()) {
    DDBltColored(target, c.x, c.y, c.w, c.h, c.sheet, c.sx, c.sy, 1, c.Colour());
  } else {
    DDBlt(target, c.x, c.y, c.w, c.h, c.sheet, c.sx, c.sy, 1);
  }
}

void DrawCharaPlain(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  DrawPlainCell(target, cCell(chara, source));
}

void DrawBurst(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  // PrepareScaledCell has already applied the colour pair to a stretched cell, so only the direct
  // branch sets it around the call. The distance is multiplied by s before it is cut to whole
  // pixels: v = 5.5 gives 11 at s = 2, and 5 in the direct branch.
  if (c.stretch) {
    PrepareScaledCell(WorkA(), c);
    DDBltQuarters(target, c.x, c.y, c.w, c.h, WorkA(), 0, 0, static_cast<int>(c.s * c.v), 1);
  } else {
    cColourSet colour(c);
    DDBltQuarters(target, c.x, c.y, c.w, c.h, c.sheet, c.sx, c.sy, static_cast<int>(c.v), 1);
  }
}

// Rounds up so that b bands cover the whole length: 32 pixels in 5 bands gives 7, and 5 * 7 = 35
// reaches the end. A count of zero or less gives one band of the full length instead of a division
// by zero.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

void DrawSplit(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source, int vertical) {
  const cCell c(chara, source);
  // Taken from the drawn size, so an enlarged character is cut into as many bands as a normal one,
  // only wider ones.
  const int band = CeilDiv(vertical ? c.w : c.h, c.Param(3));
  if (c.stretch) {
    PrepareScaledCell(WorkA(), c);
    DDShiftEffect(target, c.x, c.y, c.w, c.h, band, static_cast<int>(c.s * c.v), WorkA(), 0, 0, 1, vertical);
  } else {
    cColourSet colour(c);
    DDShiftEffect(target, c.x, c.y, c.w, c.h, band, static_cast<int>(c.v), c.sheet, c.sx, c.sy, 1, vertical);
  }
}
// The table's function type has no room for the direction, so these two wrappers fix it.
void DrawSplitRows(const cChara& a, DDSURFACEDATA* t, const cCharaEffectSource& s) { DrawSplit(a, t, s, 0); }
void DrawSplitColumns(const cChara& a, DDSURFACEDATA* t, const cCharaEffectSource& s) { DrawSplit(a, t, s, 1); }

void DrawWave(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source, int vertical) {
  const cEffectState& state = chara.m_EffectState;
  const cCell c(chara, source);
  if (c.stretch) {
    PrepareScaledCell(WorkA(), c);
    // The value and Param(4) grow with the character, while the phase is an angle that StepWave
    // keeps from 0 to 359 and must not be scaled.
    DDWaveEffect(target, c.x, c.y, c.w, c.h, c.Param(3), c.s * c.v, state.m_nPhase, c.s * c.Param(4), WorkA(), 0, 0,
                 1, vertical);
  } else {
    cColourSet colour(c);
    DDWaveEffect(target, c.x, c.y, c.w, c.h, c.Param(3), c.v, state.m_nPhase, c.Param(4), c.sheet, c.sx, c.sy, 1,
                 vertical);
  }
}
void DrawWaveRows(const cChara& a, DDSURFACEDATA* t, const cCharaEffectSource& s) { DrawWave(a, t, s, 0); }
void DrawWaveColumns(const cChara& a, DDSURFACEDATA* t, const cCharaEffectSource& s) { DrawWave(a, t, s, 1); }

void DrawBlink(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  // StepBlink flips m_bShown; while it is false the character is not drawn at all.
  if (chara.m_EffectState.m_bShown) DrawCharaPlain(chara, target, source);
}

void RotateCell(DDSURFACEDATA* target, const cCell& c) {
  const int angle = static_cast<int>(c.v);
  if (c.stretch) {
    // This picks its own work surface instead of WorkA, and the choice depends only on whether
    // Direct3D is in use.
    DDSURFACEDATA* work = Sys(Direct3D() ? kSysScreenWork : kSysScreenWork + 1);
    PrepareScaledCell(work, c);
    DDBltEffect(target, c.x + c.w / 2, c.y + c.h / 2, c.w, c.h, c.w / 2, c.h / 2, angle, work, 0, 0, 1);
  } else if (Direct3D()) {
    cColourSet colour(c);
    DDBltEffect(target, c.x + c.w / 2, c.y + c.h / 2, c.w, c.h, c.w / 2, c.h / 2, angle, c.alternate, c.sx, c.sy, 1);
  } else {
    // No colour pair is set here, because cChara::GetFrameShift marks a source as coloured only
    // while lpDTCon is set.
    DDBltEffect(target, c.x + c.w / 2, c.y + c.h / 2, c.w, c.h, c.w / 2, c.h / 2, angle, c.alternate, c.sx, c.sy, 1);
  }
}

void DrawRotateB(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  RotateCell(target, cCell(chara, source));
}

// Under DirectDraw a large character turns its unscaled cell and stretches the result.
void DrawRotateA(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  if (Direct3D()) {
    RotateCell(target, c);
  } else if (c.stretch) {
    const int cellW = c.cw * c.p, cellH = c.ch * c.p;
    // A square of this side holds a square cell at any angle. A 32 pixel cell gives 45, and when
    // it is drawn at 64 pixels the result is stretched to 90, so the scale stays close to 2. Both
    // sides come from the width alone.
    const int side = static_cast<int>(cellW * kRoot2);
    const int drawn = static_cast<int>(c.w * kRoot2);
    // The turned cell does not cover the square's corners, so the square is cleared first;
    // otherwise remains of an earlier effect would be stretched onto the target with it.
    DDPalFill(WorkA(), 0, 0, side, side, 0);
    DDBltEffect(WorkA(), side / 2, side / 2, cellW, cellH, cellW / 2, cellH / 2, static_cast<int>(c.v), c.alternate,
                c.sx, c.sy, 0);
    // Taking off half the enlarged side keeps the turned cell centred on the character's own
    // rectangle.
    DDBltStretch(target, c.x + c.w / 2 - drawn / 2, c.y + c.h / 2 - drawn / 2, drawn, drawn, WorkA(), 0, 0, side,
                 side, 1);
  } else {
    DDBltEffect(target, c.x + c.w / 2, c.y + c.h / 2, c.w, c.h, c.w / 2, c.h / 2, static_cast<int>(c.v),
                c.alternate, c.sx, c.sy, 1);
  }
}

void DrawTurn(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  cColourSet colour(c);
  // Both facings are read at the same sx and sy, so the two sheets must share one layout. The call
  // takes source and drawn sizes separately, so an enlarged cell needs no work surface.
  DDInterleave(target, c.x, c.y, c.w, c.h, c.stretchable, c.sx, c.sy, c.mirrored, c.sx, c.sy, c.cw * c.p,
               c.ch * c.p, 1, static_cast<int>(c.v), 0);
}

void DrawCircle(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  const int cx = c.x + c.w / 2, cy = c.y + c.h / 2;
  // The source is given by its centre: within the sheet that is sx + w / 2, in the work surface
  // simply w / 2. Under Direct3D even an unstretched cell goes through the work surface.
  if (!Direct3D() && !c.stretch) {
    DDBltCircle(target, cx, cy, c.w / 2, c.h / 2, static_cast<int>(c.v), c.Param(3), c.sheet, c.sx + c.w / 2,
                c.sy + c.h / 2, 1);
  } else {
    PrepareScaledCell(WorkA(), c);
    DDBltCircle(target, cx, cy, c.w / 2, c.h / 2, static_cast<int>(c.s * c.v), c.s * c.Param(3), WorkA(), c.w / 2,
                c.h / 2, 1);
  }
}

void DrawGrow(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  if (c.stretch) {
    const int g = GrowthOf(c.v, c.s, true);
    PrepareScaledCell(WorkA(), c);
    // Moving the corner by half the growth keeps the character centred. With v = 40 and s = 2, g
    // is 8, so a 64 pixel cell is drawn 72 wide and starts 4 pixels further left. Below 32 g is
    // negative and the cell shrinks.
    DDBltStretch(target, c.x - (g >> 1), c.y - (g >> 1), c.w + g, c.h + g, WorkA(), 0, 0, c.w, c.h, 1);
  } else {
    const int g = GrowthOf(c.v, c.s, false);
    cColourSet colour(c);
    DDBltStretch(target, c.x - (g >> 1), c.y - (g >> 1), c.w + g, c.h + g, c.alternate, c.sx, c.sy, c.w, c.h, 1);
  }
}

// Draws the 2R x 2R result in surface 69 onto the target, in the colour pair when coloured.
void BlitLarge(DDSURFACEDATA* target, int x, int y, int w, int h, const cCell& c) {
  if (c.Coloured())
    DDBltColored(target, x, y, w, h, Sys(kSysLargeWork), 0, 0, 1, c.Colour());
  else
    DDBlt(target, x, y, w, h, Sys(kSysLargeWork), 0, 0, 1);
}

// Direct3D() has to be tested first, since lpDTCon is null without it.
bool ThroughLargeWork(const cCell& c) { return Direct3D() && (c.Coloured() || lpDTCon->bVirtualBackBuffer); }

void DrawLens(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  const int dx = c.s * c.Param(3), dy = c.s * c.Param(4);
  int depth = static_cast<int>(c.v);
  // The radius reaches past the corners of a square cell even when the lens is off centre: with w
  // = 32 and an offset of 4 it is 1.414 * 20, cut to 28.
  const int r = static_cast<int>(kRoot2 * (c.w / 2 + std::max(std::abs(dx), std::abs(dy))));
  const int side = !Direct3D() && g_DDDisplay.nBpp != 16 ? 2 * r : 4 * r;
  // The lens covers more than the cell, so its surroundings must be cleared before the cell is
  // copied in, or pixels of an earlier effect would be drawn with it.
  DDPalFill(WorkB(), 0, 0, side, side, 0);
  if (c.stretch) {
    PrepareScaledCell(WorkB(), c);
    // Scaled after the cut to a whole number, unlike the burst's distance: v = 2.7 at s = 2 gives
    // 4, not 5.
    depth *= c.s;
  } else {
    // The pair applies to this copy only; it is reset at the end of the block, before the lens is
    // drawn.
    cColourSet colour(c);
    DDBlt(WorkB(), 0, 0, c.w, c.h, c.sheet, c.sx, c.sy, 0);
  }
  if (ThroughLargeWork(c)) {
    DDPalFill(Sys(kSysLargeWork), 0, 0, 4 * r, 4 * r, 0);
    const int clear = c.Coloured() ? 1 : (g_DDDisplay.bWindowed && g_DDDisplay.nBpp == 32 ? 1 : 0);
    DDBltLens(Sys(kSysLargeWork), r, r, r, depth, WorkB(), c.w / 2 + dx, c.h / 2 + dy, 0, clear);
    // The lens centre lies at (r, r) in the large surface, so the corner goes r pixels before the
    // centre on the screen. With x = 100, w = 32, dx = 4 and r = 28 it lands at 92.
    BlitLarge(target, c.x + c.w / 2 - r + dx, c.y + c.h / 2 - r + dy, 2 * r, 2 * r, c);
  } else {
    DDBltLens(target, c.x + c.w / 2 + dx, c.y + c.h / 2 + dy, r, depth, WorkB(), c.w / 2 + dx, c.h / 2 + dy, 1, 0);
  }
}

// The source of the tint and translucency kinds: a prepared or coloured copy in surface 68, or
// the alternate copy of the sheet.
void TintSource(const cCell& c, bool colouredCopy, DDSURFACEDATA** src, int* sx, int* sy) {
  DDSURFACEDATA* work = Sys(kSysScreenWork + 1);
  if (c.stretch) {
    PrepareScaledCell(work, c);
  } else if (colouredCopy) {
    CopyColouredCell(work, c);
  } else {
    *src = c.alternate;
    *sx = c.sx;
    *sy = c.sy;
    // The alternate copy is read at the cell's place in the sheet, while a prepared copy starts at
    // (0, 0). Callers must therefore use the returned coordinates and not c.sx and c.sy.
    return;
  }
  *src = work;
  *sx = *sy = 0;
}

void DrawTint(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  DDSURFACEDATA* src = nullptr;
  int sx = 0, sy = 0;
  TintSource(c, c.Coloured(), &src, &sx, &sy);
  // Param(3) is the colour tinted toward and the value is the strength. Neither is a length, so
  // neither is multiplied by the size factor.
  DDBltTint(target, c.x, c.y, c.w, c.h, src, sx, sy, 1, BasePalette, nullptr, c.Param(3), static_cast<int>(c.v));
}

void DrawTranslucent(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  if (chara.m_EffectState.m_bShown) return;
  const cCell c(chara, source);
  DDSURFACEDATA* src = nullptr;
  int sx = 0, sy = 0;
  TintSource(c, Direct3D() && c.Coloured(), &src, &sx, &sy);
  DDBltAlphaRect(target, c.x, c.y, c.w, c.h, src, sx, sy, 1, BlendTable);
}

// The mosaic and the blur: `filter` from (src, sx, sy) into (dst, x, y, w, h).
using Filter = void (*)(DDSURFACEDATA* dst, int x, int y, int w, int h, int strength, DDSURFACEDATA* src, int sx,
                        int sy);

void FilterCell(DDSURFACEDATA* target, const cCell& c, int strength, Filter filter) {
  if (c.stretch) {
    PrepareScaledCell(WorkB(), c);
  } else if (!Direct3D()) {
    // Only an unstretched cell without Direct3D is filtered straight from the sheet; the other
    // cases filter a copy in WorkB, so source and destination stay separate surfaces.
    filter(target, c.x, c.y, c.w, c.h, strength, c.alternate, c.sx, c.sy);
    return;
  } else {
    CopyColouredCell(WorkB(), c);
  }
  if (ThroughLargeWork(c)) {
    // Cleared first, since the result is drawn from this surface with the colour key and leftovers
    // would show through wherever the filter writes nothing.
    DDPalFill(Sys(kSysLargeWork), 0, 0, 2 * c.w, 2 * c.h, 0);
    filter(Sys(kSysLargeWork), 0, 0, c.w, c.h, strength, WorkB(), 0, 0);
    BlitLarge(target, c.x, c.y, c.w, c.h, c);
  } else {
    filter(target, c.x, c.y, c.w, c.h, strength, WorkB(), 0, 0);
  }
}

void MosaicFilter(DDSURFACEDATA* dst, int x, int y, int w, int h, int strength, DDSURFACEDATA* src, int sx, int sy) {
  DDMosaic(dst, x, y, w, h, strength, src, sx, sy, 1);
}
void BlurFilter(DDSURFACEDATA* dst, int x, int y, int w, int h, int strength, DDSURFACEDATA* src, int sx, int sy) {
  // DDBlur takes two strengths; passing the same value for both lets it fit the Filter type shared
  // with the mosaic.
  DDBlur(dst, x, y, w, h, strength, strength, src, sx, sy, 1);
}

void DrawMosaic(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  FilterCell(target, c, static_cast<int>(c.v), MosaicFilter);
}

// At 8 bits per pixel the blur becomes a tint toward colour 31.
void DrawBlur(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const cCell c(chara, source);
  const int strength = static_cast<int>(c.v);
  if (!Direct3D() && g_DDDisplay.nBpp == 8) {
    DDSURFACEDATA* src = c.alternate;
    int sx = c.sx, sy = c.sy;
    // The tint needs the cell at its drawn size, so an enlarged one is prepared in WorkB and then
    // read from (0, 0).
    if (c.stretch) {
      PrepareScaledCell(WorkB(), c);
      src = WorkB();
      sx = sy = 0;
    }
    DDBltTint(target, c.x, c.y, c.w, c.h, src, sx, sy, 1, BasePalette, nullptr, 31, strength);
  } else {
    FilterCell(target, c, strength, BlurFilter);
  }
}

// The steps of the kinds after their drawing: none for the plain drawing; the value toward its
// end; the wave's phase, then the value; the blink's counter, then the value.
int StepValue(cChara& chara, int hold) { return hold ? 0 : chara.m_EffectState.AdvanceChara(); }

// It does not report an end, so an effect number whose kind resolves to 0 stays set until
// something else clears it.
int StepNone(cChara&, int) { return 0; }

int StepWave(cChara& chara, int hold) {
  if (hold) return 0;
  cEffectState& state = chara.m_EffectState;
  // The phase runs from 0 to 359 and starts again, independently of the value, which alone decides
  // when the effect ends.
  if (++state.m_nPhase >= 360) state.m_nPhase = 0;
  return StepValue(chara, hold);
}

// The blink kinds' counter: at the interval (p1 of the normal list's record) the visibility
// flips, whether held or not; it counts only while not held.
int StepBlink(cChara& chara, int hold) {
  cEffectState& state = chara.m_EffectState;
  // The interval is looked up by effect number in the database list, not through m_lpRecord, so
  // m_nEffect must be a valid index there.
  const int interval = CheckedAt(g_Database.m_vCharaEffect, state.m_nEffect).m_naParam[1];
  // The test comes before the count. With an interval of 3 and a phase of 0, three steps bring it
  // to 3 and the fourth flips and counts to 1; after that it flips every third step. A flip that
  // is due during a hold happens once, as the phase is then 0, provided the interval is above 0.
  if (state.m_nPhase >= interval) {
    state.m_nPhase = 0;
    state.m_bShown = !state.m_bShown;
  }
  if (hold) return 0;
  ++state.m_nPhase;
  return StepValue(chara, hold);
}

// The kind of the character's running effect (0, the plain drawing, without one).
int KindOf(const cChara& chara) {
  const cEffectState& state = chara.m_EffectState;
  const int kind = state.m_nEffect != 0 && state.m_lpRecord ? state.m_lpRecord->m_nKind : 0;
  // The table has 17 entries and is indexed without a further check, so a kind outside 0 to 16
  // falls back to the plain drawing.
  return kind < 0 || kind > 16 ? 0 : kind;
}

}  // namespace

// The position is the effect record's kind, so the order must not change. The waves (4 and 5) need
// the step that moves the phase, and the blink (6) and translucency (14) the one that flips the
// visibility.
const cCharaEffectRenderer CharacterEffectRenderers[17] = {
    {DrawCharaPlain, StepNone},   {DrawBurst, StepValue},        {DrawSplitRows, StepValue},
    {DrawSplitColumns, StepValue}, {DrawWaveRows, StepWave},     {DrawWaveColumns, StepWave},
    {DrawBlink, StepBlink},       {DrawRotateA, StepValue},      {DrawRotateB, StepValue},
    {DrawTurn, StepValue},        {DrawCircle, StepValue},       {DrawGrow, StepValue},
    {DrawLens, StepValue},        {DrawTint, StepValue},         {DrawTranslucent, StepBlink},
    {DrawMosaic, StepValue},      {DrawBlur, StepValue}};

void DrawCharaEffect(const cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source) {
  const int kind = KindOf(chara);
  // Plain characters return before the batch is paused, so they stay in the open batch and do not
  // split it.
  if (kind == 0) {
    DrawCharaPlain(chara, target, source);
    return;
  }
  // The effects prepare their cells in work surfaces, read them back and run batches of their
  // own: the batch the character is drawn in (the stage's objects) is drawn before the effect
  // and goes on after it.
  const cScopedBatchPause pause;
  CharacterEffectRenderers[kind].m_Draw(chara, target, source);
}

int AdvanceCharaEffect(cChara& chara, int hold) {
  const int finished = CharacterEffectRenderers[KindOf(chara)].m_Step(chara, hold);
  // With the number at 0, KindOf gives the plain drawing from the next frame on, DrawDying draws
  // nothing more, and AdvanceDying moves on to the hero's wait.
  if (finished) chara.m_EffectState.m_nEffect = 0;
  return finished;
}

int DrawCharaWithEffect(cChara& chara, DDSURFACEDATA* target, const cCharaEffectSource& source, int hold, int draw) {
  if (draw) {
    // The source is const, so the position is changed in a copy. It comes from m_rcScreen, which
    // must already be up to date for this frame. With `draw` at 0 the effect still steps.
    cCharaEffectSource at = source;
    at.m_nX = chara.m_rcScreen[0];
    at.m_nY = chara.m_rcScreen[1];
    DrawCharaEffect(chara, target, at);
  }
  return AdvanceCharaEffect(chara, hold);
}

int GrowthOf(double v, int s, bool stretched) {
  // The shift rounds down, also below zero: v = 31 at s = 3 gives -3, which becomes -2, where a
  // division by 2 would give -1.
  return stretched ? static_cast<int>((v - 32) * s) >> 1 : static_cast<int>(v - 32);
}

void SelectCharaEffectWork(int videoStretch) {
  // The choice holds until the next call; a null surface in it leads back to the fallbacks in
  // WorkA and WorkB.
  const cOverlaySurfaces overlay = SelectOverlaySurfaces(videoStretch);
  g_pWorkA = overlay.m_pEffectA;
  g_pWorkB = overlay.m_pEffectB;
}
