// The key-condition dialog (204 "キー条件"): a state for each of the nineteen keys, the press
// time, whether the arrows mean front and back, and how the key tests combine. Only OK copies
// the controls into the key condition.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "editor/framework/BehaviourListOps.h"
#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "model/Condition.h"

// The combo of each key row, in the order of the key-state vector.
extern const WORD g_awKeyRowIds[kKeyCount];

class cKeyCondDialog : public cDialog {
 public:
  cKeyCondDialog(WORD templateId, cWindow* parent, ItemDialogParam<cEdKeyCond>* params, cModelessManager* manager,
                 cControl* placeOn, int centre);
  ~cKeyCondDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}
  // "to" never below "from" (its range starts at the shown "from"); both disabled while
  // "1～∞" is checked.
  void UpdatePressTime();

  ItemDialogParam<cEdKeyCond> m_Params;
  // The key states while the dialog runs: a stored vector shorter than the rows (a damaged
  // file) reads as "--" for the missing keys.
  std::array<uint8_t, kKeyCount> m_abKeys{};
  std::vector<cCtrlGroup<cComboCtrl<uint8_t>>> m_KeyCombos;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;  // the judge type
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_Values;
  std::vector<cCtrlGroup<cCheckCtrl<char>>> m_Relative;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_Endless;

 private:
  void StoreKeys();
  int m_nBusy = 0;
};
