// The progress window (dialog 132): a message that stands while a stage is loaded, saved,
// created or resized. While it stands every other window of the manager is disabled.
#pragma once

#include <windows.h>

#include <string>

#include "editor/framework/InputBox.h"
#include "foundation/Dialog.h"

class cModelessManager;

class cProgressWindow : public cDialog {
 public:
  cProgressWindow(cWindow* parent, cModelessManager* manager, const char* message, const char* caption,
                  const cPlacement& placement);
  // Ends the modeless window, which enables the other windows again.
  ~cProgressWindow() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}

  std::string m_strMessage;  // centred in static 1017
  std::string m_strCaption;  // the window title
};

// The live progress window (null when none).
extern cProgressWindow* g_pProgressWindow;

// Shows the message (a window left standing is replaced), over the anchor window or centred on it;
// with `waitCursor` 1 the wait cursor is set.
void ShowProgress(cWindow* parent, cModelessManager* manager, const char* message, const char* caption,
                  const cWindow* anchor, int centre, int waitCursor);
// Removes the progress window, if any, and sets the arrow cursor.
void CloseProgress();
