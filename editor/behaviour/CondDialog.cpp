/*
 * Builds and runs the dialogs that edit a single condition. A derived constructor writes the
 * defaults of a new condition, then describes its controls, tying each value to a field of the
 * element in m_Params. On initialisation AttachAll connects those descriptions to the windows and
 * shows the fields, and FinishInit opens the way for change handling. From then on OnCommand
 * either ends the dialog or reruns the enabling rules, with m_nBusy keeping the dialog's own
 * updates from counting as user changes.
 */
#include "editor/behaviour/CondDialog.h"

#include "editor/behaviour/CondLine.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/VarRename.h"
#include "resources/CondDialogIds.h"

// ---------------------------------------------------------------------------------------------
// cCondDialog

cCondDialog::cCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                         const cControl* placeOn, const cWindow* placeOver)
    : cDialog(templateId, parent, 0, manager), m_Params(params) {
  // placeOn wins when both are given. The window handles are copied here, so the control or window
  // passed in must already have been created.
  if (placeOn) {
    m_hPlaceOwnerCtrl = placeOn->m_hWnd;
    m_bPlaceCentre = 0;
  } else if (placeOver) {
    m_hPlaceOwnerWnd = placeOver->m_hWnd;
    m_bPlaceCentre = 1;
  }
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  static cEdCond s_Unset;
  if (!m_Params.lpElement) m_Params.lpElement = &s_Unset;
}

// The Add methods only record a description. They belong before AttachAll, which attaches just
// what the vectors hold at that moment; a later emplace_back may also move the holders and
// invalidate references obtained from Combo(), Value() and the like.
void cCondDialog::AddCombo(int id, char* field, const char* const* labels, int offset) {
  m_Combos.emplace_back();
  m_Combos.back().m_Desc = InitComboDesc<char>(id, field, labels, offset);
}
void cCondDialog::AddCombo(int id, char* field, const std::vector<std::string>* labels, int offset) {
  m_Combos.emplace_back();
  m_Combos.back().m_Desc = InitComboDesc<char>(id, field, labels, offset);
}
// The offset is the value of the first label: with 1, the first entry stands for 1 and the third
// for 3.
void cCondDialog::AddIndexCombo(int id, int16_t* field, const char* const* labels, int offset) {
  m_IndexCombos.emplace_back();
  m_IndexCombos.back().m_Desc = InitComboDesc<int16_t>(id, field, labels, offset);
}
void cCondDialog::AddIndexCombo(int id, int16_t* field, const std::vector<std::string>* labels, int offset) {
  m_IndexCombos.emplace_back();
  m_IndexCombos.back().m_Desc = InitComboDesc<int16_t>(id, field, labels, offset);
}
void cCondDialog::AddValue(int id, int32_t* field, int32_t minimum, int32_t maximum, int spinId) {
  m_Values.emplace_back();
  m_Values.back().m_Desc = InitEditValDesc<int32_t>(id, field, minimum, maximum, spinId, 1);
}
void cCondDialog::AddCheck(int id, uint8_t* field) {
  m_Checks.emplace_back();
  m_Checks.back().m_Desc = InitCheckDesc<uint8_t>(id, field);
}
void cCondDialog::AddButton(int id) {
  m_Buttons.emplace_back();
  m_Buttons.back().m_Desc = InitButtonDesc(id);
}

// Attaching is left to the derived classes, which call AttachAll and then FinishInit after this.
void cCondDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) { cDialog::OnInitDialog(wParam, lParam); }

void cCondDialog::AttachAll() {
  // Filling controls can send change notifications back into OnCommand; the raised count makes it
  // ignore them. It is a counter, not a flag, so that guarded sections can nest.
  ++m_nBusy;
  AttachCtrls(this, m_Combos);
  AttachCtrls(this, m_IndexCombos);
  AttachCtrls(this, m_Values);
  AttachCtrls(this, m_Checks);
  AttachEach(this, m_Buttons, false);
  DataToCtrls();
  --m_nBusy;
}

// Call after AttachAll, since an override of UpdateEnables may need attached controls.
// m_bInitialised is set last, so no notification triggers the rules before this first run is
// complete.
void cCondDialog::FinishInit() {
  ++m_nBusy;
  UpdateEnables();
  --m_nBusy;
  m_bInitialised = 1;
}

void cCondDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  // Once OK or Cancel has been handled the dialog is ending, so the enabling rules are not run.
  if (HandleOkCancel(wParam)) return;
  if (m_bInitialised && !m_nBusy && IsCtrlChange(wParam)) {
    ++m_nBusy;
    UpdateEnables();
    --m_nBusy;
  }
}

LRESULT cCondDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ModalDialogMessage(*this, hWnd, message, wParam, lParam);
}

namespace {
template <class T, class Labels>
void Relabel(cComboCtrl<T>& combo, Labels labels, int offset) {
  // A selection in the window comes before the bound field, which does not receive the user's
  // choice until OK. With no selection the field decides: offset 1 and a field of 4 give 4. With
  // neither, the value is the offset, which is the first label.
  int value = offset;
  if (combo.m_hWnd && SendMessageA(combo.m_hWnd, CB_GETCURSEL, 0, 0) != CB_ERR)
    value = combo.GetSelData();
  else if (combo.m_lpData)
    value = static_cast<int>(*combo.m_lpData);
  // The value was read under the old offset and list; both must be replaced before it is selected
  // again.
  combo.m_nOffset = offset;
  if constexpr (std::is_same_v<Labels, const char* const*>)
    combo.SetLabels(labels);
  else
    combo.SetLabelVector(labels);
  combo.SetSelData(value);
  combo.Adjust();
}
}  // namespace

void RelabelCombo(cComboCtrl<char>& combo, const std::vector<std::string>* labels, int offset) {
  Relabel(combo, labels, offset);
}
void RelabelCombo(cComboCtrl<int16_t>& combo, const std::vector<std::string>* labels, int offset) {
  Relabel(combo, labels, offset);
}
void RelabelCombo(cComboCtrl<int16_t>& combo, const char* const* labels, int offset) {
  Relabel(combo, labels, offset);
}

// ---------------------------------------------------------------------------------------------
// Variable conditions

cVarCondDialog::cVarCondDialog(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,
                               const cControl* placeOn, const cWindow* placeOver)
    : cCondDialog(templateId, parent, params, manager, placeOn, placeOver) {
  cEdCond& c = Cond();
  // Written into the element itself, before any control exists, so the dialog opens showing
  // variable 1, the first label.
  if (IsNew()) c.m_sNumber = 1;
  switch (templateId) {
    case IDD_COMVAR_COND:
      m_nTable = kVarTableCommon;
      m_wIndexId = IDC_VC_COMMON_INDEX;
      break;
    case IDD_STGVAR_COND:
      m_nTable = kVarTableStage;
      m_wIndexId = IDC_VC_STAGE_INDEX;
      break;
    // Every other template takes the character variables; -1 also keeps OnCommand from renaming.
    default:
      m_nTable = -1;
      m_wIndexId = IDC_VC_CHARA_INDEX;
      break;
  }
  if (const std::vector<cEdVarName>* names = VarNameTable(m_nTable)) {
    // The combo is given the address of m_vNames, so the labels live in a member that lasts as
    // long as the dialog.
    MakeNameLabels(m_vNames, *names);
    AddIndexCombo(m_wIndexId, &c.m_sNumber, &m_vNames, 1);
    AddButton(IDC_VC_RENAME);
  } else {
    AddIndexCombo(m_wIndexId, &c.m_sNumber, g_CharaVarLabels, 1);
  }
  AddValue(IDC_VC_VALUE, &c.m_nValue, kCondValueMin, kCondValueMax, IDC_VC_VALUE_SPIN);
  AddCombo(IDC_VC_COMPARE, &c.m_cCompare, g_CompareLabels);
}

cVarCondDialog::~cVarCondDialog() = default;

void cVarCondDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCondDialog::OnInitDialog(wParam, lParam);
  AttachAll();
  FinishInit();
}

void cVarCondDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Calls cDialog directly, because going through cCondDialog would handle OK and Cancel twice.
  // The change handling skipped this way has no effect here, as this class adds no enabling rules.
  cDialog::OnCommand(wParam, lParam);
  if (HandleOkCancel(wParam)) return;
  if (LOWORD(wParam) == IDC_VC_RENAME && HIWORD(wParam) == BN_CLICKED && m_nTable >= 0)
    RenameComboVariable(this, IndexCombo(m_wIndexId), m_nTable, m_vNames, 1);
}

// Binding is done by each final class, not by cVarCondDialog, because cInstanceProc is chosen by
// the class name. Unbind runs before the base destructor takes the controls down.
#define COND_DIALOG_INSTANCE(Class, Base)                                                                       \
  Class::Class(WORD templateId, cWindow* parent, const cCondParams& params, cModelessManager* manager,        \
               const cControl* placeOn, const cWindow* placeOver)                                              \
      : Base(templateId, parent, params, manager, placeOn, placeOver) {                                       \
    cInstanceProc<Class>::Bind(this);                                                                          \
  }                                                                                                            \
  Class::~Class() { cInstanceProc<Class>::Unbind(this); }

COND_DIALOG_INSTANCE(cComVarCondDialog, cVarCondDialog)
COND_DIALOG_INSTANCE(cStgVarCondDialog, cVarCondDialog)
COND_DIALOG_INSTANCE(cCharaVarCondDialog, cVarCondDialog)

// ---------------------------------------------------------------------------------------------
// 275 and 219

cStatusCond3Dialog::cStatusCond3Dialog(WORD templateId, cWindow* parent, const cCondParams& params,
                                       cModelessManager* manager, const cControl* placeOn, const cWindow* placeOver)
    : cCondDialog(templateId, parent, params, manager, placeOn, placeOver) {
  cInstanceProc<cStatusCond3Dialog>::Bind(this);
  cEdCond& c = Cond();
  // The subject labels depend on a run-time list, hence the member vector; the other two combos
  // use fixed tables.
  BuildSubjectLabels(m_vSubjects, 0);
  AddCombo(IDC_S2_SUBJECT, &c.m_cSubject, &m_vSubjects);
  AddCombo(IDC_S2_ITEM, &c.m_cIndex, g_SituationLabels);
  AddCombo(IDC_S2_COMPARE, &c.m_cCompare, g_SituationCompareLabels);
}

cStatusCond3Dialog::~cStatusCond3Dialog() { cInstanceProc<cStatusCond3Dialog>::Unbind(this); }

void cStatusCond3Dialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCondDialog::OnInitDialog(wParam, lParam);
  AttachAll();
  FinishInit();
}

cDistCondDialog::cDistCondDialog(WORD templateId, cWindow* parent, const cCondParams& params,
                                 cModelessManager* manager, const cControl* placeOn, const cWindow* placeOver)
    : cCondDialog(templateId, parent, params, manager, placeOn, placeOver) {
  cInstanceProc<cDistCondDialog>::Bind(this);
  cEdCond& c = Cond();
  // Only a new condition gets the default; an existing one keeps its distance.
  if (IsNew()) c.m_nValue = 10;
  AddCombo(IDC_DC_TARGET, &c.m_cSubject, g_DistanceSubjectLabels);
  AddCombo(IDC_DC_DIRECTION, &c.m_cDistShape, g_DistanceShapeLabels);
  // m_nValue is also the constant of the variable conditions, where it spans -999999 to 999999;
  // here the control limits it to 0 to 40.
  AddValue(IDC_DC_DISTANCE, &c.m_nValue, 0, 40, IDC_DC_DISTANCE_SPIN);
  AddCombo(IDC_DC_COMPARE, &c.m_cCompare, g_DistanceCompareLabels);
}

cDistCondDialog::~cDistCondDialog() { cInstanceProc<cDistCondDialog>::Unbind(this); }

void cDistCondDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCondDialog::OnInitDialog(wParam, lParam);
  AttachAll();
  FinishInit();
}
