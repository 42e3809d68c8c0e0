/*
 * Shows the world map's chips as a scrolling grid five cells wide, where a click selects one as
 * the editing pattern. Window messages enter through StaticProc, which finds the object by the
 * global pointer and hands them to OnMessage. Resizing, scrolling and clicking update the layout,
 * top row or selection there, and OnPaint then rebuilds the off-screen bitmap and copies it to the
 * view. The selection lives in g_WorldMapEditState, the window's place in g_EditConfig.
 */
#include "editor/stage/MapChipPalette.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "editor/framework/EditorBitmaps.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/WorldMapEditState.h"
#include "foundation/Text.h"
#include "model/WorldMap.h"
#include "resources/WorldMapIds.h"

cMapChipPalette* g_pMapChipPalette = nullptr;

namespace {
constexpr int kCell = 32;
constexpr int kColumns = 5;
constexpr int kWidth = kColumns * kCell;  // 160
constexpr int kMaxRows = 2;
}  // namespace

cMapChipPalette::cMapChipPalette(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager) {
  g_pMapChipPalette = this;
  m_lpStaticProc = reinterpret_cast<WNDPROC>(&cMapChipPalette::StaticProc);
  const cEdWindowPos& pos = g_EditConfig.m_Pos[kPosMapChipPalette];
  int height = kMaxRows * kCell;
  if (pos.m_bValid) {
    m_nInitX = pos.m_nX;
    m_nInitY = pos.m_nY;
    // A saved height is held to one or two rows: 100 becomes 64 and 10 becomes 32.
    height = std::clamp(pos.m_nHeight, kCell, kMaxRows * kCell);
  } else if (parent && parent->m_hWnd) {
    RECT r = {};
    GetWindowRect(parent->m_hWnd, &r);
    m_nInitX = r.right;
    m_nInitY = r.top + 10;
  }
  SetLayout(kWidth, height, kWidth, kCell, kWidth, kMaxRows * kCell, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
            0, 0, kStatusBarInArea, 0, kScrollVertical);
  // Sized for both rows whatever the window's height, so resizing needs no new bitmap.
  m_Bitmap.Create(kWidth, kMaxRows * kCell, 32, 0);
}

cMapChipPalette::~cMapChipPalette() {
  // Destroyed while the global still points here, so that WM_DESTROY reaches OnMessage and the
  // position is saved; with the pointer cleared first, StaticProc would drop the message.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  if (g_pMapChipPalette == this) g_pMapChipPalette = nullptr;
}

INT_PTR CALLBACK cMapChipPalette::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pMapChipPalette) return FALSE;
  return g_pMapChipPalette->OnMessage(hWnd, message, wParam, lParam);
}

void cMapChipPalette::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  m_hStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, "", m_hWnd, IDC_WM_STATUSBAR);
  m_bInitialised = 1;
  Relayout();
}

void cMapChipPalette::Relayout() {
  if (!m_hWnd) return;
  UpdateLayout();
  if (HWND view = GetDlgItem(m_hWnd, IDC_WM_VIEW)) MoveWindow(view, 0, m_nDrawY, m_nDrawWidth, m_nDrawHeight, TRUE);
  // Rounds up to whole rows: 12 chips give (12 + 4) / 5 = 3 rows, so the range ends at 2. An empty
  // list gives 0 rows, and max keeps the end from becoming -1.
  const int rows = (static_cast<int>(g_WorldMap.m_vChips.size()) + kColumns - 1) / kColumns;
  m_VScroll.SetRange(0, std::max(0, rows - 1), m_nDrawHeight / kCell);
  m_nTopRow = m_VScroll.GetPos();
}

void cMapChipPalette::SelectAt(int x, int y) {
  // Division truncates towards zero, so without this test a point at -5 would count as cell 0.
  if (x < 0 || y < 0) return;
  // With top row 1, a click at (70, 40) gives (1 + 1) * 5 + 2 = 12.
  const int kind = (m_nTopRow + y / kCell) * kColumns + x / kCell;
  g_WorldMapEditState.m_nPaletteIndex = kind;
  g_WorldMapEditState.SetSinglePattern(kind);
}

void cMapChipPalette::OnPaint() {
  if (!m_bInitialised || !m_hWnd || !m_Bitmap.m_hDC) return;
  const RGBQUAD& back = g_GdiPalette[53];
  m_Bitmap.Clear(RGB(back.rgbRed, back.rgbGreen, back.rgbBlue));
  const cDibBitmap& chips = g_EditorBitmaps.m_Bitmap[kBmpWorldMapChip];
  const int count = static_cast<int>(g_WorldMap.m_vChips.size());
  for (int r = 0; r < kMaxRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int kind = (m_nTopRow + r) * kColumns + c;
      // Leaves the column loop only; later rows stop at their first cell, and unused cells keep
      // the background.
      if (kind >= count) break;
      const int g = g_WorldMap.m_vChips[static_cast<size_t>(kind)].m_nGraphic;
      // The chip sheet is also read as five cells wide: graphic 7 is copied from (64, 32).
      m_Bitmap.Blt(c * kCell, r * kCell, kCell, kCell, &chips, g % 5 * kCell, g / 5 * kCell, 0);
    }
  const int index = g_WorldMapEditState.m_nPaletteIndex;
  if (index != -1) {
    m_Bitmap.SetPen(PS_SOLID, 2, RGB(127, 0, 255));
    // The row is relative to the top row, so a chip scrolled off above gets a negative y.
    m_Bitmap.FrameRect(index % kColumns * kCell, (index / kColumns - m_nTopRow) * kCell, kCell, kCell);
  }
  if (HWND view = GetDlgItem(m_hWnd, IDC_WM_VIEW)) {
    if (HDC dc = GetDC(view)) {
      BitBlt(dc, 0, 0, m_nDrawWidth, m_nDrawHeight, m_Bitmap.m_hDC, 0, 0, SRCCOPY);
      ReleaseDC(view, dc);
    }
  }
  // Stays empty when the index is outside the chip list, which clears the status text.
  std::string text;
  if (index >= 0 && index < count)
    FormatString(text, "%d : %s", index, g_WorldMap.m_vChips[static_cast<size_t>(index)].m_strName.c_str());
  if (m_hStatusBar) SendMessageA(m_hStatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT cMapChipPalette::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  // Cases that break end in a repaint; those that return skip it.
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_DESTROY: {
      RECT r = {};
      GetWindowRect(hWnd, &r);
      // Stores the drawing area's size rather than the window's; the constructor reads this height
      // back.
      g_EditConfig.m_Pos[kPosMapChipPalette].Set(r.left, r.top, m_nDrawWidth, m_nDrawHeight);
      SaveEditConfig();
      return TRUE;
    }
    case WM_SIZE:
      Relayout();
      break;
    case WM_VSCROLL:
      m_nTopRow = m_VScroll.GetPos();
      break;
    case WM_CLOSE:
      // The palette closes with the mode switch or with the world map window.
      return TRUE;
    case WM_LBUTTONDOWN:
      SelectAt(m_Mouse.x, m_Mouse.y);
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!item || item->CtlID != IDC_WM_VIEW) return result;
      BitBlt(item->hDC, 0, 0, item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top,
             m_Bitmap.m_hDC, 0, 0, SRCCOPY);
      return TRUE;
    }
    default:
      return result;
  }
  OnPaint();
  return TRUE;
}
