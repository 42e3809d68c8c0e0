/*
 * Builds one constant table that describes how each editor bitmap is to be loaded, and copies it
 * row by row into every cEditorBitmaps, so each object starts from the table yet can change its
 * own rows. Dedicated character bitmaps bypass the table: BuildCharaExcBitmaps loads them in pairs
 * straight from a list of entries.
 */
#include "editor/framework/EditorBitmaps.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "model/Database.h"

namespace {

DIBLOADINFO Row(const char* path, int bpp, int mask, int mirrorW, int width = 0, int height = 0) {
  DIBLOADINFO row;
  CopyInto(row.path, sizeof row.path, path);
  row.nBpp = bpp;
  row.bMask = mask;
  row.nMirrorW = mirrorW;
  row.nWidth = width;
  row.nHeight = height;
  return row;
}

struct cRowTable {
  DIBLOADINFO rows[kEditorBitmaps];
  cRowTable() {
    rows[kBmpStageBack] = Row("bmp\\Back.bmp", 0, 0, 0);
    rows[kBmpBlock] = Row("bmp\\Block.bmp", 0, 0, 0);
    for (int j = 0; j < 8; ++j) {
      char path[32];
      // Files are numbered from 1 and sheets from 0: j = 7 names Character8.bmp for rows 16 and
      // 17, just below kBmpItem.
      FormatInto(path, sizeof path, "bmp\\Character%d.bmp", j + 1);
      rows[kBmpChara + 2 * j] = Row(path, 0, 1, 0);
      rows[kBmpChara + 2 * j + 1] = Row(path, 0, 1, 32);
    }
    rows[kBmpItem] = Row("bmp\\Item.bmp", 0, 1, 0);
    rows[kBmpItemMini] = Row("bmp\\Item_Mini.bmp", 0, 1, 0);
    rows[kBmpShot] = Row("bmp\\Shot.bmp", 0, 1, 0);
    rows[kBmpShotMirror] = Row("bmp\\Shot.bmp", 0, 1, 16);
    rows[kBmpMark] = Row("bmp\\Mark.bmp", 0, 1, 0);
    rows[kBmpWorldBack] = Row("bmp\\WorldBack.bmp", 0, 0, 0);
    rows[kBmpWorldMapChip] = Row("bmp\\WorldMapChip.bmp", 0, 1, 0);
    rows[kBmpWorldEvent] = Row("bmp\\WorldEvent.bmp", 0, 1, 0);
    rows[kBmpSymbol] = Row("bmp\\Symbol.bmp", 0, 1, 0);
    rows[kBmpAccessory] = Row("bmp\\Accessory.bmp", 0, 1, 0);
    for (int i = kBmpPickerBlocks; i <= kBmpPickerMarks; ++i) rows[i] = Row("E", 8, 1, 0, 256, 480);
  }
};

const cRowTable& Table() {
  static const cRowTable table;
  return table;
}

}  // namespace

const DIBLOADINFO& EditorBitmapRow(int index) { return Table().rows[index]; }

cEditorBitmaps::cEditorBitmaps() {
  for (int i = 0; i < kEditorBitmaps; ++i) m_Rows[i] = EditorBitmapRow(i);
}

int BuildCharaExcBitmaps(std::vector<std::unique_ptr<cDibBitmap>>& bitmaps, const std::vector<cEdCharaExcBmp>& list) {
  bitmaps.clear();
  // Slot numbers follow the list, so three entries give six bitmaps and entry 2 sits at 4 and 5;
  // skipped entries still get bitmap objects there, not null pointers.
  bitmaps.resize(list.size() * 2);
  for (auto& bitmap : bitmaps) bitmap = std::make_unique<cDibBitmap>();
  for (size_t i = 1; i < list.size(); ++i) {
    const cEdCharaExcBmp& entry = list[i];
    if (entry.m_strFile.empty()) continue;
    // The mirror width grows with the entry's cell scale: a scale of 2 gives 64.
    const int cell = entry.CellScale() * 32;
    if (!bitmaps[2 * i]->LoadBmp(entry.m_strFile.c_str(), 8, 1, 0, 0) ||
        !bitmaps[2 * i + 1]->LoadBmp(entry.m_strFile.c_str(), 8, 1, cell, 0)) {
      ErrorBoxF("%s の読み込みに失敗！", entry.m_strFile.c_str());
      return 0;
    }
  }
  return 1;
}
