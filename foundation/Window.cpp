/*
 * Keeps a window's geometry, style, mouse state and message handling in step. SetLayout stores the
 * wanted client size and limits, CalcFrameSizes derives the frame, outer size and drawing area
 * from them, and later changes of style, size or position run it again. WndProc learns the handle,
 * refreshes the mouse and then passes the message to the virtual operations. SetTemplate and
 * SetLayout belong before the creation of the window, because CreateTopWindow uses the values they
 * stored.
 */
#include "foundation/MainWindow.h"
#include "foundation/Window.h"

#include <commctrl.h>

#include "foundation/Control.h"

#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"

int g_nToolbarRowHeight = 28;
int g_nStatusBarHeight = 20;

namespace {
// A bitmap cannot be deleted properly while it is selected into a context, so the replaced object
// goes back first. The fields are nulled at the end, which makes a second release do nothing.
void ReleaseContext(HDC& dc, HBITMAP& bitmap, HGDIOBJ& oldObject) {
  if (!dc) return;
  if (oldObject) SelectObject(dc, oldObject);
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  dc = nullptr;
  bitmap = nullptr;
  oldObject = nullptr;
}
}  // namespace

void cDibHolder::Release() {
  ReleaseContext(hDC, hBitmap, hOldObject);
  ReleaseContext(hDC2, hBitmap2, hOldObject2);
}

void cDibHolder::ReleaseMask() {
  if (!hMask) return;
  if (hDC && hOldObject) SelectObject(hDC, hOldObject);
  DeleteObject(hMask);
  hMask = nullptr;
}

// The mask has to go first: ReleaseMask needs hDC and hOldObject, and Release deletes the one and
// nulls both.
void cDibHolder::ReleaseAll() {
  ReleaseMask();
  Release();
  if (hExtraObject) {
    DeleteObject(hExtraObject);
    hExtraObject = nullptr;
  }
}

cWindow::cWindow() = default;

cWindow::~cWindow() {
  m_Dib.ReleaseAll();
  m_Dib2.ReleaseAll();
}

void cWindow::SetTemplate(WORD templateId, HWND parent, cModelessManager* manager) {
  m_wTemplateId = templateId;
  m_hParent = parent;
  m_lpManager = manager;
  m_hInstance = g_hMainWnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(g_hMainWnd, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
}

void cWindow::SetLayout(int clientWidth, int clientHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
                        DWORD style, int menu, int toolbarRows, int statusBarKind, int layoutValue,
                        int scrollFlags) {
  m_dwStyle = style;
  m_bMenu = menu;
  m_nToolbarRows = toolbarRows;
  m_nStatusBarKind = statusBarKind;
  m_nLayoutValue = layoutValue;
  m_nScrollFlags = scrollFlags;
  const int verticalBar = (scrollFlags & kScrollVertical) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int horizontalBar = (scrollFlags & kScrollHorizontal) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  // Both status bar kinds enlarge the client area and the track limits; only kStatusBarInArea is
  // taken off the drawing height again in CalcFrameSizes.
  const int status = (statusBarKind == kStatusBarInArea || statusBarKind == kStatusBarInLimits) ? g_nStatusBarHeight : 0;
  const int extraHeight = horizontalBar + status + ToolbarOffset();
  const int extraWidth = verticalBar;
  m_MinTrack = {minWidth + extraWidth, minHeight + extraHeight};
  m_MaxTrack = {maxWidth + extraWidth, maxHeight + extraHeight};
  // With a 640 x 480 layout, one toolbar row of 28, a status bar of 20 and no scroll bars, the
  // client area becomes 640 x 528. The drawing height is then 480 for kStatusBarInArea and 500 for
  // kStatusBarInLimits.
  m_ClientRect = {0, 0, clientWidth + extraWidth, clientHeight + extraHeight};
  // Tests the width as passed in, since a vertical scroll bar would make the sum non-zero even for
  // a layout of width 0.
  m_bLayoutClientSize = clientWidth != 0 ? 1 : 0;
  m_LayoutClientSize = {m_ClientRect.right, m_ClientRect.bottom};
  CalcFrameSizes();
}

void cWindow::CalcFrameSizes() {
  // The frame is built up from zero on each call, so repeated calls do not accumulate.
  m_nFrameLeft = m_nFrameRight = m_nFrameTop = m_nFrameBottom = 0;
  if (m_dwStyle & WS_CAPTION) m_nFrameTop += GetSystemMetrics(SM_CYCAPTION);
  if (m_dwStyle & WS_THICKFRAME) {
    const int w = GetSystemMetrics(SM_CXSIZEFRAME), h = GetSystemMetrics(SM_CYSIZEFRAME);
    m_nFrameLeft += w;
    m_nFrameRight += w;
    m_nFrameTop += h;
    m_nFrameBottom += h;
  } else if (m_dwStyle & WS_DLGFRAME) {
    // WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window without a sizing frame gets
    // its border sizes here.
    const int w = GetSystemMetrics(SM_CXDLGFRAME), h = GetSystemMetrics(SM_CYDLGFRAME);
    m_nFrameLeft += w;
    m_nFrameRight += w;
    m_nFrameTop += h;
    m_nFrameBottom += h;
  }
  // Scroll bars that come from the style lie outside the client area and count as frame. Those of
  // m_nScrollFlags are controls inside it and are taken off the drawing area below.
  if (m_dwStyle & WS_HSCROLL) m_nFrameBottom += GetSystemMetrics(SM_CYHSCROLL);
  if (m_dwStyle & WS_VSCROLL) m_nFrameRight += GetSystemMetrics(SM_CXVSCROLL);
  if (m_bMenu) m_nFrameTop += GetSystemMetrics(SM_CYMENU);
  m_nWindowWidth = ClientWidth() + m_nFrameLeft + m_nFrameRight;
  m_nWindowHeight = ClientHeight() + m_nFrameTop + m_nFrameBottom;
  m_nDrawX = 0;
  m_nDrawY = ToolbarOffset();
  m_nDrawWidth = ClientWidth();
  if (m_nScrollFlags & kScrollVertical) m_nDrawWidth -= GetSystemMetrics(SM_CXVSCROLL);
  m_nDrawHeight = ClientHeight() - ToolbarOffset();
  if (m_nScrollFlags & kScrollHorizontal) m_nDrawHeight -= GetSystemMetrics(SM_CYHSCROLL);
  if (m_nStatusBarKind == kStatusBarInArea) m_nDrawHeight -= g_nStatusBarHeight;
}

// Without a window there is nothing to re-read, and the sizes are derived from the stored style
// and client rectangle.
void cWindow::UpdateLayout() {
  if (m_hWnd) {
    m_dwStyle = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
    ::GetClientRect(m_hWnd, &m_ClientRect);
  }
  CalcFrameSizes();
}

// The window's own style is the base: its visibility and enabled bits change behind the
// stored copy.
void cWindow::AddStyle(DWORD bits) {
  if (m_hWnd) m_dwStyle = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
  m_dwStyle |= bits;
  if (m_hWnd) SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(m_dwStyle));
  UpdateLayout();
}

void cWindow::RemoveStyle(DWORD bits) {
  if (m_hWnd) m_dwStyle = static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
  m_dwStyle &= ~bits;
  if (m_hWnd) SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(m_dwStyle));
  UpdateLayout();
}

void cWindow::SetClientSize(int width, int height) {
  m_ClientRect = {0, 0, width, height};
  // The first pass turns the client size into the outer size SetWindowPos needs. That call can
  // send WM_SIZE, where UpdateLayout stores the client rectangle the system really granted, so the
  // sizes are derived once more afterwards.
  CalcFrameSizes();
  if (m_hWnd)
    SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWindowWidth, m_nWindowHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CalcFrameSizes();
}

void cWindow::GetClientRect(RECT* rect) const {
  if (!m_hWnd || !rect) return;
  *rect = m_ClientRect;
}

// Asks the system while the window exists and otherwise gives the stored position; either pointer
// may be null.
void cWindow::GetWindowPos(int* x, int* y) const {
  if (m_hWnd) {
    RECT r;
    if (GetWindowRect(m_hWnd, &r)) {
      if (x) *x = r.left;
      if (y) *y = r.top;
      return;
    }
  }
  if (x) *x = m_nX;
  if (y) *y = m_nY;
}

// Also applies the stored window size, not just the position. Without a window the point is only
// remembered, and CreateTopWindow uses it later.
void cWindow::MoveTo(int x, int y) {
  if (m_hWnd)
    SetWindowPos(m_hWnd, nullptr, x, y, m_nWindowWidth, m_nWindowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  m_nX = x;
  m_nY = y;
  CalcFrameSizes();
}

void cWindow::PlaceWindow() {
  int x = 0, y = 0;
  bool fromInitial = false;
  auto centreOver = [&](HWND owner) {
    RECT wr = {}, cr = {};
    GetWindowRect(owner, &wr);
    x = wr.left;
    y = wr.top;
    if (m_bPlaceCentre) {
      ::GetClientRect(owner, &cr);
      // The offset is half the difference of the two client widths: an owner with its left edge at
      // 100 and a client width of 800 puts a window of client width 300 at 100 + 400 - 150 = 350.
      x += (cr.right - cr.left) / 2 - ClientWidth() / 2;
      y += (cr.bottom - cr.top) / 2 - ClientHeight() / 2;
    }
  };
  if (m_hPlaceOwnerWnd) {
    centreOver(m_hPlaceOwnerWnd);
  } else if (m_hPlaceOwnerCtrl) {
    centreOver(m_hPlaceOwnerCtrl);
  } else {
    // One missing coordinate is enough to leave the window where it is.
    if (m_nInitX == kNoPosition || m_nInitY == kNoPosition) return;
    x = m_nInitX;
    y = m_nInitY;
    fromInitial = true;
  }
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  if (x < 0)
    x = 0;
  else if (x + m_nWindowWidth >= work.right)
    x = work.right - m_nWindowWidth;
  if (y < 0)
    y = 0;
  else if (y + m_nWindowHeight >= work.bottom)
    y = work.bottom - m_nWindowHeight;
  if (fromInitial) {
    // The corrected point replaces the wanted one, so a later placement starts from it.
    m_nInitX = x;
    m_nInitY = y;
  }
  MoveTo(x, y);
}

POINT FitIntoArea(const RECT& work, int x, int y, int width, int height) {
  POINT p = {x, y};
  // The far edges are corrected first and the near ones last, so the near ones win. In an area
  // from 0 to 1920, a window of width 300 at 1800 moves to 1620; one of width 2000 would get -80
  // and ends at 0.
  if (p.x + width > work.right) p.x = work.right - width;
  if (p.y + height > work.bottom) p.y = work.bottom - height;
  if (p.x < work.left) p.x = work.left;
  if (p.y < work.top) p.y = work.top;
  return p;
}

int KeepInWorkArea(HWND window) {
  RECT r = {};
  if (!window || !GetWindowRect(window, &r)) return 0;
  // The whole primary screen is the last resort: it stands only if neither the monitor nor the
  // system parameter supplies a work area.
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST); monitor && GetMonitorInfoA(monitor, &info))
    work = info.rcWork;
  else
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const POINT p = FitIntoArea(work, r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (p.x == r.left && p.y == r.top) return 0;
  SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

int ActivateTopWindow(HWND window) {
  if (!window || !IsWindow(window)) return 0;
  const HWND top = GetAncestor(window, GA_ROOT);
  if (!top || !IsWindowVisible(top)) return 0;
  SetForegroundWindow(top);
  SetActiveWindow(top);
  // The system may refuse a change of foreground window, so the result is read back instead of
  // assumed.
  return GetActiveWindow() == top ? 1 : 0;
}

// Uses the full desktop rectangle, not the work area, so space taken by the taskbar is not
// considered. On a desktop 1920 wide, a window of width 800 lands at x = 560.
void cWindow::CenterOnDesktop() {
  RECT desktop = {};
  GetWindowRect(GetDesktopWindow(), &desktop);
  const int x = desktop.left + ((desktop.right - desktop.left) - m_nWindowWidth) / 2;
  const int y = desktop.top + ((desktop.bottom - desktop.top) - m_nWindowHeight) / 2;
  MoveTo(x, y);
}

void cWindow::GetMinMaxInfo(MINMAXINFO* info) const {
  if (!info) return;
  // The limits are stored as client sizes while Windows expects outer sizes, so the current frame
  // is added at each request.
  const int frameW = m_nFrameLeft + m_nFrameRight, frameH = m_nFrameTop + m_nFrameBottom;
  info->ptMinTrackSize.x = m_MinTrack.cx + frameW;
  info->ptMinTrackSize.y = m_MinTrack.cy + frameH;
  info->ptMaxTrackSize.x = m_MaxTrack.cx + frameW;
  info->ptMaxTrackSize.y = m_MaxTrack.cy + frameH;
}

int cWindow::UpdateMouse(int anywhere, int updateFlags) {
  POINT p = {0, 0};
  if (!GetCursorPos(&p)) ErrorLog("GetCursorPos失敗！");
  const POINT screen = p;
  if (m_hWnd) ScreenToClient(m_hWnd, &p);
  // Client coordinates become drawing-area coordinates: below one toolbar row of 28, client y 40
  // gives 12.
  const int x = p.x - m_nDrawX, y = p.y - m_nDrawY;
  // Leaving here skips the button reader as well, so m_Mouse keeps all its previous values,
  // buttons included.
  if (!anywhere && (x < 0 || x >= m_nDrawWidth || y < 0 || y >= m_nDrawHeight)) return 0;
  m_Mouse.x = x;
  m_Mouse.y = y;
  // The screen position of the cursor as the system has it. (Put together from the window's
  // corner and frame as the window had recorded them, it missed where a modal dialog was placed
  // as it opened: a right click over one of its lists then hit another row, or none.)
  m_nCursorScreenX = screen.x;
  m_nCursorScreenY = screen.y;

  if (updateFlags & kMouseButtons) {
    // The high bit tells whether the button is down at this moment, whichever window has the
    // cursor.
    m_Mouse.bLeftDown = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? 1 : 0;
    m_Mouse.bRightDown = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? 1 : 0;
    cButtonLog::EndPressReleasedOutside(kLeftButton, m_Mouse.bLeftDown);
    cButtonLog::EndPressReleasedOutside(kRightButton, m_Mouse.bRightDown);
  }
  m_ButtonReader.Read(m_hWnd);
  if (updateFlags & kMousePressed) {
    m_Mouse.bLeftPressed = m_ButtonReader.TakePressed(kLeftButton);
    m_Mouse.bRightPressed = m_ButtonReader.TakePressed(kRightButton);
  }
  if (updateFlags & kMouseReleased) {
    m_Mouse.bLeftReleased = m_ButtonReader.TakeReleased(kLeftButton);
    m_Mouse.bRightReleased = m_ButtonReader.TakeReleased(kRightButton);
  }
  return 1;
}

void cWindow::SetMenuCheck(UINT commandId, int checked) {
  if (HMENU menu = m_hWnd ? GetMenu(m_hWnd) : nullptr)
    CheckMenuItem(menu, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

int cWindow::AddAccelerator(HWND target, WORD accelId) {
  cAcceleratorEntry entry;
  // The entry is appended whatever the load returned, so hAccel can be null in the list.
  entry.hAccel = LoadAcceleratorsA(m_hInstance ? m_hInstance : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(accelId));
  entry.hTarget = target;
  m_vAccelerators.push_back(entry);
  return static_cast<int>(m_vAccelerators.size());
}

namespace {
// Whether `page` is the page its sheet shows.
int IsCurrentPage(HWND sheet, HWND page) {
  return sheet && reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == page ? 1 : 0;
}
}  // namespace

int cWindow::IsActiveForInput() const {
  if (!m_hWnd) return 0;
  // A page is a child window and never the active window itself, so its sheet must be active and
  // be showing this page.
  if (m_nWindowKind == kWindowKindPage)
    return GetActiveWindow() == m_hOwnerSheet ? IsCurrentPage(m_hOwnerSheet, m_hWnd) : 0;
  return GetActiveWindow() == m_hWnd ? 1 : 0;
}

int cWindow::IsRightClick() {
  if (!m_hWnd) return 0;
  // Taken before any test, so a click that fails one of the conditions below is dropped and not
  // reported by a later call.
  const int click = m_ButtonReader.TakeRightClick();
  if (!m_bRightClickArmed) {
    // Arming waits until the right button is up as of the last mouse update; while it is held,
    // further calls keep returning 0.
    if (!m_Mouse.bRightDown) m_bRightClickArmed = 1;
    return 0;
  }
  if (m_Mouse.bLeftDown || !click) return 0;
  if (m_nWindowKind == kWindowKindPage) return IsCurrentPage(m_hOwnerSheet, m_hWnd);
  return GetActiveWindow() == m_hWnd ? 1 : 0;
}

void cWindow::PopupMenu(HMENU menu) {
  if (!menu || !m_hWnd) return;
  // The position is the one UpdateMouse last stored. The chosen item comes back to this window as
  // WM_COMMAND.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, m_nCursorScreenX, m_nCursorScreenY, 0, m_hWnd, nullptr);
}

LRESULT cWindow::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The last message of a window comes after WM_DESTROY: the handle stays forgotten.
  if (message == WM_NCDESTROY) return 0;
  m_hWnd = hWnd;
  if (message == WM_COMMAND) {
    // A command that arrives while another is being handled is not handled.
    if (m_bCommandGuard) return 0;
    // Set until OnCommand returns below. A handler that runs a message loop, such as a modal
    // dialog, can let another command in meanwhile, and that one is dropped; ClearCommandGuard
    // lifts the block early.
    m_bCommandGuard = 1;
  }
  if (m_bTrace && message != WM_GETTEXT) {
    const unsigned wp = static_cast<unsigned>(wParam);
    const int lp = static_cast<int>(lParam);
    ErrorLog("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strTraceName.c_str(), GetMessageName(message), wp,
             HIWORD(wp), LOWORD(wp), lp, static_cast<int>(HIWORD(lp)), static_cast<int>(LOWORD(lp)));
  }
  // Runs ahead of the dispatch so that the handlers below find m_Mouse up to date, provided the
  // cursor is over the drawing area.
  UpdateMouse(0, kMouseAll);
  switch (message) {
    case WM_DESTROY:
      m_hWnd = nullptr;
      return 1;
    case WM_MOVE: {
      RECT r;
      // The window rectangle is read because the coordinates in WM_MOVE are those of the client
      // area, not of the outer corner.
      if (GetWindowRect(hWnd, &r)) {
        m_nX = r.left;
        m_nY = r.top;
      }
      return 1;
    }
    case WM_SIZE:
      // Has to come first: the status bar is placed with the client height and drawing width
      // computed here.
      UpdateLayout();
      // The common controls adjust themselves to their parent on WM_SIZE, so the message is passed
      // on to both bars.
      if (m_hToolbar) SendMessageA(m_hToolbar, WM_SIZE, wParam, lParam);
      if (m_hStatusBar) {
        MoveWindow(m_hStatusBar, 0, ClientHeight() - g_nStatusBarHeight, m_nDrawWidth, g_nStatusBarHeight, TRUE);
        SendMessageA(m_hStatusBar, WM_SIZE, wParam, lParam);
      }
      return 1;
    case WM_ACTIVATEAPP:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint bracket OnPaint even if it draws nothing, since they validate the
      // update region; otherwise WM_PAINT would keep coming.
      BeginPaint(hWnd, &ps);
      OnPaint();
      EndPaint(hWnd, &ps);
      return 1;
    }
    case WM_GETMINMAXINFO:
      // This message can arrive while the window is still being created, so the limits must
      // already be set by then.
      GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 1;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      m_bCommandGuard = 0;
      return 1;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      return 1;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wParam, lParam);
      return 1;
    case WM_LBUTTONUP:
      OnLButtonUp(wParam, lParam);
      return 1;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(wParam, lParam);
      return 1;
    case WM_RBUTTONDOWN:
      OnRButtonDown(wParam, lParam);
      return 1;
    case WM_RBUTTONUP:
      OnRButtonUp(wParam, lParam);
      return 1;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk(wParam, lParam);
      return 1;
    default:
      // Zero tells the caller that the message was not handled here.
      return 0;
  }
}

void cTopWindow::Init(WORD templateId, HWND parent, cModelessManager* manager) {
  SetTemplate(templateId, parent, manager);
}

LRESULT cTopWindow::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = cWindow::WndProc(hWnd, message, wParam, lParam);
  // Called after the base procedure, so m_hWnd is already valid in OnCreate. Its return value is
  // not used and cannot stop the creation.
  if (message == WM_CREATE) OnCreate(wParam, lParam);
  return result;
}

HWND cTopWindow::CreateTopWindow(const char* className, const char* title, DWORD exStyle) {
  HWND created = CreateWindowExA(exStyle, className, title, m_dwStyle, m_nX, m_nY, m_nWindowWidth, m_nWindowHeight,
                                 m_hParent, nullptr, m_hInstance ? m_hInstance : GetModuleHandleA(nullptr), nullptr);
  // Messages sent during creation may already have set the handle; a failed creation does not
  // overwrite it here.
  if (created) m_hWnd = created;
  return created;
}

// The point is only kept for PlaceWindow; CreateTopWindow reads m_nX and m_nY instead.
cWindow::cWindow(int x, int y) {
  m_nInitX = x;
  m_nInitY = y;
}

cWindow::cWindow(const cWindow* parent, int centre) {
  // The handle is copied now. A parent whose window does not exist yet counts as no owner, and
  // PlaceWindow then falls back to the initial position.
  m_hPlaceOwnerWnd = parent ? parent->m_hWnd : nullptr;
  m_bPlaceCentre = centre;
}

cWindow::cWindow(const cControl* parent, int centre) {
  m_hPlaceOwnerCtrl = parent ? parent->m_hWnd : nullptr;
  m_bPlaceCentre = centre;
}

void cWindow::Show(int show) {
  if (m_hWnd) ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

void cWindow::Enable(int enable) {
  // Both helpers end in UpdateLayout, so the sizes are derived again as well.
  if (enable)
    RemoveStyle(WS_DISABLED);
  else
    AddStyle(WS_DISABLED);
}
