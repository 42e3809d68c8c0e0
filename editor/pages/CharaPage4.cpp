/*
 * Edits a character's flows, either as the fourth page of the character window or as a modal
 * dialog on a flow list named by g_FlowSettings. The flow list works on m_Work.m_vFlow, while the
 * value controls edit m_Lists.m_CurFlow, a separate current flow that must be written back with
 * StoreCurrentFlow. OnCommand does this after each change to a value control. As a dialog, the
 * page hands its flows back only on OK, and its destructor restores the page it stood in for.
 */
#include "editor/pages/CharaPage4.h"

#include <initializer_list>
#include <new>

#include "editor/behaviour/CondLine.h"
#include "editor/pages/FlowLines.h"
#include "foundation/MessageBoxes.h"

namespace {
enum : WORD {
  kOkButton = 1000,
  kCancelButton = 1001,
  kInheritBox = 1024,
  kEaseSpin = 1090,
  kIdCombo = 1096,
  kTriggerNote = 1417,
};
// The flow controls group 36's box disables (the spin goes with its edit).
const std::vector<WORD> kFlowCtrls = {1066, 1067, 1082, 1468, 1089, 1097, 1096, 1416, 1083, 1084, 1085, 1086, 1087,
                                      1088, 1091, 1092, 1093, 1094, 1081, kEaseSpin, 1433, 1068, 1070, 1069, 1095};
// The controls bound to the current flow's values.
const WORD kFlowValueCtrls[] = {1096, 1468, 1416, 1089, 1097, 1087, 1088, 1081, 1433};
constexpr int kMemoLength = 200;
constexpr int kEaseMax = 15;
constexpr int kOperationChange = 1;  // "変更"

// Null when no character window is open; callers test for it.
cCharaPage4* CharaWindowPage4() {
  cCharaDataWindow* window = LiveCharaDataWindow();
  return window ? window->m_lpPage4 : nullptr;
}

void ShowId(HWND page, WORD id, int show) {
  if (HWND control = GetDlgItem(page, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}
}  // namespace

cCharaPage4::cCharaPage4(WORD templateId, cWindow* parent, cModelessManager* manager, int dialogUse)
    : cCharaPageBase(templateId, parent, manager, 3), m_bDialogUse(dialogUse) {
  // Taken now because the destructor writes it back to LiveInstance().
  if (m_bDialogUse) {
    // The character window's page keeps its messages once this dialog is gone.
    m_lpOuterInstance = CharaWindowPage4();
    g_FlowSettings.lpPage = this;
  }
  m_nFirstGroup = kCharaInheritFlow;
  // The page has a single group, so IsInherited(0) covers all its flow controls.
  m_GroupCtrls = {kFlowCtrls};
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cCharaPage4::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cCharaPage4::OnNext},
      {kCtrlComboBox, 1089, &cCharaPage4::OnTrigger},
  };
  m_Buttons = MakeButtons({IDC_RP_PREV, IDC_RP_NEXT});
  m_Preview.m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  // The command dialogs open over the command list of the page in use.
  g_CommandAnchorLookup.pageCommandList = [](cCharaPage4* page) -> cControl* {
    return page && page->m_hWnd ? &page->CommandList() : nullptr;
  };
  g_CommandAnchorLookup.charaWindowCommandList = []() -> cControl* {
    cCharaPage4* page = CharaWindowPage4();
    return page && page->m_hWnd ? &page->CommandList() : nullptr;
  };
  // A dialog has no character record and takes its flows from g_FlowSettings, which must be filled
  // before construction.
  if (m_bDialogUse)
    SetChara(nullptr);
  else
    LoadOpenedRecord();
}

cCharaPage4::~cCharaPage4() {
  if (!m_bDialogUse) return;
  // Cleared only if it still names this page, so a page registered later is not lost.
  if (g_FlowSettings.lpPage == this) g_FlowSettings.lpPage = nullptr;
  LiveInstance() = m_lpOuterInstance;
}

void cCharaPage4::SetChara(const cEdChara* record) {
  if (record) {
    LoadRecord(record);
    return;
  }
  // A copy: edits reach the caller's list only through OK.
  if (g_FlowSettings.lpFlows) m_Work.m_vFlow = *g_FlowSettings.lpFlows;
  // The inherit flags need an entry for each group, since IsInherited is asked here too; added
  // entries are 0, not inherited.
  m_Work.m_bbInherit.resize(static_cast<size_t>(kCharaInheritGroups), 0);
  DescribeAll();
  // Before the window exists there is nothing to attach again.
  if (m_bInitialised && m_hWnd) ReattachAll();
}

void cCharaPage4::DescribeCtrls() {
  m_Lists.DescribeLists(&m_Work.m_vFlow, FormatCondLine, FormatKeyCondLine, FormatCommandLine);
  // The controls bind to the current flow, not to an element of m_vFlow, so they survive a change
  // of selection or a reallocation of the list.
  cEdFlow& flow = m_Lists.m_CurFlow;
  m_Id.m_Desc = InitComboDesc<char>(kIdCombo, &flow.m_cId, g_FlowIdLabels, 0);
  m_Memo.m_Desc = InitEditStrDesc(1468, &flow.m_strName, kMemoLength, 1);
  m_TestPlay.m_Desc = InitCheckDesc<uint8_t>(1416, &flow.m_bTestPlayOnly);
  m_Trigger.m_Desc = InitComboDesc<char>(1089, &flow.m_cTrigger, g_TriggerLabels, 0);
  m_Group.m_Desc = InitComboDesc<char>(1097, &flow.m_cGroup, g_FlowGroupLabels, 0);
  m_Judge.m_Desc = InitComboDesc<char>(1087, &flow.m_cJudge, g_CondJudgeLabels, 0);
  m_OnceTrue.m_Desc = InitCheckDesc<uint8_t>(1088, &flow.m_bOnceTrue);
  m_Ease.m_Desc = InitEditValDesc<char>(1081, &flow.m_cLeniency, 0, kEaseMax, kEaseSpin, 1);
  m_HoldRepeat.m_Desc = InitCheckDesc<uint8_t>(1433, &flow.m_bHoldRepeat);
}

void cCharaPage4::AttachPageCtrls() {
  m_Lists.AttachLists(this, m_lpManager);
  AttachListCtrl(this, m_Id);
  AttachListCtrl(this, m_Memo);
  AttachListCtrl(this, m_TestPlay);
  AttachListCtrl(this, m_Trigger);
  AttachListCtrl(this, m_Group);
  AttachListCtrl(this, m_Judge);
  AttachListCtrl(this, m_OnceTrue);
  AttachListCtrl(this, m_Ease);
  AttachListCtrl(this, m_HoldRepeat);
  AttachCtrls(this, m_Buttons);
  AttachListCtrl(this, m_Preview);
}

void cCharaPage4::ReattachPageCtrls() {
  m_Lists.ReattachLists();
  ReattachListCtrl(this, m_Id);
  ReattachListCtrl(this, m_Memo);
  ReattachListCtrl(this, m_TestPlay);
  ReattachListCtrl(this, m_Trigger);
  ReattachListCtrl(this, m_Group);
  ReattachListCtrl(this, m_Judge);
  ReattachListCtrl(this, m_OnceTrue);
  ReattachListCtrl(this, m_Ease);
  ReattachListCtrl(this, m_HoldRepeat);
}

void cCharaPage4::DrawPreviews() {
  // The dialog has no character to draw, and its picture is hidden in OnInitDialog.
  if (!m_bDialogUse) DrawCharaPreview(m_Preview.m_Ctrl, m_Work);
}

// Row 0 of every list, the first flow shown.
void cCharaPage4::AfterNavigate() {
  m_Lists.SelectOnlyFirstRows();
  DataToCtrls();
}

void cCharaPage4::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  Base::OnInitDialog(wParam, lParam);
  // The four clipboards are loaded from the shared work lists and saved again on WM_DESTROY, so
  // copied rows outlive the page that copied them.
  const cPageWorkLists lists = g_EditingContext.WorkLists();
  m_Lists.m_cgFlowList.m_Ctrl.m_vClipboard = *lists.flows;
  m_Lists.m_cgCondList.m_Ctrl.m_vClipboard = *lists.flowConds;
  m_Lists.m_cgKeyCondList.m_Ctrl.m_vClipboard = *lists.keyConds;
  m_Lists.m_cgCommandList.m_Ctrl.m_vClipboard = *lists.commands;
  if (m_bDialogUse) {
    SetWindowTextA(m_hWnd, "フローデータ");
    for (WORD id : std::initializer_list<WORD>{IDC_RP_ENTRY_NO, IDC_RP_PREV, IDC_RP_NEXT, IDC_RP_PREVIEW, kInheritBox})
      ShowId(m_hWnd, id, 0);
  } else {
    ShowId(m_hWnd, kOkButton, 0);
    ShowId(m_hWnd, kCancelButton, 0);
  }
  // The order counts from here on: a row is selected, its values are shown, then the group's
  // controls are enabled. The ID combo is disabled after that, since it belongs to the group. The
  // state handlers run last, so that OnTrigger has the final word on the group combo.
  m_Lists.SelectFirstRows();
  DataToCtrls();
  EnableInheritGroup(0);
  // "変更" keeps the flow's own ID: the combo shows it, disabled.
  if (m_bDialogUse && g_FlowSettings.nOperation == kOperationChange)
    if (HWND combo = GetDlgItem(m_hWnd, kIdCombo)) EnableWindow(combo, FALSE);
  RunStateHandlers();
}

bool cCharaPage4::IsFlowCtrl(WORD id) const {
  for (WORD flowId : kFlowValueCtrls)
    if (flowId == id) return true;
  return false;
}

void cCharaPage4::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // Code 0 is a button click and code 1 an accelerator key. These buttons are handled before the
  // base class, and each branch returns at once because End closes the dialog.
  if (m_bDialogUse && m_hWnd && (code == BN_CLICKED || code == 1)) {
    if (id == kOkButton) {
      // Values still in the controls are read first, or the last edit could miss the list written
      // back.
      CtrlsToData();
      if (g_FlowSettings.lpFlows) *g_FlowSettings.lpFlows = m_Work.m_vFlow;
      End(1);
      return;
    }
    // IDCANCEL is what Esc sends in a dialog, so the key acts like the button.
    if (id == kCancelButton || id == IDCANCEL) {
      End(0);
      return;
    }
  }
  const bool inheritClick = id == kInheritBox && code == BN_CLICKED;
  // The base runs first, and for the inherit box the branch below relies on its result. It may
  // also have closed the window, hence the test that follows.
  Base::OnCommand(wParam, lParam);
  if (!m_hWnd || !m_bInitialised) return;
  if (inheritClick) {
    // The parent's flows (one default flow when it has none), the first of them current.
    if (IsInherited(0)) {
      GiveDefaultFlow(m_Work.m_vFlow);
      m_Lists.SelectOnlyFirstRows();
      DataToCtrls();
      RunStateHandlers();
    }
    return;
  }
  // The lists get the command next. A changed flow needs the state handlers run again; a command
  // that is not theirs may come from a value control.
  const int outcome = m_Lists.OnListCommand(wParam);
  if (outcome == kBehaviourFlowChanged) {
    RunStateHandlers();
  } else if (outcome == kBehaviourNotMine && IsFlowCtrl(id) && IsCtrlChange(wParam)) {
    // Only the control that changed is read into the current flow, which is then written to its
    // row.
    for (int i = 0; i < CtrlCount(); ++i)
      if (cControl* control = CtrlAt(i); control && control->m_wId == id) control->CtrlToData();
    StoreCurrentFlow();
  }
  RedrawLists();
}

LRESULT cCharaPage4::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window is about to go, so the clipboards are saved now. A page that was never initialised
  // has not loaded them and would replace the shared lists with empty ones.
  if (message == WM_DESTROY && m_bInitialised) {
    const cPageWorkLists lists = g_EditingContext.WorkLists();
    *lists.flows = m_Lists.m_cgFlowList.m_Ctrl.m_vClipboard;
    *lists.flowConds = m_Lists.m_cgCondList.m_Ctrl.m_vClipboard;
    *lists.keyConds = m_Lists.m_cgKeyCondList.m_Ctrl.m_vClipboard;
    *lists.commands = m_Lists.m_cgCommandList.m_Ctrl.m_vClipboard;
  }
  // The close box counts as Cancel, and returning TRUE keeps the message from the base class.
  if (message == WM_CLOSE && m_bDialogUse) {
    End(0);
    return TRUE;
  }
  return Base::OnMessage(hWnd, message, wParam, lParam);
}

void cCharaPage4::OnTrigger() {
  if (!m_hWnd) return;
  const int trigger = m_Trigger.m_Ctrl.GetSelData();
  // The note is updated for an inherited flow too; only the group rule below is skipped for it.
  SetDlgItemTextA(m_hWnd, kTriggerNote, FlowTriggerNote(trigger));
  if (IsInherited(0)) return;
  cComboCtrl<char>& group = m_Group.m_Ctrl;
  if (TriggerAllowsGroup(trigger)) {
    group.Enable(1);
    return;
  }
  group.Enable(0);
  // The flow stores the group the page shows.
  if (group.GetSelData() != 0 || m_Lists.m_CurFlow.m_cGroup != 0) {
    // Combo and flow are both reset, as either may still hold a group. With group 3 stored and a
    // trigger that allows none, both become 0 and the row is written back; if both are already 0,
    // nothing is stored.
    group.SetSelData(0);
    m_Lists.m_CurFlow.m_cGroup = 0;
    StoreCurrentFlow();
  }
}

// The flow list is spared because its selection is what picked the flow being shown.
void cCharaPage4::ShowCurrentFlow() { RefreshCtrlsExcept(0, &m_Lists.m_cgFlowList.m_Ctrl); }

void cCharaPage4::FormatCommandLine(std::string& text, int, cEdCommand* command) {
  // The lists call this as a plain function without a page, so the table is looked up through the
  // globals. With no page open the default table stays in use.
  const CommandLineRenderer* table = MoveCommandRenderers;
  if (cCharaPage4* page = CharaWindowPage4())
    table = page->m_lpRenderers;
  else if (g_FlowSettings.lpPage)
    table = g_FlowSettings.lpPage->m_lpRenderers;
  CommandListText(text, *command, table, kMoveKindCount);
}

int RunFlowDataDialog(cWindow* parent, cModelessManager* manager, std::vector<cEdFlow>* flows, int operation,
                      int flowId) {
  if (!flows) return 0;
  // This changes the caller's list itself, before the page copies it, so an added default flow
  // remains even after Cancel.
  GiveDefaultFlow(*flows);
  // Set before the page is created, because its constructor already reads lpFlows and registers
  // itself in lpPage.
  g_FlowSettings.lpFlows = flows;
  g_FlowSettings.nOperation = operation;
  g_FlowSettings.nId = flowId;
  cCharaPage4* page = new (std::nothrow) cCharaPage4(IDD_CHARA_PAGE4, parent, manager, 1);
  if (!page) {
    g_FlowSettings.lpFlows = nullptr;
    OutOfMemoryClose();
    return 0;
  }
  const int result = page->DoModal(0);
  // The page is deleted here, after the modal loop; its destructor gives the live instance back to
  // the character window's page.
  delete page;
  // The list belongs to the caller and may not outlive this call, so no pointer to it is kept.
  g_FlowSettings.lpFlows = nullptr;
  g_FlowSettings.lpPage = nullptr;
  return result;
}
