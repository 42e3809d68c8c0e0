// How an attempt ends and what follows: the hero drawn with the miss handling after its death
// animation (lives, game over, the story miss menu, the restart), the reset of a new play of a
// stage sequence, the stage clear (totals, extra lives, ranking positions), the tally that picks
// the next scene when the clear screen is left, the next stage of a stage group and the ranking
// registration.
#include <windows.h>

#include <cstdio>
#include <string>

#include "foundation/CheckedAt.h"
#include "foundation/Paths.h"
#include "game/graphics/Display.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/GameOption.h"
#include "game/model/Ranking.h"
#include "game/model/SaveData.h"
#include "game/model/SaveNotice.h"
#include "game/model/StageLoading.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace {

constexpr int kMaxLives = 99;
constexpr int kExtraLifeFrames = 30;
constexpr int kPauseExtraLife = 4;

bool Unlimited(int lives) { return lives == kUnlimitedLives; }

// The game kind's ranking genre i is kept and the stage shows it.
bool GenreUsed(int genre) {
  const int kind = PlayEnvironment().GameKind();
  if (kind < 0 || static_cast<size_t>(kind) >= g_SystemData.m_vRanking.size()) return false;
  const cEdFlagSet& set = g_SystemData.m_vRanking[static_cast<size_t>(kind)];
  if (!set.m_bEnabled) return false;
  if (static_cast<size_t>(genre) >= set.m_bbGenres.size() || !set.m_bbGenres[static_cast<size_t>(genre)]) return false;
  return static_cast<size_t>(genre) < g_Stage.m_vRankingFlag.size() && g_Stage.m_vRankingFlag[static_cast<size_t>(genre)];
}

// The place at which each of the play's results enters the ranking table now (-1 where it does
// not enter or the genre is not used); `rankIn` tells whether any does.
std::vector<int> RankPlaces(const std::vector<int>& values, bool& rankIn) {
  std::vector<int> places(kRankingGenres, -1);
  rankIn = false;
  for (int i = 0; i < kRankingGenres; ++i) {
    if (!GenreUsed(i)) continue;
    const int pos = CheckedAt(g_RankingTable.m_vGenres, i).FindInsertPos(CheckedAt(values, i));
    places[static_cast<size_t>(i)] = pos;
    if (pos != -1) rankIn = true;
  }
  return places;
}

// Both replay buffers emptied for the next stage of a group.
void ClearReplayBuffers() {
  g_ReplayBuffer0.Clear();
  g_ReplayBuffer1.Clear();
}

// The HP and SP bars over a character.
void DrawGauges(const cChara& chara) {
  chara.DrawHpGauge(&BackBufferSD);
  chara.DrawSpGauge(&BackBufferSD);
}

// A character that is not drawn still runs its animation and its character effect.
void AdvanceHidden(cChara& chara, int still) {
  chara.SelectPattern(still);
  chara.AdvanceEffect(still);
}

}  // namespace

void cStageScene::PlaceHero(cHero& hero) {
  hero.UpdateScreenRect();
  if (!hero.m_bDying && !hero.m_Record.m_bTransparent) hero.PlaceOnScreen();
}

void cStageScene::DrawHero(const cHero& hero, int still) const {
  if (hero.m_bDying) {
    hero.DrawDying(&BackBufferSD);
    return;
  }
  hero.Draw(&BackBufferSD, still);
  DrawGauges(hero);
}

void cStageScene::AdvanceHeroAndMiss(int still) {
  cHero* hero = FirstPlayer();
  if (!hero) return;
  PlaceHero(*hero);
  if (!hero->m_bDying) {
    hero->AdvanceDrawn(still);
    hero->AdvanceGauges();
    return;
  }
  if (hero->AdvanceDying(still)) HandleMiss();
}

void cStageScene::HandleMiss() {
  cPlayEnvironment& env = PlayEnvironment();
  if (env.PlayMode() == kPlayModeReplay) {
    g_PlayState.RestoreBackup(1, env.GameKind(), env.IsTestPlay());
    if (!SetStage(1, 1)) m_nState = kStageStartBanner;
    return;
  }
  if (!LoseLife(g_PlayState)) {
    m_nState = kStageGameOver;
    return;
  }
  if (g_Stage.m_bStatusFromStock) g_PlayState.ClearCarryOverOnMiss();
  g_PlayState.RestoreBackup(0, env.GameKind(), env.IsTestPlay());
  if (env.GameKind() == kGameStory && g_SystemData.m_bStoryMapOnDeath) {
    m_nStep = 0;
    m_nState = kStageMissMenu;
    return;
  }
  if (!SetStage(1, 0)) m_nState = kStageStartBanner;
}

void cStageScene::PlaceNpcChara(cNpcChara& chara) {
  if (chara.m_bDying || chara.m_bOnScreen || chara.m_bActive) chara.UpdateScreenRect();
  if (!chara.m_bDying && chara.m_bOnScreen && !chara.m_Record.m_bTransparent) chara.PlaceOnScreen();
}

void cStageScene::DrawNpcChara(const cNpcChara& chara, int still) const {
  if (chara.m_bDying) {
    chara.DrawDying(&BackBufferSD);
    return;
  }
  if (!chara.m_bOnScreen) return;
  if (!chara.m_Record.m_bTransparent) chara.Draw(&BackBufferSD, still);
  DrawGauges(chara);
  if (!chara.m_Record.m_bTransparent) chara.DrawItemIcon(&BackBufferSD);
}

int cStageScene::AdvanceNpcChara(cNpcChara& chara, int still, bool placed) {
  if (!placed) PlaceNpcChara(chara);
  if (chara.m_bDying) return chara.AdvanceDying(still);
  if (chara.m_bOnScreen) {
    if (chara.m_Record.m_bTransparent) {
      AdvanceHidden(chara, still);
    } else {
      chara.AdvanceDrawn(still);
    }
    chara.AdvanceGauges();
    if (!chara.m_Record.m_bTransparent) chara.AdvanceItemIcon();
  } else if (chara.m_bActive) {
    AdvanceHidden(chara, still);
  }
  return 0;
}

int cStageScene::LoseLife(cSaveData& playState) {
  if (PlayEnvironment().IsTestPlay()) return 1;
  if (Unlimited(playState.m_nLives)) return 1;
  if (playState.m_nLives <= 0) return 0;
  --playState.m_nLives;
  return 1;
}

void cStageScene::ResetPlay() {
  g_PlayState.m_nLives = g_PlayState.m_nStartLives;
  g_PlayState.m_nScore = 0;
  g_PlayState.m_nRunScore = 0;
  g_PlayState.m_nSumTime = g_PlayState.m_nSumClearTime = g_PlayState.m_nSumHP = g_PlayState.m_nSumSP = 0;
  m_ScrollX.m_dPos = m_ScrollY.m_dPos = 0;
  m_nStep = 0;
  m_nBannerTime = m_nBannerTime2 = m_bHoldButtons = m_nTimeLeft = m_bRanked = 0;
  m_Objects.m_Display.clear();
  cPlayEnvironment& env = PlayEnvironment();
  if (env.PlayMode() != kPlayModeReplay) ClearReplayBuffers();
  if (env.IsTestPlay()) g_PlayState.m_nStageNo = 1;
  if (env.RankingOn()) cRankingTable::LoadForStage(g_RankingTable, env.GameKind(), g_PlayState.m_strStageBase.c_str());
}

void cStageScene::EndAsCleared() {
  if (m_bSettingUp) {
    m_bClearPending = 1;
    return;
  }
  OnStageClear();
  m_nState = kStageClear;
  m_nStep = 0;
}

void cStageScene::OnStageClear() {
  PlaySystemSound(kSoundStageClear);
  AddStageTotals();
  m_bRanked = 0;
  m_bRankIn = 0;
  m_vnRankPos.assign(kRankingGenres, -1);
  m_vnRankValue.resize(kRankingGenres);
  cPlayEnvironment& env = PlayEnvironment();
  if (!env.IsTestPlay() && !(env.RankingOn() && IsLastGroupStage(m_nNextStageNo))) return;
  m_vnRankValue = {g_PlayState.m_nRunScore, g_PlayState.m_nSumTime, g_PlayState.m_nSumClearTime,
                   g_PlayState.m_nSumHP, g_PlayState.m_nSumSP};
  if (env.IsLaunchedByEditor()) return;
  // A ranking file that could not be read as the stage started is read again for the places.
  if (g_RankingTable.NeedsReading())
    cRankingTable::LoadForStage(g_RankingTable, env.GameKind(), g_PlayState.m_strStageBase.c_str());
  bool rankIn = false;
  m_vnRankPos = RankPlaces(m_vnRankValue, rankIn);
  m_bRankIn = rankIn ? 1 : 0;
}

void cStageScene::AddStageTotals() {
  cSaveData& ps = g_PlayState;
  const int before = ps.m_nRunScore;
  ps.m_nRunScore += ps.m_nScore;
  const int after = ps.m_nRunScore;
  if (!m_bNoTimeLimit) ps.m_nSumTime += m_nTimeLeft;
  ps.m_nSumClearTime += m_nClearTime;
  if (const cHero* hero = FirstPlayer()) {
    ps.m_nSumHP += hero->m_nHp;
    ps.m_nSumSP += hero->m_nSp;
  }
  const int per = g_SystemData.m_nScorePer1Up;
  if (Unlimited(ps.m_nLives) || !g_SystemData.m_bClear1Up || per == 0) return;
  const int extra = after / per - before / per;
  // Once the lives are at their most, an extra life gives nothing: none is shown or waited for.
  for (int k = 0; k < extra && ps.m_nLives < kMaxLives; ++k) {
    ++ps.m_nLives;
    PlaySystemSound(kSoundClear1Up);
    ShowExtraLife();
    const int shown = m_Objects.m_Display.back().m_nSerial;
    SetPauseLoop(kPauseExtraLife, 0, kExtraLifeFrames, 0);
    RunPauseThread(*this, true);
    for (auto it = m_Objects.m_Display.begin(); it != m_Objects.m_Display.end(); ++it) {
      if (it->m_nSerial == shown) {
        m_Objects.m_Display.erase(it);
        break;
      }
    }
    if (m_bQuit) {
      RequestMainWindowClose();
      return;
    }
    while (!PlayEnvironment().IsActive()) Sleep(1);
  }
}

int cStageScene::FindGroupStageFile(std::string& out, int n) {
  out.clear();
  if (!g_PlayState.m_bStageGroup || m_nNextStageNo == 0) return 0;
  std::string base = g_PlayState.m_strStageBase;
  if (!base.empty() && base.back() == '.') base.pop_back();
  char name[MAX_PATH + 32];
  std::snprintf(name, sizeof name, "%s-%d.%s", base.c_str(), n, "stgq");
  std::string found;
  if (!FindNewestVersionFileStr(found, name, "stgq")) return 0;
  out = found;
  return 1;
}

int cStageScene::IsLastGroupStage(int n) {
  std::string path;
  return FindGroupStageFile(path, n) ? 0 : 1;
}

int cStageScene::TallyResult() {
  cSaveData& ps = g_PlayState;
  cPlayEnvironment& env = PlayEnvironment();
  if (g_Stage.m_bStatusToStock) {
    for (size_t i = 0; i < m_Objects.m_Heroes.size(); ++i) {
      const cHero& hero = m_Objects.m_Heroes[i];
      ps.StoreCarryOver(static_cast<int>(i), hero.m_Record, hero.m_nHp, hero.m_nSp, hero.m_EffectState.m_nEffect,
                        static_cast<char>(hero.m_EffectState.m_nMode), static_cast<char>(hero.m_EffectState.m_bLoop),
                        m_nTimeLeft, ps.m_nLives, AskedStageBgm());
    }
  }
  const int group = ps.m_nStageNo;
  // The next stage of the group started: 1 (the stage scene plays it).
  const auto nextOfGroup = [&]() {
    if (!ps.m_bStageGroup || m_nNextStageNo == 0) return false;
    ps.m_nStageNo = m_nNextStageNo;
    std::string path;
    if (FindGroupStageFile(path, m_nNextStageNo) && StartStageFromFile(path.c_str(), 1, &g_StageSettings)) {
      g_StagePath = path;
      ClearReplayBuffers();
      return true;
    }
    return false;
  };
  switch (env.PlayMode()) {
    case kPlayModeChallenge: {
      if (nextOfGroup()) return kStageSceneId;
      // Progress that could not be read when the challenge began is read again and kept.
      ps.ReadChallengeAgain();
      if (ps.m_nWorldNo >= 1 && static_cast<size_t>(ps.m_nWorldNo - 1) < ps.m_vStageResult.size()) {
        cStageResult& result = ps.m_vStageResult[static_cast<size_t>(ps.m_nWorldNo - 1)];
        result.m_bCleared = 1;
        if (result.m_nBest < ps.m_nRunScore) {
          ps.m_nTotalScore += ps.m_nRunScore - result.m_nBest;
          result.m_nBest = ps.m_nRunScore;
        }
      }
      if (ps.m_nWorldNo >= ps.m_nChallengeOpen) {
        ps.m_nChallengeOpen = ps.m_nWorldNo + 1;
        if (ps.m_nChallengeOpen > g_SystemData.m_nChallengeWorlds) ps.m_nChallengeOpen = g_SystemData.m_nChallengeWorlds;
      }
      // The stage select says so when the progress could not be saved.
      NoteSave(PlayerSave::Challenge, ps.SaveChallenge());
      ps.m_nStageNo = group;
      return kStageSelectSceneId;
    }
    case kPlayModeFree:
      if (!ps.m_bStageGroup || env.IsTestPlay()) return kStageSceneId;
      if (nextOfGroup()) return kStageSceneId;
      ps.m_nStageNo = group;
      return kTitleSceneId;
    case kPlayModeReplay:
      ps.RestoreBackup(1, env.GameKind(), env.IsTestPlay());
      return kStageSceneId;
    case 0:
    case 1: {
      if (nextOfGroup()) return kStageSceneId;
      CheckedAt(ps.m_vnWorldClear, ps.m_nWorldNo) = 1;
      ps.RecordStageScore(ps.m_strStageBase, ps.m_nRunScore);
      const int action = ps.m_lpEventPage ? ps.m_lpEventPage->m_nGameClear : kGameClearNone;
      if (action == kGameClearToTitle) {
        g_MenuCursor.Top()->m_nRow = env.PlayMode();
        return kTitleSceneId;
      }
      ps.m_nStageNo = group;
      if (action == kGameClearSecondRound) ps.StartNextLap();
      return kWorldMapSceneId;
    }
    default:
      return kStageSelectSceneId;
  }
}

void cStageScene::RegisterRanking() {
  if (!PlayEnvironment().RankingOn() || !m_bRankIn || m_bRanked) return;
  const int option = g_GameOption.m_nRankingMode;
  if (option == 1 || option == 3) {
    m_strRankName = g_GameOption.m_strName;
  } else {
    m_strRankName = g_PlayState.m_strName;
    g_bNameEntryDone = 0;
    SendMainRequest(kRequestNameEntry, 0, 0);  // the dialog edits m_strRankName
    while (!g_bNameEntryDone) Sleep(1);
    g_PlayState.m_strName = m_strRankName;
  }
  PlaySystemSound(kSoundRanking);
  // A ranking file that could not be read so far is read again before the result goes in: the
  // places are those in what it holds now. While it still cannot be read nothing is written over
  // it (the save below fails as over a held file, and the table goes back to what was shown).
  const int kind = PlayEnvironment().GameKind();
  if (g_RankingTable.NeedsReading()) {
    cRankingTable::LoadForStage(g_RankingTable, kind, g_PlayState.m_strStageBase.c_str());
    if (!g_RankingTable.NeedsReading()) {
      bool rankIn = false;
      m_vnRankPos = RankPlaces(m_vnRankValue, rankIn);
    }
  }
  const cRankingTable before = g_RankingTable;
  for (int i = 0; i < kRankingGenres; ++i) {
    if (CheckedAt(m_vnRankPos, i) != -1)
      CheckedAt(g_RankingTable.m_vGenres, i).Insert(m_strRankName.c_str(), CheckedAt(m_vnRankValue, i));
  }
  // A registration that cannot be saved is not made: the table shown is what the file holds, and
  // the ranking display says that it was not saved.
  if (!NoteSave(PlayerSave::Ranking,
                cRankingTable::SaveForStage(g_RankingTable, kind, g_PlayState.m_strStageBase.c_str()))) {
    g_RankingTable = before;
  }
  m_bRanked = 1;
  RunNestedLoop(thRanking, RankingDisplayLoop, *this, true);
}
