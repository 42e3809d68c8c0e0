// The character group bar ("キャラのグループ情報", dialog 271): a small tool window with one
// push-like box per group number 0 to 59, pressed while a character placed in the stage belongs
// to that group, so that the author can pick a free number. Clicking a box changes nothing. The
// stage editor's shortcut keys work while the bar is active; its close box does nothing; it
// keeps its position in the editor configuration, and goes beside the stage editor wherever the
// editor comes to cover it (when the bar opens or shows, and when the editor was moved).
#pragma once

#include <windows.h>

#include "foundation/Dialog.h"

class cCharaGroupBar : public cDialog {
 public:
  // At the stored position (a valid entry), else placed by PlaceByEditor once it exists; its
  // size from the template.
  cCharaGroupBar(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cCharaGroupBar() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Every box released, then the boxes of the groups the placed characters use pressed.
  void OnPaint() override;
  // 8 pixels right of the stage editor window's left edge, just above it when the bar fits
  // there, else just below it, inside the work area.
  void PlaceByEditor();
  // A bar that the stage editor covers (it was moved over the bar's place) or that reaches
  // beyond the work area goes beside the editor (PlaceByEditor); one wholly visible stays.
  void KeepBesideEditor();
};

// The live bar (null when none).
extern cCharaGroupBar* g_pCharaGroupBar;

// A new bar (dialog 271) over the stage editor window, created modeless and hidden; null when it
// cannot be allocated (the editor then closes as out of memory).
cWindow* MakeCharaGroupBar(cWindow& editor);
