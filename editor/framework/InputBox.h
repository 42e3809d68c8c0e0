// What the editor's shared boxes have in common: where they appear, how their class reaches its
// one live instance, and the modal one-field box behind the value box and the text box.
#pragma once

#include <windows.h>

#include <new>
#include <string>

#include "editor/framework/SafeDelete.h"
#include "foundation/Dialog.h"
#include "foundation/MessageBoxes.h"

class cControl;

// Where a box appears: at a screen point, or over a control or a window (its top-left corner on
// the owner's, or centred on the owner with the centre flag); always inside the work area.
struct cPlacement {
  int x = cWindow::kNoPosition;
  int y = cWindow::kNoPosition;
  HWND hOwnerCtrl = nullptr;
  HWND hOwnerWnd = nullptr;
  int bCentre = 0;

  static cPlacement AtPoint(int x, int y);
  static cPlacement OnControl(const cControl* control, int centre);
  static cPlacement OnWindow(const cWindow* window, int centre);
  // Stores the placement in the window; cWindow::PlaceWindow applies it when the window
  // initialises.
  void ApplyTo(cWindow& window) const;
};

// The one live instance of a dialog class D and the class's static dialog procedure, which
// forwards every message to that instance.
template <class D>
struct cInstanceProc {
  static inline D* s_lpInstance = nullptr;
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static void Bind(D* dialog) {
    s_lpInstance = dialog;
    dialog->m_lpStaticProc = &cInstanceProc::StaticProc;
  }
  static void Unbind(const D* dialog) {
    if (s_lpInstance == dialog) s_lpInstance = nullptr;
  }
};

// A modal box with one bound field on edit 1003: the caller's title, the whole text selected at
// the start; OK (1000) stores the field through its control and ends with 1 (unless the box
// refuses what it holds, and says why); Cancel (1001), Escape and the close box end with 0 and
// leave the field as it was.
class cInputBox : public cDialog {
 public:
  cInputBox(WORD templateId, cWindow* parent, cModelessManager* manager, const char* title,
            const cPlacement& placement);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}

  std::string m_strTitle;

 protected:
  // Attaches the bound control and lists it with the dialog.
  virtual void AttachInput() = 0;
  // OK: the control writes the field; 0 keeps the box open (the box has said why).
  virtual int StoreInput() {
    CtrlsToData();
    return 1;
  }
};

// The run shared by the boxes: a box left in the slot is deleted, `make` builds the new one
// (null when memory ran out), it runs modally and is deleted again; the box's result.
template <class T, class Make>
int RunInputBox(T*& slot, Make make) {
  SafeDelete(&slot);
  slot = make();
  if (!slot) {
    OutOfMemoryClose();
    return 0;
  }
  const int result = slot->DoModal(0);
  SafeDelete(&slot);
  return result;
}
