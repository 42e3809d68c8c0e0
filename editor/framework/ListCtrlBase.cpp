#include "editor/framework/ListCtrlBase.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Window.h"

namespace {

// The subclassed list boxes with their controls: what the window property names, kept beside it
// in the process. The subclass procedure sees every message of a list box, a row put in or a
// selection set included, and a window property is asked of the window server (a round trip
// each time, tens of microseconds on a busy machine: a second and more over the thousand rows
// of a large list).
class cSubclassedLists {
 public:
  void Set(HWND list, cListCtrlBase* control) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Controls[list] = control;
  }
  void Remove(HWND list) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Controls.erase(list);
  }
  cListCtrlBase* Find(HWND list) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Controls.find(list);
    return found == m_Controls.end() ? nullptr : found->second;
  }

 private:
  std::mutex m_Mutex;
  std::unordered_map<HWND, cListCtrlBase*> m_Controls;
};

cSubclassedLists& SubclassedLists() {
  static cSubclassedLists lists;
  return lists;
}

// Command ids by variant and list type (1..4), in the order cut, copy, paste, append new,
// insert new, clear, delete; 0: not offered.
constexpr uint16_t kAccelIds[2][4][kListCmdCount] = {
    {{40009, 40001, 40007, 40002, 0, 40008, 0},
     {40019, 40012, 40017, 40013, 0, 40018, 0},
     {40029, 40022, 40027, 40023, 0, 40028, 0},
     {40098, 40091, 40096, 40092, 0, 40097, 0}},
    {{40009, 40001, 40007, 0, 40033, 0, 40032},
     {40019, 40012, 40017, 0, 40034, 0, 40035},
     {40029, 40022, 40027, 0, 40036, 0, 40037},
     {40098, 40091, 40096, 0, 40101, 0, 40102}},
};
constexpr uint16_t kMenuIds[2][4][kListCmdCount] = {
    {{40038, 40039, 40040, 0, 0, 40041, 0},
     {40103, 40104, 40105, 0, 0, 40113, 0},
     {40108, 40109, 40110, 0, 0, 40114, 0},
     {40115, 40116, 40117, 0, 0, 40118, 0}},
    {{40038, 40039, 40040, 0, 40042, 0, 40043},
     {40103, 40104, 40105, 0, 40106, 0, 40107},
     {40108, 40109, 40110, 0, 40111, 0, 40112},
     {40115, 40116, 40117, 0, 40119, 0, 40120}},
};

const uint16_t* IdsOf(const uint16_t (&table)[2][4][kListCmdCount], int variant, int type) {
  if (variant < 0 || variant > 1 || type < 1 || type > 4) return nullptr;
  return table[variant][type - 1];
}

// The keys of a modal owner, by command index.
struct ListKey {
  WPARAM key;
  bool needsCtrl;
};
constexpr ListKey kListKeys[kListCmdCount] = {{'X', true},      {'C', true},      {'V', true},     {'I', true},
                                              {'I', true},      {VK_DELETE, false}, {VK_DELETE, false}};

// The constructor's ids: type 1, the fixed-positions accelerators with insert and delete added,
// and the insert-and-delete menu with clear added.
constexpr uint16_t kDefaultAccel[kListCmdCount] = {40009, 40001, 40007, 40002, 40033, 40008, 40032};
constexpr uint16_t kDefaultMenu[kListCmdCount] = {40038, 40039, 40040, 0, 40042, 40041, 40043};

void StoreIds(ListCmdIds& target, const uint16_t* ids) { std::copy(ids, ids + kListCmdCount, target); }

}  // namespace

const uint16_t* ListAccelIds(int variant, int type) { return IdsOf(kAccelIds, variant, type); }
const uint16_t* ListMenuIds(int variant, int type) { return IdsOf(kMenuIds, variant, type); }

int FillFlags(std::vector<int>& flags, int value) {
  std::fill(flags.begin(), flags.end(), value);
  return static_cast<int>(flags.size());
}

int CountSelected(const std::vector<int>& flags) {
  return static_cast<int>(std::count_if(flags.begin(), flags.end(), [](int flag) { return flag != 0; }));
}

cListCtrlBase::cListCtrlBase() : cControl(kCtrlListBox), m_strNewEntryRow(64, '-') {
  StoreIds(m_AccelCmd, kDefaultAccel);
  StoreIds(m_MenuCmd, kDefaultMenu);
}

cListCtrlBase::~cListCtrlBase() {
  // A list box that outlives its object must not reach it any more.
  if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kListCtrlProperty) == this) {
    if (m_lpPrevProc) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpPrevProc));
    RemovePropA(m_hWnd, kListCtrlProperty);
    SubclassedLists().Remove(m_hWnd);
  }
}

int cListCtrlBase::RowCount() const { return ElementCount() - m_nRowOffset + (m_bNewEntryRow ? 1 : 0); }

int cListCtrlBase::FlagOf(int row) const {
  return static_cast<unsigned>(row) < m_vSelFlags.size() ? m_vSelFlags[static_cast<size_t>(row)] : 0;
}

void cListCtrlBase::ApplyFlags(bool clearBeyond) const {
  const int rows = static_cast<int>(Send(LB_GETCOUNT));
  const int selectedCount = static_cast<int>(Send(LB_GETSELCOUNT));
  std::vector<int> selected(static_cast<size_t>(std::max(selectedCount, 0)));
  if (rows < 0 || selectedCount < 0 ||
      (selectedCount > 0 &&
       Send(LB_GETSELITEMS, static_cast<WPARAM>(selectedCount), reinterpret_cast<LPARAM>(selected.data())) !=
           selectedCount)) {
    // A list box that keeps no selection set: every flag is sent.
    for (size_t j = 0; j < m_vSelFlags.size(); ++j)
      Send(LB_SETSEL, m_vSelFlags[j] ? TRUE : FALSE, static_cast<LPARAM>(j));
    return;
  }
  // Only the rows whose state differs from the flag are sent: one message a row over a large list
  // costs more than the list's own work.
  std::vector<char> isSelected(static_cast<size_t>(rows), 0);
  for (int row : selected)
    if (row >= 0 && row < rows) isSelected[static_cast<size_t>(row)] = 1;
  for (int row = 0; row < rows; ++row) {
    const bool flagged = static_cast<size_t>(row) < m_vSelFlags.size();
    if (!flagged && !clearBeyond) break;
    const char wanted = flagged && m_vSelFlags[static_cast<size_t>(row)] ? 1 : 0;
    if (wanted != isSelected[static_cast<size_t>(row)]) Send(LB_SETSEL, wanted ? TRUE : FALSE, static_cast<LPARAM>(row));
  }
  // Flags past the rows are sent as before (the list box refuses them).
  for (size_t j = static_cast<size_t>(rows); j < m_vSelFlags.size(); ++j)
    Send(LB_SETSEL, m_vSelFlags[j] ? TRUE : FALSE, static_cast<LPARAM>(j));
}

bool cListCtrlBase::PutRows(const std::vector<std::string>& rows) {
  const int shown = static_cast<int>(Send(LB_GETCOUNT));
  const size_t count = rows.size();
  const bool known = m_hShownRowsOf == m_hWnd && shown >= 0 && static_cast<size_t>(shown) == m_vShownRows.size();
  size_t same = 0;  // the rows at the start that stay as they are
  if (known)
    while (same < count && same < m_vShownRows.size() && rows[same] == m_vShownRows[same]) ++same;
  if (known && same == count && count == m_vShownRows.size()) return false;
  if (known && count == m_vShownRows.size()) {
    // The same number of rows: the ones that differ are replaced where they are, unless that is
    // most of them.
    std::vector<size_t> changed;
    for (size_t i = same; i < count; ++i)
      if (rows[i] != m_vShownRows[i]) changed.push_back(i);
    if (changed.size() * 2 <= count) {
      for (size_t i : changed) {
        Send(LB_DELETESTRING, static_cast<WPARAM>(i), 0);
        Send(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(rows[i].c_str()));
      }
      m_vShownRows = rows;
      return true;
    }
  } else if (known && (m_vShownRows.size() - same) + (count - same) < count) {
    // Rows added or taken at the end (the number of entries set, a new entry): the rows after
    // the ones that stay go, the new ones follow.
    for (size_t i = m_vShownRows.size(); i > same; --i) Send(LB_DELETESTRING, static_cast<WPARAM>(i - 1), 0);
    for (size_t i = same; i < count; ++i)
      Send(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(rows[i].c_str()));
    m_vShownRows = rows;
    return true;
  }
  // All rows anew, the list box's room for them taken at once.
  Send(LB_RESETCONTENT);
  size_t bytes = 0;
  for (const std::string& row : rows) bytes += row.size() + 1;
  Send(LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
  // Rows go in at the end: element order even where the list box still sorts.
  for (const std::string& row : rows)
    Send(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.c_str()));
  m_vShownRows = rows;
  m_hShownRowsOf = m_hWnd;
  return true;
}

void cListCtrlBase::FitExtentToRows(const std::vector<std::string>& rows, size_t count) const {
  if (!m_hWnd) return;
  HDC dc = GetDC(m_hWnd);
  if (!dc) return;
  HGDIOBJ old = nullptr;
  if (HFONT font = reinterpret_cast<HFONT>(Send(WM_GETFONT))) old = SelectObject(dc, font);
  LONG widest = 0;
  for (size_t i = 0; i < count && i < rows.size(); ++i) {
    const std::string& row = rows[i];
    SIZE size = {};
    if (GetTextExtentPoint32A(dc, row.c_str(), static_cast<int>(row.size()), &size)) widest = std::max(widest, size.cx);
  }
  if (old) SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  // The list box draws a row a little in from its left edge: room for that on both sides.
  constexpr LONG kRowMargin = 4;
  Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest > 0 ? widest + kRowMargin : 0), 0);
}

void cListCtrlBase::SetCurSel(int row, int load) {
  m_nCurSel = row;
  if (m_nCurSel == -1 && !m_bAllowNoSel) m_nCurSel = 0;
  if (static_cast<unsigned>(m_nCurSel) >= static_cast<unsigned>(RowCount())) m_nCurSel = -1;
  if (load) LoadCurrent();
  if (m_bMultiSel) {
    if (static_cast<unsigned>(m_nCurSel) < m_vSelFlags.size())
      CheckedAt(m_vSelFlags, m_nCurSel) = 1;
    else
      m_nCurSel = static_cast<int>(m_vSelFlags.size()) - 1;
    Send(LB_SETSEL, TRUE, m_nCurSel);
    Send(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCurSel), 0);
    m_nAnchor = m_nCurSel;
    Send(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nCurSel), 0);
  } else {
    Send(LB_SETCURSEL, static_cast<WPARAM>(m_nCurSel), 0);
  }
}

void cListCtrlBase::SelectOnly(int row, int load) {
  if (m_bMultiSel) {
    m_nCurSel = -1;
    Send(LB_SETCARETINDEX, static_cast<WPARAM>(-1), 0);
    m_nAnchor = -1;
    Send(LB_SETANCHORINDEX, static_cast<WPARAM>(-1), 0);
    FillFlags(m_vSelFlags, 0);
    ApplyFlags(false);
  }
  SetCurSel(row, load);
}

void cListCtrlBase::SelectNext(int load) {
  if (m_bMultiSel) {
    FillFlags(m_vSelFlags, 0);
    if (static_cast<unsigned>(m_nCurSel + 1) < m_vSelFlags.size()) CheckedAt(m_vSelFlags, m_nCurSel + 1) = 1;
  }
  SetCurSel(m_nCurSel + 1, load);
}

int cListCtrlBase::GetCurSel() const {
  if (Send(LB_GETCOUNT) <= 0) return -1;
  if (!m_bMultiSel) return static_cast<int>(Send(LB_GETCURSEL));
  const int caret = static_cast<int>(Send(LB_GETCARETINDEX));
  return FlagOf(caret) ? caret : -1;
}

int cListCtrlBase::GetDataIndex() const {
  const int row = GetCurSel();
  if (row == -1 || IsNewEntryRow(row)) return -1;
  return row + m_nRowOffset;
}

int cListCtrlBase::IsNewEntryRow(int row) const {
  return m_bNewEntryRow && row + m_nRowOffset == ElementCount() ? 1 : 0;
}

int cListCtrlBase::GetCaretIndex() const { return static_cast<int>(Send(LB_GETCARETINDEX)); }
int cListCtrlBase::GetAnchorIndex() const { return static_cast<int>(Send(LB_GETANCHORINDEX)); }
int cListCtrlBase::GetCount() const { return static_cast<int>(Send(LB_GETCOUNT)); }

void cListCtrlBase::Redraw() {
  if (m_bMultiSel) {
    if (!m_bAllowNoSel) {
      const size_t rows = static_cast<size_t>(std::max<LRESULT>(Send(LB_GETCOUNT), 0));
      if (m_vSelFlags.size() > rows) {
        m_vSelFlags.resize(rows);
        m_vPrevSelFlags.resize(std::min(m_vPrevSelFlags.size(), rows));
        if (CountSelected(m_vSelFlags) == 0 && !m_vSelFlags.empty()) {
          m_vSelFlags[0] = 1;
          m_nCurSel = 0;
        }
      }
      if (CountSelected(m_vSelFlags) == 0) {
        if (m_vSelFlags.size() == m_vPrevSelFlags.size()) {
          m_vSelFlags = m_vPrevSelFlags;
          m_nCurSel = m_nPrevCurSel;
          if (CountSelected(m_vSelFlags) == 0 && !m_vSelFlags.empty()) m_vSelFlags[0] = 1;
        } else {
          if (m_vSelFlags.empty()) m_vSelFlags.push_back(0);
          m_vSelFlags[0] = 1;
          m_nCurSel = 0;
        }
        m_nAnchor = m_nCurSel;
      }
    }
    ApplyFlags();
    Send(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nAnchor), 0);
    Send(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCurSel), 0);
    Send(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTopIndex), 0);
    m_vPrevSelFlags = m_vSelFlags;
  } else {
    if (!m_bAllowNoSel) {
      if (m_nCurSel == -1) m_nCurSel = m_nPrevCurSel == -1 ? 0 : m_nPrevCurSel;
      if (m_nCurSel >= Send(LB_GETCOUNT)) m_nCurSel = 0;
    }
    Send(LB_SETCURSEL, static_cast<WPARAM>(m_nCurSel), 0);
    Send(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTopIndex), 0);
  }
  m_nPrevCurSel = m_nCurSel;
  EndFreeze();
}

void cListCtrlBase::EndFreeze() {
  Send(WM_SETREDRAW, TRUE, 0);
  m_bRedrawOff = 0;
  // Rows refilled under the freeze are drawn now, not at some later paint.
  if (m_bRefilled && m_hWnd)
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  m_bRefilled = 0;
}

void cListCtrlBase::TakeSelection() {
  m_nTopIndex = static_cast<int>(Send(LB_GETTOPINDEX));
  if (!m_bMultiSel) {
    m_nCurSel = GetCurSel();
    return;
  }
  const int n = std::max(0, static_cast<int>(Send(LB_GETCOUNT)));
  m_vSelFlags.resize(static_cast<size_t>(n), 0);
  m_vPrevSelFlags.resize(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) m_vSelFlags[static_cast<size_t>(i)] = Send(LB_GETSEL, static_cast<WPARAM>(i)) > 0;
  m_nCurSel = GetCaretIndex();
  m_nAnchor = GetAnchorIndex();
  if (!HasCurrentRecord() || FlagOf(m_nCurSel)) return;
  for (int i = 0; i < n; ++i) {
    if (m_vSelFlags[static_cast<size_t>(i)]) {
      m_nCurSel = i;
      break;
    }
  }
  Send(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCurSel), 0);
  Send(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nCurSel), 0);
}

void cListCtrlBase::OnKillFocus() { Send(LB_SETCURSEL, static_cast<WPARAM>(m_nCurSel), 0); }

void cListCtrlBase::Subclass() {
  // Once per list box: a control attached again to the same list box keeps the subclassing; the
  // list box of a window opened again is a new window and is subclassed in its turn.
  if (!m_hWnd || GetPropA(m_hWnd, kListCtrlProperty)) return;
  SetPropA(m_hWnd, kListCtrlProperty, this);
  SubclassedLists().Set(m_hWnd, this);
  m_lpPrevProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListCtrlProc)));
}

LRESULT CALLBACK ListCtrlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  cListCtrlBase* self = SubclassedLists().Find(hWnd);
  const WNDPROC previous = self ? self->m_lpPrevProc : nullptr;
  if (!previous) return DefWindowProcA(hWnd, message, wParam, lParam);
  if (message == WM_DESTROY) {
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(hWnd, kListCtrlProperty);
    SubclassedLists().Remove(hWnd);
  } else if (message == WM_VSCROLL) {
    // Every scroll action ends with SB_ENDSCROLL, when the new top row is in place.
    self->m_nTopIndex = static_cast<int>(CallWindowProcA(previous, hWnd, LB_GETTOPINDEX, 0, 0));
  } else if (message == WM_MOUSEWHEEL) {
    // The wheel scrolls without a scroll message: the top row it leaves is the list's own, so
    // that the owner's next redraw does not scroll the list back.
    const LRESULT result = CallWindowProcA(previous, hWnd, message, wParam, lParam);
    self->m_nTopIndex = static_cast<int>(CallWindowProcA(previous, hWnd, LB_GETTOPINDEX, 0, 0));
    return result;
  }
  return CallWindowProcA(previous, hWnd, message, wParam, lParam);
}

void cListCtrlBase::LoadPopupMenu(int menu) {
  HINSTANCE module = m_lpOwner && m_lpOwner->m_hInstance ? m_lpOwner->m_hInstance : GetModuleHandleA(nullptr);
  m_PopupMenu.Reset(LoadMenuA(module, MAKEINTRESOURCEA(menu)));
}

void cListCtrlBase::RegisterAccelerator(int table) {
  if (m_lpOwner) m_lpOwner->AddAccelerator(m_hWnd, static_cast<WORD>(table));
}

int cListCtrlBase::SetAccelerator(int table, int variant, int type) {
  RegisterAccelerator(table);
  const uint16_t* ids = ListAccelIds(variant, type);
  if (!ids) {
    DebugErrorBoxF("アクセラレータのIDが用意されていません！");
    return 0;
  }
  StoreIds(m_AccelCmd, ids);
  return 1;
}

int cListCtrlBase::SetPopupMenu(int menu, int variant, int type) {
  LoadPopupMenu(menu);
  const uint16_t* ids = ListMenuIds(variant, type);
  if (!ids) {
    DebugErrorBoxF("ポップアップメニューのIDが用意されていません！");
    return 0;
  }
  StoreIds(m_MenuCmd, ids);
  return 1;
}

int cListCtrlBase::SetAccelMenu(int table, int menu, int variant, int type) {
  const int accel = SetAccelerator(table, variant, type);
  const int popup = SetPopupMenu(menu, variant, type);
  return accel && popup ? 1 : 0;
}

void cListCtrlBase::SetAccelCmds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append, uint16_t insert,
                                 uint16_t clear, uint16_t del) {
  const uint16_t ids[kListCmdCount] = {cut, copy, paste, append, insert, clear, del};
  StoreIds(m_AccelCmd, ids);
}

void cListCtrlBase::SetMenuCmds(uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append, uint16_t insert,
                                uint16_t clear, uint16_t del) {
  const uint16_t ids[kListCmdCount] = {cut, copy, paste, append, insert, clear, del};
  StoreIds(m_MenuCmd, ids);
}

void cListCtrlBase::SetAccelCustom(int table, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append,
                                   uint16_t insert, uint16_t clear, uint16_t del) {
  RegisterAccelerator(table);
  SetAccelCmds(cut, copy, paste, append, insert, clear, del);
}

void cListCtrlBase::SetPopupMenuCustom(int menu, uint16_t cut, uint16_t copy, uint16_t paste, uint16_t append,
                                       uint16_t insert, uint16_t clear, uint16_t del) {
  LoadPopupMenu(menu);
  SetMenuCmds(cut, copy, paste, append, insert, clear, del);
}

int cListCtrlBase::RunCmd(int index) {
  switch (index) {
    case kCmdCut: return Cut();
    case kCmdCopy: return Copy();
    case kCmdPaste: return Paste();
    case kCmdAppend: return AppendNew();
    case kCmdInsert: return InsertNew();
    case kCmdClear: return ClearSelected();
    case kCmdDelete: return Delete(-1, 0);
    default: return 0;
  }
}

int cListCtrlBase::OnCmd(const ListCmdIds& ids, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  if (!m_hWnd || GetFocus() != m_hWnd || id == 0) return 0;
  for (int i = 0; i < kListCmdCount; ++i)
    if (ids[i] == id) return RunCmd(i) ? 1 : 0;
  return 0;
}

int cListCtrlBase::OnAccelCommand(WPARAM wParam) { return OnCmd(m_AccelCmd, wParam); }
int cListCtrlBase::OnMenuCommand(WPARAM wParam) { return OnCmd(m_MenuCmd, wParam); }

void cListCtrlBase::OnKeyDown(WPARAM key, LPARAM keyData, int ctrlHeld) {
  // The dialog hands every key to all its controls: only the list with the focus speaks, so a
  // command id that two lists share runs once.
  if (!m_hWnd || GetFocus() != m_hWnd) return;
  for (int i = 0; i < kListCmdCount; ++i) {
    if (m_AccelCmd[i] == 0) continue;
    if (kListKeys[i].needsCtrl && !ctrlHeld) continue;
    if (key == kListKeys[i].key && m_hDlg) SendMessageA(m_hDlg, WM_COMMAND, m_AccelCmd[i], 0);
  }
}

int cListCtrlBase::SelectAtPoint(POINT screen) {
  if (!ContainsPoint(&screen)) return 0;
  // The rows start at the list box's client area and are as high as the list box draws them.
  POINT origin = {0, 0};
  ClientToScreen(m_hWnd, &origin);
  const int rowHeight = std::max(1, static_cast<int>(Send(LB_GETITEMHEIGHT, 0, 0)));
  m_nTopIndex = static_cast<int>(Send(LB_GETTOPINDEX));
  const int row = (screen.y - origin.y) / rowHeight + m_nTopIndex;
  const int rows = static_cast<int>(Send(LB_GETCOUNT));
  if (m_nBindKind != kListBindVector || row < 0 || row >= rows) return 0;
  if (m_bMultiSel) {
    Send(LB_SETANCHORINDEX, static_cast<WPARAM>(row), 0);
    Send(LB_SETCARETINDEX, static_cast<WPARAM>(row), 0);
    m_vSelFlags.resize(static_cast<size_t>(rows), 0);
    m_vPrevSelFlags.resize(static_cast<size_t>(rows), 0);
    if (CheckedAt(m_vSelFlags, row)) {
      Send(LB_SETSEL, TRUE, row);
    } else {
      FillFlags(m_vSelFlags, 0);
      CheckedAt(m_vSelFlags, row) = 1;
      ApplyFlags();
    }
  } else {
    Send(LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  }
  m_nCurSel = row;
  SetFocus(m_hWnd);
  LoadCurrent();
  // The owner hears of it as of a click: it shows the record now current whether a command of
  // the menu follows or the menu is left without one (else the next edit of the page, which still
  // showed the record before, would store that record into this row).
  if (HWND owner = GetParent(m_hWnd))
    SendMessageA(owner, WM_COMMAND, MAKEWPARAM(m_wId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
  return 1;
}

int PopupListMenuAtRightClick(cWindow& page, const std::vector<cListCtrlBase*>& lists) {
  // The menu runs its own message loop: the page's messages meanwhile open no second one.
  static bool s_bOpen = false;
  if (s_bOpen || !page.IsRightClick()) return 0;
  const POINT at = {page.m_nCursorScreenX, page.m_nCursorScreenY};
  for (cListCtrlBase* list : lists) {
    if (!list || !list->SelectAtPoint(at)) continue;
    s_bOpen = true;
    page.PopupMenu(list->m_PopupMenu.m_hMenu);
    s_bOpen = false;
    return 1;
  }
  return 0;
}
