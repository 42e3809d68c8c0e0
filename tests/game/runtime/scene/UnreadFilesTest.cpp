// A player's file that the game could not read is never written over as if it were empty. One
// table: the ranking, the challenge progress and a story slot, each held open by another program
// (let go before the save, or held on), damaged (one byte short), read-only or missing when the
// game reads it, and what the save then does, driven through the loads and saves the game runs:
// the ranking read by the stage select and again as the stage starts, the clear's places and the
// registration; the challenge progress read as challenge mode begins and saved by the clear; the
// slot list read and the story menu's save into a slot.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ScriptedKeySource.h"
#include "StageSetupFixture.h"
#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/GameOption.h"
#include "game/model/Ranking.h"
#include "game/model/SaveData.h"
#include "game/model/SaveNotice.h"
#include "game/model/SaveSlots.h"
#include "game/runtime/play/KeySource.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"

namespace {

using bench::cKeyStep;

enum class File { Ranking, Challenge, StorySlot };
// How the file stands when the game reads it.
enum class Obstacle {
  HeldThenLetGo,     // another program holds it (sharing nothing) and lets it go before the save
  HeldAtFirstRead,   // the same, held already when the game first reads it
  HeldToTheClear,    // held from the stage's start until it is cleared, let go before the registration
  HeldThroughout,    // held until after the save
  Damaged,           // one byte short
  ReadOnly,
  Missing,
};
// What the save does then.
enum class Saved {
  Merged,     // the file holds its old content with the new result in it
  Untouched,  // nothing written (its bytes as they were), and the player is told
  KeptAside,  // the old bytes kept beside it, named in the report log; the new result alone
  New,        // the new result alone
};

const char* const kStageFile = "data\\stgq\\solo.stgq_677";
const char* const kRankingFile = "user_data\\free\\solo.rkg";
const char* const kChallengeFile = "user_data\\challenge\\Challenge.dat";
const char* const kSlotFile = "user_data\\story\\Story01.dat";
constexpr int kOldNames = 8;

class UnreadFilesTest : public test::StageSetupFixture {
 protected:
  void SetUp() override {
    StageSetupFixture::SetUp();
    SetKeySource(&m_Keys);
    InitReportLog(m_Folder.File("report.txt").c_str());
    for (const char* folder : {"data", "data\\stgq", "user_data", "user_data\\free", "user_data\\challenge",
                               "user_data\\story"})
      CreateDirectoryA(folder, nullptr);
    g_SystemData.m_vTerms.assign(kTermCount, "x");
    g_SystemData.m_vStatusItems.assign(kStatusItems, cEdStatusItem());
    g_SystemData.m_vRanking.assign(kGameKinds, cEdFlagSet());
    g_SystemData.m_vRanking[kGameFree].m_bEnabled = 1;
    g_SystemData.m_vRanking[kGameFree].m_bbGenres.assign(kRankingGenres, 0);
    g_SystemData.m_vRanking[kGameFree].m_bbGenres[kGenreScore] = 1;
    g_SystemData.m_nChallengeWorlds = 3;
    g_SystemData.m_bClear1Up = 0;
    g_Stage.m_vRankingFlag.assign(kRankingGenres, 1);
    g_GameOption.m_nRankingMode = 1;  // the fixed name, no name entry
    g_GameOption.m_strName = "NEW";
    g_RankingTable = cRankingTable();
    g_ChallengeFile.Reset();
    for (cSaveSlotInfo& slot : g_SaveSlotList) slot = cSaveSlotInfo();
    ClearSaveNotice();
  }
  void TearDown() override {
    if (m_hHolder != INVALID_HANDLE_VALUE) CloseHandle(m_hHolder);
    for (const char* file : {kRankingFile, kChallengeFile, kSlotFile}) SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
    g_RankingTable = cRankingTable();
    g_ChallengeFile.Reset();
    for (cSaveSlotInfo& slot : g_SaveSlotList) slot = cSaveSlotInfo();
    ClearSaveNotice();
    SetKeySource(nullptr);
    StageSetupFixture::TearDown();
  }

  // The file's old content in place, as `how` makes it; its bytes as they stand then.
  std::vector<uint8_t> Prepare(File file, Obstacle how) {
    if (how == Obstacle::Missing) return {};
    const char* path = Path(file);
    if (file == File::Ranking) {
      cRankingTable old;
      for (int i = 0; i < kOldNames; ++i) old.m_vGenres[kGenreScore].Insert("N" + std::to_string(i), 100 - 10 * i);
      EXPECT_EQ(1, old.Save(path));
    } else {
      cSaveData old;
      old.Reset();
      old.m_vStageResult.assign(3, cStageResult());
      old.m_vStageResult[0].m_bCleared = old.m_vStageResult[1].m_bCleared = 1;
      old.m_vStageResult[0].m_nBest = 500;
      old.m_vStageResult[1].m_nBest = 300;
      old.m_nChallengeOpen = 3;
      old.m_nTotalScore = 800;
      EXPECT_EQ(1, old.Save(path));
    }
    std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    if (how == Obstacle::Damaged) {
      bytes.pop_back();
      EXPECT_TRUE(test::WriteFileBytes(path, bytes));
    }
    if (how == Obstacle::ReadOnly) {
      EXPECT_TRUE(SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY));
    }
    return bytes;
  }
  static const char* Path(File file) {
    return file == File::Ranking ? kRankingFile : file == File::Challenge ? kChallengeFile : kSlotFile;
  }
  // Another program opens the file sharing nothing, or lets it go.
  void Hold(const char* path) {
    m_hHolder = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, m_hHolder);
  }
  void LetGo() {
    if (m_hHolder != INVALID_HANDLE_VALUE) CloseHandle(m_hHolder);
    m_hHolder = INVALID_HANDLE_VALUE;
  }

  // The stage select reads the ranking, the stage starts (and reads it again), is cleared with a
  // score of 40 and registers it. Whether the player was told that it was not saved.
  bool PlayAndRegister(Obstacle how) {
    m_Values.m_nPlayMode = 3;
    m_Values.m_nGameKind = kGameFree;
    m_Values.m_bRanking = 1;
    g_PlayState.SetStageFile(kStageFile);
    const bool held =
        how == Obstacle::HeldThenLetGo || how == Obstacle::HeldToTheClear || how == Obstacle::HeldThroughout;
    if (how == Obstacle::HeldAtFirstRead) Hold(kRankingFile);
    cRankingTable::LoadForStage(g_RankingTable, kGameFree, g_PlayState.m_strStageBase.c_str());
    if (held) Hold(kRankingFile);
    Set();
    m_pScene->ResetPlay();
    if (how != Obstacle::HeldThroughout && how != Obstacle::HeldToTheClear) LetGo();
    g_PlayState.m_nScore = 40;
    m_pScene->m_nNextStageNo = 0;
    m_pScene->OnStageClear();
    m_nPlaceAtClear = m_pScene->m_vnRankPos[kGenreScore];
    if (how == Obstacle::HeldToTheClear) LetGo();
    m_Keys.Clear();
    m_Keys.Add(cKeyStep::Keys({}), 3);
    m_Keys.Add(cKeyStep::Keys({'Z'}), 3);
    m_Drawing.m_vCalls.clear();
    m_pScene->RegisterRanking();
    LetGo();
    for (const cDrawCall& call : m_Drawing.TextsAt(kSaveNoticeY))
      if (call.text == "ランキングを保存できませんでした！") return true;
    return false;
  }
  // Challenge mode begins (its progress read, a fresh one when it cannot be), and world 3 is
  // cleared with 70. Whether the stage select will tell that the progress was not saved.
  bool BeginAndClear(Obstacle how) {
    if (how == Obstacle::HeldThenLetGo || how == Obstacle::HeldAtFirstRead || how == Obstacle::HeldThroughout)
      Hold(kChallengeFile);
    if (!g_PlayState.LoadChallenge()) {  // as the title's challenge does
      g_PlayState.Reset();
      g_PlayState.m_vStageResult.assign(3, cStageResult());
    }
    if (how != Obstacle::HeldThroughout) LetGo();
    m_Values.m_nPlayMode = kPlayModeChallenge;
    m_Values.m_nGameKind = kGameChallenge;
    g_PlayState.m_nWorldNo = 3;
    g_PlayState.m_nRunScore = 70;
    Set();
    EXPECT_EQ(kStageSelectSceneId, m_pScene->TallyResult());
    LetGo();
    return SaveNoticeUp() && SaveNoticeKind() == PlayerSave::Challenge;
  }
  // The slot list is read, and the story menu saves into slot 1 (or the auto-save into the
  // story's own slot 1). Whether the save was refused.
  bool ListAndSave(Obstacle how, bool ownSlot = false) {
    if (how == Obstacle::HeldThenLetGo || how == Obstacle::HeldAtFirstRead || how == Obstacle::HeldThroughout)
      Hold(kSlotFile);
    LoadSaveSlotList(g_SaveSlotList);
    if (how != Obstacle::HeldThroughout) LetGo();
    g_PlayState.Reset();
    g_PlayState.m_nLap = 7;
    g_PlayState.m_nSaveSlot = 0;
    const int saved = ownSlot ? g_PlayState.SaveOwnSlot() : g_PlayState.SaveSlot(0);
    LetGo();
    return saved == 0;
  }

  // What the file holds now: the names of the ranking's score genre, the cleared worlds and the
  // total score of the progress, the lap of the slot.
  static std::string Content(File file) {
    if (file == File::Ranking) {
      cRankingTable read;
      if (!read.Load(kRankingFile)) return "unreadable";
      std::string names;
      for (const cRankingEntry& e : read.m_vGenres[kGenreScore].m_vEntries)
        if (e.m_bUsed) names += e.m_strName + " ";
      return names;
    }
    cSaveData read;
    if (!read.Load(Path(file))) return "unreadable";
    if (file == File::StorySlot) return "lap " + std::to_string(read.m_nLap);
    std::string cleared;
    for (size_t i = 0; i < read.m_vStageResult.size(); ++i)
      if (read.m_vStageResult[i].m_bCleared) cleared += std::to_string(i + 1) + " ";
    return cleared + "total " + std::to_string(read.m_nTotalScore);
  }
  bool Reported(const std::string& line) const {
    for (const std::string& l : test::ReadLines(m_Folder.File("report.txt")))
      if (l == line) return true;
    return false;
  }

  test::TempDir m_Folder{true};
  bench::cScriptedKeySource m_Keys;
  cDrawRecording m_Drawing;
  HANDLE m_hHolder = INVALID_HANDLE_VALUE;
  int m_nPlaceAtClear = -1;  // the score's place in the ranking as the clear shows it
};

TEST_F(UnreadFilesTest, AFileThatCouldNotBeReadIsNeverWrittenOverAsEmpty) {
  const std::string oldNames = "N0 N1 N2 N3 N4 N5 N6 N7 ";
  const struct {
    File file;
    Obstacle how;
    Saved saved;
    std::string content;  // Content afterwards
  } cases[] = {
      {File::Ranking, Obstacle::HeldThenLetGo, Saved::Merged, "N0 N1 N2 N3 N4 N5 N6 NEW N7 "},
      {File::Ranking, Obstacle::HeldAtFirstRead, Saved::Merged, "N0 N1 N2 N3 N4 N5 N6 NEW N7 "},
      {File::Ranking, Obstacle::HeldToTheClear, Saved::Merged, "N0 N1 N2 N3 N4 N5 N6 NEW N7 "},
      {File::Ranking, Obstacle::HeldThroughout, Saved::Untouched, oldNames},
      {File::Ranking, Obstacle::Damaged, Saved::KeptAside, "NEW "},
      {File::Ranking, Obstacle::ReadOnly, Saved::Untouched, oldNames},
      {File::Ranking, Obstacle::Missing, Saved::New, "NEW "},
      {File::Challenge, Obstacle::HeldThenLetGo, Saved::Merged, "1 2 3 total 870"},
      {File::Challenge, Obstacle::HeldThroughout, Saved::Untouched, "1 2 total 800"},
      {File::Challenge, Obstacle::Damaged, Saved::KeptAside, "3 total 70"},
      {File::Challenge, Obstacle::ReadOnly, Saved::Untouched, "1 2 total 800"},
      {File::Challenge, Obstacle::Missing, Saved::New, "3 total 70"},
      // The list showed the slot empty: it is read again instead, and the next save replaces it.
      {File::StorySlot, Obstacle::HeldThenLetGo, Saved::Untouched, "lap 0"},
      {File::StorySlot, Obstacle::HeldThroughout, Saved::Untouched, "lap 0"},
      {File::StorySlot, Obstacle::Damaged, Saved::KeptAside, "lap 7"},
      {File::StorySlot, Obstacle::ReadOnly, Saved::Untouched, "lap 0"},
      {File::StorySlot, Obstacle::Missing, Saved::New, "lap 7"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(++row));
    const char* path = Path(c.file);
    const std::vector<uint8_t> before = Prepare(c.file, c.how);
    bool told = false;
    if (c.file == File::Ranking) told = PlayAndRegister(c.how);
    if (c.file == File::Challenge) told = BeginAndClear(c.how);
    if (c.file == File::StorySlot) told = ListAndSave(c.how);
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(c.saved == Saved::Untouched, told);
    if (c.saved == Saved::Untouched) {
      EXPECT_EQ(before, test::ReadFileBytes(path));
    }
    const std::vector<std::string> kept = test::KeptBeside(path);
    if (c.saved == Saved::KeptAside) {
      ASSERT_EQ(1u, kept.size());
      EXPECT_EQ(before, test::ReadFileBytes(kept[0])) << "the damaged bytes are kept whole";
      EXPECT_TRUE(Reported(std::string("Damaged data file ") + path + " kept as " + kept[0]));
    } else {
      EXPECT_TRUE(kept.empty());
    }
    EXPECT_EQ(c.content, Content(c.file));
    if (c.file == File::Ranking) {
      // Read again for the clear where it can be: among the eight old names, else first.
      const bool none = c.how == Obstacle::Damaged || c.how == Obstacle::Missing;
      EXPECT_EQ(none ? 0 : 7, m_nPlaceAtClear);
    }
    if (c.file == File::Ranking && c.how == Obstacle::HeldThroughout) {
      std::string shown;
      for (const cRankingEntry& e : g_RankingTable.m_vGenres[kGenreScore].m_vEntries)
        if (e.m_bUsed) shown += e.m_strName + " ";
      EXPECT_EQ(oldNames, shown) << "the panel shows the ranking as it was read";
    }
    if (c.file == File::StorySlot && c.how == Obstacle::HeldThenLetGo) {
      EXPECT_EQ(1, g_SaveSlotList[0].m_bValid) << "the list shows what the slot holds";
      EXPECT_EQ(1, g_PlayState.SaveSlot(0)) << "the next save replaces it";
      EXPECT_EQ("lap 7", Content(c.file));
    }
    for (const std::string& k : kept) DeleteFileA(k.c_str());
    DeleteFileA(path);
    TearDown();
    SetUp();
  }
}

// The auto-save goes into the story's own slot, which holds its earlier save: a slot the list
// could not read is written over once it reads, and not while it still cannot be read.
TEST_F(UnreadFilesTest, TheAutoSaveWritesTheStorysOwnSlotOnceItReads) {
  const struct {
    Obstacle how;
    bool refused;
    std::string content;
  } cases[] = {
      {Obstacle::HeldThenLetGo, false, "lap 7"},
      {Obstacle::HeldThroughout, true, "lap 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const std::vector<uint8_t> before = Prepare(File::StorySlot, c.how);
    EXPECT_EQ(c.refused, ListAndSave(c.how, true));
    if (c.refused) {
      EXPECT_EQ(before, test::ReadFileBytes(kSlotFile));
    }
    EXPECT_EQ(c.content, Content(File::StorySlot));
    DeleteFileA(kSlotFile);
    TearDown();
    SetUp();
  }
}

}  // namespace
