// The data move dialog run from a stage palette window of the stage editor, and the character
// group bar made with the palette windows: what it shows, the keys it hands to the stage
// editor, its close box, where it keeps its position and where it goes when the editor covers
// it.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "SheetTestInput.h"
#include "TestSupport.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/CharaGroupBar.h"
#include "editor/pages/DataMoveDialog.h"
#include "editor/stage/PaletteWindow.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/ModelessManager.h"
#include "model/Block.h"
#include "model/InheritSource.h"
#include "model/Inheritance.h"
#include "model/Stage.h"
#include "resources/EditorIds.h"

namespace {

class PaletteToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryA("e_data", nullptr);
    SetScrollBarIds(IDC_STAGE_HSCROLL, IDC_STAGE_VSCROLL);
    g_EditConfig.SetDefault();
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
    cStageEditorWindow::SetGroupBarMaker(&MakeCharaGroupBar);
    cPaletteWindow::SetDataMoveDialog(&RunDataMoveDialog);
  }
  void TearDown() override {
    m_Window.reset();
    cStageEditorWindow::SetGroupBarMaker(nullptr);
    cPaletteWindow::SetDataMoveDialog(nullptr);
    g_StageDocument.ClearUndo();
    g_StageDocument.m_bStageOpen = 0;
    SetScrollBarIds(0, 0);
  }
  // The stage editor with its palette windows and the group bar over an open 40 x 20 stage.
  void Open() {
    g_Stage.SetSize(40, 20, 0, 0);
    g_Stage.m_nUndoCount = 3;
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
    m_Window = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
    m_Window->CreateModeless(0, 1);
    m_Window->CreatePalettes();
    Pump(nullptr, 0);
  }
  static bool Pump(const std::function<bool()>& done, int ms = 3000) {
    return test::PumpManaged(g_ModelessManager, done, ms);
  }
  static int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }
  cPaletteWindow* StageBlocks() const { return static_cast<cPaletteWindow*>(m_Window->m_pPalette[kPaletteStageBlocks]); }
  // The data move command of the stage block palette with `step` run inside the dialog.
  bool WithDataMove(const std::function<void(HWND)>& step) {
    cPaletteWindow* palette = StageBlocks();
    return test::ModalStep::Run([] { return g_pDataMoveDialog && g_pDataMoveDialog->m_bInitialised; },
                                [&step] { step(g_pDataMoveDialog->m_hWnd); },
                                [palette] {
                                  SendMessageA(palette->m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_DATA_MOVE, 0), 0);
                                });
  }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
  std::unique_ptr<cStageEditorWindow> m_Window;
};

TEST_F(PaletteToolsTest, DataMoveFromTheStagePaletteDeletesAndReappliesInheritance) {
  // Stage palette blocks 0 ... 5 of graphics 10 ... 15; a placed block inherits from entry 3.
  g_Stage.m_vPaletteBlock.assign(6, cEdBlock());
  for (int i = 0; i < 6; ++i) g_Stage.m_vPaletteBlock[static_cast<size_t>(i)].m_sGraphic = static_cast<int16_t>(10 + i);
  Open();
  cEdBlock& placed = g_Stage.m_vBlock.Place(Cell(4, 4));
  SetBlockInheritSource(placed, 0, kPaletteStage, 3, std::vector<uint8_t>(kBlockInheritGroups, 1));
  ASSERT_EQ(13, g_Stage.m_vBlock.Find(Cell(4, 4))->m_sGraphic);
  g_StageDocument.m_bStageModified = 0;
  g_StageDocument.m_nSelectEntry = 5;

  // Cancel changes nothing; the dialog stands at the palette window's corner.
  RECT palette = {};
  GetWindowRect(StageBlocks()->m_hWnd, &palette);
  EXPECT_TRUE(WithDataMove([&palette](HWND d) {
    RECT r = {};
    GetWindowRect(d, &r);
    EXPECT_EQ(palette.left, r.left);
    EXPECT_EQ(palette.top, r.top);
    test::Type(d, 1038, "2");
    test::Type(d, 1004, "2");
    test::Select(d, 1040, 2);
    test::Click(d, 1001);
  }));
  EXPECT_EQ(6u, g_Stage.m_vPaletteBlock.size());
  EXPECT_EQ(0, g_StageDocument.m_bStageModified);

  // "削除" disables the target, "移動" enables it; deleting 2 ... 2.
  EXPECT_TRUE(WithDataMove([](HWND d) {
    EXPECT_TRUE(test::Enabled(d, 1005));
    test::Select(d, 1040, 2);
    EXPECT_FALSE(test::Enabled(d, 1005));
    test::Select(d, 1040, 0);
    EXPECT_TRUE(test::Enabled(d, 1005));
    test::Select(d, 1040, 2);
    test::Type(d, 1038, "2");
    test::Type(d, 1004, "2");
    test::Click(d, 1000);
  }));
  ASSERT_EQ(5u, g_Stage.m_vPaletteBlock.size());
  EXPECT_EQ(14, g_Stage.m_vPaletteBlock[3].m_sGraphic);
  // The placed block keeps number 3, now the former entry 4.
  EXPECT_EQ(3, g_Stage.m_vBlock.Find(Cell(4, 4))->m_sInheritIndex);
  EXPECT_EQ(14, g_Stage.m_vBlock.Find(Cell(4, 4))->m_sGraphic);
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  EXPECT_EQ(4, g_StageDocument.m_nSelectEntry);
}

TEST_F(PaletteToolsTest, GroupBarWithoutRoomAboveTheEditorOpensBelowItInsideTheWorkArea) {
  // The editor's first placement, near the top of the screen.
  g_EditConfig.m_Pos[kPosStageEditor].m_bValid = 0;
  Open();
  ASSERT_NE(nullptr, g_pCharaGroupBar);
  RECT editor = {}, r = {}, overlap = {}, work = {};
  GetWindowRect(m_Window->m_hWnd, &editor);
  GetWindowRect(g_pCharaGroupBar->m_hWnd, &r);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_FALSE(IntersectRect(&overlap, &editor, &r)) << "not over the editor's title bar";
  EXPECT_EQ(editor.bottom, r.top);
  EXPECT_GE(r.top, work.top);
  EXPECT_LE(r.bottom, work.bottom);
}

// A remembered place is kept only while the stage editor leaves the bar there in full sight: one
// the editor has been moved over (wholly or by a strip) gives way to the place just above the
// editor, as when nothing is remembered; so does the bar's place when the editor was moved over
// it while the bar was hidden, or is dragged over it while it shows.
TEST_F(PaletteToolsTest, GroupBarTheEditorWasMovedOverOpensAndShowsBesideIt) {
  g_EditConfig.m_Pos[kPosStageEditor].Set(100, 300, 640, 480);
  Open();
  ASSERT_NE(nullptr, g_pCharaGroupBar);
  RECT editor = {}, bar = {};
  GetWindowRect(m_Window->m_hWnd, &editor);
  GetWindowRect(g_pCharaGroupBar->m_hWnd, &bar);
  const int width = bar.right - bar.left, height = bar.bottom - bar.top;
  m_Window.reset();
  struct Case {
    const char* where;
    POINT stored;
    bool kept;
  } cases[] = {
      {"clear of the editor", {700, 20}, true},
      {"under the editor", {150, 400}, false},
      {"a strip of it under the editor", {150, editor.top - height + 12}, false},
  };
  for (const Case& c : cases) {
    // The next stage editor (another stage opened) comes with a new bar.
    g_EditConfig.m_Pos[kPosCharaGroupBar].Set(c.stored.x, c.stored.y, width + 1, height + 1);
    Open();
    ASSERT_NE(nullptr, g_pCharaGroupBar) << c.where;
    GetWindowRect(g_pCharaGroupBar->m_hWnd, &bar);
    if (c.kept) {
      EXPECT_EQ(c.stored.x, bar.left) << c.where;
      EXPECT_EQ(c.stored.y, bar.top) << c.where;
    } else {
      EXPECT_EQ(editor.left + 8, bar.left) << c.where;
      EXPECT_EQ(editor.top, bar.bottom) << c.where;
    }
    m_Window.reset();
  }

  // Moved over the bar while the block layer hid it: the character layer shows it above again.
  g_EditConfig.m_Pos[kPosCharaGroupBar].Set(700, 20, width + 1, height + 1);
  g_EditConfig.m_Pos[kPosCharaGroupBar].m_bShown = 1;
  Open();
  const HWND window = m_Window->m_hWnd, barWindow = g_pCharaGroupBar->m_hWnd;
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_LAYER_CHARA, 0), 0);
  ASSERT_TRUE(IsWindowVisible(barWindow));
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_LAYER_BLOCK, 0), 0);
  ASSERT_FALSE(IsWindowVisible(barWindow));
  MoveWindow(window, 650, 10, editor.right - editor.left, editor.bottom - editor.top, TRUE);
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_LAYER_CHARA, 0), 0);
  ASSERT_TRUE(IsWindowVisible(barWindow));
  RECT moved = {}, overlap = {};
  GetWindowRect(window, &moved);
  GetWindowRect(barWindow, &bar);
  EXPECT_FALSE(IntersectRect(&overlap, &moved, &bar));
  EXPECT_EQ(moved.left + 8, bar.left);
  EXPECT_EQ(moved.bottom, bar.top) << "no room above the editor: just below it";

  // The user drags the editor by its title over the bar in sight: the bar goes above it.
  SetForegroundWindow(window);
  const POINT from = {moved.left + 200, moved.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
  const int down = bar.top + 20 - moved.top;
  SetCursorPos(from.x, from.y);
  INPUT drag[5] = {};
  for (INPUT& step : drag) step.type = INPUT_MOUSE;
  drag[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  for (int i = 1; i <= 4; ++i) {
    drag[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    drag[i].mi.dx = from.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    drag[i].mi.dy = (from.y + down * i / 4) * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(5, drag, sizeof(INPUT));
  // The release comes once the window follows the mouse (inside the move's own loop).
  const UINT_PTR release = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    INPUT up = {};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &up, sizeof up);
  });
  ASSERT_TRUE(Pump([window, &moved] {
    RECT now = {};
    GetWindowRect(window, &now);
    return now.top > moved.top + 40;
  }));
  Pump(nullptr, 300);
  KillTimer(nullptr, release);
  GetWindowRect(window, &moved);
  GetWindowRect(barWindow, &bar);
  EXPECT_TRUE(IsWindowVisible(barWindow));
  EXPECT_FALSE(IntersectRect(&overlap, &moved, &bar));
  EXPECT_EQ(moved.left + 8, bar.left);
  EXPECT_EQ(moved.top, bar.bottom);
}

TEST_F(PaletteToolsTest, GroupBarShowsTheUsedGroupsForwardsKeysAndKeepsItsPlace) {
  auto place = [](int x, int y, int group, int flag) {
    cEdChara& chara = g_Stage.m_vChara.Place(Cell(x, y));
    chara.m_sGraphic = 1;
    chara.m_bGroup = static_cast<uint8_t>(flag);
    chara.m_sGroup = static_cast<int16_t>(group);
  };
  g_Stage.SetSize(40, 20, 0, 0);
  place(1, 1, 5, 1);
  place(9, 3, 5, 1);
  place(20, 10, 59, 1);
  place(21, 10, 12, 0);  // its flag is off
  // The stage editor low enough for the bar above it.
  g_EditConfig.m_Pos[kPosStageEditor].Set(100, 200, 640, 480);
  Open();
  ASSERT_NE(nullptr, g_pCharaGroupBar);
  const HWND bar = g_pCharaGroupBar->m_hWnd;
  ASSERT_NE(nullptr, bar);
  // Without a stored placement: 8 right of the stage editor, just above it.
  RECT editor = {}, r = {};
  GetWindowRect(m_Window->m_hWnd, &editor);
  GetWindowRect(bar, &r);
  EXPECT_EQ(editor.left + 8, r.left);
  EXPECT_EQ(editor.top, r.bottom);
  EXPECT_EQ("0", test::Text(bar, 1453));
  EXPECT_EQ("59", test::Text(bar, 1472));

  ShowWindow(bar, SW_SHOW);
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
  for (int id = 1413; id <= 1472; ++id)
    EXPECT_EQ(id == 1417 || id == 1472, test::Checked(bar, id)) << id;
  // A click does not toggle a box.
  test::Click(bar, 1418);
  EXPECT_FALSE(test::Checked(bar, 1418));
  // The close box does nothing.
  SendMessageA(bar, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(bar));

  // Ctrl+Z while the bar is active undoes the last stage edit.
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  g_Stage.m_vBlock.Place(Cell(2, 2)).m_sGraphic = 7;
  SetForegroundWindow(bar);
  ASSERT_TRUE(Pump([bar] { return GetActiveWindow() == bar; }));
  INPUT keys[4] = {};
  for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_CONTROL;
  keys[1].ki.wVk = 'Z';
  keys[2].ki.wVk = 'Z';
  keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
  keys[3].ki.wVk = VK_CONTROL;
  keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, keys, sizeof(INPUT));
  EXPECT_TRUE(Pump([] {
    const cEdBlock* b = g_Stage.m_vBlock.Find(Cell(2, 2));
    return !b || b->m_sGraphic == 0;
  }));

  // Going with the stage editor, the bar writes its position into the configuration file.
  MoveWindow(bar, 123, 234, r.right - r.left, r.bottom - r.top, TRUE);
  m_Window.reset();
  EXPECT_EQ(nullptr, g_pCharaGroupBar);
  cEditConfig stored;
  ASSERT_TRUE(stored.Load(kEditConfigFile));
  const cEdWindowPos& pos = stored.m_Pos[kPosCharaGroupBar];
  EXPECT_EQ(1, pos.m_bValid);
  EXPECT_EQ(123, pos.m_nX);
  EXPECT_EQ(234, pos.m_nY);
  EXPECT_EQ(r.right - r.left + 1, pos.m_nWidth);
}

}  // namespace
