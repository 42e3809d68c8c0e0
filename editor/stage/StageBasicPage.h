// The page "基本設定" of the stage settings sheet (dialog 144): the stage's name, its size with
// the directions a resize grows or cuts, the scroll limits with the blocks they hide, the
// scrolling, the time limit, gravity, the invincibility times, the music, the switches, the
// ranking items and the backgrounds. Every control but the new size is bound to its stage field
// (the resize directions to the editor configuration); the controls go into the stage only when
// the sheet applies.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/EditValCtrl.h"
#include "editor/framework/ListCtrl.h"
#include "editor/framework/SystemPage.h"
#include "model/StageParts.h"

class cStageBasicPage : public cSystemPage {
 public:
  cStageBasicPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cStageBasicPage() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ApplyEnableRule() override { UpdateEnables(); }

  // Scroll-limit edits and hidden widths follow their boxes; the time-limit box governs its two
  // edits; the "no wait after a clear" box greys the ranking items.
  void UpdateEnables();
  // "隠れる幅 %d(bl)" beside each scroll limit, from the edits as they stand.
  void UpdateHiddenWidths();
  // Empties the undo history and shows the memory one undo step of the new size needs, the
  // limit, and the note when fewer undo steps than the stage keeps would fit.
  void UpdateMemoryEstimate();
  // Saves the configuration, stores every control, and resizes the stage when the new size
  // (raised to 20 x 15) differs from its size.
  void ApplyResize();
  // "再生": the chosen BGM entry on music slot 0, looping; "読み込み失敗！" when it does not play.
  void PlayBgm();

  int32_t m_nNewWidth = 0;
  int32_t m_nNewHeight = 0;
  std::vector<cEdStageBack> m_vBackWork;  // the working copy of the list
  std::vector<std::string> m_BgmLabels;    // "なし", then the BGM database entries
  cCtrlGroup<cListCtrl<cEdStageBack>> m_Backs;
  std::vector<cCtrlGroup<cEditValCtrl<double>>> m_Reals;

 protected:
  void AttachOwn() override;
  void OnButton(WORD id) override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  cEditValCtrl<int32_t>* ValueEdit(int id);
  // Puts the page's new size back into its two edits.
  void ShowNewSize();
};
