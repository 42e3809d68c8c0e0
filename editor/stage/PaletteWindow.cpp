/*
 * Shows one palette as a scrolling grid of 32-pixel icons, eight to a row, and turns clicks and
 * menu commands into operations of cPaletteEntries. Up to six windows exist at once, each
 * registered in g_pPaletteWindow under its palette and record kind, which is how messages find
 * their window and how one window repaints its twin or updates the toolbars of all. Selection,
 * copy state and tool modes are shared through g_StageDocument. A command changes the list first,
 * then fixes inheritance and validity, then the layout, and finally repaints the stage editor and
 * may pick the pen again. Drawing goes to an off-screen bitmap that OnPaint copies to the window.
 */
#include "editor/stage/PaletteWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <string>

#include "editor/framework/RecordIcons.h"
#include "editor/framework/SafeDelete.h"
#include "editor/framework/ValueInputDialog.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/DataMoveDialog.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/Text.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "resources/EditorIds.h"
#include "resources/PaletteToolsIds.h"

cPaletteWindow* g_pPaletteWindow[6] = {};

namespace {

constexpr int kCell = 32;
constexpr int kColumns = 8;
constexpr int kAreaWidth = kColumns * kCell;  // 256
// The off-screen bitmap is created for this many rows, so the window must not show more.
constexpr int kMaxRowsDrawn = 30;             // 960 pixels
// The position in this array is the pen mode, and likewise for the right-click modes below;
// OnCommand and the Sync functions both depend on the order.
constexpr int kPenIds[] = {IDM_PEN_NORMAL, IDM_PEN_LINE, IDM_PEN_RECT, IDM_PEN_FILL, IDM_PEN_PARAMETER};
constexpr int kRightClickIds[] = {IDM_RIGHT_CLICK_EDIT, IDM_RIGHT_CLICK_MENU};

const char* const kCaptions[6] = {"[コモン]ブロックパレット",   "[コモン]キャラパレット",   "[コモン]アイテムパレット",
                                  "[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"};

// Common palettes take slots 0 to 2 and stage palettes 3 to 5, so stage items are 1 * 3 + 2 = 5.
// The captions above follow the same order.
int SlotOf(int paletteKind, int recordKind) { return paletteKind * 3 + recordKind; }

// A dialog procedure is a plain function without an object, so each slot gets an instance of its
// own that looks its window up. Messages that come while the slot is empty are left to the default
// handling.
template <int Slot>
INT_PTR CALLBACK SlotProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  cPaletteWindow* window = g_pPaletteWindow[Slot];
  return window ? window->OnMessage(hWnd, message, wParam, lParam) : FALSE;
}

// The entry's name and its icon, by record kind.
std::string EntryName(int paletteKind, int recordKind, int i) {
  // The index must name an existing entry, since at() throws otherwise; OnPaint checks it before
  // asking for a name.
  const bool stage = paletteKind == kStagePalette;
  const size_t at = static_cast<size_t>(i);
  switch (recordKind) {
    case 0:
      return (stage ? g_Stage.m_vPaletteBlock : g_CommonPalette.m_vBlock).at(at).m_strName;
    case 1:
      return (stage ? g_Stage.m_vPaletteChara : g_CommonPalette.m_vChara).at(at).m_strName;
    default:
      return (stage ? g_Stage.m_vPaletteItem : g_CommonPalette.m_vItem).at(at).m_strName;
  }
}

void DrawEntry(cDibBitmap* bitmap, int x, int y, int paletteKind, int recordKind, int i) {
  // The index is not checked here: OnPaint stops at the entry count. That count is 0 for a record
  // kind outside 0..2, so the default case is reached only for items.
  const bool stage = paletteKind == kStagePalette;
  const size_t at = static_cast<size_t>(i);
  switch (recordKind) {
    case 0:
      DrawBlockIcon(bitmap, x, y, &(stage ? g_Stage.m_vPaletteBlock : g_CommonPalette.m_vBlock)[at], 0);
      break;
    case 1:
      DrawCharaIcon(bitmap, x, y, &(stage ? g_Stage.m_vPaletteChara : g_CommonPalette.m_vChara)[at], 0);
      break;
    default:
      DrawItemIcon(bitmap, x, y, &(stage ? g_Stage.m_vPaletteItem : g_CommonPalette.m_vItem)[at], 0);
      break;
  }
}

void Frame(HDC dc, int x, int y, int style, int width) {
  HPEN pen = CreatePen(style, width, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The hollow brush keeps the icon inside the frame visible. Both old objects are selected back
  // before the pen is deleted, because a pen still selected into a device context cannot be
  // deleted.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, x + 1, y + 1, x + kCell, y + kCell);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

WNDPROC PaletteWindowProc(int slot) {
  static const DLGPROC procs[6] = {&SlotProc<0>, &SlotProc<1>, &SlotProc<2>, &SlotProc<3>, &SlotProc<4>, &SlotProc<5>};
  // The base class stores a WNDPROC, hence the cast; the functions keep the return convention of
  // dialog procedures.
  return slot >= 0 && slot < 6 ? reinterpret_cast<WNDPROC>(procs[slot]) : nullptr;
}

cPaletteWindow::cPaletteWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager,
                               int paletteKind, int recordKind)
    : cDialog(templateId, parent, modeless, manager),
      m_nPaletteKind(paletteKind),
      m_nRecordKind(recordKind),
      m_Entries(paletteKind, recordKind),
      m_nPlacement(kPosCommonBlocks + recordKind * 2 + paletteKind) {
  // The slot groups by palette kind, while the stored placement interleaves the two kinds: stage
  // blocks use slot 3 but placement kPosCommonBlocks + 1. The two numbers must not be exchanged.
  const int slot = SlotOf(paletteKind, recordKind);
  g_pPaletteWindow[slot] = this;
  m_lpStaticProc = PaletteWindowProc(slot);
  const cEdWindowPos& pos = g_EditConfig.m_Pos[m_nPlacement];
  // Without a placement the window opens as tall as its rows (at most 30), so that the stage
  // palette placed under its twin stays on the screen.
  int height = std::min(kMaxRowsDrawn, cPaletteEntries::Rows(m_Entries.EntryCount())) * kCell;
  // A stored height is held between one row and the 960 pixels of the bitmap; the stored width is
  // not used.
  if (pos.m_bValid) height = std::clamp(pos.m_nHeight, kCell, kMaxRowsDrawn * kCell);
  // Initial, smallest and largest width are all 256, so only the height can be changed by the
  // user.
  SetLayout(kAreaWidth, height, kAreaWidth, kCell, kAreaWidth, kMaxRowsDrawn * kCell,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 1, 1, kStatusBarInArea, 0, kScrollVertical);
  if (pos.m_bValid) {
    m_nInitX = pos.m_nX;
    m_nInitY = pos.m_nY;
  } else if (g_pStageEditorWindow && g_pStageEditorWindow->m_hWnd) {
    // Beside the stage editor; a stage palette under its common twin.
    RECT editor = {};
    GetWindowRect(g_pStageEditorWindow->m_hWnd, &editor);
    m_nInitX = editor.left + g_pStageEditorWindow->ClientWidth() + 8;
    m_nInitY = editor.top + 8;
    // The twin is found only when the common palette was created first; otherwise the stage
    // palette opens at the top beside the editor.
    const cPaletteWindow* twin = g_pPaletteWindow[SlotOf(kCommonPalette, recordKind)];
    if (paletteKind == kStagePalette && twin && twin->m_hWnd) {
      RECT r = {};
      GetWindowRect(twin->m_hWnd, &r);
      m_nInitY = editor.top + (r.bottom - r.top) + 8;
    }
  }
  m_Bitmap.Create(kAreaWidth, kMaxRowsDrawn * kCell, 32, 0);
}

cPaletteWindow::~cPaletteWindow() {
  // The window goes first, while the slot still points here: WM_DESTROY then reaches OnMessage,
  // which stores the placement.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  // This menu bar is never attached to a window, so it has to be destroyed by hand; the popup
  // taken from it with GetSubMenu goes with it.
  if (m_hEntryMenuBar) DestroyMenu(m_hEntryMenuBar);
  if (m_pDataWindow) {
    cModelessSheet* held = m_pDataWindow;
    // The member is cleared before the delete, so code that runs during the deletion and looks at
    // it finds no window.
    m_pDataWindow = nullptr;
    delete held;
  }
  const int slot = SlotOf(m_nPaletteKind, m_nRecordKind);
  // The slot is cleared only if it is still this window's, so a newer window registered there
  // stays reachable.
  if (g_pPaletteWindow[slot] == this) g_pPaletteWindow[slot] = nullptr;
}

void cPaletteWindow::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, kCaptions[SlotOf(m_nPaletteKind, m_nRecordKind)]);
  m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, "DLG_PLT", m_hWnd,
                                     IDC_PALETTE_STATUSBAR);
  SetMenu(m_hWnd, LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDM_PALETTE)));
  m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, 0,
                               m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PALETTE_TOOLBAR)), m_hInstance,
                               nullptr);
  const TOOLBUTTON pens[] = {
      MakeToolButton(0, IDM_PEN_NORMAL, TBSTYLE_CHECKGROUP, "普通"),
      MakeToolButton(1, IDM_PEN_LINE, TBSTYLE_CHECKGROUP, "直線"),
      MakeToolButton(2, IDM_PEN_RECT, TBSTYLE_CHECKGROUP, "矩形"),
      MakeToolButton(3, IDM_PEN_FILL, TBSTYLE_CHECKGROUP, "塗り潰し"),
      MakeToolButton(4, IDM_PEN_PARAMETER, TBSTYLE_CHECKGROUP, "パラメーターの編集"),
  };
  const TOOLBUTTON separator[] = {MakeToolButton(0, 0, TBSTYLE_SEP, "")};
  const TOOLBUTTON rightClick[] = {
      MakeToolButton(0, IDM_RIGHT_CLICK_EDIT, TBSTYLE_CHECKGROUP, "右クリックでパレットデータの編集"),
      MakeToolButton(1, IDM_RIGHT_CLICK_MENU, TBSTYLE_CHECKGROUP, "右クリックでメニュー"),
  };
  AddToolButtonsFromFile(pens, 5, "e_bmp\\ToolBar_Pen.bmp");
  AddToolButtons(separator, 1);
  AddToolButtonsFromFile(rightClick, 2, "e_bmp\\ToolBar_PltEdit.bmp");
  SyncPenButtons(g_StageDocument.m_nPenMode);
  SyncRightClickButtons(g_StageDocument.m_nRightClickMode);
  // The toolbar and the status bar exist by now; their heights are part of the height limit that
  // Relayout works out. The area control is then moved to the space left between them.
  Relayout();
  UpdateLayout();
  if (HWND area = GetDlgItem(m_hWnd, IDC_PALETTE_AREA)) MoveWindow(area, 0, m_nDrawY, m_nDrawWidth, m_nDrawHeight, TRUE);
  AddAccelerator(m_hWnd, IDA_STAGE_EDITOR);
  RefreshCtrls(0);
  m_hEntryMenuBar = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDM_PALETTE_ENTRY));
  m_hEntryMenu = m_hEntryMenuBar ? GetSubMenu(m_hEntryMenuBar, 0) : nullptr;
  // Set last: messages sent while the window is being built neither paint nor read the mouse.
  m_bInitialised = 1;
}

// ---------------------------------------------------------------------------------------------
// Layout.

void cPaletteWindow::FitHeight() {
  // The limit is the height that shows every row plus both bars, so 20 entries give 3 rows and 96
  // pixels of grid. It is cut to the bottom of the work area so that a long palette still fits the
  // screen.
  const int rows = cPaletteEntries::Rows(EntryCount());
  int maxHeight = rows * kCell + ToolbarOffset() + g_nStatusBarHeight;
  RECT work = {};
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && work.bottom > 0)
    maxHeight = std::min(maxHeight, static_cast<int>(work.bottom));
  m_MaxTrack.cy = maxHeight;
  if (!m_hWnd) return;
  RECT r = {};
  GetWindowRect(m_hWnd, &r);
  // A window whose top lies above the screen would have its title bar out of reach, so it is
  // brought down to 8.
  if (r.top < 0) SetWindowPos(m_hWnd, nullptr, r.left, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void cPaletteWindow::Relayout() {
  FitHeight();
  if (!m_hWnd) return;
  // The window placed again, so that its height keeps within the new limit.
  RECT r = {};
  GetWindowRect(m_hWnd, &r);
  // The limit counts the client area only; the difference between window and client height
  // (caption, menu, border) is added before the two are compared. The window can only shrink here:
  // when 17 entries become 16 the limit falls by one row of 32 pixels, but more rows do not make
  // it taller.
  const int frame = (r.bottom - r.top) - ClientHeight();
  const int height = std::min(static_cast<int>(r.bottom - r.top), static_cast<int>(m_MaxTrack.cy) + frame);
  SetWindowPos(m_hWnd, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateLayout();
  const int rows = cPaletteEntries::Rows(EntryCount());
  // The scroll bar works in rows, not pixels: its positions are row numbers and its page is the
  // number of whole rows in view.
  m_VScroll.SetRange(0, rows - 1, m_nDrawHeight / kCell);
}

// ---------------------------------------------------------------------------------------------
// Toolbar states.

void cPaletteWindow::SyncPenButtons(int mode) {
  if (!m_hToolbar) return;
  // TB_SETSTATE replaces the whole state, so the enabled flag has to be sent along each time. A
  // mode outside 0..4 leaves all five buttons unchecked.
  for (int i = 0; i < 5; ++i)
    SendMessageA(m_hToolbar, TB_SETSTATE, kPenIds[i], MAKELONG(TBSTATE_ENABLED | (i == mode ? TBSTATE_CHECKED : 0), 0));
}

void cPaletteWindow::SyncRightClickButtons(int mode) {
  if (!m_hToolbar) return;
  for (int i = 0; i < 2; ++i)
    SendMessageA(m_hToolbar, TB_SETSTATE, kRightClickIds[i],
                 MAKELONG(TBSTATE_ENABLED | (i == mode ? TBSTATE_CHECKED : 0), 0));
}

// ---------------------------------------------------------------------------------------------
// Entries and the mouse.

int cPaletteWindow::EntryAtMouse() const { return m_Mouse.x / kCell + (m_Mouse.y / kCell + m_nTopRow) * kColumns; }

bool cPaletteWindow::MouseOnEntries() const {
  return m_Mouse.x >= 0 && m_Mouse.x < m_nDrawWidth && m_Mouse.y >= 0 && m_Mouse.y < m_nDrawHeight;
}

void cPaletteWindow::SelectAtMouse() {
  // Division rounds toward zero, so x = -5 would count as column 0; negative positions are
  // therefore refused before EntryAtMouse divides. At (70, 40) with top row 2 the entry is 70 / 32
  // + (40 / 32 + 2) * 8 = 2 + 24 = 26.
  if (m_Mouse.x < 0 || m_Mouse.y < 0) return;
  m_Entries.Select(EntryAtMouse());
  RepaintTwin();
}

bool cPaletteWindow::SelectionHere() const { return g_StageDocument.m_nSelectPalette == m_nPaletteKind; }

void cPaletteWindow::RepaintTwin() {
  // The selection is one for both palette kinds: a pick here takes the frame from the twin.
  const int other = m_nPaletteKind == kCommonPalette ? kStagePalette : kCommonPalette;
  if (cPaletteWindow* twin = g_pPaletteWindow[SlotOf(other, m_nRecordKind)]) twin->OnPaint();
}

void cPaletteWindow::OpenDataWindow(int index) {
  if (index < 0 || index >= EntryCount()) return;
  cStageDocument& doc = g_StageDocument;
  // Selecting also loads the pen and makes this the selected palette, so the frame has to leave
  // the twin.
  m_Entries.Select(index);
  RepaintTwin();
  doc.m_nDataWindowMode = m_nPaletteKind == kCommonPalette ? 2 : 1;
  doc.m_nSelectEntry = index;
  // The palette's own layer: nothing to switch back when the window closes.
  doc.m_nRestoreLayer = doc.m_nEditLayer;
  const bool common = m_nPaletteKind == kCommonPalette;
  // The data window works on the palette record through this pointer. It leads into the vector, so
  // it does not survive an insertion, deletion or resize of that list.
  switch (m_nRecordKind) {
    case 0:
      doc.m_pEditBlock = &CheckedAt(common ? g_CommonPalette.m_vBlock : g_Stage.m_vPaletteBlock, index);
      break;
    case 1:
      doc.m_pEditChara = &CheckedAt(common ? g_CommonPalette.m_vChara : g_Stage.m_vPaletteChara, index);
      break;
    case 2:
      doc.m_pEditItem = &CheckedAt(common ? g_CommonPalette.m_vItem : g_Stage.m_vPaletteItem, index);
      break;
    default:
      return;
  }
  cStageEditorWindow::OpenDataWindowOfKind(m_nRecordKind, this, &m_pDataWindow);
}

void cPaletteWindow::OnLButtonDown(WPARAM, LPARAM) {
  SelectAtMouse();
  OnPaint();
}

void cPaletteWindow::OnRButtonDown(WPARAM, LPARAM) {
  cStageDocument& doc = g_StageDocument;
  if (doc.m_nRightClickMode == 0) {
    // Entry 0 is never opened by the right button.
    const int i = EntryAtMouse();
    if (i != 0) {
      OpenDataWindow(i);
      doc.m_bStageModified = 1;
    }
  } else if (m_nPaletteKind == kCommonPalette) {
    doc.m_bCommonPaletteModified = 1;
  } else {
    doc.m_bStageModified = 1;
  }
  OnPaint();
}

void cPaletteWindow::PrepareEntryMenu(int i) {
  if (!m_hEntryMenu) return;
  const cStageDocument& doc = g_StageDocument;
  auto set = [&](UINT id, bool enabled) { EnableMenuItem(m_hEntryMenu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  const bool valid = doc.m_bCopyValid != 0;
  for (UINT id : {IDM_ENTRY_PASTE, IDM_ENTRY_INSERT_COPIED, IDM_ENTRY_APPEND_COPIED}) set(id, valid);
  // Entry 0 is protected: only the two append commands stay available on it, and appending a copy
  // still needs a valid buffer.
  if (i == 0) {
    for (UINT id : {IDM_ENTRY_EDIT, IDM_ENTRY_CUT, IDM_ENTRY_COPY, IDM_ENTRY_PASTE, IDM_ENTRY_INSERT_COPIED, IDM_ENTRY_NEW,
                    IDM_ENTRY_DELETE})
      set(id, false);
  } else {
    for (UINT id : {IDM_ENTRY_EDIT, IDM_ENTRY_CUT, IDM_ENTRY_COPY, IDM_ENTRY_NEW, IDM_ENTRY_DELETE}) set(id, true);
    // A cut entry can be inserted or appended, which moves it, but not pasted over another;
    // OnCommand refuses the same case.
    if (valid) set(IDM_ENTRY_PASTE, !doc.m_bCopyCut);
  }
  set(IDM_ENTRY_APPEND_NEW, true);
}

// ---------------------------------------------------------------------------------------------
// Commands.

void cPaletteWindow::RepaintStageEditor() {
  if (g_pStageEditorWindow) g_pStageEditorWindow->OnPaint();
}

void cPaletteWindow::FinishEntryOperation(bool pick) {
  // The pen is not picked inside Finish but at the end, after layout and repaint. The append
  // commands pass false because the selected entry keeps its index and the pen need not change.
  m_Entries.Finish(false);
  Relayout();
  RepaintStageEditor();
  if (pick) PickEntry();
}

namespace {
std::function<int(cPaletteWindow&)>& DataMoveDialog() {
  // A static inside a function is built on first use, so SetDataMoveDialog works even when called
  // during the start-up of another source file.
  static std::function<int(cPaletteWindow&)> run;
  return run;
}
}  // namespace

void cPaletteWindow::SetDataMoveDialog(std::function<int(cPaletteWindow&)> run) { DataMoveDialog() = std::move(run); }

void cPaletteWindow::MoveData() {
  // Until a function has been set with SetDataMoveDialog, the command does nothing.
  if (!DataMoveDialog()) return;
  if (m_nRecordKind == 0) g_Stage.RefreshBlockInherit();
  if (m_nRecordKind == 1) g_Stage.RefreshCharaInherit();
  if (m_nRecordKind == 2) g_Stage.RefreshItemInherit();
  DataMoveDialog()(*this);
  // Whatever the result: references past the end of a list are reset.
  g_Stage.ValidateAll(1);
  g_CommonPalette.ValidateAll(1);
  Relayout();
  RepaintStageEditor();
  PickEntry();
}

void cPaletteWindow::ApplyEntryCount(int count) {
  // SetEntryCount already refreshes, validates and picks the pen, so only the layout and the
  // editor's picture remain.
  m_Entries.SetEntryCount(count);
  Relayout();
  RepaintStageEditor();
}

void cPaletteWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  cStageDocument& doc = g_StageDocument;
  const int id = LOWORD(wParam);
  // Taken before the switch, because the operations below may change the selection while they run.
  const int selected = doc.m_nSelectEntry;
  switch (id) {
    case IDM_NEW_STAGE_KEY:
    case IDM_OPEN_STAGE_KEY:
    case IDM_SAVE_STAGE_KEY:
    case IDM_TEST_PLAY_KEY:
    case IDM_REDO_KEY:
    case IDM_UNDO_KEY:
    case IDM_TEST_PLAY_GAME_KEY:
      // These shortcuts belong to the stage editor; they are passed on so that they work while a
      // palette has the focus.
      if (g_pStageEditorWindow && g_pStageEditorWindow->m_hWnd)
        SendMessageA(g_pStageEditorWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
      return;
    case IDM_PEN_NORMAL:
    case IDM_PEN_LINE:
    case IDM_PEN_RECT:
    case IDM_PEN_FILL:
    case IDM_PEN_PARAMETER: {
      // The position of the command in kPenIds is the mode. All open palettes are updated, since
      // the mode is shared and each has its own toolbar.
      const int mode = static_cast<int>(std::find(std::begin(kPenIds), std::end(kPenIds), id) - std::begin(kPenIds));
      doc.SetPenMode(mode);
      for (cPaletteWindow* window : g_pPaletteWindow)
        if (window) window->SyncPenButtons(mode);
      return;
    }
    case IDM_RIGHT_CLICK_EDIT:
    case IDM_RIGHT_CLICK_MENU: {
      const int mode = id == IDM_RIGHT_CLICK_EDIT ? 0 : 1;
      doc.SetRightClickMode(mode);
      for (cPaletteWindow* window : g_pPaletteWindow)
        if (window) window->SyncRightClickButtons(mode);
      return;
    }
    case IDM_ENTRY_COUNT: {
      // The other windows are disabled around the input and enabled again whether it was confirmed
      // or cancelled; an early return in between would leave them locked.
      if (m_lpManager) m_lpManager->EnableAll(0);
      // Entry 0 is left out of the number shown: a list of 11 entries appears as 10, and
      // SetEntryCount adds the one back.
      int value = EntryCount() - 1;
      RECT r = {};
      GetWindowRect(m_hWnd, &r);
      const int ok = InputValueAt(this, m_lpManager, &value, 1, 999, "データ数", r.left, r.top);
      if (m_lpManager) m_lpManager->EnableAll(1);
      if (ok) ApplyEntryCount(value);
      return;
    }
    case IDM_DATA_MOVE:
      MoveData();
      return;
    case IDM_ENTRY_EDIT:
      OpenDataWindow(selected);
      g_Stage.ValidateAll(1);
      g_CommonPalette.ValidateAll(1);
      doc.ResetSelection();
      RepaintStageEditor();
      return;
    case IDM_ENTRY_CUT:
    case IDM_ENTRY_COPY:
      // A cut removes nothing yet. The record is only copied and its place remembered;
      // InsertCopied deletes the original once the copy has its new place.
      m_Entries.CopyToBuffer(selected);
      doc.m_bCopyValid = 1;
      doc.m_bCopyCut = id == IDM_ENTRY_CUT ? 1 : 0;
      doc.m_nCopySource = selected;
      doc.m_nCopyPalette = doc.m_nSelectPalette;
      return;
    case IDM_ENTRY_PASTE:
      if (!doc.m_bCopyValid || doc.m_bCopyCut) return;
      m_Entries.PasteEntry(selected);
      FinishEntryOperation(true);
      return;
    case IDM_ENTRY_DELETE:
      m_Entries.DeleteEntry(selected);
      FinishEntryOperation(true);
      return;
    case IDM_ENTRY_NEW:
      m_Entries.InsertNewEntry(selected);
      FinishEntryOperation(true);
      return;
    case IDM_ENTRY_INSERT_COPIED:
      if (!doc.m_bCopyValid) return;
      m_Entries.InsertCopied(selected);
      FinishEntryOperation(true);
      return;
    case IDM_ENTRY_APPEND_COPIED:
      if (!doc.m_bCopyValid) return;
      // 999 is the largest count the input accepts, so the last entry has at most that index. On a
      // shorter list 999 lies past the end and the entry is appended.
      m_Entries.InsertCopied(999);
      FinishEntryOperation(false);
      return;
    case IDM_ENTRY_APPEND_NEW:
      m_Entries.InsertNewEntry(999);
      FinishEntryOperation(false);
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing and messages.

void cPaletteWindow::OnPaint() {
  if (!m_bInitialised || !m_hWnd) return;
  HWND area = GetDlgItem(m_hWnd, IDC_PALETTE_AREA);
  if (!area || !m_Bitmap.m_hDC) return;
  const cStageDocument& doc = g_StageDocument;
  RECT all = {0, 0, kAreaWidth, kMaxRowsDrawn * kCell};
  FillRect(m_Bitmap.m_hDC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const int count = EntryCount();
  for (int r = 0; r < kMaxRowsDrawn; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int n = (m_nTopRow + r) * kColumns + c;
      // This break leaves only the current row; the later rows then stop at their first column.
      if (n >= count) break;
      DrawEntry(&m_Bitmap, c * kCell, r * kCell, m_nPaletteKind, m_nRecordKind, n);
    }
  auto cellOf = [&](int n, int* x, int* y) {
    *x = n % kColumns * kCell;
    *y = (n / kColumns - m_nTopRow) * kCell;
  };
  int x = 0, y = 0;
  if (SelectionHere() && doc.m_nSelectEntry != -1) {
    // A scrolled-out entry gets a position outside the view: entry 3 with top row 2 lands at y =
    // (0 - 2) * 32 = -64, and GDI clips the frame away.
    cellOf(doc.m_nSelectEntry, &x, &y);
    Frame(m_Bitmap.m_hDC, x, y, PS_SOLID, 2);
  }
  if (doc.m_bCopyValid && doc.m_nCopyPalette == m_nPaletteKind) {
    cellOf(doc.m_nCopySource, &x, &y);
    // Dotted pens exist only at width 1; a wider one would be drawn solid.
    Frame(m_Bitmap.m_hDC, x, y, PS_DOT, 1);
  }
  if (HDC dc = GetDC(area)) {
    BitBlt(dc, 0, 0, m_nDrawWidth, m_nDrawHeight, m_Bitmap.m_hDC, 0, 0, SRCCOPY);
    ReleaseDC(area, dc);
  }
  // The text stays empty when the selection belongs to the twin, and sending it then clears the
  // old name from the status bar.
  std::string text;
  if (SelectionHere() && doc.m_nSelectEntry >= 0 && doc.m_nSelectEntry < count)
    FormatString(text, "%d : %s", doc.m_nSelectEntry, EntryName(m_nPaletteKind, m_nRecordKind, doc.m_nSelectEntry).c_str());
  if (m_hStatusBar) SendMessageA(m_hStatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT cPaletteWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles the message first, so the handlers above have run before the mouse and
  // repaint steps below.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  LRESULT handled = result;
  // A right click completed in the window opens the entry menu in right-click mode 1 when it
  // ends on the entries (not on the toolbar or the bars). The buttons are read wherever the
  // cursor is, so that a press made before the window appeared (outside it) keeps the right
  // click from arming until that button is up.
  if (m_bInitialised) UpdateMouse(1, kMouseButtons);
  if (m_bInitialised && IsRightClick() && g_StageDocument.m_nRightClickMode == 1 && MouseOnEntries()) {
    SelectAtMouse();
    OnPaint();
    // The menu commands act on the shared selection, which SelectAtMouse has just set to this
    // entry. A click on an empty cell past the last entry leaves the selection alone and opens no
    // menu.
    const int i = EntryAtMouse();
    if (i >= 0 && i < EntryCount()) {
      PrepareEntryMenu(i);
      PopupMenu(m_hEntryMenu);
    }
    handled = 1;
  }
  switch (message) {
    case WM_KEYDOWN: {
      HWND editor = g_pStageEditorWindow ? g_pStageEditorWindow->m_hWnd : nullptr;
      if (editor && wParam == VK_SPACE) SendMessageA(editor, WM_KEYDOWN, VK_SPACE, 0);
      if (editor && wParam == VK_F5) SendMessageA(editor, WM_COMMAND, MAKEWPARAM(IDM_TEST_PLAY_KEY, 0), 0);
      if (editor && wParam == VK_F7) SendMessageA(editor, WM_COMMAND, MAKEWPARAM(IDM_TEST_PLAY_GAME_KEY, 0), 0);
      handled = 1;
      break;
    }
    case WM_CLOSE:
      // The window stays; the stage editor's View menu shows and hides it.
      return TRUE;
    case WM_SIZE: {
      UpdateLayout();
      if (HWND area = GetDlgItem(hWnd, IDC_PALETTE_AREA)) MoveWindow(area, 0, m_nDrawY, m_nDrawWidth, m_nDrawHeight, TRUE);
      // Growing the window or losing rows can leave empty space below the last row. With 20 rows
      // and room for 10, a top row of 12 is pulled back to 20 - 10 = 10, because the bars count in
      // both heights and cancel out.
      if (m_nTopRow * kCell + ClientHeight() >= m_MaxTrack.cy) {
        const int top = (m_MaxTrack.cy - ClientHeight()) / kCell;
        m_nTopRow = top > 0 ? top : 0;
      }
      if (m_VScroll.m_hWnd) m_VScroll.SetPage(m_nDrawHeight / kCell);
      handled = 1;
      break;
    }
    case WM_VSCROLL:
      m_nTopRow = m_VScroll.GetPos();
      handled = 1;
      break;
    case WM_DESTROY: {
      RECT r = {};
      GetWindowRect(hWnd, &r);
      // The size stored is that of the grid without bars and frame, which is what the constructor
      // passes to SetLayout when the window is next made.
      g_EditConfig.m_Pos[m_nPlacement].Set(r.left, r.top, m_nDrawWidth, m_nDrawHeight);
      SaveEditConfig();
      handled = 1;
      break;
    }
    default:
      break;
  }
  // 0 lets the dialog manager do its default handling. Every handled message ends in a repaint,
  // except WM_DESTROY, when the window is going away.
  if (!handled) return 0;
  if (message != WM_DESTROY) OnPaint();
  return 1;
}

int RunDataMoveDialog(cPaletteWindow& window) {
  const int stagePalette = window.m_nPaletteKind == kStagePalette ? 1 : 0;
  // The dialog is given pointers to the common lists, not copies, so whatever it moves changes the
  // palette directly; MoveData validates afterwards for that reason.
  const cPaletteLists lists =
      stagePalette ? g_Stage.PaletteLists()
                   : cPaletteLists{&g_CommonPalette.m_vBlock, &g_CommonPalette.m_vChara, &g_CommonPalette.m_vItem};
  RECT r = {};
  if (window.m_hWnd) GetWindowRect(window.m_hWnd, &r);
  // Only one such dialog exists at a time, held in a global pointer, so a leftover one is deleted
  // before the new one is made.
  SafeDelete(&g_pDataMoveDialog);
  g_pDataMoveDialog = new (std::nothrow) cDataMoveDialog(IDD_DATA_MOVE, &window, window.m_lpManager, lists,
                                                         stagePalette, window.m_nRecordKind, r.left, r.top);
  if (!g_pDataMoveDialog) {
    OutOfMemoryClose();
    return 0;
  }
  // The result is kept in a local because the dialog is deleted before the function returns.
  const int result = g_pDataMoveDialog->DoModal(kModalDisableOthers);
  SafeDelete(&g_pDataMoveDialog);
  return result;
}
