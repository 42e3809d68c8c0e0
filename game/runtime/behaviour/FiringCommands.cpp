#include "game/runtime/behaviour/FiringCommands.h"

#include "foundation/CheckedAt.h"
#include "foundation/PassTimers.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/objects/ShotFormations.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SwordRecords.h"

namespace {

int InputDirOfCurrentFlow() {
  return g_pStagePlay && g_pStagePlay->m_pCurFlow ? g_pStagePlay->m_pCurFlow->m_nInputDir : 0;
}

// The spread of one clone's angle, from the play's generator.
int Spread(const cEdShot& detail) {
  const int d = detail.m_sSpreadAngle;
  if (d == 0) return 0;
  const int range = 2 * (d < 0 ? -d : d) + 1;
  return g_PlayRandom.Next() % range - (d < 0 ? -d : d);
}

// The angle of clone step `i` before its spread, mirrored for a user facing right with the
// reverse-rotation switch.
int CloneAngle(const cEdShot& detail, const cChara& user, int i) {
  const int a = detail.m_sAngleOffset + i * detail.m_sAngleOffsetClone;
  return detail.m_bReverseRotation && user.m_bFacingRight ? 360 - a : a;
}

// The common start of a firing: the direction code (0 when none can be placed) and the screen
// rectangles of a computer-operated user and its target.
int PrepareFiring(cChara& user, const cEdShot& detail) {
  const int code = ResolveFiringDirection(detail.m_cDirection, user, InputDirOfCurrentFlow());
  if (user.m_nOperation == kOperatedByComputer) {
    user.UpdateScreenRect();
    if (cChara* target = user.Target(); target && target->m_nOperation == kOperatedByComputer) target->UpdateScreenRect();
  }
  return IsPlaceableDirection(code) ? code : 0;
}

void CallFormation(std::list<cShotObject>* shots, cChara& user, cRunningCommand& cmd, const cEdShot& detail,
                   cFiringState& state) {
  const int formation = detail.m_cFormation;
  if (formation < 0 || formation >= kFormations) return;
  FirePatternTable[formation](shots, &user, &cmd, &detail, &state);
}

// What a summon makes is at its bound (the stage's; for characters, the acting characters' too):
// its formation would make nothing. The refusal is noted as the formation's first attempt would
// note it (the report log's line), and nothing more is done: at the bound, every character of a
// chain that summons each other fires again every logic step.
using RoomTest = bool (cStageObjects::*)();

// A summon: one formation call with clone index 0, speed 1 and angle 0, boxes of `size`. Its
// attempts at characters and items are one run (StageObjects.h): the formation stops at the
// stage's bound whether they come to anything or not; at the bound already (`full`), it is not
// called (see RoomTest).
void FireSummon(cChara& user, cRunningCommand& cmd, const cEdShot& detail, int size, bool full = false,
                RoomTest room = nullptr) {
  const int code = PrepareFiring(user, detail);
  if (!code) return;
  if (full && g_pStagePlay) {
    (StageObjects().*room)();
    return;
  }
  const cStageObjects::cAttemptRun run(g_pStagePlay ? &StageObjects() : nullptr);
  cFiringState state;
  state.m_dSpeed = 1.0;
  state.m_nWidth = state.m_nHeight = size;
  state.m_nShiftX = static_cast<int>(detail.GetOffsetX(0, user.m_bFacingRight));
  state.m_nShiftY = static_cast<int>(detail.GetOffsetY(0, user.m_bFacingRight));
  state.m_nDir = code;
  CallFormation(nullptr, user, cmd, detail, state);
}

int Giant(char giant) { return giant > 1 ? giant : 1; }

// The sound of a firing command, unless its user is off the screen and the command says so.
void FiringSound(const cChara& chara, const cEdCommand& command) {
  if (command.m_bSoundOnScreenOnly && !chara.m_bOnScreen) return;
  PlaySystemSoundOffset(static_cast<uint16_t>(command.m_sSound));
}

using FireRoutine = void (*)(cChara& chara, cRunningCommand& cmd, const cEdShot& detail);
// Whether the stage is at its bound on what a firing makes (it then makes nothing).
using FullTest = bool (*)(const cStageObjects& objects);

bool NeverFull(const cStageObjects&) { return false; }
bool NoCharaRoom(const cStageObjects& objects) { return objects.NoRoomForChara(); }
bool NoItemRoom(const cStageObjects& objects) { return objects.NoRoomForItem(); }
bool ShotsFull(const cStageObjects& objects) { return objects.ShotsFull(); }

// Fires at the command's first step and again every 0.1 s of its run. A firing that can make
// nothing, the stage being at its bound on what it makes, asks for no sound.
int RepeatFiring(cChara& chara, cRunningCommand& cmd, FireRoutine fire, FullTest full) {
  const cEdShot* detail = cmd.m_pCommand ? cmd.m_pCommand->GetShot() : nullptr;
  if (!detail) return 0;
  if (cmd.m_nSteps == 0) {
    if (!g_pStagePlay || !full(g_pStagePlay->m_Objects)) FiringSound(chara, *cmd.m_pCommand);
    fire(chara, cmd, *detail);
  }
  if (++cmd.m_nSteps >= 6 * SubSteps()) cmd.m_nSteps = 0;
  return 0;
}

}  // namespace

int ResolveFiringDirection(int direction, const cChara& user, int inputDir) {
  const bool right = user.m_bFacingRight != 0;
  switch (direction) {
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: return DirectionFromInput(inputDir, user.m_bFacingRight, user.m_bFlying);
    default: return direction;
  }
}

void FireShots(std::list<cShotObject>& shots, cChara& user, cRunningCommand& cmd, const cEdShot& detail) {
  PASS_TIMER("logic: firing shots");
  const int code = PrepareFiring(user, detail);
  if (!code) return;
  cFiringState state;
  state.m_nWidth = state.m_nHeight = 16 * Giant(detail.m_cSize);
  state.m_nDir = code;
  state.m_dSpeed = detail.m_sSpeed * 0.1;
  int angle = CloneAngle(detail, user, 0) + Spread(detail);
  const int count = static_cast<signed char>(detail.m_cCloneCount) + 1;
  for (int i = 0; i < count; ++i) {
    state.m_sCloneIndex = static_cast<int16_t>(i);
    state.m_nShiftX = static_cast<int>(detail.GetOffsetX(i, user.m_bFacingRight));
    state.m_nShiftY = static_cast<int>(detail.GetOffsetY(i, user.m_bFacingRight));
    state.m_nAngle = angle;
    state.m_nRangeHbl = detail.m_sRange + i * detail.m_sRangeClone;
    state.m_nTimeTenths = detail.m_sLifetime + i * detail.m_sLifetimeClone;
    state.m_nDir = code;
    CallFormation(&shots, user, cmd, detail, state);
    state.m_dSpeed += detail.m_sSpeedClone * 0.1;
    angle = CloneAngle(detail, user, i + 1) + Spread(detail);
  }
}

void FireBlockSummons(cChara& user, cRunningCommand& cmd, const cEdShot& detail) {
  // A firing toggles each cell once (its formation may reach a cell twice); the next firing
  // toggles it again.
  if (g_pStagePlay) g_pStagePlay->m_vnToggledCells.clear();
  FireSummon(user, cmd, detail, 32);
}

void FireCharaSummons(cChara& user, cRunningCommand& cmd, const cEdShot& detail) {
  const cEdChara& record = detail.m_cSummonPalette ? CheckedAt(g_Stage.m_vPaletteChara, detail.m_sSummonIndex)
                                                   : CheckedAt(g_CommonPalette.m_vChara, detail.m_sSummonIndex);
  const bool full = g_pStagePlay && StageObjects().NoRoomForChara();
  FireSummon(user, cmd, detail, 32 * Giant(record.m_cGiant), full, &cStageObjects::RoomForChara);
}

void FireItemSummons(cChara& user, cRunningCommand& cmd, const cEdShot& detail) {
  const cEdItem& record = detail.m_cSummonPalette ? CheckedAt(g_Stage.m_vPaletteItem, detail.m_sSummonIndex)
                                                  : CheckedAt(g_CommonPalette.m_vItem, detail.m_sSummonIndex);
  const bool full = g_pStagePlay && StageObjects().NoRoomForItem();
  FireSummon(user, cmd, detail, 32 * Giant(record.m_cGiant), full, &cStageObjects::RoomForItem);
}

int ExecShot(cChara& chara, cRunningCommand& cmd) {
  return RepeatFiring(
      chara, cmd,
      [](cChara& c, cRunningCommand& rc, const cEdShot& detail) {
        if (g_pStagePlay) FireShots(g_pStagePlay->m_Objects.m_Shots, c, rc, detail);
      },
      ShotsFull);
}

int ExecBlockSummon(cChara& chara, cRunningCommand& cmd) { return RepeatFiring(chara, cmd, FireBlockSummons, NeverFull); }
int ExecCharaSummon(cChara& chara, cRunningCommand& cmd) { return RepeatFiring(chara, cmd, FireCharaSummons, NoCharaRoom); }
int ExecItemSummon(cChara& chara, cRunningCommand& cmd) { return RepeatFiring(chara, cmd, FireItemSummons, NoItemRoom); }

int ExecSword(cChara& chara, cRunningCommand& cmd) {
  const cEdShot* detail = cmd.m_pCommand ? cmd.m_pCommand->GetShot() : nullptr;
  cStagePlay* scene = g_pStagePlay;
  if (!detail || !scene) return 0;
  // A sword is a shot: past the stage's bound on shots none is made (the command runs on).
  if (cmd.m_nSteps == 0 && scene->m_Objects.RoomForShot()) {
    FiringSound(chara, *cmd.m_pCommand);
    cEdSwordType& type = CheckedAt(g_Database.m_vSwordType, static_cast<unsigned char>(detail->m_cTrajectory));
    const cEdSwordPos& first = CheckedAt(type.m_vPositions, 0);
    cFiringState state;
    state.m_nWidth = first.m_nWidth;
    state.m_nHeight = first.m_nHeight;
    cShotObject sword(SharedDetail(cmd, *detail));
    sword.Init(scene->m_nNextShotId, chara, kSwordCommandKind, sword.m_Shot, state);
    cShotObject& added = scene->m_Objects.AddShot(sword);
    added.m_HomingTarget = cFollowHandle();
    added.FollowUser(0);
    ++scene->m_nNextShotId;
  }
  ++cmd.m_nSteps;
  return 0;
}
