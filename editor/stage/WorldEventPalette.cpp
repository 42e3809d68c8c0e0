/*
 * Lists the world map's event templates and makes the selected one the pen of the map editor.
 * OnCommand lets the list change g_WorldMap.m_vTemplates; Update then copies the selected
 * template, its index and a pattern size into g_WorldMapEditState, so it must follow a change of
 * the list or the selection. EditSelected opens the world event dialog on a template in place. The
 * three check boxes write to g_EditConfig, which is saved together with the window's position when
 * the window is destroyed.
 */
#include "editor/stage/WorldEventPalette.h"

#include "editor/framework/ValueInputDialog.h"
#include "editor/framework/WorldEventLists.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/WorldEventDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "foundation/ModelessManager.h"
#include "resources/WorldMapIds.h"

cWorldEventPalette* g_pWorldEventPalette = nullptr;

namespace {
// The slot the list's item dialog runs in.
cWorldEventDialog* s_pEventDialog = nullptr;
}  // namespace

cWorldEventPalette::cWorldEventPalette(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  g_pWorldEventPalette = this;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&cWorldEventPalette::StaticProc);
  const cEdWindowPos& pos = g_EditConfig.m_Pos[kPosWorldEventPalette];
  if (pos.m_bValid) {
    m_nInitX = pos.m_nX;
    m_nInitY = pos.m_nY;
  } else if (parent && parent->m_hWnd) {
    // Beside the world map window.
    RECT r = {};
    GetWindowRect(parent->m_hWnd, &r);
    m_nInitX = r.right;
    m_nInitY = r.top + 10;
  }
  SetLayout(0, 0, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kNoStatusBar, 0, 0);
  m_List.m_Desc = InitEventTemplateListDesc(&g_WorldMap.m_vTemplates);
  m_EditPlaced.m_Desc = InitCheckDesc<int32_t>(IDC_WEP_EDIT_PLACED, &g_EditConfig.m_bEditPlacedEvent);
  m_EditBefore.m_Desc = InitCheckDesc<int32_t>(IDC_WEP_EDIT_BEFORE, &g_EditConfig.m_bEditEventBeforePlacing);
  m_AutoNumber.m_Desc = InitCheckDesc<int32_t>(IDC_WEP_AUTO_NUMBER, &g_EditConfig.m_bAutoWorldNumber);
  m_Count.m_Desc = InitButtonDesc(IDC_WEP_COUNT);
}

cWorldEventPalette::~cWorldEventPalette() {
  // Destroyed while g_pWorldEventPalette still points here: StaticProc can then pass WM_DESTROY on
  // to OnMessage, which saves the position.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  if (g_pWorldEventPalette == this) g_pWorldEventPalette = nullptr;
}

INT_PTR CALLBACK cWorldEventPalette::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pWorldEventPalette) return FALSE;
  return g_pWorldEventPalette->OnMessage(hWnd, message, wParam, lParam);
}

void cWorldEventPalette::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_List);
  // May be -1 after an empty selection, or too large for this map: 7 with only 5 templates falls
  // back to row 0.
  const int remembered = g_WorldMapEditState.m_nEventPalettePosition;
  SetUpEventTemplateList(m_List.m_Ctrl,
                         remembered >= 0 && static_cast<size_t>(remembered) < g_WorldMap.m_vTemplates.size() ? remembered
                                                                                                               : 0);
  AttachListCtrl(this, m_EditPlaced);
  AttachListCtrl(this, m_EditBefore);
  AttachListCtrl(this, m_AutoNumber);
  AttachListCtrl(this, m_Count);
  for (cControl* control : m_CtrlList)
    if (control != &m_List.m_Ctrl) control->DataToCtrl();
  // OnCommand's own handling waits for this, so notices raised while the controls are being filled
  // do not touch the edit state.
  m_bInitialised = 1;
  Update();
}

void cWorldEventPalette::Update() {
  cWorldMapEditState& st = g_WorldMapEditState;
  const int row = m_List.m_Ctrl.GetDataIndex();
  st.m_nEventPalettePosition = row;
  // Without a usable row the index is -1 and the pattern 0 by 0. m_CurrentTemplate keeps its old
  // contents, so readers have to go by the index or the size.
  if (row < 0 || static_cast<size_t>(row) >= g_WorldMap.m_vTemplates.size()) {
    st.m_nPaletteIndex = -1;
    st.m_nPatternWidth = 0;
    st.m_nPatternHeight = 0;
  } else {
    st.m_nPaletteIndex = row;
    // This is a copy, which is why an edited template needs another Update before the pen carries
    // the edit.
    st.m_CurrentTemplate = g_WorldMap.m_vTemplates[static_cast<size_t>(row)];
    st.m_nPatternWidth = 1;
    st.m_nPatternHeight = 1;
  }
}

void cWorldEventPalette::Refill() {
  m_List.m_Ctrl.FillList();
  m_List.m_Ctrl.Redraw();
}

int cWorldEventPalette::EditSelected() {
  const int row = m_List.m_Ctrl.GetDataIndex();
  if (row < 0 || static_cast<size_t>(row) >= g_WorldMap.m_vTemplates.size()) return 0;
  cWorldEventParam param;
  // Points into the vector, so it holds only as long as no template is inserted or removed while
  // the dialog runs.
  param.lpTarget = &g_WorldMap.m_vTemplates[static_cast<size_t>(row)];
  return EditEventTemplate(m_List.m_Ctrl, s_pEventDialog, param, m_lpManager);
}

int cWorldEventPalette::InsertAndEdit() {
  cListCtrl<cEdWorldEvent>& list = m_List.m_Ctrl;
  if (!list.InsertNew()) return 0;
  // EditSelected works on the selected row, so this relies on InsertNew selecting the row it adds.
  // When the edit returns 0, the new row is taken out again and the caller sees no change.
  if (EditSelected()) return 1;
  list.Delete(list.m_nCurSel, 1);
  return 0;
}

void cWorldEventPalette::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (!m_bInitialised) return;
  cListCtrl<cEdWorldEvent>& list = m_List.m_Ctrl;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Only what changes the templates (which the map's file holds) is a change of the map: the
  // choice of a template is the pen's.
  bool changed = false;
  if (id == IDC_WEP_LIST && code == LBN_SELCHANGE) {
    list.ReadSelection();
    Update();
  } else if ((id == IDC_WEP_LIST && code == LBN_DBLCLK) || (id == IDC_WEP_EDIT && code == BN_CLICKED)) {
    changed = EditSelected() != 0;
    Update();
  } else if ((id == IDC_WEP_INSERT && code == BN_CLICKED) || id == IDM_WEP_NEW_INSERT || id == IDM_WEP_INSERT_KEY) {
    changed = InsertAndEdit() != 0;
    Update();
  } else if (id == IDC_WEP_DELETE && code == BN_CLICKED) {
    changed = list.Delete(-1, 0) != 0;
    Update();
  } else if (id == IDC_WEP_COUNT && code == BN_CLICKED) {
    int count = static_cast<int>(g_WorldMap.m_vTemplates.size());
    if (m_lpManager) m_lpManager->EnableAll(0);
    const int ok = InputValue(this, m_lpManager, &count, 1, kMaxEventTemplates, "データ数", &m_Count.m_Ctrl, 0);
    if (m_lpManager) m_lpManager->EnableAll(1);
    // Compared before SetCount changes the vector's size. From 10 templates, entering 10 gives
    // false and 12 gives true, so confirming the same number does not mark the map as modified.
    const bool other = count != static_cast<int>(g_WorldMap.m_vTemplates.size());
    if (ok) changed = list.SetCount(count) != 0 && other;
    Update();
  } else if (id == IDC_WEP_EDIT_PLACED || id == IDC_WEP_EDIT_BEFORE || id == IDC_WEP_AUTO_NUMBER) {
    // These are editor settings and not map data, so changed stays false.
    m_EditPlaced.m_Ctrl.CtrlToData();
    m_EditBefore.m_Ctrl.CtrlToData();
    m_AutoNumber.m_Ctrl.CtrlToData();
  }
  const bool copy = id == IDM_WEP_COPY_KEY || id == IDM_WM_EVENT_COPY;
  if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam)) {
    // Copying leaves the templates alone; whatever else the list handles here, such as a cut,
    // counts as a change.
    changed = changed || !copy;
    Update();
  }
  if (changed) g_StageDocument.m_bWorldMapModified = 1;
  // Comes after the list's own handling, which fills m_vClipboard; its first entry is then passed
  // on to the clipboard of the edit state.
  if ((id == IDM_WEP_COPY_KEY || id == IDM_WEP_CUT_KEY || id == IDM_WM_EVENT_CUT || id == IDM_WM_EVENT_COPY) &&
      list.GetDataIndex() != -1 && !list.m_vClipboard.empty()) {
    g_WorldMapEditState.m_bClipboardValid = 1;
    g_WorldMapEditState.m_Clipboard = list.m_vClipboard.front();
  }
  list.Redraw();
}

LRESULT cWorldEventPalette::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) return TRUE;
  if (message == WM_DESTROY) {
    RECT r = {};
    // WM_DESTROY arrives while the window still exists, so its rectangle can still be read.
    GetWindowRect(hWnd, &r);
    g_EditConfig.m_Pos[kPosWorldEventPalette].Set(r.left, r.top, r.right - r.left, r.bottom - r.top);
    SaveEditConfig();
    return TRUE;
  }
  // The row under the mouse is chosen as by a click (the pen places it) before the menu opens.
  if (m_bInitialised && m_hWnd) PopupListMenuAtRightClick(*this, {&m_List.m_Ctrl});
  return result;
}
