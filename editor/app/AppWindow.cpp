/*
 * Handles the messages of the application window and owns the stage editor window, which it
 * creates, hides, restores and replaces. Messages enter through a free window procedure that
 * forwards them to the one global object. A test play can end by two paths, a copy-data notice or
 * a watch timer, and both meet in the same method. The editor pointer may be null between a
 * deletion and the next creation, so the activation, restore and system command paths test it
 * first.
 */
#include "editor/app/AppWindow.h"

#include "editor/app/AreaSelection.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/UserFeedback.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/TestPlay.h"
#include "model/Stage.h"
#include "resources/EditorIds.h"

LRESULT CALLBACK AppWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_AppWindow.OnMessage(hWnd, message, wParam, lParam);
}

cAppWindow::~cAppWindow() {
  delete m_pStageEditor;
  m_pStageEditor = nullptr;
}

void cAppWindow::Init(WORD templateId, HWND parent, cModelessManager* manager) {
  cTopWindow::Init(templateId, parent, manager);
  m_lpStaticProc = AppWndProc;
}

LRESULT cAppWindow::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class sees every message first, but its result counts only in the default branch,
  // where a nonzero value keeps the message from DefWindowProcA.
  const LRESULT base = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      // The stage-load thread lives only inside a load, which ends before its caller returns:
      // nothing of it outlives this window.
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      if (ConfirmExit(hWnd)) DestroyWindow(hWnd);
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(wParam, lParam);
      return 0;
    case WM_WINDOWPOSCHANGING:
      // The zero lParam makes OnActivateApp record the active state and return before it reaches
      // RestoreEditor, whose ShowWindow could bring another position message here.
      SendMessageA(hWnd, WM_ACTIVATEAPP, 1, 0);
      return 0;
    case WM_COPYDATA:
      OnCopyData(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessageA(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCOMMAND:
      if (m_pStageEditor && m_pStageEditor->m_hWnd && wParam == SC_RESTORE) RestoreEditor();
      return 0;
    case WM_USER:
      RecreateStageEditor(wParam);
      return 0;
    case WM_TIMER:
      // A game that ended without its notice (a crash, a kill) ends the test play all the same.
      if (wParam != kTestPlayWatchTimer) return 0;
      // Once no test play is busy the timer removes itself; while one is running it keeps ticking
      // until the end is due.
      if (!g_bTestPlayBusy)
        KillTimer(hWnd, kTestPlayWatchTimer);
      else if (TestPlayEndDue())
        EndTestPlay();
      return 0;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return 0;
    default:
      return base ? 0 : DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

void cAppWindow::OnActivateApp(WPARAM wParam, LPARAM lParam) {
  g_nApplicationActive = static_cast<int>(wParam);
  if (!m_pStageEditor || !m_pStageEditor->m_hWnd || lParam == 0) return;
  if (wParam) {
    RestoreEditor();
    return;
  }
  if (g_nActiveEditorKind == 0 && m_pStageEditor->m_bInitialised && m_pStageEditor->m_bMinimized) {
    m_pStageEditor->HidePalettes();
    m_pStageEditor->m_bMinimized = 1;
    ShowWindow(m_hWnd, SW_MINIMIZE);
  }
}

void cAppWindow::RestoreEditor() {
  ShowWindow(m_hWnd, SW_RESTORE);
  g_nFocusRestoreRequest = 1;
  if (g_nActiveEditorKind == 0 && m_pStageEditor && m_pStageEditor->m_hWnd && m_pStageEditor->m_bInitialised &&
      m_pStageEditor->m_bMinimized) {
    m_pStageEditor->ShowPalettes();
    // Clearing the flag keeps a second restore from showing the palettes again.
    m_pStageEditor->m_bMinimized = 0;
  }
}

void cAppWindow::OnCopyData(HWND sender, const COPYDATASTRUCT* data) {
  // Only the notices of the running test play's game are read.
  if (TakeTestPlayNotice(sender, data)) EndTestPlay();
}

void cAppWindow::EndTestPlay() {
  // The timer stops first, so no later tick is set off for a test play that is already being
  // finished.
  if (m_hWnd) KillTimer(m_hWnd, kTestPlayWatchTimer);
  cStageEditorWindow::FinishTestPlay();
}

void cAppWindow::CreateStageEditor() {
  delete m_pStageEditor;
  m_pStageEditor = new cStageEditorWindow(IDD_STAGE_EDITOR, this, 1, m_lpManager);
  m_pStageEditor->CreateModeless(0, 1);
}

void cAppWindow::RecreateStageEditor(WPARAM wParam) {
  Sleep(100);
  delete m_pStageEditor;
  // With any wParam but 1 the work ends with the editor gone, so the pointer must be null for the
  // handlers that test it.
  m_pStageEditor = nullptr;
  if (wParam != 1) return;
  // The path and the open flag are copied out before Reset and put back after it, so the new
  // editor window starts with the same stage path and open state.
  const std::string path = g_StageDocument.m_strStagePath;
  const int open = g_StageDocument.m_bStageOpen;
  g_StageDocument.Reset();
  g_StageDocument.m_strStagePath = path;
  g_StageDocument.m_bStageOpen = open;
  g_AreaSelection.Reset();
  CreateStageEditor();
  m_pStageEditor->CreatePalettes();
  if (m_pStageEditor->m_hWnd) SetFocus(m_pStageEditor->m_hWnd);
}
