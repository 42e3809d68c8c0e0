// The editor program's entry.
#include <windows.h>
#include <mmsystem.h>

#include "editor/app/BitmapConvertDialog.h"
#include "editor/app/EditorStartup.h"
#include "editor/app/ProjectOptionPages.h"
#include "editor/app/ProjectOptionSheet.h"
#include "editor/app/SystemSettingsSheet.h"
#include "editor/behaviour/ShotCommandDialogs.h"
#include "editor/pages/CharaGroupBar.h"
#include "editor/pages/DatabaseWindow.h"
#include "editor/pages/GraphicPicker.h"
#include "editor/stage/PaletteWindow.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/Dialog.h"
#include "foundation/FrameTiming.h"
#include "foundation/MainWindow.h"
#include "foundation/ReportLog.h"
#include "foundation/SystemReport.h"
#include "resources/EditorIds.h"

namespace {
// The build's own working folder: started from there, the editor works on the game folder beside it.
constexpr const char* kDevelopmentFolder = "C:\\Tarvix\\Editor";

// The windows the stage editor and the command dialogs open, installed once by the program: the
// stage editor's menu opens the database, the system settings, the project options and the
// bitmap conversion tool, its cells and palettes the data windows, its palette windows the data
// move dialog and the group bar, and the command dialogs the graphic picker. Their own tests run
// the windows without them.
void InstallStageEditorWindows() {
  cStageEditorWindow::SetExternalCommand(IDM_DATABASE, [](cStageEditorWindow& window) {
    OpenDatabaseWindow(&window, window.m_lpManager);
  });
  cStageEditorWindow::SetExternalCommand(IDM_SYSTEM, [](cStageEditorWindow& window) { OpenSystemSettings(&window); });
  // The bitmap conversion tool, modal over the disabled editor windows.
  cStageEditorWindow::SetExternalCommand(IDM_BITMAP_TOOL, [](cStageEditorWindow& window) {
    RunBitmapConvertDialog(&window, window.m_lpManager);
  });
  InstallDataWindowOpeners();
  cStageEditorWindow::SetGroupBarMaker(&MakeCharaGroupBar);
  cPaletteWindow::SetDataMoveDialog(&RunDataMoveDialog);
  SetCommandGraphicPicker(&RunGraphicPicker);
  SetSystemSettingsClosedHandler([] {
    if (g_pStageEditorWindow) g_pStageEditorWindow->OnSystemSettingsClosed();
  });
  cStageEditorWindow::SetExternalCommand(IDM_PROJECT_OPTIONS,
                                         [](cStageEditorWindow& window) { OpenProjectOptions(&window); });
  SetProjectOptionsClosedHandler([] {
    if (g_pStageEditorWindow) g_pStageEditorWindow->OnProjectOptionsClosed();
  });
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  timeBeginPeriod(1);
  ResetFrameTimer();
  SetScrollBarIds(1008, 1009);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  if (lstrcmpA(folder, kDevelopmentFolder) == 0 && !SetCurrentDirectoryA("..\\Game"))
    ErrorLog("SetCurrentDirectory失敗？");

  // A bad index in the editor's own code destroys the application window at once.
  g_BadIndexClose = BadIndexClose::Destroy;
  // Fatal closes found on worker threads are carried out on this thread.
  InstallMainWindowClose();
  // One running copy, checked before the logs start: a second start touches no file (opening the
  // logs would empty the running copy's).
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "エディター");
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    MessageBoxA(nullptr, "既に起動しています", "二重起動", MB_OK);
    CloseHandle(mutex);
    return 0;
  }
  if (!StartProgramLogs("EC_Editor.txt", "Report_Editor.txt")) {
    if (mutex) CloseHandle(mutex);
    return 0;
  }
  InstallStageEditorWindows();
  if (!RegisterEditorClass(instance) || !EditorInit()) {
    if (mutex) CloseHandle(mutex);
    return 0;
  }
  const int exitCode = RunMessageLoop();
  EditorShutdown();
  if (mutex) {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  return exitCode;
}
