/*
 * Edits the look of a character: graphic, animation set, effects, mark, flight, invincibility,
 * block and sight. The graphic kind sets the limits of the number and shift edits through
 * CharaGraphicRange, and the handlers for kind and mark enable the controls that depend on them
 * before repainting. DrawPreviews reads the controls themselves into a copy of m_Work, so both
 * pictures show edits that are not stored yet. Block and sight also depend on whether the computer
 * operates the character.
 */
#include "editor/framework/RecordIcons.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/CharaPages.h"
#include "editor/pages/GraphicPicker.h"
#include "model/Database.h"
#include "model/GraphicSource.h"

namespace {
const char* const kGraphicKindLabels[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const char* const kEffectRunLabels[] = {"通常実行", "反転実行", "往復実行", ""};
// Places in m_Lists, the combos bound to 16-bit fields; the two enums below serve m_Bytes and
// m_Checks in the same way.
enum { kAnimeSet, kStartEffect, kDeathEffect };
enum { kZ, kSightRange };
enum { kLoop, kAutoScroll };
// The page's groups (9-22) by their place on the page.
enum { kGroupGraphic = 0, kGroupBlock = 10, kGroupSight = 13 };

// Entry 0 is counted too, and CharaGraphicRange takes it off. The cast to a signed int matters
// there: an empty list gives 0 - 1 = -1, which falls back to 1 instead of wrapping to a huge
// limit.
int DedicatedCount() { return static_cast<int>(g_Database.m_vCharaExcBmp.size()); }
}  // namespace

// Gives, in order, whether the shift edit is on, its limit in either direction, the highest
// graphic number and whether the pick button is on. With 5 dedicated entries the numbers run from
// 1 to 4; with 2, 1 or none the highest is 1. Kinds without a case of their own get no shift and
// numbers up to 119.
cCharaGraphicRange CharaGraphicRange(int kind, int dedicatedCount) {
  if (kind == kGraphicChara) return {1, 19, 119, 1};
  // Without a dedicated bitmap past entry 0 the number stays at 1 (nothing is drawn for it).
  if (kind == kGraphicCharaExc) return {1, 239, dedicatedCount - 1 > 1 ? dedicatedCount - 1 : 1, 0};
  return {0, 0, 119, 1};
}

cCharaPage2::cCharaPage2(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cCharaPageBase(templateId, parent, manager, 1) {
  // A place on this page plus this first group is the group number in the record: the sight row at
  // place 13 is group 9 + 13 = 22.
  m_nFirstGroup = kCharaInheritGraphic;
  // One inherit box for each of the 14 rows of m_GroupCtrls, in the same order. The thirteenth is
  // 11036 because 1036 is already the graphic number edit on this page.
  m_CheckIds = {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 11036, 1041};
  m_GroupCtrls = {
      {1254, 1036, 1446, 1038}, {1263}, {1256}, {1258}, {1270, 1452, 1186}, {1264, 1179}, {1260, 11040, 1445},
      {1059},                   {1265}, {1261, 1271},  {1262}, {1266},       {1061},       {1267, 1268},
  };
  // Controls that affect only the picture go to OnRedraw; those that also enable or limit other
  // controls have handlers of their own.
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cCharaPage2::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cCharaPage2::OnNext},
      {kCtrlComboBox, 1254, &cCharaPage2::OnGraphicKind},
      {kCtrlValueEdit, 1036, &cCharaPage2::OnRedraw},
      {kCtrlButton, 1446, &cCharaPage2::OnGraphicPick},
      {kCtrlValueEdit, 1038, &cCharaPage2::OnRedraw},
      {kCtrlComboBox, 1260, &cCharaPage2::OnMark},
      {kCtrlValueEdit, 11040, &cCharaPage2::OnRedraw},
      {kCtrlButton, 1445, &cCharaPage2::OnMarkPick},
      {kCtrlComboBox, 1265, &cCharaPage2::OnRedraw},
      {kCtrlComboBox, 1261, &cCharaPage2::OnRedraw},
      {kCtrlComboBox, 1262, &cCharaPage2::OnRedraw},
      {kCtrlComboBox, 1267, &cCharaPage2::OnSight},
  };
  m_Combos.resize(kCombos);
  m_Lists.resize(3);
  m_Edits.resize(kEdits16);
  m_Bytes.resize(2);
  m_Checks.resize(2);
  m_Pictures.resize(2);
  m_Buttons = MakeButtons({1446, 1445, IDC_RP_PREV, IDC_RP_NEXT});
  m_Pictures[0].m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  m_Pictures[1].m_Desc = InitPictureDesc(1070, 32, 32);
  LoadOpenedRecord();
}

void cCharaPage2::DescribeCtrls() {
  cEdChara& c = m_Work;
  // The labels are built before the combo descriptors below take the addresses of these two
  // vectors. They are rebuilt from the database each time the page is described.
  MakeNumberedLabels(m_vAnimeSetLabels, g_Database.m_vAnimeSet, "%02d %s", 0, 1, nullptr);
  MakeNumberedLabels(m_vEffectLabels, g_Database.m_vCharaEffect, "%03d %s", 1, 0, "なし");
  m_Combos[kKind].m_Desc = InitComboDesc<char>(1254, &c.m_cGraphicSource, kGraphicKindLabels, 0);
  m_Combos[kRun].m_Desc = InitComboDesc<char>(1452, &c.m_cStartEffectRun, kEffectRunLabels, 0);
  m_Combos[kDeathRun].m_Desc = InitComboDesc<char>(1179, &c.m_cDeathEffectRun, kEffectRunLabels, 0);
  m_Combos[kMark].m_Desc = InitComboDesc<char>(1260, &c.m_cMarkDisplay, g_MarkDisplayLabels, 0);
  m_Combos[kFlying].m_Desc = InitComboDesc<char>(1265, &c.m_cFlying, g_FlyingLabels, 0);
  m_Combos[kInvincible].m_Desc = InitComboDesc<char>(1261, &c.m_cInvincible, g_InvincibleLabels, 0);
  m_Combos[kInvEffect].m_Desc = InitComboDesc<char>(1271, &c.m_cInvincibleEffect, g_InvincibleEffectLabels, 0);
  m_Combos[kBlock].m_Desc = InitComboDesc<char>(1262, &c.m_cBlock, g_OffOnLabels, 0);
  m_Combos[kGiant].m_Desc = InitComboDesc<char>(1266, &c.m_cGiant, g_GiantLabels, 1);
  m_Combos[kSight].m_Desc = InitComboDesc<char>(1267, &c.m_cSight, g_SightLabels, 0);
  m_Lists[kAnimeSet].m_Desc = InitComboDesc<int16_t>(1263, &c.m_sAnimeSet, &m_vAnimeSetLabels, 0);
  m_Lists[kStartEffect].m_Desc = InitComboDesc<int16_t>(1270, &c.m_sStartEffect, &m_vEffectLabels, 0);
  m_Lists[kDeathEffect].m_Desc = InitComboDesc<int16_t>(1264, &c.m_sDeathEffect, &m_vEffectLabels, 0);
  m_Transparent.m_Desc = InitComboDesc<uint8_t>(1258, &c.m_bTransparent, g_OffOnLabels, 0);
  // These are the widest limits. OnGraphicKind narrows them by kind: a character sheet takes
  // numbers 1 to 119 and shifts -19 to 19.
  m_Edits[kGraphic].m_Desc = InitEditValDesc<int16_t>(1036, &c.m_sGraphic, 1, 999, 1037, 1);
  m_Edits[kOffset].m_Desc = InitEditValDesc<int16_t>(1038, &c.m_sGraphicShift, -999, 999, 1039, 1);
  m_Edits[kMarkNo].m_Desc = InitEditValDesc<int16_t>(11040, &c.m_sMark, 0, 119, 1047, 1);
  m_Bytes[kZ].m_Desc = InitEditValDesc<char>(1256, &c.m_cZ, 0, 7, 1257, 1);
  m_Bytes[kSightRange].m_Desc = InitEditValDesc<char>(1268, &c.m_cSightRange, 0, 40, 1269, 1);
  m_Checks[kLoop].m_Desc = InitCheckDesc<uint8_t>(1186, &c.m_bStartEffectLoop);
  m_Checks[kAutoScroll].m_Desc = InitCheckDesc<uint8_t>(1061, &c.m_bAutoScrollSync);
  m_FixedFacing.m_Desc = InitCheckDesc<char>(1059, &c.m_cFixedFacing);
}

void cCharaPage2::AttachPageCtrls() {
  AttachCtrls(this, m_Combos);
  AttachCtrls(this, m_Lists);
  AttachListCtrl(this, m_Transparent);
  AttachCtrls(this, m_Edits);
  AttachCtrls(this, m_Bytes);
  AttachCtrls(this, m_Checks);
  AttachListCtrl(this, m_FixedFacing);
  AttachCtrls(this, m_Buttons);
  AttachCtrls(this, m_Pictures);
}

void cCharaPage2::ReattachPageCtrls() {
  ReattachCtrls(this, m_Combos);
  ReattachCtrls(this, m_Lists);
  ReattachListCtrl(this, m_Transparent);
  ReattachCtrls(this, m_Edits);
  ReattachCtrls(this, m_Bytes);
  ReattachCtrls(this, m_Checks);
  ReattachListCtrl(this, m_FixedFacing);
}

void cCharaPage2::DrawPreviews() {
  // Only the fields read below are replaced; the others come from m_Work as last stored.
  cEdChara shown = m_Work;
  shown.m_cGraphicSource = static_cast<char>(ComboAt(kKind).GetSelData());
  shown.m_sGraphic = EditAt(kGraphic).ReadValue();
  shown.m_sGraphicShift = EditAt(kOffset).ReadValue();
  shown.m_sAnimeSet = static_cast<int16_t>(CheckedAt(m_Lists, kAnimeSet).m_Ctrl.GetSelData());
  shown.m_cFlying = static_cast<char>(ComboAt(kFlying).GetSelData());
  shown.m_cInvincible = static_cast<char>(ComboAt(kInvincible).GetSelData());
  shown.m_cBlock = static_cast<char>(ComboAt(kBlock).GetSelData());
  shown.m_cMarkDisplay = static_cast<char>(ComboAt(kMark).GetSelData());
  shown.m_sMark = EditAt(kMarkNo).ReadValue();
  // A dedicated bitmap that does not exist is never drawn.
  const bool drawn = GraphicExists(shown.m_cGraphicSource, shown.m_sGraphic, DedicatedCount());
  if (!drawn) shown.m_sGraphic = 0;
  // Both pictures receive the same image. A picture that has no bitmap context yet is passed over.
  for (cCtrlGroup<cPictureCtrl>& holder : m_Pictures) {
    cPictureCtrl& picture = holder.m_Ctrl;
    if (!picture.m_Bitmap.m_hDC) continue;
    picture.m_Bitmap.Clear(RGB(0, 0, 0));
    // Without a drawable graphic the mark is drawn alone, so a character that consists of just a
    // mark still shows one; a hidden mark leaves the picture black.
    if (drawn)
      DrawCharaIcon(&picture.m_Bitmap, 0, 0, &shown, 0);
    else if (shown.m_cMarkDisplay != kMarkHidden)
      DrawOverlay(&picture.m_Bitmap, 0, 0, shown.m_sMark, 0);
    picture.Present();
  }
}

// Takes the place on the page, not the record's group number.
void cCharaPage2::EnableByOperation() { EnableRowByOperation(kGroupBlock, {1262}, IsComputer()); }

void cCharaPage2::OnGraphicKind() {
  // An inherited group shows the parent's values, so its edits must not be enabled or rewritten
  // here.
  if (!ComboAt(kKind).IsEnabled() || IsInherited(kGroupGraphic)) return;
  const cCharaGraphicRange range = CharaGraphicRange(ComboAt(kKind).GetSelData(), DedicatedCount());
  cEditValCtrl<int16_t>& offset = EditAt(kOffset);
  cEditValCtrl<int16_t>& graphic = EditAt(kGraphic);
  offset.Enable(range.bOffsetEnabled);
  // The range is set before the value is written back, so a number kept from the previous kind
  // meets the new limits. Going from a character sheet at 50 to dedicated bitmaps with 5 entries,
  // the limit drops from 119 to 4. A kind without a shift keeps its old shift value in the
  // disabled edit.
  if (range.bOffsetEnabled) {
    offset.SetRange(static_cast<int16_t>(-range.nOffsetMax), static_cast<int16_t>(range.nOffsetMax));
    offset.SetValue(offset.ReadValue());
  }
  graphic.SetRange(1, static_cast<int16_t>(range.nNumberMax));
  graphic.SetValue(graphic.ReadValue());
  EnableCtrl(m_Buttons, 1446, range.bPickEnabled);
  OnPaint();
}

void cCharaPage2::OnGraphicPick() {
  // The picker starts from the number on the page, and the edit changes only when the picker
  // reports a choice. The repaint runs in both cases.
  int16_t picked = EditAt(kGraphic).ReadValue();
  if (PickGraphic(&picked, ComboAt(kKind).GetSelData(), this, FindCtrl(m_Buttons, 1446)))
    EditAt(kGraphic).SetValue(picked);
  OnPaint();
}

void cCharaPage2::OnMark() {
  if (!ComboAt(kMark).IsEnabled()) return;
  // The number and its pick button are of use only while a mark is displayed. Hiding the mark
  // disables them but keeps the number, so it is there when the mark is shown again.
  const int shown = ComboAt(kMark).GetSelData() != kMarkHidden;
  EditAt(kMarkNo).Enable(shown);
  EnableCtrl(m_Buttons, 1445, shown);
  OnPaint();
}

void cCharaPage2::OnMarkPick() {
  int16_t picked = EditAt(kMarkNo).ReadValue();
  // Same pattern as OnGraphicPick, but the kind is fixed to marks instead of coming from the
  // combo.
  if (RunGraphicPicker(&picked, kPickMarks, this, FindCtrl(m_Buttons, 1445))) EditAt(kMarkNo).SetValue(picked);
  OnPaint();
}

// Sight is a setting of player characters. The rule runs whenever the group is not inherited:
// the combo it disabled for a computer character must come back when the character becomes a
// player's.
void cCharaPage2::OnSight() {
  // For an inherited group the controls stay as the inherit box left them.
  if (IsInherited(kGroupSight)) return;
  cEditValCtrl<char>& range = CheckedAt(m_Bytes, kSightRange).m_Ctrl;
  // The range needs both a player's character and a sight setting other than 0. For a computer
  // character both controls are disabled, whatever the combo holds, and their values are kept.
  if (IsComputer()) {
    ComboAt(kSight).Enable(0);
    range.Enable(0);
    return;
  }
  ComboAt(kSight).Enable(1);
  range.Enable(ComboAt(kSight).GetSelData() != 0);
}
