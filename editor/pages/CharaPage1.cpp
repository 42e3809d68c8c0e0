/*
 * Edits the first nine inheritable groups of a character: name, operation, faction, ID,
 * conditions, facing, clones and offsets. The constructor lays out the group and handler tables,
 * and DescribeCtrls then ties each control to a field of the working copy m_Work. The operation
 * combo decides whether the condition and clone rows can be used, unless the operation is fixed,
 * which keeps its controls disabled. The preview is drawn from a temporary copy, so painting
 * leaves m_Work as it was.
 */
#include <new>

#include "editor/framework/BehaviourListOps.h"
#include "editor/pages/CharaPages.h"
#include "editor/pages/DataWindows.h"

namespace {
// Places in m_Combos. The vectors are sized by hand in the constructor, so a new name here needs a
// larger resize there.
enum { kOperation, kPlayer, kJudge };
enum { kFaction, kCharaId, kClones };
constexpr int kNameLength = 20;
constexpr int kOffsetLimit = 640;
}  // namespace

cCharaPage1::cCharaPage1(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cCharaPageBase(templateId, parent, manager, 0) {
  m_bHasCondList = 1;
  m_bCondAccelInsert = 0;
  // The place of a row is its inheritance group, 0 to 8 on this page: the second row, 1256 and
  // 1257, is the one AfterEnableGroup handles as kCharaInheritOperation. Reordering rows would
  // shift every group behind them.
  m_GroupCtrls = {
      {1002},
      {1256, 1257},
      {1261},
      {1263},
      {IDC_RP_COND_LIST, IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_RP_COND_JUDGE, IDC_RP_COND_ONCE},
      {1052},
      {1259},
      {1040, 1046, 1053},
      {1048, 1050, 1055},
  };
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cCharaPage1::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cCharaPage1::OnNext},
      {kCtrlComboBox, IDC_RP_SOURCE, &cCharaPage1::OnSourceChanged},
      {kCtrlComboBox, IDC_RP_PARENT, &cCharaPage1::OnParentChanged},
      {kCtrlComboBox, 1256, &cCharaPage1::OnOperation},
      {kCtrlCheckBox, 1052, &cCharaPage1::OnFacing},
      {kCtrlValueEdit, 1259, &cCharaPage1::OnNothing},
  };
  m_Combos.resize(3);
  m_Bytes.resize(3);
  m_Offsets.resize(4);
  m_Checks.resize(3);
  m_Buttons = MakeButtons({IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_RP_PREV, IDC_RP_NEXT});
  m_Preview.m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  // The record itself gets its default flow before anything is copied: it stays after Cancel.
  if (cEdChara* record = cRecordKind<cEdChara>::EditPointer()) GiveDefaultFlow(record->m_vFlow);
  if (m_nMode == kDataStagePalette || m_nMode == kDataCommonPalette)
    m_vEntries = m_nMode == kDataStagePalette ? cRecordKind<cEdChara>::StageList() : cRecordKind<cEdChara>::CommonList();
  // Stays last: DescribeCtrls indexes the vectors sized above and does not grow them.
  LoadOpenedRecord();
}

void cCharaPage1::DescribeCtrls() {
  // The descriptors receive addresses inside m_Work, so its fields must stay in place while
  // controls are bound to them.
  cEdChara& c = m_Work;
  m_Name.m_Desc = InitEditStrDesc(1002, &c.m_strName, kNameLength, 1);
  m_Combos[kOperation].m_Desc = InitComboDesc<char>(1256, &c.m_cOperation, g_OperationLabels, 0);
  m_Combos[kPlayer].m_Desc = InitComboDesc<char>(1257, &c.m_cPlayer, g_PlayerNumberLabels, 0);
  m_Combos[kJudge].m_Desc = InitComboDesc<char>(IDC_RP_COND_JUDGE, &c.m_cJudge, g_CondJudgeLabels, 0);
  // The argument after the limits is the ID of the edit's spin. IDs hold for one dialog only: 1262
  // is a spin here and the block combo on page 2.
  m_Bytes[kFaction].m_Desc = InitEditValDesc<char>(1261, &c.m_cFaction, 0, 7, 1262, 1);
  m_Bytes[kCharaId].m_Desc = InitEditValDesc<char>(1263, &c.m_cCharaId, 0, 99, 1264, 1);
  m_Bytes[kClones].m_Desc = InitEditValDesc<char>(1259, &c.m_cCloneCount, 0, 32, 1260, 1);
  m_Offsets[0].m_Desc = InitEditValDesc<int16_t>(1040, &c.m_sOffsetX, -kOffsetLimit, kOffsetLimit, 1045, 1);
  m_Offsets[1].m_Desc = InitEditValDesc<int16_t>(1046, &c.m_sCloneOffsetX, -kOffsetLimit, kOffsetLimit, 1047, 1);
  m_Offsets[2].m_Desc = InitEditValDesc<int16_t>(1048, &c.m_sOffsetY, -kOffsetLimit, kOffsetLimit, 1049, 1);
  m_Offsets[3].m_Desc = InitEditValDesc<int16_t>(1050, &c.m_sCloneOffsetY, -kOffsetLimit, kOffsetLimit, 1054, 1);
  m_Checks[0].m_Desc = InitCheckDesc<uint8_t>(IDC_RP_COND_ONCE, &c.m_bOnceTrue);
  m_Checks[1].m_Desc = InitCheckDesc<uint8_t>(1053, &c.m_bMirrorX);
  m_Checks[2].m_Desc = InitCheckDesc<uint8_t>(1055, &c.m_bMirrorY);
  m_FaceRight.m_Desc = InitCheckDesc<char>(1052, &c.m_cFaceRight);
}

void cCharaPage1::AttachPageCtrls() {
  AttachListCtrl(this, m_Name);
  AttachCtrls(this, m_Combos);
  AttachCtrls(this, m_Bytes);
  AttachCtrls(this, m_Offsets);
  AttachCtrls(this, m_Checks);
  AttachListCtrl(this, m_FaceRight);
  AttachCtrls(this, m_Buttons);
  AttachListCtrl(this, m_Preview);
}

// Buttons and the preview are left out because their descriptors are set once in the constructor
// and point at nothing in m_Work.
void cCharaPage1::ReattachPageCtrls() {
  ReattachListCtrl(this, m_Name);
  ReattachCtrls(this, m_Combos);
  ReattachCtrls(this, m_Bytes);
  ReattachCtrls(this, m_Offsets);
  ReattachCtrls(this, m_Checks);
  ReattachListCtrl(this, m_FaceRight);
}

// The facing comes from its box as it stands.
void cCharaPage1::DrawPreviews() {
  cEdChara shown = m_Work;
  shown.m_cFaceRight = static_cast<char>(m_FaceRight.m_Ctrl.GetCheck() == BST_CHECKED ? 1 : 0);
  DrawCharaPreview(m_Preview.m_Ctrl, shown);
}

void cCharaPage1::OnClosed() { NotifyDataWindowClosed(kDataChara, m_lpManager); }

void cCharaPage1::OnOperation() {
  // A disabled combo, inherited or fixed, must not re-enable rows.
  if (CheckedAt(m_Combos, kOperation).m_Ctrl.IsEnabled()) EnableByOperation();
}

void cCharaPage1::EnableByOperation() {
  // Read from the combo, so the rows follow a choice that m_Work may not hold yet.
  const bool computer = CheckedAt(m_Combos, kOperation).m_Ctrl.GetSelData() == kOperatedByComputer;
  EnableRowByOperation(kCharaInheritCondition,
                       {IDC_RP_COND_LIST, IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_RP_COND_JUDGE,
                        IDC_RP_COND_ONCE},
                       computer);
  EnableRowByOperation(kCharaInheritCloneCount, {1259}, computer);
}

// A placed character's and the default character's operation cannot be edited here.
void cCharaPage1::AfterEnableGroup(int group) {
  // Both combos are disabled again here, since enabling the group would otherwise open them.
  if (group != kCharaInheritOperation || !OperationFixed()) return;
  for (int id : {1256, 1257})
    if (HWND control = GetDlgItem(m_hWnd, id)) EnableWindow(control, FALSE);
}

// "継承しない" frees the groups of every page.
void cCharaPage1::OnSourceCleared() { m_Work.m_bbInherit.assign(kCharaInheritGroups, 0); }

void cCharaPage1::AfterSourceChanged() {
  // With a fixed operation the inherit box is locked as well, so the group cannot be switched
  // through it.
  if (OperationFixed()) CheckedAt(m_InheritChecks, kCharaInheritOperation).m_Ctrl.Enable(0);
}
