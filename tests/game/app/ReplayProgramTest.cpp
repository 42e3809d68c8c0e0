// Replays in game.exe under Wine, on the sample project (its replay keys on): the first stage
// started through the title's "フリー", played with the right arrow held, F1 in the play opens
// the save dialog, whose answer is a replay file that loads whole; on the next start the title's
// "リプレイ" opens the load dialog, and the chosen file puts the stage in place of the title and
// plays.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "GameProgramFixture.h"
#include "TestSupport.h"
#include "foundation/Record.h"
#include "game/model/SaveData.h"
#include "game/runtime/play/ReplayRecord.h"
#include "model/Stage.h"

namespace {

using namespace program_test;

// The picture changes again and again within `ms` (the play goes on on screen, picture by picture);
// how many times it changed.
int Changes(HWND window, const Shot& from, int wanted, DWORD ms) {
  int changes = 0;
  Shot last = from;
  const DWORD start = GetTickCount();
  while (changes < wanted && GetTickCount() - start < ms) {
    Sleep(100);
    Shot now = TakeShot(window);
    if (Compare(last, now, {}).outside > 100) {
      ++changes;
      last = std::move(now);
    }
  }
  return changes;
}

class ReplayProgramTest : public GameProgramTest {
 protected:
  // The decide key held until the common dialog with this caption opens; the dialog answered with
  // `path` typed over its proposed name. A failure when it did not open or close, or the game's
  // window did not come to the front again.
  ::testing::AssertionResult AnswerFileDialog(size_t game, HWND window, const char* caption, const std::string& path) {
    HWND dialog = nullptr;
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    return AnswerOpened(game, 'Z', caption, path, dialog);
  }
  ::testing::AssertionResult AnswerOpened(size_t process, WORD key, const char* caption, const std::string& path,
                                          HWND& dialog) {
    const HWND game = WindowOf(process, "Tarvix");
    HoldUntil(game, key, [&] { return (dialog = WindowOf(process, "#32770", caption)) != nullptr; });
    if (!dialog) dialog = WaitForWindow(process, "#32770", caption, 30000);
    if (!dialog) return ::testing::AssertionFailure() << "the dialog \"" << caption << "\" did not open";
    SetForegroundWindow(dialog);
    Sleep(500);
    // The file-name edit has the focus: its text selected, the typed path replaces it.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus)
      SendMessageA(info.hwndFocus, EM_SETSEL, 0, -1);
    TypeText(path);
    test::PressKey(VK_RETURN);
    if (!PumpUntil([&] { return !IsWindow(dialog); }, 20000))
      return ::testing::AssertionFailure() << "the dialog \"" << caption << "\" did not close";
    // The game runs its frames only while it is the active window.
    HWND window = WindowOf(process, "Tarvix");
    if (!PumpUntil(
            [&] {
              if (GetForegroundWindow() != window) SetForegroundWindow(window);
              return GetForegroundWindow() == window;
            },
            15000))
      return ::testing::AssertionFailure() << "the game's window did not come to the front after \"" << caption << "\"";
    return ::testing::AssertionSuccess();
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
  title = CursorTo(window, kTitleMenu, title, title, 0, 3);
  ASSERT_TRUE(AnswerFileDialog(game, window, "ステージファイルの読み込み", m_Dir.File("data\\stgq\\stage1.stgq_677")));
  SetForegroundWindow(window);
  bool plain = false;
  const Shot start = StageShown(window, &plain);
  EXPECT_TRUE(plain) << "the plain screen while the stage loads";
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
  title = CursorTo(window, kTitleMenu, title, title, 0, 4);
  ASSERT_TRUE(AnswerFileDialog(game, window, "リプレイファイルの読み込み", replay));
  SetForegroundWindow(window);
  const Shot first = StageShown(window, &plain);
  EXPECT_TRUE(plain) << "the plain screen while the replay's stage loads";
  EXPECT_FALSE(IsUniform(first)) << "the replay's stage is drawn";
  EXPECT_GT(Compare(title, first, {}).outside, 50000) << "in place of the title";
  // The replay plays on screen: the hero walks its second to the right, picture after picture
  // (a starved game draws fewer of them).
  EXPECT_GE(Changes(window, first, 5, 30000), 5) << "the replay plays";
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";

  ExpectCleanClose(game, window);
}

}  // namespace
