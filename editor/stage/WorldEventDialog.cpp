/*
 * Edits one world event in a modal dialog through several copies, so that the target changes only
 * on OK. The page controls are bound by address to fields of m_CurrentPage; the page list ties
 * that page to m_vPages and to the pages of m_Work, and OK assigns m_Work to the target. OnCommand
 * carries edits along this chain and refreshes the controls when another page is chosen. Because
 * filling a control can itself raise commands, m_nRefreshing marks such stretches and OnCommand
 * then stops early.
 */
#include "editor/stage/WorldEventDialog.h"

#include <new>

#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/FileChoice.h"
#include "editor/framework/SafeDelete.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/framework/VarRename.h"
#include "editor/framework/WorldEventLists.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/WorldMapWindow.h"
#include "foundation/ModelessManager.h"
#include "foundation/Paths.h"
#include "foundation/Text.h"
#include "model/Condition.h"
#include "model/ExprLanguage.h"
#include "resources/WorldMapIds.h"

cWorldEventDialog* g_pWorldEventDialog = nullptr;

namespace {
constexpr int kNameBytes = static_cast<int>(kWorldEventNameBytes);
constexpr int kStageBytes = static_cast<int>(kWorldEventStageBytes);
constexpr int kCell = 32;
}  // namespace

cWorldEventDialog::cWorldEventDialog(WORD templateId, cWindow* parent, cWorldEventParam param,
                                     cModelessManager* manager, cControl* placeOn, int centre)
    : cDialog(templateId, parent, 0, manager, placeOn, centre), m_lpTarget(param.lpTarget) {
  g_pWorldEventDialog = this;
  m_lpStaticProc = &cWorldEventDialog::StaticProc;
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  // A null target is replaced by a shared static event, so the code below and the OK branch can
  // dereference m_lpTarget without a test.
  static cEdWorldEvent s_Unset;
  if (!m_lpTarget) m_lpTarget = &s_Unset;
  m_Work = *m_lpTarget;
  // There is at least one page from here on; m_vPages.front() below depends on it.
  if (m_Work.m_vPages.empty()) m_Work.m_vPages.resize(1);
  m_vPages = m_Work.m_vPages;
  m_CurrentPage = m_vPages.front();
  // The descriptions keep the addresses of these fields, so another page is shown by changing the
  // contents of m_CurrentPage and then refreshing the controls.
  cEdWorldEventPage& page = m_CurrentPage;
  // Bound to the event itself and not to a page: the name is shared by all its pages.
  m_Name.m_Desc = InitEditStrDesc(IDC_WE_NAME, &m_Work.m_strName, kNameBytes, 0);
  m_Pages.m_Desc = InitEventPageListDesc(&m_Work.m_vPages, &m_vPages, &m_CurrentPage);
  m_NeedWorld.m_Desc =
      InitEditValDesc<int32_t>(IDC_WE_NEED_WORLD, &page.m_nNeedWorld, 0, kMaxWorldNumber, IDC_WE_NEED_WORLD_SPIN, 1);
  m_Value.m_Desc = InitEditValDesc<int32_t>(IDC_WE_VALUE, &page.m_nCondValue, -kMaxWorldEventValue, kMaxWorldEventValue,
                                            IDC_WE_VALUE_SPIN, 1);
  m_Score.m_Desc = InitEditValDesc<int32_t>(IDC_WE_SCORE, &page.m_nNeedScore, -kMaxWorldEventValue, kMaxWorldEventValue,
                                            IDC_WE_SCORE_SPIN, 1);
  m_World.m_Desc = InitEditValDesc<int32_t>(IDC_WE_WORLD, &page.m_nWorld, 0, kMaxWorldNumber, IDC_WE_WORLD_SPIN, 1);
  BuildGraphicLabels();
  m_Variable.m_Desc = InitComboDesc<int32_t>(IDC_WE_VARIABLE, &page.m_nCondVar, &m_vVariableLabels, 0);
  m_Operator.m_Desc = InitComboDesc<int32_t>(IDC_WE_OPERATOR, &page.m_nCondOp, g_CompareLabels, 0);
  m_Graphic.m_Desc = InitComboDesc<int32_t>(IDC_WE_GRAPHIC, &page.m_nGraphic, &m_vGraphicLabels, 0);
  m_Type.m_Desc = InitComboDesc<int32_t>(IDC_WE_TYPE, &page.m_nType, WorldEventTypeLabels, 0);
  m_GameClear.m_Desc = InitComboDesc<int32_t>(IDC_WE_GAME_CLEAR, &page.m_nGameClear, GameClearActionLabels, 0);
  m_WorldName.m_Desc = InitEditStrDesc(IDC_WE_WORLD_NAME, &page.m_strWorldName, kNameBytes, 0);
  m_Stage.m_Desc = InitEditStrDesc(IDC_WE_STAGE, &page.m_strStage, kStageBytes, 0);
  m_Passable.m_Desc = InitCheckDesc<int32_t>(IDC_WE_PASSABLE, &page.m_bPassUncleared);
  m_Replayable.m_Desc = InitCheckDesc<int32_t>(IDC_WE_REPLAYABLE, &page.m_bReplayable);
  m_Preview.m_Desc = InitPictureDesc(IDC_WE_PREVIEW, kCell, kCell);
  m_Rename.m_Desc = InitButtonDesc(IDC_WE_RENAME);
  m_Browse.m_Desc = InitButtonDesc(IDC_WE_STAGE_BROWSE);
}

cWorldEventDialog::~cWorldEventDialog() {
  if (g_pWorldEventDialog == this) g_pWorldEventDialog = nullptr;
}

INT_PTR CALLBACK cWorldEventDialog::StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_pWorldEventDialog) return FALSE;
  return g_pWorldEventDialog->OnMessage(hWnd, message, wParam, lParam);
}

void cWorldEventDialog::BuildGraphicLabels() {
  // One label for each whole 32-pixel row: a bitmap 320 pixels high gives "1" to "10". The combo's
  // data is the zero-based row, so "1" stands for row 0.
  const int rows = g_EditorBitmaps.m_Bitmap[kBmpWorldEvent].m_nHeight / kCell;
  m_vGraphicLabels.clear();
  for (int i = 1; i <= rows; ++i) m_vGraphicLabels.push_back(std::to_string(i));
  BuildVariableLabels();
}

void cWorldEventDialog::BuildVariableLabels() {
  MakeNameLabels(m_vVariableLabels, g_VarNames);
  // Takes index 0 and moves variable 1 to index 1, so the combo's index equals the variable number
  // and 0 means no condition.
  m_vVariableLabels.insert(m_vVariableLabels.begin(), "変数条件なし");
  // The game has no common variable past the last of its table, however many names there are.
  if (m_vVariableLabels.size() > static_cast<size_t>(kExprCommonVariables))
    m_vVariableLabels.resize(static_cast<size_t>(kExprCommonVariables));
}

void cWorldEventDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // Attaching and filling controls can raise commands before the page is fully shown; the count
  // holds OnCommand back. It is a count and not a flag because RefreshExceptList nests inside.
  ++m_nRefreshing;
  cDialog::OnInitDialog(wParam, lParam);
  AttachListCtrl(this, m_Name);
  AttachListCtrl(this, m_Pages);
  SetUpEventPageList(m_Pages.m_Ctrl);
  AttachListCtrl(this, m_NeedWorld);
  AttachListCtrl(this, m_Variable);
  AttachListCtrl(this, m_Value);
  AttachListCtrl(this, m_Operator);
  AttachListCtrl(this, m_Score);
  AttachListCtrl(this, m_Graphic);
  AttachListCtrl(this, m_Type);
  AttachListCtrl(this, m_WorldName);
  AttachListCtrl(this, m_Stage);
  AttachListCtrl(this, m_World);
  AttachListCtrl(this, m_Passable);
  AttachListCtrl(this, m_Replayable);
  AttachListCtrl(this, m_GameClear);
  AttachListCtrl(this, m_Rename);
  AttachListCtrl(this, m_Browse);
  m_Preview.m_Ctrl.Attach(this, m_Preview.m_Desc);
  RefreshExceptList();
  m_Pages.m_Ctrl.FillList();
  m_Pages.m_Ctrl.Redraw();
  UpdateEnables();
  m_bInitialised = 1;
  --m_nRefreshing;
}

void cWorldEventDialog::RefreshExceptList() {
  ++m_nRefreshing;
  for (cControl* control : m_CtrlList)
    if (control != &m_Pages.m_Ctrl) control->DataToCtrl();
  --m_nRefreshing;
}

void cWorldEventDialog::UpdateEnables() {
  const int chosen = m_Variable.m_Ctrl.GetSelData() > 0;
  m_Value.m_Ctrl.Enable(chosen);
  m_Operator.m_Ctrl.Enable(chosen);
  const int type = m_Type.m_Ctrl.GetSelData();
  if (type != kWorldEventWorld && type != kWorldEventRoad && type != kWorldEventWall) return;
  const int world = type == kWorldEventWorld;
  // Disabling the box alone would leave the old number in the page: turning world 5 into a road
  // must also store 0. The value goes from the page to the box and back, then into the list.
  if (!world && m_World.m_Ctrl.ReadValue() != 0) {
    m_CurrentPage.m_nWorld = 0;
    m_World.m_Ctrl.DataToCtrl();
    m_World.m_Ctrl.CtrlToData();
    m_Pages.m_Ctrl.StoreCurrent();
  }
  m_World.m_Ctrl.Enable(world);
  m_WorldName.m_Ctrl.Enable(world);
  m_Stage.m_Ctrl.Enable(world);
  m_Passable.m_Ctrl.Enable(world);
  m_Replayable.m_Ctrl.Enable(world);
  m_GameClear.m_Ctrl.Enable(world);
}

void cWorldEventDialog::BrowseStage() {
  static const cFileChoice kStages = {"data\\stgq", "ステージファイルの選択", "StageFile ( *.stgq_* )\0*.stgq_*\0\0",
                                      nullptr};
  if (!ChooseFileIntoBox(m_hWnd, kStages, m_Stage.m_Ctrl)) return;
  // Stored as a typed path is: the box's change notice comes inside this command.
  m_Stage.m_Ctrl.CtrlToData();
  m_Pages.m_Ctrl.StoreCurrent();
}

void cWorldEventDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  cListCtrl<cEdWorldEventPage>& pages = m_Pages.m_Ctrl;
  // This command was raised from inside a refresh or another command; storing now could write
  // half-filled controls into the page.
  if (m_nRefreshing) {
    pages.Redraw();
    return;
  }
  const WORD id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Enter and Esc reach a dialog as IDOK and IDCANCEL, so they are handled along with its own
  // buttons.
  if ((id == IDC_WE_OK || id == IDOK) && code == BN_CLICKED) {
    // The order matters: the controls go into the current page, that page into the list's pages,
    // the list into m_Work, and only then m_Work into the target.
    for (cControl* control : m_CtrlList)
      if (control->m_nType != kCtrlListBox) control->CtrlToData();
    pages.StoreCurrent();
    pages.CtrlToData();
    // Has to precede the assignment, so that the undo step keeps the map with the old event.
    cWorldMapWindow::RecordUndo();
    *m_lpTarget = m_Work;
    g_StageDocument.m_bWorldMapModified = 1;
    End(1);
    return;
  }
  if ((id == IDC_WE_CANCEL || id == IDCANCEL) && code == BN_CLICKED) {
    End(0);
    return;
  }
  // The handlers below change controls and so can raise further commands, which must stop at the
  // check above.
  ++m_nRefreshing;
  if (id == IDC_WE_INSERT && code == BN_CLICKED) {
    pages.InsertNew();
    RefreshExceptList();
  } else if (id == IDC_WE_DELETE && code == BN_CLICKED) {
    pages.Delete(-1, 0);
    RefreshExceptList();
  } else if (id == IDC_WE_PAGES && code == LBN_SELCHANGE) {
    pages.ReadSelection();
    RefreshExceptList();
  } else if (id == IDC_WE_STAGE_BROWSE && code == BN_CLICKED) {
    BrowseStage();
  } else if (id == IDC_WE_RENAME && code == BN_CLICKED) {
    // The common names are saved at once, whatever the dialog does afterwards.
    if (AskVariableName(this, g_VarNames, m_Variable.m_Ctrl.GetSelData(), &m_Rename.m_Ctrl) == kRenameDone) {
      // The vector is rebuilt in place, and the combo is then given it again to take up the new
      // names.
      BuildVariableLabels();
      m_Variable.m_Ctrl.SetLabelVector(&m_vVariableLabels);
      SaveCommonVarNames();
    }
  }
  if (pages.OnAccelCommand(wParam) || pages.OnMenuCommand(wParam)) RefreshExceptList();
  // Other edits are stored at once, so the page is up to date before another is chosen. Rename
  // edits no page field, and BrowseStage has already stored its path.
  if (m_bInitialised && IsCtrlChange(wParam) && id != IDC_WE_RENAME && id != IDC_WE_STAGE_BROWSE) {
    for (cControl* control : m_CtrlList)
      if (control->m_nType != kCtrlListBox && control->m_nType != kCtrlButton) control->CtrlToData();
    pages.StoreCurrent();
  }
  --m_nRefreshing;
  // Left out for the world box, because UpdateEnables may write to that box itself and its change
  // notice would lead back here.
  if (id != IDC_WE_WORLD && m_bInitialised) UpdateEnables();
  if (id == IDC_WE_GRAPHIC || id == IDC_WE_WORLD) DrawPreview();
  pages.Redraw();
}

LRESULT cWorldEventDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  if (m_bInitialised && m_hWnd) PopupListMenuAtRightClick(*this, {&m_Pages.m_Ctrl});
  if (m_bInitialised && m_hWnd) DrawPreview();
  return result;
}

void cWorldEventDialog::DrawPreview() {
  cPictureCtrl& picture = m_Preview.m_Ctrl;
  // Painting can come before the controls and their device contexts exist.
  if (!m_bInitialised || !picture.m_hWindowDC || !picture.m_Bitmap.m_hDC) return;
  picture.m_Bitmap.Clear(RGB(0, 0, 0));
  // Column 0 holds the picture for a numbered world, column 1 the one for number 0. Graphic index
  // 2 with number 0 copies the cell at (32, 64).
  const int column = m_World.m_Ctrl.ReadValue() == 0 ? kCell : 0;
  const int row = m_Graphic.m_Ctrl.GetSelData() * kCell;
  picture.m_Bitmap.Blt(0, 0, kCell, kCell, &g_EditorBitmaps.m_Bitmap[kBmpWorldEvent], column, row, 0);
  picture.Present();
}

int RunWorldEventDialog(cWindow* parent, cModelessManager* manager, cEdWorldEvent* event) {
  if (manager) manager->EnableAll(0);
  cWorldEventParam param;
  param.lpTarget = event;
  cWorldEventDialog* dialog = new (std::nothrow) cWorldEventDialog(IDD_WORLD_EVENT, parent, param, manager, nullptr, 0);
  // The windows disabled above must be enabled again on this path too, or the editor would stay
  // locked.
  if (!dialog) {
    OutOfMemoryClose();
    if (manager) manager->EnableAll(1);
    return 0;
  }
  // Kept in a local because the dialog is deleted before the return.
  const int result = dialog->DoModal(0);
  SafeDelete(dialog);
  if (manager) manager->EnableAll(1);
  return result;
}
