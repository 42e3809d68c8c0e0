// The window base of every window and dialog of both programs.
//
// A window object exists before its system window: the derived class sets the template, the
// layout and its static procedure, then creates the window (CreateWindowEx or a dialog). Each
// concrete class keeps its one live instance in a program-wide pointer; its static procedure
// forwards every message to that instance's OnMessage, which calls WndProc first and then
// handles its own messages. The handle is learnt from the first message and forgotten on
// WM_DESTROY; the object may outlive its window.
#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include <commctrl.h>

#include "foundation/ButtonLog.h"

class cModelessManager;
class cControl;

// A toolbar button: the system's button record and the tooltip text it shows.
struct TOOLBUTTON {
  TBBUTTON button;
  const char* lpTip;
};

// Program-wide heights of one toolbar row and of the status bar (28 and 20 pixels); the
// editor's start-up replaces them from its configuration.
extern int g_nToolbarRowHeight;
extern int g_nStatusBarHeight;

// The cursor over a window's drawing area: position in drawing-area coordinates and buttons.
// Pressed and released come from the thread's button history (foundation/ButtonLog.h): without
// one they stay 0.
struct cMouseState {
  int x = 0;
  int y = 0;
  int bLeftDown = 0;
  int bRightDown = 0;
  int bLeftPressed = 0;    // the left button was pressed in the window since the last update
  int bRightPressed = 0;
  int bLeftReleased = 0;   // released since the last update: in the window, or a press made in it
  int bRightReleased = 0;
};

// GDI drawing surfaces of a window: two memory contexts with their bitmaps and the objects
// they replaced, a mask bitmap and one further object. Filled by the editor's framework.
class cDibHolder {
 public:
  HDC hDC = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOldObject = nullptr;
  HDC hDC2 = nullptr;
  HBITMAP hBitmap2 = nullptr;
  HGDIOBJ hOldObject2 = nullptr;
  HBITMAP hMask = nullptr;
  HGDIOBJ hExtraObject = nullptr;

  // For each context that exists: reselect the replaced object, delete bitmap and context.
  void Release();
  // With a mask: reselect the replaced object into the first context and delete the mask.
  void ReleaseMask();
  // Mask, contexts, then the further object.
  void ReleaseAll();
};

// Status bar kinds of the layout.
enum StatusBarKind { kNoStatusBar = 0, kStatusBarInArea = 1, kStatusBarInLimits = 2 };
// Scroll flags of the layout: the window's own scroll-bar controls.
enum ScrollFlags { kScrollHorizontal = 1, kScrollVertical = 2 };
// Update flags of cWindow::UpdateMouse.
enum MouseUpdate { kMouseButtons = 1, kMousePressed = 2, kMouseReleased = 4, kMouseAll = 7 };

// Window kinds: a page of a property sheet answers for its sheet.
enum WindowKind { kWindowKindPlain = 0, kWindowKindPage = 2 };

// One accelerator table of a window; a target other than the window itself limits the table to
// the times that target has the keyboard focus.
struct cAcceleratorEntry {
  HACCEL hAccel = nullptr;
  HWND hTarget = nullptr;
};

class cWindow {
 public:
  cWindow();
  // Placed at a screen point when the window is created.
  cWindow(int x, int y);
  // Placed over a window or a control (centred on it with `centre`).
  cWindow(const cWindow* parent, int centre);
  cWindow(const cControl* parent, int centre);
  virtual ~cWindow();
  cWindow(const cWindow&) = delete;
  cWindow& operator=(const cWindow&) = delete;

  virtual void OnTick() {}
  virtual void OnCommand(WPARAM wParam, LPARAM lParam) {}
  virtual void OnMouseMove(WPARAM wParam, LPARAM lParam) {}
  virtual void OnLButtonDown(WPARAM wParam, LPARAM lParam) {}
  virtual void OnRButtonDown(WPARAM wParam, LPARAM lParam) {}
  virtual void OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {}
  virtual void OnRButtonDblClk(WPARAM wParam, LPARAM lParam) {}
  virtual void OnLButtonUp(WPARAM wParam, LPARAM lParam) {}
  virtual void OnRButtonUp(WPARAM wParam, LPARAM lParam) {}
  // Entered from the class's static procedure; a concrete class calls WndProc first.
  virtual LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) { return 0; }
  // The message mapping onto the operations above; 1 when the message was handled.
  virtual LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void RedrawList() {}
  virtual void OnPaint() {}

  void SetTemplate(WORD templateId, HWND parent, cModelessManager* manager);
  // Stores the layout and derives the size limits and the client rectangle. The scroll flags
  // (kScrollHorizontal, kScrollVertical) are the window's own scroll-bar controls.
  void SetLayout(int clientWidth, int clientHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
                 DWORD style, int menu, int toolbarRows, int statusBarKind, int layoutValue, int scrollFlags);
  // Frame sizes, window size and drawing area from the style and the layout.
  void CalcFrameSizes();
  // Re-reads the style and the client rectangle of the window, then CalcFrameSizes.
  void UpdateLayout();
  void AddStyle(DWORD bits);
  void RemoveStyle(DWORD bits);
  void SetClientSize(int width, int height);
  void GetClientRect(RECT* rect) const;
  void GetWindowPos(int* x, int* y) const;
  void MoveTo(int x, int y);
  // The initial placement of a dialog: over its owner window or control (centred with the
  // centre flag), else at the initial position, kept inside the desktop work area.
  void PlaceWindow();
  void CenterOnDesktop();
  void GetMinMaxInfo(MINMAXINFO* info) const;
  // Reads the cursor and the buttons. With `anywhere` 0 (as the message mapping passes) the
  // state changes only while the cursor is over the drawing area; then the result is 0. The
  // presses and releases come from the thread's button history, read from where this window
  // last read it: whatever other windows read in between, each update reports those made since
  // the last one that asked for them, and a release made outside the program ends the press.
  int UpdateMouse(int anywhere, int updateFlags);
  void ClearCommandGuard() { m_bCommandGuard = 0; }
  // ShowWindow SW_SHOW (1) or SW_HIDE (0).
  void Show(int show);
  // Clears (1) or sets (0) WS_DISABLED in the style bits; EnableWindow is not called.
  void Enable(int enable);

  // Toolbar buttons on m_hToolbar: images of the common controls' small colour set, or of a
  // strip file of 16 x 15 images (a strip that cannot be loaded adds nothing). Every button
  // gets its tooltip; one tooltip window serves all the buttons of the toolbar.
  void AddToolButtons(const TOOLBUTTON* buttons, int count);
  void AddToolButtonsFromFile(const TOOLBUTTON* buttons, int count, const char* bitmapPath);
  // A tooltip over a button of the toolbar (-1: the last one).
  void AddToolTip(const TOOLBUTTON* button, int index);

  // Checks (1) or unchecks (0) an item of the window's menu.
  void SetMenuCheck(UINT commandId, int checked);

  // Loads the accelerator table from the program's resources and appends it with its target;
  // returns the new number of entries.
  int AddAccelerator(HWND target, WORD accelId);
  // True while this window is the one the user works in: the active window, or for a page the
  // current page of its sheet.
  int IsActiveForInput() const;
  // 1 once for each right-button click (press and release both in this window or its children)
  // that the updates read since the last call, while the left button is up and this window is
  // the active one (a page: the current page of its sheet). The first call after the window
  // appeared only arms it, so a release that belongs to a press made before never counts. Every
  // call takes the click, so a window that asks at each tick saves none up for later.
  int IsRightClick();
  // The popup menu at the last mouse position, tracking the right button, owned by this window.
  void PopupMenu(HMENU menu);

  int ClientWidth() const { return m_ClientRect.right - m_ClientRect.left; }
  int ClientHeight() const { return m_ClientRect.bottom - m_ClientRect.top; }
  int ToolbarOffset() const { return m_nToolbarRows * g_nToolbarRowHeight; }

  // No initial position (the default of m_nInitX and m_nInitY).
  static constexpr int kNoPosition = -1000;

  LPARAM m_lUserValue = 0;
  HWND m_hWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  WORD m_wTemplateId = 0;
  HWND m_hParent = nullptr;
  WNDPROC m_lpStaticProc = nullptr;
  cModelessManager* m_lpManager = nullptr;
  cDibHolder m_Dib;
  cDibHolder m_Dib2;
  int m_nX = 0;
  int m_nY = 0;
  int m_nDrawX = 0;
  int m_nDrawY = 0;
  int m_nDrawWidth = 0;
  int m_nDrawHeight = 0;
  cMouseState m_Mouse;
  int m_nCursorScreenX = 0;
  int m_nCursorScreenY = 0;
  RECT m_ClientRect = {0, 0, 0, 0};
  // The client size the layout asked for (scroll bars, status bar and toolbar rows included);
  // a width of 0 in the layout call leaves a dialog at the size of its template.
  int m_bLayoutClientSize = 0;
  SIZE m_LayoutClientSize = {0, 0};
  SIZE m_MinTrack = {0, 0};
  SIZE m_MaxTrack = {0, 0};
  int m_nWindowWidth = 0;
  int m_nWindowHeight = 0;
  DWORD m_dwStyle = 0;
  int m_bMenu = 0;
  int m_nToolbarRows = 0;
  int m_nStatusBarKind = kNoStatusBar;
  int m_nLayoutValue = 0;
  int m_nScrollFlags = 0;
  HWND m_hToolbar = nullptr;
  HWND m_hStatusBar = nullptr;
  int m_nFrameLeft = 0;
  int m_nFrameRight = 0;
  int m_nFrameTop = 0;
  int m_nFrameBottom = 0;
  std::list<HWND> m_List;
  int m_bInitialised = 0;
  int m_bCommandGuard = 0;
  std::string m_strTraceName;
  int m_bTrace = 0;
  int m_nInitX = kNoPosition;
  int m_nInitY = kNoPosition;
  HWND m_hPlaceOwnerCtrl = nullptr;
  HWND m_hPlaceOwnerWnd = nullptr;
  int m_bPlaceCentre = 0;
  int m_nWindowKind = kWindowKindPlain;
  HWND m_hOwnerSheet = nullptr;  // pages: the sheet's window
  int m_bRightClickArmed = 0;
  cButtonReader m_ButtonReader;
  std::vector<cAcceleratorEntry> m_vAccelerators;
};

// Top-level windows made with CreateWindowEx (the game's main window, the editor's hidden
// application window).
class cTopWindow : public cWindow {
 public:
  // SetTemplate; the derived class then stores its static procedure.
  void Init(WORD templateId, HWND parent, cModelessManager* manager);
  LRESULT WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual LRESULT OnCreate(WPARAM wParam, LPARAM lParam) { return 0; }
  // CreateWindowEx with the layout's style, the current position and the window size.
  HWND CreateTopWindow(const char* className, const char* title, DWORD exStyle = 0);
};

// The position at which a window of `width` x `height` at (x, y) lies inside `work` (its top-left
// corner at the area's when it is larger than the area).
POINT FitIntoArea(const RECT& work, int x, int y, int width, int height);
// Moves a top-level window whose rectangle reaches beyond the work area of its monitor inside it
// (size unchanged); a window already inside stays where it is. 1 when it moved.
int KeepInWorkArea(HWND window);
// Gives the activation to the top-level window that holds `window` (the opener of a window that
// is closing), explicitly: the system's own choice when the active window goes may fall on any
// other window of the program, or on none while the opener is still hidden or disabled. Nothing
// for a window that is gone or hidden; 1 when it is the active window afterwards.
int ActivateTopWindow(HWND window);

// The name of a window message for the trace; an unlisted number gives its decimal text.
const char* GetMessageName(UINT message);
