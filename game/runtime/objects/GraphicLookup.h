// Where an object's graphic comes from: the sheet surfaces (both copies, both facings) and the
// cell within them, for block chips, character sheets, items, shots and the dedicated character
// bitmaps; the 16 x 16 icons of the same graphics; and the overlay surfaces the stage draws with.
#pragma once

#include <cstdint>

struct DDSURFACEDATA;
class cChara;

struct cGraphicSource {
  // This facing first and second copy, the other facing first and second copy.
  DDSURFACEDATA* m_pSurfaces[4] = {nullptr, nullptr, nullptr, nullptr};
  DDSURFACEDATA* m_pThisFacing = nullptr;   // the copy chosen for drawing
  DDSURFACEDATA* m_pOtherFacing = nullptr;
  int32_t m_bLargeCells = 0;
  int32_t m_nCellScale = 1;
  int32_t m_nSrcX = 0;
  int32_t m_nSrcY = 0;
};

// The surfaces the stage draws marks and effects with, chosen when the stage scene starts.
struct cOverlaySurfaces {
  int32_t m_bFirstCopies = 0;  // draw from the first copies of the sheets
  DDSURFACEDATA* m_pMark = nullptr;
  DDSURFACEDATA* m_pEffectA = nullptr;
  DDSURFACEDATA* m_pEffectB = nullptr;
};

// The first copies (video memory) are drawn from when DirectDraw stretches in video memory;
// otherwise the second copies.
bool UsesFirstCopies(int useDirect3D, int videoStretch);

// mode 1: a character facing as `chara`, `extra` added to the pattern; 2: an item with frame
// `extra`; other: a facing-free preview. A cell outside its sheet falls back to the first cell of
// Character1.
void LookupGraphicSource(cGraphicSource& out, int mode, int kind, int number, int pattern, const cChara* chara,
                         int extra);
// Draws the 16 x 16 icon of a graphic; unknown kinds draw nothing.
void DrawGraphicIcon(DDSURFACEDATA* target, int x, int y, int kind, int number, int pattern);
// By the display mode and the System.ini option DD_VideoStretch.
cOverlaySurfaces SelectOverlaySurfaces(int videoStretch);
