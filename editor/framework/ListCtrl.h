// The editor's editable record list: a list box of a dialog page bound to a vector of records
// of one element type.
//
// One row per shown element (the owner's callback gives its text, optionally after a
// zero-padded running number), optionally followed by a new-entry row of 64 "-". The list keeps
// the owner's current-record buffer in step with the current row and edits the working vector:
// append, insert, reset to defaults, delete, cut, copy and paste through a clipboard of its own,
// a new count, and a modal item dialog on the current element. The number of elements stays
// between a minimum and a maximum: an operation that would leave them beeps and changes
// nothing. Elements below the row offset stay in the vector but are never shown or edited.
//
// The new-entry row stands for the element it would make: while it is current the owner's
// buffer holds that element as the list makes it, and the first store of a buffer that differs
// from it (the owner's first edit there) appends the buffer as a new last element, which then
// holds the row. A delete of the rows at the end leaves the last element current, not the
// new-entry row.
//
// Every operation refills the rows (those that did not change stay in the list box); the dialog
// base freezes the list's redrawing at the start of each command and Redraw ends the freeze. A
// refill outside that freeze freezes the list for its own length. The end of either draws the
// refilled rows at once. The widest row, measured in the list's font, sets the list's horizontal
// extent.
#pragma once

#include <windows.h>

#include <algorithm>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/framework/ListCtrlBase.h"
#include "editor/framework/ListDesc.h"
#include "editor/framework/SameElement.h"
#include "editor/framework/VectorOps.h"
#include "foundation/CheckedAt.h"
#include "foundation/DigitText.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/Record.h"
#include "foundation/Text.h"
#include "foundation/Window.h"

namespace list_detail {
template <class T, class = void>
struct HasSetDefault : std::false_type {};
template <class T>
struct HasSetDefault<T, std::void_t<decltype(std::declval<T&>().SetDefault())>> : std::true_type {};
}  // namespace list_detail

// Resets an element in place to its defaults: the record's own SetDefault, else the record's
// Clear, else a default-constructed value.
template <class T>
void ResetElement(T& element) {
  if constexpr (list_detail::HasSetDefault<T>::value)
    element.SetDefault();
  else if constexpr (std::is_base_of_v<cRecord, T>)
    element.Clear();
  else
    element = T();
}

// The hide modes of an item dialog: the manager's windows stay, are hidden or are disabled
// while it runs.
enum ItemDialogHide { kItemDialogKeep = 0, kItemDialogHide = 1, kItemDialogDisable = 2 };

template <class T>
class cListCtrl : public cListCtrlBase {
 public:
  using Desc = cListDesc<T>;

  int ElementCount() const override { return m_lpWork ? static_cast<int>(m_lpWork->size()) : 0; }

  // Binds the list box with the descriptor's id and takes the descriptor's settings; attaching
  // again (the owner re-points its descriptor) re-reads them and keeps one subclassing.
  void Attach(cWindow* dialog, const Desc& desc);

  void FillList();
  void LoadCurrent() override;
  bool HasCurrentRecord() const override { return m_lpCurrent != nullptr; }
  int ReadSelection() override;
  int StoreCurrent();
  int AppendNew() override;
  int InsertNew() override;
  int ClearSelected() override;
  int Delete(int row, int onlyCurrent) override;
  int Copy() override;
  int Cut() override;
  int Paste() override;
  int SetCount(int n);
  // The clipboard holds this one element from now on (an owner puts there what it copied
  // elsewhere).
  void SetClipboard(const T& element) { m_vClipboard.assign(1, element); }
  void DataToCtrl() override;
  void CtrlToData() override;

  // Runs the item dialog D on the current element modally and returns its result (0 at once
  // without a current element row). D is made with the template id, the list's owner as its
  // parent, the manager, and the control to place it on with the centring flag: this list when
  // `centre` is set, else none.
  template <class D>
  int RunItemDialog(D*& holder, WORD templateId, cModelessManager* manager, int hideMode, int centre);
  // The form with a value for D's constructor and an explicit control to place the dialog on
  // (with `centre` as its centring flag); without one, this list when `centre` is set.
  template <class D, class P>
  int RunItemDialog(D*& holder, WORD templateId, P param, cModelessManager* manager, int hideMode, int centre,
                    cControl* placeOn);
  // RunItemDialog recorded as an edit.
  template <class D, class... A>
  int EditItem(D*& holder, A&&... args) {
    m_ListOp = kListEdit;
    return RunItemDialog(holder, std::forward<A>(args)...);
  }
  // Inserts a default element before the current row and runs the item dialog on it: kept and
  // the following row made current when confirmed (1), removed again when cancelled (0). At the
  // maximum count it beeps and returns 0 without a dialog.
  template <class D, class... A>
  int InsertItemDialog(D*& holder, A&&... args);

  std::vector<T>* m_lpBound = nullptr;
  std::vector<T>* m_lpWork = nullptr;
  T* m_lpCurrent = nullptr;
  std::vector<T> m_vClipboard;
  T m_Default{};
  ItemTextFunc<T> m_lpfnItemText = nullptr;
  NewElementFunc<T> m_lpfnNewElement = nullptr;

  // An element as the list makes it: the record's defaults with the owner's starting values.
  T NewElement() const {
    T element{};
    if (m_lpfnNewElement) m_lpfnNewElement(element);
    return element;
  }
  // An element the list clears becomes what the list makes: a record's own reset may keep parts
  // of it (an animation set's frames, an effect's frames), a cleared entry keeps nothing.
  void RenewElement(T& element) const { element = NewElement(); }

 private:
  bool IsVector() const { return m_nBindKind == kListBindVector && m_lpWork; }
  // The count compared unsigned with the offset plus a limit, as the limits are tested.
  bool CountAtLeast(int limit) const {
    return static_cast<unsigned>(ElementCount()) >= static_cast<unsigned>(m_nRowOffset + limit);
  }
  T& ElementAt(int index) { return CheckedAt(*m_lpWork, index); }
  bool IsElementRow(int row) const { return row != -1 && !IsNewEntryRow(row); }
  void Refresh() {
    FillList();
    Redraw();
  }
  void LoadRowOrReset(int row);
  int StoreAsNewEntry();
  template <class D, class Make>
  int RunDialog(D*& holder, cModelessManager* manager, int hideMode, Make make);
};

template <class T>
void cListCtrl<T>::Attach(cWindow* dialog, const Desc& desc) {
  cControl::Attach(dialog, desc.id);
  m_nBindKind = desc.nBindKind;
  if (m_nBindKind == kListBindVector) {
    m_lpBound = desc.lpBound;
    m_lpWork = desc.lpWork;
    if (m_lpBound && m_lpWork) AssignVector(*m_lpWork, *m_lpBound);
    if (m_lpWork && desc.bMultiSel) {
      const int n = static_cast<int>(m_lpWork->size()) - desc.nRowOffset + (desc.bNewEntryRow ? 1 : 0);
      if (n > 0) m_vSelFlags.resize(static_cast<size_t>(n), 0);
    }
  }
  m_lpCurrent = desc.lpCurrent;
  m_bMultiSel = desc.bMultiSel;
  ClearStyle(LBS_SORT);
  Subclass();
  m_lpfnItemText = desc.lpfnItemText;
  m_lpfnNewElement = desc.lpfnNewElement;
  m_Default = NewElement();
  m_bNumbering = desc.bNumbering;
  m_nMinCount = desc.nMinCount;
  m_nMaxCount = desc.nMaxCount;
  m_nRowOffset = desc.nRowOffset;
  m_bNewEntryRow = desc.bNewEntryRow;
  m_bAllowNoSel = desc.bAllowNoSel;
  if (m_nMinCount <= 0 && !m_bNewEntryRow) m_bAllowNoSel = 1;
  m_nCurSel = -1;
  m_nPrevCurSel = -1;
  m_nAnchor = -1;
  m_nTopIndex = 0;
  if (IsVector() && !m_lpWork->empty()) SetCurSel(0, 1);
  Refresh();
}

template <class T>
void cListCtrl<T>::FillList() {
  // Outside the dialog's freeze the list freezes itself: a list box that draws as its rows go in
  // takes many seconds over a thousand of them, showing the old rows all the while. (A list box
  // hidden itself is left alone: redrawing turned on may show a hidden window.)
  const bool ownFreeze = !m_bRedrawOff && HasStyle(WS_VISIBLE);
  if (ownFreeze) Send(WM_SETREDRAW, FALSE, 0);
  if (IsVector()) {
    const int count = ElementCount();
    const int width = m_bNumbering ? DigitCount(count - m_nRowOffset) : 0;
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(std::max(0, count - m_nRowOffset)) + 1);
    std::string text, number;
    for (int i = m_nRowOffset; i < count; ++i) {
      text.clear();
      if (m_lpfnItemText) m_lpfnItemText(text, i, &ElementAt(i));
      if (m_bNumbering) {
        FormatZeroPadded(number, i - m_nRowOffset + 1, width);
        std::string row;
        FormatString(row, "%s %s", number.c_str(), text.c_str());
        rows.push_back(std::move(row));
      } else {
        rows.push_back(text);
      }
    }
    const size_t elementRows = rows.size();
    if (m_bNewEntryRow) rows.push_back(m_strNewEntryRow);
    // The element rows set the width; the new-entry row is a filler that may be cut at the edge.
    if (PutRows(rows)) FitExtentToRows(rows, elementRows);
    m_bRefilled = 1;
  }
  Send(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTopIndex), 0);
  if (m_bMultiSel) {
    // Rows past the flags are unselected, as in a list box filled anew.
    ApplyFlags(true);
    Send(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCurSel), 0);
    Send(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nAnchor), 0);
  } else {
    Send(LB_SETCURSEL, static_cast<WPARAM>(m_nCurSel), 0);
  }
  if (ownFreeze) EndFreeze();
}

template <class T>
void cListCtrl<T>::LoadCurrent() {
  if (m_nCurSel == -1 || !m_lpCurrent || !IsVector()) return;
  if (IsNewEntryRow(m_nCurSel))
    *m_lpCurrent = m_Default;
  else
    *m_lpCurrent = ElementAt(m_nRowOffset + m_nCurSel);
}

template <class T>
int cListCtrl<T>::ReadSelection() {
  TakeSelection();
  if (!IsElementRow(m_nCurSel)) {
    if (m_lpCurrent) {
      *m_lpCurrent = m_Default;
      FillList();
    }
    return 0;
  }
  if (IsVector() && m_lpCurrent) *m_lpCurrent = ElementAt(m_nRowOffset + m_nCurSel);
  FillList();
  return 1;
}

template <class T>
int cListCtrl<T>::StoreCurrent() {
  if (m_nCurSel != -1 && IsNewEntryRow(m_nCurSel)) return StoreAsNewEntry();
  if (!IsElementRow(m_nCurSel)) return 0;
  if (IsVector() && m_lpCurrent) ElementAt(m_nRowOffset + m_nCurSel) = *m_lpCurrent;
  Refresh();
  return 1;
}

// The buffer of the new-entry row, once it differs from the element the row stands for, becomes
// the last element in the row the new-entry row held (the other selected rows stay selected). At
// the maximum count the list beeps and keeps nothing.
template <class T>
int cListCtrl<T>::StoreAsNewEntry() {
  if (!IsVector() || !m_lpCurrent || SameElement(*m_lpCurrent, m_Default)) return 0;
  if (CountAtLeast(m_nMaxCount)) {
    MessageBeep(MB_OK);
    return 0;
  }
  m_lpWork->push_back(*m_lpCurrent);
  if (m_bMultiSel) {
    m_vSelFlags.resize(static_cast<size_t>(RowCount()), 0);
    m_vSelFlags[static_cast<size_t>(m_nCurSel)] = 1;
  }
  Refresh();
  return 1;
}

template <class T>
int cListCtrl<T>::AppendNew() {
  m_ListOp = kListAppend;
  if (IsVector()) {
    if (CountAtLeast(m_nMaxCount)) {
      MessageBeep(MB_OK);
      return 0;
    }
    m_lpWork->push_back(NewElement());
    m_nCurSel = GetCount() - (m_bNewEntryRow ? 1 : 0);
    if (m_lpCurrent) *m_lpCurrent = m_lpWork->back();
  }
  Refresh();
  return 1;
}

template <class T>
int cListCtrl<T>::InsertNew() {
  m_ListOp = kListInsert;
  m_nCurSel = GetCurSel();
  if (m_nCurSel == -1) m_nCurSel = 0;
  if (IsVector()) {
    if (CountAtLeast(m_nMaxCount)) {
      MessageBeep(MB_OK);
      return 0;
    }
    const int at = m_nRowOffset + m_nCurSel;
    InsertAt(*m_lpWork, at, NewElement());
    if (m_lpCurrent) *m_lpCurrent = ElementAt(std::min(at, ElementCount() - 1));
    if (m_bMultiSel) {
      m_vSelFlags.push_back(0);
      m_vPrevSelFlags.push_back(0);
    }
  }
  Refresh();
  return 1;
}

template <class T>
int cListCtrl<T>::ClearSelected() {
  m_ListOp = kListClear;
  if (m_bMultiSel) {
    if (IsVector()) {
      for (int i = 0; i < static_cast<int>(m_vSelFlags.size()); ++i)
        if (!IsNewEntryRow(i) && m_vSelFlags[static_cast<size_t>(i)]) RenewElement(ElementAt(m_nRowOffset + i));
      if (IsElementRow(m_nCurSel) && m_lpCurrent) *m_lpCurrent = ElementAt(m_nRowOffset + m_nCurSel);
    }
  } else {
    m_nCurSel = GetCurSel();
    if (IsElementRow(m_nCurSel) && IsVector()) {
      T& element = ElementAt(m_nRowOffset + m_nCurSel);
      RenewElement(element);
      if (m_lpCurrent) *m_lpCurrent = element;
    }
  }
  Refresh();
  return 1;
}

// After an erase: the element now at the current row into the buffer, or, past the end, the
// buffer reset (and no current row once no element is shown).
template <class T>
void cListCtrl<T>::LoadRowOrReset(int row) {
  if (!m_lpCurrent) return;
  if (static_cast<unsigned>(m_nRowOffset + row) < static_cast<unsigned>(ElementCount())) {
    *m_lpCurrent = ElementAt(m_nRowOffset + row);
  } else {
    ResetElement(*m_lpCurrent);
    if (ElementCount() <= m_nRowOffset) m_nCurSel = -1;
  }
}

template <class T>
int cListCtrl<T>::Delete(int row, int onlyCurrent) {
  m_ListOp = kListDelete;
  if (m_bMultiSel) {
    if (IsVector()) {
      if (!CountAtLeast(m_nMinCount + 1)) {
        MessageBeep(MB_OK);
        return 0;
      }
      bool deleted = false;
      if (onlyCurrent) {
        // Only the current row goes, whatever else is selected (an insertion taken back).
        if (IsElementRow(m_nCurSel) && static_cast<unsigned>(m_nCurSel) < m_vSelFlags.size()) {
          EraseAt(*m_lpWork, m_nRowOffset + m_nCurSel);
          m_vSelFlags.erase(m_vSelFlags.begin() + m_nCurSel);
          deleted = true;
        }
      } else {
        for (int i = 0; i < static_cast<int>(m_vSelFlags.size());) {
          if (!CountAtLeast(m_nMinCount + 1)) break;
          if (IsNewEntryRow(i) || !m_vSelFlags[static_cast<size_t>(i)]) {
            ++i;
            continue;
          }
          if (i < m_nCurSel) --m_nCurSel;
          EraseAt(*m_lpWork, m_nRowOffset + i);
          m_vSelFlags.erase(m_vSelFlags.begin() + i);
          deleted = true;
        }
      }
      if (!deleted) {
        MessageBeep(MB_OK);
        return 0;
      }
      // The rows at the end gone, the last element left is current (an insertion taken back
      // leaves the row where it was).
      if (!onlyCurrent && IsNewEntryRow(m_nCurSel) && ElementCount() > m_nRowOffset) {
        m_nCurSel = ElementCount() - m_nRowOffset - 1;
        m_nAnchor = m_nCurSel;
      }
      for (size_t j = 0; j < m_vSelFlags.size(); ++j) m_vSelFlags[j] = static_cast<int>(j) == m_nCurSel ? 1 : 0;
      LoadRowOrReset(m_nCurSel);
    }
  } else {
    m_nCurSel = row == -1 ? GetCurSel() : row;
    if (IsElementRow(m_nCurSel) && IsVector()) {
      if (!CountAtLeast(m_nMinCount + 1)) {
        MessageBeep(MB_OK);
        return 0;
      }
      EraseAt(*m_lpWork, m_nRowOffset + m_nCurSel);
      if (static_cast<unsigned>(m_nRowOffset + m_nCurSel) >= static_cast<unsigned>(ElementCount())) {
        --m_nCurSel;
        Send(LB_SETCURSEL, static_cast<WPARAM>(m_nCurSel), 0);
        if (m_lpCurrent && ElementCount() <= m_nRowOffset) {
          ResetElement(*m_lpCurrent);
          m_nCurSel = -1;
        } else if (m_lpCurrent) {
          *m_lpCurrent = ElementAt(m_nRowOffset + m_nCurSel);
        }
      } else if (m_lpCurrent) {
        *m_lpCurrent = ElementAt(m_nRowOffset + m_nCurSel);
      }
    }
  }
  Refresh();
  return 1;
}

template <class T>
int cListCtrl<T>::Copy() {
  m_ListOp = kListCopy;
  if (m_bMultiSel) {
    if (IsVector()) {
      m_vClipboard.clear();
      for (int i = 0; i < static_cast<int>(m_vSelFlags.size()); ++i)
        if (m_vSelFlags[static_cast<size_t>(i)] && !IsNewEntryRow(i))
          m_vClipboard.push_back(ElementAt(m_nRowOffset + i));
    }
    return 1;
  }
  m_nCurSel = GetCurSel();
  if (!IsElementRow(m_nCurSel)) {
    MessageBeep(MB_OK);
    return 0;
  }
  if (IsVector()) {
    m_vClipboard.resize(1);
    m_vClipboard[0] = ElementAt(m_nRowOffset + m_nCurSel);
  }
  return 1;
}

template <class T>
int cListCtrl<T>::Cut() {
  if (!Copy()) return 0;
  if (!Delete(-1, 0)) return 0;
  m_ListOp = kListCut;
  return 1;
}

template <class T>
int cListCtrl<T>::Paste() {
  m_ListOp = kListPaste;
  m_nCurSel = GetCurSel();
  if (m_nCurSel == -1) {
    MessageBeep(MB_OK);
    return 0;
  }
  if (IsVector()) {
    // The one limit test: a clipboard of several elements goes in whole.
    if (CountAtLeast(m_nMaxCount)) {
      MessageBeep(MB_OK);
      return 0;
    }
    if (!m_vClipboard.empty()) {
      const int at = m_nRowOffset + m_nCurSel;
      for (int j = 0; j < static_cast<int>(m_vClipboard.size()); ++j)
        InsertAt(*m_lpWork, at + j, m_vClipboard[static_cast<size_t>(j)]);
      if (m_lpCurrent) *m_lpCurrent = ElementAt(at);
    }
  }
  Refresh();
  return 1;
}

template <class T>
int cListCtrl<T>::SetCount(int n) {
  if (n < m_nMinCount || n > m_nMaxCount) {
    MessageBeep(MB_OK);
    return 0;
  }
  if (IsVector()) {
    m_lpWork->resize(static_cast<size_t>(n + m_nRowOffset), NewElement());
    if (static_cast<unsigned>(m_nRowOffset + m_nCurSel) < static_cast<unsigned>(ElementCount())) {
      if (m_lpCurrent) *m_lpCurrent = ElementAt(m_nRowOffset + m_nCurSel);
    } else {
      m_nCurSel = 0;
      Send(LB_SETCURSEL, 0, 0);
      if (m_lpCurrent && ElementCount() <= m_nRowOffset) {
        ResetElement(*m_lpCurrent);
        m_nCurSel = -1;
      } else if (m_lpCurrent) {
        *m_lpCurrent = ElementAt(m_nRowOffset);
      }
    }
  }
  Refresh();
  return 1;
}

template <class T>
void cListCtrl<T>::DataToCtrl() {
  if (IsVector() && m_lpBound) {
    AssignVector(*m_lpWork, *m_lpBound);
    if (m_lpCurrent) {
      const int count = ElementCount();
      if (static_cast<unsigned>(GetDataIndex()) >= static_cast<unsigned>(count)) {
        if (m_bMultiSel)
          SelectOnly(count - 1, 1);
        else
          SetCurSel(count - 1, 1);
      }
      LoadCurrent();
    }
  }
  FillList();
}

template <class T>
void cListCtrl<T>::CtrlToData() {
  if (IsVector() && m_lpBound) AssignVector(*m_lpBound, *m_lpWork);
}

template <class T>
template <class D, class Make>
int cListCtrl<T>::RunDialog(D*& holder, cModelessManager* manager, int hideMode, Make make) {
  if (GetDataIndex() == -1) return 0;
  const auto others = [&](int on) {
    if (!manager) return;
    if (hideMode == kItemDialogHide) manager->ShowAll(on);
    if (hideMode == kItemDialogDisable) manager->EnableAll(on);
  };
  others(0);
  holder = make();
  if (!holder) {
    OutOfMemoryClose();
    others(1);
    return 0;
  }
  const int result = holder->DoModal(0);
  SafeDelete(holder);
  if (result) Refresh();
  others(1);
  return result;
}

template <class T>
template <class D>
int cListCtrl<T>::RunItemDialog(D*& holder, WORD templateId, cModelessManager* manager, int hideMode, int centre) {
  cWindow* parent = m_lpOwner;
  cControl* placeOn = centre ? this : nullptr;
  return RunDialog(holder, manager, hideMode,
                   [&]() { return new (std::nothrow) D(templateId, parent, manager, placeOn, centre); });
}

template <class T>
template <class D, class P>
int cListCtrl<T>::RunItemDialog(D*& holder, WORD templateId, P param, cModelessManager* manager, int hideMode,
                                int centre, cControl* placeOn) {
  cWindow* parent = m_lpOwner;
  if (!placeOn && centre) placeOn = this;
  const int flag = placeOn ? centre : 0;
  return RunDialog(holder, manager, hideMode,
                   [&]() { return new (std::nothrow) D(templateId, parent, param, manager, placeOn, flag); });
}

template <class T>
template <class D, class... A>
int cListCtrl<T>::InsertItemDialog(D*& holder, A&&... args) {
  // Nothing was inserted when the insertion was refused (it has beeped): no dialog, result 0.
  if (!InsertNew()) return 0;
  m_ListOp = kListInsert;
  if (!RunItemDialog(holder, std::forward<A>(args)...)) {
    Delete(m_nCurSel, 1);
    m_ListOp = kListInsert;
    return 0;
  }
  SelectNext(1);
  return 1;
}
