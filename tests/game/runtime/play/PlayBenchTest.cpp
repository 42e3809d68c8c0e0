// The bench and its seams: the requests to the main window (recorded, and the shipped form on a
// window of the test's), the play state's hash and dump, and whole benches in both display modes
// stepping the same script to the same hashes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <thread>

#include "PlayBench.h"
#include "RestingPlay.h"
#include "RestingStages.h"
#include "TestSupport.h"
#include "foundation/MainWindow.h"
#include "game/app/GameObjects.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/scene/StageScene.h"
#include "game/runtime/world/ScrollAxis.h"
#include "model/Stage.h"

namespace {

using bench::cKeyStep;
using bench::cRecordedRequest;
using bench::cRecordingRequestSink;

TEST(MainRequestsTest, SoundsAndMusicAreAskedOfTheMainWindow) {
  cRecordingRequestSink sink;
  SetRequestSink(&sink);
  PlaySystemSound(4);
  PlaySystemSoundOffset(0);  // nothing
  PlaySystemSoundOffset(3);
  PlaySystemSoundOffset(65535);
  PlayStageBgm(7, 1);
  EXPECT_EQ(1, g_StageBgmLoop);
  EXPECT_EQ(7, g_StageBgmNo);
  PlayStageBgm(0, 0);
  EXPECT_EQ(0, g_StageBgmLoop);
  RequestMainWindowClose();
  SetRequestSink(nullptr);
  const std::vector<cRecordedRequest> expected = {
      {1029, 4, 0}, {1029, 19, 0}, {1029, 16 + 65535, 0}, {1030, 4, 7}, {1030, 4, 0}};
  EXPECT_EQ(expected, sink.Requests());
  EXPECT_EQ(1, sink.Closes());
}

// The sounds of a frame go to the main window in one request at its end, each sound once in the
// order first asked for; any other request of the thread sends them first, and so does a wait
// for a nested loop. A frame opened inside another leaves the sounds to it; another thread's
// sounds are not the frame's.
TEST(MainRequestsTest, AFramesSoundsAreHandedOverOnceEachInOneRequest) {
  cRecordingRequestSink sink;
  SetRequestSink(&sink);
  {
    const cFrameSounds frame;
    for (int i = 0; i < 1500; ++i) PlaySystemSoundOffset(1);
    PlaySystemSound(4);
    {
      const cFrameSounds inner;
      PlaySystemSoundOffset(1);
      PlaySystemSoundOffset(0);  // nothing
    }
    EXPECT_TRUE(sink.Requests().empty());
    std::thread other([] { PlaySystemSound(6); });
    other.join();
    ASSERT_EQ(1u, sink.Requests().size());
    EXPECT_EQ((cRecordedRequest{kRequestSound, 6, 0}), sink.Requests()[0]);
    SendMainRequest(kRequestRestore, 0, 0);  // the frame's sounds so far go first
    PlaySystemSound(2);
    FlushFrameSounds();
    PlaySystemSound(2);
    PlaySystemSound(3);
  }
  SetRequestSink(nullptr);
  const std::vector<cRecordedRequest> expected = {
      {kRequestSound, 6, 0}, {kRequestFrameSounds, 2, 0}, {kRequestRestore, 0, 0}, {kRequestFrameSounds, 1, 0},
      {kRequestFrameSounds, 2, 0}};
  EXPECT_EQ(expected, sink.Requests());
  const std::vector<std::vector<int>> lists = {{}, {17, 4}, {}, {2}, {2, 3}};
  for (size_t i = 0; i < lists.size() && i < sink.Requests().size(); ++i)
    EXPECT_EQ(lists[i], sink.Requests()[i].sounds) << i;
  // Closed, the sounds go at once again.
  SetRequestSink(&sink);
  sink.Clear();
  PlaySystemSound(5);
  SetRequestSink(nullptr);
  EXPECT_EQ(std::vector<cRecordedRequest>({{kRequestSound, 5, 0}}), sink.Requests());
}

// The music a frame asks for is handed over with its sounds, once: the last request, after the
// sounds first asked for before it. Steps: a sound (entry n), music m (number m), or another
// request of the thread, which hands over what was kept so far.
TEST(MainRequestsTest, AFramesMusicRequestsAreHandedOverOnceTheLastAtItsPlace) {
  enum Kind { kSound, kMusic, kOther };
  struct Step {
    Kind kind;
    int n;
  };
  struct HandOver {
    std::vector<int> sounds;
    int musicAt, music;
  };
  std::vector<Step> switching;  // 1 500 characters switching between two tunes
  for (int i = 0; i < 1500; ++i) switching.push_back({kMusic, 1 + i % 2});
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<HandOver> handOvers;
  } cases[] = {
      {"1 500 requests", switching, {{{}, 0, 2}}},
      {"the last among sounds", {{kSound, 5}, {kMusic, 3}, {kSound, 6}, {kMusic, 4}, {kSound, 5}, {kSound, 7}},
       {{{5, 6, 7}, 2, 4}}},
      {"a stop after a tune", {{kMusic, 3}, {kSound, 5}, {kMusic, 0}}, {{{5}, 1, 0}}},
      {"music before every sound", {{kMusic, 9}, {kSound, 5}}, {{{5}, 0, 9}}},
      {"no music", {{kSound, 5}}, {{{5}, -1, 0}}},
      {"another request between", {{kSound, 5}, {kMusic, 3}, {kOther, 0}, {kMusic, 4}, {kMusic, 3}},
       {{{5}, 1, 3}, {{}, 0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cRecordingRequestSink sink;
    SetRequestSink(&sink);
    g_StageBgmNo = 12;
    {
      const cFrameSounds frame;
      EXPECT_EQ(12, AskedStageBgm());
      int asked = 12;
      for (const Step& step : c.steps) {
        if (step.kind == kSound) PlaySystemSound(step.n);
        if (step.kind == kMusic) PlayStageBgm(asked = step.n, 1 - step.n % 2);
        if (step.kind == kOther) SendMainRequest(kRequestRestore, 0, 0);
        EXPECT_EQ(asked, AskedStageBgm());
      }
      const size_t others = c.handOvers.size() - 1;
      EXPECT_EQ(2 * others, sink.Requests().size()) << "nothing before the frame's end but what another request sends";
    }
    SetRequestSink(nullptr);
    std::vector<cRecordedRequest> handed;
    for (const cRecordedRequest& r : sink.Requests())
      if (r.request != kRequestRestore) handed.push_back(r);
    ASSERT_EQ(c.handOvers.size(), handed.size());
    for (size_t i = 0; i < handed.size(); ++i) {
      EXPECT_EQ(kRequestFrameSounds, handed[i].request) << i;
      EXPECT_EQ(c.handOvers[i].sounds, handed[i].sounds) << i;
      EXPECT_EQ(c.handOvers[i].musicAt, handed[i].musicAt) << i;
      EXPECT_EQ(c.handOvers[i].music, handed[i].music) << i;
    }
    const int last = c.handOvers.back().musicAt >= 0 ? c.handOvers.back().music : 12;
    EXPECT_EQ(last, g_StageBgmNo) << "as the main window has served it";
    EXPECT_EQ(last, AskedStageBgm());
    if (c.handOvers.back().musicAt >= 0) {
      EXPECT_EQ(1 - last % 2, g_StageBgmLoop) << "the last request's loop switch";
    }
  }
  g_StageBgmNo = 0;
  g_StageBgmLoop = 0;
}

TEST(MainRequestsTest, TheRecordingSinkAnswersFromItsScript) {
  cRecordingRequestSink sink;
  SetRequestSink(&sink);
  sink.SetAnswer(kRequestOpenReplay, [](const cRecordedRequest&) { return 1; });
  EXPECT_EQ(1, SendMainRequest(kRequestOpenReplay, 0, 0));
  EXPECT_EQ(1, g_bFileRequestDone.load());
  EXPECT_EQ(0, SendMainRequest(kRequestSaveReplay, 1, 0));  // unanswered: cancelled
  EXPECT_EQ(0, g_bFileRequestResult.load());
  EXPECT_EQ(0, SendMainRequest(kRequestNameEntry, 0, 0));
  EXPECT_EQ(1, g_bNameEntryDone.load());
  SetRequestSink(nullptr);
}

// The main window's side of the requests, as the program's window procedure serves them.
std::vector<cRecordedRequest> s_Served;
int s_nClosesServed = 0;
LRESULT CALLBACK ServingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= kRequestNameEntry && message <= kRequestFrameSounds) {
    s_Served.push_back({message, wParam, lParam});
    if (message == kRequestFrameSounds) {
      // The hand-over is the sender's while it waits.
      const cFrameHandOver& frame = *reinterpret_cast<const cFrameHandOver*>(lParam);
      s_Served.back().sounds.assign(frame.sounds, frame.sounds + frame.count);
      s_Served.back().musicAt = frame.musicAt;
      s_Served.back().music = frame.music;
      s_Served.back().lParam = 0;
    }
    if (message == kRequestNameEntry) g_bNameEntryDone = 1;
    if (message == kRequestOpenReplay || message == kRequestSaveReplay) {
      g_bFileRequestResult = message == kRequestOpenReplay ? 1 : 0;
      g_bFileRequestDone = 1;
    }
    return 0;
  }
  if (message == WM_CLOSE) {
    ++s_nClosesServed;
    return 0;
  }
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(MainRequestsTest, TheShippedSinkSendsToTheMainWindowAndWaitsForItsDoneFlag) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ServingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "RequestServingWindow";
  RegisterClassA(&wc);
  HWND window = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, window);
  const HWND previous = g_hMainWnd;
  g_hMainWnd = window;
  g_bFileRequestResult = 0;
  EXPECT_EQ(1, SendMainRequest(kRequestOpenReplay, 0, 0));
  EXPECT_EQ(0, SendMainRequest(kRequestSaveReplay, 1, 0));
  EXPECT_EQ(0, SendMainRequest(kRequestNameEntry, 0, 0));
  PlaySystemSoundOffset(2);
  {
    const cFrameSounds frame;
    PlaySystemSound(3);
    PlayStageBgm(5, 1);
    PlaySystemSoundOffset(2);
  }
  RequestMainWindowClose();
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  const std::vector<cRecordedRequest> expected = {{1027, 0, 0}, {1028, 1, 0}, {1025, 0, 0}, {1029, 18, 0},
                                                  {1031, 2, 0}};
  EXPECT_EQ(expected, s_Served);
  if (s_Served.size() == expected.size()) {
    EXPECT_EQ(std::vector<int>({3, 18}), s_Served.back().sounds);
    EXPECT_EQ(1, s_Served.back().musicAt);
    EXPECT_EQ(5, s_Served.back().music);
  }
  EXPECT_EQ(1, s_nClosesServed);

  // Without a main window nothing waits for ever.
  DestroyWindow(window);
  EXPECT_EQ(0, SendMainRequest(kRequestOpenReplay, 0, 0));
  g_hMainWnd = previous;
}

TEST(PlayStateHashTest, OneUlpOfAPositionChangesTheHashAndTheDumpNamesIt) {
  cStageScene scene;
  scene.m_ScrollX.m_dPos = 1234.5;
  g_pStageScene = &scene;
  const uint64_t before = HashPlayState();
  const cPlayStateDump dumpBefore = DumpPlayState();
  EXPECT_EQ(before, HashPlayState());  // reading changes nothing
  EXPECT_EQ("", FirstDifference(dumpBefore, DumpPlayState()));

  scene.m_ScrollX.m_dPos = std::nextafter(1234.5, 2000.0);
  EXPECT_NE(before, HashPlayState());
  EXPECT_EQ("scene.m_ScrollX.m_dPos", FirstDifference(dumpBefore, DumpPlayState()));

  // Each part of the state is named where it differs.
  scene.m_ScrollX.m_dPos = 1234.5;
  g_InputStates[0].m_DirRuns[3].m_Runs[5].nFrames += 1;
  EXPECT_EQ("input[0].m_DirRuns[3].m_Runs[5].nFrames", FirstDifference(dumpBefore, DumpPlayState()));
  g_InputStates[0].m_DirRuns[3].m_Runs[5].nFrames -= 1;
  const uint32_t seed = g_PlayRandom.State();
  g_PlayRandom.Next();
  EXPECT_EQ("random.m_nState", FirstDifference(dumpBefore, DumpPlayState()));
  g_PlayRandom.Seed(seed);
  scene.m_vnStageVar.assign(255, 0);
  EXPECT_EQ("scene.m_vnStageVar.size", FirstDifference(dumpBefore, DumpPlayState()));
  const cPlayStateDump sized = DumpPlayState();
  scene.m_vnStageVar[254] = 1;
  EXPECT_EQ("scene.m_vnStageVar[254].value", FirstDifference(sized, DumpPlayState()));
  // The screen effect, the screen colour and each character's effect take part.
  scene.m_vnStageVar[254] = 0;
  scene.m_ScreenEffect.m_dValue2 = 0.5;
  EXPECT_EQ("scene.m_ScreenEffect.m_dValue2", FirstDifference(sized, DumpPlayState()));
  scene.m_ScreenEffect.m_dValue2 = 0;
  scene.m_ScreenColour.m_nFlashDone = 2;
  EXPECT_EQ("scene.m_ScreenColour.m_nFlashDone", FirstDifference(sized, DumpPlayState()));
  scene.m_ScreenColour.m_nFlashDone = 0;
  std::vector<cHero> players;
  players.swap(StageObjects().m_Heroes);
  StageObjects().AddHero();
  const cPlayStateDump withHero = DumpPlayState();
  StageObjects().m_Heroes[0].m_EffectState.m_nPhase = 3;
  EXPECT_EQ("scene.m_Objects.m_Heroes[0].m_EffectState.m_nPhase", FirstDifference(withHero, DumpPlayState()));
  StageObjects().m_Heroes.swap(players);
  g_pStageScene = nullptr;
  EXPECT_EQ("scene.m_nState", FirstDifference(dumpBefore, DumpPlayState()));
}

// A frame of the stand-in play: the input words into the ring and the run lists, one draw of
// the generator.
void StandInFrame() {
  g_InputStates[0].RecordRing();
  g_InputStates[0].UpdateKeyRuns();
  g_PlayRandom.Next();
}

std::vector<uint64_t> RunBench(bench::BenchDisplay display, std::vector<std::string>* boxes) {
  bench::cFixtureProject project;
  bench::cPlayBench play(project, display);
  if (!play.Open()) {
    ADD_FAILURE() << "bench not opened: " << play.Failure();
    return {};
  }
  EXPECT_EQ("ベンチ", g_Stage.m_strName);
  EXPECT_EQ(0, g_Stage.FindHero());
  play.Keys().Add(cKeyStep::Keys({VK_RIGHT}), 10);
  play.Keys().Add(cKeyStep::Keys({VK_RIGHT, 'Z'}), 5);
  play.Keys().Add(cKeyStep::Keys({VK_UP, 'X'}), 5);
  g_PlayRandom.Seed(1);
  play.SetFrame(StandInFrame);
  play.Step(25);
  EXPECT_EQ(25, play.Keys().Polls());
  EXPECT_EQ(0, g_InputStates[0].m_wDir);  // past the script: nothing held
  EXPECT_EQ(kDirRight, g_InputStates[0].RingValueAt(kRingDirections, 14));
  EXPECT_EQ(kDirUp, g_InputStates[0].RingValueAt(kRingDirections, 5));
  EXPECT_EQ(2, g_InputStates[0].RingValueAt(kRingButtons, 5));
  EXPECT_TRUE(play.Requests().Requests().empty());
  EXPECT_EQ(0, play.CloseMessages());
  if (boxes) *boxes = play.Boxes();
  return play.Hashes();
}

TEST(PlayBenchTest, TheSameScriptGivesTheSameHashesInBothDisplayModes) {
  std::vector<std::string> boxes;
  const std::vector<uint64_t> direct3D = RunBench(bench::BenchDisplay::Direct3D, &boxes);
  ASSERT_EQ(25u, direct3D.size());
  // The first-run question was answered; nothing else was asked.
  EXPECT_EQ(std::vector<std::string>({"データが存在しません！デフォルトデータを作成しますか？\n"}), boxes);
  // Every frame moved the state on (the generator alone would).
  for (size_t i = 1; i < direct3D.size(); ++i) EXPECT_NE(direct3D[i - 1], direct3D[i]) << i;
  EXPECT_EQ(direct3D, RunBench(bench::BenchDisplay::DirectDraw, nullptr));
}

TEST(PlayBenchTest, AProjectsDefaultFolderServesAndDirectReadsSeeTheCurrentStep) {
  // A project's default\ folder (as the sample's will be), here made from the fixture.
  test::TempDir source(true);
  bench::cFixtureProject fixture;
  ASSERT_TRUE(fixture.Fill());
  bench::cFolderProject project(source.File("default"), fixture.StagePath());
  bench::cPlayBench play(project, bench::BenchDisplay::DirectDraw);
  ASSERT_TRUE(play.Open()) << play.Failure();
  EXPECT_EQ("ベンチ", g_Stage.m_strName);
  EXPECT_EQ(2u, g_Database.m_vAnime.size());
  play.Keys().Add(cKeyStep::Keys({VK_SPACE}));
  play.Keys().Add(cKeyStep::Keys({VK_F1, VK_F3}));
  std::vector<int> seen;
  play.SetFrame([&] {
    for (int key : {VK_SPACE, VK_F1, VK_F2, VK_F3})
      if (IsPlayKeyDown(key)) seen.push_back(key);
  });
  EXPECT_FALSE(IsPlayKeyDown(VK_SPACE));  // before the first poll
  play.Step(3);
  EXPECT_EQ(std::vector<int>({VK_SPACE, VK_F1, VK_F3}), seen);
}

// A stage a test makes plays after a miss as it was made: the restart sets up its settings again
// (its size, here), not those of the stage the bench loaded. The stage has no ground: the hero
// falls out of it, and it is set up again.
TEST(PlayBenchTest, AMadeStageIsSetUpAgainAfterAMissWithItsOwnSettings) {
  test::cRestingPlay play;
  ASSERT_TRUE(play.Open()) << play.Play().Failure();
  const int loadedWidth = g_Stage.m_nWidth;
  const int width = loadedWidth == 47 ? 48 : 47;
  const int lives = 3;
  const auto made = [width] {
    test::Ground(width);
    g_Stage.m_vBlock.clear();
    g_PlayState.m_nLives = lives;
  };
  test::cWoken woken;
  play.Attempt(made, {}, 400, true, woken, 400);
  ASSERT_LT(g_PlayState.m_nLives, lives) << "the hero did not fall";
  EXPECT_EQ(width, g_Stage.m_nWidth);
  EXPECT_EQ(width + 2 * kMarginCells, AxisX().m_nCells);
}

}  // namespace
