// The condition chooser (dialog 170 "条件"): a condition list opens it on one condition. A new
// condition gets one button per kind, each opening the dialog of that kind; an existing one
// opens the dialog of its kind at once, the buttons never seen.
#pragma once

#include <windows.h>

#include <vector>

#include "editor/behaviour/CondDialog.h"
#include "foundation/Dialog.h"
#include "foundation/PlainCtrls.h"

class cCondKindDialog;

// One kind of the chooser: its button (0 for none), its dialog's template and the opener of
// that dialog.
struct CondKindEntry {
  WORD wButtonId;
  WORD wTemplateId;
  int (*lpfnOpen)(cCondKindDialog& chooser, WORD templateId);
};

class cCondKindDialog : public cDialog {
 public:
  // The item-dialog form of the condition lists: `params` is copied whole.
  cCondKindDialog(WORD templateId, cWindow* parent, cCondParams* params, cModelessManager* manager,
                  cControl* placeOn, int centre);
  ~cCondKindDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // A kind's button: the kind is written into the condition, its dialog runs and the chooser
  // ends with the dialog's result.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Closing ends with 0; after every message the list that opened the chooser is redrawn.
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

  static const CondKindEntry s_aKinds[kCondKindCount];

  cCondParams m_Params;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;  // 1267 to 1273
};

// Creates the condition dialog D of the template over the chooser on the chooser's parameter
// block, placed on the condition list of the page in use (centred over the chooser when no
// list is known), runs it and deletes it: its result. No data window open: nothing opens and
// the result is 0, so a new condition is not kept unedited.
template <class D>
int OpenCondDialog(cCondKindDialog& chooser, WORD templateId);
