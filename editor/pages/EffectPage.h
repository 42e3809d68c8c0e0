// Page 4 of the database window ("エフェクト"): animations cut from a bitmap into cells, played
// as frames (cell, display time); the frame dialog ("アニメ") edits one frame.
#pragma once

#include "editor/framework/EditValCtrl.h"
#include "editor/pages/DatabasePage.h"

extern const cFileChoice kEffectFiles;

// The frame list's row: "%d-%d" (cell, display time).
void EffectFrameText(std::string& text, int index, cEdEffectFrame* frame);

class cEffectPage;

class cEffectFrameDialog : public cDialog {
 public:
  // Edits the frame at the current row of the page's frame list, in place; only OK stores.
  cEffectFrameDialog(WORD templateId, cWindow* parent, cEffectPage* page, cModelessManager* manager,
                     cControl* placeOn, int centre);
  ~cEffectFrameDialog() override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  cEdEffectFrame* m_lpFrame;
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Values;  // cell, display time
};

class cEffectPage : public cDatabasePage<cEffectPage, cEdEffect> {
 public:
  cEffectPage(WORD templateId, cWindow* parent, cModelessManager* manager);

  void AttachPageCtrls();
  int OnPageCommand(WPARAM wParam);
  // The frames open their popup menu on a right click.
  std::vector<cListCtrlBase*> InnerLists() { return {&m_Frames.m_Ctrl}; }
  // Every change of the frames goes into the selected effect at once.
  void StoreFrames();

  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Sizes;  // cell width, cell height
  cCtrlGroup<cCheckCtrl<int32_t>> m_Enlarge;
  cCtrlGroup<cListCtrl<cEdEffectFrame>> m_Frames;
  cEffectFrameDialog* m_pFrameDialog = nullptr;
};
