/*
 * Loads a stage file for play on a second thread while the calling thread goes on dispatching its
 * messages. StartStageFromFile settles and checks the path first, then runs the loader, and tests
 * or copies g_Stage only once the read is over. The loader reports success through g_bStageLoaded,
 * so the threaded read and the direct one end in the same check.
 */
#include "game/model/StageLoading.h"

#include <windows.h>

#include "foundation/CheckedAt.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/StageChecks.h"
#include "model/ProjectPaths.h"

unsigned __stdcall LoadStageOnLoaderThread(void*) {
  const int loaded = g_Stage.Load(g_StagePath);
  if (loaded) g_bStageLoaded = 1;
  return static_cast<unsigned>(loaded);
}

void StopStageLoader() {
  if (!thLoad.m_hThread) return;
  PostThreadMessageA(thLoad.m_dwThreadId, WM_QUIT, 0, 0);
  thLoad.Wait();
}

namespace {

// Dispatches the calling thread's messages until the loader has ended. False when WM_QUIT came
// first (its exit code in `quitCode`); the loader may still be reading then.
bool PumpUntilLoaded(int& quitCode) {
  for (;;) {
    // A zero timeout only polls. Every result but WAIT_TIMEOUT ends the loop, a failed wait
    // included, so a bad handle cannot keep it turning.
    if (WaitForSingleObject(thLoad.m_hThread, 0) != WAIT_TIMEOUT) return true;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quitCode = static_cast<int>(msg.wParam);
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    // Nothing to dispatch: sleep until a message arrives or the read is over.
    MsgWaitForMultipleObjectsEx(1, &thLoad.m_hThread, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace

int StartStageFromFile(const char* path, int resolveNewest, cEdStage* settingsOut) {
  g_bResolveStagePath = resolveNewest;
  if (!ResolveStagePath(g_StagePath, path, resolveNewest)) {
    RefusePlayFile("ステージファイル %s が読み込めません！", path ? path : "");
    return 0;
  }
  MakeRelativePathStr(g_StagePath);
  if (!CheckStageEndMarker(g_StagePath.c_str())) return 0;

  g_bStageLoaded = 0;
  StopStageLoader();
  if (thLoad.Start(LoadStageOnLoaderThread, nullptr)) {
    int quitCode = 0;
    if (!PumpUntilLoaded(quitCode)) {
      ErrorLog("msg.message == WM_QUIT");
      StopStageLoader();
      // The pump has already taken WM_QUIT off the queue; without this second post the caller's
      // own loop would never see it.
      PostQuitMessage(quitCode);
      return 0;
    }
    thLoad.Wait();
  } else {
    ReportLog("Stage loader thread not started; reading %s here", g_StagePath.c_str());
    // Called directly, the procedure sets the same flag, at the price of no messages being
    // dispatched meanwhile.
    LoadStageOnLoaderThread(nullptr);
  }

  if (!g_bStageLoaded) {
    RefusePlayFile("ステージファイル %s の読み込みに失敗しました！", g_StagePath.c_str());
    return 0;
  }
  if (!CheckStageHero(g_Stage)) {
    return 0;
  }
  if (settingsOut) settingsOut->CopySettings(g_Stage, 1);
  return 1;
}
