// The options scene run frame by frame as the frame driver runs it, on the runtime's bench (a
// window that is never shown, the real display, scripted keys, recorded requests): its rows, the
// values wrapping, cancel putting a value and its effect back, the name entry's request, and
// what leaving does to the music system and user_data\Option.dat (also one the start could not
// read).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "foundation/BgmManager.h"
#include "foundation/SoundTestSupport.h"
#include "foundation/WaveSound.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/GameScenes.h"
#include "game/app/OptionsScene.h"
#include "game/graphics/BitmapWriter.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SaveNotice.h"
#include "model/ProjectPaths.h"

namespace {

using bench::cKeyStep;
using bench::cRecordedRequest;

constexpr int kDecideKey = 'Z';
constexpr int kCancelKey = 'X';

class OptionsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Bench.Open()) << m_Bench.Failure();
    CreateDirectoryA("bmp", nullptr);
    CreateDirectoryA("user_data", nullptr);
    ASSERT_TRUE(test::WriteBmp24("bmp\\Accessory.bmp", 128, 32, std::vector<uint32_t>(128 * 32, 0xFF0000)));
    ASSERT_TRUE(test::WriteBmp24("bmp\\Window.bmp", 64, 64, std::vector<uint32_t>(64 * 64, 0x000080)));
    ASSERT_TRUE(test::WriteFileBytes("se.wav", test::PcmWave8(2205)));
    ASSERT_EQ(1, CreateFonts(g_Fonts, g_FontDefs, kGameFonts));
    ASSERT_EQ(1, DS_Init(m_Bench.Window(), 22050, 8, 1)) << "DirectSound on the null device";
    g_SoundSets.assign(3, DSSOUNDDATA{});
    g_SoundDefs.assign(3, DSSOUNDDEF{"se.wav", 1, 0});
    ASSERT_EQ(1, DS_LoadSoundSets(&g_SoundSets, &g_SoundDefs, 0));
    g_GameOption.SetDefault();
    g_OptionFile.Reset();
    g_FrameDriver = cFrameDriver{};
    g_FrameDriver.m_nFrameRate = 60;
    g_FrameDriver.m_nFadeSpeed = 90;  // two frames a fade
    g_FrameDriver.m_nPlayMode = kSceneOptions;
    for (cEdMenuItem& item : g_SystemData.m_vOptionMenu) item.m_bShow = 1;
    RegisterGameScenes();
    m_Bench.SetFrame([] {
      g_FrameDriver.SwitchScene(g_FrameDriver.m_nCurrentScene);
      if (cScene* scene = g_FrameDriver.SceneOf(g_FrameDriver.m_nCurrentScene)) scene->Run();
    });
  }
  void TearDown() override {
    g_FrameDriver.DeleteScenes();
    for (cFont& font : g_Fonts) font.Release();
    for (DSSOUNDDATA& set : g_SoundSets) DS_ReleaseSoundSet(&set);
    DS_UnInit();
    g_Bgm.UnInit();
    g_OptionFile.Reset();
    ClearSaveNotice();
  }

  void Frame(std::initializer_list<int> keys = {}) {
    m_Bench.Keys().Add(cKeyStep::Keys(keys));
    m_Bench.Step(1);
  }
  void Press(int key) {
    Frame({key});
    Frame();
  }
  cOptionsScene* Options() const { return static_cast<cOptionsScene*>(g_FrameDriver.m_pOptions); }
  // The scene opened afresh, choosing its items.
  void Open() {
    g_FrameDriver.DeleteScenes();
    g_FrameDriver.m_nCurrentScene = kSceneOptions;
    for (int i = 0; i < 10 && !(Options() && Options()->m_nState == kOptionsChoose); ++i) Frame();
    ASSERT_TRUE(Options() && Options()->m_nState == kOptionsChoose);
    Frame();
  }
  int Row() const { return g_MenuCursor.Top()->m_nRow; }
  // Moves the cursor down to `row` and starts changing that row's value.
  void Change(int row) {
    while (Row() != row) Press(VK_DOWN);
    Press(kDecideKey);
    ASSERT_EQ(kOptionsChangingValue, Options()->m_nStep);
  }
  // Frames until the title is the current scene again.
  bool Leave(int key) {
    Press(key);
    for (int i = 0; i < 10 && g_FrameDriver.m_nCurrentScene == kSceneOptions; ++i) Frame();
    return g_FrameDriver.m_nCurrentScene == kSceneTitle;
  }
  static int Volume(size_t set) { return DS_GetVolume(&g_SoundSets[set], 0); }

  bench::cFixtureProject m_Project;
  bench::cPlayBench m_Bench{m_Project, bench::BenchDisplay::Direct3D};
};

TEST_F(OptionsSceneTest, TheShownEntriesAreTheRowsAndNoneShownLeavesTheColour) {
  const struct {
    std::vector<int> shown;
    std::vector<int> rows;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {{1, 4, 5}, {1, 4, 5}},
      {{}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.size());
    for (size_t e = 0; e < g_SystemData.m_vOptionMenu.size(); ++e)
      g_SystemData.m_vOptionMenu[e].m_bShow = std::count(c.shown.begin(), c.shown.end(), static_cast<int>(e));
    Open();
    ASSERT_EQ(static_cast<int>(c.rows.size()), Options()->m_nItemCount);
    EXPECT_EQ(c.rows, std::vector<int>(Options()->m_anItem, Options()->m_anItem + Options()->m_nItemCount));
    ASSERT_EQ(1u, g_SceneSurfaces.size());
    EXPECT_EQ(640, g_SceneSurfaces[0].nWidth);
    EXPECT_EQ(480, g_SceneSurfaces[0].nHeight);
    Press(VK_UP);
    EXPECT_EQ(static_cast<int>(c.rows.size()) - 1, Row()) << "up on the top row wraps to the bottom row";
    EXPECT_EQ(96 + 16 * Row(), g_MenuCursor.Top()->m_nY);
    EXPECT_EQ(48, g_MenuCursor.Top()->m_nX);
  }
  // With only the colour offered, decide changes it and cancel is the only way out.
  Press(kDecideKey);
  EXPECT_EQ(kOptionsChangingValue, Options()->m_nStep);
  Press(kCancelKey);
  EXPECT_TRUE(Leave(kCancelKey));
}

TEST_F(OptionsSceneTest, ValuesWrapAndApplyAtOnceAndCancelPutsThemBack) {
  ApplySoundVolume();
  Open();
  EXPECT_EQ((cRecordedRequest{kRequestBgm, 3, 0}), m_Bench.Requests().Requests().front()) << "the options music";

  // The colour: 23 up is 0, 0 down is 23; decide keeps the new value.
  g_GameOption.m_nColor = 23;
  Change(kOptionColour);
  Press(VK_UP);
  EXPECT_EQ(0, g_GameOption.m_nColor);
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(22, g_GameOption.m_nColor);
  Press(kDecideKey);
  EXPECT_EQ(kOptionsChoosingItem, Options()->m_nStep);
  EXPECT_EQ(0, Row()) << "the item row comes back";
  EXPECT_EQ(22, g_GameOption.m_nColor);
  Change(kOptionColour);
  Press(VK_UP);
  Press(kCancelKey);
  EXPECT_EQ(22, g_GameOption.m_nColor) << "cancel puts the colour back";

  // The volume: set on every sound set at once; 10 up is 0, silence.
  EXPECT_EQ(-150, Volume(0)) << "level 7";
  Change(kOptionVolume);
  Press(VK_UP);
  Press(VK_UP);
  Press(VK_UP);
  EXPECT_EQ(10, g_GameOption.m_nSeVolume);
  for (size_t set : {0u, 1u, 2u}) EXPECT_EQ(0, Volume(set));
  Press(VK_UP);
  EXPECT_EQ(0, g_GameOption.m_nSeVolume);
  for (size_t set : {0u, 1u, 2u}) EXPECT_EQ(-10000, Volume(set));
  Press(kCancelKey);
  EXPECT_EQ(7, g_GameOption.m_nSeVolume);
  for (size_t set : {0u, 1u, 2u}) EXPECT_EQ(-150, Volume(set)) << "cancel puts the volume back";

  // The ranking registration wraps over its four kinds.
  Change(kOptionRanking);
  Press(VK_DOWN);
  EXPECT_EQ(3, g_GameOption.m_nRankingMode);
  Press(kDecideKey);
  EXPECT_EQ(kOptionRanking, Row());
}

TEST_F(OptionsSceneTest, TheNameEntryIsAskedOfTheMainWindow) {
  m_Bench.Requests().SetAnswer(kRequestNameEntry, [](const cRecordedRequest&) {
    g_GameOption.m_strName = "xyz";  // what the dialog stores
    return 0;
  });
  Open();
  while (Row() != kOptionName) Press(VK_DOWN);
  Press(kDecideKey);
  const std::vector<cRecordedRequest>& requests = m_Bench.Requests().Requests();
  EXPECT_EQ(1, std::count(requests.begin(), requests.end(), cRecordedRequest{kRequestNameEntry, 0, 0}));
  EXPECT_EQ(kOptionsChoosingItem, Options()->m_nStep) << "the items are chosen again";
  EXPECT_EQ("xyz", g_GameOption.m_strName);
}

TEST_F(OptionsSceneTest, LeavingSavesTheOptionsAndRestartsTheMusicToMatch) {
  // With the defaults: 36 bytes.
  Open();
  EXPECT_TRUE(Leave(kCancelKey));
  EXPECT_EQ(kSceneOptions, g_FrameDriver.m_nPreviousScene);
  const std::vector<uint8_t> defaults = {0xA5, 2, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0,
                                         0,    0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 'a', 'a', 'a', 0};
  EXPECT_EQ(defaults, test::ReadFileBytes(g_PathTable[kPathOption]));

  // Music off through its item, then "back": the music system stays shut down.
  Open();
  Change(kOptionMusic);
  Press(VK_UP);
  Press(kDecideKey);
  EXPECT_EQ(0, g_GameOption.m_bBgm);
  while (Row() != kOptionBack) Press(VK_DOWN);
  EXPECT_TRUE(Leave(kDecideKey));
  EXPECT_EQ(0, g_Bgm.IsReady()) << "no music while it is off";
  std::vector<uint8_t> off = defaults;
  off[12] = 0;
  EXPECT_EQ(off, test::ReadFileBytes(g_PathTable[kPathOption]));

  // A save that fails is reported and told on the screen, which stays: the options are kept as
  // they are. Each failed save of options changed since is told again; cancel with the options
  // just told of leaves.
  test::ReportLogCapture log;
  DeleteFileA(g_PathTable[kPathOption]);
  ASSERT_TRUE(CreateDirectoryA(g_PathTable[kPathOption], nullptr));
  Open();
  auto expectTold = [&](const char* what) {
    SCOPED_TRACE(what);
    Frame({kCancelKey});
    EXPECT_EQ(std::string(g_PathTable[kPathOption]) + " を保存できません", log.Last());
    cDrawRecording recording;
    Frame();
    const std::vector<cDrawCall> notice = recording.TextsAt(kSaveNoticeY);
    ASSERT_EQ(1u, notice.size());
    EXPECT_EQ("オプションを保存できませんでした！", notice[0].text);
    EXPECT_EQ(kSceneOptions, g_FrameDriver.m_nCurrentScene);
    EXPECT_EQ(kOptionsChoose, Options()->m_nState);
  };
  expectTold("the first failure");
  Change(kOptionVolume);
  Press(VK_DOWN);
  Press(kDecideKey);
  EXPECT_EQ(6, g_GameOption.m_nSeVolume);
  expectTold("a failure after a change");
  EXPECT_TRUE(Leave(kCancelKey));
  EXPECT_FALSE(SaveNoticeUp()) << "not carried to the title";
  EXPECT_EQ(0, g_GameOption.m_bBgm);
  EXPECT_EQ(6, g_GameOption.m_nSeVolume);
  RemoveDirectoryA(g_PathTable[kPathOption]);
}

// An Option.dat the start could not read is not saved over as the defaults: one table of how the
// file stood at the start's load (another program holding it and letting it go before the options
// are left, or holding on; damaged, one byte short; read-only; missing) and what leaving the
// options after one change (the sound volume a step down) then does to it.
TEST_F(OptionsSceneTest, AnOptionFileTheStartCouldNotReadIsNotSavedOverAsTheDefaults) {
  using test::FileAt;
  const struct {
    FileAt at;
    bool told;            // the save failed and said so; the file's bytes as they were
    std::string content;  // the file afterwards (untold)
    bool kept;            // the damaged bytes kept beside it
  } cases[] = {
      // Read again on leaving: the player's change goes over what the file holds.
      {FileAt::HeldThenLetGo, false, "music 0 volume 6 name old", false},
      {FileAt::HeldOn, true, "", false},
      {FileAt::Damaged, false, "music 1 volume 6 name aaa", true},
      {FileAt::ReadOnly, true, "", false},
      {FileAt::Missing, false, "music 1 volume 6 name aaa", false},
  };
  const char* path = g_PathTable[kPathOption];
  cGameOption old;
  old.m_bBgm = 0;
  old.m_nSeVolume = 3;
  old.m_strName = "old";
  ASSERT_EQ(1, old.Save(path));
  const std::vector<uint8_t> oldBytes = test::ReadFileBytes(path);
  const auto content = [&] {
    cGameOption read;
    if (!read.Load(path)) return std::string("unreadable");
    return "music " + std::to_string(read.m_bBgm) + " volume " + std::to_string(read.m_nSeVolume) + " name " +
           read.m_strName;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.at));
    g_GameOption.SetDefault();
    g_OptionFile.Reset();
    ClearSaveNotice();
    std::vector<uint8_t> before;
    int volume = 0;
    bool left = false, told = false;
    {
      test::FileStanding file(path, oldBytes, c.at);
      before = file.Before();
      LoadGameOptions();  // as the start
      volume = g_GameOption.m_nSeVolume;
      file.LetGoIf(FileAt::HeldThenLetGo);
      Open();
      Change(kOptionVolume);
      Press(VK_DOWN);
      Press(kDecideKey);
      left = Leave(kCancelKey);
      told = SaveNoticeUp() && SaveNoticeKind() == PlayerSave::Options;
    }
    EXPECT_EQ(c.told, told);
    EXPECT_EQ(!c.told, left);
    EXPECT_EQ(volume - 1, g_GameOption.m_nSeVolume) << "the player's change holds for this run";
    if (c.told) {
      EXPECT_EQ(before, test::ReadFileBytes(path));
    } else {
      EXPECT_EQ(c.content, content());
      EXPECT_EQ(c.content.substr(0, 7) == "music 0" ? 0 : 1, g_GameOption.m_bBgm) << "the options are the file's";
    }
    const std::vector<std::string> kept = test::KeptBeside(path);
    ASSERT_EQ(c.kept ? 1u : 0u, kept.size());
    for (const std::string& copy : kept) {
      EXPECT_EQ(before, test::ReadFileBytes(copy));
      DeleteFileA(copy.c_str());
    }
  }
  DeleteFileA(path);
}

}  // namespace
