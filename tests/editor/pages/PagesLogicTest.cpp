// The database pages' rules that need no window.
#include <gtest/gtest.h>

#include <string>

#include "editor/pages/AnimePatternDialog.h"
#include "editor/pages/AnimePreview.h"
#include "editor/pages/AnimeSetPage.h"
#include "editor/pages/FileEntryName.h"
#include "model/GraphicSource.h"

namespace {

// Only the last dot starts the extension, so hero.back.bmp gives hero.back; a path without one is
// refused with 0.
TEST(NameFromFilePath, TakesTheFileNameWithoutItsExtension) {
  struct Case {
    const char* path;
    int result;
    const char* name;  // from "old"
  };
  const Case cases[] = {
      {"bmp\\chara_sp\\hero.bmp", 1, "hero"},
      {"bmp\\chara_sp\\hero.back.bmp", 1, "hero.back"},
      {"hero.wav", 1, "hero"},
      {"bgm\\noextension", 0, "old"},
      {"", 0, "old"},
      // 0x95 0x5C is one double-byte character: its trail byte is no separator.
      {"bmp\\\x95\x5C.bmp", 1, "\x95\x5C"},
      {"\x95\x5C\\a.bmp", 1, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starting from "old" shows that a refused path leaves the caller's name untouched.
    std::string name = "old";
    EXPECT_EQ(c.result, NameFromFilePath(c.path, name));
    EXPECT_EQ(c.name, name);
  }
}

// Builds an animation from pairs of pattern and display time, in playing order.
cEdAnime AnimeOf(std::initializer_list<std::pair<int, int>> frames) {
  cEdAnime anime;
  // Drops whatever frames a new animation starts with, so an empty list really yields one without
  // frames.
  anime.m_vFrames.clear();
  for (const auto& f : frames) {
    cEdAnimeFrame frame;
    frame.m_nPattern = f.first;
    frame.m_nTime = f.second;
    anime.m_vFrames.push_back(frame);
  }
  return anime;
}

TEST(PreviewAnime, ShowsEachFrameForItsDisplayTimeAndLoops) {
  cAnime preview;
  SetPreviewAnime(preview, AnimeOf({{3, 5}, {7, 1}}));
  ASSERT_EQ(1u, preview.Tables().size());
  EXPECT_EQ(3, preview.GetPattern());
  // Display time 5 lasts 30 ticks, the next frame 6, then the first frame again.
  std::string seen;
  // One pass takes 5 * 6 + 1 * 6 = 36 ticks, so 72 covers two. Step returns the pattern after its
  // tick: 29 still gives 3, 30 already 7, 36 is back at 3, and 66 = 36 + 30 gives 7 again.
  for (int tick = 1; tick <= 72; ++tick) {
    const int pattern = preview.Step();
    if (tick == 29 || tick == 30 || tick == 35 || tick == 36 || tick == 66) seen += std::to_string(pattern) + " ";
  }
  EXPECT_EQ("3 7 7 3 7 ", seen);

  // A new sequence restarts at its first frame.
  SetPreviewAnime(preview, AnimeOf({{9, 1}}));
  EXPECT_EQ(9, preview.GetPattern());
  EXPECT_EQ(0, preview.Frame());
}

// The preview is filled first, so the empty animation has to remove the earlier table and pattern
// 4 instead of merely finding nothing there.
TEST(PreviewAnime, AnAnimationWithoutFramesShowsItsSampleStill) {
  cAnime preview;
  SetPreviewAnime(preview, AnimeOf({{4, 1}}));
  SetPreviewAnime(preview, AnimeOf({}));
  EXPECT_TRUE(preview.Tables().empty());
  for (int tick = 0; tick < 10; ++tick) EXPECT_EQ(0, preview.Step()) << "never the loop entry's -2";
  EXPECT_EQ(0, preview.GetPattern());
}

// For kGraphicCharaExc the highest number is entries - 1 but at least 1: 4 entries give 3, while 1
// and 0 both give 1.
TEST(SampleRange, FollowsTheKindShown) {
  struct Case {
    int kind, entries;
    int noMax, startMax, startEnabled, pickEnabled;
  };
  const Case cases[] = {
      {kGraphicChara, 5, 119, 19, 1, 1},
      {kGraphicBlock, 5, 119, 19, 0, 1},
      {kGraphicItem, 5, 119, 19, 0, 1},
      {kGraphicShot, 5, 119, 19, 0, 1},
      {kGraphicCharaExc, 4, 3, 239, 1, 0},  // three entries shown on the dedicated-bitmap page
      {kGraphicCharaExc, 1, 1, 239, 1, 0},  // none shown: 1 … 1, not 1 … 0
      {kGraphicCharaExc, 0, 1, 239, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", entries " << c.entries);
    const cSampleRange range = SampleRangeOf(c.kind, c.entries);
    EXPECT_EQ(1, range.nNoMin);
    EXPECT_EQ(c.noMax, range.nNoMax);
    EXPECT_EQ(c.startMax, range.nStartMax);
    EXPECT_EQ(c.startEnabled, range.bStartEnabled);
    EXPECT_EQ(c.pickEnabled, range.bPickEnabled);
  }
}

// Rows 2 and 3 are the flying animations, so they return the offset 7 unchanged; the others, and
// row -1, return 0.
TEST(PreviewAnime, TheFlyingOffsetShiftsTheFlyingAnimationsOnly) {
  const int expected[kAnimeSetSlots] = {0, 0, 7, 7};
  for (int row = 0; row < kAnimeSetSlots; ++row) EXPECT_EQ(expected[row], FlyingShiftOf(row, 7)) << row;
  EXPECT_EQ(0, FlyingShiftOf(-1, 7)) << "no animation selected";
}

TEST(RowTexts, ShowAnimationsWithTheirFrameCountAndFramesWithTheirTimes) {
  cEdAnimeSet set;
  EXPECT_EQ(8, set.m_nBlockShift);
  EXPECT_EQ(4, set.m_nInvincibleShift);
  EXPECT_EQ(0, set.m_nFlyShift);
  std::string rows;
  // Each call passes the same 0, so the four different labels must come from the animations
  // themselves, not from a row number.
  for (cEdAnime& anime : set.m_vAnimes) {
    std::string text;
    AnimeSetRowText(text, 0, &anime);
    rows += text + "|";
  }
  EXPECT_EQ("立ち ×1|立ち移動 ×1|飛行 ×1|飛行移動 ×1|", rows);

  cEdAnimeFrame frame;
  frame.m_nPattern = 12;
  frame.m_nTime = 30;
  std::string text;
  AnimeFrameText(text, 0, &frame);
  EXPECT_EQ("12-30", text);
  // The text still holds "12-30" here; the exact match below shows that the call replaces it
  // instead of appending.
  frame.m_bRunCommand = 1;
  AnimeFrameText(text, 0, &frame);
  EXPECT_EQ("実行 12-30", text);
}

}  // namespace
