// The stand-in Ogg module (tests/foundation/FakeVox.cpp) as a test holds it: loaded from the
// test program's folder, the same module the music manager binds once it is told the name
// "FakeVox.dll"; its journal of the manager's calls is read and cleared through its exports.
#pragma once

#include <windows.h>

#include <string>

#include "TestSupport.h"

namespace test {

class FakeVoxModule {
 public:
  FakeVoxModule() : m_hModule(LoadLibraryA((ProgramFolder() + "\\FakeVox.dll").c_str())) {
    if (!m_hModule) return;
    m_pJournal = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "FakeVoxJournal")));
    m_pReset = reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "FakeVoxReset")));
  }
  ~FakeVoxModule() {
    if (m_hModule) FreeLibrary(m_hModule);
  }
  FakeVoxModule(const FakeVoxModule&) = delete;
  FakeVoxModule& operator=(const FakeVoxModule&) = delete;

  bool Loaded() const { return m_pJournal && m_pReset; }
  // The calls since the last reset, one a line ("Load#0 path").
  std::string Journal() const { return m_pJournal ? m_pJournal() : ""; }
  // Clears the journal; with `failCreate` the module refuses to make players from now on.
  void Reset(int failCreate = 0) {
    if (m_pReset) m_pReset(failCreate);
  }

 private:
  HMODULE m_hModule = nullptr;
  const char* (*m_pJournal)() = nullptr;
  void (*m_pReset)(int) = nullptr;
};

}  // namespace test
