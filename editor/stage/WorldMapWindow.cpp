/*
 * Runs the world map editor window: it draws the map into an off-screen bitmap and turns mouse,
 * menu and toolbar input into changes of chips and events. Window messages enter through
 * OnMessage, which lets the base class handle them first and repaints after those that matter to
 * the view; OnTick polls for the right-click menu and for a pick dragged out of the view. The map
 * itself is g_WorldMap, and the pen, pick and history are in g_WorldMapEditState. Direct edits
 * record an undo step before changing the map, and the selected event pointer is cleared around
 * changes to the event list it leads into.
 */
#include "editor/stage/WorldMapWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <string>

#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/SafeDelete.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/MapChipPalette.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/WorldEventDialog.h"
#include "editor/stage/WorldEventPalette.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/stage/WorldMapSettingsDialog.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/SaveFailure.h"
#include "resources/EditorIds.h"
#include "resources/WorldMapIds.h"

cWorldMapWindow* g_pWorldMapWindow = nullptr;

namespace {

constexpr int kCell = 32;
// In cells of 32 pixels, the view goes from 6 x 5 cells up to 20 x 15.
constexpr int kViewMinWidth = 192, kViewMinHeight = 160;
constexpr int kViewMaxWidth = 640, kViewMaxHeight = 480;

cWorldMapEditState& State() { return g_WorldMapEditState; }
cEdWorldMap& Map() { return g_WorldMap; }
void SetModified() { g_StageDocument.m_bWorldMapModified = 1; }
bool ChipMode() { return State().m_nMode == kWorldMapChips; }

}  // namespace

cWorldMapWindow::cWorldMapWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  // StaticProc forwards messages through this pointer, so it has to be set before the window is
  // created.
  g_pWorldMapWindow = this;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&cWorldMapWindow::StaticProc);
  // The pen is the one tool set here; OnMouse tests the slot before it calls.
  m_Tools[0] = &cWorldMapWindow::PenTool;
  const cEdWindowPos& pos = g_EditConfig.m_Pos[kPosWorldMapEditor];
  int x = 50, y = 50, width = kViewMaxWidth, height = kViewMaxHeight;
  // A saved position is used as it is, but its size is clamped: a saved width of 800 opens at 640.
  // Without a saved position the window opens at the stage editor's corner, or at (50, 50) if that
  // window does not exist.
  if (pos.m_bValid) {
    x = pos.m_nX;
    y = pos.m_nY;
    width = std::clamp(pos.m_nWidth, kViewMinWidth, kViewMaxWidth);
    height = std::clamp(pos.m_nHeight, kViewMinHeight, kViewMaxHeight);
  } else if (g_pStageEditorWindow && g_pStageEditorWindow->m_hWnd) {
    RECT r = {};
    GetWindowRect(g_pStageEditorWindow->m_hWnd, &r);
    x = r.left;
    y = r.top;
  }
  m_nInitX = x;
  m_nInitY = y;
  SetLayout(width, height, kViewMinWidth, kViewMinHeight, kViewMaxWidth, kViewMaxHeight,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 1, 1, kStatusBarInArea, 0,
            kScrollHorizontal | kScrollVertical);
  // Created once at the largest view size, so resizing the window needs no new bitmap; the drawing
  // code limits its width and height to the same maximum.
  m_ViewBitmap.Create(kViewMaxWidth, kViewMaxHeight, 32, 0);
  g_StageDocument.m_bWorldMapModified = 0;
}

cWorldMapWindow::~cWorldMapWindow() {
  // The palettes have this window as their parent, so they are deleted while it still exists.
  SafeDelete(m_pChipPalette);
  SafeDelete(m_pEventPalette);
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  // The popup's menu bar is not attached to a window, so Windows does not free it with the window
  // as it does the main menu.
  if (m_hPopupBar) DestroyMenu(m_hPopupBar);
  if (g_pWorldMapWindow == this) g_pWorldMapWindow = nullptr;
}

INT_PTR CALLBACK cWorldMapWindow::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pWorldMapWindow) return FALSE;
  return g_pWorldMapWindow->OnMessage(hWnd, message, wParam, lParam);
}

void cWorldMapWindow::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "", m_hWnd, IDC_WM_STATUSBAR);
  // The menu has to be attached before the update calls below, which reach it through GetMenu.
  SetMenu(m_hWnd, LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDM_WORLD_MAP_MENU)));
  m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, 0,
                               m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_WM_TOOLBAR)), m_hInstance,
                               nullptr);
  const TOOLBUTTON standard[] = {
      MakeToolButton(STD_FILESAVE, IDM_WM_SAVE, TBSTYLE_BUTTON, "上書き保存"),
      MakeToolButton(0, 0, TBSTYLE_SEP, ""),
      MakeToolButton(STD_UNDO, IDM_WM_UNDO, TBSTYLE_BUTTON, "元に戻す"),
      MakeToolButton(STD_REDOW, IDM_WM_REDO, TBSTYLE_BUTTON, "やり直し"),
      MakeToolButton(0, 0, TBSTYLE_SEP, ""),
  };
  const TOOLBUTTON palettes[] = {
      MakeToolButton(0, IDM_WM_CHIP_BUTTON, TBSTYLE_CHECKGROUP, "マップチップパレット"),
      MakeToolButton(1, IDM_WM_EVENT_BUTTON, TBSTYLE_CHECKGROUP, "イベントパレット"),
  };
  AddToolButtons(standard, 5);
  // The second group takes its pictures from its own bitmap file, so its picture numbers start at
  // 0 again.
  AddToolButtonsFromFile(palettes, 2, "e_bmp\\ToolBar_WorldPalette.bmp");
  UpdateModeMenu();
  UpdateModeButtons();
  UpdateUndoMenu();
  UpdateUndoButtons();
  LayoutView();
  // OnPaint and OnTick do nothing before this is set; by now the toolbar, status bar and layout
  // they depend on are in place.
  m_bInitialised = 1;
  // OpenWorldMapWindow has reset the state to chip mode, so the chip palette is the one that fits.
  OpenChipPalette();
  AddAccelerator(m_hWnd, IDA_STAGE_EDITOR);
  m_hPopupBar = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDM_WORLD_EVENT_POPUP));
  // A menu loaded from a resource is a bar; the popup that can be shown at the cursor is its first
  // submenu.
  m_hPopup = m_hPopupBar ? GetSubMenu(m_hPopupBar, 0) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menus, buttons and palettes.

void cWorldMapWindow::SetToolbarButton(int id, int enabled, int checked) {
  if (!m_hToolbar) return;
  // TB_SETSTATE replaces the button's whole state, so both flags are sent together; a call that
  // means to change one must pass the other as well.
  SendMessageA(m_hToolbar, TB_SETSTATE, static_cast<WPARAM>(id),
               MAKELONG((enabled ? TBSTATE_ENABLED : 0) | (checked ? TBSTATE_CHECKED : 0), 0));
}

void cWorldMapWindow::UpdateModeMenu() {
  SetMenuCheck(IDM_WM_CHIP_MODE, ChipMode());
  SetMenuCheck(IDM_WM_EVENT_MODE, !ChipMode());
}

void cWorldMapWindow::UpdateModeButtons() {
  SetToolbarButton(IDM_WM_CHIP_BUTTON, 1, ChipMode());
  SetToolbarButton(IDM_WM_EVENT_BUTTON, 1, !ChipMode());
}

void cWorldMapWindow::UpdateUndoMenu() {
  HMENU menu = m_hWnd ? GetMenu(m_hWnd) : nullptr;
  if (!menu) return;
  EnableMenuItem(menu, IDM_WM_UNDO, MF_BYCOMMAND | (State().CanUndo() ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, IDM_WM_REDO, MF_BYCOMMAND | (State().CanRedo() ? MF_ENABLED : MF_GRAYED));
}

void cWorldMapWindow::UpdateUndoButtons() {
  SetToolbarButton(IDM_WM_UNDO, State().CanUndo(), 0);
  SetToolbarButton(IDM_WM_REDO, State().CanRedo(), 0);
}

void cWorldMapWindow::SetMode(int mode) {
  if (mode != kWorldMapChips && mode != kWorldMapEvents) return;
  // The result is not used: even when the mode stays the same, the calls below bring the menu, the
  // buttons and the palette in line with it.
  State().SetMode(mode);
  UpdateModeMenu();
  UpdateModeButtons();
  if (mode == kWorldMapChips)
    OpenChipPalette();
  else
    OpenEventPalette();
  // Creating a palette may move the focus to it; the map takes it back so that keys go on reaching
  // this window.
  if (m_hWnd) SetFocus(m_hWnd);
}

void cWorldMapWindow::OpenChipPalette() {
  // An open palette is kept. Otherwise the other mode's palette is deleted first, so the two do
  // not exist side by side.
  if (m_pChipPalette) return;
  SafeDelete(m_pEventPalette);
  m_pChipPalette = new (std::nothrow) cMapChipPalette(IDD_MAP_CHIP_PALETTE, this, 1, m_lpManager);
  if (!m_pChipPalette) {
    OutOfMemoryClose();
    return;
  }
  m_pChipPalette->CreateModeless(0, 1);
}

void cWorldMapWindow::OpenEventPalette() {
  if (m_pEventPalette) return;
  SafeDelete(m_pChipPalette);
  m_pEventPalette = new (std::nothrow) cWorldEventPalette(IDD_WORLD_EVENT_PALETTE, this, 1, m_lpManager);
  if (!m_pEventPalette) {
    OutOfMemoryClose();
    return;
  }
  m_pEventPalette->CreateModeless(0, 1);
}

void cWorldMapWindow::RefreshPalette() {
  // The chip palette only needs drawing again, while the event palette builds its list anew from
  // the templates.
  if (ChipMode()) {
    if (m_pChipPalette) m_pChipPalette->OnPaint();
  } else if (m_pEventPalette) {
    m_pEventPalette->Refill();
  }
}

void cWorldMapWindow::ShowWithPalettes() {
  Show(1);
  if (m_pChipPalette) m_pChipPalette->Show(1);
  if (m_pEventPalette) m_pEventPalette->Show(1);
}

void cWorldMapWindow::HideWithPalettes() {
  Show(0);
  if (m_pChipPalette) m_pChipPalette->Show(0);
  if (m_pEventPalette) m_pEventPalette->Show(0);
}

void cWorldMapWindow::EnableWithPalettes(int enable) {
  Enable(enable);
  if (m_pChipPalette) m_pChipPalette->Enable(enable);
  if (m_pEventPalette) m_pEventPalette->Enable(enable);
}

// ---------------------------------------------------------------------------------------------
// Undo, saving and closing.

void cWorldMapWindow::RecordUndo() {
  // This copies the map as it is now, so callers must record before they change anything; recorded
  // afterwards, an undo would bring back the changed state.
  State().RecordStep(Map().m_nnGrid, Map().m_vEvents);
  if (g_pWorldMapWindow && g_pWorldMapWindow->m_hWnd) {
    g_pWorldMapWindow->UpdateUndoMenu();
    g_pWorldMapWindow->UpdateUndoButtons();
  }
}

// One undo or redo moves a state between the two histories, so both commands are updated whichever
// way the step went.
void cWorldMapWindow::AfterHistoryStep() {
  UpdateUndoMenu();
  UpdateUndoButtons();
  RefreshPalette();
  SetModified();
}

int cWorldMapWindow::Save() {
  State().m_lpSelectedEvent = nullptr;  // the write validates the map and may drop events
  // On failure the modified flag stays set and 0 is returned, which ConfirmSave passes on to stop
  // the close.
  if (!Map().Save(kWorldMapFile)) {
    MesBoxOwner(m_hWnd, SaveFailureText(kWorldMapFile).c_str(), "エラー", MB_OK);
    return 0;
  }
  g_StageDocument.m_bWorldMapModified = 0;
  return 1;
}

// 1 lets the close go on. Answering No also returns 1 with the changes still in memory; WM_CLOSE
// then drops them through Revert.
int cWorldMapWindow::ConfirmSave() {
  if (!g_StageDocument.m_bWorldMapModified) return 1;
  const int answer = MesBoxOwner(m_hWnd, "ワールドマップが変更された可能性があります。\n保存しますか？", "保存確認",
                                 MB_YESNOCANCEL);
  if (answer == IDCANCEL) return 0;
  // A failed save keeps the window (and the changed flag): the next close asks again.
  if (answer == IDYES) return Save();
  return 1;
}

void cWorldMapWindow::Revert() {
  // Loading replaces the event list, and the pointer leads into it.
  State().m_lpSelectedEvent = nullptr;
  Map().Load(kWorldMapFile);
}

// ---------------------------------------------------------------------------------------------
// Commands.

void cWorldMapWindow::RunSettings() {
  // The map and its palette are hidden and disabled while the dialog runs; both are undone in the
  // same order after it ends.
  HideWithPalettes();
  EnableWithPalettes(0);
  m_pSettingsDialog = new (std::nothrow) cWorldMapSettingsDialog(IDD_WORLD_MAP_SETTINGS, this, 0, m_lpManager);
  if (!m_pSettingsDialog) {
    OutOfMemoryClose();
    return;
  }
  if (m_pSettingsDialog->DoModal(0)) {
    // Cleared because the new size and the validation may change the event list.
    State().m_lpSelectedEvent = nullptr;
    Map().Validate();
    if (m_hWnd) SendMessageA(m_hWnd, WM_SIZE, 0, 0);
    RefreshPalette();
    // The stored grids were made for the old map size. An undo after a resize would put such a
    // grid under the new width and height.
    State().ClearHistory();
    UpdateUndoMenu();
    UpdateUndoButtons();
    SetModified();
  }
  SafeDelete(m_pSettingsDialog);
  ShowWithPalettes();
  EnableWithPalettes(1);
  // The dialog's end could not give the activation back to the map while the map was hidden;
  // shown again, the palette shown last would keep it.
  ActivateTopWindow(m_hWnd);
}

// Commands handled here end with a palette refresh and a repaint; an unknown id returns before
// both.
void cWorldMapWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!AlwaysTrue(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  switch (id) {
    case IDM_WM_SAVE_KEY:
    case IDM_WM_SAVE:
      Save();
      break;
    case IDM_WM_EXIT:
      // The close asks first: Yes saves, No goes back to the file, Cancel stays.
      if (m_hWnd) SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
      break;
    case IDM_WM_UNDO_KEY:
    case IDM_WM_UNDO:
      State().Undo(Map().m_nnGrid, Map().m_vEvents);
      AfterHistoryStep();
      break;
    case IDM_WM_REDO_KEY:
    case IDM_WM_REDO:
      State().Redo(Map().m_nnGrid, Map().m_vEvents);
      AfterHistoryStep();
      break;
    case IDM_WM_CHIP_BUTTON:
    case IDM_WM_CHIP_MODE:
      SetMode(kWorldMapChips);
      break;
    case IDM_WM_EVENT_BUTTON:
    case IDM_WM_EVENT_MODE:
      SetMode(kWorldMapEvents);
      break;
    case IDM_WM_SPACE_KEY:
      // The key table turns Space into this command before the window sees the key; the
      // keyboard hook's copy of the press would switch back at once.
      DropHookKey(VK_SPACE);
      SetMode(ChipMode() ? kWorldMapEvents : kWorldMapChips);
      break;
    case IDM_WM_CLEAR_CHIPS:
      if (MesBoxOwner(m_hWnd, "全てのマップチップをクリアしますか？", "データクリアの確認", MB_YESNO) != IDYES) break;
      // Recorded after the question, so answering No leaves no needless step in the history.
      RecordUndo();
      Map().ClearChips();
      SetModified();
      break;
    case IDM_WM_CLEAR_EVENTS:
      if (MesBoxOwner(m_hWnd, "全てのイベントをクリアしますか？", "データクリアの確認", MB_YESNO) != IDYES) break;
      RecordUndo();
      State().m_lpSelectedEvent = nullptr;
      Map().m_vEvents.clear();
      SetModified();
      break;
    case IDM_WM_SETTINGS:
      RunSettings();
      break;
    case IDM_WM_EVENT_EDIT:
    case IDM_WM_EVENT_CUT:
    case IDM_WM_EVENT_COPY:
    case IDM_WM_EVENT_PASTE:
    case IDM_WM_EVENT_NEW:
    case IDM_WM_EVENT_DELETE:
      PopupCommand(id);
      break;
    default:
      return;
  }
  RefreshPalette();
  OnPaint();
}

void cWorldMapWindow::PreparePopup() {
  // The cell is remembered because the cursor moves over the menu before a command is chosen;
  // PopupCommand works on this cell, not on the cursor's.
  m_nPopupX = m_nCursorX;
  m_nPopupY = m_nCursorY;
  // Null on an empty cell. The commands that need an event are greyed then, while New stays
  // available and Paste depends on the clipboard.
  State().m_lpSelectedEvent = Map().FindEvent(m_nPopupX, m_nPopupY);
  if (!m_hPopup) return;
  auto set = [&](UINT id, bool enabled) { EnableMenuItem(m_hPopup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  const bool selected = State().m_lpSelectedEvent != nullptr;
  for (UINT id : {IDM_WM_EVENT_EDIT, IDM_WM_EVENT_CUT, IDM_WM_EVENT_COPY, IDM_WM_EVENT_DELETE}) set(id, selected);
  set(IDM_WM_EVENT_PASTE, State().m_bClipboardValid != 0);
  set(IDM_WM_EVENT_NEW, true);
}

void cWorldMapWindow::PopupCommand(int id) {
  cWorldMapEditState& st = State();
  const bool autoNumber = g_EditConfig.m_bAutoWorldNumber != 0;
  const int x = m_nPopupX, y = m_nPopupY;
  switch (id) {
    case IDM_WM_EVENT_EDIT:
      // The dialog gets the placed event itself, not a copy, so it edits the map's event in place.
      if (st.m_lpSelectedEvent) RunWorldEventDialog(this, m_lpManager, st.m_lpSelectedEvent);
      break;
    case IDM_WM_EVENT_CUT:
    case IDM_WM_EVENT_COPY:
      st.m_bClipboardValid = 1;
      if (!st.m_lpSelectedEvent) break;
      st.m_Clipboard = *st.m_lpSelectedEvent;
      // The event palette's list has a clipboard of its own, which is given the same event.
      if (m_pEventPalette) m_pEventPalette->m_List.m_Ctrl.SetClipboard(st.m_Clipboard);
      if (id == IDM_WM_EVENT_CUT) {
        RecordUndo();
        // The pointer is still needed to name the event to remove, so here it is cleared after the
        // call.
        Map().RemoveEvent(st.m_lpSelectedEvent);
        st.m_lpSelectedEvent = nullptr;
        SetModified();
      }
      break;
    case IDM_WM_EVENT_PASTE:
      if (!st.m_bClipboardValid) break;
      RecordUndo();
      // Numbering works on a copy, so the clipboard keeps the event as it was copied and can be
      // pasted again.
      m_WorkEvent = st.m_Clipboard;
      if (autoNumber) Map().AssignWorldNumbers(m_WorkEvent, Map().FindEvent(x, y));
      st.m_lpSelectedEvent = nullptr;
      Map().PlaceEvent(m_WorkEvent, x, y);
      SetModified();
      break;
    case IDM_WM_EVENT_NEW:
      m_WorkEvent.SetDefault();
      if (autoNumber) Map().AssignWorldNumbers(m_WorkEvent, Map().FindEvent(x, y));
      // Cancel leaves the cell as it was, since the new event exists only in m_WorkEvent until it
      // is placed.
      if (RunWorldEventDialog(this, m_lpManager, &m_WorkEvent)) {
        st.m_lpSelectedEvent = nullptr;
        Map().PlaceEvent(m_WorkEvent, x, y);
      }
      SetModified();
      break;
    case IDM_WM_EVENT_DELETE:
      if (!st.m_lpSelectedEvent) break;
      RecordUndo();
      st.m_lpSelectedEvent = nullptr;
      // Delete removes by the remembered cell, where Cut removes the one event its pointer names.
      Map().RemoveEventsAt(x, y);
      SetModified();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// The mouse.

int cWorldMapWindow::ViewWidth() const { return std::min(m_nDrawWidth, kViewMaxWidth); }

int cWorldMapWindow::ViewHeight() const { return std::min(m_nDrawHeight, kViewMaxHeight); }

// The right and bottom limits are outside: in a view 640 pixels wide, x = 639 is inside and x =
// 640 is not.
bool cWorldMapWindow::MouseInView() const {
  return m_Mouse.x >= 0 && m_Mouse.x < ViewWidth() && m_Mouse.y >= 0 && m_Mouse.y < ViewHeight();
}

// The mouse is clamped to the view, so a drag beyond the edge stays on the edge cell. With the
// view scrolled 5 cells, x = 100 gives column 5 + 3 = 8 and a cell starting at pixel 96. The inner
// max keeps the upper limit from falling below 0 when the view has no size, which std::clamp does
// not allow.
void cWorldMapWindow::UpdateCursorCell() {
  const int width = ViewWidth(), height = ViewHeight();
  const int x = std::clamp(m_Mouse.x, 0, std::max(0, width - 1));
  const int y = std::clamp(m_Mouse.y, 0, std::max(0, height - 1));
  m_nCursorX = m_nScrollX + x / kCell;
  m_nCursorY = m_nScrollY + y / kCell;
  m_nCursorPixelX = x / kCell * kCell;
  m_nCursorPixelY = y / kCell * kCell;
}

void cWorldMapWindow::OnMouse(UINT message) {
  UpdateCursorCell();
  // A press counts as a change whether or not anything changes.
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) SetModified();
  const int tool = State().m_nTool;
  if (tool == 0 && m_Tools[0]) (this->*m_Tools[0])(message);
  // Picking belongs to chip mode alone; in event mode the right button opens the popup menu from
  // OnTick instead.
  if (ChipMode()) PickPattern(message);
  if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && m_hWnd) SetFocus(m_hWnd);
}

void cWorldMapWindow::PlaceWorking(int x, int y, bool editFirst) {
  cWorldMapEditState& st = State();
  // The template is copied first, so numbering and the dialog change this one placement and not
  // the palette's template.
  m_WorkEvent = st.m_CurrentTemplate;
  // Done before the dialog opens, so that it shows the assigned numbers and the user can still
  // change them.
  if (g_EditConfig.m_bAutoWorldNumber) Map().AssignWorldNumbers(m_WorkEvent, Map().FindEvent(x, y));
  // Edited first: the dialog's OK records the step; Cancel places nothing.
  if (editFirst && !RunWorldEventDialog(this, m_lpManager, &m_WorkEvent)) return;
  st.m_lpSelectedEvent = nullptr;
  Map().PlaceEvent(m_WorkEvent, x, y);
}

void cWorldMapWindow::PenTool(UINT message) {
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN) return;
  cWorldMapEditState& st = State();
  const cEditConfig& config = g_EditConfig;
  const int cx = m_nCursorX, cy = m_nCursorY;
  // One press records one undo step for the whole stroke, and the moves that follow add to it. In
  // event mode no step is recorded here when the event dialog is going to open first.
  if (message == WM_LBUTTONDOWN) {
    SetModified();
    if (ChipMode())
      RecordUndo();
    else if (!config.m_bEditEventBeforePlacing && !(config.m_bEditPlacedEvent && Map().HasEventAt(cx, cy)))
      RecordUndo();
  }
  // A move draws only during a stroke begun by a press in the view, with the button still down and
  // the mouse inside. The press itself needs no active stroke, since OnMessage begins the stroke
  // after this call.
  if (message == WM_MOUSEMOVE && (!m_Stroke.Active() || !m_Mouse.bLeftDown || !MouseInView())) return;
  static int s_nLastX = -1, s_nLastY = -1;
  if (!ChipMode()) {
    // Events are placed once a cell while the button is held.
    if (message == WM_MOUSEMOVE && cx == s_nLastX && cy == s_nLastY) return;
    // The last cell outlives the stroke, but only moves are compared with it, so a new press on
    // the same cell still places an event.
    s_nLastX = cx;
    s_nLastY = cy;
  }
  const int chipKinds = static_cast<int>(Map().m_vChips.size());
  // The pattern is cut off at the map's right and bottom edges: one 3 cells wide at column 98 of a
  // map 100 wide fills columns 98 and 99.
  for (int r = 0; r < st.m_nPatternHeight && r < kPatternRows && cy + r < Map().m_nHeight; ++r) {
    for (int c = 0; c < st.m_nPatternWidth && c < kPatternColumns && cx + c < Map().m_nWidth; ++c) {
      const int X = cx + c, Y = cy + r;
      if (ChipMode()) {
        const int kind = st.Pattern(r, c);
        // A kind outside the chip list leaves the cell as it is.
        if (kind >= 0 && kind < chipKinds) Map().ChipAt(X, Y) = kind;
        continue;
      }
      // With no template chosen there is nothing to place.
      if (st.m_nPaletteIndex == -1) continue;
      // With this option an occupied cell opens its event for editing instead of having it
      // replaced.
      if (config.m_bEditPlacedEvent && Map().FindEvent(X, Y)) {
        RunWorldEventDialog(this, m_lpManager, Map().FindEvent(X, Y));
        continue;
      }
      PlaceWorking(X, Y, config.m_bEditEventBeforePlacing != 0);
    }
  }
  RefreshPalette();
}

void cWorldMapWindow::CompletePick() {
  cWorldMapEditState& st = State();
  // The drag may run in any direction, so the smaller coordinate is the corner. From column 5 back
  // to column 2, left is 2 and the width is |2 - 5| + 1 = 4, both ends included.
  const int left = std::min(st.m_nPickStartX, m_nCursorX), top = std::min(st.m_nPickStartY, m_nCursorY);
  st.m_nPatternWidth = std::min(std::abs(m_nCursorX - st.m_nPickStartX) + 1, kPatternColumns);
  st.m_nPatternHeight = std::min(std::abs(m_nCursorY - st.m_nPickStartY) + 1, kPatternRows);
  for (int r = 0; r < st.m_nPatternHeight && top + r < Map().m_nHeight; ++r)
    for (int c = 0; c < st.m_nPatternWidth && left + c < Map().m_nWidth; ++c) st.Pattern(r, c) = Map().ChipAt(left + c, top + r);
  // Passing the same tool looks idle, but for tool 0 SetTool clears the pick flag, which turns the
  // cursor frame back to its normal colour.
  st.SetTool(st.m_nTool);
  st.m_bPickInProgress = 0;
}

void cWorldMapWindow::PickPattern(UINT message) {
  cWorldMapEditState& st = State();
  if (message == WM_RBUTTONDOWN) {
    st.m_nPickStartX = m_nCursorX;
    st.m_nPickStartY = m_nCursorY;
    st.m_bPickActive = 1;
    // The pattern will come from the map now, so no palette entry is marked as its source; the
    // refresh shows that at once.
    st.m_nPaletteIndex = -1;
    st.m_bPickInProgress = 1;
    RefreshPalette();
  } else if (message == WM_RBUTTONUP && st.m_bPickInProgress) {
    CompletePick();
  }
}

void cWorldMapWindow::OnTick() {
  if (!m_hWnd || !m_bInitialised) return;
  UpdateMouse(1, kMouseAll);
  const int width = std::min(m_nDrawWidth, kViewMaxWidth), height = std::min(m_nDrawHeight, kViewMaxHeight);
  const bool outside = m_Mouse.x < 0 || m_Mouse.x >= width || m_Mouse.y < 0 || m_Mouse.y >= height;
  // Asked at every tick: a click in chip mode or outside the view is not kept for later.
  const int rightClick = IsRightClick();
  if (rightClick && !ChipMode() && !outside) {
    // PreparePopup takes its cell from the cursor, so the cursor is brought up to date first.
    UpdateCursorCell();
    PreparePopup();
    PopupMenu(m_hPopup);
    return;
  }
  cWorldMapEditState& st = State();
  // Inside the view the window messages carry the pick. Capture is taken only for the left
  // button's stroke, so a right-button drag that has left the view is followed here by polling.
  if (!outside || !st.m_bPickInProgress) return;
  UpdateCursorCell();
  // A fresh right press outside the view gives the pick up and keeps the old pattern.
  if (m_Mouse.bRightPressed) {
    st.m_bPickInProgress = 0;
    st.SetTool(st.m_nTool);
  } else if (m_Mouse.bRightReleased) {
    // A release outside completes the pick at the edge cell to which UpdateCursorCell clamped the
    // mouse.
    CompletePick();
  } else if (m_Mouse.bRightDown) {
    // While the button is held outside, the view scrolls, so a pick can grow larger than the
    // visible part of the map.
    AutoScroll(&m_nScrollX, &m_nScrollY);
    ReadScrollPos();
  }
  OnPaint();
}

// ---------------------------------------------------------------------------------------------
// Layout, drawing and messages.

void cWorldMapWindow::ReadScrollPos() {
  // Positions count cells, not pixels; drawing multiplies them by kCell.
  m_nScrollX = m_HScroll.GetPos();
  m_nScrollY = m_VScroll.GetPos();
}

// Runs at start and at each WM_SIZE. The layout must be computed first, because the view control
// and the scroll pages take their size from it.
void cWorldMapWindow::LayoutView() {
  if (!m_hWnd) return;
  UpdateLayout();
  if (HWND view = GetDlgItem(m_hWnd, IDC_WM_VIEW)) MoveWindow(view, m_nDrawX, m_nDrawY, m_nDrawWidth, m_nDrawHeight, TRUE);
  m_HScroll.SetRange(0, std::max(0, Map().m_nWidth - 1), m_nDrawWidth / kCell);
  m_VScroll.SetRange(0, std::max(0, Map().m_nHeight - 1), m_nDrawHeight / kCell);
  ReadScrollPos();
}

// Builds the whole picture in the bitmap from back to front: colour, picture, chips, events, grid
// and selection. The finished view is then copied to the control in one go, so no half-drawn state
// is seen.
void cWorldMapWindow::OnPaint() {
  if (!m_bInitialised || !m_hWnd || !m_ViewBitmap.m_hDC) return;
  const cEdWorldMap& map = Map();
  const cWorldMapEditState& st = State();
  cDibBitmap& view = m_ViewBitmap;
  const int width = std::min(m_nDrawWidth, kViewMaxWidth), height = std::min(m_nDrawHeight, kViewMaxHeight);
  // The background colour, then the picture scrolled with the map.
  const RGBQUAD& back = g_GdiPalette[map.m_nBackColor & 0xff];
  view.Clear(RGB(back.rgbRed, back.rgbGreen, back.rgbBlue));
  const cDibBitmap& picture = g_EditorBitmaps.m_Bitmap[kBmpWorldBack];
  if (map.m_bBackPicture && picture.m_hDC)
    view.Blt(0, 0, width, height, &picture, m_nScrollX * kCell, m_nScrollY * kCell, 1);
  // The chips.
  const cDibBitmap& chips = g_EditorBitmaps.m_Bitmap[kBmpWorldMapChip];
  // The <= adds the cell cut by the edge: a view 200 pixels wide has 6 whole columns, and column
  // 6, from pixel 192, is partly visible.
  for (int row = 0; row <= height / kCell; ++row)
    for (int column = 0; column <= width / kCell; ++column) {
      const int x = m_nScrollX + column, y = m_nScrollY + row;
      if (x >= map.m_nWidth || y >= map.m_nHeight) continue;
      // A row takes 2 to the power of m_nPitchShift cells, which may be more than the map's width.
      // With a shift of 8, cell (3, 2) is at 2 * 256 + 3 = 515.
      const size_t cell = (static_cast<size_t>(y) << map.m_nPitchShift) + static_cast<size_t>(x);
      if (cell >= map.m_nnGrid.size()) continue;
      const int kind = map.m_nnGrid[cell];
      if (kind < 0 || static_cast<size_t>(kind) >= map.m_vChips.size()) continue;
      const int g = map.m_vChips[static_cast<size_t>(kind)].m_nGraphic;
      // The chip sheet has 5 pictures in a row: graphic 7 is in column 2 of row 1, at pixel (64,
      // 32).
      view.Blt(column * kCell, row * kCell, kCell, kCell, &chips, g % 5 * kCell, g / 5 * kCell, 0);
    }
  // The events: a small icon of the first page in the cell's top-right quarter.
  const cDibBitmap& events = g_EditorBitmaps.m_Bitmap[kBmpWorldEvent];
  view.SetPen(PS_SOLID, 1, RGB(255, 255, 0));
  for (const cEdWorldEvent& event : map.m_vEvents) {
    // The icon comes from the first page, so an event without pages has nothing to show.
    if (event.m_vPages.empty()) continue;
    const cEdWorldEventPage& page = event.m_vPages.front();
    const int px = (event.m_nX - m_nScrollX) * kCell, py = (event.m_nY - m_nScrollY) * kCell;
    if (px < -kCell || py < -kCell || px > width || py > height) continue;
    // The sheet's row is the page's graphic, and its column tells whether the page has a world
    // number: the second column for 0, the first otherwise.
    view.StretchBlt(px + 15, py + 1, 16, 16, &events, page.m_nWorld == 0 ? kCell : 0, page.m_nGraphic * kCell, kCell,
                    kCell, 1);
    view.FrameRect(px + 15, py + 1, 16, 16);
    if (page.m_nType == kWorldEventWorld && page.m_nWorld != 0) {
      char number[16];
      FormatInto(number, sizeof number, "%d", page.m_nWorld);
      // Over the icon, moved left as far as its width needs to end inside its own cell.
      const int shift = page.m_nWorld < 10 ? 4 : page.m_nWorld < 100 ? 0 : -8;
      // If the text is 24 pixels wide, world 100 starts at px + 7, since that is less than 32 - 24
      // = 8. A wider text moves further left, but not past the cell's left edge.
      const int x = std::max(px, std::min(px + 15 + shift, px + kCell - view.TextWidth(number)));
      view.DrawText(x, py + 1, number, RGB(255, 255, 255), TRANSPARENT);
    }
  }
  view.DrawGrid(0, 0, width, height, kCell, kCell, RGB(255, 255, 255));
  // The selection: the pattern at the cursor, or the rectangle being picked.
  view.SetPen(PS_SOLID, 2, st.m_bPickActive ? RGB(255, 0, 128) : RGB(128, 0, 255));
  if (st.m_bPickInProgress) {
    // The picked rectangle is held in map cells, so the scroll position is subtracted; its corner
    // may lie outside the view after scrolling.
    const int left = std::min(st.m_nPickStartX, m_nCursorX), top = std::min(st.m_nPickStartY, m_nCursorY);
    const int w = std::abs(m_nCursorX - st.m_nPickStartX) + 1, h = std::abs(m_nCursorY - st.m_nPickStartY) + 1;
    view.FrameRect((left - m_nScrollX) * kCell, (top - m_nScrollY) * kCell, w * kCell, h * kCell);
  } else {
    view.FrameRect(m_nCursorPixelX, m_nCursorPixelY, st.m_nPatternWidth * kCell, st.m_nPatternHeight * kCell);
  }
  if (HWND control = GetDlgItem(m_hWnd, IDC_WM_VIEW)) {
    if (HDC dc = GetDC(control)) {
      BitBlt(dc, 0, 0, width, height, view.m_hDC, 0, 0, SRCCOPY);
      ReleaseDC(control, dc);
    }
  }
  if (m_hStatusBar) {
    char text[64];
    FormatInto(text, sizeof text, "座標 (%d,%d)", m_nCursorX, m_nCursorY);
    SendMessageA(m_hStatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  }
}

LRESULT cWorldMapWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class goes first. Below, a case that breaks repaints the view and returns TRUE, while
  // one that returns early skips the repaint.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_DESTROY: {
      RECT r = {};
      GetWindowRect(hWnd, &r);
      // The corner is the window's but the size is the drawing area's, which is what the
      // constructor passes on to SetLayout when it reads them back.
      g_EditConfig.m_Pos[kPosWorldMapEditor].Set(r.left, r.top, m_nDrawWidth, m_nDrawHeight);
      SaveEditConfig();
      SafeDelete(m_pChipPalette);
      SafeDelete(m_pEventPalette);
      // The history and the pointer live in the program-wide state and would otherwise outlast the
      // window.
      State().ClearHistory();
      State().m_lpSelectedEvent = nullptr;
      if (g_pStageEditorWindow) g_pStageEditorWindow->OnWorldMapClosed();
      return TRUE;
    }
    case WM_SIZE:
      LayoutView();
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ReadScrollPos();
      break;
    case WM_CLOSE:
      if (ConfirmSave()) {
        // The file is loaded again before the window goes. After No this drops the changes; after
        // Yes it reads back what was just saved.
        Revert();
        DestroyWindow(hWnd);
      }
      return TRUE;
    case WM_KEYDOWN:
      if (wParam != VK_SPACE) return result;
      SetMode(ChipMode() ? kWorldMapEvents : kWorldMapChips);
      break;
    case WM_SYSCOMMAND:
      // The window cannot be minimised.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) return TRUE;
      // FALSE from a dialog procedure leaves the command to Windows, so moving, sizing and closing
      // go on as usual.
      return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // A press outside the view edits nothing.
      if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) &&
          !cViewStroke::Contains(lParam, m_nDrawX, m_nDrawY, ViewWidth(), ViewHeight()))
        break;
      // The edit comes before the stroke begins or ends, so the button messages are handled by the
      // tool first.
      OnMouse(message);
      if (message == WM_LBUTTONDOWN) m_Stroke.Begin(hWnd);
      if (message == WM_LBUTTONUP) m_Stroke.End();
      break;
    case WM_CAPTURECHANGED:
      // The stroke has to hear of a change of capture; no repaint is needed for it.
      m_Stroke.OnCaptureChanged(reinterpret_cast<HWND>(lParam));
      return result;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!item || item->CtlID != IDC_WM_VIEW) return result;
      // Copied from the finished bitmap, so uncovering the view costs no new drawing of the map.
      BitBlt(item->hDC, 0, 0, item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top,
             m_ViewBitmap.m_hDC, 0, 0, SRCCOPY);
      return TRUE;
    }
    case WM_COMMAND:
      break;
    default:
      return result;
  }
  // The window may have gone while the message was handled, so the handle is tested again.
  if (m_hWnd) OnPaint();
  return TRUE;
}

// ---------------------------------------------------------------------------------------------

int OpenWorldMapWindow(cWindow* parent, cModelessManager* manager) {
  // An old window goes first, so that there is one map window and one owner of g_pWorldMapWindow.
  DeleteWorldMapWindow();
  // Done before the window is created, because its start-up reads the mode and the history for the
  // menus and buttons.
  g_WorldMapEditState.Reset(g_WorldMap);
  if (manager) {
    // The other modeless windows are hidden and disabled before the new one exists, so it is not
    // caught by these calls.
    manager->ShowAll(0);
    manager->EnableAll(0);
  }
  g_nActiveEditorKind = 1;
  cWorldMapWindow* window = new (std::nothrow) cWorldMapWindow(IDD_WORLD_MAP, parent, 1, manager);
  if (!window) {
    OutOfMemoryClose();
    return 0;
  }
  window->CreateModeless(0, 1);
  return window->m_hWnd != nullptr;
}

void DeleteWorldMapWindow() {
  cWorldMapWindow* window = g_pWorldMapWindow;
  // Cleared before the delete, so StaticProc forwards nothing while the object is being destroyed.
  // If the window is still open then, the WM_DESTROY case does not run: no position is saved and
  // OnWorldMapClosed is not called.
  g_pWorldMapWindow = nullptr;
  delete window;
}
