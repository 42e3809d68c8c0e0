// The data move dialog ("データの移動", dialog 138): rearranges the entries of one palette list
// (the blocks, characters or items of the common palette or of the stage palette). The author
// names a range of entry numbers and moves it in front of another entry, inserts copies of it
// there, or deletes it. Entry 0 never moves. No reference to palette entries is renumbered;
// inheritance is applied again from whatever entries now hold the referenced numbers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "model/Inheritance.h"

class cDataMoveDialog : public cDialog {
 public:
  // Over the palette window `parent`, its top-left corner at the screen point (x, y). `lists`
  // holds the list of `kind` (0 blocks, 1 characters, 2 items); `stagePalette` is 0 for the
  // common palette's list.
  cDataMoveDialog(WORD templateId, cWindow* parent, cModelessManager* manager, const cPaletteLists& lists,
                  int stagePalette, int kind, int x, int y);
  ~cDataMoveDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}
  // "削除" disables the target; "移動" and "コピー＆挿入" enable it.
  void UpdateEnables();
  // OK: the range operation on the list, the current palette entry pulled back inside it,
  // inheritance applied again, the copy state cleared and the changed flag set.
  void Run();
  // The number of entries of the list now.
  int ListSize() const;

  cPaletteLists m_Lists;
  int m_bStagePalette;
  int m_nKind;
  int m_nCount;
  int32_t m_nFrom = 1;
  int32_t m_nTo = 1;
  int32_t m_nTarget = 1;
  int32_t m_nOperation = 0;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Values;
  cCtrlGroup<cComboCtrl<int32_t>> m_Operation;
};

// The live dialog (null when none).
extern cDataMoveDialog* g_pDataMoveDialog;

// The labels of the operation combo: "移動", "コピー＆挿入", "削除".
extern const char* const g_DataMoveLabels[];
