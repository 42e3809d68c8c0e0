// The sample graphic controls of the two animation pages: kind (combo 1254), number (1036 with
// its spin), start frame (1038 with its spin), the picker button 1446 ("一覧", enabled where the
// picker has a sheet for the kind shown) and the 32 x 32 preview picture 1070, bound to one
// animation's sample fields.
#pragma once

#include <windows.h>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "foundation/CtrlGroup.h"
#include "model/AnimeRecords.h"

class cSampleCtrls {
 public:
  // Points the controls at the animation's sample fields; attached controls take the new
  // fields at once.
  void Bind(cDialog* dialog, cEdAnime* anime);
  // Attaches and registers the controls (the preview picture is not registered).
  void Attach(cDialog* dialog, cEdAnime* anime);
  // The sample rules for the kind shown: the ranges (values shown again within them) and
  // which controls are enabled. `charaExcEntries`: the dedicated bitmaps' entries, entry 0 too.
  void ApplyRules(int charaExcEntries);
  // Whether the shown number or start frame differs from the animation as stored.
  int DiffersFrom(const cEdAnime& stored);
  // Shows the stored number and start frame again where they differ from the shown ones.
  void Reshow(const cEdAnime& stored);
  // "一覧": the graphic picker on the sheet of the kind shown, over `page` on the button; a picked
  // cell's number becomes the number shown. 1 when one was picked (a kind without a sheet, a
  // dedicated bitmap, opens nothing: its button is disabled).
  int Pick(cWindow* page, const cControl* button);
  // The shown sample at the shown start frame plus `extraFrames`, into the preview picture.
  void DrawPreview(int extraFrames);

  int ShownKind() { return m_Kind.m_Ctrl.GetSelData(); }
  int ShownNumber() { return m_Number.m_Ctrl.ReadValue(); }
  int ShownStart() { return m_Start.m_Ctrl.ReadValue(); }

  cEdAnime* m_lpAnime = nullptr;
  cCtrlGroup<cComboCtrl<char>> m_Kind;
  cCtrlGroup<cEditValCtrl<int16_t>> m_Number;
  cCtrlGroup<cEditValCtrl<int16_t>> m_Start;
  cCtrlGroup<cPictureCtrl> m_Preview;
  int m_bAttached = 0;
};
