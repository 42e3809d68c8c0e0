// The run-time step tables built from the animation and effect records: durations in frames,
// the locks of command-running frames, and the loop and end steps.
#include <gtest/gtest.h>

#include <vector>

#include "game/model/AnimeTables.h"
#include "game/model/EffectState.h"
#include "model/Database.h"

namespace {

// Builds the step tables from small hand-made records in the global g_Database and compares them
// with the expected steps. A step is written as pattern, duration and lock; durations are six
// times the recorded time, and a closing step of -2 or -4 ends the list. Record 0 is special for
// animations and effects alike: it closes with -2, has no durations and is locked. The fixture
// puts the database defaults back after a test, because the records are shared by the whole
// program. The last test builds all tables at once, the reversed effects included.
struct Frame {
  int32_t pattern, time, run;
};

cEdAnime Anime(const std::vector<Frame>& frames) {
  cEdAnime anime;
  // Makes the frames exactly the given ones, whatever a new record starts with.
  anime.m_vFrames.clear();
  for (const Frame& f : frames) {
    cEdAnimeFrame frame;
    frame.m_nPattern = f.pattern;
    frame.m_nTime = f.time;
    frame.m_bRunCommand = f.run;
    anime.m_vFrames.push_back(frame);
  }
  return anime;
}

// Effect frames take pattern as their cell and ignore run, since they have no command flag.
cEdEffect Effect(const std::vector<Frame>& frames) {
  cEdEffect effect;
  effect.m_vFrames.clear();
  for (const Frame& f : frames) {
    cEdEffectFrame frame;
    frame.m_nCell = f.pattern;
    frame.m_nTime = f.time;
    effect.m_vFrames.push_back(frame);
  }
  return effect;
}

using Steps = std::vector<std::vector<int32_t>>;

Steps StepsOf(const AnimeStepList& list) {
  Steps steps;
  for (const AnimeStep& step : list) steps.push_back({step.m_nPattern, step.m_nDuration, step.m_bLocked});
  return steps;
}

class AnimeTablesTest : public ::testing::Test {
 protected:
  void TearDown() override { g_Database.SetDefault(); }
};

TEST_F(AnimeTablesTest, AnimationStepsTakeFramesLocksAndTheirClosingStep) {
  g_Database.m_vAnime = {Anime({{4, 3, 0}, {6, 2, 1}}), Anime({{3, 2, 0}, {5, 1, 1}, {7, 4, 0}}), Anime({}),
                         Anime({{1, 9999, 1}, {2, 1, 0}})};
  std::vector<AnimeStepList> lists(7);  // whatever was there goes
  BuildAnimeStepLists(lists);
  ASSERT_EQ(4u, lists.size());
  // Animation 0 loops, without durations, locked throughout.
  EXPECT_EQ(Steps({{4, 0, 1}, {6, 0, 1}, {-2, 0, 1}}), StepsOf(lists[0]));
  // Locked from the first command-running frame on.
  EXPECT_EQ(Steps({{3, 12, 0}, {5, 6, 1}, {7, 24, 1}, {-4, 0, 0}}), StepsOf(lists[1]));
  // A record without frames still gets its closing step, so a list is not empty.
  EXPECT_EQ(Steps({{-4, 0, 0}}), StepsOf(lists[2]));
  // 9999 * 6 = 59994, which is more than a signed 16-bit duration could hold. The second frame
  // does not run a command itself but stays locked after the first; the closing step is unlocked.
  EXPECT_EQ(Steps({{1, 59994, 1}, {2, 6, 1}, {-4, 0, 0}}), StepsOf(lists[3]));

  g_Database.m_vAnime = {Anime({})};
  BuildAnimeStepLists(lists);
  ASSERT_EQ(1u, lists.size());
  // The same empty record closed with -4 at index 2 above; at index 0 it closes with -2 and is
  // locked, so the place in the table decides.
  EXPECT_EQ(Steps({{-2, 0, 1}}), StepsOf(lists[0]));
}

TEST_F(AnimeTablesTest, EffectStepsAreNeverLockedExceptEffectZero) {
  g_Database.m_vEffect = {Effect({{1, 3, 0}, {2, 3, 0}}), Effect({{2, 5, 0}, {4, 5, 0}}), Effect({})};
  std::vector<AnimeStepList> lists;
  BuildEffectStepLists(lists);
  ASSERT_EQ(3u, lists.size());
  EXPECT_EQ(Steps({{1, 0, 1}, {2, 0, 1}, {-2, 0, 1}}), StepsOf(lists[0]));
  // 5 * 6 = 30 for both cells.
  EXPECT_EQ(Steps({{2, 30, 0}, {4, 30, 0}, {-4, 0, 0}}), StepsOf(lists[1]));
  EXPECT_EQ(Steps({{-4, 0, 0}}), StepsOf(lists[2]));
}

TEST_F(AnimeTablesTest, ThePlayerStepsThroughABuiltList) {
  g_Database.m_vAnime = {Anime({{4, 1, 0}}), Anime({{3, 1, 0}, {5, 1, 0}})};
  std::vector<AnimeStepList> lists;
  BuildAnimeStepLists(lists);
  cAnime anime;
  anime.Build(lists);
  ASSERT_EQ(1, anime.Set(1, 1));
  std::vector<int> patterns;
  // The pattern is taken after the tick, so the first one appears five times and not six. Together
  // with six of the second and three end marks that makes 14.
  for (int tick = 0; tick < 14; ++tick) patterns.push_back(anime.Step());
  // Six frames of 3, six of 5, then the end mark stays.
  EXPECT_EQ(std::vector<int>({3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, -4, -4, -4}), patterns);
}

template <class Record>
Record KindEffect(int kind, std::vector<int32_t> params) {
  Record r;
  r.m_nKind = kind;
  // Parameters beyond kEffectParams are dropped, and those not given keep the value of a new
  // record.
  for (size_t i = 0; i < params.size() && i < static_cast<size_t>(kEffectParams); ++i) r.m_naParam[i] = params[i];
  return r;
}

TEST_F(AnimeTablesTest, StartUpMakesTheStagesEffectListsTheDatabasesAndBuildsThePlaysTablesFromThem) {
  // Three animations against two effects, so tables built from the wrong records would show in the
  // sizes.
  g_Database.m_vAnime = {Anime({{4, 1, 0}}), Anime({{3, 1, 0}}), Anime({{5, 2, 0}})};
  g_Database.m_vEffect = {Effect({{1, 3, 0}}), Effect({{2, 5, 0}})};
  g_Database.m_vCharaEffect = {KindEffect<cEdCharaEffect>(0, {}), KindEffect<cEdCharaEffect>(7, {10, 20, 90})};
  g_Database.m_vScrEffect = {KindEffect<cEdScrEffect>(0, {}), KindEffect<cEdScrEffect>(1, {10, 1, 2, 3, 4})};
  // Whatever the lists held before goes.
  g_CharaEffectListRev.assign(5, cEdCharaEffect());
  g_ScrEffectListRev.clear();
  BuildPlayTables();

  EXPECT_EQ(3u, g_AnimeStepLists.size());
  EXPECT_EQ(2u, g_EffectStepLists.size());
  ASSERT_EQ(g_Database.m_vCharaEffect.size(), g_CharaEffectListRev.size());
  ASSERT_EQ(g_Database.m_vScrEffect.size(), g_ScrEffectListRev.size());
  ASSERT_EQ(2u, g_CharaEffectParams.size());
  ASSERT_EQ(2u, g_CharaEffectParamsRev.size());
  ASSERT_EQ(2u, g_ScrEffectParams.size());
  ASSERT_EQ(2u, g_ScrEffectParamsRev.size());
  for (size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    // Forwards the play reads the database's records, backwards the stage's own copies: the same
    // records with start and end swapped.
    EXPECT_EQ(static_cast<const cEdKindEffect*>(&g_Database.m_vCharaEffect[n]), g_CharaEffectParams[n].m_lpRecord);
    // Addresses are compared, not contents: the parameter tables point at the records, so the
    // vectors behind them must not be resized or replaced without building the tables again.
    EXPECT_EQ(static_cast<const cEdKindEffect*>(&g_CharaEffectListRev[n]), g_CharaEffectParamsRev[n].m_lpRecord);
    EXPECT_EQ(static_cast<const cEdKindEffect*>(&g_Database.m_vScrEffect[n]), g_ScrEffectParams[n].m_lpRecord);
    EXPECT_EQ(static_cast<const cEdKindEffect*>(&g_ScrEffectListRev[n]), g_ScrEffectParamsRev[n].m_lpRecord);
    EXPECT_EQ(g_Database.m_vCharaEffect[n].m_nKind, g_CharaEffectListRev[n].m_nKind);
    EXPECT_EQ(g_Database.m_vScrEffect[n].m_nKind, g_ScrEffectListRev[n].m_nKind);
  }
  const int32_t* chara = g_CharaEffectListRev[1].m_naParam;
  // For this kind the first parameter stays and the other two change places: 10, 20, 90 becomes
  // 10, 90, 20.
  EXPECT_EQ(std::vector<int32_t>({10, 90, 20}), std::vector<int32_t>(chara, chara + 3));
  const int32_t* database = g_Database.m_vCharaEffect[1].m_naParam;
  // The reversal works on the copy; the database record keeps its order.
  EXPECT_EQ(std::vector<int32_t>({10, 20, 90}), std::vector<int32_t>(database, database + 3));
  const int32_t* screen = g_ScrEffectListRev[1].m_naParam;
  // Here start and end are pairs: 1, 2 and 3, 4 change places as wholes, each keeping its inner
  // order.
  EXPECT_EQ(std::vector<int32_t>({10, 3, 4, 1, 2}), std::vector<int32_t>(screen, screen + 5));

  // The tables still point at the records made here, so they are built again once the defaults
  // have replaced those.
  g_Database.SetDefault();
  BuildPlayTables();
}

}  // namespace
