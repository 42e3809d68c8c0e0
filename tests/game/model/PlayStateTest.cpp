// The play state's operations during play: the stage base, best and total scores, the backup
// of the common variables, the carried-over hero status, laps, the ranking genre shown and the
// run tallies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayStateFixture.h"
#include "game/app/GameObjects.h"

namespace play_state_test {
namespace {

using PlayStateOpsTest = PlayStateTest;

// A hyphen in the file name ends the base and marks a group; without one the base ends at the dot.
// So c03-1.stgq_677 gives "c03." with group 1, and boss.stgq_677 gives "boss." with group 0. A
// group needs no extension, as a-1 shows, while a name with neither hyphen nor dot, an empty path
// and null all give an empty base and group 0.
TEST_F(PlayStateOpsTest, TheStageBaseIsCutAtTheGroupOrTheExtension) {
  const std::string longName = std::string(300, 'x') + "-1.stgq_677";
  const struct {
    const char* path;
    std::string base;
    int32_t group;
  } cases[] = {
      {"data\\stgq\\c03-1.stgq_677", "data\\stgq\\c03.", 1},
      {"data\\stgq\\boss.stgq_677", "data\\stgq\\boss.", 0},
      {"data\\stgq\\w-12.stgq", "data\\stgq\\w.", 1},
      {"stage.stgq_677", "stage.", 0},
      {"a-1", "a.", 1},
      {"", "", 0},
      {nullptr, "", 0},
      {"noext", "", 0},
      {"data\\stgq\\ワールド-1.stgq_677", "data\\stgq\\ワールド.", 1},
      {longName.c_str(), std::string(300, 'x') + ".", 1},  // any length
  };
  for (const auto& c : cases) {
    cSaveData s;
    // Starts from the opposite of the expected flag, so a SetStageFile that left the flag alone
    // would fail in both directions.
    s.m_bStageGroup = 1 - c.group;
    s.SetStageFile(c.path);
    EXPECT_EQ(c.base, s.m_strStageBase) << (c.path ? c.path : "(null)");
    EXPECT_EQ(c.group, s.m_bStageGroup) << (c.path ? c.path : "(null)");
  }
}

// The total moves by the gain over the old best and is not summed anew, so the 10 it starts with
// stays in it. For "a.", 100 makes 110, 80 changes nothing, and 150 adds only the 50 above the old
// best, which makes 160.
TEST_F(PlayStateOpsTest, BestScoresRiseOnlyAndTheTotalFollowsThem) {
  cSaveData s;
  s.m_nTotalScore = 10;
  const struct {
    const char* stage;
    int score;
    int32_t best, total;
  } steps[] = {{"a.", 100, 100, 110}, {"a.", 80, 100, 110}, {"a.", 150, 150, 160}, {"A.", 5, 5, 165}, {"b.", 0, 0, 165}};
  for (const auto& step : steps) {
    s.RecordStageScore(step.stage, step.score);
    EXPECT_EQ(step.best, s.GetStageScore(step.stage)) << step.stage << " " << step.score;
    EXPECT_EQ(step.total, s.m_nTotalScore) << step.stage << " " << step.score;
  }
  // The entries are "a.", "A." and "b.": upper and lower case are different stages, and a first
  // score of 0 still makes an entry. A stage without an entry reads as 0.
  EXPECT_EQ(3u, s.m_vStageScore.size());
  EXPECT_EQ(0, s.GetStageScore("c."));
}

// In story and challenge a world's number wins over the stage: world 2, stage 3 shows 2. Story
// world 0 has no number to show, so its stage number 2 is used. Free play goes by the stage alone:
// world 1, stage 2 shows 2.
TEST_F(PlayStateOpsTest, TheStartBannerNumbersTheWorldInStoryAndChallengeAndTheGroupsStageInFreePlay) {
  const struct {
    int kind;
    int32_t world, stage;
    int number;
  } cases[] = {
      {kGameStory, 2, 1, 2},      // world 2's stage file
      {kGameStory, 2, 3, 2},      // the third stage of world 2's group
      {kGameStory, 0, 2, 2},      // a world without a number
      {kGameChallenge, 3, 1, 3},  // challenge world 3
      {kGameFree, 1, 1, 1},
      {kGameFree, 1, 2, 2},       // the second stage of a freely played group
  };
  for (const auto& c : cases) {
    cSaveData s;
    s.m_nWorldNo = c.world;
    s.m_nStageNo = c.stage;
    EXPECT_EQ(c.number, s.StageBannerNumber(c.kind)) << c.kind << " " << c.world << " " << c.stage;
  }
}

// A placed world event whose pages start the given stages (type of each page: world, unless
// the path begins with '!', which makes it a road).
cEdWorldEvent Event(int x, const std::vector<std::string>& stages) {
  cEdWorldEvent event;
  event.m_nX = x;
  // Cleared so that the pages are exactly the given stages, whatever a new event starts with.
  event.m_vPages.clear();
  for (const std::string& stage : stages) {
    cEdWorldEventPage page;
    const bool road = !stage.empty() && stage[0] == '!';
    page.m_nType = road ? kWorldEventRoad : kWorldEventWorld;
    page.m_strStage = road ? stage.substr(1) : stage;
    event.m_vPages.push_back(page);
  }
  return event;
}

// HasStage expects a base as SetStageFile cuts it, not a file name: the page w01-1.stgq_677 is
// found as "w01." but not as "w01-1.". A stage named only by a road page is not found.
TEST_F(PlayStateOpsTest, TheTotalCountsOnlyStagesTheWorldMapStillNames) {
  g_WorldMap.m_vEvents = {Event(1, {"data\\stgq\\w01-1.stgq_677", "data\\stgq\\boss.stgq_677"}),
                          Event(2, {"data\\stgq\\w02.stgq"}), Event(3, {"!data\\stgq\\road.stgq_677"})};
  const struct {
    const char* base;
    bool named;
  } names[] = {{"data\\stgq\\w01.", true},   {"data\\stgq\\boss.", true}, {"data\\stgq\\w02.", true},
               {"data\\stgq\\road.", false}, {"data\\stgq\\w01-1.", false}, {"data\\stgq\\boss.stgq.", false}};
  for (const auto& n : names) EXPECT_EQ(n.named, g_WorldMap.HasStage(n.base)) << n.base;

  cSaveData s;
  s.RecordStageScore("data\\stgq\\w01.", 100);
  s.RecordStageScore("data\\stgq\\w02.", 20);
  s.RecordStageScore("data\\stgq\\road.", 3);
  // The 3 points of the road stage stay out: 100 + 20 = 120.
  s.RecomputeTotalScore();
  EXPECT_EQ(120, s.m_nTotalScore);
  // Deleting the event takes the 20 points of w02 out of the total at the next recompute, but the
  // score entry itself stays and can still be read.
  g_WorldMap.m_vEvents.erase(g_WorldMap.m_vEvents.begin() + 1);  // the event of w02 is deleted
  s.RecomputeTotalScore();
  EXPECT_EQ(100, s.m_nTotalScore);
  EXPECT_EQ(3u, s.m_vStageScore.size());
  EXPECT_EQ(20, s.GetStageScore("data\\stgq\\w02."));
}

// A full restore brings back variables and lives whatever the flags. Otherwise the lives stay as
// they are, and one flag decides about the variables: the one of the game kind or, in test play,
// the test flag alone. So free play under test with the free flag 1 and the test flag 0 keeps the
// changed value. A replay gets its variables back even with all four flags at 0.
TEST_F(PlayStateOpsTest, ABackupIsRestoredWholeOrAsTheModeAsks) {
  const struct {
    int full;
    int kind;
    int testPlay;
    int32_t storyFlag, challengeFlag, freeFlag, testFlag;
    bool varsBack, livesBack;
  } cases[] = {
      {1, kGameStory, 0, 0, 0, 0, 0, true, true},       {0, kGameStory, 0, 1, 0, 0, 0, true, false},
      {0, kGameStory, 0, 0, 1, 1, 1, false, false},     {0, kGameChallenge, 0, 0, 0, 0, 0, false, false},
      {0, kGameChallenge, 0, 0, 1, 0, 0, true, false},  {0, kGameFree, 0, 0, 0, 1, 0, true, false},
      {0, kGameFree, 0, 1, 1, 0, 1, false, false},      {0, kGameReplay, 0, 0, 0, 0, 0, true, false},
      {0, kGameFree, 1, 1, 1, 1, 0, false, false},      {0, kGameStory, 1, 0, 0, 0, 1, true, false},
  };
  for (const auto& c : cases) {
    // All four flags are written for every row, because g_SystemData keeps its values from one row
    // to the next.
    g_SystemData.m_bStoryResetVars = c.storyFlag;
    g_SystemData.m_bChallengeResetVars = c.challengeFlag;
    g_SystemData.m_bFreeResetVars = c.freeFlag;
    g_SystemData.m_bTestResetVars = c.testFlag;
    cSaveData s;
    s.m_vnCommonVar[5] = 1;
    s.m_nLives = 3;
    s.m_nRunScore = 400;
    s.BackupVariables();
    s.m_vnCommonVar[5] = 2;
    s.m_nLives = 2;
    s.m_nRunScore = 650;
    // This gives the row's index only because c is a reference into the table; with a copy the
    // subtraction would be meaningless.
    const int trace = static_cast<int>(&c - cases);
    // The run score is the part that does not depend on mode or flags: it returns to 400 in every
    // row and is also the result of the call.
    EXPECT_EQ(400, s.RestoreBackup(c.full, c.kind, c.testPlay)) << trace;
    EXPECT_EQ(400, s.m_nRunScore) << trace;
    EXPECT_EQ(c.varsBack ? 1 : 2, s.m_vnCommonVar[5]) << trace;
    EXPECT_EQ(c.livesBack ? 3 : 2, s.m_nLives) << trace;
    EXPECT_EQ(static_cast<size_t>(kCommonVars), s.m_vnCommonVar.size());
  }
}

// A hero whose carried values differ from the defaults of a character record.
cEdChara Hero() {
  // The start-effect fields are left alone here, since StoreCarryOver takes them as arguments of
  // their own.
  cEdChara c;
  c.m_cGraphicSource = 2;
  c.m_sGraphic = 40;
  c.m_sGraphicShift = 3;
  c.m_sAnimeSet = 4;
  c.m_cZ = 6;
  c.m_bTransparent = 1;
  c.m_cFixedFacing = 1;
  c.m_cFlying = 2;
  c.m_cInvincible = 1;
  c.m_cGiant = 3;
  c.m_bAutoScrollSync = 1;
  c.m_cSight = 2;
  c.m_cSightRange = 9;
  c.m_nHP = 77;
  c.m_nSP = 66;
  c.m_cBodyHitRange = 2;
  c.m_nBodyPower = 12;
  c.m_cBodyImpact = 5;
  c.m_nDefence = 8;
  c.m_cImpactResist = 4;
  c.m_sInertiaStop = 11;
  c.m_vFlow.resize(2);
  return c;
}

TEST_F(PlayStateOpsTest, EveryEnabledItemIsCarriedIntoItsTarget) {
  g_SystemData.m_bbStock.assign(kCarryItems, 1);
  cSaveData s;
  // After the hero come current HP 55 and SP 44, start effect 7 with run 2 and loop 1, time 321,
  // lives 4 and BGM 9. The current HP is separate from the record's m_nHP of 77, which is carried
  // as the maximum.
  s.StoreCarryOver(0, Hero(), 55, 44, 7, 2, 1, 321, 4, 9);
  EXPECT_EQ(1, s.m_bCarryOver);
  EXPECT_EQ(std::vector<int32_t>(kCarryItems, 1), s.m_vnCarryHeld);
  // Set to something other than the stored 4, so that the check below shows the lives were really
  // written back.
  s.m_nLives = 1;

  cEdChara next;  // the next stage's own hero
  cEdStage stage;
  stage.m_nTimeLimit = 100;
  stage.m_nBgm = 2;
  s.RestoreCarryOver(0, next, stage);
  const cEdChara hero = Hero();
  EXPECT_EQ(hero.m_cGraphicSource, next.m_cGraphicSource);
  EXPECT_EQ(40, next.m_sGraphic);
  EXPECT_EQ(3, next.m_sGraphicShift);
  EXPECT_EQ(4, next.m_sAnimeSet);
  EXPECT_EQ(6, next.m_cZ);
  EXPECT_EQ(1, next.m_bTransparent);
  EXPECT_EQ(7, next.m_sStartEffect);
  EXPECT_EQ(2, next.m_cStartEffectRun);
  EXPECT_EQ(1, next.m_bStartEffectLoop);
  EXPECT_EQ(1, next.m_cFixedFacing);
  EXPECT_EQ(2, next.m_cFlying);
  EXPECT_EQ(1, next.m_cInvincible);
  EXPECT_EQ(3, next.m_cGiant);
  EXPECT_EQ(1, next.m_bAutoScrollSync);
  EXPECT_EQ(2, next.m_cSight);
  EXPECT_EQ(9, next.m_cSightRange);
  EXPECT_EQ(77, next.m_nHP);
  EXPECT_EQ(66, next.m_nSP);
  EXPECT_EQ(2, next.m_cBodyHitRange);
  EXPECT_EQ(12, next.m_nBodyPower);
  EXPECT_EQ(5, next.m_cBodyImpact);
  EXPECT_EQ(8, next.m_nDefence);
  EXPECT_EQ(4, next.m_cImpactResist);
  EXPECT_EQ(11, next.m_sInertiaStop);
  EXPECT_EQ(2u, next.m_vFlow.size());
  EXPECT_EQ(321, stage.m_nTimeLimit);
  EXPECT_EQ(9, stage.m_nBgm);
  EXPECT_EQ(4, s.m_nLives);

  // Current HP and SP have no place in the character record or the stage, so a second call hands
  // them back through its reference arguments.
  int hp = 10, sp = 20;
  s.RestoreCarryOverExtras(0, hp, sp);
  EXPECT_EQ(55, hp);
  EXPECT_EQ(44, sp);
}

// An item has to pass three gates: its m_bbStock flag at the store, which is noted in
// m_vnCarryHeld; a miss, which drops it if its m_bbStockReset flag is set; and the m_bbStock flag
// again at the restore. Failing one of them leaves the target with the value it had.
TEST_F(PlayStateOpsTest, OnlyItemsBothEnabledAndHeldComeBack) {
  // enabled at the store, enabled at the restore, a miss in between that resets the item.
  const struct {
    int item;
    bool storeEnabled, restoreEnabled, resetOnMiss;
    bool restored;
  } cases[] = {
      {kStockMaxHp, true, true, false, true},    {kStockMaxHp, true, true, true, false},
      {kStockMaxHp, false, true, false, false},  {kStockMaxHp, true, false, false, false},
      {kStockHp, true, true, false, true},       {kStockHp, true, true, true, false},
      {kStockSp, false, true, false, false},     {kStockLives, true, true, true, false},
      {kStockTime, true, true, false, true},     {kStockBgm, true, false, false, false},
  };
  for (const auto& c : cases) {
    const int trace = static_cast<int>(&c - cases);
    // All other items are off, so only the row's own item may reach its target.
    g_SystemData.m_bbStock.assign(kCarryItems, 0);
    g_SystemData.m_bbStockReset.assign(kCarryItems, 0);
    g_SystemData.m_bbStock[static_cast<size_t>(c.item)] = c.storeEnabled;
    cSaveData s;
    s.StoreCarryOver(0, Hero(), 55, 44, 0, 0, 0, 321, 4, 9);
    EXPECT_EQ(c.storeEnabled ? 1 : 0, s.m_vnCarryHeld[static_cast<size_t>(c.item)]) << trace;
    g_SystemData.m_bbStockReset[static_cast<size_t>(c.item)] = c.resetOnMiss;
    // Called in every row, also where no reset flag is set: a miss alone must not lose a held
    // item.
    s.ClearCarryOverOnMiss();
    // Changed only after the store, so the two moments can differ: maximum HP stored while enabled
    // but restored while disabled leaves m_nHP at 10.
    g_SystemData.m_bbStock[static_cast<size_t>(c.item)] = c.restoreEnabled;

    cEdChara next;
    next.m_nHP = 10;
    cEdStage stage;
    stage.m_nTimeLimit = 100;
    stage.m_nBgm = 2;
    s.m_nLives = 1;
    int hp = 10, sp = 20;
    s.RestoreCarryOver(0, next, stage);
    s.RestoreCarryOverExtras(0, hp, sp);
    // Built after both restore calls because it copies the values as they are at this point.
    const struct {
      int item;
      int value, kept, carried;
    } targets[] = {{kStockMaxHp, next.m_nHP, 10, 77}, {kStockHp, hp, 10, 55},       {kStockSp, sp, 20, 44},
                   {kStockLives, s.m_nLives, 1, 4},  {kStockTime, stage.m_nTimeLimit, 100, 321},
                   {kStockBgm, stage.m_nBgm, 2, 9}};
    // Every target is checked in every row, so an item landing in the wrong place fails too. In
    // the first time row, the limit becomes 321 while maximum HP, HP, SP, lives and BGM stay at
    // 10, 10, 20, 1 and 2.
    for (const auto& t : targets) {
      const bool carried = t.item == c.item && c.restored;
      EXPECT_EQ(carried ? t.carried : t.kept, t.value) << trace << " item " << t.item;
    }
  }
}

TEST_F(PlayStateOpsTest, NothingIsRestoredBeforeAStoreAndGraphicZeroComesBackAsOne) {
  g_SystemData.m_bbStock.assign(kCarryItems, 1);
  cSaveData s;
  // Held flags alone are not enough: with no store done, both restore calls leave hero, stage, HP
  // and SP as they were.
  s.m_vnCarryHeld.assign(kCarryItems, 1);  // as from an old file, but nothing stored yet
  cEdChara next = Hero();
  cEdStage stage;
  stage.m_nTimeLimit = 100;
  int hp = 10, sp = 20;
  s.RestoreCarryOver(0, next, stage);
  s.RestoreCarryOverExtras(0, hp, sp);
  EXPECT_EQ(40, next.m_sGraphic);
  EXPECT_EQ(100, stage.m_nTimeLimit);
  EXPECT_EQ(10, hp);

  cEdChara blank = Hero();
  blank.m_sGraphic = 0;
  s.StoreCarryOver(0, blank, 1, 1, 0, 0, 0, 1, 1, 1);
  // The store keeps the 0 as it is; it turns into 1 only on the way back into the hero.
  EXPECT_EQ(0, s.m_vStatus[0].m_Chara.m_sGraphic);
  s.RestoreCarryOver(0, next, stage);
  EXPECT_EQ(1, next.m_sGraphic);
  EXPECT_EQ(3, next.m_sGraphicShift);
}

// Steps count enabled genres only. With 1 and 3 enabled, one step from 3 wraps to 1, and two steps
// from 1 pass 3 and end on 1 again. Zero steps keep an enabled genre but move a disabled one up to
// the next enabled, so 4 becomes 1. With no genre enabled, or an empty list, the value stays. A
// start outside the list, such as 7 or -3, still ends on an enabled genre.
TEST_F(PlayStateOpsTest, TheRankingGenreStepsOverDisabledGenresAndWraps) {
  const std::vector<uint8_t> alternate = {0, 1, 0, 1, 0};
  const struct {
    std::vector<uint8_t> flags;
    int32_t from;
    int steps;
    int32_t to;
  } cases[] = {
      {alternate, 1, 1, 3},          {alternate, 3, 1, 1},       {alternate, 1, 2, 1},
      {alternate, 1, -1, 3},         {alternate, 3, -1, 1},      {alternate, 0, 0, 1},
      {alternate, 3, 0, 3},          {alternate, 4, 0, 1},       {{0, 0, 0, 0, 0}, 2, 1, 2},
      {{0, 0, 0, 0, 0}, 2, 0, 2},    {{}, 2, -1, 2},             {{1, 1, 1, 1, 1}, 4, 1, 0},
      {{1, 1, 1, 1, 1}, 0, -1, 4},   {{0, 0, 1}, 0, 1, 2},        {{0, 0, 1}, 2, 1, 2},
      {{1, 0, 0, 0, 0}, 7, 0, 0},    {{0, 0, 0, 0, 1}, -3, 1, 4},
  };
  for (const auto& c : cases) {
    const int trace = static_cast<int>(&c - cases);
    // The flags are kept per game kind, so the kind set here has to be the one passed to
    // StepRankingGenre.
    g_SystemData.m_vRanking[kGameChallenge].m_bbGenres = c.flags;
    cSaveData s;
    s.m_nRankingGenre = c.from;
    s.StepRankingGenre(kGameChallenge, c.steps);
    EXPECT_EQ(c.to, s.m_nRankingGenre) << trace;
  }
}

TEST_F(PlayStateOpsTest, ANewLapClearsEveryWorldAndRunTalliesStartAtZero) {
  cSaveData s;
  s.m_nLap = 1;
  // Needs at least 1000 entries in m_vnWorldClear; the marks are spread out so that clearing only
  // part of the list would show.
  s.m_vnWorldClear[0] = s.m_vnWorldClear[5] = s.m_vnWorldClear[999] = 1;
  s.m_nMapX = 3;
  s.m_nMapY = 4;
  s.StartNextLap();
  EXPECT_EQ(2, s.m_nLap);
  EXPECT_EQ(std::vector<int32_t>(kWorldNumbers, 0), s.m_vnWorldClear);
  // A new lap also sends the player back to the world map's start cell.
  EXPECT_EQ(g_WorldMap.m_nStartX, s.m_nMapX);
  EXPECT_EQ(g_WorldMap.m_nStartY, s.m_nMapY);

  s.m_nRunScore = s.m_nSumTime = s.m_nSumClearTime = s.m_nSumHP = s.m_nSumSP = 9;
  // These two are not run tallies and have to come through ClearStageCounters unchanged, while the
  // five set to 9 above go to 0.
  s.m_nScore = s.m_nTotalScore = 5;
  s.ClearStageCounters();
  EXPECT_EQ(0, s.m_nRunScore + s.m_nSumTime + s.m_nSumClearTime + s.m_nSumHP + s.m_nSumSP);
  EXPECT_EQ(5, s.m_nScore);
  EXPECT_EQ(5, s.m_nTotalScore);
}

}  // namespace
}  // namespace play_state_test
