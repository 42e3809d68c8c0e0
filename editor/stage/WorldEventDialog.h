// The world event dialog (dialog 161 "イベント"): edits one world event, placed or template, on
// a working copy: its name and its pages, each page with its appearance conditions and what the
// event is and does in the game. OK records an undo step of the world map and writes the copy
// into the event; Cancel leaves the event as it was.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/ListCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"
#include "foundation/PlainCtrls.h"
#include "model/WorldMap.h"

// What the dialog is opened on.
struct cWorldEventParam {
  cEdWorldEvent* lpTarget = nullptr;
};

class cWorldEventDialog : public cDialog {
 public:
  cWorldEventDialog(WORD templateId, cWindow* parent, cWorldEventParam param, cModelessManager* manager,
                    cControl* placeOn, int centre);
  ~cWorldEventDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override { DrawPreview(); }

  // Value and operator only with a variable chosen; the world's own controls only for a world
  // (a road or a wall has number 0).
  void UpdateEnables();
  // The cell of the event bitmap the graphic and world number in the controls choose.
  void DrawPreview();
  // "1" … "N" for the rows of the event bitmap, then the variable labels.
  void BuildGraphicLabels();
  // "変数条件なし", then "%03d name" of each common variable 1 … count - 1 of the names, up to
  // the game's last common variable (kExprCommonVariables - 1).
  void BuildVariableLabels();

  cEdWorldEvent* m_lpTarget;
  cEdWorldEvent m_Work;
  std::vector<cEdWorldEventPage> m_vPages;
  cEdWorldEventPage m_CurrentPage;
  std::vector<std::string> m_vGraphicLabels;
  std::vector<std::string> m_vVariableLabels;

  cCtrlGroup<cEditStrCtrl> m_Name;
  cCtrlGroup<cListCtrl<cEdWorldEventPage>> m_Pages;
  cCtrlGroup<cEditValCtrl<int32_t>> m_NeedWorld;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Value;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Score;
  cCtrlGroup<cEditValCtrl<int32_t>> m_World;
  cCtrlGroup<cComboCtrl<int32_t>> m_Variable;
  cCtrlGroup<cComboCtrl<int32_t>> m_Operator;
  cCtrlGroup<cComboCtrl<int32_t>> m_Graphic;
  cCtrlGroup<cComboCtrl<int32_t>> m_Type;
  cCtrlGroup<cComboCtrl<int32_t>> m_GameClear;
  cCtrlGroup<cEditStrCtrl> m_WorldName;
  cCtrlGroup<cEditStrCtrl> m_Stage;
  cCtrlGroup<cCheckCtrl<int32_t>> m_Passable;
  cCtrlGroup<cCheckCtrl<int32_t>> m_Replayable;
  cCtrlGroup<cPictureCtrl> m_Preview;
  cCtrlGroup<cButtonCtrl> m_Rename;
  cCtrlGroup<cButtonCtrl> m_Browse;

 private:
  void RefreshExceptList();
  void BrowseStage();
  int m_nRefreshing = 0;
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The live dialog (null when none).
extern cWorldEventDialog* g_pWorldEventDialog;

// Runs the dialog modally on an event with the manager's windows disabled; its result.
int RunWorldEventDialog(cWindow* parent, cModelessManager* manager, cEdWorldEvent* event);
