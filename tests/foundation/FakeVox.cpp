// A stand-in for Vox.dll that records every call made to its players.
// Load succeeds when the file exists; the journal and switches are reached through its exports.
#include <windows.h>

#include <cstdio>
#include <string>

#include "vox/IVox.h"

namespace {

std::string s_Journal;
int s_nCreated = 0;
bool s_bFailCreate = false;
HANDLE s_hPlayHeldUntil = nullptr;

void Note(int id, const char* call, const std::string& argument = std::string()) {
  char line[64];
  snprintf(line, sizeof line, "%s#%d", call, id);
  s_Journal += line;
  if (!argument.empty()) s_Journal += " " + argument;
  s_Journal += "\n";
}

class cFakeVox final : public IVox {
 public:
  explicit cFakeVox(int id) : m_nId(id) {}
  int32_t Load(const char* path) override {
    Note(m_nId, "Load", path);
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
  }
  void Play() override {
    Note(m_nId, "Play");
    if (!s_hPlayHeldUntil) return;
    // A start that lasts until the event is set (5 s at most): whether it was set is noted.
    const bool set = WaitForSingleObject(s_hPlayHeldUntil, 5000) == WAIT_OBJECT_0;
    Note(m_nId, set ? "PlayReleased" : "PlayHeldOut");
  }
  void Stop() override { Note(m_nId, "Stop"); }
  void Close() override { Note(m_nId, "Close"); }
  void SetLoop(int32_t count) override { Note(m_nId, "SetLoop", std::to_string(count)); }
  int32_t IsPlaying() override { return 0; }
  void SetVolume(int32_t) override {}
  int32_t GetVolume() override { return 0; }
  int64_t GetPosition() override { return 0; }
  void Delete() override {
    Note(m_nId, "Delete");
    delete this;
  }

 private:
  int m_nId;
};

}  // namespace

extern "C" __declspec(dllexport) IVox* CreateVox() {
  if (s_bFailCreate) return nullptr;
  Note(s_nCreated, "Create");
  return new cFakeVox(s_nCreated++);
}

// The calls since the last reset, one a line ("Load#0 path").
extern "C" __declspec(dllexport) const char* FakeVoxJournal() { return s_Journal.c_str(); }

extern "C" __declspec(dllexport) void FakeVoxReset(int failCreate) {
  s_Journal.clear();
  s_nCreated = 0;
  s_bFailCreate = failCreate != 0;
  s_hPlayHeldUntil = nullptr;
}

// Every later Play lasts until `event` is set (null: Play returns at once).
extern "C" __declspec(dllexport) void FakeVoxHoldPlay(HANDLE event) { s_hPlayHeldUntil = event; }
