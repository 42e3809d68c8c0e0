// The editor program's entry.
#include <windows.h>

#include "foundation/CheckedAt.h"
#include "foundation/MainWindow.h"
#include "foundation/Record.h"
#include "foundation/SystemReport.h"

// The editor's initialisation: the record format is set first of all.
static int EditorInit() {
  SetRecordVersion(kRecordVersion, 0);
  return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  // A bad index in the editor's own code destroys the application window at once.
  g_BadIndexClose = BadIndexClose::Destroy;
  // Fatal closes found on worker threads are carried out on this thread.
  InstallMainWindowClose();

  if (!StartProgramLogs("EC_Editor.txt", "Report_Editor.txt")) return 0;

  if (!EditorInit()) return 0;
  return 0;
}
