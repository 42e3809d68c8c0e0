// The stage settings sheet ("ステージの設定"): a modeless property sheet over the current stage
// with the pages "基本設定", "高度な設定" and "高度な設定2". Applying it writes every control into
// the stage and resizes the stage when its width or height changed.
//
// The stage editor window opens it (menu "ステージの設定(&E)") through OpenStageSettings; while
// it is open the other editor windows are hidden and disabled and the undo history stays
// empty. When the basic page's window goes, the music preview stops and the stage editor's
// settings-closed handling runs.
#pragma once

#include "editor/framework/PropertySheet.h"

class cStageBasicPage;
class cStageAdvancedPage;
class cStageAdvanced2Page;

class cStageSettingsSheet : public cPropertySheet {
 public:
  // The sheet is deleted through `slot` when its buttons close it.
  cStageSettingsSheet(int modeless, cWindow* parent, cModelessManager* manager, cStageSettingsSheet** slot);
  ~cStageSettingsSheet() override;

  // Builds the three pages (templates 144, 241, 242) and the sheet; 1 when its window exists.
  // A page that cannot be allocated closes the editor as out of memory.
  int Create();
  // The basic page's ApplyResize and the applies of the two advanced pages, in this order, and
  // then the three again.
  void Apply();

  cStageBasicPage* m_lpBasic = nullptr;
  cStageAdvancedPage* m_lpAdvanced = nullptr;
  cStageAdvanced2Page* m_lpAdvanced2 = nullptr;
};

// The live sheet (null when none).
extern cStageSettingsSheet* g_pStageSettingsSheet;

// Hides and disables the editor's windows and opens a new sheet over `owner` (a sheet left
// open is deleted first). 1 when the sheet's window exists.
int OpenStageSettings(cWindow* owner);
