// The game program's entry.
#include <windows.h>

#include "editor/model/BuildFlavour.h"
#include "foundation/Record.h"
#include "foundation/SystemReport.h"

// The game's start-up: the record format is set before any data file is read.
static int InitGame() {
  SetRecordVersion(kRecordVersion, 1);
  return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  // The editor's test play starts the game with SW_SHOW.
  g_bLaunchedByEditor = showCommand == SW_SHOW ? 1 : 0;

  if (!StartProgramLogs("EC_Game.txt", "Report_Game.txt")) return 0;

  if (!InitGame()) return 0;
  return 0;
}
