// The binding of Vox.dll, the Ogg player module, and the players it makes.
//
// The module is loaded from the program's own folder by its full path, never found by its bare
// name through the search path.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "vox/IVox.h"

class cVox {
 public:
  cVox() = default;
  ~cVox() { UnInit(); }
  cVox(const cVox&) = delete;
  cVox& operator=(const cVox&) = delete;

  // Loads the module and finds CreateVox; without it shows "oggの初期化に失敗！" and gives 0.
  int Init();
  // n new players (earlier ones are deleted); a player that cannot be made closes the program
  // through OutOfMemoryClose and gives 0.
  int Create(int n);
  // Stops the playing player, then loads and plays the file on player `index` (endlessly when
  // loop is set). 1 when the file loaded.
  int Play(int index, const char* path, int loop);
  void Stop();
  // Deletes the players and frees the module.
  void UnInit();

  int PlayingIndex() const { return m_nPlaying; }
  int Count() const { return m_nVox; }
  bool IsLoaded() const { return m_pCreate != nullptr; }

 private:
  void DeletePlayers();

  IVox** m_ppVox = nullptr;
  int32_t m_nVox = 0;
  int32_t m_nPlaying = -1;
  HMODULE m_hModule = nullptr;
  CreateVoxFunction m_pCreate = nullptr;
};

// The module's file name in the program's folder ("Vox.dll"); tests load a stand-in instead.
void SetVoxModuleName(const char* fileName);
// The full path of a module in the folder of the program `programPath`; empty when it does not
// fit a path buffer.
std::string ModuleBesideProgram(const char* programPath, const char* moduleName);
