// Story mode in game.exe under Wine, on the sample project: the title's "はじめから" opens the map
// with the hero on the start cell, the hero walks along the road (the sample's map is as large as
// the screen: it stays whole and the hero walks over it), stepping onto world 1 opens its
// confirmation at once, declining puts him back, and cancel opens the story menu. On the confirmation the third button shows the ranking panel and accepting
// starts the world's stage; the story menu saves into slot 3, which its list then shows and from
// which the title's "つづきから" puts the hero back where he was.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "GameProgramFixture.h"
#include "TestSupport.h"
#include "game/model/SaveData.h"

namespace {

using namespace program_test;

// The sample's map fills the screen from its first cell: the hero's cells on the road (row 7) from
// the start (column 3) to world 1 (column 5).
POINT RoadCell(int column) { return {32 * column, 32 * 7}; }
const std::vector<POINT> kRoad = {RoadCell(3), RoadCell(4), RoadCell(5)};
// Edge pixels of the font's glyphs may come out otherwise when the screen is drawn again.
constexpr int kGlyphNoise = 500;

// The pixels outside the hero's cells on the road where two pictures differ (he walks on the
// spot); those inside the cell of column `column`.
int AroundHero(const Shot& a, const Shot& b) { return Compare(a, b, kRoad).outside; }
int InCell(const Shot& a, const Shot& b, int column) { return Compare(a, b, {RoadCell(column)}).inCells[0]; }
// The hero's picture has come onto the road cell of column `column`.
constexpr int kHeroPixels = 150;
// The game's time a step from one cell to the next takes at the most.
constexpr DWORD kStepMs = 1000;

// The pixels inside a rectangle where two pictures differ.
int Inside(const Shot& a, const Shot& b, const RECT& r) {
  int n = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// The different colours inside a rectangle.
size_t Colours(const Shot& a, const RECT& r) {
  std::set<uint32_t> colours;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) colours.insert(a.At(x, y));
  return colours.size();
}

// The pixels where rectangle `ra` of one picture differs from rectangle `rb` (of the same size)
// of another.
int Across(const Shot& a, const RECT& ra, const Shot& b, const RECT& rb) {
  int n = 0;
  for (LONG y = 0; y < ra.bottom - ra.top; ++y)
    for (LONG x = 0; x < ra.right - ra.left; ++x) n += a.At(ra.left + x, ra.top + y) != b.At(rb.left + x, rb.top + y);
  return n;
}

// One step right along the road from the picture `map`, onto the cell of column `column`, the cell
// before world 1: held until the hero shows in that cell, then the game's time for the rest of the
// step, so that he stands there (a starved game takes long on the wall clock); the still picture
// then. A game that has fallen behind runs its frames one after another until it is back on time,
// and an arrow held over such a run repeats (after 18 frames): the hero walks on onto world 1,
// whose name and confirmation open at once, and every key after that would meet a screen other
// than the one meant. The press taken twice is taken back: declining the confirmation (its
// preselected second row) puts the hero back on `column`.
Shot StepRight(HWND window, const Shot& map, int column) {
  HoldFor(window, VK_RIGHT,
          [&](const Shot& now) { return InCell(map, now, column) > kHeroPixels || AroundHero(map, now) > kGlyphNoise; });
  const Shot stepped = AfterGameMs(window, kStepMs);
  if (AroundHero(map, stepped) <= kGlyphNoise) return stepped;
  return HoldFor(window, 'Z', [&](const Shot& now) { return AroundHero(map, now) < kGlyphNoise; });
}

// The title's "はじめから" (its first row) held until the map replaces the title; the map.
Shot OnTheMap(HWND window) {
  const Shot title = Settle(window);
  return HoldFor(window, 'Z', [&](const Shot& now) { return Compare(title, now, {}).outside > 5000; });
}

// The map, then two steps right onto world 1, whose confirmation opens at once; the picture with
// the confirmation open.
Shot OnWorldOne(HWND window) {
  const Shot map = OnTheMap(window);
  const Shot stepped = StepRight(window, map, 4);
  return HoldFor(window, VK_RIGHT, [&](const Shot& now) { return AroundHero(stepped, now) > kGlyphNoise; });
}

// A key held until the picture inside `r` differs from `from` in more than `pixels` pixels; the
// still picture then.
Shot Moved(HWND window, WORD key, const Shot& from, const RECT& r, int pixels = 20) {
  return HoldFor(window, key, [&](const Shot& now) { return Inside(from, now, r) > pixels; });
}

// Where the ranking panel stands on the map, the rows of the world's confirmation (centred on the
// hero on world 1, x 176, at y 260), the date of the third row of the story menu's save list and
// of the title's (rows of 16 from y 160 and from y 240), the save's confirmation (centred on x 320
// at y 400) and the story menu's title confirmation (centred on x 320 at y 224).
const RECT kRankingPanel = {367, 64, 639, 422};
const RECT kConfirmRows = {112, 260, 240, 292};
const RECT kSlotThreeTime = {216, 192, 472, 208};
const RECT kTitleSlotThreeTime = {216, 272, 472, 288};
const RECT kSaveConfirm = {200, 400, 440, 432};
const RECT kCentreRows = {200, 224, 440, 256};
// The cursor columns: the story menu's save list (x 152, ten slots in rows of 16 from y 160), the
// story menu (x 264, four rows of 16 from y 192) and the title's save list (x 152, rows of 16 from
// y 240, the menu's place).
const CursorColumn kSlotRows = {152, 168, 160, 16, 10};
const CursorColumn kMenuRows = {264, 280, 192, 16, 4};
const CursorColumn kTitleSlotRows = {152, 168, 240, 16, 10};

TEST_F(GameProgramTest, NewStoryOpensTheMapWhereTheHeroWalksMeetsWorldOneAndOpensTheStoryMenu) {
  CopySampleProject(1, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  const Shot title = Settle(window);

  // "はじめから": the map on the start cell (3, 7) of the road.
  const Shot map = OnTheMap(window);
  EXPECT_GT(AroundHero(title, map), 5000) << "the map replaces the title";

  // One step right along the road: the hero on the next cell, the map as it was (no band of
  // background beside it: it fills the screen).
  const Shot stepped = StepRight(window, map, 4);
  EXPECT_GT(InCell(map, stepped, 4), kHeroPixels);
  EXPECT_LT(AroundHero(map, stepped), kGlyphNoise) << "the map stays";
  EXPECT_GT(Colours(map, {0, 0, 192, 480}), 4u) << "map chips at the left edge, no band of one colour";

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

  ExpectCleanClose(game, window);
}

TEST_F(GameProgramTest, OnWorldOneTheRankingPanelOpensAndAcceptingStartsTheStage) {
  CopySampleProject(1, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  const Shot asked = OnWorldOne(window);

  // The third button: the stage's ranking panel at the right of the map, over nothing else.
  const Shot ranking = HoldFor(window, 'C', [&](const Shot& now) { return Inside(asked, now, kRankingPanel) > 2000; });
  EXPECT_GT(Inside(asked, ranking, kRankingPanel), 2000) << "the panel is shown";
  EXPECT_LT(AroundHero(asked, ranking) - Inside(asked, ranking, kRankingPanel), kGlyphNoise);

  // Up onto "ステージに挑む", then decide: the map fades out and the stage is played.
  const Shot first = HoldFor(window, VK_UP, [&](const Shot& now) { return Inside(ranking, now, kConfirmRows) > 20; });
  EXPECT_GT(Inside(ranking, first, kConfirmRows), 20) << "the cursor on the first row";
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  EXPECT_TRUE(HoldUntil(window, 'Z', [&] { return AroundHero(first, TakeShot(window)) > 50000; }));
  bool plain = false;
  const Shot stage = StageShown(window, &plain);
  EXPECT_TRUE(plain) << "the plain screen while the stage loads";
  ASSERT_FALSE(IsUniform(stage)) << "the stage is drawn";
  EXPECT_GT(AroundHero(first, stage), 50000) << "the stage replaces the map";
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "no message box";

  ExpectCleanClose(game, window);
}

TEST_F(GameProgramTest, TheStoryMenuSavesToSlotThreeWhichTheTitleContinuesFrom) {
  CopySampleProject(1, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  const Shot map = OnTheMap(window);
  // One step right along the road, to the cell (4, 7) that the save keeps.
  const Shot stepped = StepRight(window, map, 4);

  // Cancel opens the story menu; its first row "セーブ" opens the slot list on slot 1.
  const Shot menu = HoldFor(window, 'X', [&](const Shot& now) { return AroundHero(stepped, now) > 5000; });
  const Shot slots = HoldFor(window, 'Z', [&](const Shot& now) { return Compare(menu, now, {}).outside > 2000; });
  const Shot at = CursorTo(window, kSlotRows, slots, slots, 0, 2);
  EXPECT_EQ(0, Inside(slots, at, kSlotThreeTime)) << "slot 3 is empty";
  // Decide asks "セーブする" / "やっぱりやめる" on the second row; up and decide save.
  const Shot asked = Moved(window, 'Z', at, kSaveConfirm, 100);
  const Shot saved = Moved(window, 'Z', Moved(window, VK_UP, asked, kSaveConfirm), kSlotThreeTime, 50);
  EXPECT_GT(Inside(at, saved, kSlotThreeTime), 50) << "the slot's row shows the save time";
  EXPECT_LT(Inside(at, saved, kSaveConfirm), 20) << "back on the slot list";

  char path[MAX_PATH];
  BuildStoryPath(path, 2);
  EXPECT_EQ(std::string("user_data\\story\\Story03.dat"), path);
  cSaveData file;
  ASSERT_EQ(1, file.Load(path)) << "the slot file is written";
  EXPECT_EQ(2, file.m_nSaveSlot);
  EXPECT_EQ(0, file.m_bAutoSave);
  EXPECT_EQ(4, file.m_nMapX);
  EXPECT_EQ(7, file.m_nMapY);
  EXPECT_NE(0, file.m_stSaveTime.wYear);

  // Cancel, then the fourth row "タイトルへ" confirmed: the title. There "つづきから" (the row
  // below "はじめから", chosen last) lists the save in slot 3, which opens the map where the hero
  // was saved.
  const Shot back = HoldFor(window, 'X', [&](const Shot& now) { return Compare(saved, now, {}).outside > 2000; });
  const Shot fourth = CursorTo(window, kMenuRows, back, back, 0, 3);
  const Shot leave = Moved(window, VK_UP, Moved(window, 'Z', fourth, kCentreRows, 100), kCentreRows);
  const Shot title = HoldFor(window, 'Z', [&](const Shot& now) { return Compare(leave, now, {}).outside > 50000; });
  const Shot onContinue = CursorTo(window, kTitleMenu, title, title, 0, 1);
  const Shot list = HoldFor(window, 'Z', [&](const Shot& now) { return Compare(onContinue, now, {}).outside > 2000; });
  // The same date drawn on another row: alike but for a glyph's edge pixel or two.
  EXPECT_LT(Across(saved, kSlotThreeTime, list, kTitleSlotThreeTime), 8) << "the title's list shows the same save";
  EXPECT_GT(Inside(title, list, kTitleSlotThreeTime), 50) << "a save shown on the title's list";
  EXPECT_EQ(0, Inside(title, list, {0, 0, 640, 236})) << "the title's name and subtitle stay in sight";
  // The cursor on slot 3, read from the picture, before the decide: the map once it has come back
  // (the title's fade-out, the save read and the map's fade-in take the game's time).
  CursorTo(window, kTitleSlotRows, list, list, 0, 2);
  const Shot again =
      HoldFor(window, 'Z', [&](const Shot& now) { return AroundHero(stepped, now) < kGlyphNoise; });
  EXPECT_LT(AroundHero(stepped, again), kGlyphNoise) << "the map as it was saved";

  ExpectCleanClose(game, window);
}

// Slot 1 saved again and again, three times from the save list and three more from the list
// opened again from the story menu: every save leaves Story01.dat whole, holding the hero's cell
// on the map, and the game runs on to its normal close.
TEST_F(GameProgramTest, TheStoryMenuSavesToSlotOneAgainAndAgain) {
  CopySampleProject(1, 0);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  const Shot map = OnTheMap(window);
  Shot menu = HoldFor(window, 'X', [&](const Shot& now) { return AroundHero(map, now) > 5000; });
  char path[MAX_PATH];
  BuildStoryPath(path, 0);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    Shot slots = HoldFor(window, 'Z', [&](const Shot& now) { return Compare(menu, now, {}).outside > 2000; });
    for (int save = 0; save < 3; ++save) {
      SCOPED_TRACE(save);
      ASSERT_TRUE(DeleteFileA(path) || save + visit == 0);
      const Shot asked = Moved(window, 'Z', slots, kSaveConfirm, 100);
      slots = Moved(window, 'Z', Moved(window, VK_UP, asked, kSaveConfirm), kSaveConfirm, 50);
      cSaveData file;
      const auto said = [] {
        std::string lines;
        for (const std::string& line : test::ReadLines("Report_Game.txt")) lines += line + "\n";
        return lines;
      };
      ASSERT_EQ(1, file.Load(path)) << "the slot file is written whole; the report log:\n" << said();
      EXPECT_EQ(0, file.m_nSaveSlot);
      EXPECT_EQ(3, file.m_nMapX);
      EXPECT_EQ(7, file.m_nMapY);
    }
    menu = HoldFor(window, 'X', [&](const Shot& now) { return Compare(slots, now, {}).outside > 2000; });
  }
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(game), 0)) << "the game runs on";
  ExpectCleanClose(game, window);
}

}  // namespace
