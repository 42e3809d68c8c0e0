// A left-button stroke in an editing view (the stage editor's and the world map editor's): it
// runs from a press inside the view to the release of that button, with the mouse captured
// meanwhile so that the release comes back wherever it happens. A pen paints on moves only while
// a stroke runs, so a press elsewhere (the status bar, a scroll bar's thumb) dragged into the view
// paints nothing, and everything one stroke paints follows the one undo step of its press.
#pragma once

#include <windows.h>

class cViewStroke {
 public:
  // Whether the client point of a mouse message lies in the view (client rectangle `x, y,
  // width, height`).
  static bool Contains(LPARAM lParam, int x, int y, int width, int height) {
    const int px = static_cast<short>(LOWORD(lParam)) - x, py = static_cast<short>(HIWORD(lParam)) - y;
    return px >= 0 && py >= 0 && px < width && py < height;
  }

  // After the press was handled: the stroke runs while the button is still held (a box or
  // window the press opened has taken the button's release already).
  void Begin(HWND window) {
    if (!window || !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
    m_hWnd = window;
    m_bActive = 1;
    SetCapture(window);
  }
  // The release, or the capture taken by another window: the stroke is over.
  void End() {
    if (!m_bActive) return;
    m_bActive = 0;
    if (GetCapture() == m_hWnd) ReleaseCapture();
  }
  void OnCaptureChanged(HWND newCapture) {
    if (newCapture != m_hWnd) m_bActive = 0;
  }
  bool Active() const { return m_bActive != 0; }
  // The window holds the mouse for a stroke: its messages may come from outside the view.
  bool Capturing() const { return m_bActive && GetCapture() == m_hWnd; }

 private:
  HWND m_hWnd = nullptr;
  int m_bActive = 0;
};
