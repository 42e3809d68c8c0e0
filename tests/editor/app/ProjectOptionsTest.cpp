// The project options sheet from the editor's own templates: the game program path and its
// enable rule, the browse button's relative path, the 183 inheritance check boxes against the
// record, the situation-2 palette combos, and what OK, Cancel and a default record edited in its
// data window leave in data\PrjOption.dat. Boxes and the file dialog are answered in-process.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ManagerLoop.h"
#include "DialogLayout.h"
#include "TestSupport.h"
#include "editor/app/ProjectOptionPages.h"
#include "editor/app/ProjectOptionSheet.h"
#include "editor/framework/EditorState.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowTestSupport.h"
#include "model/PrjOption.h"
#include "resources/ProjectOptionIds.h"

namespace {

class ProjectOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));
    g_PrjOption.SetDefault();
    owner.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    owner.MoveTo(20, 20);
    ASSERT_TRUE(owner.Create("stage editor"));
  }
  void TearDown() override {
    delete g_pProjectOptionSheet;
    g_pProjectOptionSheet = nullptr;
    cStageEditorWindow::SetDataWindowOpener(nullptr);
    g_PrjOption.SetDefault();
    g_StageDocument.m_pEditBlock = nullptr;
    g_StageDocument.m_pEditItem = nullptr;
    g_StageDocument.m_nDataWindowMode = 0;
  }
  void Open() {
    ASSERT_EQ(1, OpenProjectOptions(&owner));
    ASSERT_NE(nullptr, g_pProjectOptionSheet);
  }
  static HWND Show(int index) {
    g_pProjectOptionSheet->SetCurPage(index);
    return index == 0 ? g_pProjectOptionSheet->m_pGeneralPage->m_hWnd : g_pProjectOptionSheet->m_pInheritPage->m_hWnd;
  }
  static void Press(int button) {
    SendMessageA(g_pProjectOptionSheet->m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
    EXPECT_TRUE(test::Pump([] { return g_pProjectOptionSheet == nullptr; }));
  }
  static bool Checked(HWND page, int id) {
    return SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  static void Click(HWND page, int id) {
    const HWND item = GetDlgItem(page, id);
    if ((GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
      SendMessageA(item, BM_SETCHECK, Checked(page, id) ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
  }
  static std::string Text(HWND page, int id) {
    char buffer[MAX_PATH] = "";
    GetDlgItemTextA(page, id, buffer, sizeof buffer);
    return buffer;
  }
  static bool Written() { return GetFileAttributesA(kPrjOptionFile) != INVALID_FILE_ATTRIBUTES; }

  test::TempDir dir{true};
  test::TopWindowOf<53> owner;
};

TEST_F(ProjectOptionsTest, TheGameProgramPathFollowsAutoDetectAndBrowsesRelative) {
  g_PrjOption.m_bAutoGameProgram = 0;
  g_PrjOption.m_strGameProgramPath = "mine.exe";
  Open();
  char title[64] = "";
  GetWindowTextA(g_pProjectOptionSheet->m_hWnd, title, sizeof title);
  EXPECT_STREQ("プロジェクトオプション", title);
  const HWND page = Show(0);
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_PRJ_OPTION_ICON_GENERAL)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_PRJ_GAME_PATH)));
  Click(page, IDC_PRJ_GAME_AUTO);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_PRJ_GAME_PATH)));
  EXPECT_EQ("mine.exe", Text(page, IDC_PRJ_GAME_PATH));
  Click(page, IDC_PRJ_GAME_AUTO);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_PRJ_GAME_PATH)));
  EXPECT_EQ("mine.exe", Text(page, IDC_PRJ_GAME_PATH));

  // A program in another folder is stored relative to the current folder.
  CreateDirectoryA("bin", nullptr);
  {
    cScopedFileDialogAnswerer dialogs(dir.File("bin\\game.exe"));
    Click(page, IDC_PRJ_GAME_BROWSE);
    EXPECT_EQ("ゲームプログラムの選択", dialogs.LastTitle());
    EXPECT_EQ("exe", dialogs.LastExtension());
  }
  EXPECT_EQ(".\\bin\\game.exe", Text(page, IDC_PRJ_GAME_PATH));
  // One on another drive cannot be made relative: the edit stays as it was.
  {
    cScopedFileDialogAnswerer dialogs("Q:\\elsewhere\\game.exe");
    Click(page, IDC_PRJ_GAME_BROWSE);
  }
  EXPECT_EQ(".\\bin\\game.exe", Text(page, IDC_PRJ_GAME_PATH));
  Press(PSBTN_OK);
  cEdPrjOption read;
  ASSERT_TRUE(read.Load(kPrjOptionFile));
  EXPECT_EQ(".\\bin\\game.exe", read.m_strGameProgramPath);
  EXPECT_EQ(0, read.m_bAutoGameProgram);
}

TEST_F(ProjectOptionsTest, EveryTextOfBothPagesFitsAndNoRowRunsIntoAFrame) {
  Open();
  for (int index : {0, 1}) EXPECT_EQ(std::vector<std::string>{}, test::LayoutProblems(Show(index))) << index;
}

TEST_F(ProjectOptionsTest, EveryInheritanceCheckBoxReachesItsOwnByte) {
  // The table against the record: 183 distinct ids, each on a distinct byte of a full set.
  std::set<int> ids(kInheritCheckIds.begin(), kInheritCheckIds.end());
  EXPECT_EQ(static_cast<size_t>(kInheritCheckCount), ids.size());
  std::set<const uint8_t*> bytes;
  for (int i = 0; i < kInheritCheckCount; ++i) {
    const cInheritCheckPlace place = InheritCheckPlace(i);
    ASSERT_GE(place.slot, 0) << i;
    const std::vector<uint8_t>& set = g_PrjOption.m_bbDefInheritCheck[place.slot];
    ASSERT_LT(place.group, static_cast<int>(set.size())) << i;
    bytes.insert(&set[static_cast<size_t>(place.group)]);
  }
  EXPECT_EQ(static_cast<size_t>(kInheritCheckCount), bytes.size());
  const cInheritCheckPlace heldItem = InheritCheckPlace(35 + 37 + 33);  // 1374: character 35, situation 1
  EXPECT_EQ(cEdPrjOption::DefInheritSlot(1, 1), heldItem.slot);
  EXPECT_EQ(35, heldItem.group);

  // Checking 1374 and applying changes that byte and nothing else.
  const int slot = cEdPrjOption::DefInheritSlot(1, 1);
  g_PrjOption.m_bbDefInheritCheck[slot][35] = 0;
  const cEdPrjOption before = g_PrjOption;
  Open();
  Show(0);
  const HWND page = Show(1);
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(Checked(page, 1374));
  Click(page, 1374);
  Press(PSBTN_OK);
  cEdPrjOption read;
  ASSERT_TRUE(read.Load(kPrjOptionFile));
  for (int s = 0; s < kDefInheritSlots; ++s) {
    std::vector<uint8_t> expected = before.m_bbDefInheritCheck[s];
    if (s == slot) expected[35] = 1;
    EXPECT_EQ(expected, read.m_bbDefInheritCheck[s]) << s;
    EXPECT_EQ(before.m_nDefInheritPalette[s], read.m_nDefInheritPalette[s]) << s;
  }
}

TEST_F(ProjectOptionsTest, TheStagePlacedPaletteComboStoresTwoForItsSecondEntry) {
  const int slot = cEdPrjOption::DefInheritSlot(2, 0);
  g_PrjOption.m_nDefInheritPalette[slot] = kPaletteStage;
  g_PrjOption.m_nDefInheritPalette[cEdPrjOption::DefInheritSlot(2, 1)] = kPaletteNone;
  Open();
  const HWND page = Show(1);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(1, SendDlgItemMessageA(page, kInheritPaletteComboIds[0][2], CB_GETCURSEL, 0, 0));
  EXPECT_EQ(0, SendDlgItemMessageA(page, kInheritPaletteComboIds[1][2], CB_GETCURSEL, 0, 0));
  const HWND combo = GetDlgItem(page, kInheritPaletteComboIds[1][2]);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(kInheritPaletteComboIds[1][2], CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  Press(PSBTN_OK);
  EXPECT_EQ(kPaletteStage, g_PrjOption.m_nDefInheritPalette[cEdPrjOption::DefInheritSlot(2, 1)]);
  EXPECT_EQ(kPaletteStage, g_PrjOption.m_nDefInheritPalette[slot]);
}

TEST_F(ProjectOptionsTest, OkWritesBothPagesCancelNothingAndADefaultRecordWaitsForTheNextApply) {
  // A default record edited in its data window (the data windows' opener; here one that edits
  // the record the document names), kept in the page's slot of its kind.
  std::vector<int> opened;
  std::vector<cModelessSheet**> slots;
  cStageEditorWindow::SetDataWindowOpener([&](int kind, cWindow*, cModelessSheet** slot) {
    opened.push_back(kind);
    slots.push_back(slot);
    if (kind == 0 && g_StageDocument.m_pEditBlock) g_StageDocument.m_pEditBlock->m_sGraphic = 77;
    return 1;
  });
  Open();
  const HWND page = Show(0);
  Click(page, IDC_PRJ_DEF_BLOCK);
  Click(page, IDC_PRJ_DEF_ITEM);
  EXPECT_EQ((std::vector<int>{0, 2}), opened);
  // Each window goes into the page's own slot of its kind.
  cPrjOptionGeneralPage* general = g_pProjectOptionSheet->m_pGeneralPage;
  EXPECT_EQ((std::vector<cModelessSheet**>{&general->m_pDataWindow[0], &general->m_pDataWindow[2]}), slots);
  EXPECT_EQ(3, g_StageDocument.m_nDataWindowMode);
  EXPECT_EQ(&g_PrjOption.m_DefBlock, g_StageDocument.m_pEditBlock);
  EXPECT_EQ(&g_PrjOption.m_DefItem, g_StageDocument.m_pEditItem);
  Press(PSBTN_CANCEL);
  EXPECT_FALSE(Written());
  EXPECT_EQ(77, g_PrjOption.m_DefBlock.m_sGraphic) << "the record stays changed in memory";

  // OK with only the first page visited: both pages' values, the default record with them.
  g_PrjOption.m_nDefInheritPalette[0] = kPaletteCommon;
  Open();
  Show(0);
  Press(PSBTN_OK);
  cEdPrjOption read;
  ASSERT_TRUE(read.Load(kPrjOptionFile));
  EXPECT_EQ(77, read.m_DefBlock.m_sGraphic);
  EXPECT_EQ(kPaletteCommon, read.m_nDefInheritPalette[0]);

  // A write that fails says so and keeps the previous file.
  const std::vector<uint8_t> previous = test::ReadFileBytes(kPrjOptionFile);
  ASSERT_TRUE(SetFileAttributesA(kPrjOptionFile, FILE_ATTRIBUTE_READONLY));
  cScopedBoxAnswerer boxes(IDOK);
  Open();
  Show(0);
  Press(PSBTN_OK);
  EXPECT_EQ(std::string(kPrjOptionFile) +
                " の保存に失敗しました！\nこのファイルは読み取り専用です。ファイルは保存前のままです。\n読み取り専用を外してから、"
                "もう一度保存してください。",
            boxes.LastText());
  EXPECT_EQ(previous, test::ReadFileBytes(kPrjOptionFile));
  SetFileAttributesA(kPrjOptionFile, FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
