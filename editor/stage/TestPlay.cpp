/*
 * Launches the game program as a separate process and decides when the test play is over.
 * LaunchTestPlay fills g_TestPlay with the process handle and id; the end then shows either as a
 * WM_COPYDATA notice or as the end of the process, and TestPlayEndDue weighs both. Notices and
 * ends count only while g_bTestPlayBusy is set, and ReleaseTestPlayProcess closes the handle.
 */
#include "editor/stage/TestPlay.h"

#include <cstring>

#include "editor/framework/EditorState.h"
#include "foundation/ReportLog.h"
#include "model/StageFile.h"

cTestPlay g_TestPlay;

namespace {

bool EndsWithExe(const char* path) {
  const size_t length = std::strlen(path);
  return length > 4 && _stricmp(path + length - 4, ".exe") == 0;
}

}  // namespace

std::string TestPlayCommandLine(const char* program, const char* stagePath) {
  std::string line = "\"";
  line += program;
  line += "\"";
  if (stagePath && *stagePath) {
    line += " ";
    line += stagePath;
  }
  return line;
}

int LaunchTestPlay(const char* program, const char* stagePath) {
  if (!program || !*program || !EndsWithExe(program)) return 0;
  // Closes the handle of an earlier launch first; storing the new one over it would leak it.
  ReleaseTestPlayProcess();
  std::string line = TestPlayCommandLine(program, stagePath);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ReportLog("The game program %s was not started (%lu)", program, GetLastError());
    return 0;
  }
  CloseHandle(process.hThread);
  // Held open until the release: while it is, Windows does not give the process id to another
  // process, so the id test in IsTestPlayNotice stays valid.
  g_TestPlay.m_hProcess = process.hProcess;
  g_TestPlay.m_dwProcessId = process.dwProcessId;
  g_TestPlay.m_bEndNoticed = 0;
  return 1;
}

bool IsTestPlayNotice(HWND sender, const COPYDATASTRUCT* data) {
  if (!g_bTestPlayBusy || !data || data->cbData != 4 || !data->lpData) return false;
  // The sender must be a window of the launched game: a notice without one could come from any
  // program of the desktop.
  DWORD owner = 0;
  if (!sender || !IsWindow(sender) || !GetWindowThreadProcessId(sender, &owner)) return false;
  return g_TestPlay.m_hProcess && owner == g_TestPlay.m_dwProcessId;
}

bool TestPlayProcessEnded() {
  // A zero timeout only polls. A failed wait counts as ended too, since just WAIT_TIMEOUT means
  // still running.
  return !g_TestPlay.m_hProcess || WaitForSingleObject(g_TestPlay.m_hProcess, 0) != WAIT_TIMEOUT;
}

bool TakeTestPlayNotice(HWND sender, const COPYDATASTRUCT* data) {
  // dwData 0 is the game's end; its start notice changes nothing here.
  if (!IsTestPlayNotice(sender, data) || data->dwData != 0) return false;
  g_TestPlay.m_bEndNoticed = 1;
  return TestPlayEndDue();
}

bool TestPlayEndDue() {
  if (!g_bTestPlayBusy || StageLoadRunning()) return false;
  return g_TestPlay.m_bEndNoticed || TestPlayProcessEnded();
}

void ReleaseTestPlayProcess() {
  if (g_TestPlay.m_hProcess) CloseHandle(g_TestPlay.m_hProcess);
  g_TestPlay.m_hProcess = nullptr;
  g_TestPlay.m_dwProcessId = 0;
  g_TestPlay.m_bEndNoticed = 0;
}
