// The program's window registry: its top-level windows and its modeless dialogs, filled by the
// editor's framework. A modal dialog can hide or disable everything listed while it runs.
#pragma once

#include <windows.h>

#include <list>

class cWindow;
class cDialog;

// A modeless property sheet as the message loop sees it. The sheet closes itself with OK or
// Cancel; the loop then destroys it and frees it through its owner's pointer slot.
class cModelessSheet {
 public:
  virtual ~cModelessSheet() = default;
  // The sheet's window, or none.
  virtual HWND SheetWindow() const = 0;
  // Destroys the sheet's window, deletes the object held in the owner's slot and clears the slot.
  virtual void DestroyClosed() = 0;
};

class cModelessManager {
 public:
  // Registration; adding an object that is listed already changes nothing.
  void AddWindow(cWindow* window);
  void RemoveWindow(cWindow* window);
  void AddDialog(cDialog* dialog);
  void RemoveDialog(cDialog* dialog);
  void AddSheet(cModelessSheet* sheet);
  void RemoveSheet(cModelessSheet* sheet);

  // Shows (1) or hides (0) every listed window and every listed dialog that has a window; a
  // sheet's page that is not the sheet's current page is never shown.
  void ShowAll(int show);
  // Enables (1) or disables (0) them through their WS_DISABLED style bit.
  void EnableAll(int enable);

  // The message loop's filter, called for every message before it is dispatched: a double-byte
  // character's two WM_CHAR joined into one character for their window, accelerators of the
  // window in use, dialog navigation by the windows that hold the message's window (a sheet's
  // page keys, Ctrl+Tab and Ctrl+Page Up or Down, go to the sheet before its pages; every other
  // message to the pages first), and closed sheets, which go before the message is looked at and
  // again as soon as it closed one. 1 when the message was consumed.
  int PreTranslateMessage(MSG* msg);

  // One step of the program's message loop: the thread's next message, when one waits, through
  // PreTranslateMessage and, when that leaves it, translated and dispatched. A WM_QUIT is taken
  // and left in `msg` undispatched. Whether there was a message.
  bool PumpMessage(MSG& msg);

  std::list<cWindow*> m_WindowList;
  std::list<cDialog*> m_DialogList;
  std::list<cModelessSheet*> m_SheetList;

 private:
  // Destroys every listed sheet that OK or Cancel has closed; whether there was one.
  bool DestroyClosedSheets();
  // Accelerators and dialog navigation; 1 when they took the message.
  int TranslateForWindows(MSG* msg);
  // The navigation of the listed sheet that holds the message's window; 1 when it took the message.
  int TranslateForSheets(MSG* msg);
  // 1 when the message is a byte of a double-byte character: a lead byte is kept, and with its
  // trail byte the character goes to its window whole.
  int TakeDoubleByte(const MSG& msg);

  // The lead byte kept and the window it went to (none while no lead byte is kept).
  BYTE m_cLeadByte = 0;
  HWND m_hLeadByteTarget = nullptr;
};
