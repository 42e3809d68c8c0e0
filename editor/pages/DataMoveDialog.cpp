/*
 * Applies one range operation to a palette list when OK is pressed, then brings the stage and the
 * editing context back in line with the changed list. The constructor ties the number boxes and
 * the operation combo to member fields and takes their limits from the list's size at that moment.
 * OnInitDialog attaches and fills the controls, and OnCommand leads either to Run and End(1) or
 * straight to End(0). The lists are reached through pointers, so Run changes the palette itself;
 * there is no working copy that could be thrown away afterwards.
 */
#include "editor/pages/DataMoveDialog.h"

#include "editor/framework/EditingContext.h"
#include "editor/framework/InputBox.h"
#include "editor/pages/PaletteRangeOps.h"
#include "model/Stage.h"
#include "resources/PaletteToolsIds.h"

cDataMoveDialog* g_pDataMoveDialog = nullptr;

const char* const g_DataMoveLabels[] = {"移動", "コピー＆挿入", "削除", ""};

namespace {

constexpr int kFrom = 1038, kFromSpin = 1039;
constexpr int kTo = 1004, kToSpin = 1012;
constexpr int kTarget = 1005, kTargetSpin = 1013;
constexpr int kOperation = 1040;
constexpr int kOk = 1000, kCancel = 1001;
constexpr int kDrawingArea = 1006;

template <class T>
int ListSizeOf(const std::vector<T>* list) {
  // A null list counts as empty, so the dialog can be built without one; Run then skips the
  // operation.
  return list ? static_cast<int>(list->size()) : 0;
}

cCtrlGroup<cEditValCtrl<int32_t>> ValueHolder(int id, int32_t* field, int minimum, int maximum, int spin) {
  cCtrlGroup<cEditValCtrl<int32_t>> holder;
  holder.m_Desc = InitEditValDesc<int32_t>(id, field, minimum, maximum, spin, 1);
  return holder;
}

}  // namespace

cDataMoveDialog::cDataMoveDialog(WORD templateId, cWindow* parent, cModelessManager* manager,
                                 const cPaletteLists& lists, int stagePalette, int kind, int x, int y)
    : cDialog(templateId, parent, 0, manager, x, y), m_Lists(lists), m_bStagePalette(stagePalette), m_nKind(kind) {
  g_pDataMoveDialog = this;
  cInstanceProc<cDataMoveDialog>::Bind(this);
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  // Counted once. The limits below and the guard in Run rely on this number, not on the list's
  // later size.
  m_nCount = ListSize();
  // Entries 1 ... count - 1 form a range; the target may also be count (the end).
  const int last = m_nCount > 1 ? m_nCount - 1 : 1;
  // With 5 entries (0 to 4) the range boxes accept 1 to 4 and the target 1 to 5. With one entry or
  // none, each upper limit becomes 1, so no box gets a maximum below its minimum.
  m_Values.push_back(ValueHolder(kFrom, &m_nFrom, 1, last, kFromSpin));
  m_Values.push_back(ValueHolder(kTo, &m_nTo, 1, last, kToSpin));
  m_Values.push_back(ValueHolder(kTarget, &m_nTarget, 1, m_nCount > 1 ? m_nCount : 1, kTargetSpin));
  m_Operation.m_Desc = InitComboDesc<int32_t>(kOperation, &m_nOperation, g_DataMoveLabels, 0);
}

cDataMoveDialog::~cDataMoveDialog() {
  cInstanceProc<cDataMoveDialog>::Unbind(this);
  // Cleared only while it still names this dialog, so destroying an older one does not drop the
  // registration of a newer one.
  if (g_pDataMoveDialog == this) g_pDataMoveDialog = nullptr;
}

int cDataMoveDialog::ListSize() const {
  switch (m_nKind) {
    case 0:
      return ListSizeOf(m_Lists.blocks);
    case 1:
      return ListSizeOf(m_Lists.charas);
    case 2:
      return ListSizeOf(m_Lists.items);
    default:
      return 0;
  }
}

void cDataMoveDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  // Stays 0 until the controls are attached and filled, so change notices sent meanwhile do not
  // make OnCommand call UpdateEnables.
  m_bInitialised = 0;
  cDialog::OnInitDialog(wParam, lParam);
  if (HWND area = GetDlgItem(m_hWnd, kDrawingArea)) ShowWindow(area, SW_HIDE);
  AttachCtrls(this, m_Values);
  AttachListCtrl(this, m_Operation);
  DataToCtrls();
  UpdateEnables();
  m_bInitialised = 1;
}

void cDataMoveDialog::UpdateEnables() {
  const int operation = m_Operation.m_Ctrl.GetSelData();
  // A value outside the known operations leaves the target box as it was.
  if (operation < 0 || operation > kDataDelete) return;
  if (cEditValCtrl<int32_t>* target = FindCtrl(m_Values, kTarget)) target->Enable(operation != kDataDelete);
}

void cDataMoveDialog::Run() {
  // The operation reads the fields, so what the user typed has to be stored in them first.
  CtrlsToData();
  // A list of entry 0 alone has no range at all.
  if (m_nCount > 1) {
    switch (m_nKind) {
      case 0:
        if (m_Lists.blocks) RunRangeOperation(*m_Lists.blocks, m_nOperation, m_nFrom, m_nTo, m_nTarget);
        break;
      case 1:
        if (m_Lists.charas) RunRangeOperation(*m_Lists.charas, m_nOperation, m_nFrom, m_nTo, m_nTarget);
        break;
      case 2:
        if (m_Lists.items) RunRangeOperation(*m_Lists.items, m_nOperation, m_nFrom, m_nTo, m_nTarget);
        break;
      default:
        break;
    }
  }
  cEditingContext& context = g_EditingContext;
  // Measured again, because m_nCount still holds the size from before the operation. Deleting
  // entries 3 to 4 of 5 leaves a size of 3, so a selected entry 4 no longer exists.
  const int size = ListSize();
  context.SelectedEntry() = PullBackEntry(context.SelectedEntry(), size);
  cEdStage& stage = g_Stage;
  if (!m_bStagePalette) {
    // The stage palette's entries and the cells that inherit from the common palette, then the
    // cells that inherit from the stage palette.
    if (m_nKind == 0) stage.RefreshBlockInherit();
    if (m_nKind == 1) stage.RefreshCharaInherit();
    if (m_nKind == 2) stage.RefreshItemInherit();
  } else {
    if (m_nKind == 0) stage.RefreshPlacedBlockInherit();
    if (m_nKind == 1) stage.RefreshPlacedCharaInherit();
    if (m_nKind == 2) stage.RefreshPlacedItemInherit();
  }
  context.ResetSelection();
  if (m_bStagePalette)
    context.MarkStageModified();
  else
    context.MarkCommonPaletteModified();
}

void cDataMoveDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!AlwaysTrue(wParam)) return;
  cDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Windows dialogs send IDOK for Enter and IDCANCEL for Esc with a notification code of 0, which
  // equals BN_CLICKED, so the keys take the same paths as the buttons.
  if ((id == kOk || id == IDOK) && code == BN_CLICKED) {
    Run();
    End(1);
    return;
  }
  if ((id == kCancel || id == IDCANCEL) && code == BN_CLICKED) {
    End(0);
    return;
  }
  if (m_bInitialised && IsCtrlChange(wParam)) UpdateEnables();
}

LRESULT cDataMoveDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_INITDIALOG) return TRUE;
  // Closing by the title bar counts as a cancel: the list stays untouched.
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  return result;
}
