// The run-time shot: fired by the shot command (and, as a sword, by the sword command) from a
// character. It holds its shot detail, flies along one of the ten trajectories with its own
// velocity on top of the scroll part, hits characters and blocks, and ends after its range, its
// life time or a contact. UpdateShots is the play frame's shot pass of one logic sub-step.
//
// The detail is the firing command's own, shared by every shot the command fires (a storm fires
// thousands a frame); a shot that changes its detail (the wave trajectory scales its amplitude at
// its first step) takes a copy of its own first, so each shot's detail is as a copy would be.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/runtime/world/HitRect.h"
#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/objects/StageObject.h"
#include "model/Shot.h"

class cBlockMap;
class cChara;
class cPlayStateVisitor;
class cScrollAxis;
struct cFiringState;
struct DDSURFACEDATA;

// The command kinds that create shots.
constexpr int kShotCommandKind = 11;
constexpr int kSwordCommandKind = 12;

// The trajectories ("移動タイプ").
enum ShotTrajectory {
  kTrajStraight = 0,
  kTrajAimHero = 1,
  kTrajAimNearest = 2,
  kTrajAimTarget = 3,
  kTrajHomeHero = 4,
  kTrajHomeNearest = 5,
  kTrajHomeTarget = 6,
  kTrajHomeNearestNext = 7,
  kTrajWave = 8,
  kTrajFall = 9,
};

// The hit rectangle of a shot: offsets from the hit box's corner and size, scaled and as set.
struct cShotHitRect {
  cHitRect rc;
  int32_t offset[4] = {0, 0, 0, 0};  // x, y, width, height
  int32_t base[4] = {0, 0, 0, 0};

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "rc", &cShotHitRect::rc);
    f(kPlay, "offset", &cShotHitRect::offset);
    f(kPlay, "base", &cShotHitRect::base);
  }
};

// What a shot's step reads of the stage being played (g_pStagePlay), taken once for a pass over
// every shot: nothing of it changes during the pass.
struct cShotStage {
  cShotStage();
  const cScrollAxis& ax;
  const cScrollAxis& ay;
  bool compatAutoScroll;  // the system's old auto-scroll switch
  double speedLimit;      // per logic sub-step
  cBlockMap& blocks;
  int pitchShift;         // of the block map's rows
};

// A shot starts a line of memory (64 bytes): its step reads four lines of it (the base's first two,
// its own first two), not five or six.
class alignas(64) cShotObject final : public cStageObject {
 public:
  cShotObject();
  // A shot of `detail` (shared, not copied), the rest as a new shot's: Init then sets it up.
  explicit cShotObject(std::shared_ptr<const cEdShot> detail);
  cShotObject(const cShotObject& other);
  cShotObject& operator=(const cShotObject& other);
  ~cShotObject() override = default;

  void CopyFrom(const cStageObject& other) override;
  void ScaleHitAreas(int scale) override;
  void ReanchorOnScale(int newScale, int oldScale) override;
  void UpdateHitAreasX() override;
  void UpdateHitAreasY() override;

  // Set-up from the detail (shared, not copied) and the firing state; `serial` is the shot's own
  // number, `kind` the command kind (11 shot, 12 sword).
  void Init(int64_t serial, cChara& user, int kind, std::shared_ptr<const cEdShot> detail, const cFiringState& state);
  // The shot's detail; the detail to change, made the shot's own copy first while another holds
  // it too.
  const cEdShot& Detail() const { return *m_Shot; }
  cEdShot& OwnDetail();
  // One logic sub-step; 1 when the shot must be removed.
  int Update() { return Update(cShotStage()); }
  int Update(const cShotStage& stage);
  void PointAcceleration(double vx, double vy);
  void TurnTowardTarget(const cChara& target);
  // 1 when the hit box touches a block that stops the shot.
  int HitsBlock() const { return HitsBlock(cShotStage()); }
  int HitsBlock(const cShotStage& stage) const;
  // The shot's own moves (instead of the base class's).
  void StepShotX(const cShotStage& stage);
  void StepShotY(const cShotStage& stage);
  // Draws the shot at its screen rectangle as the frame shows it: a shot's animation one tick on
  // unless `hold`. Changes nothing; Advance then places it and takes the tick.
  void Draw(DDSURFACEDATA* target, int hold) const;
  void Advance(int hold);

  void Visit(cPlayStateVisitor& visitor) const;

  // The shot's own fields, all play state (PlayFields.h): its detail too, by its values.
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_Self", &cShotObject::m_Self);
    f(kPlay, "m_Shot", &cShotObject::m_Shot);
    f(kPlay, "m_HomingTarget", &cShotObject::m_HomingTarget);
    f(kPlay, "m_User", &cShotObject::m_User);
    f(kPlay, "m_nShotId", &cShotObject::m_nShotId);
    f(kPlay, "m_nKind", &cShotObject::m_nKind);
    f(kPlay, "m_nSteps", &cShotObject::m_nSteps);
    f(kPlay, "m_dSpeed", &cShotObject::m_dSpeed);
    f(kPlay, "m_dShotVX", &cShotObject::m_dShotVX);
    f(kPlay, "m_dShotVY", &cShotObject::m_dShotVY);
    f(kPlay, "m_bAccel", &cShotObject::m_bAccel);
    f(kPlay, "m_dAccel", &cShotObject::m_dAccel);
    f(kPlay, "m_nRange", &cShotObject::m_nRange);
    f(kPlay, "m_nTime", &cShotObject::m_nTime);
    f(kPlay, "m_nTrajectory", &cShotObject::m_nTrajectory);
    f(kPlay, "m_nChangeStep", &cShotObject::m_nChangeStep);
    f(kPlay, "m_nHomingEndStep", &cShotObject::m_nHomingEndStep);
    f(kPlay, "m_bDone", &cShotObject::m_bDone);
    f(kPlay, "m_dWavePhase", &cShotObject::m_dWavePhase);
    f(kPlay, "m_dWaveDirX", &cShotObject::m_dWaveDirX);
    f(kPlay, "m_dWaveDirY", &cShotObject::m_dWaveDirY);
    f(kPlay, "m_rcHit", &cShotObject::m_rcHit);
    f(kPlay, "m_HitCharas", &cShotObject::m_HitCharas);
    f(kPlay, "m_nSwordPos", &cShotObject::m_nSwordPos);
  }

  bool IsSword() const { return m_nKind == kSwordCommandKind; }
  // The sword takes its place beside its user (`advance`: its display time runs on); 1 when
  // the user is gone or the sword's positions have all been shown.
  int FollowUser(int advance);

  // The character the shot homes on while it is on the stage, else null; the shot's user.
  const cChara* HomingTarget() const;
  const cChara* User() const;

  double m_dSpeed = 0;
  // What a step of a flying shot reads and writes, in the two lines after the base's (the shots
  // lie apart in memory: each line of one is a wait); the hit pass reads the hit rectangle.
  cShotHitRect m_rcHit;
  std::shared_ptr<const cEdShot> m_Shot;  // the detail (Detail): never null
  double m_dShotVX = 0;
  double m_dShotVY = 0;
  int32_t m_nKind = kShotCommandKind;
  int32_t m_nTrajectory = 0;
  int32_t m_bAccel = 0;
  int32_t m_nTime = 0;
  int32_t m_nRange = 0;
  int32_t m_nSteps = 0;
  cShotHandle m_Self;           // the shot's own registration (none off the stage)
  int32_t m_nChangeStep = 0;
  int32_t m_nHomingEndStep = 0;
  int32_t m_bDone = 0;
  // The sword: sub-steps since it was drawn out and the position shown now.
  int32_t m_nSwordPos = 0;
  double m_dAccel = 0;
  cFollowHandle m_HomingTarget;  // the user's target when it was fired
  cCharaHandle m_User;          // the character that fired it
  int64_t m_nShotId = 0;  // the scene's count of shots (m_nNextShotId)
  double m_dWavePhase = 0;
  double m_dWaveDirX = 0;
  double m_dWaveDirY = 0;
  std::vector<int32_t> m_HitCharas;  // serials of the characters already hit

 private:
  int RunTrajectory();
  void FirstSubStepSpeed(int homing);
  const cChara* FindTrajectoryTarget();
  void ScrollPart(const cShotStage& stage, int consultOldSwitch);
};

// The shots' pass of one logic sub-step: update, gravity and moves, the vanish and block tests;
// removed shots leave the stage.
void UpdateShots();

// The walks of every shot (cStageObjects::ShotOrder) ask for the shot so many places ahead (the
// shots lie apart in memory): the lines that hold what the walk reads of it. Always inlined: the
// compiler takes a function that only asks for memory for one without effect and drops its calls.
constexpr size_t kShotLookAhead = 6;
[[gnu::always_inline]] inline void AskForLines(const void* first, const void* last) {
  const char* at = static_cast<const char*>(first);
  const char* end = static_cast<const char*>(last);
  for (; at < end; at += 64) __builtin_prefetch(at);
  __builtin_prefetch(end);
}
// Its front: the position and the flags of appearance.
[[gnu::always_inline]] inline void AskForFront(const cShotObject* shot) {
  if (shot) AskForLines(shot, &shot->m_bOnScreen);
}
// What its step reads and writes.
[[gnu::always_inline]] inline void AskForStep(const cShotObject* shot) {
  if (!shot) return;
  AskForLines(shot, &shot->m_nCellBottom);
  AskForLines(&shot->m_rcHit, &shot->m_nSteps);
}
// Its hit rectangle (which the hit pass files).
[[gnu::always_inline]] inline void AskForHitRect(const cShotObject* shot) {
  if (shot) AskForLines(&shot->m_rcHit.rc, &shot->m_rcHit.rc.bottom);
}
// What its drawing reads: the front, the facing, the graphic and its animation.
[[gnu::always_inline]] inline void AskForDrawing(const cShotObject* shot) {
  if (!shot) return;
  AskForLines(shot, &shot->m_bFacingRight);
  AskForLines(&shot->m_Anime, &shot->m_nGfxHeight);
  __builtin_prefetch(&shot->m_Shot);
}
