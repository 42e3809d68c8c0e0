// The editor's hidden application window (class Tarvix_Editor), made at 9999,9999 so that no
// screen shows it: the parent of the stage editor window, the main window whose destruction ends
// the editor, and the window the game program reports to (WM_COPYDATA). It confirms closing,
// hides and restores the editor's windows as the application is minimised and activated, and
// re-creates the stage editor window on request (WM_USER with wParam 1).
#pragma once

#include <windows.h>

#include "foundation/Window.h"

class cModelessManager;
class cStageEditorWindow;

constexpr const char* kAppWindowClass = "Tarvix_Editor";

class cAppWindow : public cTopWindow {
 public:
  cAppWindow() = default;
  ~cAppWindow() override;

  void Init(WORD templateId, HWND parent, cModelessManager* manager);
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void RestoreEditor();
  // The game's notices: dwData 1 its window exists, 0 it has ended (a 4-byte payload).
  void OnCopyData(HWND sender, const COPYDATASTRUCT* data);
  // The test play has ended (the game's notice, or its process ended without one).
  void EndTestPlay();
  void CreateStageEditor();
  void RecreateStageEditor(WPARAM wParam);

  cStageEditorWindow* m_pStageEditor = nullptr;

 private:
  void OnActivateApp(WPARAM wParam, LPARAM lParam);
};

LRESULT CALLBACK AppWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The editor's one application window, one of its program-wide objects (EditorObjects.cpp).
extern cAppWindow& g_AppWindow;
