/*
 * Supplies the choice lists and parameter tables for shots, and loads, saves and checks the shot
 * detail itself. RegisterFields lays out the fields for one file version, and the base record
 * reads and writes by that list. Read then gives the fields an older file lacks a value, partly
 * derived from fields it does hold, and finishes with Validate; Write validates first. The tables
 * are indexed by the stored formation and trajectory numbers, so their row order is part of the
 * data format.
 */
#include "model/Shot.h"

#include <cstring>

#include "model/Database.h"
#include "model/FieldRange.h"

const char* const g_FormationLabels[] = {"直進A", "直進B", "拡散", "落雷", "爆発", "包囲", ""};
const char* const g_AimObjectLabels[] = {"ターゲット", "主人公", "自分", ""};
// Same order as the rows of g_TrajectoryParams. Read also relies on positions 4 to 7 being the
// homing choices.
const char* const g_TrajectoryLabels[] = {"直進",
                                          "主人公を狙う",
                                          "近いキャラを狙う",
                                          "ターゲットを狙う",
                                          "主人公へ誘導",
                                          "近いキャラへ誘導（対象死亡時、誘導を無効化）",
                                          "ターゲットへ誘導",
                                          "近いキャラへ誘導（対象死亡時、対象を変更）",
                                          "ウェーブ",
                                          "落下",
                                          ""};
const char* const g_BlockSummonLabels[] = {"ブロックを召喚", "ブロックを消す",
                                           "ブロックがなければ召喚、ブロックがあれば消す", ""};
const char* const g_FactionModeLabels[] = {"パレットの設定に準ずる", "使用者と同じ", "番号で指定", ""};

namespace {
constexpr EffectParamDesc kUnused = {"", 0, 0, 0};
constexpr EffectParamDesc kSpacing = {"間隔(hbl)", 0, 40, 0};
constexpr EffectParamDesc kCourseChange = {"軌道変更(hbl)", 0, 40, 0};
// TrajectoryFactionParam finds the faction slot by this label's text, so rows must use this
// constant rather than a label of their own.
constexpr EffectParamDesc kTargetFaction = {"対象勢力", 0, 7, 0};
constexpr EffectParamDesc kHomingStart = {"誘導開始(hbl)", 0, 40, 0};
constexpr EffectParamDesc kHomingEnd = {"誘導終了(hbl)", 0, 999, 999};
}  // namespace

// Each entry is label, lowest, highest, default: the angle of formation 2 runs from 0 to 180 and
// starts at 30.
const EffectParamDesc g_FormationParams[kFormationCount][3] = {
    {kSpacing, kUnused, kUnused},
    {kSpacing, kUnused, kUnused},
    {{"角度", 0, 180, 30}, kUnused, kUnused},
    {kSpacing, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0}},
    {kUnused, kUnused, kUnused},
    {{"距離(hbl)", 0, 40, 6}, kUnused, kUnused},
};

const EffectParamDesc g_TrajectoryParams[kTrajectoryCount][3] = {
    {kUnused, kUnused, kUnused},
    {kCourseChange, kUnused, kUnused},
    {kCourseChange, kTargetFaction, kUnused},
    {kCourseChange, kUnused, kUnused},
    {kHomingStart, kHomingEnd, kUnused},
    {kHomingStart, kHomingEnd, kTargetFaction},
    {kHomingStart, kHomingEnd, kUnused},
    {kHomingStart, kHomingEnd, kTargetFaction},
    {{"波の最大(hbl)", 0, 100, 4}, {"波の速度", 0, 100, 4}, {"開始角度", 0, 359, 0}},
    {kCourseChange, kUnused, kUnused},
};

// Searches the trajectory's row for the faction label: trajectory 2 gives 1, 5 and 7 give 2, and 0
// gives -1.
int TrajectoryFactionParam(int trajectory) {
  if (trajectory < 0 || trajectory >= kTrajectoryCount) return -1;
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(g_TrajectoryParams[trajectory][i].label, kTargetFaction.label) == 0) return i;
  return -1;
}

cEdShot::cEdShot() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

// Size starts at 1 because Validate would raise a 0 anyway.
void cEdShot::SetDefault() {
  Clear();
  m_bReverseRotation = 1;
  m_bMirrorX = 1;
  m_bMirrorY = 0;
  m_bFactionAsUser = 1;
  m_cSize = 1;
}

// Other holders of the old detail keep it; only this one moves to the new.
int CreateShot(std::shared_ptr<cEdShot>& holder) {
  holder = std::make_shared<cEdShot>();
  return 1;
}

// The order of the calls is the order in the file. A new field needs a version test here and a
// fallback in Read for older files.
void cEdShot::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cCount);
  RegChar(&m_cFormation);
  RegShort(m_sFormationParam, 3);
  if (version >= 671) RegChar(&m_cAimObject);
  RegChar(&m_cDirection);
  RegByte(&m_bAimAtObject);
  RegShort(&m_sAngleOffset);
  RegShort(&m_sAngleOffsetClone);
  if (version >= 158) RegByte(&m_bReverseRotation);
  RegShort(&m_sSpreadAngle);
  RegByte(&m_bMoveFiringPoint);
  RegChar(&m_cCloneCount);
  RegShort(&m_sOffsetX);
  RegShort(&m_sOffsetXClone);
  RegShort(&m_sOffsetY);
  RegShort(&m_sOffsetYClone);
  RegByte(&m_bMirrorX);
  RegByte(&m_bMirrorY);
  RegShort(&m_sGraphic);
  RegChar(&m_cZ);
  RegByte(&m_bTransparent);
  RegByte(&m_bFactionAsUser);
  RegChar(&m_cFaction);
  RegChar(&m_cReservedA);
  RegChar(&m_cSize);
  RegChar(&m_cReservedB);
  RegChar(&m_cTrajectory);
  RegShort(m_sTrajectoryParam, 3);
  // A version 211 file holds this byte, so it must be registered to keep later fields aligned,
  // although Read then replaces its value.
  if (version >= 211) RegByte(&m_bSyncScroll);
  RegShort(&m_sSpeed);
  RegShort(&m_sSpeedClone);
  if (version >= 213) {
    RegByte(&m_bUseAccel);
    RegShort(&m_sAccel);
    RegShort(&m_sAccelClone);
  }
  RegShort(&m_sRange);
  RegByte(&m_bUseRange);
  RegShort(&m_sRangeClone);
  RegByte(&m_bNoVanishAtEnd);
  RegByte(&m_bUseLifetime);
  RegShort(&m_sLifetime);
  RegShort(&m_sLifetimeClone);
  RegChar(&m_cPassBlocks);
  RegChar(&m_cPassCharas);
  if (version >= 636) RegChar(&m_cPassBlockCharas);
  RegChar(&m_cVanishByShot);
  RegChar(&m_cVanishValue);
  RegInt(&m_nPower);
  RegShort(&m_sReservedC);
  RegChar(&m_cImpact);
  RegShort(&m_sEffect);
  RegChar(&m_cItemSource);
  RegShort(&m_sItemIndex);
  RegChar(&m_cBlockSummonType);
  RegByte(&m_bFailIfHero);
  if (version >= 197) RegByte(&m_bFailIfEnemy);
  RegChar(&m_cSummonPalette);
  RegShort(&m_sSummonIndex);
  RegChar(&m_cFactionMode);
  RegByte(&m_bScoreZero);
  RegByte(&m_bReverseFacing);
}

void cEdShot::Read(FILE* f) {
  cRecord::Read(f);
  const int v = g_nFileVersion;
  // Older files get 0 here, unlike the 1 that SetDefault gives a new detail.
  if (v < 158) m_bReverseRotation = 0;
  if (v < 197) m_bFailIfEnemy = m_bFailIfHero;
  // Derived from the trajectory: homing 5 gives 1, wave 8 gives 0.
  if (v < 212) m_bSyncScroll = (m_cTrajectory >= 4 && m_cTrajectory <= 7) ? 1 : 0;
  if (v < 213) {
    m_bUseAccel = 0;
    m_sAccel = 0;
    m_sAccelClone = 0;
  }
  if (v < 636) m_cPassBlockCharas = m_cPassCharas;
  if (v < 671) m_cAimObject = 0;
  Validate();
}

// Validation changes the detail in memory too, not just the saved copy.
void cEdShot::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
}

void cEdShot::Validate() {
  // A size of 0 or less is the normal size; one past the largest the largest.
  KeepInRange(m_cSize, 1, kMaxShotSize, "shot size");
  // The effect database must be filled before details are read or written, or valid indices are
  // lost to 0.
  if (!IsListIndex(g_Database.m_vEffect, m_sEffect)) m_sEffect = 0;
}

// With offset 10 and 5 per clone, clone 2 gets 20, or -20 when mirrored. The sum is 32-bit, so it
// may exceed the 16-bit range of its fields.
double cEdShot::GetOffsetX(int n, int facing) const {
  const int32_t offset = n * m_sOffsetXClone + m_sOffsetX;
  return facing == 1 && m_bMirrorX ? -static_cast<double>(offset) : offset;
}

double cEdShot::GetOffsetY(int n, int facing) const {
  const int32_t offset = n * m_sOffsetYClone + m_sOffsetY;
  return facing == 1 && m_bMirrorY ? -static_cast<double>(offset) : offset;
}
