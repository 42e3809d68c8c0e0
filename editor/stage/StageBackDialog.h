// The background dialog ("背景", dialog 136): edits one background of the stage settings' basic
// page, the entry at the backgrounds list's current row of the page's working copy. A bitmap of
// bmp\back\ or a colour of the project palette (shown in a 32 x 32 preview), in front of or
// behind the characters, with its scroll speeds. OK stores the controls, Cancel nothing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"
#include "foundation/PlainCtrls.h"
#include "model/StageParts.h"

class cStageBackDialog : public cDialog {
 public:
  // Modal, over `parent`, placed on `anchor` (centred on it with `centre`): the list's
  // item-dialog call.
  cStageBackDialog(WORD templateId, cWindow* parent, cModelessManager* manager, cControl* anchor, int centre);
  ~cStageBackDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The preview filled with the colour the colour edit shows.
  void OnPaint() override;
  // "色で指定" enables the colour number and disables the bitmap, its browse button, the speeds
  // and the auto-scroll boxes; unchecked, the reverse.
  void UpdateEnables();
  // "参照": a bitmap of bmp\back\, relative to the current folder, into the name box.
  void Browse();

  cEdStageBack* m_lpBack;
  std::vector<cCtrlGroup<cCheckCtrl<int32_t>>> m_Checks;
  cCtrlGroup<cEditStrCtrl> m_Bitmap;
  cCtrlGroup<cButtonCtrl> m_Browse;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Colour;
  std::vector<cCtrlGroup<cEditValCtrl<double>>> m_Speeds;
  cCtrlGroup<cPictureCtrl> m_Preview;
};

// The live dialog (null when none).
extern cStageBackDialog* g_pStageBackDialog;
