/*
 * Edits one background entry of the stage settings sheet's basic page. The constructor picks the
 * entry at the list's current row and binds the controls to its fields; OK writes the controls
 * back into that working copy, while Cancel and closing leave it alone. Between the two, the
 * enable states and the colour preview are taken from the controls, not from the entry.
 */
#include "editor/stage/StageBackDialog.h"

#include "editor/framework/DibBitmap.h"
#include "editor/framework/FileChoice.h"
#include "editor/framework/InputBox.h"
#include "editor/stage/StageBasicPage.h"
#include "editor/stage/StageSettingsSheet.h"
#include "foundation/CheckedAt.h"

cStageBackDialog* g_pStageBackDialog = nullptr;

namespace {

constexpr int kShowAtStart = 1182, kFront = 1181, kColourFill = 1250;
constexpr int kBitmapName = 1253, kBrowse = 1254;
constexpr int kColour = 1251, kColourSpin = 1252, kPreview = 1255;
constexpr int kSpeedX = 1256, kSpeedXSpin = 1257, kAutoX = 1258;
constexpr int kSpeedY = 1259, kSpeedYSpin = 1260, kAutoY = 1261;
constexpr int kOk = 1000, kCancel = 1001;
constexpr int kPreviewSize = 32;
constexpr int kPathBytes = 260;
// The filter is a Win32 list of description and pattern pairs separated by NULs and closed by an
// empty string, so the embedded NULs must stay.
const cFileChoice kBackBitmaps = {"bmp\\back\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp"};

// The entry the dialog edits: the basic page's working copy at the list's current row.
cEdStageBack* EditedBack() {
  // Stands in when there is no sheet, page or valid row, so the constructor can bind without a
  // null check. It is static, so values stored in it remain for the next such case.
  static cEdStageBack s_Unset;
  cStageBasicPage* page = g_pStageSettingsSheet ? g_pStageSettingsSheet->m_lpBasic : nullptr;
  if (!page) return &s_Unset;
  const int index = page->m_Backs.m_Ctrl.GetDataIndex();
  if (index < 0 || index >= static_cast<int>(page->m_vBackWork.size())) return &s_Unset;
  // The dialog keeps this address for its whole life, so the entries must not be moved or removed
  // while it is open.
  return &CheckedAt(page->m_vBackWork, index);
}

}  // namespace

cStageBackDialog::cStageBackDialog(WORD templateId, cWindow* parent, cModelessManager* manager, cControl* anchor,
                                   int centre)
    : cDialog(templateId, parent, 0, manager, anchor, centre), m_lpBack(EditedBack()) {
  g_pStageBackDialog = this;
  cInstanceProc<cStageBackDialog>::Bind(this);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  cEdStageBack& back = *m_lpBack;
  // UpdateEnables addresses these checks by position: 1 is the colour fill, 3 and 4 are the
  // automatic scrolling. Keep the order when adding one.
  AddCtrlGroup(m_Checks, InitCheckDesc<int32_t>(kShowAtStart, &back.m_bShowAtStart));
  AddCtrlGroup(m_Checks, InitCheckDesc<int32_t>(kColourFill, &back.m_bColourFill));
  AddCtrlGroup(m_Checks, InitCheckDesc<int32_t>(kFront, &back.m_bFront));
  AddCtrlGroup(m_Checks, InitCheckDesc<int32_t>(kAutoX, &back.m_bAutoScrollX));
  AddCtrlGroup(m_Checks, InitCheckDesc<int32_t>(kAutoY, &back.m_bAutoScrollY));
  m_Bitmap.m_Desc = InitEditStrDesc(kBitmapName, &back.m_strBitmap, kPathBytes, 0);
  m_Browse.m_Desc = InitButtonDesc(kBrowse);
  m_Colour.m_Desc = InitEditValDesc<int32_t>(kColour, &back.m_nColour, 16, 207, kColourSpin, 1);
  AddCtrlGroup(m_Speeds, InitEditValDesc<double>(kSpeedX, &back.m_dSpeedX, -640.0, 640.0, kSpeedXSpin, 0.01));
  AddCtrlGroup(m_Speeds, InitEditValDesc<double>(kSpeedY, &back.m_dSpeedY, -480.0, 480.0, kSpeedYSpin, 0.01));
  m_Preview.m_Desc = InitPictureDesc(kPreview, kPreviewSize, kPreviewSize);
}

cStageBackDialog::~cStageBackDialog() {
  cInstanceProc<cStageBackDialog>::Unbind(this);
  // Cleared only if it still names this dialog, so a newer instance keeps its registration.
  if (g_pStageBackDialog == this) g_pStageBackDialog = nullptr;
}

void cStageBackDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // Held at 0 until the controls are attached and filled, which keeps OnPaint and UpdateEnables
  // from running on messages sent meanwhile.
  m_bInitialised = 0;
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Colour);
  AttachCtrls(this, m_Speeds);
  AttachListCtrl(this, m_Bitmap);
  AttachCtrls(this, m_Checks);
  AttachListCtrl(this, m_Browse);
  m_Preview.m_Ctrl.Attach(this, m_Preview.m_Desc);
  DataToCtrls();
  // Has to follow DataToCtrls, because it reads the colour fill check from the control.
  UpdateEnables();
  m_bInitialised = 1;
}

// Colour fill and bitmap exclude each other: with the fill checked only the colour edit is
// enabled, otherwise the bitmap name, browse button, speeds and automatic scrolling are.
void cStageBackDialog::UpdateEnables() {
  const int colour = m_Checks[1].m_Ctrl.GetCheck() == BST_CHECKED ? 1 : 0;
  m_Colour.m_Ctrl.Enable(colour);
  m_Bitmap.m_Ctrl.Enable(!colour);
  m_Browse.m_Ctrl.Enable(!colour);
  for (auto& speed : m_Speeds) speed.m_Ctrl.Enable(!colour);
  m_Checks[3].m_Ctrl.Enable(!colour);
  m_Checks[4].m_Ctrl.Enable(!colour);
}

// Shown in the name box only: OK stores it with the other controls, Cancel drops it.
void cStageBackDialog::Browse() { ChooseFileIntoBox(m_hWnd, kBackBitmaps, m_Bitmap.m_Ctrl); }

void cStageBackDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!AlwaysTrue(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // IDOK is accepted beside the button's own id because the dialog manager sends it for the Enter
  // key; IDCANCEL below does the same for Escape.
  if ((id == kOk || id == IDOK) && code == BN_CLICKED) {
    // Store before End, while the controls can still be read.
    CtrlsToData();
    End(1);
    return;
  }
  if ((id == kCancel || id == IDCANCEL) && code == BN_CLICKED) {
    End(0);
    return;
  }
  if (id == kBrowse && code == BN_CLICKED) Browse();
  if (m_bInitialised && IsCtrlChange(wParam)) UpdateEnables();
}

LRESULT cStageBackDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  // The preview is redrawn after nearly every message, so a newly typed colour shows without a
  // handler of its own. The destroy messages are left out because the window is going away.
  if (m_bInitialised && m_hWnd && message != WM_DESTROY && message != WM_NCDESTROY) OnPaint();
  return result;
}

void cStageBackDialog::OnPaint() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  const int n = m_Colour.m_Ctrl.ReadValue();
  // The mask keeps a half-typed or out-of-range number inside 0 to 255: 300 becomes 44.
  const RGBQUAD& c = g_GdiPalette[n & 0xff];
  picture.m_Bitmap.Clear(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
  picture.Present();
}
