/*
 * Loads the Ogg module from the program's folder and runs the players it makes. Init has to
 * succeed before Create can make players, and Play then works on one of them by index. At most one
 * player is tracked as playing, in m_nPlaying, with -1 for none. The players' code lives in the
 * module, so they are deleted before the library is freed.
 */
#include "foundation/VoxLoader.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"

namespace {
std::string s_ModuleName = "Vox.dll";

// The module's full path beside the running program; empty when it does not fit.
std::string ModulePath() {
  char program[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  // A length equal to the buffer size means that the path was cut.
  if (n == 0 || n >= sizeof program) return std::string();
  return ModuleBesideProgram(program, s_ModuleName.c_str());
}
}  // namespace

std::string ModuleBesideProgram(const char* programPath, const char* moduleName) {
  if (!programPath || !moduleName) return std::string();
  // The program's own name ends at its last separator; a double-byte character whose second
  // byte is a backslash code (as in "ソ" or "表") is part of a name.
  char name[kPathSize];
  if (!CopyInto(name, sizeof name, programPath)) return std::string();
  PathToFileName(name);
  // Keeps the folder with its separator: "C:\Game\a.exe" has 13 characters, its name 5, so the
  // first 8 remain.
  std::string path(programPath, strlen(programPath) - strlen(name));
  path += moduleName;
  return path.size() < kPathSize ? path : std::string();
}

void SetVoxModuleName(const char* fileName) { s_ModuleName = fileName ? fileName : ""; }

int cVox::Init() {
  UnInit();
  std::string path = ModulePath();
  if (!path.empty()) m_hModule = LoadLibraryA(path.c_str());
  if (m_hModule) m_pCreate = AsCreateVox(GetProcAddress(m_hModule, VOX_EXPORT_NAME));
  // One test covers both a module that did not load and one without the export.
  if (!m_pCreate) {
    if (m_hModule) FreeLibrary(m_hModule);
    m_hModule = nullptr;
    ErrorBoxF("oggの初期化に失敗！");
    return 0;
  }
  return 1;
}

int cVox::Create(int n) {
  DeletePlayers();
  if (!m_pCreate || n < 0) return 0;
  // Asking for no players still allocates one slot, so a null result can only mean a lack of
  // memory.
  m_ppVox = static_cast<IVox**>(calloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(IVox*)));
  if (!m_ppVox) {
    OutOfMemoryClose();
    return 0;
  }
  // Set before the loop so that DeletePlayers can clear a partly filled array; slots not reached
  // are still null.
  m_nVox = n;
  for (int i = 0; i < n; ++i) {
    m_ppVox[i] = m_pCreate();
    if (!m_ppVox[i]) {
      OutOfMemoryClose();
      return 0;
    }
  }
  return 1;
}

int cVox::Play(int index, const char* path, int loop) {
  if (!path || !*path) return 0;
  // Comes before the index check: a bad index still silences the current player, whereas an empty
  // path leaves it playing.
  Stop();
  if (index < 0 || index >= m_nVox || !m_ppVox[index]) return 0;
  IVox* vox = m_ppVox[index];
  vox->Close();
  if ((vox->Load(path) & 0xFF) == 0) {
    m_nPlaying = -1;
    return 0;
  }
  vox->SetLoop(loop ? kVoxEndless : 0);
  vox->Play();
  m_nPlaying = index;
  return 1;
}

void cVox::Stop() {
  if (m_nPlaying >= 0 && m_nPlaying < m_nVox && m_ppVox[m_nPlaying]) m_ppVox[m_nPlaying]->Stop();
  m_nPlaying = -1;
}

void cVox::DeletePlayers() {
  if (m_ppVox) {
    for (int i = 0; i < m_nVox; ++i) {
      if (m_ppVox[i]) m_ppVox[i]->Delete();
    }
    free(m_ppVox);
  }
  m_ppVox = nullptr;
  m_nVox = 0;
  m_nPlaying = -1;
}

void cVox::UnInit() {
  DeletePlayers();
  if (m_hModule) FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_pCreate = nullptr;
}
