// The operations of the play state during play: the stage being played and its ranking base,
// best and total scores, backup and restore of the common variables around a miss, the hero
// status carried from one stage to the next, laps, the ranking genre shown and the run tallies.
#include <string>

#include "foundation/CheckedAt.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

// Derives the stage base, which ends with "." and is the key for files that belong to the stage.
// The last "-1" marks a grouped stage and is cut with all that follows: "st05-1.dat" gives "st05."
// and group 1, while "st05.dat" gives the same base and group 0. A null path, or a name with
// neither "-1" nor a dot, gives an empty base.
void cSaveData::SetStageFile(const char* path) {
  std::string base = path ? path : "";
  m_bStageGroup = 0;
  // Neither "-", "1" nor "." is ever the second byte of a double-byte character, so the bytes
  // can be searched as they are.
  const size_t group = base.rfind("-1");
  if (group != std::string::npos) {
    m_bStageGroup = 1;
    base.resize(group);
    base += '.';
  } else if (!base.empty()) {
    const size_t dot = base.rfind('.');
    base.resize(dot == std::string::npos ? 0 : dot + 1);
  }
  m_strStageBase = base;
}

// Keeps one entry for each stage with its best score, and moves the total only by the gain. With a
// best of 300, a score of 450 adds 150 to the total, and a score of 200 changes nothing. A stage
// seen for the first time is entered whatever its score, even 0.
void cSaveData::RecordStageScore(const std::string& stage, int score) {
  for (cStageScore& entry : m_vStageScore) {
    if (entry.m_strStage != stage) continue;
    if (entry.m_nBest < score) {
      m_nTotalScore += score - entry.m_nBest;
      entry.m_nBest = score;
    }
    return;
  }
  m_vStageScore.emplace_back(stage, score);
  m_nTotalScore += score;
}

// A result of 0 means either that the stage has no entry or that its best is 0.
int cSaveData::GetStageScore(const std::string& stage) const {
  for (const cStageScore& entry : m_vStageScore)
    if (entry.m_strStage == stage) return entry.m_nBest;
  return 0;
}

// The world number counts only in story and challenge play and only when positive; otherwise the
// stage number is shown.
int cSaveData::StageBannerNumber(int gameKind) const {
  if ((gameKind == kGameStory || gameKind == kGameChallenge) && m_nWorldNo > 0) return m_nWorldNo;
  return m_nStageNo;
}

// Builds the total anew from the best scores, counting only stages that g_WorldMap has. Entries of
// other stages stay in the list, so they count again if the map has them at a later call.
void cSaveData::RecomputeTotalScore() {
  m_nTotalScore = 0;
  for (const cStageScore& entry : m_vStageScore)
    if (g_WorldMap.HasStage(entry.m_strStage)) m_nTotalScore += entry.m_nBest;
}

// Takes the state that RestoreBackup returns to, so it has to run before play changes these
// values.
void cSaveData::BackupVariables() {
  m_vnCommonVarBackup = m_vnCommonVar;
  m_nLivesBackup = m_nLives;
  m_nRunScoreBackup = m_nRunScore;
}

// A full restore brings back variables, run score and lives. Otherwise the lives stay as they are,
// the run score still goes back, and the variables go back only if the setting for this kind of
// play says so. Both ways return the restored run score.
int cSaveData::RestoreBackup(int full, int gameKind, int stageTestPlay) {
  if (full) {
    m_vnCommonVar = m_vnCommonVarBackup;
    m_nRunScore = m_nRunScoreBackup;
    m_nLives = m_nLivesBackup;
    return m_nRunScoreBackup;
  }
  int32_t restore = 1;  // a replay always plays from the recorded variables
  // Test play is asked first, so its own setting decides whatever the game kind is.
  if (stageTestPlay)
    restore = g_SystemData.m_bTestResetVars;
  else if (gameKind == kGameStory)
    restore = g_SystemData.m_bStoryResetVars;
  else if (gameKind == kGameChallenge)
    restore = g_SystemData.m_bChallengeResetVars;
  else if (gameKind == kGameFree)
    restore = g_SystemData.m_bFreeResetVars;
  if (restore) m_vnCommonVar = m_vnCommonVarBackup;
  m_nRunScore = m_nRunScoreBackup;
  return m_nRunScoreBackup;
}

// ---------------------------------------------------------------------------------------------
// Carry-over.

namespace {

// The character-record values of an item (0-10, 13-21) from one record into another.
void CopyCharaItem(int item, const cEdChara& from, cEdChara& to) {
  switch (item) {
    case kStockGraphic:
      to.m_cGraphicSource = from.m_cGraphicSource;
      to.m_sGraphic = from.m_sGraphic;
      to.m_sGraphicShift = from.m_sGraphicShift;
      break;
    case kStockAnimeSet: to.m_sAnimeSet = from.m_sAnimeSet; break;
    case kStockZ: to.m_cZ = from.m_cZ; break;
    case kStockTransparency: to.m_bTransparent = from.m_bTransparent; break;
    case kStockCharaEffect:
      to.m_sStartEffect = from.m_sStartEffect;
      to.m_cStartEffectRun = from.m_cStartEffectRun;
      to.m_bStartEffectLoop = from.m_bStartEffectLoop;
      break;
    case kStockFixedDirection: to.m_cFixedFacing = from.m_cFixedFacing; break;
    case kStockFlight: to.m_cFlying = from.m_cFlying; break;
    case kStockInvincible: to.m_cInvincible = from.m_cInvincible; break;
    case kStockGiant: to.m_cGiant = from.m_cGiant; break;
    case kStockAutoScrollSync: to.m_bAutoScrollSync = from.m_bAutoScrollSync; break;
    case kStockView:
      to.m_cSight = from.m_cSight;
      to.m_cSightRange = from.m_cSightRange;
      break;
    // The record's m_nHP is what is carried as the maximum; the current HP travels apart from the
    // record, in cSaveStatus.
    case kStockMaxHp: to.m_nHP = from.m_nHP; break;
    case kStockMaxSp: to.m_nSP = from.m_nSP; break;
    case kStockBodyHitArea: to.m_cBodyHitRange = from.m_cBodyHitRange; break;
    case kStockBodyPower: to.m_nBodyPower = from.m_nBodyPower; break;
    case kStockBodyImpact: to.m_cBodyImpact = from.m_cBodyImpact; break;
    case kStockDefence: to.m_nDefence = from.m_nDefence; break;
    case kStockImpactResistance: to.m_cImpactResist = from.m_cImpactResist; break;
    case kStockInertiaStop: to.m_sInertiaStop = from.m_sInertiaStop; break;
    case kStockBehaviour: to.m_vFlow = from.m_vFlow; break;
    default: break;
  }
}

}  // namespace

// Stores only the items switched on in m_bbStock and marks each as held. An item that is off keeps
// its earlier value and mark. The marks are kept by item, not by player, whereas the values go
// into the given player's status.
void cSaveData::StoreCarryOver(int player, const cEdChara& chara, int hp, int sp, int16_t effect,
                               char effectSetting1, char effectSetting2, int time, int lives, int bgm) {
  m_bCarryOver = 1;
  cSaveStatus& status = CheckedAt(m_vStatus, player);
  for (int item = 0; item < kCarryItems; ++item) {
    if (!CheckedAt(g_SystemData.m_bbStock, item)) continue;
    switch (item) {
      // The effect comes from the arguments instead of from the character record, so it does not
      // go through CopyCharaItem.
      case kStockCharaEffect:
        status.m_Chara.m_sStartEffect = effect;
        status.m_Chara.m_cStartEffectRun = effectSetting1;
        status.m_Chara.m_bStartEffectLoop = static_cast<uint8_t>(effectSetting2);
        break;
      case kStockHp: status.m_nHP = hp; break;
      case kStockSp: status.m_nSP = sp; break;
      case kStockTime: status.m_nTime = time; break;
      case kStockLives: status.m_nLivesStock = lives; break;
      case kStockBgm: status.m_nBgmStock = bgm; break;
      default: CopyCharaItem(item, chara, status.m_Chara); break;
    }
    CheckedAt(m_vnCarryHeld, item) = 1;
  }
}

// Applies the stored items to the character and stage records and to the lives. Nothing changes
// before the first StoreCarryOver has set m_bCarryOver.
void cSaveData::RestoreCarryOver(int player, cEdChara& chara, cEdStage& stage) {
  if (!m_bCarryOver) return;
  const cSaveStatus& status = CheckedAt(m_vStatus, player);
  // The item must be switched on now and also be held: a miss can drop the mark while the setting
  // stays on.
  const auto restored = [this](int item) {
    return CheckedAt(g_SystemData.m_bbStock, item) && CheckedAt(m_vnCarryHeld, item);
  };
  for (int item = 0; item <= kStockBehaviour; ++item) {
    // HP and SP lie inside this range of items but have no place in the character record;
    // RestoreCarryOverExtras hands them out.
    if (item == kStockHp || item == kStockSp || !restored(item)) continue;
    CopyCharaItem(item, status.m_Chara, chara);
    // A carried graphic number of 0 becomes 1 in the character only; the stored status keeps its
    // 0.
    if (item == kStockGraphic && chara.m_sGraphic == 0) chara.m_sGraphic = 1;
  }
  if (restored(kStockTime)) stage.m_nTimeLimit = status.m_nTime;
  if (restored(kStockLives)) m_nLives = status.m_nLivesStock;
  if (restored(kStockBgm)) stage.m_nBgm = status.m_nBgmStock;
}

// Writes hp and sp only when the item is restored, so the caller must have set both to their
// normal values beforehand.
void cSaveData::RestoreCarryOverExtras(int player, int& hp, int& sp) const {
  if (!m_bCarryOver) return;
  const cSaveStatus& status = CheckedAt(m_vStatus, player);
  if (CheckedAt(g_SystemData.m_bbStock, kStockHp) && CheckedAt(m_vnCarryHeld, kStockHp)) hp = status.m_nHP;
  if (CheckedAt(g_SystemData.m_bbStock, kStockSp) && CheckedAt(m_vnCarryHeld, kStockSp)) sp = status.m_nSP;
}

// Drops only the held marks. The stored values remain but are not restored until StoreCarryOver
// marks the item again.
void cSaveData::ClearCarryOverOnMiss() {
  const std::vector<uint8_t>& reset = g_SystemData.m_bbStockReset;
  for (size_t i = 0; i < reset.size(); ++i)
    if (reset[i]) CheckedAt(m_vnCarryHeld, static_cast<int>(i)) = 0;
}

// ---------------------------------------------------------------------------------------------
// Laps, the ranking genre shown, run tallies.

void cSaveData::StartNextLap() {
  // Only the world clear flags and the map position start over; the stage scores and their total
  // carry on into the new lap.
  ++m_nLap;
  for (int32_t& cleared : m_vnWorldClear) cleared = 0;
  m_nMapX = g_WorldMap.m_nStartX;
  m_nMapY = g_WorldMap.m_nStartY;
}

// Moves the shown genre by enabled genres, wrapping at both ends; disabled ones are passed without
// using up a step. With genres 0, 2 and 3 on, one step from 3 passes 4 and reaches 0, and one step
// back from 0 passes 4 and reaches 3.
void cSaveData::StepRankingGenre(int mode, int steps) {
  const std::vector<uint8_t>& flags = CheckedAt(g_SystemData.m_vRanking, mode).m_bbGenres;
  // A flag set shorter than the five genres counts the missing ones as off.
  const auto enabled = [&flags](int genre) {
    return genre >= 0 && static_cast<size_t>(genre) < flags.size() && flags[static_cast<size_t>(genre)] != 0;
  };
  bool any = false;
  for (int genre = 0; genre < kRankingGenres; ++genre) any = any || enabled(genre);
  // With no genre enabled the searches below would never end.
  if (!any) return;
  const auto next = [](int genre) { return genre + 1 > kRankingGenres - 1 ? 0 : genre + 1; };
  const auto previous = [](int genre) { return genre - 1 < 0 ? kRankingGenres - 1 : genre - 1; };
  int genre = m_nRankingGenre;
  // Zero steps keeps an enabled genre and otherwise moves forward to the nearest enabled one.
  if (steps == 0) {
    while (!enabled(genre)) genre = next(genre);
  }
  for (int i = 0; i < steps; ++i) {
    do {
      genre = next(genre);
    } while (!enabled(genre));
  }
  for (int i = 0; i > steps; --i) {
    do {
      genre = previous(genre);
    } while (!enabled(genre));
  }
  m_nRankingGenre = genre;
}

// The run score's backup is not cleared here, so a RestoreBackup before the next BackupVariables
// brings the old score back.
void cSaveData::ClearStageCounters() {
  m_nRunScore = 0;
  m_nSumTime = 0;
  m_nSumClearTime = 0;
  m_nSumHP = 0;
  m_nSumSP = 0;
}
