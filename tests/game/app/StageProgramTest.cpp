// The stage scene in game.exe under Wine, on the sample project: started with the first stage's
// path it shows the stage, a held right arrow walks the hero and moves the view, and a close ends
// the program cleanly; the hero's sword and shot are seen on the screen with either device; a
// press held past a message that waits for the key leaves the picture after it to its own press;
// the hero and the sign stay drawn while a walker shot down bursts, with either device.
// The picture is kept for the README
// when asked for (TARVIX_SCREENSHOT).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "GameProgramFixture.h"
#include "PlayBench.h"
#include "TestSupport.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "model/StageFile.h"

namespace {

using namespace program_test;

// The stage drawn after its start (black while it loads, then the fade-in); the window in front.
Shot StageDrawn(HWND window) {
  SetForegroundWindow(window);
  // Plain while the stage loads, then the fade-in.
  StageShown(window);
  return Settle(window, 5000);
}

// The colours of `colours` that none of the pictures shows inside `r`: what only a new object
// brings there.
std::set<uint32_t> Unseen(std::set<uint32_t> colours, const std::vector<Shot>& pictures, const RECT& r) {
  for (const Shot& picture : pictures)
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) colours.erase(picture.At(x, y));
  return colours;
}

TEST_F(GameProgramTest, TheFirstStagePlaysAndTheViewFollowsTheHero) {
  CopySampleProject(1, 0);
  const size_t game = Start(SW_SHOWNORMAL, "data\\stgq\\stage1.stgq_677");
  HWND window = WaitForGame(game);
  ASSERT_NE(nullptr, window);
  const Shot start = StageDrawn(window);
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

// The hero (cell 2 of row 12, facing right) swings the sword with C and shoots with X at the
// walker coming from the right: the blade's and the shot's pixels appear on the screen, the
// blade beside him, the shot on his row between him and the walker.
TEST_F(GameProgramTest, TheSwordAndTheShotAreSeenWithEitherDevice) {
  for (int direct3D : {1, 0}) {
    SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
    size_t game = 0;
    HWND window = StartFirstStageOnTop(direct3D, game);
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(IsUniform(StageDrawn(window))) << "the stage is drawn";
    // What the hero's row shows before either is used: no colour of it counts.
    const RECT row = {0, 320, 640, 432};
    std::vector<Shot> before;
    for (int i = 0; i < 8; ++i, Sleep(60)) before.push_back(TakeShot(window));
    const std::set<uint32_t> blade = Unseen(BitmapColours("bmp\\sword\\Sword_R.bmp"), before, row);
    // The hero's shot: graphic 1 of the sheet, its two 16-pixel patterns at (0, 16) and (16, 16).
    const std::set<uint32_t> shot = Unseen(BitmapColours("bmp\\Shot.bmp", {0, 16, 32, 32}), before, row);
    ASSERT_FALSE(blade.empty());
    ASSERT_FALSE(shot.empty());

    SetForegroundWindow(window);
    const RECT besideHero = {16, 336, 176, 432};
    int bladePixels = 0;
    EXPECT_TRUE(HoldUntil(window, 'C', [&] { return (bladePixels = CountColours(TakeShot(window), besideHero, blade)) >= 12; }))
        << "the blade: " << bladePixels << " pixels";
    const RECT ahead = {104, 352, 448, 432};
    int shotPixels = 0;
    Shot flying;
    // X pressed again after each 2 s of the game's time, as a player does whose shot flew by
    // between two looks at a machine's slow screen.
    bool seen = false;
    for (int press = 0; press < 4 && !seen; ++press)
      seen = HoldUntil(window, 'X', [&] {
        flying = TakeShot(window);
        return (shotPixels = CountColours(flying, ahead, shot)) >= 12;
      }, 2000);
    EXPECT_TRUE(seen) << "the shot: " << shotPixels << " pixels";
    if (const char* keep = std::getenv("TARVIX_SHOT_SCREENSHOT"); keep && direct3D) SaveShot(flying, keep);
    EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";
    ExpectCleanClose(game, window);
  }
}

// The hero (cell 2 of row 12) shoots down the walker coming from the right, past the sign (cell
// 7). While the walker bursts (half a second) the hero and the sign stay on the screen with
// either device: every picture from the first shot until the burst is over shows them, the sign
// wherever the walker or its pieces do not stand over it (on a slow machine the walker may reach
// the sign before it falls).
TEST_F(GameProgramTest, TheHeroAndTheSignStayWhileADefeatedWalkerBurstsWithEitherDevice) {
  for (int direct3D : {1, 0}) {
    SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
    size_t game = 0;
    HWND window = StartFirstStageOnTop(direct3D, game);
    ASSERT_NE(nullptr, window);
    const Shot start = StageDrawn(window);
    ASSERT_FALSE(IsUniform(start)) << "the stage is drawn";
    // Each one's own colours: those of its row of the first character sheet (the graphic's
    // number) that the other two rows and the sky and hills above the ground do not have. Counted
    // on the band where the three stand.
    const auto sheetRow = [](LONG row) { return BitmapColours("bmp\\Character1.bmp", {0, row * 32, 640, row * 32 + 32}); };
    const auto own = [&](LONG row, LONG other, LONG third) {
      std::set<uint32_t> colours = sheetRow(row);
      for (LONG r : {other, third})
        for (uint32_t c : sheetRow(r)) colours.erase(c);
      return Unseen(colours, {start}, {0, 20, 640, 320});
    };
    const std::set<uint32_t> heroColours = own(1, 2, 6), walkerColours = own(2, 1, 6), signColours = own(6, 1, 2);
    ASSERT_FALSE(heroColours.empty());
    ASSERT_FALSE(walkerColours.empty());
    ASSERT_FALSE(signColours.empty());
    const RECT band = {0, 352, 640, 420};
    const int heroShown = CountColours(start, band, heroColours), signShown = CountColours(start, band, signColours);
    ASSERT_GT(heroShown, 50);
    ASSERT_GT(signShown, 50);

    // Where the sign stands, with a margin of half a cell.
    RECT signBox = {640, 480, 0, 0};
    for (LONG y = band.top; y < band.bottom; ++y)
      for (LONG x = band.left; x < band.right; ++x)
        if (signColours.count(start.At(x, y))) {
          signBox = {std::min(signBox.left, x - 16), std::min(signBox.top, y - 16), std::max(signBox.right, x + 17),
                     std::max(signBox.bottom, y + 17)};
        }

    // X pressed again and again (down and up for 0.12 s each, so that a slow frame still sees
    // both), a picture after each step, until the walker has been hit and been gone for two
    // seconds.
    SetForegroundWindow(window);
    int pictures = 0, heroMissing = 0, signMissing = 0, walkerMost = 0;
    DWORD walkerLastSeen = 0;
    bool walkerGone = false, down = false;
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < 45000) {
      if (down == ((GetTickCount() - began) / 120 % 2 == 1)) {
        down = !down;
        test::SendKey('X', !down);
      }
      const Shot now = TakeShot(window);
      ++pictures;
      const int walker = CountColours(now, band, walkerColours);
      walkerMost = std::max(walkerMost, walker);
      if (walker > walkerMost / 10) walkerLastSeen = GetTickCount();
      if (CountColours(now, band, heroColours) < heroShown / 2) ++heroMissing;
      if (CountColours(now, band, signColours) < signShown / 2 && CountColours(now, signBox, walkerColours) == 0)
        ++signMissing;
      if (walkerMost > 100 && GetTickCount() - walkerLastSeen > 2000) {
        walkerGone = true;
        break;
      }
      Sleep(15);
    }
    test::SendKey('X', true);
    EXPECT_TRUE(walkerGone) << "the walker was shot down";
    EXPECT_EQ(0, heroMissing) << "of " << pictures << " pictures";
    EXPECT_EQ(0, signMissing) << "of " << pictures << " pictures";
    EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";
    ExpectCleanClose(game, window);
  }
}

// The first stage with a walker at cell 10 of row 12 whose "常時" flow shows a message and then the
// sign's picture (picture 1) at the screen's centre, each until the advance key with play paused.
void WriteWaitingStage(const char* path) {
  ASSERT_TRUE(g_Database.LoadAll());
  ASSERT_EQ(1, g_CommonPalette.Load(kCommonPaletteFile));
  ASSERT_EQ(1, LoadStageFile("data\\stgq\\stage1.stgq_677", 0, nullptr));
  const cEdChara* walker = nullptr;
  for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i)
    if (g_Stage.m_vChara[i].m_strName == "トコトコ") walker = &g_Stage.m_vChara[i];
  ASSERT_NE(nullptr, walker);
  cEdChara waiter = *walker;
  waiter.m_cInheritSource = kPaletteNone;  // its own flows, not the palette's
  waiter.m_vFlow = {bench::KeyWaitFlow(0, "かんばん")};
  waiter.m_sX = 10;
  g_Stage.m_vChara.push_back(waiter);
  ASSERT_EQ(1, SaveStageFile(g_Stage, path));
}

// Z held down through the message's end and more than a second after it ends the message alone:
// the picture comes and stays, Z let go; the next press ends the picture.
TEST_F(GameProgramTest, APressHeldPastAMessageLeavesThePictureToItsOwnPress) {
  CopySampleProject(1, 0);
  WriteWaitingStage("data\\stgq\\waits.stgq_677");
  const size_t game = Start(SW_SHOW, "data\\stgq\\waits.stgq_677");  // a test play: no banners
  ASSERT_TRUE(PumpUntil([] { return !s_Received.empty(); }, 30000)) << "the editor heard of the window";
  HWND window = WaitForGame(game);
  ASSERT_NE(nullptr, window);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(window);
  StageShown(window);
  const Shot message = Settle(window);  // the message waits for the key
  ASSERT_FALSE(IsUniform(message));
  const RECT centre = {120, 140, 520, 340};
  const std::set<uint32_t> sign = Unseen(BitmapColours("bmp\\picture\\Sign.bmp"), {message}, centre);
  ASSERT_FALSE(sign.empty());
  const auto signPixels = [&](const Shot& shot) { return CountColours(shot, centre, sign); };
  ASSERT_EQ(0, signPixels(message)) << "no picture before the message's end";

  SetForegroundWindow(window);
  test::SendKey('Z', false);
  const DWORD down = GetTickCount();
  while (Compare(message, TakeShot(window), {}).outside == 0 && GetTickCount() - down < 8000) Sleep(20);
  Sleep(1500);
  test::SendKey('Z', true);
  const Shot picture = Settle(window);
  EXPECT_GT(signPixels(picture), 1000) << "the picture waits for a press of its own";

  const Shot after = Press(window, 'Z', picture);
  EXPECT_EQ(0, signPixels(after)) << "the press ended the picture";
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";
  ExpectCleanClose(game, window);
}

}  // namespace
