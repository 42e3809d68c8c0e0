/*
 * Turns a graphic's kind, number and pattern into the surfaces that hold it and the pixel corner
 * of its cell. LookupGraphicSource fills four surface places, this facing and then the other, each
 * as first and second copy, and at the end picks one copy by the flag in the stage's overlay.
 * DrawGraphicIcon shares the cell arithmetic but names its surfaces itself, so that flag does not
 * affect icons.
 */
#include "game/runtime/objects/GraphicLookup.h"

#include "foundation/CheckedAt.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Database.h"
#include "model/GraphicSource.h"

namespace {

constexpr int kCharaSheets = 8;
constexpr int kSecondCopy = kSysSecondCopies - kSysCharacter;  // 18 entries further on

// Without a running stage play the answer is false, so lookups made outside a stage take the
// second copies.
bool FirstCopies() { return g_pStagePlay && g_pStagePlay->m_Overlay.m_bFirstCopies; }

DDSURFACEDATA* Sys(int index) { return &g_SysSurfaces[index]; }

// Both facings on the same pair of surfaces.
void SetPair(cGraphicSource& out, DDSURFACEDATA* first, DDSURFACEDATA* second) {
  out.m_pSurfaces[0] = out.m_pSurfaces[2] = first;
  out.m_pSurfaces[1] = out.m_pSurfaces[3] = second;
}

void SetFacings(cGraphicSource& out, int thisFirst, int thisSecond, int otherFirst, int otherSecond) {
  out.m_pSurfaces[0] = Sys(thisFirst);
  out.m_pSurfaces[1] = Sys(thisSecond);
  out.m_pSurfaces[2] = Sys(otherFirst);
  out.m_pSurfaces[3] = Sys(otherSecond);
}

// The cell of a dedicated bitmap: giant bitmaps have cells of 32 x size pixels.
void DedicatedCell(int number, int pattern, int& x, int& y, int& large, int& scale) {
  const cEdCharaExcBmp& bmp = CheckedAt(g_Database.m_vCharaExcBmp, number);
  if (bmp.m_bGiant && bmp.m_nGiantSize > 0) {
    large = 1;
    scale = bmp.m_nGiantSize;
    // Size 4 gives 4 cells a row, each 128 pixels square, so pattern 6 lies at (256, 128). A size
    // above 16 would divide to 0, hence the minimum of one cell.
    const int perRow = 16 / scale > 0 ? 16 / scale : 1;
    x = (pattern % perRow) * 32 * scale;
    y = (pattern / perRow) * 32 * scale;
  } else {
    large = 0;
    scale = 1;
    x = (pattern % 16) * 32;
    y = (pattern / 16) * 32;
  }
}

DDSURFACEDATA* Dedicated(int number, int which) {
  // Bitmap numbers count from 1, with four surfaces each: bitmap 2 has 4 to 7. Within the four, 0
  // and 1 are the first copies of the two facings, 2 and 3 the second copies.
  return &CheckedAt(g_CharaExcSurfaces, 4 * (number - 1) + which);
}

}  // namespace

bool UsesFirstCopies(int useDirect3D, int videoStretch) { return !useDirect3D && videoStretch; }

void LookupGraphicSource(cGraphicSource& out, int mode, int kind, int n, int b, const cChara* chara, int extra) {
  out = cGraphicSource();
  // Only mode 1 looks at the character; without one the facing index stays 0.
  const int f = mode == 1 && chara && chara->m_bFacingRight ? 1 : 0;
  switch (kind) {
    case kGraphicBlock:
      SetPair(out, Sys(kSysBlock), Sys(kSysBlock + 1));
      // Numbers run down the sheet, 15 to a column: block 32 is in column 2, row 2, at (64, 64).
      out.m_nSrcX = (n / 15) * 32;
      out.m_nSrcY = (n % 15) * 32;
      break;
    case kGraphicChara: {
      // One character a row, 15 to a sheet: character 47 is row 2 of sheet 3.
      const int s = n / 15;
      bool fallback = s < 0 || s >= kCharaSheets;
      if (!fallback) {
        int sheet;
        if (mode == 1) {
          sheet = kSysCharacter + 2 * s + f;
          const int other = kSysCharacter + 2 * s + (1 - f);
          SetFacings(out, sheet, sheet + kSecondCopy, other, other + kSecondCopy);
          out.m_nSrcX = (b + extra) * 32;
        } else {
          // A preview's patterns from 20 on lie on the second surface of the pair: pattern 23 is
          // column 3 there.
          sheet = kSysCharacter + 2 * s + (b >= 20 ? 1 : 0);
          SetPair(out, Sys(sheet), Sys(sheet + kSecondCopy));
          out.m_nSrcX = (b % 20) * 32;
        }
        out.m_nSrcY = (n % 15) * 32;
        // A loaded sheet may be smaller than the number or pattern asks for, so the cell's corner
        // is checked against the real size of the sheet's first copy.
        const DDSURFACEDATA& surface = g_SysSurfaces[sheet];
        fallback = out.m_nSrcY >= surface.nHeight || out.m_nSrcX >= surface.nWidth || out.m_nSrcX < 0;
      }
      if (fallback) {
        // Never drawn from outside the sheet: Character1's first cell instead, in the same facing.
        const int own = kSysCharacter + (mode == 1 ? f : 0);
        const int other = kSysCharacter + (mode == 1 ? 1 - f : 0);
        SetFacings(out, own, own + kSecondCopy, other, other + kSecondCopy);
        out.m_nSrcX = out.m_nSrcY = 0;
      }
      break;
    }
    case kGraphicItem:
      SetPair(out, Sys(kSysItem), Sys(kSysItem + 1));
      // An item column is 64 pixels wide and holds two 32-pixel frames: item 17 with frame 1 is at
      // (96, 64).
      out.m_nSrcX = (n / 15) * 64 + (mode == 2 ? extra * 32 : 0);
      out.m_nSrcY = (n % 15) * 32;
      break;
    case kGraphicShot: {
      // Shots have one surface for each facing, which therefore fills both copy places. Outside
      // mode 1 the left one fills all four.
      const int left = kSysShotWork, right = kSysShotWork + 1;
      const int own = mode == 1 && f ? right : left;
      const int other = mode == 1 ? (f ? left : right) : left;
      SetFacings(out, own, own, other, other);
      out.m_nSrcX = (n / 30) * 64;
      out.m_nSrcY = (n % 30) * 32;
      break;
    }
    case kGraphicCharaExc: {
      const int which = mode == 1 ? f : 0;
      if (mode == 1) b += extra;
      out.m_pSurfaces[0] = Dedicated(n, which);
      out.m_pSurfaces[1] = Dedicated(n, which + 2);
      out.m_pSurfaces[2] = Dedicated(n, 1 - which);
      out.m_pSurfaces[3] = Dedicated(n, 3 - which);
      DedicatedCell(n, b, out.m_nSrcX, out.m_nSrcY, out.m_bLargeCells, out.m_nCellScale);
      break;
    }
    default:
      // An unknown kind leaves the source as reset above, with null surfaces, so callers must be
      // ready for that.
      return;
  }
  const int copy = FirstCopies() ? 0 : 1;
  out.m_pThisFacing = out.m_pSurfaces[copy];
  out.m_pOtherFacing = out.m_pSurfaces[2 + copy];
}

void DrawGraphicIcon(DDSURFACEDATA* target, int x, int y, int kind, int n, int b) {
  switch (kind) {
    case kGraphicBlock:
      // The block sheet's columns are 32 pixels wide.
      DDBltStretch(target, x, y, 16, 16, Sys(kSysBlock + 1), (n / 15) * 32, (n % 15) * 32, 32, 32, 1);
      break;
    case kGraphicChara: {
      cGraphicSource source;
      LookupGraphicSource(source, 0, kind, n, b, nullptr, 0);
      DDBltStretch(target, x, y, 16, 16, source.m_pSurfaces[1], source.m_nSrcX, source.m_nSrcY, 32, 32, 1);
      break;
    }
    case kGraphicItem:
      DDBlt(target, x, y, 16, 16, Sys(kSysItemMini), (n / 15) * 32, (n % 15) * 16, 1);
      break;
    case kGraphicShot: {
      cGraphicSource source;
      LookupGraphicSource(source, 0, kind, n, b, nullptr, 0);
      DDBltStretch(target, x, y, 16, 16, source.m_pSurfaces[0], source.m_nSrcX, source.m_nSrcY, 32, 32, 1);
      break;
    }
    case kGraphicCharaExc: {
      int sx = 0, sy = 0, large = 0, scale = 1;
      DedicatedCell(n, b, sx, sy, large, scale);
      DDBltStretch(target, x, y, 16, 16, Dedicated(n, 2), sx, sy, 32 * scale, 32 * scale, 1);
      break;
    }
    default:
      break;
  }
}

cOverlaySurfaces SelectOverlaySurfaces(int videoStretch) {
  cOverlaySurfaces overlay;
  const int useDirect3D = g_DDDisplay.bUseDirect3D;
  overlay.m_bFirstCopies = UsesFirstCopies(useDirect3D, videoStretch);
  // The mark and the first effect surface follow the copy choice; the second effect surface
  // depends on Direct3D alone.
  overlay.m_pMark = Sys(overlay.m_bFirstCopies ? kSysMark : kSysMark + 1);
  overlay.m_pEffectA = Sys(overlay.m_bFirstCopies ? kSysScreenWork : kSysScreenWork + 1);
  overlay.m_pEffectB = Sys(useDirect3D ? kSysLargeWork + 1 : kSysScreenWork + 1);
  return overlay;
}
