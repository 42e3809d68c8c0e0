// The bitmaps every editor window draws from: 33 rows of a fixed table (stage background,
// blocks, character sheets and their left-facing copies, items, shots, marks, world-map
// pictures and the graphic picker's canvases), two bitmaps per dedicated character bitmap, and
// the second colour table of the bitmap conversion tool.
#pragma once

#include <memory>
#include <vector>

#include "editor/framework/DibBitmap.h"

// Rows of the table.
enum EditorBitmap {
  kBmpStageBack = 0,
  kBmpBlock = 1,
  kBmpChara = 2,  // sheet j (0..7): 2 + 2j as drawn (facing left), 3 + 2j mirrored (facing right)
  kBmpItem = 18,
  kBmpItemMini = 19,
  kBmpShot = 20,
  kBmpShotMirror = 21,
  kBmpMark = 22,
  kBmpWorldBack = 23,
  kBmpWorldMapChip = 24,
  kBmpWorldEvent = 25,
  kBmpSymbol = 26,
  kBmpAccessory = 27,
  kBmpPickerBlocks = 28,
  kBmpPickerCharas = 29,
  kBmpPickerItems = 30,
  kBmpPickerShots = 31,
  kBmpPickerMarks = 32,
  kEditorBitmaps = 33
};

// The table's descriptions (rows 0 and 23 take the stage's and the world map's background).
const DIBLOADINFO& EditorBitmapRow(int index);

struct cEditorBitmaps {
  cDibBitmap m_Bitmap[kEditorBitmaps];
  DIBLOADINFO m_Rows[kEditorBitmaps];  // the rows as last loaded
  std::vector<std::unique_ptr<cDibBitmap>> m_CharaExc;  // entry i at 2i (as drawn, facing left), 2i + 1 (mirrored)
  RGBQUAD m_Palette2[256] = {};

  cEditorBitmaps();
};

// The editor's bitmaps, one of its program-wide objects (EditorObjects.cpp).
extern cEditorBitmaps& g_EditorBitmaps;

class cEdCharaExcBmp;
// Loads two bitmaps per dedicated character bitmap (entry i at 2i, its left-facing copy at
// 2i + 1; entry 0 and entries without a file get none). 0 after a box when one cannot be loaded.
int BuildCharaExcBitmaps(std::vector<std::unique_ptr<cDibBitmap>>& bitmaps, const std::vector<cEdCharaExcBmp>& list);
