// The run-time character: the base of the non-hero characters and the hero. It adds to the
// run-time object a private copy of its record, its running flows, targets, status values and
// the state of movement, physics, block contact and damage.
//
// Chara.cpp holds creation, copying, the animation set, the body hit area and the scale
// re-anchoring; CharaFlows.cpp the running flows; Physics.cpp the motion units and physics
// helpers; CommandAnimes.cpp the command animations; GraphicSource.cpp the graphic lookup.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/model/EffectState.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/GaugeState.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/world/BodyContact.h"
#include "game/runtime/world/HitRect.h"
#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/objects/StageObject.h"
#include "model/Chara.h"

class cEdMove;
struct cCharaEffectSource;
struct DDSURFACEDATA;
class cItemObject;
class cMapCell;
class cNpcChara;
class cShotObject;

// Indexes of LRUD.
enum ContactSide { kContactLeft = 0, kContactRight = 1, kContactUp = 2, kContactDown = 3 };

constexpr int kFlowGroups = 27;
constexpr int kCharaVars = 9;

// One entry of the per-attacker immunity list.
struct cImmunity {
  int32_t m_nSerial = 0;
  int32_t m_nCountdown = 0;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nSerial", &cImmunity::m_nSerial);
    f(kPlay, "m_nCountdown", &cImmunity::m_nCountdown);
  }
};

class cChara : public cStageObject {
 public:
  cChara();
  // A copy keeps its own flow pointers on its own record.
  cChara(const cChara& other);
  cChara& operator=(const cChara& other);
  ~cChara() override = default;

  // Slot 4.
  void ReanchorOnScale(int newScale, int oldScale) override;
  // Slots 7-12: the graphic's centre on the screen moved onto (x, y), then confined; the Reset
  // forms also stop the running command's motion.
  void SetCenter(int x, int y) override;
  void SetCenterReset(int x, int y, cRunningCommand* cmd) override;
  void SetCenterX(int x) override;
  void SetCenterXReset(int x, cRunningCommand* cmd) override;
  void SetCenterY(int y) override;
  void SetCenterYReset(int y, cRunningCommand* cmd) override;

  // Slots 13-20.
  virtual void Assign(const cChara& other);
  virtual cItemObject* GetDropItem() { return nullptr; }
  virtual int ClampX() { return 0; }
  virtual int ClampY() { return 0; }
  virtual int MoveX() { return 0; }
  virtual int MoveY() { return 0; }
  // The character's flow pass (slot 19); 1 when the character died during it.
  virtual int UpdateFlows(int dying) { return RunFlowPass(dying); }
  virtual void Jump(cRunningCommand* /*cmd*/) {}
  // The horizontal movement of the ridden block character since the last ride snapshot (0
  // while riding nothing); the ground turn corrects its turn by it.
  virtual double RideShiftX() const;

  // Set-up from a placed or summoned record (null: the record stays as it is).
  using cStageObject::Init;
  void Init(const cEdChara* record, double startX, double startY, int cloneIndex);

  // Flows (CharaFlows.cpp), built in a play, which prepares their commands.
  int BuildFlows(std::vector<cEdFlow>& flows, int mirror, int add, int position);
  void RemoveFlow(int index);
  int RemoveFlows(int id);
  void SetFlowsAndRebuild(const std::vector<cRunningFlow>& runningFlows);
  void RebuildFlowPointers();
  // One logic step of the running flows (the flow runner, RunningFlow.cpp): the command
  // animations whose cue has come start, each running flow steps and stops when it finished,
  // then the flows marked for removal go and the ended groups are released. 1 when the
  // character died during the pass (the later flows are not stepped).
  int RunFlowPass(int dying);
  // Once a frame before the logic steps.
  void ClearFlowFrameFlags();
  void StartCommandAnimations();

  void SetBasicAnimeSet(int set, int force);
  void SetBodyHitArea(int bottomAligned, int width, int height);

  // Command animations (CommandAnimes.cpp).
  // Adds an animation a command of a running flow starts (held: its cue's; not held: アニメの実行's),
  // letting go of the earlier ones of the same flow whose leaving changes nothing shown, whatever
  // the list comes to hold: a flow started again every frame keeps a few instead of one a run.
  void AddCommandAnime(const cCommandAnime& anime);
  void RemoveCommandAnimes(int flowSerial);
  void EndCommandAnimes(int flowSerial);
  void ResumeCommandAnimes(int flowSerial);

  // Motion units and physics helpers (Physics.cpp).
  double TakeOffVelocity(double d) const;
  double JumpVelocity(int h) const { return TakeOffVelocity(static_cast<signed char>(h) * 16.0); }
  int JumpTime(int h) const;
  void PlaceAtCell(int col, int row);
  void PlaceAtCellX(int col);
  void PlaceAtCellY(int row);
  void ClearLRUD();
  void SavePosition();
  // What the start of a sub-step does to every character that may act: its contact flags cleared
  // and its starting box saved.
  void StartStepBox();
  void RestorePosition();
  void ApplyGravity();
  void DecayImpulseX();
  void DecayImpulseY();
  void ApplyImpulseY();
  int IsGrounded() const;
  void EndRide(int turn);
  int ChangeHp(int delta, int forced, int notify);
  void NotifyHpChange(int delta);
  void ChangeSp(int delta, int notify);
  void NotifySpChange(int delta);
  void ApplyImpulse(int impact, double dirX, double dirY);
  void ApplyImpact(const cChara& attacker);
  void ApplyImpact(const cShotObject& shot);

  // The velocities of the movement commands (MoveVelocity.cpp). Each writes the command's
  // m_dMoveX, m_dMoveY and m_nFacingCode (0 keep, 1 face left, 2 face right).
  void VelocityByDirection(cRunningCommand& rc, double v, int code) const;
  void VelocityByAngle(cRunningCommand& rc, double v, int code, int angle) const;
  void VelocityToTarget(cRunningCommand& rc, double v) const;
  void GroundTurnVelocity(cRunningCommand& rc, double v);
  // Towards the point (toX, toY) on the screen, on the axes the detail leaves enabled.
  void ChaseTarget(cRunningCommand& rc, double toX, double toY);
  void AvoidEdgeVelocity(cRunningCommand& rc, double v, int code) const;
  // Adds a command's velocity for this step (or to the carried velocity with inertia), turns
  // the character and shows the moving animation.
  void ApplyMove(double x, double y, int facingCode, const cRunningCommand& rc, const cEdMove& move,
                 int forceFacing);
  void ClearScreenLock() { m_bScreenLockX = m_bScreenLockY = 0; }

  // Starts the record's death effect on the character's effect state.
  void StartDeathEffect();

  // Block contact (Collision.cpp).
  void Land();
  void HeadBump();

  // Damage and death (Damage.cpp). Immunity counts in logic sub-steps: the continuous kind
  // against everything, the per-attacker kind against one character's serial.
  void StartInvincibility();
  void StartImmunity(int attackerSerial);
  void CountDownImmunity();
  int IsInvincible() const { return m_nInvincible > 0; }
  int IsImmuneTo(int attackerSerial) const;
  // 1 when the hit took the last HP.
  int TakeHitFromChara(cChara& attacker);
  int TakeHitFromShot(const cShotObject& shot);
  // Whether a body contact with a character of another faction list can change anything (the hit
  // pass, HitPass.cpp): a flow of "キャラに当たった時" may start on this one, or its body hurts
  // the other ("体当たりの威力" or "体当たりの衝撃"). A contact of two characters neither of which
  // can changes nothing.
  bool ContactCanChange() const { return m_FlowTriggers.MayHave(kTriggerHitChara) || BodyHurts(); }
  // Whether its body hurts a character it touches ("体当たりの威力" or "体当たりの衝撃"), and
  // whether a contact with `other` now hurts this one: the other's body hurts and this one is not
  // immune to it (its invincibility, or its guard against that character after a hit from it).
  bool BodyHurts() const { return m_Record.m_nBodyPower != 0 || m_Record.m_cBodyImpact != 0; }
  bool HurtBy(const cChara& other) const { return other.BodyHurts() && !IsImmuneTo(other.m_nSerial); }
  // Whether the contact of bodies of `a` and `b`, met now, changes something: a flow of
  // "キャラに当たった時" may start on either, or either hurts the other (HurtBy). A pair that the
  // hit pass meets by BodiesMeet (BodyContact.h) whose contact changes nothing now (each guarded
  // against the other's body, neither with a flow of the touch) fires nothing, hurts nobody and
  // pushes nothing (the impact comes with a hit), and stays so until one of the guards ends.
  static bool ContactChangesNow(const cChara& a, const cChara& b) {
    return a.m_FlowTriggers.MayHave(kTriggerHitChara) || b.m_FlowTriggers.MayHave(kTriggerHitChara) || a.HurtBy(b) ||
           b.HurtBy(a);
  }
  // Whether its appearance gate asks its conditions (GateAsks, BlockMap.h).
  bool AsksToAppear() const { return GateAsks(m_Record.m_vCond, m_Record.m_bOnceTrue, m_bAppearLatched); }
  // Its side of a contact of bodies as the hit pass meets it (BodiesMeet, BodyContact.h), with
  // "画面外ではダメージを受けない" on (`onScreenOnly`) or off.
  cContactSide ContactSide(bool onScreenOnly) const {
    return {static_cast<uint8_t>(TakesPartInContact(onScreenOnly) ? 1 : 0), static_cast<uint8_t>(ContactCanChange() ? 1 : 0)};
  }
  bool TakesPartInContact(bool onScreenOnly) const {
    return (!onScreenOnly || m_bOnScreen) && !m_Record.m_cBlock && m_bAppeared && !m_bDead && !m_bDying;
  }
  // The death: trigger 3 and the death flows, the score, the carried item for the hero; 1 when
  // the stage ended through it (the character then stays attached).
  int Die();

  // Drawing (CharaDrawing.cpp). The drawing changes nothing: it shows the frame as it is to be,
  // and what a shown frame advances (the animations' tick, the running effect, the bars' time,
  // the dying wait) is stepped by the Advance functions that follow it.
  // The pattern after one tick of the animations (none while `paused`): SelectPattern takes the
  // tick, PatternAfter only tells.
  int SelectPattern(int paused);
  int PatternAfter(int paused) const;
  // The graphic's frame shift; marks the source coloured for an invincible character.
  int GetFrameShift(cCharaEffectSource& source) const;
  // The screen rectangle of the kind (cHero::UpdateScreenRect for the hero), held at a warp's
  // fixed position.
  void PlaceOnScreen();
  void Draw(DDSURFACEDATA* target, int paused) const;
  // The frame Draw showed: the animations' tick, the rectangle placed, the effect's step.
  void AdvanceDrawn(int paused);
  // The dying character at its screen rectangle: its death effect while it runs.
  void DrawDying(DDSURFACEDATA* target) const;
  // The frame of the death after its drawing; 1 when the dead character may be removed (the
  // hero: its miss may start).
  int AdvanceDying(int paused);
  void AdvanceEffect(int paused);
  // A bar at the screen rectangle, while its time runs and the character does not die.
  void DrawGauge(DDSURFACEDATA* target, const cGaugeState& gauge, int kind) const;
  void DrawHpGauge(DDSURFACEDATA* target) const { DrawGauge(target, m_HpGauge, 0); }
  void DrawSpGauge(DDSURFACEDATA* target) const { DrawGauge(target, m_SpGauge, 1); }
  // The shown bars' frame: their time counts down, the changed part shrinks.
  void AdvanceGauges();

  void Visit(cPlayStateVisitor& visitor) const;

  // Every member is play state (PlayFields.h): the record too, which commands change (the
  // graphic, the animation set, the flight); the hit areas, which the moves keep in step with
  // the position and the hits read. The running flows are copied apart: they point into the
  // record copied with them.
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_Self", &cChara::m_Self);
    f(kPlay, "m_Target", &cChara::m_Target);
    f(kPlay, "m_Record", &cChara::m_Record);
    f(kPlay, "m_nNextFlowSerial", &cChara::m_nNextFlowSerial);
    f(kPlayCopiedApart, "m_RunningFlows", &cChara::m_RunningFlows);
    f(kNotPlay, "m_FlowTriggers", &cChara::m_FlowTriggers);  // from the running flows, taken again with them
    f(kPlay, "m_GroupBusy", &cChara::m_GroupBusy);
    f(kPlay, "m_GroupEnded", &cChara::m_GroupEnded);
    f(kPlay, "m_GroupStartedThisFrame", &cChara::m_GroupStartedThisFrame);
    f(kPlay, "m_bGroupEndPending", &cChara::m_bGroupEndPending);
    f(kPlay, "m_bFlowRemovePending", &cChara::m_bFlowRemovePending);
    f(kPlay, "m_dStartX", &cChara::m_dStartX);
    f(kPlay, "m_dStartY", &cChara::m_dStartY);
    f(kPlay, "m_nHp", &cChara::m_nHp);
    f(kPlay, "m_nSp", &cChara::m_nSp);
    f(kPlay, "m_nViewRange", &cChara::m_nViewRange);
    f(kPlay, "m_bDead", &cChara::m_bDead);
    f(kPlay, "m_vnVar", &cChara::m_vnVar);
    f(kPlay, "m_CharaEffects", &cChara::m_CharaEffects);
    f(kPlay, "m_EffectState", &cChara::m_EffectState);
    f(kPlay, "m_CommandAnimes", &cChara::m_CommandAnimes);
    f(kPlay, "m_rcBody", &cChara::m_rcBody);
    f(kPlay, "m_rcBodyBase", &cChara::m_rcBodyBase);
    f(kPlay, "m_HitBody", &cChara::m_HitBody);
    f(kPlay, "m_ShotArea", &cChara::m_ShotArea);
    f(kPlay, "m_nCrushGrace", &cChara::m_nCrushGrace);
    f(kPlay, "LRUD", &cChara::LRUD);
    f(kPlay, "m_nWallSide", &cChara::m_nWallSide);
    f(kPlay, "m_bAirborne", &cChara::m_bAirborne);
    f(kPlay, "m_nAirSteps", &cChara::m_nAirSteps);
    f(kPlay, "m_pStandCell", &cChara::m_pStandCell);
    f(kPlay, "m_pLandCell", &cChara::m_pLandCell);
    f(kPlay, "m_pPrevLandCell", &cChara::m_pPrevLandCell);
    f(kPlay, "m_bJumpActive", &cChara::m_bJumpActive);
    f(kPlay, "m_bJumpStarted", &cChara::m_bJumpStarted);
    f(kPlay, "m_bJumpCut", &cChara::m_bJumpCut);
    f(kPlay, "m_bRiding", &cChara::m_bRiding);
    f(kPlay, "m_Ride", &cChara::m_Ride);
    f(kPlay, "m_rcRideBox", &cChara::m_rcRideBox);
    f(kPlay, "m_nJumpSteps", &cChara::m_nJumpSteps);
    f(kPlay, "m_dImpulseX", &cChara::m_dImpulseX);
    f(kPlay, "m_dImpulseY", &cChara::m_dImpulseY);
    f(kPlay, "m_dPrevImpulseY", &cChara::m_dPrevImpulseY);
    f(kPlay, "m_bImpacted", &cChara::m_bImpacted);
    f(kPlay, "m_bMoveDisabled", &cChara::m_bMoveDisabled);
    f(kPlay, "m_rcStepStart", &cChara::m_rcStepStart);
    f(kPlay, "m_bWallHit", &cChara::m_bWallHit);
    f(kPlay, "m_bMovedByCommand", &cChara::m_bMovedByCommand);
    f(kPlay, "m_bScreenLockX", &cChara::m_bScreenLockX);
    f(kPlay, "m_bScreenLockY", &cChara::m_bScreenLockY);
    f(kPlay, "m_nScreenLockX", &cChara::m_nScreenLockX);
    f(kPlay, "m_nScreenLockY", &cChara::m_nScreenLockY);
    f(kPlay, "m_nInvincible", &cChara::m_nInvincible);
    f(kPlay, "m_lstImmunity", &cChara::m_lstImmunity);
    f(kPlay, "m_HpGauge", &cChara::m_HpGauge);
    f(kPlay, "m_SpGauge", &cChara::m_SpGauge);
    f(kPlay, "m_bDying", &cChara::m_bDying);
    f(kPlay, "m_nDyingWait", &cChara::m_nDyingWait);
  }

  // The target ("ターゲット") while it is on the stage, else null; and a new target (null: none).
  cChara* Target() const;
  void SetTarget(const cChara* target);
  // The block character ridden (or last landed on) while it is on the stage, else null.
  cNpcChara* RiddenChara() const;

  // What only the set-up, the drawing, a scale change, the hero and rare commands read comes
  // first, beside the object's own set-up and drawing fields and the record's head.
  cFollowHandle m_Target;  // the hero at creation
  int32_t m_nNextFlowSerial = 0;
  std::vector<uint8_t> m_GroupBusy;
  std::vector<uint8_t> m_GroupEnded;
  double m_dStartX = 0;
  double m_dStartY = 0;
  int32_t m_nSp = 0;
  int32_t m_nViewRange = 0;
  std::vector<int32_t> m_vnVar;
  std::list<cCommandAnime> m_CommandAnimes;  // in the order they started
  cMapCell* m_pPrevLandCell = nullptr;
  int32_t m_nJumpSteps = 0;
  int32_t m_nScreenLockX = 0;
  int32_t m_nScreenLockY = 0;
  int32_t m_nDyingWait = 0;
  cGaugeState m_HpGauge;
  cGaugeState m_SpGauge;
  std::list<cEffectInstance> m_CharaEffects;
  cEffectState m_EffectState;  // the running character effect
  int32_t m_rcBodyBase[4] = {0, 0, 0, 0};

  // The record's head (name, inheritance, placement) only the set-up reads; its tail (appearance
  // conditions, flight, block, giant scale, group, flows) the walks and the steps read, and what
  // follows it up to the non-hero character's activity (NpcChara.h) is what the walks and the
  // acting passes of every character read and write each sub-step, kept together: the characters
  // lie apart in memory and each line of one is a wait. The passes over the acting characters
  // ask for these lines alone (PlayFrame.cpp).
  cEdChara m_Record;
  // What the walks of every character each sub-step read (the start's immunity, contacts and
  // step box, the frame's flags, the dying flag).
  cCharaHandle m_Self;    // the character's own registration (none off the stage)
  int32_t m_bDying = 0;
  int32_t m_nInvincible = 0;
  std::list<cImmunity> m_lstImmunity;
  int32_t LRUD[4] = {0, 0, 0, 0};  // block contact
  int32_t m_bAirborne = 1;
  int32_t m_bJumpCut = 0;
  cHitRect m_rcStepStart;
  // Drawn at a fixed screen position (a warp to screen coordinates) until the next movement
  // command.
  int32_t m_bScreenLockX = 0;
  int32_t m_bScreenLockY = 0;
  std::vector<cRunningFlow> m_RunningFlows;
  cFlowTriggerSet m_FlowTriggers;  // the triggers of m_RunningFlows
  std::vector<uint8_t> m_GroupStartedThisFrame;
  // What the flow pass, the moves, the block contact and the hits read and write.
  int32_t m_bGroupEndPending = 0;
  int32_t m_bFlowRemovePending = 0;
  int32_t m_nHp = 0;
  int32_t m_bDead = 0;
  int32_t m_nCrushGrace = 0;  // flow passes during which blocks around it do not crush it
  int32_t m_nWallSide = -1;   // -1 none yet, 0 left, 1 right
  int32_t m_nAirSteps = 0;
  int32_t m_bJumpActive = 0;
  int32_t m_bJumpStarted = 0;
  int32_t m_bRiding = 0;
  int32_t m_bImpacted = 0;
  int32_t m_bMoveDisabled = 0;
  int32_t m_bWallHit = 0;
  int32_t m_bMovedByCommand = 0;  // a movement command moved the character in this frame
  cMapCell* m_pStandCell = nullptr;
  cMapCell* m_pLandCell = nullptr;
  double m_dImpulseX = 0;
  double m_dImpulseY = 0;
  double m_dPrevImpulseY = 0;
  int32_t m_rcBody[4] = {0, 0, 0, 0};  // x offset, y offset, width, height
  cHitRect m_HitBody;   // the body area ("対キャラ") in the world
  cHitArea m_ShotArea;  // the area shots hit ("対ショット")
  cCharaHandle m_Ride;   // the block character ridden, or last landed on
  cHitRect m_rcRideBox;  // its hit box at the last ride snapshot

 private:
  void ResetState();
  // The held command animations that nothing the list can come to hold would choose otherwise
  // without (CommandAnimes.cpp) go.
  void LetGoOfUnseenCommandAnimes();
};

// The impulse pair of an impact `e` split along (dirX, dirY) by the Manhattan share.
void ImpactToImpulse(double& impulseX, double& impulseY, int e, double dirX, double dirY);
// Half-blocks to pixels; "止まりやすさ" to the friction per sub-step; a take-off velocity to
// the sub-steps up to the apex.
int HblToDots(int h);
double FrictionPerSubStep(int s);
int StepsToApex(double v);
