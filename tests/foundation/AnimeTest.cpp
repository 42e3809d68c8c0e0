// Animation sequences: stepping, terminators, table switches and locks.
#include <gtest/gtest.h>

#include "foundation/Anime.h"

namespace {

std::vector<int> Steps(cAnime& anime, int n) {
  std::vector<int> patterns;
  for (int i = 0; i < n; ++i) patterns.push_back(anime.Step());
  return patterns;
}

// Tables as the game keeps them: triples ending with a terminator triple.
const int32_t kLoop[] = {5, 3, 0, 6, 2, 0, -2, 0, 0};
const int32_t kHold[] = {1, 1, 0, 2, 2, 0, -1, 0, 0};
const int32_t kJump[] = {7, 1, 0, -3, 2, 0};
const int32_t kLocked[] = {8, 2, 0x101, 9, 2, 0, -2, 0, 0};  // only the low byte is the lock
const int32_t kEnd[] = {3, 2, 0, -4, 0, 0};
const int32_t* const kTables[] = {kLoop, kHold, kJump, kLocked, kEnd, nullptr};

TEST(Anime, BuildCopiesEveryFrameWithItsTerminator) {
  cAnime anime;
  anime.Build(kTables);
  ASSERT_EQ(5u, anime.Tables().size());
  const AnimeStepList& loop = anime.Tables()[0];
  ASSERT_EQ(3u, loop.size());
  EXPECT_EQ(6, loop[1].m_nPattern);
  EXPECT_EQ(2, loop[1].m_nDuration);
  EXPECT_EQ(-2, loop[2].m_nPattern);
  EXPECT_EQ(1, anime.Tables()[3][0].m_bLocked);
  EXPECT_EQ(2u, anime.Tables()[2].size());

  anime.Build(static_cast<const int32_t* const*>(nullptr));
  EXPECT_TRUE(anime.Tables().empty());
  EXPECT_EQ(0, anime.Step()) << "no tables: pattern 0";
  EXPECT_EQ(0, anime.GetPattern());
}

TEST(Anime, SetTablesRestartsOnACopyOfTheTables) {
  cAnime anime;
  anime.Build(kTables);
  anime.Set(1, 1);
  Steps(anime, 3);
  std::vector<AnimeStepList> tables = {{{4, 1, 0}, {-2, 0, 0}}};
  anime.SetTables(tables);
  tables[0][0].m_nPattern = 99;  // the preview keeps its own copy
  EXPECT_EQ(0, anime.Table());
  EXPECT_EQ(0, anime.Frame());
  EXPECT_EQ(0, anime.Tick());
  ASSERT_EQ(1u, anime.Tables().size());
  EXPECT_EQ(4, anime.GetPattern());
}

TEST(Anime, TerminatorsLoopHoldJumpAndEnd) {
  cAnime anime;
  anime.Build(kTables);
  anime.Set(0, 1);
  EXPECT_EQ((std::vector<int>{5, 5, 6, 6, 5, 5, 5, 6, 6, 5, 5, 5}), Steps(anime, 12));

  anime.Set(1, 1);
  EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2, 2}), Steps(anime, 6)) << "-1 holds the last frame";

  anime.Set(2, 1);
  EXPECT_EQ(7, anime.GetPattern());
  EXPECT_EQ(7, anime.Step()) << "-3 with the value 2: table 2 again from its first frame";
  anime.Build(std::vector<AnimeStepList>{{{7, 1, 0}, {-3, 1, 0}}, {{4, 5, 0}, {-1, 0, 0}}});
  anime.Set(0, 1);
  EXPECT_EQ(4, anime.Step()) << "jump to table 1, frame 0";
  EXPECT_EQ(1, anime.Table());
  EXPECT_EQ(0, anime.Frame());

  anime.Build(kTables);
  anime.Set(4, 1);
  EXPECT_EQ((std::vector<int>{3, -4, -4, -4}), Steps(anime, 4)) << "the end mark stays current";
}

// Many ticks at once leave the animation where as many single ticks do: on a loop, a hold, a jump
// into a table that loops after a lead-in of its own, an end mark, and from a frame's middle.
TEST(Anime, StepByLeavesTheAnimationWhereAsManyStepsDo) {
  const std::vector<AnimeStepList> intoALoop = {{{7, 3, 0}, {-3, 1, 0}}, {{4, 2, 0}, {5, 3, 0}, {-2, 0, 0}}};
  struct cCase {
    const char* what;
    bool built;  // kTables, else intoALoop
    int table, lead;
  } const cases[] = {{"a loop", true, 0, 0},  {"a hold", true, 1, 0},        {"a jump to itself", true, 2, 0},
                     {"an end mark", true, 4, 0}, {"a jump into a loop", false, 0, 0}, {"from a frame's middle", false, 0, 4}};
  for (const cCase& c : cases) {
    for (const int64_t ticks : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{5}, int64_t{37}, int64_t{100003}}) {
      cAnime stepped, at;
      for (cAnime* anime : {&stepped, &at}) {
        if (c.built) anime->Build(kTables);
        else anime->Build(intoALoop);
        anime->Set(c.table, 1);
        Steps(*anime, c.lead);
      }
      for (int64_t n = 0; n < ticks; ++n) stepped.Step();
      at.StepBy(ticks);
      EXPECT_EQ(stepped.Table(), at.Table()) << c.what << ", " << ticks << " ticks";
      EXPECT_EQ(stepped.Frame(), at.Frame()) << c.what << ", " << ticks << " ticks";
      EXPECT_EQ(stepped.Tick(), at.Tick()) << c.what << ", " << ticks << " ticks";
    }
  }
}

// PeekStep tells what Step will give and changes nothing, through every terminator.
TEST(Anime, PeekStepTellsTheNextStepAndChangesNothing) {
  for (int table = 0; table < 5; ++table) {
    SCOPED_TRACE(table);
    cAnime anime;
    anime.Build(kTables);
    anime.Set(table, 1);
    for (int i = 0; i < 12; ++i) {
      const int peeked = anime.PeekStep();
      const int frame = anime.Frame(), tick = anime.Tick(), current = anime.Table();
      EXPECT_EQ(peeked, anime.PeekStep());
      EXPECT_EQ(frame, anime.Frame());
      EXPECT_EQ(tick, anime.Tick());
      EXPECT_EQ(current, anime.Table());
      EXPECT_EQ(peeked, anime.Step()) << i;
    }
  }
  cAnime none;
  EXPECT_EQ(0, none.PeekStep()) << "no tables: pattern 0";
}

TEST(Anime, LockedFramesRefuseSwitchesThatAreNotForced) {
  cAnime anime;
  anime.Build(kTables);
  ASSERT_EQ(1, anime.Set(3, 1));
  anime.Step();
  EXPECT_EQ(0, anime.Set(0, 0));
  EXPECT_EQ(0, anime.Change(0, 0));
  EXPECT_EQ(3, anime.Table());
  EXPECT_EQ(1, anime.Tick()) << "nothing reset";
  EXPECT_EQ(1, anime.Change(3, 0)) << "already current: no reset either";
  EXPECT_EQ(1, anime.Tick());
  anime.Step();  // frame 1 (9) is not locked
  EXPECT_EQ(9, anime.GetPattern());
  EXPECT_EQ(1, anime.Change(0, 0));
  EXPECT_EQ(5, anime.GetPattern());
  ASSERT_EQ(1, anime.Set(3, 1));
  EXPECT_EQ(1, anime.Set(1, 1)) << "forced";
  EXPECT_EQ(1, anime.GetPattern());
}

TEST(Anime, AssignmentCopiesTheWholeState) {
  cAnime anime;
  anime.Build(kTables);
  anime.Set(0, 1);
  Steps(anime, 3);
  cAnime copy = anime;
  EXPECT_EQ(Steps(anime, 5), Steps(copy, 5));
  copy.Clear();
  EXPECT_EQ(0, copy.Step());
  EXPECT_EQ(5u, anime.Tables().size());
}

// Thousands of characters of a few kinds are built from a few tables: equal tables are kept once,
// and building one animation anew leaves the others that shared its tables as they were.
TEST(Anime, AnimationsBuiltFromEqualTablesShareOneCopy) {
  cAnime a, b, c;
  a.Build(kTables);
  std::vector<AnimeStepList> copied = a.Tables();
  b.Build(copied);
  EXPECT_EQ(&a.Tables(), &b.Tables());
  copied[0][0].m_nPattern = 99;
  c.Build(copied);
  EXPECT_NE(&a.Tables(), &c.Tables());
  EXPECT_EQ(99, c.GetPattern());

  b.Build(copied);
  EXPECT_EQ(&b.Tables(), &c.Tables());
  EXPECT_EQ(5, a.GetPattern());
  b.Clear();
  EXPECT_TRUE(b.Tables().empty());
  EXPECT_EQ(5u, a.Tables().size());
}

}  // namespace
