/*
 * Fills the tables that describe the system surfaces, the fonts and the digit sheets, and ties
 * surfaces that share a picture to the one that owns it. The numbering carries the relations: a
 * mirrored copy follows its sheet, and the second copies repeat the character and shot block 18
 * entries higher. FillSysBmpInfo and SysBmpBaseIndex both rely on that layout, so a change to the
 * enum must suit both. SetPaletteAndTransparency reads its file name from the filled table, which
 * must therefore exist before it is called.
 */
#include "game/model/SystemBitmaps.h"

#include <cstring>

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "model/SystemData.h"

namespace {

constexpr int kCharacterSheets = 8;
// 22 - 4 = 18: entry 22 repeats entry 4, and entry 39 repeats entry 21.
constexpr int kSecondCopyShift = kSysSecondCopies - kSysCharacter;  // 18

// The sheets repeated as second copies: the character sheets, their mirrors and the shot sheet.
bool IsSecondCopy(int index) { return index >= kSysSecondCopies && index < kSysItem; }

}  // namespace

// The name is copied into the entry, so callers may pass a buffer that goes out of scope, as the
// loops in FillSysBmpInfo do. The returned reference is the entry itself.
cSysBmpInfo& SetSysBmpInfo(cSysBmpInfo& info, const char* name, int colourKey, int ddMemory, int d3dMemory, int shared,
                           int paletteMap, int optional, int mirrorW, int mirrorH, int width, int height) {
  CopyInto(info.szFileName, sizeof info.szFileName, name);
  info.bColorKey = colourKey;
  info.nMemoryKind = ddMemory;
  info.nMemoryType = d3dMemory;
  info.bNoTexture = shared;
  info.bIndexMap = paletteMap;
  info.bOptional = optional;
  info.nCellW = mirrorW;
  info.nCellH = mirrorH;
  info.nWidth = width;
  info.nHeight = height;
  return info;
}

// Only entries that share another's picture have a base; owners such as 4, 20 or 40 give -1. The
// result is never itself a shared entry, so one step always reaches the owner.
int SysBmpBaseIndex(int index) {
  if (index == kSysBlock + 1 || index == kSysItem + 1 || index == kSysMark + 1 || index == kSysScreenWork + 1)
    return index - 1;
  // Odd offsets from the first character sheet are the mirrors: 5 gives 4, and 21 (offset 17)
  // gives the shot sheet, 20.
  if (index > kSysCharacter && index <= kSysShot + 1 && (index - kSysCharacter) % 2 == 1) return index - 1;
  // Halving and doubling drops the mirror bit, so a second copy leads to the plain first sheet and
  // not to the entry it repeats: 25 is offset 3, which becomes 2, and so gives 6.
  if (IsSecondCopy(index)) return kSysCharacter + ((index - kSysSecondCopies) / 2) * 2;
  return -1;
}

void FillSysBmpInfo(cSysBmpInfo (&t)[kSysSurfaces]) {
  for (auto& entry : t) SetSysBmpInfo(entry, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysPalette], "bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysDebug], "bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysBlock], "bmp\\Block.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysBlock + 1], "bmp\\Block.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
  for (int k = 0; k < kCharacterSheets; ++k) {
    char name[kPathSize];
    FormatInto(name, sizeof name, "bmp\\Character%d.bmp", k + 1);
    // Only the first character sheet is required; the other seven may be absent.
    const int optional = k >= 1 ? 1 : 0;
    SetSysBmpInfo(t[kSysCharacter + 2 * k], name, 1, 0, 0, 0, 0, optional, 0, 0, 0, 0);
    // The mirror shares the sheet's texture and is flipped in cells 32 wide; the shot sheet's
    // mirror below uses cells 16 wide.
    SetSysBmpInfo(t[kSysCharacter + 2 * k + 1], name, 1, 0, 0, 1, 0, optional, 32, 0, 0, 0);
  }
  SetSysBmpInfo(t[kSysShot], "bmp\\Shot.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysShot + 1], "bmp\\Shot.bmp", 1, 0, 0, 1, 0, 0, 16, 0, 0, 0);
  // This must run after the character and shot entries are filled, since it copies them whole,
  // mirror cell and optional flag included. Just the memory kind and the sharing flag are then
  // changed, as each copy draws with its base's texture.
  for (int i = kSysSecondCopies; i < kSysItem; ++i) {
    t[i] = t[i - kSecondCopyShift];
    t[i].nMemoryKind = 1;
    t[i].bNoTexture = 1;
  }
  SetSysBmpInfo(t[kSysItem], "bmp\\Item.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysItem + 1], "bmp\\Item.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysItemMini], "bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysMark], "bmp\\Mark.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysMark + 1], "bmp\\Mark.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysWindow], "bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysStatusWindow], "bmp\\StatusWindow.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysTitle], "bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysGameMode], "bmp\\GameMode.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysAccessory], "bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysSymbol], "bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysWord], "bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysWorldMapChip], "bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysWorldEvent], "bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  SetSysBmpInfo(t[kSysWorldBack], "bmp\\WorldBack.bmp", 0, 1, 0, 0, 0, 1, 0, 0, 0, 0);
  for (int k = 0; k < kSysStageBacks; ++k) {
    char name[kPathSize];
    FormatInto(name, sizeof name, "背景その%d.bmp", k + 1);
    SetSysBmpInfo(t[kSysStageBack + k], name, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
  }
  // Blank surfaces have no file to take a size from, so their entries carry it.
  SetSysBmpInfo(t[kSysShotWork], "E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960);
  SetSysBmpInfo(t[kSysShotWork + 1], "E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960);
  SetSysBmpInfo(t[kSysSightWork], "E", 1, 1, 0, 0, 0, 0, 0, 0, 640, 480);
  SetSysBmpInfo(t[kSysSightWork + 1], "E", 0, 1, 0, 0, 0, 0, 0, 0, 640, 480);
  SetSysBmpInfo(t[kSysScreenWork], "E", 1, 0, 0, 0, 0, 0, 0, 0, 640, 480);
  SetSysBmpInfo(t[kSysScreenWork + 1], "E", 1, 1, 0, 1, 0, 0, 0, 0, 640, 480);
  SetSysBmpInfo(t[kSysLargeWork], "E", 1, 0, 2, 0, 0, 0, 0, 0, 1024, 1024);
  SetSysBmpInfo(t[kSysLargeWork + 1], "E", 1, 1, 1, 0, 0, 0, 0, 0, 1024, 1024);
}

void FillFontDefs(FONTDEF (&defs)[kGameFonts]) {
  // The cell serves as both character and line pitch: the small font puts 9-dot characters in
  // cells of 10 by 10.
  const struct { int height, cell, cache; } kFonts[kGameFonts] = {{9, 10, 2}, {16, 16, 2}, {30, 32, 0}};
  for (int i = 0; i < kGameFonts; ++i) {
    FONTDEF& def = defs[i];
    def = FONTDEF{};
    CopyInto(def.szFaceName, sizeof def.szFaceName, "ＭＳ ゴシック");
    def.nWidth = 0;
    def.nHeight = kFonts[i].height;
    def.nCharPitch = kFonts[i].cell;
    def.nLinePitch = kFonts[i].cell;
    def.nPalNum = 241;
    // The font's window and lower sheet are named by system surface index, so these numbers must
    // follow the enum.
    def.nWindowSurface = kSysWindow;
    def.nWindowBorder = 1;
    def.nBorderPal = 240;
    def.nLowerSheet = kSysSymbol;
    def.bCache = kFonts[i].cache;
  }
}

void FillDigitSheetInfo(cSysBmpInfo (&table)[kGameFonts]) {
  for (auto& entry : table) SetSysBmpInfo(entry, "", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// A link is the address of an element of g_SysSurfaces, so it holds for as long as that array
// does. Surface 23, for example, is linked to surface 4.
void LinkStaticBuffers() {
  if (!lpDTCon) return;
  for (int i = 0; i < kSysSurfaces; ++i) {
    const int base = SysBmpBaseIndex(i);
    if (base >= 0) g_SysSurfaces[i].lpMirrorOwner = &g_SysSurfaces[base];
  }
}

// With neither a Direct3D object nor a DirectDraw palette there is nothing to set, and that counts
// as success.
bool SetPaletteAndTransparency() {
  if (lpDTCon || lpDDPalette) {
    if (!DDLoadPaletteFromFile(BasePalette, g_SysBmpInfo[kSysPalette].szFileName, 0)) {
      ErrorLog("DDLoadPaletteFromFile失敗");
      return false;
    }
    // The working palette starts as an exact copy of the base one, so this has to come after the
    // load.
    std::memcpy(WorkPalette, BasePalette, sizeof WorkPalette);
    const uint8_t* rgb = g_SystemData.m_byTransparentRGB;
    if (g_SystemData.m_nBitmapFormat == kBitmap256 || g_DDDisplay.nBpp == 16) {
      if (!DDSetTransmitFromFile(g_SysBmpInfo[kSysPalette].szFileName)) {
        ErrorLog("DDSetTransmit失敗");
        return false;
      }
      // On a 16-bit display with other than 256-colour bitmaps, the file is read first and its RGB
      // value is then replaced by the System data's colour.
      if (g_SystemData.m_nBitmapFormat != kBitmap256) {
        // RGBTRIPLE holds blue, green and red in that order, hence the reversed indexes.
        const RGBTRIPLE colour = {rgb[2], rgb[1], rgb[0]};
        if (lpDTCon) lpDTCon->rgbTransmit = colour;
        if (lpDDCon) lpDDCon->rgbTransmit = colour;
      }
    } else {
      DDSetTransmit(rgb[0], rgb[1], rgb[2]);
    }
  }
  return true;
}
