// Replay files: the bytes of a small replay, the round trip, damaged files refused whole, the
// F1/F2 keys, the proposed names; and a live attempt saved with F1, loaded through the title's
// request and played again with the same state on every frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CloseCounter.h"
#include "PlayBench.h"
#include "PlayStateLog.h"
#include "SampleBench.h"
#include "SampleScripts.h"
#include "ScriptedKeySource.h"
#include "StageSetupFixture.h"
#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/Record.h"
#include "game/app/GameObjects.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/KeySource.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Block.h"
#include "model/GraphicSource.h"
#include "sample/SampleContent.h"

namespace {

using bench::cKeyStep;

std::vector<uint8_t> U32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

class ReplayFilesTest : public test::StageSetupFixture {
 protected:
  void SetUp() override {
    StageSetupFixture::SetUp();
    SetKeySource(&m_Keys);
    SetBoxAnswerer([this](const char* text, const char*, UINT) {
      m_Boxes.push_back(text ? text : "");
      return IDOK;
    });
    g_Stage.m_vChara.push_back(Chara(6, 5, kOperatedByComputer));
    g_Stage.m_vItem.push_back(Item(8, 5));
    g_StageSettings.CopySettings(g_Stage, 1);
    m_Record.m_nRandomSeed = 4711;
    for (uint16_t d : {0, 0, 2, 2, 2}) m_Record.Record(d, 0);
    m_Record.m_vwButtonValues = {1, 0};
    m_Record.m_vnButtonRunLengths = {3, 2};
    m_Start.m_nLives = 7;
    m_Start.m_nScore = 120;
  }
  void TearDown() override {
    SetBoxAnswerer(nullptr);
    SetKeySource(nullptr);
    StageSetupFixture::TearDown();
  }
  // What `write` puts into a data file after the version word.
  template <class Write>
  static std::vector<uint8_t> Written(Write write) {
    FILE* f = OpenDataFileWrite("part.tmp");
    write(f);
    EXPECT_EQ(1, CloseDataFile(f));
    std::vector<uint8_t> bytes = test::ReadFileBytes("part.tmp");
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
  }
  // The stage part of a replay file as SaveFile writes it.
  std::vector<uint8_t> StageBytes() {
    return Written([](FILE* f) { g_Stage.WriteStageCopy(f, g_StageSettings); });
  }
  std::vector<uint8_t> StartBytes() {
    return Written([this](FILE* f) { m_Start.Write(f); });
  }
  // The fixture's record and stage as a replay gives them back.
  void ExpectRecordAndStage(const cReplayRecord& loaded, const cEdStage& stage) {
    EXPECT_EQ(4711, loaded.m_nRandomSeed);
    EXPECT_EQ(m_Record.m_vwDirValues, loaded.m_vwDirValues);
    EXPECT_EQ(m_Record.m_vwButtonValues, loaded.m_vwButtonValues);
    EXPECT_EQ(m_Record.m_vnDirRunLengths, loaded.m_vnDirRunLengths);
    EXPECT_EQ(m_Record.m_vnButtonRunLengths, loaded.m_vnButtonRunLengths);
    ASSERT_EQ(g_Stage.m_vChara.size(), stage.m_vChara.size());
    EXPECT_EQ(6, stage.m_vChara[1].m_sX);
    EXPECT_EQ(1u, stage.m_vItem.size());
  }

  // What a replay loads into, each with a mark that a refused load must leave as it is.
  struct cLoadTargets {
    cLoadTargets() {
      stage.m_nWidth = 99;
      record.m_nRandomSeed = 5;
      start.m_nLives = 3;
    }
    int Load(const char* path) { return record.LoadFile(path, stage, settings, start); }
    void ExpectUntouched() const {
      EXPECT_EQ(99, stage.m_nWidth);
      EXPECT_EQ(5, record.m_nRandomSeed);
      EXPECT_TRUE(record.IsEmpty());
      EXPECT_EQ(3, start.m_nLives);
    }
    cEdStage stage, settings;
    cReplayRecord record;
    cSaveData start;
  };

  test::TempDir m_Folder{true};
  bench::cScriptedKeySource m_Keys;
  std::vector<std::string> m_Boxes;
  cReplayRecord m_Record;
  cSaveData m_Start;
};

TEST_F(ReplayFilesTest, TheBytesOfASmallReplayAndItsRoundTrip) {
  ASSERT_EQ(1, m_Record.SaveFile("a.rplq_677", g_Stage, g_StageSettings, m_Start));
  std::vector<uint8_t> expected = U32(kRecordVersion);
  const std::vector<uint8_t> stage = StageBytes();
  Append(expected, stage);
  Append(expected, U32(1));     // one registered field
  Append(expected, U32(4711));  // the seed
  Append(expected, U32(0));     // no strings
  Append(expected, U32(2));
  Append(expected, {0, 0, 2, 0});  // direction values 0, 2
  Append(expected, U32(2));
  Append(expected, {1, 0, 0, 0});  // button values 1, 0
  Append(expected, U32(2));
  Append(expected, U32(2));
  Append(expected, U32(3));  // direction runs 2, 3
  Append(expected, U32(2));
  Append(expected, U32(3));
  Append(expected, U32(2));  // button runs 3, 2
  Append(expected, StartBytes());
  EXPECT_EQ(expected, test::ReadFileBytes("a.rplq_677"));
  // The stage ends with its marker; the placed records carry cell index 0.
  ASSERT_GE(stage.size(), 4u);
  EXPECT_EQ(U32(123456789), std::vector<uint8_t>(stage.end() - 4, stage.end()));

  cEdStage stageRead, settingsRead;
  cReplayRecord record;
  cSaveData start;
  record.m_nDirRun = 5;
  ASSERT_EQ(1, record.LoadFile("a.rplq_677", stageRead, settingsRead, start));
  ExpectRecordAndStage(record, stageRead);
  EXPECT_EQ(0, record.m_nDirRun) << "played from its start";
  EXPECT_EQ(7, start.m_nLives);
  EXPECT_EQ(120, start.m_nScore);
  EXPECT_TRUE(settingsRead.m_vChara.empty()) << "the settings-only copy";
  EXPECT_EQ(stageRead.m_nWidth, settingsRead.m_nWidth);
  EXPECT_TRUE(m_Boxes.empty());
}

// The game of version 172 wrote the stage without its end marker and nothing after the record.
TEST_F(ReplayFilesTest, AVersion172ReplayWithoutMarkerAndStartStateLoads) {
  const int stripCR = g_bStripCR;
  SetRecordVersion(172, stripCR);
  std::vector<uint8_t> stage = StageBytes();
  const std::vector<uint8_t> record = Written([this](FILE* f) { m_Record.Write(f); });
  SetRecordVersion(kRecordVersion, stripCR);
  ASSERT_GE(stage.size(), 4u);
  ASSERT_EQ(U32(123456789), std::vector<uint8_t>(stage.end() - 4, stage.end()));
  stage.resize(stage.size() - 4);  // no marker yet in that version
  std::vector<uint8_t> bytes = U32(172);
  Append(bytes, stage);
  Append(bytes, record);
  ASSERT_TRUE(test::WriteFileBytes("old.rplq_172", bytes));

  cEdStage stageRead, settingsRead;
  cReplayRecord loaded;
  cSaveData start;
  start.m_nLives = 3;
  ASSERT_EQ(1, loaded.LoadFile("old.rplq_172", stageRead, settingsRead, start));
  ExpectRecordAndStage(loaded, stageRead);
  EXPECT_EQ(3, start.m_nLives) << "no start state in the file: it keeps its value";
  EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(ReplayFilesTest, DamagedReplaysAreRefusedWholeWithABox) {
  ASSERT_EQ(1, m_Record.SaveFile("good.rplq_677", g_Stage, g_StageSettings, m_Start));
  const std::vector<uint8_t> good = test::ReadFileBytes("good.rplq_677");
  const size_t record = 4 + StageBytes().size();  // the record's header
  const size_t dirCount = record + 12;
  const size_t buttonCount = dirCount + 4 + 4;
  const size_t marker = record - 4;
  struct Case {
    const char* what;
    size_t at;       // a u32 written there (npos: none)
    uint32_t value;
    size_t cutTo;    // the file cut to this length (0: not cut)
  };
  const size_t none = static_cast<size_t>(-1);
  const Case cases[] = {
      {"a count past the end", dirCount, 100000, 0},
      {"vectors of unequal length", buttonCount, 1, 0},
      {"a bad end marker", marker, 12345, 0},
      {"a short start state", none, 0, good.size() - 8},
      {"a cut inside the streams", none, 0, dirCount + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.at != none) std::memcpy(&bytes[c.at], U32(c.value).data(), 4);
    if (c.cutTo) bytes.resize(c.cutTo);
    ASSERT_TRUE(test::WriteFileBytes("bad.rplq_677", bytes));
    cLoadTargets targets;
    m_Boxes.clear();
    EXPECT_EQ(0, targets.Load("bad.rplq_677"));
    ASSERT_EQ(1u, m_Boxes.size());
    EXPECT_NE(std::string::npos, m_Boxes[0].find("bad.rplq_677"));
    targets.ExpectUntouched();
  }
  // A file that cannot be opened is named in a box as well.
  m_Boxes.clear();
  cEdStage stage, settings;
  cSaveData start;
  EXPECT_EQ(0, m_Record.LoadFile("missing.rplq_677", stage, settings, start));
  ASSERT_EQ(1u, m_Boxes.size());
  EXPECT_NE(std::string::npos, m_Boxes[0].find("missing.rplq_677"));
  // A save that cannot be written leaves the older replay whole.
  CreateDirectoryA("dir.rplq_677", nullptr);
  EXPECT_EQ(0, m_Record.SaveFile("dir.rplq_677", g_Stage, g_StageSettings, m_Start));
  EXPECT_EQ(good, test::ReadFileBytes("good.rplq_677"));
}

// Replays pass between players too: one whose stage places a record outside the stage, names a
// carried item past the list of items or has no player character is refused with a box (the
// last one with the box a stage file without a hero gets), nothing of it taken, and nothing asks
// the game to close. Records on the edges and the last item carried load.
TEST_F(ReplayFilesTest, HostileReplaysAreRefusedWithoutClosingTheGame) {
  const std::string failed = "リプレイファイル hostile.rplq_677 の読み込みに失敗しました！";
  const std::string heroless = "主人公が配置されていないのでプレイできません！";
  auto block = [](int x, int y) {
    cEdBlock b;
    b.m_sGraphic = 1;
    b.m_sX = static_cast<int16_t>(x);
    b.m_sY = static_cast<int16_t>(y);
    return b;
  };
  const struct {
    const char* what;
    std::function<void(cEdStage&)> change;
    std::string box;  // empty: loaded
  } cases[] = {
      {"a block at row 1000", [&](cEdStage& s) { s.m_vBlock.push_back(block(3, 1000)); }, failed},
      {"a block past the right edge", [&](cEdStage& s) { s.m_vBlock.push_back(block(40, 0)); }, failed},
      {"a character above the stage", [](cEdStage& s) { s.m_vChara.push_back(Chara(3, -1, kOperatedByComputer)); },
       failed},
      {"an item left of the stage", [](cEdStage& s) { s.m_vItem.push_back(Item(-1, 3)); }, failed},
      {"the hero below the stage", [](cEdStage& s) { s.m_vChara[0].m_sY = 15; }, failed},
      {"a carried item past the list", [](cEdStage& s) { s.m_vChara[1].m_nHeldItem = 1; }, failed},
      {"a carried item below -1", [](cEdStage& s) { s.m_vChara[1].m_nHeldItem = -5; }, failed},
      {"no player character", [](cEdStage& s) { s.m_vChara[0].m_sGraphic = 0; }, heroless},
      {"records on the edges", [&](cEdStage& s) {
         s.m_vBlock.push_back(block(39, 14));
         s.m_vBlock.push_back(block(0, 0));
         s.m_vChara[1].m_nHeldItem = 0;
       }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cEdStage played = g_Stage, settings;
    c.change(played);
    settings.CopySettings(played, 1);
    ASSERT_EQ(1, m_Record.SaveFile("hostile.rplq_677", played, settings, m_Start));
    cLoadTargets targets;
    m_Boxes.clear();
    cCloseCounter closes;
    const int result = targets.Load("hostile.rplq_677");
    EXPECT_EQ(0, closes.Closes());
    if (c.box.empty()) {
      EXPECT_EQ(1, result);
      EXPECT_TRUE(m_Boxes.empty());
      EXPECT_EQ(played.m_vBlock.size(), targets.stage.m_vBlock.size());
      continue;
    }
    EXPECT_EQ(0, result);
    EXPECT_EQ(std::vector<std::string>{c.box}, m_Boxes);
    targets.ExpectUntouched();
  }
}

TEST_F(ReplayFilesTest, TheSaveKeysAndTheProposedNames) {
  Set();
  g_SystemData.m_bReplaySaveKeys = 1;
  ResetReplayNoticeWait();
  const auto sounds = [this] {
    std::vector<WPARAM> s;
    for (const bench::cRecordedRequest& r : m_Sink.Requests())
      if (r.request == kRequestSound) s.push_back(r.wParam);
    return s;
  };
  const auto saves = [this] {
    std::vector<WPARAM> s;
    for (const bench::cRecordedRequest& r : m_Sink.Requests())
      if (r.request == kRequestSaveReplay) s.push_back(r.wParam);
    return s;
  };
  const auto press = [this](std::initializer_list<int> keys) {
    m_Keys.Clear();
    m_Keys.Add(cKeyStep::Keys(keys));
    m_Keys.BeginPoll();
    return HandleReplaySaveKeys();
  };
  // F2 in the first attempt: the buffer is empty; one notice in 60 frames.
  g_ReplayBuffer0 = m_Record;
  g_ReplayBuffer1.Clear();
  m_Sink.Clear();
  for (int i = 0; i < 60; ++i) EXPECT_EQ(0, press({VK_F2}));
  EXPECT_EQ(std::vector<WPARAM>{kSoundError}, sounds());
  EXPECT_EQ(0, press({VK_F2}));
  EXPECT_EQ((std::vector<WPARAM>{kSoundError, kSoundError}), sounds());
  // F1 and F2 together: buffer 0; the save answered as cancelled still ends the frame.
  m_Sink.Clear();
  EXPECT_EQ(1, press({VK_F1, VK_F2}));
  EXPECT_EQ(std::vector<WPARAM>{0}, saves());
  EXPECT_EQ(std::vector<WPARAM>{kSoundDecide}, sounds());
  m_pScene->m_nState = kStagePlay;
  const int frame = m_pScene->m_nFrame;
  m_Keys.Clear();
  m_Keys.Add(cKeyStep::Keys({VK_F1}));
  m_Keys.BeginPoll();
  m_pScene->PlayFrame();
  EXPECT_EQ(frame, m_pScene->m_nFrame) << "no play in the frame of the save";
  // Off with the replay keys off, and in replay mode.
  m_Sink.Clear();
  g_SystemData.m_bReplaySaveKeys = 0;
  EXPECT_EQ(0, press({VK_F1}));
  g_SystemData.m_bReplaySaveKeys = 1;
  m_Values.m_nPlayMode = kPlayModeReplay;
  EXPECT_EQ(0, press({VK_F1}));
  EXPECT_TRUE(m_Sink.Requests().empty());

  // The names: the first free of _00 to _88, and _88 again when all exist.
  EXPECT_EQ("", ProposeReplayName(""));
  EXPECT_EQ("forest_00.rplq_677", ProposeReplayName("data\\stgq\\forest."));
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\rplq", nullptr);
  ASSERT_TRUE(test::WriteFileBytes("user_data\\rplq\\forest_00.rplq_677", {1}));
  EXPECT_EQ("forest_01.rplq_677", ProposeReplayName("data\\stgq\\forest."));
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      ASSERT_TRUE(test::WriteFileBytes("user_data\\rplq\\forest_" + std::to_string(i) + std::to_string(j) +
                                           ".rplq_677",
                                       {1}));
  EXPECT_EQ("forest_88.rplq_677", ProposeReplayName("data\\stgq\\forest."));
  EXPECT_TRUE(IsReplayFilePath("user_data\\rplq\\forest_00.rplq_677"));
  EXPECT_FALSE(IsReplayFilePath("data\\stgq\\stage1.stgq_677"));
}

// The field log stored beside a recorded replay gives back every frame's dump, through fields
// that come and go, and names the first field where a playback parts from it.
TEST(PlayStateLogTest, FramesComeBackAsLoggedAndAPartingNamesItsField) {
  const std::vector<cPlayStateDump> frames = {
      {{"seed", "1"}, {"hero.m_dX", "a"}},
      {{"seed", "1"}, {"hero.m_dX", "b"}},                         // a value changes
      {{"seed", "1"}, {"hero.m_dX", "b"}, {"shot[0].m_dX", "c d"}},  // a field comes
      {{"seed", "2"}, {"hero.m_dX", "a"}},                         // it goes; a value as before
      {{"hero.m_dX", "a"}, {"seed", "2"}},                         // another order
      {},
      {{"shot[0].m_dX", "c d"}},  // back with its last value
  };
  bench::cPlayStateLog log;
  for (const cPlayStateDump& frame : frames) log.Add(frame);
  bench::cPlayStateLog read;
  ASSERT_TRUE(read.Parse(log.Text()));
  ASSERT_EQ(frames.size(), read.Frames());
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const cPlayStateDump back = read.Frame(i);
    ASSERT_EQ(frames[i].size(), back.size());
    EXPECT_EQ("", bench::DescribeDifference(frames[i], back));
  }
  EXPECT_TRUE(read.Frame(frames.size()).empty());
  EXPECT_EQ("hero.m_dX: recorded b, played a", bench::DescribeDifference(frames[1], frames[0]));
  EXPECT_EQ("shot[0].m_dX: recorded c d, played (none)", bench::DescribeDifference(frames[2], frames[1]));
  EXPECT_FALSE(read.Parse("n seed\nf\nv 1 x\n")) << "an id past the names";
  EXPECT_EQ(0u, read.Frames());
  EXPECT_FALSE(read.Parse("v 0 x\n")) << "a value before any frame";
}

// Gives the attempt that SetStage just began a fixed seed instead of the clock's. The set-up
// draws nothing after seeding, so the seed alone decides the attempt, as the recorded seed does
// in a replay.
void SeedAttempt(cStageScene& scene, int32_t seed) {
  ASSERT_EQ(static_cast<uint32_t>(scene.m_nRandomSeed), g_PlayRandom.State()) << "the set-up drew after seeding";
  scene.m_nRandomSeed = g_ReplayBuffer0.m_nRandomSeed = seed;
  g_PlayRandom.Seed(static_cast<uint32_t>(seed));
}

// The boss fight of the live-against-replay test: where the hero starts, the seed, the keys.
constexpr int16_t kBossFightHeroX = 64;
constexpr int32_t kBossFightSeed = 20261215;
std::vector<std::pair<cKeyStep, int>> BossFightScript() {
  return {{cKeyStep::Keys({VK_RIGHT, 'X'}), 30}, {cKeyStep::Keys({'X'}), 120}, {cKeyStep::Keys({'Z', 'X'}), 20},
          {cKeyStep::Keys({'X'}), 130}};
}

// A replay file started as the title's replay entry starts it: read into the stage and the play
// values, the scene (the current one from here on) with its surfaces, the stage set up, its start
// banner next and no key held.
void StartReplay(cStageScene& replay, const std::string& path, cPlayValues& values, bench::cPlayBench& play) {
  ASSERT_EQ(1, g_ReplayBuffer0.LoadFile(path.c_str(), g_Stage, g_StageSettings, g_PlayState));
  g_StagePath = path;
  values.m_nPlayMode = kPlayModeReplay;
  g_pStageScene = &replay;
  ASSERT_TRUE(bench::PrepareBenchScene(replay));
  replay.SetStage(0, 1);
  replay.m_nState = kStageStartBanner;
  play.Keys().Clear();
}

// The sample's boss played live with the replay keys on: F1 saves buffer 0 through the main
// window's answer, the title's request loads it back, and replay mode plays it with the same
// state on every frame. The attempt draws from the play's generator in code (the boss picks its
// action with rand), fires spreads (the boss's fireballs) and makes hit sparks (the boss's charge
// hits the hero). The hero starts near the boss and the screen follows it.
TEST(ReplayPlayTest, ALiveAttemptWithRandSpreadsAndSparksSavedWithF1PlaysAgainFrameByFrame) {
  test::cSampleBench sample("data\\stgq\\stage3.stgq_677");
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  bench::cPlayBench& play = sample.Play();
  const int hero = g_Stage.FindHero();
  ASSERT_GE(hero, 0);
  g_Stage.m_vChara[static_cast<size_t>(hero)].m_sX = kBossFightHeroX;
  g_Stage.m_nScrollModeX = g_StageSettings.m_nScrollModeX = 0;
  cPlayValues& values = sample.Values();
  g_SystemData.m_bReplaySaveKeys = 1;
  ResetReplayNoticeWait();
  const std::string path = play.Folder() + "\\live.rplq_677";
  play.Requests().SetAnswer(kRequestSaveReplay, [&](const bench::cRecordedRequest& r) {
    return (r.wParam == 0 ? g_ReplayBuffer0 : g_ReplayBuffer1)
        .SaveFile(path.c_str(), g_Stage, g_StageSettings, r.wParam == 0 ? g_StartState : g_PrevStartState);
  });
  play.Requests().SetAnswer(kRequestOpenReplay, [&](const bench::cRecordedRequest&) {
    const int loaded = g_ReplayBuffer0.LoadFile(path.c_str(), g_Stage, g_StageSettings, g_PlayState);
    g_StagePath = path;
    return loaded;
  });
  const cSaveData before = g_PlayState;
  const std::vector<cInputState> input = g_InputStates;  // each attempt polls from the same start

  // Live, with a fixed seed: the boss's draws are the same every run.
  cStageScene live;
  g_pStageScene = &live;
  ASSERT_TRUE(bench::PrepareBenchScene(live));
  live.SetStage(0, 1);
  SeedAttempt(live, kBossFightSeed);
  live.m_nState = kStagePlay;
  play.Keys().Clear();
  for (const auto& step : BossFightScript()) play.Keys().Add(step.first, step.second);
  play.Keys().Add(cKeyStep::Keys({VK_F1}), 1);
  int frames = 0;
  for (const auto& step : BossFightScript()) frames += step.second;
  std::vector<cPlayStateDump> liveDumps;
  bool drew = false, spread = false, sparked = false;
  play.SetFrame([&] {
    live.Run();
    liveDumps.push_back(DumpPlayState());
    size_t fireballs = 0;
    for (const cShotObject& shot : live.m_Objects.m_Shots) fireballs += shot.Detail().m_sGraphic == sample::kShotFire;
    spread = spread || fireballs >= 2;
    sparked = sparked || !live.m_Objects.m_Effects.empty();
    for (const cNpcChara& chara : StageObjects().m_Charas) {
      sparked = sparked || !chara.m_CharaEffects.empty();
      drew = drew || (chara.m_Record.m_cGraphicSource == kGraphicCharaExc && chara.m_vnVar.size() > 1 && chara.m_vnVar[1] != 0);
    }
  });
  play.Step(frames);
  const std::vector<uint64_t> liveHashes = play.Hashes();
  EXPECT_TRUE(drew) << "the boss drew an action with rand";
  EXPECT_TRUE(spread) << "fireballs of one spread in flight together";
  EXPECT_TRUE(sparked) << "a hit's spark";
  ASSERT_EQ(kStagePlay, live.m_nState) << "the hero still plays";
  play.Step(1);  // F1
  ASSERT_EQ(1, g_bFileRequestResult.load());
  EXPECT_EQ(frames, live.m_nFrame);
  g_pStageScene = nullptr;

  // The title's replay entry, then replay mode.
  g_PlayState = before;
  g_InputStates = input;
  ASSERT_EQ(1, RequestReplayLoad());
  values.m_nPlayMode = kPlayModeReplay;
  cStageScene replay;
  g_pStageScene = &replay;
  ASSERT_TRUE(bench::PrepareBenchScene(replay));
  replay.SetStage(0, 1);
  replay.m_nState = kStagePlay;
  play.Keys().Clear();
  std::vector<cPlayStateDump> replayDumps;
  play.SetFrame([&] {
    replay.Run();
    replayDumps.push_back(DumpPlayState());
  });
  const size_t start = play.Hashes().size();
  play.Step(frames);
  const std::vector<uint64_t> replayed(play.Hashes().begin() + static_cast<std::ptrdiff_t>(start), play.Hashes().end());
  ASSERT_EQ(liveHashes.size(), replayed.size());
  for (size_t i = 0; i < replayed.size(); ++i)
    ASSERT_EQ(liveHashes[i], replayed[i]) << "frame " << i + 1 << ": " << bench::DescribeDifference(liveDumps[i], replayDumps[i]);
  EXPECT_EQ(0, play.CloseMessages());
}

// What only the drawing reads, running when the play pauses: the hero's HP bar armed, the hero
// blinking (the sample's blink, kept on by its loop), a character on the screen carrying an item
// whose icon blinks. Given on the same play frame of the live attempt and of its replay.
void ShowPresentationBeforeThePause() {
  cHero* hero = FirstPlayer();
  ASSERT_NE(nullptr, hero);
  hero->m_HpGauge.Arm(hero->m_nHp, hero->m_Record.m_nHP, -1);
  hero->m_EffectState.StartChara(sample::kCharaEffectBlink, 0, 1);
  for (cNpcChara& c : StageObjects().m_Charas) {
    if (!c.m_bOnScreen || c.m_bDying || c.m_Record.m_bTransparent || c.m_DropItem.HasItem()) continue;
    c.m_DropItem.m_Item.m_sGraphic = 1;
    c.m_DropItem.m_Item.m_bTransparent = 0;
    ASSERT_TRUE(c.ShowsItemIcon());
    return;
  }
  ADD_FAILURE() << "no character on the screen to carry an item";
}

using cKeyScript = std::vector<std::pair<std::vector<int>, int>>;

// The keys of one run: each step's keys held for its frames. The frames of all its steps.
int AddKeys(bench::cPlayBench& play, const cKeyScript& script) {
  int frames = 0;
  for (const auto& step : script) {
    cKeyStep keys;
    keys.keys = step.first;
    play.Keys().Add(keys, step.second);
    frames += step.second;
  }
  return frames;
}

// A live attempt of the stage g_Stage holds, begun in `live` (the current scene from here on)
// with the seed `seed`: in play, no key held.
void StartLiveAttempt(cStageScene& live, int32_t seed, bench::cPlayBench& play) {
  g_pStageScene = &live;
  ASSERT_TRUE(bench::PrepareBenchScene(live));
  live.SetStage(0, 1);
  SeedAttempt(live, seed);
  live.m_nState = kStagePlay;
  play.Keys().Clear();
}

// The play frames of a live attempt: each one's hash and its fields.
struct cLiveFrames {
  std::vector<uint64_t> hashes;
  std::vector<cPlayStateDump> dumps;
  void Add() {
    hashes.push_back(HashPlayState());
    dumps.push_back(DumpPlayState());
  }
};

// Steps the replay begun in `replay` until it has played as many play frames as `live` holds,
// or for `most` frames: `afterRun` follows each run of the scene, `atFrame` (the play frame's
// index) comes before each play frame is compared with the live one. The play frames played go
// to `played`; the first that parts from the live attempt and its first differing field ("frame
// n: field"), or "".
std::string PlayAgainstLive(cStageScene& replay, bench::cPlayBench& play, const cLiveFrames& live, int most,
                            size_t& played, const std::function<void(size_t)>& atFrame = {},
                            const std::function<void()>& afterRun = {}) {
  played = 0;
  std::string parted;
  play.SetFrame([&] {
    const int frame = replay.m_nFrame;
    replay.Run();
    if (afterRun) afterRun();
    if (replay.m_nFrame <= frame || played >= live.hashes.size()) return;
    if (atFrame) atFrame(played);
    if (parted.empty() && live.hashes[played] != HashPlayState())
      parted = "frame " + std::to_string(played + 1) + ": " + FirstDifference(live.dumps[played], DumpPlayState());
    ++played;
  });
  for (int n = 0; played < live.hashes.size() && n < most; ++n) play.Step(1);
  return parted;
}

// The pause menu shows the objects while this lives (and draws the stage as the waits do).
struct cShownOnPause {
  int32_t saved = g_SystemData.m_bHideObjectsOnPause;
  cShownOnPause() { g_SystemData.m_bHideObjectsOnPause = 0; }
  ~cShownOnPause() { g_SystemData.m_bHideObjectsOnPause = saved; }
  cShownOnPause(const cShownOnPause&) = delete;
  cShownOnPause& operator=(const cShownOnPause&) = delete;
};

// A live attempt paused in the middle: the pause menu moves its cursor with the key repeat and
// is left with the cancel button, whose press the play then holds back until it is let go. The
// replay of the attempt, played from the state the live attempt left (its input filters as the
// pause and the menu left them), has the same state on every play frame: the state leaves the
// input filters out, and what the paused drawing advances (a bar, an icon's and an effect's
// blink) that only the drawing reads.
TEST(ReplayPlayTest, APausedLiveAttemptIsMatchedFrameByFrameByItsReplay) {
  test::cSampleBench sample("data\\stgq\\stage1.stgq_677");
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  bench::cPlayBench& play = sample.Play();
  cPlayValues& values = sample.Values();
  g_SystemData.m_bReplaySaveKeys = 1;
  // The pause shows the objects, so that its drawing advances what they show.
  const cShownOnPause shownOnPause;
  const cSaveData before = g_PlayState;

  cStageScene live;
  ASSERT_NO_FATAL_FAILURE(StartLiveAttempt(live, 5, play));
  const int frames = AddKeys(play, {{{VK_RIGHT}, 40}, {{VK_SPACE}, 1}, {{}, 3}, {{VK_DOWN}, 30}, {{}, 3},
                                    {{'X'}, 12}, {{VK_RIGHT, 'X'}, 20}, {{VK_RIGHT}, 30}, {{VK_RIGHT, 'Z'}, 10},
                                    {{VK_RIGHT}, 30}});
  cLiveFrames liveFrames;
  constexpr size_t kShownFrame = 30;  // the pause key comes on the 41st play frame
  bool paused = false, held = false, shownPaused = false;
  play.SetFrame([&] {
    const int frame = live.m_nFrame;
    live.Run();
    if (live.m_nState == kStagePause && !paused) {
      const cHero* hero = FirstPlayer();
      bool icon = false;
      for (const cNpcChara& c : StageObjects().m_Charas) icon = icon || (c.m_bOnScreen && c.ShowsItemIcon());
      shownPaused = hero && hero->m_HpGauge.m_nTimer > 0 && hero->m_EffectState.m_nEffect != 0 && icon;
    }
    paused = paused || live.m_nState == kStagePause;
    held = held || (live.m_nState == kStagePlay && live.m_bHoldButtons);
    if (live.m_nFrame > frame) {
      if (liveFrames.hashes.size() + 1 == kShownFrame) ShowPresentationBeforeThePause();
      liveFrames.Add();
    }
  });
  play.Step(frames);
  EXPECT_TRUE(paused) << "the attempt paused";
  EXPECT_TRUE(shownPaused) << "with the bar, the blink and the icon running";
  EXPECT_TRUE(held) << "the play held back the button that left the menu";
  ASSERT_EQ(kStagePlay, live.m_nState);
  const std::string path = play.Folder() + "\\paused.rplq_677";
  ASSERT_EQ(1, g_ReplayBuffer0.SaveFile(path.c_str(), g_Stage, g_StageSettings, g_StartState));

  // Replay mode from the title: the play values as they were, the input as the attempt left it.
  g_PlayState = before;
  cStageScene replay;
  ASSERT_NO_FATAL_FAILURE(StartReplay(replay, path, values, play));
  size_t played = 0;
  const std::string parted = PlayAgainstLive(replay, play, liveFrames, frames + 200, played, [](size_t i) {
    if (i + 1 == kShownFrame) ShowPresentationBeforeThePause();
  });
  EXPECT_EQ(liveFrames.hashes.size(), played) << "every play frame of the attempt is played again";
  EXPECT_EQ("", parted);
}

// The sample's first stage with blocks on the screen, of both layers, that show while common
// variable 0 equals a random 0 or 1, and a character above the hero that fires a spread upward
// every 0.1 s (its angles drawn from the play's generator). A live attempt is paused for 30
// frames in the pause menu, which shows the blocks; the replay saved from it has the same state
// on every play frame, and so has that replay paused for 30 frames while it plays: a paused
// frame takes no draw from the play's generator and latches no block.
TEST(ReplayPlayTest, APauseOverBlocksThatDrawRandomNumbersLeavesTheReplayInStep) {
  test::cSampleBench sample("data\\stgq\\stage1.stgq_677");
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  bench::cPlayBench& play = sample.Play();
  cPlayValues& values = sample.Values();
  g_SystemData.m_bReplaySaveKeys = 1;
  const cShownOnPause shownOnPause;
  const int heroIndex = g_Stage.FindHero();
  ASSERT_GE(heroIndex, 0);
  const cEdChara heroRecord = g_Stage.m_vChara[static_cast<size_t>(heroIndex)];
  ASSERT_GE(heroRecord.m_sY, 5) << "room above the hero";
  for (const cEdBlock& block :
       bench::CoinTossBlocks(sample::kChipStone, heroRecord.m_sX + 2, heroRecord.m_sX + 7, heroRecord.m_sY - 5))
    g_Stage.m_vBlock.push_back(block);
  cEdShot spread;
  spread.m_cFormation = 2;  // 拡散
  spread.m_cCount = 3;
  spread.m_sFormationParam[0] = 20;
  spread.m_sSpreadAngle = 30;
  spread.m_cDirection = 6;  // up
  spread.m_sSpeed = 60;
  spread.m_cSize = 1;
  spread.m_sGraphic = sample::kShotEnemy;
  spread.m_bFactionAsUser = 1;
  cEdChara shooter = heroRecord;
  shooter.m_cOperation = kOperatedByComputer;
  shooter.m_cInheritSource = 0;
  shooter.m_cFlying = kFlightPass;
  shooter.m_cFaction = 1;
  shooter.m_sY = static_cast<int16_t>(heroRecord.m_sY - 3);
  shooter.m_nHeldItem = -1;
  shooter.m_vFlow = {bench::RepeatedFiringFlow(kShotCommandKind, spread)};
  g_Stage.m_vChara.push_back(shooter);
  const cSaveData before = g_PlayState;

  cStageScene live;
  ASSERT_NO_FATAL_FAILURE(StartLiveAttempt(live, 77, play));
  const int frames =
      AddKeys(play, {{{VK_RIGHT}, 20}, {{VK_SPACE}, 1}, {{}, 30}, {{'X'}, 3}, {{}, 3}, {{VK_RIGHT}, 40}, {{}, 30}});
  cLiveFrames liveFrames;
  int pausedFrames = 0;
  size_t spreads = 0;
  play.SetFrame([&] {
    const int frame = live.m_nFrame;
    live.Run();
    pausedFrames += live.m_nState == kStagePause;
    spreads = std::max(spreads, live.m_Objects.ShotsAlive());
    if (live.m_nFrame > frame) liveFrames.Add();
  });
  play.Step(frames);
  EXPECT_GE(pausedFrames, 30) << "the attempt paused";
  EXPECT_GE(spreads, 3u) << "a spread in flight";
  ASSERT_EQ(kStagePlay, live.m_nState);
  const std::string path = play.Folder() + "\\random.rplq_677";
  ASSERT_EQ(1, g_ReplayBuffer0.SaveFile(path.c_str(), g_Stage, g_StageSettings, g_StartState));

  // Replay mode from the title, played straight through, then again with a pause of 30 frames
  // some 40 frames into its play (the replay's banner comes first).
  const cKeyScript straight = {};
  const cKeyScript paused = {{{}, 120}, {{VK_SPACE}, 1}, {{}, 30}, {{'X'}, 3}};
  for (const cKeyScript* script : {&straight, &paused}) {
    SCOPED_TRACE(script == &paused ? "paused" : "straight");
    g_PlayState = before;
    cStageScene replay;
    ASSERT_NO_FATAL_FAILURE(StartReplay(replay, path, values, play));
    AddKeys(play, *script);
    int pausedAt = -1;
    size_t played = 0;
    const std::string parted = PlayAgainstLive(replay, play, liveFrames, frames + 300, played, {}, [&] {
      if (replay.m_nState == kStagePause && pausedAt < 0) pausedAt = replay.m_nFrame;
    });
    EXPECT_EQ(liveFrames.hashes.size(), played) << "every play frame of the attempt is played again";
    EXPECT_EQ("", parted);
    if (script == &paused) {
      EXPECT_GT(pausedAt, 0) << "the replay paused while it played";
    }
    g_pStageScene = nullptr;
  }
}

}  // namespace

namespace {

// The replay regression suite: plays of the sample project, each recorded live once with the
// replay keys on by the recording mode (TARVIX_RECORD_REPLAYS=1), which stores buffer 0 as a
// replay, the hash of every frame and the log of every frame's fields beside it in
// tests/game/runtime/replays. Otherwise each stored replay is played in replay mode against the
// sample the build makes, and every frame's hash must match; the first frame that does not is
// named with the first field that differs from the log. Re-recording is deliberate: a change
// that alters play records again. A stage's case is its key script (SampleScripts.h) played from
// a fixed seed up to the clear, so its recording is the same bytes each time; the miss case is a
// fixed timeline of keys.
struct cSuiteStep {
  std::vector<int> keys;
  int frames;
};
struct cSuiteCase {
  const char* name;
  const char* stage;
  int keyScript;                    // the stage's key script (1-3), played up to the clear; or 0:
  std::vector<cSuiteStep> script;   // these keys, step by step
  int32_t seed;  // the first attempt's seed (a retry takes the clock's, as the game does)
  int end = kStagePlay;  // the scene's state when the keys end: still playing, or the clear
};

// Frames a key script may take to its stage's clear.
constexpr int kKeyScriptFramesAtMost = 4000;

const std::vector<cSuiteCase>& SuiteCases() {
  static const std::vector<cSuiteCase> cases = {
      // The first stage to its goal: the gaps, the bricks and their coins, the 1UP, the walkers
      // shot.
      {"stage1", "data\\stgq\\stage1.stgq_677", 1, {}, 1, kStageClear},
      // The second stage to its goal: the coin blocks, the platforms over the spikes, the spring,
      // the belts, the moving block over the second pit.
      {"stage2", "data\\stgq\\stage2.stgq_677", 2, {}, 2, kStageClear},
      // The third stage through the boss: scrolling by itself, messages, a picture and screen
      // effects on the way, the turrets shot down; the boss draws its actions with rand, fires
      // spreads that spark where they hit, charges; the boss defeated (the shake) clears the world.
      {"stage3", "data\\stgq\\stage3.stgq_677", 3, {}, 33, kStageClear},
      // The second stage: up the bump and the coin block and on into the first spike pit, the game
      // over (the bench's play has no life to spare) left with decide, the retry with its
      // banners, and the same keys again into the pit, ending while the hero dies (before that
      // miss is handled: there a replay starts again).
      {"stage2-miss", "data\\stgq\\stage2.stgq_677", 0,
       {{{VK_RIGHT}, 64}, {{VK_RIGHT, 'Z'}, 20}, {{VK_RIGHT}, 12}, {{VK_RIGHT, 'Z'}, 24}, {{VK_RIGHT}, 200},
        {{}, 60}, {{'Z'}, 10}, {{}, 163},
        {{VK_RIGHT}, 64}, {{VK_RIGHT, 'Z'}, 20}, {{VK_RIGHT}, 12}, {{VK_RIGHT, 'Z'}, 24}, {{VK_RIGHT}, 110}},
       2},
  };
  return cases;
}

// Frames a replay may spend before its first play frame (the start banner's).
constexpr size_t kBannerFramesAtMost = 200;

std::string SuiteFolder() { return test::ProgramFolder() + "\\..\\..\\tests\\game\\runtime\\replays"; }

// The first character the drawing would miss: dying, on the screen or active, yet not among the
// characters noted for the drawing (the drawing walks those only).
std::string UnnotedDrawnChara(const cStageScene& scene) {
  const std::vector<cCharaHandle>& noted = scene.m_SubStepCharas.Shown();
  for (const cNpcChara& c : scene.m_Objects.m_Charas) {
    if (!c.m_bDying && !c.m_bOnScreen && !c.m_bActive) continue;
    if (std::find(noted.begin(), noted.end(), c.m_Self) == noted.end())
      return "frame " + std::to_string(scene.m_nFrame) + ": character " + std::to_string(c.m_Self.m_nSerial) +
             " (dying " + std::to_string(c.m_bDying) + ", on screen " + std::to_string(c.m_bOnScreen) + ", active " +
             std::to_string(c.m_bActive) + ")";
  }
  return "";
}

// One case on a bench of its own: recorded live (`record`) or played from its stored replay.
void RunSuiteCase(const cSuiteCase& c, bool record) {
  SCOPED_TRACE(c.name);
  test::cSampleBench sample(c.stage);
  ASSERT_TRUE(sample.Open()) << sample.Play().Failure();
  bench::cPlayBench& play = sample.Play();
  cPlayValues& values = sample.Values();
  const std::string replayPath = SuiteFolder() + "\\" + c.name + ".rplq_677";
  const std::string hashPath = SuiteFolder() + "\\" + c.name + ".hashes";
  const std::string fieldsPath = SuiteFolder() + "\\" + c.name + ".fields";
  cStageScene scene;
  g_pStageScene = &scene;
  ASSERT_TRUE(bench::PrepareBenchScene(scene));
  std::vector<uint64_t> hashes;
  std::vector<cPlayStateDump> liveDumps;
  const std::vector<cInputState> input = g_InputStates;
  const cSaveData state = g_PlayState;
  if (record) {
    g_SystemData.m_bReplaySaveKeys = 1;
    scene.SetStage(0, 1);
    if (c.seed) SeedAttempt(scene, c.seed);
    scene.m_nState = kStagePlay;  // the script starts with play; a retry shows its banners
    play.Keys().Clear();
    for (const cSuiteStep& s : c.script) {
      cKeyStep step;
      step.keys = s.keys;
      play.Keys().Add(step, s.frames);
    }
    int frames = 0;
    for (const cSuiteStep& s : c.script) frames += s.frames;
    // The frames of the attempt that buffer 0 holds at the end (a miss starts a new one).
    play.SetFrame([&] {
      const int before = scene.m_nFrame;
      scene.Run();
      if (scene.m_nFrame == 0 || scene.m_nFrame < before) {
        hashes.clear();
        liveDumps.clear();
      }
      if (scene.m_nFrame > before) {
        hashes.push_back(HashPlayState());
        liveDumps.push_back(DumpPlayState());
      }
    });
    if (c.keyScript) {
      // The key script reads the scene before each frame, up to the clear.
      bench::cSampleScript keyScript(c.keyScript);
      for (frames = 0; scene.m_nState != kStageClear && frames < kKeyScriptFramesAtMost; ++frames) {
        cKeyStep step;
        step.keys = keyScript.NextKeys(scene);
        play.Keys().Clear();
        play.Keys().Add(step);
        play.Step(1);
      }
      ASSERT_EQ(kStageClear, scene.m_nState) << keyScript.Where(scene);
    } else {
      play.Step(frames);
    }
    uint32_t recorded = 0;
    for (uint32_t n : g_ReplayBuffer0.m_vnDirRunLengths) recorded += n;
    EXPECT_EQ(hashes.size(), recorded) << "every play frame of the attempt is in the record";
    // A miss handled on the attempt's last frame parts live play (a life lost) from the replay
    // (which starts again): a script ends before that, in the play or in the stage's clear.
    EXPECT_EQ(c.end, scene.m_nState) << "the script ends in the play or the clear";
    CreateDirectoryA(SuiteFolder().c_str(), nullptr);
    ASSERT_EQ(1, g_ReplayBuffer0.SaveFile(replayPath.c_str(), g_Stage, g_StageSettings, g_StartState));
    std::string text;
    for (uint64_t h : hashes) text += std::to_string(h) + "\n";
    ASSERT_TRUE(test::WriteFileBytes(hashPath, std::vector<uint8_t>(text.begin(), text.end())));
    bench::cPlayStateLog log;
    for (const cPlayStateDump& dump : liveDumps) log.Add(dump);
    ASSERT_TRUE(test::WriteFileBytes(fieldsPath, std::vector<uint8_t>(log.Text().begin(), log.Text().end())));
    // The recording checks itself: played back at once, as the title's replay entry plays it (a
    // scene of its own, the input as the program started), frame by frame the same state.
    g_InputStates = input;
    g_PlayState = state;
    cStageScene replay;
    ASSERT_NO_FATAL_FAILURE(StartReplay(replay, replayPath, values, play));
    size_t i = 0;
    play.SetFrame([&] {
      const int before = replay.m_nFrame;
      replay.Run();
      if (replay.m_nFrame > before && i < liveDumps.size()) {
        const std::string difference = FirstDifference(liveDumps[i], DumpPlayState());
        EXPECT_TRUE(difference.empty()) << "frame " << i + 1 << ": " << difference;
        ++i;
      }
    });
    for (int n = 0; i < liveDumps.size() && n < frames + static_cast<int>(kBannerFramesAtMost); ++n) play.Step(1);
    EXPECT_EQ(liveDumps.size(), i) << "every play frame of the attempt is played again";
  } else {
    std::vector<uint64_t> stored;
    for (const std::string& line : test::ReadLines(hashPath))
      if (!line.empty()) stored.push_back(std::stoull(line));
    ASSERT_FALSE(stored.empty()) << hashPath;
    ASSERT_EQ(1, g_ReplayBuffer0.LoadFile(replayPath.c_str(), g_Stage, g_StageSettings, g_PlayState));
    g_StagePath = replayPath;
    values.m_nPlayMode = kPlayModeReplay;
    scene.SetStage(0, 1);
    scene.m_nState = kStageStartBanner;
    // The first frame that parts from the recording keeps its dump: the recording's field log
    // then names the first field that differs.
    size_t parted = stored.size();
    cPlayStateDump partedDump;
    std::string unnoted;
    play.SetFrame([&] {
      const int before = scene.m_nFrame;
      scene.Run();
      if (unnoted.empty()) unnoted = UnnotedDrawnChara(scene);
      if (scene.m_nFrame <= before) return;
      hashes.push_back(HashPlayState());
      const size_t i = hashes.size() - 1;
      if (parted == stored.size() && i < stored.size() && hashes[i] != stored[i]) {
        parted = i;
        partedDump = DumpPlayState();
      }
    });
    // The start banner first, then the play frames, up to the first that parts.
    for (size_t n = 0; parted == stored.size() && hashes.size() < stored.size() && n < stored.size() + kBannerFramesAtMost;
         ++n)
      play.Step(1);
    if (parted < stored.size()) {
      const std::vector<uint8_t> bytes = test::ReadFileBytes(fieldsPath);
      bench::cPlayStateLog log;
      std::string field = "(no field log " + fieldsPath + ")";
      if (log.Parse(std::string(bytes.begin(), bytes.end())) && parted < log.Frames()) {
        field = bench::DescribeDifference(log.Frame(parted), partedDump);
        if (field.empty()) field = "(the field log holds the played fields: it does not belong to these hashes)";
      }
      ADD_FAILURE() << "frame " << parted + 1 << " parts from the recording: " << field;
    } else {
      ASSERT_EQ(stored.size(), hashes.size());
    }
    EXPECT_EQ("", unnoted) << "every character the drawing shows is noted for it";
    EXPECT_EQ(0, play.CloseMessages());
  }
}

TEST(ReplaySuiteTest, StoredReplaysOfTheSamplePlayTheSameStateOnEveryFrame) {
  // "1" records every case; a list of names ("stage3" or "stage1,stage3") records those only.
  const char* env = std::getenv("TARVIX_RECORD_REPLAYS");
  const std::string recording = env ? env : "";
  for (const cSuiteCase& c : SuiteCases()) {
    const std::string listed = "," + recording + ",";
    RunSuiteCase(c, recording == "1" || listed.find(std::string(",") + c.name + ",") != std::string::npos);
  }
}

}  // namespace
