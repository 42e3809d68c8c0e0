// Page 0 of the database window ("基本アニメセット"): the animation sets with their name, the
// three frame offsets, their four animations (立ち, 立ち移動, 飛行, 飛行移動) and the sample graphic
// that previews the selected animation. The page also applies the whole window (PSN_APPLY) and
// runs the window's closing steps when the sheet goes.
#pragma once

#include "editor/framework/EditValCtrl.h"
#include "editor/pages/AnimePatternDialog.h"
#include "editor/pages/DatabasePage.h"
#include "editor/pages/SampleCtrls.h"

// The row text of the set's animation list: "%s ×%d" (name, number of frames).
void AnimeSetRowText(std::string& text, int index, cEdAnime* anime);

class cAnimeSetPage : public cDatabasePage<cAnimeSetPage, cEdAnimeSet> {
 public:
  cAnimeSetPage(WORD templateId, cWindow* parent, cModelessManager* manager);

  void AttachPageCtrls();
  int OnPageCommand(WPARAM wParam);
  void UpdatePageEnables();
  void AfterCommand();
  void OnEntryLoaded();
  LRESULT AfterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT result);
  // The idle procedure's per-frame call: the re-show of the stored sample values.
  void OnTick() override;
  void Draw(int tick) override { DrawPreview(tick); }
  void DrawPreview(int tick);
  // "編集": the pattern dialog on the selected animation with the sample of 立ち.
  void EditAnime();

  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Shifts;  // flying, invincible, block
  cCtrlGroup<cListCtrl<cEdAnime>> m_Animes;
  cSampleCtrls m_Sample;
  cAnimePatternDialog* m_pPatternDialog = nullptr;
  int m_bReshow = 0;
};
