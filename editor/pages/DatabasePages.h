// The database pages of named files and of effects: dedicated character bitmaps, sword types,
// effects, character effects, screen effects, pictures, sounds and background music.
#pragma once

#include "editor/framework/ComboCtrl.h"
#include "editor/pages/DatabasePage.h"
#include "editor/pages/EffectPage.h"
#include "editor/pages/KindEffectPages.h"
#include "editor/pages/SwordTypePage.h"

// The open-file dialogs of the pages whose entries name a file.
extern const cFileChoice kCharaExcBmpFiles;
extern const cFileChoice kPictureFiles;
extern const cFileChoice kSoundFiles;
extern const cFileChoice kBgmFiles;

// Page 2: the dedicated character bitmaps, normal or giant ("巨大キャラ", ×4 … ×100).
class cCharaExcBmpPage : public cDatabasePage<cCharaExcBmpPage, cEdCharaExcBmp> {
 public:
  cCharaExcBmpPage(WORD templateId, cWindow* parent, cModelessManager* manager);

  void AttachPageCtrls();
  // The size combo only while "巨大キャラ" is on.
  void UpdatePageEnables();
  // Stores the entries (when the page was shown) and rebuilds the editor's copies of the
  // bitmaps every time, also for a page never shown.
  void StoreToDatabase() override;

  cCtrlGroup<cCheckCtrl<int32_t>> m_Giant;
  cCtrlGroup<cComboCtrl<int32_t>> m_GiantSize;
};

// Rebuilds the editor's dedicated character bitmaps from the database list; a failure says
// "キャラの専用bmpの生成に失敗しました！" after the loader's own message. 1 when rebuilt.
int RebuildCharaExcBitmaps();

class cPicturePage : public cDatabasePage<cPicturePage, cEdPicture> {
 public:
  cPicturePage(WORD templateId, cWindow* parent, cModelessManager* manager);
};

// The sound page's "再生": the entry's file through the editor's sound previews.
class cSoundPage : public cDatabasePage<cSoundPage, cEdSound> {
 public:
  cSoundPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  int OnPageCommand(WPARAM wParam);
};

// The music page's "再生": the entry's file in slot 0 of the editor's music manager, looped.
class cBgmPage : public cDatabasePage<cBgmPage, cEdBgm> {
 public:
  cBgmPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  int OnPageCommand(WPARAM wParam);
};
