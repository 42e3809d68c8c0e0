// Story mode's world map in game.exe under Wine, on the sample project: the title's "はじめから"
// opens the map with the hero on the start cell, the hero walks along the road (the map moves
// under him), stepping onto world 1 opens its confirmation at once, declining puts him back, and
// cancel opens the story menu.
#include <gtest/gtest.h>

#include <windows.h>

#include "GameProgramFixture.h"
#include "TestSupport.h"

namespace {

using namespace program_test;

// The hero's cell (he stays in the middle of the screen) and the confirmation menu's rows.
const POINT kHeroCell = {288, 224};
// Edge pixels of the font's glyphs may come out otherwise when the screen is drawn again.
constexpr int kGlyphNoise = 500;

// The picture once it is still and not one colour (a fade passes through black).
Shot Shown(HWND window) {
  Shot shot = Settle(window);
  for (int i = 0; i < 20 && IsUniform(shot); ++i) shot = Settle(window);
  return shot;
}

// A key held, with the game window in front, until `taken` holds for the picture; the still,
// not uniform, picture then.
template <class Taken>
Shot HoldFor(HWND window, WORD key, Taken taken) {
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  EXPECT_TRUE(HoldUntil(key, [&] { return taken(TakeShot(window)); })) << "key " << key;
  return Shown(window);
}

// The pixels outside the hero's cell where two pictures differ (the hero walks on the spot).
int AroundHero(const Shot& a, const Shot& b) { return Compare(a, b, {kHeroCell}).outside; }

TEST_F(GameProgramTest, NewStoryOpensTheMapWhereTheHeroWalksMeetsWorldOneAndOpensTheStoryMenu) {
  CopySampleProject(1, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  const Shot title = Settle(window);

  // "はじめから" is the first row: the map on the start cell (3, 7) of the road.
  const Shot map = HoldFor(window, 'Z', [&](const Shot& now) { return Compare(title, now, {}).outside > 5000; });
  EXPECT_GT(AroundHero(title, map), 5000) << "the map replaces the title";

  // One step right along the road: the view follows, the whole map moves a cell.
  const Shot stepped = HoldFor(window, VK_RIGHT, [&](const Shot& now) { return AroundHero(map, now) > 2000; });
  EXPECT_GT(AroundHero(map, stepped), 2000);

  // Onto world 1, which must be played: the confirmation opens at once; declining (its
  // preselected second row) puts the hero back where he was.
  const Shot asked =
      HoldFor(window, VK_RIGHT, [&](const Shot& now) { return AroundHero(stepped, now) > kGlyphNoise; });
  EXPECT_GT(AroundHero(stepped, asked), kGlyphNoise) << "the world and its confirmation";
  const Shot declined =
      HoldFor(window, 'Z', [&](const Shot& now) { return AroundHero(stepped, now) < kGlyphNoise; });
  EXPECT_LT(AroundHero(stepped, declined), kGlyphNoise) << "back on the cell before the world";

  // Cancel: the story menu replaces the map; its cancel brings the map back.
  const Shot menu = HoldFor(window, 'X', [&](const Shot& now) { return AroundHero(declined, now) > 5000; });
  EXPECT_GT(AroundHero(declined, menu), 5000);
  const Shot again = HoldFor(window, 'X', [&](const Shot& now) { return AroundHero(declined, now) < kGlyphNoise; });
  EXPECT_LT(AroundHero(declined, again), kGlyphNoise) << "the map as it was left";

  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(game), 0));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

}  // namespace
