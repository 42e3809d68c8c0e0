// Control holders and their binding to a dialog.
//
// A page describes each bound control as a holder: the control object and the descriptor that
// names its dialog item and the field it shows. When the dialog window initialises, the page
// attaches every holder's control to its item and registers it in the dialog's control list;
// from then on the dialog routes notifications to the controls and copies values with its bulk
// operations (DataToCtrls, CtrlsToData).
//
// The control list holds plain pointers into the holders: a holder vector keeps its size and
// storage from the registration of its controls until the dialog has finished with them. A
// page sizes its vectors in its constructor (one default holder copied into every slot) and
// fills each descriptor through CheckedAt.
//
// These templates are compiled into both programs (the game's dialogs bind check boxes, static
// texts and text edits with them): nothing here names an editor-only class.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/Dialog.h"
#include "foundation/MessageBoxes.h"

// A control with its descriptor. Constructing a holder constructs the control (cleared) and
// leaves the descriptor empty; copying copies the control with its copy constructor.
template <class C>
struct cCtrlGroup {
  C m_Ctrl;
  typename C::Desc m_Desc{};
};

// Attaches every holder of the vector and, with `registering`, appends its control to the
// dialog's control list; the number of holders.
template <class C>
int AttachEach(cDialog* dialog, std::vector<cCtrlGroup<C>>& holders, bool registering) {
  const int count = static_cast<int>(holders.size());
  for (int i = 0; i < count; ++i) {
    cCtrlGroup<C>& holder = CheckedAt(holders, i);
    holder.m_Ctrl.Attach(dialog, holder.m_Desc);
    if (registering) dialog->AddCtrl(&holder.m_Ctrl);
  }
  return count;
}

// Appends a holder of a control described by `desc` (attached later with AttachCtrls).
template <class C>
void AddCtrlGroup(std::vector<cCtrlGroup<C>>& holders, const typename C::Desc& desc) {
  cCtrlGroup<C> holder;
  holder.m_Desc = desc;
  holders.push_back(holder);
}

// Attaches every holder of the vector and registers its control (once per dialog opening).
template <class C>
int AttachCtrls(cDialog* dialog, std::vector<cCtrlGroup<C>>& holders) {
  return AttachEach(dialog, holders, true);
}

// Attaches again after the descriptors were re-pointed (another record): the controls re-read
// their data pointers, labels and ranges; the dialog's control list keeps its entries.
template <class C>
int ReattachCtrls(cDialog* dialog, std::vector<cCtrlGroup<C>>& holders) {
  return AttachEach(dialog, holders, false);
}

// A single holder: a record list or a page's drawing-area picture.
template <class C>
void AttachListCtrl(cDialog* dialog, cCtrlGroup<C>& holder) {
  holder.m_Ctrl.Attach(dialog, holder.m_Desc);
  dialog->AddCtrl(&holder.m_Ctrl);
}

template <class C>
void ReattachListCtrl(cDialog* dialog, cCtrlGroup<C>& holder) {
  holder.m_Ctrl.Attach(dialog, holder.m_Desc);
}

// The first holder whose control was attached with the item id (every id is 0 before the
// dialog initialised). None carries it: a program error that closes the program as a bad
// index does; the result is null and the running command finishes.
template <class C>
C* FindCtrl(std::vector<cCtrlGroup<C>>& holders, int id) {
  const WORD wanted = static_cast<WORD>(id);
  for (int i = 0; i < static_cast<int>(holders.size()); ++i) {
    cCtrlGroup<C>& holder = CheckedAt(holders, i);
    if (holder.m_Ctrl.m_wId == wanted) return &holder.m_Ctrl;
  }
  DebugErrorBoxF("コントロールID 【%u】 が見つかりません！", static_cast<unsigned>(wanted));
  CloseForBadIndex(g_BadIndexClose);
  return nullptr;
}

template <class C>
void EnableCtrl(std::vector<cCtrlGroup<C>>& holders, int id, int enable) {
  if (C* control = FindCtrl(holders, id)) control->Enable(enable);
}

template <class C>
void ShowCtrl(std::vector<cCtrlGroup<C>>& holders, int id, int show) {
  if (C* control = FindCtrl(holders, id)) control->Show(show);
}

// The notification of a WM_COMMAND that a handler entry of the kind answers to; -1: none.
constexpr int CtrlEventCode(int kind) {
  switch (kind) {
    case kCtrlButton:
    case kCtrlCheckBox:
      return BN_CLICKED;
    case kCtrlValueEdit:
    case kCtrlTextEdit:
      return EN_CHANGE;
    case kCtrlComboBox:
      return CBN_SELCHANGE;
    case kCtrlListBox:
      return LBN_SELCHANGE;
    default:
      return -1;
  }
}

// A handler entry of a page that routes its commands through a table; the page runs the
// handler of the first entry that matches and stops looking.
template <class Page>
struct cCtrlEvent {
  int m_nKind;                 // CtrlType code
  WORD m_wId;                  // dialog item id
  void (Page::*m_lpHandler)();

  // 1 when the command (wParam of WM_COMMAND) is this entry's control with its notification.
  int MatchCtrlEvent(WPARAM wParam) const {
    if (LOWORD(wParam) != m_wId) return 0;
    const int code = CtrlEventCode(m_nKind);
    return code >= 0 && HIWORD(wParam) == code ? 1 : 0;
  }
};
