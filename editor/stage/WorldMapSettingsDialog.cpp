/*
 * Edits copies of the world map's size, start position and background in a modal dialog and writes
 * them to g_WorldMap when OK is accepted. The constructor takes the copies and binds each to its
 * control, OnInitDialog fills the controls, and Apply reads them back, checks the picture path and
 * stores everything. The colour preview is separate from this path: it reads the colour box
 * directly and is redrawn as messages arrive.
 */
#include "editor/stage/WorldMapSettingsDialog.h"

#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/FileChoice.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/Text.h"
#include "model/WorldMap.h"
#include "resources/WorldMapIds.h"

cWorldMapSettingsDialog* g_pWorldMapSettingsDialog = nullptr;

int LoadWorldBackground(const std::string& path) {
  if (path.empty()) return 1;
  // Refused before the old bitmap is released, so a path that is too long leaves the present
  // picture loaded.
  if (path.size() > kWorldBackPictureBytes) return 0;
  DIBLOADINFO row;
  lstrcpynA(row.path, path.c_str(), sizeof row.path);
  cDibBitmap& bitmap = g_EditorBitmaps.m_Bitmap[kBmpWorldBack];
  bitmap.Release();
  g_EditorBitmaps.m_Rows[kBmpWorldBack] = row;
  bitmap.Load(&row);
  // The result speaks for the path's length; the outcome of the load is not part of it.
  return 1;
}

cWorldMapSettingsDialog::cWorldMapSettingsDialog(WORD templateId, cWindow* parent, int modeless,
                                                 cModelessManager* manager)
    : cDialog(templateId, parent, modeless, manager),
      m_nWidth(g_WorldMap.m_nWidth),
      m_nHeight(g_WorldMap.m_nHeight),
      m_nStartX(g_WorldMap.m_nStartX),
      m_nStartY(g_WorldMap.m_nStartY),
      m_nColour(g_WorldMap.m_nBackColor),
      m_bPicture(g_WorldMap.m_bBackPicture),
      m_strPicture(g_WorldMap.m_strBackPicture) {
  // Set before the window exists, because StaticProc finds the dialog through this pointer.
  g_pWorldMapSettingsDialog = this;
  m_lpStaticProc = &cWorldMapSettingsDialog::StaticProc;
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  m_Width.m_Desc = InitEditValDesc<int32_t>(IDC_WS_WIDTH, &m_nWidth, kWorldMapMinWidth, kWorldMapMaxWidth,
                                            IDC_WS_WIDTH_SPIN, 1);
  m_Height.m_Desc = InitEditValDesc<int32_t>(IDC_WS_HEIGHT, &m_nHeight, kWorldMapMinHeight, kWorldMapMaxHeight,
                                             IDC_WS_HEIGHT_SPIN, 1);
  // The start position is limited by the largest map allowed, not by the size now in the other
  // boxes; the map window validates the map after OK.
  m_StartX.m_Desc =
      InitEditValDesc<int32_t>(IDC_WS_START_X, &m_nStartX, 0, kWorldMapMaxWidth - 1, IDC_WS_START_X_SPIN, 1);
  m_StartY.m_Desc =
      InitEditValDesc<int32_t>(IDC_WS_START_Y, &m_nStartY, 0, kWorldMapMaxHeight - 1, IDC_WS_START_Y_SPIN, 1);
  m_Colour.m_Desc = InitEditValDesc<int32_t>(IDC_WS_COLOUR, &m_nColour, kWorldMapMinBackColour, kWorldMapMaxBackColour,
                                             IDC_WS_COLOUR_SPIN, 1);
  m_PictureFlag.m_Desc = InitCheckDesc<int32_t>(IDC_WS_PICTURE_FLAG, &m_bPicture);
  // The box takes a path of any length; OK refuses one longer than a path buffer.
  m_Picture.m_Desc = InitEditStrDesc(IDC_WS_PICTURE, &m_strPicture, cEditStrCtrl::kDefaultMaxLength - 1, 0);
  m_Preview.m_Desc = InitPictureDesc(IDC_WS_COLOUR_PREVIEW, 32, 32);
}

cWorldMapSettingsDialog::~cWorldMapSettingsDialog() {
  // The pointer is cleared only while it still means this dialog, so a newer one would keep its
  // messages.
  if (g_pWorldMapSettingsDialog == this) g_pWorldMapSettingsDialog = nullptr;
}

INT_PTR CALLBACK cWorldMapSettingsDialog::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pWorldMapSettingsDialog) return FALSE;
  return g_pWorldMapSettingsDialog->OnMessage(hWnd, message, wParam, lParam);
}

void cWorldMapSettingsDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Width);
  AttachListCtrl(this, m_Height);
  AttachListCtrl(this, m_StartX);
  AttachListCtrl(this, m_StartY);
  AttachListCtrl(this, m_Colour);
  AttachListCtrl(this, m_PictureFlag);
  AttachListCtrl(this, m_Picture);
  m_Preview.m_Ctrl.Attach(this, m_Preview.m_Desc);
  DataToCtrls();
  // Set last: DrawPreview does nothing until then, so the change notices sent while the boxes are
  // filled draw nothing.
  m_bInitialised = 1;
}

void cWorldMapSettingsDialog::Apply() {
  CtrlsToData();
  // Checked before the first write to the map. A refused path leaves the map unchanged and the
  // dialog open for correction.
  if (m_strPicture.size() > kWorldBackPictureBytes) {
    ErrorBoxOwnerF(m_hWnd, "背景画像のパスが長すぎます（%d バイトまで）", static_cast<int>(kWorldBackPictureBytes));
    return;
  }
  g_WorldMap.m_nStartX = m_nStartX;
  g_WorldMap.m_nStartY = m_nStartY;
  g_WorldMap.m_nBackColor = m_nColour;
  g_WorldMap.m_bBackPicture = m_bPicture;
  g_WorldMap.m_strBackPicture = m_strPicture;
  g_WorldMap.SetSize(m_nWidth, m_nHeight);
  LoadWorldBackground(m_strPicture);
  // The parent map window answers WM_SIZE by laying out its view again, which sets the scroll
  // ranges for the new map size.
  if (m_hParent) SendMessageA(m_hParent, WM_SIZE, 0, 0);
  // The non-zero result is what makes RunSettings validate the map and empty the undo history.
  End(1);
}

void cWorldMapSettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Enter in a dialog can arrive as IDOK and Esc as IDCANCEL, so the standard ids are taken beside
  // the dialog's own.
  if ((id == IDC_WS_OK || id == IDOK) && code == BN_CLICKED) {
    Apply();
    return;
  }
  if ((id == IDC_WS_CANCEL || id == IDCANCEL) && code == BN_CLICKED) {
    End(0);
    return;
  }
  if (id == IDC_WS_PICTURE_BROWSE && code == BN_CLICKED) {
    // Stored with the other controls at OK.
    static const cFileChoice kPictures = {"bmp\\", "背景画像の選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp"};
    ChooseFileIntoBox(m_hWnd, kPictures, m_Picture.m_Ctrl);
    return;
  }
  // Typing and the spin control both change the box's text, so this one notice covers both.
  if (id == IDC_WS_COLOUR && code == EN_CHANGE) DrawPreview();
}

LRESULT cWorldMapSettingsDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  if (m_bInitialised && m_hWnd) DrawPreview();
  return result;
}

void cWorldMapSettingsDialog::DrawPreview() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  // Read from the box because m_nColour is not updated before OK. The mask keeps the index within
  // 256 palette entries: a typed 300 shows entry 44.
  const int index = m_Colour.m_Ctrl.ReadValue() & 0xff;
  const RGBQUAD& c = g_GdiPalette[index];
  picture.m_Bitmap.Clear(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
  picture.Present();
}
