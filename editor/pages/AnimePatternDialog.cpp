/*
 * Edits an animation's frames through three layers: the controls show m_Current, the list stores
 * that record in m_vWork, and OK copies m_vWork into the animation. The constructor takes the
 * working copy and sets up the descriptors, and OnInitDialog attaches and fills the controls.
 * After that, OnCommand moves data between the layers and OnMessage redraws the preview. The
 * m_nRefreshing counter marks the times when the program itself is changing controls.
 */
#include "editor/pages/AnimePatternDialog.h"

#include "editor/pages/AnimePreview.h"
#include "foundation/Text.h"
#include "resources/DatabaseIds.h"

cAnimePatternDialog* g_pAnimePatternDialog = nullptr;

constexpr int kMaxFrames = 99;

// A frame with pattern 4 and time 10 reads "4-10", with the prefix in front when it runs commands.
void AnimeFrameText(std::string& text, int, cEdAnimeFrame* frame) {
  if (frame->m_bRunCommand)
    FormatString(text, "実行 %d-%d", frame->m_nPattern, frame->m_nTime);
  else
    FormatString(text, "%d-%d", frame->m_nPattern, frame->m_nTime);
}

cAnimePatternDialog::cAnimePatternDialog(WORD templateId, cWindow* parent, const cPatternOrigin* origin,
                                         cModelessManager* manager, cControl* anchor, int centre)
    : cDialog(templateId, parent, 0, manager, anchor, centre), m_lpAnime(g_pEditedAnime) {
  // Set before the window exists, because StaticProc finds the object through this pointer and
  // answers FALSE to messages while it is null.
  g_pAnimePatternDialog = this;
  m_lpStaticProc = &cAnimePatternDialog::StaticProc;
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  if (origin) m_Origin = *origin;
  static cEdAnime s_Unset;
  if (!m_lpAnime) m_lpAnime = &s_Unset;
  // The list holds at least one frame and front() below needs an element, so an empty animation is
  // given one default frame.
  if (m_lpAnime->m_vFrames.empty()) m_lpAnime->m_vFrames.resize(1);
  m_vWork = m_lpAnime->m_vFrames;
  m_Current = m_vWork.front();
  // The list gets all three layers here: the animation's frames as the target, the working copy,
  // and the record of the current row. The value controls below point into that same record, so
  // selecting a row changes what they show.
  m_Frames.m_Desc = InitListDesc<cEdAnimeFrame>(IDC_AP_FRAMES, &m_lpAnime->m_vFrames, &m_vWork, &m_Current, 1,
                                                &AnimeFrameText, 0, 1, kMaxFrames, 0, 1, 0);
  m_RunCommand.m_Desc = InitCheckDesc<int32_t>(IDC_AP_RUN_COMMAND, &m_Current.m_bRunCommand);
  m_Pattern.m_Desc = InitEditValDesc<int32_t>(IDC_AP_PATTERN, &m_Current.m_nPattern, 0, 299, IDC_AP_PATTERN_SPIN, 1);
  m_Time.m_Desc = InitEditValDesc<int32_t>(IDC_AP_TIME, &m_Current.m_nTime, 1, 9999, IDC_AP_TIME_SPIN, 1);
  m_Preview.m_Desc = InitPictureDesc(IDC_ANIME_PREVIEW, 32, 32);
}

cAnimePatternDialog::~cAnimePatternDialog() {
  // Clears the pointer only while it still names this dialog, so a dialog created later stays
  // registered.
  if (g_pAnimePatternDialog == this) g_pAnimePatternDialog = nullptr;
}

INT_PTR CALLBACK cAnimePatternDialog::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pAnimePatternDialog) return FALSE;
  return g_pAnimePatternDialog->OnMessage(hWnd, message, wParam, lParam);
}

void cAnimePatternDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // Filling edit fields sends change notifications. While the counter is above zero, OnCommand
  // only redraws the list for them and stores nothing.
  ++m_nRefreshing;
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Frames);
  m_Frames.m_Ctrl.SetAccelMenu(108, 115, kListInsertDelete, 1);
  AttachListCtrl(this, m_RunCommand);
  AttachListCtrl(this, m_Pattern);
  AttachListCtrl(this, m_Time);
  m_Preview.m_Ctrl.Attach(this, m_Preview.m_Desc);
  m_Frames.m_Ctrl.SelectOnly(0, 1);
  if (m_Origin.bFromAnimeSet) m_RunCommand.m_Ctrl.Enable(0);
  // The working copy was taken at construction: the list shows it as it is.
  for (cControl* control : m_CtrlList)
    if (control != &m_Frames.m_Ctrl) control->DataToCtrl();
  m_Frames.m_Ctrl.FillList();
  m_Frames.m_Ctrl.Redraw();
  m_bInitialised = 1;
  --m_nRefreshing;
}

// The list is left out because its own operation has just updated the selection and m_Current; the
// other controls only have to show that record.
void cAnimePatternDialog::RefreshExceptList() {
  ++m_nRefreshing;
  for (cControl* control : m_CtrlList)
    if (control != &m_Frames.m_Ctrl) control->DataToCtrl();
  --m_nRefreshing;
}

void cAnimePatternDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  cListCtrl<cEdAnimeFrame>& frames = m_Frames.m_Ctrl;
  if (m_nRefreshing) {
    frames.Redraw();
    return;
  }
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if ((id == IDC_AP_OK || id == IDOK) && code == BN_CLICKED) {
    // The frames go into the edited animation with the list's store; the others into the buffer.
    for (cControl* control : m_CtrlList)
      if (control != &frames) control->CtrlToData();
    frames.StoreCurrent();
    frames.CtrlToData();
    End(1);
    return;
  }
  if ((id == IDC_AP_CANCEL || id == IDCANCEL) && code == BN_CLICKED) {
    End(0);
    return;
  }
  // The steps below change controls, and the commands this causes come back into this method. The
  // raised counter makes those nested calls return early.
  ++m_nRefreshing;
  if (id == IDC_AP_INSERT && code == BN_CLICKED) {
    frames.InsertNew();
    RefreshExceptList();
  } else if (id == IDC_AP_DELETE && code == BN_CLICKED) {
    frames.Delete(-1, 0);
    RefreshExceptList();
  } else if (id == IDC_AP_FRAMES && code == LBN_SELCHANGE) {
    frames.ReadSelection();
    RefreshExceptList();
  }
  if (frames.OnAccelCommand(wParam) || frames.OnMenuCommand(wParam)) RefreshExceptList();
  // A user's change is stored at once in the current row of the working copy, so moving to another
  // row does not lose it. The animation itself waits for OK.
  if (m_bInitialised && IsCtrlChange(wParam)) {
    for (cControl* control : m_CtrlList)
      if (control->m_nType != kCtrlListBox) control->CtrlToData();
    frames.StoreCurrent();
  }
  --m_nRefreshing;
  if (id == IDC_AP_PATTERN) DrawPreview();
  frames.Redraw();
}

LRESULT cAnimePatternDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  // TRUE lets Windows give the focus to the dialog's default control.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  if (m_bInitialised && m_hWnd) PopupListMenuAtRightClick(*this, {&m_Frames.m_Ctrl});
  if (m_bInitialised && m_hWnd) DrawPreview();
  return result;
}

void cAnimePatternDialog::DrawPreview() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  // With a sample start of 10 and a shown pattern of 3, the frame is 13. A flying offset of 20
  // makes it 33 on the set's two flying rows and leaves it at 13 on the others. The pattern is
  // read from the control, so a typed value shows before it is stored.
  int frame = m_lpAnime->m_sSampleStart + m_Pattern.m_Ctrl.ReadValue();
  if (m_Origin.bFromAnimeSet) frame += FlyingShiftOf(m_Origin.nAnimeRow, m_Origin.nFlyShift);
  DrawSamplePreview(picture.m_Bitmap, m_lpAnime->m_cSampleKind, m_lpAnime->m_sSampleNo, frame);
  picture.Present();
}
