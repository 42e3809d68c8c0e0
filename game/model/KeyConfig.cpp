#include "game/model/KeyConfig.h"

#include <cstdio>
#include <cstring>

#include "foundation/ReportLog.h"

cKeyConfig g_KeyConfig;

namespace {

constexpr int kEntryBytes = 8;
constexpr int kCountOffset = kKeyConfigEntries * kEntryBytes;  // 96
constexpr int kJoysticksOffset = kCountOffset + 4;
constexpr int kUseOffset = kJoysticksOffset + 4;

int32_t I32At(const uint8_t* bytes, int offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
  return static_cast<int32_t>(value);
}

uint16_t U16At(const uint8_t* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Why an entry names no input at all (a device that is neither the keyboard nor a joystick
// number, a key code past the virtual keys), into `why`; false when it names one.
bool ImpossibleEntry(const cKeyConfigEntry& entry, int index, char* why, size_t size) {
  if (entry.nDevice == kKeyboardDevice) {
    if (entry.wCode <= kMaxKeyCode) return false;
    std::snprintf(why, size, "entry %d names key code %u", index, static_cast<unsigned>(entry.wCode));
    return true;
  }
  if (entry.nDevice >= 0) return false;
  std::snprintf(why, size, "entry %d names device %d", index, static_cast<int>(entry.nDevice));
  return true;
}

}  // namespace

int ReadKeyConfig(const char* path, cKeyConfig& config) {
  FILE* f = path ? fopen(path, "rb") : nullptr;
  if (!f) return 0;
  uint8_t bytes[kKeyConfigBytes];
  const size_t got = fread(bytes, 1, sizeof bytes, f);
  fclose(f);
  if (got != sizeof bytes) {
    ReportLog("Key configuration %s not used: %u of %d bytes", path, static_cast<unsigned>(got), kKeyConfigBytes);
    return 0;
  }

  cKeyConfig read;
  char why[80] = {};
  bool damaged = false;
  for (int i = 0; i < kKeyConfigEntries && !damaged; ++i) {
    cKeyConfigEntry& entry = read.entries[i];
    entry.nDevice = I32At(bytes, i * kEntryBytes);
    entry.wCode = U16At(bytes, i * kEntryBytes + 4);
    damaged = ImpossibleEntry(entry, i, why, sizeof why);
  }
  read.nCount = I32At(bytes, kCountOffset);
  read.nJoysticks = I32At(bytes, kJoysticksOffset);
  read.bUse = I32At(bytes, kUseOffset);
  if (!damaged && (read.nCount < kKeyConfigDirections || read.nCount > kKeyConfigEntries)) {
    std::snprintf(why, sizeof why, "entry count %d outside %d-%d", static_cast<int>(read.nCount), kKeyConfigDirections,
                  kKeyConfigEntries);
    damaged = true;
  }
  if (!damaged && read.nJoysticks < 0) {
    std::snprintf(why, sizeof why, "joystick count %d below 0", static_cast<int>(read.nJoysticks));
    damaged = true;
  }
  if (damaged) {
    ReportLog("Damaged key configuration %s : %s", path, why);
    return 0;
  }
  // More joysticks than the input reads, a joystick past them: the file's tool may know more
  // than this program. Those entries are never pressed, and the count is held to what is read.
  bool repaired = false;
  for (cKeyConfigEntry& entry : read.entries) {
    if (entry.nDevice != kKeyboardDevice && entry.nDevice >= kMaxJoysticks) {
      entry = cKeyConfigEntry{};
      repaired = true;
    }
  }
  if (read.nJoysticks > kMaxJoysticks) {
    read.nJoysticks = kMaxJoysticks;
    repaired = true;
  }
  if (repaired) ReportLog("Key configuration %s: joysticks past %d not read", path, kMaxJoysticks);
  config = read;
  return 1;
}

void SetDefaultKeyConfig(cKeyConfig& config) {
  // VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, then 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'.
  static const uint16_t kKeys[kKeyConfigEntries] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
  config = cKeyConfig{};
  for (int i = 0; i < kKeyConfigEntries; ++i) config.entries[i] = cKeyConfigEntry{kKeyboardDevice, kKeys[i]};
}
