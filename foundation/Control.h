// Bound controls: each object knows its dialog item, its type and the data it edits; the
// dialog routes notifications, scroll messages and keys to it.
#pragma once

#include <windows.h>

#include <string>

class cWindow;

// The type code of a control; the dialog maps notifications by it.
enum CtrlType {
  kCtrlStatic = 0,
  kCtrlButton = 1,
  kCtrlValueEdit = 2,
  kCtrlTextEdit = 3,
  kCtrlPicture = 4,
  kCtrlCheckBox = 5,
  kCtrlComboBox = 7,
  kCtrlListBox = 8,
  kCtrlSpin = 9,
  kCtrlTrackbar = 10,
  kCtrlScrollBar = 11,
};

class cControl {
 public:
  explicit cControl(int type = kCtrlStatic) : m_nType(type) {}
  virtual ~cControl() = default;
  // A copy takes every member, the window handle and a saved window procedure included: it
  // refers to the same window as its source until it is attached itself. (Holder vectors are
  // filled by copying one default holder.)
  cControl(const cControl&) = default;
  cControl& operator=(const cControl&) = default;

  virtual void Enable(int enable);
  // Shows the bound data in the control.
  virtual void DataToCtrl() {}
  // Stores the control's content into the bound data.
  virtual void CtrlToData() {}
  // The content was changed by the user.
  virtual void OnChange() {}
  // A WM_NOTIFY of the dialog; 1 when handled.
  virtual int OnNotify(WPARAM wParam, LPARAM lParam) { return 0; }
  // A WM_HSCROLL or WM_VSCROLL of the dialog; 1 when handled.
  virtual int OnScroll(WPARAM wParam, LPARAM lParam) { return 0; }
  // Refills or redraws the control (list controls).
  virtual void Redraw() {}
  virtual void OnKillFocus() {}
  // Called after the dialog switched the list control's redrawing off.
  virtual void OnRedrawOff() {}
  // A key pressed in a modal dialog.
  virtual void OnKeyDown(WPARAM key, LPARAM keyData, int ctrlHeld) {}

  // Binds the control to the dialog's item `id`.
  void Attach(cWindow* dialog, int id);
  // Screen position and the position in the owner's client area.
  void UpdateRect();
  void SetSize(int width, int height);
  void SetText(const char* text);
  // Takes the window handle, the item id and the tooltip text of another control.
  void CopyFrom(const cControl& other);
  // Removes style bits (GWL_STYLE) of the control window.
  void ClearStyle(DWORD bits);
  // Shown for a non-zero flag, hidden otherwise.
  void Show(int show);
  // 1 when the screen point lies in the control's window rectangle, edges included.
  int ContainsPoint(const POINT* screen) const;
  // 1 when every bit is set in the control's style.
  int HasStyle(DWORD bits) const;
  // 1 unless WS_DISABLED is set.
  int IsEnabled() const;
  // The window text, cut to 1023 bytes.
  void GetText(std::string& text) const;
  // The window text followed by `text`.
  void AppendText(const char* text);
  // Sets the text through the dialog and the item id.
  void SetTextString(const std::string& text);
  // BM_SETCHECK / BM_GETCHECK of a check box, bound or not.
  void SetCheck(int state);
  int GetCheck() const;

  HWND m_hWnd = nullptr;
  cWindow* m_lpOwner = nullptr;
  HWND m_hDlg = nullptr;
  int m_nType;
  WORD m_wId = 0;
  int m_nScreenX = 0;
  int m_nScreenY = 0;
  int m_nClientX = 0;
  int m_nClientY = 0;
  WNDPROC m_lpPrevProc = nullptr;  // the saved procedure of a subclassed control
  int m_bBusy = 0;                 // set while an edit rewrites its own text
  std::string m_strTip;  // tooltips belong to the editor's framework
};
