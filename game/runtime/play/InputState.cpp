/*
 * Turns key and joystick readings into one player's direction bits, button bits and keypad number,
 * and keeps histories of them. PollConfigured or PollDefault, whichever g_KeyConfig.bUse lets
 * through, rewrites the three words; the ring, the run lists and the menu filters then work on
 * what the words hold when they are called. ApplyKeyRepeat and LatchButtons clear bits in those
 * words, so a history recorded after them holds the filtered input and not the held keys.
 */
#include "game/runtime/play/InputState.h"

#include <algorithm>
#include <climits>

#include "game/model/KeyConfig.h"
#include "game/runtime/play/KeySource.h"
#include "game/runtime/play/PlayStateHash.h"

namespace {

constexpr uint32_t kAxisLow = 10000;   // at or below: left (up)
constexpr uint32_t kAxisHigh = 55535;  // at or above: right (down)
constexpr int kFrameRetry = 60;

// The direction bits each direction run list follows (list 9: any direction bit).
constexpr uint16_t kDirRunValues[kDirRunLists - 1] = {
    0, kDirLeft, kDirRight, kDirUp, kDirDown, kDirUp | kDirLeft, kDirDown | kDirLeft, kDirUp | kDirRight,
    kDirDown | kDirRight};

// The four directions in the key configuration's order, their bits and keypad steps.
enum Direction { kLeft, kRight, kUp, kDown };
constexpr uint16_t kDirBits[kKeyConfigDirections] = {kDirLeft, kDirRight, kDirUp, kDirDown};
constexpr int kKeypadSteps[kKeyConfigDirections] = {-1, +1, -3, +3};

const cKeyConfig& DefaultKeys() {
  static const cKeyConfig keys = [] {
    cKeyConfig config;
    SetDefaultKeyConfig(config);
    return config;
  }();
  return keys;
}

// Stops at INT_MAX, since going past it would overflow a signed count.
void Grow(int32_t& count) {
  if (count < INT_MAX) ++count;
}

// A configuration entry holds: a key that is down, or a joystick read this poll whose code tests
// true (directions: the axis test or a shared button bit; buttons: a shared button bit).
bool EntryHolds(const cKeyConfigEntry& entry, bool direction, const bool* read, const cJoystickReading* readings) {
  if (entry.nDevice == kKeyboardDevice) return KeySource().IsKeyDown(entry.wCode);
  // A joystick that was not read has no valid reading, so this test comes before the reading is
  // used.
  if (entry.nDevice < 0 || entry.nDevice >= kMaxJoysticks || !read[entry.nDevice]) return false;
  const cJoystickReading& reading = readings[entry.nDevice];
  if (reading.dwButtons & entry.wCode) return true;
  return direction && ReadJoystickAxis(entry.wCode, reading);
}

}  // namespace

void cKeyRunList::Update(bool pressed) {
  const int32_t state = pressed ? 1 : 0;
  if (!m_Runs.empty() && m_Runs.front().nPressed == state) {
    Grow(m_Runs.front().nFrames);
    return;
  }
  // Dropping the oldest run before the insert keeps the list at its length.
  if (!m_Runs.empty()) m_Runs.pop_back();
  m_Runs.insert(m_Runs.begin(), cKeyRun{state, 1});
}

// The blank runs count as released for 0 frames: a released frame then grows the front run to 1, a
// pressed one starts a new run.
void cKeyRunList::Reset() { m_Runs.assign(kKeyRuns, cKeyRun{}); }

cInputState::cInputState() : m_DirRuns(kDirRunLists), m_ButtonRuns(kButtonRunLists) {}

void cInputState::Press(int direction) {
  m_wDir |= kDirBits[direction];
  m_nKeypad += kKeypadSteps[direction];
}

// Relies on the order of Direction, where first + 1 is the opposite of first, so only kLeft or kUp
// may be passed.
void cInputState::PressEither(int first, bool firstHolds, bool secondHolds) {
  if (firstHolds) {
    Press(first);
  } else if (secondHolds) {
    Press(first + 1);
  }
}

bool cInputState::PollJoystick(int joystick, int retry, cJoystickReading& reading) {
  // With retry 60 a failed read sets the wait to 120: the next 120 calls return here and the one
  // after them reads the device again.
  if (!m_bJoystickPresent && m_nJoystickRetry > 0) {
    --m_nJoystickRetry;
    return false;
  }
  if (KeySource().ReadJoystick(joystick, reading)) {
    m_bJoystickPresent = 1;
    return true;
  }
  m_bJoystickPresent = 0;
  m_nJoystickRetry = 2 * retry;
  return false;
}

void cInputState::PollDefault(int joystick, int sources, int retry) {
  // Leaving before BeginPoll means that a frame calling both polls moves a stepped key source on
  // only once.
  if (g_KeyConfig.bUse) return;
  KeySource().BeginPoll();
  m_wDir = 0;
  m_nKeypad = kKeypadNone;
  m_wButtons = 0;

  cJoystickReading reading;
  if ((sources & kInputJoystick) && PollJoystick(joystick, retry, reading)) {
    // An axis at 8000 gives left, at 30000 nothing, at 60000 right.
    PressEither(kLeft, reading.dwX <= kAxisLow, reading.dwX >= kAxisHigh);
    PressEither(kUp, reading.dwY <= kAxisLow, reading.dwY >= kAxisHigh);
    for (int j = 0; j < kInputButtons; ++j) {
      if (reading.dwButtons & m_awJoyButton[j]) m_wButtons |= static_cast<uint16_t>(1u << j);
    }
  }

  if (!(sources & kInputKeyboard)) return;
  const cKeyConfig& keys = DefaultKeys();
  cKeySource& source = KeySource();
  // Directions and buttons fall back to the keyboard separately: a stick held left shuts out the
  // arrow keys, but the button keys still count while no joystick button is down.
  if (m_wDir == 0) {
    // Opposite keys held together cancel on the keypad but both stay in the bits.
    for (int d = 0; d < kKeyConfigDirections; ++d) {
      if (source.IsKeyDown(keys.entries[d].wCode)) Press(d);
    }
  }
  if (m_wButtons == 0) {
    for (int j = 0; j < kInputButtons; ++j) {
      if (source.IsKeyDown(keys.entries[kKeyConfigDirections + j].wCode)) m_wButtons |= static_cast<uint16_t>(1u << j);
    }
  }
}

void cInputState::PollConfigured(int players, int retry) {
  if (!g_KeyConfig.bUse || players < 1) return;
  KeySource().BeginPoll();
  bool read[kMaxJoysticks] = {};
  cJoystickReading readings[kMaxJoysticks];
  for (int j = 0; j < g_KeyConfig.nJoysticks && j < kMaxJoysticks; ++j) read[j] = PollJoystick(j, retry, readings[j]);

  m_nKeypad = kKeypadNone;
  m_wDir = 0;
  m_wButtons = 0;
  const cKeyConfigEntry* entries = g_KeyConfig.entries;
  auto holds = [&](int entry, bool direction) { return EntryHolds(entries[entry], direction, read, readings); };
  // Unlike the arrow keys in PollDefault, opposite entries never both count: left and right
  // together give left alone, keypad 4.
  PressEither(kLeft, holds(kLeft, true), holds(kRight, true));
  PressEither(kUp, holds(kUp, true), holds(kDown, true));
  // An nCount of 10 gives 6 buttons and leaves the other two clear; below 4 the result is negative
  // and the loop does not run.
  const int buttons = std::min(g_KeyConfig.nCount, kKeyConfigEntries) - kKeyConfigDirections;
  for (int j = 0; j < buttons && j < kInputButtons; ++j) {
    if (holds(kKeyConfigDirections + j, false)) m_wButtons |= static_cast<uint16_t>(1u << j);
  }
}

void cInputState::RecordRing() {
  const uint16_t words[2] = {m_wDir, m_wButtons};
  for (int channel = 0; channel < 2; ++channel) {
    const int16_t word = static_cast<int16_t>(words[channel]);
    int32_t& pos = m_anRingPos[channel];
    cRingRun& newest = m_Ring[channel][pos];
    if (newest.nValue == word) {
      Grow(newest.nFrames);
      continue;
    }
    // Moving on overwrites the oldest run once the ring is full.
    pos = (pos + 1) % kRingRuns;
    m_Ring[channel][pos] = cRingRun{word, 1};
  }
}

int cInputState::RingValueAt(int channel, int framesAgo) const {
  if (channel < 0 || channel > 1) return 0;
  int pos = m_anRingPos[channel];
  // Counts frames back through the runs. With a newest run of 3 frames, framesAgo 2 gives k = 3
  // and stays in it; framesAgo 3 gives k = 4, leaves 1 and lands in the run before. The 64-bit
  // type keeps the + 1 from overflowing.
  int64_t k = static_cast<int64_t>(framesAgo) + 1;
  // At most the ring's runs: the oldest run answers for anything older.
  for (int step = 1; step < kRingRuns; ++step) {
    const cRingRun& run = m_Ring[channel][pos];
    if (run.nFrames >= k) break;
    k -= run.nFrames;
    pos = (pos + kRingRuns - 1) % kRingRuns;
  }
  return m_Ring[channel][pos].nValue;
}

void cInputState::ClearRing() {
  for (auto& channel : m_Ring)
    for (cRingRun& run : channel) run = cRingRun{};
  m_anRingPos[0] = m_anRingPos[1] = 0;
}

void cInputState::UpdateKeyRuns() {
  for (int i = 0; i < kDirRunLists && i < static_cast<int>(m_DirRuns.size()); ++i) {
    const uint16_t dir = m_wDir & 15;
    // Lists 1 to 8 need an exact match: up with left presses lists 5 and 9, while lists 1 and 3
    // see a release.
    m_DirRuns[i].Update(i == kDirRunLists - 1 ? dir != 0 : dir == kDirRunValues[i]);
  }
  for (int i = 0; i < kButtonRunLists && i < static_cast<int>(m_ButtonRuns.size()); ++i) {
    m_ButtonRuns[i].Update(i == 0 ? m_wButtons == 0 : (m_wButtons & (1u << (i - 1))) != 0);
  }
}

void cInputState::ResetKeyRuns() {
  // The sizes are restored first because UpdateKeyRuns skips lists that a shorter vector lacks.
  m_DirRuns.resize(kDirRunLists);
  m_ButtonRuns.resize(kButtonRunLists);
  for (cKeyRunList& list : m_DirRuns) list.Reset();
  for (cKeyRunList& list : m_ButtonRuns) list.Reset();
}

void cInputState::ClearDirections() {
  m_wDir = 0;
  m_nKeypad = kKeypadNone;
}

void cInputState::ClearButtons() { m_wButtons = 0; }

void cInputState::SetKeyRepeat(int delay, int interval) {
  m_nRepeatDelay = delay;
  m_nRepeatInterval = interval;
}

void cInputState::SetDefaultJoyButtons() {
  for (int j = 0; j < kInputButtons; ++j) m_awJoyButton[j] = static_cast<uint16_t>(1u << j);
}

void cInputState::ApplyKeyRepeat() {
  const uint16_t previous = m_wDirHistory & 15;
  // The history must take the directions before the filter clears them, or a held direction would
  // look newly pressed on a later frame.
  m_wDirHistory = static_cast<uint16_t>((m_wDirHistory << 4) | (m_wDir & 15));
  auto filter = [&](uint16_t axisBits, int32_t& count) {
    // Each axis is compared by itself, so a change of up or down does not restart the count of a
    // held left.
    if ((m_wDir & axisBits) != (previous & axisBits)) {
      count = 0;
      return;
    }
    // The count is 0 on the frame of the press. With delay 18 and interval 5 the first repeat
    // comes at 20, the first multiple of 5 not below the delay, then at 25 and 30.
    Grow(count);
    // Without an interval (the repeat never set) a held direction is reported once.
    const bool repeat = m_nRepeatInterval > 0 && count >= m_nRepeatDelay && count % m_nRepeatInterval == 0;
    if (!repeat) m_wDir &= static_cast<uint16_t>(~axisBits);
  };
  filter(kDirLeft | kDirRight, m_nRepeatCountX);
  filter(kDirUp | kDirDown, m_nRepeatCountY);
}

void cInputState::LatchButtons(int mask) {
  if (mask == 0) mask = 0xff;
  // The release test below needs this copy: the loop clears bits of m_wButtons, and testing that
  // would drop the latch during a hold and report the button again.
  const uint16_t held = m_wButtons;
  bool reported = false;
  for (int j = 0; j < kInputButtons; ++j) {
    const uint16_t bit = static_cast<uint16_t>(1u << j);
    if (!(mask & bit) || !(held & bit)) continue;
    if (m_bLatched) {
      m_wButtons &= static_cast<uint16_t>(~bit);
      continue;
    }
    m_bLatched = 1;
    reported = true;
    break;
  }
  if (reported) return;
  if (held & mask) {
    m_wButtons &= static_cast<uint16_t>(~mask);
  } else {
    m_bLatched = 0;
  }
}

void cInputState::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }

// Up with left goes 5, 4, 1; down with right goes 5, 6, 9.
int KeypadFromDir(int dir) {
  int keypad = kKeypadNone;
  if (dir & kDirLeft) {
    keypad = 4;
  } else if (dir & kDirRight) {
    keypad = 6;
  }
  if (dir & kDirUp) {
    keypad -= 3;
  } else if (dir & kDirDown) {
    keypad += 3;
  }
  return keypad;
}

// A code may combine several axis bits; one that passes is enough.
bool ReadJoystickAxis(int code, const cJoystickReading& reading) {
  return ((code & kJoyAxisLeft) && reading.dwX <= kAxisLow) || ((code & kJoyAxisRight) && reading.dwX >= kAxisHigh) ||
         ((code & kJoyAxisUp) && reading.dwY <= kAxisLow) || ((code & kJoyAxisDown) && reading.dwY >= kAxisHigh);
}

void PollFrameInput(std::vector<cInputState>& states) {
  if (states.empty()) return;
  if (g_KeyConfig.bUse) {
    states[0].PollConfigured(1, kFrameRetry);
  } else {
    states[0].PollDefault(0, kInputJoystick | kInputKeyboard, kFrameRetry);
  }
  states[0].m_wPolledButtons = states[0].m_wButtons;
}
