// Runs the command panel and the command dialogs modally from the editor's templates while
// scripts from a thread timer act inside the modal loops; a watchdog ends whatever a failed
// script leaves open.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "editor/behaviour/CommandDialog.h"
#include "editor/behaviour/CommandPanel.h"
#include "foundation/WindowTestSupport.h"
#include "model/Command.h"

namespace cmdtest {

using Script = std::function<void()>;

// Runs the script once from inside the modal loop that opens next.
void Next(Script script);

// Answers the variable-name box that the next modal loop opens with `name` and OK, then runs
// `after` in the loop that follows.
void AnswerNameBox(const std::string& name, Script after);

// The innermost command dialog's window and its items.
HWND Dlg();
HWND Item(int id);
void Click(int id);
void Select(int id, int pos);
void SetCheck(int id, int state);
int Checked(int id);
int Selected(int id);
int ComboCount(int id);
void Type(int id, const char* text);
int ShownInt(int id);
bool Enabled(int id);
bool Visible(int id);
std::string Text(HWND window);
std::string ItemText(HWND dialog, int id);
// The window as a 24-bit bitmap file beside the test program (shown and painted first).
void SaveShot(HWND window, const std::string& name);

// A small database (Anime "歩く", "走る"; Sound "ジングル" on a MIDI file) and the behaviour
// page's stand-in window.
class CommandDialogs : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the panel as the behaviour page does, with the first script inside its modal loop.
  int Run(cEdCommand& command, int isNew, Script script);
  // A new command of the kind through the panel's button, with the script in its dialog.
  int RunNew(cEdCommand& command, int kind, Script script);
  static cEdCommand Existing(int kind);
  // The ids of the dialog's bound controls that have no window in its template.
  static std::vector<int> MissingIds();

  test::TopWindowOf<71> m_Owner;
};

}  // namespace cmdtest
