// The event palette (dialog 158 "イベントパレット"): the world map's event templates, edited in
// place, with the choice of the template the world map window's pen places, and the three
// options of placing ("配置済みなら編集", "配置直前に編集", "ワールド番号を自動で振り分け").
#pragma once

#include <windows.h>

#include "editor/framework/ListCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/PlainCtrls.h"
#include "model/WorldMap.h"

class cWorldEventPalette : public cDialog {
 public:
  cWorldEventPalette(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cWorldEventPalette() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  // The editing state follows the list: its position, and the selected template as the palette
  // choice, the current template and a 1 x 1 pattern (no selection: no choice, no pattern).
  void Update();
  // The list shown again from the templates.
  void Refill();
  // The event dialog on the selected template; its result.
  int EditSelected();
  // A default template inserted before the selection and edited; taken out again on Cancel.
  int InsertAndEdit();

  cCtrlGroup<cListCtrl<cEdWorldEvent>> m_List;
  cCtrlGroup<cCheckCtrl<int32_t>> m_EditPlaced;
  cCtrlGroup<cCheckCtrl<int32_t>> m_EditBefore;
  cCtrlGroup<cCheckCtrl<int32_t>> m_AutoNumber;
  cCtrlGroup<cButtonCtrl> m_Count;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

extern cWorldEventPalette* g_pWorldEventPalette;
