/*
 * Dialogs for waiting and for the kinds of movement, binding controls to the command's time fields
 * and to its cEdMove. cMoveCommandDialog supplies the shared parts (defaults, speed groups, offset
 * rows, the ratio check), and the derived constructors combine them with their own controls. A new
 * command has to get its cEdMove before Move() is used, so the defaults come before the bindings.
 * The circle dialog stands apart: it reuses some cEdMove fields for other values and binds its own
 * timing and speed controls.
 */
#include "editor/behaviour/MoveCommandDialogs.h"

#include <cstdio>

#include "editor/behaviour/CommandRules.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Text.h"
#include "model/Command.h"
#include "model/Move.h"
#include "resources/CommandDialogIds.h"

cCmdWaitDialog::cCmdWaitDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                               cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  if (IsNewCommand()) Command().m_sTime = 1;
  BindParallel();
  BindTime();
}

// Binds nothing itself, since each derived constructor picks its own set of controls.
cMoveCommandDialog::cMoveCommandDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                       cModelessManager* manager, cControl* anchor, int place)
    : cCommandDialog(templateId, owner, context, manager, anchor, place) {}

// Dereferences without a test, so it may be called only once the command has a move: after
// CreateMove for a new command.
cEdMove& cMoveCommandDialog::Move() const { return *Command().m_pMove; }

// Leaves an existing command untouched, so its stored values survive. CreateMove must come first
// because Move() dereferences what it creates.
void cMoveCommandDialog::SetNewMoveDefaults() {
  if (!IsNewCommand()) return;
  CreateMove(Command().m_pMove);
  Command().m_sTime = 1;
  // Equals the upper end of the maximum speed's range in BindSpeedGroups.
  Move().m_sMaxSpeed = 200;
}

// Hands out addresses of fields inside the current cEdMove. Replacing that object after this call
// would leave the controls bound to the old one.
void cMoveCommandDialog::BindSpeedGroups() {
  cEdMove& move = Move();
  BindParallel();
  BindTime();
  BindCombo(IDC_MV_TIMING, &move.m_cTimingType, g_TimingLabels);
  BindEdit(IDC_MV_SPEED, &move.m_sSpeed, -200, 200, IDC_MV_SPEED_SPIN);
  BindEdit(IDC_MV_SPEED_CLONE, &move.m_sSpeedClone, -200, 200, IDC_MV_SPEED_CLONE_SPIN);
  // The distance itself starts at 1, while the clone value also accepts zero and negative numbers.
  BindEdit(IDC_MV_DISTANCE, &move.m_sDistance, 1, 64, IDC_MV_DISTANCE_SPIN);
  BindEdit(IDC_MV_DISTANCE_CLONE, &move.m_sDistanceClone, -40, 40, IDC_MV_DISTANCE_CLONE_SPIN);
  BindCombo(IDC_MV_DISTANCE_UNIT, &move.m_cDistanceUnit, g_DistanceUnitLabels);
  BindStatic(IDC_MV_RATIO);
  BindStatic(IDC_MV_RATIO_NOTE);
  BindCheck(IDC_MV_INERTIA, &move.m_bInertia);
  BindEdit(IDC_MV_MAX_SPEED, &move.m_sMaxSpeed, 0, 200, IDC_MV_MAX_SPEED_SPIN);
  BindEdit(IDC_MV_TURN_FACTOR, &move.m_dTurnSpeedFactor, 0.0, 9.9, IDC_MV_TURN_FACTOR_SPIN, 0.1);
  BindCheck(IDC_MV_NO_MOVE_ANIME, &move.m_bNoMoveAnime);
  BindAnime();
}

// Computed from the controls, so the displayed ratio and the check in CheckOk both follow what is
// typed, not what is stored. The clone values do not enter into it.
double cMoveCommandDialog::CurrentRatio() {
  return MoveDistanceSpeedRatio(EditInt(IDC_MV_DISTANCE), EditInt(IDC_MV_SPEED), ComboValue(IDC_MV_DISTANCE_UNIT));
}

void cMoveCommandDialog::ShowRatio() {
  std::string text;
  // Rounding applies to the display only: 0.096 appears as 0.10, while CheckOk passes on the
  // unrounded ratio.
  FormatString(text, "距離(dot)÷速度　＝　%0.2lf (※分身は無視)", CurrentRatio());
  if (cControl* ratio = Ctrl(IDC_MV_RATIO)) ratio->SetText(text.c_str());
}

// Of time, speed and distance, the timing mode leaves two open to entry and disables the third:
// mode 0 disables distance, mode 1 speed and mode 2 time. The ratio lines are visible in mode 2
// only, where distance and speed are both entered.
void cMoveCommandDialog::UpdateSpeedGroups() {
  const int time[] = {IDC_CMD_TIME, IDC_CMD_TIME_CLONE};
  const int speed[] = {IDC_MV_SPEED, IDC_MV_SPEED_CLONE};
  const int distance[] = {IDC_MV_DISTANCE, IDC_MV_DISTANCE_CLONE, IDC_MV_DISTANCE_UNIT};
  // A generic parameter lets one lambda loop over arrays of different lengths, two ids or three.
  const auto enable = [this](const auto& ids, int on) {
    for (int id : ids) EnableId(id, on);
  };
  switch (ComboValue(IDC_MV_TIMING)) {
    case 0:
      enable(time, 1);
      enable(speed, 1);
      enable(distance, 0);
      ShowId(IDC_MV_RATIO, 0);
      ShowId(IDC_MV_RATIO_NOTE, 0);
      break;
    case 1:
      enable(time, 1);
      enable(speed, 0);
      enable(distance, 1);
      ShowId(IDC_MV_RATIO, 0);
      ShowId(IDC_MV_RATIO_NOTE, 0);
      break;
    case 2:
      enable(time, 0);
      enable(speed, 1);
      enable(distance, 1);
      ShowId(IDC_MV_RATIO, 1);
      ShowId(IDC_MV_RATIO_NOTE, 1);
      ShowRatio();
      break;
    // An unexpected mode keeps the enabled states as they are; the rules after the switch still
    // apply.
    default:
      break;
  }
  // Maximum speed and turn factor can be edited only while the inertia box is checked.
  const int inertia = IsChecked(IDC_MV_INERTIA) ? 1 : 0;
  EnableId(IDC_MV_MAX_SPEED, inertia);
  EnableId(IDC_MV_TURN_FACTOR, inertia);
  // The command's own animation can be chosen only when the box for m_bNoMoveAnime is checked. The
  // circle dialog repeats this rule because it does not use this method.
  EnableId(IDC_CMD_ANIME, IsChecked(IDC_MV_NO_MOVE_ANIME) ? 1 : 0);
}

// Only mode 2 combines an entered distance with an entered speed, so the other modes pass without
// a ratio check. A refused ratio shows the box and returns 0.
int cMoveCommandDialog::CheckOk() {
  if (ComboValue(IDC_MV_TIMING) != 2) return 1;
  if (IsMoveRatioAllowed(CurrentRatio())) return 1;
  ErrorBoxF("「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
  return 0;
}

cCmdLineMoveDialog::cCmdLineMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                       cModelessManager* manager, cControl* anchor, int place)
    : cMoveCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  // Must stay ahead of Move() below, which for a new command needs the object created here.
  SetNewMoveDefaults();
  cEdMove& move = Move();
  BindCombo(IDC_MV_SETUP, &move.m_cSetupType, g_LineSetupLabels);
  BindCombo(IDC_MV_DIRECTION, &move.m_cDirection, g_DirectionLabels);
  BindCheck(IDC_MV_REVERSE_ON_TURN, &move.m_bReverseOnTurn);
  BindCombo(IDC_MV_TARGET_TYPE, &move.m_cTargetType, g_LineTargetLabels);
  BindCheck(IDC_MV_USE_TARGET_X, &move.m_bUseTargetX);
  // Each axis of the target is split over two fields, m_sTargetX and m_sTargetXDot for X, and each
  // has its own range of 640 either way.
  BindEdit(IDC_MV_TARGET_X, &move.m_sTargetX, -640, 640, IDC_MV_TARGET_X_SPIN);
  BindEdit(IDC_MV_TARGET_X_DOT, &move.m_sTargetXDot, -640, 640, IDC_MV_TARGET_X_DOT_SPIN);
  BindCheck(IDC_MV_MIRROR_X, &move.m_bMirrorX);
  BindCheck(IDC_MV_USE_TARGET_Y, &move.m_bUseTargetY);
  BindEdit(IDC_MV_TARGET_Y, &move.m_sTargetY, -640, 640, IDC_MV_TARGET_Y_SPIN);
  BindEdit(IDC_MV_TARGET_Y_DOT, &move.m_sTargetYDot, -640, 640, IDC_MV_TARGET_Y_DOT_SPIN);
  BindCheck(IDC_MV_MIRROR_Y, &move.m_bMirrorY);
  BindCheck(IDC_MV_UNTIL_TARGET, &move.m_bUntilTarget);
  BindCheck(IDC_MV_NO_JITTER, &move.m_bNoJitter);
  BindEdit(IDC_MV_ANGLE, &move.m_sAngle, -7200, 7200, IDC_MV_ANGLE_SPIN);
  BindEdit(IDC_MV_ANGLE_CLONE, &move.m_sAngleClone, -7200, 7200, IDC_MV_ANGLE_CLONE_SPIN);
  BindCheck(IDC_MV_REVERSE_ROTATION, &move.m_bReverseRotation);
  // The same field is bound through IDC_MV_LOCK_X_ALT in the circle dialog and in BindOffsetRows,
  // so the id depends on the dialog.
  BindCheck(IDC_MV_LOCK_X, &move.m_bNoHorizontal);
  BindCheck(IDC_MV_LOCK_Y, &move.m_bNoVertical);
  BindCheck(IDC_MV_KEEP_FACING, &move.m_bKeepFacing);
  BindSpeedGroups();
}

// Setup 0 opens the direction controls and closes the target controls; setup 1 does the reverse
// and then refines the target part by type and axis. The angle, lock and facing controls are not
// touched by either.
void cCmdLineMoveDialog::UpdateEnables() {
  const auto enable = [this](std::initializer_list<int> ids, int on) {
    for (int id : ids) EnableId(id, on);
  };
  switch (ComboValue(IDC_MV_SETUP)) {
    case 0:
      enable({IDC_MV_DIRECTION, IDC_MV_REVERSE_ON_TURN}, 1);
      enable({IDC_MV_TARGET_TYPE, IDC_MV_USE_TARGET_X, IDC_MV_TARGET_X, IDC_MV_TARGET_X_DOT, IDC_MV_MIRROR_X,
              IDC_MV_USE_TARGET_Y, IDC_MV_TARGET_Y, IDC_MV_TARGET_Y_DOT, IDC_MV_MIRROR_Y, IDC_MV_UNTIL_TARGET,
              IDC_MV_NO_JITTER},
             0);
      // Direction 12 is the one choice that disables reverse rotation; setup 1 enables it whatever
      // the direction shows.
      EnableId(IDC_MV_REVERSE_ROTATION, ComboValue(IDC_MV_DIRECTION) == 12 ? 0 : 1);
      break;
    case 1: {
      enable({IDC_MV_DIRECTION, IDC_MV_REVERSE_ON_TURN}, 0);
      enable({IDC_MV_TARGET_TYPE, IDC_MV_USE_TARGET_X, IDC_MV_USE_TARGET_Y, IDC_MV_UNTIL_TARGET, IDC_MV_NO_JITTER},
             1);
      const int type = ComboValue(IDC_MV_TARGET_TYPE);
      // Target types 2 and 3 take no mirroring. The boxes are cleared too, since disabling alone
      // would leave an earlier check in place.
      if (type == 2 || type == 3) {
        enable({IDC_MV_MIRROR_X, IDC_MV_MIRROR_Y}, 0);
        SetChecked(IDC_MV_MIRROR_X, 0);
        SetChecked(IDC_MV_MIRROR_Y, 0);
      } else if (type == 0 || type == 1) {
        enable({IDC_MV_MIRROR_X, IDC_MV_MIRROR_Y}, 1);
      }
      // Has to follow the type rule, because an unused axis disables its mirror box again: with
      // type 0 and X unchecked, mirror X is enabled above and disabled here. The checked case
      // leaves the mirror box out, so it cannot reopen one that type 2 or 3 closed.
      if (IsChecked(IDC_MV_USE_TARGET_X))
        enable({IDC_MV_TARGET_X, IDC_MV_TARGET_X_DOT}, 1);
      else
        enable({IDC_MV_TARGET_X, IDC_MV_TARGET_X_DOT, IDC_MV_MIRROR_X}, 0);
      if (IsChecked(IDC_MV_USE_TARGET_Y))
        enable({IDC_MV_TARGET_Y, IDC_MV_TARGET_Y_DOT}, 1);
      else
        enable({IDC_MV_TARGET_Y, IDC_MV_TARGET_Y_DOT, IDC_MV_MIRROR_Y}, 0);
      EnableId(IDC_MV_REVERSE_ROTATION, 1);
      break;
    }
    default:
      break;
  }
  // Timing, speed and animation rules do not depend on the setup, so they run for every value of
  // it.
  UpdateSpeedGroups();
}

cCmdGroundTurnMoveDialog::cCmdGroundTurnMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                                   cModelessManager* manager, cControl* anchor, int place)
    : cMoveCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewMoveDefaults();
  // The shared speed groups are all this dialog edits.
  BindSpeedGroups();
}

cCmdCircleMoveDialog::cCmdCircleMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place)
    : cMoveCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  // Sets its own defaults instead of calling SetNewMoveDefaults, which would only supply the time
  // and a maximum speed this dialog does not show.
  if (IsNewCommand()) {
    CreateMove(Command().m_pMove);
    Command().m_sTime = 1;
    cEdMove& fresh = Move();
    // Timing 1 is the mode in which UpdateEnables opens the speed fields, so the speed of 20 below
    // is the value in use.
    fresh.m_cTimingType = 1;
    fresh.m_sSpeed = 20;
    // The circle stores its start in m_sAngle, its end in m_sDistance and its radius in m_sExtraA:
    // 0 to 360 with radius 6 is one full turn.
    fresh.m_sAngle = 0;
    fresh.m_sDistance = 360;
    fresh.m_sExtraA = 6;
  }
  cEdMove& move = Move();
  // BindSpeedGroups does not fit here: it would limit m_sDistance to 1 to 64, too small for an end
  // angle of 360, and allow speeds up to 200 instead of 180.
  BindParallel();
  BindTime();
  BindCombo(IDC_CIRCLE_ROTATION, &move.m_cDirection, g_RotationLabels);
  BindCheck(IDC_MV_MIRROR_X, &move.m_bMirrorX);
  BindCheck(IDC_MV_MIRROR_Y, &move.m_bMirrorY);
  BindCheck(IDC_MV_LOCK_X_ALT, &move.m_bNoHorizontal);
  BindCheck(IDC_MV_LOCK_Y, &move.m_bNoVertical);
  BindCheck(IDC_MV_KEEP_FACING, &move.m_bKeepFacing);
  BindCombo(IDC_MV_TIMING, &move.m_cTimingType, g_CircleTimingLabels);
  BindEdit(IDC_MV_SPEED, &move.m_sSpeed, -180, 180, IDC_MV_SPEED_SPIN);
  BindEdit(IDC_MV_SPEED_CLONE, &move.m_sSpeedClone, -180, 180, IDC_MV_SPEED_CLONE_SPIN);
  BindEdit(IDC_CIRCLE_START, &move.m_sAngle, -7200, 7200, IDC_CIRCLE_START_SPIN);
  BindEdit(IDC_CIRCLE_START_CLONE, &move.m_sAngleClone, -7200, 7200, IDC_CIRCLE_START_CLONE_SPIN);
  BindEdit(IDC_CIRCLE_END, &move.m_sDistance, -7200, 7200, IDC_CIRCLE_END_SPIN);
  BindEdit(IDC_CIRCLE_END_CLONE, &move.m_sDistanceClone, -7200, 7200, IDC_CIRCLE_END_CLONE_SPIN);
  BindEdit(IDC_CIRCLE_RADIUS, &move.m_sExtraA, 0, 20, IDC_CIRCLE_RADIUS_SPIN);
  // The clone value may be negative, although the radius itself starts at 0.
  BindEdit(IDC_CIRCLE_RADIUS_CLONE, &move.m_sExtraAClone, -20, 20, IDC_CIRCLE_RADIUS_CLONE_SPIN);
  BindCheck(IDC_MV_NO_MOVE_ANIME, &move.m_bNoMoveAnime);
  BindAnime();
}

// The timing numbers differ from those in UpdateSpeedGroups: here 0 means time without speed and 1
// speed without time, and neither mode touches the start, end or radius.
void cCmdCircleMoveDialog::UpdateEnables() {
  switch (ComboValue(IDC_MV_TIMING)) {
    case 0:
      EnableId(IDC_CMD_TIME, 1);
      EnableId(IDC_CMD_TIME_CLONE, 1);
      EnableId(IDC_MV_SPEED, 0);
      EnableId(IDC_MV_SPEED_CLONE, 0);
      break;
    case 1:
      EnableId(IDC_CMD_TIME, 0);
      EnableId(IDC_CMD_TIME_CLONE, 0);
      EnableId(IDC_MV_SPEED, 1);
      EnableId(IDC_MV_SPEED_CLONE, 1);
      break;
    default:
      break;
  }
  EnableId(IDC_CMD_ANIME, IsChecked(IDC_MV_NO_MOVE_ANIME) ? 1 : 0);
}

// Shared by the rush and homing dialogs. Unlike the line dialog, it has no boxes that switch an
// axis off, so both offsets are plain entries. It calls Move(), so the defaults must already be
// set.
void cMoveCommandDialog::BindOffsetRows() {
  cEdMove& move = Move();
  BindEdit(IDC_MV_TARGET_X, &move.m_sTargetX, -640, 640, IDC_MV_TARGET_X_SPIN);
  BindEdit(IDC_MV_TARGET_X_DOT, &move.m_sTargetXDot, -640, 640, IDC_MV_TARGET_X_DOT_SPIN);
  BindCheck(IDC_MV_MIRROR_X, &move.m_bMirrorX);
  BindEdit(IDC_MV_TARGET_Y, &move.m_sTargetY, -640, 640, IDC_MV_TARGET_Y_SPIN);
  BindEdit(IDC_MV_TARGET_Y_DOT, &move.m_sTargetYDot, -640, 640, IDC_MV_TARGET_Y_DOT_SPIN);
  BindCheck(IDC_MV_MIRROR_Y, &move.m_bMirrorY);
  BindCheck(IDC_MV_LOCK_X_ALT, &move.m_bNoHorizontal);
  BindCheck(IDC_MV_LOCK_Y, &move.m_bNoVertical);
  BindCheck(IDC_MV_KEEP_FACING, &move.m_bKeepFacing);
}

cCmdRushMoveDialog::cCmdRushMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                       cModelessManager* manager, cControl* anchor, int place)
    : cMoveCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewMoveDefaults();
  cEdMove& move = Move();
  BindOffsetRows();
  BindEdit(IDC_MV_ANGLE, &move.m_sAngle, -7200, 7200, IDC_MV_ANGLE_SPIN);
  BindEdit(IDC_MV_ANGLE_CLONE, &move.m_sAngleClone, -7200, 7200, IDC_MV_ANGLE_CLONE_SPIN);
  BindCheck(IDC_MV_REVERSE_ROTATION, &move.m_bReverseRotation);
  BindSpeedGroups();
}

cCmdHomingMoveDialog::cCmdHomingMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                           cModelessManager* manager, cControl* anchor, int place)
    : cMoveCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewMoveDefaults();
  // m_sExtraA holds the inaccuracy here but the radius in the circle dialog, so its meaning and
  // range depend on the command.
  if (IsNewCommand()) Move().m_sExtraA = 0;
  cEdMove& move = Move();
  BindEdit(IDC_HOMING_INACCURACY, &move.m_sExtraA, 0, 10, IDC_HOMING_INACCURACY_SPIN);
  BindEdit(IDC_HOMING_INACCURACY_CLONE, &move.m_sExtraAClone, 0, 10, IDC_HOMING_INACCURACY_CLONE_SPIN);
  BindOffsetRows();
  BindCheck(IDC_MV_NO_JITTER, &move.m_bNoJitter);
  BindSpeedGroups();
}

cCmdAvoidMoveDialog::cCmdAvoidMoveDialog(WORD templateId, cWindow* owner, const CommandEditContext& context,
                                         cModelessManager* manager, cControl* anchor, int place)
    : cMoveCommandDialog(templateId, owner, context, manager, anchor, place) {
  MakeLive(this);
  SetNewMoveDefaults();
  cEdMove& move = Move();
  BindCombo(IDC_MV_DIRECTION, &move.m_cDirection, g_DirectionLabels);
  // Bound directly because this dialog skips BindOffsetRows, which binds the same box for the rush
  // and homing dialogs.
  BindCheck(IDC_MV_KEEP_FACING, &move.m_bKeepFacing);
  BindSpeedGroups();
}
