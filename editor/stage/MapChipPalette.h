// The map chip palette (dialog 154 "マップチップパレット"): the world map's chip kinds in rows
// of five, from which a click chooses the kind the world map window's pen paints.
#pragma once

#include <windows.h>

#include "editor/framework/DibBitmap.h"
#include "foundation/Dialog.h"

class cMapChipPalette : public cDialog {
 public:
  // At the configured placement, else right of the world map window; 160 pixels wide, one or
  // two rows high.
  cMapChipPalette(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cMapChipPalette() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  // The kind under a point of the view becomes the palette choice and a 1 x 1 pen pattern.
  void SelectAt(int x, int y);

  int m_nTopRow = 0;
  cDibBitmap m_Bitmap;

 private:
  void Relayout();
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

extern cMapChipPalette* g_pMapChipPalette;
