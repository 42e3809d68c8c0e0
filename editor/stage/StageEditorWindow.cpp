/*
 * Runs the stage editor's main window: it turns menu, key and mouse input into edits of g_Stage,
 * with the pen, layer, drag and undo state kept in g_StageDocument. Messages enter at StaticProc
 * and reach OnMessage, where the base WndProc runs first; commands go through RunCommand, and
 * mouse messages through PointToCell to the handler of the current pen mode. Edits take their undo
 * snapshot before they write, and most handled messages end in OnPaint. OnTick continues drags
 * outside the view. Sub-windows report back through the closing handlers, which bring back the
 * palettes and enable the windows again.
 */
#include "editor/stage/StageEditorWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "editor/framework/EditorState.h"
#include "editor/framework/UserFeedback.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/CharaGroupBar.h"
#include "editor/pages/DataWindows.h"
#include "editor/stage/PaletteWindow.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageDrawing.h"
#include "editor/stage/StageSettingsSheet.h"
#include "editor/stage/WorldMapWindow.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/InheritSource.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/SaveFailure.h"
#include "model/Stage.h"
#include "resources/EditorIds.h"

// Set by the constructor and cleared at WM_DESTROY or in the destructor. StaticProc reaches the
// object through it, so one stage editor can be served at a time.
cStageEditorWindow* g_pStageEditorWindow = nullptr;

namespace {

constexpr int kCell = kViewCellPixels;
constexpr const char* kClearCaption = "データクリアの確認";

using Window = cStageEditorWindow;
using CommandTable = std::array<Window::cCommand, kLastStageCommand - kFirstStageCommand + 1>;

// The actions by command id. The windows of the program's own library (the system settings, the
// project options, the bitmap conversion tool) and the database come in through
// `SetExternalCommand`, the data windows through the installed opener; an id without any action
// is ignored.
CommandTable BuildCommandTable() {
  // Zeroed first, so an id that gets no entry below has a null action.
  CommandTable table = {};
  auto set = [&](int id, void (Window::*action)(), int whenOpen) {
    // There is no range check: each id passed in must lie between kFirstStageCommand and
    // kLastStageCommand. A whenOpen of 1 makes RunCommand ignore the command while no stage is
    // open.
    table[static_cast<size_t>(id - kFirstStageCommand)] = {action, whenOpen};
  };
  set(IDM_UNDO_KEY, &Window::CmdUndo, 1);
  set(IDM_UNDO, &Window::CmdUndo, 1);
  set(IDM_REDO_KEY, &Window::CmdRedo, 1);
  set(IDM_REDO, &Window::CmdRedo, 1);
  set(IDM_LAYER_BLOCK_BUTTON, &Window::CmdLayerBlocks, 1);
  set(IDM_LAYER_BLOCK, &Window::CmdLayerBlocks, 1);
  set(IDM_LAYER_CHARA_BUTTON, &Window::CmdLayerCharas, 1);
  set(IDM_LAYER_CHARA, &Window::CmdLayerCharas, 1);
  set(IDM_LAYER_ITEM_BUTTON, &Window::CmdLayerItems, 1);
  set(IDM_LAYER_ITEM, &Window::CmdLayerItems, 1);
  set(IDM_CYCLE_LAYER_KEY, &Window::CmdCycleLayer, 1);
  set(IDM_CLEAR_ALL, &Window::CmdClearAll, 1);
  set(IDM_CLEAR_BLOCKS, &Window::CmdClearBlocks, 1);
  set(IDM_CLEAR_CHARAS, &Window::CmdClearCharas, 1);
  set(IDM_CLEAR_ITEMS, &Window::CmdClearItems, 1);
  set(IDM_SHOW_COMMON_PALETTE, &Window::CmdToggleCommonPalettes, 1);
  set(IDM_SHOW_STAGE_PALETTE, &Window::CmdToggleStagePalettes, 1);
  set(IDM_SHOW_GROUP_BAR, &Window::CmdToggleGroupBar, 1);
  set(IDM_CLOSE_STAGE, &Window::CmdCloseStage, 0);
  set(IDM_SAVE_COMMON_PALETTE, &Window::CmdSaveCommonPalette, 0);
  set(IDM_OPEN_STAGE_KEY, &Window::CmdOpenStage, 0);
  set(IDM_OPEN_STAGE, &Window::CmdOpenStage, 0);
  set(IDM_SAVE_STAGE_KEY, &Window::CmdSaveStage, 1);
  set(IDM_SAVE_STAGE, &Window::CmdSaveStage, 1);
  set(IDM_SAVE_STAGE_AS, &Window::CmdSaveStageAs, 1);
  set(IDM_TEST_PLAY_KEY, &Window::CmdTestPlay, 1);
  set(IDM_TEST_PLAY, &Window::CmdTestPlay, 1);
  set(IDM_TEST_PLAY_BUTTON, &Window::CmdTestPlay, 1);
  set(IDM_TEST_PLAY_F5, &Window::CmdTestPlay, 1);
  set(IDM_TEST_PLAY_GAME, &Window::CmdTestPlayGame, 0);
  set(IDM_TEST_PLAY_GAME_KEY, &Window::CmdTestPlayGame, 0);
  set(IDM_TEST_PLAY_GAME_BUTTON, &Window::CmdTestPlayGame, 0);
  set(IDM_LOAD_STAGE_PALETTE, &Window::CmdLoadStagePalette, 1);
  set(IDM_SAVE_STAGE_PALETTE, &Window::CmdSaveStagePalette, 1);
  set(IDM_NEW_STAGE_KEY, &Window::CmdNewStage, 0);
  set(IDM_NEW_STAGE, &Window::CmdNewStage, 0);
  set(IDM_STAGE_OPTIONS, &Window::CmdStageOptions, 1);
  set(IDM_STAGE_SETTINGS, &Window::CmdStageSettings, 1);
  set(IDM_WORLD_MAP, &Window::CmdWorldMap, 0);
  return table;
}

// The actions the program installs (SetExternalCommand).
std::map<int, std::function<void(cStageEditorWindow&)>>& ExternalCommands() {
  // A function-local static is built at its first use, so installing an action does not depend on
  // the initialisation order of other files.
  static std::map<int, std::function<void(cStageEditorWindow&)>> actions;
  return actions;
}

// The slots of the data windows of placed records while the stage palette window of the layer
// does not exist.
cModelessSheet*& PlacedDataWindowSlot(int layer) {
  // Callers must pass a layer of 0 to 2. The slot lives for the whole run, so its address can be
  // given to the window opener.
  static cModelessSheet* slots[3] = {};
  return slots[layer];
}

std::function<cWindow*(cStageEditorWindow&)>& GroupBarMaker() {
  static std::function<cWindow*(cStageEditorWindow&)> make;
  return make;
}

const CommandTable& Commands() {
  static const CommandTable table = BuildCommandTable();
  return table;
}

// The configuration's placement entries of the palette slots and of the group bar.
constexpr int kPaletteConfig[kPaletteSlots] = {kPosCommonBlocks, kPosCommonCharas, kPosCommonItems,
                                               kPosStageBlocks,  kPosStageCharas,  kPosStageItems};

// The argument is a kPos value, not a palette slot; kPaletteConfig translates a slot first.
int Shown(int placement) { return g_EditConfig.m_Pos[placement].m_bShown; }

bool StageOpen() { return g_StageDocument.m_bStageOpen != 0; }

}  // namespace

TOOLBUTTON MakeToolButton(int image, int command, BYTE style, const char* tip) {
  TOOLBUTTON b = {};
  b.button.iBitmap = image;
  b.button.idCommand = command;
  b.button.fsState = TBSTATE_ENABLED;
  b.button.fsStyle = style;
  b.lpTip = tip;
  return b;
}

cStageEditorWindow::cStageEditorWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  // Set before messages have to be served: StaticProc returns FALSE while this is null.
  g_pStageEditorWindow = this;
  g_nActiveEditorKind = 0;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&cStageEditorWindow::StaticProc);
  const cEdWindowPos& pos = g_EditConfig.m_Pos[kPosStageEditor];
  int x = 50, y = 50, width = kStageViewMaxWidth, height = kStageViewMaxHeight;
  // Only the size is limited; a saved position is taken as it is. A saved width below the minimum
  // opens at kStageViewMinWidth.
  if (pos.m_bValid) {
    x = pos.m_nX;
    y = pos.m_nY;
    width = std::clamp(pos.m_nWidth, kStageViewMinWidth, kStageViewMaxWidth);
    height = std::clamp(pos.m_nHeight, kStageViewMinHeight, kStageViewMaxHeight);
  }
  m_nInitX = x;
  m_nInitY = y;
  SetLayout(width, height, kStageViewMinWidth, kStageViewMinHeight, kStageViewMaxWidth, kStageViewMaxHeight,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 1, 1, kStatusBarInArea, 0,
            kScrollHorizontal | kScrollVertical);
  // Made once at the largest view size, so resizing the window needs no new bitmap; drawing and
  // copying are cut to the same maximum.
  m_ViewBitmap.Create(kStageViewMaxWidth, kStageViewMaxHeight, 32, 0);
  // Indexed by m_nPenMode. OnTick relies on modes 1 and 2 being the two that drag.
  m_PenHandlers[0] = &cStageEditorWindow::PenNormal;
  m_PenHandlers[1] = &cStageEditorWindow::PenLine;
  m_PenHandlers[2] = &cStageEditorWindow::PenRect;
  m_PenHandlers[3] = &cStageEditorWindow::PenFill;
  m_PenHandlers[4] = &cStageEditorWindow::PenParameter;
}

cStageEditorWindow::~cStageEditorWindow() {
  // The palette windows go with the window that made them.
  for (cWindow*& palette : m_pPalette) {
    // The loop variable is a reference, so the slot itself is nulled and no later use of
    // m_pPalette meets a deleted window.
    delete palette;
    palette = nullptr;
  }
  delete m_pGroupBar;
  m_pGroupBar = nullptr;
  // DestroyWindow sends WM_DESTROY before it returns, and StaticProc still needs
  // g_pStageEditorWindow to deliver it; that handler saves the placement. The pointer is therefore
  // cleared only afterwards.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  if (g_pStageEditorWindow == this) g_pStageEditorWindow = nullptr;
}

INT_PTR CALLBACK cStageEditorWindow::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pStageEditorWindow) return FALSE;
  return g_pStageEditorWindow->OnMessage(hWnd, message, wParam, lParam);
}

void cStageEditorWindow::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  HICON icon = static_cast<HICON>(LoadImageA(m_hInstance, MAKEINTRESOURCEA(IDI_EDITOR), IMAGE_ICON, 16, 16, 0));
  if (icon) SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  UpdateTitle();
  m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "", m_hWnd, IDC_STAGE_STATUSBAR);
  m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, 0, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STAGE_TOOLBAR)), m_hInstance, nullptr);
  const TOOLBUTTON standard[] = {
      MakeToolButton(STD_FILENEW, IDM_NEW_STAGE, TBSTYLE_BUTTON, "新規作成"),
      MakeToolButton(STD_FILEOPEN, IDM_OPEN_STAGE, TBSTYLE_BUTTON, "開く"),
      MakeToolButton(STD_FILESAVE, IDM_SAVE_STAGE, TBSTYLE_BUTTON, "上書き保存"),
      MakeToolButton(0, 0, TBSTYLE_SEP, ""),
      MakeToolButton(STD_UNDO, IDM_UNDO, TBSTYLE_BUTTON, "元に戻す"),
      MakeToolButton(STD_REDOW, IDM_REDO, TBSTYLE_BUTTON, "やり直し"),
      MakeToolButton(0, 0, TBSTYLE_SEP, ""),
  };
  const TOOLBUTTON palettes[] = {
      MakeToolButton(0, IDM_LAYER_BLOCK_BUTTON, TBSTYLE_CHECKGROUP, "ブロックパレット"),
      MakeToolButton(1, IDM_LAYER_CHARA_BUTTON, TBSTYLE_CHECKGROUP, "キャラパレット"),
      MakeToolButton(2, IDM_LAYER_ITEM_BUTTON, TBSTYLE_CHECKGROUP, "アイテムパレット"),
  };
  const TOOLBUTTON separator[] = {MakeToolButton(0, 0, TBSTYLE_SEP, "")};
  const TOOLBUTTON testPlay[] = {
      MakeToolButton(0, IDM_TEST_PLAY_BUTTON, TBSTYLE_BUTTON, "テストプレイ"),
      MakeToolButton(1, IDM_TEST_PLAY_GAME_BUTTON, TBSTYLE_BUTTON, "ゲーム全体のテストプレイ"),
  };
  AddToolButtons(standard, 7);
  AddToolButtonsFromFile(palettes, 3, "e_bmp\\ToolBar_Palette.bmp");
  AddToolButtons(separator, 1);
  AddToolButtonsFromFile(testPlay, 2, "e_bmp\\ToolBar_TestPlay.bmp");
  // The buttons exist by now, which the state messages need, as they address a button by its
  // command id.
  UpdateAll();
  // The scroll ranges must be set before the positions below are given to the bars.
  LayoutView();
  if (StageOpen()) {
    int heroX = -1, heroY = -1;
    g_Stage.FindHero(heroX, heroY);
    // A player character at (30, 9) in a stage 100 wide and 15 high gives scrollX 20 and scrollY
    // 0, as the limit 15 - 15 leaves no room for 9 - 7 = 2. A coordinate still at -1 leaves the
    // view as it is.
    if (heroX >= 0 && heroY >= 0) {
      // The player character 10 cells from the left and 7 from the top.
      m_nScrollX = std::clamp(heroX - 10, 0, std::max(0, g_Stage.m_nWidth - 20));
      m_nScrollY = std::clamp(heroY - 7, 0, std::max(0, g_Stage.m_nHeight - 15));
      m_HScroll.SetPos(m_nScrollX);
      m_VScroll.SetPos(m_nScrollY);
    }
  }
  AddAccelerator(m_hWnd, IDA_STAGE_EDITOR);
  // The real heights of the two bars, for the layouts of the next start.
  RECT r = {};
  if (m_hStatusBar && GetWindowRect(m_hStatusBar, &r) && r.bottom > r.top)
    g_EditConfig.m_nStatusBarHeight = r.bottom - r.top;
  if (m_hToolbar && GetWindowRect(m_hToolbar, &r) && r.bottom > r.top) g_EditConfig.m_nToolBarHeight = r.bottom - r.top;
  // Set last: OnPaint returns at once until then, so nothing is drawn while controls are still
  // being made.
  m_bInitialised = 1;
}

void cStageEditorWindow::UpdateTitle() {
  if (!m_hWnd) return;
  std::string title;
  if (!g_StageDocument.m_strStagePath.empty())
    FormatString(title, "%s  %s", "Tarvix", g_StageDocument.m_strStagePath.c_str());
  else
    FormatString(title, "%s", "Tarvix");
  SetWindowTextA(m_hWnd, title.c_str());
}

// ---------------------------------------------------------------------------------------------
// Enable and check states.

void cStageEditorWindow::SetMenuItem(UINT id, int enabled) {
  if (HMENU menu = GetMenu(m_hWnd)) EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void cStageEditorWindow::SetToolbarButton(int id, int enabled, int checked) {
  if (!m_hToolbar) return;
  // TB_SETSTATE replaces the whole state, so a button passed with checked 0 also loses its check
  // mark.
  const LPARAM state = (enabled ? TBSTATE_ENABLED : 0) | (checked ? TBSTATE_CHECKED : 0);
  SendMessageA(m_hToolbar, TB_SETSTATE, static_cast<WPARAM>(id), state);
}

void cStageEditorWindow::UpdateMenuState() {
  static const UINT kAlways[] = {IDM_NEW_STAGE, IDM_OPEN_STAGE,      IDM_SAVE_COMMON_PALETTE, IDM_DATABASE,
                                 IDM_WORLD_MAP, IDM_SYSTEM,          IDM_PROJECT_OPTIONS,     IDM_TEST_PLAY_GAME,
                                 IDM_BITMAP_TOOL};
  // 40148-40150 and 40161 keep their resource state (enabled).
  static const UINT kWhenOpen[] = {IDM_CLOSE_STAGE,    IDM_SAVE_STAGE_AS,      IDM_SAVE_STAGE,   IDM_UNDO,
                                   IDM_REDO,           IDM_LAYER_BLOCK,        IDM_LAYER_CHARA,  IDM_LAYER_ITEM,
                                   IDM_CLEAR_BLOCKS,   IDM_CLEAR_CHARAS,       IDM_CLEAR_ITEMS,  IDM_STAGE_SETTINGS,
                                   IDM_LOAD_STAGE_PALETTE, IDM_SAVE_STAGE_PALETTE, IDM_STAGE_OPTIONS, IDM_TEST_PLAY};
  for (UINT id : kAlways) SetMenuItem(id, 0);
  for (UINT id : kWhenOpen) SetMenuItem(id, 0);
  for (UINT id : kAlways) SetMenuItem(id, 1);
  for (UINT id : kWhenOpen) SetMenuItem(id, StageOpen());
  // Must come last: kWhenOpen holds undo and redo too, and the loop above enables them for an open
  // stage even when the history is empty.
  UpdateUndoMenu();
}

void cStageEditorWindow::UpdateToolbarState() {
  const int open = StageOpen();
  SetToolbarButton(IDM_NEW_STAGE, 1, 0);
  SetToolbarButton(IDM_OPEN_STAGE, 1, 0);
  SetToolbarButton(IDM_TEST_PLAY_GAME_BUTTON, 1, 0);
  SetToolbarButton(IDM_SAVE_STAGE, open, 0);
  SetToolbarButton(IDM_TEST_PLAY_BUTTON, open, 0);
  UpdateLayerChecks();
  UpdateUndoButtons();
}

void cStageEditorWindow::UpdateUndoButtons() {
  SetToolbarButton(IDM_UNDO, g_StageDocument.m_nUndoCount > 0, 0);
  SetToolbarButton(IDM_REDO, g_StageDocument.m_nRedoCount > 0, 0);
}

void cStageEditorWindow::UpdateUndoMenu() {
  SetMenuItem(IDM_UNDO, g_StageDocument.m_nUndoCount > 0);
  SetMenuItem(IDM_REDO, g_StageDocument.m_nRedoCount > 0);
}

void cStageEditorWindow::UpdateLayerChecks() {
  const int open = StageOpen();
  static const int kButtons[] = {IDM_LAYER_BLOCK_BUTTON, IDM_LAYER_CHARA_BUTTON, IDM_LAYER_ITEM_BUTTON};
  static const UINT kItems[] = {IDM_LAYER_BLOCK, IDM_LAYER_CHARA, IDM_LAYER_ITEM};
  for (int layer = 0; layer < 3; ++layer) {
    const int current = g_StageDocument.m_nEditLayer == layer;
    // Each palette button is enabled and checked exactly while its layer is edited.
    SetToolbarButton(kButtons[layer], open && current, open && current);
    // Unlike the buttons, the menu check shows the edit layer even while no stage is open.
    SetMenuCheck(kItems[layer], current);
  }
}

void cStageEditorWindow::UpdateVisibilityChecks() {
  SetMenuCheck(IDM_SHOW_COMMON_PALETTE, Shown(kPosCommonBlocks));
  SetMenuCheck(IDM_SHOW_STAGE_PALETTE, Shown(kPosStageBlocks));
  SetMenuCheck(IDM_SHOW_GROUP_BAR, Shown(kPosCharaGroupBar));
}

void cStageEditorWindow::UpdateAll() {
  UpdateMenuState();
  UpdateToolbarState();
  UpdateVisibilityChecks();
}

void cStageEditorWindow::OnLayerChanged() {
  if (!m_hWnd) return;
  UpdateLayerChecks();
  for (cPaletteWindow* palette : g_pPaletteWindow)
    if (palette) palette->SyncPenButtons(g_StageDocument.m_nPenMode);
  if (StageOpen()) ShowLayerPalettes(g_StageDocument.m_nEditLayer);
}

// ---------------------------------------------------------------------------------------------
// Palette windows.

void cStageEditorWindow::ShowTool(cWindow* window, int show) {
  // A palette or bar that was never made is simply passed over, so callers hand in their slots
  // unchecked.
  if (window) window->Show(show);
}

void cStageEditorWindow::CreatePalettes() {
  // Common block, stage block, common character, stage character, common item, stage item: a
  // stage palette is placed under its common twin, which must exist first.
  for (int kind = 0; kind < 3; ++kind)
    for (int palette = kCommonPalette; palette <= kStagePalette; ++palette) {
      // Slots hold the common trio first and the stage trio after it, the order kPaletteConfig
      // follows; slot % 3 gives the layer back.
      cWindow*& slot = m_pPalette[palette * 3 + kind];
      // Windows already made are kept, so a second call fills only the gaps.
      if (slot) continue;
      auto* window = new cPaletteWindow(IDD_PALETTE, this, 1, m_lpManager, palette, kind);
      // The slot owns the window from here on, before CreateModeless runs, and the destructor
      // deletes it.
      slot = window;
      window->CreateModeless(0, 0);
    }
  // Without an installed maker the pointer stays null and the editor runs without the bar.
  if (!m_pGroupBar && GroupBarMaker()) m_pGroupBar = GroupBarMaker()(*this);
  ShowPalettes();
}

void cStageEditorWindow::ShowPalettes() {
  // Shows the editor window itself, undoing the Show(0) of HidePalettes.
  Show(1);
  if (!StageOpen()) {
    for (cWindow* palette : m_pPalette) ShowTool(palette, 0);
    ShowTool(m_pGroupBar, 0);
    return;
  }
  ShowLayerPalettes(g_StageDocument.m_nEditLayer);
}

void cStageEditorWindow::ShowLayerPalettes(int layer) {
  // For layer 1 this shows slots 1 and 4, each only if its own configuration flag is set, and
  // hides the other four.
  for (int slot = 0; slot < kPaletteSlots; ++slot)
    ShowTool(m_pPalette[slot], slot % 3 == layer && Shown(kPaletteConfig[slot]));
  ShowTool(m_pGroupBar, layer == 1 && Shown(kPosCharaGroupBar));
}

void cStageEditorWindow::ShowBlockPalettes() {
  // Shows the palettes of a fixed layer without changing m_nEditLayer.
  if (StageOpen()) ShowLayerPalettes(0);
}

void cStageEditorWindow::ShowCharaPalettes() {
  if (StageOpen()) ShowLayerPalettes(1);
}

void cStageEditorWindow::ShowItemPalettes() {
  if (StageOpen()) ShowLayerPalettes(2);
}

void cStageEditorWindow::HidePalettes() {
  Show(0);
  // The shown flags in the configuration stay as they are, so ShowPalettes can bring back the same
  // set.
  for (cWindow* palette : m_pPalette) ShowTool(palette, 0);
  ShowTool(m_pGroupBar, 0);
}

void cStageEditorWindow::RedrawPalettes() {
  const int layer = g_StageDocument.m_nEditLayer;
  if (layer < 0 || layer > 2) return;
  // Steps through the common and the stage palette of the layer: slots 1 and 4 for characters.
  for (int slot = layer; slot < kPaletteSlots; slot += 3)
    if (m_pPalette[slot]) m_pPalette[slot]->OnPaint();
  if (layer == 1 && m_pGroupBar) m_pGroupBar->OnPaint();
}

// ---------------------------------------------------------------------------------------------
// Undo.

void cStageEditorWindow::RecordUndo(int mask) {
  cStageDocument& doc = g_StageDocument;
  // Takes the grids as they stand, so callers must run this before they change a cell; afterwards
  // the snapshot would hold the edited state.
  doc.PushSnapshot(mask, doc.UndoStacks(), cStageDocument::StageGrids(), doc.m_nUndoCount, doc.m_vUndoFlags);
  // A new edit ends the redo history, also when no step could be kept.
  doc.m_nRedoCount = 0;
  // The recording works without a window; only the button and menu states need one.
  if (g_pStageEditorWindow && g_pStageEditorWindow->m_hWnd) {
    g_pStageEditorWindow->UpdateUndoButtons();
    g_pStageEditorWindow->UpdateUndoMenu();
  }
}

void cStageEditorWindow::RecordUndoForLayer(int layer) {
  static const int kMasks[] = {kLayerBlocks, kLayerCharas, kLayerItems};
  if (layer >= 0 && layer <= 2) RecordUndo(kMasks[layer]);
}

void cStageEditorWindow::RecordUndoForEdit() {
  // The mask has to cover the layers the following write touches, and those calls take all three
  // layers when Shift is held.
  if (GetKeyState(VK_SHIFT) < 0)
    RecordUndo(kLayerAll);
  else
    RecordUndoForLayer(g_StageDocument.m_nEditLayer);
}

void cStageEditorWindow::ClearUndo() {
  g_StageDocument.ClearUndo();
  if (g_pStageEditorWindow && g_pStageEditorWindow->m_hWnd) {
    g_pStageEditorWindow->UpdateUndoButtons();
    g_pStageEditorWindow->UpdateUndoMenu();
  }
}

// ---------------------------------------------------------------------------------------------
// Closing handlers of the sub-windows.

void cStageEditorWindow::OnBlockDataClosed() { OnDataWindowClosed(0); }

void cStageEditorWindow::OnCharaDataClosed() { OnDataWindowClosed(1); }

void cStageEditorWindow::OnItemDataClosed() { OnDataWindowClosed(2); }

void cStageEditorWindow::OnDataWindowClosed(int kind) {
  if (m_lpManager) m_lpManager->EnableAll(1);
  cStageDocument& doc = g_StageDocument;
  // Mode 0 is a placed cell opened by EditPlacedCell, 1 an entry of a stage palette, 2 one of a
  // common palette; mode 3 skips the palettes and the layer restore.
  const int mode = doc.m_nDataWindowMode;
  if (mode != 3) {
    ShowPalettes();
    RedrawPalettes();
  }
  // Read before SetLayer at the end, so the focus goes to the palette of the layer that was
  // edited.
  const int layer = doc.m_nEditLayer;
  if (mode == 0 && m_hWnd) {
    SetActiveWindow(m_hWnd);
  } else if (mode == 1 || mode == 2) {
    // The palette whose entry was edited takes the focus back, and the pen takes the entry as
    // picking it in that palette does.
    if (layer >= 0 && layer <= 2) {
      cWindow* palette = m_pPalette[(mode == 1 ? kPaletteStageBlocks : kPaletteCommonBlocks) + layer];
      if (palette && palette->m_hWnd) SetActiveWindow(palette->m_hWnd);
    }
    const int situation = mode == 1 ? InheritStagePlaced : InheritCommonPlaced;
    const int16_t index = static_cast<int16_t>(doc.m_nSelectEntry);
    const int source = g_PrjOption.DefInheritPalette(situation, kind);
    const std::vector<uint8_t>& flags = g_PrjOption.DefInheritCheck(situation, kind);
    // Element 0 is overwritten in place; an empty pattern is left alone, since there would be
    // nothing to assign to.
    if (kind == 0 && doc.m_pEditBlock && !doc.m_vBlockPattern.empty()) {
      // The record is copied first and the source set on the copy, so the palette entry keeps its
      // own inheritance data.
      doc.m_vBlockPattern[0] = *doc.m_pEditBlock;
      SetBlockInheritSource(doc.m_vBlockPattern[0], kind, source, index, flags);
    } else if (kind == 1 && doc.m_pEditChara && !doc.m_vCharaPattern.empty()) {
      doc.m_vCharaPattern[0] = *doc.m_pEditChara;
      SetCharaInheritSource(doc.m_vCharaPattern[0], kind, source, index, flags);
    } else if (kind == 2 && doc.m_pEditItem && !doc.m_vItemPattern.empty()) {
      doc.m_vItemPattern[0] = *doc.m_pEditItem;
      SetItemInheritSource(doc.m_vItemPattern[0], kind, source, index, flags);
    }
  }
  // When EditPlacedCell kept the layer it stored the same value in both members, and nothing is
  // switched here.
  if (mode != 3 && doc.m_nRestoreLayer != doc.m_nEditLayer) doc.SetLayer(doc.m_nRestoreLayer);
}

void cStageEditorWindow::OnStageSettingsClosed() {
  g_Stage.Validate();
  // Sent rather than posted, so LayoutView sets the scroll ranges for a possibly new stage size
  // before the steps below.
  if (m_hWnd) SendMessageA(m_hWnd, WM_SIZE, 0, 0);
  RedrawPalettes();
  // The history is built again only when a resize released it: a sheet cancelled or applied
  // without a new size keeps every step.
  if (!g_StageDocument.HistoryBuiltFor(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight))
    g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
  UpdateUndoButtons();
  UpdateUndoMenu();
  g_nActiveEditorKind = 0;
  ShowPalettes();
  if (m_lpManager) m_lpManager->EnableAll(1);
}

void cStageEditorWindow::OnWorldMapClosed() {
  g_nActiveEditorKind = 0;
  ShowPalettes();
  if (m_lpManager) m_lpManager->EnableAll(1);
}

void cStageEditorWindow::CmdWorldMap() { OpenWorldMapWindow(this, m_lpManager); }

void cStageEditorWindow::OnDatabaseClosed() {
  // Both are validated before RedrawPalettes, so the palettes are drawn from checked records.
  g_CommonPalette.Validate();
  g_Stage.Validate();
  ShowPalettes();
  if (m_lpManager) m_lpManager->EnableAll(1);
  RedrawPalettes();
}

void cStageEditorWindow::OnSystemSettingsClosed() { OnDatabaseClosed(); }

void cStageEditorWindow::OnProjectOptionsClosed() {
  g_Stage.Validate();
  ShowPalettes();
  if (m_lpManager) m_lpManager->EnableAll(1);
  RedrawPalettes();
}

// ---------------------------------------------------------------------------------------------
// Commands.

void cStageEditorWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!AlwaysTrue(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  // Space and F5 of the key table: the keyboard hook's copy of the same press would run the
  // key's command a second time (the layer would move on two steps).
  if (LOWORD(wParam) == IDM_CYCLE_LAYER_KEY) DropHookKey(VK_SPACE);
  if (LOWORD(wParam) == IDM_TEST_PLAY_F5) DropHookKey(VK_F5);
  // The low word holds the command id for menu items, accelerators and controls alike.
  RunCommand(LOWORD(wParam));
}

// An empty action removes the entry, after which the built-in command of that id, if there is one,
// runs again.
void cStageEditorWindow::SetExternalCommand(int id, std::function<void(cStageEditorWindow&)> action) {
  if (action)
    ExternalCommands()[id] = std::move(action);
  else
    ExternalCommands().erase(id);
}

namespace {
cStageEditorWindow::DataWindowOpener& DataOpener() {
  static cStageEditorWindow::DataWindowOpener opener;
  return opener;
}
}  // namespace

// Replaces any earlier opener; an empty one makes EditPlacedCell do nothing.
void cStageEditorWindow::SetDataWindowOpener(DataWindowOpener opener) { DataOpener() = std::move(opener); }

int cStageEditorWindow::OpenDataWindowOfKind(int kind, cWindow* opener, cModelessSheet** slot) {
  return DataOpener() ? DataOpener()(kind, opener, slot) : 0;
}

void InstallDataWindowOpeners() {
  cStageEditorWindow::SetDataWindowOpener([](int kind, cWindow* opener, cModelessSheet** slot) {
    return OpenRecordDataWindow(kind, opener, opener ? opener->m_lpManager : nullptr, slot);
  });
}

void cStageEditorWindow::SetGroupBarMaker(std::function<cWindow*(cStageEditorWindow&)> make) {
  GroupBarMaker() = std::move(make);
}

void cStageEditorWindow::RunCommand(int id) {
  // Guards the table index below: a smaller id would wrap to a huge size_t.
  if (id < kFirstStageCommand || id > kLastStageCommand) return;
  const auto external = ExternalCommands().find(id);
  // Installed actions win over the table and also skip its open-stage test, so they have to check
  // for themselves what they need.
  if (external != ExternalCommands().end()) {
    external->second(*this);
    return;
  }
  const cCommand& command = Commands()[static_cast<size_t>(id - kFirstStageCommand)];
  if (!command.action) return;
  if (id == IDM_UNDO || id == IDM_UNDO_KEY) ErrorLog("Undo !!! LOWORD(wParam) = %d", id);
  // Greying a menu item does not cover the separate key ids, so the test is made here as well.
  if (command.whenOpen && !StageOpen()) return;
  (this->*command.action)();
}

void cStageEditorWindow::CmdUndo() {
  g_StageDocument.Undo(cStageDocument::StageGrids());
  AfterHistoryStep();
}

void cStageEditorWindow::CmdRedo() {
  g_StageDocument.Redo(cStageDocument::StageGrids());
  AfterHistoryStep();
}

void cStageEditorWindow::AfterHistoryStep() {
  // One step can change both counts, so undo and redo are refreshed together.
  UpdateUndoButtons();
  UpdateUndoMenu();
  RedrawPalettes();
  g_StageDocument.m_bStageModified = 1;
}

void cStageEditorWindow::CmdLayerBlocks() {
  g_StageDocument.SetLayer(0);
  // Space, F5, F7 and the area keys arrive as WM_KEYDOWN of the focused window, so the focus comes
  // back here from a palette or the toolbar.
  SetFocus(m_hWnd);
}

void cStageEditorWindow::CmdLayerCharas() {
  g_StageDocument.SetLayer(1);
  SetFocus(m_hWnd);
}

void cStageEditorWindow::CmdLayerItems() {
  g_StageDocument.SetLayer(2);
  SetFocus(m_hWnd);
}

void cStageEditorWindow::CmdCycleLayer() {
  g_StageDocument.CycleLayer();
  SetFocus(m_hWnd);
}

void cStageEditorWindow::ClearLayers(int mask, const char* question) {
  // Asked before the undo step is taken, so a No leaves the history, redo steps included, as it
  // was.
  if (MesBoxOwner(m_hWnd, question, kClearCaption, MB_YESNO) != IDYES) return;
  RecordUndo(mask);
  // The current size is passed, so the stage keeps its dimensions.
  if (mask & kLayerBlocks) g_Stage.m_vBlock.ResetGrid(g_Stage.m_vBlock.size());
  if (mask & kLayerCharas) g_Stage.m_vChara.ResetGrid(g_Stage.m_vChara.size());
  if (mask & kLayerItems) g_Stage.m_vItem.ResetGrid(g_Stage.m_vItem.size());
  g_StageDocument.m_bStageModified = 1;
}

void cStageEditorWindow::CmdClearAll() {
  ClearLayers(kLayerAll, "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？");
}

void cStageEditorWindow::CmdClearBlocks() { ClearLayers(kLayerBlocks, "全てのブロックをクリアしますか？"); }

void cStageEditorWindow::CmdClearCharas() { ClearLayers(kLayerCharas, "全てのキャラをクリアしますか？"); }

void cStageEditorWindow::CmdClearItems() { ClearLayers(kLayerItems, "全てのアイテムをクリアしますか？"); }

void cStageEditorWindow::TogglePalettes(int firstSlot, UINT menuId) {
  // Each layer's flag is toggled on its own; the item's check follows the block layer's.
  for (int slot = firstSlot; slot < firstSlot + 3; ++slot)
    g_EditConfig.m_Pos[kPaletteConfig[slot]].m_bShown = !g_EditConfig.m_Pos[kPaletteConfig[slot]].m_bShown;
  SaveEditConfig();
  SetMenuCheck(menuId, Shown(kPaletteConfig[firstSlot]));
  const int layer = g_StageDocument.m_nEditLayer;
  // Only the palette of the edited layer is shown or hidden now; the other flags take effect when
  // ShowLayerPalettes next runs.
  if (layer >= 0 && layer <= 2) ShowTool(m_pPalette[firstSlot + layer], Shown(kPaletteConfig[firstSlot + layer]));
}

void cStageEditorWindow::CmdToggleCommonPalettes() { TogglePalettes(kPaletteCommonBlocks, IDM_SHOW_COMMON_PALETTE); }

void cStageEditorWindow::CmdToggleStagePalettes() { TogglePalettes(kPaletteStageBlocks, IDM_SHOW_STAGE_PALETTE); }

void cStageEditorWindow::CmdToggleGroupBar() {
  cEdWindowPos& bar = g_EditConfig.m_Pos[kPosCharaGroupBar];
  bar.m_bShown = !bar.m_bShown;
  SaveEditConfig();
  SetMenuCheck(IDM_SHOW_GROUP_BAR, bar.m_bShown);
  // On another layer the bar is hidden anyway, and the new flag counts at the next switch to layer
  // 1.
  if (g_StageDocument.m_nEditLayer == 1) ShowTool(m_pGroupBar, bar.m_bShown);
}

void cStageEditorWindow::CmdCloseStage() {
  // Unsaved edits are saved or given up first; Cancel keeps the stage and its history.
  if (!ConfirmStageSave()) return;
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  g_StageDocument.m_bStageOpen = 0;
  g_StageDocument.m_strStagePath.clear();
  g_Stage.SetDefault();
  // Rebuilt for the default stage's size, so no step of the closed stage can be applied to the new
  // grids.
  g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
  UpdateUndoButtons();
  UpdateUndoMenu();
  HWND app = m_hParent ? m_hParent : g_hMainWnd;
  // Posted, so the application window acts on it only after this command has returned.
  if (app) PostMessageA(app, WM_USER, 1, 0);
  g_StageDocument.m_bStageModified = 0;
  SetCursor(previous ? previous : LoadCursor(nullptr, IDC_ARROW));
}

int cStageEditorWindow::SaveCommonPalette() {
  // The modified flag is cleared only after a successful write, so a failed save leaves the
  // palette marked as changed.
  if (!g_CommonPalette.Save(kCommonPaletteFile)) {
    MesBoxOwner(m_hWnd, SaveFailureText(kCommonPaletteFile).c_str(), "エラー", MB_OK);
    return 0;
  }
  g_StageDocument.m_bCommonPaletteModified = 0;
  return 1;
}

void cStageEditorWindow::CmdSaveCommonPalette() { SaveCommonPalette(); }

void cStageEditorWindow::CmdStageSettings() { OpenStageSettings(this); }

// ---------------------------------------------------------------------------------------------
// The view.

cStageViewState cStageEditorWindow::ViewState() const {
  cStageViewState view;
  view.scrollX = m_nScrollX;
  view.scrollY = m_nScrollY;
  // Cut to the maximum sizes at which m_ViewBitmap was made.
  view.width = std::min(m_nDrawWidth, kStageViewMaxWidth);
  view.height = std::min(m_nDrawHeight, kStageViewMaxHeight);
  view.cursorX = m_nCursorX;
  view.cursorY = m_nCursorY;
  view.leftDown = m_Mouse.bLeftDown;
  view.shiftHeld = GetKeyState(VK_SHIFT) < 0;
  return view;
}

void cStageEditorWindow::OnPaint() {
  if (!m_bInitialised || !m_hWnd) return;
  // The whole view is drawn into the bitmap and copied in one step, so no half-drawn state shows
  // on screen.
  DrawStageView(m_ViewBitmap, ViewState());
  if (HWND view = GetDlgItem(m_hWnd, IDC_STAGE_VIEW)) {
    if (HDC dc = GetDC(view)) {
      BitBlt(dc, 0, 0, std::min(m_nDrawWidth, kStageViewMaxWidth), std::min(m_nDrawHeight, kStageViewMaxHeight),
             m_ViewBitmap.m_hDC, 0, 0, SRCCOPY);
      ReleaseDC(view, dc);
    }
  }
  if (StageOpen() && m_hStatusBar) {
    char text[64];
    FormatInto(text, sizeof text, "座標 (%d,%d)", m_nCursorX, m_nCursorY);
    SendMessageA(m_hStatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  }
}

void cStageEditorWindow::ReadScrollPos() {
  // The scroll bars hold the true position; these members are copies that must be read again after
  // a bar has moved.
  m_nScrollX = m_HScroll.GetPos();
  m_nScrollY = m_VScroll.GetPos();
}

void cStageEditorWindow::LayoutView() {
  if (!m_hWnd) return;
  // Must run first: it works out the drawing area from which the view control and the page sizes
  // are taken.
  UpdateLayout();
  if (HWND view = GetDlgItem(m_hWnd, IDC_STAGE_VIEW))
    MoveWindow(view, m_nDrawX, m_nDrawY, m_nDrawWidth, m_nDrawHeight, TRUE);
  // The range is in cells: a stage 100 wide scrolls from 0 to 99, and the page is the number of
  // whole cells in view.
  m_HScroll.SetRange(0, std::max(0, g_Stage.m_nWidth - 1), m_nDrawWidth / kCell);
  m_VScroll.SetRange(0, std::max(0, g_Stage.m_nHeight - 1), m_nDrawHeight / kCell);
  // Without a stage there is nothing to scroll to.
  m_HScroll.Enable(StageOpen());
  m_VScroll.Enable(StageOpen());
  // A changed range can move a bar's position, so the copies are refreshed.
  ReadScrollPos();
}

// The high bit means the key is down at this moment; the low bit, which tells of an earlier press,
// is masked out.
bool cStageEditorWindow::IsShiftDown() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// Inside the view, a mouse position past the stage's end leaves that axis of the cursor where it
// was. A position outside the view is pulled to the nearest visible cell instead, which lets a
// drag follow the edge.
void cStageEditorWindow::PointToCell() {
  const int width = ViewWidth(), height = ViewHeight();
  int x = m_Mouse.x, y = m_Mouse.y;
  const bool inside = x >= 0 && x < width && y >= 0 && y < height;
  if (!inside) {
    x = std::clamp(x, 0, std::max(0, width - 1));
    y = std::clamp(y, 0, std::max(0, height - 1));
  }
  // With cells of 32 pixels, scrollX 5 and x 70 give cell 5 + 2 = 7 and the pixel position 70 / 32
  // * 32 = 64, the cell's left edge.
  int cellX = m_nScrollX + x / kCell, cellY = m_nScrollY + y / kCell;
  if (inside) {
    if (cellX < g_Stage.m_nWidth) {
      m_nCursorX = cellX;
      m_nCursorPixelX = x / kCell * kCell;
    }
    if (cellY < g_Stage.m_nHeight) {
      m_nCursorY = cellY;
      m_nCursorPixelY = y / kCell * kCell;
    }
    return;
  }
  // Needed as well as the pixel clamp: a small stage can end before the view does.
  cellX = std::clamp(cellX, 0, std::max(0, g_Stage.m_nWidth - 1));
  cellY = std::clamp(cellY, 0, std::max(0, g_Stage.m_nHeight - 1));
  m_nCursorX = cellX;
  m_nCursorY = cellY;
  // Worked out from the clamped cell, so cell and pixel position agree.
  m_nCursorPixelX = (cellX - m_nScrollX) * kCell;
  m_nCursorPixelY = (cellY - m_nScrollY) * kCell;
}

int cStageEditorWindow::ViewWidth() const { return std::min(m_nDrawWidth, kStageViewMaxWidth); }

int cStageEditorWindow::ViewHeight() const { return std::min(m_nDrawHeight, kStageViewMaxHeight); }

bool cStageEditorWindow::MouseInView() const {
  return m_Mouse.x >= 0 && m_Mouse.x < ViewWidth() && m_Mouse.y >= 0 && m_Mouse.y < ViewHeight();
}

void cStageEditorWindow::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!StageOpen()) return;
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                     message == WM_RBUTTONDBLCLK;
  // A press outside the view (the corner between the bars) edits nothing.
  if (press && !cViewStroke::Contains(lParam, m_nDrawX, m_nDrawY, ViewWidth(), ViewHeight())) return;
  // While a stroke holds the mouse its messages come from outside the view too: the position
  // is read afresh (the framework reads it only inside).
  if (m_Stroke.Capturing()) UpdateMouse(1, kMouseButtons);
  // Comes before the pens and OnArea, which take their cell from m_nCursorX and m_nCursorY and not
  // from lParam.
  PointToCell();
  cStageDocument& doc = g_StageDocument;
  // Any left press in the view counts as a change.
  if (message == WM_LBUTTONDOWN) doc.m_bStageModified = 1;
  const int mode = doc.m_nPenMode;
  // Tool mode 5 is the area selection; the pens receive nothing during it.
  if (doc.m_nToolMode != 5 && mode >= 0 && mode < 5 && m_PenHandlers[mode])
    (this->*m_PenHandlers[mode])(message, wParam, lParam);
  if (message == WM_RBUTTONDBLCLK)
    EditPlacedCell();
  else
    OnArea(message, wParam, lParam);
  // The stroke begins after the pen has seen the press and ends after it has seen the release, so
  // a pen's last step still runs inside its stroke.
  if (message == WM_LBUTTONDOWN) m_Stroke.Begin(m_hWnd);
  if (message == WM_LBUTTONUP) m_Stroke.End();
  if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && m_hWnd) SetFocus(m_hWnd);
}

void cStageEditorWindow::PenNormal(UINT message, WPARAM, LPARAM) {
  // One undo step of all layers per stroke, taken at its press; the pattern is stamped at the
  // press and at every move of the stroke inside the view.
  if (message == WM_LBUTTONDOWN)
    RecordUndo(kLayerAll);
  else if (message != WM_MOUSEMOVE || !m_Stroke.Active() || !m_Mouse.bLeftDown || !MouseInView())
    return;
  // Shift is read at each stamp and can be pressed midway through a stroke, so the undo step above
  // has to cover all layers.
  stage_drawing::Stamp(m_nCursorX, m_nCursorY, IsShiftDown());
  RedrawPalettes();
}

// The function passed in is Line or Rect, which share one signature; their pens call this at the
// release.
void cStageEditorWindow::EndDrag(void (*write)(int, int, int, int, bool), int fromX, int fromY) {
  // Written once at the release, as one undo step.
  SetWaitCursor();
  // Before the write, as the snapshot must hold the old cells.
  RecordUndoForEdit();
  write(fromX, fromY, m_nCursorX, m_nCursorY, IsShiftDown());
  RedrawPalettes();
  g_StageDocument.m_bDragging = 0;
  SetArrowCursor();
}

void cStageEditorWindow::PenLine(UINT message, WPARAM, LPARAM) {
  cStageDocument& doc = g_StageDocument;
  if (message == WM_LBUTTONDOWN) {
    doc.m_nLineStartX = m_nCursorX;
    doc.m_nLineStartY = m_nCursorY;
    // Marks a drag with a known start, so a release without a press here writes nothing.
    doc.m_bDragging = 1;
  } else if (message == WM_LBUTTONUP && doc.m_bDragging) {
    EndDrag(&stage_drawing::Line, doc.m_nLineStartX, doc.m_nLineStartY);
  }
}

void cStageEditorWindow::PenRect(UINT message, WPARAM, LPARAM) {
  cStageDocument& doc = g_StageDocument;
  if (message == WM_LBUTTONDOWN) {
    doc.m_nRectX = m_nCursorX;
    doc.m_nRectY = m_nCursorY;
    doc.m_bDragging = 1;
  }
  if (m_Mouse.bLeftDown && doc.m_bDragging) {
    // Both end cells count: from 7 to 4 is |4 - 7| + 1 = 4 cells.
    doc.m_nRectWidth = std::abs(m_nCursorX - doc.m_nRectX) + 1;
    doc.m_nRectHeight = std::abs(m_nCursorY - doc.m_nRectY) + 1;
  }
  if (message == WM_LBUTTONUP && doc.m_bDragging) EndDrag(&stage_drawing::Rect, doc.m_nRectX, doc.m_nRectY);
}

void cStageEditorWindow::PenFill(UINT message, WPARAM, LPARAM) {
  if (message != WM_LBUTTONDOWN) return;
  SetWaitCursor();
  // Fill writes the edit layer alone even with Shift held, so one layer's snapshot is enough.
  RecordUndoForLayer(g_StageDocument.m_nEditLayer);
  if (!stage_drawing::Fill(m_nCursorX, m_nCursorY)) {
    OutOfMemoryClose();
    return;
  }
  RedrawPalettes();
  SetArrowCursor();
}

void cStageEditorWindow::PenParameter(UINT message, WPARAM, LPARAM) {
  if (message == WM_LBUTTONDOWN) EditPlacedCell();
}

void cStageEditorWindow::OnArea(UINT message, WPARAM, LPARAM) {
  cStageDocument& doc = g_StageDocument;
  if (message == WM_RBUTTONDOWN) {
    doc.m_nAreaStartX = m_nCursorX;
    doc.m_nAreaStartY = m_nCursorY;
    // From here the pens are silent and OnAreaKey accepts its keys.
    doc.m_nToolMode = 5;
    doc.m_nSelectEntry = -1;
    doc.m_bDragging = 1;
  }
  // The press counts too, so the area is 1 by 1 from the start.
  if ((message == WM_MOUSEMOVE || message == WM_RBUTTONDOWN) && doc.m_nToolMode == 5 && doc.m_bDragging) {
    doc.m_nPatternWidth = std::abs(m_nCursorX - doc.m_nAreaStartX) + 1;
    doc.m_nPatternHeight = std::abs(m_nCursorY - doc.m_nAreaStartY) + 1;
  }
  if (message == WM_RBUTTONUP && doc.m_bDragging && doc.m_nToolMode == 5) {
    // The area becomes the pen pattern: the left button stamps a copy of it.
    stage_drawing::CopyArea(doc.m_nAreaStartX, doc.m_nAreaStartY, m_nCursorX, m_nCursorY, IsShiftDown());
    doc.SetPenMode(doc.m_nPenMode);
    RedrawPalettes();
    doc.m_bDragging = 0;
  }
}

int cStageEditorWindow::OnAreaKey(WPARAM key) {
  cStageDocument& doc = g_StageDocument;
  if (!StageOpen() || doc.m_nToolMode != 5) return 0;
  // The far corner is the cursor's cell at the key press, so moving the mouse first changes the
  // area.
  const int x0 = doc.m_nAreaStartX, y0 = doc.m_nAreaStartY, x1 = m_nCursorX, y1 = m_nCursorY;
  const bool all = IsShiftDown();
  switch (key) {
    case 'D':
      // A cut: the area moves into the pen.
      RecordUndoForEdit();
      // Copy before clear: the other way round the pen would receive empty cells.
      stage_drawing::CopyArea(x0, y0, x1, y1, all);
      stage_drawing::ClearArea(x0, y0, x1, y1, all);
      doc.SetPenMode(doc.m_nPenMode);
      break;
    case 'Q':
      RecordUndoForEdit();
      stage_drawing::ClearArea(x0, y0, x1, y1, all);
      break;
    case 'R':
      RecordUndoForEdit();
      stage_drawing::ReverseFacing(x0, y0, x1, y1, all);
      break;
    default:
      // An unknown key returns before the stage is marked as modified.
      return 0;
  }
  doc.m_bStageModified = 1;
  RedrawPalettes();
  return 1;
}

void cStageEditorWindow::EditPlacedCell() {
  cStageDocument& doc = g_StageDocument;
  const int layer = stage_drawing::LayerToEdit(m_nCursorX, m_nCursorY, doc.m_nEditLayer);
  // Tested before anything in the document changes, so an empty cell or a missing opener has no
  // effect.
  if (layer < 0 || !DataOpener()) return;
  const int cell = m_nCursorX + (m_nCursorY << g_Stage.m_nShift);
  // Find returns the grid's own record, as ReverseFacing uses it, so what is written through the
  // stored pointer goes straight into the stage.
  cStageGrids grids = cStageDocument::StageGrids();
  switch (layer) {
    case 0: doc.m_pEditBlock = grids.block->Find(cell); break;
    case 1: doc.m_pEditChara = grids.chara->Find(cell); break;
    default: doc.m_pEditItem = grids.item->Find(cell); break;
  }
  // The closing steps switch a temporary layer back.
  if (layer != doc.m_nEditLayer) {
    doc.SetLayerTemp(layer);
    OnLayerChanged();
  } else {
    // Equal values make OnDataWindowClosed skip its switch back.
    doc.m_nRestoreLayer = doc.m_nEditLayer;
  }
  // Read by OnDataWindowClosed, which then returns the focus to this window.
  doc.m_nDataWindowMode = 0;
  // The window goes into the slot of the stage palette window of the layer.
  cPaletteWindow* palette = g_pPaletteWindow[kPaletteStageBlocks + layer];
  // Without the palette window a static slot takes its place, so the opener still has somewhere to
  // store the window.
  OpenDataWindowOfKind(layer, this, palette ? &palette->m_pDataWindow : &PlacedDataWindowSlot(layer));
}

void cStageEditorWindow::OnTick() {
  cStageDocument& doc = g_StageDocument;
  if (!m_hWnd || !StageOpen()) return;
  // m_Stroke begins only at a left press, so position and buttons are polled here to follow a
  // right drag outside the view too.
  UpdateMouse(1, kMouseAll);
  const int width = std::min(m_nDrawWidth, kStageViewMaxWidth), height = std::min(m_nDrawHeight, kStageViewMaxHeight);
  const bool outside = m_Mouse.x < 0 || m_Mouse.x >= width || m_Mouse.y < 0 || m_Mouse.y >= height;
  // Inside the view OnMouse does the work; the rest of the tick serves drags that have left it.
  if (!outside || !doc.m_bDragging) return;
  PointToCell();
  if (doc.m_nToolMode == 5) {
    // A new press while the drag still counts as running means its release was missed; the drag is
    // dropped without writing.
    if (m_Mouse.bRightPressed)
      doc.m_bDragging = 0;
    else if (m_Mouse.bRightDown)
      OnArea(WM_MOUSEMOVE, 0, 0);
    else if (m_Mouse.bRightReleased)
      OnArea(WM_RBUTTONUP, 0, 0);
  } else if (doc.m_nPenMode == 1 || doc.m_nPenMode == 2) {
    // The line and rectangle pens get the move or release as if it had come as a window message.
    const PenHandler pen = m_PenHandlers[doc.m_nPenMode];
    if (m_Mouse.bLeftPressed)
      doc.m_bDragging = 0;
    else if (m_Mouse.bLeftDown)
      (this->*pen)(WM_MOUSEMOVE, 0, 0);
    else if (m_Mouse.bLeftReleased)
      (this->*pen)(WM_LBUTTONUP, 0, 0);
  }
  if (m_Mouse.bLeftDown || m_Mouse.bRightDown) {
    AutoScroll(&m_nScrollX, &m_nScrollY);
    ReadScrollPos();
  }
  // A tick does not pass through OnMessage's final repaint, so the view is drawn here.
  OnPaint();
}

void cStageEditorWindow::OnWheel(WPARAM wParam) {
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  // Away from the user: delta / 120 cells towards the top or left; towards the user: one cell on.
  const int cells = delta > 0 ? -(delta / 120) : (delta < 0 ? 1 : 0);
  // A delta of 240 gives -2 and -240 gives 1, while 60 rounds to 0 and ends here.
  if (cells == 0 || !StageOpen()) return;
  // The direction belongs to the stage: 1 scrolls vertically, any other value horizontally.
  cScrollCtrl& bar = g_Stage.m_nWheelDirection == 1 ? m_VScroll : m_HScroll;
  bar.Scroll(cells);
  ReadScrollPos();
}

LRESULT cStageEditorWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base runs first, ahead of the cases below; its result is returned for messages that are
  // not handled here.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  LRESULT handled = TRUE;
  switch (message) {
    case WM_INITDIALOG:
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_SPACE:
          // Called directly, so the open-stage test that RunCommand would make is done here.
          if (StageOpen()) CmdCycleLayer();
          break;
        case VK_F5:
          // Through RunCommand, so an installed action or the open-stage test applies to the key
          // as well.
          RunCommand(IDM_TEST_PLAY_KEY);
          break;
        case VK_F7:
          RunCommand(IDM_TEST_PLAY_GAME_KEY);
          break;
        default:
          OnAreaKey(wParam);
          break;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      OnMouse(message, wParam, lParam);
      break;
    case WM_CAPTURECHANGED:
      m_Stroke.OnCaptureChanged(reinterpret_cast<HWND>(lParam));
      return result;
    case WM_MOUSEWHEEL:
      OnWheel(wParam);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ReadScrollPos();
      break;
    case WM_SIZE:
      LayoutView();
      break;
    case WM_EXITSIZEMOVE:
      // Moved or sized over the group bar: the bar goes beside the window again.
      if (g_pCharaGroupBar) g_pCharaGroupBar->KeepBesideEditor();
      break;
    case WM_DRAWITEM: {
      // The view control repaints from the drawing bitmap.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!item || item->CtlID != IDC_STAGE_VIEW) return result;
      BitBlt(item->hDC, 0, 0, item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top,
             m_ViewBitmap.m_hDC, 0, 0, SRCCOPY);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself, so 0xF022 & 0xFFF0 = 0xF020 still counts as
      // SC_MINIMIZE. FALSE leaves moving, sizing and the like to the default handling.
      if ((wParam & 0xFFF0) != SC_MINIMIZE) return FALSE;
      m_bMinimized = 1;
      HidePalettes();
      // The main window is minimised in place of this one, as the TRUE returned below keeps the
      // default handling from running.
      if (g_hMainWnd) ShowWindow(g_hMainWnd, SW_MINIMIZE);
      break;
    case WM_CLOSE:
      // Closing this window ends the editor, once unsaved changes were saved or given up.
      if (!ConfirmSave()) return TRUE;
      End(0);
      if (g_hMainWnd && IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
      return TRUE;
    case WM_DESTROY: {
      RECT r = {};
      GetWindowRect(hWnd, &r);
      // Stores the drawing area's size, not the window's, because the constructor passes the saved
      // pair to SetLayout as a view size limited by the kStageView values.
      g_EditConfig.m_Pos[kPosStageEditor].Set(r.left, r.top, m_nDrawWidth, m_nDrawHeight);
      SaveEditConfig();
      // From here StaticProc no longer reaches the object, so later messages get FALSE.
      if (g_pStageEditorWindow == this) g_pStageEditorWindow = nullptr;
      return TRUE;
    }
    case WM_COMMAND:
      break;
    default:
      handled = FALSE;
      break;
  }
  if (!handled) return result;
  // Every handled message of this window ends with a fresh view.
  if (hWnd == m_hWnd) OnPaint();
  return TRUE;
}
