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
  read.nCount = I32At(bytes, kCountOffset);
  if (read.nCount < kKeyConfigDirections || read.nCount > kKeyConfigEntries) {
    ReportLog("Damaged key configuration %s : entry count %d outside %d-%d", path, static_cast<int>(read.nCount),
              kKeyConfigDirections, kKeyConfigEntries);
    return 0;
  }
  // Only the entries in use are read: the file's tool leaves those past the count undefined, and
  // they stay keyboard entries that are never pressed. So does an entry of a joystick past those
  // the input reads (the file's tool may know more than this program).
  bool pastJoysticks = false;
  for (int i = 0; i < read.nCount; ++i) {
    cKeyConfigEntry entry;
    entry.nDevice = I32At(bytes, i * kEntryBytes);
    entry.wCode = U16At(bytes, i * kEntryBytes + 4);
    if (entry.nDevice == kKeyboardDevice && entry.wCode > kMaxKeyCode) {
      ReportLog("Damaged key configuration %s : entry %d names key code %u", path, i,
                static_cast<unsigned>(entry.wCode));
      return 0;
    }
    if (entry.nDevice < 0) {
      ReportLog("Damaged key configuration %s : entry %d names device %d", path, i, static_cast<int>(entry.nDevice));
      return 0;
    }
    if (entry.nDevice != kKeyboardDevice && entry.nDevice >= kMaxJoysticks)
      pastJoysticks = true;
    else
      read.entries[i] = entry;
  }
  read.nJoysticks = I32At(bytes, kJoysticksOffset);
  read.bUse = I32At(bytes, kUseOffset);
  // More joysticks than the input reads: those are not read. A negative count reads none.
  if (read.nJoysticks > kMaxJoysticks) {
    read.nJoysticks = kMaxJoysticks;
    pastJoysticks = true;
  }
  if (pastJoysticks) ReportLog("Key configuration %s: joysticks past %d not read", path, kMaxJoysticks);
  if (read.nJoysticks < 0) {
    ReportLog("Key configuration %s: joystick count %d, none read", path, static_cast<int>(read.nJoysticks));
    read.nJoysticks = 0;
  }
  config = read;
  return 1;
}

void SetDefaultKeyConfig(cKeyConfig& config) {
  // VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, then 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'.
  static const uint16_t kKeys[kKeyConfigEntries] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
  config = cKeyConfig{};
  for (int i = 0; i < kKeyConfigEntries; ++i) config.entries[i] = cKeyConfigEntry{kKeyboardDevice, kKeys[i]};
}
