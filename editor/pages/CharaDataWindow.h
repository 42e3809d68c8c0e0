// The character data window ("キャラデータ"): four pages over one character record (dialogs 140,
// 200, 143 and 201, tabs "1" to "4"). Every page edits its own working copy; a page that is left
// hands its copy to the three others, so the page shown next, and page 1's Apply, see every edit.
#pragma once

#include "editor/framework/PropertySheet.h"
#include "model/Chara.h"

class cCharaPage1;
class cCharaPage2;
class cCharaPage3;
class cCharaPage4;

class cCharaDataWindow : public cPropertySheet {
 public:
  // The open character window (the editing context's) from now on; its opener puts it in a slot.
  cCharaDataWindow(int modeless, cWindow* parent, cModelessManager* manager);
  ~cCharaDataWindow() override;

  // The four pages in order, the sheet, the title and the remembered tab; 1 when it is open.
  int Create();
  // The record into the working copies of the pages other than `sourcePage` (0-3).
  void SyncWorkingCopy(const cEdChara& record, int sourcePage);

  cCharaPage1* m_lpPage1 = nullptr;
  cCharaPage2* m_lpPage2 = nullptr;
  cCharaPage3* m_lpPage3 = nullptr;
  cCharaPage4* m_lpPage4 = nullptr;
};

// The open character data window (null when none), as the editing context knows it.
cCharaDataWindow* LiveCharaDataWindow();
