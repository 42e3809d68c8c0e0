/*
 * Implements the state shared by characters: copying, start-up from a record, placing, and
 * reporting for the state hash. Each character owns a copy of its record, so changes such as a new
 * animation set stay with it; running flows point into that copy and must be rebuilt when it is
 * copied. Other characters are held as handles and looked up through the stage scene at each use.
 * Init brings a character to its starting state, taking what it can from the record, and the
 * placing methods then move it by its screen rectangle.
 */
#include "game/runtime/Chara.h"

#include "foundation/CheckedAt.h"
#include "game/runtime/BlockMap.h"
#include "game/runtime/Hero.h"
#include "game/runtime/PlayStateHash.h"
#include "game/runtime/ShotObject.h"
#include "game/runtime/StageScene.h"
#include "model/Database.h"
#include "model/SystemData.h"

cChara::cChara() { ResetState(); }

// The base part is copied by the base constructor here and by CopyFrom in the assignment; Assign
// covers only this class's own members.
cChara::cChara(const cChara& other) : cStageObject(other) { Assign(other); }

cChara& cChara::operator=(const cChara& other) {
  if (this != &other) {
    CopyFrom(other);
    Assign(other);
  }
  return *this;
}

// Gives the group and variable arrays their fixed sizes, so a character that has not been through
// Init can already be indexed.
void cChara::ResetState() {
  m_GroupBusy.assign(kFlowGroups, 0);
  m_GroupEnded.assign(kFlowGroups, 0);
  m_GroupStartedThisFrame.assign(kFlowGroups, 0);
  m_vnVar.assign(kCharaVars, 0);
}

// Members are copied by hand, so a new one must be added here or copies will silently lack it.
void cChara::Assign(const cChara& o) {
  // The handle is copied too: SetTarget given the copy stores the same handle as it would for the
  // original.
  m_Self = o.m_Self;
  m_Target = o.m_Target;
  m_Record = o.m_Record;
  m_nNextFlowSerial = o.m_nNextFlowSerial;
  m_GroupBusy = o.m_GroupBusy;
  m_GroupEnded = o.m_GroupEnded;
  m_GroupStartedThisFrame = o.m_GroupStartedThisFrame;
  m_bGroupEndPending = o.m_bGroupEndPending;
  m_bFlowRemovePending = o.m_bFlowRemovePending;
  m_dStartX = o.m_dStartX;
  m_dStartY = o.m_dStartY;
  m_nHp = o.m_nHp;
  m_nSp = o.m_nSp;
  m_nViewRange = o.m_nViewRange;
  m_bDead = o.m_bDead;
  m_vnVar = o.m_vnVar;
  m_CharaEffects = o.m_CharaEffects;
  m_EffectState = o.m_EffectState;
  m_CommandAnimes = o.m_CommandAnimes;
  for (int i = 0; i < 4; ++i) {
    m_rcBody[i] = o.m_rcBody[i];
    m_rcBodyBase[i] = o.m_rcBodyBase[i];
    LRUD[i] = o.LRUD[i];
  }
  m_HitBody = o.m_HitBody;
  m_ShotArea = o.m_ShotArea;
  m_nCrushGrace = o.m_nCrushGrace;
  m_nWallSide = o.m_nWallSide;
  m_bAirborne = o.m_bAirborne;
  m_nAirSteps = o.m_nAirSteps;
  // The cell pointers are copied as they are; both characters then refer to the same cells, which
  // neither owns.
  m_pStandCell = o.m_pStandCell;
  m_pLandCell = o.m_pLandCell;
  m_pPrevLandCell = o.m_pPrevLandCell;
  m_bJumpActive = o.m_bJumpActive;
  m_bJumpStarted = o.m_bJumpStarted;
  m_bJumpCut = o.m_bJumpCut;
  m_bRiding = o.m_bRiding;
  m_Ride = o.m_Ride;
  m_rcRideBox = o.m_rcRideBox;
  m_nJumpSteps = o.m_nJumpSteps;
  m_dImpulseX = o.m_dImpulseX;
  m_dImpulseY = o.m_dImpulseY;
  m_dPrevImpulseY = o.m_dPrevImpulseY;
  m_bImpacted = o.m_bImpacted;
  m_bMoveDisabled = o.m_bMoveDisabled;
  m_rcStepStart = o.m_rcStepStart;
  m_bWallHit = o.m_bWallHit;
  m_bMovedByCommand = o.m_bMovedByCommand;
  m_bScreenLockX = o.m_bScreenLockX;
  m_bScreenLockY = o.m_bScreenLockY;
  m_nScreenLockX = o.m_nScreenLockX;
  m_nScreenLockY = o.m_nScreenLockY;
  m_nInvincible = o.m_nInvincible;
  m_lstImmunity = o.m_lstImmunity;
  m_HpGauge = o.m_HpGauge;
  m_SpGauge = o.m_SpGauge;
  m_bDying = o.m_bDying;
  m_nDyingWait = o.m_nDyingWait;
  // The running flows point into the record just copied.
  SetFlowsAndRebuild(o.m_RunningFlows);
}

// With a null record the movement, flow and effect state is still reset, but the record already
// held, HP, SP, view range and the dead flag stay as they were. The effect and animation steps at
// the end then use that older record.
void cChara::Init(const cEdChara* record, double startX, double startY, int cloneIndex) {
  m_sCloneIndex = static_cast<int16_t>(cloneIndex);
  SetTarget(FirstPlayer());

  m_nNextFlowSerial = 0;
  m_GroupBusy.assign(kFlowGroups, 0);
  m_GroupEnded.assign(kFlowGroups, 0);
  m_GroupStartedThisFrame.assign(kFlowGroups, 0);
  m_bGroupEndPending = m_bFlowRemovePending = 0;

  m_dStartX = startX;
  m_dStartY = startY;
  for (int& flag : LRUD) flag = 0;
  m_nWallSide = -1;
  m_nCrushGrace = 0;
  // It starts in the air with no cell under it, which matches the null cell pointers set below.
  m_bAirborne = 1;
  m_nAirSteps = 0;
  m_pStandCell = m_pLandCell = m_pPrevLandCell = nullptr;
  m_bJumpActive = m_bJumpStarted = m_bJumpCut = m_bRiding = 0;
  m_nJumpSteps = 0;
  m_dImpulseX = m_dImpulseY = m_dPrevImpulseY = 0;
  m_bImpacted = m_bMoveDisabled = m_bWallHit = m_bMovedByCommand = 0;
  m_bScreenLockX = m_bScreenLockY = m_nScreenLockX = m_nScreenLockY = 0;
  m_rcStepStart.Clear();
  m_nInvincible = 0;
  m_lstImmunity.clear();
  m_HpGauge = cGaugeState();
  m_SpGauge = cGaugeState();
  m_bDying = m_nDyingWait = 0;
  m_vnVar.assign(kCharaVars, 0);

  if (record) {
    m_Record = *record;
    // HP and SP are copied out of the record, which keeps the starting values while these two
    // change.
    m_nHp = m_Record.m_nHP;
    m_nSp = m_Record.m_nSP;
    m_bScrollSync = m_Record.m_bAutoScrollSync;
    m_bDead = 0;
    // The view range is the record's figure times 16: a range of 10 becomes 160.
    m_nViewRange = m_Record.m_cSightRange * 16;
    m_dFriction = FrictionPerSubStep(m_Record.m_sInertiaStop);
  }

  // The character effect the record starts it with.
  m_CharaEffects.clear();
  m_EffectState.Reset();
  // Effect number 0 means none. The reset above comes first, so a character without a starting
  // effect does not keep an earlier one.
  if (m_Record.m_sStartEffect != 0)
    m_EffectState.StartChara(m_Record.m_sStartEffect, m_Record.m_cStartEffectRun, m_Record.m_bStartEffectLoop);
  // The set asked for is the one the record already names, so without force the call would return
  // at once and build no tables.
  SetBasicAnimeSet(m_Record.m_sAnimeSet, 1);
  m_CommandAnimes.clear();
}

// Changes the set number in this character's own record; the database entry is only read. Unless
// forced, asking for the current set does nothing, so a running animation is not restarted.
void cChara::SetBasicAnimeSet(int set, int force) {
  if (!force && set == m_Record.m_sAnimeSet) return;
  m_Record.m_sAnimeSet = static_cast<int16_t>(set);
  const cEdAnimeSet& entry = CheckedAt(g_Database.m_vAnimeSet, set);
  std::vector<AnimeStepList> tables;
  for (const cEdAnime& anime : entry.m_vAnimes) {
    AnimeStepList steps;
    // Frame times are multiplied by 6: a time of 5 becomes 30.
    for (const cEdAnimeFrame& frame : anime.m_vFrames) steps.push_back({frame.m_nPattern, frame.m_nTime * 6, 1});
    // Every list ends in a loop step, so even an animation without frames gives a list that is not
    // empty.
    steps.push_back({kAnimeLoop, 0, 1});
    tables.push_back(std::move(steps));
  }
  m_Anime.Build(tables);
  // The new tables replace the old ones, so play starts again at animation 0.
  m_Anime.Set(0, 1);
}

// The rectangle is stored as x, y, width and height, laid out in a 32 by 32 cell and shifted back
// by the graphic's offset. With offsets of 0, a body of 20 by 28 gets x = 16 - 10 = 6, and y = 32
// - 28 = 4 when bottom aligned or 16 - 14 = 2 when centred.
void cChara::SetBodyHitArea(int bottomAligned, int width, int height) {
  const int x = 16 - m_nBaseGfxOffsetX - width / 2;
  const int y = bottomAligned ? 32 - m_nBaseGfxOffsetY - height : 16 - m_nBaseGfxOffsetY - height / 2;
  const int32_t rect[4] = {x, y, width, height};
  // The current and the base rectangle are set together, so a new area takes effect at once.
  for (int i = 0; i < 4; ++i) m_rcBody[i] = m_rcBodyBase[i] = rect[i];
}

// Moves the character up as it grows and down as it shrinks. From scale 1 to 2 with a graphic
// height of 32 and an offset of 4, y changes by -32 + 4 = -28; the compatibility setting uses the
// hit height alone, so 24 would give -24.
void cChara::ReanchorOnScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  const int d = newScale - oldScale;
  if (g_SystemData.m_bCompatGiantFly)
    m_dY -= d * m_nBaseHitHeight;
  else
    m_dY += -d * m_nBaseGfxHeight + d * m_nBaseGfxOffsetY;
  ClampY();
}

// Adds the distance from the present centre, which is read from the screen rectangle; that
// rectangle must be current when this is called. With left 100 and width 32 the centre is 116, so
// asking for 120 adds 4. The clamp may then leave the character short of the wanted place.
void cChara::SetCenterX(int x) {
  m_dX += x - (m_rcScreen[0] + m_nGfxWidth / 2);
  ClampX();
}

void cChara::SetCenterY(int y) {
  m_dY += y - (m_rcScreen[1] + m_nGfxHeight / 2);
  ClampY();
}

void cChara::SetCenter(int x, int y) {
  SetCenterX(x);
  SetCenterY(y);
}

namespace {
void StopCommandMotion(cRunningCommand* cmd) {
  // Callers without a running command pass null. Otherwise its motion is zeroed, so that it does
  // not carry the character on from the new place.
  if (cmd) cmd->m_dMoveX = cmd->m_dMoveY = 0;
}
}  // namespace

void cChara::SetCenterReset(int x, int y, cRunningCommand* cmd) {
  SetCenter(x, y);
  StopCommandMotion(cmd);
}

// Only x is placed, but the command's motion is stopped on both axes; the y version does the same.
void cChara::SetCenterXReset(int x, cRunningCommand* cmd) {
  SetCenterX(x);
  StopCommandMotion(cmd);
}

void cChara::SetCenterYReset(int y, cRunningCommand* cmd) {
  SetCenterY(y);
  StopCommandMotion(cmd);
}

// Reports the state in a fixed order, base part first. Cells are given as map indexes and
// characters as serial numbers, since addresses differ from run to run.
void cChara::Visit(cPlayStateVisitor& v) const {
  cStageObject::Visit(v);
  const cChara* target = Target();
  // Serial 0 stands for no target.
  v.Serial("m_pTarget", target ? target->m_nSerial : 0);
  v.Int("m_nNextFlowSerial", m_nNextFlowSerial);
  for (size_t i = 0; i < m_RunningFlows.size(); ++i) {
    cVisitScope scope(v, "m_RunningFlows", static_cast<int>(i));
    m_RunningFlows[i].Visit(v);
  }
  VisitValues(v, "m_GroupBusy", m_GroupBusy);
  VisitValues(v, "m_GroupEnded", m_GroupEnded);
  v.Int("m_bGroupEndPending", m_bGroupEndPending);
  v.Int("m_bFlowRemovePending", m_bFlowRemovePending);
  v.Int("m_nHp", m_nHp);
  v.Int("m_nSp", m_nSp);
  v.Int("m_nViewRange", m_nViewRange);
  v.Int("m_bDead", m_bDead);
  VisitValues(v, "m_vnVar", m_vnVar);
  int index = 0;
  for (const cCommandAnime& anime : m_CommandAnimes) {
    cVisitScope scope(v, "m_CommandAnimes", index++);
    anime.Visit(v);
  }
  for (int i = 0; i < 4; ++i) v.Int("LRUD", LRUD[i]);
  v.Int("m_nWallSide", m_nWallSide);
  v.Int("m_nCrushGrace", m_nCrushGrace);
  v.Int("m_bAirborne", m_bAirborne);
  v.Int("m_nAirSteps", m_nAirSteps);
  v.Int("m_pStandCell", StageObjects().m_BlockMap.IndexOf(m_pStandCell));
  v.Int("m_pLandCell", StageObjects().m_BlockMap.IndexOf(m_pLandCell));
  v.Int("m_pPrevLandCell", StageObjects().m_BlockMap.IndexOf(m_pPrevLandCell));
  v.Int("m_bJumpActive", m_bJumpActive);
  v.Int("m_bJumpStarted", m_bJumpStarted);
  v.Int("m_bJumpCut", m_bJumpCut);
  v.Int("m_bRiding", m_bRiding);
  const cChara* ridden = g_pStageScene ? StageObjects().Resolve(m_Ride) : nullptr;
  v.Serial("m_Ride", ridden ? ridden->m_nSerial : 0);
  v.Real("m_rcRideBox.left", m_rcRideBox.left);
  v.Real("m_rcRideBox.top", m_rcRideBox.top);
  v.Real("m_rcRideBox.right", m_rcRideBox.right);
  v.Real("m_rcRideBox.bottom", m_rcRideBox.bottom);
  v.Int("m_nJumpSteps", m_nJumpSteps);
  v.Real("m_dImpulseX", m_dImpulseX);
  v.Real("m_dImpulseY", m_dImpulseY);
  v.Real("m_dPrevImpulseY", m_dPrevImpulseY);
  v.Int("m_bImpacted", m_bImpacted);
  v.Int("m_bMoveDisabled", m_bMoveDisabled);
  v.Int("m_bWallHit", m_bWallHit);
  v.Int("m_bMovedByCommand", m_bMovedByCommand);
  v.Int("m_bScreenLockX", m_bScreenLockX);
  v.Int("m_bScreenLockY", m_bScreenLockY);
  v.Int("m_nScreenLockX", m_nScreenLockX);
  v.Int("m_nScreenLockY", m_nScreenLockY);
  v.Int("m_nInvincible", m_nInvincible);
  for (const cImmunity& entry : m_lstImmunity) {
    v.Int("m_lstImmunity.serial", entry.m_nSerial);
    v.Int("m_lstImmunity.countdown", entry.m_nCountdown);
  }
  {
    cVisitScope scope(v, "m_HpGauge");
    m_HpGauge.Visit(v);
  }
  {
    cVisitScope scope(v, "m_SpGauge");
    m_SpGauge.Visit(v);
  }
  v.Int("m_bDying", m_bDying);
  v.Int("m_nDyingWait", m_nDyingWait);
  {
    cVisitScope scope(v, "m_EffectState");
    VisitEffectState(v, m_EffectState);
  }
}

// Without a stage scene there is nothing to look the handle up in, so the answer is null; callers
// must allow for that.
cChara* cChara::Target() const { return g_pStageScene ? StageObjects().Resolve(m_Target) : nullptr; }

// Stores the target's handle and not its address; null stores an empty handle, which clears the
// target.
void cChara::SetTarget(const cChara* target) { m_Target = target ? target->m_Self : cCharaHandle(); }

// Looks up the same m_Ride handle that Visit reports, but as an NPC character.
cNpcChara* cChara::RiddenChara() const { return g_pStageScene ? StageObjects().ResolveNpc(m_Ride) : nullptr; }

// The last argument is the loop flag, which Init takes from the record; here it is 0, so the death
// effect does not repeat.
void cChara::StartDeathEffect() { m_EffectState.StartChara(m_Record.m_sDeathEffect, m_Record.m_cDeathEffectRun, 0); }
