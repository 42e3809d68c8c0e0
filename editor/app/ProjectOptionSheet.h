// The project options sheet ("プロジェクトオプション"): a modeless property sheet of the general
// page and the default-inheritance page over the project options. Applying it stores the pages
// that have been shown into g_PrjOption and writes data\PrjOption.dat; Cancel stores nothing.
// While it is open the other editor windows are hidden and disabled.
#pragma once

#include <functional>

#include "editor/framework/PropertySheet.h"

class cPrjOptionGeneralPage;
class cPrjOptionInheritPage;

class cProjectOptionSheet : public cPropertySheet {
 public:
  // The sheet is deleted through `slot` when its buttons close it.
  cProjectOptionSheet(int modeless, cWindow* parent, cModelessManager* manager, cProjectOptionSheet** slot);
  ~cProjectOptionSheet() override;

  // Builds the pages (templates 193 and 146) and the sheet; 1 when its window exists.
  int Create();
  // The general page's controls, then the inheritance page's, into g_PrjOption; then
  // data\PrjOption.dat is written (a failed write is reported and leaves the previous file
  // whole). 1 when written.
  int Apply();

  cPrjOptionGeneralPage* m_pGeneralPage = nullptr;
  cPrjOptionInheritPage* m_pInheritPage = nullptr;
};

// The live sheet (null when none).
extern cProjectOptionSheet* g_pProjectOptionSheet;


// Hides and disables the editor's windows and opens a new sheet over `owner`, replacing one left
// open. 1 when the sheet's window exists.
int OpenProjectOptions(cWindow* owner);
// The owner's work when the sheet closes (the stage editor installs its own; without one the
// editor windows are shown and enabled again); an empty function restores the default.
void SetProjectOptionsClosedHandler(std::function<void()> handler);
// Run by the general page as its window goes.
void OnProjectOptionsSheetClosed();
