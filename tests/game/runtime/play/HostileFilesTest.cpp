// Damaged files played: the sample's stage file and a stored replay of it with bytes changed at
// seeded random offsets, each loaded by the game's own readers and, when they take it, played
// for 120 frames. Nothing may ask the game to close except the refusals that close it by design
// (a stage file with a damaged end marker or without a hero), nothing may crash, and the memory
// stays bounded. One process, a fixed seed: the same cases every run.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CloseCounter.h"
#include "PlayBench.h"
#include "SampleBench.h"
#include "TestSupport.h"
#include "game/app/GameObjects.h"
#include "game/model/StageLoading.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/SystemData.h"

namespace {

constexpr int kCases = 400;         // every other one a replay
constexpr int kFramesPerCase = 120;
constexpr uint32_t kSeed = 76;
// What the play may hold beyond what it held before the first case.
constexpr size_t kMemoryHeadroom = size_t{384} << 20;

// The memory the process has committed for itself (its working set where that is not told).
size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PagefileUsage ? counters.PagefileUsage : counters.WorkingSetSize;
}

// One to four changes at random offsets: a byte, or a 32-bit value that counts and indexes meet
// at their edges.
std::string Mutate(std::vector<uint8_t>& bytes, std::mt19937& random) {
  static const uint32_t kWords[] = {0, 1, 0xffffffffu, 0x7fffffffu, 0x80000000u, 255, 256, 1000, 65535, 0xffff8000u};
  std::string what;
  const int changes = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < changes; ++i) {
    const size_t at = random() % bytes.size();
    if (random() % 4 == 0 && at + 4 <= bytes.size()) {
      const uint32_t word = kWords[random() % (sizeof kWords / sizeof kWords[0])];
      std::memcpy(&bytes[at], &word, sizeof word);
      what += " [" + std::to_string(at) + "]=" + std::to_string(word);
    } else {
      bytes[at] = static_cast<uint8_t>(random());
      what += " [" + std::to_string(at) + "]=" + std::to_string(bytes[at]) + "b";
    }
  }
  return what;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(HostileFilesTest, MutatedStageAndReplayFilesNeitherCloseNorCrashThePlay) {
  const std::vector<uint8_t> stageFile =
      test::ReadFileBytes(test::cSampleBench::SampleFolder() + "\\stgq\\stage1.stgq_677");
  const std::vector<uint8_t> replayFile =
      test::ReadFileBytes(test::ProgramFolder() + "\\..\\..\\tests\\game\\runtime\\replays\\stage1.rplq_677");
  ASSERT_FALSE(stageFile.empty());
  ASSERT_FALSE(replayFile.empty());

  test::cSampleBench sample;
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  bench::cPlayBench& play = sample.Play();
  cPlayValues& values = sample.Values();
  g_SystemData.m_bReplaySaveKeys = 0;
  cStageScene scene;
  g_pStageScene = &scene;
  ASSERT_TRUE(bench::PrepareBenchScene(scene));
  play.SetFrame([&] { scene.Run(); });
  const cSaveData startState = g_PlayState;
  const size_t baseline = PrivateBytes();
  ASSERT_GT(baseline, 0u);
  size_t most = baseline;

  std::mt19937 random(kSeed);
  cCloseCounter badIndexes;
  int played = 0, playedReplays = 0, playFrames = 0, closesByDesign = 0;
  size_t boxesSeen = 0;
  for (int n = 0; n < kCases; ++n) {
    const bool replay = n % 2 == 1;
    std::vector<uint8_t> bytes = replay ? replayFile : stageFile;
    const std::string what = Mutate(bytes, random);
    SCOPED_TRACE("case " + std::to_string(n) + (replay ? " (replay):" : " (stage):") + what);
    const std::string path = replay ? "user_data\\fuzz.rplq_677" : "data\\stgq\\fuzz.stgq_677";
    CreateDirectoryA("user_data", nullptr);
    ASSERT_TRUE(test::WriteFileBytes(path, bytes));

    g_PlayState = startState;
    int loaded;
    if (replay) {
      values.m_nPlayMode = kPlayModeReplay;
      loaded = g_ReplayBuffer0.LoadFile(path.c_str(), g_Stage, g_StageSettings, g_PlayState);
      g_StagePath = path;
    } else {
      values.m_nPlayMode = kPlayModeFree;
      loaded = StartStageFromFile(path.c_str(), 0, &g_StageSettings);
    }
    // The refusals that end the game by design: a stage file damaged at its end, or without a hero.
    for (; boxesSeen < play.Boxes().size(); ++boxesSeen) {
      const std::string& box = play.Boxes()[boxesSeen];
      if (!replay && (EndsWith(box, "が破損しています！") || box == "主人公が配置されていないのでプレイできません！"))
        ++closesByDesign;
    }
    ASSERT_EQ(0, badIndexes.Closes()) << "a bad index while loading";
    if (!loaded) continue;

    scene.SetStage(0, 1);
    scene.m_nState = kStagePlay;  // no banners: every frame a play frame
    play.Keys().Clear();
    bench::cKeyStep keys;
    if (!replay) keys.keys = {VK_RIGHT, 'X'};
    play.Keys().Add(keys, kFramesPerCase);
    play.Step(kFramesPerCase);
    ++played;
    playedReplays += replay ? 1 : 0;
    playFrames += scene.m_nFrame;
    boxesSeen = play.Boxes().size();
    ASSERT_EQ(0, badIndexes.Closes()) << "a bad index while playing";
    ASSERT_EQ(0, play.Requests().Closes()) << "the play asked the game to close";
    const size_t now = PrivateBytes();
    if (now > most) most = now;
    ASSERT_LT(now, baseline + kMemoryHeadroom) << "memory that the play keeps";
  }
  // The last refusal's close delivered.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(closesByDesign, play.CloseMessages()) << "closes beyond the refusals that close by design";
  // A good share of the changes leave a file the game takes: the play itself is tried.
  EXPECT_GT(played, kCases / 3);
  EXPECT_GT(playFrames, played * kFramesPerCase / 2) << "the cases are played, not only loaded";
  std::printf("played %d of %d (%d replays, %d play frames), most private %zu MB, baseline %zu MB\n", played, kCases,
              playedReplays, playFrames, most >> 20, baseline >> 20);
}

}  // namespace
