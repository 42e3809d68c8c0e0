/*
 * Edits the undo count and wheel direction of g_Stage through copies the constructor takes.
 * OnInitDialog attaches the controls and fills them from the copies; OK reads them back, stores
 * them within range and lets ApplyStageUndoCount fit the undo history to the new count. Cancelling
 * or closing ends with 0 and leaves g_Stage untouched.
 */
#include "editor/stage/StageOptionsDialog.h"

#include <cstdint>

#include "editor/framework/FreeMemory.h"
#include "editor/framework/InputBox.h"
#include "editor/stage/StageDocument.h"
#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "model/Stage.h"
#include "resources/StageDialogIds.h"

cStageOptionsDialog::cStageOptionsDialog(cWindow* parent, cModelessManager* manager)
    : cDialog(IDD_STAGE_OPTIONS, parent, 0, manager), m_vValues(1), m_vCombos(1) {
  cInstanceProc<cStageOptionsDialog>::Bind(this);
  m_nUndoCount = g_Stage.m_nUndoCount;
  m_nWheelDirection = g_Stage.m_nWheelDirection;
  // The controls work on the members through these addresses, so the members are loaded first.
  CheckedAt(m_vValues, 0).m_Desc = InitEditValDesc<int32_t>(IDC_STAGE_UNDO_COUNT, &m_nUndoCount, 0,
                                                            kMaxStageUndoCount, IDC_STAGE_UNDO_SPIN, 1);
  CheckedAt(m_vCombos, 0).m_Desc =
      InitComboDesc<int32_t>(IDC_STAGE_WHEEL, &m_nWheelDirection, g_WheelDirectionLabels, 0);
}

cStageOptionsDialog::~cStageOptionsDialog() { cInstanceProc<cStageOptionsDialog>::Unbind(this); }

void cStageOptionsDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  if (HWND picture = GetDlgItem(m_hWnd, IDC_STAGE_OPTIONS_PICTURE)) ShowWindow(picture, SW_HIDE);
  AttachCtrls(this, m_vValues);
  AttachCtrls(this, m_vCombos);
  DataToCtrls();
  m_bInitialised = 1;
}

void ApplyStageUndoCount(int32_t oldCount) {
  cStageDocument& doc = g_StageDocument;
  // Set before the early return, so OK marks the stage as changed even when the count stays the
  // same.
  doc.m_bStageModified = 1;
  const int32_t count = g_Stage.m_nUndoCount;
  // An equal count leaves the history alone, so its steps survive.
  if (count == oldCount) return;
  // Going from 3 to 5 asks for 2 * 2 = 4 snapshots of free memory; a smaller count skips the
  // check.
  if (count > oldCount) {
    // 64-bit: a large stage times nine steps does not fit 32 bits.
    const uint64_t needed = cStageDocument::GetSnapshotSize(g_Stage.m_nPitch, g_Stage.m_nHeight) *
                            static_cast<uint64_t>(count - oldCount) * 2;
    if (GetFreeMemory() < needed) {
      // g_Stage already holds the new count here, so it is put back to match the history, which
      // was not resized.
      g_Stage.m_nUndoCount = oldCount;
      ErrorBox("メモリ不足により、「元に戻せる回数」が変更できませんでした！");
      return;
    }
  }
  doc.ResizeUndoHistory(count, g_Stage.m_nPitch, g_Stage.m_nHeight);
}

void cStageOptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDOK:
    case 1000: {
      // Read before the store below overwrites it; ApplyStageUndoCount needs both counts.
      const int32_t oldCount = g_Stage.m_nUndoCount;
      CtrlsToData();
      // Clamped to the range of the history: -1 becomes 0 and 12 becomes 9.
      g_Stage.m_nUndoCount = m_nUndoCount < 0 ? 0 : (m_nUndoCount > kMaxStageUndoCount ? kMaxStageUndoCount : m_nUndoCount);
      if (m_nWheelDirection == 0 || m_nWheelDirection == 1) g_Stage.m_nWheelDirection = m_nWheelDirection;
      ApplyStageUndoCount(oldCount);
      End(IDOK);
      break;
    }
    case IDCANCEL:
    case 1001:
      End(0);
      break;
    default:
      break;
  }
}

LRESULT cStageOptionsDialog::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_CLOSE) {
    End(0);
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : result;
}

int RunStageOptionsDialog(cWindow* parent, cModelessManager* manager) {
  cStageOptionsDialog dialog(parent, manager);
  return dialog.DoModal(kModalDisableOthers) == IDOK ? 1 : 0;
}
