// The command panel (dialog 205 "コマンド"): one button per command kind. A click writes the
// kind into the command under edit and runs that kind's command dialog; the panel ends with the
// dialog's result. For an existing command the panel opens the dialog of the command's kind
// while it initialises, so it is never shown; a command of kind 0 shows the panel.
#pragma once

#include <windows.h>

#include <new>
#include <vector>

#include "editor/behaviour/CommandButtonPanel.h"
#include "editor/behaviour/CommandDialog.h"
#include "editor/behaviour/CommandRules.h"
#include "editor/framework/SafeDelete.h"
#include "foundation/MessageBoxes.h"

class cCommandPanel : public cCommandButtonPanel {
 public:
  // Modal over the behaviour page (`owner`), placed over its command list (`anchor`).
  cCommandPanel(WORD templateId, cWindow* owner, const CommandEditContext& context, cModelessManager* manager,
                cControl* anchor, int place);
  ~cCommandPanel() override;

  int RunKindDialog(WORD templateId) override;
  // Asks the owner to redraw its lists.
  void OnPaint() override;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The live panel (null when none).
extern cCommandPanel* g_pCommandPanel;

// One run of a command dialog: over `owner` on the context's command, placed over `anchor`,
// held in `slot` while it runs.
struct cCommandDialogRun {
  WORD templateId;
  cWindow* owner;
  CommandEditContext context;
  cModelessManager* manager;
  cControl* anchor;
  cCommandDialog** slot;
};

// Creates the dialog class D for the run, runs it modally without touching the other windows
// and deletes it. The dialog's result (1 OK, 0 otherwise); 0 after the out-of-memory path.
template <class D>
int RunCommandDialogOf(const cCommandDialogRun& run) {
  D* dialog = new (std::nothrow) D(run.templateId, run.owner, run.context, run.manager, run.anchor, 1);
  if (!dialog) {
    OutOfMemoryClose();
    return 0;
  }
  *run.slot = dialog;
  const int result = dialog->DoModal(0);
  SafeDelete(run.slot);
  return result;
}

// The dialog class of the template run (262 and 273 share one); 0 for a template without one.
int RunCommandDialogClass(const cCommandDialogRun& run);

// Runs the command dialog of the template for the panel's command (the class the template
// belongs to; 262 and 273 share one): placed over ChooseCommandAnchor, modal without touching
// the other windows, deleted afterwards. The dialog's result: 1 OK, 0 otherwise; 0 for a
// template without a dialog class.
int RunCommandDialog(cCommandPanel& panel, WORD templateId);
