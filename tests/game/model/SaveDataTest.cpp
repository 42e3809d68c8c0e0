// The play state's record and its files: the byte image written at the current version, files
// of older versions and their upgrades, the consistency pass, the new-game reset, the story save
// slots and the challenge progress with their lives rules, and damaged or unwritable files.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "PlayStateFixture.h"
#include "StageFixture.h"
#include "TestSupport.h"
#include "game/app/GameObjects.h"
#include "model/ProjectPaths.h"

namespace play_state_test {
namespace {

using SaveDataTest = PlayStateTest;

// A populated play state whose values all differ from the reset ones and from each other (a
// field read into another's place shows).
cSaveData Populated() {
  // The assignments below index straight into the held flags, the status, the world and the
  // variable lists. They rely on a newly constructed state having these at full length already.
  cSaveData s;
  // The two with a small range first: as many challenge worlds open as the tests have, the last
  // ranking genre.
  s.m_nChallengeOpen = 2;
  s.m_nRankingGenre = 4;
  // The fields get 5, 6, 7 and so on in the order of this list, which makes the map cell 6, 7, the
  // initial lives 11 and the save slot 27. The slot test expects the 11 as a literal, and the cell
  // and slot must stay inside their allowed ranges, so a field added in the middle shifts values
  // that matter.
  int32_t* const scalars[] = {&s.m_bCarryOver,  &s.m_nMapX,     &s.m_nMapY,        &s.m_nLap,     &s.m_nWorldNo,
                              &s.m_nStageNo,    &s.m_nStartLives, &s.m_nLives,     &s.m_nScore,   &s.m_nRunScore,
                              &s.m_nTotalScore, &s.m_nSumTime,  &s.m_nSumClearTime, &s.m_nSumHP,   &s.m_nSumSP,
                              &s.m_bStageGroup, &s.m_nBgm,      &s.m_bBgmLoop,     &s.m_nMapDir,  &s.m_bMissReturn,
                              &s.m_nPrevMapX,   &s.m_nPrevMapY, &s.m_nSaveSlot,    &s.m_bAutoSave, &s.m_bShowRanking};
  int32_t value = 5;
  for (int32_t* p : scalars) *p = value++;
  s.m_strStageBase = "data\\stgq\\c03.";
  s.m_strName = "たろう";
  // The order is that of SYSTEMTIME: year, month, weekday, day, then the time. This is Monday, 14
  // December 2026, 15:16:17.018, and it has to be a real date because a load refuses others.
  s.m_stSaveTime = {2026, 12, 1, 14, 15, 16, 17, 18};
  // Every third item is held, so the list is neither all 0 nor all 1 and differs from both the
  // reset and the upgraded one.
  for (int i = 0; i < kCarryItems; i += 3) s.m_vnCarryHeld[static_cast<size_t>(i)] = 1;
  s.m_vStatus[0].m_nHP = 31;
  s.m_vStatus[0].m_nSP = 32;
  s.m_vStatus[0].m_nTime = 33;
  s.m_vStatus[0].m_nLivesStock = 34;
  s.m_vStatus[0].m_nBgmStock = 35;
  s.m_vStatus[0].m_Chara.m_sGraphic = 12;
  s.m_vStatus[0].m_Chara.m_nBodyPower = 7;
  // The second score has an empty stage name, so the file also covers an empty string inside a
  // list.
  s.m_vStageScore = {cStageScore("data\\stgq\\a.", 500), cStageScore("", 0)};
  // Two results match the two challenge worlds that the tests set. Validate sizes this list to the
  // number of worlds, so another length would not survive it.
  s.m_vStageResult.resize(2);
  s.m_vStageResult[1].m_bCleared = 1;
  s.m_vStageResult[1].m_nBest = 900;
  s.m_vnWorldClear[7] = 1;
  // The last world number; together with the first and last common variable below, it shows a list
  // that is cut short or shifted by one.
  s.m_vnWorldClear[999] = 1;
  s.m_vnCommonVar[0] = -5;
  s.m_vnCommonVar[255] = 123456;
  return s;
}

// The file of a populated play state, field by field in the save file's layout.
SaveFileLayout PopulatedLayout(const cSaveData& s) {
  SaveFileLayout layout;
  // The order is that of the file, not of the list in Populated. The fourth value is a constant 0
  // taken from no field. Position 23 is the number of open challenge worlds and position 24 the
  // save slot, counted from 0.
  layout.scalars = {s.m_bCarryOver, s.m_nMapX,        s.m_nMapY,         0,           s.m_nLap,          s.m_nWorldNo,
                  s.m_nStageNo,   s.m_nStartLives,  s.m_nLives,        s.m_nScore,  s.m_nRunScore,     s.m_nTotalScore,
                  s.m_nSumTime,   s.m_nSumClearTime, s.m_nSumHP,       s.m_nSumSP,  s.m_bStageGroup,   s.m_nBgm,
                  s.m_bBgmLoop,   s.m_nMapDir,      s.m_bMissReturn,   s.m_nPrevMapX, s.m_nPrevMapY,   s.m_nChallengeOpen,
                  s.m_nSaveSlot,  s.m_bAutoSave,    s.m_bShowRanking,  s.m_nRankingGenre};
  layout.base = s.m_strStageBase;
  layout.name = s.m_strName;
  layout.time = s.m_stSaveTime;
  layout.held = s.m_vnCarryHeld;
  const cSaveStatus& status = s.m_vStatus[0];
  // A saved state has exactly one status; a second one in the list makes the file damaged.
  layout.statuses = {StatusBody(status)};
  for (const cStageScore& score : s.m_vStageScore) layout.scores.push_back({score.m_strStage, score.m_nBest});
  for (const cStageResult& result : s.m_vStageResult) layout.results.push_back({result.m_bCleared, result.m_nBest});
  layout.worlds = s.m_vnWorldClear;
  layout.vars = s.m_vnCommonVar;
  return layout;
}

TEST_F(SaveDataTest, APopulatedRecordIsWrittenInItsLayoutAndReadBackEqual) {
  g_SystemData.m_nChallengeWorlds = 2;
  cSaveData state = Populated();
  cEdWorldEventPage page;
  // The page pointer is set although it has no place in the file layout, so the byte comparison
  // shows that it leaves no trace there.
  state.m_lpEventPage = &page;
  const std::string path = "state.dat";
  ASSERT_EQ(1, state.Save(path));
  const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  // The expected bytes are built by the test's own layout code and not by Save, so an error made
  // alike in Save and Load would still show.
  EXPECT_TRUE(stage_test::SameBytes(SaveFile(PopulatedLayout(state)).Data(), bytes));
  // The counts of the scalar and string blocks, and an empty stage base as four bytes.
  ASSERT_GT(bytes.size(), 124u);
  // The version takes bytes 0 to 3 and the scalar count starts at byte 4. The 28 scalars fill
  // bytes 8 to 119, which puts the string count at 120 and the first string, the stage base, at
  // 124.
  EXPECT_EQ(28u, bytes[4]);
  EXPECT_EQ(2u, bytes[120]);

  cSaveData read;
  // Set before the load, because the null expected afterwards would otherwise prove nothing.
  read.m_lpEventPage = &page;
  ASSERT_EQ(1, read.Load(path));
  EXPECT_EQ(nullptr, read.m_lpEventPage);  // never taken from a file
  // The saved state still points to its page while the loaded one does not, so the pointer is
  // cleared before the two are compared.
  state.m_lpEventPage = nullptr;
  ExpectSameState(state, read);

  state.m_strStageBase.clear();
  ASSERT_EQ(1, state.Save(path));
  const std::vector<uint8_t> empty = test::ReadFileBytes(path);
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), std::vector<uint8_t>(empty.begin() + 124, empty.begin() + 128));
}

TEST_F(SaveDataTest, OlderFilesCarryFewerScalarsAndAreUpgraded) {
  g_SystemData.m_nChallengeWorlds = 2;
  const cSaveData stored = Populated();
  // Each version stands for one stage of the format: how many scalars its files have, and whether
  // they hold the held flags.
  const struct {
    int version;
    int scalars;
    bool heldStored;
  } cases[] = {{165, 20, false}, {168, 21, false}, {190, 25, false}, {193, 27, false}, {500, 28, false}, {501, 28, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    SaveFileLayout layout = PopulatedLayout(stored);
    layout.version = c.version;
    layout.statuses.clear();  // a character record of that version has a layout of its own
    ASSERT_TRUE(test::WriteFileBytes("old.dat", SaveFile(layout).Data()));
    const std::vector<uint8_t> bytes = test::ReadFileBytes("old.dat");
    // Checks the test file itself: the layout code has to cut the scalars to the number that this
    // version had.
    EXPECT_EQ(static_cast<uint8_t>(c.scalars), bytes[4]);

    cSaveData read = Populated();  // every field the file lacks starts non-zero
    // Starts at all 0, so the flags seen after the load come from the file or from the upgrade,
    // which sets every item to held for versions before 501.
    read.m_vnCarryHeld.assign(kCarryItems, 0);
    ASSERT_EQ(1, read.Load("old.dat"));
    EXPECT_EQ(stored.m_nLap, read.m_nLap);
    EXPECT_EQ(stored.m_nRankingGenre, read.m_nRankingGenre);
    EXPECT_EQ(stored.m_strName, read.m_strName);
    // Background music loops in files older than 166, so this field is filled with 1; the other
    // scalars an old file lacks become 0. The version 190 file, for example, keeps m_bMissReturn
    // at 24 but gets 0 for both previous map coordinates.
    EXPECT_EQ(c.version < 166 ? 1 : stored.m_bBgmLoop, read.m_bBgmLoop);
    EXPECT_EQ(c.version < 169 ? 0 : stored.m_bAutoSave, read.m_bAutoSave);
    EXPECT_EQ(c.version < 182 ? 0 : stored.m_nSumHP, read.m_nSumHP);
    EXPECT_EQ(c.version < 182 ? 0 : stored.m_nSumSP, read.m_nSumSP);
    EXPECT_EQ(c.version < 190 ? 0 : stored.m_bMissReturn, read.m_bMissReturn);
    EXPECT_EQ(c.version < 191 ? 0 : stored.m_nPrevMapX, read.m_nPrevMapX);
    EXPECT_EQ(c.version < 191 ? 0 : stored.m_nPrevMapY, read.m_nPrevMapY);
    EXPECT_EQ(c.version < 194 ? 0 : stored.m_nMapDir, read.m_nMapDir);
    EXPECT_EQ(c.heldStored ? stored.m_vnCarryHeld : std::vector<int32_t>(kCarryItems, 1), read.m_vnCarryHeld);
    EXPECT_EQ(stored.m_vnCommonVar, read.m_vnCommonVar);
    // The file was written without a status, and the load still has to leave one, since other code
    // here indexes the first.
    EXPECT_EQ(1u, read.m_vStatus.size());
  }
}

TEST_F(SaveDataTest, ValidationKeepsTheMapCellAndTheChallengeListsInsideTheProject) {
  // The map has 20 by 15 cells. A coordinate outside it is not moved to the nearest edge but set
  // to 9 for x or 7 for y, and each axis on its own: 20, 3 becomes 9, 3.
  const struct {
    int32_t x, y;
    int32_t ex, ey;
  } cells[] = {{19, 14, 19, 14}, {20, 3, 9, 3}, {3, 15, 3, 7}, {25, 40, 9, 7}, {-1, 2, 9, 2}};
  for (const auto& c : cells) {
    cSaveData s;
    s.m_nMapX = c.x;
    s.m_nMapY = c.y;
    s.Validate();
    EXPECT_EQ(c.ex, s.m_nMapX) << c.x;
    EXPECT_EQ(c.ey, s.m_nMapY) << c.y;
  }

  // The result list takes the length of the world count, cut or filled with zeros, and the open
  // count is limited to it. With 2 worlds, 5 results and 5 open, two results stay and 2 are open.
  const struct {
    int worlds;
    size_t results;
    int32_t open;
    int32_t eopen;
  } lists[] = {{3, 1, 1, 1}, {3, 5, 3, 3}, {2, 5, 5, 2}, {4, 0, 4, 4}};
  for (const auto& c : lists) {
    g_SystemData.m_nChallengeWorlds = c.worlds;
    cSaveData s;
    s.m_vStageResult.resize(c.results);
    // The 7 marks results that were there before, so entries added by Validate can be told from
    // them by their 0.
    for (cStageResult& r : s.m_vStageResult) r.m_nBest = 7;
    s.m_nChallengeOpen = c.open;
    s.Validate();
    ASSERT_EQ(static_cast<size_t>(c.worlds), s.m_vStageResult.size());
    for (size_t i = 0; i < s.m_vStageResult.size(); ++i) EXPECT_EQ(i < c.results ? 7 : 0, s.m_vStageResult[i].m_nBest);
    EXPECT_EQ(c.eopen, s.m_nChallengeOpen);
  }
}

TEST_F(SaveDataTest, AResetStartsANewGameAndKeepsTheBackupsAndTheSaveTime) {
  g_SystemData.m_nChallengeWorlds = 2;
  cSaveData s = Populated();
  cEdWorldEventPage page;
  s.m_lpEventPage = &page;
  // The backups get values that differ from a new state's, so that keeping them can be told from
  // resetting them.
  s.m_vnCommonVarBackup = {1, 2};
  s.m_nLivesBackup = 3;
  s.m_nRunScoreBackup = 4;
  s.Reset();
  EXPECT_EQ(0, s.m_nLap);
  EXPECT_EQ(0, s.m_nTotalScore);
  EXPECT_EQ(0, s.m_bCarryOver);
  EXPECT_EQ(nullptr, s.m_lpEventPage);
  EXPECT_EQ("", s.m_strStageBase);
  EXPECT_EQ(std::vector<int32_t>(kCarryItems, 0), s.m_vnCarryHeld);
  ASSERT_EQ(1u, s.m_vStatus.size());
  EXPECT_EQ(0, s.m_vStatus[0].m_nHP);
  EXPECT_EQ(0, s.m_vStatus[0].m_Chara.m_sGraphic);
  ASSERT_EQ(1000u, s.m_vnWorldClear.size());
  // World 0 counts as cleared from the start of a game. World 7, which Populated had marked, must
  // be back at 0.
  EXPECT_EQ(1, s.m_vnWorldClear[0]);
  EXPECT_EQ(0, s.m_vnWorldClear[7]);
  EXPECT_EQ(std::vector<int32_t>(kCommonVars, 0), s.m_vnCommonVar);
  EXPECT_TRUE(s.m_vStageScore.empty() && s.m_vStageResult.empty());
  // Not all fields reset to 0: one challenge world is open, -1 means that no slot has been used
  // yet, and the name is a default one.
  EXPECT_EQ(1, s.m_nChallengeOpen);
  EXPECT_EQ(-1, s.m_nSaveSlot);
  EXPECT_EQ("aaa", s.m_strName);
  EXPECT_EQ((std::vector<int32_t>{1, 2}), s.m_vnCommonVarBackup);
  EXPECT_EQ(3, s.m_nLivesBackup);
  EXPECT_EQ(4, s.m_nRunScoreBackup);
  EXPECT_EQ(2026, s.m_stSaveTime.wYear);
}

TEST_F(SaveDataTest, SlotsAreNumberedFromOne) {
  char path[MAX_PATH];
  // Code counts slots from 0 and the file name from 1, so slot 0 is Story01 and slot 98, the last
  // one allowed, is Story99.
  BuildStoryPath(path, 0);
  EXPECT_STREQ("user_data\\story\\Story01.dat", path);
  BuildStoryPath(path, 98);
  EXPECT_STREQ("user_data\\story\\Story99.dat", path);
}

TEST_F(SaveDataTest, ASaveToASlotMarksItInTheSlotListAndLoadsBackWithTheStoryLivesRule) {
  g_SystemData.m_nChallengeWorlds = 2;
  g_PlayState = Populated();
  g_PlayState.m_nSaveSlot = 4;
  ASSERT_EQ(1, g_PlayState.SaveSlot(4));
  EXPECT_EQ(1, g_SaveSlotList[4].m_bValid);
  EXPECT_EQ(g_PlayState.m_stSaveTime.wYear, g_SaveSlotList[4].m_stTime.wYear);
  EXPECT_EQ(g_PlayState.m_stSaveTime.wMilliseconds, g_SaveSlotList[4].m_stTime.wMilliseconds);
  // The neighbouring slot stays unmarked, which would show an index mixed up with the slot's
  // number in the file name.
  EXPECT_EQ(0, g_SaveSlotList[3].m_bValid);
  // Copied after the save, so that it includes whatever SaveSlot itself set in the play state.
  const cSaveData saved = g_PlayState;

  // Limited story lives keep the saved lives; unlimited ones make both 999999; a save made with
  // unlimited lives starts with the initial lives when the story's lives became limited.
  const struct {
    int32_t unlimited;
    int32_t savedLives;
    int32_t start, lives;
  } cases[] = {{0, 8, 11, 8}, {1, 8, kUnlimitedLives, kUnlimitedLives}, {0, kUnlimitedLives, 11, 3}};
  // The state is saved again for each case, because the lives under test have to pass through the
  // file. The settings change after the save, as when a story's rules changed in between. In the
  // last case the initial lives stay 11 and the lives become the 3 of the settings.
  for (const auto& c : cases) {
    g_PlayState = saved;
    g_PlayState.m_nLives = c.savedLives;
    ASSERT_EQ(1, g_PlayState.SaveSlot(4));
    g_SystemData.m_nnUnlimitedLives[kGameStory] = c.unlimited;
    g_SystemData.m_nnLives[kGameStory] = 3;
    // Clears the play state first, so the name and variables checked below can come from the file
    // alone.
    g_PlayState.Reset();
    ASSERT_EQ(1, g_PlayState.LoadSlot(4));
    EXPECT_EQ(c.start, g_PlayState.m_nStartLives) << c.unlimited << " " << c.savedLives;
    EXPECT_EQ(c.lives, g_PlayState.m_nLives) << c.unlimited << " " << c.savedLives;
    EXPECT_EQ(saved.m_strName, g_PlayState.m_strName);
    EXPECT_EQ(saved.m_vnCommonVar, g_PlayState.m_vnCommonVar);
  }
}

TEST_F(SaveDataTest, AMissingOrDamagedSlotLeavesThePlayStateAsItWas) {
  g_SystemData.m_nChallengeWorlds = 2;
  const cSaveData before = Populated();
  g_PlayState = before;
  EXPECT_EQ(0, g_PlayState.LoadSlot(10));  // no file
  ExpectSameState(before, g_PlayState);

  char path[MAX_PATH];
  BuildStoryPath(path, 10);
  const std::vector<uint8_t> whole = SaveFile(PopulatedLayout(Populated())).Data();
  // The cuts give an empty file, a broken version, an end among the scalars, an end inside the
  // first string, half a file, and a file that lacks its last byte.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{60}, size_t{126}, whole.size() / 2, whole.size() - 1}) {
    ASSERT_TRUE(test::WriteFileBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + cut)));
    g_PlayState = before;
    g_PlayState.m_nLives = kUnlimitedLives;
    EXPECT_EQ(0, g_PlayState.LoadSlot(10)) << cut;
    EXPECT_EQ(kUnlimitedLives, g_PlayState.m_nLives) << cut;  // not even the lives rule ran
    // Put back to the value in the expected state, since the next check compares the whole record.
    g_PlayState.m_nLives = before.m_nLives;
    ExpectSameState(before, g_PlayState);
  }

  // A whole save followed by more bytes is no save of this program: refused, nothing taken over.
  {
    SaveFileLayout layout = PopulatedLayout(Populated());
    // The rest of the file equals the play state, so without a different name a wrongly accepted
    // file would go unnoticed.
    layout.name = "other";
    std::vector<uint8_t> longer = SaveFile(layout).Data();
    longer.insert(longer.end(), {1, 2, 3, 4});
    ASSERT_TRUE(test::WriteFileBytes(path, longer));
    g_PlayState = before;
    EXPECT_EQ(0, g_PlayState.LoadSlot(10));
    ExpectSameState(before, g_PlayState);
  }

  // Lists past their limits make the file damaged.
  const std::vector<void (*)(SaveFileLayout&)> tooLong = {
      [](SaveFileLayout& s) { s.held.resize(kCarryItems + 1, 1); },
      [](SaveFileLayout& s) { s.statuses.push_back(s.statuses[0]); },
      [](SaveFileLayout& s) { s.worlds.resize(kWorldNumbers + 1); },
      [](SaveFileLayout& s) { s.vars.resize(kCommonVars + 1); },
      [](SaveFileLayout& s) { s.results.resize(kMaxChallengeWorlds + 1); },
  };
  for (size_t i = 0; i < tooLong.size(); ++i) {
    // Starts from a whole layout each time, so one list alone is over its limit, in most cases by
    // a single entry.
    SaveFileLayout layout = PopulatedLayout(Populated());
    layout.name = "other";
    tooLong[i](layout);
    ASSERT_TRUE(test::WriteFileBytes(path, SaveFile(layout).Data()));
    g_PlayState = before;
    EXPECT_EQ(0, g_PlayState.LoadSlot(10)) << i;
    ExpectSameState(before, g_PlayState);
  }
}

// A value out of its range makes the file damaged, logged as such with the field: the play state
// stays as it was. A save time of all zero (a state never saved to a slot) is none.
TEST_F(SaveDataTest, AValueOutOfItsRangeMakesTheFileDamaged) {
  g_SystemData.m_nChallengeWorlds = 2;
  const cSaveData before = Populated();
  char path[MAX_PATH];
  BuildStoryPath(path, 10);
  // The last day of February follows the full leap year rule: 2024 and 2000 have a 29th, while
  // 2025 does not, nor does 2100, which divides by 100 but not by 400.
  const struct {
    const char* what;
    void (*change)(cSaveData&);
    const char* logged;  // null: the file loads
  } cases[] = {
      {"slot 99", [](cSaveData& s) { s.m_nSaveSlot = 99; }, "save slot 99 outside -1-98"},
      {"slot -2", [](cSaveData& s) { s.m_nSaveSlot = -2; }, "save slot -2 outside -1-98"},
      {"no slot yet", [](cSaveData& s) { s.m_nSaveSlot = -1; }, nullptr},
      {"genre 5", [](cSaveData& s) { s.m_nRankingGenre = 5; }, "ranking genre 5 outside 0-4"},
      {"genre -1", [](cSaveData& s) { s.m_nRankingGenre = -1; }, "ranking genre -1 outside 0-4"},
      {"month 13", [](cSaveData& s) { s.m_stSaveTime.wMonth = 13; }, "a save time that is no date"},
      {"hour 24", [](cSaveData& s) { s.m_stSaveTime.wHour = 24; }, "a save time that is no date"},
      {"31 April", [](cSaveData& s) { s.m_stSaveTime.wMonth = 4; s.m_stSaveTime.wDay = 31; },
       "a save time that is no date"},
      {"29 February 2025", [](cSaveData& s) { s.m_stSaveTime = {2025, 2, 6, 29, 12, 0, 0, 0}; },
       "a save time that is no date"},
      {"29 February 2100", [](cSaveData& s) { s.m_stSaveTime = {2100, 2, 1, 29, 12, 0, 0, 0}; },
       "a save time that is no date"},
      {"29 February 2024", [](cSaveData& s) { s.m_stSaveTime = {2024, 2, 4, 29, 12, 0, 0, 0}; }, nullptr},
      {"29 February 2000", [](cSaveData& s) { s.m_stSaveTime = {2000, 2, 2, 29, 23, 59, 59, 999}; }, nullptr},
      {"day 0", [](cSaveData& s) { s.m_stSaveTime.wDay = 0; }, "a save time that is no date"},
      {"second 60", [](cSaveData& s) { s.m_stSaveTime.wSecond = 60; }, "a save time that is no date"},
      {"all 0xFFFF", [](cSaveData& s) { memset(&s.m_stSaveTime, 0xFF, sizeof s.m_stSaveTime); },
       "a save time that is no date"},
      {"no save time", [](cSaveData& s) { s.m_stSaveTime = {}; }, nullptr},
  };
  const std::string report = dir.File("report.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cSaveData stored = Populated();
    stored.m_strName = "other";
    c.change(stored);
    ASSERT_TRUE(test::WriteFileBytes(path, SaveFile(PopulatedLayout(stored)).Data()));
    g_PlayState = before;
    // Counted before the load, so the test can demand exactly one new line for a damaged file and
    // none for a good one.
    const size_t lines = test::ReadLines(report).size();
    EXPECT_EQ(c.logged ? 0 : 1, g_PlayState.LoadSlot(10));
    const std::vector<std::string> log = test::ReadLines(report);
    if (c.logged) {
      ExpectSameState(before, g_PlayState);
      ASSERT_EQ(lines + 1, log.size());
      EXPECT_EQ(std::string("Damaged data file ") + path + " : " + c.logged, log.back());
    } else {
      EXPECT_EQ("other", g_PlayState.m_strName);
      EXPECT_EQ(lines, log.size());
    }
  }
}

TEST_F(SaveDataTest, ShorterFixedListsAreCompletedWithZeros) {
  g_SystemData.m_nChallengeWorlds = 2;
  SaveFileLayout layout = PopulatedLayout(Populated());
  // The missing entries at the end of each list must come out as 0, and the missing status is
  // added. The checks below read a stored entry and one near or at the end of the full length.
  layout.held = {1, 1};
  layout.statuses.clear();
  layout.worlds = {1, 0, 1};
  layout.vars = {9};
  ASSERT_TRUE(test::WriteFileBytes("short.dat", SaveFile(layout).Data()));
  cSaveData read;
  ASSERT_EQ(1, read.Load("short.dat"));
  ASSERT_EQ(static_cast<size_t>(kCarryItems), read.m_vnCarryHeld.size());
  EXPECT_EQ(1, read.m_vnCarryHeld[1]);
  EXPECT_EQ(0, read.m_vnCarryHeld[24]);
  ASSERT_EQ(1u, read.m_vStatus.size());
  ASSERT_EQ(static_cast<size_t>(kWorldNumbers), read.m_vnWorldClear.size());
  EXPECT_EQ(1, read.m_vnWorldClear[2]);
  EXPECT_EQ(0, read.m_vnWorldClear[999]);
  ASSERT_EQ(static_cast<size_t>(kCommonVars), read.m_vnCommonVar.size());
  EXPECT_EQ(9, read.m_vnCommonVar[0]);
  EXPECT_EQ(0, read.m_vnCommonVar[255]);
}

TEST_F(SaveDataTest, AnUnwritableSlotReportsTheFailureAndKeepsTheOldFileAndTheSlotList) {
  g_SystemData.m_nChallengeWorlds = 2;
  g_PlayState = Populated();
  ASSERT_EQ(1, g_PlayState.SaveSlot(2));
  char path[MAX_PATH];
  BuildStoryPath(path, 2);
  const std::vector<uint8_t> old = test::ReadFileBytes(path);
  ASSERT_TRUE(SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY));

  // The list and the play state get different years, so a failed save that still copied its time
  // into the list would turn the 1999 into another value.
  g_SaveSlotList[2].m_stTime.wYear = 1999;
  g_PlayState.m_stSaveTime.wYear = 2001;
  g_PlayState.m_nScore = 4242;
  EXPECT_EQ(0, g_PlayState.SaveSlot(2));
  EXPECT_EQ(1999, g_SaveSlotList[2].m_stTime.wYear);
  // The play state keeps its own time as well, so a failed save leaves no newer time behind in
  // memory.
  EXPECT_EQ(2001, g_PlayState.m_stSaveTime.wYear);
  EXPECT_EQ(old, test::ReadFileBytes(path));

  // A slot whose folder is missing is never marked either.
  EXPECT_EQ(0, g_SaveSlotList[5].m_bValid);
  ASSERT_TRUE(MoveFileA("user_data\\story", "user_data\\story_away"));
  EXPECT_EQ(0, g_PlayState.SaveSlot(5));
  EXPECT_EQ(0, g_SaveSlotList[5].m_bValid);
  // The folder has to return before the next line, because the path of the read-only file lies
  // inside it.
  ASSERT_TRUE(MoveFileA("user_data\\story_away", "user_data\\story"));
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SaveDataTest, TheChallengeProgressLoadsWithItsLivesRuleAndADamagedFileCountsAsNone) {
  g_SystemData.m_nChallengeWorlds = 2;
  const cSaveData before = Populated();
  g_PlayState = before;
  // No challenge file exists yet, which counts as no progress: the result is 0 and the play state
  // does not change.
  EXPECT_EQ(0, g_PlayState.LoadChallenge());
  ExpectSameState(before, g_PlayState);

  // Saved with unlimited lives and 6 initial ones. Loaded under a limit, the lives become the 4 of
  // the settings while the 6 stays; loaded without a limit, both become unlimited.
  g_PlayState.m_nLives = kUnlimitedLives;
  g_PlayState.m_nStartLives = 6;
  ASSERT_EQ(1, g_PlayState.SaveChallenge());
  EXPECT_TRUE(test::ReadFileBytes(g_PathTable[kPathChallengeSave]).size() > 128);
  g_SystemData.m_nnUnlimitedLives[kGameChallenge] = 0;
  g_SystemData.m_nnLives[kGameChallenge] = 4;
  g_PlayState.Reset();
  ASSERT_EQ(1, g_PlayState.LoadChallenge());
  EXPECT_EQ(6, g_PlayState.m_nStartLives);
  EXPECT_EQ(4, g_PlayState.m_nLives);
  g_SystemData.m_nnUnlimitedLives[kGameChallenge] = 1;
  ASSERT_EQ(1, g_PlayState.LoadChallenge());
  EXPECT_EQ(kUnlimitedLives, g_PlayState.m_nStartLives);
  EXPECT_EQ(kUnlimitedLives, g_PlayState.m_nLives);

  std::vector<uint8_t> bytes = test::ReadFileBytes(g_PathTable[kPathChallengeSave]);
  // Cuts off four bytes at the end, so the file breaks off in its last list, after all the other
  // fields could be read.
  bytes.resize(bytes.size() - 4);
  ASSERT_TRUE(test::WriteFileBytes(g_PathTable[kPathChallengeSave], bytes));
  g_PlayState = before;
  EXPECT_EQ(0, g_PlayState.LoadChallenge());
  ExpectSameState(before, g_PlayState);
}

TEST_F(SaveDataTest, TheStartStatesAreCopiesOfThePlayState) {
  g_SystemData.m_nChallengeWorlds = 2;
  g_PlayState = Populated();
  // The older start state is kept before it is overwritten; in the other order both would hold the
  // new one.
  g_PrevStartState = g_StartState;
  g_StartState = g_PlayState;
  ExpectSameState(g_PlayState, g_StartState);
  // Populated sets only the first and last common variable, so the copy must still have 0 here.
  // Any other value would mean that the two states share their list.
  g_PlayState.m_vnCommonVar[3] = 77;
  EXPECT_EQ(0, g_StartState.m_vnCommonVar[3]);
}

}  // namespace
}  // namespace play_state_test
