// The fixed graphics of the game: the table of the 71 system surfaces (character, block, item
// and shot sheets, windows, title and world-map pictures, the stage's background slots and blank
// work surfaces), the three default fonts and the digit sheets drawn from them. Surface i of the
// system surface array is always made from table entry i; each screen loads the entries it needs.
#pragma once

#include "game/graphics/Font.h"
#include "game/graphics/Surface.h"

// One entry of the table: the graphics library's surface definition (file name, "E" for a blank
// surface; colour key; DirectDraw memory; Direct3D memory; shared with a base surface; palette
// map; optional; mirror cell width and height; blank size).
using cSysBmpInfo = DDSURFACEDEF;

constexpr int kSysSurfaces = 71;
constexpr int kBitmap256 = 0;  // the System data's bitmap format: 256-colour
constexpr int kGameFonts = 3;

// Entries the program names.
enum SysSurface {
  kSysPalette = 0,          // never a surface: the palette and transparent-colour source
  kSysDebug = 1,
  kSysBlock = 2,
  kSysCharacter = 4,        // sheet k (0-7) at 4 + 2k, its mirrored copy at 5 + 2k
  kSysShot = 20,            // and its mirrored copy at 21
  kSysSecondCopies = 22,    // 22-39: entries 4-21 again
  kSysItem = 40,
  kSysItemMini = 42,
  kSysMark = 43,
  kSysWindow = 45,
  kSysStatusWindow = 46,
  kSysTitle = 47,
  kSysGameMode = 48,
  kSysAccessory = 49,
  kSysSymbol = 50,
  kSysWord = 51,
  kSysWorldMapChip = 52,
  kSysWorldEvent = 53,
  kSysWorldBack = 54,       // placeholder: the world map's background file
  kSysStageBack = 55,       // 55-62 placeholders: the stage's eight backgrounds
  kSysStageBacks = 8,
  kSysShotWork = 63,        // 63, 64
  kSysSightWork = 65,       // 65, 66
  kSysScreenWork = 67,      // and its shared twin 68
  kSysLargeWork = 69,       // 69, 70
};

// Fonts: 0 small, 1 the 16-dot font, 2 large.
enum GameFont { kFontSmall = 0, kFont16 = 1, kFontLarge = 2 };

// Fills an entry: the name (cut to the entry's size) and the ten settings in member order.
cSysBmpInfo& SetSysBmpInfo(cSysBmpInfo& info, const char* name, int colourKey, int ddMemory, int d3dMemory, int shared,
                           int paletteMap, int optional, int mirrorW, int mirrorH, int width, int height);

// The tables as the program starts with them.
void FillSysBmpInfo(cSysBmpInfo (&table)[kSysSurfaces]);
void FillFontDefs(FONTDEF (&defs)[kGameFonts]);
void FillDigitSheetInfo(cSysBmpInfo (&table)[kGameFonts]);

// The base surface of a shared entry (it draws with the base's texture in Direct3D mode), or -1.
int SysBmpBaseIndex(int index);
// Direct3D mode only (nothing otherwise): links every shared system surface to its base surface.
void LinkStaticBuffers();
// With the display open (before the surfaces load): the palette of the palette bitmap (entry
// kSysPalette) and the transparent colour the System data names (256-colour bitmaps, and a
// 16-bit display: the palette bitmap's top-left pixel; else the System data's colour). False
// when the palette bitmap cannot be read.
bool SetPaletteAndTransparency();

// The game's program-wide objects of this kind (GameObjects.cpp).
extern DDSURFACEDATA (&g_SysSurfaces)[kSysSurfaces];
extern cFont (&g_Fonts)[kGameFonts];
extern DDSURFACEDATA (&g_DigitSheets)[kGameFonts];
extern cSysBmpInfo (&g_SysBmpInfo)[kSysSurfaces];
extern FONTDEF (&g_FontDefs)[kGameFonts];
extern cSysBmpInfo (&g_DigitSheetInfo)[kGameFonts];
