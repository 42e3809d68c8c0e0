/*
 * Checks the expression language by running lines of text against a known state and comparing the
 * result, the error boxes and what changed. Most cases are rows: the state is reset, a row may
 * adjust it, the line runs, and the row's own checks follow. One set of rows is read from a table
 * file, the other is written out here. Separate tests cover the random function, the side effects
 * of assignments, long texts and the string helpers.
 */
#include "game/runtime/behaviour/Expression.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CloseCounter.h"
#include "ErrorBoxLog.h"
#include "ExprCaseTable.h"
#include "StatusFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Stage.h"

namespace {

using ExpressionTest = test::StatusFixture;

// Every row of the table shared with the editor's check, as the game's side of it says: run
// through ExecuteCode for the outcome and the boxes, and once more for the value of the line.
TEST_F(ExpressionTest, SharedTableRows) {
  const std::vector<test::ExprCase> cases = test::ReadExprCases(test::ExprCasesFile());
  ASSERT_FALSE(cases.empty());
  int checked = 0;
  for (const test::ExprCase& row : cases) {
    const test::ExprOutcome& want = row.game;
    // An open outcome has nothing to compare with, so the row is skipped and not counted.
    if (want.open) continue;
    SCOPED_TRACE("line " + std::to_string(row.line) + ": \"" + row.text + "\"");
    ResetState();
    std::vector<std::string> boxes;
    int result = 0;
    {
      test::cErrorBoxLog log;
      result = ExecuteCode(row.text, m_Chara);
      boxes = log.Texts();
    }
    EXPECT_EQ(want.accepted ? 1 : 0, result);
    EXPECT_EQ(want.accepted ? 0 : 1, g_bExprError);
    if (want.hasBoxes) {
      EXPECT_EQ(want.boxes, boxes);
    }
    // The first pass may have assigned variables or drawn random numbers, so the second needs the
    // start state again to see the same boxes.
    ResetState();
    test::cErrorBoxLog again;
    const int value = RewriteParentheses(row.text, m_Chara);
    EXPECT_EQ(boxes, again.Texts()) << "the value's pass shows the same boxes";
    if (want.hasValue) {
      EXPECT_EQ(want.value, value);
    }
    ++checked;
  }
  // Keeps the test from passing when nearly all rows are open or the table has shrunk.
  EXPECT_GT(checked, 20);
}

// Declared ahead because the rows hold functions that take the fixture, while the fixture's Run
// takes the rows.
class ExpressionRows;

struct GameRow {
  std::string text;
  std::function<void(ExpressionRows&)> before;  // the start state beyond the fixture's
  int result;                                  // of ExecuteCode
  std::vector<std::string> boxes;
  std::function<void(ExpressionRows&)> after;   // what the line did
};

class ExpressionRows : public test::StatusFixture {
 public:
  // `before` runs after the reset, which would otherwise undo it, and before the logs open, so the
  // boxes counted are those of the line alone.
  void Run(const std::vector<GameRow>& rows) {
    for (const GameRow& row : rows) {
      // Some rows are thousands of characters long, so the trace shows the first 60.
      SCOPED_TRACE("\"" + row.text.substr(0, 60) + "\"");
      ResetState();
      if (row.before) row.before(*this);
      test::cErrorBoxLog log;
      cCloseCounter closes;
      EXPECT_EQ(row.result, ExecuteCode(row.text, m_Chara));
      EXPECT_EQ(row.boxes, log.Texts());
      EXPECT_EQ(0, closes.Closes()) << "no line closes the game";
      if (row.after) row.after(*this);
    }
  }
};

// The language's lines in full: start state, what the line changes, its boxes and its result.
TEST_F(ExpressionRows, Lines) {
  // The two depths lie on either side of the nesting limit: 256 levels are evaluated, 300 are
  // refused with a box.
  const std::string nest300 = "C1 = " + std::string(300, '(') + "7" + std::string(300, ')');
  const std::string nest256 = "C1 = " + std::string(256, '(') + "7" + std::string(256, ')');
  // The text itself fits the 5119 bytes a line may have. With v1 at -999999, each "(v1)" turns
  // from 4 characters into 7, so the second group already takes it to 5121: the length must be
  // checked during evaluation too, not just at the start.
  std::string growing;
  for (int i = 0; i < 1023; ++i) growing += "(v1) ";  // 5115 bytes; each group grows by 3
  // Results wrap to 32 bits before the variable's range of -999999 to 999999 applies: -2147483648
  // / -1 wraps to -2147483648 and is stored as -999999, and 2147483647 squared wraps to 1. Each
  // target has its own limits, such as 99 for lives and 999 for time. A result of 0 does not mean
  // that nothing was written: in "( 1 / 0 ) + 5" the failed part counts as 0 and C1 still becomes
  // 5. The highest indexes accepted are C255 and S254.
  Run({
      {"my.hp = my.hp - 10", [](ExpressionRows& t) { t.Me().m_nHp = 15; }, 1, {},
       [](ExpressionRows& t) {
         EXPECT_EQ(5, t.Me().m_nHp);
         EXPECT_EQ(120, t.Me().m_HpGauge.m_nTimer);  // the HP notification
         // The HP fell, so the change is negative; the SP gauge stays idle because a line on HP
         // leaves it alone.
         EXPECT_LT(t.Me().m_HpGauge.m_dDelta, 0);
         EXPECT_EQ(0, t.Me().m_SpGauge.m_nTimer);
       }},
      {"my.hp = my.hp - 10", [](ExpressionRows& t) { t.Me().m_nHp = 4; }, 1, {},
       [](ExpressionRows& t) { EXPECT_EQ(0, t.Me().m_nHp); }},
      {"C1 = C1 + C2 + 1", [](ExpressionRows& t) { t.C(1) = 3, t.C(2) = 4; }, 1, {},
       [](ExpressionRows& t) { EXPECT_EQ(8, t.C(1)); }},
      {"C1 = 2 + 3 * 4", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(14, t.C(1)); }},
      {"C1 = ( 2 + 3 ) * 4", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(20, t.C(1)); }},
      {"C1 = 10 - 4 - 3", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(3, t.C(1)); }},
      {"C1=5", [](ExpressionRows& t) { t.C(1) = 7; }, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(7, t.C(1)); }},
      {"C1 = rand(1)", [](ExpressionRows& t) { t.C(1) = 7; }, 0, {"関数 rand の引数が不正です！"}, nullptr},
      {"C1 = x(3)", [](ExpressionRows& t) { t.C(1) = 7; }, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(0, t.C(1)); }},
      {"S0 = 2000000", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(999999, t.S(0)); }},
      {"my.cid = 150", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(99, t.Me().m_Record.m_cCharaId); }},
      {"my.imp = -50", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(-20, t.Me().m_Record.m_cBodyImpact); }},
      {"my.mark = 70000", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(119, t.Me().m_Record.m_sMark); }},
      {"sys.life = 5", [](ExpressionRows&) { g_PlayState.m_nLives = kUnlimitedLives; }, 1, {},
       [](ExpressionRows&) { EXPECT_EQ(kUnlimitedLives, g_PlayState.m_nLives); }},
      {"C0 = sys.life", [](ExpressionRows& t) {
         g_PlayState.m_nLives = kUnlimitedLives;
         // Starting from 5 proves that the 0 was written: unlimited lives read as 0.
         t.C(0) = 5;
       }, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(0, t.C(0)); }},
      {"life = 150", nullptr, 1, {}, [](ExpressionRows&) { EXPECT_EQ(99, g_PlayState.m_nLives); }},
      {"tg.hp = 0", [](ExpressionRows& t) { t.Me().SetTarget(nullptr); }, 0, {},
       [](ExpressionRows& t) { EXPECT_EQ(100, t.Me().m_nHp); }},
      {"C1 = ( 1 / 0 ) + 5", nullptr, 0, {"0除算が行われました！( 1 / 0 )"},
       [](ExpressionRows& t) { EXPECT_EQ(5, t.C(1)); }},
      {"my.mhp = 10", [](ExpressionRows& t) { t.Me().m_nHp = 0; }, 1, {},
       [](ExpressionRows& t) {
         EXPECT_EQ(10, t.Me().m_Record.m_nHP);
         // Setting the maximum also lifts an HP of 0 to 1.
         EXPECT_EQ(1, t.Me().m_nHp);
       }},
      {"my.mhp = 0", nullptr, 1, {}, [](ExpressionRows& t) {
         // A maximum of 0 is raised to 1, and the current HP of 100 is cut down to it.
         EXPECT_EQ(1, t.Me().m_Record.m_nHP);
         EXPECT_EQ(1, t.Me().m_nHp);
       }},
      {"Score = 1", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(1, t.S(0)); }},
      {"score = 1", nullptr, 1, {}, [](ExpressionRows&) { EXPECT_EQ(1, g_PlayState.m_nScore); }},
      {"sys.score = 1", nullptr, 1, {}, [](ExpressionRows&) { EXPECT_EQ(1, g_PlayState.m_nScore); }},
      {"   ", [](ExpressionRows& t) { t.Me().m_nHp = 42; }, 1, {},
       [](ExpressionRows& t) { EXPECT_EQ(42, t.Me().m_nHp); }},
      // Objects: the target, the hero, and the last prefix of several.
      {"tg.v3 = pl.hp + 1", [](ExpressionRows&) { StageObjects().m_Heroes[0].m_nHp = 41; }, 1, {},
       [](ExpressionRows& t) { EXPECT_EQ(42, t.Target().m_vnVar[3]); }},
      {"pl.tg.my.v1 = 9", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(9, t.Me().m_vnVar[1]); }},
      {"time = 5000", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(999, t.Scene().m_nTimeLeft); }},
      // Faults mended: no trap, no write without storage, no character after "sys.".
      {"C1 = -2147483648 / -1", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(-999999, t.C(1)); }},
      {"C1 = 2147483647 * 2147483647", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(1, t.C(1)); }},
      {"C1 = 99999999999", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(999999, t.C(1)); }},
      {"sys.hp = 5", [](ExpressionRows& t) { t.Me().m_nHp = 42; }, 0, {},
       [](ExpressionRows& t) { EXPECT_EQ(42, t.Me().m_nHp); }},
      {"5 = 3", nullptr, 0, {}, nullptr},
      {"C1 = C2 = 5", [](ExpressionRows& t) { t.C(2) = 4; }, 0, {},
       [](ExpressionRows& t) {
         EXPECT_EQ(4, t.C(1));  // the first "=" took place
         // C1 received C2's old value of 4, then the second "=" stopped the line, so the 5 reached
         // neither variable.
         EXPECT_EQ(4, t.C(2));
       }},
      // An index outside its table and an operator without an operand stop the line as an
      // unknown name does, without a box: nothing is read or written.
      {"C300 = 1", [](ExpressionRows& t) { t.C(0) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.C(0)); }},
      {"C256 = 1", [](ExpressionRows& t) { t.C(0) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.C(0)); }},
      {"C-1 = 1", [](ExpressionRows& t) { t.C(0) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.C(0)); }},
      {"S255 = 1", [](ExpressionRows& t) { t.S(0) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.S(0)); }},
      {"C1 = S300", [](ExpressionRows& t) { t.C(1) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.C(1)); }},
      {"C255 = 3", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(3, t.C(255)); }},
      {"S254 = 3", nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(3, t.S(254)); }},
      {"= 5", [](ExpressionRows& t) { t.C(0) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.C(0)); }},
      {"C1 = 5 +", [](ExpressionRows& t) { t.C(1) = 4; }, 0, {}, [](ExpressionRows& t) { EXPECT_EQ(4, t.C(1)); }},
      {"- 5", nullptr, 0, {}, nullptr},
      {"+", nullptr, 0, {}, nullptr},
      {nest256, nullptr, 1, {}, [](ExpressionRows& t) { EXPECT_EQ(7, t.C(1)); }},
      {nest300, [](ExpressionRows& t) { t.C(1) = 5; }, 0, {"括弧の入れ子が深すぎます！"},
       [](ExpressionRows& t) { EXPECT_EQ(0, t.C(1)); }},
      {growing, [](ExpressionRows& t) { t.Me().m_vnVar[1] = -999999; }, 0, {"式が長すぎます！"}, nullptr},
      {std::string(5120, ' '), nullptr, 0, {"式が長すぎます！"}, nullptr},
      {std::string(5119, ' '), nullptr, 1, {}, nullptr},
  });
}

// Checks that both bounds are included, that they may come in either order and that a bound may
// itself be an expression.
TEST_F(ExpressionRows, RandCoversItsRangeInEitherOrder) {
  for (const char* text : {"my.hp = rand(1,6)", "my.hp = rand(6,1)", "my.hp = rand( ( 2 * 3 ) , 1 )"}) {
    SCOPED_TRACE(text);
    // Seven entries let a value from 1 to 6 serve as its own index; entry 0 stays unused. The
    // range asserts above the write keep the index inside.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(1, ExecuteCode(text, m_Chara));
      ASSERT_GE(m_Chara.m_nHp, 1);
      ASSERT_LE(m_Chara.m_nHp, 6);
      seen[static_cast<size_t>(m_Chara.m_nHp)] = 1;
    }
    EXPECT_EQ(6, seen[1] + seen[2] + seen[3] + seen[4] + seen[5] + seen[6]);
  }
  // Each call draws once from the play's generator.
  g_PlayRandom.Seed(11);
  // A second generator with the same seed predicts the draws. Here rand(0,99) must equal Next() %
  // 100, and equal states at the end show that the line drew exactly twice.
  cPlayRandom copy;
  copy.Seed(11);
  ASSERT_EQ(1, ExecuteCode("C1 = rand(0,99) + rand(0,99)", m_Chara));
  const int first = copy.Next() % 100;
  EXPECT_EQ(first + copy.Next() % 100, C(1));
  EXPECT_EQ(copy.State(), g_PlayRandom.State());
}

// The side effects of "=": another character's HP at 0 sweeps, the scroll speed re-arms its
// axis, the hero's sight rebuilds the mask.
TEST_F(ExpressionRows, AssignmentSideEffects) {
  ASSERT_EQ(1, ExecuteCode("tg.hp = 0", m_Chara));
  EXPECT_EQ(1, m_pScene->m_bDeathSweep);
  // Cleared so that the next check sees only what the character's own HP does: at 0 it asks for no
  // sweep.
  m_pScene->m_bDeathSweep = 0;
  ASSERT_EQ(1, ExecuteCode("my.hp = 0", m_Chara));
  EXPECT_EQ(0, m_pScene->m_bDeathSweep);

  g_Stage.m_nScrollModeX = 1;
  ASSERT_EQ(1, ExecuteCode("scrlx = 600", m_Chara));
  // 600 is cut to the limit of 480, and the axis gets a tenth of the stored value, 48.0.
  EXPECT_EQ(480, g_Stage.m_nAutoScrollSpeedX);
  EXPECT_EQ(1, m_pScene->m_ScrollX.m_bAutoScroll);
  EXPECT_DOUBLE_EQ(48.0, m_pScene->m_ScrollX.m_dAutoSpeed);

  // Static so that the lambda can count without a capture; set to 0 again because a static keeps
  // its value if the test is repeated in one run.
  static int builds = 0;
  builds = 0;
  SetSightMaskBuilder([] { ++builds; });
  ASSERT_EQ(1, ExecuteCode("pl.sight = 3", m_Chara));
  // The hero's sight of 3 becomes a view range of 48, 16 for each unit.
  EXPECT_EQ(48, StageObjects().m_Heroes[0].m_nViewRange);
  EXPECT_EQ(1, builds);
  ASSERT_EQ(1, ExecuteCode("my.sight = 50", m_Chara));  // a computer-operated character
  // 50 is cut to 40, and the build count stays at 1 because the mask follows the hero's sight
  // alone.
  EXPECT_EQ(40, m_Chara.m_Record.m_cSightRange);
  EXPECT_EQ(1, builds);
}

// A box shows at most 1023 bytes of a long text.
TEST_F(ExpressionRows, LongTextsAreCutInTheirBox) {
  test::cErrorBoxLog log;
  // At 3005 bytes the line is short enough to be evaluated, so the box reports the division and
  // not the length; its text is cut while the message at its start stays whole.
  EXPECT_EQ(0, ExecuteCode(std::string(3000, ' ') + "1 / 0", m_Chara));
  ASSERT_EQ(1u, log.Texts().size());
  EXPECT_LT(log.Texts()[0].size(), 1024u);
  EXPECT_EQ(0u, log.Texts()[0].find("0除算が行われました！("));
}

TEST(ExpressionText, LengthsPartsAndClamps) {
  // The explicit length of 7 keeps the bytes after the zero in the string. GetStringLength then
  // cuts the string itself there, leaving "abc".
  std::string s("abc\0def", 7);
  EXPECT_EQ(3, GetStringLength(s));
  EXPECT_EQ("abc", s);
  std::string longText(6000, 'x');
  EXPECT_EQ(5119, GetStringLength(longText));

  struct Part {
    int start, count;
    const char* want;
  };
  const std::string source("hello\0world", 11);
  // The source counts as ending at its zero byte, so starts 5 and 9 give nothing though 11 bytes
  // are stored. A count of -1 means up to the end. A negative start uses up part of the count:
  // from -2, 4 characters cover positions -2 to 1 and give "he", while from -9 they end before the
  // text begins.
  for (const Part& p : {Part{0, -1, "hello"}, Part{1, 3, "ell"}, Part{-2, 4, "he"}, Part{5, 1, ""},
                        Part{9, -1, ""}, Part{2, 0, ""}, Part{3, 99, "lo"}, Part{-9, -1, "hello"}, Part{-9, 4, ""}}) {
    EXPECT_EQ(p.want, SubString(source, p.start, p.count)) << p.start << " " << p.count;
  }

  // The clamp changes the variable in place and returns the same value, so both are checked.
  int v = 50;
  EXPECT_EQ(10, ClampToRange(v, 0, 10));
  EXPECT_EQ(10, v);
  v = -5;
  EXPECT_EQ(0, ClampToRange(v, 0, 10));
}

}  // namespace
