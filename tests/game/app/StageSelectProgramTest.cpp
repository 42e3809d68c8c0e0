// Challenge mode's stage select in game.exe under Wine, on the sample project: the title's
// "チャレンジ" opens the list, which pages through fifteen worlds, refuses a world without its
// stage file, starts world 1 and goes back to the title; the ranking panel shows the ranking file
// of the world under the cursor.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameProgramFixture.h"
#include "TestSupport.h"
#include "foundation/Record.h"
#include "game/app/GameObjects.h"
#include "game/model/Ranking.h"
#include "model/ProjectPaths.h"

namespace {

using namespace program_test;

// The list's cursor cells (x 32, a row of 32 pixels from y 160) and the ranking panel's area.
POINT RowCell(int row) { return {32, 160 + 32 * row}; }
const RECT kPanel = {292, 108, 292 + 272, 108 + 352};
// Edge pixels of the font's glyphs may come out otherwise when the screen is drawn again (after
// a lost device, say); a change of what the screen shows takes thousands.
constexpr int kGlyphNoise = 500;

// The pixels where two shots differ inside a rectangle.
int DifferenceIn(const Shot& a, const Shot& b, const RECT& r) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += a.At(x, y) != b.At(x, y) ? 1 : 0;
  return count;
}

// The colours in a rectangle.
size_t ColoursIn(const Shot& shot, const RECT& r) {
  std::vector<uint32_t> colours;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) colours.push_back(shot.At(x, y));
  std::sort(colours.begin(), colours.end());
  return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// The texts of a window's children (the text of a message box).
std::vector<std::string> ChildTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) {
        char text[512] = {};
        GetWindowTextA(child, text, sizeof text);
        reinterpret_cast<std::vector<std::string>*>(list)->push_back(text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

class StageSelectProgramTest : public GameProgramTest {
 protected:
  // The sample project with `worlds` challenge worlds, every one selectable; worlds 4 to
  // `files` get copies of world 1's stage file.
  static void PrepareProject(int direct3D, int worlds, int files) {
    CopySampleProject(direct3D, 0);
    cEdSystemData system;
    ASSERT_EQ(1, system.Load(g_PathTable[kPathSystemData]));
    system.m_nChallengeWorlds = worlds;
    system.m_bChallengeAllWorlds = 1;
    ASSERT_EQ(1, system.Save(g_PathTable[kPathSystemData]));
    for (int world = 4; world <= files; ++world) {
      const std::string name = "data\\stgq\\c" + std::string(world < 10 ? "0" : "") + std::to_string(world) + "-1.stgq_677";
      ASSERT_TRUE(CopyFileA("data\\stgq\\c01-1.stgq_677", name.c_str(), FALSE)) << name;
    }
  }
  // A key that only moves the cursor from cell `from` to cell `to`: nothing else changes.
  static Shot MoveCursor(HWND window, WORD key, const Shot& before, POINT from, POINT to) {
    const auto moved = [&](const Shot& now) {
      const Difference d = Compare(before, now, {from, to});
      return d.inCells[0] > 20 && d.inCells[1] > 20;
    };
    const Shot after = HoldFor(window, key, moved);
    EXPECT_TRUE(moved(after)) << "the cursor moved from y " << from.y << " to y " << to.y;
    EXPECT_LT(Compare(before, after, {from, to}).outside, kGlyphNoise) << "nothing else changed";
    return after;
  }
  static Shot MoveCursor(HWND window, WORD key, const Shot& before, int from, int to) {
    return MoveCursor(window, key, before, RowCell(from), RowCell(to));
  }
  // From the title: down to "チャレンジ" (`onEntry` is the title then) and decide; the list once
  // it has faded in.
  static Shot OpenList(HWND window, Shot& onEntry) {
    const Shot title = Settle(window);
    onEntry = CursorTo(window, kTitleMenu, title, title, 0, 2);
    HoldFor(window, 'Z', [&](const Shot& now) { return Compare(onEntry, now, {}).outside > 1000; });
    return Shown(window);
  }
  // A key held for a while that must change nothing.
  static void Unmoved(HWND window, WORD key, const Shot& before, const char* what) {
    HoldUntil(window, key, [] { return false; }, 1500);  // 90 of the game's frames
    EXPECT_LT(Compare(before, Settle(window), {}).outside, kGlyphNoise) << what;
  }
};

// Direct3D, fifteen worlds, no file for world 15.
TEST_F(StageSelectProgramTest, FifteenWorldsPageRefuseAMissingFileAndStartWorldOne) {
  PrepareProject(1, 15, 14);
  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  Shot onEntry;
  const Shot list = OpenList(window, onEntry);
  EXPECT_GT(Compare(onEntry, list, {}).outside, 1000) << "the list replaces the title";
  EXPECT_GT(ColoursIn(list, {320 - 16 * 5, 32, 320 + 16 * 5, 64}), ColoursIn(list, {48, 32, 208, 64}))
      << "the heading centred on the top";

  Shot shot = MoveCursor(window, VK_DOWN, list, 0, 1);  // the cursor stood on row 0
  // A page on: world 11 on row 5 of the list scrolled to world 6.
  const Shot onRow1 = shot;
  shot = HoldFor(window, VK_RIGHT,
                 [&](const Shot& now) { return Compare(onRow1, now, {RowCell(1), RowCell(5)}).inCells[1] > 20; });
  const Difference paged = Compare(onRow1, shot, {RowCell(1), RowCell(5)});
  EXPECT_GT(paged.inCells[0], 20) << "the cursor left row 1";
  EXPECT_GT(paged.inCells[1], 20) << "and is on row 5";
  EXPECT_GT(paged.outside, 200) << "the rows show other worlds";
  shot = MoveCursor(window, VK_RIGHT, shot, 5, 9);  // the last world
  Unmoved(window, VK_RIGHT, shot, "no page after the last");
  Unmoved(window, VK_DOWN, shot, "no wrap at the bottom");

  HWND box = nullptr;
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  HoldUntil(window, 'Z', [&] { return (box = WindowOf(game, "#32770")) != nullptr; });
  ASSERT_NE(nullptr, box) << "world 15 has no stage file";
  bool told = false;
  for (const std::string& text : ChildTexts(box))
    told = told || text == "ステージファイル data\\stgq\\c15-1.stgq が読み込めません！";
  EXPECT_TRUE(told);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 10000));
  PumpUntil(
      [&] {
        if (GetForegroundWindow() != window) SetForegroundWindow(window);
        return GetForegroundWindow() == window;
      },
      5000);
  EXPECT_LT(Compare(shot, Settle(window), {}).outside, kGlyphNoise) << "the list stays";

  // A page back: world 6 on row 5, the list at world 1 again (another page differs by thousands
  // of pixels).
  const Shot onLast = shot;
  shot = HoldFor(window, VK_LEFT,
                 [&](const Shot& now) { return Compare(onLast, now, {RowCell(9), RowCell(5)}).inCells[1] > 20; });
  EXPECT_LT(Compare(list, shot, {RowCell(0), RowCell(5)}).outside, 2 * kGlyphNoise) << "the first page again";
  shot = MoveCursor(window, VK_LEFT, shot, 5, 0);
  Unmoved(window, VK_UP, shot, "no wrap at the top");

  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  EXPECT_TRUE(HoldUntil(window, 'Z', [&] { return IsUniform(TakeShot(window)); })) << "world 1 fades out";
  // The stage scene takes over (it draws nothing of its own yet): the list does not come back.
  const DWORD start = GetTickCount();
  bool listAgain = false;
  while (GetTickCount() - start < 2000 && !listAgain) {
    listAgain = Compare(shot, TakeShot(window), {}).outside < 1000;
    Sleep(50);
  }
  EXPECT_FALSE(listAgain);
  EXPECT_EQ(nullptr, WindowOf(game, "#32770")) << "world 1 started without a message";
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(game), 0));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

// DirectDraw, the sample's three worlds and a ranking file for world 1.
TEST_F(StageSelectProgramTest, TheRankingPanelShowsTheWorldsRankingAndCancelReturnsToTheTitle) {
  PrepareProject(0, 3, 3);
  CreateDirectoryA("user_data", nullptr);
  CreateDirectoryA("user_data\\challenge", nullptr);
  cRankingTable ranking;
  ranking.m_vGenres[0].Insert("abc", 98765);
  ranking.m_vGenres[0].Insert("xyz", 4321);
  ASSERT_EQ(1, cRankingTable::SaveForStage(ranking, kGameChallenge, "data\\stgq\\c01."));

  size_t game = 0;
  HWND window = StartOnTitle(game);
  ASSERT_NE(nullptr, window);
  Shot onEntry;
  const Shot list = OpenList(window, onEntry);

  const Shot panel = HoldFor(window, 'C', [&](const Shot& now) { return DifferenceIn(list, now, kPanel) > 1000; });
  EXPECT_GT(DifferenceIn(list, panel, kPanel), 1000) << "the panel is shown";
  // World 2 has no ranking: the panel keeps its frame and loses the two entries.
  const Shot empty = HoldFor(window, VK_DOWN, [&](const Shot& now) {
    return Compare(panel, now, {RowCell(1)}).inCells[0] > 20;
  });
  EXPECT_GT(DifferenceIn(panel, empty, kPanel), 50) << "world 1's entries are gone";
  const Shot back = HoldFor(window, VK_UP, [&](const Shot& now) {
    return Compare(empty, now, {RowCell(0)}).inCells[0] > 20;
  });
  EXPECT_LT(Compare(panel, back, {}).outside, kGlyphNoise) << "and back with world 1";
  const Shot genre = HoldFor(window, 'V', [&](const Shot& now) { return DifferenceIn(back, now, kPanel) > 50; });
  EXPECT_GT(DifferenceIn(back, genre, kPanel), 50) << "the next genre";
  const Shot hidden =
      HoldFor(window, 'C', [&](const Shot& now) { return DifferenceIn(genre, now, kPanel) > 1000; });
  EXPECT_LT(Compare(list, hidden, {}).outside, kGlyphNoise) << "the panel is hidden";

  HoldFor(window, 'X', [&](const Shot& now) { return Compare(list, now, {}).outside > 1000; });
  EXPECT_LT(Compare(onEntry, Shown(window), {}).outside, kGlyphNoise) << "the title with its cursor on チャレンジ";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

}  // namespace
