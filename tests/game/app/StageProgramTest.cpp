// The stage scene in game.exe under Wine, on the sample project: started with the first stage's
// path it shows the stage, a held right arrow walks the hero and moves the view, and a close ends
// the program cleanly. The picture is kept for the README when asked for (TARVIX_SCREENSHOT).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/graphics/BitmapWriter.h"
#include "GameProgramFixture.h"
#include "TestSupport.h"

namespace {

using namespace program_test;

// The shot as a 24-bit bitmap file.
void SaveShot(const Shot& shot, const char* path) {
  std::vector<uint32_t> pixels(shot.pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = shot.pixels[i] & 0xFFFFFF;
  test::WriteBmp24(path, 640, 480, pixels);
}

TEST_F(GameProgramTest, TheFirstStagePlaysAndTheViewFollowsTheHero) {
  CopySampleProject(1, 0);
  const size_t game = Start(SW_SHOWNORMAL, "data\\stgq\\stage1.stgq_677");
  HWND window = WaitForGame(game);
  ASSERT_NE(nullptr, window);
  SetForegroundWindow(window);
  // Black while the stage loads, then the fade-in.
  Shot start = StageShown(window);
  start = Settle(window, 5000);
  ASSERT_FALSE(IsUniform(start)) << "the stage is drawn";
  if (const char* keep = std::getenv("TARVIX_SCREENSHOT")) SaveShot(start, keep);
  // Walking right for a while (held in turns of two seconds, the picture settled after each):
  // the view scrolls after the hero, the hills behind it more slowly.
  Shot moved = start;
  const DWORD walk = GetTickCount();
  while (Compare(start, moved, {}).outside <= 20000 && GetTickCount() - walk < 45000) {
    SetForegroundWindow(window);
    test::SendKey(VK_RIGHT, false);
    Sleep(2000);
    test::SendKey(VK_RIGHT, true);
    moved = Settle(window, 5000);
  }
  EXPECT_GT(Compare(start, moved, {}).outside, 20000) << "the view moved with the hero";
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(game), 0));
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

}  // namespace
