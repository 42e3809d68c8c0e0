// The new-stage dialog (dialog 247, "ステージの新規作成"): the template stage file, the stage
// palette choice and the stage palette file, each kept in the editor configuration; OK creates
// the stage (NewStage.h) and ends with 1, otherwise the dialog ends with 0.
#pragma once

#include <windows.h>

#include "editor/framework/ComboCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"
#include "foundation/PlainCtrls.h"

class cModelessManager;

class cNewStageDialog : public cDialog {
 public:
  cNewStageDialog(cWindow* parent, cModelessManager* manager);
  ~cNewStageDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override {}

  // The palette file's edit and browse button only for the palette-file choice.
  void UpdateEnables();
  // A browse button: the chosen file, relative to the current folder, into its edit.
  void Browse(cEditStrCtrl& edit, const char* folder, const char* title, const char* description,
              const char* pattern, const char* extension);

  cCtrlGroup<cEditStrCtrl> m_Template;     // 1247
  cCtrlGroup<cEditStrCtrl> m_PaletteFile;  // 1311
  cCtrlGroup<cComboCtrl<int32_t>> m_Palette;  // 1310
  cCtrlGroup<cButtonCtrl> m_TemplateBrowse;   // 1248
  cCtrlGroup<cButtonCtrl> m_PaletteBrowse;    // 1312
};

// Runs the dialog modally with the manager's other windows disabled: 1 when a new stage was made.
int RunNewStageDialog(cWindow* parent, cModelessManager* manager);
