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
#include "game/model/GameObjects.h"
#include "game/model/ProjectPaths.h"
#include "game/model/Ranking.h"

namespace {

using namespace program_test;

// The list's cursor cells (x 32, a row of 32 pixels from y 160) and the ranking panel's area.
POINT RowCell(int row) { return {32, 160 + 32 * row}; }
const RECT kPanel = {292, 108, 292 + 272, 108 + 352};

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
  // The picture once it is still and not one colour (a fade passes through black).
  static Shot Shown(HWND window) {
    Shot shot = Settle(window);
    for (int i = 0; i < 20 && IsUniform(shot); ++i) shot = Settle(window);
    return shot;
  }
  // From the title: down to "チャレンジ" (`onEntry` is the title then) and decide; the list once
  // it has faded in.
  static Shot OpenList(HWND window, Shot& onEntry) {
    onEntry = Settle(window);
    for (int i = 0; i < 2; ++i) onEntry = Press(window, VK_DOWN, onEntry);
    HoldUntil('Z', [&] { return Compare(onEntry, TakeShot(window), {}).outside > 1000; });
    return Shown(window);
  }
  // A key that only moves the cursor from row `from` to row `to`: nothing else changes.
  static Shot MoveCursor(HWND window, WORD key, const Shot& before, int from, int to) {
    const Shot after = Press(window, key, before);
    const Difference d = Compare(before, after, {RowCell(from), RowCell(to)});
    EXPECT_GT(d.inCells[0], 20) << "the cursor left row " << from;
    EXPECT_GT(d.inCells[1], 20) << "and is on row " << to;
    EXPECT_EQ(0, d.outside) << "nothing else changed";
    return after;
  }
  // A key held for a while that must change nothing.
  static void Unmoved(HWND window, WORD key, const Shot& before, const char* what) {
    HoldUntil(key, [] { return false; }, 1500);  // long enough for frames on a loaded machine
    EXPECT_EQ(0, Compare(before, Settle(window), {}).outside) << what;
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
  shot = Press(window, VK_RIGHT, shot);
  const Difference paged = Compare(onRow1, shot, {RowCell(1), RowCell(5)});
  EXPECT_GT(paged.inCells[0], 20) << "the cursor left row 1";
  EXPECT_GT(paged.inCells[1], 20) << "and is on row 5";
  EXPECT_GT(paged.outside, 200) << "the rows show other worlds";
  shot = MoveCursor(window, VK_RIGHT, shot, 5, 9);  // the last world
  Unmoved(window, VK_RIGHT, shot, "no page after the last");
  Unmoved(window, VK_DOWN, shot, "no wrap at the bottom");

  HWND box = nullptr;
  HoldUntil('Z', [&] { return (box = WindowOf(game, "#32770")) != nullptr; });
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
  EXPECT_EQ(0, Compare(shot, Settle(window), {}).outside) << "the list stays";

  // A page back: world 6 on row 5, the list at world 1 again. The digits drawn since the first
  // picture may differ by a few edge pixels (the font's glyphs); another page differs by
  // thousands.
  shot = Press(window, VK_LEFT, shot);
  EXPECT_LT(Compare(list, shot, {RowCell(0), RowCell(5)}).outside, 1000) << "the first page again";
  shot = MoveCursor(window, VK_LEFT, shot, 5, 0);
  Unmoved(window, VK_UP, shot, "no wrap at the top");

  EXPECT_TRUE(HoldUntil('Z', [&] { return IsUniform(TakeShot(window)); })) << "world 1 fades out";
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

  const Shot panel = Press(window, 'C', list, 1000);
  EXPECT_GT(DifferenceIn(list, panel, kPanel), 1000) << "the panel is shown";
  // World 2 has no ranking: the panel keeps its frame and loses the two entries.
  const Shot empty = Press(window, VK_DOWN, panel);
  EXPECT_GT(DifferenceIn(panel, empty, kPanel), 50) << "world 1's entries are gone";
  EXPECT_EQ(0, Compare(panel, Press(window, VK_UP, empty), {}).outside) << "and back with world 1";
  const Shot genre = Press(window, 'V', panel);
  EXPECT_GT(DifferenceIn(panel, genre, kPanel), 50) << "the next genre";
  EXPECT_EQ(0, Compare(list, Press(window, 'C', genre), {}).outside) << "the panel is hidden";

  HoldUntil('X', [&] { return Compare(list, TakeShot(window), {}).outside > 1000; });
  EXPECT_EQ(0, Compare(onEntry, Shown(window), {}).outside) << "the title with its cursor on チャレンジ";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

}  // namespace
