/*
 * Edits the numbers a character fights with: HP, SP, body contact, defence, impact, inertia,
 * action range, group, score and held item. DescribeCtrls binds them to the working copy m_Work,
 * and the rows for action, group, score and held item follow whether the computer operates the
 * character. The action range also governs the group flag, which in turn governs the group number,
 * so OnRange and OnGroupFlag must agree on when that number is enabled.
 */
#include "editor/pages/CharaPages.h"
#include "model/Database.h"

namespace {
// Places in m_Values; the enums below index m_Bytes, m_Shorts, m_Combos and m_Checks. The
// constructor sizes each vector to match.
enum { kHP, kSP, kPower, kDefence, kScore };
enum { kImpact, kResist };
enum { kInertia, kGroupNo };
enum { kHitRange, kActionRange, kActionJudge };
enum { kGroupFlag, kHoldItem };
// The page's groups (23-35) by their place on the page.
enum { kGroupAction = 9, kGroupGroup = 10, kGroupScore = 11, kGroupHold = 12 };
constexpr int kValueLimit = 999999;
constexpr int kWholeArea = 3;  // "全範囲"
}  // namespace

cCharaPage3::cCharaPage3(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cCharaPageBase(templateId, parent, manager, 2) {
  m_nFirstGroup = kCharaInheritHP;
  // Thirteen boxes for the thirteen rows below, paired by order, so a group added to one list
  // needs its place in the other.
  m_CheckIds = {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 11036};
  m_GroupCtrls = {{1061}, {1063}, {1231}, {1065}, {1067}, {1230}, {1081},
                  {1069}, {1259}, {1257, 1078}, {1180, 1079}, {1071}, {1077}};
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cCharaPage3::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cCharaPage3::OnNext},
      {kCtrlComboBox, 1257, &cCharaPage3::OnRange},
      {kCtrlCheckBox, 1180, &cCharaPage3::OnGroupFlag},
      {kCtrlCheckBox, 1077, &cCharaPage3::OnNothing},
  };
  m_Values.resize(5);
  m_Bytes.resize(2);
  m_Shorts.resize(2);
  m_Combos.resize(3);
  m_Checks.resize(2);
  m_Buttons = MakeButtons({IDC_RP_PREV, IDC_RP_NEXT});
  m_Preview.m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  LoadOpenedRecord();
}

void cCharaPage3::DescribeCtrls() {
  cEdChara& c = m_Work;
  MakeNumberedLabels(m_vEffectLabels, g_Database.m_vEffect, "%02d %s", 1, 0, "なし");
  // HP starts at 1 while SP may be 0. Body power and score also accept negative values, down to
  // -999999.
  m_Values[kHP].m_Desc = InitEditValDesc<int32_t>(1061, &c.m_nHP, 1, kValueLimit, 1062, 1);
  m_Values[kSP].m_Desc = InitEditValDesc<int32_t>(1063, &c.m_nSP, 0, kValueLimit, 1064, 1);
  m_Values[kPower].m_Desc = InitEditValDesc<int32_t>(1065, &c.m_nBodyPower, -kValueLimit, kValueLimit, 1066, 1);
  m_Values[kDefence].m_Desc = InitEditValDesc<int32_t>(1081, &c.m_nDefence, 0, kValueLimit, 1082, 1);
  m_Values[kScore].m_Desc = InitEditValDesc<int32_t>(1071, &c.m_nScore, -kValueLimit, kValueLimit, 1072, 1);
  // Impact is signed, -20 to 20, whereas the resistance to it runs only from 0 to 20.
  m_Bytes[kImpact].m_Desc = InitEditValDesc<char>(1067, &c.m_cBodyImpact, -20, 20, 1068, 1);
  m_Bytes[kResist].m_Desc = InitEditValDesc<char>(1069, &c.m_cImpactResist, 0, 20, 1070, 1);
  m_Shorts[kInertia].m_Desc = InitEditValDesc<int16_t>(1259, &c.m_sInertiaStop, 0, 200, 1260, 1);
  m_Shorts[kGroupNo].m_Desc = InitEditValDesc<int16_t>(1079, &c.m_sGroup, 0, 59, 1080, 1);
  m_Combos[kHitRange].m_Desc = InitComboDesc<char>(1231, &c.m_cBodyHitRange, g_BodyHitRangeLabels, 0);
  m_Combos[kActionRange].m_Desc = InitComboDesc<char>(1257, &c.m_cActionRange, g_ActionRangeLabels, 0);
  m_Combos[kActionJudge].m_Desc = InitComboDesc<char>(1078, &c.m_cActionJudge, g_ActionJudgeLabels, 0);
  m_Effect.m_Desc = InitComboDesc<int16_t>(1230, &c.m_sBodyEffect, &m_vEffectLabels, 0);
  m_Checks[kGroupFlag].m_Desc = InitCheckDesc<uint8_t>(1180, &c.m_bGroup);
  m_Checks[kHoldItem].m_Desc = InitCheckDesc<uint8_t>(1077, &c.m_bHoldItem);
}

void cCharaPage3::AttachPageCtrls() {
  AttachCtrls(this, m_Values);
  AttachCtrls(this, m_Bytes);
  AttachCtrls(this, m_Shorts);
  AttachCtrls(this, m_Combos);
  AttachListCtrl(this, m_Effect);
  AttachCtrls(this, m_Checks);
  AttachCtrls(this, m_Buttons);
  AttachListCtrl(this, m_Preview);
}

void cCharaPage3::ReattachPageCtrls() {
  ReattachCtrls(this, m_Values);
  ReattachCtrls(this, m_Bytes);
  ReattachCtrls(this, m_Shorts);
  ReattachCtrls(this, m_Combos);
  ReattachListCtrl(this, m_Effect);
  ReattachCtrls(this, m_Checks);
}

// No control on this page changes the graphic, so m_Work can be drawn directly without a copy.
void cCharaPage3::DrawPreviews() { DrawCharaPreview(m_Preview.m_Ctrl, m_Work); }

void cCharaPage3::EnableByOperation() {
  // The four rows are named by their place on this page. Their ID lists repeat those in
  // m_GroupCtrls and have to change together with them.
  const bool computer = IsComputer();
  EnableRowByOperation(kGroupAction, {1257, 1078}, computer);
  EnableRowByOperation(kGroupGroup, {1180, 1079}, computer);
  EnableRowByOperation(kGroupScore, {1071}, computer);
  EnableRowByOperation(kGroupHold, {1077}, computer);
}

void cCharaPage3::OnRange() {
  cComboCtrl<char>& range = CheckedAt(m_Combos, kActionRange).m_Ctrl;
  // Nothing is decided while the range is disabled or inherited, because then the group row does
  // not follow a choice made here.
  if (!range.IsEnabled() || IsInherited(kGroupAction)) return;
  // An inherited group keeps the state its box gave it.
  if (IsInherited(kGroupGroup)) return;
  cCheckCtrl<uint8_t>& flag = CheckedAt(m_Checks, kGroupFlag).m_Ctrl;
  cEditValCtrl<int16_t>& number = CheckedAt(m_Shorts, kGroupNo).m_Ctrl;
  // The whole area leaves no use for a group. The box is cleared as well as disabled, so after a
  // change back to another range the flag is enabled but unticked, and the number stays disabled
  // until it is ticked again.
  if (range.GetSelData() == kWholeArea) {
    flag.SetCheck(0);
    flag.Enable(0);
    number.Enable(0);
    return;
  }
  flag.Enable(1);
  number.Enable(flag.GetCheck() == BST_CHECKED);
}

void cCharaPage3::OnGroupFlag() {
  cCheckCtrl<uint8_t>& flag = CheckedAt(m_Checks, kGroupFlag).m_Ctrl;
  // A flag disabled by OnRange or by inheritance leaves the number as it is.
  if (!flag.IsEnabled() || IsInherited(kGroupGroup)) return;
  CheckedAt(m_Shorts, kGroupNo).m_Ctrl.Enable(flag.GetCheck() == BST_CHECKED);
}
