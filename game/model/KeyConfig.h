// The key configuration of user_data\KeyConfig.dat (108 bytes, no version word, written by a
// separate tool; the game only reads it): which keyboard key or joystick input stands for each
// direction and button, how many joysticks to read and whether the configuration is used at all.
#pragma once

#include <cstdint>

constexpr int kKeyConfigEntries = 12;  // left, right, up, down, then buttons 0-7
constexpr int kKeyConfigDirections = 4;
constexpr int kKeyConfigBytes = 108;
constexpr int32_t kKeyboardDevice = 8;  // any other device is a joystick number
constexpr int32_t kMaxJoysticks = 16;   // joystick numbers 0-15
constexpr uint16_t kMaxKeyCode = 255;   // Windows virtual-key codes

struct cKeyConfigEntry {
  int32_t nDevice = kKeyboardDevice;
  uint16_t wCode = 0;  // keyboard: a virtual-key code; joystick: an axis test or a button mask
};

struct cKeyConfig {
  cKeyConfigEntry entries[kKeyConfigEntries];
  int32_t nCount = kKeyConfigEntries;  // entries in use: the four directions and count - 4 buttons
  int32_t nJoysticks = 1;              // joysticks to read
  int32_t bUse = 0;                    // 0: the fixed default mapping; else this configuration
};

// Reads the file field by field at its offsets (entry i: int32 device at 8 i, u16 code at 8 i + 4;
// count at 96, joysticks at 100, use flag at 104). 1 when the whole file was read; 0, the
// configuration unchanged, when it does not open, is shorter than 108 bytes, or holds a value
// that names no input (a damaged file, logged as one): a count outside 4-12, or one of the first
// count entries with a device that is neither the keyboard nor a joystick number or a key code
// above 255. The count is read first and only the entries below it are read (the file's tool
// leaves the others undefined): those past it are keyboard entries that are never pressed.
// Joysticks past the 16 the input reads (an entry's device 16 or more, a larger count) are not
// read: such an entry becomes that never-pressed entry, the count 16. A negative joystick count
// reads none (0).
int ReadKeyConfig(const char* path, cKeyConfig& config);

// The keyboard: the arrow keys, then Z X C V A S D F for buttons 0-7; one joystick; not in use.
void SetDefaultKeyConfig(cKeyConfig& config);

extern cKeyConfig g_KeyConfig;
