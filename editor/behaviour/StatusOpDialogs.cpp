/*
 * Backs two command dialogs whose controls are bound straight to the command's parameter vector.
 * In the first, OnCommand sends a status change to OnStatusChange, which sets ranges and percent
 * switches, while UpdateEnables decides which operand controls are usable; both relabel the index
 * combos through RelabelIndex. Labels are handed to combos by address, so the name vectors are
 * members of the dialog. The second dialog chains its combos: the owner picks the state names, and
 * owner and state together pick the value labels. Both clear m_bInitialised while they set
 * themselves up, so that the last left status is not touched during opening.
 */
#include "editor/behaviour/StatusOpDialogs.h"

#include "editor/behaviour/ListNames.h"
#include "editor/behaviour/StatusCondDialog.h"
#include "editor/framework/VarRename.h"
#include "model/Command.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "resources/CommandDialogIds.h"
#include "resources/StatusMessageIds.h"

namespace {
constexpr int kValueMin = -999999;
constexpr int kValueMax = 999999;
constexpr int kOwnerSystem = 2;
constexpr int kLeftStatus = 0;    // left side kind "ステータス"
constexpr int kLeftVariable = 1;  // ... "変数"
constexpr int kSourceConstant = 0;
constexpr int kSourceRandom = 1;
constexpr int kSourceStatus = 2;
constexpr int kSourceVariable = 3;
constexpr int kStatusCharaVar = 0;
constexpr int kStatusHp = 1;
constexpr int kStatusSp = 2;

// The right side's six operand controls and the value source each belongs to.
constexpr struct {
  int id;
  int source;
} kOperandCtrls[] = {
    {IDC_SO_VALUE, kSourceConstant},      {IDC_SO_RAND_LOW, kSourceRandom},     {IDC_SO_RAND_HIGH, kSourceRandom},
    {IDC_SO_RIGHT_OWNER, kSourceStatus},  {IDC_SO_RIGHT_STATUS, kSourceStatus}, {IDC_SO_RIGHT_TABLE, kSourceVariable},
};

const std::vector<std::string>& StatusNamesOf(int owner) {
  return owner == kOwnerSystem ? SystemStatusNames() : CharaStatusNames();
}

// The labels an index combo starts with: character variables for the character-variable status,
// else the names of the variable table.
const std::vector<std::string>* IndexLabels(int charaVar, int table, std::vector<std::string>& names) {
  // Without a table for the given scope, names keeps its old content and is still returned, so the
  // caller never gets null.
  if (charaVar) return &CharaVarNames();
  if (const std::vector<cEdVarName>* vars = VarNameTable(table)) MakeNameLabels(names, *vars);
  return &names;
}

// Gives null both when the dialog has no such control and when the control is not a combo over
// int32_t, so callers must test the result.
cComboCtrl<int32_t>* Combo32(cCommandDialog& dialog, int id) {
  return dynamic_cast<cComboCtrl<int32_t>*>(dialog.Ctrl(id));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// 215

int cCmdStatusOpDialog::s_nLastLeftStatus = -1;

cCmdStatusOpDialog::cCmdStatusOpDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                       cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  // The two index parameters start at 1 because their combos are bound with 1 as the lowest value.
  if (SetNewInstantCommand()) {
    param[2] = 1;
    param[11] = 1;
    param[16] = 1;
  }
  // Worked out from the stored parameters, as the combos are not bound yet. With param[0] = 0,
  // param[3] = 1 and param[4] = 0 the left index opens with character-variable labels; with
  // param[3] = 2 it does not, because status 0 of the system is a different status.
  const int leftCharaVar = param[0] == kLeftStatus && param[3] != kOwnerSystem && param[4] == kStatusCharaVar;
  const int rightCharaVar = param[6] == kSourceStatus && param[12] != kOwnerSystem && param[13] == kStatusCharaVar;
  BindCombo(IDC_SO_LEFT_KIND, &param[0], g_OperandTypeLabels);
  BindCombo(IDC_SO_LEFT_OWNER, &param[3], g_SubjectLabels3);
  BindCombo(IDC_SO_LEFT_STATUS, &param[4], &StatusNamesOf(param[3]), 0);
  BindCombo(IDC_SO_LEFT_TABLE, &param[1], g_VarScopeLabels);
  // One parameter holds the index for both uses, a character variable or a variable of the chosen
  // table; only the labels differ.
  BindCombo(IDC_SO_LEFT_INDEX, &param[2], IndexLabels(leftCharaVar, param[1], m_vLeftNames), 1);
  BindButton(IDC_SO_LEFT_RENAME);
  BindCombo(IDC_SO_OPERATOR, &param[5], g_StatusOperatorLabels);
  BindCombo(IDC_SO_SOURCE, &param[6], g_OperandSourceLabels);
  BindEdit(IDC_SO_VALUE, &param[7], kValueMin, kValueMax, IDC_SO_VALUE_SPIN);
  BindEdit(IDC_SO_RAND_LOW, &param[8], kValueMin, kValueMax, IDC_SO_RAND_LOW_SPIN);
  BindEdit(IDC_SO_RAND_HIGH, &param[9], kValueMin, kValueMax, IDC_SO_RAND_HIGH_SPIN);
  BindCombo(IDC_SO_RIGHT_OWNER, &param[12], g_SubjectLabels3);
  BindCombo(IDC_SO_RIGHT_STATUS, &param[13], &StatusNamesOf(param[12]), 0);
  BindCombo(IDC_SO_RIGHT_TABLE, &param[10], g_VarScopeLabels);
  BindCombo(IDC_SO_RIGHT_INDEX, &param[11], IndexLabels(rightCharaVar, param[10], m_vRightNames), 1);
  BindButton(IDC_SO_RIGHT_RENAME);
  BindCheck(IDC_SO_PERCENT, &param[14]);
  BindCombo(IDC_SO_PERCENT_MODE, &param[15], g_CalcModeLabels);
  BindCheck(IDC_SO_BAR, &param[16]);
  BindCheck(IDC_SO_NOT_INVINCIBLE, &param[17]);
}

void cCmdStatusOpDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnInitDialog(wParam, lParam);
  // While this is 0, OnStatusChange returns before it compares or records the last left status, so
  // opening a dialog does not re-validate the stored values.
  m_bInitialised = 0;
  // UpdateEnables does not set the value ranges, the percent controls or the bar box, so the
  // status steps have to run here as well.
  OnStatusChange(IDC_SO_LEFT_STATUS);
  OnStatusChange(IDC_SO_RIGHT_STATUS);
  UpdateEnables();
  m_bInitialised = 1;
}

void cCmdStatusOpDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_SO_LEFT_RENAME || id == IDC_SO_RIGHT_RENAME)) {
    // Calls cDialog's handler directly and so passes over cCommandDialog's, as the status branch
    // below also does.
    cDialog::OnCommand(wParam, lParam);
    if (id == IDC_SO_LEFT_RENAME)
      Rename(IDC_SO_LEFT_INDEX, IDC_SO_LEFT_TABLE, IDC_SO_LEFT_KIND, kLeftVariable, m_vLeftNames);
    else
      Rename(IDC_SO_RIGHT_INDEX, IDC_SO_RIGHT_TABLE, IDC_SO_SOURCE, kSourceVariable, m_vRightNames);
    return;
  }
  if ((id == IDC_SO_LEFT_STATUS || id == IDC_SO_RIGHT_STATUS) && HIWORD(wParam) == CBN_SELCHANGE) {
    cDialog::OnCommand(wParam, lParam);
    if (m_bInitialised) OnStatusChange(id);
    return;
  }
  cCommandDialog::OnCommand(wParam, lParam);
}

void cCmdStatusOpDialog::Rename(int indexId, int tableId, int varKindId, int varKind,
                                std::vector<std::string>& names) {
  cComboCtrl<int32_t>* index = Combo32(*this, indexId);
  if (!index) return;
  // Index values start at 1, so 0 means that no entry is chosen and there is nothing to rename.
  if (index->GetSelData() == 0) {
    MessageBeep(MB_OK);
    return;
  }
  // Character variables have no names; the names are saved with the project or the stage.
  if (ComboValue(varKindId) != varKind) return;
  RenameComboVariable(this, *index, ComboValue(tableId), names, 0);
}

void cCmdStatusOpDialog::RelabelIndex(int kindValue, int statusKind, int varKind, int ownerId, int statusId,
                                      int tableId, int indexId, int renameId, std::vector<std::string>& names) {
  // The character-variable case comes first because its kind is "status", which the next test
  // would disable. For example, kind 0, owner 1 and status 0 on the left enable the index but not
  // the rename button.
  if (kindValue == statusKind && ComboValue(ownerId) != kOwnerSystem && ComboValue(statusId) == kStatusCharaVar) {
    EnableId(renameId, 0);
    EnableId(indexId, 1);
    RelabelCombo(indexId, &CharaVarNames());
    return;
  }
  // Any other status, such as HP, stands for itself and needs no index.
  if (kindValue != varKind) {
    EnableId(indexId, 0);
    EnableId(renameId, 0);
    return;
  }
  EnableId(indexId, 1);
  EnableId(renameId, 1);
  // The 0 selects variable names, since the character-variable case has already returned. The
  // names vector is refilled in place, so the combo keeps pointing at a member of the dialog.
  RelabelCombo(indexId, IndexLabels(0, ComboValue(tableId), names));
}

void cCmdStatusOpDialog::RelabelLeftIndex() {
  RelabelIndex(ComboValue(IDC_SO_LEFT_KIND), kLeftStatus, kLeftVariable, IDC_SO_LEFT_OWNER, IDC_SO_LEFT_STATUS,
               IDC_SO_LEFT_TABLE, IDC_SO_LEFT_INDEX, IDC_SO_LEFT_RENAME, m_vLeftNames);
}

void cCmdStatusOpDialog::RelabelRightIndex() {
  RelabelIndex(ComboValue(IDC_SO_SOURCE), kSourceStatus, kSourceVariable, IDC_SO_RIGHT_OWNER, IDC_SO_RIGHT_STATUS,
               IDC_SO_RIGHT_TABLE, IDC_SO_RIGHT_INDEX, IDC_SO_RIGHT_RENAME, m_vRightNames);
}

void cCmdStatusOpDialog::ShowStatusNames(int ownerId, int statusId) {
  const int owner = ComboValue(ownerId);
  // An owner outside 0 to 2 leaves the present names alone. Owners 0 and 1 share the character
  // names, and 2 gets the system names.
  if (owner >= 0 && owner <= kOwnerSystem) RelabelCombo(statusId, &StatusNamesOf(owner));
}

void cCmdStatusOpDialog::OnStatusChange(int id) {
  // A variable on the left has no status entry, so this returns before any range is set and before
  // the last left status is recorded.
  if (id == IDC_SO_LEFT_STATUS && ComboValue(IDC_SO_LEFT_KIND) == kLeftVariable) {
    EnableId(IDC_SO_BAR, 0);
    EnableId(IDC_SO_PERCENT_MODE, 0);
    return;
  }
  // The right status influences only its own index combo; ranges and percent switches depend on
  // the left side alone.
  if (id == IDC_SO_RIGHT_STATUS) {
    if (ComboValue(IDC_SO_SOURCE) == kSourceStatus) RelabelRightIndex();
    return;
  }
  const int status = ComboValue(IDC_SO_LEFT_STATUS);
  RelabelLeftIndex();
  // The range and the percent switch are the character status's at that position, also for a
  // system status.
  const cStatusEntry* entry = status >= 0 && status < kCharaStatusCount ? &g_CharaStatusTable[status] : nullptr;
  // A status outside the table, including a negative one for no selection, falls back to the full
  // range of -999999 to 999999.
  const int low = entry ? entry->operandMin : kValueMin;
  const int high = entry ? entry->operandMax : kValueMax;
  const int source = ComboValue(IDC_SO_SOURCE);
  if (source == kSourceConstant) SetEditRange(IDC_SO_VALUE, low, high);
  if (source == kSourceRandom) {
    SetEditRange(IDC_SO_RAND_LOW, low, high);
    SetEditRange(IDC_SO_RAND_HIGH, low, high);
  }
  const int owner = ComboValue(IDC_SO_LEFT_OWNER);
  // For a character's HP or SP the percent mode combo takes the place of the percent box, and the
  // bar box becomes usable. With the system as owner, status 1 or 2 is not HP or SP and takes the
  // else branch.
  if (owner != kOwnerSystem && (status == kStatusHp || status == kStatusSp)) {
    EnableId(IDC_SO_PERCENT, 0);
    EnableId(IDC_SO_PERCENT_MODE, 1);
    EnableId(IDC_SO_BAR, 1);
  } else {
    EnableId(IDC_SO_PERCENT, entry && entry->percentInOp);
    EnableId(IDC_SO_PERCENT_MODE, 0);
    EnableId(IDC_SO_BAR, 0);
  }
  if (!m_bInitialised) return;
  // Must follow the SetEditRange calls, as the rewritten values are meant for the new range. With
  // 1 recorded and 2 now chosen, all three edits are read and shown again, and then 2 is recorded.
  // With -1 recorded there is no earlier status to differ from, so the status is only stored.
  if (s_nLastLeftStatus != -1 && s_nLastLeftStatus != status)
    for (int edit : {IDC_SO_VALUE, IDC_SO_RAND_LOW, IDC_SO_RAND_HIGH}) ShowEditValue(edit, EditInt(edit));
  s_nLastLeftStatus = status;
}

void cCmdStatusOpDialog::UpdateEnables() {
  const int left = ComboValue(IDC_SO_LEFT_KIND);
  // A kind other than these two leaves the enabling as it is.
  if (left == kLeftStatus || left == kLeftVariable) {
    EnableId(IDC_SO_LEFT_OWNER, left == kLeftStatus);
    EnableId(IDC_SO_LEFT_STATUS, left == kLeftStatus);
    EnableId(IDC_SO_LEFT_TABLE, left == kLeftVariable);
  }
  RelabelLeftIndex();
  if (left == kLeftStatus) ShowStatusNames(IDC_SO_LEFT_OWNER, IDC_SO_LEFT_STATUS);
  const int source = ComboValue(IDC_SO_SOURCE);
  if (source == kSourceStatus) ShowStatusNames(IDC_SO_RIGHT_OWNER, IDC_SO_RIGHT_STATUS);
  const int owner = ComboValue(IDC_SO_LEFT_OWNER);
  // Applies to characters only: owner 2 is the system, and a variable on the left has no owner in
  // use.
  EnableId(IDC_SO_NOT_INVINCIBLE, left == kLeftStatus && (owner == 0 || owner == 1));
  // Each operand control is enabled only for its own source: source 1 leaves just the two random
  // edits usable. The right index and its rename button are not in the table, because a
  // character-variable status needs the index too; RelabelRightIndex decides them.
  if (source >= kSourceConstant && source <= kSourceVariable)
    for (const auto& operand : kOperandCtrls) EnableId(operand.id, operand.source == source);
  RelabelRightIndex();
}

// ---------------------------------------------------------------------------------------------
// 266

cCmdStatusOp2Dialog::cCmdStatusOp2Dialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                         cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  std::vector<int32_t>& param = command.m_vnParam;
  // The result is not needed, as a new command gets no parameter defaults of its own here.
  SetNewInstantCommand();
  const int system = param[0] == kOwnerSystem;
  // May be null when the stored owner and state match no entry; the value combo is then bound
  // without labels.
  const cStateEntry* state = StateEntry(param[0], param[1]);
  BindCombo(IDC_SO2_OWNER, &param[0], g_SubjectLabels3);
  BindCombo(IDC_SO2_STATE, &param[1], system ? &SystemStateNames() : &CharaStateNames(), 0);
  BindCombo(IDC_SO2_VALUE, &param[2], state ? state->labels : nullptr);
}

void cCmdStatusOp2Dialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnInitDialog(wParam, lParam);
  m_bInitialised = 0;
  // The constructor binds the value combo without a minimum; this call supplies the state's
  // minimum.
  RelabelValue();
  UpdateEnables();
  m_bInitialised = 1;
}

void cCmdStatusOp2Dialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SO2_STATE && HIWORD(wParam) == CBN_SELCHANGE) {
    cDialog::OnCommand(wParam, lParam);
    if (m_bInitialised) RelabelValue();
    return;
  }
  cCommandDialog::OnCommand(wParam, lParam);
}

void cCmdStatusOp2Dialog::UpdateEnables() {
  const int owner = ComboValue(IDC_SO2_OWNER);
  if (owner >= 0 && owner <= kOwnerSystem)
    RelabelCombo(IDC_SO2_STATE, owner == kOwnerSystem ? &SystemStateNames() : &CharaStateNames());
  // Comes after the state names are replaced, because the value labels are looked up by owner and
  // state together.
  RelabelValue();
}

void cCmdStatusOp2Dialog::RelabelValue() {
  const cStateEntry* state = StateEntry(ComboValue(IDC_SO2_OWNER), ComboValue(IDC_SO2_STATE));
  cComboCtrl<int32_t>* value = Combo32(*this, IDC_SO2_VALUE);
  // Without a matching state the combo keeps its former labels and minimum.
  if (!state || !value) return;
  // Read before the labels and the minimum change, so that the user's choice can be carried over.
  // With a minimum of 1, a shown 0 becomes 1 and a shown 3 stays 3.
  const int shown = value->GetSelData();
  value->m_lpLabels = state->labels;
  // The state's labels are a plain array, so the label vector is cleared to leave the array as the
  // only source.
  value->m_lpLabelVector = nullptr;
  value->SetMin(state->min);
  // The value shown stays while the state has it; below the minimum it becomes the minimum.
  value->SetSelData(shown < state->min ? state->min : shown);
  value->Adjust();
}
