/*
 * Shows which group numbers the stage's characters use, and passes shortcut commands and the space
 * key on to the stage editor. No group state is kept here: a paint marks the boxes afresh from
 * g_Stage. The position is read from the editor configuration on construction, checked against the
 * editor window when the dialog opens or shows, and written back on WM_DESTROY. Without a stage
 * editor window, placing and forwarding do nothing.
 */
#include "editor/pages/CharaGroupBar.h"

#include <array>
#include <new>
#include <string>

#include "editor/framework/EditingContext.h"
#include "editor/framework/InputBox.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/CharaGroups.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Window.h"
#include "model/Stage.h"
#include "resources/EditorIds.h"
#include "resources/PaletteToolsIds.h"

cCharaGroupBar* g_pCharaGroupBar = nullptr;

namespace {

// The stage editor's commands the bar passes on (accelerator table 105).
constexpr int kForwarded[] = {IDM_NEW_STAGE_KEY, IDM_OPEN_STAGE_KEY, IDM_SAVE_STAGE_KEY, IDM_TEST_PLAY_KEY,
                              IDM_REDO_KEY,      IDM_UNDO_KEY,       IDM_TEST_PLAY_GAME_KEY};

HWND StageEditor() { return g_EditingContext.StageEditorHandle(); }

RECT WorkArea() {
  // Starts as the whole screen, which remains the answer if the system call fails.
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

cCharaGroupBar::cCharaGroupBar(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  g_pCharaGroupBar = this;
  cInstanceProc<cCharaGroupBar>::Bind(this);
  SetLayout(0, 0, 0, 0, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kNoStatusBar, 0, 0);
  const cEdWindowPos& pos = g_EditConfig.m_Pos[kPosCharaGroupBar];
  if (pos.m_bValid) {
    // Only the position: the stored size is the inclusive rectangle's, which would grow the bar
    // by a pixel each time it came back.
    m_nInitX = pos.m_nX;
    m_nInitY = pos.m_nY;
  }
}

// Example with a work area from 0 and a bar 100 high: an editor at top 200 asks for the bar at
// 100, while one at top 40 would need -60 and so asks for it below.
void cCharaGroupBar::PlaceByEditor() {
  HWND editor = StageEditor();
  if (!editor || !m_hWnd) return;
  RECT e = {}, bar = {};
  GetWindowRect(editor, &e);
  GetWindowRect(m_hWnd, &bar);
  const int width = bar.right - bar.left, height = bar.bottom - bar.top;
  const RECT work = WorkArea();
  // Above the editor when the whole bar fits there, else below it: never over its title bar.
  const int y = e.top - height >= work.top ? e.top - height : e.bottom;
  const POINT p = FitIntoArea(work, e.left + 8, y, width, height);
  SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void cCharaGroupBar::KeepBesideEditor() {
  HWND editor = StageEditor();
  if (!editor || !m_hWnd) return;
  RECT e = {}, bar = {}, overlap = {}, inside = {};
  GetWindowRect(editor, &e);
  GetWindowRect(m_hWnd, &bar);
  const RECT work = WorkArea();
  // The intersection equals the bar only when no part of it lies outside the work area. Rectangles
  // that just share an edge do not intersect, so a bar set directly above or below the editor
  // stays.
  const bool visible = IntersectRect(&inside, &work, &bar) && EqualRect(&inside, &bar);
  if (visible && !IntersectRect(&overlap, &e, &bar)) return;
  PlaceByEditor();
}

cCharaGroupBar::~cCharaGroupBar() {
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  cInstanceProc<cCharaGroupBar>::Unbind(this);
  // A newer bar may have taken the pointer, so it is cleared only while it still names this one.
  if (g_pCharaGroupBar == this) g_pCharaGroupBar = nullptr;
}

void cCharaGroupBar::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  m_bInitialised = 0;
  cDialog::OnInitDialog(wParam, lParam);
  AddAccelerator(m_hWnd, IDA_STAGE_EDITOR);
  if (!g_EditConfig.m_Pos[kPosCharaGroupBar].m_bValid) PlaceByEditor();
  // Runs for a stored position too, since the editor may now stand over that place.
  KeepBesideEditor();
  for (int group = 0; group < kCharaGroups; ++group)
    SetDlgItemTextA(m_hWnd, CharaGroupBoxId(group), std::to_string(group).c_str());
  m_bInitialised = 1;
}

void cCharaGroupBar::OnPaint() {
  if (!m_hWnd) return;
  std::array<bool, kCharaGroups> used{};
  MarkUsedGroups(g_Stage.m_vChara, used);
  for (int group = 0; group < kCharaGroups; ++group)
    CheckDlgButton(m_hWnd, CharaGroupBoxId(group), used[static_cast<size_t>(group)] ? BST_CHECKED : BST_UNCHECKED);
}

// The base class gets the command first. SendMessageA waits until the editor has handled it, and
// the notification code goes out as 0, as from a menu.
void cCharaGroupBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!AlwaysTrue(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  HWND editor = StageEditor();
  if (!editor) return;
  for (int forwarded : kForwarded)
    if (id == forwarded) SendMessageA(editor, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

LRESULT cCharaGroupBar::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WndProc gets every message first; the switch then picks the result and adds the bar's own
  // steps.
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE)
        if (HWND editor = StageEditor()) SendMessageA(editor, WM_KEYDOWN, VK_SPACE, 0);
      return 1;
    case WM_CLOSE:
      // The stage editor's View menu shows and hides the bar.
      return TRUE;
    case WM_SHOWWINDOW:
      // The editor may have been moved over the bar while it was hidden.
      if (wParam) KeepBesideEditor();
      return result;
    case WM_PAINT:
      OnPaint();
      return result;
    case WM_DESTROY: {
      RECT r = {};
      GetWindowRect(hWnd, &r);
      // The window still exists during WM_DESTROY, so its rectangle can be read. A bar from 100 to
      // 300 is stored with width 201.
      g_EditConfig.m_Pos[kPosCharaGroupBar].Set(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
      SaveEditConfig();
      return 1;
    }
    default:
      return result;
  }
}

cWindow* MakeCharaGroupBar(cWindow& editor) {
  auto* bar = new (std::nothrow) cCharaGroupBar(IDD_CHARA_GROUP_BAR, &editor, 1, editor.m_lpManager);
  if (!bar) {
    OutOfMemoryClose();
    return nullptr;
  }
  bar->CreateModeless(0, 0);
  return bar;
}
