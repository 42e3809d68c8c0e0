// The game's main window object. It exists from before the program's entry to its end; its
// system window is created by the entry and lives until it is closed. Every message of the
// window goes to the main window procedure that the program installs. The thread that creates
// the window receives the fatal closes found on other threads (foundation/MainWindow.h).
#pragma once

#include <windows.h>

#include "foundation/Window.h"

class cGameWindow : public cTopWindow {
 public:
  using MessageProc = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  // The installed procedure's result; DefWindowProc while none is installed.
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  static void SetMessageProc(MessageProc proc);
};

// One of the game's program-wide objects (GameObjects.cpp).
extern cGameWindow& g_GameWindow;
