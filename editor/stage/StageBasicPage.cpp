/*
 * Ties the controls of a property page to g_Stage through tables of control ids and pointers to
 * members, and keeps the texts derived from them current. The constructor binds the controls,
 * AttachOwn attaches the gravity edit and the background list, and OnInitDialog shows the first
 * texts. After that OnCommand recomputes them from the edits as they stand, before anything is
 * applied. A new size waits in m_nNewWidth and m_nNewHeight until ApplyResize checks the memory,
 * releases the undo history and resizes the stage. On apply, AfterMessage hands over to the
 * settings sheet; on destruction it hands back to the editor window.
 */
#include "editor/stage/StageBasicPage.h"

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <new>

#include "editor/framework/BackgroundList.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/InputBox.h"
#include "editor/framework/ProgressWindow.h"
#include "editor/framework/SelectionLabels.h"
#include "editor/model/EditConfig.h"
#include "editor/stage/StageBackDialog.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageSettingsSheet.h"
#include "editor/stage/StageSizeBudget.h"
#include "foundation/BgmManager.h"
#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/Text.h"
#include "model/Database.h"
#include "model/Stage.h"

namespace {

constexpr int kName = 1002;
constexpr int kNewWidth = 11210, kNewWidthSpin = 11212;
constexpr int kNewHeight = 11211, kNewHeightSpin = 11166;
constexpr int kResizeDirX = 1286, kResizeDirY = 1287;
constexpr int kTimeLimitOn = 1269, kTimeLimit = 1258, kWarningTime = 1262;
constexpr int kNoWaitAfterClear = 1285;
constexpr int kBgm = 11222;
constexpr int kPlayBgm = 1217;
constexpr int kInsertBack = 1219, kEditBack = 1220, kDeleteBack = 1221;
constexpr int kMemoryText = 1427, kUndoNote = 1428;
// Entry i is bound to m_vRankingFlag[i], so reordering the ids would attach the boxes to other
// stored flags.
constexpr int kRankingChecks[kRankingValues] = {1316, 1317, 1318, 1319, 1320};

// A scroll limit: its box, its edit with the spin, its range, its hidden-width text.
struct cScrollLimit {
  int check;
  int edit;
  int spin;
  int minimum;
  int maximum;
  int hidden;
  // Pointers to members keep the table constant; they become real addresses when the constructor
  // joins them to g_Stage.
  int32_t cEdStage::*on;
  int32_t cEdStage::*value;
};
// The order left, right, top, bottom is relied on: UpdateHiddenWidths reads the edits and writes
// the texts by index. Each range by itself leaves 20 x 15 cells inside 512: a left limit of at
// most 492 leaves columns 492 to 511, and a right limit of at least 19 leaves columns 0 to 19.
const cScrollLimit kScrollLimits[4] = {
    {1265, 11214, 11215, 0, 492, 1429, &cEdStage::m_bLimitLeft, &cEdStage::m_nScrollMinX},
    {1266, 11216, 11217, 19, 511, 1430, &cEdStage::m_bLimitRight, &cEdStage::m_nScrollMaxX},
    {1267, 11218, 11219, 0, 497, 1431, &cEdStage::m_bLimitTop, &cEdStage::m_nScrollMinY},
    {1268, 11220, 11221, 14, 511, 1432, &cEdStage::m_bLimitBottom, &cEdStage::m_nScrollMaxY},
};

struct cIntEdit {
  int edit;
  int spin;
  int minimum;
  int maximum;
  int32_t cEdStage::*field;
};
const cIntEdit kIntEdits[] = {
    {1256, 1257, -480, 480, &cEdStage::m_nAutoScrollSpeedX}, {1259, 1260, -480, 480, &cEdStage::m_nAutoScrollSpeedY},
    {kTimeLimit, 1261, 1, 999, &cEdStage::m_nTimeLimit},     {kWarningTime, 1270, 0, 999, &cEdStage::m_nWarningTime},
    {1273, 1274, 0, 9999, &cEdStage::m_nHeroDamageGuard},    {1275, 1276, 1, 9999, &cEdStage::m_nHeroSameCharaGuard},
    {1277, 1278, 0, 9999, &cEdStage::m_nEnemyDamageGuard},   {1279, 1280, 1, 9999, &cEdStage::m_nEnemySameCharaGuard},
};

struct cStageCheck {
  int id;
  int32_t cEdStage::*field;
};
const cStageCheck kChecks[] = {
    {kTimeLimitOn, &cEdStage::m_bTimeLimit},    {1284, &cEdStage::m_bShowStatus},
    {1448, &cEdStage::m_bBgmLoop},              {1449, &cEdStage::m_bKeepBgm},
    {kNoWaitAfterClear, &cEdStage::m_bNoWaitAfterClear}, {1271, &cEdStage::m_bStatusFromStock},
    {1272, &cEdStage::m_bStatusToStock},        {1281, &cEdStage::m_bShowStageNo},
    {1288, &cEdStage::m_bShowReady},            {1282, &cEdStage::m_bShowClear},
    {1283, &cEdStage::m_bShowGameOver},
};

// The two size edits count as well, because HiddenWidths takes the new size along with the four
// limits.
int IsScrollLimitCtrl(int id) {
  if (id == kNewWidth || id == kNewHeight) return 1;
  for (const cScrollLimit& limit : kScrollLimits)
    if (id == limit.check || id == limit.edit) return 1;
  return 0;
}

}  // namespace

// The new size starts as the stage's own, so a page applied without touching it finds no
// difference in ApplyResize and leaves the cells and the history alone.
cStageBasicPage::cStageBasicPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cSystemPage(templateId, parent, manager), m_nNewWidth(g_Stage.m_nWidth), m_nNewHeight(g_Stage.m_nHeight) {
  cInstanceProc<cStageBasicPage>::Bind(this);
  cEdStage& stage = g_Stage;
  BindText(kName, &stage.m_strName, 30, 0);
  // The ranges their labels name: a smaller size typed stays as typed until the box is left, and
  // the sheet takes at least 20 x 15.
  BindValue(kNewWidth, &m_nNewWidth, kStageMinWidth, kStageMaxSize, kNewWidthSpin);
  BindValue(kNewHeight, &m_nNewHeight, kStageMinHeight, kStageMaxSize, kNewHeightSpin);
  BindCombo(kResizeDirX, &g_EditConfig.m_nResizeDirX, g_ResizeAnchorXLabels);
  BindCombo(kResizeDirY, &g_EditConfig.m_nResizeDirY, g_ResizeAnchorYLabels);
  for (const cScrollLimit& limit : kScrollLimits) {
    // The binding holds the address of a field inside g_Stage, not a copy of its value.
    BindCheck(limit.check, &(stage.*limit.on));
    BindValue(limit.edit, &(stage.*limit.value), limit.minimum, limit.maximum, limit.spin);
  }
  BindCombo(1263, &stage.m_nScrollModeX, g_ScrollModeLabels);
  BindCombo(1264, &stage.m_nScrollModeY, g_ScrollModeLabels);
  for (const cIntEdit& edit : kIntEdits) BindValue(edit.edit, &(stage.*edit.field), edit.minimum, edit.maximum, edit.spin);
  for (const cStageCheck& check : kChecks) BindCheck(check.id, &(stage.*check.field));
  // The list must reach its full length before the next loop takes addresses of its elements,
  // since growing it later could move them and leave the boxes with dangling pointers. Missing
  // flags are added as 1; existing ones keep their values.
  if (stage.m_vRankingFlag.size() < kRankingValues) stage.m_vRankingFlag.resize(kRankingValues, 1);
  for (int i = 0; i < kRankingValues; ++i) BindCheck(kRankingChecks[i], &CheckedAt(stage.m_vRankingFlag, i));
  // The combo receives a pointer to m_BgmLabels, which is why the labels are a member and not a
  // local of this constructor.
  MakeDbLabels(m_BgmLabels, g_Database.m_vBgm, "なし", 0, 3, 0);
  BindCombo(kBgm, &stage.m_nBgm, &m_BgmLabels);
  BindButton(kPlayBgm);
  BindButton(kInsertBack);
  BindButton(kEditBack);
  BindButton(kDeleteBack);
  cCtrlGroup<cEditValCtrl<double>> gravity;
  gravity.m_Desc = InitEditValDesc<double>(11223, &stage.m_dGravity, 0.1, 1.0, 11168, 0.1);
  m_Reals.push_back(gravity);
  // The list gets both the stage's backgrounds and m_vBackWork, the copy in which rows are edited.
  m_Backs.m_Desc = InitBackgroundListDesc(&stage.m_vBack, &m_vBackWork);
}

cStageBasicPage::~cStageBasicPage() { cInstanceProc<cStageBasicPage>::Unbind(this); }

void cStageBasicPage::AttachOwn() {
  AttachCtrls(this, m_Reals);
  AttachListCtrl(this, m_Backs);
  SetUpBackgroundList(m_Backs.m_Ctrl);
}

// With m_bInitialised at 0, OnCommand skips its list and change handling and AfterMessage skips
// the right-click menu, so neither acts on a page that is still being filled. The flag must be set
// last.
void cStageBasicPage::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cSystemPage::OnInitDialog(wParam, lParam);
  m_bInitialised = 0;
  UpdateMemoryEstimate();
  UpdateHiddenWidths();
  UpdateEnables();
  m_bInitialised = 1;
}

// The cast is not checked at run time, so the id has to be one bound with BindValue; a combo or
// text id would be misread. The callers test the result for null.
cEditValCtrl<int32_t>* cStageBasicPage::ValueEdit(int id) {
  return static_cast<cEditValCtrl<int32_t>*>(FindBound(id));
}

// Works from the boxes as shown in the dialog, not from the stage fields, so a click takes effect
// here before anything is applied.
void cStageBasicPage::UpdateEnables() {
  for (const cScrollLimit& limit : kScrollLimits) {
    const int on = IsChecked(limit.check);
    EnableBound(limit.edit, on);
    if (HWND hidden = GetDlgItem(m_hWnd, limit.hidden)) ShowWindow(hidden, on ? SW_SHOW : SW_HIDE);
  }
  const int timeLimit = IsChecked(kTimeLimitOn);
  EnableBound(kTimeLimit, timeLimit);
  EnableBound(kWarningTime, timeLimit);
  // Inverted: the ranking items are usable while the "no wait" box is unchecked.
  const int ranking = !IsChecked(kNoWaitAfterClear);
  for (int id : kRankingChecks) EnableBound(id, ranking);
}

void cStageBasicPage::UpdateHiddenWidths() {
  if (!m_hWnd) return;
  // An edit that is not found leaves its value at 0.
  int values[6] = {};
  // The ids follow the parameter order of HiddenWidths: width, height, left, right, top, bottom.
  // Indexes 2 to 5 are therefore the entries 0 to 3 of kScrollLimits.
  const int ids[6] = {kNewWidth, kNewHeight, kScrollLimits[0].edit, kScrollLimits[1].edit, kScrollLimits[2].edit,
                      kScrollLimits[3].edit};
  for (int i = 0; i < 6; ++i)
    if (cEditValCtrl<int32_t>* edit = ValueEdit(ids[i])) values[i] = edit->ReadValue();
  const cHiddenWidths hidden = HiddenWidths(values[0], values[1], values[2], values[3], values[4], values[5]);
  const int widths[4] = {hidden.left, hidden.right, hidden.top, hidden.bottom};
  for (int i = 0; i < 4; ++i) {
    std::string text;
    FormatString(text, "隠れる幅 %d(bl)", widths[i]);
    SetDlgItemTextA(m_hWnd, kScrollLimits[i].hidden, text.c_str());
  }
}

// Only reads the history's size and writes two texts, so it can run on each change of a size edit
// without costing any undo steps.
void cStageBasicPage::UpdateMemoryEstimate() {
  if (!m_hWnd) return;
  cEditValCtrl<int32_t>* width = ValueEdit(kNewWidth);
  cEditValCtrl<int32_t>* height = ValueEdit(kNewHeight);
  const int newWidth = width ? width->ReadValue() : m_nNewWidth;
  const int newHeight = height ? height->ReadValue() : m_nNewHeight;
  // The history stays while the sheet is open: a resize releases it first, so its memory counts
  // as free here.
  const cResizeBudget budget = EstimateResize(g_Stage.m_nWidth, g_Stage.m_nHeight, newWidth, newHeight,
                                              GetFreeMemory() + g_StageDocument.HistoryBytes());
  std::string text;
  // Bytes are shown as whole KB, rounded down: 1,500,000 bytes appear as 1464. The casts give the
  // arguments the type that %llu expects.
  FormatString(text, "%9llu KB\r\n%9llu KB\r\n", static_cast<unsigned long long>(budget.need / 1024),
               static_cast<unsigned long long>(budget.limit / 1024));
  SetDlgItemTextA(m_hWnd, kMemoryText, text.c_str());
  // The text is emptied first so that an earlier note disappears once all steps fit again. With 10
  // steps kept and room for 4, the note reads "10 → 4".
  text.clear();
  if (budget.possible < g_Stage.m_nUndoCount)
    FormatString(text, "※元に戻せる回数 %d → %d", g_Stage.m_nUndoCount, budget.possible);
  SetDlgItemTextA(m_hWnd, kUndoNote, text.c_str());
}

void cStageBasicPage::ShowNewSize() {
  for (int id : {kNewWidth, kNewHeight})
    if (cEditValCtrl<int32_t>* edit = ValueEdit(id)) edit->DataToCtrl();
}

void cStageBasicPage::ApplyResize() {
  SaveEditConfig();
  // This overwrites m_nNewWidth and m_nNewHeight with what was typed, so the raising to the
  // minimum has to come after it.
  CtrlsToData();
  m_nNewWidth = std::max(m_nNewWidth, kStageMinWidth);
  m_nNewHeight = std::max(m_nNewHeight, kStageMinHeight);
  ShowNewSize();
  cEdStage& stage = g_Stage;
  // The other controls are already stored at this point; only the resize is skipped. On a 20 x 15
  // stage a typed width of 5 was raised to 20 above, so it ends here too.
  if (m_nNewWidth == stage.m_nWidth && m_nNewHeight == stage.m_nHeight) return;
  // The test uses the same sum as the estimate on the page and runs before the history is
  // released, so a refusal keeps the undo steps.
  if (!ResizeFits(stage.m_nWidth, stage.m_nHeight, m_nNewWidth, m_nNewHeight,
                  GetFreeMemory() + g_StageDocument.HistoryBytes())) {
    ErrorBox("メモリ不足により、サイズの変更に失敗しました！");
    // The page shows the size the stage kept, so that applying again does not ask again.
    m_nNewWidth = stage.m_nWidth;
    m_nNewHeight = stage.m_nHeight;
    ShowNewSize();
    return;
  }
  // The history of the old size goes now, when the size changes; the closing of the sheet builds
  // it again for the new size.
  cStageEditorWindow::ClearUndo();
  ShowProgress(this, m_lpManager, "サイズを変更しています...", "ステージサイズの変更", this, 1, 1);
  int resized = 0;
  // Running out of memory is turned into a plain failure here, so that CloseProgress below still
  // runs and the progress window does not stay open.
  try {
    resized = stage.SetSize(m_nNewWidth, m_nNewHeight, g_EditConfig.m_nResizeDirX, g_EditConfig.m_nResizeDirY);
  } catch (const std::bad_alloc&) {
    resized = 0;
  }
  CloseProgress();
  if (!resized) {
    // The stage keeps its size and its cells; the editor goes on with the unsaved work.
    ErrorBox("サイズの変更に失敗しました！");
    // Without this the page would go on offering the failed size, and the next apply would try it
    // again.
    m_nNewWidth = stage.m_nWidth;
    m_nNewHeight = stage.m_nHeight;
    ShowNewSize();
  }
}

void cStageBasicPage::PlayBgm() {
  const auto* combo = static_cast<cComboCtrl<int32_t>*>(FindBound(kBgm));
  if (!combo) return;
  // Taken from the combo and not from g_Stage.m_nBgm, so a tune can be heard before it is applied.
  const int entry = combo->GetSelData();
  // Entry 0 is "なし" and has nothing to play; the upper test keeps the index inside the database.
  if (entry <= 0 || entry >= static_cast<int>(g_Database.m_vBgm.size())) return;
  g_BgmManager.SetFile(0, CheckedAt(g_Database.m_vBgm, entry).m_strFile.c_str());
  if (!g_BgmManager.Play(0, 0, 1, 0, 1)) ErrorBox("読み込み失敗！");
}

void cStageBasicPage::OnButton(WORD id) {
  cListCtrl<cEdStageBack>& list = m_Backs.m_Ctrl;
  switch (id) {
    case kPlayBgm:
      PlayBgm();
      break;
    case kInsertBack:
      InsertBackground(list, g_pStageBackDialog, m_lpManager);
      break;
    case kEditBack:
      EditBackground(list, g_pStageBackDialog, m_lpManager);
      break;
    case kDeleteBack:
      list.Delete(-1, 0);
      break;
    default:
      break;
  }
}

void cStageBasicPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  cSystemPage::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  cListCtrl<cEdStageBack>& list = m_Backs.m_Ctrl;
  if (m_bInitialised && id == kBackgroundListId) {
    if (code == LBN_DBLCLK)
      EditBackground(list, g_pStageBackDialog, m_lpManager);
    else if (code == LBN_SELCHANGE)
      list.ReadSelection();
  }
  // The hidden widths depend on the size and on the limits, the memory estimate on the size alone,
  // hence the two separate tests.
  if (m_bInitialised && IsCtrlChange(wParam)) {
    if (IsScrollLimitCtrl(id)) UpdateHiddenWidths();
    if (id == kNewWidth || id == kNewHeight) UpdateMemoryEstimate();
  }
  // The || serves as control flow: the menu is tried only when the accelerator call returns zero.
  list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam);
  list.Redraw();
  // PSM_CHANGED makes the sheet enable its Apply button. It is sent for each command that arrives
  // while the window exists, not just for real edits.
  if (m_hWnd) SendMessageA(GetParent(m_hWnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void cStageBasicPage::AfterMessage(UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->code == static_cast<UINT>(PSN_APPLY) && g_pStageSettingsSheet) {
        // The sheet's Apply does the storing; the stage is then marked modified whether or not a
        // value differs.
        g_pStageSettingsSheet->Apply();
        g_StageDocument.m_bStageModified = 1;
      }
      break;
    }
    case WM_DESTROY:
      // A tune started with PlayBgm would otherwise play on after the page is gone.
      g_BgmManager.StopAll();
      // The editor window takes over when there is one; without it the manager's windows are shown
      // and enabled again here.
      if (g_pStageEditorWindow) {
        g_pStageEditorWindow->OnStageSettingsClosed();
      } else if (m_lpManager) {
        m_lpManager->ShowAll(1);
        m_lpManager->EnableAll(1);
      }
      break;
    default:
      if (m_bInitialised && m_hWnd) PopupListMenuAtRightClick(*this, {&m_Backs.m_Ctrl});
      break;
  }
}
