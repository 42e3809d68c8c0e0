#include "foundation/Dialog.h"

#include "foundation/CheckedAt.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/ReportLog.h"

namespace {
int s_nHScrollBarId = 0;
int s_nVScrollBarId = 0;

// What a notification of a control calls.
enum class NotifyCall { None, Change, KillFocus };

NotifyCall NotifyCallOf(int type, int code) {
  switch (type) {
    case kCtrlValueEdit:
    case kCtrlTextEdit:
      if (code == EN_UPDATE) return NotifyCall::Change;
      if (code == EN_KILLFOCUS) return NotifyCall::KillFocus;
      return NotifyCall::None;
    case kCtrlComboBox:
      return code == CBN_SELCHANGE ? NotifyCall::Change : NotifyCall::None;
    case kCtrlListBox:
      if (code == LBN_SELCHANGE) return NotifyCall::Change;
      if (code == LBN_KILLFOCUS) return NotifyCall::KillFocus;
      return NotifyCall::None;
    default:
      return NotifyCall::None;
  }
}

// Posted by a top-level dialog to itself when it is shown: TakeKeys, after the showing is done.
constexpr UINT kTakeKeysMessage = WM_APP + 0x3C2;

// The scroll message and code that a navigation key posts to its dialog.
struct NavScroll {
  WPARAM key;
  UINT message;
  int code;
};
constexpr NavScroll kNavScrolls[] = {
    {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_HOME, WM_HSCROLL, SB_PAGEUP},
    {VK_END, WM_HSCROLL, SB_PAGEDOWN}, {VK_UP, WM_VSCROLL, SB_LINEUP},     {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    {VK_LEFT, WM_HSCROLL, SB_LINEUP},  {VK_RIGHT, WM_HSCROLL, SB_LINEDOWN},
};
}  // namespace

void SetScrollBarIds(int horizontalId, int verticalId) {
  s_nHScrollBarId = horizontalId;
  s_nVScrollBarId = verticalId;
}
int GetHScrollBarId() { return s_nHScrollBarId; }
int GetVScrollBarId() { return s_nVScrollBarId; }

cDialog::~cDialog() {
  // A modeless dialog listed itself in the registry when its window initialised.
  if (m_lpManager) m_lpManager->RemoveDialog(this);
  // The window may outlive the object: nothing may lead from it to this object any more.
  if (m_hWnd && IsWindow(m_hWnd)) {
    if (GetPropA(m_hWnd, kHookProperty) == &m_Hook) RemovePropA(m_hWnd, kHookProperty);
    if (GetPropA(m_hWnd, kDialogProperty) == this) {
      if (m_lpPrevProc) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpPrevProc));
      RemovePropA(m_hWnd, kDialogProperty);
    }
  }
}

void cDialog::Init(WORD templateId, cWindow* opener, LPARAM userValue, cModelessManager* manager) {
  m_lUserValue = userValue;
  m_bInitialised = 0;
  m_bModeless = 0;
  m_nModalFlags = 0;
  SetParentInfo(templateId, opener, manager);
}

void cDialog::SetParentInfo(WORD templateId, cWindow* opener, cModelessManager* manager) {
  m_lpParentClass = opener;
  m_lpPrevProc = nullptr;
  SetTemplate(templateId, opener ? opener->m_hWnd : nullptr, manager);
}

int cDialog::DoModal(int flags) {
  if (m_hWnd && IsWindow(m_hWnd)) return 0;
  End(0);
  m_bModeless = 0;
  m_nModalFlags = flags;
  m_bHeldActivation = 0;
  if (m_lpManager) {
    if (flags & kModalHideOthers) m_lpManager->ShowAll(0);
    if (flags & kModalDisableOthers) m_lpManager->EnableAll(0);
  }
  const INT_PTR shown = DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplateId), m_hParent,
                                        reinterpret_cast<DLGPROC>(m_lpStaticProc), 0);
  if (shown == -1) ReportLog("DialogBoxParam失敗 : %u ( %lu )", m_wTemplateId, GetLastError());
  m_hWnd = nullptr;
  RestoreOthers();
  // The system hands the activation to the owner while the others may still be disabled or
  // hidden; they are back now.
  ActivateOpener();
  return m_nResult;
}

void cDialog::ActivateOpener() {
  if (!m_bHeldActivation) return;
  m_bHeldActivation = 0;
  ActivateTopWindow(m_hParent);
}

void cDialog::RestoreOthers() {
  if (!m_lpManager) return;
  if (m_nModalFlags & kModalHideOthers) m_lpManager->ShowAll(1);
  if (m_nModalFlags & kModalDisableOthers) m_lpManager->EnableAll(1);
}

void cDialog::End(int result) {
  m_nResult = result;
  m_CtrlList.clear();
  if (!m_hWnd) return;
  if (m_bModeless) {
    // The windows this one disabled are enabled before it goes, so that its owner takes the
    // activation back: enabled only at WM_DESTROY, they would find it gone elsewhere and the
    // owner's keys would go nowhere until it was clicked.
    RestoreOthers();
    DestroyWindow(m_hWnd);
  } else {
    EndDialog(m_hWnd, result);
  }
}

// The control list may be emptied by a control's own handler (End): every walk re-checks the size.
void cDialog::DataToCtrls() {
  for (size_t i = 0; i < m_CtrlList.size(); ++i) m_CtrlList[i]->DataToCtrl();
}

void cDialog::CtrlsToData() {
  for (size_t i = 0; i < m_CtrlList.size(); ++i) m_CtrlList[i]->CtrlToData();
}

void cDialog::RedrawList() {
  for (size_t i = 0; i < m_CtrlList.size(); ++i)
    if (m_CtrlList[i]->m_nType == kCtrlListBox) m_CtrlList[i]->Redraw();
}

cControl* cDialog::CtrlAt(int index) { return CheckedAtPost(m_CtrlList, index); }

void cDialog::AddCtrl(cControl* control) {
  if (control) m_CtrlList.push_back(control);
}

void cDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  m_CtrlList.clear();
  if (m_bModeless && m_lpManager) m_lpManager->AddDialog(this);
  if (m_hWnd && !GetPropA(m_hWnd, kDialogProperty)) {
    SetPropA(m_hWnd, kDialogProperty, this);
    m_lpPrevProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DlgSubclassProc)));
  }
  UpdateLayout();
  if (m_bLayoutClientSize) SetClientSize(m_LayoutClientSize.cx, m_LayoutClientSize.cy);
  // The dialog's own scroll bars start with an empty range at position 0.
  const struct {
    int flag;
    cScrollCtrl& bar;
    int id;
    int kind;
  } ownBars[] = {{kScrollHorizontal, m_HScroll, s_nHScrollBarId, SB_HORZ},
                 {kScrollVertical, m_VScroll, s_nVScrollBarId, SB_VERT}};
  for (const auto& own : ownBars) {
    if (!(m_nScrollFlags & own.flag)) continue;
    cScrollDesc desc;
    desc.id = own.id;
    desc.nBar = own.kind;
    own.bar.Attach(this, desc);
    AddCtrl(&own.bar);
  }
  PlaceScrollBars();
  for (const auto& own : ownBars)
    if (m_nScrollFlags & own.flag) own.bar.SetPos(0);
  PlaceWindow();
  if (!m_Hook.Install(m_hWnd, m_bModeless)) ErrorBoxF("KeyboardHookに失敗!");
  UpdateMouse(0, kMouseAll);
  m_PrevMouse = m_Mouse;
}

void cDialog::TakeKeys() {
  if (!m_hWnd || !IsWindowVisible(m_hWnd) || GetActiveWindow() != m_hWnd) return;
  const HWND focus = GetFocus();
  const HWND target = focus && IsChild(m_hWnd, focus) ? focus : GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
  if (!target) return;
  // A window made active before it was shown (a dialog is) may never have asked the system for
  // the keys while it could be given them (a window hidden just before had them): the focus moves
  // away and back, and the move asks again.
  m_bTakingKeys = 1;
  SetFocus(m_hWnd);
  if (GetFocus() != target) SetFocus(target);
  m_bTakingKeys = 0;
  if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(target, EM_SETSEL, 0, -1);
}

void cDialog::PlaceScrollBars() {
  if ((m_nScrollFlags & kScrollHorizontal) && m_HScroll.m_hWnd)
    MoveWindow(m_HScroll.m_hWnd, m_nDrawX, m_nDrawY + m_nDrawHeight, m_nDrawWidth, GetSystemMetrics(SM_CYHSCROLL),
               TRUE);
  if ((m_nScrollFlags & kScrollVertical) && m_VScroll.m_hWnd)
    MoveWindow(m_VScroll.m_hWnd, m_nDrawX + m_nDrawWidth, m_nDrawY, GetSystemMetrics(SM_CXVSCROLL), m_nDrawHeight,
               TRUE);
}

void cDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  for (size_t i = 0; i < m_CtrlList.size(); ++i) {
    cControl* control = m_CtrlList[i];
    if (control->m_wId != id) continue;
    const NotifyCall call = NotifyCallOf(control->m_nType, code);
    if (call == NotifyCall::None) continue;
    if (call == NotifyCall::Change)
      control->OnChange();
    else if (!m_bTakingKeys)
      control->OnKillFocus();
    break;
  }
  for (size_t i = 0; i < m_CtrlList.size(); ++i) {
    cControl* control = m_CtrlList[i];
    if (control->m_nType != kCtrlListBox) continue;
    if (control->m_hWnd) SendMessageA(control->m_hWnd, WM_SETREDRAW, FALSE, 0);
    control->OnRedrawOff();
  }
}

void cDialog::HandleOwnScroll(HWND bar, int code) {
  // A disabled bar stays where it is, also for the navigation keys.
  if (!IsWindowEnabled(bar)) return;
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(bar, SB_CTL, &info)) return;
  int pos = info.nPos;
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK: pos = info.nTrackPos; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = info.nMax; break;
    default: break;
  }
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_POS;
  set.nPos = pos;
  SetScrollInfo(bar, SB_CTL, &set, TRUE);
  // The bar keeps the position inside its range: repaint only when it really moved.
  SCROLLINFO now = {};
  now.cbSize = sizeof now;
  now.fMask = SIF_POS;
  GetScrollInfo(bar, SB_CTL, &now);
  if (now.nPos != info.nPos) OnPaint();
}

void cDialog::ForgetWindow(HWND hWnd) {
  if (GetPropA(hWnd, kHookProperty) == &m_Hook) RemovePropA(hWnd, kHookProperty);
}

LRESULT cDialog::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = cWindow::WndProc(hWnd, message, wParam, lParam);
  if (m_bInitialised && m_hDrawingCtrl) {
    HWND focus = GetFocus();
    if (focus && (focus == m_HScroll.m_hWnd || focus == m_VScroll.m_hWnd)) SetFocus(m_hDrawingCtrl);
  }
  switch (message) {
    case WM_ACTIVATE:
      // Closing, the window is hidden before it loses the activation.
      if (LOWORD(wParam) != WA_INACTIVE)
        m_bHeldActivation = 1;
      else if (IsWindowVisible(hWnd))
        m_bHeldActivation = 0;
      break;
    case WM_DESTROY:
      RestoreOthers();
      ForgetWindow(hWnd);
      // A modeless dialog leaves the manager with its window: the object may go away next.
      if (m_lpManager) m_lpManager->RemoveDialog(this);
      break;
    case WM_SIZE:
      PlaceScrollBars();
      break;
    case WM_NOTIFY:
      for (size_t i = 0; i < m_CtrlList.size(); ++i)
        if (m_CtrlList[i]->OnNotify(wParam, lParam)) break;
      break;
    case WM_KEYDOWN: {
      for (const NavScroll& nav : kNavScrolls) {
        if (nav.key != wParam) continue;
        const cScrollCtrl& bar = nav.message == WM_VSCROLL ? m_VScroll : m_HScroll;
        PostMessageA(hWnd, nav.message, MAKEWPARAM(nav.code, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
        break;
      }
      if (!m_bModeless)
        for (size_t i = 0; i < m_CtrlList.size(); ++i) m_CtrlList[i]->OnKeyDown(wParam, lParam, cHook::IsCtrlHeld());
      break;
    }
    case WM_INITDIALOG:
      OnInitDialog(wParam, lParam);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      HWND bar = reinterpret_cast<HWND>(lParam);
      if (bar && (bar == m_HScroll.m_hWnd || bar == m_VScroll.m_hWnd)) HandleOwnScroll(bar, LOWORD(wParam));
      for (size_t i = 0; i < m_CtrlList.size(); ++i)
        if (m_CtrlList[i]->OnScroll(wParam, lParam)) break;
      break;
    }
    case kHookKeyMessage:
      SendMessageA(hWnd, WM_KEYDOWN, wParam, lParam);
      break;
    case WM_SHOWWINDOW:
      if (wParam && !(GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) PostMessageA(hWnd, kTakeKeysMessage, 0, 0);
      break;
    case kTakeKeysMessage:
      TakeKeys();
      break;
    default:
      break;
  }
  return result;
}

LRESULT CALLBACK DlgSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<cDialog*>(GetPropA(hWnd, kDialogProperty));
  WNDPROC previous = self ? self->m_lpPrevProc : nullptr;
  if (!previous) return DefDlgProcA(hWnd, message, wParam, lParam);
  if (message != WM_NCDESTROY) return CallWindowProcA(previous, hWnd, message, wParam, lParam);
  SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  RemovePropA(hWnd, kDialogProperty);
  // A modeless window's last message, after its own and its closing handlers' WM_DESTROY (which
  // show and enable the windows it kept hidden or disabled): its opener takes the activation.
  // A modal one's opener takes it when DoModal has undone the modal flags; a page's sheet
  // answers for its pages.
  const bool activate = self->m_bModeless && self->m_nWindowKind != kWindowKindPage;
  const HWND opener = activate && self->m_bHeldActivation ? self->m_hParent : nullptr;
  if (activate) self->m_bHeldActivation = 0;
  const LRESULT result = CallWindowProcA(previous, hWnd, message, wParam, lParam);
  if (opener) ActivateTopWindow(opener);
  return result;
}

// ---------------------------------------------------------------------------------------------
// The editor's additions: modeless creation, refresh, change detection and auto-scroll.

int g_anAutoScrollCount[4] = {};

cDialog::cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager) {
  Init(templateId, parent, 0, manager);
  m_bModeless = modeless;
}

cDialog::cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, int x, int y)
    : cWindow(x, y) {
  Init(templateId, parent, 0, manager);
  m_bModeless = modeless;
}

cDialog::cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, const cWindow* placeOver,
                 int centre)
    : cWindow(placeOver, centre) {
  Init(templateId, parent, 0, manager);
  m_bModeless = modeless;
}

cDialog::cDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, const cControl* placeOver,
                 int centre)
    : cWindow(placeOver, centre) {
  Init(templateId, parent, 0, manager);
  m_bModeless = modeless;
}

void cDialog::CreateModeless(int hideFlags, int show) {
  End(0);
  if (m_hWnd) return;
  m_bModeless = 1;
  m_nModalFlags = hideFlags;
  m_bHeldActivation = 0;
  if (m_lpManager) {
    if (hideFlags & kModalHideOthers) m_lpManager->ShowAll(0);
    if (hideFlags & kModalDisableOthers) m_lpManager->EnableAll(0);
  }
  HWND created = CreateDialogParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplateId), m_hParent,
                                    reinterpret_cast<DLGPROC>(m_lpStaticProc), 0);
  if (!created) {
    ReportLog("CreateDialogParam失敗 : %u ( %lu )", m_wTemplateId, GetLastError());
    RestoreOthers();
    NoResourceClose();
    return;
  }
  if (!m_hWnd) m_hWnd = created;
  Show(show);
}

void cDialog::RefreshCtrls(int) { DataToCtrls(); }

void cDialog::RefreshCtrlsExcept(int, const cControl* changed) {
  for (size_t i = 0; i < m_CtrlList.size(); ++i)
    if (!changed || m_CtrlList[i]->m_wId != changed->m_wId) m_CtrlList[i]->DataToCtrl();
}

int cDialog::IsCtrlChange(WPARAM wParam) const {
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  for (const cControl* control : m_CtrlList) {
    if (control->m_wId != id) continue;
    switch (control->m_nType) {
      case kCtrlButton:
        if (code == BN_CLICKED) return id;
        break;
      case kCtrlValueEdit:
      case kCtrlTextEdit:
        if (code == EN_UPDATE) return id;
        break;
      case kCtrlCheckBox:
        return id;
      case kCtrlComboBox:
        if (code == CBN_SELCHANGE) return id;
        break;
      default:
        break;
    }
  }
  return 0;
}

int cDialog::DropHookKey(WPARAM key) { return DropPosted(kHookKeyMessage, key); }

int cDialog::DropKeyDownCopy(WPARAM key) { return DropPosted(WM_KEYDOWN, key); }

int cDialog::DropPosted(UINT message, WPARAM key) {
  if (!m_hWnd) return 0;
  // The messages of this window in their order; all but the first copy of the key go back into
  // the queue in that order.
  std::vector<MSG> kept;
  int dropped = 0;
  MSG msg;
  while (PeekMessageA(&msg, m_hWnd, message, message, PM_REMOVE)) {
    if (!dropped && msg.wParam == key)
      dropped = 1;
    else
      kept.push_back(msg);
  }
  for (const MSG& m : kept) PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
  return dropped;
}

void cDialog::AutoScroll(int* scrollX, int* scrollY) {
  constexpr int kFarOut = 32;
  constexpr int kSlowFrames = 8;
  const int x = m_Mouse.x, y = m_Mouse.y;
  const struct {
    bool outside;
    int distance;
    cScrollCtrl& bar;
    int step;
    int* position;
  } sides[] = {
      {x < 0, -x, m_HScroll, -1, scrollX},
      {x >= ClientWidth(), x - ClientWidth() + 1, m_HScroll, 1, scrollX},
      {y < 0, -y, m_VScroll, -1, scrollY},
      {y >= ClientHeight(), y - ClientHeight() + 1, m_VScroll, 1, scrollY},
  };
  for (int side = 0; side < 4; ++side) {
    if (!sides[side].outside) continue;
    int& count = g_anAutoScrollCount[side];
    ++count;
    if (sides[side].distance <= kFarOut && count < kSlowFrames) continue;
    const int position = sides[side].bar.Scroll(sides[side].step);
    if (sides[side].position) *sides[side].position = position;
    count = 0;
  }
}
