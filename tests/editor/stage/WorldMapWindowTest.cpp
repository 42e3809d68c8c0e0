// The world map editor from the editor's own templates in a copy of the sample project: the
// pen and the pick, the placing options with the event dialog, the popup's paste with automatic
// numbers, the popup under real right clicks, the close question, the settings dialog, the chip
// palette and the event dialog's enable rules, variable renaming and cancel; the tips of the
// toolbars (the stage editor's and a palette's too) under the resting mouse. Modal dialogs are
// answered from a second thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../app/SampleProjectCopy.h"
#include "RecordBytes.h"
#include "SheetTestInput.h"
#include "TestSupport.h"
#include "ViewMouse.h"
#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/RecordFiles.h"
#include "editor/model/EditConfig.h"
#include "editor/model/VarNames.h"
#include "editor/stage/MapChipPalette.h"
#include "editor/stage/PaletteWindow.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/WorldEventDialog.h"
#include "editor/stage/WorldEventPalette.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/stage/WorldMapWindow.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "model/WorldMap.h"
#include "resources/EditorIds.h"
#include "resources/SharedDialogIds.h"
#include "resources/WorldMapIds.h"

namespace {

HWND WaitForWindow(const char* caption) {
  for (int i = 0; i < 500; ++i) {
    HWND found = FindWindowA(nullptr, caption);
    if (found && IsWindowVisible(found)) return found;
    Sleep(10);
  }
  return nullptr;
}

void WaitGone(HWND window) {
  for (int i = 0; i < 500 && IsWindow(window); ++i) Sleep(10);
}

// Acts in a modal dialog from another thread while the test's thread runs it.
class DialogScript {
 public:
  DialogScript(const char* caption, std::function<void(HWND)> act)
      : m_Thread([this, caption, act] {
          HWND dialog = WaitForWindow(caption);
          if (dialog) act(dialog);
          m_bFound = dialog != nullptr;
        }) {}
  ~DialogScript() { Join(); }
  bool Join() {
    if (m_Thread.joinable()) m_Thread.join();
    return m_bFound;
  }

 private:
  std::atomic<bool> m_bFound{false};
  std::thread m_Thread;
};

void Post(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
void Choose(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
void Type(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
std::string Text(HWND dialog, int id) {
  char text[256] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

cEdWorldEvent World(int number) {
  cEdWorldEvent event;
  event.SetDefault();
  event.m_vPages[0].m_nType = kWorldEventWorld;
  event.m_vPages[0].m_nWorld = number;
  return event;
}

class WorldMapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::CopySampleProject(m_Dir.Path(), true));
    CreateDirectoryA(m_Dir.File("e_data").c_str(), nullptr);
    SetScrollBarIds(IDC_WM_HSCROLL, IDC_WM_VSCROLL);
    g_EditConfig.SetDefault();
    g_StageDocument.m_bWorldMapModified = 0;
    ASSERT_TRUE(LoadGdiPalette("bmp\\plt\\Palette.bmp"));
    for (int row : {kBmpWorldMapChip, kBmpWorldEvent}) ASSERT_TRUE(g_EditorBitmaps.m_Bitmap[row].Load(&EditorBitmapRow(row)));
    ASSERT_TRUE(g_WorldMap.Load(kWorldMapFile));
    ASSERT_TRUE(LoadListFile(g_VarNames, kVarNamesFile));
    g_WorldMapEditState = cWorldMapEditState();
  }
  void TearDown() override {
    if (g_pWorldMapWindow && g_pWorldMapWindow->m_hWnd) DestroyWindow(g_pWorldMapWindow->m_hWnd);
    DeleteWorldMapWindow();
    g_ModelessManager.ShowAll(1);
    g_ModelessManager.EnableAll(1);
    SetScrollBarIds(0, 0);
  }
  cWorldMapWindow& Open() {
    EXPECT_EQ(1, OpenWorldMapWindow(nullptr, &g_ModelessManager));
    Pump();
    return *g_pWorldMapWindow;
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  static void Command(int id) { SendMessageA(g_pWorldMapWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  static void At(int x, int y) {
    g_pWorldMapWindow->m_nCursorX = x;
    g_pWorldMapWindow->m_nCursorY = y;
  }
  static int SavedChip(int x, int y) {
    cEdWorldMap saved;
    EXPECT_TRUE(saved.Load(kWorldMapFile));
    return saved.ChipAt(x, y);
  }

  test::TempDir m_Dir{true};
  cScopedFreeMemory m_Memory{64ull << 30};
};

TEST_F(WorldMapWindowTest, EditingBeforePlacingPlacesOnlyOnOkAndRecordsThatStep) {
  cWorldMapWindow& window = Open();
  g_EditConfig.m_bEditEventBeforePlacing = 1;
  g_EditConfig.m_bEditPlacedEvent = 0;
  window.SetMode(kWorldMapEvents);
  ASSERT_NE(nullptr, g_pWorldEventPalette);
  ASSERT_EQ(0, g_WorldMapEditState.m_nPaletteIndex) << "the palette chose its first template";
  const size_t before = g_WorldMap.m_vEvents.size();
  At(2, 3);
  ASSERT_EQ(nullptr, g_WorldMap.FindEvent(2, 3));
  {
    DialogScript cancel("イベント", [](HWND dialog) { Post(dialog, IDC_WE_CANCEL); });
    window.PenTool(WM_LBUTTONDOWN);
    EXPECT_TRUE(cancel.Join());
  }
  EXPECT_EQ(before, g_WorldMap.m_vEvents.size());
  EXPECT_FALSE(g_WorldMapEditState.CanUndo()) << "no step for a cancelled placing";
  {
    DialogScript ok("イベント", [](HWND dialog) { Post(dialog, IDC_WE_OK); });
    window.PenTool(WM_LBUTTONDOWN);
    EXPECT_TRUE(ok.Join());
  }
  EXPECT_NE(nullptr, g_WorldMap.FindEvent(2, 3));
  EXPECT_TRUE(g_WorldMapEditState.CanUndo());
  Command(IDM_WM_UNDO);
  EXPECT_EQ(nullptr, g_WorldMap.FindEvent(2, 3));
}

TEST_F(WorldMapWindowTest, PastingNumbersTheWorldWithTheSmallestFreeNumber) {
  g_WorldMap.m_vEvents.clear();
  for (int n : {1, 2, 4}) {
    cEdWorldEvent world = World(n);
    g_WorldMap.PlaceEvent(world, n, 0);
  }
  cWorldMapWindow& window = Open();
  g_EditConfig.m_bAutoWorldNumber = 1;
  window.SetMode(kWorldMapEvents);
  g_WorldMapEditState.m_Clipboard = World(9);
  g_WorldMapEditState.m_bClipboardValid = 1;
  struct Case {
    int x, y, number;
  } cases[] = {{5, 5, 3}, {2, 0, 2}};  // an empty cell; the cell of world 2, which becomes free
  for (const Case& c : cases) {
    At(c.x, c.y);
    window.PreparePopup();
    Command(IDM_WM_EVENT_PASTE);
    const cEdWorldEvent* pasted = g_WorldMap.FindEvent(c.x, c.y);
    ASSERT_NE(nullptr, pasted);
    EXPECT_EQ(c.number, pasted->m_vPages[0].m_nWorld) << c.x << "," << c.y;
  }
  EXPECT_EQ(4u, g_WorldMap.m_vEvents.size());
  EXPECT_EQ(2u, g_WorldMapEditState.UndoSteps());
}

TEST_F(WorldMapWindowTest, ExitAsksFirstAndSavesOrGoesBackToTheFile) {
  const int saved = SavedChip(0, 0);
  const int other = saved == 5 ? 6 : 5;
  // Yes: the edit is in the file.
  {
    cWorldMapWindow& window = Open();
    g_WorldMapEditState.SetSinglePattern(other);
    At(0, 0);
    window.PenTool(WM_LBUTTONDOWN);
    cScopedBoxAnswerer yes(IDYES);
    Command(IDM_WM_EXIT);
    EXPECT_EQ(1, yes.Count());
    EXPECT_EQ("保存確認", yes.LastCaption());
    EXPECT_EQ(nullptr, g_pWorldMapWindow ? g_pWorldMapWindow->m_hWnd : nullptr) << "closed";
    EXPECT_EQ(other, SavedChip(0, 0));
  }
  // No: reopening shows the saved map.
  {
    cWorldMapWindow& window = Open();
    g_WorldMapEditState.SetSinglePattern(saved);
    At(0, 0);
    window.PenTool(WM_LBUTTONDOWN);
    cScopedBoxAnswerer no(IDNO);
    Command(IDM_WM_EXIT);
    EXPECT_EQ(1, no.Count());
    EXPECT_EQ(other, g_WorldMap.ChipAt(0, 0)) << "the map went back to the file";
  }
  // A click that changes nothing still asks; Cancel stays.
  {
    cWorldMapWindow& window = Open();
    At(1, 1);
    window.OnMouse(WM_RBUTTONDOWN);
    window.OnMouse(WM_RBUTTONUP);
    cScopedBoxAnswerer cancel(IDCANCEL);
    Command(IDM_WM_EXIT);
    EXPECT_EQ(1, cancel.Count());
    EXPECT_NE(nullptr, window.m_hWnd) << "Cancel stays";
  }
}

// A switch of mode, either way, and a template chosen on the event palette change nothing of the
// map: its close asks nothing. A new number of templates is a change, and the close asks.
TEST_F(WorldMapWindowTest, ASwitchOfModeOrAChosenTemplateIsNoChangeANewTemplateCountIs) {
  const struct {
    const char* name;
    std::function<void()> act;
    int asked;
  } cases[] = {
      {"event mode", [] { Command(IDM_WM_EVENT_MODE); }, 0},
      {"event mode and back", [] { Command(IDM_WM_EVENT_MODE); Command(IDM_WM_CHIP_MODE); }, 0},
      {"Space twice", [] { Command(IDM_WM_SPACE_KEY); Command(IDM_WM_SPACE_KEY); }, 0},
      {"a template chosen",
       [] {
         Command(IDM_WM_EVENT_MODE);
         const HWND palette = g_pWorldEventPalette->m_hWnd;
         const HWND list = GetDlgItem(palette, IDC_WEP_LIST);
         SendMessageA(list, LB_SETSEL, FALSE, -1);
         SendMessageA(list, LB_SETSEL, TRUE, 2);
         SendMessageA(list, LB_SETCARETINDEX, 2, 0);
         SendMessageA(palette, WM_COMMAND, MAKEWPARAM(IDC_WEP_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
         EXPECT_EQ(2, g_WorldMapEditState.m_nPaletteIndex);
       },
       0},
      {"a new template count",
       [] {
         Command(IDM_WM_EVENT_MODE);
         DialogScript count("データ数", [](HWND box) {
           Type(box, IDC_INPUT_EDIT, "5");
           Post(box, IDC_INPUT_OK);
         });
         const HWND palette = g_pWorldEventPalette->m_hWnd;
         SendMessageA(palette, WM_COMMAND, MAKEWPARAM(IDC_WEP_COUNT, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(palette, IDC_WEP_COUNT)));
         EXPECT_TRUE(count.Join());
         EXPECT_EQ(5u, g_WorldMap.m_vTemplates.size());
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_WorldMap.m_vTemplates.assign(3, World(0));  // every close goes back to the file
    Open();
    c.act();
    Pump();
    cScopedBoxAnswerer no(IDNO);
    Command(IDM_WM_EXIT);
    EXPECT_EQ(c.asked, no.Count()) << no.LastText();
    EXPECT_EQ(nullptr, g_pWorldMapWindow ? g_pWorldMapWindow->m_hWnd : nullptr) << "closed";
    DeleteWorldMapWindow();
  }
}

TEST_F(WorldMapWindowTest, AStrokeIsOneUndoStepFromItsFirstCellAndNeedsAPressInTheView) {
  g_WorldMap.SetDefault();
  cWorldMapWindow& window = Open();
  g_WorldMapEditState.SetSinglePattern(3);
  SetForegroundWindow(window.m_hWnd);
  const auto point = [&window](int x, int y) {
    POINT p = {window.m_nDrawX + x * 32 + 16, window.m_nDrawY + y * 32 + 16};
    ClientToScreen(window.m_hWnd, &p);
    return p;
  };
  // The move into the first cell handled before the press: the cell is the stroke's.
  test::PressAfterItsMove(window.m_hWnd, point(1, 1));
  EXPECT_EQ(3, g_WorldMap.ChipAt(1, 1));
  EXPECT_EQ(1u, g_WorldMapEditState.UndoSteps());
  test::RunGesture({{point(2, 2), MOUSEEVENTF_LEFTDOWN},
                    {point(3, 2), 0},
                    {point(4, 3), 0},
                    {point(4, 3), MOUSEEVENTF_LEFTUP}});
  for (POINT cell : {POINT{2, 2}, POINT{3, 2}, POINT{4, 3}}) EXPECT_EQ(3, g_WorldMap.ChipAt(cell.x, cell.y));
  EXPECT_EQ(2u, g_WorldMapEditState.UndoSteps());
  // A press on the status bar dragged into the view paints nothing.
  RECT status = {};
  GetWindowRect(window.m_hStatusBar, &status);
  test::RunGesture({{{status.left + 20, (status.top + status.bottom) / 2}, MOUSEEVENTF_LEFTDOWN},
                    {point(6, 5), 0},
                    {point(7, 5), 0},
                    {point(7, 5), MOUSEEVENTF_LEFTUP}});
  EXPECT_EQ(0, g_WorldMap.ChipAt(6, 5));
  EXPECT_EQ(0, g_WorldMap.ChipAt(7, 5));
  EXPECT_EQ(2u, g_WorldMapEditState.UndoSteps());
  // One Ctrl+Z per stroke.
  Command(IDM_WM_UNDO);
  for (POINT cell : {POINT{2, 2}, POINT{3, 2}, POINT{4, 3}}) EXPECT_EQ(0, g_WorldMap.ChipAt(cell.x, cell.y));
  EXPECT_EQ(3, g_WorldMap.ChipAt(1, 1));
  Command(IDM_WM_UNDO);
  EXPECT_EQ(0, g_WorldMap.ChipAt(1, 1));
}

TEST_F(WorldMapWindowTest, AFailedSaveKeepsTheWindowAndTheQuestion) {
  cWorldMapWindow& window = Open();
  g_WorldMapEditState.SetSinglePattern(3);
  At(0, 0);
  window.PenTool(WM_LBUTTONDOWN);
  // A folder where the file should be: the write cannot replace it.
  ASSERT_TRUE(DeleteFileA(kWorldMapFile));
  ASSERT_TRUE(CreateDirectoryA(kWorldMapFile, nullptr));
  std::string texts;
  cScopedBoxAnswerer boxes([&texts](const char* text, const char*, UINT) {
    texts += std::string(text) + "|";
    return IDYES;
  });
  Command(IDM_WM_EXIT);
  EXPECT_EQ(
      "ワールドマップが変更された可能性があります。\n保存しますか？|data\\WorldMap.dat の保存に失敗しました！\n同じ名前のフォルダがあ"
      "ります。ファイルは保存前のままです。\nそのフォルダを取り除いてから、もう一度保存してください。|",
      texts);
  EXPECT_NE(nullptr, window.m_hWnd);
  EXPECT_EQ(1, g_StageDocument.m_bWorldMapModified);
  EXPECT_EQ(3, g_WorldMap.ChipAt(0, 0)) << "the edit is kept";
  RemoveDirectoryA(kWorldMapFile);
  texts.clear();
  Command(IDM_WM_EXIT);
  EXPECT_EQ("ワールドマップが変更された可能性があります。\n保存しますか？|", texts) << "asked again, saved";
  EXPECT_EQ(3, SavedChip(0, 0));
}

TEST_F(WorldMapWindowTest, APickNearTheRightEdgePaintsOnlyWhatFits) {
  g_WorldMap.SetDefault();
  for (int y = 0; y < 2; ++y)
    for (int x = 16; x < 19; ++x) g_WorldMap.ChipAt(x, y) = 1 + (x - 16) + 3 * y;  // 1 2 3 / 4 5 6
  cWorldMapWindow& window = Open();
  At(18, 1);
  window.PickPattern(WM_RBUTTONDOWN);
  EXPECT_EQ(-1, g_WorldMapEditState.m_nPaletteIndex) << "no chip of the palette while picking";
  At(16, 0);
  window.PickPattern(WM_RBUTTONUP);
  EXPECT_EQ(3, g_WorldMapEditState.m_nPatternWidth);
  EXPECT_EQ(2, g_WorldMapEditState.m_nPatternHeight);
  EXPECT_EQ(0, g_WorldMapEditState.m_bPickActive);
  At(18, 5);
  window.PenTool(WM_LBUTTONDOWN);
  EXPECT_EQ(1, g_WorldMap.ChipAt(18, 5));
  EXPECT_EQ(2, g_WorldMap.ChipAt(19, 5));
  EXPECT_EQ(4, g_WorldMap.ChipAt(18, 6));
  EXPECT_EQ(5, g_WorldMap.ChipAt(19, 6));
  for (int y : {5, 6})
    EXPECT_EQ(0, g_WorldMap.m_nnGrid[static_cast<size_t>((y << g_WorldMap.m_nPitchShift) + 20)]) << "padding untouched";
  EXPECT_EQ(0, g_WorldMap.ChipAt(0, 6)) << "nothing wrapped into the next row";
}

// A world's number is drawn inside its own cell, three digits too: every pixel that the number
// adds to the view (the same event as a road draws no number) lies within the event's cell.
TEST_F(WorldMapWindowTest, AWorldNumberIsDrawnInsideItsCell) {
  g_WorldMap.SetDefault();
  cWorldMapWindow& window = Open();
  constexpr int kX = 3, kY = 2, kCell = 32;
  const cDibBitmap& view = window.m_ViewBitmap;
  ASSERT_NE(nullptr, view.m_lpBits);
  ASSERT_EQ(32, view.BitsPerPixel());
  // The view's pixels of the event's cell and its neighbours on both sides.
  auto drawn = [&](int number, int type) {
    cEdWorldEvent event = World(number);
    event.m_vPages[0].m_nType = type;
    event.m_nX = kX;
    event.m_nY = kY;
    g_WorldMap.m_vEvents.assign(1, event);
    window.OnPaint();
    std::vector<uint32_t> pixels;
    for (int y = kY * kCell; y < (kY + 1) * kCell; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(view.Row(y));
      pixels.insert(pixels.end(), row + (kX - 1) * kCell, row + (kX + 2) * kCell);
    }
    return pixels;
  };
  for (int number : {7, 42, 999}) {
    const std::vector<uint32_t> withNumber = drawn(number, kWorldEventWorld);
    const std::vector<uint32_t> without = drawn(number, kWorldEventRoad);
    int inside = 0, outside = 0;
    for (size_t i = 0; i < withNumber.size(); ++i) {
      if (withNumber[i] == without[i]) continue;
      const int column = static_cast<int>(i % (3 * kCell));
      (column >= kCell && column < 2 * kCell ? inside : outside) += 1;
    }
    EXPECT_GT(inside, 0) << number;
    EXPECT_EQ(0, outside) << number << " reaches into a neighbouring cell";
  }
}

// OK on the settings nobody touched stores the bytes the sample's map read.
TEST_F(WorldMapWindowTest, OkOnUntouchedSettingsStoresTheBytesTheMapRead) {
  const std::vector<uint8_t> read = test::RecordBytes(g_WorldMap);
  ASSERT_FALSE(read.empty());
  cWorldMapWindow& window = Open();
  DialogScript ok("ワールドマップの設定", [](HWND dialog) { Post(dialog, IDC_WS_OK); });
  window.RunSettings();
  EXPECT_TRUE(ok.Join());
  EXPECT_TRUE(read == test::RecordBytes(g_WorldMap)) << "OK stored what nobody changed";
}

TEST_F(WorldMapWindowTest, SettingsKeepChipsOfTheSameSizeAndMoveTheStartInsideASmallerMap) {
  g_WorldMap.SetDefault();
  g_WorldMap.SetSize(40, 30);
  g_WorldMap.ChipAt(3, 4) = 7;
  g_WorldMap.m_nStartX = 30;
  g_WorldMap.m_nStartY = 20;
  cWorldMapWindow& window = Open();
  cWorldMapWindow::RecordUndo();
  ASSERT_TRUE(g_WorldMapEditState.CanUndo());
  {
    DialogScript same("ワールドマップの設定", [](HWND dialog) { Post(dialog, IDC_WS_OK); });
    window.RunSettings();
    EXPECT_TRUE(same.Join());
  }
  EXPECT_EQ(40, g_WorldMap.m_nWidth);
  EXPECT_EQ(7, g_WorldMap.ChipAt(3, 4));
  EXPECT_FALSE(g_WorldMapEditState.CanUndo()) << "the history was cleared";
  // A picture path longer than a path buffer is refused (the dialog stays), then the smaller
  // size is confirmed.
  const std::string longPath(300, 'a');
  std::string refused;
  {
    cScopedBoxAnswerer boxes([&refused](const char* text, const char*, UINT) {
      refused = text;
      return IDOK;
    });
    DialogScript smaller("ワールドマップの設定", [&longPath](HWND dialog) {
      Type(dialog, IDC_WS_PICTURE, longPath.c_str());
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WS_OK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_WS_OK)));
      Type(dialog, IDC_WS_PICTURE, "");
      Type(dialog, IDC_WS_WIDTH, "20");
      Type(dialog, IDC_WS_HEIGHT, "15");
      Post(dialog, IDC_WS_OK);
    });
    window.RunSettings();
    EXPECT_TRUE(smaller.Join());
  }
  EXPECT_EQ(20, g_WorldMap.m_nWidth);
  EXPECT_EQ(15, g_WorldMap.m_nHeight);
  EXPECT_EQ(19, g_WorldMap.m_nStartX);
  EXPECT_EQ(14, g_WorldMap.m_nStartY);
  EXPECT_EQ(7, g_WorldMap.ChipAt(3, 4));
  EXPECT_NE(std::string::npos, refused.find("背景画像")) << refused;
  EXPECT_EQ("", g_WorldMap.m_strBackPicture);
}

TEST_F(WorldMapWindowTest, TheChipPaletteSelectsTheKindUnderTheClick) {
  g_WorldMap.SetDefault();
  Open();
  ASSERT_NE(nullptr, g_pMapChipPalette);
  g_pMapChipPalette->SelectAt(2 * 32 + 5, 32 + 5);
  g_pMapChipPalette->OnPaint();
  EXPECT_EQ(7, g_WorldMapEditState.m_nPaletteIndex);
  EXPECT_EQ(1, g_WorldMapEditState.m_nPatternWidth);
  EXPECT_EQ(7, g_WorldMapEditState.Pattern(0, 0));
  char text[64] = "";
  SendMessageA(g_pMapChipPalette->m_hStatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ("7 : 通行可", text);
  // Event mode takes the chip palette away; chip mode brings it back.
  g_pWorldMapWindow->SetMode(kWorldMapEvents);
  EXPECT_EQ(nullptr, g_pMapChipPalette);
  EXPECT_NE(nullptr, g_pWorldEventPalette);
  Command(IDM_WM_SPACE_KEY);
  EXPECT_NE(nullptr, g_pMapChipPalette);
  EXPECT_EQ(nullptr, g_pWorldEventPalette);
}

// The event dialog on an event of two pages: the enable rules, then Cancel after page edits. Of
// 300 variable names the variable combo offers the game's common variables only (up to 255).
TEST_F(WorldMapWindowTest, TheEventDialogFollowsTypeAndVariableAndCancelKeepsTheEvent) {
  const std::vector<cEdVarName> names = g_VarNames;
  g_VarNames.resize(300);
  for (size_t i = 0; i < g_VarNames.size(); ++i) g_VarNames[i].m_strName = "v" + std::to_string(i);
  cEdWorldEvent event = World(5);
  event.m_vPages[0].m_nCondVar = 1;
  event.m_vPages[0].m_nCondValue = 42;
  event.m_vPages.push_back(World(6).m_vPages[0]);
  const cEdWorldEvent before = event;
  std::string log;
  {
    DialogScript script("イベント", [&log](HWND d) {
      auto state = [&](const char* label) {
        log += std::string(label) + ":" + Text(d, IDC_WE_WORLD) + (Enabled(d, IDC_WE_WORLD) ? "+" : "-");
        for (int id : {IDC_WE_WORLD_NAME, IDC_WE_STAGE, IDC_WE_PASSABLE, IDC_WE_REPLAYABLE, IDC_WE_GAME_CLEAR})
          log += Enabled(d, id) ? "+" : "-";
        log += " ";
      };
      state("world");
      Choose(d, IDC_WE_TYPE, kWorldEventWall);
      state("wall");
      Choose(d, IDC_WE_TYPE, kWorldEventWorld);
      state("world");
      const LRESULT variables = SendDlgItemMessageA(d, IDC_WE_VARIABLE, CB_GETCOUNT, 0, 0);
      char last[64] = "";
      SendDlgItemMessageA(d, IDC_WE_VARIABLE, CB_GETLBTEXT, static_cast<WPARAM>(variables - 1), reinterpret_cast<LPARAM>(last));
      log += "variables:" + std::to_string(variables) + " last:" + last + " ";
      log += std::string("var:") + (Enabled(d, IDC_WE_VALUE) ? "+" : "-") + (Enabled(d, IDC_WE_OPERATOR) ? "+" : "-");
      Choose(d, IDC_WE_VARIABLE, 0);
      log += std::string(" none:") + (Enabled(d, IDC_WE_VALUE) ? "+" : "-") + (Enabled(d, IDC_WE_OPERATOR) ? "+" : "-") +
             Text(d, IDC_WE_VALUE);
      SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_WE_INSERT, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_WE_INSERT)));
      log += " pages:" + std::to_string(SendDlgItemMessageA(d, IDC_WE_PAGES, LB_GETCOUNT, 0, 0));
      Post(d, IDC_WE_CANCEL);
    });
    EXPECT_EQ(0, RunWorldEventDialog(nullptr, nullptr, &event));
    EXPECT_TRUE(script.Join());
  }
  g_VarNames = names;
  EXPECT_EQ("world:5++++++ wall:0------ world:0++++++ variables:256 last:255 v255 var:++ none:--42 pages:4", log);
  ASSERT_EQ(before.m_vPages.size(), event.m_vPages.size());
  for (size_t i = 0; i < event.m_vPages.size(); ++i) {
    EXPECT_EQ(before.m_vPages[i].m_nWorld, event.m_vPages[i].m_nWorld);
    EXPECT_EQ(before.m_vPages[i].m_nType, event.m_vPages[i].m_nType);
    EXPECT_EQ(before.m_vPages[i].m_nCondVar, event.m_vPages[i].m_nCondVar);
  }
  EXPECT_FALSE(g_WorldMapEditState.CanUndo());
}

// A stage chosen with 参照 belongs to the page it was chosen on: shown another page and back, the
// page still shows it, and OK and the save put it into the map's file (the other page keeps none).
TEST_F(WorldMapWindowTest, AStageChosenWithBrowseStaysWithItsPageIntoTheMapsFile) {
  Open();
  ASSERT_FALSE(g_WorldMap.m_vEvents.empty());
  cEdWorldEvent& event = g_WorldMap.m_vEvents[0];
  event.m_vPages = {World(5).m_vPages[0], World(6).m_vPages[0]};
  const int x = event.m_nX, y = event.m_nY;
  cScopedFileDialogAnswerer files(m_Dir.File("data\\stgq\\stage2.stgq_677"));
  std::string chosen, other, back;
  {
    DialogScript script("イベント", [&](HWND d) {
      Post(d, IDC_WE_STAGE_BROWSE);
      for (int i = 0; i < 500 && Text(d, IDC_WE_STAGE).find("stage2") == std::string::npos; ++i) Sleep(10);
      chosen = Text(d, IDC_WE_STAGE);
      test::ClickListRow(d, IDC_WE_PAGES, 1);
      other = Text(d, IDC_WE_STAGE);
      test::ClickListRow(d, IDC_WE_PAGES, 0);
      back = Text(d, IDC_WE_STAGE);
      Post(d, IDC_WE_OK);
    });
    EXPECT_EQ(1, RunWorldEventDialog(nullptr, nullptr, &event));
    EXPECT_TRUE(script.Join());
  }
  EXPECT_EQ(1, files.Count());
  ASSERT_NE(std::string::npos, chosen.find("stage2")) << chosen;
  EXPECT_EQ("", other) << "the other page's own stage";
  EXPECT_EQ(chosen, back) << "the page shown again";
  cScopedBoxAnswerer boxes(IDOK);
  Command(IDM_WM_SAVE);
  cEdWorldMap saved;
  ASSERT_TRUE(saved.Load(kWorldMapFile));
  const cEdWorldEvent* stored = saved.FindEvent(x, y);
  ASSERT_NE(nullptr, stored);
  ASSERT_EQ(2u, stored->m_vPages.size());
  EXPECT_EQ(chosen, stored->m_vPages[0].m_strStage);
  EXPECT_EQ("", stored->m_vPages[1].m_strStage);
}

TEST_F(WorldMapWindowTest, ARenamedVariableIsSavedEvenWhenTheEventDialogIsCancelled) {
  ASSERT_GE(g_VarNames.size(), 2u);
  cEdWorldEvent event = World(1);
  std::string label;
  {
    DialogScript script("イベント", [&label](HWND d) {
      Choose(d, IDC_WE_VARIABLE, 1);
      Post(d, IDC_WE_RENAME);
      HWND input = WaitForWindow("変数名の入力");
      if (!input) return;
      Type(input, IDC_INPUT_EDIT, "hp2");
      Post(input, IDC_INPUT_OK);
      WaitGone(input);
      char text[128] = "";
      SendDlgItemMessageA(d, IDC_WE_VARIABLE, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
      label = text;
      label += SendDlgItemMessageA(d, IDC_WE_VARIABLE, CB_GETCURSEL, 0, 0) == 1 ? " chosen" : " lost";
      Post(d, IDC_WE_CANCEL);
    });
    EXPECT_EQ(0, RunWorldEventDialog(nullptr, nullptr, &event));
    EXPECT_TRUE(script.Join());
  }
  EXPECT_EQ("001 hp2 chosen", label);
  std::vector<cEdVarName> names;
  ASSERT_TRUE(LoadListFile(names, kVarNamesFile));
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ("hp2", names[1].m_strName);
  EXPECT_EQ(0, event.m_vPages[0].m_nCondVar) << "the event itself was not changed";
}

// Space typed on the map switches to event mode (one step, not there and back). Ctrl+I typed on
// the event-template list goes through the list's accelerator table and does what the popup's
// "新規挿入" does: a template is inserted before the current row and the event
// dialog runs on it; OK keeps it, Cancel takes it out again.
TEST_F(WorldMapWindowTest, SpaceSwitchesToEventsAndCtrlIOnTheListInsertsAsTheMenuDoes) {
  g_WorldMap.m_vTemplates.assign(3, World(0));
  for (int i = 0; i < 3; ++i) g_WorldMap.m_vTemplates[static_cast<size_t>(i)].m_vPages[0].m_nWorld = 10 + i;
  Open();
  EXPECT_EQ(7, SendMessageA(g_pWorldMapWindow->m_hToolbar, TB_BUTTONCOUNT, 0, 0));
  // Space typed on the map switches to event mode, once.
  SetForegroundWindow(g_pWorldMapWindow->m_hWnd);
  SetFocus(g_pWorldMapWindow->m_hWnd);
  test::PressKey(VK_SPACE);
  ASSERT_TRUE(test::PumpManaged(g_ModelessManager, [] { return g_pWorldEventPalette != nullptr; }));
  test::PumpManaged(g_ModelessManager, nullptr, 300);
  ASSERT_NE(nullptr, g_pWorldEventPalette);
  EXPECT_EQ(nullptr, g_pMapChipPalette);
  const HWND palette = g_pWorldEventPalette->m_hWnd;
  const HWND list = GetDlgItem(palette, IDC_WEP_LIST);
  ASSERT_NE(nullptr, list);
  // One insertion on row 1, by the real key or by the menu command; the dialog answered with
  // `button` after its world number was typed. Whether the dialog came.
  auto insert = [&](bool key, int button, const char* world) {
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    SendMessageA(palette, WM_COMMAND, MAKEWPARAM(IDC_WEP_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    SetForegroundWindow(palette);
    SetFocus(list);
    Pump();
    std::atomic<bool> answered{false};
    DialogScript script("イベント", [button, world, &answered](HWND d) {
      Type(d, IDC_WE_WORLD, world);
      Post(d, button);
      answered = true;
    });
    if (key) {
      test::SendKey(VK_CONTROL, false);
      test::PressKey('I');
      test::SendKey(VK_CONTROL, true);
    } else {
      SendMessageA(palette, WM_COMMAND, MAKEWPARAM(IDM_WEP_NEW_INSERT, 0), 0);
    }
    test::PumpManaged(g_ModelessManager, [&answered] { return answered.load(); }, 5000);
    const bool seen = script.Join();
    Pump();
    return seen;
  };
  auto worlds = [] {
    std::string text;
    for (const cEdWorldEvent& t : g_WorldMap.m_vTemplates) text += std::to_string(t.m_vPages[0].m_nWorld) + " ";
    return text;
  };
  EXPECT_TRUE(insert(true, IDC_WE_CANCEL, "7"));
  EXPECT_EQ("10 11 12 ", worlds());
  EXPECT_TRUE(insert(true, IDC_WE_OK, "7"));
  EXPECT_EQ("10 7 11 12 ", worlds());
  EXPECT_TRUE(insert(false, IDC_WE_OK, "8"));
  EXPECT_EQ("10 8 7 11 12 ", worlds());
}

// ワールドマップの設定 opened with its keys (Alt+S, W) on the map in event mode, after the event
// palette's データ数 box: the dialog is in front with the focus on its first box (横幅), typed
// digits go into it and Escape closes it, the map as it was; three times over.
TEST_F(WorldMapWindowTest, TheSettingsOpenedWithTheirKeysTakeTypedKeysAtOnce) {
  Open();
  Command(IDM_WM_EVENT_MODE);
  Pump();
  std::atomic<bool> escaped{false};
  DialogScript count("データ数", [&escaped](HWND box) {
    test::PressKey(VK_ESCAPE);
    for (int i = 0; i < 300 && IsWindow(box); ++i) Sleep(10);
    escaped = true;
  });
  const HWND palette = g_pWorldEventPalette->m_hWnd;
  SetForegroundWindow(palette);
  PostMessageA(palette, WM_COMMAND, MAKEWPARAM(IDC_WEP_COUNT, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(palette, IDC_WEP_COUNT)));
  test::PumpManaged(g_ModelessManager, [&escaped] { return escaped.load(); }, 8000);
  ASSERT_TRUE(count.Join()) << "the データ数 box came";
  const int width = g_WorldMap.m_nWidth;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const HWND map = g_pWorldMapWindow->m_hWnd;
    SetForegroundWindow(map);
    SetFocus(map);
    Pump();
    std::atomic<bool> front{false}, first{false}, closed{false};
    std::string typed;
    DialogScript settings("ワールドマップの設定", [&](HWND d) {
      const HWND edit = GetDlgItem(d, IDC_WS_WIDTH);
      GUITHREADINFO info = {};
      info.cbSize = sizeof info;
      for (int i = 0; i < 100 && !(GetForegroundWindow() == d && GetGUIThreadInfo(GetWindowThreadProcessId(d, nullptr), &info) &&
                                   info.hwndFocus == edit);
           ++i)
        Sleep(10);
      front = GetForegroundWindow() == d;
      first = info.hwndFocus == edit;
      test::TypeCharacter(L'3');
      test::TypeCharacter(L'5');
      for (int i = 0; i < 100 && Text(d, IDC_WS_WIDTH) != "35"; ++i) Sleep(10);
      typed = Text(d, IDC_WS_WIDTH);
      test::PressKey(VK_ESCAPE);
      for (int i = 0; i < 300 && IsWindow(d); ++i) Sleep(10);
      closed = !IsWindow(d);
    });
    test::SendKey(VK_MENU, false);
    test::PressKey('S');
    test::SendKey(VK_MENU, true);
    test::PressKey('W');
    test::PumpManaged(g_ModelessManager, [&closed] { return closed.load(); }, 10000);
    EXPECT_TRUE(settings.Join()) << "the dialog came";
    EXPECT_TRUE(front) << "in front";
    EXPECT_TRUE(first) << "the focus on 横幅";
    EXPECT_EQ("35", typed);
    EXPECT_TRUE(closed) << "Escape closes it";
    EXPECT_EQ(width, g_WorldMap.m_nWidth) << "the map as it was";
    Pump();
  }
}

// The right button on the map while the editor runs its own loop and idle pass, with the stage
// editor behind the map reading the buttons at its ticks as it does for a user: in chip mode a
// right click picks and opens no menu, and is not kept for later once the map is in event mode;
// there every right click on the view opens the event menu, whose 削除, コピー and 貼り付け act on
// the clicked cell. A click on the status bar opens none.
TEST_F(WorldMapWindowTest, RightClicksOpenTheEventPopupWhileTheEditorIdles) {
  g_Stage.SetDefault();
  g_Stage.SetSize(20, 15, 0, 0);
  g_StageDocument.m_bStageOpen = 1;
  auto editor = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
  editor->CreateModeless(0, 1);
  g_WorldMap.m_vEvents.clear();
  for (int n : {1, 2}) {
    cEdWorldEvent world = World(n);
    g_WorldMap.PlaceEvent(world, 2 * n, 2);
  }
  cWorldMapWindow& window = Open();
  ASSERT_EQ(kWorldMapChips, g_WorldMapEditState.m_nMode);
  SetForegroundWindow(window.m_hWnd);
  Pump();
  auto cell = [&window](int x, int y) {
    POINT p = {window.m_nDrawX + x * 32 + 16, window.m_nDrawY + y * 32 + 16};
    ClientToScreen(window.m_hWnd, &p);
    return p;
  };
  RECT bar = {};
  GetWindowRect(window.m_hStatusBar, &bar);
  const POINT onStatusBar = {bar.left + 30, (bar.top + bar.bottom) / 2};
  struct Case {
    const char* what;
    POINT at;
    int holdMs;
    UINT command;  // chosen in the menu; 0: none
    bool menu;
  } cases[] = {
      {"chip mode: a pick", cell(2, 2), 0, 0, false},
      {"on world 1: deleted", cell(2, 2), 0, IDM_WM_EVENT_DELETE, true},
      {"on world 2, held: copied", cell(4, 2), 500, IDM_WM_EVENT_COPY, true},
      {"on an empty cell: pasted", cell(6, 3), 0, IDM_WM_EVENT_PASTE, true},
      {"on the status bar", onStatusBar, 0, 0, false},
  };
  const HWND map = window.m_hWnd;
  const HMENU popup = window.m_hPopup;
  std::vector<int> seen, chosen;
  test::RunEditorLoopWith([&] {
    for (const Case& c : cases) {
      test::RightClick(c.at, c.holdMs, c.at);
      const HWND menu = test::WaitForMenu(c.menu ? 3000 : 600);
      seen.push_back(menu != nullptr);
      chosen.push_back(menu && test::ChooseMenuItem(popup, c.command));
      if (&c == &cases[0]) {
        PostMessageA(map, WM_COMMAND, MAKEWPARAM(IDM_WM_EVENT_MODE, 0), 0);
        seen.back() += test::WaitForMenu(600) != nullptr;  // the pick is not a click for later
      }
      Sleep(100);
    }
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].menu ? 1 : 0, seen[i]) << cases[i].what;
    if (cases[i].menu) {
      EXPECT_TRUE(chosen[i]) << cases[i].what;
    }
  }
  EXPECT_EQ(kWorldMapEvents, g_WorldMapEditState.m_nMode);
  EXPECT_EQ(nullptr, g_WorldMap.FindEvent(2, 2));
  ASSERT_NE(nullptr, g_WorldMap.FindEvent(4, 2));
  const cEdWorldEvent* pasted = g_WorldMap.FindEvent(6, 3);
  ASSERT_NE(nullptr, pasted);
  EXPECT_EQ(kWorldEventWorld, pasted->m_vPages[0].m_nType);
  EXPECT_EQ(2u, g_WorldMap.m_vEvents.size());
  g_StageDocument.m_bWorldMapModified = 0;
  DestroyWindow(map);
  DeleteWorldMapWindow();
  editor.reset();
  g_StageDocument.m_bStageOpen = 0;
}

// The mouse resting on a toolbar button shows the button's tip, on a screen without a window
// manager, while the editor runs its own loop: the hand moves the mouse with real input onto a
// button of the stage editor, of a palette and of the world map (one of the common controls'
// images and one of a strip file on each) and sees a tooltip window of that window on the
// screen with the button's text. Moved off the toolbar, the tip goes.
TEST_F(WorldMapWindowTest, TheMouseRestingOnAToolbarButtonShowsItsTip) {
  g_Stage.SetDefault();
  g_Stage.SetSize(20, 15, 0, 0);
  g_StageDocument.m_bStageOpen = 1;
  g_CommonPalette.SetDefault();
  auto editor = std::make_unique<cStageEditorWindow>(IDD_STAGE_EDITOR, nullptr, 1, &g_ModelessManager);
  editor->CreateModeless(0, 1);
  editor->CreatePalettes();
  Pump();
  struct Case {
    const char* tip;
    int command;
    std::string seen;            // the text of the tip shown, "" when none
    bool ownedByWindow = false;  // the tip is the one of the window the toolbar belongs to
    bool drawn = false;          // its text stands on the screen
    bool gone = false;           // it went when the mouse left the toolbar
  };
  // Rests the mouse on each button of a window's toolbar in turn, the editor's loop running.
  auto restOn = [](cWindow& window, std::vector<Case>& cases) {
    std::vector<POINT> points;
    for (const Case& c : cases) {
      const int index = static_cast<int>(SendMessageA(window.m_hToolbar, TB_COMMANDTOINDEX, c.command, 0));
      RECT button = {};
      SendMessageA(window.m_hToolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
      POINT centre = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
      ClientToScreen(window.m_hToolbar, &centre);
      points.push_back(centre);
    }
    const POINT away = {GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4};
    test::RunEditorLoopWith([&] {
      for (size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        test::SendMouse({points[i].x - 3, points[i].y - 3}, MOUSEEVENTF_MOVE);
        Sleep(50);
        test::SendMouse(points[i], MOUSEEVENTF_MOVE);
        HWND tip = nullptr;
        for (int waited = 0; waited < 4000 && !tip; waited += 20) {
          Sleep(20);
          tip = test::ShownToolTip();
        }
        if (!tip) continue;
        Sleep(100);  // painted
        char text[128] = "";
        GetWindowTextA(tip, text, sizeof text);
        c.seen = text;
        c.ownedByWindow = GetWindow(tip, GW_OWNER) == window.m_hWnd;
        const std::vector<uint32_t> pixels = test::ScreenPixels(tip);
        c.drawn = std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) {
          return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        });
        test::SendMouse(away, MOUSEEVENTF_MOVE);
        for (int waited = 0; waited < 2000 && test::ShownToolTip(); waited += 20) Sleep(20);
        c.gone = test::ShownToolTip() == nullptr;
      }
    });
    for (const Case& c : cases) {
      EXPECT_EQ(c.tip, c.seen);
      if (c.seen.empty()) continue;
      EXPECT_TRUE(c.ownedByWindow) << c.tip;
      EXPECT_TRUE(c.drawn) << c.tip;
      EXPECT_TRUE(c.gone) << c.tip;
    }
  };
  std::vector<Case> editorCases = {{"新規作成", IDM_NEW_STAGE}, {"ゲーム全体のテストプレイ", IDM_TEST_PLAY_GAME_BUTTON}};
  restOn(*editor, editorCases);
  ASSERT_NE(nullptr, g_pPaletteWindow[kPaletteCommonBlocks]);
  std::vector<Case> paletteCases = {{"普通", IDM_PEN_NORMAL}, {"右クリックでメニュー", IDM_RIGHT_CLICK_MENU}};
  restOn(*g_pPaletteWindow[kPaletteCommonBlocks], paletteCases);
  cWorldMapWindow& map = Open();
  std::vector<Case> mapCases = {{"上書き保存", IDM_WM_SAVE}, {"イベントパレット", IDM_WM_EVENT_BUTTON}};
  restOn(map, mapCases);
  DestroyWindow(map.m_hWnd);
  DeleteWorldMapWindow();
  editor.reset();
  g_StageDocument.m_bStageOpen = 0;
}

}  // namespace
