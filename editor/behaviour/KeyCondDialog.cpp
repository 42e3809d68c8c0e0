/*
 * Edits one key condition: a state for each key or direction, the judging mode, a press time range
 * and two check boxes. The key states are edited in the copy m_abKeys and reach the condition
 * through StoreKeys when the dialog ends with OK, while the other controls are described with
 * pointers straight to the condition's fields. UpdatePressTime keeps the press time fields
 * consistent, once at opening and again after each control change.
 */
#include "editor/behaviour/KeyCondDialog.h"

#include "editor/behaviour/CondDialog.h"
#include "editor/framework/InputBox.h"
#include "resources/CondDialogIds.h"

// The position in this table is the index into m_vbKeys, so reordering the rows would change the
// meaning of stored conditions.
const WORD g_awKeyRowIds[kKeyCount] = {
    IDC_KC_DIR_NEUTRAL, IDC_KC_LEFT,    IDC_KC_RIGHT,       IDC_KC_UP,        IDC_KC_DOWN,
    IDC_KC_LEFT_UP,     IDC_KC_LEFT_DOWN, IDC_KC_RIGHT_UP,  IDC_KC_RIGHT_DOWN, IDC_KC_ANY_DIR,
    IDC_KC_ACTION_NEUTRAL, IDC_KC_Z,    IDC_KC_X,           IDC_KC_C,         IDC_KC_V,
    IDC_KC_A,           IDC_KC_S,       IDC_KC_D,           IDC_KC_F,
};

namespace {
constexpr int16_t kPressMin = 1;
constexpr int16_t kPressMax = 999;
}  // namespace

cKeyCondDialog::cKeyCondDialog(WORD templateId, cWindow* parent, ItemDialogParam<cEdKeyCond>* params,
                               cModelessManager* manager, cControl* placeOn, int centre)
    : cDialog(templateId, parent, 0, manager, placeOn, centre) {
  cInstanceProc<cKeyCondDialog>::Bind(this);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  if (params) m_Params = *params;
  static cEdKeyCond s_Unset;
  if (!m_Params.lpElement) m_Params.lpElement = &s_Unset;
  cEdKeyCond& k = *m_Params.lpElement;
  // A stored list may be shorter than kKeyCount; keys it lacks start at state 0.
  for (int i = 0; i < kKeyCount; ++i)
    m_abKeys[static_cast<size_t>(i)] = IsListIndex(k.m_vbKeys, i) ? k.m_vbKeys[static_cast<size_t>(i)] : 0;
  m_KeyCombos.resize(kKeyCount);
  for (int i = 0; i < kKeyCount; ++i)
    m_KeyCombos[static_cast<size_t>(i)].m_Desc =
        InitComboDesc<uint8_t>(g_awKeyRowIds[i], &m_abKeys[static_cast<size_t>(i)], g_KeyStateLabels, 0);
  m_Combos.resize(1);
  m_Combos[0].m_Desc = InitComboDesc<char>(IDC_KC_JUDGE, &k.m_cJudge, g_KeyJudgeLabels, 0);
  m_Values.resize(2);
  m_Values[0].m_Desc =
      InitEditValDesc<int16_t>(IDC_KC_PRESS_FROM, &k.m_sPressMin, kPressMin, kPressMax, IDC_KC_PRESS_FROM_SPIN, 1);
  m_Values[1].m_Desc =
      InitEditValDesc<int16_t>(IDC_KC_PRESS_TO, &k.m_sPressMax, kPressMin, kPressMax, IDC_KC_PRESS_TO_SPIN, 1);
  m_Relative.resize(1);
  m_Relative[0].m_Desc = InitCheckDesc<char>(IDC_KC_RELATIVE, &k.m_cRelative);
  m_Endless.resize(1);
  m_Endless[0].m_Desc = InitCheckDesc<uint8_t>(IDC_KC_ENDLESS, &k.m_bEndless);
}

cKeyCondDialog::~cKeyCondDialog() { cInstanceProc<cKeyCondDialog>::Unbind(this); }

void cKeyCondDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  // While m_nBusy is above 0, OnCommand ignores change notices, here those caused by filling the
  // controls.
  ++m_nBusy;
  AttachCtrls(this, m_Values);
  AttachCtrls(this, m_Relative);
  AttachCtrls(this, m_Endless);
  AttachCtrls(this, m_KeyCombos);
  AttachCtrls(this, m_Combos);
  DataToCtrls();
  // Has to follow DataToCtrls, since it reads the start time and the endless box from the
  // controls.
  UpdatePressTime();
  --m_nBusy;
  m_bInitialised = 1;
}

void cKeyCondDialog::StoreKeys() {
  std::vector<uint8_t>& keys = m_Params.lpElement->m_vbKeys;
  // Only ever grows the list: entries beyond kKeyCount are left as they were.
  if (keys.size() < static_cast<size_t>(kKeyCount)) keys.resize(kKeyCount, 0);
  for (int i = 0; i < kKeyCount; ++i) keys[static_cast<size_t>(i)] = m_abKeys[static_cast<size_t>(i)];
}

void cKeyCondDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (EndOnOkCancel(*this, wParam)) {
    // Result 1 is OK; on cancel the condition's key list stays untouched.
    if (m_nResult == 1) StoreKeys();
    return;
  }
  if (m_bInitialised && !m_nBusy && IsCtrlChange(wParam)) {
    ++m_nBusy;
    UpdatePressTime();
    --m_nBusy;
  }
}

LRESULT cKeyCondDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ModalDialogMessage(*this, hWnd, message, wParam, lParam);
}

void cKeyCondDialog::UpdatePressTime() {
  cEditValCtrl<int16_t>& from = m_Values[0].m_Ctrl;
  cEditValCtrl<int16_t>& to = m_Values[1].m_Ctrl;
  // The start time is brought into 1 to 999 and becomes the lower limit of the end time: a start
  // of 30 lets the end run from 30 to 999, and a typed 0 counts as 1.
  int16_t low = from.ReadValue();
  if (low < kPressMin) low = kPressMin;
  if (low > kPressMax) low = kPressMax;
  to.SetRange(low, kPressMax);
  to.Reshow();
  // Endless greys out both times but does not clear them; the range above is set even then, so it
  // is right when the box is unticked.
  const int endless = m_Endless[0].m_Ctrl.GetCheck() == BST_CHECKED ? 1 : 0;
  from.Enable(!endless);
  to.Enable(!endless);
}
