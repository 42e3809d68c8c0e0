// The stage options dialog (dialog 195, "ステージオプション"): the open stage's undo count (0 … 9,
// saved with the stage) and the mouse wheel's scroll direction (kept only while the editor runs).
#pragma once

#include <windows.h>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"

class cModelessManager;

constexpr int kMaxStageUndoCount = 9;

class cStageOptionsDialog : public cDialog {
 public:
  cStageOptionsDialog(cWindow* parent, cModelessManager* manager);
  ~cStageOptionsDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}

  // The controls edit copies: only OK stores them into the stage.
  int32_t m_nUndoCount = 0;
  int32_t m_nWheelDirection = 0;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_vValues;  // 1036 with spin 1037
  std::vector<cCtrlGroup<cComboCtrl<int32_t>>> m_vCombos;    // 1288
};

// After OK stored the controls: the stage counts as changed; a changed undo count resizes the
// history, a larger one only when free memory holds the added steps twice over (otherwise the
// old count comes back and the user is told).
void ApplyStageUndoCount(int32_t oldCount);

// Runs the dialog modally with the manager's other windows disabled; 1 on OK.
int RunStageOptionsDialog(cWindow* parent, cModelessManager* manager);
