// The stage editor window from the editor's own template (dialog 104, menu 128, accelerator
// table 105) in a copy of the sample project: the hero scroll, the enable and check rules with
// and without a stage, the wheel and the scroll bars, the menus' letters, the clear commands with
// their question and undo step, the layer keys, the visibility toggles, the common-palette
// save, the palettes' entry menu under real right clicks and the idle pass after a click.
#include <gtest/gtest.h>

#include <vector>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../app/ManagerLoop.h"
#include "../app/SampleProjectCopy.h"
#include "TestSupport.h"
#include "ViewMouse.h"
#include "editor/app/EditorStartup.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/ValueInputDialog.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/DataWindows.h"
#include "editor/stage/MapChipPalette.h"
#include "editor/stage/PaletteWindow.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageSettingsSheet.h"
#include "editor/stage/WorldMapSettingsDialog.h"
#include "editor/stage/WorldMapWindow.h"
#include "foundation/ButtonLog.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/WorldMap.h"
#include "resources/EditorIds.h"
#include "resources/SharedDialogIds.h"
#include "resources/StageDialogIds.h"
#include "resources/WorldMapIds.h"

namespace {

class StageEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
    CreateDirectoryA(m_Dir.File("e_data").c_str(), nullptr);
    SetScrollBarIds(IDC_STAGE_HSCROLL, IDC_STAGE_VSCROLL);
    g_EditConfig.SetDefault();
    g_bTestPlayBusy = 0;
    g_StageDocument.ClearUndo();
    g_StageDocument.Reset();
    g_Stage.SetDefault();
  }
  void TearDown() override {
    m_Window.reset();
    g_StageDocument.ClearUndo();
    g_StageDocument.m_bStageOpen = 0;
    SetScrollBarIds(0, 0);
  }
  // An open stage of the size with a three-step history.
  void Open(int width, int height) {
    g_Stage.SetSize(width, height, 0, 0);
    g_Stage.m_nUndoCount = 3;
    g_StageDocument.m_bStageOpen = 1;
    g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
  }
  HWND Create() {
    m_Window = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
    m_Window->CreateModeless(0, 1);
    Pump();
    return m_Window->m_hWnd;
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  void Command(int id) { SendMessageA(m_Window->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  UINT MenuState(UINT id) const { return GetMenuState(GetMenu(m_Window->m_hWnd), id, MF_BYCOMMAND); }
  bool MenuEnabled(UINT id) const { return !(MenuState(id) & MF_GRAYED); }
  bool MenuChecked(UINT id) const { return (MenuState(id) & MF_CHECKED) != 0; }
  bool ButtonEnabled(int id) const { return SendMessageA(m_Window->m_hToolbar, TB_ISBUTTONENABLED, id, 0) != 0; }
  bool ButtonChecked(int id) const { return SendMessageA(m_Window->m_hToolbar, TB_ISBUTTONCHECKED, id, 0) != 0; }
  static int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }
  static int BlockAt(int cell) {
    const cEdBlock* b = g_Stage.m_vBlock.Find(cell);
    return b ? b->m_sGraphic : 0;
  }

  // The editor with its palettes over an open stage (20 x 15 unless asked) whose common palette
  // holds blocks of graphics 0, 5, 6, ... (17 entries).
  void CreateWithPalettes(int width = 20, int height = 15) {
    Open(width, height);
    g_CommonPalette.SetDefault();
    g_CommonPalette.m_vBlock.resize(17, g_CommonPalette.m_vBlock[0]);
    for (size_t i = 0; i < g_CommonPalette.m_vBlock.size(); ++i) {
      g_CommonPalette.m_vBlock[i].m_sGraphic = static_cast<int16_t>(i == 0 ? 0 : 4 + i);
      g_CommonPalette.m_vBlock[i].m_strName = "b" + std::to_string(i);
    }
    ASSERT_NE(nullptr, Create());
    m_Window->CreatePalettes();
    Pump();
  }
  static cPaletteWindow* Palette(int slot) { return g_pPaletteWindow[slot]; }
  // The screen point of the centre of cell (x, y) of a window's drawing area.
  static POINT AreaPoint(const cWindow& window, int x, int y) {
    POINT p = {window.m_nDrawX + x * 32 + 16, window.m_nDrawY + y * 32 + 16};
    ClientToScreen(window.m_hWnd, &p);
    return p;
  }
  // A real left click (press and release together) at a screen point.
  static void Click(POINT at) { test::LeftClick(at); }
  // Real mouse input at a screen point; the messages pumped until `done` holds (or 3 s).
  static bool MouseUntil(POINT at, DWORD flags, const std::function<bool()>& done) {
    test::SendMouse(at, flags);
    for (int i = 0; i < 300; ++i) {
      Pump();
      if (done()) return true;
      Sleep(10);
    }
    return false;
  }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
  std::unique_ptr<cStageEditorWindow> m_Window;
};

TEST_F(StageEditorWindowTest, OpensWithThePlayerCharacterTenCellsInAndSevenDown) {
  struct Case {
    int width, height, heroX, heroY, scrollX, scrollY;
  } cases[] = {{40, 30, 3, 2, 0, 0}, {200, 100, 100, 50, 90, 43}};
  for (const Case& c : cases) {
    g_Stage.SetDefault();
    Open(c.width, c.height);
    cEdChara hero;
    hero.m_sGraphic = 1;
    hero.m_cOperation = kOperatedByPlayer;
    g_Stage.SetCharaAt(Cell(c.heroX, c.heroY), hero);
    ASSERT_NE(nullptr, Create());
    EXPECT_EQ(c.scrollX, m_Window->m_nScrollX);
    EXPECT_EQ(c.scrollY, m_Window->m_nScrollY);
    EXPECT_EQ(c.scrollX, m_Window->m_HScroll.GetPos());
    EXPECT_EQ(c.scrollY, m_Window->m_VScroll.GetPos());
    // The view shows the drawing: the grid and the screen-centre guides reach the window.
    HWND view = GetDlgItem(m_Window->m_hWnd, IDC_STAGE_VIEW);
    HDC dc = GetDC(view);
    EXPECT_EQ(RGB(255, 64, 32), GetPixel(dc, 304, 100));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 32, 100));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 16, 100));
    ReleaseDC(view, dc);
    m_Window.reset();
  }
}

TEST_F(StageEditorWindowTest, EveryMenuGivesEachItemAKeyOfItsOwn) {
  ASSERT_NE(nullptr, Create());
  const HMENU bar = GetMenu(m_Window->m_hWnd);
  const char* const expected[] = {"NOCSABLP", "URBCIALHT", "CSG", "EOTG", "DWSOB"};
  ASSERT_EQ(5, GetMenuItemCount(bar));
  for (int index = 0; index < 5; ++index) {
    HMENU menu = GetSubMenu(bar, index);
    ASSERT_NE(nullptr, menu);
    std::string keys;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[256] = "";
      if (!GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION)) continue;
      const char* amp = std::strchr(text, '&');
      ASSERT_NE(nullptr, amp) << text;
      EXPECT_EQ(std::string::npos, keys.find(amp[1])) << text;
      keys += amp[1];
    }
    EXPECT_EQ(expected[index], keys);
  }
}

// Each clear command of "編集" runs from its own letter: the menu opened with a click on the bar,
// the letter typed (the question is answered No).
TEST_F(StageEditorWindowTest, TheClearCommandsRunFromTheirMenuLetters) {
  Open(20, 15);
  ASSERT_NE(nullptr, Create());
  HWND window = m_Window->m_hWnd;
  cScopedBoxAnswerer boxes(IDNO);
  const struct {
    WORD letter;
    const char* question;
  } items[] = {{'L', "全てのブロックをクリアしますか？"},
               {'H', "全てのキャラをクリアしますか？"},
               {'T', "全てのアイテムをクリアしますか？"},
               {'A', "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？"}};
  int asked = 0;
  for (const auto& item : items) {
    SetForegroundWindow(window);
    RECT edit = {};
    ASSERT_TRUE(GetMenuItemRect(window, GetMenu(window), 1, &edit));
    // A letter the menu cannot run leaves it open: it is closed after a while, and the test fails.
    const UINT_PTR timer = SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
    Click({(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2});
    test::PressKey(item.letter);
    ++asked;
    const bool ran = test::Pump([&boxes, asked] { return boxes.Count() == asked; });
    KillTimer(nullptr, timer);
    ASSERT_TRUE(ran) << item.question;
    EXPECT_EQ(item.question, boxes.LastText());
    // The next click on the bar is a click of its own, not a double click.
    test::Pump(nullptr, static_cast<int>(GetDoubleClickTime()) + 100);
  }
  EXPECT_EQ(asked, boxes.Count());
  EXPECT_EQ(0, g_StageDocument.m_nUndoCount);
}

TEST_F(StageEditorWindowTest, WithoutAStageTheStageItemsAreDisabledAndTheirCommandsInert) {
  ASSERT_NE(nullptr, Create());
  for (UINT id : {IDM_CLOSE_STAGE, IDM_SAVE_STAGE_AS, IDM_SAVE_STAGE, IDM_UNDO, IDM_REDO, IDM_LAYER_BLOCK,
                  IDM_LAYER_CHARA, IDM_LAYER_ITEM, IDM_CLEAR_BLOCKS, IDM_CLEAR_CHARAS, IDM_CLEAR_ITEMS,
                  IDM_STAGE_SETTINGS, IDM_LOAD_STAGE_PALETTE, IDM_SAVE_STAGE_PALETTE, IDM_STAGE_OPTIONS,
                  IDM_TEST_PLAY})
    EXPECT_FALSE(MenuEnabled(id)) << id;
  for (UINT id : {IDM_NEW_STAGE, IDM_OPEN_STAGE, IDM_SAVE_COMMON_PALETTE, IDM_DATABASE, IDM_WORLD_MAP, IDM_SYSTEM,
                  IDM_PROJECT_OPTIONS, IDM_TEST_PLAY_GAME, IDM_BITMAP_TOOL, IDM_SHOW_COMMON_PALETTE,
                  IDM_SHOW_STAGE_PALETTE, IDM_SHOW_GROUP_BAR, IDM_CLEAR_ALL})
    EXPECT_TRUE(MenuEnabled(id)) << id;
  for (int id : {IDM_SAVE_STAGE, IDM_UNDO, IDM_REDO, IDM_LAYER_BLOCK_BUTTON, IDM_LAYER_CHARA_BUTTON,
                 IDM_LAYER_ITEM_BUTTON, IDM_TEST_PLAY_BUTTON})
    EXPECT_FALSE(ButtonEnabled(id)) << id;
  for (int id : {IDM_NEW_STAGE, IDM_OPEN_STAGE, IDM_TEST_PLAY_GAME_BUTTON}) EXPECT_TRUE(ButtonEnabled(id)) << id;
  EXPECT_EQ(13, SendMessageA(m_Window->m_hToolbar, TB_BUTTONCOUNT, 0, 0));

  // Sent anyway (as keys would): nothing happens, nothing is asked.
  cScopedBoxAnswerer boxes(IDYES);
  g_StageDocument.m_nUndoCount = 1;
  const int shown = g_EditConfig.m_Pos[kPosCommonBlocks].m_bShown;
  for (int id : {IDM_LAYER_CHARA, IDM_LAYER_ITEM_BUTTON, IDM_CYCLE_LAYER_KEY, IDM_CLEAR_ALL, IDM_CLEAR_BLOCKS,
                 IDM_UNDO_KEY, IDM_REDO, IDM_SHOW_COMMON_PALETTE, IDM_SHOW_GROUP_BAR})
    Command(id);
  SendMessageA(m_Window->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ(0, g_StageDocument.m_nEditLayer);
  EXPECT_EQ(0, g_StageDocument.m_bStageModified);
  EXPECT_EQ(shown, g_EditConfig.m_Pos[kPosCommonBlocks].m_bShown);
}

// With no stage (here the one remembered could not be read, and the editor keeps the 32 x 32
// default) the scroll bars are disabled: real clicks on their arrows, a wheel notch and the
// scrolling keys move nothing. With a stage open the same input scrolls.
TEST_F(StageEditorWindowTest, WithoutAStageTheScrollBarsAreDisabledAndStayPut) {
  const auto input = [this](bool open) {
    HWND window = m_Window->m_hWnd;
    HWND h = GetDlgItem(window, IDC_STAGE_HSCROLL), v = GetDlgItem(window, IDC_STAGE_VSCROLL);
    EXPECT_EQ(open, IsWindowEnabled(h) != FALSE);
    EXPECT_EQ(open, IsWindowEnabled(v) != FALSE);
    SetForegroundWindow(window);
    SetFocus(window);
    RECT r = {};
    GetWindowRect(h, &r);
    Click({r.right - 4, (r.top + r.bottom) / 2});
    GetWindowRect(v, &r);
    Click({(r.left + r.right) / 2, r.bottom - 4});
    SetCursorPos(AreaPoint(*m_Window, 3, 3).x, AreaPoint(*m_Window, 3, 3).y);
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &wheel, sizeof wheel);
    test::PressKey(VK_NEXT);
    test::Pump(nullptr, 500);
  };
  g_Stage.SetSize(32, 32, 0, 0);
  ASSERT_NE(nullptr, Create());
  input(false);
  EXPECT_EQ(0, m_Window->m_HScroll.GetPos());
  EXPECT_EQ(0, m_Window->m_VScroll.GetPos());
  EXPECT_EQ(0, m_Window->m_nScrollX);
  EXPECT_EQ(0, m_Window->m_nScrollY);
  m_Window.reset();

  Open(60, 60);
  ASSERT_NE(nullptr, Create());
  input(true);
  EXPECT_EQ(2, m_Window->m_HScroll.GetPos()) << "the arrow and the wheel";
  EXPECT_LT(1, m_Window->m_VScroll.GetPos()) << "the arrow and a page";
  EXPECT_EQ(m_Window->m_HScroll.GetPos(), m_Window->m_nScrollX);
  EXPECT_EQ(m_Window->m_VScroll.GetPos(), m_Window->m_nScrollY);
}

// Lowering the undo count in the stage options empties the history: the undo and redo items
// and buttons go grey with it.
TEST_F(StageEditorWindowTest, TheStageOptionsLeaveNoUndoOrRedoToRun) {
  Open(20, 15);
  ASSERT_NE(nullptr, Create());
  const int cell = Cell(3, 4);
  for (int graphic : {2, 3}) {
    cStageEditorWindow::RecordUndo(kLayerBlocks);
    g_Stage.m_vBlock.Place(cell).m_sGraphic = static_cast<int16_t>(graphic);
  }
  Command(IDM_UNDO);
  ASSERT_TRUE(MenuEnabled(IDM_UNDO));
  ASSERT_TRUE(MenuEnabled(IDM_REDO));
  ASSERT_TRUE(ButtonEnabled(IDM_REDO));
  EXPECT_TRUE(test::ModalStep::Run(
      [] { return FindWindowA("#32770", "ステージオプション") != nullptr; },
      [] {
        HWND d = FindWindowA("#32770", "ステージオプション");
        SetDlgItemTextA(d, IDC_STAGE_UNDO_COUNT, "2");
        PostMessageA(d, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
      },
      [this] { Command(IDM_STAGE_OPTIONS); }));
  EXPECT_EQ(2, g_Stage.m_nUndoCount);
  EXPECT_EQ(0, g_StageDocument.m_nUndoCount);
  EXPECT_EQ(0, g_StageDocument.m_nRedoCount);
  for (int id : {IDM_UNDO, IDM_REDO}) {
    EXPECT_FALSE(MenuEnabled(id)) << id;
    EXPECT_FALSE(ButtonEnabled(id)) << id;
  }
  // Redo sent anyway changes nothing.
  Command(IDM_REDO);
  EXPECT_EQ(2, BlockAt(cell));
}

// The program installs the commands of the database and the system settings, which then run
// with or without a stage, from the menu or the keys alike.
TEST_F(StageEditorWindowTest, InstalledCommandsRunForTheirIdsOnly) {
  ASSERT_NE(nullptr, Create());
  std::vector<int> ran;
  for (int id : {IDM_DATABASE, IDM_SYSTEM})
    cStageEditorWindow::SetExternalCommand(id, [&ran, id, this](cStageEditorWindow& window) {
      EXPECT_EQ(m_Window.get(), &window);
      ran.push_back(id);
    });
  Command(IDM_SYSTEM);
  Command(IDM_DATABASE);
  Command(IDM_PROJECT_OPTIONS);
  cStageEditorWindow::SetExternalCommand(IDM_SYSTEM, nullptr);
  Command(IDM_SYSTEM);
  cStageEditorWindow::SetExternalCommand(IDM_DATABASE, nullptr);
  Command(IDM_DATABASE);
  EXPECT_EQ((std::vector<int>{IDM_SYSTEM, IDM_DATABASE}), ran);
}

TEST_F(StageEditorWindowTest, TheWheelMovesTheBarTheStageChooses) {
  Open(40, 100);
  g_Stage.m_nWheelDirection = 1;
  ASSERT_NE(nullptr, Create());
  HWND window = m_Window->m_hWnd;
  const auto wheel = [&](int delta) {
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
  };
  wheel(-120);
  EXPECT_EQ(1, m_Window->m_nScrollY);
  EXPECT_EQ(0, m_Window->m_nScrollX);
  wheel(-360);  // any notch towards the user: one cell
  EXPECT_EQ(2, m_Window->m_nScrollY);
  wheel(240);   // away: delta / 120 cells, kept inside the range
  EXPECT_EQ(0, m_Window->m_nScrollY);
  m_Window->m_VScroll.SetPos(1000);
  const int end = m_Window->m_VScroll.GetPos();
  wheel(-120);
  EXPECT_EQ(end, m_Window->m_nScrollY);
  g_Stage.m_nWheelDirection = 0;
  wheel(-120);
  EXPECT_EQ(1, m_Window->m_nScrollX);
  EXPECT_EQ(end, m_Window->m_nScrollY);
}

TEST_F(StageEditorWindowTest, ClearingAllAsksAndTakesOneUndoStep) {
  Open(20, 15);
  const int cell = Cell(3, 4);
  g_Stage.m_vBlock.Place(cell).m_sGraphic = 2;
  g_Stage.m_vChara.Place(cell).m_sGraphic = 3;
  g_Stage.m_vItem.Place(cell).m_sGraphic = 4;
  ASSERT_NE(nullptr, Create());
  EXPECT_FALSE(ButtonEnabled(IDM_UNDO));
  {
    cScopedBoxAnswerer no(IDNO);
    Command(IDM_CLEAR_ALL);
    EXPECT_EQ(1, no.Count());
    EXPECT_EQ(2, BlockAt(cell));
    EXPECT_EQ(0, g_StageDocument.m_nUndoCount);
  }
  cScopedBoxAnswerer yes(IDYES);
  Command(IDM_CLEAR_ALL);
  EXPECT_EQ(1, yes.Count());
  EXPECT_EQ("全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？", yes.LastText());
  EXPECT_EQ("データクリアの確認", yes.LastCaption());
  EXPECT_EQ(0, BlockAt(cell));
  EXPECT_EQ(nullptr, g_Stage.m_vChara.Find(cell));
  EXPECT_EQ(nullptr, g_Stage.m_vItem.Find(cell));
  EXPECT_EQ(1, g_StageDocument.m_nUndoCount);
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);
  EXPECT_TRUE(ButtonEnabled(IDM_UNDO));
  EXPECT_TRUE(MenuEnabled(IDM_UNDO));
  // One undo brings back all three layers.
  Command(IDM_UNDO);
  EXPECT_EQ(2, BlockAt(cell));
  EXPECT_EQ(3, g_Stage.m_vChara.Find(cell)->m_sGraphic);
  EXPECT_EQ(4, g_Stage.m_vItem.Find(cell)->m_sGraphic);
  EXPECT_FALSE(ButtonEnabled(IDM_UNDO));
  EXPECT_TRUE(ButtonEnabled(IDM_REDO));
  // Clearing one layer asks its own question and keeps the others.
  Command(IDM_CLEAR_CHARAS);
  EXPECT_EQ("全てのキャラをクリアしますか？", yes.LastText());
  EXPECT_EQ(2, BlockAt(cell));
  EXPECT_EQ(nullptr, g_Stage.m_vChara.Find(cell));
  EXPECT_EQ(0, g_StageDocument.m_nRedoCount);
}

// The keys of table 105 typed for real pass the manager's filter and reach the commands the menu
// runs: Ctrl+Z and Ctrl+Y undo and redo as "元に戻す" and "やり直し" do, Space cycles the layer
// by one step.
// Ctrl+I, the lists' append key of the shared table, has no action in the stage editor: it
// leaves the stage, its history and the layer alone and asks nothing.
TEST_F(StageEditorWindowTest, RealKeysRunTheMenusCommandsAndCtrlIDoesNothing) {
  Open(20, 15);
  const int cell = Cell(3, 4);
  g_Stage.m_vBlock.Place(cell).m_sGraphic = 2;
  ASSERT_NE(nullptr, Create());
  HWND window = m_Window->m_hWnd;
  cStageEditorWindow::RecordUndo(kLayerBlocks);
  g_Stage.m_vBlock.Place(cell).m_sGraphic = 7;
  cScopedBoxAnswerer boxes(IDYES);
  auto chord = [window](WORD key) {
    SetForegroundWindow(window);
    SetFocus(window);
    test::SendKey(VK_CONTROL, false);
    test::PressKey(key);
    test::SendKey(VK_CONTROL, true);
  };
  // Ctrl+I first, then Ctrl+Z: once the undo shows, the earlier key has been taken too.
  chord('I');
  chord('Z');
  ASSERT_TRUE(test::Pump([] { return g_StageDocument.m_nUndoCount == 0; }));
  EXPECT_EQ(2, BlockAt(cell));
  EXPECT_EQ(1, g_StageDocument.m_nRedoCount);
  EXPECT_EQ(0, g_StageDocument.m_nEditLayer);
  EXPECT_EQ(0, boxes.Count());
  EXPECT_FALSE(ButtonEnabled(IDM_UNDO));
  EXPECT_TRUE(MenuEnabled(IDM_REDO));
  chord('Y');
  ASSERT_TRUE(test::Pump([] { return g_StageDocument.m_nRedoCount == 0; }));
  EXPECT_EQ(7, BlockAt(cell));
  EXPECT_EQ(1, g_StageDocument.m_nUndoCount);
  SetForegroundWindow(window);
  SetFocus(window);
  test::PressKey(VK_SPACE);
  ASSERT_TRUE(test::Pump([] { return g_StageDocument.m_nEditLayer == 1; }));
  // One press is one step: the keyboard hook's copy of the key does not move the layer on.
  test::Pump(nullptr, 300);
  EXPECT_EQ(1, g_StageDocument.m_nEditLayer);
  EXPECT_TRUE(MenuChecked(IDM_LAYER_CHARA));
  EXPECT_EQ(0, boxes.Count());
}

// What a timer saw while Alt and a menu's letter were typed: the popup menu that opened (its
// menu, closed again after a key typed inside it) or another window that took the activation.
struct MenuKeyWatch {
  static inline HWND s_hEditor = nullptr;
  static inline HMENU s_hOpened = nullptr;
  static inline HWND s_hOther = nullptr;
  static inline DWORD s_dwKeyAt = 0;
  static inline DWORD s_dwDeadline = 0;
  static inline bool s_bDone = false;

  static void Start(HWND editor) {
    s_hEditor = editor;
    s_hOpened = nullptr;
    s_hOther = nullptr;
    s_dwKeyAt = 0;
    s_dwDeadline = GetTickCount() + 3000;
    s_bDone = false;
    SetTimer(nullptr, 0, 20, &Tick);
  }
  // Runs in the menu's own loop while it is open, and in any dialog's that opened instead.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menu = FindWindowA("#32768", nullptr);
    const HWND active = GetActiveWindow();
    if (s_dwKeyAt) {
      if (GetTickCount() - s_dwKeyAt < 300) return;
      EndMenu();
    } else if (menu && IsWindowVisible(menu)) {
      s_hOpened = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
      // Down inside the menu moves its highlight; the editor's view must not scroll with it.
      test::PressKey(VK_DOWN);
      s_dwKeyAt = GetTickCount();
      return;
    } else if (active && active != s_hEditor) {
      s_hOther = active;
      PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
    } else if (static_cast<int>(GetTickCount() - s_dwDeadline) < 0) {
      return;
    }
    KillTimer(nullptr, timer);
    s_bDone = true;
  }
};

// Alt with a menu's letter, typed for real after a block was stamped with the mouse, opens that
// menu and runs none of its commands (not the new stage, the undo, the common palette's switch or
// the stage settings at its top), and the keys typed while the menu is open are the menu's: the
// view does not scroll with Down.
TEST_F(StageEditorWindowTest, AltAndAMenuLetterOpenThatMenuAndRunNothing) {
  CreateWithPalettes(64, 64);
  HWND window = m_Window->m_hWnd;
  cPaletteWindow& common = *Palette(kPaletteCommonBlocks);
  SetForegroundWindow(common.m_hWnd);
  const POINT entry1 = AreaPoint(common, 1, 0);
  MouseUntil(entry1, MOUSEEVENTF_LEFTDOWN, [] { return g_StageDocument.m_nSelectEntry == 1; });
  MouseUntil(entry1, MOUSEEVENTF_LEFTUP, [] { return true; });
  ASSERT_EQ(1, g_StageDocument.m_nSelectEntry);
  const std::string config = m_Dir.File("e_data\\EditConfig.dat");
  DeleteFileA(config.c_str());
  cScopedBoxAnswerer boxes(IDCANCEL);
  const struct {
    WORD letter;
    int menu;
  } cases[] = {{'F', 0}, {'E', 1}, {'V', 2}, {'S', 3}};
  int x = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.letter));
    SetForegroundWindow(window);
    const POINT cell = AreaPoint(*m_Window, ++x, 3);
    ASSERT_TRUE(MouseUntil(cell, MOUSEEVENTF_LEFTDOWN, [x] { return BlockAt(Cell(x, 3)) == 5; }));
    MouseUntil(cell, MOUSEEVENTF_LEFTUP, [] { return true; });
    test::Pump(nullptr, 100);
    ASSERT_EQ(window, GetActiveWindow());
    const int undo = g_StageDocument.m_nUndoCount;
    const int scroll = m_Window->m_VScroll.GetPos();
    MenuKeyWatch::Start(window);
    test::SendKey(VK_MENU, false);
    test::PressKey(c.letter);
    test::SendKey(VK_MENU, true);
    ASSERT_TRUE(test::Pump([] { return MenuKeyWatch::s_bDone; }, 10000));
    test::Pump(nullptr, 100);
    EXPECT_EQ(GetSubMenu(GetMenu(window), c.menu), MenuKeyWatch::s_hOpened);
    EXPECT_EQ(nullptr, MenuKeyWatch::s_hOther) << "a window of a command opened";
    EXPECT_EQ(5, BlockAt(Cell(x, 3)));
    EXPECT_EQ(undo, g_StageDocument.m_nUndoCount);
    EXPECT_EQ(scroll, m_Window->m_VScroll.GetPos());
  }
  EXPECT_TRUE(IsWindowVisible(common.m_hWnd));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(config.c_str())) << "the palette switch wrote its setting";
  EXPECT_TRUE(g_ModelessManager.m_SheetList.empty());
  EXPECT_EQ(0, boxes.Count());
}

// Alt and a letter typed for real.
void AltKey(WORD letter) {
  test::SendKey(VK_MENU, false);
  test::PressKey(letter);
  test::SendKey(VK_MENU, true);
}

// Alt+S typed for real reaches `window`: it is the active window, and its menu at `menu` opens.
void ExpectAltSOpensMenu(HWND window, int menu) {
  EXPECT_TRUE(test::Pump([window] { return GetActiveWindow() == window; }, 3000)) << GetActiveWindow();
  test::Pump(nullptr, 100);
  MenuKeyWatch::Start(window);
  AltKey('S');
  EXPECT_TRUE(test::Pump([] { return MenuKeyWatch::s_bDone; }, 10000));
  test::Pump(nullptr, 100);
  EXPECT_EQ(GetSubMenu(GetMenu(window), menu), MenuKeyWatch::s_hOpened);
}

// A window the stage editor opened gives it the activation back when it closes, whatever its
// closing showed last (the palettes come back after the editor): Alt+S then opens the editor's
// ステージ menu at once. The stage settings sheet, applied first with Alt+A after a name was typed
// (the name keeps the focus, so Esc still reaches the sheet), and a placed character's data
// window close with Esc; the world map with Alt+F4, after its settings dialog,
// closed with Esc and with Enter, gave the map the activation back (Alt+S opens its 設定 menu).
TEST_F(StageEditorWindowTest, AWindowThatClosesGivesItsOpenerTheKeysBack) {
  CreateWithPalettes();
  const HWND editor = m_Window->m_hWnd;
  g_WorldMap.SetDefault();
  cEdChara& placed = g_Stage.m_vChara.Place(Cell(3, 4));
  placed.m_sGraphic = 2;
  cModelessSheet* dataWindow = nullptr;

  const auto applyTypedName = [](HWND sheet) {
    const HWND name = GetDlgItem(g_pStageSettingsSheet->m_Pages[0]->m_hWnd, 1002);
    const HWND apply = GetDlgItem(sheet, 0x3021);
    SetFocus(name);
    test::PressKey('X');
    EXPECT_TRUE(test::Pump([apply] { return IsWindowEnabled(apply) != 0; }));
    AltKey('A');
    EXPECT_TRUE(test::Pump([] { return g_Stage.m_strName == "x"; }));
    test::Pump(nullptr, 100);
    EXPECT_EQ(name, GetFocus());
  };
  const auto closeSettings = [](HWND map) {
    for (WORD key : {VK_ESCAPE, VK_RETURN}) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(test::ModalStep::Run(
          [] {
            return g_pWorldMapSettingsDialog && g_pWorldMapSettingsDialog->m_bInitialised &&
                   GetActiveWindow() == g_pWorldMapSettingsDialog->m_hWnd;
          },
          [key] { test::PressKey(key); },
          [map] { SendMessageA(map, WM_COMMAND, MAKEWPARAM(IDM_WM_SETTINGS, 0), 0); }));
      ExpectAltSOpensMenu(map, 3);
    }
    g_StageDocument.m_bWorldMapModified = 0;
  };
  const struct {
    const char* name;
    std::function<HWND()> open;
    std::function<void(HWND)> inside;
    bool altF4;
  } windows[] = {
      {"ステージの設定",
       [this] {
         Command(IDM_STAGE_SETTINGS);
         return g_pStageSettingsSheet ? g_pStageSettingsSheet->m_hWnd : nullptr;
       },
       applyTypedName, false},
      {"キャラデータ",
       [this, &placed, &dataWindow] {
         g_StageDocument.m_nDataWindowMode = kDataPlaced;
         g_StageDocument.m_pEditChara = &placed;
         OpenRecordDataWindow(kDataChara, m_Window.get(), &g_ModelessManager, &dataWindow);
         return dataWindow ? dataWindow->SheetWindow() : nullptr;
       },
       nullptr, false},
      {"ワールドマップ",
       [this] {
         Command(IDM_WORLD_MAP);
         return g_pWorldMapWindow ? g_pWorldMapWindow->m_hWnd : nullptr;
       },
       closeSettings, true},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    SetForegroundWindow(editor);
    const HWND window = w.open();
    ASSERT_NE(nullptr, window);
    SetForegroundWindow(window);
    ASSERT_TRUE(test::Pump([window] { return GetActiveWindow() == window; }, 3000));
    test::Pump(nullptr, 100);
    if (w.inside) w.inside(window);
    if (w.altF4)
      AltKey(VK_F4);
    else
      test::PressKey(VK_ESCAPE);
    EXPECT_TRUE(test::Pump([window] { return !IsWindow(window); }));
    ExpectAltSOpensMenu(editor, 3);
  }
  EXPECT_EQ(nullptr, dataWindow);
  EXPECT_TRUE(g_ModelessManager.m_SheetList.empty());
  DeleteWorldMapWindow();
  g_StageDocument.m_pEditChara = nullptr;
}

// Space and F5 typed in a palette window act as in the stage editor: the palette's key table
// turns them into its commands, which go on to the stage editor window.
TEST_F(StageEditorWindowTest, SpaceAndF5TypedInAPaletteActAsInTheStageEditor) {
  CreateWithPalettes();
  g_StageDocument.m_strStagePath.clear();
  auto press = [](cPaletteWindow* palette, WORD key) {
    ASSERT_NE(nullptr, palette);
    SetForegroundWindow(palette->m_hWnd);
    SetFocus(palette->m_hWnd);
    test::PressKey(key);
  };
  press(Palette(kPaletteCommonBlocks), VK_SPACE);
  ASSERT_TRUE(test::Pump([] { return g_StageDocument.m_nEditLayer == 1; }));
  test::Pump(nullptr, 300);
  EXPECT_EQ(1, g_StageDocument.m_nEditLayer) << "one press, one step";
  EXPECT_TRUE(MenuChecked(IDM_LAYER_CHARA));
  // A stage never saved stops the test play at its first message.
  cScopedBoxAnswerer boxes(IDOK);
  press(Palette(kPaletteStageCharas), VK_F5);
  EXPECT_TRUE(test::Pump([&boxes] { return boxes.Count() == 1; })) << boxes.Count();
  EXPECT_EQ(0, g_bTestPlayBusy);
}

// Coming back to the editor asks the next idle pass for the focus: the stage editor takes it, or
// the world map window while that is open.
TEST_F(StageEditorWindowTest, TheIdlePassGivesTheFocusToTheEditorWindowInFront) {
  CreateWithPalettes();
  // A dialog hands the focus on to its first control.
  auto Holds = [](HWND window, HWND focus) { return focus == window || IsChild(window, focus); };
  auto idle = [] {
    g_nFocusRestoreRequest = 1;
    PostMessageA(g_pStageEditorWindow->m_hWnd, WM_NULL, 0, 0);  // the pass waits for a message
    EXPECT_EQ(1, IdleProc());
    EXPECT_EQ(0, g_nFocusRestoreRequest);
  };
  SetForegroundWindow(Palette(kPaletteCommonBlocks)->m_hWnd);
  SetFocus(Palette(kPaletteCommonBlocks)->m_hWnd);
  idle();
  EXPECT_TRUE(Holds(m_Window->m_hWnd, GetFocus()));

  g_WorldMap.SetDefault();
  Command(IDM_WORLD_MAP);
  Pump();
  ASSERT_NE(nullptr, g_pWorldMapWindow);
  EXPECT_EQ(1, g_nActiveEditorKind);
  HWND other = g_pMapChipPalette ? g_pMapChipPalette->m_hWnd : nullptr;
  ASSERT_NE(nullptr, other);
  SetFocus(other);
  idle();
  EXPECT_TRUE(Holds(g_pWorldMapWindow->m_hWnd, GetFocus()));
  g_StageDocument.m_bWorldMapModified = 0;
  SendMessageA(g_pWorldMapWindow->m_hWnd, WM_CLOSE, 0, 0);
  DeleteWorldMapWindow();
  Pump();
  EXPECT_EQ(0, g_nActiveEditorKind);
  g_ModelessManager.ShowAll(1);
  g_ModelessManager.EnableAll(1);
}

// After the loop took a press or a release the idle pass runs at once, without waiting for the
// next message (a window that reads its clicks on the pass sees a click made without a move
// after it), and then waits again.
int s_nIdlePasses = 0;
TEST_F(StageEditorWindowTest, TheIdlePassRunsAtOnceAfterAClickAndThenWaitsAgain) {
  CreateWithPalettes();
  const cIdleAnimation animation = g_IdleAnimation;
  g_IdleAnimation.animate = [](int) { ++s_nIdlePasses; };
  int passes = 0;
  // One pass on an emptied queue; a second thread posts a message `ms` after the pass began unless
  // it has ended. Whether the pass waited for that message.
  auto pass = [this, &passes](DWORD ms) {
    Pump();
    ++passes;
    const HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> posted{false};
    std::thread poster([&] {
      if (WaitForSingleObject(ended, ms) == WAIT_OBJECT_0) return;
      posted = true;
      PostMessageA(m_Window->m_hWnd, WM_NULL, 0, 0);
    });
    EXPECT_EQ(1, IdleProc());
    SetEvent(ended);
    poster.join();
    CloseHandle(ended);
    Pump();
    return posted.load();
  };
  // Whether the pass waits for the next message when the loop took no press or release. A message
  // of something else (a paint, a focus change) may wake a waiting pass early, but a pass that
  // does not wait never waits: one of five passes must.
  auto waits = [&pass] {
    for (int attempt = 0; attempt < 5; ++attempt)
      if (pass(200)) return true;
    return false;
  };
  pass(200);  // the passes so far have seen every press
  passes = s_nIdlePasses = 0;
  EXPECT_TRUE(waits()) << "nothing new: the pass waits";
  const uint64_t before = cButtonLog::Next();
  Click(AreaPoint(*Palette(kPaletteCommonBlocks), 1, 0));
  ASSERT_TRUE(MouseUntil(AreaPoint(*Palette(kPaletteCommonBlocks), 1, 0), 0,
                         [before] { return cButtonLog::Next() == before + 2; }));
  EXPECT_EQ(1, g_StageDocument.m_nSelectEntry) << "the click was handled";
  EXPECT_FALSE(pass(3000)) << "after the click: at once";
  EXPECT_TRUE(waits()) << "then it waits again";
  EXPECT_EQ(passes, s_nIdlePasses) << "every pass did the idle work once";
  g_IdleAnimation = animation;
}

TEST_F(StageEditorWindowTest, SpaceCyclesTheLayerAndTheChecksFollow) {
  Open(20, 15);
  ASSERT_NE(nullptr, Create());
  HWND window = m_Window->m_hWnd;
  EXPECT_TRUE(MenuChecked(IDM_LAYER_BLOCK));
  EXPECT_TRUE(ButtonChecked(IDM_LAYER_BLOCK_BUTTON));
  const struct {
    int layer;
    UINT item;
    int button;
  } steps[] = {{1, IDM_LAYER_CHARA, IDM_LAYER_CHARA_BUTTON},
               {2, IDM_LAYER_ITEM, IDM_LAYER_ITEM_BUTTON},
               {0, IDM_LAYER_BLOCK, IDM_LAYER_BLOCK_BUTTON}};
  for (const auto& step : steps) {
    SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(step.layer, g_StageDocument.m_nEditLayer);
    for (UINT item : {IDM_LAYER_BLOCK, IDM_LAYER_CHARA, IDM_LAYER_ITEM}) EXPECT_EQ(item == step.item, MenuChecked(item));
    for (int button : {IDM_LAYER_BLOCK_BUTTON, IDM_LAYER_CHARA_BUTTON, IDM_LAYER_ITEM_BUTTON}) {
      EXPECT_EQ(button == step.button, ButtonChecked(button)) << button;
      EXPECT_EQ(button == step.button, ButtonEnabled(button)) << button;
    }
  }
  // The accelerator's command and the menu's layer items do the same.
  Command(IDM_CYCLE_LAYER_KEY);
  EXPECT_EQ(1, g_StageDocument.m_nEditLayer);
  Command(IDM_LAYER_ITEM);
  EXPECT_EQ(2, g_StageDocument.m_nEditLayer);
  EXPECT_TRUE(ButtonChecked(IDM_LAYER_ITEM_BUTTON));
}

TEST_F(StageEditorWindowTest, EditingAPlacedCellOpensTheWindowOfItsLayerOnThePlacedRecord) {
  Open(20, 15);
  ASSERT_NE(nullptr, Create());
  cStageDocument& doc = g_StageDocument;
  int opened = -1;
  cWindow* opener = nullptr;
  cModelessSheet** held = nullptr;
  cStageEditorWindow::SetDataWindowOpener([&](int kind, cWindow* from, cModelessSheet** slot) {
    opened = kind;
    opener = from;
    held = slot;
    return 1;
  });
  // Only a character in the cell: from the block layer its layer is taken for the time the
  // window is open.
  cEdChara& placed = g_Stage.m_vChara.Place(Cell(3, 4));
  placed.m_sGraphic = 2;
  m_Window->m_nCursorX = 3;
  m_Window->m_nCursorY = 4;
  doc.m_nDataWindowMode = 2;
  m_Window->EditPlacedCell();
  EXPECT_EQ(1, opened);
  EXPECT_EQ(m_Window.get(), opener);
  // Without the palette windows the window is held in a slot of the stage editor's.
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(nullptr, *held);
  EXPECT_EQ(0, doc.m_nDataWindowMode);
  EXPECT_EQ(&placed, doc.m_pEditChara);
  EXPECT_EQ(1, doc.m_nEditLayer);
  m_Window->OnCharaDataClosed();
  EXPECT_EQ(0, doc.m_nEditLayer);
  // An empty cell opens nothing.
  opened = -1;
  m_Window->m_nCursorX = 5;
  m_Window->EditPlacedCell();
  EXPECT_EQ(-1, opened);
  cStageEditorWindow::SetDataWindowOpener(nullptr);
  doc.m_pEditChara = nullptr;
}

TEST_F(StageEditorWindowTest, ClosingADataWindowHandsThePaletteEntryToThePenAndEndsATemporaryLayer) {
  Open(20, 15);
  ASSERT_NE(nullptr, Create());
  cStageDocument& doc = g_StageDocument;
  // A placed character's window opened from the block layer: closing it returns to blocks.
  doc.SetLayerTemp(1);
  doc.m_nDataWindowMode = 0;
  m_Window->OnCharaDataClosed();
  EXPECT_EQ(0, doc.m_nEditLayer);
  EXPECT_TRUE(MenuChecked(IDM_LAYER_BLOCK));
  // A common palette entry: the pen takes it, inheriting as placing from that palette does.
  g_CommonPalette.SetDefault();
  g_CommonPalette.m_vBlock.resize(3);
  g_CommonPalette.m_vBlock[2].m_sGraphic = 7;
  doc.m_nDataWindowMode = 2;
  doc.m_nSelectEntry = 2;
  doc.m_pEditBlock = &g_CommonPalette.m_vBlock[2];
  m_Window->OnBlockDataClosed();
  const cEdBlock& pen = doc.m_vBlockPattern[0];
  EXPECT_EQ(7, pen.m_sGraphic);
  const int source = g_PrjOption.DefInheritPalette(InheritCommonPlaced, 0);
  EXPECT_EQ(source, pen.m_cInheritSource);
  if (source == kPaletteCommon) {
    EXPECT_EQ(2, pen.m_sInheritIndex);
    EXPECT_EQ(g_PrjOption.DefInheritCheck(InheritCommonPlaced, 0), pen.m_bbInherit);
  }
  doc.m_pEditBlock = nullptr;
}

TEST_F(StageEditorWindowTest, VisibilityTogglesAreWrittenAtOnce) {
  Open(20, 15);
  ASSERT_NE(nullptr, Create());
  const std::string config = m_Dir.File("e_data\\EditConfig.dat");
  DeleteFileA(config.c_str());
  ASSERT_TRUE(MenuChecked(IDM_SHOW_COMMON_PALETTE));
  Command(IDM_SHOW_COMMON_PALETTE);
  EXPECT_FALSE(MenuChecked(IDM_SHOW_COMMON_PALETTE));
  for (int placement : {kPosCommonBlocks, kPosCommonCharas, kPosCommonItems})
    EXPECT_EQ(0, g_EditConfig.m_Pos[placement].m_bShown);
  EXPECT_EQ(1, g_EditConfig.m_Pos[kPosStageBlocks].m_bShown);
  cEditConfig written;
  ASSERT_TRUE(written.Load(config));
  EXPECT_EQ(0, written.m_Pos[kPosCommonItems].m_bShown);
  Command(IDM_SHOW_GROUP_BAR);
  EXPECT_FALSE(MenuChecked(IDM_SHOW_GROUP_BAR));
  ASSERT_TRUE(written.Load(config));
  EXPECT_EQ(0, written.m_Pos[kPosCharaGroupBar].m_bShown);
}

TEST_F(StageEditorWindowTest, AFailedCommonPaletteSaveKeepsTheChangedFlagAndSaysSo) {
  ASSERT_NE(nullptr, Create());
  g_CommonPalette.SetDefault();
  g_StageDocument.m_bCommonPaletteModified = 1;
  const std::string file = m_Dir.File(kCommonPaletteFile);
  DeleteFileA(file.c_str());
  ASSERT_TRUE(CreateDirectoryA(file.c_str(), nullptr));  // in the file's way
  {
    cScopedBoxAnswerer boxes(IDOK);
    Command(IDM_SAVE_COMMON_PALETTE);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(std::string(kCommonPaletteFile) +
                  " の保存に失敗しました！\n同じ名前のフォルダがあります。ファイルは保存前のままです。\nそのフォルダを取り除いてか"
                  "ら、もう一度保存してください。",
              boxes.LastText());
    EXPECT_EQ(1, g_StageDocument.m_bCommonPaletteModified);
  }
  RemoveDirectoryA(file.c_str());
  cScopedBoxAnswerer boxes(IDOK);
  Command(IDM_SAVE_COMMON_PALETTE);
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ(0, g_StageDocument.m_bCommonPaletteModified);
  cEdCommonPalette read;
  EXPECT_TRUE(read.Load(file));
}

// Set while a popup menu was seen and closed by the timer below.
int s_nMenusSeen = 0;
void CALLBACK CloseMenus(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND menu = FindWindowA("#32768", nullptr); menu && IsWindowVisible(menu)) {
    ++s_nMenusSeen;
    EndMenu();
  }
}

// The value box's script: what it showed, then the number typed and OK.
std::function<void()> s_BoxScript;
void CALLBACK RunBoxScript(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (s_BoxScript) s_BoxScript();
}

TEST_F(StageEditorWindowTest, PalettesOpenBesideTheEditorAndEditTheirEntries) {
  CreateWithPalettes();
  const char* captions[] = {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット",
                            "[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"};
  for (int slot = 0; slot < 6; ++slot) {
    ASSERT_NE(nullptr, Palette(slot));
    ASSERT_NE(nullptr, Palette(slot)->m_hWnd);
    char text[64] = "";
    GetWindowTextA(Palette(slot)->m_hWnd, text, sizeof text);
    EXPECT_STREQ(captions[slot], text);
    EXPECT_EQ(slot % 3 == 0, IsWindowVisible(Palette(slot)->m_hWnd) != 0) << slot;  // the block layer's pair
  }
  cPaletteWindow& common = *Palette(kPaletteCommonBlocks);
  // Beside the editor, the stage palette under its common twin.
  RECT editor = {}, top = {};
  GetWindowRect(m_Window->m_hWnd, &editor);
  GetWindowRect(common.m_hWnd, &top);
  EXPECT_GT(top.left, editor.left);
  RECT under = {};
  GetWindowRect(Palette(kPaletteStageBlocks)->m_hWnd, &under);
  EXPECT_GE(under.top, top.bottom);
  // The close box does nothing.
  SendMessageA(common.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(common.m_hWnd) && IsWindowVisible(common.m_hWnd));
  // 17 entries take three rows, and the window can be no taller.
  EXPECT_EQ(3 * 32 + common.ToolbarOffset() + g_nStatusBarHeight, common.m_MaxTrack.cy);

  // The entry menu: entry 0 greys all but the appending; after a cut, paste is greyed and refused.
  common.PrepareEntryMenu(0);
  auto enabled = [&](UINT id) { return !(GetMenuState(common.m_hEntryMenu, id, MF_BYCOMMAND) & MF_GRAYED); };
  for (UINT id : {IDM_ENTRY_EDIT, IDM_ENTRY_CUT, IDM_ENTRY_COPY, IDM_ENTRY_PASTE, IDM_ENTRY_INSERT_COPIED, IDM_ENTRY_NEW,
                  IDM_ENTRY_DELETE, IDM_ENTRY_APPEND_COPIED})
    EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(enabled(IDM_ENTRY_APPEND_NEW));
  common.m_Entries.Select(3);
  SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_ENTRY_CUT, 0), 0);
  common.PrepareEntryMenu(3);
  EXPECT_FALSE(enabled(IDM_ENTRY_PASTE));
  EXPECT_TRUE(enabled(IDM_ENTRY_INSERT_COPIED));
  EXPECT_TRUE(enabled(IDM_ENTRY_DELETE));
  common.m_Entries.Select(5);
  SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_ENTRY_PASTE, 0), 0);
  EXPECT_EQ("b5", g_CommonPalette.m_vBlock[5].m_strName);
  // The status bar names the selection.
  char status[64] = "";
  common.OnPaint();
  SendMessageA(common.m_hStatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(status));
  EXPECT_STREQ("5 : b5", status);

  // "データ数" offers the count without entry 0; 1 leaves two entries and one row.
  std::string shown;
  s_BoxScript = [&] {
    const HWND box = g_pValueInputDialog ? g_pValueInputDialog->m_hWnd : nullptr;
    if (!box) return;
    char buffer[32] = "";
    GetDlgItemTextA(box, IDC_INPUT_EDIT, buffer, sizeof buffer);
    shown = buffer;
    SendMessageA(GetDlgItem(box, IDC_INPUT_EDIT), WM_CHAR, '1', 1);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_INPUT_OK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDC_INPUT_OK)));
  };
  SetTimer(nullptr, 0, 30, &RunBoxScript);
  SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_ENTRY_COUNT, 0), 0);
  s_BoxScript = nullptr;
  EXPECT_EQ("16", shown);
  EXPECT_EQ(2u, g_CommonPalette.m_vBlock.size());
  EXPECT_EQ(1, g_StageDocument.m_bCommonPaletteModified);
  EXPECT_EQ(1 * 32 + common.ToolbarOffset() + g_nStatusBarHeight, common.m_MaxTrack.cy);
}

// "データ数" of a palette takes only a count typed within 1 … 999 (real keys into the value box,
// Enter): an empty box and "0" are refused with a word and Escape leaves the entries as they were
// (an empty box is no count of 1); a count below the entries there drops the ones
// past it, as asked.
TEST_F(StageEditorWindowTest, ThePaletteEntryCountTakesOnlyACountTypedWithinItsRange) {
  CreateWithPalettes();
  cPaletteWindow& common = *Palette(kPaletteCommonBlocks);
  const struct {
    const char* name;
    std::function<void()> type;
    bool refused;
    size_t entries;
  } cases[] = {
      {"an empty box", [] { test::PressKey(VK_BACK); }, true, 17},
      {"0", [] { test::TypeCharacter(L'0'); }, true, 17},
      {"3 below the 16 entries", [] { test::TypeCharacter(L'3'); }, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_StageDocument.m_bCommonPaletteModified = 0;
    cScopedBoxAnswerer boxes(IDOK);
    const bool typed = test::ModalStep::Run(
        [] {
          return test::ReadyForKeys(g_pValueInputDialog ? g_pValueInputDialog->m_hWnd : nullptr, IDC_INPUT_EDIT);
        },
        [&] {
          const HWND box = g_pValueInputDialog ? g_pValueInputDialog->m_hWnd : nullptr;
          if (!box) return;
          c.type();
          test::PressKey(VK_RETURN);
          test::PumpDialogUntil(box, [&] { return boxes.Count() > 0 || !IsWindowVisible(box); });
          if (IsWindowVisible(box)) test::PressKey(VK_ESCAPE);
          test::PumpDialogUntil(box, [box] { return !IsWindowVisible(box); });
          if (IsWindowVisible(box)) SendMessageA(box, WM_CLOSE, 0, 0);  // never left open by a failure
        },
        [&] { SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_ENTRY_COUNT, 0), 0); }, 10000);
    EXPECT_TRUE(typed);
    EXPECT_EQ(c.refused ? 1 : 0, boxes.Count()) << boxes.LastText();
    EXPECT_EQ(c.entries, g_CommonPalette.m_vBlock.size());
    EXPECT_EQ(c.refused ? 0 : 1, g_StageDocument.m_bCommonPaletteModified);
  }
  EXPECT_EQ("b3", g_CommonPalette.m_vBlock[3].m_strName) << "the entries before the count stay";
}

// The selection is one for the common and the stage palette: a real click on an entry of one
// takes the selection frame from its twin at once. On the screen each twin's area is what a
// repaint of its own draws (the frame stayed there until the twin was drawn again).
TEST_F(StageEditorWindowTest, APickInOnePaletteTakesTheSelectionFrameFromItsTwin) {
  CreateWithPalettes();
  g_StageDocument.m_nRightClickMode = 0;
  g_Stage.m_vPaletteBlock.assign(g_CommonPalette.m_vBlock.begin(), g_CommonPalette.m_vBlock.begin() + 3);
  cPaletteWindow& common = *Palette(kPaletteCommonBlocks);
  cPaletteWindow& stage = *Palette(kPaletteStageBlocks);
  stage.Relayout();
  stage.OnPaint();
  const struct {
    cPaletteWindow* picked;
    cPaletteWindow* twin;
    int kind;
  } picks[] = {{&common, &stage, kCommonPalette}, {&stage, &common, kStagePalette}, {&common, &stage, kCommonPalette}};
  for (const auto& pick : picks) {
    const POINT entry = AreaPoint(*pick.picked, 1, 0);
    EXPECT_TRUE(MouseUntil(entry, MOUSEEVENTF_LEFTDOWN, [&] {
      return g_StageDocument.m_nSelectPalette == pick.kind && g_StageDocument.m_nSelectEntry == 1;
    })) << pick.kind;
    MouseUntil(entry, MOUSEEVENTF_LEFTUP, [] { return true; });
    test::Pump(nullptr, 100);
    HWND twinArea = GetDlgItem(pick.twin->m_hWnd, IDC_PALETTE_AREA);
    const std::vector<uint32_t> shown = test::ScreenPixels(twinArea);
    ASSERT_FALSE(shown.empty());
    pick.twin->OnPaint();
    EXPECT_TRUE(shown == test::ScreenPixels(twinArea)) << "picked in palette kind " << pick.kind;
  }
}

TEST_F(StageEditorWindowTest, RealMouseInputPicksStampsDragsAndOpensNoStaleMenu) {
  // A right press begun before the palettes exist: its release over a palette opens no menu.
  Open(20, 15);
  g_StageDocument.m_nRightClickMode = 1;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseMenus);
  s_nMenusSeen = 0;
  MouseUntil({5, 1000}, MOUSEEVENTF_RIGHTDOWN, [] { return true; });
  g_StageDocument.m_bStageOpen = 0;  // opened again below
  CreateWithPalettes();
  g_StageDocument.m_nRightClickMode = 1;
  cPaletteWindow& common = *Palette(kPaletteCommonBlocks);
  SetForegroundWindow(common.m_hWnd);
  const POINT entry1 = AreaPoint(common, 1, 0);
  MouseUntil(entry1, 0, [] { return false; });
  MouseUntil(entry1, MOUSEEVENTF_RIGHTUP, [] { return s_nMenusSeen > 0; });
  EXPECT_EQ(0, s_nMenusSeen);

  // A left click picks entry 1 for the pen; a click in the view stamps it.
  g_StageDocument.m_nRightClickMode = 0;
  MouseUntil(entry1, MOUSEEVENTF_LEFTDOWN, [] { return g_StageDocument.m_nSelectEntry == 1; });
  MouseUntil(entry1, MOUSEEVENTF_LEFTUP, [] { return true; });
  EXPECT_EQ(1, g_StageDocument.m_nSelectEntry);
  EXPECT_EQ(kCommonPalette, g_StageDocument.m_nSelectPalette);
  SetForegroundWindow(m_Window->m_hWnd);
  const POINT cell = AreaPoint(*m_Window, 2, 3);
  EXPECT_TRUE(MouseUntil(cell, MOUSEEVENTF_LEFTDOWN, [] { return BlockAt(Cell(2, 3)) == 5; }));
  MouseUntil(cell, MOUSEEVENTF_LEFTUP, [] { return true; });
  EXPECT_EQ(1, g_StageDocument.m_bStageModified);

  // The rectangle pen: pressed at (5, 5), dragged to (7, 6), written at the release.
  SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_PEN_RECT, 0), 0);
  EXPECT_EQ(2, g_StageDocument.m_nPenMode);
  EXPECT_TRUE(SendMessageA(Palette(kPaletteStageBlocks)->m_hToolbar, TB_ISBUTTONCHECKED, IDM_PEN_RECT, 0));
  MouseUntil(AreaPoint(*m_Window, 5, 5), MOUSEEVENTF_LEFTDOWN, [] { return g_StageDocument.m_bDragging == 1; });
  MouseUntil(AreaPoint(*m_Window, 7, 6), 0, [&] { return m_Window->m_nCursorX == 7 && m_Window->m_nCursorY == 6; });
  EXPECT_EQ(0, BlockAt(Cell(6, 5)));  // nothing written during the drag
  EXPECT_TRUE(MouseUntil(AreaPoint(*m_Window, 7, 6), MOUSEEVENTF_LEFTUP, [] { return BlockAt(Cell(7, 6)) == 5; }));
  int written = 0;
  for (int y = 4; y <= 7; ++y)
    for (int x = 4; x <= 8; ++x) written += BlockAt(Cell(x, y)) == 5;
  EXPECT_EQ(6, written);

  // A full right click over an entry in right-click mode 1 does open the entry menu.
  g_StageDocument.m_nRightClickMode = 1;
  SetForegroundWindow(common.m_hWnd);
  MouseUntil(entry1, MOUSEEVENTF_LEFTDOWN, [] { return true; });
  MouseUntil(entry1, MOUSEEVENTF_LEFTUP, [] { return true; });
  MouseUntil(entry1, MOUSEEVENTF_RIGHTDOWN, [] { return true; });
  EXPECT_TRUE(MouseUntil(entry1, MOUSEEVENTF_RIGHTUP, [] { return s_nMenusSeen > 0; }));
  KillTimer(nullptr, timer);

  // A drag that leaves the view scrolls the stage on the idle ticks and ends where the button
  // comes up, outside the view.
  m_Window.reset();
  g_Stage.SetSize(20, 40, 0, 0);
  ASSERT_NE(nullptr, Create());
  m_Window->CreatePalettes();
  g_StageDocument.SetPenMode(2);
  SetForegroundWindow(m_Window->m_hWnd);
  auto ticking = [&](bool (*done)(cStageEditorWindow&)) {
    return [&, done] {
      m_Window->OnTick();
      return done(*m_Window);
    };
  };
  MouseUntil(AreaPoint(*m_Window, 2, 13), MOUSEEVENTF_LEFTDOWN, [] { return g_StageDocument.m_bDragging == 1; });
  POINT below = AreaPoint(*m_Window, 2, 14);
  below.y += 120;
  EXPECT_TRUE(MouseUntil(below, 0, ticking([](cStageEditorWindow& w) { return w.m_nScrollY >= 3; })));
  EXPECT_TRUE(MouseUntil(below, MOUSEEVENTF_LEFTUP, ticking([](cStageEditorWindow&) { return g_StageDocument.m_bDragging == 0; })));
  const int bottom = m_Window->m_nCursorY;
  EXPECT_GE(bottom, 17);
  EXPECT_EQ(5, BlockAt(Cell(2, 13)));
  EXPECT_EQ(5, BlockAt(Cell(2, bottom)));
  EXPECT_EQ(0, BlockAt(Cell(2, bottom + 1)));
}

// A right click on an entry of either palette in right-click mode 1 opens the entry menu while
// the editor runs its own loop and idle pass, whose stage editor reads the buttons at every
// tick: plain, held, and moved to another entry while held (the menu is that entry's); its
// "末尾へ新規作成" appends an entry. A click on the status bar opens none.
TEST_F(StageEditorWindowTest, EveryRightClickOnAPaletteEntryOpensTheEntryMenuWhileTheEditorIdles) {
  g_Stage.SetDefault();
  g_Stage.m_vPaletteBlock.resize(4, g_Stage.m_vPaletteBlock[0]);
  CreateWithPalettes();
  cPaletteWindow& common = *Palette(kPaletteCommonBlocks);
  cPaletteWindow& stage = *Palette(kPaletteStageBlocks);
  SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(IDM_RIGHT_CLICK_MENU, 0), 0);
  ASSERT_EQ(1, g_StageDocument.m_nRightClickMode);
  RECT bar = {};
  GetWindowRect(common.m_hStatusBar, &bar);
  const POINT onStatusBar = {bar.left + 30, (bar.top + bar.bottom) / 2};
  struct Case {
    const char* what;
    cPaletteWindow& palette;
    int entry, holdMs, releaseEntry;  // releaseEntry -1: where pressed
    UINT command;                     // chosen in the menu; 0: closed with Escape
    bool menu;
  } cases[] = {
      {"common, plain", common, 1, 0, -1, 0, true},
      {"common, held 0.3 s", common, 2, 300, -1, 0, true},
      {"common, held 1 s, then appended", common, 3, 1000, -1, IDM_ENTRY_APPEND_NEW, true},
      {"common, moved while held", common, 1, 400, 4, 0, true},
      {"stage, plain, then appended", stage, 1, 0, -1, IDM_ENTRY_APPEND_NEW, true},
      {"stage, moved while held", stage, 3, 300, 2, 0, true},
      {"common, on the status bar", common, -1, 0, -1, 0, false},
  };
  const size_t commonBefore = g_CommonPalette.m_vBlock.size(), stageBefore = g_Stage.m_vPaletteBlock.size();
  std::vector<POINT> points;
  for (const Case& c : cases) {
    points.push_back(c.entry < 0 ? onStatusBar : AreaPoint(c.palette, c.entry, 0));
    points.push_back(c.releaseEntry < 0 ? points.back() : AreaPoint(c.palette, c.releaseEntry, 0));
  }
  const HMENU menus[2] = {common.m_hEntryMenu, stage.m_hEntryMenu};
  std::vector<int> seen, chosen;
  test::RunEditorLoopWith([&] {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      test::RightClick(points[2 * i], c.holdMs, points[2 * i + 1]);
      const HWND menu = test::WaitForMenu(c.menu ? 3000 : 600);
      seen.push_back(menu != nullptr);
      chosen.push_back(menu && test::ChooseMenuItem(menus[&c.palette == &stage], c.command));
      Sleep(100);
    }
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].menu, seen[i] != 0) << cases[i].what;
    if (cases[i].menu) {
      EXPECT_TRUE(chosen[i]) << cases[i].what;
    }
  }
  EXPECT_EQ(commonBefore + 1, g_CommonPalette.m_vBlock.size());
  EXPECT_EQ(stageBefore + 1, g_Stage.m_vPaletteBlock.size());
  EXPECT_EQ(kStagePalette, g_StageDocument.m_nSelectPalette) << "the last menu's entry selected";
  EXPECT_EQ(2, g_StageDocument.m_nSelectEntry);
}

TEST_F(StageEditorWindowTest, AStrokePaintsOnlyFromAPressInTheViewAndIsOneUndoStep) {
  Open(60, 15);
  ASSERT_NE(nullptr, Create());
  g_StageDocument.m_vBlockPattern.assign(1, cEdBlock());
  g_StageDocument.m_vBlockPattern[0].m_sGraphic = 5;
  SetForegroundWindow(m_Window->m_hWnd);
  const auto painted = [] {
    int count = 0;
    for (int y = 0; y < g_Stage.m_nHeight; ++y)
      for (int x = 0; x < g_Stage.m_nWidth; ++x) count += BlockAt(Cell(x, y)) != 0;
    return count;
  };
  // A stroke in the view: every cell it crosses, one undo step that takes them all back.
  test::RunGesture({{AreaPoint(*m_Window, 2, 5), MOUSEEVENTF_LEFTDOWN},
                    {AreaPoint(*m_Window, 3, 5), 0},
                    {AreaPoint(*m_Window, 4, 6), 0},
                    {AreaPoint(*m_Window, 4, 6), MOUSEEVENTF_LEFTUP}});
  EXPECT_EQ(5, BlockAt(Cell(2, 5)));
  EXPECT_EQ(5, BlockAt(Cell(3, 5)));
  EXPECT_EQ(5, BlockAt(Cell(4, 6)));
  EXPECT_EQ(1, g_StageDocument.m_nUndoCount);
  // A press whose move into the cell is handled first: the cell still belongs to this stroke.
  test::PressAfterItsMove(m_Window->m_hWnd, AreaPoint(*m_Window, 8, 8));
  EXPECT_EQ(5, BlockAt(Cell(8, 8)));
  EXPECT_EQ(2, g_StageDocument.m_nUndoCount);
  Command(IDM_UNDO);
  EXPECT_EQ(0, BlockAt(Cell(8, 8)));
  EXPECT_EQ(5, BlockAt(Cell(4, 6)));
  Command(IDM_UNDO);
  EXPECT_EQ(0, painted());

  // Presses on the status bar and on the horizontal bar's thumb, dragged into the view (the
  // thumb released past the bar's end): nothing is painted, no step recorded.
  RECT status = {};
  GetWindowRect(m_Window->m_hStatusBar, &status);
  const POINT onStatus = {status.left + 20, (status.top + status.bottom) / 2};
  SCROLLBARINFO bar = {sizeof bar};
  ASSERT_TRUE(GetScrollBarInfo(GetDlgItem(m_Window->m_hWnd, IDC_STAGE_HSCROLL), OBJID_CLIENT, &bar));
  const POINT onThumb = {bar.rcScrollBar.left + (bar.xyThumbTop + bar.xyThumbBottom) / 2,
                         (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
  const POINT pastEnd = {bar.rcScrollBar.right + 40, bar.rcScrollBar.bottom + 30};
  struct Gesture {
    POINT press, release;
  } gestures[] = {{onStatus, AreaPoint(*m_Window, 4, 3)}, {onThumb, pastEnd}};
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.press.y);
    test::RunGesture({{g.press, MOUSEEVENTF_LEFTDOWN},
                      {AreaPoint(*m_Window, 2, 13), 0},
                      {AreaPoint(*m_Window, 3, 14), 0},
                      {g.release, 0},
                      {g.release, MOUSEEVENTF_LEFTUP},
                      {AreaPoint(*m_Window, 5, 12), 0}});
    EXPECT_EQ(0, painted());
    EXPECT_EQ(0, g_StageDocument.m_nUndoCount);
    EXPECT_FALSE(MenuEnabled(IDM_UNDO));
    EXPECT_EQ(nullptr, GetCapture());
  }
}

}  // namespace
