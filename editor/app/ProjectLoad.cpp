#include "editor/app/ProjectLoad.h"

#include <windows.h>

#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/RecordFiles.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/Database.h"
#include "model/LoadFailure.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"
#include "model/StageFile.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace {

constexpr const char* kPalettePath = "bmp\\plt\\Palette.bmp";
constexpr const char* kPalette2Path = "bmp\\plt\\Palette2.bmp";

// Row 0 and row 23 name the stage's and the world map's background; an empty name or a missing
// file leaves the bitmap empty. A failure of these two rows is tolerated.
bool LoadBackgroundRow(int index, const std::string& name) {
  cDibBitmap& bitmap = g_EditorBitmaps.m_Bitmap[index];
  bitmap.Release();
  if (name.empty()) return true;
  DIBLOADINFO row = EditorBitmapRow(index);
  if (!CopyInto(row.path, sizeof row.path, name.c_str())) {
    // A name too long for a path is refused whole, never cut to another file's name.
    ErrorBoxF("%s が読み込めません！", name.c_str());
    return true;
  }
  g_EditorBitmaps.m_Rows[index] = row;
  // A background that is not there is passed over without a word; one that is there but cannot
  // be read is named by the loader.
  if (GetFileAttributesA(row.path) != INVALID_FILE_ATTRIBUTES) bitmap.Load(&row);
  return true;
}

bool LoadBitmaps() {
  for (int i = 0; i < kEditorBitmaps; ++i) {
    if (i == kBmpStageBack) {
      LoadBackgroundRow(i, g_Stage.m_vBack.empty() ? std::string() : g_Stage.m_vBack[0].m_strBitmap);
      continue;
    }
    if (i == kBmpWorldBack) {
      LoadBackgroundRow(i, g_WorldMap.m_strBackPicture);
      continue;
    }
    g_EditorBitmaps.m_Rows[i] = EditorBitmapRow(i);
    // The loader has named the file in its box: the load ends with that one box.
    if (!g_EditorBitmaps.m_Bitmap[i].Load(&g_EditorBitmaps.m_Rows[i])) return false;
  }
  return true;
}

// The graphic picker's canvases: blocks, the first column of each character sheet, the item
// columns, the small shots centred in 32-pixel cells, the marks.
void BuildPickerCanvases() {
  cDibBitmap* b = g_EditorBitmaps.m_Bitmap;
  for (int i = kBmpPickerCharas; i <= kBmpPickerMarks; ++i) b[i].Clear(RGB(0, 0, 0));
  const cDibBitmap& blocks = b[kBmpBlock];
  b[kBmpPickerBlocks].Blt(0, 0, blocks.m_nWidth, blocks.m_nHeight, &blocks, 0, 0, 0);
  for (int j = 0; j < 8; ++j) {
    const cDibBitmap& sheet = b[kBmpChara + 2 * j];
    b[kBmpPickerCharas].Blt(32 * j, 0, 32, sheet.m_nHeight, &sheet, 0, 0, 0);
    b[kBmpPickerItems].Blt(32 * j, 0, 32, b[kBmpItem].m_nHeight, &b[kBmpItem], 64 * j, 0, 0);
  }
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 30; ++k)
      b[kBmpPickerShots].Blt(32 * (k / 15) + 64 * j + 8, 32 * (k % 15) + 8, 16, 16, &b[kBmpShot], 32 * j, 16 * k, 0);
  const cDibBitmap& marks = b[kBmpMark];
  b[kBmpPickerMarks].Blt(0, 0, marks.m_nWidth, marks.m_nHeight, &marks, 0, 0, 0);
}

}  // namespace

void CopyDefaultStage() {
  std::string found;
  if (FindNewestVersionFileStr(found, g_PathTable[kPathDefaultStage], g_astrFileKinds[kKindStage])) return;
  if (!FindNewestVersionFileStr(found, g_PathTable[kPathDefaultStage + 1], g_astrFileKinds[kKindStage])) return;
  std::string target;
  FormatString(target, "%s_%s", "data\\stgq\\Default.stgq", found.substr(found.size() - 3).c_str());
  if (!CopyFileA(found.c_str(), target.c_str(), TRUE)) ReportLog("Default stage not copied to %s", target.c_str());
}

void ApplyTransparentColour(const cEdSystemData& systemData) {
  // System.dat keeps the colour as red, green, blue (as the settings page shows it and the game
  // reads it); the bitmaps compare blue, green, red.
  const uint8_t* rgb = systemData.m_byTransparentRGB;
  const uint8_t bgr[4] = {rgb[2], rgb[1], rgb[0], 0};
  SetTransparentColor(bgr);
}

int LoadProject(const char* failureText, bool* failureShown, bool* busy) {
  if (failureShown) *failureShown = false;
  if (busy) *busy = false;
  if (!LoadListFile(g_VarNames, kVarNamesFile)) {
    ReportLoadFailure(kVarNamesFile);
    return 0;
  }
  // Under the database set's lock, held only while the ten files are read: a database save that
  // a killed program left half done is finished, or undone, from its record first.
  if (!LoadDatabasesAtStart(true, failureText, failureShown, busy)) return 0;
  const struct {
    cRecord& record;
    const char* path;
  } records[] = {{g_SystemData, kSystemDataFile},
                 {g_CommonPalette, kCommonPaletteFile},
                 {g_PrjOption, kPrjOptionFile},
                 {g_WorldMap, kWorldMapFile}};
  for (const auto& entry : records)
    if (!entry.record.Load(entry.path)) {
      ReportLoadFailure(entry.path);
      return 0;
    }
  CopyDefaultStage();

  if (!LoadGdiPalette(kPalettePath)) {
    ErrorBoxF("パレットの生成に失敗！\n%s が見つかりません！", kPalettePath);
    return 0;
  }
  SetTransparentIndex(&g_GdiPalette[0]);
  const uint8_t maskColour[3] = {g_GdiPalette[15].rgbBlue, g_GdiPalette[15].rgbGreen, g_GdiPalette[15].rgbRed};
  SetMaskIndex(maskColour);
  if (!ReadBmpPalette(g_EditorBitmaps.m_Palette2, kPalette2Path)) {
    ErrorBoxF("パレットの生成に失敗！\n%s が見つかりません！", kPalette2Path);
    if (g_hMainWnd && IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
    return 0;
  }
  ApplyTransparentColour(g_SystemData);

  if (!LoadBitmaps()) return 0;
  BuildPickerCanvases();
  if (!BuildCharaExcBitmaps(g_EditorBitmaps.m_CharaExc, g_Database.m_vCharaExcBmp)) return 0;

  g_StageDocument.m_bStageOpen = 0;
  g_StageDocument.m_strStagePath.clear();
  return 1;
}

int ReopenLastStage(const std::string& path) {
  if (path.empty()) {
    g_StageDocument.m_bStageOpen = 0;
    g_StageDocument.m_strStagePath.clear();
    return 0;
  }
  if (!RecoverStageFile(path.c_str())) {
    if (g_hMainWnd && IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
    return 0;
  }
  int opened = 0;
  // A file that is gone is only logged; one that cannot be read is reported with the box the
  // stage editor's open shows for it, so that the empty editor is explained.
  const bool present = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!present) ReportLog("The last stage %s is no longer there", path.c_str());
  if (present && LoadStageFile(path.c_str(), 0, nullptr)) {
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.m_strStagePath = path;
    opened = 1;
  } else {
    g_Stage.SetDefault();
    g_Stage.SetSize(32, 32, 0, 0);
    g_StageDocument.m_bStageOpen = 0;
    g_StageDocument.m_strStagePath.clear();
  }
  g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
  return opened;
}
