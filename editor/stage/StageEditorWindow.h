// The stage editor window: the editor's visible main window (dialog 104 with its menu, toolbar,
// status bar and the view of the open stage with two scroll bars). Closing it ends the editor.
#pragma once

#include <windows.h>

#include "foundation/Dialog.h"

class cModelessManager;

class cStageEditorWindow : public cDialog {
 public:
  // Over the application window, at the configured placement (else 50, 50 with a 640 x 480
  // view); the view may be sized between 384 x 160 and 640 x 480.
  cStageEditorWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cStageEditorWindow() override;

  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

  // "Tarvix" and, while a stage file is named, two spaces and its path.
  void UpdateTitle();
  // The tool windows of the edit layer (palettes and the group bar) as their settings ask.
  void CreatePalettes();
  void ShowPalettes();
  void HidePalettes();
  // The view and the scroll bars laid out to the client area; ranges from the stage's size.
  void LayoutView();

  int m_bMinimized = 0;
  int m_nScrollX = 0;  // cells
  int m_nScrollY = 0;

 private:
  void UpdateMenuState();
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The window while one exists (null otherwise).
extern cStageEditorWindow* g_pStageEditorWindow;
// The view's limits in pixels.
constexpr int kStageViewMinWidth = 384, kStageViewMinHeight = 160;
constexpr int kStageViewMaxWidth = 640, kStageViewMaxHeight = 480;
