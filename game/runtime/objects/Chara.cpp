/*
 * Sets up and copies a character and places it by its screen centre. Init brings an existing
 * object to the start of its life: it clears motion, contact and damage state, takes a record if
 * given, then starts the effect and animation set that its own record copy names. Copying goes
 * through Assign, which rebuilds the running flows because they point into that copy. Placement
 * adds a shift to the world position and then calls the virtual clamp, which does nothing at this
 * level. Links to other characters are handles resolved on each use, so they yield null outside a
 * play.
 */
#include "game/runtime/objects/Chara.h"

#include "foundation/CheckedAt.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Database.h"
#include "model/SystemData.h"

cChara::cChara() { ResetState(); }

cChara::cChara(const cChara& other) : cStageObject(other) { Assign(other); }

cChara& cChara::operator=(const cChara& other) {
  if (this != &other) {
    CopyFrom(other);
    Assign(other);
  }
  return *this;
}

// Only the vectors need sizing here; the other fields start from their initialisers in the class.
void cChara::ResetState() {
  m_GroupBusy.assign(kFlowGroups, 0);
  m_GroupEnded.assign(kFlowGroups, 0);
  m_GroupStartedThisFrame.assign(kFlowGroups, 0);
  m_vnVar.assign(kCharaVars, 0);
}

// Covers this class's fields only, so both callers copy the base part first.
void cChara::Assign(const cChara& o) {
  CopyFields(*this, o);
  // The running flows point into the record just copied.
  SetFlowsAndRebuild(o.m_RunningFlows);
}

// With a null record, HP, SP, the dead flag, view range, friction and scroll sync also keep their
// values, while the rest is still reset.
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
    m_nHp = m_Record.m_nHP;
    m_nSp = m_Record.m_nSP;
    m_bScrollSync = m_Record.m_bAutoScrollSync;
    m_bDead = 0;
    m_nViewRange = m_Record.m_cSightRange * 16;
    m_dFriction = FrictionPerSubStep(m_Record.m_sInertiaStop);
  }

  // The character effect the record starts it with.
  m_CharaEffects.clear();
  m_EffectState.Reset();
  if (m_Record.m_sStartEffect != 0)
    m_EffectState.StartChara(m_Record.m_sStartEffect, m_Record.m_cStartEffectRun, m_Record.m_bStartEffectLoop);
  // Forced, because the set passed is the record's own and would otherwise count as unchanged,
  // leaving the tables unbuilt.
  SetBasicAnimeSet(m_Record.m_sAnimeSet, 1);
  m_CommandAnimes.clear();
}

void cChara::SetBasicAnimeSet(int set, int force) {
  if (!force && set == m_Record.m_sAnimeSet) return;
  m_Record.m_sAnimeSet = static_cast<int16_t>(set);
  const cEdAnimeSet& entry = CheckedAt(g_Database.m_vAnimeSet, set);
  // The tables are made in storage kept for the next character: the animation takes the copy
  // that characters of the same set share, and a stage's set-up makes thousands of them. (The
  // storage is the thread's, made once and left to the process, as a thread's object with a
  // destructor can hang its end under this runtime.)
  thread_local std::vector<AnimeStepList>* scratch = nullptr;
  if (!scratch) scratch = new std::vector<AnimeStepList>;
  std::vector<AnimeStepList>& tables = *scratch;
  tables.resize(entry.m_vAnimes.size());
  for (size_t i = 0; i < entry.m_vAnimes.size(); ++i) {
    AnimeStepList& steps = tables[i];
    steps.clear();
    // Each frame's time is multiplied by 6, so a time of 5 gives 30. The loop mark is appended
    // last, so even an animation without frames gets one step.
    for (const cEdAnimeFrame& frame : entry.m_vAnimes[i].m_vFrames)
      steps.push_back({frame.m_nPattern, frame.m_nTime * 6, 1});
    steps.push_back({kAnimeLoop, 0, 1});
  }
  m_Anime.Build(tables);
  m_Anime.Set(0, 1);
}

void cChara::SetBodyHitArea(int bottomAligned, int width, int height) {
  // With zero graphic offsets, a 20 by 24 area gets x = 16 - 10 = 6, and y = 32 - 24 = 8
  // bottom-aligned or 16 - 12 = 4 centred.
  const int x = 16 - m_nBaseGfxOffsetX - width / 2;
  const int y = bottomAligned ? 32 - m_nBaseGfxOffsetY - height : 16 - m_nBaseGfxOffsetY - height / 2;
  const int32_t rect[4] = {x, y, width, height};
  for (int i = 0; i < 4; ++i) m_rcBody[i] = m_rcBodyBase[i] = rect[i];
}

// Growing moves the character up and shrinking moves it down by the same amount. From scale 1 to 2
// with graphic height 32 and offset 4, m_dY changes by -32 + 4 = -28; the compatibility setting
// uses the hit height alone.
void cChara::ReanchorOnScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  const int d = newScale - oldScale;
  if (g_SystemData.m_bCompatGiantFly)
    m_dY -= d * m_nBaseHitHeight;
  else
    m_dY += -d * m_nBaseGfxHeight + d * m_nBaseGfxOffsetY;
  ClampY();
}

void cChara::SetCenterX(int x) {
  // The shift is measured from the rectangle in m_rcScreen, so it is only as current as that. With
  // left 100 and width 32 the centre is 116, and x = 150 adds 34 to m_dX.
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
  // A null command is accepted: the character is placed and no motion is stopped.
  if (cmd) cmd->m_dMoveX = cmd->m_dMoveY = 0;
}
}  // namespace

void cChara::SetCenterReset(int x, int y, cRunningCommand* cmd) {
  SetCenter(x, y);
  StopCommandMotion(cmd);
}

void cChara::SetCenterXReset(int x, cRunningCommand* cmd) {
  SetCenterX(x);
  StopCommandMotion(cmd);
}

void cChara::SetCenterYReset(int y, cRunningCommand* cmd) {
  SetCenterY(y);
  StopCommandMotion(cmd);
}

void cChara::Visit(cPlayStateVisitor& v) const {
  cStageObject::Visit(v);
  VisitFields(v, *this);
}

cChara* cChara::Target() const { return g_pStagePlay ? StageObjects().Resolve(m_Target) : nullptr; }

void cChara::SetTarget(const cChara* target) {
  // Without a play there is no stage list to follow, so the handle is made from the target's own
  // registration, or an empty one for null.
  m_Target = g_pStagePlay ? StageObjects().Follow(target) : cFollowHandle{target ? target->m_Self : cCharaHandle(), 0};
}

cNpcChara* cChara::RiddenChara() const { return g_pStagePlay ? StageObjects().ResolveNpc(m_Ride) : nullptr; }

double cChara::RideShiftX() const {
  if (!m_bRiding) return 0;
  const cNpcChara* x = RiddenChara();
  // A snapshot left edge of 200 and a present m_dX of 203 give 3. A ridden character that has left
  // the stage gives 0, even while m_bRiding is set.
  return x ? x->m_dX - m_rcRideBox.left : 0;
}

// The final 0 is the loop argument, so the death effect does not repeat.
void cChara::StartDeathEffect() { m_EffectState.StartChara(m_Record.m_sDeathEffect, m_Record.m_cDeathEffectRun, 0); }
