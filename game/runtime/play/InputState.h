// The input of one player: directions and eight buttons read once a frame from a joystick and
// the keyboard (by the fixed default mapping or by the key configuration), the keypad number of
// the direction, and the histories kept from them: a run-length ring of the last input words
// (the pause loop's "pressed now, not in the last frame"), per-key run lists (the key sequences
// of flows), the menus' key repeat and their one-shot button latch.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/DeviceInput.h"
#include "game/runtime/play/PlayFields.h"

class cPlayStateVisitor;

// Direction bits.
constexpr uint16_t kDirLeft = 1;
constexpr uint16_t kDirRight = 2;
constexpr uint16_t kDirUp = 4;
constexpr uint16_t kDirDown = 8;
constexpr int kInputButtons = 8;
constexpr int kKeypadNone = 5;  // keypad numbers: 1 2 3 upper row, 4 5 6 middle, 7 8 9 lower row

// Sources of the default polling.
constexpr int kInputJoystick = 1;
constexpr int kInputKeyboard = 2;

// Channels of the ring.
constexpr int kRingDirections = 0;
constexpr int kRingButtons = 1;
constexpr int kRingRuns = 32;

constexpr int kKeyRuns = 32;
constexpr int kDirRunLists = 10;    // 0 neutral, 1-8 one direction each (exactly), 9 any direction
constexpr int kButtonRunLists = 9;  // 0 no button, 1-8 buttons 0-7

// Joystick axis tests of the key configuration (a code may also name joystick buttons).
constexpr int kJoyAxisLeft = 256;
constexpr int kJoyAxisRight = 512;
constexpr int kJoyAxisUp = 1024;
constexpr int kJoyAxisDown = 2048;

struct cKeyRun {
  int32_t nPressed = 0;
  int32_t nFrames = 0;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "nPressed", &cKeyRun::nPressed);
    f(kPlay, "nFrames", &cKeyRun::nFrames);
  }
};

// The runs of one key, newest first; always kKeyRuns entries.
class cKeyRunList {
 public:
  cKeyRunList() : m_Runs(kKeyRuns) {}
  // A frame with the key in this state: the newest run grows, or a new run starts and the
  // oldest is dropped.
  void Update(bool pressed);
  void Reset();

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_Runs", &cKeyRunList::m_Runs);
  }

  std::vector<cKeyRun> m_Runs;
};

struct cRingRun {
  int16_t nValue = 0;
  int32_t nFrames = 0;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "nValue", &cRingRun::nValue);
    f(kPlay, "nFrames", &cRingRun::nFrames);
  }
};

class cInputState {
 public:
  uint16_t m_wDir = 0;         // kDirLeft | kDirRight | kDirUp | kDirDown
  uint16_t m_wButtons = 0;     // bit j: button j
  // The buttons as the frame's poll read them from the devices, before the play's filters (a
  // blocked hero's buttons, the hold after a wait) or a replay's own input replaced them.
  uint16_t m_wPolledButtons = 0;
  uint16_t m_wDirHistory = 0;  // a nibble of direction bits per frame, newest lowest
  cRingRun m_Ring[2][kRingRuns];
  int32_t m_anRingPos[2] = {0, 0};  // the newest run of each channel
  std::vector<cKeyRunList> m_DirRuns;
  std::vector<cKeyRunList> m_ButtonRuns;
  int32_t m_nKeypad = 0;
  int32_t m_nRepeatCountX = 0;
  int32_t m_nRepeatCountY = 0;
  int32_t m_nRepeatDelay = 0;
  int32_t m_nRepeatInterval = 0;
  int32_t m_bLatched = 0;
  uint16_t m_awJoyButton[kInputButtons] = {};  // joystick button mask of each button
  int32_t m_bJoystickPresent = 0;
  int32_t m_nJoystickRetry = 0;  // polls to wait before the next try after a failed read

  // Every member zero, every run list kKeyRuns empty runs.
  cInputState();

  // The fixed mapping (nothing while the key configuration is in use): the joystick's
  // direction or buttons, where it gives none the arrow keys and Z X C V A S D F. An absent
  // joystick is tried again after 2 x retry polls.
  void PollDefault(int joystick, int sources, int retry);
  // By the key configuration g_KeyConfig (nothing while it is not in use). The configuration
  // holds one player's entries, so only this state is polled whatever `players` says.
  void PollConfigured(int players, int retry);

  void RecordRing();
  // The word of `framesAgo` frames ago on a channel (0: the newest); beyond the ring's runs the
  // oldest run's word.
  int RingValueAt(int channel, int framesAgo) const;
  void ClearRing();

  void UpdateKeyRuns();
  void ResetKeyRuns();

  void ClearDirections();
  void ClearButtons();

  void SetKeyRepeat(int delay, int interval);
  void SetDefaultJoyButtons();
  // Menus: a held direction is reported when pressed, after the delay, then every interval.
  void ApplyKeyRepeat();
  // Menus: a press of a masked button (0: all eight) is reported once; holding it reports
  // nothing more until every masked button is released.
  void LatchButtons(int mask);

  void Visit(cPlayStateVisitor& visitor) const;

  // The input's fields (PlayFields.h): the words of the frame, the ring, the run lists and the
  // keypad number are play. Left out, as input filters rather than play: the menus' key repeat
  // (m_wDirHistory, the repeat counts, delay and interval) and button latch (m_bLatched), which a
  // pause, a key wait or a menu changes and a replay never runs; the joystick's button masks
  // (the key configuration); the buttons as polled, the joystick's presence and its retry wait,
  // which follow the devices and the polls since the program started. A replay's input comes from its record, so a live attempt
  // that paused would differ from its replay in them alone. (The stage scene's m_bHoldButtons,
  // the hold of the buttons after a wait, is left out of the hash for the same reason.)
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_wDir", &cInputState::m_wDir);
    f(kPlay, "m_wButtons", &cInputState::m_wButtons);
    f(kNotPlay, "m_wPolledButtons", &cInputState::m_wPolledButtons);  // the device
    f(kNotPlay, "m_wDirHistory", &cInputState::m_wDirHistory);  // input filter
    f(kPlay, "m_Ring", &cInputState::m_Ring);
    f(kPlay, "m_anRingPos", &cInputState::m_anRingPos);
    f(kPlay, "m_DirRuns", &cInputState::m_DirRuns);
    f(kPlay, "m_ButtonRuns", &cInputState::m_ButtonRuns);
    f(kPlay, "m_nKeypad", &cInputState::m_nKeypad);
    f(kNotPlay, "m_nRepeatCountX", &cInputState::m_nRepeatCountX);  // input filter
    f(kNotPlay, "m_nRepeatCountY", &cInputState::m_nRepeatCountY);  // input filter
    f(kNotPlay, "m_nRepeatDelay", &cInputState::m_nRepeatDelay);  // input filter
    f(kNotPlay, "m_nRepeatInterval", &cInputState::m_nRepeatInterval);  // input filter
    f(kNotPlay, "m_bLatched", &cInputState::m_bLatched);  // input filter
    f(kNotPlay, "m_awJoyButton", &cInputState::m_awJoyButton);  // the key configuration
    f(kNotPlay, "m_bJoystickPresent", &cInputState::m_bJoystickPresent);  // the device
    f(kNotPlay, "m_nJoystickRetry", &cInputState::m_nJoystickRetry);  // the device
  }

 private:
  // The joystick read of a poll with its retry countdown; false when it was not read.
  bool PollJoystick(int joystick, int retry, cJoystickReading& reading);
  // Direction d (left, right, up, down) into the bits and the keypad number.
  void Press(int direction);
  // Of a pair of opposite directions, the first when it holds, else the second when it does.
  void PressEither(int first, bool firstHolds, bool secondHolds);
};

// Keypad number of direction bits: left before right, up before down.
int KeypadFromDir(int dir);
// A key configuration's joystick direction code against a reading.
bool ReadJoystickAxis(int code, const cJoystickReading& reading);

// The frame's poll of player 1, as the frame driver and the nested loops make it: by the key
// configuration when it is in use, else the default mapping of joystick 0 and the keyboard;
// retry 60. The buttons read are kept in m_wPolledButtons as well.
void PollFrameInput(std::vector<cInputState>& states);

extern std::vector<cInputState>& g_InputStates;
