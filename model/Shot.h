// The shot detail of a command: the parameters of the firing and summoning commands (shot,
// sword, block, character and item summons). A command holds at most one, through a shared
// pointer of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Record.h"
#include "model/EffectKinds.h"
#include "model/LabelTable.h"

class cEdShot : public cRecord {
 public:
  char m_cCount;                  // shots fired, or things summoned
  char m_cFormation;
  int16_t m_sFormationParam[3];
  char m_cAimObject;              // 0 target, 1 hero, 2 self
  char m_cDirection;              // direction label of the movement detail
  uint8_t m_bAimAtObject;
  int16_t m_sAngleOffset;
  int16_t m_sAngleOffsetClone;
  uint8_t m_bReverseRotation;     // reverse rotation when the user faces right
  int16_t m_sSpreadAngle;
  uint8_t m_bMoveFiringPoint;     // move the firing point with the angle
  char m_cCloneCount;
  int16_t m_sOffsetX;
  int16_t m_sOffsetXClone;
  int16_t m_sOffsetY;
  int16_t m_sOffsetYClone;
  uint8_t m_bMirrorX;             // mirror X when the user faces right
  uint8_t m_bMirrorY;
  int16_t m_sGraphic;
  char m_cZ;
  uint8_t m_bTransparent;
  uint8_t m_bFactionAsUser;
  char m_cFaction;
  char m_cReservedA;
  char m_cSize;                   // n: n x n times as large (1 normal size)
  char m_cReservedB;
  char m_cTrajectory;             // the trajectory of a shot; the sword type of a sword
  int16_t m_sTrajectoryParam[3];
  uint8_t m_bSyncScroll;          // synchronise with auto-scroll
  int16_t m_sSpeed;
  int16_t m_sSpeedClone;
  uint8_t m_bUseAccel;
  int16_t m_sAccel;
  int16_t m_sAccelClone;
  int16_t m_sRange;               // range of a shot; lifetime of a summoned character or item
  uint8_t m_bUseRange;
  int16_t m_sRangeClone;
  uint8_t m_bNoVanishAtEnd;
  uint8_t m_bUseLifetime;
  int16_t m_sLifetime;
  int16_t m_sLifetimeClone;
  char m_cPassBlocks;
  char m_cPassCharas;
  char m_cPassBlockCharas;
  char m_cVanishByShot;
  char m_cVanishValue;
  int32_t m_nPower;
  int16_t m_sReservedC;
  char m_cImpact;
  int16_t m_sEffect;              // effect database index (0 none)
  char m_cItemSource;             // PaletteSource of the acquired item: 0 none, 1 common, 2 stage
  int16_t m_sItemIndex;
  char m_cBlockSummonType;
  uint8_t m_bFailIfHero;
  uint8_t m_bFailIfEnemy;
  char m_cSummonPalette;          // 0 common palette, 1 stage palette
  int16_t m_sSummonIndex;
  char m_cFactionMode;
  uint8_t m_bScoreZero;
  uint8_t m_bReverseFacing;

  // A new detail has the defaults of a new command; a copy has the values of the original.
  cEdShot();
  cEdShot(const cEdShot& other) = default;
  cEdShot& operator=(const cEdShot& other) = default;

  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The size brought into 1..kMaxShotSize (0 or less: 1); an effect outside the effect database
  // becomes 0. The fields each command kind uses are brought into range by the command.
  void Validate();

  // The launch offset of clone n (0 for the first): n x the per-clone offset + the offset,
  // negated when the user faces right (facing 1) and the mirror flag is set.
  double GetOffsetX(int n, int facing) const;
  double GetOffsetY(int n, int facing) const;

  bool operator==(const cEdShot& other) const { return IsEqualRecord(*this, other) != 0; }
  bool operator!=(const cEdShot& other) const { return !(*this == other); }
};

// The largest size of a shot or sword: "巨大化" ×100.
constexpr int kMaxShotSize = 10;

// Makes the holder own a new default detail, releasing what it held; returns 1.
int CreateShot(std::shared_ptr<cEdShot>& holder);

// Label tables (the summon palettes are g_PaletteLabels and g_PaletteCommonOnly).
extern const char* const g_FormationLabels[];        // formations
extern const char* const g_AimObjectLabels[];        // "ターゲット", "主人公", "自分"
extern const char* const g_TrajectoryLabels[];       // trajectories
extern const char* const g_BlockSummonLabels[];      // block summon types
extern const char* const g_FactionModeLabels[];      // faction modes of a character summon

// The three parameters of each formation and each trajectory: label, range, default (an empty
// label: the choice does not use the parameter).
constexpr int kFormationCount = 6;
constexpr int kTrajectoryCount = 10;
extern const EffectParamDesc g_FormationParams[kFormationCount][3];
extern const EffectParamDesc g_TrajectoryParams[kTrajectoryCount][3];
// The parameter of a trajectory that names the faction it aims at or homes on ("対象勢力"), or -1
// (none, or no trajectory).
int TrajectoryFactionParam(int trajectory);
