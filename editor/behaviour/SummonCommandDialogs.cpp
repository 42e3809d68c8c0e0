/*
 * Builds the dialogs for summoning blocks, characters and items on top of one shared base. Each
 * constructor first gives a new command its defaults, then binds the shared controls and last its
 * own, all to fields of the command or of its shot detail. The entry kind passed to the base (0, 1
 * or 2) selects which entries of a palette are listed. Each UpdateEnables override sets its own
 * controls and then calls the base version, which refills the entry combo.
 */
#include "editor/behaviour/SummonCommandDialogs.h"

#include "editor/framework/EditingContext.h"
#include "model/Command.h"
#include "model/Move.h"
#include "model/Shot.h"
#include "resources/CommandDialogIds.h"

cSummonCommandDialog::cSummonCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place, int entryKind)
    : cShotDetailDialog(templateId, owner, context, manager, anchor, place), m_nEntryKind(entryKind) {}

void cSummonCommandDialog::SetNewSummonDefaults() {
  // An existing command keeps its stored values. For a new one the detail has to be created before
  // Shot() is written to, and before controls are bound to addresses inside it.
  if (!IsNewCommand()) return;
  CreateNewShot();
  Command().m_sTime = 1;
  Command().m_sAnime = 1;
  Command().m_sSound = 1;
  Shot().m_sSummonIndex = 1;
}

void cSummonCommandDialog::BindSharedControls() {
  cEdCommand& command = Command();
  cEdShot& shot = Shot();
  // The labels are built from the stored palette first, so the entry combo has its list when it is
  // bound below. The vector is a member because the combo is given its address.
  MakePaletteEntryLabels(m_vEntryLabels, shot.m_cSummonPalette, m_nEntryKind);
  BindParallel();
  BindTime();
  // While the common palette is being edited, only the common palette can be chosen.
  BindCombo(IDC_SUMMON_PALETTE, &shot.m_cSummonPalette,
            g_EditingContext.DataWindowMode() == kDataCommonPalette ? g_PaletteCommonOnly : g_PaletteLabels);
  BindCombo(IDC_SUMMON_ENTRY, &shot.m_sSummonIndex, &m_vEntryLabels, 1);
  BindFormation();
  BindEdit(IDC_SHOT_COUNT, &shot.m_cCount, 1, 127, IDC_SHOT_COUNT_SPIN);
  BindCombo(IDC_SHOT_DIRECTION, &shot.m_cDirection, g_DirectionLabels);
  BindEdit(IDC_SHOT_OFFSET_X, &shot.m_sOffsetX, -640, 640, IDC_SHOT_OFFSET_X_SPIN);
  BindCheck(IDC_SHOT_MIRROR_X, &shot.m_bMirrorX);
  BindEdit(IDC_SHOT_OFFSET_Y, &shot.m_sOffsetY, -640, 640, IDC_SHOT_OFFSET_Y_SPIN);
  BindCheck(IDC_SHOT_MIRROR_Y, &shot.m_bMirrorY);
  BindAnime();
  BindSound();
  BindCheck(IDC_SHOT_SOUND_ON_SCREEN, &command.m_bSoundOnScreenOnly);
}

// Call after SetNewSummonDefaults, which creates the detail that these values go into.
void cSummonCommandDialog::SetNewExistenceTime() {
  if (!IsNewCommand()) return;
  Shot().m_bUseRange = 1;
  Shot().m_sRange = 100;
  Shot().m_bScoreZero = 1;
}

void cSummonCommandDialog::BindExistenceTime() {
  // The existence time has no fields of its own: it uses the detail's range flag and range value,
  // here limited to 1 to 9999.
  BindCheck(IDC_SUMMON_USE_TIME, &Shot().m_bUseRange);
  BindEdit(IDC_SUMMON_TIME, &Shot().m_sRange, 1, 9999, IDC_SUMMON_TIME_SPIN);
}

void cSummonCommandDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // Calls cCommandDialog's version directly, not that of the immediate base cShotDetailDialog.
  cCommandDialog::OnInitDialog(wParam, lParam);
  ApplyFormationRows();
}

void cSummonCommandDialog::OnOwnCommand(WORD id, int code) {
  // Reacts only to a new selection made after setup; OnInitDialog applies the rows for the opening
  // state.
  if (m_bInitialised && id == IDC_SHOT_FORMATION && code == CBN_SELCHANGE) ApplyFormationRows();
}

void cSummonCommandDialog::UpdateEnables() {
  const int palette = ComboValue(IDC_SUMMON_PALETTE);
  // With any other palette value the entry list stays as it was.
  if (palette != 0 && palette != 1) return;
  MakePaletteEntryLabels(m_vEntryLabels, palette, m_nEntryKind);
  RelabelCombo(IDC_SUMMON_ENTRY, &m_vEntryLabels);
}

cCmdBlockSummonDialog::cCmdBlockSummonDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                             cModelessManager* manager, cControl* anchor, int place)
    : cSummonCommandDialog(templateId, owner, context, manager, anchor, place, 0) {
  MakeLive(this);
  SetNewSummonDefaults();
  // Runs after SetNewSummonDefaults, so the values land in the newly created detail.
  if (IsNewCommand()) {
    Shot().m_bFailIfHero = 0;
    Shot().m_bFailIfEnemy = 1;
    Shot().m_bMirrorX = 1;
  }
  BindSharedControls();
  BindCombo(IDC_SUMMON_TYPE, &Shot().m_cBlockSummonType, g_BlockSummonLabels);
  BindCheck(IDC_SUMMON_FAIL_IF_HERO, &Shot().m_bFailIfHero);
  BindCheck(IDC_SUMMON_FAIL_IF_ENEMY, &Shot().m_bFailIfEnemy);
}

void cCmdBlockSummonDialog::UpdateEnables() {
  const int type = ComboValue(IDC_SUMMON_TYPE);
  // Type 1 needs neither an entry nor the fail conditions, so these four controls are disabled;
  // types 0 and 2 enable them. The base call still refills the entry list when the combo is
  // disabled.
  if (type == 0 || type == 1 || type == 2)
    for (int id : {IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_IF_HERO, IDC_SUMMON_FAIL_IF_ENEMY})
      EnableId(id, type == 1 ? 0 : 1);
  cSummonCommandDialog::UpdateEnables();
}

cCmdCharaSummonDialog::cCmdCharaSummonDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                             cModelessManager* manager, cControl* anchor, int place)
    : cSummonCommandDialog(templateId, owner, context, manager, anchor, place, 1) {
  MakeLive(this);
  SetNewSummonDefaults();
  SetNewExistenceTime();
  BindSharedControls();
  BindExistenceTime();
  // The same control id serves the block type in the block dialog; here it is bound to the faction
  // mode.
  BindCombo(IDC_SUMMON_TYPE, &Shot().m_cFactionMode, g_FactionModeLabels);
  BindEdit(IDC_SUMMON_FACTION, &Shot().m_cFaction, 0, 8, IDC_SUMMON_FACTION_SPIN);
  BindCheck(IDC_SUMMON_REVERSE_FACING, &Shot().m_bReverseFacing);
  BindCheck(IDC_SUMMON_SCORE_ZERO, &Shot().m_bScoreZero);
}

void cCmdCharaSummonDialog::UpdateEnables() {
  EnableId(IDC_SUMMON_TIME, IsChecked(IDC_SUMMON_USE_TIME) ? 1 : 0);
  const int mode = ComboValue(IDC_SUMMON_TYPE);
  // The faction number is open for editing only in mode 2; modes 0 and 1 disable it.
  if (mode == 0 || mode == 1 || mode == 2) EnableId(IDC_SUMMON_FACTION, mode == 2 ? 1 : 0);
  cSummonCommandDialog::UpdateEnables();
}

cCmdItemSummonDialog::cCmdItemSummonDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place)
    : cSummonCommandDialog(templateId, owner, context, manager, anchor, place, 2) {
  MakeLive(this);
  SetNewSummonDefaults();
  SetNewExistenceTime();
  if (IsNewCommand()) Shot().m_bMirrorX = 1;
  BindSharedControls();
  BindExistenceTime();
}

void cCmdItemSummonDialog::UpdateEnables() {
  // The time edit follows its check box, as in the character dialog; there is no type combo to
  // consider here.
  EnableId(IDC_SUMMON_TIME, IsChecked(IDC_SUMMON_USE_TIME) ? 1 : 0);
  cSummonCommandDialog::UpdateEnables();
}
