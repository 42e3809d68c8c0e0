/*
 * Edits two kinds of condition: one compares a status or variable with a value, a random range,
 * another status or a table variable, the other compares a state with one of its named values. The
 * constructors bind the controls to the condition's fields, and OnInitDialog attaches them and
 * brings lists and enabling into line with the stored choices. After that, each change runs either
 * a step for the affected side or UpdateEnables. Relabelling and enabling happen while m_nBusy is
 * raised, so that changes they cause are not handled again. Label lists that combos point to are
 * statics or dialog members, which keeps them alive as long as the dialog.
 */
#include "editor/behaviour/StatusCondDialog.h"

#include "editor/behaviour/CondLine.h"
#include "editor/behaviour/ListNames.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/VarRename.h"
#include "model/CommandVocabulary.h"
#include "resources/CondDialogIds.h"

namespace {
// The table's length N is deduced from the array. Names start at row first, so with first 1 the
// name at position 0 belongs to table row 1, and a combo over the list must count from 1 to yield
// row numbers.
template <class Entry, int N>
std::vector<std::string> NamesOf(const Entry (&table)[N], int first) {
  std::vector<std::string> names;
  for (int i = first; i < N; ++i) names.emplace_back(table[i].name);
  return names;
}

// The ids of the right side's six operand controls and the source each belongs to.
struct cOperandCtrl {
  int id;
  // Matches the right source combo's value, 0 to 3; UpdateEnables enables exactly the controls
  // whose source equals it.
  int source;
};
constexpr cOperandCtrl kOperandCtrls[] = {
    {IDC_SC_VALUE, 0},         {IDC_SC_RAND_LOW, 1},   {IDC_SC_RAND_HIGH, 1},
    {IDC_SC_RIGHT_SUBJECT, 2}, {IDC_SC_RIGHT_ITEM, 2}, {IDC_SC_RIGHT_TABLE, 3},
};
}  // namespace

// Built on the first call and then shared. The returned reference stays valid, so dialogs can hand
// its address to their combos.
const std::vector<std::string>& CharaStatusNames() {
  static const std::vector<std::string> names = NamesOf(g_CharaStatusTable, 0);
  return names;
}
const std::vector<std::string>& SystemStatusNames() {
  static const std::vector<std::string> names = NamesOf(g_SystemStatusTable, 0);
  return names;
}
const std::vector<std::string>& CharaStateNames() {
  static const std::vector<std::string> names = NamesOf(g_StateTable, 0);
  return names;
}
const std::vector<std::string>& SystemStateNames() {
  static const std::vector<std::string> names = NamesOf(g_ScrollStateTable, 0);
  return names;
}
const std::vector<std::string>& CharaVarNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> labels;
    // The label table has no length here; a null or empty entry ends it.
    for (int i = 0; g_CharaVarLabels[i] && g_CharaVarLabels[i][0]; ++i) labels.emplace_back(g_CharaVarLabels[i]);
    return labels;
  }();
  return names;
}

// ---------------------------------------------------------------------------------------------
// 269

int cStatusCondDialog::s_nLastLeftStatus = -1;

cStatusCondDialog::cStatusCondDialog(WORD templateId, cWindow* parent, const cCondParams& params,
                                     cModelessManager* manager, const cControl* placeOn, const cWindow* placeOver)
    : cCondDialog(templateId, parent, params, manager, placeOn, placeOver) {
  cInstanceProc<cStatusCondDialog>::Bind(this);
  cEdCond& c = Cond();
  if (IsNew()) {
    // Both index combos count from 1, so a new condition needs 1 rather than 0 to select their
    // first entry.
    c.m_sNumber = 1;
    c.m_sRightNumber = 1;
  }
  BuildSubjectLabels(m_vSubjects, 1);
  // The item lists must suit the stored subjects from the start, because the same item number
  // names a different status in the character and system tables. Subject 2 is the system.
  const std::vector<std::string>* leftItems = c.m_cSubject == 2 ? &SystemStatusNames() : &CharaStatusNames();
  const std::vector<std::string>* rightItems = c.m_cRightSubject == 2 ? &SystemStatusNames() : &CharaStatusNames();
  AddCombo(IDC_SC_LEFT_SOURCE, &c.m_cOperandType, g_OperandTypeLabels);
  AddCombo(IDC_SC_SUBJECT, &c.m_cSubject, &m_vSubjects);
  AddCombo(IDC_SC_ITEM, &c.m_cIndex, leftItems);
  AddCombo(IDC_SC_LEFT_TABLE, &c.m_cVarScope, g_VarScopeLabels);
  AddIndexCombo(IDC_SC_INDEX, &c.m_sNumber, g_CharaVarLabels, 1);
  AddButton(IDC_SC_RENAME);
  AddCombo(IDC_SC_COMPARE, &c.m_cCompare, g_CompareLabels);
  AddCombo(IDC_SC_RIGHT_SOURCE, &c.m_cSource, g_OperandSourceLabels);
  AddValue(IDC_SC_VALUE, &c.m_nValue, kCondValueMin, kCondValueMax, IDC_SC_VALUE_SPIN);
  AddValue(IDC_SC_RAND_LOW, &c.m_nRandMin, kCondValueMin, kCondValueMax, IDC_SC_RAND_LOW_SPIN);
  AddValue(IDC_SC_RAND_HIGH, &c.m_nRandMax, kCondValueMin, kCondValueMax, IDC_SC_RAND_HIGH_SPIN);
  AddCombo(IDC_SC_RIGHT_SUBJECT, &c.m_cRightSubject, &m_vSubjects);
  AddCombo(IDC_SC_RIGHT_ITEM, &c.m_cRightIndex, rightItems);
  AddCombo(IDC_SC_RIGHT_TABLE, &c.m_cRightScope, g_VarScopeLabels);
  AddIndexCombo(IDC_SC_RIGHT_INDEX, &c.m_sRightNumber, g_CharaVarLabels, 1);
  AddButton(IDC_SC_RIGHT_RENAME);
  AddCheck(IDC_SC_PERCENT, &c.m_bPercent);
}

cStatusCondDialog::~cStatusCondDialog() { cInstanceProc<cStatusCondDialog>::Unbind(this); }

void cStatusCondDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCondDialog::OnInitDialog(wParam, lParam);
  AttachAll();
  // The steps relabel and enable controls, and the raised counter makes OnCommand ignore any
  // change messages this causes. They need attached controls, so AttachAll comes first.
  ++m_nBusy;
  LeftStatusStep();
  RightStatusStep();
  --m_nBusy;
  FinishInit();
}

void cStatusCondDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (HandleOkCancel(wParam)) return;
  const WORD id = LOWORD(wParam);
  // The rename buttons are dealt with before the change filter below, since a click on them is an
  // action and not a new choice.
  if (HIWORD(wParam) == BN_CLICKED && id == IDC_SC_RENAME) {
    Rename(IDC_SC_INDEX, IDC_SC_LEFT_TABLE, m_vLeftNames);
    return;
  }
  if (HIWORD(wParam) == BN_CLICKED && id == IDC_SC_RIGHT_RENAME) {
    Rename(IDC_SC_RIGHT_INDEX, IDC_SC_RIGHT_TABLE, m_vRightNames);
    return;
  }
  if (!m_bInitialised || m_nBusy || !IsCtrlChange(wParam)) return;
  ++m_nBusy;
  // A new item affects only its own side: the index combo and, on the left, the value range and
  // percent box. Any other change may alter which controls apply, so it goes through
  // UpdateEnables.
  if (id == IDC_SC_ITEM)
    LeftStatusStep();
  else if (id == IDC_SC_RIGHT_ITEM)
    RightStatusStep();
  else
    UpdateEnables();
  --m_nBusy;
}

void cStatusCondDialog::Rename(int indexId, int tableId, std::vector<std::string>& names) {
  const int table = Combo(tableId).GetSelData();
  // Only the common and stage tables hold names that can be changed here; any other selection, or
  // none, does nothing.
  if (table != kVarTableCommon && table != kVarTableStage) return;
  // The common names are saved when the editor ends, the stage's with the stage.
  RenameComboVariable(this, IndexCombo(indexId), table, names, 0);
}

// Serves both sides, which differ only in their control ids and source numbers: status is 0 and
// variable 1 on the left, 2 and 3 on the right. The index combo then has three states: character
// variable labels without renaming, disabled, or the names of the chosen table with renaming.
void cStatusCondDialog::IndexStep(int source, int statusSource, int varSource, int subjectId, int itemId,
                                  int tableId, int indexId, int renameId, std::vector<std::string>& names) {
  cComboCtrl<int16_t>& index = IndexCombo(indexId);
  cButtonCtrl& rename = Button(renameId);
  const int subject = Combo(subjectId).GetSelData();
  const int item = Combo(itemId).GetSelData();
  // Item 0 of a character is the one status that needs an index of its own. Left source 0, subject
  // 1, item 0 enables the index combo; the same with subject 2 falls through and disables it, as
  // item 0 is then a system status.
  if (source == statusSource && subject != 2 && item == 0) {
    index.Enable(1);
    RelabelCombo(index, g_CharaVarLabels, 1);
    rename.Enable(0);
    return;
  }
  if (source != varSource) {
    index.Enable(0);
    rename.Enable(0);
    return;
  }
  index.Enable(1);
  rename.Enable(1);
  if (const std::vector<cEdVarName>* table = VarNameTable(Combo(tableId).GetSelData())) {
    // The names are rebuilt in the caller's member vector before the combo is pointed at it. A
    // local vector would be gone while the combo still used it.
    MakeNameLabels(names, *table);
    RelabelCombo(index, &names, 1);
  }
}

void cStatusCondDialog::LeftIndexStep() {
  IndexStep(Combo(IDC_SC_LEFT_SOURCE).GetSelData(), 0, 1, IDC_SC_SUBJECT, IDC_SC_ITEM, IDC_SC_LEFT_TABLE,
            IDC_SC_INDEX, IDC_SC_RENAME, m_vLeftNames);
}

void cStatusCondDialog::RightIndexStep() {
  IndexStep(Combo(IDC_SC_RIGHT_SOURCE).GetSelData(), 2, 3, IDC_SC_RIGHT_SUBJECT, IDC_SC_RIGHT_ITEM,
            IDC_SC_RIGHT_TABLE, IDC_SC_RIGHT_INDEX, IDC_SC_RIGHT_RENAME, m_vRightNames);
}

void cStatusCondDialog::ShowStatusNames(int subjectId, int itemId) {
  const int subject = Combo(subjectId).GetSelData();
  // A subject outside 0 to 2, such as an empty selection, leaves the present list in place.
  if (subject == 0 || subject == 1)
    RelabelCombo(Combo(itemId), &CharaStatusNames(), 0);
  else if (subject == 2)
    RelabelCombo(Combo(itemId), &SystemStatusNames(), 0);
}

void cStatusCondDialog::UpdateEnables() {
  const int left = Combo(IDC_SC_LEFT_SOURCE).GetSelData();
  if (left == 0 || left == 1) {
    Combo(IDC_SC_SUBJECT).Enable(left == 0);
    Combo(IDC_SC_ITEM).Enable(left == 0);
    Combo(IDC_SC_LEFT_TABLE).Enable(left == 1);
    IndexCombo(IDC_SC_INDEX).Enable(left == 1);
    Button(IDC_SC_RENAME).Enable(left == 1);
  }
  // Must follow the block above, which disables the index combo for every status source. For item
  // 0 of a character, this call enables it again.
  LeftIndexStep();
  ShowStatusNames(IDC_SC_SUBJECT, IDC_SC_ITEM);
  ShowStatusNames(IDC_SC_RIGHT_SUBJECT, IDC_SC_RIGHT_ITEM);
  const int right = Combo(IDC_SC_RIGHT_SOURCE).GetSelData();
  if (right >= 0 && right <= 3) {
    // Source 1, for example, enables the two random limits and disables the other four controls.
    // The right index combo is not in the table, because RightIndexStep decides on it below.
    for (const cOperandCtrl& operand : kOperandCtrls) {
      const int enable = operand.source == right ? 1 : 0;
      // Edits and combos are kept apart in the dialog, so each id must be looked up through the
      // accessor for its type.
      if (operand.id == IDC_SC_VALUE || operand.id == IDC_SC_RAND_LOW || operand.id == IDC_SC_RAND_HIGH)
        Value(operand.id).Enable(enable);
      else
        Combo(operand.id).Enable(enable);
    }
  }
  RightIndexStep();
}

void cStatusCondDialog::LeftStatusStep() {
  // A variable on the left has no status entry, so the ranges and the percent box stay as they
  // are.
  if (Combo(IDC_SC_LEFT_SOURCE).GetSelData() != 0) return;
  const int status = Combo(IDC_SC_ITEM).GetSelData();
  LeftIndexStep();
  // The range and the percent switch are the character status's at that position, also for a
  // system status.
  const cStatusEntry* entry = status >= 0 && status < kCharaStatusCount ? &g_CharaStatusTable[status] : nullptr;
  // A status beyond the character table, or no selection, falls back to the widest range a
  // condition value may have.
  const int32_t low = entry ? entry->operandMin : kCondValueMin;
  const int32_t high = entry ? entry->operandMax : kCondValueMax;
  const int right = Combo(IDC_SC_RIGHT_SOURCE).GetSelData();
  if (right == 0) Value(IDC_SC_VALUE).SetRange(low, high);
  if (right == 1) {
    Value(IDC_SC_RAND_LOW).SetRange(low, high);
    Value(IDC_SC_RAND_HIGH).SetRange(low, high);
  }
  cCheckCtrl<uint8_t>& percent = Check(IDC_SC_PERCENT);
  if (entry && entry->percentInCond) {
    percent.Enable(1);
  } else {
    percent.Enable(0);
    // Cleared as well as disabled, so that a check mark from an earlier status cannot be stored
    // with one that does not allow percent.
    percent.SetCheck(0);
  }
  if (m_bInitialised) {
    // Here -1 means that no status has been recorded yet, so the first pass only records one.
    // Later passes set the three edits again when the status differs, after the ranges above have
    // been changed.
    if (s_nLastLeftStatus != -1 && s_nLastLeftStatus != status)
      for (int id : {IDC_SC_VALUE, IDC_SC_RAND_LOW, IDC_SC_RAND_HIGH}) {
        cEditValCtrl<int32_t>& edit = Value(id);
        edit.SetValue(edit.ReadValue());
      }
    s_nLastLeftStatus = status;
  }
}

void cStatusCondDialog::RightStatusStep() {
  if (Combo(IDC_SC_RIGHT_SOURCE).GetSelData() != 2) return;
  RightIndexStep();
}

// ---------------------------------------------------------------------------------------------
// 274

cStatusCond2Dialog::cStatusCond2Dialog(WORD templateId, cWindow* parent, const cCondParams& params,
                                       cModelessManager* manager, const cControl* placeOn, const cWindow* placeOver)
    : cCondDialog(templateId, parent, params, manager, placeOn, placeOver) {
  cInstanceProc<cStatusCond2Dialog>::Bind(this);
  cEdCond& c = Cond();
  // The character states are listed from table row 1, so a new condition starts on the first state
  // offered.
  if (IsNew()) c.m_cIndex = 1;
  BuildSubjectLabels(m_vSubjects, 1);
  static const std::vector<std::string> charaStates = NamesOf(g_StateTable, 1);
  const std::vector<std::string>& systemStates = SystemStateNames();
  const bool system = c.m_cSubject == 2;
  AddCombo(IDC_S2_SUBJECT, &c.m_cSubject, &m_vSubjects);
  // The last argument keeps the combo's values equal to table rows: character names begin at row
  // 1, system names at row 0.
  AddCombo(IDC_S2_ITEM, &c.m_cIndex, system ? &systemStates : &charaStates, system ? 0 : 1);
  // These labels are only a starting point; ValueStep replaces them with those of the selected
  // state during OnInitDialog.
  AddIndexCombo(IDC_S2_VALUE, &c.m_sNumber, g_StateTable[1].labels, 0);
  AddCombo(IDC_S2_COMPARE, &c.m_cCompare, g_CompareLabels);
}

cStatusCond2Dialog::~cStatusCond2Dialog() { cInstanceProc<cStatusCond2Dialog>::Unbind(this); }

void cStatusCond2Dialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCondDialog::OnInitDialog(wParam, lParam);
  AttachAll();
  ++m_nBusy;
  ValueStep();
  --m_nBusy;
  FinishInit();
}

void cStatusCond2Dialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  if (HandleOkCancel(wParam)) return;
  if (!m_bInitialised || m_nBusy || !IsCtrlChange(wParam)) return;
  ++m_nBusy;
  // A new state changes only the value list. A new subject can also change the state list, which
  // UpdateEnables refills before it runs ValueStep itself.
  if (LOWORD(wParam) == IDC_S2_ITEM)
    ValueStep();
  else
    UpdateEnables();
  --m_nBusy;
}

void cStatusCond2Dialog::UpdateEnables() {
  // Static because the combo is given the list's address, which must outlive this call.
  static const std::vector<std::string> charaStates = NamesOf(g_StateTable, 1);
  const std::vector<std::string>& systemStates = SystemStateNames();
  const int subject = Combo(IDC_S2_SUBJECT).GetSelData();
  if (subject == 0 || subject == 1)
    RelabelCombo(Combo(IDC_S2_ITEM), &charaStates, 1);
  else if (subject == 2)
    RelabelCombo(Combo(IDC_S2_ITEM), &systemStates, 0);
  // Runs after the relabelling, because the value labels depend on the subject and item now
  // selected.
  ValueStep();
}

void cStatusCond2Dialog::ValueStep() {
  const cStateEntry* state = StateEntry(Combo(IDC_S2_SUBJECT).GetSelData(), Combo(IDC_S2_ITEM).GetSelData());
  // Without an entry for this subject and item, the value combo keeps its previous labels.
  if (!state) return;
  // The shown value is raised to the state's minimum; the condition takes it on OK.
  RelabelCombo(IndexCombo(IDC_S2_VALUE), state->labels, state->min);
}
