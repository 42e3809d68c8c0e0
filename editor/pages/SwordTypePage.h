// The sword-type page ("ソードタイプ"): two bitmaps and the positions a sword attack steps
// through; the position dialog ("ソードの位置") edits one position.
#pragma once

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/pages/DatabasePage.h"

extern const cFileChoice kSwordFiles;

// The position list's row: "%s(%d,%d) 横%d 縦%d 時間%d" (direction, offsets, size, time).
void SwordPosText(std::string& text, int index, cEdSwordPos* position);

class cSwordTypePage;

class cSwordPosDialog : public cDialog {
 public:
  // Edits the position at the current row of the page's position list; the controls start
  // from the stored position and only OK copies them back.
  cSwordPosDialog(WORD templateId, cWindow* parent, cSwordTypePage* page, cModelessManager* manager,
                  cControl* placeOn, int centre);
  ~cSwordPosDialog() override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  cEdSwordPos* m_lpPosition;
  cEdSwordPos m_Work;  // what the controls edit until OK
  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Values;
  std::vector<cCtrlGroup<cCheckCtrl<int32_t>>> m_Mirrors;
  cCtrlGroup<cComboCtrl<int32_t>> m_Direction;
};

class cSwordTypePage : public cDatabasePage<cSwordTypePage, cEdSwordType> {
 public:
  cSwordTypePage(WORD templateId, cWindow* parent, cModelessManager* manager);

  void AttachPageCtrls();
  int OnPageCommand(WPARAM wParam);
  // The name follows the left-facing bitmap's file name while "ファイル名と同じ" is on.
  void UpdatePageEnables();
  // The positions open their popup menu on a right click.
  std::vector<cListCtrlBase*> InnerLists() { return {&m_Positions.m_Ctrl}; }

  cCtrlGroup<cEditStrCtrl> m_RightBmp;  // the left-facing one is the frame's path edit
  cCtrlGroup<cListCtrl<cEdSwordPos>> m_Positions;
  cSwordPosDialog* m_pPosDialog = nullptr;
};
