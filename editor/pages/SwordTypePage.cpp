/*
 * Edits the sword type records: two bitmap paths and a list of positions, each position through a
 * dialog of its own. The page's controls are bound to m_Current, the record being edited, and a
 * change to the position list is followed by StoreCurrent on the type list. The dialog takes a
 * copy of the position list's current row into m_Work, lets the controls edit that, and writes it
 * back over the row on OK.
 */
#include "editor/pages/SwordTypePage.h"

#include "editor/behaviour/ListNames.h"
#include "editor/framework/BehaviourListOps.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/ModalSteps.h"
#include "foundation/Text.h"

// The filter is a run of NUL-separated strings; the literal's own terminator supplies the second
// NUL that ends the run.
const cFileChoice kSwordFiles = {"bmp\\sword\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"};

namespace {
constexpr int kMaxSwordPositions = 99;
}  // namespace

void SwordPosText(std::string& text, int, cEdSwordPos* p) {
  // The casts give the variadic call the plain int that %d expects, whatever integer type the
  // fields have.
  FormatString(text, "%s(%d,%d) 横%d 縦%d 時間%d", LabelAt(SwordDirectionNames, p->m_nDirection),
               static_cast<int>(p->m_nOffsetX), static_cast<int>(p->m_nOffsetY), static_cast<int>(p->m_nWidth),
               static_cast<int>(p->m_nHeight), static_cast<int>(p->m_nTime));
}

// ---------------------------------------------------------------------------------------------
// cSwordPosDialog

cSwordPosDialog::cSwordPosDialog(WORD templateId, cWindow* parent, cSwordTypePage* page, cModelessManager* manager,
                                 cControl* placeOn, int centre)
    : cDialog(templateId, parent, 0, manager, placeOn, centre), m_lpPosition(nullptr) {
  cInstanceProc<cSwordPosDialog>::Bind(this);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  if (page) {
    // With no page or no valid row, m_lpPosition stays null: the controls then edit a default
    // m_Work and OK writes nothing. The pointer goes into the page's vector, so that vector must
    // not grow or shrink while the dialog still uses it.
    const int row = page->m_Positions.m_Ctrl.GetDataIndex();
    if (IsListIndex(page->m_Current.m_vPositions, row))
      m_lpPosition = &page->m_Current.m_vPositions[static_cast<size_t>(row)];
  }
  // The controls start from the stored position as it is, its flip flags included.
  if (m_lpPosition) m_Work = *m_lpPosition;
  // Each row gives the edit, its spin, the limits and the m_Work field behind them. Only the
  // offsets may be negative; the source coordinates stop one short of the largest width and
  // height, at 639 and 479.
  const struct {
    int id, spin, low, high;
    int32_t* field;
  } values[] = {{IDC_SP_OFFSET_X, IDC_SP_OFFSET_X_SPIN, -320, 320, &m_Work.m_nOffsetX},
                {IDC_SP_OFFSET_Y, IDC_SP_OFFSET_Y_SPIN, -240, 240, &m_Work.m_nOffsetY},
                {IDC_SP_WIDTH, IDC_SP_WIDTH_SPIN, 0, 640, &m_Work.m_nWidth},
                {IDC_SP_HEIGHT, IDC_SP_HEIGHT_SPIN, 0, 480, &m_Work.m_nHeight},
                {IDC_SP_SRC_X, IDC_SP_SRC_X_SPIN, 0, 639, &m_Work.m_nSrcX},
                {IDC_SP_SRC_Y, IDC_SP_SRC_Y_SPIN, 0, 479, &m_Work.m_nSrcY},
                {IDC_SP_TIME, IDC_SP_TIME_SPIN, 0, 999, &m_Work.m_nTime}};
  m_Values.resize(std::size(values));
  for (size_t i = 0; i < std::size(values); ++i)
    m_Values[i].m_Desc =
        InitEditValDesc<int32_t>(values[i].id, values[i].field, values[i].low, values[i].high, values[i].spin, 1);
  m_Mirrors.resize(2);
  m_Mirrors[0].m_Desc = InitCheckDesc<int32_t>(IDC_SP_MIRROR_X, &m_Work.m_bMirrorX);
  m_Mirrors[1].m_Desc = InitCheckDesc<int32_t>(IDC_SP_MIRROR_Y, &m_Work.m_bMirrorY);
  m_Direction.m_Desc = InitComboDesc<int32_t>(IDC_SP_DIRECTION, &m_Work.m_nDirection, SwordDirectionNames, 0);
}

cSwordPosDialog::~cSwordPosDialog() { cInstanceProc<cSwordPosDialog>::Unbind(this); }

void cSwordPosDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Direction);
  AttachCtrls(this, m_Values);
  AttachCtrls(this, m_Mirrors);
  // The controls have to be attached before the values of m_Work can be shown in them.
  DataToCtrls();
  m_bInitialised = 1;
}

void cSwordPosDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  // m_nResult is read only once EndOnOkCancel has reported an end, and 1 is the id of the OK
  // button. Any other result leaves the stored position as it was.
  if (EndOnOkCancel(*this, wParam) && m_nResult == 1 && m_lpPosition) *m_lpPosition = m_Work;
}

LRESULT cSwordPosDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ModalDialogMessage(*this, hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// cSwordTypePage

cSwordTypePage::cSwordTypePage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cDatabasePage(templateId, parent, manager, g_Database.m_vSwordType,
                    {IDC_DB_SWORD_TYPE_LIST, 0, kDbMaxSwordTypes, nullptr}) {
  // The frame's name-from-file controls, on the left-facing bitmap.
  m_NameIsFile.m_Desc = InitCheckDesc<int32_t>(IDC_DB_NAME_IS_FILE, &m_Current.m_bNameIsFile);
  m_Path.m_Desc = InitEditStrDesc(IDC_ST_LEFT, &m_Current.m_strLeftBmp, kDbPathLength, 0);
  m_RightBmp.m_Desc = InitEditStrDesc(IDC_ST_RIGHT, &m_Current.m_strRightBmp, kDbPathLength, 0);
  m_Positions.m_Desc = InitListDesc<cEdSwordPos>(IDC_ST_POSITIONS, nullptr, &m_Current.m_vPositions, nullptr, 1,
                                                 &SwordPosText, 0, 0, kMaxSwordPositions, 0, 1, 0);
}

void cSwordTypePage::AttachPageCtrls() {
  AttachListCtrl(this, m_NameIsFile);
  AttachListCtrl(this, m_Path);
  AttachListCtrl(this, m_RightBmp);
  AttachListCtrl(this, m_Positions);
  m_Positions.m_Ctrl.SetAccelMenu(108, 115, kListInsertDelete, 1);
  m_Positions.m_Ctrl.SelectOnly(0, 1);
}

void cSwordTypePage::UpdatePageEnables() { UpdateNameFromFile(); }

// Browse clicks return the file chooser's own result; everything else returns 1, whether or not a
// branch handled it.
int cSwordTypePage::OnPageCommand(WPARAM wParam) {
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  cListCtrl<cEdSwordPos>& positions = m_Positions.m_Ctrl;
  cListCtrl<cEdSwordType>& types = m_List.m_Ctrl;
  if ((id == IDC_ST_LEFT_BROWSE || id == IDC_ST_RIGHT_BROWSE) && code == BN_CLICKED) {
    return ChooseFileInto(kSwordFiles, id == IDC_ST_LEFT_BROWSE ? m_Path.m_Ctrl : m_RightBmp.m_Ctrl);
  }
  if (id == IDC_ST_POSITIONS && code == LBN_SELCHANGE) {
    positions.ReadSelection();
  } else if (id == IDC_ST_INSERT && code == BN_CLICKED) {
    if (positions.InsertItemDialog(m_pPosDialog, IDD_SWORD_POS, this, m_lpManager, kItemDialogKeep, 1, &positions))
      types.StoreCurrent();
  } else if ((id == IDC_ST_EDIT && code == BN_CLICKED) || (id == IDC_ST_POSITIONS && code == LBN_DBLCLK)) {
    // The button and a double click on a row share this path; when EditItem returns 0, nothing is
    // stored.
    if (positions.EditItem(m_pPosDialog, IDD_SWORD_POS, this, m_lpManager, kItemDialogKeep, 1, &positions))
      types.StoreCurrent();
  } else if (id == IDC_ST_DELETE && code == BN_CLICKED) {
    if (DeleteKeepingOne(positions)) types.StoreCurrent();
  } else if (positions.OnAccelCommand(wParam) || positions.OnMenuCommand(wParam)) {
    // Reached only when no branch above matched. The accelerator is tried first, the menu only if
    // that returned 0, and either one counts as a change to the positions.
    types.StoreCurrent();
  }
  return 1;
}
