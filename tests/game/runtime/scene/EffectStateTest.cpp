// Running effects: the templates built from the two effect lists, the character and screen
// advances with their restarts, and the screen-colour change frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameObjects.h"
#include "game/runtime/scene/ScreenColour.h"

namespace {

// Pins down how running effects and the screen-colour change step from frame to frame. The fixture
// swaps short lists into g_Database and calls BuildEffectTemplates, which derives the forward and
// reversed tables; a cEffectState is then started from these, or filled in by hand, and advanced
// until a call returns nonzero. The lists and tables are global, so they are saved before each
// effect test and rebuilt after it. The cScreenColour tests need no lists: they start a change and
// compare the levels drawn.
template <class Record>
Record MakeEffect(int kind, std::vector<int32_t> params) {
  Record r;
  r.m_nKind = kind;
  // Surplus parameters are dropped, and those not given keep what the record's constructor left.
  for (size_t i = 0; i < params.size() && i < kEffectParams; ++i) r.m_naParam[i] = params[i];
  return r;
}

class EffectStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_SavedChara = g_Database.m_vCharaEffect;
    m_SavedScr = g_Database.m_vScrEffect;
  }
  void TearDown() override {
    g_Database.m_vCharaEffect = m_SavedChara;
    g_Database.m_vScrEffect = m_SavedScr;
    // Putting the lists back is not enough: the tables derived from them would still describe this
    // test's effects.
    BuildEffectTemplates();
  }
  // Entry 0 (no effect) followed by the given character effects, templates built.
  void SetCharaEffects(std::vector<cEdCharaEffect> effects) {
    // Entry 0 is taken by "no effect", so the first effect passed in has number 1.
    effects.insert(effects.begin(), MakeEffect<cEdCharaEffect>(0, {}));
    g_Database.m_vCharaEffect = effects;
    BuildEffectTemplates();
  }
  void SetScrEffects(std::vector<cEdScrEffect> effects) {
    effects.insert(effects.begin(), MakeEffect<cEdScrEffect>(0, {}));
    g_Database.m_vScrEffect = effects;
    BuildEffectTemplates();
  }
  // Calls of the character advance until it reports the end (limit + 1 when it never does).
  static int CharaCallsToEnd(cEffectState& s, int limit = 2000) {
    for (int i = 1; i <= limit; ++i)
      if (s.AdvanceChara()) return i;
    return limit + 1;
  }

  std::vector<cEdCharaEffect> m_SavedChara;
  std::vector<cEdScrEffect> m_SavedScr;
};

TEST_F(EffectStateTest, ScreenAdvanceComparesTruncatedCharacterAdvanceExactly) {
  // 0 to 4 by sixths: the screen advance ends when the value reaches 5, the character advance
  // when it first exceeds 4.
  cEffectState screen;
  int calls = 0;
  while (!screen.AdvanceScreen(0, 4, 1.0 / 6) && calls < 100) ++calls;
  // The loop counts only the calls that did not end the run, hence the + 1. Thirty steps of 1/6
  // make 5.
  EXPECT_EQ(30, calls + 1);

  cEffectState chara;
  chara.m_nStart = 0;
  chara.m_nEnd = 4;
  chara.m_dStep = 1.0 / 6;
  // After 24 steps the value is about 4, which does not exceed the end; the 25th takes it to about
  // 4.17.
  EXPECT_EQ(25, CharaCallsToEnd(chara));

  // Downwards alike.
  cEffectState down;
  down.m_dValue = 4;
  calls = 0;
  while (!down.AdvanceScreen(4, 0, 1.0 / 6) && calls < 100) ++calls;
  // Only a lower bound: 24 steps of 1/6 bring 4 to about 0, and rounding may put the sum on either
  // side of it.
  EXPECT_LE(24, calls + 1);
  EXPECT_GT(0.0, down.m_dValue);
}

TEST_F(EffectStateTest, BackwardsRunsFromEndToStartAndLeavesTheListIntact) {
  SetCharaEffects({MakeEffect<cEdCharaEffect>(11, {10, 32, 64})});
  cEffectState s;
  // The second argument is the direction: 0 forwards, 1 backwards, 2 there and back. The third
  // makes the run loop.
  s.StartChara(1, 1, 0);
  EXPECT_EQ(1, s.m_bReversed);
  EXPECT_EQ(64.0, s.m_dValue);
  EXPECT_EQ(64, s.m_nStart);
  EXPECT_EQ(32, s.m_nEnd);
  double last = s.m_dValue;
  int calls = 0;
  while (!s.AdvanceChara() && calls < 1000) {
    ASSERT_LT(s.m_dValue, last);
    EXPECT_GE(s.m_dValue, 32.0);
    last = s.m_dValue;
    ++calls;
  }
  // A run time of 10 gives 60 steps of 32/60. Rounding decides whether the 60th already passes 32
  // or one more call is needed.
  EXPECT_NEAR(60, calls, 1);
  // The normal list keeps its start and end; the reversed copy holds them swapped.
  EXPECT_EQ(32, g_Database.m_vCharaEffect[1].m_naParam[1]);
  EXPECT_EQ(64, g_CharaEffectListRev[1].m_naParam[1]);
  // The state points into the list itself, so a state has to be started after the lists are set,
  // not before.
  EXPECT_EQ(&g_CharaEffectListRev[1], s.m_lpRecord);

  cEffectState forwards;
  forwards.StartChara(1, 0, 0);
  EXPECT_EQ(32.0, forwards.m_dValue);
  EXPECT_EQ(&g_Database.m_vCharaEffect[1], forwards.m_lpRecord);
}

TEST_F(EffectStateTest, ThereAndBackEndsAfterTheReturnLoopsNever) {
  SetCharaEffects({MakeEffect<cEdCharaEffect>(11, {1, 0, 6})});  // a step of 1 a frame
  cEffectState once;
  once.StartChara(1, 0, 0);
  const int forward = CharaCallsToEnd(once);
  // Six calls bring the value to 6, which is still within the end; the seventh exceeds it.
  EXPECT_EQ(7, forward);

  cEffectState both;
  both.StartChara(1, 2, 0);
  int calls = 0;
  int reversedAt = 0;
  while (!both.AdvanceChara() && calls < 1000) {
    ++calls;
    if (both.m_bReversed && !reversedAt) reversedAt = calls;
  }
  // The turn comes in the very call that would have ended a one-way run, here the 7th.
  EXPECT_EQ(forward, reversedAt);
  // Seven calls out and seven back make 14; the last one ended the loop uncounted.
  EXPECT_EQ(2 * forward, calls + 1);
  EXPECT_EQ(1, both.m_bReversed);

  // With the loop it swings back and forth for ever; a plain loop restarts forwards.
  cEffectState swing;
  swing.StartChara(1, 2, 1);
  int flips = 0;
  int was = swing.m_bReversed;
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(0, swing.AdvanceChara());
    if (swing.m_bReversed != was) ++flips;
    was = swing.m_bReversed;
  }
  // With about 7 calls a leg, 500 calls give some 71 turns, so 50 leaves room.
  EXPECT_GT(flips, 50);
  cEffectState loop;
  loop.StartChara(1, 0, 1);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(0, loop.AdvanceChara());
  EXPECT_EQ(0, loop.m_bReversed);
}

TEST_F(EffectStateTest, EqualStartAndEndNeverEnd) {
  SetCharaEffects({MakeEffect<cEdCharaEffect>(7, {10, 90, 90})});
  cEffectState s;
  s.StartChara(1, 0, 0);
  EXPECT_EQ(0.0, s.m_dStep);
  // With a step of 0 the value stays at 90 and never exceeds the end, so the helper gives up after
  // 2000 calls and returns 2001.
  EXPECT_EQ(2001, CharaCallsToEnd(s));
}

TEST_F(EffectStateTest, BlinkAndTranslucencyAreAlikeBothWays) {
  SetCharaEffects({MakeEffect<cEdCharaEffect>(6, {10, 2}), MakeEffect<cEdCharaEffect>(14, {3, 9999})});
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    const cEffectState& f = g_CharaEffectParams[n];
    const cEffectState& b = g_CharaEffectParamsRev[n];
    EXPECT_EQ(0, f.m_nStart);
    EXPECT_EQ(g_Database.m_vCharaEffect[n].m_naParam[0], f.m_nEnd);
    // For these kinds the value counts from 0 up to the first parameter, and the reversed template
    // does the same instead of counting down.
    EXPECT_EQ(f.m_nEnd, b.m_nEnd);
    EXPECT_EQ(f.m_nStart, b.m_nStart);
    EXPECT_EQ(f.m_dValue, b.m_dValue);
    EXPECT_EQ(f.m_dStep, b.m_dStep);
    EXPECT_EQ(0, b.m_bShown);
    // The second parameter is no start value here, so the reversed list must copy it without a
    // swap.
    EXPECT_EQ(g_Database.m_vCharaEffect[n].m_naParam[1], g_CharaEffectListRev[n].m_naParam[1]);
    cEffectState forwards, backwards;
    forwards.StartChara(n, 0, 0);
    backwards.StartChara(n, 1, 0);
    EXPECT_EQ(CharaCallsToEnd(forwards), CharaCallsToEnd(backwards));
  }
}

TEST_F(EffectStateTest, TablesFollowTheListsAndDamagedParametersAreClamped) {
  // Nine stale entries show that the build resizes the tables to the list: entry 0 and two effects
  // make 3.
  g_CharaEffectParams.assign(9, cCharaEffectParams());
  // Run time 0 and 分割数 0 would divide by zero; 波の粗さ 0 would draw bands of no width.
  SetCharaEffects({MakeEffect<cEdCharaEffect>(2, {0, 0, 32, 0}), MakeEffect<cEdCharaEffect>(4, {-5, 0, 32, 99, 0})});
  ASSERT_EQ(3u, g_CharaEffectParams.size());
  ASSERT_EQ(3u, g_CharaEffectParamsRev.size());
  ASSERT_EQ(3u, g_CharaEffectListRev.size());
  // The limits are written into the database list itself, so the values are read back from there.
  const int32_t* split = g_Database.m_vCharaEffect[1].m_naParam;
  EXPECT_EQ(1, split[0]);
  EXPECT_EQ(2, split[3]);
  const int32_t* wave = g_Database.m_vCharaEffect[2].m_naParam;
  EXPECT_EQ(1, wave[0]);
  EXPECT_EQ(16, wave[3]);
  EXPECT_EQ(1, wave[4]);
  // The reversed copy holds the corrected value too, not the 0 passed in.
  EXPECT_EQ(2, g_CharaEffectListRev[1].m_naParam[3]);
  // The run time raised from 0 to 1 gives 6 steps for the distance of 32.
  EXPECT_DOUBLE_EQ(32.0 / 6, g_CharaEffectParams[1].m_dStep);

  SetScrEffects({MakeEffect<cEdScrEffect>(4, {0, 0, 640, 1}), MakeEffect<cEdScrEffect>(99, {0, 0, 0, 0})});
  EXPECT_EQ(1, g_Database.m_vScrEffect[1].m_naParam[0]);
  EXPECT_EQ(2, g_Database.m_vScrEffect[1].m_naParam[3]);
  EXPECT_EQ(0, g_Database.m_vScrEffect[2].m_naParam[0]);  // no kind: left as it is
}

TEST_F(EffectStateTest, ScreenTemplatesFollowTheirKinds) {
  SetScrEffects({MakeEffect<cEdScrEffect>(1, {10, 0, 0, 640, 0}), MakeEffect<cEdScrEffect>(2, {10, 4, 4}),
                 MakeEffect<cEdScrEffect>(8, {10, 10}), MakeEffect<cEdScrEffect>(6, {10, 0, 640, 4, 8})});
  const cEffectState& move = g_ScrEffectParams[1];
  EXPECT_EQ(0, move.m_nA);
  EXPECT_EQ(0, move.m_nB);
  // The step does not depend on the 640 to cover: 60 steps of 1/6 add up to the run time of 10.
  // Kind 6 below steps through its distance directly, 640 in 60 steps.
  EXPECT_DOUBLE_EQ(1.0 / 6, move.m_dStep);
  const cEffectState& moveBack = g_ScrEffectParamsRev[1];
  EXPECT_EQ(640, moveBack.m_nA);
  EXPECT_EQ(0, g_ScrEffectListRev[1].m_naParam[3]);
  EXPECT_DOUBLE_EQ(1.0 / 6, g_ScrEffectParams[2].m_dStep);
  EXPECT_DOUBLE_EQ(1.0 / 6, g_ScrEffectParams[3].m_dStep);
  EXPECT_EQ(640.0, g_ScrEffectParamsRev[4].m_dValue);
  EXPECT_DOUBLE_EQ(640.0 / 60, g_ScrEffectParams[4].m_dStep);

  cEffectState s;
  s.StartScreen(4, 1, 0);
  EXPECT_EQ(4, s.m_nEffect);
  EXPECT_EQ(640.0, s.m_dValue);
  s.Reset();
  EXPECT_EQ(0, s.m_nEffect);
  EXPECT_EQ(nullptr, s.m_lpRecord);
  EXPECT_EQ(0, s.m_nMode);
  EXPECT_EQ(0, s.m_bLoop);
}

// Levels of the frames drawn until the change is no longer active (at most `limit`).
std::vector<int> Levels(cScreenColour& colour, int limit) {
  std::vector<int> levels;
  // Activity is asked before each frame, so the frame that ends a change still adds its level.
  for (int i = 0; i < limit && colour.m_bActive; ++i) levels.push_back(colour.NextFrame(0).m_nLevel);
  return levels;
}

TEST(ScreenColourTest, FlashRunsItsCountThenEnds) {
  cScreenColour colour;
  colour.Start({255, 0, 0, 100, 0, 1, 1, 3}, 1, 0);
  // Each step takes a sixth of 255, truncated: 212.5 gives 212, 127.5 gives 127. The seventh frame
  // is back at 255 rather than at 0, and three such runs make 21 frames.
  const std::vector<int> run = {255, 212, 170, 127, 85, 42, 255};
  std::vector<int> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), run.begin(), run.end());
  EXPECT_EQ(expected, Levels(colour, 100));
  EXPECT_EQ(0, colour.m_bActive);
  EXPECT_EQ(3, colour.m_nFlashDone);
  // A still frame draws without stepping.
  cScreenColour still;
  still.Start({0, 0, 255, 100, 0, 1, 1, 1}, 1, 0);
  still.NextFrame(0);
  const int counter = still.m_nCounter;
  EXPECT_TRUE(still.NextFrame(1).m_bDraw);
  EXPECT_EQ(counter, still.m_nCounter);
}

TEST(ScreenColourTest, RestoreNeedsAChangeInForce) {
  cScreenColour direct3D;
  // The fifth value asks for a restore. With no change in force there is nothing to go back from,
  // so the start must leave the object inactive.
  direct3D.Start({0, 0, 0, 0, 1, 1, 0, 0}, 1, 0);
  EXPECT_EQ(0, direct3D.m_bActive);
  EXPECT_EQ(0, direct3D.m_bRestore);
  cScreenColour palette;
  palette.Start({0, 0, 0, 0, 1, 1, 0, 0}, 0, 1);
  EXPECT_EQ(0, palette.m_bActive);
}

TEST(ScreenColourTest, FinishedChangeStaysUntilRestored) {
  cScreenColour colour;
  colour.Start({0, 255, 0, 50, 0, 1, 0, 0}, 1, 0);
  std::vector<int> levels = Levels(colour, 40);
  ASSERT_EQ(40u, levels.size());
  EXPECT_EQ(255, levels[0]);
  // 50 % of 255, truncated, is reached after six steps and then held, which is why all 40 frames
  // are drawn.
  EXPECT_EQ(127, levels[6]);
  EXPECT_EQ(127, levels[39]);
  EXPECT_EQ(1, colour.m_bActive);

  // The 9, 9, 9 and the 0 % given with a restore are ignored; it runs back from the change in
  // force.
  colour.Start({9, 9, 9, 0, 1, 1, 0, 0}, 1, 0);
  EXPECT_EQ(255, colour.m_byG);  // the colour in force
  EXPECT_EQ(50, colour.m_nPercent);
  levels = Levels(colour, 40);
  // From 127 the remaining 128 is covered in sixths, truncated: the second step is 127 + 42.67, so
  // 169.
  const std::vector<int> back = {127, 148, 169, 191, 212, 233, 255};
  EXPECT_EQ(back, levels);
  EXPECT_EQ(0, colour.m_bActive);

  // A change to 0 % ends once it has arrived.
  cScreenColour none;
  none.Start({0, 0, 0, 0, 0, 1, 0, 0}, 1, 0);
  EXPECT_EQ(7u, Levels(none, 40).size());
}

}  // namespace
