/*
 * Edits an effect's cell sizes and its list of frames. The controls and the frame list work
 * directly on m_Current, and the frame dialog works on one element of m_Current.m_vFrames.
 * OnPageCommand carries out each list operation and, when it reports a change, calls StoreFrames,
 * which passes m_Current on through the page's main list. Selecting a frame alone stores nothing.
 */
#include "editor/pages/EffectPage.h"

#include "editor/framework/BehaviourListOps.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/ModalSteps.h"
#include "foundation/Text.h"
#include "model/LabelTable.h"

const cFileChoice kEffectFiles = {"bmp\\effect\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};

namespace {
constexpr int kMaxEffectFrames = 99;
}  // namespace

// A frame with cell 12 and time 5 reads "12-5".
void EffectFrameText(std::string& text, int, cEdEffectFrame* frame) {
  FormatString(text, "%d-%d", static_cast<int>(frame->m_nCell), static_cast<int>(frame->m_nTime));
}

// ---------------------------------------------------------------------------------------------
// cEffectFrameDialog

cEffectFrameDialog::cEffectFrameDialog(WORD templateId, cWindow* parent, cEffectPage* page, cModelessManager* manager,
                                       cControl* placeOn, int centre)
    : cDialog(templateId, parent, 0, manager, placeOn, centre), m_lpFrame(nullptr) {
  cInstanceProc<cEffectFrameDialog>::Bind(this);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  // Stands in when there is no page or no valid row, so that m_lpFrame is never null and the
  // fields below always have an address to bind to. It is static because the dialog keeps the
  // pointer after the constructor returns.
  static cEdEffectFrame s_Unset;
  m_lpFrame = &s_Unset;
  if (page) {
    const int row = page->m_Frames.m_Ctrl.GetDataIndex();
    // This points into the vector, so it holds only while no frame is inserted or removed; either
    // may move the elements.
    if (IsListIndex(page->m_Current.m_vFrames, row)) m_lpFrame = &page->m_Current.m_vFrames[static_cast<size_t>(row)];
  }
  m_Values.resize(2);
  m_Values[0].m_Desc = InitEditValDesc<int32_t>(IDC_EFF_CELL, &m_lpFrame->m_nCell, 0, 640, IDC_EFF_CELL_SPIN, 1);
  m_Values[1].m_Desc = InitEditValDesc<int32_t>(IDC_EFF_TIME, &m_lpFrame->m_nTime, 0, 999, IDC_EFF_TIME_SPIN, 1);
}

cEffectFrameDialog::~cEffectFrameDialog() { cInstanceProc<cEffectFrameDialog>::Unbind(this); }

void cEffectFrameDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachCtrls(this, m_Values);
  // The controls must be attached before the values can be written into them, and the dialog
  // counts as initialised only once both are done.
  DataToCtrls();
  m_bInitialised = 1;
}

void cEffectFrameDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  EndOnOkCancel(*this, wParam);
}

LRESULT cEffectFrameDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ModalDialogMessage(*this, hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// cEffectPage

cEffectPage::cEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vEffect,
                    {IDC_DB_EFFECT_LIST, 1, kDbMaxEntries, &kEffectFiles}) {
  // The descriptors receive addresses inside m_Current, not values. Another effect therefore has
  // to be loaded into this same object; replacing the object would leave the controls on the old
  // one.
  m_Sizes.resize(2);
  m_Sizes[0].m_Desc = InitEditValDesc<int32_t>(IDC_EF_WIDTH, &m_Current.m_nCellWidth, 1, 640, IDC_EF_WIDTH_SPIN, 1);
  m_Sizes[1].m_Desc = InitEditValDesc<int32_t>(IDC_EF_HEIGHT, &m_Current.m_nCellHeight, 1, 480, IDC_EF_HEIGHT_SPIN, 1);
  m_Enlarge.m_Desc = InitCheckDesc<int32_t>(IDC_EF_ENLARGE, &m_Current.m_bEnlarge);
  m_Frames.m_Desc = InitListDesc<cEdEffectFrame>(IDC_EF_FRAMES, nullptr, &m_Current.m_vFrames, nullptr, 1,
                                                 &EffectFrameText, 0, 0, kMaxEffectFrames, 0, 1, 0);
}

void cEffectPage::AttachPageCtrls() {
  AttachCtrls(this, m_Sizes);
  AttachListCtrl(this, m_Enlarge);
  AttachListCtrl(this, m_Frames);
  m_Frames.m_Ctrl.SetAccelMenu(108, 115, kListInsertDelete, 1);
  // Starts with the first frame selected, so the edit commands have a row to work on.
  m_Frames.m_Ctrl.SelectOnly(0, 1);
}

void cEffectPage::StoreFrames() { m_List.m_Ctrl.StoreCurrent(); }

// Tests the page's own controls first and offers the command to the list's accelerators and popup
// menu only when none of them matched. It returns 1 whatever happened.
int cEffectPage::OnPageCommand(WPARAM wParam) {
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  cListCtrl<cEdEffectFrame>& frames = m_Frames.m_Ctrl;
  if (id == IDC_EF_FRAMES && code == LBN_SELCHANGE) {
    frames.ReadSelection();
  } else if (id == IDC_EF_INSERT && code == BN_CLICKED) {
    if (frames.InsertItemDialog(m_pFrameDialog, IDD_EFFECT_FRAME, this, m_lpManager, kItemDialogKeep, 0, &frames))
      StoreFrames();
  } else if ((id == IDC_EF_EDIT && code == BN_CLICKED) || (id == IDC_EF_FRAMES && code == LBN_DBLCLK)) {
    // The dialog finds its frame through the list's current row when it is constructed. A result
    // of 0, as after a cancel, skips the store.
    if (frames.EditItem(m_pFrameDialog, IDD_EFFECT_FRAME, this, m_lpManager, kItemDialogKeep, 0, &frames))
      StoreFrames();
  } else if (id == IDC_EF_DELETE && code == BN_CLICKED) {
    if (DeleteKeepingOne(frames)) StoreFrames();
  } else if (frames.OnAccelCommand(wParam) || frames.OnMenuCommand(wParam)) {
    StoreFrames();
  }
  return 1;
}
