// The base of every editor property sheet: the database window, the block, character and item
// data windows, and the settings sheets.
//
// A derived sheet owns its pages (framework dialogs), lists them in tab order in m_Pages and
// calls Create. The sheet is modeless and listed with the modeless manager, whose message filter
// gives it dialog navigation and, once the user has closed it with OK or Cancel, destroys its
// window and deletes the object through the owner's pointer slot (SetOwnerSlot).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <vector>

#include "foundation/Dialog.h"
#include "foundation/ModelessManager.h"
#include "foundation/Window.h"

class cPropertySheet : public cModelessSheet {
 public:
  // `parent` may be null; every editor sheet passes 1 for `modeless`.
  cPropertySheet(int modeless, cWindow* parent, cModelessManager* manager);
  // Removes the sheet from the manager's sheet list ("ウインドウの破棄に失敗！" when it is not
  // listed); the pages themselves belong to the derived class.
  ~cPropertySheet() override;
  cPropertySheet(const cPropertySheet&) = delete;
  cPropertySheet& operator=(const cPropertySheet&) = delete;

  // The program-wide slot that holds this sheet: a sheet closed by its buttons is deleted
  // through it and the slot is emptied.
  template <class T>
  void SetOwnerSlot(T** slot) {
    m_DeleteThroughSlot = [slot] {
      T* held = *slot;
      *slot = nullptr;
      delete held;
    };
  }

  // Builds and shows the sheet from the pages; 1 when its window exists. A sheet the system
  // cannot create shows "ウインドウの生成に失敗！" and asks the parent window to close.
  int Create();
  // Destroys the window of a modeless sheet and forgets it; when the sheet was the active
  // window, the window that opened it takes the activation back.
  void Destroy();
  void SetCurPage(int index);
  // The index of the selected page (the tab control's selection); -1 without a window.
  int GetCurPage() const;
  // Paints the selected page again (animated previews, every frame of the idle procedure).
  void RedrawCurPage();

  HWND SheetWindow() const override { return m_hWnd; }
  // The sheet was closed by OK or Cancel: destroy the window, then delete this object through
  // its owner's slot (when one was given).
  void DestroyClosed() override;

  int m_bModeless = 0;
  HWND m_hParent = nullptr;
  cWindow* m_lpParent = nullptr;
  cModelessManager* m_lpManager = nullptr;
  std::vector<cDialog*> m_Pages;
  std::vector<HPROPSHEETPAGE> m_PageHandles;
  HWND m_hWnd = nullptr;

 private:
  friend LRESULT CALLBACK ApplyButtonProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  // The Apply button greys out once it has applied, and a disabled button loses the focus to
  // none: the sheet would take no key until a field was clicked. The control that had the focus
  // before the button took it (its press) gets it back, else the current page.
  void KeepFocusAfterApply();

  std::function<void()> m_DeleteThroughSlot;
  HWND m_hFocusBeforeApply = nullptr;
};

// The Apply button's subclass: notes the control the button took the focus from and hands the
// focus back when the button is disabled.
LRESULT CALLBACK ApplyButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR sheet);

// The sheet's creation callback: the sheet gets no context-help button.
int CALLBACK PropSheetCallback(HWND hWnd, UINT message, LPARAM lParam);

// The part of the callback that works on the template, in either of its two forms.
void RemoveContextHelp(void* dialogTemplate);
