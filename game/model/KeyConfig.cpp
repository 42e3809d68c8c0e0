#include "game/model/KeyConfig.h"

#include <algorithm>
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

bool IsUsableEntry(const cKeyConfigEntry& entry) {
  if (entry.nDevice == kKeyboardDevice) return entry.wCode <= kMaxKeyCode;
  return entry.nDevice >= 0 && entry.nDevice < kMaxJoysticks;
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
  bool repaired = false;
  for (int i = 0; i < kKeyConfigEntries; ++i) {
    cKeyConfigEntry& entry = read.entries[i];
    entry.nDevice = I32At(bytes, i * kEntryBytes);
    entry.wCode = U16At(bytes, i * kEntryBytes + 4);
    if (!IsUsableEntry(entry)) {
      entry = cKeyConfigEntry{};
      repaired = true;
    }
  }
  read.nCount = I32At(bytes, kCountOffset);
  read.nJoysticks = I32At(bytes, kJoysticksOffset);
  read.bUse = I32At(bytes, kUseOffset);
  const int32_t count = std::clamp<int32_t>(read.nCount, kKeyConfigDirections, kKeyConfigEntries);
  const int32_t joysticks = std::clamp<int32_t>(read.nJoysticks, 0, kMaxJoysticks);
  repaired |= count != read.nCount || joysticks != read.nJoysticks;
  read.nCount = count;
  read.nJoysticks = joysticks;
  if (repaired) ReportLog("Key configuration %s: values out of range, brought into range", path);
  config = read;
  return 1;
}

void SetDefaultKeyConfig(cKeyConfig& config) {
  // VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, then 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'.
  static const uint16_t kKeys[kKeyConfigEntries] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
  config = cKeyConfig{};
  for (int i = 0; i < kKeyConfigEntries; ++i) config.entries[i] = cKeyConfigEntry{kKeyboardDevice, kKeys[i]};
}
