/*
 * Edits the shot detail owned by a shot or sword command, and supplies the palette labels, the
 * preview cell and the graphic picker hook used for it. For a new command the constructor must
 * create the detail before binding, because the controls are bound to its fields. After the base
 * class has initialised the window, choices that change other rows are applied once, and again on
 * each change of their combo. The formation and trajectory rows share one routine, which remembers
 * the previous choice to tell opening a dialog from changing a selection. Plain enabling is kept
 * apart in UpdateEnables.
 */
#include "editor/behaviour/ShotCommandDialogs.h"

#include <algorithm>

#include "editor/framework/EditingContext.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/SelectionLabels.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Command.h"
#include "model/Database.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "resources/CommandDialogIds.h"

namespace {

// Index i means the same parameter in the edit, spin and caption arrays, so the three must stay in
// step; the trajectory arrays below follow the same rule.
constexpr int kFormationEdits[3] = {IDC_SHOT_FORMATION_P1, IDC_SHOT_FORMATION_P2, IDC_SHOT_FORMATION_P3};
constexpr int kFormationSpins[3] = {IDC_SHOT_FORMATION_P1_SPIN, IDC_SHOT_FORMATION_P2_SPIN,
                                    IDC_SHOT_FORMATION_P3_SPIN};
constexpr int kFormationCaptions[3] = {IDC_SHOT_FORMATION_C1, IDC_SHOT_FORMATION_C2, IDC_SHOT_FORMATION_C3};
constexpr int kTrajectoryEdits[3] = {IDC_SHOT_TRAJECTORY_P1, IDC_SHOT_TRAJECTORY_P2, IDC_SHOT_TRAJECTORY_P3};
constexpr int kTrajectorySpins[3] = {IDC_SHOT_TRAJECTORY_P1_SPIN, IDC_SHOT_TRAJECTORY_P2_SPIN,
                                     IDC_SHOT_TRAJECTORY_P3_SPIN};
constexpr int kTrajectoryCaptions[3] = {IDC_SHOT_TRAJECTORY_C1, IDC_SHOT_TRAJECTORY_C2, IDC_SHOT_TRAJECTORY_C3};

bool EditingCommonPalette() { return g_EditingContext.DataWindowMode() == kDataCommonPalette; }

}  // namespace

// Palette 0 is the common one and 1 the stage's; kind 0 lists blocks, 1 charas and 2 items. The
// list is cleared first, so any other palette or kind gives an empty list. Item source 0 relies on
// this, as it arrives here as palette -1.
void MakePaletteEntryLabels(std::vector<std::string>& labels, int palette, int kind) {
  labels.clear();
  if (palette != 0 && palette != 1) return;
  switch (kind) {
    case 0: MakeNameLabels(labels, palette == 0 ? g_CommonPalette.m_vBlock : g_Stage.m_vPaletteBlock); break;
    case 1: MakeNameLabels(labels, palette == 0 ? g_CommonPalette.m_vChara : g_Stage.m_vPaletteChara); break;
    case 2: MakeNameLabels(labels, palette == 0 ? g_CommonPalette.m_vItem : g_Stage.m_vPaletteItem); break;
    default: break;
  }
}

// The sheet is read in columns of 30 cells, each cell 16 x 16, with columns 32 pixels apart.
// Graphic 31 gives column 1, row 1, so left 32, top 16, right 48 and bottom 32. Graphic 120, the
// highest the shot dialog accepts, begins at left 128, top 0.
RECT ShotPreviewCell(int graphic, int bitmapWidth, int bitmapHeight) {
  RECT cell;
  cell.left = (graphic / 30) * 32;
  cell.top = (graphic % 30) * 16;
  // The cell is cut at the bitmap's edge but never turned inside out. With left 128 and a width of
  // 100, the inner minimum gives 100 and the outer maximum raises it to 128, which leaves an empty
  // cell that the caller can detect.
  cell.right = std::max<LONG>(cell.left, std::min<LONG>(cell.left + 16, bitmapWidth));
  cell.bottom = std::max<LONG>(cell.top, std::min<LONG>(cell.top + 16, bitmapHeight));
  return cell;
}

namespace {
CommandGraphicPicker g_CommandGraphicPicker = nullptr;
}  // namespace

void SetCommandGraphicPicker(CommandGraphicPicker picker) { g_CommandGraphicPicker = picker; }

// Until a picker is set the result is 0 and `result` is not written, which the shot dialog treats
// as nothing picked.
int RunCommandGraphicPicker(int16_t* result, int sheet, cDialog* parent, cControl* anchor) {
  return g_CommandGraphicPicker ? g_CommandGraphicPicker(result, sheet, parent, anchor) : 0;
}

// ---------------------------------------------------------------------------------------------
// The shared base.

cShotDetailDialog::cShotDetailDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                     cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {}

// The pointer is not checked, so a new command must have gone through CreateNewShot before this is
// called.
cEdShot& cShotDetailDialog::Shot() const { return *Command().m_pShot; }

void cShotDetailDialog::CreateNewShot() {
  // An existing command keeps the detail it already has.
  if (IsNewCommand()) CreateShot(Command().m_pShot);
}

// Only the creation depends on the command being new; the assignments below always run. Call it
// for new commands only, as both dialogs do, or the stored values of an existing command are
// overwritten.
void cShotDetailDialog::CreateNewAttack(int power) {
  CreateNewShot();
  cEdShot& fresh = Shot();
  fresh.m_nPower = power;
  fresh.m_cPassBlocks = 1;
  fresh.m_cZ = 3;
  fresh.m_sEffect = 1;
  Command().m_sAnime = 1;
  Command().m_sSound = 1;
}

void cShotDetailDialog::BindItemChoice() {
  cEdShot& shot = Shot();
  // Item source 1 is the common palette (entry list 0), 2 the stage palette (list 1).
  MakePaletteEntryLabels(m_vItemLabels, shot.m_cItemSource - 1, 2);
  // The offered sources depend on whether the common palette itself is being edited.
  BindCombo(IDC_SHOT_ITEM_SOURCE, &shot.m_cItemSource,
            EditingCommonPalette() ? g_ItemSourceCommonLabels : g_ItemSourceLabels);
  BindCombo(IDC_SHOT_ITEM, &shot.m_sItemIndex, &m_vItemLabels, 1);
}

// The item list has to follow the source shown in the combo, so it is rebuilt here and handed to
// the item combo again. Source 2, for example, lists the items of the stage palette. With source 0
// the item combo is only disabled and keeps its old labels.
void cShotDetailDialog::UpdateItemChoice() {
  const int source = ComboValue(IDC_SHOT_ITEM_SOURCE);
  if (source == 0) {
    EnableId(IDC_SHOT_ITEM, 0);
  } else if (source == 1 || source == 2) {
    EnableId(IDC_SHOT_ITEM, 1);
    MakePaletteEntryLabels(m_vItemLabels, source - 1, 2);
    RelabelCombo(IDC_SHOT_ITEM, &m_vItemLabels);
  }
}

void cShotDetailDialog::BindEffect() {
  MakeDbLabels(m_vEffectLabels, g_Database, DbLabels::kEffectOrNone);
  BindCombo(IDC_SHOT_EFFECT, &Shot().m_sEffect, &m_vEffectLabels, 0);
}

void cShotDetailDialog::BindFormation() {
  cEdShot& shot = Shot();
  BindCombo(IDC_SHOT_FORMATION, &shot.m_cFormation, g_FormationLabels);
  for (int i = 0; i < 3; ++i) {
    // The range 0 to 999 is provisional: ApplyParamRows replaces it with the range of the chosen
    // formation. The captions are bound as well because their texts change with the choice.
    BindEdit(kFormationEdits[i], &shot.m_sFormationParam[i], 0, 999, kFormationSpins[i]);
    BindStatic(kFormationCaptions[i]);
  }
  BindCombo(IDC_SHOT_AIM_OBJECT, &shot.m_cAimObject, g_AimObjectLabels);
}

// Fits three parameter rows to the choice in a combo. `row` must be the table row for that same
// choice, so callers check the choice against the table size first. `previous` belongs to the
// caller and carries the last applied choice from one call to the next.
void cShotDetailDialog::ApplyParamRows(int comboId, const int (&edits)[3], const int (&captions)[3],
                                       const EffectParamDesc (&row)[3], int& previous) {
  const int choice = ComboValue(comboId);
  for (int i = 0; i < 3; ++i) {
    const EffectParamDesc& param = row[i];
    if (cControl* caption = Ctrl(captions[i])) caption->SetText(param.label);
    // A parameter without a caption has the range 0..0: it shows and stores 0.
    SetEditRange(edits[i], param.min, param.max);
    EnableId(edits[i], param.label[0] ? 1 : 0);
  }
  // A `previous` of -1 marks the first pass, when the values loaded from the command must survive.
  // Later, going from choice 0 to 2 shows the defaults of row 2, while applying 2 again keeps what
  // the user typed. The new ranges are already set by then, so the defaults meet the right limits.
  if (previous != -1 && previous != choice)
    for (int i = 0; i < 3; ++i) ShowEditValue(edits[i], row[i].def);
  previous = choice;
}

void cShotDetailDialog::ApplyFormationRows() {
  const int formation = ComboValue(IDC_SHOT_FORMATION);
  // Guards the table lookup below; with no valid selection the rows stay as they are.
  if (formation < 0 || formation >= kFormationCount) return;
  // These are the two formations for which ApplyFirePattern forces the aim box on.
  EnableId(IDC_SHOT_AIM_OBJECT, formation == 3 || formation == 5 ? 1 : 0);
  ApplyParamRows(IDC_SHOT_FORMATION, kFormationEdits, kFormationCaptions, g_FormationParams[formation],
                 m_nPrevFormation);
}

// ---------------------------------------------------------------------------------------------
// The shot.

cCmdShotDialog::cCmdShotDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cShotDetailDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  // The defaults go in before any control is bound. The graphic must start at 1 because its edit
  // does not accept 0.
  if (IsNewCommand()) {
    CreateNewAttack(1);
    Shot().m_sGraphic = 1;
    command.m_sTime = 1;
    Shot().m_sSpeed = 20;
  }
  // Taken only now, since a new command gets its detail in the block above.
  cEdShot& shot = Shot();
  BindParallel();
  BindTime();
  BindEdit(IDC_SHOT_GRAPHIC, &shot.m_sGraphic, 1, 120, IDC_SHOT_GRAPHIC_SPIN);
  BindButton(IDC_SHOT_PICK);
  BindCheck(IDC_SHOT_TRANSPARENT, &shot.m_bTransparent);
  BindEdit(IDC_SHOT_Z, &shot.m_cZ, 0, 7, IDC_SHOT_Z_SPIN);
  BindFormation();
  BindEdit(IDC_SHOT_COUNT, &shot.m_cCount, 1, 127, IDC_SHOT_COUNT_SPIN);
  BindEdit(IDC_SHOT_CLONES, &shot.m_cCloneCount, 0, 20, IDC_SHOT_CLONES_SPIN);
  BindCombo(IDC_SHOT_DIRECTION, &shot.m_cDirection, g_DirectionLabels);
  BindCheck(IDC_SHOT_AIM, &shot.m_bAimAtObject);
  BindEdit(IDC_SHOT_ANGLE, &shot.m_sAngleOffset, -7200, 7200, IDC_SHOT_ANGLE_SPIN);
  BindEdit(IDC_SHOT_ANGLE_CLONE, &shot.m_sAngleOffsetClone, -7200, 7200, IDC_SHOT_ANGLE_CLONE_SPIN);
  BindCheck(IDC_SHOT_REVERSE_ROTATION, &shot.m_bReverseRotation);
  BindEdit(IDC_SHOT_SPREAD, &shot.m_sSpreadAngle, 0, 180, IDC_SHOT_SPREAD_SPIN);
  BindCheck(IDC_SHOT_MOVE_FIRING_POINT, &shot.m_bMoveFiringPoint);
  BindEdit(IDC_SHOT_OFFSET_X, &shot.m_sOffsetX, -640, 640, IDC_SHOT_OFFSET_X_SPIN);
  BindEdit(IDC_SHOT_OFFSET_X_CLONE, &shot.m_sOffsetXClone, -640, 640, IDC_SHOT_OFFSET_X_CLONE_SPIN);
  BindCheck(IDC_SHOT_MIRROR_X, &shot.m_bMirrorX);
  BindEdit(IDC_SHOT_OFFSET_Y, &shot.m_sOffsetY, -640, 640, IDC_SHOT_OFFSET_Y_SPIN);
  BindEdit(IDC_SHOT_OFFSET_Y_CLONE, &shot.m_sOffsetYClone, -640, 640, IDC_SHOT_OFFSET_Y_CLONE_SPIN);
  BindCheck(IDC_SHOT_MIRROR_Y, &shot.m_bMirrorY);
  BindAnime();
  BindSound();
  BindCheck(IDC_SHOT_SOUND_ON_SCREEN, &command.m_bSoundOnScreenOnly);
  BindEdit(IDC_SHOT_FACTION, &shot.m_cFaction, 0, 7, IDC_SHOT_FACTION_SPIN);
  BindCheck(IDC_SHOT_FACTION_AS_USER, &shot.m_bFactionAsUser);
  BindCombo(IDC_SHOT_SIZE, &shot.m_cSize, g_GiantLabels, 1);
  BindCombo(IDC_SHOT_TRAJECTORY, &shot.m_cTrajectory, g_TrajectoryLabels);
  for (int i = 0; i < 3; ++i) {
    // Provisional range, replaced by ApplyTrajectory with that of the chosen trajectory.
    BindEdit(kTrajectoryEdits[i], &shot.m_sTrajectoryParam[i], 0, 999, kTrajectorySpins[i]);
    BindStatic(kTrajectoryCaptions[i]);
  }
  BindCheck(IDC_SHOT_SYNC_SCROLL, &shot.m_bSyncScroll);
  BindEdit(IDC_SHOT_SPEED, &shot.m_sSpeed, -200, 200, IDC_SHOT_SPEED_SPIN);
  BindEdit(IDC_SHOT_SPEED_CLONE, &shot.m_sSpeedClone, -200, 200, IDC_SHOT_SPEED_CLONE_SPIN);
  BindCheck(IDC_SHOT_USE_ACCEL, &shot.m_bUseAccel);
  BindEdit(IDC_SHOT_ACCEL, &shot.m_sAccel, -200, 200, IDC_SHOT_ACCEL_SPIN);
  BindEdit(IDC_SHOT_ACCEL_CLONE, &shot.m_sAccelClone, -200, 200, IDC_SHOT_ACCEL_CLONE_SPIN);
  BindCheck(IDC_SHOT_USE_RANGE, &shot.m_bUseRange);
  BindEdit(IDC_SHOT_RANGE, &shot.m_sRange, 0, 64, IDC_SHOT_RANGE_SPIN);
  // The clone values may be negative even where the base value may not, as here and for the
  // lifetime.
  BindEdit(IDC_SHOT_RANGE_CLONE, &shot.m_sRangeClone, -40, 40, IDC_SHOT_RANGE_CLONE_SPIN);
  BindCheck(IDC_SHOT_NO_VANISH_AT_END, &shot.m_bNoVanishAtEnd);
  BindCheck(IDC_SHOT_USE_LIFETIME, &shot.m_bUseLifetime);
  BindEdit(IDC_SHOT_LIFETIME, &shot.m_sLifetime, 1, 999, IDC_SHOT_LIFETIME_SPIN);
  BindEdit(IDC_SHOT_LIFETIME_CLONE, &shot.m_sLifetimeClone, -99, 99, IDC_SHOT_LIFETIME_CLONE_SPIN);
  BindCheck(IDC_SHOT_VANISH_BY_SHOT, &shot.m_cVanishByShot);
  BindEdit(IDC_SHOT_VANISH_VALUE, &shot.m_cVanishValue, 1, 9, IDC_SHOT_VANISH_VALUE_SPIN);
  BindCheck(IDC_SHOT_PASS_BLOCKS, &shot.m_cPassBlocks);
  BindCheck(IDC_SHOT_PASS_CHARAS, &shot.m_cPassCharas);
  BindCheck(IDC_SHOT_PASS_BLOCK_CHARAS, &shot.m_cPassBlockCharas);
  BindEdit(IDC_SHOT_POWER, &shot.m_nPower, -999999, 999999, IDC_SHOT_POWER_SPIN);
  BindEdit(IDC_SHOT_IMPACT, &shot.m_cImpact, -20, 20, IDC_SHOT_IMPACT_SPIN);
  BindEffect();
  BindItemChoice();
  // The size matches one cell of ShotPreviewCell, so the graphic is drawn unscaled. The control
  // itself is attached in OnInitDialog.
  m_Preview.m_Desc = InitPictureDesc(IDC_SHOT_PREVIEW, 16, 16);
}

void cCmdShotDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // The base class comes first, because the two Apply calls below read the combos. They also
  // record the opening choices, so that a later change can be recognised.
  cCommandDialog::OnInitDialog(wParam, lParam);
  m_Preview.m_Ctrl.Attach(this, m_Preview.m_Desc);
  ApplyFirePattern();
  ApplyTrajectory();
}

// Formations 3 and 5 need the aim box on and 4 needs it off, so the box is set and locked.
// Formations 0 to 2 unlock it without changing it: going from 3 to 1 leaves it ticked until the
// user clears it.
void cCmdShotDialog::ApplyFirePattern() {
  const int formation = ComboValue(IDC_SHOT_FORMATION);
  if (formation == 3 || formation == 5) {
    EnableId(IDC_SHOT_AIM, 0);
    SetChecked(IDC_SHOT_AIM, 1);
  } else if (formation == 4) {
    EnableId(IDC_SHOT_AIM, 0);
    SetChecked(IDC_SHOT_AIM, 0);
  } else if (formation >= 0 && formation <= 2) {
    EnableId(IDC_SHOT_AIM, 1);
  }
  // Moving the firing point is offered for formations 0 and 2 only; an invalid selection leaves
  // the box alone.
  if (formation >= 0 && formation < kFormationCount)
    EnableId(IDC_SHOT_MOVE_FIRING_POINT, formation == 0 || formation == 2 ? 1 : 0);
  ApplyFormationRows();
}

void cCmdShotDialog::ApplyTrajectory() {
  const int trajectory = ComboValue(IDC_SHOT_TRAJECTORY);
  // Guards the lookup in the trajectory table.
  if (trajectory < 0 || trajectory >= kTrajectoryCount) return;
  ApplyParamRows(IDC_SHOT_TRAJECTORY, kTrajectoryEdits, kTrajectoryCaptions, g_TrajectoryParams[trajectory],
                 m_nPrevTrajectory);
}

// Handles only the controls that follow a check box or the item source. Formation and trajectory
// are kept out because applying them can overwrite parameter values, which must happen only when
// their selection changes.
void cCmdShotDialog::UpdateEnables() {
  EnableId(IDC_SHOT_FACTION, IsChecked(IDC_SHOT_FACTION_AS_USER) ? 0 : 1);
  const int accel = IsChecked(IDC_SHOT_USE_ACCEL) ? 1 : 0;
  EnableId(IDC_SHOT_ACCEL, accel);
  EnableId(IDC_SHOT_ACCEL_CLONE, accel);
  const int range = IsChecked(IDC_SHOT_USE_RANGE) ? 1 : 0;
  EnableId(IDC_SHOT_RANGE, range);
  EnableId(IDC_SHOT_RANGE_CLONE, range);
  EnableId(IDC_SHOT_NO_VANISH_AT_END, range);
  const int lifetime = IsChecked(IDC_SHOT_USE_LIFETIME) ? 1 : 0;
  EnableId(IDC_SHOT_LIFETIME, lifetime);
  EnableId(IDC_SHOT_LIFETIME_CLONE, lifetime);
  EnableId(IDC_SHOT_VANISH_VALUE, IsChecked(IDC_SHOT_VANISH_BY_SHOT) ? 1 : 0);
  UpdateItemChoice();
}

void cCmdShotDialog::OnOwnCommand(WORD id, int code) {
  // Notifications that come in before initialisation is complete are ignored, so they cannot
  // disturb the loaded values.
  if (!m_bInitialised) return;
  if (id == IDC_SHOT_FORMATION && code == CBN_SELCHANGE) ApplyFirePattern();
  if (id == IDC_SHOT_TRAJECTORY && code == CBN_SELCHANGE) ApplyTrajectory();
  if (id == IDC_SHOT_PICK && code == BN_CLICKED) {
    int16_t picked = 0;
    // The picked number goes into the edit, not straight into the shot, and only when the picker
    // reports success.
    if (RunCommandGraphicPicker(&picked, 3, this, Ctrl(IDC_SHOT_PICK))) ShowEditValue(IDC_SHOT_GRAPHIC, picked);
  }
}

void cCmdShotDialog::DrawGraphicPreview() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  picture.m_Bitmap.Clear(RGB(0, 0, 0));
  const cDibBitmap& shots = g_EditorBitmaps.m_Bitmap[kBmpShot];
  if (shots.m_hDC) {
    // The number is taken from the edit, so the preview follows what is typed and not the stored
    // graphic.
    const RECT cell = ShotPreviewCell(EditInt(IDC_SHOT_GRAPHIC), shots.m_nWidth, shots.m_nHeight);
    // A cell outside the sheet comes back empty; nothing is copied and the preview stays black. A
    // cell cut by the edge is copied at its reduced size.
    if (cell.right > cell.left && cell.bottom > cell.top)
      picture.m_Bitmap.Blt(0, 0, cell.right - cell.left, cell.bottom - cell.top, &shots, cell.left, cell.top, 0);
  }
  picture.Present();
}

// ---------------------------------------------------------------------------------------------
// The sword.

cCmdSwordDialog::cCmdSwordDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                 cModelessManager* manager, cControl* anchor, int place)
    : cShotDetailDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  cEdCommand& command = Command();
  if (IsNewCommand()) {
    CreateNewAttack(10);
    // This dialog has no controls for passing charas or vanishing by shots, so a new sword keeps
    // the values set here, as it does the block passing set by CreateNewAttack.
    Shot().m_cPassCharas = 1;
    Shot().m_cVanishByShot = 0;
  }
  cEdShot& shot = Shot();
  MakeDbLabels(m_vSwordLabels, g_Database, DbLabels::kSwordType);
  BindParallel();
  BindEdit(IDC_CMD_TIME, &command.m_sTime, 1, 9999, IDC_CMD_TIME_SPIN);
  BindEdit(IDC_SHOT_FACTION, &shot.m_cFaction, 0, 7, IDC_SHOT_FACTION_SPIN);
  BindCheck(IDC_SHOT_FACTION_AS_USER, &shot.m_bFactionAsUser);
  // The sword type is kept in the field that holds the trajectory for a shot, so the meaning of
  // that value depends on the command.
  BindCombo(IDC_SWORD_TYPE, &shot.m_cTrajectory, &m_vSwordLabels, 0);
  BindCombo(IDC_SHOT_SIZE, &shot.m_cSize, g_GiantLabels, 1);
  BindEdit(IDC_SHOT_POWER, &shot.m_nPower, -999999, 999999, IDC_SHOT_POWER_SPIN);
  BindEdit(IDC_SHOT_IMPACT, &shot.m_cImpact, -20, 20, IDC_SHOT_IMPACT_SPIN);
  BindEffect();
  BindItemChoice();
  BindCheck(IDC_SHOT_TRANSPARENT, &shot.m_bTransparent);
  BindEdit(IDC_SHOT_Z, &shot.m_cZ, 0, 7, IDC_SHOT_Z_SPIN);
  BindAnime();
  BindSound();
  BindCheck(IDC_SHOT_SOUND_ON_SCREEN, &command.m_bSoundOnScreenOnly);
}

void cCmdSwordDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cCommandDialog::OnInitDialog(wParam, lParam);
  // Runs on every opening, so for a valid type the edit shows the time of the type in place of the
  // one stored in the command.
  ShowSwordTime();
}

void cCmdSwordDialog::ShowSwordTime() {
  const int type = ComboValue(IDC_SWORD_TYPE);
  // The type must be a valid index into the sword types; without a selection or with an empty
  // database the time is left as it is.
  if (type < 0 || type >= static_cast<int>(g_Database.m_vSwordType.size())) return;
  ShowEditValue(IDC_CMD_TIME, cEdCommand::GetSwordTime(type));
}

void cCmdSwordDialog::UpdateEnables() {
  EnableId(IDC_SHOT_FACTION, IsChecked(IDC_SHOT_FACTION_AS_USER) ? 0 : 1);
  UpdateItemChoice();
}

void cCmdSwordDialog::OnOwnCommand(WORD id, int code) {
  // A time typed by hand stands until another type is selected, which replaces it.
  if (m_bInitialised && id == IDC_SWORD_TYPE && code == CBN_SELCHANGE) ShowSwordTime();
}
