// The frame driver's scene switching, the frame-rate ring and the palette steps, with stand-in
// scenes and no display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/FrameDriver.h"
#include "game/app/FrameDriverEnvironment.h"
#include "game/app/GameObjects.h"
#include "game/app/ScenePalette.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"

namespace {

// Shared by all fake scenes, in order of happening, as "<id> <event>". Tests clear it just before
// the step they look at, so that earlier events don't count.
std::vector<std::string> s_Events;

// A scene whose handlers are fade-in, one own state, fade-out; it notes what happens to it.
template <class Base, int kId>
class FakeScene : public Base {
 public:
  FakeScene() {
    // The scene's state picks the handler: 0 fades in, 1 runs Own, 2 fades out. Tests set m_nState
    // to 2 to start the fade-out directly.
    this->m_Handlers = {cScene::FadeInHandler, &Own, cScene::FadeOutHandler};
    Note("new");
  }
  ~FakeScene() override { Note("delete"); }
  // Noted before the base class runs, which is why "run" stands before "init" in the expected
  // lists.
  void Run() override {
    Note("run");
    Base::Run();
  }
  void Init() override { Note("init"); }
  void FadeIn() override { this->m_nState = 1; }
  // Changes only the driver's scene numbers. The scene object is still running at this point; the
  // driver deletes it at its next step.
  void FadeOut() override {
    g_FrameDriver.m_nPreviousScene = kId;
    g_FrameDriver.m_nCurrentScene = g_FrameDriver.m_nRequestedScene;
  }
  // Static because the handler table holds plain functions that take the scene as a parameter. The
  // cast holds since only a FakeScene of this very type puts Own in its table.
  static void Own(cScene& scene) { static_cast<FakeScene&>(scene).Note("own"); }
  static cScene* Make() { return new FakeScene; }

 private:
  void Note(const char* what) { s_Events.push_back(std::to_string(kId) + " " + what); }
};

class FrameDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver is a global that outlives each test. Zeroing it also drops its scene pointers, so
    // TearDown must have deleted the scenes before, and the frame rate has to be set again
    // afterwards.
    std::memset(&g_FrameDriver, 0, sizeof g_FrameDriver);
    g_FrameDriver.m_nFrameRate = 60;
    g_IniSettings.ShowFps = 0;
    // Clears every constructor first, so that ids not registered below, such as the world map,
    // have none whatever ran earlier.
    for (int id = 0; id < kScenes; ++id) RegisterSceneConstructor(id, nullptr);
    RegisterSceneConstructor(kSceneTitle, FakeScene<cScene, 0>::Make);
    RegisterSceneConstructor(kSceneStageSelect, FakeScene<cScene, 3>::Make);
    RegisterSceneConstructor(kSceneStage, FakeScene<cStageScene, 4>::Make);
    RegisterSceneConstructor(kSceneOptions, FakeScene<cScene, 5>::Make);
    s_Events.clear();
  }
  void TearDown() override { g_FrameDriver.DeleteScenes(); }
};

TEST_F(FrameDriverTest, StageSelectToStageInOneStep) {
  g_FrameDriver.m_nCurrentScene = kSceneStageSelect;
  ASSERT_EQ(1, g_FrameDriver.Step());
  EXPECT_EQ((std::vector<std::string>{"3 new", "3 run", "3 init"}), s_Events);
  ASSERT_EQ(1, g_FrameDriver.Step());  // faded in
  // Puts the scene straight into its fade-out state, with the stage as the scene that the fade-out
  // will hand over to.
  g_FrameDriver.m_pStageSelect->m_nState = 2;
  g_FrameDriver.m_nRequestedScene = kSceneStage;
  s_Events.clear();
  ASSERT_EQ(1, g_FrameDriver.Step());  // the fade-out switches the current scene
  EXPECT_EQ(kSceneStage, g_FrameDriver.m_nCurrentScene);
  EXPECT_EQ(kSceneStageSelect, g_FrameDriver.m_nPreviousScene);
  s_Events.clear();
  // Only this step notices that the current id no longer matches the existing scene: the old scene
  // is deleted before the new one is made, and the new one runs within the same step.
  ASSERT_EQ(1, g_FrameDriver.Step());
  EXPECT_EQ((std::vector<std::string>{"3 delete", "4 new", "4 run", "4 init"}), s_Events);
  EXPECT_EQ(nullptr, g_FrameDriver.m_pStageSelect);
  EXPECT_EQ(g_FrameDriver.m_pStage, g_pStageScene);
  EXPECT_NE(nullptr, g_pStageScene);
  EXPECT_EQ(1, g_FrameDriver.m_pStage->m_nState) << "Init ran, then the fade-in handler";
}

TEST_F(FrameDriverTest, TheSameIdKeepsTheSceneAndItsState) {
  g_FrameDriver.m_nCurrentScene = kSceneOptions;
  g_FrameDriver.Step();
  g_FrameDriver.m_pOptions->m_nState = 2;
  g_FrameDriver.m_nRequestedScene = kSceneOptions;
  s_Events.clear();
  // The fade-out sets the current id to the value it already had, so the driver sees no change: no
  // delete, no new, no second Init. The state stays at 2 and the fade-out runs again in the next
  // step.
  g_FrameDriver.Step();  // fade-out requests the scene itself
  g_FrameDriver.Step();
  EXPECT_EQ((std::vector<std::string>{"5 run", "5 run"}), s_Events);
  EXPECT_EQ(2, g_FrameDriver.m_pOptions->m_nState);
}

TEST_F(FrameDriverTest, AnIdOutsideTheScenesOrWithoutAConstructorRunsNothing) {
  g_FrameDriver.m_nCurrentScene = kSceneTitle;
  g_FrameDriver.Step();
  // An id past the last scene still deletes the title scene but makes none in its place, and Step
  // goes on returning 1.
  g_FrameDriver.m_nCurrentScene = 7;
  s_Events.clear();
  EXPECT_EQ(1, g_FrameDriver.Step());
  EXPECT_EQ((std::vector<std::string>{"0 delete"}), s_Events);
  for (int id = 0; id < kScenes; ++id) EXPECT_EQ(nullptr, g_FrameDriver.SceneOf(id)) << id;

  g_FrameDriver.m_nCurrentScene = kSceneWorldMap;  // nothing registered
  // The step before has already deleted the last scene, so this one has neither a delete nor a new
  // to note.
  s_Events.clear();
  EXPECT_EQ(1, g_FrameDriver.Step());
  EXPECT_TRUE(s_Events.empty());
}

TEST_F(FrameDriverTest, EveryOtherSceneIsDeletedInTheDriversOrder) {
  // Only one scene exists after a switch; deleting the rest follows title, story menu, world
  // map, stage select, stage, options.
  g_FrameDriver.m_pTitle = FakeScene<cScene, 0>::Make();
  g_FrameDriver.m_pStageSelect = FakeScene<cScene, 3>::Make();
  g_FrameDriver.m_pOptions = FakeScene<cScene, 5>::Make();
  // Drops the "new" entries of the three scenes put in by hand above.
  s_Events.clear();
  g_FrameDriver.SwitchScene(kSceneStage);
  EXPECT_EQ((std::vector<std::string>{"0 delete", "3 delete", "5 delete", "4 new"}), s_Events);
  // Leaving the stage must also clear the global pointer to it, or it would point to a deleted
  // scene.
  g_FrameDriver.SwitchScene(kSceneTitle);
  EXPECT_EQ(nullptr, g_pStageScene);
}

// The frame rate stays on the screen through the nested frames of a key wait or the ranking
// display (the pause and ranking loops), as it does on the driver's own frames (the pause menu).
TEST_F(FrameDriverTest, TheFrameRateShowsOnTheDriversFramesAndOnTheNestedFramesOfAWait) {
  DDCON display = {};  // a DirectDraw display without surfaces: the texts are recorded, not drawn
  // The global will point to a local variable, so the old value has to be put back before the test
  // ends.
  DDCON* const saved = lpDDCon;
  lpDDCon = &display;
  cFrameDriverEnvironment nested;
  const struct {
    int showFps;
    int x, y;
    bool boxed;
  } cases[] = {{1, 495, 463, true}, {2, 549, 469, false}};
  for (const auto& c : cases) {
    g_IniSettings.ShowFps = c.showFps;
    const std::string label = "ShowFps=" + std::to_string(c.showFps);
    // Step draws the text on the driver's own frame, WaitForFrame and Present on a nested one.
    // Both ways must give the same single text at the same place.
    for (bool driverFrame : {true, false}) {
      cDrawRecording recording;
      if (driverFrame) {
        ASSERT_EQ(1, g_FrameDriver.Step());
      } else {
        nested.WaitForFrame();
        nested.Present();
      }
      const std::vector<cDrawCall> texts = recording.Calls(cDrawCall::Kind::Text);
      ASSERT_EQ(1u, texts.size()) << label << (driverFrame ? ", the driver's frame" : ", a nested frame");
      // rfind with position 0 can match only at the very start, so a result of 0 means that the
      // text begins with "FPS".
      EXPECT_EQ(0u, texts[0].text.rfind("FPS", 0)) << texts[0].text;
      EXPECT_EQ(&BackBufferSD, texts[0].target);
      EXPECT_EQ(c.x, texts[0].x) << label;
      EXPECT_EQ(c.y, texts[0].y) << label;
      EXPECT_EQ(c.boxed ? 1u : 0u, recording.Calls(cDrawCall::Kind::Window).size()) << label;
    }
  }
  g_IniSettings.ShowFps = 0;
  {
    cDrawRecording recording;
    nested.WaitForFrame();
    nested.Present();
    EXPECT_TRUE(recording.m_vCalls.empty()) << "ShowFps=0 shows nothing";
  }
  lpDDCon = saved;
}

// A frame-work figure of four digits or more moves the frame rate's text left, so that all of
// it shows inside the screen; a short one stays at its place.
TEST_F(FrameDriverTest, TheFrameRateShowsItsFiguresWholeHoweverLong) {
  DDCON display = {};  // the texts are recorded, not drawn
  DDCON* const saved = lpDDCon;
  lpDDCon = &display;
  // The text's position depends on the character pitch, so both fonts get fixed pitches for the
  // sums below and their own back at the end.
  const int savedPitch[2] = {g_Fonts[kFontSmall].m_nCharPitch, g_Fonts[kFont16].m_nCharPitch};
  g_Fonts[kFontSmall].m_nCharPitch = 10;
  g_Fonts[kFont16].m_nCharPitch = 16;
  const struct {
    int showFps;
    uint32_t average;
    const char* ends;
    // Right-aligned when too long: eleven characters at pitch 16 start at 640 - 176 = 464,
    // thirteen at 640 - 208 = 432, and eleven at pitch 10 at 530. The nine characters with "(12)"
    // would start at 496, still right of 495, so the usual place holds.
    int x;
  } cases[] = {{1, 12, "(12)", 495}, {1, 1043, "(1043)", 640 - 11 * 16}, {1, 123456, "(123456)", 640 - 13 * 16},
               {2, 12, "(12)", 549}, {2, 1043, "(1043)", 640 - 11 * 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.showFps) + ", " + std::to_string(c.average));
    g_IniSettings.ShowFps = c.showFps;
    // An empty ring is far from wrapping, so the average set next is not recomputed during the one
    // step.
    g_FpsRing = {};
    g_FpsRing.m_nAverage = c.average;
    cDrawRecording recording;
    ASSERT_EQ(1, g_FrameDriver.Step());
    const std::vector<cDrawCall> texts = recording.Calls(cDrawCall::Kind::Text);
    ASSERT_EQ(1u, texts.size());
    const std::string& text = texts[0].text;
    EXPECT_EQ(0u, text.rfind("FPS", 0)) << text;
    // Must stop the test here: with a shorter text the unsigned subtraction below would wrap round
    // and substr would throw.
    ASSERT_GE(text.size(), std::string(c.ends).size());
    EXPECT_EQ(c.ends, text.substr(text.size() - std::string(c.ends).size())) << text;
    EXPECT_EQ(c.x, texts[0].x) << text;
  }
  g_IniSettings.ShowFps = 0;
  g_FpsRing = {};
  g_Fonts[kFontSmall].m_nCharPitch = savedPitch[0];
  g_Fonts[kFont16].m_nCharPitch = savedPitch[1];
  lpDDCon = saved;
}

TEST(FpsRing, TheAverageStaysZeroUntilSixteenFrames) {
  cFpsRing ring = {};
  for (int i = 0; i < 15; ++i) ring.Add(10 + i);
  EXPECT_EQ(0u, ring.m_nAverage);
  ring.Add(25);  // 10 + ... + 25 = 280
  // The sum is divided by 16 with a shift, which cuts 17.5 down to 17.
  EXPECT_EQ(280u >> 4, ring.m_nAverage);
  EXPECT_EQ(0, ring.m_nNext);
  // Overwrites the oldest entry, 10. An average kept up to date on each frame would jump to 1270 /
  // 16 = 79.
  ring.Add(1000);
  EXPECT_EQ(280u >> 4, ring.m_nAverage) << "recomputed only when the ring wraps";
}

// A move that would reach or pass a limit is not made; only the direction turns. Rising by 10, 244
// becomes 254, but 245 would reach 255 and stays. Falling, 11 becomes 1, but 10 would reach 0 and
// stays. The result is 1 only for the turn at the low end.
TEST(ScenePalette, PingPong) {
  struct Case {
    int value, direction, step, low, high;
    int newValue, newDirection, result;
  } cases[] = {
      {0, 0, 10, 0, 255, 10, 0, 0},    {250, 0, 10, 0, 255, 250, 1, 0}, {245, 0, 10, 0, 255, 245, 1, 0},
      {244, 0, 10, 0, 255, 254, 0, 0}, {100, 1, 10, 0, 255, 90, 1, 0},  {10, 1, 10, 0, 255, 10, 0, 1},
      {11, 1, 10, 0, 255, 1, 1, 0},    {0, 1, 32, 0, 255, 0, 0, 1},
  };
  for (const Case& c : cases) {
    int value = c.value, direction = c.direction;
    EXPECT_EQ(c.result, PingPong(&value, &direction, c.step, c.low, c.high)) << c.value << " " << c.direction;
    EXPECT_EQ(c.newValue, value) << c.value;
    EXPECT_EQ(c.newDirection, direction) << c.value;
  }
}

TEST(ScenePalette, CycleColoursFromTheLevelsBeforeTheMove) {
  CycleState s = {};
  CycleColor colors[kCycleColors] = {};
  CycleColorStep(s, colors, 32);
  EXPECT_EQ(0xFF000000u, colors[1].dwColor);
  EXPECT_EQ(7u, colors[1].dwOp);
  EXPECT_EQ(10u, colors[2].dwOp);
  EXPECT_EQ(32, s.levels[0]);
  // The levels before the four moves are 0, 32, 64 and 96. The fourth call therefore colours with
  // 96 = 0x60, and the weaker parts of colours 7 and 8 have a quarter of it, 24 = 0x18.
  for (int i = 0; i < 3; ++i) CycleColorStep(s, colors, 32);  // levels 96 before the fourth move
  EXPECT_EQ(0xFF606060u, colors[1].dwColor);
  EXPECT_EQ(0xFF600000u, colors[3].dwColor);
  EXPECT_EQ(0xFF006000u, colors[4].dwColor);
  EXPECT_EQ(0xFF000060u, colors[5].dwColor);
  EXPECT_EQ(0xFF606000u, colors[6].dwColor);
  EXPECT_EQ(0xFF600018u, colors[7].dwColor);
  EXPECT_EQ(0xFF180060u, colors[8].dwColor);
  EXPECT_EQ(0xFF600000u, colors[9].dwColor) << "hue phase 0: red";
  EXPECT_EQ(0u, colors[0].dwColor);
  // Up to 224 (7 moves), turned at 256, down to 32, then the turn back up advances the hue.
  while (s.hue == 0) CycleColorStep(s, colors, 32);
  EXPECT_EQ(1, s.hue);
  CycleColorStep(s, colors, 32);
  // The call has already raised the level by 32, so taking 32 off gives back the level that the
  // colour was made from. The shift by 8 puts it in the green byte.
  EXPECT_EQ(0xFF000000u | (static_cast<uint32_t>(s.levels[8] - 32) << 8), colors[9].dwColor) << "phase 1: green";
}

TEST(ScenePalette, PaletteCyclingEverySixthCall) {
  PALETTEENTRY palette[256] = {};
  // Each entry's red value is its own index, so a value read later tells which entry it came from.
  for (int i = 0; i < 256; ++i) palette[i].peRed = static_cast<BYTE>(i);
  CycleState s = {};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(0, CyclePaletteStep(s, palette));
  EXPECT_EQ(208, palette[208].peRed);
  // The sixth call moves each checked group of four down by one place, the first entry going round
  // to the end: 208 now holds 209 and 211 holds 208. The neighbours 207 and 240 lie outside the
  // cycled range.
  EXPECT_EQ(1, CyclePaletteStep(s, palette));
  EXPECT_EQ(209, palette[208].peRed);
  EXPECT_EQ(208, palette[211].peRed);
  EXPECT_EQ(237, palette[236].peRed);
  EXPECT_EQ(236, palette[239].peRed);
  EXPECT_EQ(207, palette[207].peRed);
  EXPECT_EQ(240, palette[240].peRed);
}

// Entries 16-207 form twelve groups of 16. Values below 12 rotate them: with 5, entry 207 takes
// 207 + 80 = 287, which wraps by 192 to 95. From 12 on one group fills all twelve places: 12
// copies group 1 and 23 copies group 12 (entries 192-207).
TEST(ScenePalette, HbtGroupArrangement) {
  PALETTEENTRY src[256] = {};
  for (int i = 0; i < 256; ++i) src[i].peRed = static_cast<BYTE>(i);
  struct Case {
    int n;
    int at16, at31, at32, at207;
  } cases[] = {
      {0, 16, 31, 32, 207},
      {5, 96, 111, 112, 95},  // entry 16 + 16 x 5 moves to 16
      {12, 16, 31, 16, 31},   // every group a copy of group 1 (entries 16-31)
      {23, 192, 207, 192, 207},
  };
  for (const Case& c : cases) {
    PALETTEENTRY out[256] = {};
    ArrangeHbtGroups(out, src, c.n);
    EXPECT_EQ(c.at16, out[16].peRed) << c.n;
    EXPECT_EQ(c.at31, out[31].peRed) << c.n;
    EXPECT_EQ(c.at32, out[32].peRed) << c.n;
    EXPECT_EQ(c.at207, out[207].peRed) << c.n;
    // Entries on either side of the twelve groups keep their own colours, whatever the
    // arrangement.
    EXPECT_EQ(15, out[15].peRed) << c.n;
    EXPECT_EQ(208, out[208].peRed) << c.n;
  }
  EXPECT_EQ(1, LoadHbtPalette(0)) << "without an 8-bit DirectDraw display nothing is read";
}

}  // namespace
