/*
 * Binds the controls of a settings page to fields of a record. A derived page calls the Bind
 * methods first, which only collect descriptions in one vector per control kind; OnInitDialog then
 * attaches the controls, fills them and applies the enable rule. From then on m_bInitialised lets
 * OnCommand treat notifications as the user's changes, rerun the rule and tell the property sheet.
 * FindBound, IsChecked and EnableBound give the rule access to controls by item id.
 */
#include "editor/framework/SystemPage.h"

#include <commctrl.h>
#include <prsht.h>

#include "resources/SystemSettingsIds.h"

namespace {

// Growing the vector relocates its holders, controls included, so all binding has to be finished
// before OnInitDialog attaches them.
template <class C>
void AddHolder(std::vector<cCtrlGroup<C>>& holders, const typename C::Desc& desc) {
  cCtrlGroup<C> holder;
  holder.m_Desc = desc;
  holders.push_back(holder);
}

}  // namespace

cSystemPage::cSystemPage(WORD templateId, cWindow* parent, cModelessManager* manager) {
  Init(templateId, parent, 0, manager);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_CHILD, 0, 0, kNoStatusBar, 0, 0);
}

void cSystemPage::BindCheck(int id, int32_t* field) { AddHolder(m_Checks, InitCheckDesc(id, field)); }
// The overload follows the field's width: a one-byte field gets a one-byte control type, so
// storing it cannot spill into the neighbouring fields of the record.
void cSystemPage::BindCheck(int id, uint8_t* field) { AddHolder(m_ByteChecks, InitCheckDesc(id, field)); }
void cSystemPage::BindValue(int id, int32_t* field, int minimum, int maximum, int spinId) {
  AddHolder(m_Values, InitEditValDesc<int32_t>(id, field, minimum, maximum, spinId, 1));
}
void cSystemPage::BindValue(int id, uint8_t* field, int minimum, int maximum, int spinId) {
  AddHolder(m_ByteValues, InitEditValDesc<uint8_t>(id, field, minimum, maximum, spinId, 1));
}
void cSystemPage::BindText(int id, std::string* field, int limit, int charMode) {
  AddHolder(m_Texts, InitEditStrDesc(id, field, limit, charMode));
}
void cSystemPage::BindCombo(int id, int32_t* field, const char* const* labels) {
  AddHolder(m_Combos, InitComboDesc<int32_t>(id, field, labels, 0));
}
void cSystemPage::BindCombo(int id, int32_t* field, const std::vector<std::string>* labels) {
  AddHolder(m_Combos, InitComboDesc<int32_t>(id, field, labels, 0));
}
void cSystemPage::BindButton(int id) { AddHolder(m_Buttons, InitButtonDesc(id)); }

void cSystemPage::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  m_bInitialised = 0;
  cDialog::OnInitDialog(wParam, lParam);
  if (HWND icon = GetDlgItem(m_hWnd, IDC_SYSTEM_PAGE_ICON)) ShowWindow(icon, SW_HIDE);
  AttachCtrls(this, m_Checks);
  AttachCtrls(this, m_ByteChecks);
  AttachCtrls(this, m_Values);
  AttachCtrls(this, m_ByteValues);
  AttachCtrls(this, m_Texts);
  AttachCtrls(this, m_Combos);
  AttachCtrls(this, m_Buttons);
  // The page's own controls come before the filling and the rule, so both can already count on
  // them.
  AttachOwn();
  DataToCtrls();
  ApplyEnableRule();
  m_bInitialised = 1;
}

void cSystemPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!AlwaysTrue(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  // Only a change of a bound control counts: neither the filling of the controls at
  // initialisation nor a focus notification is a change of the user's.
  const int changed = m_bInitialised ? IsCtrlChange(wParam) : 0;
  if (changed) ApplyEnableRule();
  // BN_CLICKED is 0, a high word that check box clicks and menu commands carry too, so the id must
  // also belong to a bound control of the button kind.
  if (m_bInitialised && HIWORD(wParam) == BN_CLICKED) {
    const cControl* control = FindBound(LOWORD(wParam));
    if (control && control->m_nType == kCtrlButton) OnButton(LOWORD(wParam));
  }
  // PSM_CHANGED marks the page as modified, which enables the sheet's Apply button. It goes out
  // last, when the dependent controls have settled.
  if (changed && m_hWnd) SendMessageA(GetParent(m_hWnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT cSystemPage::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      End(0);
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Activation before the end of OnInitDialog is ignored, as the rule would look for controls
      // not yet attached.
      if (header && header->code == static_cast<UINT>(PSN_SETACTIVE) && m_bInitialised) ApplyEnableRule();
      break;
    }
    default:
      break;
  }
  AfterMessage(message, wParam, lParam);
  // TRUE for WM_INITDIALOG lets Windows set the default focus; AfterMessage has run by then and
  // cannot alter the result.
  return message == WM_INITDIALOG ? TRUE : result;
}

cControl* cSystemPage::FindBound(int id) {
  // Ids are compared as 16-bit values, so -1 looks for 65535. If two controls share an id, the
  // first in the list wins.
  const WORD wanted = static_cast<WORD>(id);
  for (cControl* control : m_CtrlList)
    if (control->m_wId == wanted) return control;
  return nullptr;
}

// An unbound id and the indeterminate state both count as 0.
int cSystemPage::IsChecked(int id) {
  cControl* control = FindBound(id);
  return control && control->GetCheck() == BST_CHECKED ? 1 : 0;
}

void cSystemPage::EnableBound(int id, int enable) {
  if (cControl* control = FindBound(id)) control->Enable(enable);
}
