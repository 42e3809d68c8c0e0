// The start-up dialog (dialog 103): while System.ini leaves the drawing device open, the player
// chooses Direct3D or DirectDraw before anything is shown, and may ask not to be asked again.
// The choice is kept in user_data\Boot.dat.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/CheckCtrl.h"
#include "foundation/CtrlGroup.h"
#include "foundation/PlainCtrls.h"
#include "game/app/GameDialog.h"
#include "game/app/RadioCtrl.h"

class cStartupDialog : public cGameDialog {
 public:
  // Over the main window: placed at its remembered position + (133, 104), the mouse cursor moved
  // onto the start button.
  cStartupDialog();
  ~cStartupDialog() override;
  cStartupDialog(const cStartupDialog&) = delete;
  cStartupDialog& operator=(const cStartupDialog&) = delete;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // Start stores the controls, saves Boot.dat and ends with 1; Cancel ends with 0; every other
  // command (Escape included) does nothing.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

  std::vector<cCtrlGroup<cCheckCtrl<int32_t>>> m_vChecks;  // 1004: the do-not-show flag
  std::vector<cCtrlGroup<cRadioCtrl>> m_vRadios;           // 1002 Direct3D (1), 1003 DirectDraw (0)
  std::vector<cCtrlGroup<cStaticCtrl>> m_vStatics;         // 1005: the note on System.ini
};

// Start-up's choice of the drawing device: with Direct3D 2 or more in System.ini, Boot.dat is
// read (defaults when missing or damaged) and the dialog asked unless it was told not to; then
// Direct3D becomes 1 for drawing mode 1, else 0. False when the dialog ended other than by Start.
// Any other setting leaves Boot.dat alone.
bool ChooseDrawingDevice(int& direct3D);
