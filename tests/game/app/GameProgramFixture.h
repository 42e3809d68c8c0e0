// game.exe under Wine, shared by the program tests: a small project made from the data model's
// defaults or the sample project, the program started in the project folder, the window's
// pixels read from the screen, keys held until the game shows it took them, and a stand-in for
// the editor (a window of class "Tarvix_Editor" that records the test-play messages).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace program_test {

// The test-play messages the stand-in editor received: dwData and the int sent with it (-1
// without one).
struct CopyData {
  ULONG_PTR code;
  int payload;
  HWND sender;  // the wParam: the editor reads only notices whose sender is the game's window
};
extern std::vector<CopyData> s_Received;

// Writes a project as a new one is saved, with the pictures start-up and the title read and
// System.ini (with `moreIni`'s lines as well).
void WriteProject(int direct3D, const std::string& moreIni = "");

// The sample project as the build leaves it, copied with its data already installed, with
// System.ini for a window on the chosen device and the title menu as text or pictures.
void CopySampleProject(int direct3D, int titlePicture);

// The window's client area as 0xRRGGBB pixels, read from the screen.
struct Shot {
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
};

Shot TakeShot(HWND window);

// The shot as a 24-bit bitmap file.
void SaveShot(const Shot& shot, const char* path);

// The pixels where two shots differ, counted inside each of the 32 x 32 cells and outside them.
struct Difference {
  std::vector<int> inCells;
  int outside = 0;
};

Difference Compare(const Shot& a, const Shot& b, const std::vector<POINT>& cells);

// One colour over the whole client area.
bool IsUniform(const Shot& shot);

// The picture once it has stopped changing (alike for half a second: a frame that reads files
// may take a while, and for as long as the game's frame thread had 200 ms of processor time: a
// game starved on a loaded machine draws nothing new either), at most `ms` later.
Shot Settle(HWND window, DWORD ms = 10000);

// The game's own time since the clock was made: the processor time of the busiest thread of the
// process of `game` (the one that runs the frames), so that a game starved on a loaded machine is
// given as many frames as one on an idle machine. Without a window (a box of the game, while its
// frames wait for it) the clock on the wall.
class cGameClock {
 public:
  explicit cGameClock(HWND game);
  DWORD GameMs() const;
  DWORD WallMs() const { return GetTickCount() - m_dwWallStart; }
  // Whether the game or the wall clock has had less than `ms` (a thread of the game that spins
  // while its frames wait counts as the game's time: never less than the wall's), and the wall
  // clock shows less than kWallPerGameMs times as much (a game that has stopped running ends the
  // wait too).
  bool Within(DWORD ms) const { return (GameMs() < ms || WallMs() < ms) && WallMs() < ms * kWallPerGameMs; }
  static constexpr DWORD kWallPerGameMs = 8;

 private:
  HWND m_hGame;
  DWORD m_dwWallStart;
  std::map<DWORD, uint64_t> m_Start;  // the processor time of each thread when the clock was made
};

// How long an arrow key is held at most, on the wall clock, and how long the game then has to show
// the press before the key goes down again, in the game's time. The menus and the map repeat a
// direction held for 18 frames (0.3 s at 60 frames a second), and a game that fell behind runs its
// frames one after another until it is back on time: an arrow held for longer than 18 frames of
// the wall clock could move twice. A press that fell between two frames of a starved game shows
// nothing while the game has its time after it, and is pressed again.
constexpr DWORD kArrowHoldMs = 150;
constexpr DWORD kArrowShownMs = 3000;

// A key held down until the game shows it took it (`taken` holds), at most `ms` of the game's time
// (cGameClock of the game's window `game`), then let go. The game reads the keys once a frame, so
// a press of fixed length could fall between two frames of a starved game. An arrow key is let go
// after kArrowHoldMs instead and pressed again only when the game has not shown it within
// kArrowShownMs of its time.
template <class Taken>
bool HoldUntil(HWND game, WORD key, Taken taken, DWORD ms = 8000) {
  const bool arrow = key >= VK_LEFT && key <= VK_DOWN;
  const cGameClock whole(game);
  bool done = false;
  for (;;) {
    test::SendKey(key, false);
    const DWORD down = GetTickCount();
    while (!(done = taken()) && whole.Within(ms) && !(arrow && GetTickCount() - down >= kArrowHoldMs)) Sleep(20);
    test::SendKey(key, true);
    Sleep(50);
    if (done || !arrow) return done;
    const cGameClock up(game);
    while (!(done = taken()) && whole.Within(ms) && up.Within(kArrowShownMs)) Sleep(20);
    if (done || !whole.Within(ms)) return done;
  }
}

// The picture once it is still and not one colour (a fade passes through black).
Shot Shown(HWND window);

// The picture once the game has had `ms` more of its own time (cGameClock), still and not uniform.
Shot AfterGameMs(HWND window, DWORD ms);

// A key held, with the game window in front, until `taken` holds for the picture (other changes
// do not end the press); the still, not uniform, picture then.
template <class Taken>
Shot HoldFor(HWND window, WORD key, Taken taken) {
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  EXPECT_TRUE(HoldUntil(window, key, [&] { return taken(TakeShot(window)); })) << "key " << key;
  return Shown(window);
}

// The column a menu's cursor moves in: `rows` rows of `height` pixels from `top`, each from x
// `left` to `right`.
struct CursorColumn {
  int left, right, top, height, rows;
  RECT Row(int row) const { return {left, top + row * height, right, top + (row + 1) * height}; }
};

// The title's text menu: seven rows of 32 from y 240, the cursor at x 192.
constexpr CursorColumn kTitleMenu = {192, 224, 240, 32, 7};

// The row the cursor stands on in `now`, read against `known`, a picture of the same menu with the
// cursor on row `knownRow` (the menu's background stays as it was): the one other row that has
// changed (the cursor came there), `knownRow` when none has; -1 when the rows show no one place.
int CursorRow(const CursorColumn& column, const Shot& now, const Shot& known, int knownRow);

// The arrows up or down, one press at a time, until the cursor stands on `row`: each press shown
// before the next and the cursor's row read again after every move, so a press the game took
// twice is taken back. `at` is the menu as it is now; `known` and `knownRow` as for CursorRow.
// The still picture then.
Shot CursorTo(HWND window, const CursorColumn& column, const Shot& at, const Shot& known, int knownRow, int row);

// The picture once at least `pixels` pixels differ from `from` and it is still again (the game
// answers a key within a few frames, or after the frame that reads files), at most 8 s later.
Shot Changed(HWND window, const Shot& from, int pixels = 1);

// A key held until the still picture `from` changes by at least `pixels` pixels; the picture once
// it is still again.
Shot Press(HWND window, WORD key, const Shot& from, int pixels = 1);

// The stage a play from the title or the map starts, once it is drawn: the old screen fades out
// to the plain colour shown while the stage loads, then the stage fades in. A frame of the fade-out
// is no stage: the plain screen comes first, then a picture that is not plain, then the picture
// once the fade-in is over (a second later, and the game's frame thread has worked a while). The
// last picture taken when the time is up; `sawPlain` tells whether the plain screen came.
Shot StageShown(HWND window, bool* sawPlain = nullptr, DWORD ms = 30000);

// The colours of an 8-bit bitmap's pixels (0xRRGGBB) inside a rectangle (all of it by default),
// its transparent colour (palette entry 0) left out; empty when the file is not such a bitmap.
std::set<uint32_t> BitmapColours(const std::string& path, const RECT& r = {0, 0, 1 << 16, 1 << 16});

// The pixels inside a rectangle whose colour is one of `colours`.
int CountColours(const Shot& shot, const RECT& r, const std::set<uint32_t>& colours);

// Text typed into the focused control, character by character.
void TypeText(const std::string& text);

class GameProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts game.exe in the project folder with the show command; the process's index.
  size_t Start(int showCommand, const std::string& arguments = "");
  // Serves this thread's messages (the fake editor's) until `done` or the time is up.
  template <class Done>
  bool PumpUntil(Done done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (GetTickCount() - start > ms) return false;
      Sleep(10);
    }
    return true;
  }
  HANDLE Process(size_t i) const { return m_Started[i].hProcess; }
  DWORD ExitCodeAfter(size_t i, DWORD ms);
  // The top-level window of process i with this class (and caption, when given).
  HWND WindowOf(size_t i, const char* className, const char* caption = nullptr);
  HWND WaitForWindow(size_t i, const char* className, const char* caption = nullptr, DWORD ms = 30000);
  // The game window once the program runs its frames.
  HWND WaitForGame(size_t i);

  // The game still running, then closed by WM_CLOSE: it ends cleanly with exit code 0.
  void ExpectCleanClose(size_t game, HWND window);

  // The game on its title with the input focus, the fade-in over (the picture drawn and still);
  // null when it did not get there.
  HWND StartOnTitle(size_t& game);
  // The sample project on the chosen device and game.exe started on its first stage (a test
  // play), its window kept in front of the others; null when no window came.
  HWND StartFirstStageOnTop(int direct3D, size_t& game);

  test::TempDir m_Dir{true};
  HWND m_hEditor = nullptr;
  std::vector<PROCESS_INFORMATION> m_Started;
};

}  // namespace program_test
