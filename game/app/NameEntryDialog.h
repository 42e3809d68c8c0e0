// The name-entry dialog (dialog 102): the name the rankings register, at most three characters
// (a double-byte character counting once). It edits the options' fixed name when the options
// screen asked (play mode 5), else the stage scene's registration name; with neither it shows
// and stores nothing. OK and Enter store the text; Escape does nothing; the close request ends
// it without storing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/CtrlGroup.h"
#include "foundation/EditStrCtrl.h"
#include "game/app/GameDialog.h"

// Where the dialog stands from the main window's top-left corner (from the screen's full screen),
// and where the mouse cursor goes from the dialog's.
constexpr int kNameEntryX = 240;
constexpr int kNameEntryY = 220;
constexpr int kNameEntryCursorX = 80;
constexpr int kNameEntryCursorY = 65;

class cNameEntryDialog : public cGameDialog {
 public:
  cNameEntryDialog();
  ~cNameEntryDialog() override;
  cNameEntryDialog(const cNameEntryDialog&) = delete;
  cNameEntryDialog& operator=(const cNameEntryDialog&) = delete;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

  std::vector<cCtrlGroup<cEditStrCtrl>> m_vNames;  // one holder when a name is bound, else none
};

// The string the dialog edits for the current play mode; null when there is none.
std::string* NameEntryTarget();

// Request 1025 on the main thread: the dialog made, run modally and deleted.
void RunNameEntryDialog(HWND owner);
