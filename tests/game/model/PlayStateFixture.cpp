/*
 * Puts the global objects of the play-state tests back to defaults, and builds and compares play
 * states for them. A test turns each status into bytes with StatusBody, puts those into a
 * SaveFileLayout and lets SaveFile join them with the counts and the other lists. The bytes are
 * laid down by hand except for the character record, which comes from the record's own Save. That
 * step writes a temporary file, so StatusBody needs a current folder it can write to.
 */
#include "PlayStateFixture.h"

#include <cstring>

#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"

namespace play_state_test {

void PlayStateTest::ResetObjects() {
  g_SystemData.SetDefault();
  g_WorldMap.SetDefault();
  // The list holds pointers, so the assignment reaches the global states themselves and not copies
  // of them.
  for (cSaveData* state : {&g_PlayState, &g_StartState, &g_PrevStartState}) *state = cSaveData();
  for (cSaveSlotInfo& slot : g_SaveSlotList) {
    slot.m_bValid = 0;
    slot.m_stTime = {};
  }
}

void PlayStateTest::SetUp() {
  // The record version outlives a test, so it is set again here before anything is saved or
  // loaded.
  SetRecordVersion(kRecordVersion, 1);
  InitReportLog(dir.File("report.txt").c_str());
  // CreateDirectoryA makes one level at a time, so user_data has to come before its sub-folders.
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\story", nullptr);
  CreateDirectoryA("user_data\\challenge", nullptr);
  ResetObjects();
}

// The objects are global: without this reset, tests outside the fixture would see what the last
// test left.
void PlayStateTest::TearDown() { ResetObjects(); }

namespace {

// The scalars of the current layout with the version that brought each (0: every version).
constexpr int kScalarSince[28] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 182, 182, 0, 0, 166, 194, 190, 191, 191,
                                  0, 0, 169, 0, 0};

// A record's body as its own Write gives it.
test::Bytes RecordBody(cRecord& record) {
  const char* const path = "body.tmp";
  // A failed save is only noted, since a function that returns a value cannot use ASSERT; the body
  // then comes from whatever file is there.
  EXPECT_EQ(1, record.Save(path));
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  DeleteFileA(path);
  test::Bytes body;
  // The first four bytes stand ahead of the body in a file of its own and are cut off; a file of
  // four bytes or fewer gives an empty body.
  if (bytes.size() > 4) body.Raw(bytes.data() + 4, bytes.size() - 4);
  return body;
}

}  // namespace

test::Bytes StatusBody(const cSaveStatus& status) {
  // Save needs a record it may change, and the status is const, hence the copy.
  cEdChara chara = status.m_Chara;
  test::Bytes b;
  b.U32(5).I32(status.m_nHP).I32(status.m_nSP).I32(status.m_nTime).I32(status.m_nLivesStock).I32(status.m_nBgmStock);
  b.U32(0).Append(RecordBody(chara));
  return b;
}

test::Bytes SaveFile(const SaveFileLayout& layout) {
  // The scalars are collected apart because their count, known only after the loop, is written
  // before them.
  test::Bytes scalars;
  uint32_t count = 0;
  for (size_t i = 0; i < layout.scalars.size(); ++i) {
    // Version 180, for example, skips the six scalars that came with 182, 190, 191 and 194, so the
    // count written is 22 instead of 28.
    if (layout.version < kScalarSince[i]) continue;
    scalars.I32(layout.scalars[i]);
    ++count;
  }
  test::Bytes b;
  b.U32(static_cast<uint32_t>(layout.version)).U32(count).Append(scalars).U32(2).Str(layout.base).Str(layout.name);
  b.Raw(&layout.time, sizeof layout.time);
  if (layout.version >= 501) {
    b.U32(static_cast<uint32_t>(layout.held.size()));
    for (int32_t v : layout.held) b.I32(v);
  }
  b.U32(static_cast<uint32_t>(layout.statuses.size()));
  for (const test::Bytes& status : layout.statuses) b.Append(status);
  b.U32(static_cast<uint32_t>(layout.scores.size()));
  // An entry is a count of ints with the ints, then a count of strings with the strings: here one
  // of each, and for a result below two ints and no string.
  for (const auto& [stage, best] : layout.scores) b.U32(1).I32(best).U32(1).Str(stage);
  b.U32(static_cast<uint32_t>(layout.results.size()));
  for (const auto& [cleared, best] : layout.results) b.U32(2).I32(cleared).I32(best).U32(0);
  for (const std::vector<int32_t>* list : {&layout.worlds, &layout.vars}) {
    b.U32(static_cast<uint32_t>(list->size()));
    for (int32_t v : *list) b.I32(v);
  }
  return b;
}

void ExpectSameState(const cSaveData& expected, const cSaveData& actual) {
  const cSaveData& e = expected;
  const cSaveData& a = actual;
  const int32_t cSaveData::*const scalars[] = {
      &cSaveData::m_bCarryOver,    &cSaveData::m_nMapX,         &cSaveData::m_nMapY,        &cSaveData::m_nLap,
      &cSaveData::m_nWorldNo,      &cSaveData::m_nStageNo,      &cSaveData::m_nStartLives,  &cSaveData::m_nLives,
      &cSaveData::m_nScore,        &cSaveData::m_nRunScore,     &cSaveData::m_nTotalScore,  &cSaveData::m_nSumTime,
      &cSaveData::m_nSumClearTime, &cSaveData::m_nSumHP,        &cSaveData::m_nSumSP,       &cSaveData::m_bStageGroup,
      &cSaveData::m_nBgm,          &cSaveData::m_bBgmLoop,      &cSaveData::m_nMapDir,      &cSaveData::m_bMissReturn,
      &cSaveData::m_nPrevMapX,     &cSaveData::m_nPrevMapY,     &cSaveData::m_nChallengeOpen, &cSaveData::m_nLivesBackup,
      &cSaveData::m_nRunScoreBackup, &cSaveData::m_nSaveSlot,   &cSaveData::m_bAutoSave,    &cSaveData::m_bShowRanking,
      &cSaveData::m_nRankingGenre};
  // The number in a failure message is the place in this table, not in the file, where the event
  // page takes up the fourth slot.
  for (size_t i = 0; i < sizeof scalars / sizeof scalars[0]; ++i) EXPECT_EQ(e.*scalars[i], a.*scalars[i]) << "scalar " << i;
  EXPECT_EQ(e.m_lpEventPage, a.m_lpEventPage);
  EXPECT_EQ(e.m_strStageBase, a.m_strStageBase);
  EXPECT_EQ(e.m_strName, a.m_strName);
  // SYSTEMTIME has no comparison of its own; it is eight WORDs without padding, so comparing the
  // bytes is exact.
  EXPECT_EQ(0, memcmp(&e.m_stSaveTime, &a.m_stSaveTime, sizeof e.m_stSaveTime));
  EXPECT_EQ(e.m_vnCarryHeld, a.m_vnCarryHeld);
  EXPECT_EQ(e.m_vnWorldClear, a.m_vnWorldClear);
  EXPECT_EQ(e.m_vnCommonVar, a.m_vnCommonVar);
  EXPECT_EQ(e.m_vnCommonVarBackup, a.m_vnCommonVarBackup);
  // A different size ends this function before the loop could index past the shorter list; the
  // calling test still goes on.
  ASSERT_EQ(e.m_vStatus.size(), a.m_vStatus.size());
  for (size_t i = 0; i < e.m_vStatus.size(); ++i) {
    const cSaveStatus& se = e.m_vStatus[i];
    const cSaveStatus& sa = a.m_vStatus[i];
    EXPECT_EQ((std::array<int32_t, 5>{se.m_nHP, se.m_nSP, se.m_nTime, se.m_nLivesStock, se.m_nBgmStock}),
              (std::array<int32_t, 5>{sa.m_nHP, sa.m_nSP, sa.m_nTime, sa.m_nLivesStock, sa.m_nBgmStock}));
    EXPECT_TRUE(se.m_Chara == sa.m_Chara);
    EXPECT_EQ(se.m_Chara.m_sGraphic, sa.m_Chara.m_sGraphic);
  }
  ASSERT_EQ(e.m_vStageScore.size(), a.m_vStageScore.size());
  for (size_t i = 0; i < e.m_vStageScore.size(); ++i) {
    EXPECT_EQ(e.m_vStageScore[i].m_strStage, a.m_vStageScore[i].m_strStage);
    EXPECT_EQ(e.m_vStageScore[i].m_nBest, a.m_vStageScore[i].m_nBest);
  }
  ASSERT_EQ(e.m_vStageResult.size(), a.m_vStageResult.size());
  for (size_t i = 0; i < e.m_vStageResult.size(); ++i) {
    EXPECT_EQ(e.m_vStageResult[i].m_bCleared, a.m_vStageResult[i].m_bCleared);
    EXPECT_EQ(e.m_vStageResult[i].m_nBest, a.m_vStageResult[i].m_nBest);
  }
}

}  // namespace play_state_test
