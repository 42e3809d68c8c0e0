// The command panel (dialog 205 "コマンド"): one button per command kind. A click writes the
// kind into the command under edit and runs that kind's command dialog; the panel ends with the
// dialog's result. For an existing command the panel opens the dialog of the command's kind
// while it initialises, so it is never shown; a command of kind 0 shows the panel.
#pragma once

#include <windows.h>

#include <vector>

#include "editor/behaviour/CommandDialog.h"
#include "editor/behaviour/CommandRules.h"
#include "editor/framework/CtrlGroup.h"
#include "editor/framework/PlainCtrls.h"
#include "foundation/Dialog.h"

class cCommandPanel : public cDialog {
 public:
  // Modal over the behaviour page (`owner`), placed over its command list (`anchor`).
  cCommandPanel(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                cControl* anchor, int place);
  ~cCommandPanel() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Asks the owner to redraw its lists.
  void OnPaint() override;

  CommandEditContext m_Context;
  CommandButtonSlot m_Slots[kCommandSlotCount];
  std::vector<cCtrlGroup<cButtonCtrl>> m_vButtons;  // slots 1-45
  cCommandDialog* m_pDialog = nullptr;              // the command dialog while it runs

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The live panel (null when none).
extern cCommandPanel* g_pCommandPanel;

// Runs the command dialog of the template for the panel's command (the class the template
// belongs to; 262 and 273 share one): placed over ChooseCommandAnchor, modal without touching
// the other windows, deleted afterwards. The dialog's result: 1 OK, 0 otherwise; 0 for a
// template without a dialog class.
int RunCommandDialog(cCommandPanel& panel, WORD templateId);
