// The world map settings dialog (dialog 153 "ワールドマップの設定"): the map's size, start
// position and background. Nothing reaches the map before OK.
#pragma once

#include <windows.h>

#include <string>

#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PictureCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/EditStrCtrl.h"
#include "model/WorldMap.h"

class cWorldMapSettingsDialog : public cDialog {
 public:
  cWorldMapSettingsDialog(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cWorldMapSettingsDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override { DrawPreview(); }
  // The palette colour now in the colour box.
  void DrawPreview();

  int32_t m_nWidth;
  int32_t m_nHeight;
  int32_t m_nStartX;
  int32_t m_nStartY;
  int32_t m_nColour;
  int32_t m_bPicture;
  std::string m_strPicture;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Width;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Height;
  cCtrlGroup<cEditValCtrl<int32_t>> m_StartX;
  cCtrlGroup<cEditValCtrl<int32_t>> m_StartY;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Colour;
  cCtrlGroup<cCheckCtrl<int32_t>> m_PictureFlag;
  cCtrlGroup<cEditStrCtrl> m_Picture;
  cCtrlGroup<cPictureCtrl> m_Preview;

 private:
  void Apply();
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

extern cWorldMapSettingsDialog* g_pWorldMapSettingsDialog;

// The world background bitmap (editor bitmap 23) loaded from a picture path; an empty path
// leaves the bitmap as it is. 0 when the path is longer than a path buffer takes.
int LoadWorldBackground(const std::string& path);
