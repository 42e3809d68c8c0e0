// Page 1 of the database window ("アニメ"): the animation database, named frame sequences with
// a sample graphic bound to the entry itself for the animated preview.
#pragma once

#include "editor/pages/AnimePatternDialog.h"
#include "editor/pages/DatabasePage.h"
#include "editor/pages/SampleCtrls.h"

class cAnimePage : public cDatabasePage<cAnimePage, cEdAnime> {
 public:
  cAnimePage(WORD templateId, cWindow* parent, cModelessManager* manager);

  void AttachPageCtrls();
  int OnPageCommand(WPARAM wParam);
  void UpdatePageEnables();
  void AfterCommand();
  void OnTick() override;
  void Draw(int tick) override { DrawPreview(tick); }
  void DrawPreview(int tick);
  // "パターンの編集": the pattern dialog on the edit buffer, the registered windows disabled
  // while it runs.
  void EditPattern();

  cSampleCtrls m_Sample;
  cAnimePatternDialog* m_pPatternDialog = nullptr;
  int m_bReshow = 0;
};
