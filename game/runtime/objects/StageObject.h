// The run-time object: everything that moves or can be hit on a stage (characters, the hero,
// items, shots). Positions are world pixels (the stage proper inside a margin of ten 32-pixel
// cells), velocities pixels per logic sub-step. This file holds the object itself with its
// confinement, motion, screen and vanish tests; ObjectHoming.cpp its aiming and approaching
// velocities; CharaSearch.h the searches for a character in a list.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "foundation/Anime.h"
#include "game/runtime/play/PlayFields.h"
#include "game/runtime/world/DistanceShapes.h"
#include "game/runtime/world/ScreenLines.h"

class cEdStageVanish;
class cPlayStateVisitor;
class cRunningCommand;
class cScrollAxis;

// The record's "飛行".
enum FlightMode {
  kFlightWalking = 0,     // gravity, stopped by blocks
  kFlightPass = 1,        // "ON (ブロックをすり抜ける)"
  kFlightSolid = 2,       // "ON (ブロックに当たる)"
  kFlightDestroyed = 3,   // "ON (ブロックに当たると即死)"
};

// m_cBlockMode: how a flying object meets blocks.
enum BlockMode { kBlockModePass = 0, kBlockModeStop = 1, kBlockModeDestroyed = 2 };

// Where the confinement and step functions left an object.
enum ContactCode {
  kContactInside = 0,
  kContactOutsideLimits = 1,  // horizontal: either side; vertical: above
  kContactOutsideArea = 2,    // horizontal: either side; vertical: above
  kContactWorldEdge = 3,      // held at the left, right or top edge of the world
  kContactBelowLimits = 4,
  kContactBelowArea = 5,
  kContactWorldBottom = 6,
};

// The hit box an object is set up with: its corner's offset from the graphic's corner, and its
// size, in pixels.
struct cHitBoxShape {
  int offsetX, offsetY, width, height;
};

class cStageObject {
 public:
  cStageObject() = default;
  cStageObject(const cStageObject& other) { CopyFrom(other); }
  cStageObject& operator=(const cStageObject& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  // The virtual operations, in their fixed order.
  virtual ~cStageObject() = default;
  virtual void CopyFrom(const cStageObject& other);
  virtual void SetScale(int newScale, int oldScale);
  virtual void ScaleHitAreas(int /*scale*/) {}
  virtual void ReanchorOnScale(int /*newScale*/, int /*oldScale*/) {}
  virtual void UpdateHitAreasX() {}
  virtual void UpdateHitAreasY() {}
  virtual void SetCenter(int /*x*/, int /*y*/) {}
  virtual void SetCenterReset(int /*x*/, int /*y*/, cRunningCommand* /*cmd*/) {}
  virtual void SetCenterX(int /*x*/) {}
  virtual void SetCenterXReset(int /*x*/, cRunningCommand* /*cmd*/) {}
  virtual void SetCenterY(int /*y*/) {}
  virtual void SetCenterYReset(int /*y*/, cRunningCommand* /*cmd*/) {}

  // animeTables may be null (no animation).
  void Init(int serial, int operation, int player, int faction, int graphic, const std::vector<AnimeStepList>* animeTables,
            int animeIndex, int gfxOffsetX, int gfxOffsetY, int hitWidth, int hitHeight, int gfxWidth,
            int gfxHeight, int facingRight, int flightMode, int cloneIndex);
  // Values outside 0-3 leave the flight members unchanged.
  void SetFlightMode(int mode);
  void Reanchor(int newScale, int oldScale);
  void ReanchorX(int newScale, int oldScale);

  int ConfineX(int mode);
  int ConfineY(int mode);
  int StepX(int mode);
  int StepY(int mode);

  void ApplyGravity();
  void ApplyFriction(double& v, int enabled) const;
  // v moved `by` towards 0, ending at 0 rather than passing it.
  static void SlowTowardsZero(double& v, double by);
  int FacingSign() const { return m_bFacingRight ? 1 : -1; }

  void UpdateScreenRect();
  // The screen rectangle UpdateScreenRect stores, into `out` (left, top, right, bottom); with the
  // whole scroll position (scrollX, scrollY) the one it stored there.
  void ScreenRect(int32_t out[4]) const;
  void ScreenRectAt(int32_t scrollX, int32_t scrollY, int32_t out[4]) const;
  int IsOnScreen() const { return IsOnScreenAxes(0, 0); }
  int IsOnScreenAxes(int skipX, int skipY) const;
  int IsInsideBounds(int wholeWorld) const;
  // The box (world pixels, edges included) lies inside the whole world: IsInsideBounds(1) of an
  // object with that hit box.
  static int BoxInsideWorld(double left, double top, double right, double bottom);
  int ShouldVanish(const cEdStageVanish& vanish) const;
  // The distance condition's reach test on one axis.
  static int RangeReaches(int pos, int size, int otherLow, int otherHigh, int margin, int behind, int ahead,
                          int symmetric);
  static double WaveVelocity(double amplitude, double frequency, double& phase, double step, double offset);
  static double WaveAcceleration(double amplitude, double frequency, double& phase, double step, double offset);

  // The graphic's centre on the screen.
  double ScreenCentreX() const { return m_rcScreen[0] + m_nGfxWidth / 2; }
  double ScreenCentreY() const { return m_rcScreen[1] + m_nGfxHeight / 2; }
  // What a distance condition reads of the object it measures (its screen rectangle as it stands,
  // its graphic's offsets and size), and of the holder whose range it measures from where it
  // stands in the world (DistanceShapes.h).
  cMeasuredPlace MeasuredPlace() const {
    cMeasuredPlace place;
    for (int i = 0; i < 4; ++i) place.rect[i] = m_rcScreen[i];
    place.inset[0] = m_nGfxOffsetX;
    place.inset[1] = m_nGfxOffsetY;
    place.size[0] = m_nGfxWidth;
    place.size[1] = m_nGfxHeight;
    return place;
  }
  cHolderPlace HolderPlace() const {
    return {m_dX - m_nGfxOffsetX, m_dY - m_nGfxOffsetY, m_nGfxWidth, m_nGfxHeight, m_bFacingRight != 0};
  }
  void RelativeTargetPoint(double& x, double& y, const cRunningCommand* cmd) const;
  void HomingStep(cRunningCommand* cmd, const cStageObject* mover, double toX, double toY, int scrollMode,
                  int arriveTest);
  void ApproachXStep(cRunningCommand* cmd, const cStageObject* mover, double toX, int scrollMode, int arriveTest);
  void ApproachYStep(cRunningCommand* cmd, const cStageObject* mover, double toY, int scrollMode, int arriveTest);

  // The surface of shot graphic `index` (system surface table) to draw from.
  static int SelectShotSurface(int index, int useReplacement);

  void Visit(cPlayStateVisitor& visitor) const;

  // Every member is play state (PlayFields.h), but the count of screen rectangles taken; the
  // graphic's screen rectangle too, which the homing and the screen tests read between two updates.
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nSerial", &cStageObject::m_nSerial);
    f(kPlay, "m_nLifeTime", &cStageObject::m_nLifeTime);
    f(kPlay, "m_bFacingRight", &cStageObject::m_bFacingRight);
    f(kPlay, "m_sCloneIndex", &cStageObject::m_sCloneIndex);
    f(kPlay, "m_nGraphic", &cStageObject::m_nGraphic);
    f(kPlay, "m_Anime", &cStageObject::m_Anime);
    f(kPlay, "m_rcScreen", &cStageObject::m_rcScreen);
    f(kPlay, "m_nGfxOffsetX", &cStageObject::m_nGfxOffsetX);
    f(kPlay, "m_nGfxOffsetY", &cStageObject::m_nGfxOffsetY);
    f(kPlay, "m_nGfxWidth", &cStageObject::m_nGfxWidth);
    f(kPlay, "m_nGfxHeight", &cStageObject::m_nGfxHeight);
    f(kPlay, "m_nBaseGfxOffsetX", &cStageObject::m_nBaseGfxOffsetX);
    f(kPlay, "m_nBaseGfxOffsetY", &cStageObject::m_nBaseGfxOffsetY);
    f(kPlay, "m_nBaseGfxWidth", &cStageObject::m_nBaseGfxWidth);
    f(kPlay, "m_nBaseGfxHeight", &cStageObject::m_nBaseGfxHeight);
    f(kPlay, "m_nOperation", &cStageObject::m_nOperation);
    f(kPlay, "m_nPlayer", &cStageObject::m_nPlayer);
    f(kPlay, "m_nFaction", &cStageObject::m_nFaction);
    f(kPlay, "m_dX", &cStageObject::m_dX);
    f(kPlay, "m_dY", &cStageObject::m_dY);
    f(kPlay, "m_dRight", &cStageObject::m_dRight);
    f(kPlay, "m_dBottom", &cStageObject::m_dBottom);
    f(kPlay, "m_nCellLeft", &cStageObject::m_nCellLeft);
    f(kPlay, "m_nCellTop", &cStageObject::m_nCellTop);
    f(kPlay, "m_nCellRight", &cStageObject::m_nCellRight);
    f(kPlay, "m_nCellBottom", &cStageObject::m_nCellBottom);
    f(kPlay, "m_dVX", &cStageObject::m_dVX);
    f(kPlay, "m_dVY", &cStageObject::m_dVY);
    f(kPlay, "m_dPushX", &cStageObject::m_dPushX);
    f(kPlay, "m_dPushY", &cStageObject::m_dPushY);
    f(kPlay, "m_dFriction", &cStageObject::m_dFriction);
    f(kPlay, "m_bFrictionX", &cStageObject::m_bFrictionX);
    f(kPlay, "m_bFrictionY", &cStageObject::m_bFrictionY);
    f(kPlay, "m_bScrollSync", &cStageObject::m_bScrollSync);
    f(kPlay, "m_nHitWidth", &cStageObject::m_nHitWidth);
    f(kPlay, "m_nHitHeight", &cStageObject::m_nHitHeight);
    f(kPlay, "m_nBaseHitWidth", &cStageObject::m_nBaseHitWidth);
    f(kPlay, "m_nBaseHitHeight", &cStageObject::m_nBaseHitHeight);
    f(kPlay, "m_bFlying", &cStageObject::m_bFlying);
    f(kPlay, "m_cBlockMode", &cStageObject::m_cBlockMode);
    f(kPlay, "m_bAppeared", &cStageObject::m_bAppeared);
    f(kPlay, "m_bOnScreen", &cStageObject::m_bOnScreen);
    f(kPlay, "m_bAppearLatched", &cStageObject::m_bAppearLatched);
    f(kNotPlay, "m_nScreenTakes", &cStageObject::m_nScreenTakes);  // read only to tell that an asking took it
  }

  int32_t m_nSerial = 0;
  int32_t m_nLifeTime = INT_MAX;
  // What the walks of every object each sub-step read (appearance, position, flight), kept
  // together, and after them what the steps of the objects read and write (velocity, facing, hit
  // size, faction, cells, animation, screen rectangle, friction): the objects lie apart in memory
  // and each line of one is a wait. What only the set-up, the drawing and a scale change read
  // comes last.
  double m_dX = 0;
  double m_dY = 0;
  double m_dRight = 0;
  double m_dBottom = 0;
  int32_t m_bFlying = 0;
  int32_t m_bAppeared = 0;
  int32_t m_bOnScreen = 0;
  uint8_t m_cBlockMode = 0;
  uint8_t m_bAppearLatched = 0;
  int16_t m_sCloneIndex = 0;
  double m_dVX = 0;
  double m_dVY = 0;
  double m_dPushX = 0;
  double m_dPushY = 0;
  int32_t m_bFacingRight = 0;
  int32_t m_nHitWidth = 0;
  int32_t m_nHitHeight = 0;
  int32_t m_nFaction = 0;
  int32_t m_nCellLeft = 0;
  int32_t m_nCellTop = 0;
  int32_t m_nCellRight = 0;
  int32_t m_nCellBottom = 0;
  cAnime m_Anime;
  int32_t m_rcScreen[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int32_t m_nGfxOffsetX = 0;
  int32_t m_nGfxOffsetY = 0;
  int32_t m_nGfxWidth = 0;
  int32_t m_nGfxHeight = 0;
  double m_dFriction = 0;
  int32_t m_nOperation = 0;
  int32_t m_bFrictionX = 0;
  int32_t m_bFrictionY = 0;
  int32_t m_nBaseHitWidth = 0;
  int32_t m_nBaseHitHeight = 0;
  int32_t m_nGraphic = 0;
  int32_t m_nBaseGfxOffsetX = 0;
  int32_t m_nBaseGfxOffsetY = 0;
  int32_t m_nBaseGfxWidth = 0;
  int32_t m_nBaseGfxHeight = 0;
  int32_t m_nPlayer = 0;
  int32_t m_bScrollSync = 0;
  // How many times UpdateScreenRect took the screen rectangle (no play state: the owner of the
  // objects tells by it whether an asking of a condition took it).
  uint32_t m_nScreenTakes = 0;

  // Passes through blocks: no probe touches it.
  bool PassesBlocks() const { return m_bFlying && m_cBlockMode == kBlockModePass; }
};

// The motion constants of the stage being played, per logic sub-step.
int SubSteps();          // n (at least 1)
double SubStepsD();      // n as a double
double GravityPerSubStep();
double SpeedLimitPerSubStep();

// The stage scene's axes (a scene must exist while objects move).
cScrollAxis& AxisX();
cScrollAxis& AxisY();
// The axis scrolls on its own now: auto-scroll speed set and not held at a limit.
bool IsAxisActive(const cScrollAxis& axis);

double PerSecondToPerSubStep(double v);

// The lines of a vanish setting where the screen stands now (a side it leaves off asks for none).
cVanishLines VanishLines(const cEdStageVanish& vanish);

// An animation's play position for the state hash ("name.table", "name.frame", "name.tick").
void VisitAnime(cPlayStateVisitor& visitor, const char* name, const cAnime& anime);

// The aiming velocity towards (toX, toY); see ObjectHoming.cpp. Returns 1 on arrival.
int ComputeHomingVelocity(double& vx, double& vy, int& dir, const cStageObject* mover, double fromX, double fromY,
                          double toX, double toY, double speed, int scrollMode, int noFlee, int arriveTest);
int ComputeApproachX(double& vx, double& vy, int& dir, const cStageObject* mover, double fromX, double toX,
                     double speed, int scrollMode, int arriveTest);
int ComputeApproachY(double& vx, double& vy, int& dir, const cStageObject* mover, double fromY, double toY,
                     double speed, int scrollMode, int arriveTest);
