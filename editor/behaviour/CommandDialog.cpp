/*
 * Common base of the command dialogs: it ties controls to fields of the command under edit and
 * moves values both ways. The Bind methods only record descriptors, so they must run before
 * OnInitDialog, which attaches the controls, fills them and sets the enable states. OnCommand
 * stores the controls into the command on OK alone, after CheckOk agrees. The lookups by id try
 * one vector per field width, since a control's type follows its field. Live dialogs form a stack
 * whose top is g_pCommandDialog.
 */
#include "editor/behaviour/CommandDialog.h"

#include "editor/behaviour/CommandRules.h"
#include "editor/framework/EditingContext.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/VarRename.h"
#include "model/Command.h"
#include "model/Database.h"
#include "resources/CommandDialogIds.h"

FlowSettingsContext g_FlowSettings;
cCommandAnchorLookup g_CommandAnchorLookup;
cCommandDialog* g_pCommandDialog = nullptr;

namespace {

// The previous innermost dialog of each live one, so that nested dialogs unwind in order.
std::vector<cCommandDialog*> s_OuterDialogs;

// Returns null without a message, so that callers can try several vectors before reporting. The
// pointer leads into the vector and goes stale when a later Bind call makes that vector grow.
template <class C>
C* FindQuiet(std::vector<cCtrlGroup<C>>& holders, int id) {
  for (cCtrlGroup<C>& holder : holders)
    if (holder.m_Desc.id == static_cast<WORD>(id)) return &holder.m_Ctrl;
  return nullptr;
}

// Callers still return a fallback value after this call, so the code behind it has to cope with
// null, 0 or -1.
void ReportMissingId(int id) {
  DebugErrorBoxF("コントロールID 【%u】 が見つかりません！", static_cast<unsigned>(static_cast<WORD>(id)));
  CloseForBadIndex(g_BadIndexClose);
}

}  // namespace

// The page's command list is chosen when the item data window is open, flow settings are present
// and a lookup is installed. Otherwise the character window's list serves, and null means that
// neither lookup could be used.
cControl* ChooseCommandAnchor() {
  if (g_EditingContext.OpenDataWindow(kDataItem) && g_FlowSettings.lpFlows && g_FlowSettings.lpPage &&
      g_CommandAnchorLookup.pageCommandList)
    return g_CommandAnchorLookup.pageCommandList(g_FlowSettings.lpPage);
  if (g_CommandAnchorLookup.charaWindowCommandList) return g_CommandAnchorLookup.charaWindowCommandList();
  return nullptr;
}

cCommandDialog::cCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cDialog(templateId, owner, 0, manager, anchor, place), m_Context(context) {
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  // For a dialog A that opens B, A pushes null and B pushes A. When B goes, A is current again;
  // when A goes, the pointer returns to null.
  s_OuterDialogs.push_back(g_pCommandDialog);
  g_pCommandDialog = this;
  static cEdCommand s_Unset;
  if (!m_Context.lpCommand) m_Context.lpCommand = &s_Unset;
  // Done in the base constructor, so the parameters and the detail are in place before a derived
  // constructor can bind to them.
  SizeCommandParams(Command());
  EnsureCommandDetail(Command());
}

cCommandDialog::~cCommandDialog() {
  // The callback runs while this dialog may still be g_pCommandDialog, but the derived part is
  // already destroyed, so it must not rely on that part.
  if (m_lpForget) m_lpForget(this);
  // Only the current dialog unwinds the stack, which is why nested dialogs must be destroyed
  // innermost first.
  if (g_pCommandDialog == this) {
    g_pCommandDialog = s_OuterDialogs.empty() ? nullptr : s_OuterDialogs.back();
    if (!s_OuterDialogs.empty()) s_OuterDialogs.pop_back();
  }
}

void cCommandDialog::BindParallel() {
  m_vCheck8.push_back({});
  m_vCheck8.back().m_Desc = InitCheckDesc<char>(IDC_CMD_PARALLEL, &Command().m_cParallel);
}

void cCommandDialog::BindTime() {
  BindEdit(IDC_CMD_TIME, &Command().m_sTime, 1, 9999, IDC_CMD_TIME_SPIN);
  BindEdit(IDC_CMD_TIME_CLONE, &Command().m_sTimeClone, -500, 500, IDC_CMD_TIME_CLONE_SPIN);
}

// The combo is given the address of m_vAnimeLabels, a member, so the labels live as long as the
// dialog.
void cCommandDialog::BindAnime() {
  MakeDbLabels(m_vAnimeLabels, g_Database, DbLabels::kAnimeOrNone);
  BindCombo(IDC_CMD_ANIME, &Command().m_sAnime, &m_vAnimeLabels, 0);
}

void cCommandDialog::BindSound() {
  MakeDbLabels(m_vSoundLabels, g_Database, DbLabels::kSoundOrNone);
  BindCombo(IDC_CMD_SOUND, &Command().m_sSound, &m_vSoundLabels, 0);
  // Makes OnCommand play the chosen sound whenever the selection of this combo changes.
  m_bPlaysSound = 1;
}

// The limits are cut to the width of the field, so those for a char must lie within -128 … 127: a
// maximum of 300 would arrive as 44.
void cCommandDialog::BindEdit(int id, char* field, int minimum, int maximum, int spinId) {
  m_vEdit8.push_back({});
  m_vEdit8.back().m_Desc =
      InitEditValDesc<char>(id, field, static_cast<char>(minimum), static_cast<char>(maximum), spinId, 1);
}

void cCommandDialog::BindEdit(int id, int16_t* field, int minimum, int maximum, int spinId) {
  m_vEdit16.push_back({});
  m_vEdit16.back().m_Desc = InitEditValDesc<int16_t>(id, field, static_cast<int16_t>(minimum),
                                                     static_cast<int16_t>(maximum), spinId, 1);
}

void cCommandDialog::BindEdit(int id, int32_t* field, int minimum, int maximum, int spinId) {
  m_vEdit32.push_back({});
  m_vEdit32.back().m_Desc = InitEditValDesc<int32_t>(id, field, minimum, maximum, spinId, 1);
}

void cCommandDialog::BindEdit(int id, double* field, double minimum, double maximum, int spinId, double step) {
  m_vEditReal.push_back({});
  m_vEditReal.back().m_Desc = InitEditValDesc<double>(id, field, minimum, maximum, spinId, step);
}

void cCommandDialog::BindCheck(int id, char* field) {
  m_vCheck8.push_back({});
  m_vCheck8.back().m_Desc = InitCheckDesc<char>(id, field);
}

void cCommandDialog::BindCheck(int id, uint8_t* field) {
  m_vCheckU8.push_back({});
  m_vCheckU8.back().m_Desc = InitCheckDesc<uint8_t>(id, field);
}

void cCommandDialog::BindCheck(int id, int32_t* field) {
  m_vCheck32.push_back({});
  m_vCheck32.back().m_Desc = InitCheckDesc<int32_t>(id, field);
}

void cCommandDialog::BindCombo(int id, int32_t* field, const std::vector<std::string>* labels, int offset) {
  m_vCombo32.push_back({});
  m_vCombo32.back().m_Desc = InitComboDesc<int32_t>(id, field, labels, offset);
}

// Presets time and parallel flag for a new command and returns 1; an existing command keeps its
// own values and gives 0. To show in the boxes, it has to run before OnInitDialog fills them.
int cCommandDialog::SetNewTiming(int16_t time, char parallel) {
  if (!IsNewCommand()) return 0;
  Command().m_sTime = time;
  Command().m_cParallel = parallel;
  return 1;
}

void cCommandDialog::BindCombo(int id, char* field, const char* const* labels, int offset) {
  m_vCombo8.push_back({});
  m_vCombo8.back().m_Desc = InitComboDesc<char>(id, field, labels, offset);
}

void cCommandDialog::BindCombo(int id, int16_t* field, const char* const* labels) {
  m_vCombo16.push_back({});
  m_vCombo16.back().m_Desc = InitComboDesc<int16_t>(id, field, labels, 0);
}

void cCommandDialog::BindCombo(int id, int32_t* field, const char* const* labels) {
  m_vCombo32.push_back({});
  m_vCombo32.back().m_Desc = InitComboDesc<int32_t>(id, field, labels, 0);
}

void cCommandDialog::BindCombo(int id, char* field, const std::vector<std::string>* labels, int offset) {
  m_vCombo8.push_back({});
  m_vCombo8.back().m_Desc = InitComboDesc<char>(id, field, labels, offset);
}

void cCommandDialog::BindCombo(int id, int16_t* field, const std::vector<std::string>* labels, int offset) {
  m_vCombo16.push_back({});
  m_vCombo16.back().m_Desc = InitComboDesc<int16_t>(id, field, labels, offset);
}

void cCommandDialog::BindVarLookups(int commonId, int commonRenameId, int stageId, int stageRenameId) {
  const int ids[2][2] = {{commonId, commonRenameId}, {stageId, stageRenameId}};
  // The table constants index both ids and m_aLookups, so the common table must be 0 and the stage
  // table 1 for the rows to match.
  for (int table : {kVarTableCommon, kVarTableStage}) {
    cVarLookup& lookup = m_aLookups[table];
    lookup.comboId = ids[table][0];
    lookup.renameId = ids[table][1];
    // Without a name table the labels stay as they are, but the combo and the button are bound all
    // the same.
    if (std::vector<cEdVarName>* names = VarNameTable(table)) MakeNameLabels(lookup.labels, *names);
    BindCombo(lookup.comboId, &lookup.selection, &lookup.labels, 1);
    BindButton(lookup.renameId);
  }
}

// Returns 1 when the id belongs to a rename button, whatever becomes of the renaming, and 0 to
// leave the id to the caller.
int cCommandDialog::RenameLookupVariable(WORD id) {
  for (int table : {kVarTableCommon, kVarTableStage}) {
    cVarLookup& lookup = m_aLookups[table];
    // Lookups that were never bound have rename id 0 and are skipped, so an id of 0 cannot match
    // them.
    if (!lookup.renameId || id != lookup.renameId) continue;
    if (cComboCtrl<int16_t>* combo = Combo16(lookup.comboId))
      RenameComboVariable(this, *combo, table, lookup.labels, table == kVarTableCommon);
    return 1;
  }
  return 0;
}

void cCommandDialog::BindStatic(int id) {
  m_vStatic.push_back({});
  m_vStatic.back().m_Desc = InitButtonDesc(id);
}

void cCommandDialog::BindButton(int id) {
  m_vButtons.push_back({});
  m_vButtons.back().m_Desc = InitButtonDesc(id);
}

void cCommandDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  // Attaching waits until binding is finished: a vector that grew afterwards would move its
  // controls to new addresses.
  AttachCtrls(this, m_vEdit8);
  AttachCtrls(this, m_vEdit16);
  AttachCtrls(this, m_vEdit32);
  AttachCtrls(this, m_vEditReal);
  AttachCtrls(this, m_vCheck8);
  AttachCtrls(this, m_vCheckU8);
  AttachCtrls(this, m_vCheck32);
  AttachCtrls(this, m_vCombo8);
  AttachCtrls(this, m_vCombo16);
  AttachCtrls(this, m_vCombo32);
  AttachCtrls(this, m_vStatic);
  AttachCtrls(this, m_vButtons);
  AttachOwnCtrls();
  DataToCtrls();
  if (IsNewCommand()) {
    // A new command starts as its boxes show it: a default outside a box's range (the distance
    // 0 of a box of 1 … 64) takes the box's value, enabled or not.
    StoreControls();
    // Fills the boxes a second time, so that they show what the fields hold after the store.
    DataToCtrls();
  }
  UpdateEnables();
  // Set last, so the change notifications caused by filling the controls neither play a sound nor
  // trigger UpdateEnables.
  m_bInitialised = 1;
}

void cCommandDialog::StoreControls() {
  for (size_t i = 0; i < m_CtrlList.size(); ++i) {
    // Controls without a window are left out, and their fields keep their values.
    cControl* control = m_CtrlList[i];
    // A combo that shows nothing (an empty list: the acquired item while its source is "なし")
    // keeps its field (cComboCtrl::CtrlToData).
    if (control->m_hWnd) control->CtrlToData();
  }
}

void cCommandDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_CMD_OK && code == BN_CLICKED) {
    // A refused check leaves the dialog open with nothing stored.
    if (!CheckOk()) return;
    StoreControls();
    // OnClosing comes after the store and before End, so on OK it finds the new values in the
    // command while the dialog still stands.
    OnClosing(1);
    End(1);
    return;
  }
  // IDCANCEL is what Windows sends for Escape, so the key acts like the cancel button: no control
  // is stored.
  if ((id == IDC_CMD_CANCEL || id == IDCANCEL) && code == BN_CLICKED) {
    OnClosing(0);
    End(0);
    return;
  }
  if (m_bPlaysSound && id == IDC_CMD_SOUND && code == CBN_SELCHANGE && m_bInitialised)
    PlayComboSound(m_hWnd, m_vCombo16, IDC_CMD_SOUND);
  OnOwnCommand(id, code);
  // m_hWnd is tested after OnOwnCommand, so a handler that leaves the dialog without its window
  // skips the update.
  if (m_bInitialised && m_hWnd && !m_CtrlList.empty() && IsCtrlChange(wParam)) UpdateEnables();
}

LRESULT cCommandDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  // TRUE lets Windows give the focus to the first control.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    OnClosing(0);
    End(0);
    return TRUE;
  }
  if (m_bInitialised && m_hWnd) OnPaint();
  return result;
}

// Searches the attached controls, so it finds nothing before OnInitDialog. Ids are compared as
// 16-bit values.
cControl* cCommandDialog::Ctrl(int id) {
  for (cControl* control : m_CtrlList)
    if (control->m_wId == static_cast<WORD>(id)) return control;
  ReportMissingId(id);
  return nullptr;
}

// Reads the selection shown in the combo, not the command's field, which changes only when the
// controls are stored. An unknown id is reported and gives -1.
int cCommandDialog::ComboValue(int id) {
  if (auto* combo = FindQuiet(m_vCombo8, id)) return combo->GetSelData();
  if (auto* combo = FindQuiet(m_vCombo16, id)) return combo->GetSelData();
  if (auto* combo = FindQuiet(m_vCombo32, id)) return combo->GetSelData();
  ReportMissingId(id);
  return -1;
}

int cCommandDialog::IsChecked(int id) {
  cControl* control = Ctrl(id);
  return control ? control->GetCheck() : 0;
}

void cCommandDialog::SetChecked(int id, int state) {
  if (cControl* control = Ctrl(id)) control->SetCheck(state);
}

void cCommandDialog::EnableId(int id, int enable) {
  if (cControl* control = Ctrl(id)) control->Enable(enable);
}

void cCommandDialog::ShowId(int id, int show) {
  if (cControl* control = Ctrl(id)) control->Show(show);
}

// Reads the box itself, so enable rules and checks can use a number that is not stored yet. An
// unknown id is reported and gives 0.
int cCommandDialog::EditInt(int id) {
  if (auto* edit = FindQuiet(m_vEdit8, id)) return edit->ReadValue();
  if (auto* edit = FindQuiet(m_vEdit16, id)) return edit->ReadValue();
  if (auto* edit = FindQuiet(m_vEdit32, id)) return edit->ReadValue();
  ReportMissingId(id);
  return 0;
}

// Falls back to the integer boxes, so a caller need not know the type of the field; an id found
// nowhere is reported there and gives 0.
double cCommandDialog::EditReal(int id) {
  if (auto* edit = FindQuiet(m_vEditReal, id)) return edit->ReadValue();
  return EditInt(id);
}

// Covers the integer boxes; the id of a double box is reported as missing. The limits must fit the
// field's type, as in BindEdit.
void cCommandDialog::SetEditRange(int id, int minimum, int maximum) {
  // Generic because the three edit types share no typed interface here; the limits arrive already
  // cast to the type of the field.
  const auto apply = [&](auto* edit, auto low, auto high) {
    edit->SetRange(low, high);
    edit->Reshow();
  };
  if (auto* edit = FindQuiet(m_vEdit8, id))
    apply(edit, static_cast<char>(minimum), static_cast<char>(maximum));
  else if (auto* edit = FindQuiet(m_vEdit16, id))
    apply(edit, static_cast<int16_t>(minimum), static_cast<int16_t>(maximum));
  else if (auto* edit = FindQuiet(m_vEdit32, id))
    apply(edit, static_cast<int32_t>(minimum), static_cast<int32_t>(maximum));
  else
    ReportMissingId(id);
}

// The value is cut to the field's width: 70000 for a 16-bit box becomes 4464. As in SetEditRange,
// boxes bound to a double are not searched.
void cCommandDialog::ShowEditValue(int id, int value) {
  if (auto* edit = FindQuiet(m_vEdit8, id))
    edit->SetValue(static_cast<char>(value));
  else if (auto* edit = FindQuiet(m_vEdit16, id))
    edit->SetValue(static_cast<int16_t>(value));
  else if (auto* edit = FindQuiet(m_vEdit32, id))
    edit->SetValue(value);
  else
    ReportMissingId(id);
}

// The id decides the vector, so one call serves combos of all three field widths.
void cCommandDialog::RelabelCombo(int id, const std::vector<std::string>* labels) {
  if (auto* combo = FindQuiet(m_vCombo8, id))
    combo->SetLabelVector(labels);
  else if (auto* combo = FindQuiet(m_vCombo16, id))
    combo->SetLabelVector(labels);
  else if (auto* combo = FindQuiet(m_vCombo32, id))
    combo->SetLabelVector(labels);
  else
    ReportMissingId(id);
}

// For callers that need the typed control itself, such as RenameLookupVariable; a combo of another
// width counts as missing.
cComboCtrl<int16_t>* cCommandDialog::Combo16(int id) {
  if (auto* combo = FindQuiet(m_vCombo16, id)) return combo;
  ReportMissingId(id);
  return nullptr;
}
