// Dialogs made from dialog resources, whose controls are bound objects.
//
// A concrete dialog class keeps its one live instance in a program-wide pointer, set in its
// constructor together with its static dialog procedure (m_lpStaticProc); the procedure forwards
// every message to the instance's OnMessage, which calls WndProc first. The class calls Init,
// sets its layout, and in its OnInitDialog calls the base first, then attaches its controls
// (AddCtrl) and sets m_bInitialised. The object survives its window and can be run again.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/Control.h"
#include "foundation/KeyboardHook.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ScrollCtrl.h"
#include "foundation/Window.h"

class cModelessManager;

// The dialog-item ids of a dialog's own horizontal and vertical scroll bars (0 and 0 unless the
// program sets them at start-up).
void SetScrollBarIds(int horizontalId, int verticalId);
int GetHScrollBarId();
int GetVScrollBarId();

// Modal flags of cDialog::DoModal.
enum ModalFlags { kModalHideOthers = 2, kModalDisableOthers = 4 };

// The window property under which a dialog's window finds its object.
constexpr const char* kDialogProperty = "DLG_CLASS";

class cDialog : public cWindow {
 public:
  cDialog() = default;
  // A dialog of the template over `parent`; `modeless` 1 for a window made with CreateModeless.
  // The placement variants: at a screen point, or over a window or a control (centred on it
  // with `centre`).
  cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, int x, int y);
  cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, const cWindow* placeOver,
          int centre);
  cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, const cControl* placeOver,
          int centre);
  ~cDialog() override;

  void Init(WORD templateId, cWindow* opener, LPARAM userValue, cModelessManager* manager);
  void SetParentInfo(WORD templateId, cWindow* opener, cModelessManager* manager);
  // Runs the dialog modally; 0 at once when its window exists already. Returns the result
  // given to End.
  int DoModal(int flags);
  // Creates the dialog's window modeless: the manager's windows hidden (kModalHideOthers) or
  // disabled (kModalDisableOthers) first, as the flags ask, until the window is destroyed. A
  // window that cannot be made enables the others again and asks the main window to close.
  void CreateModeless(int hideFlags, int show);
  // Shows every registered control's data; the Except form leaves the changed control as the
  // user typed it. The first argument is not used.
  void RefreshCtrls(int unused);
  void RefreshCtrlsExcept(int unused, const cControl* changed);
  // The id of the control whose WM_COMMAND (wParam) is a change of its content, or 0: a click
  // of a button, EN_UPDATE of an edit, anything of a check box, CBN_SELCHANGE of a combo box.
  int IsCtrlChange(WPARAM wParam) const;
  // Called on every frame of a drag: while the mouse is outside the client area the dialog
  // scrolls one position towards it, every frame when more than 32 pixels out, else every
  // eighth; the new positions go to *scrollX and *scrollY.
  void AutoScroll(int* scrollX, int* scrollY);
  // A key that an accelerator of the window has turned into a command reaches the dialog a
  // second time through the keyboard hook (message 2024, posted before the accelerator ran).
  // Removes that pending copy of the key, so that one press acts once; 1 when one was removed.
  int DropHookKey(WPARAM key);
  // Every other key pressed in the dialog reaches the dialog window once more as a posted
  // WM_KEYDOWN from the hook, which the dialog navigation turns into a second press of the
  // default button for Return. A step that must act once for one press (an OK refused with a
  // box) removes that pending copy; 1 when one was removed.
  int DropKeyDownCopy(WPARAM key);
  // Shows and enables the manager's windows again as the modal flags ask.
  void RestoreOthers();
  // After the window has gone: the window that opened it takes the activation back when this
  // one had it, so that its keys work at once (ActivateTopWindow).
  void ActivateOpener();
  // Stores the result and empties the control list; destroys a modeless window, ends a modal one.
  void End(int result);
  void DataToCtrls();
  void CtrlsToData();
  void RedrawList() override;
  // The control at the index of the control list (checked).
  cControl* CtrlAt(int index);
  void AddCtrl(cControl* control);
  int CtrlCount() const { return static_cast<int>(m_CtrlList.size()); }

  // The command filter derived dialogs consult before handling a command: allows every command.
  static int AlwaysTrue(WPARAM wParam) { return 1; }

  // The base initialisation; derived dialogs call it first.
  virtual void OnInitDialog(WPARAM wParam, LPARAM lParam);
  // Maps edit, combo-box and list-box notifications onto the controls.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_bModeless = 0;
  int m_nModalFlags = 0;
  // Set while TakeKeys moves the focus: the controls' leave handlers do not run for that move.
  int m_bTakingKeys = 0;
  // The window was the active one when it was last activated or deactivated while shown: it
  // is closing (or hidden) in use, and its opener takes the activation back when it goes.
  int m_bHeldActivation = 0;
  WNDPROC m_lpPrevProc = nullptr;
  int m_nResult = 0;
  cHook m_Hook;
  cWindow* m_lpParentClass = nullptr;
  HWND m_hDrawingCtrl = nullptr;  // receives the focus instead of the dialog's scroll bars
  cScrollCtrl m_HScroll;
  cScrollCtrl m_VScroll;
  cMouseState m_PrevMouse;

 protected:
  std::vector<cControl*> m_CtrlList;

 private:
  void PlaceScrollBars();
  // Once the window is shown and active, whichever way it was opened (a click, a menu key, an
  // accelerator): the keyboard focus on the control that has it, or on the first control, set
  // anew, so that the system gives the window the keys at once.
  void TakeKeys();
  // Removes the first posted `message` of this window carrying `key`; the others go back into
  // the queue in their order.
  int DropPosted(UINT message, WPARAM key);
  void HandleOwnScroll(HWND bar, int code);
  void ForgetWindow(HWND hWnd);
  friend LRESULT CALLBACK DlgSubclassProc(HWND, UINT, WPARAM, LPARAM);
};


// The frame counters of AutoScroll (left, right, up, down), shared by every dialog.
extern int g_anAutoScrollCount[4];

// Passes every message to the dialog's own procedure, saved in its object.
LRESULT CALLBACK DlgSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
