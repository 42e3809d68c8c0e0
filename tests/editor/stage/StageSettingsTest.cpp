// The stage settings sheet from the editor's own templates, opened by the stage editor's
// command: the basic page's size, scroll-limit and memory rules and what Apply and OK store,
// the resize through the sheet, the two advanced pages and the background dialog. Boxes are
// answered in-process; free memory is a figure of the test's.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/SampleProjectCopy.h"
#include "DialogLayout.h"
#include "RecordBytes.h"
#include "SheetTestInput.h"
#include "TestSupport.h"
#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/SafeDelete.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/CharaDataWindow.h"
#include "editor/pages/CharaPages.h"
#include "editor/pages/DataWindows.h"
#include "editor/framework/EditingContext.h"
#include "editor/stage/StageAdvancedPages.h"
#include "editor/stage/StageBackDialog.h"
#include "editor/stage/StageBasicPage.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageSettingsSheet.h"
#include "editor/stage/StageSizeBudget.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "resources/EditorIds.h"

namespace {

bool Pump(const std::function<bool()>& done, int ms = 3000) { return test::PumpManaged(g_ModelessManager, done, ms); }

class StageSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryA("e_data", nullptr);
    SetScrollBarIds(IDC_STAGE_HSCROLL, IDC_STAGE_VSCROLL);
    g_EditConfig.SetDefault();
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
    g_Database.m_vBgm.assign(3, cEdBgm());
    g_Database.m_vBgm[1].m_strName = "Field";
    g_Database.m_vBgm[2].m_strName = "Cave";
  }
  void TearDown() override {
    SafeDelete(&g_pStageSettingsSheet);
    m_Window.reset();
    g_StageDocument.ClearUndo();
    g_StageDocument.m_bStageOpen = 0;
    g_Database.m_vBgm.clear();
    SetScrollBarIds(0, 0);
  }
  // The stage editor over an open stage of the size with a three-step history, then the sheet
  // through its menu command.
  void Open(int width, int height) {
    g_Stage.SetSize(width, height, 0, 0);
    g_Stage.m_nUndoCount = 3;
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
    m_Window = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
    m_Window->CreateModeless(0, 1);
    Pump(nullptr, 0);
  }
  // The stage editor over the stage as it was read (its size and history count untouched).
  void OpenAsRead() {
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    m_Window = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
    m_Window->CreateModeless(0, 1);
    Pump(nullptr, 0);
  }
  void OpenSheet() {
    SendMessageA(m_Window->m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_STAGE_SETTINGS, 0), 0);
    ASSERT_NE(nullptr, g_pStageSettingsSheet);
    Pump(nullptr, 0);
  }
  static HWND Page(int index) {
    g_pStageSettingsSheet->SetCurPage(index);
    return g_pStageSettingsSheet->m_Pages[static_cast<size_t>(index)]->m_hWnd;
  }
  static HWND Basic() { return Page(0); }
  static void Apply() {
    SendMessageA(g_pStageSettingsSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    Pump(nullptr, 0);
  }
  static void PressOk() {
    SendMessageA(g_pStageSettingsSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(Pump([] { return g_pStageSettingsSheet == nullptr; }));
  }
  static HWND Item(HWND page, int id) { return test::Item(page, id); }
  static bool Checked(HWND page, int id) { return test::Checked(page, id); }
  static bool Enabled(HWND page, int id) { return test::Enabled(page, id); }
  static std::string Text(HWND page, int id) { return test::Text(page, id); }
  static void Type(HWND page, int id, const char* text) { test::Type(page, id, text); }
  static void Click(HWND page, int id) { test::Click(page, id); }
  static void Select(HWND page, int id, int position) { test::Select(page, id, position); }
  static std::string ComboText(HWND page, int id) {
    char buffer[256] = "";
    GetWindowTextA(Item(page, id), buffer, sizeof buffer);
    return buffer;
  }
  static int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }
  // Clicks a button of the basic page that opens the background dialog; the script runs inside
  // it. Whether the dialog came up.
  static bool WithBackDialog(int button, const std::function<void(cStageBackDialog&)>& script) {
    return test::ModalStep::Run([] { return g_pStageBackDialog && g_pStageBackDialog->m_bInitialised; },
                                [&script] { script(*g_pStageBackDialog); }, [button] { Click(Basic(), button); });
  }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
  std::unique_ptr<cStageEditorWindow> m_Window;
};

TEST(StageSizeBudgetTest, HiddenWidthsAndBudgetsIn64Bits) {
  const cHiddenWidths hidden = HiddenWidths(100, 40, 95, 90, 30, 20);
  EXPECT_EQ(80, hidden.left);    // min(95, 100 - 20)
  EXPECT_EQ(9, hidden.right);    // 100 - 90 - 1
  EXPECT_EQ(25, hidden.top);     // min(30, 40 - 15)
  EXPECT_EQ(19, hidden.bottom);  // 40 - 20 - 1
  // A limit far above 4 GB stays whole.
  const uint64_t free = 9ull << 30;
  const cResizeBudget budget = EstimateResize(20, 15, 512, 512, free);
  EXPECT_EQ(cStageDocument::GetSnapshotSize(512, 512), budget.snapshot);
  EXPECT_EQ(cStageDocument::GetSnapshotSize(20, 15) + free, budget.limit);
  EXPECT_EQ(static_cast<int>((budget.limit - budget.need) / budget.snapshot), budget.possible);
  EXPECT_EQ(0, EstimateResize(20, 15, 512, 512, 0).possible);
  // Growing needs two snapshots of free memory; shrinking never does.
  EXPECT_EQ(0, ResizeFits(20, 15, 21, 15, 0));
  EXPECT_EQ(1, ResizeFits(40, 30, 20, 30, 0));
  EXPECT_EQ(1, ResizeFits(20, 15, 20, 16, 2 * cStageDocument::GetSnapshotSize(20, 16)));
}

// OK on a sheet nobody touched, each of its pages shown, stores the bytes the stage read: every
// sample stage, whose unticked right and bottom scroll limits hold 0 below their boxes' ranges.
TEST_F(StageSettingsTest, OkOnAnUntouchedSheetStoresTheBytesTheStageRead) {
  ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
  std::vector<std::string> stages;
  test::ForEachFileBelow("data\\stgq", [&stages](const std::string& name, const WIN32_FIND_DATAA&) {
    stages.push_back("data\\stgq\\" + name);
  });
  ASSERT_GE(stages.size(), 3u);
  for (const std::string& path : stages) {
    SCOPED_TRACE(path);
    ASSERT_EQ(1, g_Stage.Load(path));
    const std::vector<uint8_t> read = test::RecordBytes(g_Stage);
    ASSERT_FALSE(read.empty());
    OpenAsRead();
    OpenSheet();
    for (size_t i = 0; i < g_pStageSettingsSheet->m_Pages.size(); ++i) Page(static_cast<int>(i));
    PressOk();
    const std::vector<uint8_t> stored = test::RecordBytes(g_Stage);
    EXPECT_EQ(read.size(), stored.size());
    const auto differ = std::mismatch(read.begin(), read.end(), stored.begin(), stored.end());
    EXPECT_TRUE(read == stored) << "OK stored what nobody changed; the first byte that differs: "
                                << (differ.first - read.begin());
    m_Window.reset();
    g_StageDocument.ClearUndo();
  }
}

TEST_F(StageSettingsTest, TheAdvancedPagesTextsFitAndNoneRunsIntoAFrame) {
  Open(40, 15);
  OpenSheet();
  for (int index : {1, 2}) EXPECT_EQ(std::vector<std::string>{}, test::LayoutProblems(Page(index))) << index;
}

TEST_F(StageSettingsTest, TheHistoryGoesOnlyWhenTheSizeChanges) {
  Open(40, 15);
  const int cell = 3 + (4 << g_Stage.m_nShift);
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  g_Stage.m_vBlock.Place(cell).m_sGraphic = 7;
  struct Case {
    const char* width;  // typed into the basic page, or null
    int ok;             // OK, else Cancel
    int stepsAfter;
  } cases[] = {{nullptr, 0, 1}, {"40", 1, 1}, {"60", 0, 1}, {"60", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width ? c.width : "-") + (c.ok ? " OK" : " Cancel"));
    OpenSheet();
    EXPECT_EQ(1, g_StageDocument.m_nUndoCount);
    if (c.width) Type(Basic(), 11210, c.width);
    if (c.ok) {
      PressOk();
    } else {
      SendMessageA(g_pStageSettingsSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
      EXPECT_TRUE(Pump([] { return g_pStageSettingsSheet == nullptr; }));
    }
    EXPECT_EQ(c.stepsAfter, g_StageDocument.m_nUndoCount);
    EXPECT_TRUE(g_StageDocument.HistoryBuiltFor(3, g_Stage.m_nPitch, g_Stage.m_nHeight));
  }
  EXPECT_EQ(60, g_Stage.m_nWidth);
  EXPECT_EQ(7, g_Stage.m_vBlock.Find(cell)->m_sGraphic);
}

TEST_F(StageSettingsTest, BasicPageRulesEstimatesAndApply) {
  Open(40, 15);
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  ASSERT_GT(g_StageDocument.m_nUndoCount, 0);
  OpenSheet();
  // Opening keeps the undo history; the other windows are hidden meanwhile.
  EXPECT_EQ(1, g_StageDocument.m_nUndoCount);
  EXPECT_FALSE(IsWindowVisible(m_Window->m_hWnd));
  const HWND page = Basic();
  ASSERT_NE(nullptr, page);
  EXPECT_EQ("40", Text(page, 11210));

  // The hidden width of the left limit: min(95, 100 - 20).
  Type(page, 11210, "100");
  Click(page, 1265);
  EXPECT_TRUE(Enabled(page, 11214));
  EXPECT_TRUE(IsWindowVisible(Item(page, 1429)));
  Type(page, 11214, "95");
  EXPECT_EQ("隠れる幅 80(bl)", Text(page, 1429));
  Click(page, 1265);
  EXPECT_FALSE(Enabled(page, 11214));
  EXPECT_FALSE(IsWindowVisible(Item(page, 1429)));

  // "No wait after a clear" greys the ranking items; the time limit governs its edits.
  Click(page, 1285);
  for (int id = 1316; id <= 1320; ++id) EXPECT_FALSE(Enabled(page, id)) << id;
  Click(page, 1285);
  for (int id = 1316; id <= 1320; ++id) EXPECT_TRUE(Enabled(page, id)) << id;
  EXPECT_FALSE(Enabled(page, 1258));
  Click(page, 1269);
  EXPECT_TRUE(Enabled(page, 1258));
  EXPECT_TRUE(Enabled(page, 1262));

  // The music combo: "なし", then "%03d name".
  EXPECT_EQ(3, SendMessageA(Item(page, 11222), CB_GETCOUNT, 0, 0));
  char label[64] = "";
  SendMessageA(Item(page, 11222), CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(label));
  EXPECT_STREQ("002 Cave", label);

  // Width 5 applies 20; the other settings go in with it.
  Type(page, 11210, "5");
  Type(page, 1002, "renamed");
  Select(page, 11222, 1);
  g_StageDocument.m_bStageModified = 0;
  Apply();
  EXPECT_EQ(20, g_Stage.m_nWidth);
  EXPECT_EQ("20", Text(page, 11210));
  EXPECT_EQ("renamed", g_Stage.m_strName);
  EXPECT_EQ(1, g_Stage.m_bTimeLimit);
  EXPECT_EQ(1, g_Stage.m_nBgm);
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);

  // OK after Apply with the size unchanged: the configuration is written again, the stage
  // keeps its cells and values.
  g_Stage.m_vBlock.Place(Cell(3, 4)).m_sGraphic = 7;
  ASSERT_TRUE(DeleteFileA(kEditConfigFile));
  PressOk();
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(kEditConfigFile));
  EXPECT_EQ(20, g_Stage.m_nWidth);
  ASSERT_NE(nullptr, g_Stage.m_vBlock.Find(Cell(3, 4)));
  EXPECT_EQ(7, g_Stage.m_vBlock.Find(Cell(3, 4))->m_sGraphic);
  EXPECT_EQ("renamed", g_Stage.m_strName);
  // Closing gives the windows back and rebuilds the undo history.
  EXPECT_TRUE(IsWindowVisible(m_Window->m_hWnd));
  EXPECT_EQ(3, g_Stage.m_nUndoCount);
}

TEST_F(StageSettingsTest, GrowthNeedsFreeMemoryShrinkingNever) {
  Open(20, 15);
  {
    cScopedFreeMemory low(1 << 20);
    OpenSheet();
    HWND page = Basic();
    Type(page, 11210, "100");
    Type(page, 11211, "50");
    // Not even one undo step of the new size fits.
    EXPECT_EQ("※元に戻せる回数 3 → 0", Text(page, 1428));
    Type(page, 1002, "kept");
    Click(page, 1266);
    cScopedBoxAnswerer boxes(IDOK);
    PressOk();
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ("メモリ不足により、サイズの変更に失敗しました！", boxes.LastText());
    EXPECT_EQ(20, g_Stage.m_nWidth);
    EXPECT_EQ(15, g_Stage.m_nHeight);
    EXPECT_EQ("kept", g_Stage.m_strName);
    EXPECT_EQ(1, g_Stage.m_bLimitRight);
  }
  {
    // Shrinking goes ahead without any free memory.
    g_Stage.SetSize(40, 30, 0, 0);
    cScopedFreeMemory none(0);
    OpenSheet();
    HWND page = Basic();
    Type(page, 11210, "25");
    cScopedBoxAnswerer boxes(IDOK);
    PressOk();
    EXPECT_EQ(0, boxes.Count());
    EXPECT_EQ(25, g_Stage.m_nWidth);
  }
  {
    // A limit above 4 GB is shown whole, in KB.
    cScopedFreeMemory plenty(8ull << 30);
    OpenSheet();
    const std::string text = Text(Basic(), 1427);
    const unsigned long long limitKb = (cStageDocument::GetSnapshotSize(25, 30) + (8ull << 30)) / 1024;
    EXPECT_NE(std::string::npos, text.find(std::to_string(limitKb) + " KB")) << text;
    EXPECT_EQ("", Text(Basic(), 1428));
    PressOk();
  }
}

TEST_F(StageSettingsTest, ResizeKeepsCellsByDirectionAndTheViewFollows) {
  Open(30, 20);
  g_Stage.m_vBlock.Place(Cell(0, 0)).m_sGraphic = 5;
  g_Stage.m_vBlock.Place(Cell(29, 19)).m_sGraphic = 6;
  OpenSheet();
  HWND page = Basic();
  Select(page, 1286, 1);  // grow at the left
  Select(page, 1287, 1);  // grow at the top
  Type(page, 11210, "40");
  Type(page, 11211, "25");
  PressOk();
  ASSERT_EQ(40, g_Stage.m_nWidth);
  ASSERT_EQ(25, g_Stage.m_nHeight);
  ASSERT_NE(nullptr, g_Stage.m_vBlock.Find(Cell(10, 5)));
  EXPECT_EQ(5, g_Stage.m_vBlock.Find(Cell(10, 5))->m_sGraphic);
  ASSERT_NE(nullptr, g_Stage.m_vBlock.Find(Cell(39, 24)));
  EXPECT_EQ(6, g_Stage.m_vBlock.Find(Cell(39, 24))->m_sGraphic);
  EXPECT_EQ(1, g_EditConfig.m_nResizeDirX);
  EXPECT_EQ(1, g_EditConfig.m_nResizeDirY);
  // The scroll bars cover the new size.
  SCROLLINFO info = {sizeof info, SIF_RANGE};
  ASSERT_TRUE(GetScrollInfo(GetDlgItem(m_Window->m_hWnd, IDC_STAGE_HSCROLL), SB_CTL, &info));
  EXPECT_EQ(39, info.nMax);
  ASSERT_TRUE(GetScrollInfo(GetDlgItem(m_Window->m_hWnd, IDC_STAGE_VSCROLL), SB_CTL, &info));
  EXPECT_EQ(24, info.nMax);
}

TEST_F(StageSettingsTest, AdvancedPagesLevelsRemovalAndHitBoxes) {
  Open(20, 15);
  OpenSheet();
  HWND first = Page(1);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("レベル10 (速度制限=600)", ComboText(first, 1271));
  // An unchecked removal box greys its margin and keeps the value.
  ASSERT_TRUE(Checked(first, 1434 + 4 * 4 + 2));  // enemies' shots, top: on with 10
  EXPECT_EQ("10", Text(first, 11223 + 4 * 4 + 2));
  Click(first, 1434 + 4 * 4 + 2);
  EXPECT_FALSE(Enabled(first, 11223 + 4 * 4 + 2));
  EXPECT_FALSE(Enabled(first, 11223));  // enemies, left: off
  HWND second = Page(2);
  ASSERT_NE(nullptr, second);
  // Each label ends with its default.
  EXPECT_EQ("歩行時：対ブロック (16,24,下)", Text(second, 1600));
  EXPECT_EQ("飛行時：対ブロック (16,16,中)", Text(second, 1601));
  EXPECT_EQ("対ショット (12,8)", Text(second, 1605));
  EXPECT_EQ("対キャラ (28,28)", Text(second, 1611));
  // "表示しない" greys the colour combo.
  Select(second, 1318, 1);
  EXPECT_TRUE(Enabled(second, 1319));
  Select(second, 1318, 0);
  EXPECT_FALSE(Enabled(second, 1319));
  // Shot boxes take 1 to 16, the others 1 to 32.
  Type(second, 1284, "20");
  Type(second, 1312, "40");
  Type(second, 11232, "0");

  struct Case {
    int position;
    int stored;
  } levels[] = {{0, 1}, {18, 19}};
  for (const Case& c : levels) {
    Select(Page(1), 1271, c.position);
    Apply();
    EXPECT_EQ(c.stored, g_Stage.m_nHitLevel);
  }
  EXPECT_EQ(0, g_Stage.m_Vanish[kVanishEnemyShot].m_bTop);
  EXPECT_EQ(10, g_Stage.m_Vanish[kVanishEnemyShot].m_nTopMargin);
  EXPECT_EQ(16, g_Stage.m_nHeroShotCharaW);
  EXPECT_EQ(32, g_Stage.m_nHeroWalkBlockW);
  EXPECT_EQ(1, g_Stage.m_nHeroWalkBlockH);
  EXPECT_EQ(0, g_Stage.m_nHeroBlockBoxShow);
  PressOk();
}

TEST_F(StageSettingsTest, BackgroundDialogEnablesPreviewCancelAndLimit) {
  // Colour i: blue i, green 255 - i, red 7.
  for (int i = 0; i < 256; ++i) g_GdiPalette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
  Open(20, 15);
  ASSERT_EQ(1u, g_Stage.m_vBack.size());
  const cEdStageBack before = g_Stage.m_vBack[0];
  OpenSheet();
  cStageBasicPage& basic = *g_pStageSettingsSheet->m_lpBasic;
  ASSERT_EQ(1u, basic.m_vBackWork.size());

  // Editing the first background: the colour switch's enable rule and the preview; Cancel.
  EXPECT_TRUE(WithBackDialog(1220, [](cStageBackDialog& dialog) {
    const HWND d = dialog.m_hWnd;
    const int ids[] = {1253, 1254, 1256, 1259, 1258, 1261};
    if (!Checked(d, 1250)) Click(d, 1250);
    for (int id : ids) EXPECT_FALSE(Enabled(d, id)) << id;
    EXPECT_TRUE(Enabled(d, 1251));
    EXPECT_TRUE(Enabled(d, 1182));
    EXPECT_TRUE(Enabled(d, 1181));
    Click(d, 1250);
    for (int id : ids) EXPECT_TRUE(Enabled(d, id)) << id;
    EXPECT_FALSE(Enabled(d, 1251));
    Type(d, 1251, "100");
    const COLORREF pixel = GetPixel(dialog.m_Preview.m_Ctrl.m_Bitmap.m_hDC, 16, 16);
    EXPECT_EQ(RGB(7, 155, 100), pixel);  // blue 100, green 155, red 7
    Type(d, 1253, "bmp\\back\\sky.bmp");
    Click(d, 1001);
  }));
  ASSERT_EQ(1u, basic.m_vBackWork.size());
  EXPECT_EQ(before.m_nColour, basic.m_vBackWork[0].m_nColour);
  EXPECT_EQ(before.m_strBitmap, basic.m_vBackWork[0].m_strBitmap);

  // OK stores the dialog into the working copy; the row shows it.
  EXPECT_TRUE(WithBackDialog(1220, [](cStageBackDialog& dialog) {
    if (!Checked(dialog.m_hWnd, 1250)) Click(dialog.m_hWnd, 1250);
    Type(dialog.m_hWnd, 1251, "60");
    Click(dialog.m_hWnd, 1000);
  }));
  EXPECT_EQ(60, basic.m_vBackWork[0].m_nColour);
  char row[64] = "";
  SendMessageA(Item(Basic(), 1222), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
  EXPECT_NE(nullptr, strstr(row, "色番号60")) << row;

  // An inserted background cancelled is gone again; eight are the most.
  EXPECT_TRUE(WithBackDialog(1219, [](cStageBackDialog& dialog) { Click(dialog.m_hWnd, 1001); }));
  EXPECT_EQ(1u, basic.m_vBackWork.size());
  for (int n = 2; n <= 8; ++n)
    EXPECT_TRUE(WithBackDialog(1219, [](cStageBackDialog& dialog) { Click(dialog.m_hWnd, 1000); })) << n;
  EXPECT_EQ(8u, basic.m_vBackWork.size());
  EXPECT_FALSE(WithBackDialog(1219, [](cStageBackDialog& dialog) { Click(dialog.m_hWnd, 1000); }));
  EXPECT_EQ(8u, basic.m_vBackWork.size());
  PressOk();
  EXPECT_EQ(8u, g_Stage.m_vBack.size());
}

// "参照" in the background dialog shows the chosen bitmap in the name box only: Cancel leaves
// the row as it was (the sheet's OK then stores the old bitmap), OK stores it with the rest.
TEST_F(StageSettingsTest, ABitmapChosenInTheBackgroundDialogIsKeptOnlyByOk) {
  Open(20, 15);
  ASSERT_EQ(1u, g_Stage.m_vBack.size());
  const std::string before = g_Stage.m_vBack[0].m_strBitmap;
  OpenSheet();
  cStageBasicPage& basic = *g_pStageSettingsSheet->m_lpBasic;
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  cScopedFileDialogAnswerer files(std::string(folder) + "\\bmp\\back\\sky.bmp");
  for (int ok : {0, 1}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    std::string shown;
    EXPECT_TRUE(WithBackDialog(1220, [&](cStageBackDialog& dialog) {
      if (Checked(dialog.m_hWnd, 1250)) Click(dialog.m_hWnd, 1250);
      Click(dialog.m_hWnd, 1254);
      shown = Text(dialog.m_hWnd, 1253);
      Click(dialog.m_hWnd, ok ? 1000 : 1001);
    }));
    EXPECT_EQ(".\\bmp\\back\\sky.bmp", shown);
    EXPECT_EQ(ok ? ".\\bmp\\back\\sky.bmp" : before, basic.m_vBackWork[0].m_strBitmap);
  }
  EXPECT_EQ(2, files.Count());
  PressOk();
  EXPECT_EQ(".\\bmp\\back\\sky.bmp", g_Stage.m_vBack[0].m_strBitmap);
}

// Japanese typed for real, one full-width character at a time (an ANSI window is sent each as two
// WM_CHAR, lead and trail byte), and pasted with Ctrl+V, reaches a field whole through the
// editor's loop: first a character data window's name beside the stage editor, then the stage
// settings' stage name with that data window still open, whose windows the manager lists before
// the sheet's pages. The half-width ｱ stays one byte.
TEST_F(StageSettingsTest, JapaneseTypedOrPastedIntoASheetArrivesWhole) {
  Open(20, 15);
  g_Stage.m_strName = "草原";
  g_Stage.m_vPaletteChara.assign(2, cEdChara());
  g_Stage.m_vPaletteChara[1].m_strName = "ガイ";
  g_StageDocument.m_nDataWindowMode = 1;
  g_StageDocument.m_nSelectEntry = 1;
  g_StageDocument.m_pEditChara = &g_Stage.m_vPaletteChara[1];
  cModelessSheet* charaWindow = nullptr;
  ASSERT_EQ(1, OpenRecordDataWindow(kDataChara, m_Window.get(), &g_ModelessManager, &charaWindow));
  Pump(nullptr, 100);
  ASSERT_NE(nullptr, g_StageDocument.m_pCharaDataWindow);
  const HWND charaSheet = g_StageDocument.m_pCharaDataWindow->m_hWnd;
  const HWND charaName = Item(g_StageDocument.m_pCharaDataWindow->m_lpPage1->m_hWnd, 1002);

  // Types and pastes at the end of the field; its text afterwards.
  const auto typeInto = [](HWND sheet, HWND field) {
    SetForegroundWindow(sheet);
    EXPECT_TRUE(Pump([sheet] { return GetActiveWindow() == sheet; }, 1000));
    SetFocus(field);
    EXPECT_EQ(field, GetFocus());
    SendMessageA(field, EM_SETSEL, 0x7FFF, 0x7FFF);
    const size_t before = static_cast<size_t>(GetWindowTextLengthA(field));
    const std::string added = "テ漢ｱテスト";
    for (wchar_t character : {L'テ', L'漢', L'ｱ'}) {
      test::TypeCharacter(character);
      Pump(nullptr, 50);
    }
    EXPECT_TRUE(test::PutTextOnClipboard("テスト"));
    test::SendKey(VK_CONTROL, false);
    test::PressKey('V');
    test::SendKey(VK_CONTROL, true);
    Pump([&] { return static_cast<size_t>(GetWindowTextLengthA(field)) >= before + added.size(); });
    Pump(nullptr, 100);
    char text[128] = "";
    GetWindowTextA(field, text, sizeof text);
    return std::string(text);
  };
  EXPECT_EQ("ガイテ漢ｱテスト", typeInto(charaSheet, charaName));

  OpenSheet();
  ASSERT_NE(nullptr, g_StageDocument.m_pCharaDataWindow) << "the data window stays open";
  EXPECT_EQ("草原テ漢ｱテスト", typeInto(g_pStageSettingsSheet->m_hWnd, Item(Basic(), 1002)));
  PressOk();
  EXPECT_EQ("草原テ漢ｱテスト", g_Stage.m_strName);
  SafeDelete(&charaWindow);
}

}  // namespace
