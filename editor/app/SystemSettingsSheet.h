// The system settings sheet ("システムの設定"): a modeless property sheet of six pages, tabs
// "1" to "6", over the project's system data. Applying it stores every page that has been shown
// into g_SystemData and writes data\System.dat; Cancel stores nothing.
//
// The stage editor window opens it (menu "システム(&S)") through OpenSystemSettings; while it
// is open the other editor windows are hidden and disabled. When it closes, the music of a
// preview stops and the closing handler runs (the stage editor installs its own; without one
// the editor windows are shown and enabled again).
#pragma once

#include <array>
#include <functional>

#include "editor/framework/PropertySheet.h"

class cSystemPage;

class cSystemSettingsSheet : public cPropertySheet {
 public:
  static constexpr int kPages = 6;

  // The sheet is deleted through `slot` when its buttons close it.
  cSystemSettingsSheet(int modeless, cWindow* parent, cModelessManager* manager, cSystemSettingsSheet** slot);
  ~cSystemSettingsSheet() override;

  // Builds the six pages (templates 248, 277, 249, 250, 251, 272) and the sheet; 1 when its
  // window exists. A page that cannot be allocated closes the editor as out of memory.
  int Create();
  // Copies the controls of every page, in page order, into the system data and writes
  // data\System.dat; a failed write is reported and leaves the previous file whole. 1 when
  // the file was written.
  int Apply();

  std::array<cSystemPage*, kPages> m_lpPages = {};
};

// The live sheet (null when none).
extern cSystemSettingsSheet* g_pSystemSettingsSheet;

// Hides and disables the editor's windows and opens a new sheet over `owner` (a sheet left
// open is deleted first). 1 when the sheet's window exists.
int OpenSystemSettings(cWindow* owner);
// The work of the owner when the sheet closes; an empty function restores the default.
void SetSystemSettingsClosedHandler(std::function<void()> handler);
// Run by pages 1 and 2 as their windows go: stops every music player, then the closing handler.
void OnSystemSettingsClosed();
