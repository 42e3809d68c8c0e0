// The program's window registry: its top-level windows and its modeless dialogs, filled by the
// editor's framework. A modal dialog can hide or disable everything listed while it runs.
#pragma once

#include <list>

class cWindow;
class cDialog;

class cModelessManager {
 public:
  // Registration; adding an object that is listed already changes nothing.
  void AddWindow(cWindow* window);
  void RemoveWindow(cWindow* window);
  void AddDialog(cDialog* dialog);
  void RemoveDialog(cDialog* dialog);

  // Shows (1) or hides (0) every listed window and every listed dialog that has a window.
  void ShowAll(int show);
  // Enables (1) or disables (0) them through their WS_DISABLED style bit.
  void EnableAll(int enable);

  std::list<cWindow*> m_WindowList;
  std::list<cDialog*> m_DialogList;
};
