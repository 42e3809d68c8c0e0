// The stage scene's states (banners, the pause menu of each game kind, the clear screen, game
// over, the close during a wait, the press that ends a wait for the key), the miss and the result
// (lives, the miss menu, extra lives, stage groups, ranking positions and their registration, the
// tally per play mode) and the stage drawing as it calls the library (blocks and marks, the Z
// layers, the status bar), without a display: every draw goes into a recording. Then the sample's
// first stage on a bench: played, died in and cleared from key scripts, and walkers waiting
// together.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PlayBench.h"
#include "SampleBench.h"
#include "SampleScripts.h"
#include "ScriptedKeySource.h"
#include "StageSetupFixture.h"
#include "TestSupport.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/SurfacePixels.h"
#include "game/model/GameOption.h"
#include "game/model/Ranking.h"
#include "game/model/SaveData.h"
#include "game/model/SaveNotice.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/KeySource.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "model/Stage.h"

namespace {

using bench::cKeyStep;

constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;

class StageSceneFlowTest : public test::StageSetupFixture {
 protected:
  void SetUp() override {
    StageSetupFixture::SetUp();
    SetKeySource(&m_Keys);
    g_SystemData.m_vTerms.assign(kTermCount, "x");
    g_SystemData.m_vStatusItems.assign(kStatusItems, cEdStatusItem());
    g_SystemData.m_vRanking.assign(kGameKinds, cEdFlagSet());
    g_PlayState.m_vnWorldClear.assign(kWorldNumbers, 0);
    g_PlayState.m_nLives = 3;
    g_RankingTable.Clear();
    g_GameOption.m_nRankingMode = 1;
    g_GameOption.m_strName = "ABC";
  }
  void TearDown() override {
    SetPauseLoopProc(nullptr);
    SetKeySource(nullptr);
    StageSetupFixture::TearDown();
  }
  // The system sounds asked for since the last call.
  std::vector<WPARAM> Sounds() {
    std::vector<WPARAM> sounds;
    for (const bench::cRecordedRequest& r : m_Sink.Requests())
      if (r.request == kRequestSound) sounds.push_back(r.wParam);
    m_Sink.Clear();
    return sounds;
  }
  // Free play with its ranking of the score alone.
  void RankFreePlayScore() {
    m_Values.m_nPlayMode = 3;
    m_Values.m_nGameKind = kGameFree;
    m_Values.m_bRanking = 1;
    g_SystemData.m_vRanking[kGameFree].m_bEnabled = 1;
    g_SystemData.m_vRanking[kGameFree].m_bbGenres.assign(kRankingGenres, 0);
    g_SystemData.m_vRanking[kGameFree].m_bbGenres[kGenreScore] = 1;
  }
  // The clear screen past its wait (it takes the decide button), the result not yet registered
  // and entering the score genre first with 40.
  void ClearWithTheScoreRanked() {
    m_pScene->m_nState = kStageClear;
    m_pScene->m_nStep = 1;
    m_pScene->m_nBannerTime = 200;
    m_pScene->m_bRankIn = 1;
    m_pScene->m_bRanked = 0;
    m_pScene->m_vnRankPos.assign(kRankingGenres, -1);
    m_pScene->m_vnRankPos[kGenreScore] = 0;
    m_pScene->m_vnRankValue.assign(kRankingGenres, 40);
  }
  // Player 1 holds exactly these buttons now (the latch sees a new press).
  static void Buttons(uint16_t buttons) {
    g_InputStates[0] = cInputState();
    g_InputStates[0].m_wButtons = buttons;
  }

  bench::cScriptedKeySource m_Keys;
  cDrawRecording m_Drawing;  // nothing is drawn for real
};

TEST_F(StageSceneFlowTest, BannersShowSeventyNineFramesEachAndNoneInAnEditorTestPlay) {
  struct Case {
    int stageNo, ready, editorTestPlay, mode;
    int calls;  // calls of the banner state until play begins
  };
  const Case cases[] = {
      {0, 0, 0, 3, 1},
      {1, 1, 0, 3, 2 * 79 + 1},
      {1, 0, 0, 3, 79 + 1},
      {1, 1, 1, 3, 1},
      {0, 0, 0, kPlayModeReplay, 79 + 1},  // the replay word, whatever the stage says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    g_Stage.m_bShowStageNo = c.stageNo;
    g_Stage.m_bShowReady = c.ready;
    m_Values.m_bEditorTestPlay = c.editorTestPlay;
    m_Values.m_nPlayMode = c.mode;
    Set();
    m_pScene->m_nState = kStageStartBanner;
    int calls = 0;
    while (m_pScene->m_nState == kStageStartBanner && calls < 1000) {
      m_pScene->ShowStartBanner();
      ++calls;
    }
    EXPECT_EQ(c.calls, calls);
    EXPECT_EQ(kStagePlay, m_pScene->m_nState);
  }
}

TEST_F(StageSceneFlowTest, PauseMenusByGameKind) {
  Set();
  // From the clear screen with its banner half-way: cancel resumes it (three entries) or starts
  // it again (two entries).
  struct Case {
    int kind, retryOption;
    int step;  // the clear screen's step after the cancel
  };
  for (const Case& c : {Case{kGameFree, 0, 1}, Case{kGameChallenge, 0, 0}, Case{kGameStory, 0, 0}}) {
    SCOPED_TRACE(c.kind);
    m_Values.m_nGameKind = c.kind;
    m_pScene->m_nState = kStageClear;
    m_pScene->m_nStep = 1;
    m_Keys.Clear();
    m_Keys.Add(cKeyStep::Keys({VK_SPACE}));
    m_Keys.BeginPoll();
    ASSERT_EQ(1, m_pScene->CheckPauseKey());
    m_pScene->m_nStep = 0;
    m_pScene->m_nState = kStagePause;
    Buttons(0);
    m_pScene->PauseMenu();
    EXPECT_EQ(1, g_MenuCursor.Top()->m_nRow) << "the menu opens on つづける";
    Buttons(kCancel);
    m_pScene->PauseMenu();
    EXPECT_EQ(kStageClear, m_pScene->m_nState);
    EXPECT_EQ(c.step, m_pScene->m_nStep);
    EXPECT_EQ(1, m_pScene->m_bHoldButtons);
  }
  Sounds();

  // Retry (free play): the stage is set up again and its banners run.
  m_Values.m_nGameKind = kGameFree;
  m_pScene->m_nState = kStagePause;
  m_pScene->m_nStep = 1;
  g_MenuCursor.Top()->m_nRow = 2;
  Buttons(kDecide);
  m_pScene->PauseMenu();
  EXPECT_EQ(kStageStartBanner, m_pScene->m_nState);

  // しゅうりょう: the title, or the program's close in a test play.
  for (int testPlay : {0, 1}) {
    SCOPED_TRACE(testPlay);
    m_Values.m_bTestPlay = testPlay;
    m_Values.m_nRequestedScene = -1;
    m_Values.m_nPlayMode = 3;
    m_pScene->m_nState = kStagePause;
    m_pScene->m_nStep = 1;
    g_MenuCursor.Top()->m_nRow = 0;
    Buttons(kDecide);
    const int closes = m_Sink.Closes();
    m_pScene->PauseMenu();
    EXPECT_EQ(kStageFadeOut, m_pScene->m_nState);
    EXPECT_EQ(testPlay, m_Sink.Closes() - closes);
    EXPECT_EQ(testPlay ? -1 : kTitleSceneId, m_Values.m_nRequestedScene);
  }
}

TEST_F(StageSceneFlowTest, GameOverEndsOnAHeldDecideAndTheClearScreenWaitsTwoHundred) {
  Set();
  m_Values.m_nRequestedScene = -1;
  m_pScene->m_nState = kStageGameOver;
  Buttons(kDecide);  // still held from play
  m_pScene->GameOver();
  EXPECT_EQ(kStageFadeOut, m_pScene->m_nState);
  EXPECT_EQ(kTitleSceneId, m_Values.m_nRequestedScene);

  // The clear screen: the banner grows by 4 a frame; decide counts from 200 on; free play
  // restarts the stage (scene 4).
  g_Stage.m_bShowClear = 1;
  m_pScene->m_nState = kStageClear;
  m_pScene->m_nStep = 0;
  int frames = 0;
  while (m_pScene->m_nState == kStageClear && frames < 100) {
    Buttons(kDecide);
    m_pScene->StageClear();
    ++frames;
  }
  EXPECT_EQ(51, frames);
  EXPECT_EQ(kStageSceneId, m_Values.m_nRequestedScene);
}

// The close of the program while a wait for the decide button runs ends the wait within 2 s.
TEST_F(StageSceneFlowTest, AWaitForTheKeyEndsSoonAfterTheClose) {
  Set();
  m_pScene->SetPauseLoop(1, 1, 0, 0);
  std::atomic<bool> started{false};
  std::thread closer([&] {
    while (!started) Sleep(1);
    Sleep(200);
    m_pScene->m_bQuit = 1;
  });
  const DWORD start = GetTickCount();
  started = true;
  RunPauseThread(*m_pScene, true);
  const DWORD took = GetTickCount() - start;
  closer.join();
  EXPECT_GE(took, 150u);
  EXPECT_LT(took, 3500u);
  // Asked again with the flag set, the loop does not start at all.
  EXPECT_EQ(0, PauseLoop(*m_pScene));
}

// A wait for the key (a picture's: no guard) ends with a press it sees begin. A decide button
// already down when it begins, held at the play's last poll (whatever the play made of it) or
// still held from the wait that has just ended with it, counts only once let go.
TEST_F(StageSceneFlowTest, AWaitForTheKeyEndsOnlyWithAPressItSeesBegin) {
  Set();
  struct Case {
    const char* name;
    uint16_t playButtons;     // player 1's buttons in the play's last frame
    uint16_t polledButtons;   // the buttons the poll of that frame read
    int hold;                 // the hold after a wait that ended with decide
    std::vector<int> decide;  // the loop's polls (from 1) with Z down
    int endsAt;               // the poll that ends the wait
  };
  const Case cases[] = {
      {"a press of its own", 0, 0, 0, {3, 4, 5}, 3},
      {"held from the play", kDecide, kDecide, 0, {1, 2, 3, 4, 8, 9}, 8},
      {"held, the play's buttons blocked or a replay's", 0, kDecide, 0, {1, 2, 3, 4, 8, 9}, 8},
      {"down in a replay's record alone", kDecide, 0, 0, {3, 4}, 3},
      {"held from the wait before", 0, 0, 1, {1, 2, 3, 4, 8, 9}, 8},
      {"let go before the wait", 0, 0, 1, {3, 4}, 3},
      {"held in the play, let go before the wait", kDecide, kDecide, 0, {3, 4}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_InputStates.assign(1, cInputState());
    g_InputStates[0].m_wButtons = c.playButtons;
    g_InputStates[0].m_wPolledButtons = c.polledButtons;
    m_pScene->m_bHoldButtons = c.hold;
    m_Keys.Clear();
    for (int poll = 1; poll <= 20; ++poll) {
      const bool down = std::find(c.decide.begin(), c.decide.end(), poll) != c.decide.end();
      m_Keys.Add(down ? cKeyStep::Keys({'Z'}) : cKeyStep::Keys({}));
    }
    m_Keys.Add(cKeyStep::Keys({'Z'}), 5);  // a late press: a wait that missed its own ends all the same
    const int before = m_Keys.Polls();
    m_pScene->SetPauseLoop(3, 1, 0, 0);
    RunPauseThread(*m_pScene, false);
    EXPECT_EQ(c.endsAt, m_Keys.Polls() - before);
    EXPECT_EQ(1, m_pScene->m_bHoldButtons) << "the play holds the decide that ended the wait";
  }
}

TEST_F(StageSceneFlowTest, TheMissTakesALifeOrEndsTheGame) {
  struct Case {
    int testPlay, lives, kind, mapOnDeath;
    int state, livesAfter;
  };
  const Case cases[] = {
      {1, 0, kGameFree, 0, kStageStartBanner, 0},           // a test play counts no life
      {0, 0, kGameFree, 0, kStageGameOver, 0},               // the last one was gone
      {0, 1, kGameFree, 0, kStageStartBanner, 0},            // a restart with none left
      {0, 2, kGameStory, 1, kStageMissMenu, 1},              // the story's miss menu, the life taken
      {0, kUnlimitedLives, kGameFree, 0, kStageStartBanner, kUnlimitedLives},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    m_Values.m_bTestPlay = c.testPlay;
    m_Values.m_nGameKind = c.kind;
    g_SystemData.m_bStoryMapOnDeath = c.mapOnDeath;
    Set();
    g_PlayState.m_nLives = c.lives;
    g_PlayState.BackupVariables();
    m_pScene->m_nState = kStagePlay;
    m_pScene->HandleMiss();
    EXPECT_EQ(c.state, m_pScene->m_nState);
    EXPECT_EQ(c.livesAfter, g_PlayState.m_nLives);
  }
  g_SystemData.m_bStoryMapOnDeath = 0;
}

int s_nExtraLifeWaits = 0;
int CountWait(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);
  ++s_nExtraLifeWaits;
  EXPECT_EQ(30, scene.m_PauseLoop.m_nFrames);
  EXPECT_EQ(1u, scene.m_Objects.m_Display.size()) << "the extra life is shown while the wait runs";
  return 1;
}

TEST_F(StageSceneFlowTest, ExtraLivesOnTheClear) {
  Set();
  SetPauseLoopProc(CountWait);
  g_SystemData.m_bClear1Up = 1;
  // Lives at their most (99) get no more: no sound, no icon, no wait (a life every point of a
  // large score would otherwise stand the clear still for hours).
  struct Case {
    int lives, per, livesAfter, waits;
  };
  for (const Case& c : {Case{3, 100, 5, 2}, Case{98, 100, 99, 1}, Case{99, 100, 99, 0}, Case{3, 1, 99, 96},
                        Case{kUnlimitedLives, 100, kUnlimitedLives, 0}}) {
    SCOPED_TRACE(c.lives);
    g_SystemData.m_nScorePer1Up = c.per;
    s_nExtraLifeWaits = 0;
    g_PlayState.m_nLives = c.lives;
    g_PlayState.m_nRunScore = 250;
    g_PlayState.m_nScore = 170;  // 250 -> 420
    Sounds();
    m_pScene->AddStageTotals();
    EXPECT_EQ(420, g_PlayState.m_nRunScore);
    EXPECT_EQ(c.livesAfter, g_PlayState.m_nLives);
    EXPECT_EQ(c.waits, s_nExtraLifeWaits);
    EXPECT_EQ(std::vector<WPARAM>(static_cast<size_t>(c.waits), kSoundClear1Up), Sounds());
    EXPECT_TRUE(m_pScene->m_Objects.m_Display.empty());
  }
}

// A stage group of two files in free play: the first's clear plays the second, the last's
// returns to the title; ranking positions only after the last; F3 registers once; a replay's
// clear plays it again.
TEST_F(StageSceneFlowTest, StageGroupsRankingAndTheTallyOfEachMode) {
  test::TempDir folder(true);
  CreateDirectoryA("data", nullptr);
  CreateDirectoryA("data\\stgq", nullptr);
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\free", nullptr);  // the registration is saved
  g_Stage.m_vRankingFlag.assign(kRankingGenres, 1);
  ASSERT_EQ(1, g_Stage.Save("data\\stgq\\grp-1.stgq_677"));
  ASSERT_EQ(1, g_Stage.Save("data\\stgq\\grp-2.stgq_677"));
  g_PlayState.SetStageFile("data\\stgq\\grp-1.stgq_677");
  ASSERT_EQ(1, g_PlayState.m_bStageGroup);
  g_PlayState.m_nStageNo = 1;
  RankFreePlayScore();
  Set();

  m_pScene->m_nNextStageNo = 2;
  m_pScene->OnStageClear();
  EXPECT_EQ(std::vector<int>(kRankingGenres, -1), m_pScene->m_vnRankPos) << "not the last stage";
  EXPECT_EQ(kStageSceneId, m_pScene->TallyResult());
  EXPECT_EQ(2, g_PlayState.m_nStageNo);
  EXPECT_NE(std::string::npos, g_StagePath.find("grp-2"));

  Set(1, 1);
  m_pScene->m_nNextStageNo = 3;  // there is none: the group ends here
  g_PlayState.m_nScore = 40;
  m_pScene->OnStageClear();
  EXPECT_EQ(0, m_pScene->m_vnRankPos[kGenreScore]);
  EXPECT_EQ(-1, m_pScene->m_vnRankPos[kGenreTime]) << "a genre the kind does not keep";
  EXPECT_EQ(1, m_pScene->m_bRankIn);
  m_pScene->m_nNextStageNo = 0;
  EXPECT_EQ(kTitleSceneId, m_pScene->TallyResult());
  EXPECT_EQ(2, g_PlayState.m_nStageNo);

  // F3, then F3 again: one entry, one ranking sound; the display ends on the decide button.
  m_Keys.Clear();
  m_Keys.Add(cKeyStep::Keys({'Z'}), 3);
  Sounds();
  m_pScene->RegisterRanking();
  m_Keys.Clear();
  m_Keys.Add(cKeyStep::Keys({'Z'}), 3);
  m_pScene->RegisterRanking();
  EXPECT_EQ((std::vector<WPARAM>{kSoundRanking, kSoundDecide}), Sounds());
  EXPECT_EQ("ABC", g_RankingTable.m_vGenres[kGenreScore].m_vEntries[0].m_strName);
  EXPECT_EQ(1, m_pScene->m_bRanked);

  m_Values.m_nPlayMode = kPlayModeReplay;
  EXPECT_EQ(kStageSceneId, m_pScene->TallyResult()) << "a replay that clears plays again";
}

// F3 on the clear screen registers the result and shows the ranking panel, which Z closes with
// the decide sound and X with the cancel sound; the key that closed it does not leave the clear
// screen as well. (Z comes after X's steps, so a panel that missed X still ends.)
TEST_F(StageSceneFlowTest, TheRankingPanelOfF3ClosesWithDecideOrCancel) {
  test::TempDir folder(true);
  RankFreePlayScore();
  Set();
  const struct {
    int key;
    WPARAM sound;
  } cases[] = {{'Z', kSoundDecide}, {'X', kSoundCancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    ClearWithTheScoreRanked();
    m_Keys.Clear();
    m_Keys.Add(cKeyStep::Keys({VK_F3}));
    m_Keys.Add(cKeyStep::Keys({c.key}), 3);
    m_Keys.Add(cKeyStep::Keys({}), 5);
    m_Keys.Add(cKeyStep::Keys({'Z'}), 3);
    m_Keys.BeginPoll();
    Buttons(0);
    Sounds();
    m_pScene->StageClear();
    EXPECT_EQ((std::vector<WPARAM>{kSoundRanking, c.sound}), Sounds());
    EXPECT_EQ(2, m_Keys.Polls()) << "the panel closed in the key's first frame";
    EXPECT_EQ(1, m_pScene->m_bRanked);
    EXPECT_EQ(kStageClear, m_pScene->m_nState) << "the clear screen stays";
  }
}

// A registration whose ranking file cannot be written is not shown as made: the file keeps its
// bytes, the table in memory is what the file holds (the new entry is not listed, no sign beside
// it), and the ranking panel says that it was not saved until it closes.
TEST_F(StageSceneFlowTest, ARegistrationThatCannotBeSavedIsToldAndNotMade) {
  test::TempDir folder(true);
  RankFreePlayScore();
  Set();
  ASSERT_TRUE(CreateDirectoryA("user_data", nullptr));
  ASSERT_TRUE(CreateDirectoryA("user_data\\free", nullptr));
  g_PlayState.SetStageFile("data\\stgq\\solo.stgq_677");
  cRankingTable old;
  old.m_vGenres[kGenreScore].Insert("OLD", 10);
  ASSERT_EQ(1, cRankingTable::SaveForStage(old, kGameFree, g_PlayState.m_strStageBase.c_str()));
  const char* const file = "user_data\\free\\solo.rkg";
  const std::vector<uint8_t> bytes = test::ReadFileBytes(file);
  ASSERT_TRUE(SetFileAttributesA(file, FILE_ATTRIBUTE_READONLY));
  ASSERT_EQ(1, cRankingTable::LoadForStage(g_RankingTable, kGameFree, g_PlayState.m_strStageBase.c_str()));

  ClearWithTheScoreRanked();
  m_Keys.Clear();
  m_Keys.Add(cKeyStep::Keys({VK_F3}));
  m_Keys.Add(cKeyStep::Keys({}), 3);
  m_Keys.Add(cKeyStep::Keys({'Z'}), 3);
  m_Keys.BeginPoll();
  Buttons(0);
  Sounds();
  m_Drawing.m_vCalls.clear();
  m_pScene->StageClear();
  EXPECT_EQ((std::vector<WPARAM>{kSoundRanking, kSoundDecide}), Sounds());
  EXPECT_EQ(1, m_pScene->m_bRanked) << "registered once";
  const std::vector<cDrawCall> notice = m_Drawing.TextsAt(436);
  ASSERT_FALSE(notice.empty());
  EXPECT_EQ("ランキングを保存できませんでした！", notice.front().text);
  EXPECT_FALSE(SaveNoticeUp()) << "taken down with the panel";
  SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(bytes, test::ReadFileBytes(file));
  const std::vector<cRankingEntry>& entries = g_RankingTable.m_vGenres[kGenreScore].m_vEntries;
  EXPECT_EQ("OLD", entries[0].m_strName);
  EXPECT_EQ(0, entries[1].m_bUsed) << "the entry that was not saved is not in the table";
}

// A challenge world's clear whose progress cannot be saved goes to the stage select all the
// same, with the notice of the failed save raised for it to show.
TEST_F(StageSceneFlowTest, AChallengeProgressThatCannotBeSavedRaisesItsNotice) {
  test::TempDir folder(true);  // no user_data\challenge: the progress cannot be written
  m_Values.m_nPlayMode = kPlayModeChallenge;
  m_Values.m_nGameKind = kGameChallenge;
  g_SystemData.m_nChallengeWorlds = 2;
  g_PlayState.m_vStageResult.assign(2, cStageResult());
  g_PlayState.m_nWorldNo = 1;
  g_PlayState.m_nRunScore = 70;
  Set();
  ClearSaveNotice();
  EXPECT_EQ(kStageSelectSceneId, m_pScene->TallyResult());
  ASSERT_TRUE(SaveNoticeUp());
  EXPECT_EQ(PlayerSave::Challenge, SaveNoticeKind());
  EXPECT_EQ(1, g_PlayState.m_vStageResult[0].m_bCleared) << "the progress stays for this run";
  ClearSaveNotice();
}

TEST_F(StageSceneFlowTest, DrawingOrderMarksAndTheStatusBar) {
  // A block with mark 16 in the first cell of the view, a character of Z 0 and an item of Z 7.
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_cMarkDisplay = 1;
  block.m_sMark = 16;
  block.m_sX = 0;
  block.m_sY = 0;
  g_Stage.m_vBlock.push_back(block);
  cEdChara enemy = Chara(4, 5, kOperatedByComputer);
  enemy.m_cZ = 0;
  g_Stage.m_vChara.push_back(enemy);
  cEdItem item = Item(6, 5);
  item.m_cZ = 7;
  g_Stage.m_vItem.push_back(item);
  g_Stage.m_vChara[0].m_cZ = 3;  // the hero
  Set();
  m_pScene->m_ScrollX.m_dPos = 10 * 32;
  m_pScene->m_ScrollY.m_dPos = 10 * 32;
  m_pScene->UpdateAppearance();

  m_Drawing.m_vCalls.clear();
  m_pScene->DrawBlocks(&BackBufferSD, 0);
  const DDSURFACEDATA* mark = &g_SysSurfaces[kSysMark];
  bool marked = false;
  for (const cDrawCall& call : m_Drawing.Calls(cDrawCall::Kind::Blit)) {
    if (call.source != mark) continue;
    marked = true;
    EXPECT_EQ(32, call.sx);
    EXPECT_EQ(32, call.sy);
    EXPECT_EQ(0, call.x);
    EXPECT_EQ(0, call.y);
  }
  EXPECT_TRUE(marked);

  // The order of the sheets drawn from: by Z with the switch, by the passes without.
  const auto order = [&](int zSwitch) {
    g_Stage.m_bZ = zSwitch;
    m_Drawing.m_vCalls.clear();
    m_pScene->Draw(1, 1, 0, 0);
    std::vector<char> kinds;
    for (const cDrawCall& call : m_Drawing.Calls(cDrawCall::Kind::Blit)) {
      if (call.source >= &g_SysSurfaces[kSysCharacter] && call.source < &g_SysSurfaces[kSysItem]) kinds.push_back('c');
      if (call.source == &g_SysSurfaces[kSysItem] || call.source == &g_SysSurfaces[kSysItem + 1]) kinds.push_back('i');
    }
    return std::string(kinds.begin(), kinds.end());
  };
  EXPECT_EQ("cci", order(1)) << "the enemy (Z 0), the hero (Z 3), the item (Z 7)";
  EXPECT_EQ("cic", order(0)) << "the hero, the items, the characters";

  // The status bar: the score's label and six digits, the lives' symbol and two digits; the gap
  // (638 - 144 - 48) / 3 = 148.
  g_Stage.m_bShowStatus = 1;
  std::vector<cEdStatusItem>& items = g_SystemData.m_vStatusItems;
  items[kStatusScore].m_bShow = 1;
  items[kStatusScore].m_strLabel = "\x83\x58\x83\x52\x83\x41";  // スコア
  items[kStatusScore].m_nDigits = 6;
  items[kStatusLives].m_bShow = 1;
  items[kStatusLives].m_bSymbol = 1;
  items[kStatusLives].m_nDigits = 2;
  g_PlayState.m_nScore = 120;
  struct Case {
    int lives;
    const char* text;
  };
  for (const Case& c : {Case{kUnlimitedLives, "-"}, Case{7, "7"}}) {
    g_PlayState.m_nLives = c.lives;
    m_Drawing.m_vCalls.clear();
    m_pScene->DrawStatusBar(&BackBufferSD);
    const std::vector<cDrawCall> texts = m_Drawing.TextsAt(3);
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(148, texts[0].x);
    EXPECT_EQ(std::string(items[kStatusScore].m_strLabel) + "120", texts[0].text);
    EXPECT_EQ(148 + 144 + 148 + 16, texts[1].x);
    EXPECT_EQ(c.text, texts[1].text);
  }

  // The run's score: the points of the stages before and this stage's, in the play and on the
  // clear screen alike (the clear adds the stage's points into the run: they show once).
  for (cEdStatusItem& i : items) i.m_bShow = 0;
  items[kStatusWorldScore].m_bShow = 1;
  items[kStatusWorldScore].m_bSymbol = 0;
  items[kStatusWorldScore].m_strLabel = "\x83\x58\x83\x52\x83\x41";  // スコア
  items[kStatusWorldScore].m_nDigits = 6;
  g_PlayState.m_nRunScore = 1000;
  g_PlayState.BackupVariables();  // as the stage's start keeps it
  g_PlayState.m_nScore = 490;
  for (int cleared : {0, 1}) {
    if (cleared) m_pScene->OnStageClear();
    m_Drawing.m_vCalls.clear();
    m_pScene->DrawStatusBar(&BackBufferSD);
    const std::vector<cDrawCall> texts = m_Drawing.TextsAt(3);
    ASSERT_EQ(1u, texts.size()) << cleared;
    EXPECT_EQ(std::string(items[kStatusWorldScore].m_strLabel) + "1490", texts[0].text) << cleared;
  }
  EXPECT_EQ(1490, g_PlayState.m_nRunScore) << "the clear added the stage's points";

  for (cEdStatusItem& i : items) i.m_bShow = 0;
  m_Drawing.m_vCalls.clear();
  m_pScene->DrawStatusBar(&BackBufferSD);
  EXPECT_TRUE(m_Drawing.m_vCalls.empty()) << "nothing, not even the background";
}

TEST_F(StageSceneFlowTest, TheStageSurfaceListsAndTheBackgroundSlots) {
  const std::vector<int> reentry = StageSurfaceList(1);
  EXPECT_EQ((std::vector<int>{55, 56, 57, 58, 59, 60, 61, 62}), reentry);
  const std::vector<int> first = StageSurfaceList(0);
  EXPECT_EQ(65u, first.size());
  EXPECT_EQ(2, first.front());
  EXPECT_EQ(70, first.back());

  // Three backgrounds (the third a colour), "e" as a file name, names that leave the project
  // folder dropped.
  g_Stage.m_vBack.assign(8, cEdStageBack());
  const char* names[] = {"e", "bmp\\back\\Sky.bmp", "x.bmp", "C:\\x.bmp", "\\\\host\\share\\x.bmp", "..\\x.bmp",
                         "bmp\\..\\..\\x.bmp", ""};
  for (int i = 0; i < 8; ++i) g_Stage.m_vBack[static_cast<size_t>(i)].m_strBitmap = names[i];
  g_Stage.m_vBack[2].m_bColourFill = 1;
  FillBackgroundSlots();
  const char* expected[] = {"e", "bmp\\back\\Sky.bmp", "", "", "", "", "", ""};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(expected[i], g_SysBmpInfo[kSysStageBack + i].szFileName) << i;
  g_Stage.m_vBack.resize(3);
  FillBackgroundSlots();
  for (int i = 3; i < 8; ++i) EXPECT_STREQ("", g_SysBmpInfo[kSysStageBack + i].szFileName) << i;
}

}  // namespace

namespace {

// The sample project on the bench with its bitmaps, the scene made as the frame driver makes it
// for a command-line test play of the first stage. What the play changes (the run's score, the
// lives) is given back when it goes (test::cSampleBench).
class SampleStage {
 public:
  bool Open() {
    if (!m_Sample.Open()) return false;
    if (!test::CopyFolder(test::ProgramFolder() + "\\..\\project\\bmp", "bmp")) return false;
    cPlayValues& values = m_Sample.Values();
    values.m_nPlayMode = 3;
    values.m_nGameKind = kGameFree;
    values.m_bTestPlay = 1;
    values.m_nPreviousScene = kTitleSceneId;
    g_PlayState.m_nStartLives = g_PlayState.m_nLives = kUnlimitedLives;
    m_pScene = std::make_unique<cStageScene>();
    g_pStageScene = m_pScene.get();
    Play().SetFrame([this] { m_pScene->Run(); });
    return true;
  }
  cStageScene& Scene() { return *m_pScene; }
  bench::cPlayBench& Play() { return m_Sample.Play(); }
  cPlayValues& Values() { return m_Sample.Values(); }

 private:
  test::cSampleBench m_Sample;
  std::unique_ptr<cStageScene> m_pScene;
};

// The colour of a surface's top-left pixel.
uint32_t TopLeft(DDSURFACEDATA* surface) {
  const std::vector<uint32_t> pixels = test::ReadPixels(surface, 0xFFFFFF);
  return pixels.empty() ? 0 : pixels[0];
}

// The clear screen left with decide pressed every other frame: the fade-out and, in free play
// outside a group, the stage file started again.
void LeaveClearScreen(SampleStage& sample) {
  cStageScene& scene = sample.Scene();
  int frames = 0;
  while (scene.m_nState != -1 && frames < 600) {
    sample.Play().Keys().Clear();
    sample.Play().Keys().Add(frames % 2 ? cKeyStep::Keys({'Z'}) : cKeyStep::Keys({}));
    sample.Play().Step(1);
    ++frames;
  }
  EXPECT_EQ(-1, scene.m_nState);
  EXPECT_EQ(1, sample.Values().m_nStageLeft);
  EXPECT_EQ(1, sample.Values().m_nRestarts);
  EXPECT_EQ(kStageSceneId, sample.Values().m_nCurrentScene);
  EXPECT_EQ(0, sample.Play().CloseMessages());
}

// The first stage from its start: the surfaces load without a message, colour 16 where no
// background is shown, a walk with a jump over the first gap and a fall into the second, the
// restart, and the clear screen left for the next start of the stage.
TEST(SampleStageTest, TheFirstStageIsPlayedDiedInAndCleared) {
  SampleStage sample;
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  const size_t boxes = sample.Play().Boxes().size();  // the first-run question of the bench
  sample.Play().Step(1);
  EXPECT_EQ(boxes, sample.Play().Boxes().size()) << sample.Play().Boxes().back();
  EXPECT_EQ(0, sample.Play().CloseMessages());
  ASSERT_EQ(1u, StageObjects().m_Heroes.size());
  cStageScene& scene = sample.Scene();

  // Colour 16 without a background shown, and behind a front-layer background alone (drawn into
  // a surface of the screen's size that can be read back).
  DDSURFACEDATA work;
  ASSERT_TRUE(DDCreateSurface(&work, 640, 480, 0, 1, 1, 0, 0));
  DDSURFACEDATA* target = &work;
  BasePalette[16] = {10, 20, 30, 0};  // the bench loads no palette: three colours told apart
  BasePalette[40] = {40, 50, 60, 0};
  BasePalette[41] = {70, 80, 90, 0};
  DDPalFill(target, 0, 0, 640, 480, 16);
  const uint32_t empty = TopLeft(target);
  DDPalFill(target, 0, 0, 640, 480, 40);
  ASSERT_NE(empty, TopLeft(target));
  const std::vector<cEdStageBack> backs = g_Stage.m_vBack;
  for (cEdStageBack& back : g_Stage.m_vBack) back.m_bShowAtStart = 0;
  scene.DrawBackgrounds(target, 0);
  EXPECT_EQ(empty, TopLeft(target));
  g_Stage.m_vBack[0].m_bShowAtStart = 1;
  g_Stage.m_vBack[0].m_bFront = 1;
  g_Stage.m_vBack[0].m_bColourFill = 1;
  g_Stage.m_vBack[0].m_nColour = 40;
  DDPalFill(target, 0, 0, 640, 480, 41);
  scene.DrawBackgrounds(target, 0);
  EXPECT_EQ(empty, TopLeft(target));
  // A background whose surface has no size is skipped, not tiled.
  g_Stage.m_vBack[0].m_bColourFill = 0;
  g_Stage.m_vBack[0].m_bFront = 0;
  DDSURFACEDATA& slot = g_SysSurfaces[kSysStageBack];
  const int width = slot.nWidth;
  slot.nWidth = 0;
  scene.DrawBackgrounds(target, 0);
  EXPECT_EQ(empty, TopLeft(target));
  slot.nWidth = width;
  g_Stage.m_vBack = backs;

  // The walk: right all the time, the jump button held from 4 pixels before the first gap (stage
  // column 20), which is cleared, and before the brick step (column 28); at the second gap (column
  // 45) no jump: the hero falls, dies, and the stage starts again with its banners.
  const int jumps[] = {20, 28};
  int jumpLeft = 0;
  int frames = 0;
  double furthest = 0;
  bool died = false;
  while (!(died && scene.m_nState == kStageStartBanner) && frames < 3000) {
    const cHero& hero = StageObjects().m_Heroes[0];
    furthest = std::max(furthest, hero.m_dX);
    died = died || hero.m_bDying;
    if (scene.m_nState == kStagePlay && jumpLeft == 0 && !hero.m_bAirborne) {
      for (int column : jumps) {
        const double edge = (column + kMarginCells) * 32.0;
        if (hero.m_dRight > edge - 4 && hero.m_dRight <= edge) jumpLeft = 40;
      }
    }
    sample.Play().Keys().Clear();
    sample.Play().Keys().Add(jumpLeft > 0 ? cKeyStep::Keys({VK_RIGHT, 'Z'}) : cKeyStep::Keys({VK_RIGHT}));
    if (jumpLeft > 0) --jumpLeft;
    sample.Play().Step(1);
    ++frames;
  }
  EXPECT_GT(furthest, (22 + kMarginCells) * 32.0) << "beyond the first gap";
  EXPECT_TRUE(died);
  EXPECT_EQ(kStageStartBanner, scene.m_nState);
  EXPECT_LT(StageObjects().m_Heroes[0].m_dX, (5 + kMarginCells) * 32.0) << "back at the start";
  EXPECT_EQ(kUnlimitedLives, g_PlayState.m_nLives);

  // The clear (as the goal's command ends the stage): the clear screen, decide from frame 50 on,
  // the fade-out and, in free play outside a group, the stage file started again.
  scene.OnStageClear();
  scene.m_nState = kStageClear;
  scene.m_nStep = 0;
  LeaveClearScreen(sample);
}

// The first stage played to its goal by its key script (SampleScripts.h), which reads only where
// the hero stands: the gaps jumped, the brick steps and the bricks climbed, the walkers shot on the
// way. The goal item ends the stage with a clear.
constexpr int kScriptFrames = 2400;

void PlayTheFirstStageToItsGoal() {
  SampleStage sample;
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  cStageScene& scene = sample.Scene();
  sample.Play().Step(1);  // the scene's start-up sets the stage up
  ASSERT_EQ(1u, StageObjects().m_Heroes.size());
  bench::cSampleScript script(1);
  int frames = 0;
  bool died = false;
  while (scene.m_nState != kStageClear && !died && frames < kScriptFrames) {
    died = StageObjects().m_Heroes[0].m_bDying != 0;
    cKeyStep step;
    step.keys = script.NextKeys(scene);
    sample.Play().Keys().Clear();
    sample.Play().Keys().Add(step);
    sample.Play().Step(1);
    ++frames;
  }
  EXPECT_FALSE(died) << script.Where(scene);
  ASSERT_EQ(kStageClear, scene.m_nState) << script.Where(scene) << " after " << frames << " frames";
  EXPECT_GT(StageObjects().m_Heroes[0].m_dX, (90 + kMarginCells) * 32.0) << "at the goal";
  EXPECT_EQ(StageObjects().m_Heroes[0].m_Record.m_nHP, StageObjects().m_Heroes[0].m_nHp) << "the walkers were shot before they touched the hero";
  EXPECT_GT(g_PlayState.m_nScore, 0);
  LeaveClearScreen(sample);
  EXPECT_GT(g_PlayState.m_nRunScore, 0) << "the clear added the stage's score to the run";
}

// Played to the goal; the play state as it was before once the sample goes (the run's score, the
// score and the lives), so a later test of the process starts from it.
TEST(SampleStageTest, AKeyScriptPlaysTheFirstStageToItsGoal) {
  const cSaveData before = g_PlayState;
  PlayTheFirstStageToItsGoal();
  EXPECT_EQ(before.m_nRunScore, g_PlayState.m_nRunScore);
  EXPECT_EQ(before.m_nScore, g_PlayState.m_nScore);
  EXPECT_EQ(before.m_nLives, g_PlayState.m_nLives);
}

// The hero fires in the frame he touches the goal: his shot's pose (the shot is the first command
// of its flow, and the pose has no frame that runs the command) is skipped to its end as it
// starts, and the clear holds every frame after that one. The clear screen shows him where he
// stands, drawn from his own cell of his sheet.
TEST(SampleStageTest, TheClearScreenShowsTheHeroWhoFiredAsHeTouchedTheGoal) {
  SampleStage sample;
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  sample.Values().m_bEditorTestPlay = 1;  // no banners: the play starts at once
  cEdItem* goal = nullptr;
  for (size_t i = 0; i < g_Stage.m_vItem.size(); ++i)
    if (g_Stage.m_vItem[i].m_strName == "ゴール") goal = &g_Stage.m_vItem[i];
  ASSERT_NE(nullptr, goal);
  const cEdChara* hero = nullptr;
  for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i)
    if (g_Stage.m_vChara[i].m_cOperation == kOperatedByPlayer) hero = &g_Stage.m_vChara[i];
  ASSERT_NE(nullptr, hero);
  goal->m_sX = hero->m_sX;  // where the hero stands: touched in the first frame
  goal->m_sY = hero->m_sY;
  cStageScene& scene = sample.Scene();
  sample.Play().Keys().Add(cKeyStep::Keys({'X'}), 10);
  int frames = 0;
  while (scene.m_nState != kStageClear && frames < 10) {
    sample.Play().Step(1);
    ++frames;
  }
  ASSERT_EQ(kStageClear, scene.m_nState);
  EXPECT_EQ(1u, StageObjects().m_Shots.size()) << "he fired in the frame of the clear";
  sample.Play().Step(3);  // the clear screen's own frames
  const cHero& cleared = StageObjects().m_Heroes[0];
  ASSERT_FALSE(cleared.m_CommandAnimes.empty()) << "the pose of the shot stays through the held frames";
  const int pattern = cleared.PatternAfter(1);
  EXPECT_GE(pattern, 0);
  cDrawRecording drawing;
  scene.Draw(0, 1, 0, 0);
  int32_t rc[4];
  cleared.ScreenRect(rc);
  int shown = 0;
  for (const cDrawCall& blit : drawing.Calls(cDrawCall::Kind::Blit)) {
    if (blit.x != rc[0] || blit.y != rc[1] || blit.w != 32 || blit.h != 32) continue;
    EXPECT_EQ(pattern * 32, blit.sx) << "his own cell";
    ++shown;
  }
  EXPECT_EQ(1, shown) << "the hero is drawn on the clear screen";
  EXPECT_EQ(0, sample.Play().CloseMessages());
}

// A wait's loop as the play ran it: who asked (the mode), the frame of play it came in and the
// polls of the keys when it began and when it ended.
struct cSeenWait {
  int mode, frame, from, to;
};
std::vector<cSeenWait> s_SeenWaits;
const bench::cScriptedKeySource* s_pWaitKeys = nullptr;

int SeenWait(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);
  cSeenWait seen{scene.m_PauseLoop.m_nMode, scene.m_nFrame, s_pWaitKeys->Polls(), 0};
  const int result = PauseLoop(scene);
  seen.to = s_pWaitKeys->Polls();
  s_SeenWaits.push_back(seen);
  return result;
}

// Three walkers of the first stage wait together, each in a "常時" flow of a game wait (0.1 s), a
// message and the sign's picture, both shown until the advance key with play paused. Z is
// pressed every 30 polls of the keys, held for 9. The waits come in turn, two rounds of them in
// two frames of play: the three game waits, the three messages, the three pictures. Each wait for
// the key ends with a press of its own, on the poll the press begins: the press that ends one
// wait, still held, ends none of the waits after it.
TEST(SampleStageTest, WalkersWaitInTurnAndEachPressEndsOneWait) {
  SampleStage sample;
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  sample.Values().m_bEditorTestPlay = 1;  // no banners: the play starts at once
  sample.Values().m_bLaunchedByEditor = 1;
  const cEdChara* walker = nullptr;
  for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i)
    if (g_Stage.m_vChara[i].m_strName == "トコトコ") walker = &g_Stage.m_vChara[i];
  ASSERT_NE(nullptr, walker);
  cEdChara waiter = *walker;
  waiter.m_vFlow = {bench::KeyWaitFlow(1, "#S1.")};
  for (int x = 10; x < 13; ++x) {
    waiter.m_sX = static_cast<int16_t>(x);
    g_Stage.m_vChara.push_back(waiter);
  }
  constexpr int kPressEvery = 30, kPressHeld = 9;
  bench::cScriptedKeySource& keys = sample.Play().Keys();
  for (int press = 0; press < 40; ++press) {
    keys.Add(cKeyStep::Keys({'Z'}), kPressHeld);
    keys.Add(cKeyStep::Keys({}), kPressEvery - kPressHeld);
  }
  s_SeenWaits.clear();
  s_pWaitKeys = &keys;
  SetPauseLoopProc(SeenWait);
  for (int frame = 0; frame < 60 && s_SeenWaits.size() < 18; ++frame) sample.Play().Step(1);
  SetPauseLoopProc(nullptr);
  ASSERT_EQ(18u, s_SeenWaits.size());
  const int modes[] = {0, 0, 0, 1, 1, 1, 3, 3, 3};
  int lastKeyEnd = -kPressEvery;
  for (size_t i = 0; i < s_SeenWaits.size(); ++i) {
    const cSeenWait& seen = s_SeenWaits[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(modes[i % 9], seen.mode);
    EXPECT_EQ(s_SeenWaits[i < 9 ? 0 : 9].frame, seen.frame) << "a round of waits in one frame of play";
    if (seen.mode == 0) {
      EXPECT_EQ(7, seen.to - seen.from) << "six frames shown, the seventh ends the game wait";
      continue;
    }
    EXPECT_EQ(0, (seen.to - 1) % kPressEvery) << "ended on the first poll of a press: " << seen.to;
    EXPECT_GE(seen.to - lastKeyEnd, kPressEvery) << "a press of its own";
    lastKeyEnd = seen.to;
  }
  EXPECT_LT(s_SeenWaits[0].frame, s_SeenWaits[9].frame) << "the play went on between the rounds";
  EXPECT_EQ(0, sample.Play().CloseMessages());
}

// A walker of the first stage shows the sign's picture until the advance key (a wait without the
// message's guard) as soon as the play begins, while Z has been held since the stage started.
// The wait ends only with a press it sees begin, in a live play (whose input has Z down) as in a
// replay (whose recorded input has no button down while the player holds Z).
TEST(SampleStageTest, ADecideHeldIntoAWaitEndsItOnlyOnceLetGoAndPressedAgain) {
  constexpr int kHeldPolls = 300, kLetGoPolls = 20;
  const struct {
    const char* name;
    int playMode;
  } cases[] = {{"live play", 3}, {"a replay", kPlayModeReplay}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SampleStage sample;
    ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
    sample.Values().m_nPlayMode = c.playMode;
    g_ReplayBuffer0.Clear();
    for (int frame = 0; frame < 2 * kHeldPolls; ++frame) g_ReplayBuffer0.Record(0, 0);
    cEdChara waiter;
    for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i)
      if (g_Stage.m_vChara[i].m_strName == "トコトコ") waiter = g_Stage.m_vChara[i];
    ASSERT_EQ("トコトコ", waiter.m_strName);
    cEdFlow pictureWait = bench::KeyWaitFlow(0, "");
    pictureWait.m_vCommand.erase(pictureWait.m_vCommand.begin());  // the picture alone
    waiter.m_vFlow = {pictureWait};
    waiter.m_sX = 10;
    g_Stage.m_vChara.push_back(waiter);
    bench::cScriptedKeySource& keys = sample.Play().Keys();
    keys.Add(cKeyStep::Keys({'Z'}), kHeldPolls);
    keys.Add(cKeyStep::Keys({}), kLetGoPolls);
    keys.Add(cKeyStep::Keys({'Z'}), 10);
    keys.Add(cKeyStep::Keys({}), 100);
    s_SeenWaits.clear();
    s_pWaitKeys = &keys;
    SetPauseLoopProc(SeenWait);
    for (int frame = 0; frame < kHeldPolls && s_SeenWaits.empty(); ++frame) sample.Play().Step(1);
    SetPauseLoopProc(nullptr);
    ASSERT_EQ(1u, s_SeenWaits.size());
    const cSeenWait& seen = s_SeenWaits[0];
    EXPECT_EQ(3, seen.mode);
    EXPECT_LT(seen.from, kHeldPolls) << "the wait began with Z held";
    EXPECT_EQ(kHeldPolls + kLetGoPolls + 1, seen.to) << "ended on the first poll of the next press";
    EXPECT_EQ(0, sample.Play().CloseMessages());
  }
}

}  // namespace
