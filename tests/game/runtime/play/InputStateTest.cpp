// Input through the scripted key source: the default and the configured polling, the joystick
// and its retry, the ring, the run lists, the key repeat and the button latch.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "ScriptedKeySource.h"
#include "game/model/KeyConfig.h"
#include "game/runtime/play/InputState.h"

namespace {

using bench::cKeyStep;
using bench::cScriptedKeySource;

// Half of the 0 to 65535 axis range, rounded down. The cases below take 10000 and 55535 as edges
// but not 10001 and 55534, so this value presses no direction.
constexpr uint32_t kCentre = 32767;

// The key configuration and the key source are globals, so each test sets both before it runs and
// puts them back after; the state is a member and starts new for every test.
class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultKeyConfig(g_KeyConfig);
    SetKeySource(&keys);
    // A held direction is reported again after 18 frames, then every 6.
    state.SetKeyRepeat(18, 6);
    state.SetDefaultJoyButtons();
  }
  void TearDown() override {
    // The source points at a member of this fixture and must not outlive it.
    SetKeySource(nullptr);
    SetDefaultKeyConfig(g_KeyConfig);
  }

  cScriptedKeySource keys;
  cInputState state;
};

TEST_F(InputStateTest, APollGivesDirectionsKeypadAndButtons) {
  // Keypad digits run with 1 at the upper left and 9 at the lower right, 5 being neutral. Default
  // polling keeps both opposite directions in the word, while the configured one drops the second.
  // An axis counts as pressed from 10000 down and from 55535 up.
  const struct {
    const char* name;
    std::function<void(cKeyConfig&)> configure;  // null: the default polling
    cKeyStep step;
    uint16_t dir;
    int keypad;
    uint16_t buttons;
  } cases[] = {
      {"left and right", nullptr, cKeyStep::Keys({VK_LEFT, VK_RIGHT}), kDirLeft | kDirRight, 5, 0},
      {"configured left and right", [](cKeyConfig& c) { c.bUse = 1; }, cKeyStep::Keys({VK_LEFT, VK_RIGHT}), kDirLeft, 4, 0},
      {"configured up and down", [](cKeyConfig& c) { c.bUse = 1; }, cKeyStep::Keys({VK_UP, VK_DOWN}), kDirUp, 2, 0},
      {"up-left", nullptr, cKeyStep::Keys({VK_UP, VK_LEFT}), kDirUp | kDirLeft, 1, 0},
      {"up", nullptr, cKeyStep::Keys({VK_UP}), kDirUp, 2, 0},
      {"up-right", nullptr, cKeyStep::Keys({VK_UP, VK_RIGHT}), kDirUp | kDirRight, 3, 0},
      {"down-left", nullptr, cKeyStep::Keys({VK_DOWN, VK_LEFT}), kDirDown | kDirLeft, 7, 0},
      {"down", nullptr, cKeyStep::Keys({VK_DOWN}), kDirDown, 8, 0},
      {"down-right", nullptr, cKeyStep::Keys({VK_DOWN, VK_RIGHT}), kDirDown | kDirRight, 9, 0},
      {"Z and D", nullptr, cKeyStep::Keys({'Z', 'D'}), 0, 5, 1 | 64},
      {"configured F", [](cKeyConfig& c) { c.bUse = 1; }, cKeyStep::Keys({'F'}), 0, 5, 128},
      {"configured with ten entries: no button 6", [](cKeyConfig& c) { c.bUse = 1, c.nCount = 10; },
       cKeyStep::Keys({'D', 'A'}), 0, 5, 16},
      {"joystick direction over the arrows", nullptr, cKeyStep::Keys({VK_LEFT, VK_UP}).Joystick(0, 65535, kCentre),
       kDirRight, 6, 0},
      {"joystick at the edges", nullptr, cKeyStep::Keys({}).Joystick(0, 10000, 55535), kDirLeft | kDirDown, 7, 0},
      {"joystick just inside", nullptr, cKeyStep::Keys({VK_UP}).Joystick(0, 10001, 55534), kDirUp, 2, 0},
      {"joystick button over every key button", nullptr, cKeyStep::Keys({'Z', 'X'}).Joystick(0, kCentre, kCentre, 4),
       0, 5, 4},
      {"centred joystick leaves the keys", nullptr, cKeyStep::Keys({VK_DOWN, 'X'}).Joystick(0, kCentre, kCentre),
       kDirDown, 8, 2},
      {"other joystick not read", nullptr, cKeyStep::Keys({}).Joystick(1, 0, 0, 1), 0, 5, 0},
      {"configured joystick axis and button",
       [](cKeyConfig& c) {
         c.bUse = 1;
         // An entry pairs a joystick number with an axis code or a button mask. Entries 0 to 3 are
         // directions and the buttons follow, so entry 5 sets bit 5 - 4 = 1, the expected word 2.
         // By the same count button 6 is entry 10, which a configuration of ten entries leaves
         // out.
         c.entries[0] = {0, kJoyAxisLeft};
         c.entries[5] = {0, 8};
       },
       cKeyStep::Keys({}).Joystick(0, 0, kCentre, 8), kDirLeft, 4, 2},
      {"configured direction by a joystick button",
       [](cKeyConfig& c) {
         c.bUse = 1;
         // Entry 3 is down. The stick stays centred, so the direction can come from the button
         // alone.
         c.entries[3] = {0, 16};
       },
       cKeyStep::Keys({}).Joystick(0, kCentre, kCentre, 16), kDirDown, 8, 0},
      {"configured second joystick not read", [](cKeyConfig& c) { c.bUse = 1, c.entries[0] = {1, kJoyAxisLeft}; },
       cKeyStep::Keys({}).Joystick(1, 0, kCentre), 0, 5, 0},
  };
  for (const auto& c : cases) {
    // The previous case may have edited the global configuration, so the defaults go back before
    // this case makes its own changes.
    SetDefaultKeyConfig(g_KeyConfig);
    if (c.configure) c.configure(g_KeyConfig);
    // Also sets the poll count back to zero, which the check for exactly one poll relies on.
    keys.Clear();
    keys.Add(c.step);
    // Polled on a copy, so that nothing a poll leaves behind, such as the joystick retry count,
    // reaches the next case.
    std::vector<cInputState> states(1, state);
    PollFrameInput(states);
    EXPECT_EQ(c.dir, states[0].m_wDir) << c.name;
    EXPECT_EQ(c.keypad, states[0].m_nKeypad) << c.name;
    EXPECT_EQ(c.buttons, states[0].m_wButtons) << c.name;
    EXPECT_EQ(1, keys.Polls()) << c.name;
    // Each polling does nothing while the other one is in use.
    states[0].PollDefault(0, kInputJoystick | kInputKeyboard, 60);
    states[0].PollConfigured(1, 60);
    // Only one of the two direct calls may reach the key source: the count goes from 1 to 2, where
    // 3 would mean that both had polled.
    EXPECT_EQ(2, keys.Polls()) << c.name;
  }
}

TEST_F(InputStateTest, KeypadFromDirTakesLeftBeforeRightAndUpBeforeDown) {
  // Indexed by the direction bits: 1 left, 2 right, 4 up, 8 down. Index 3 (left and right) gives 4
  // like left alone, and 15 gives 1, up-left. Default polling differs for left with right: the
  // table above expects 5 there.
  const int expected[16] = {5, 4, 6, 4, 2, 1, 3, 1, 8, 7, 9, 7, 2, 1, 3, 1};
  for (int dir = 0; dir < 16; ++dir) EXPECT_EQ(expected[dir], KeypadFromDir(dir)) << dir;
}

TEST_F(InputStateTest, AnAbsentJoystickIsReadAgainAfterTwiceTheRetryWithoutBlocking) {
  // One step for the first poll and 120 for the countdown; the joystick appears only in step 122.
  keys.Add(cKeyStep::Keys({VK_RIGHT}), 121);
  keys.Add(cKeyStep::Keys({}).Joystick(0, 0, kCentre));
  state.PollDefault(0, kInputJoystick | kInputKeyboard, 60);
  EXPECT_EQ(1, keys.JoystickReads());
  EXPECT_EQ(0, state.m_bJoystickPresent);
  // Twice the 60 passed to the poll.
  EXPECT_EQ(120, state.m_nJoystickRetry);
  EXPECT_EQ(kDirRight, state.m_wDir);  // the keyboard meanwhile
  for (int i = 0; i < 120; ++i) state.PollDefault(0, kInputJoystick | kInputKeyboard, 60);
  EXPECT_EQ(1, keys.JoystickReads());
  // The countdown has run out, but the poll that brings it to zero does not read yet; the next one
  // does.
  EXPECT_EQ(0, state.m_nJoystickRetry);
  state.PollDefault(0, kInputJoystick | kInputKeyboard, 60);
  EXPECT_EQ(2, keys.JoystickReads());
  EXPECT_EQ(1, state.m_bJoystickPresent);
  EXPECT_EQ(kDirLeft, state.m_wDir);
  // A present joystick is read every poll; the keyboard alone reads none.
  state.PollDefault(0, kInputJoystick | kInputKeyboard, 60);
  EXPECT_EQ(3, keys.JoystickReads());
  // The script ended with the step before, so this read finds no joystick.
  EXPECT_EQ(0, state.m_bJoystickPresent);
  state.PollDefault(0, kInputKeyboard, 60);
  EXPECT_EQ(3, keys.JoystickReads());
}

TEST_F(InputStateTest, TheRingGivesTheWordOfNFramesAgo) {
  // Runs of 1, 2, ... frames of the words 1, 2, ...: 40 runs, of which the ring keeps 32.
  std::vector<int> history;
  for (int word = 1; word <= 40; ++word) {
    // Runs last one to three frames: word 1 has 2, word 2 has 3, word 3 has 1. Neighbouring words
    // differ, so each word opens a new run.
    for (int f = 0; f < word % 3 + 1; ++f) {
      state.m_wDir = static_cast<uint16_t>(word);
      // Offset by 100 so that a value taken from the wrong ring shows.
      state.m_wButtons = static_cast<uint16_t>(100 + word);
      state.RecordRing();
      history.push_back(word);
    }
  }
  const int frames = static_cast<int>(history.size());
  int kept = 0;  // frames of the 32 newest runs
  // Words 9 to 40 make 32 runs and 63 frames of the 80 recorded; words 1 to 8 hold the other 17.
  for (int word = 9; word <= 40; ++word) kept += word % 3 + 1;
  // The last of these, 62 frames ago, is history[80 - 1 - 62] = history[17], the first frame of
  // word 9.
  for (int n : {0, 1, 2, 5, 17, kept - 1}) {
    EXPECT_EQ(history[static_cast<size_t>(frames - 1 - n)], state.RingValueAt(kRingDirections, n)) << n;
    EXPECT_EQ(100 + history[static_cast<size_t>(frames - 1 - n)], state.RingValueAt(kRingButtons, n)) << n;
  }
  // Older than the ring: the oldest run's word.
  for (int n : {kept, kept + 1, frames, 100000}) EXPECT_EQ(9, state.RingValueAt(kRingDirections, n)) << n;

  state.ClearRing();
  EXPECT_EQ(0, state.RingValueAt(kRingDirections, 0));
  state.m_wDir = 0;
  state.RecordRing();  // the same word as the cleared run: that run grows
  EXPECT_EQ(0, state.m_anRingPos[kRingDirections]);
  EXPECT_EQ(1, state.m_Ring[kRingDirections][0].nFrames);
}

TEST_F(InputStateTest, RunListsFollowEachKeyAndStayAt32Runs) {
  // Left for 3 frames, then up-right and button 2 alternating with nothing, 50 times.
  for (int f = 0; f < 3; ++f) {
    state.m_wDir = kDirLeft;
    state.UpdateKeyRuns();
  }
  // Run 0 is the newest of a list, and run 1 the one before it.
  EXPECT_EQ(1, state.m_DirRuns[1].m_Runs[0].nPressed);
  EXPECT_EQ(3, state.m_DirRuns[1].m_Runs[0].nFrames);
  EXPECT_EQ(3, state.m_DirRuns[9].m_Runs[0].nFrames);
  EXPECT_EQ(0, state.m_DirRuns[0].m_Runs[0].nPressed);
  EXPECT_EQ(3, state.m_DirRuns[0].m_Runs[0].nFrames);  // the empty run grew
  for (int i = 0; i < 50; ++i) {
    // Even steps press and odd ones release, so the lists concerned change 50 times, well past 32
    // runs, and step 49 ends with nothing held.
    state.m_wDir = i % 2 ? 0 : (kDirUp | kDirRight);
    state.m_wButtons = i % 2 ? 0 : 4;
    state.UpdateKeyRuns();
  }
  for (const auto* lists : {&state.m_DirRuns, &state.m_ButtonRuns})
    for (const cKeyRunList& list : *lists) EXPECT_EQ(32u, list.m_Runs.size());
  EXPECT_EQ(10u, state.m_DirRuns.size());
  EXPECT_EQ(9u, state.m_ButtonRuns.size());
  // The last frame had nothing pressed.
  EXPECT_EQ(0, state.m_DirRuns[7].m_Runs[0].nPressed);
  EXPECT_EQ(1, state.m_DirRuns[7].m_Runs[1].nPressed);
  EXPECT_EQ(0, state.m_DirRuns[2].m_Runs[0].nPressed);  // right alone never held exactly
  // Button list 0 is the one pressed while no button is held; button b has list b + 1, so the word
  // 4, button 2, is in list 3.
  EXPECT_EQ(1, state.m_ButtonRuns[0].m_Runs[0].nPressed);
  EXPECT_EQ(1, state.m_ButtonRuns[3].m_Runs[1].nPressed);

  state.ResetKeyRuns();
  for (const cKeyRunList& list : state.m_DirRuns)
    for (const cKeyRun& run : list.m_Runs) EXPECT_TRUE(run.nPressed == 0 && run.nFrames == 0);
  state.ClearDirections();
  state.ClearButtons();
  EXPECT_EQ(0, state.m_wDir);
  // Cleared directions leave the neutral 5, not the 0 of a new state.
  EXPECT_EQ(5, state.m_nKeypad);
  EXPECT_EQ(0, state.m_wButtons);
}

TEST_F(InputStateTest, AHeldDirectionRepeatsAtFrames0_18_24_30) {
  std::vector<int> reported;
  for (int frame = 0; frame < 31; ++frame) {
    // Set again in every frame, because the repeat replaces the word with what it reports.
    state.m_wDir = kDirRight | kDirDown;
    state.ApplyKeyRepeat();
    if (state.m_wDir) {
      EXPECT_EQ(kDirRight | kDirDown, state.m_wDir) << frame;
      reported.push_back(frame);
    }
  }
  EXPECT_EQ(std::vector<int>({0, 18, 24, 30}), reported);
  // A change of one axis restarts that axis only.
  state.m_wDir = kDirLeft | kDirDown;
  state.ApplyKeyRepeat();
  // Down was last reported at frame 30 and is not due again until 36, so at frame 31 only the new
  // left comes through.
  EXPECT_EQ(kDirLeft, state.m_wDir);
  // Without a repeat set, a held direction is reported once.
  cInputState fresh;
  for (int frame = 0; frame < 40; ++frame) {
    fresh.m_wDir = kDirUp;
    fresh.ApplyKeyRepeat();
    EXPECT_EQ(frame == 0 ? kDirUp : 0, fresh.m_wDir) << frame;
  }
}

TEST_F(InputStateTest, ALatchedButtonIsReportedOnce) {
  const struct {
    uint16_t held;
    int mask;
    uint16_t reported;
  } frames[] = {
      {1, 0, 1},  {1, 0, 0},  {1 | 2, 0, 0},  {2, 0, 0},  {0, 0, 0},  // held through: once
      {2 | 4, 0, 2 | 4},  // a new press: the first latches, the later ones are not examined
      {4, 0, 0},  {0, 0, 0},
      {8, 3, 8},  {8 | 1, 3, 8 | 1},  {8 | 1, 3, 8},  // buttons outside the mask pass
      {0, 3, 0},  {2, 3, 2},
  };
  int i = 0;
  // The latch carries over from row to row, so their order matters. With mask 0 all buttons are
  // examined: 1, then 1 and 2, then 2 alone report 1, 0, 0, and a new press counts only after a
  // frame with nothing held. Mask 3 examines buttons 0 and 1 only.
  for (const auto& f : frames) {
    state.m_wButtons = f.held;
    state.LatchButtons(f.mask);
    EXPECT_EQ(f.reported, state.m_wButtons) << "frame " << i++;
  }
}

TEST_F(InputStateTest, ANewStateIsEmptyWith32RunsInEveryList) {
  // Not the fixture's state, which SetUp has already given a repeat and joystick buttons.
  cInputState fresh;
  EXPECT_EQ(0, fresh.m_wDir);
  EXPECT_EQ(0, fresh.m_nKeypad);
  EXPECT_EQ(0, fresh.m_nRepeatDelay);
  EXPECT_EQ(0, fresh.m_awJoyButton[7]);
  EXPECT_EQ(10u, fresh.m_DirRuns.size());
  EXPECT_EQ(9u, fresh.m_ButtonRuns.size());
  for (const cKeyRunList& list : fresh.m_ButtonRuns) EXPECT_EQ(32u, list.m_Runs.size());
  state.SetDefaultJoyButtons();
  // Joystick button 7 has the mask 1 << 7.
  EXPECT_EQ(128, state.m_awJoyButton[7]);
  EXPECT_EQ(1u, g_InputStates.size());
}

}  // namespace
