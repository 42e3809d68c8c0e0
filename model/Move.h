// The movement detail of a command: the parameters of the moving commands (line, ground
// turn-back, circle, charge, homing, off-screen dodge, movement off, warp). A command holds at
// most one, through a shared pointer of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Record.h"
#include "model/LabelTable.h"

class cEdMove : public cRecord {
 public:
  char m_cSetupType;            // how the movement is aimed
  char m_cDirection;            // direction label, or the rotation direction of a circle
  int16_t m_sAngle;             // angle, start angle of a circle
  int16_t m_sAngleClone;        // clone factor of the angle
  uint8_t m_bReverseRotation;   // reverse rotation when placed facing right
  uint8_t m_bUseTargetX;
  uint8_t m_bUseTargetY;
  int16_t m_sTargetX;           // blocks
  int16_t m_sTargetY;
  int16_t m_sTargetXDot;        // dots added to the target X
  int16_t m_sTargetYDot;
  char m_cTargetType;
  uint8_t m_bUntilTarget;       // run until the target is reached
  uint8_t m_bNoHorizontal;
  uint8_t m_bNoVertical;
  uint8_t m_bMirrorX;           // mirror X when placed facing right
  uint8_t m_bMirrorY;
  uint8_t m_bReverseOnTurn;     // reverse the speed when the facing changes
  uint8_t m_bNoJitter;
  uint8_t m_bKeepFacing;
  char m_cTimingType;
  int16_t m_sSpeed;
  int16_t m_sSpeedClone;
  int16_t m_sDistance;          // distance; end angle of a circle
  int16_t m_sDistanceClone;
  char m_cDistanceUnit;         // 0 blocks (hbl), 1 dots
  int16_t m_sExtraA;            // circle radius, homing inaccuracy
  int16_t m_sExtraAClone;
  uint8_t m_bInertia;
  int16_t m_sMaxSpeed;
  double m_dTurnSpeedFactor;    // speed factor on turning
  uint8_t m_bNoMoveAnime;

  // A new detail has the defaults of a new command.
  cEdMove();
  cEdMove(const cEdMove& other);
  cEdMove& operator=(const cEdMove& other) = default;

  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  void Validate() {}

  bool operator==(const cEdMove& other) const { return IsEqualRecord(*this, other) != 0; }
  bool operator!=(const cEdMove& other) const { return !(*this == other); }
};

// Makes the holder own a new default detail, releasing what it held; returns 1.
int CreateMove(std::shared_ptr<cEdMove>& holder);

// Label tables.
extern const char* const g_LineSetupLabels[];      // line move set-up types
extern const char* const g_WarpSetupLabels[];      // warp set-up types
extern const char* const g_DirectionLabels[];      // 13 directions, "前" … "入力方向"
extern const char* const g_LineTargetLabels[];     // line move target types
extern const char* const g_WarpTargetLabels[];     // warp target types
extern const char* const g_RotationLabels[];       // circle rotation directions
extern const char* const g_FacingLabels[];         // parameter 0 of the facing command
extern const char* const g_TimingLabels[];         // timing types
extern const char* const g_CircleTimingLabels[];   // circle timing types
extern const char* const g_JumpTypeLabels[];       // parameter 0 of the jump command
extern const char* const g_DistanceUnitLabels[];   // "(hbl)で指定", "(dot)で指定"
