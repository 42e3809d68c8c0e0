// The button panel both command vocabularies open: one button per command kind of a slot table.
// A click writes the panel's table and the kind into the command under edit and runs that kind's
// dialog; the panel ends with the dialog's result. For an existing command the panel opens the
// dialog of the command's kind while it initialises, so it is never shown.
#pragma once

#include <windows.h>

#include <vector>

#include "editor/behaviour/CommandDialog.h"
#include "editor/behaviour/CommandRules.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/PlainCtrls.h"
#include "model/CommandVocabulary.h"

class cCommandButtonPanel : public cDialog {
 public:
  // `table` is the command table the buttons write; `names` the vocabulary's kind names.
  cCommandButtonPanel(WORD templateId, cWindow* owner, cModelessManager* manager, cControl* anchor, int place,
                      char table, const cNamedInt* names);
  ~cCommandButtonPanel() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Runs the dialog of the template for the panel's command: 1 OK, 0 otherwise.
  virtual int RunKindDialog(WORD templateId) = 0;

  CommandEditContext m_Context;
  CommandButtonSlot m_Slots[kCommandSlotCount];
  std::vector<cCtrlGroup<cButtonCtrl>> m_vButtons;  // slots 1-45
  cCommandDialog* m_pDialog = nullptr;              // the kind's dialog while it runs

 protected:
  // The button descriptors of the filled slots (called by the vocabulary's constructor).
  void DescribeButtons();

 private:
  char m_cTable;
  const cNamedInt* m_pNames;
};
