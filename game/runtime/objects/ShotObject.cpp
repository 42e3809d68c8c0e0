/*
 * Runs the shots and swung swords of a stage: their creation, flight, removal and drawing. Init
 * turns a firing's state into velocities and countdowns per sub-step. UpdateShots then takes each
 * shot through Update, gravity, the vertical and horizontal moves, the vanish test and the block
 * test, and drops it at the first one that ends it. Flight has two parts: m_dShotVX and m_dShotVY
 * hold the shot's own velocity, while m_dVX and m_dVY are rebuilt from the scroll speed plus that
 * velocity, except the vertical one once a shot has begun to fall. Swords skip all this and are
 * placed from their user by FollowUser.
 */
#include "game/runtime/objects/ShotObject.h"

#include <cmath>

#include "foundation/CheckedAt.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Surface.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/world/ScreenLines.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotFormations.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "model/SwordRecords.h"
#include "model/SystemData.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kShotCell = 16;

int OrWhole(int size) { return size > 0 ? size : kShotCell; }

int Trunc(double v) { return static_cast<int>(v); }

// The sword type of a detail and its positions (checked; a type without positions has none).
const cEdSwordType* SwordTypeOf(const cEdShot& detail) {
  // For a sword the trajectory byte holds the sword type's number. The cast keeps numbers above
  // 127 usable: a stored -56 reads entry 200.
  if (g_Database.m_vSwordType.empty()) return nullptr;
  return &CheckedAt(g_Database.m_vSwordType, static_cast<unsigned char>(detail.m_cTrajectory));
}

// The copy of a sheet the stage draws from: the first copies when the stage chose them, else
// the second ones (`secondOffset` entries further on).
size_t SheetCopy(size_t first, size_t secondOffset) {
  return g_pStagePlay && g_pStagePlay->m_Overlay.m_bFirstCopies ? first : first + secondOffset;
}

// The probes of a shot's hit box against the blocks: 1 where the block at world pixels (x, y)
// stops the shot, 0 outside the map. A cell whose block has no appearance conditions answers the
// same whenever it is asked during a step, so it is read once a step; one with conditions is asked
// each time, as the condition's test may latch it.
class cBlockProbe {
 public:
  cBlockProbe(const cShotStage& stage, int faction) : m_Stage(stage), m_nFaction(faction) {}
  [[gnu::always_inline]] int StopsAt(int x, int y) {
    // Cells are 32 pixels and a row holds 2^pitchShift of them: with a shift of 5, (70, 40) gives
    // 2 + (1 << 5) = 34. Negative coordinates are refused separately, because a negative x with a
    // positive y could still give a valid index, in the row above.
    const int index = (x >> 5) + ((y >> 5) << m_Stage.pitchShift);
    if (x < 0 || y < 0 || index < 0 || index >= m_Stage.blocks.Size()) return 0;
    for (int n = 0; n < m_nPassed; ++n)
      if (m_anPassed[n] == index) return 0;
    cMapCell& cell = m_Stage.blocks.Cell(index);
    if (cell.GetHitKind(m_nFaction) != kBlockPass) return 1;
    // Only cells that let the shot pass are kept, since a stopping one ends the search. When the
    // four places are full, further cells are simply asked again.
    if (!cell.m_bConds && m_nPassed < kKept) m_anPassed[m_nPassed++] = index;
    return 0;
  }

 private:
  static constexpr int kKept = 4;
  const cShotStage& m_Stage;
  const int m_nFaction;
  int m_anPassed[kKept] = {};  // the cells without conditions that passed the shot
  int m_nPassed = 0;
};

}  // namespace

// Gathers what stays the same for all shots of a pass. It reads g_pStagePlay without a test, so a
// scene must exist before one is built.
cShotStage::cShotStage()
    : ax(AxisX()),
      ay(AxisY()),
      compatAutoScroll(g_SystemData.m_bCompatAutoScroll != 0),
      speedLimit(SpeedLimitPerSubStep()),
      blocks(StageObjects().m_BlockMap),
      pitchShift(g_pStagePlay->m_ScrollX.m_nPitchShift) {}

// Starts with a detail of its own, so that m_Shot can be read without a null test, as the methods
// here do.
cShotObject::cShotObject() : m_Shot(std::make_shared<cEdShot>()) {}

cShotObject::cShotObject(std::shared_ptr<const cEdShot> detail) : m_Shot(std::move(detail)) {}

cShotObject::cShotObject(const cShotObject& other) : cStageObject() { CopyFrom(other); }

cShotObject& cShotObject::operator=(const cShotObject& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// An object of another kind hands over its base part only; the shot's own fields then stay as they
// were.
void cShotObject::CopyFrom(const cStageObject& other) {
  cStageObject::CopyFrom(other);
  if (const auto* o = dynamic_cast<const cShotObject*>(&other)) CopyFields(*this, *o);
}

// Scales from the base values and not from the present offsets, so repeated calls do not build up:
// a base of 2, 2, 12, 12 at scale 2 gives 4, 4, 24, 24 however often it is set.
void cShotObject::ScaleHitAreas(int scale) {
  for (int i = 0; i < 4; ++i) m_rcHit.offset[i] = m_rcHit.base[i] * scale;
}

// Moves the shot up by half its base height for each step of scale, so it grows about its middle:
// from 1 to 3 with a height of 16 it rises 2 * 8 = 16 pixels.
void cShotObject::ReanchorOnScale(int newScale, int oldScale) {
  m_dY -= (newScale - oldScale) * (m_nBaseHitHeight / 2);
  ConfineY(2);
}

// The right edge is the last pixel inside the area: at x 100 with offset 2 and width 12 it runs
// from 102 to 113.
void cShotObject::UpdateHitAreasX() {
  m_rcHit.rc.left = static_cast<int>(m_dX) + m_rcHit.offset[0];
  m_rcHit.rc.right = m_rcHit.rc.left + m_rcHit.offset[2] - 1;
}

void cShotObject::UpdateHitAreasY() {
  m_rcHit.rc.top = static_cast<int>(m_dY) + m_rcHit.offset[1];
  m_rcHit.rc.bottom = m_rcHit.rc.top + m_rcHit.offset[3] - 1;
}

// Must be used for every change to the detail: while other holders share it, the shot first gets
// its own copy, so the change stays with this shot. A reference to *m_Shot taken before the call
// may still name the shared one.
cEdShot& cShotObject::OwnDetail() {
  if (m_Shot.use_count() != 1) m_Shot = std::make_shared<cEdShot>(*m_Shot);
  // Every detail is made changeable (a command's, or a copy as above): held as constant only so
  // that it is changed here alone.
  return const_cast<cEdShot&>(*m_Shot);
}

// Takes over `shared`, which must not be null, and resets the flight state. The state's speeds are
// per frame and its times in tenths of a second; everything is stored per sub-step, so the result
// depends on the current number of sub-steps.
void cShotObject::Init(int64_t serial, cChara& user, int kind, std::shared_ptr<const cEdShot> shared,
                       const cFiringState& state) {
  const double n = SubStepsD();
  m_Shot = std::move(shared);
  const cEdShot& detail = *m_Shot;
  m_nShotId = serial;
  m_nKind = kind;
  const int faction = detail.m_bFactionAsUser ? user.m_nFaction : detail.m_cFaction;
  const bool sword = kind == kSwordCommandKind;
  const int boxW = sword ? state.m_nWidth : kShotCell;
  const int boxH = sword ? state.m_nHeight : kShotCell;
  cStageObject::Init(user.m_nSerial, user.m_nOperation, user.m_nPlayer, faction, detail.m_sGraphic, nullptr, 0, 0, 0,
                     boxW, boxH, boxW, boxH, user.m_bFacingRight, kFlightPass, state.m_sCloneIndex);
  m_bScrollSync = detail.m_bSyncScroll;
  if (sword) {
    const int v[4] = {0, 0, boxW, boxH};
    for (int i = 0; i < 4; ++i) m_rcHit.offset[i] = m_rcHit.base[i] = v[i];
  } else {
    const bool player = user.m_nOperation == kOperatedByPlayer;
    const int w = OrWhole(player ? g_Stage.m_nHeroShotCharaW : g_Stage.m_nEnemyShotCharaW);
    const int h = OrWhole(player ? g_Stage.m_nHeroShotCharaH : g_Stage.m_nEnemyShotCharaH);
    // Centres the hit area in the 16-pixel cell: a width of 12 gives offset 2, a width of 24 gives
    // -4. A stage size of 0 or less counts as 16, the whole cell.
    const int v[4] = {8 - w / 2, 8 - h / 2, w, h};
    for (int i = 0; i < 4; ++i) m_rcHit.offset[i] = m_rcHit.base[i] = v[i];
  }
  const int scale = detail.m_cSize > 1 ? detail.m_cSize : 1;
  SetScale(scale, 1);

  // The position is set after the scale, so that the right and bottom edges are reckoned from the
  // hit size as it stands then.
  m_dX = state.m_nX;
  m_dY = state.m_nY;
  m_dRight = m_dX + m_nHitWidth - 1;
  m_dBottom = m_dY + m_nHitHeight - 1;
  UpdateHitAreasX();
  UpdateHitAreasY();
  m_nCellLeft = static_cast<int>(m_dX) >> 5;
  m_nCellRight = static_cast<int>(m_dRight) >> 5;
  m_nCellTop = static_cast<int>(m_dY) >> 5;
  m_nCellBottom = static_cast<int>(m_dBottom) >> 5;

  m_dShotVX = state.m_dVelX / n;
  m_dShotVY = state.m_dVelY / n;
  m_dVX = m_dShotVX;
  m_dVY = m_dShotVY;
  m_HomingTarget = user.m_Target;
  m_User = user.m_Self;
  // A sword's byte names its type, not a path, so it gets trajectory 0, as does a number outside
  // the known range.
  m_nTrajectory = !sword && detail.m_cTrajectory >= 0 && detail.m_cTrajectory <= kTrajFall ? detail.m_cTrajectory : 0;

  m_bAccel = 0;
  m_dAccel = 0;
  m_dPushX = m_dPushY = 0;
  if (detail.m_bUseAccel && !sword) {
    m_bAccel = 1;
    // Speeds up in tenths, with a share for each clone: 20 plus 5 for each clone gives clone 2 an
    // acceleration of 3.0, then divided by the sub-steps.
    m_dAccel = (detail.m_sAccel + state.m_sCloneIndex * detail.m_sAccelClone) * 0.1 / n;
    PointAcceleration(state.m_dVelX, state.m_dVelY);
  }
  // A tenth of a second is 6 frames: 15 tenths at 2 sub-steps a frame make 180 sub-steps.
  m_nTime = detail.m_bUseLifetime ? static_cast<int>(state.m_nTimeTenths * 6 * n) : 0;
  m_nRange = 0;
  if (detail.m_bUseRange && !sword) {
    // The range is counted at the speed's size; a speed of 0 counts at the slowest speed the
    // editor offers (0.1 pixel a frame), so such a shot still ends.
    double perFrame = std::fabs(state.m_dSpeed);
    if (perFrame == 0) perFrame = 0.1;
    // A range unit is 16 pixels and the shot's own width counts as part of the range. Range 10,
    // width 16 and speed 4 at 2 sub-steps give 160 - 16 = 144 pixels, at 2 pixels each 72
    // sub-steps.
    const double distance = 16.0 * state.m_nRangeHbl - m_nHitWidth;
    if (distance > 0 && distance < perFrame) {
      // Shorter than one frame: the first frame's velocity stops the shot at the range.
      const double f = distance / perFrame;
      m_dShotVX *= f;
      m_dShotVY *= f;
      m_dVX = m_dShotVX;
      m_dVY = m_dShotVY;
      m_nRange = static_cast<int>(n);
    } else {
      m_nRange = static_cast<int>(distance / (perFrame / n));
    }
    // A range no longer than the shot's width would give 0 or less; it counts as a single
    // sub-step.
    if (m_nRange < 1) m_nRange = 1;
  }
  m_nSteps = m_nChangeStep = m_nHomingEndStep = m_bDone = 0;
  m_nSwordPos = 0;
  m_HitCharas.clear();
}

// Splits m_dAccel along the given velocity: an acceleration of 5 along (3, 4) gives 3 and 4 before
// the conversion to sub-steps. A negative one brakes, and a velocity of 0 has no direction, so it
// gives no push.
void cShotObject::PointAcceleration(double vx, double vy) {
  if (vx == 0 && vy == 0) {
    m_dPushX = m_dPushY = 0;
  } else if (vx == 0) {
    m_dPushX = 0;
    m_dPushY = PerSecondToPerSubStep(vy > 0 ? m_dAccel : -m_dAccel);
  } else if (vy == 0) {
    m_dPushX = PerSecondToPerSubStep(vx > 0 ? m_dAccel : -m_dAccel);
    m_dPushY = 0;
  } else {
    const double e = std::sqrt(vx * vx + vy * vy);
    m_dPushX = PerSecondToPerSubStep(vx / e * m_dAccel);
    m_dPushY = PerSecondToPerSubStep(vy / e * m_dAccel);
  }
}

// Overwrites the velocity with the scroll's share alone, so it has to run before the shot's own
// velocity is added. The vertical part of a falling shot is left alone, as its fall speed is
// carried there from one sub-step to the next.
void cShotObject::ScrollPart(const cShotStage& stage, int consultOldSwitch) {
  const bool sync = m_Shot->m_bSyncScroll && !(consultOldSwitch && stage.compatAutoScroll);
  const cScrollAxis& ax = stage.ax;
  const cScrollAxis& ay = stage.ay;
  if (sync) {
    m_dVX = ax.m_bAtLimit ? 0 : ax.m_dAutoSpeed;
    if (m_bFlying) m_dVY = ay.m_bAtLimit ? 0 : ay.m_dAutoSpeed;
  } else {
    m_dVX = 0;
    if (m_bFlying) m_dVY = 0;
  }
}

// Both are read only: a resting character stays at rest.
const cChara* cShotObject::HomingTarget() const {
  const cChara* target = g_pStagePlay ? StageObjects().Find(m_HomingTarget) : nullptr;
  // Its screen rectangle is what the homing reads (one that rests is left at rest).
  if (target) StageObjects().m_Resting.BringScreenUpToDate(*target);
  return target;
}

const cChara* cShotObject::User() const { return g_pStagePlay ? StageObjects().Find(m_User) : nullptr; }

// Places the sword at its user for the time reached; returns 1 when the user or the positions are
// lacking or the last position has run out. With `advance` 0 the clock stands still.
int cShotObject::FollowUser(int advance) {
  const cChara* user = User();
  const cEdSwordType* type = SwordTypeOf(*m_Shot);
  if (!user || !type || type->m_vPositions.empty()) return 1;
  // The positions follow one another by their display times.
  const int n = SubSteps();
  int elapsed = m_nSteps;
  if (advance) ++m_nSteps;
  size_t index = 0;
  for (; index < type->m_vPositions.size(); ++index) {
    // Display times are tenths of a second. With times 2 and 3 at one sub-step a frame the spans
    // are 12 and 18: step 14 falls in the second position with 2 left over, and step 30 ends the
    // swing. A time of 0 is passed over.
    const int span = type->m_vPositions[index].m_nTime * 6 * n;
    if (elapsed < span) break;
    elapsed -= span;
  }
  if (index >= type->m_vPositions.size()) return 1;
  m_nSwordPos = static_cast<int>(index);
  const cEdSwordPos& pos = type->m_vPositions[index];
  const int scale = m_Shot->m_cSize > 1 ? m_Shot->m_cSize : 1;
  m_nGfxWidth = pos.m_nWidth * scale;
  m_nGfxHeight = pos.m_nHeight * scale;
  m_bFacingRight = user->m_bFacingRight;
  const int ox = user->m_bFacingRight && pos.m_bMirrorX ? -pos.m_nOffsetX : pos.m_nOffsetX;
  const int oy = user->m_bFacingRight && pos.m_bMirrorY ? -pos.m_nOffsetY : pos.m_nOffsetY;
  // The centre of the user's graphic: a user at x 100 with graphic offset 4 and width 32 has it at
  // 100 - 4 + 16 = 112. The sword's box is then centred on that point plus the scaled offset.
  const double cx = user->m_dX - user->m_nGfxOffsetX + (user->m_nGfxWidth >> 1);
  const double cy = user->m_dY - user->m_nGfxOffsetY + (user->m_nGfxHeight >> 1);
  m_dX = cx + ox * scale - (m_nHitWidth >> 1);
  m_dY = cy + oy * scale - (m_nHitHeight >> 1);
  // The place is set directly, so no velocity may remain that StepShotX would add to it.
  m_dVX = m_dVY = 0;
  ConfineX(2);
  ConfineY(2);
  return 0;
}

// Reckons the velocity of one sub-step and returns 1 when the shot has to go; the caller does the
// moving. The trajectory runs before the sum, so a turn takes effect in the same sub-step.
int cShotObject::Update(const cShotStage& stage) {
  if (IsSword()) return FollowUser(1);
  ScrollPart(stage, 1);
  const double scrollX = m_dVX, scrollY = m_dVY;
  RunTrajectory();
  if (m_bAccel) {
    m_dShotVX += m_dPushX;
    // Once RunTrajectory has let the shot fall, its vertical speed lives in m_dVY and m_dShotVY is
    // no longer added, so the push has to go there.
    if (m_bFlying)
      m_dShotVY += m_dPushY;
    else
      m_dVY += m_dPushY;
  }
  m_dVX = scrollX + m_dShotVX;
  if (m_bFlying) m_dVY = scrollY + m_dShotVY;

  // Counted before the move: a count of 6 ends on the sixth call, after five moves, and a count of
  // 0 on the first.
  if (m_Shot->m_bUseLifetime && --m_nTime <= 0) return 1;
  // Facing follows the whole velocity, scroll included; a shot without horizontal speed keeps the
  // side it had.
  if (m_dVX > 0)
    m_bFacingRight = 1;
  else if (m_dVX < 0)
    m_bFacingRight = 0;
  if (m_Shot->m_bUseRange) {
    if (m_nRange > 0) --m_nRange;
    if (m_nRange <= 0) {
      if (!m_Shot->m_bNoVanishAtEnd) return 1;
      // It stands at the end of its range from now on.
      m_dShotVX = m_dShotVY = 0;
      // Drops any homing or wave, which would otherwise set the shot's velocity again on a later
      // sub-step.
      m_nTrajectory = kTrajStraight;
      const cScrollAxis& ax = stage.ax;
      const cScrollAxis& ay = stage.ay;
      if (m_Shot->m_bSyncScroll) {
        if (!ax.m_bAtLimit) m_dVX = ax.m_dAutoSpeed;
        if (m_bFlying && !ay.m_bAtLimit) m_dVY = ay.m_dAutoSpeed;
      } else {
        m_dVX = m_dVY = 0;
      }
    }
  }
  return 0;
}

// Works out the speed per sub-step and turns distances of 16 pixels into sub-step counts: a speed
// of 40 tenths is 4 pixels a frame, so at one sub-step a distance of 5 takes 80 / 4 = 20. A
// distance or speed of 0 gives 0, which for the homing end means that no homing takes place.
void cShotObject::FirstSubStepSpeed(int homing) {
  const double s = (m_Shot->m_sSpeed + m_sCloneIndex * m_Shot->m_sSpeedClone) * 0.1 / SubStepsD();
  m_dSpeed = s;
  auto toSteps = [s](int p) { return p != 0 && s != 0 ? Trunc(16.0 * p / s) : 0; };
  m_nChangeStep = toSteps(m_Shot->m_sTrajectoryParam[0]);
  if (homing) m_nHomingEndStep = toSteps(m_Shot->m_sTrajectoryParam[1]);
}

const cChara* cShotObject::FindTrajectoryTarget() {
  switch (m_nTrajectory) {
    case kTrajAimHero:
    case kTrajHomeHero:
      return StageObjects().m_Heroes.empty() ? nullptr : &CheckedAt(StageObjects().m_Heroes, P1);
    case kTrajAimNearest:
    case kTrajHomeNearest:
    case kTrajHomeNearestNext: {
      if (!g_pStagePlay) return nullptr;
      // The faction sits one parameter later for the homing kinds, because parameter 1 holds their
      // homing end.
      const int faction = m_Shot->m_sTrajectoryParam[m_nTrajectory == kTrajAimNearest ? 1 : 2];
      return FindNearestCharaFromCentre(*this, CheckedList(g_pStagePlay->m_Objects, faction));
    }
    case kTrajAimTarget:
    case kTrajHomeTarget:
    {
      const cChara* target = HomingTarget();
      // A dying target counts as none, so the shot keeps its present course.
      return target && !target->m_bDying ? target : nullptr;
    }
    default:
      return nullptr;
  }
}

namespace {
// The velocity toward the target's graphic centre at the shot's speed.
void VelocityToward(const cShotObject& shot, const cChara& target, double& vx, double& vy) {
  int dir = 0;
  ComputeHomingVelocity(vx, vy, dir, &target, shot.ScreenCentreX(), shot.ScreenCentreY(), target.ScreenCentreX(),
                        target.ScreenCentreY(), shot.m_dSpeed, shot.m_Shot->m_bSyncScroll, 1, 0);
}
}  // namespace

// Without acceleration the shot snaps to the new direction each time. With it, the velocity is set
// only at the change step; afterwards just the push is turned, so the shot bends toward the target
// in a curve.
void cShotObject::TurnTowardTarget(const cChara& target) {
  double vx = 0, vy = 0;
  UpdateScreenRect();
  VelocityToward(*this, target, vx, vy);
  if (!m_bAccel || m_nSteps == m_nChangeStep) {
    m_dShotVX = vx;
    m_dShotVY = vy;
  }
  if (m_bAccel) PointAcceleration(vx, vy);
}

// Changes the shot's own velocity according to its trajectory; m_nSteps 0 marks the first
// sub-step, where distances become step counts. m_bDone ends the aiming, homing and falling kinds
// for good.
int cShotObject::RunTrajectory() {
  switch (m_nTrajectory) {
    case kTrajAimHero:
    case kTrajAimNearest:
    case kTrajAimTarget: {
      if (m_bDone) return 0;
      if (m_nSteps == 0) FirstSubStepSpeed(0);
      if (m_nSteps == m_nChangeStep) {
        UpdateScreenRect();
        if (const cChara* target = FindTrajectoryTarget()) {
          double vx = 0, vy = 0;
          VelocityToward(*this, *target, vx, vy);
          m_dShotVX = vx;
          m_dShotVY = vy;
          if (m_bAccel) PointAcceleration(vx, vy);
        }
        // Set even when no target was found: aiming has one chance, and the shot flies on as it
        // was.
        m_bDone = 1;
      }
      ++m_nSteps;
      return 0;
    }
    case kTrajHomeHero:
    case kTrajHomeNearest:
    case kTrajHomeTarget:
    case kTrajHomeNearestNext: {
      if (m_bDone) return 0;
      if (m_nSteps == 0) FirstSubStepSpeed(1);
      // Tested before the turn, so with change step 20 and end step 50 the shot turns on steps 20
      // to 49. An end at or before the change step means no turn at all.
      if (m_nSteps >= m_nHomingEndStep) {
        m_bDone = 1;
        return 0;
      }
      if (m_nSteps >= m_nChangeStep) {
        UpdateScreenRect();
        if (const cChara* target = FindTrajectoryTarget()) TurnTowardTarget(*target);
      }
      ++m_nSteps;
      return 0;
    }
    case kTrajWave: {
      const double n = SubStepsD();
      const double amplitude = m_Shot->m_sTrajectoryParam[0];
      const double f = m_Shot->m_sTrajectoryParam[1];
      if (m_nSteps == 0) {
        m_nSteps = 1;
        cEdShot& own = OwnDetail();
        // Stores the amplitude in pixels for the later sub-steps; the local `amplitude` was read
        // before and is multiplied separately below. It needs the shot's own detail: on a shared
        // one each shot would multiply again, 3 to 48 to 768.
        own.m_sTrajectoryParam[0] = static_cast<int16_t>(own.m_sTrajectoryParam[0] * 16);
        // A wave speed of 0 has no phase: the shot flies without displacement.
        if (f == 0) return 0;
        const double start = m_Shot->m_sTrajectoryParam[2] + (m_bFacingRight ? 0 : 180);
        // Turns the start angle into sub-steps: 90 degrees at wave speed 6 and 2 sub-steps give 90
        // / 6 * 2 = 30. A shot facing left starts half a wave later, at 270, which gives 90.
        m_dWavePhase = start / f * n;
        double dir = std::atan2(m_dShotVY, m_dShotVX);
        if (dir < 0) dir += 2 * kPi;
        // The wave swings at right angles to the flight: a shot flying right has angle 0, so the
        // swing direction becomes (0, -1), upward on the screen.
        dir -= kPi / 2;
        m_dWaveDirX = std::cos(dir);
        m_dWaveDirY = std::sin(dir);
        const double w = WaveVelocity(amplitude * 16, f, m_dWavePhase, 1, 0);
        m_dShotVX += w * m_dWaveDirX;
        m_dShotVY += w * m_dWaveDirY;
      } else {
        if (f == 0) return 0;
        const double a = WaveAcceleration(amplitude, f, m_dWavePhase, 1, 0);
        auto add = [](double& v, double d) {
          const double before = v;
          v += d;
          // A speed that would change sign stops at 0 for this sub-step: 0.3 with a change of -0.5
          // becomes 0, not -0.2.
          if ((before < 0 && v > 0) || (before > 0 && v < 0)) v = 0;
        };
        add(m_dShotVX, a * m_dWaveDirX);
        add(m_dShotVY, a * m_dWaveDirY);
      }
      if (m_bAccel) PointAcceleration(m_dShotVX, m_dShotVY);
      return 0;
    }
    case kTrajFall:
      if (m_bDone) return 0;
      if (m_nSteps == 0) FirstSubStepSpeed(0);
      if (m_nSteps >= m_nChangeStep) {
        // Hands the vertical speed over to m_dVY; with m_bFlying cleared, Update no longer
        // rewrites it from the scroll and the shot's own velocity.
        m_dVY = m_dShotVY;
        m_bFlying = 0;
        m_bDone = 1;
      }
      ++m_nSteps;
      return 0;
    default:
      return 0;
  }
}

int cShotObject::HitsBlock(const cShotStage& stage) const {
  if (m_Shot->m_cPassBlocks == 1) return 0;
  const int left = static_cast<int>(m_dX), top = static_cast<int>(m_dY);
  const int right = static_cast<int>(m_dRight), bottom = static_cast<int>(m_dBottom);
  cBlockProbe probe(stage, m_nFaction);
  // Corners alone could miss a cell lying between them in a wider box, so it is probed every 32
  // pixels and at its far edges: from 10 to 89 the columns are 10, 42, 74 and 89.
  if (m_nHitWidth > 32) {
    for (int y = top;; y += 32) {
      const int py = y < bottom ? y : bottom;
      for (int x = left;; x += 32) {
        const int px = x < right ? x : right;
        if (probe.StopsAt(px, py)) return 1;
        if (px == right) break;
      }
      if (py == bottom) break;
    }
    return 0;
  }
  return probe.StopsAt(left, top) || probe.StopsAt(left, bottom) || probe.StopsAt(right, top) ||
         probe.StopsAt(right, bottom);
}

// Moves the shot by its velocity, held to the speed limit, and keeps it inside the world: in a
// world of 640 a shot 16 wide stops at 624. Without velocity the edges and cells are still right
// from before, so nothing is done.
void cShotObject::StepShotX(const cShotStage& stage) {
  m_dVX += m_dPushX;
  if (m_dVX == 0) return;
  const double limit = stage.speedLimit;
  if (m_dVX > limit) m_dVX = limit;
  if (m_dVX < -limit) m_dVX = -limit;
  m_dX += m_dVX;
  const int world = stage.ax.m_nWorldSize;
  if (m_dX < 0)
    m_dX = 0;
  else if (m_dX + m_nHitWidth - 1 >= world)
    m_dX = world - m_nHitWidth;
  m_dRight = m_dX + m_nHitWidth - 1;
  UpdateHitAreasX();
  m_nCellLeft = static_cast<int>(m_dX) >> 5;
  m_nCellRight = static_cast<int>(m_dRight) >> 5;
}

// Does for y what StepShotX does for x. For a falling shot the limited speed is also the one the
// next sub-step starts from.
void cShotObject::StepShotY(const cShotStage& stage) {
  m_dVY += m_dPushY;
  if (m_dVY == 0) return;
  // The base's StepY(2) without its contact code: the speed limit, then held inside the world.
  const double limit = stage.speedLimit;
  if (m_dVY > limit)
    m_dVY = limit;
  else if (m_dVY < -limit)
    m_dVY = -limit;
  m_dY += m_dVY;
  const int h = m_nHitHeight;
  const int world = stage.ay.m_nWorldSize;
  if (m_dY < 0)
    m_dY = 0;
  else if (m_dY + h - 1 >= world)
    m_dY = world - h;
  m_dBottom = h + m_dY - 1;
  UpdateHitAreasY();
  m_nCellTop = static_cast<int>(m_dY) >> 5;
  m_nCellBottom = static_cast<int>(m_dBottom) >> 5;
}

// Brings the screen rectangle up to date even under `hold`, which only stops the animation. A
// sword has no animation to step, as its picture comes from m_nSwordPos.
void cShotObject::Advance(int hold) {
  if (m_Shot->m_bTransparent) return;
  UpdateScreenRect();
  if (IsSword()) return;
  if (!hold) m_Anime.Step();
}

void cShotObject::Draw(DDSURFACEDATA* target, int hold) const {
  if (m_Shot->m_bTransparent) return;
  int32_t rc[4];
  ScreenRect(rc);
  const int scale = m_Shot->m_cSize > 1 ? m_Shot->m_cSize : 1;
  const size_t facing = m_bFacingRight ? 1 : 0;
  if (IsSword()) {
    const cEdSwordType* type = SwordTypeOf(*m_Shot);
    if (!type || type->m_vPositions.empty()) return;
    // Four surfaces per sword type: left, right, then the second copies of both.
    const size_t first = static_cast<size_t>(static_cast<unsigned char>(m_Shot->m_cTrajectory)) * 4 + facing;
    const size_t surface = SheetCopy(first, 2);
    if (surface >= g_SwordSurfaces.size()) return;
    const cEdSwordPos& pos = CheckedAt(type->m_vPositions, m_nSwordPos);
    DDSURFACEDATA* src = &g_SwordSurfaces[surface];
    if (scale > 1)
      DDBltStretch(target, rc[0], rc[1], m_nGfxWidth, m_nGfxHeight, src, pos.m_nSrcX, pos.m_nSrcY,
                   pos.m_nWidth, pos.m_nHeight, 1);
    else
      DDBlt(target, rc[0], rc[1], pos.m_nWidth, pos.m_nHeight, src, pos.m_nSrcX, pos.m_nSrcY, 1);
    return;
  }
  // The shot sheet itself (16-pixel cells, two patterns per graphic), not the stage's work sheets
  // of 32-pixel cells that character and item graphics of the shot kind use.
  const int pattern = hold ? m_Anime.GetPattern() : m_Anime.PeekStep();
  const int g = m_nGraphic > 0 ? m_nGraphic : 0;
  // Graphics run down the sheet in columns of 30, each two cells wide: graphic 35 with pattern 1
  // is read from x (1 + 2) * 16 = 48 and y 5 * 16 = 80.
  const int sx = (pattern + (g / 30) * 2) * kShotCell, sy = (g % 30) * kShotCell;
  DDSURFACEDATA* src = &g_SysSurfaces[SheetCopy(kSysShot + facing, kSysSecondCopies - kSysCharacter)];
  if (scale > 1)
    DDBltStretch(target, rc[0], rc[1], m_nGfxWidth, m_nGfxHeight, src, sx, sy, kShotCell, kShotCell,
                 1);
  else
    DDBlt(target, rc[0], rc[1], kShotCell, kShotCell, src, sx, sy, 1);
}

void cShotObject::Visit(cPlayStateVisitor& v) const {
  cStageObject::Visit(v);
  VisitFields(v, *this);
}

// Notes for each shot whether it is on the screen; UpdateShots relies on this flag for its vanish
// test. Removed shots leave null entries, which are skipped.
void cStagePlay::UpdateShotAppearance() {
  const std::vector<cStageObjects::cShotEntry>& order = m_Objects.ShotOrder();
  // The screen stands still during the walk (IsOnScreen, read once).
  const double screenX = AxisX().m_dPos, screenY = AxisY().m_dPos;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + kShotLookAhead < order.size()) AskForFront(order[i + kShotLookAhead].shot);
    cShotObject* shot = order[i].shot;
    if (!shot) continue;
    shot->m_bAppeared = 1;
    shot->m_bOnScreen = ScreenReaches(screenX, screenY, shot->m_dX, shot->m_dY, shot->m_dRight, shot->m_dBottom, false, false);
  }
}

void UpdateShots() {
  cStagePlay* scene = g_pStagePlay;
  if (!scene) return;
  cStageObjects& objects = scene->m_Objects;
  // Built only after the scene test above, as its constructor needs the scene.
  const cShotStage stage;
  // The vanishing off the screen is tested on the first sub-step (ShouldVanish, its lines found
  // once: the screen stands still during the pass).
  cVanishLines vanish[2] = {};  // the enemies' shots, the others'
  bool vanishes[2] = {false, false};
  if (scene->m_nSubStep == 1) {
    for (int i = 0; i < 2; ++i) {
      const cEdStageVanish& v = g_Stage.m_Vanish[i == 0 ? kVanishEnemyShot : kVanishHeroShot];
      if (v.m_bLeft || v.m_bRight || v.m_bTop || v.m_bBottom) {
        vanish[i] = VanishLines(v);
        vanishes[i] = true;
      }
    }
  }
  const std::vector<cStageObjects::cShotEntry>& order = objects.ShotOrder();
  // No shot comes during the pass: the ones that leave leave gaps.
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + kShotLookAhead < order.size()) AskForStep(order[i + kShotLookAhead].shot);
    cShotObject* found = order[i].shot;
    if (!found) continue;
    cShotObject& shot = *found;
    // After a removal the shot must not be touched again, hence the `continue` here and after the
    // vanish test.
    if (shot.Update(stage)) {
      objects.RemoveShot(shot);
      continue;
    }
    shot.ApplyGravity();
    shot.StepShotY(stage);
    shot.StepShotX(stage);
    const int side = shot.m_nOperation == kOperatedByComputer ? 0 : 1;
    // The flag is the one stored by UpdateShotAppearance, while the edges are those after this
    // sub-step's move, so a shot last noted as on the screen is not taken away here.
    if (vanishes[side] && !shot.m_bOnScreen && vanish[side].Beyond(shot.m_dX, shot.m_dY, shot.m_dRight, shot.m_dBottom)) {
      objects.RemoveShot(shot);
      continue;
    }
    // Tested last, at the place the shot has moved to, so a block stops it in the same sub-step in
    // which it is reached.
    if (shot.HitsBlock(stage)) objects.RemoveShot(shot);
  }
}
