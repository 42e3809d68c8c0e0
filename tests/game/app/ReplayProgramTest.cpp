// Replays in game.exe under Wine, on the sample project (its replay keys on): the first stage
// started through the title's "フリー", played with the right arrow held, F1 in the play opens
// the save dialog, whose answer is a replay file that loads whole; on the next start the title's
// "リプレイ" opens the load dialog, and the chosen file puts the stage in place of the title.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "GameProgramFixture.h"
#include "TestSupport.h"
#include "foundation/Record.h"
#include "game/model/SaveData.h"
#include "game/runtime/ReplayRecord.h"
#include "model/Stage.h"

namespace {

using namespace program_test;

// The rows of the title's text menu (x 192, rows of 32 from y 240).
POINT TitleCell(int row) { return {192, 240 + 32 * row}; }

// A key held, with the game window in front, until `taken` holds for the picture; the still
// picture then.
template <class Taken>
Shot HoldFor(HWND window, WORD key, Taken taken) {
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  EXPECT_TRUE(HoldUntil(key, [&] { return taken(TakeShot(window)); })) << "key " << key;
  return Settle(window);
}

// A title cursor move from row `from` to row `to`.
Shot MoveCursor(HWND window, WORD key, const Shot& before, int from, int to) {
  return HoldFor(window, key, [&](const Shot& now) {
    const Difference d = Compare(before, now, {TitleCell(from), TitleCell(to)});
    return d.inCells[0] > 20 && d.inCells[1] > 20;
  });
}

// The stage once it is drawn in place of the picture `before` (the title fades out, the screen
// is black while the stage loads, then the stage fades in); the play is never still. A frame of
// the title's fade-out also differs from the title: what is shown still a second later is the
// stage.
Shot StageShown(HWND window, const Shot& before) {
  const DWORD begin = GetTickCount();
  const auto shown = [&](const Shot& shot) { return !IsUniform(shot) && Compare(before, shot, {}).outside > 50000; };
  for (;;) {
    const bool late = GetTickCount() - begin > 30000;
    if (shown(TakeShot(window)) || late) {
      Sleep(1000);  // the fade-in
      Shot later = TakeShot(window);
      if (shown(later) || late) return later;
    }
    Sleep(50);
  }
}

class ReplayProgramTest : public GameProgramTest {
 protected:
  // The decide key held until the common dialog with this caption opens; the dialog answered with
  // `path` typed over its proposed name. False when it did not open or close.
  bool AnswerFileDialog(size_t game, HWND window, const char* caption, const std::string& path) {
    HWND dialog = nullptr;
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    return AnswerOpened(game, 'Z', caption, path, dialog);
  }
  bool AnswerOpened(size_t process, WORD key, const char* caption, const std::string& path, HWND& dialog) {
    HoldUntil(key, [&] { return (dialog = WindowOf(process, "#32770", caption)) != nullptr; });
    if (!dialog) dialog = WaitForWindow(process, "#32770", caption, 15000);
    if (!dialog) return false;
    SetForegroundWindow(dialog);
    Sleep(500);
    // The file-name edit has the focus: its text selected, the typed path replaces it.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus)
      SendMessageA(info.hwndFocus, EM_SETSEL, 0, -1);
    TypeText(path);
    test::PressKey(VK_RETURN);
    if (!PumpUntil([&] { return !IsWindow(dialog); }, 10000)) return false;
    // The game runs its frames only while it is the active window.
    HWND window = WindowOf(process, "Tarvix");
    return PumpUntil(
        [&] {
          if (GetForegroundWindow() != window) SetForegroundWindow(window);
          return GetForegroundWindow() == window;
        },
        5000);
  }
};

TEST_F(ReplayProgramTest, AReplaySavedWithF1OpensFromTheTitle) {
  CopySampleProject(1, 0);
  const std::string replay = m_Dir.File("walk.rplq_677");
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);

  // "フリー" (row 3) and the first stage's file.
  Shot title = Settle(window);
  for (int row = 0; row < 3; ++row) title = MoveCursor(window, VK_DOWN, title, row, row + 1);
  ASSERT_TRUE(AnswerFileDialog(game, window, "ステージファイルの読み込み", m_Dir.File("data\\stgq\\stage1.stgq_677")));
  SetForegroundWindow(window);
  const Shot start = StageShown(window, title);
  ASSERT_FALSE(IsUniform(start)) << "the stage is drawn";

  // Right held for a second, then F1: the save dialog.
  SetForegroundWindow(window);
  test::SendKey(VK_RIGHT, false);
  Sleep(1000);
  test::SendKey(VK_RIGHT, true);
  HWND dialog = nullptr;
  SetForegroundWindow(window);
  ASSERT_TRUE(AnswerOpened(game, VK_F1, "リプレイファイルの保存", replay, dialog));
  ASSERT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";

  // The game writes the file once its dialog has closed; it loads whole, with a record.
  const bool written = PumpUntil([&] { return GetFileAttributesA(replay.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000);
  if (!written) {
    WIN32_FIND_DATAA found;
    HANDLE list = FindFirstFileA("user_data\\rplq\\*", &found);
    for (BOOL more = list != INVALID_HANDLE_VALUE; more; more = FindNextFileA(list, &found))
      ADD_FAILURE() << "in user_data\\rplq: " << found.cFileName;
    if (list != INVALID_HANDLE_VALUE) FindClose(list);
  }
  ASSERT_TRUE(written) << replay;
  const std::vector<uint8_t> bytes = test::ReadFileBytes(replay);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(static_cast<uint32_t>(kRecordVersion),
            bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  cReplayRecord record;
  cEdStage stage;
  cEdStage settings;
  cSaveData startState;
  ASSERT_EQ(1, record.LoadFile(replay.c_str(), stage, settings, startState));
  EXPECT_FALSE(record.IsEmpty());
  ExpectCleanClose(game, window);

  // A new start: "リプレイ" (row 4) and the saved file; the stage in place of the title.
  window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  title = Settle(window);
  for (int row = 0; row < 4; ++row) title = MoveCursor(window, VK_DOWN, title, row, row + 1);
  ASSERT_TRUE(AnswerFileDialog(game, window, "リプレイファイルの読み込み", replay));
  SetForegroundWindow(window);
  const Shot first = StageShown(window, title);
  EXPECT_FALSE(IsUniform(first)) << "the replay's stage is drawn";
  EXPECT_GT(Compare(title, first, {}).outside, 50000) << "in place of the title";
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";

  ExpectCleanClose(game, window);
}

}  // namespace
