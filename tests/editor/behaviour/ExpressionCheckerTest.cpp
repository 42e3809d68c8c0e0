#include "editor/behaviour/ExpressionChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorBoxLog.h"
#include "ExprCaseTable.h"

namespace {

using cBoxLog = test::cErrorBoxLog;

// What one check of a line did.
struct CheckRun {
  int result = 0;
  std::vector<std::string> boxes;
  int value = 0;
  bool known = false;
};

CheckRun Check(const std::string& text) {
  CheckRun run;
  {
    cBoxLog log;
    run.result = CheckExpression(text.c_str(), 0);
    run.boxes = log.Texts();
  }
  cBoxLog again;
  run.value = ParseExpression(text.c_str(), 0, &run.known);
  EXPECT_EQ(run.boxes, again.Texts()) << text << ": the value's pass shows the same boxes";
  return run;
}

// Every row of the table shared with the game, as the checker's side of it says.
TEST(ExpressionCheckerTest, SharedTableRows) {
  const std::vector<test::ExprCase> cases = test::ReadExprCases(test::ExprCasesFile());
  ASSERT_FALSE(cases.empty());
  int checked = 0;
  for (const test::ExprCase& row : cases) {
    const test::ExprOutcome& want = row.checker;
    if (want.open) continue;
    SCOPED_TRACE("line " + std::to_string(row.line) + ": \"" + row.text + "\"");
    // Twice: the same line gets the same answer every time.
    for (int run = 0; run < 2; ++run) {
      const CheckRun got = Check(row.text);
      EXPECT_EQ(want.accepted ? 1 : 0, got.result);
      if (!want.accepted) {
        EXPECT_FALSE(got.boxes.empty());
      }
      if (want.hasBoxes) {
        EXPECT_EQ(want.boxes, got.boxes);
      }
      if (want.hasValue) {
        EXPECT_TRUE(got.known);
        EXPECT_EQ(want.value, got.value);
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

struct OwnRow {
  const char* text;
  int accepted;
  std::vector<std::string> boxes;
  bool hasValue = false;  // the value is known and is `value`
  int value = 0;
};

// Lines the checker settles on its own: unknown values, assignments without storage, the
// messages of parts inside a line, and lines that go on after an inner error.
TEST(ExpressionCheckerTest, OwnRows) {
  const std::vector<OwnRow> rows = {
      // Nothing is known of variables, fields and rand: no division by them is reported.
      {"10 / C1", 1, {}},
      {"10 % hp", 1, {}},
      {"10 / rand(0,1)", 1, {}},
      {"10 / (C1 - C1)", 1, {}},
      {"C1 / 0", 0, {"0除算が行われました！(C1 / 0)"}},
      // Unknown parts show as written; known zeros stay known.
      {"(C1 + 1) / 0", 0, {"0除算が行われました！((C1 + 1) / 0)"}},
      {"rand(0,1) / 0", 0, {"0除算が行われました！(rand(0,1) / 0)"}},
      {"10 / (C1 * 0)", 0, {"0除算が行われました！(10 / 0)"}},
      {"10 / (C1 % 1)", 0, {"0除算が行われました！(10 / 0)"}},
      {"10 / rand(0,0)", 0, {"0除算が行われました！(10 / 0)"}},
      {"rand(3,3) * 2", 1, {}, true, 6},
      {"rand(0,1)5", 1, {}},
      {"(C1)x", 0, {"定数 \"(C1)x\" が認識できません！"}},
      {"(C1).hp", 0, {"オブジェクト \"(C1).\" が認識できません！"}},
      // "=" needs a variable or a field on its left and clamps into its range.
      {"C1 = C2 = 5", 0, {"演算子 \"=\" の使い方が不正です！"}},
      {"(1 + 2) = 3", 0, {"演算子 \"=\" の使い方が不正です！"}},
      {"C1 = 2000000", 1, {}, true, 999999},
      {"S1 = -2000000", 1, {}, true, -999999},
      {"hp = -5", 1, {}, true, 0},
      {"my.sp = 2147483647", 1, {}, true, 2147483647},
      {"C1 = hp", 1, {}},
      // Operators need two operands; an operator next to another is taken as 0.
      {"= 5", 0, {"演算子 \"=\" の使い方が不正です！"}},
      {"5 *", 0, {"演算子 \"*\" の使い方が不正です！"}},
      {"1 + * 2", 1, {}, true, 0},  // "*" takes "+" and 2
      {"1 2", 1, {}, true, 2},
      {"   ", 1, {}, true, 0},
      // Tokens: split at spaces only, objects before any name.
      {"1+2", 0, {"定数 \"1+2\" が認識できません！"}},
      {"1\t+ 2", 0, {"定数 \"1\t+\" が認識できません！"}},
      {"+5 - -5", 1, {}, true, 10},
      {"--5", 0, {"定数 \"--5\" が認識できません！"}},
      {"体力 = 1", 0, {"定数 \"体力\" が認識できません！"}},
      {"my.tg.pl.sys.hp = 1", 1, {}, true, 1},
      {"sys.v1 = my.5", 1, {}, true, 5},
      {"Hp = 1", 0, {"定数 \"Hp\" が認識できません！"}},
      {"Score = 1", 1, {}, true, 1},  // a stage variable
      {".hp", 0, {"オブジェクト \".\" が認識できません！"}},
      {"My.hp", 0, {"オブジェクト \"My.\" が認識できません！"}},
      {"1.5", 0, {"オブジェクト \"1.\" が認識できません！"}},
      // Parentheses and calls.
      {"(1 + 2) * (3 + 4", 0, {")が見つかりません！"}},
      {"(1)(2)", 0, {"定数 \"1(2)\" が認識できません！"}},
      {"((((2))))", 1, {}, true, 2},
      {"()", 1, {}, true, 0},
      {"rand((1),2) * 0", 1, {}, true, 0},
      {"rand(1,2", 0, {")が見つかりません！"}},
      {"rand(1, )", 1, {}},
      {"rand(1,2,3)", 0, {"関数 rand の引数が不正です！"}},
      {"rand()", 0, {"関数 rand の引数が不正です！"}},
      {"Rand(1,2)", 0, {"定数 \"Rand(1,2)\" が認識できません！"}},
      {"x = rand(1,2)", 0, {"定数 \"x\" が認識できません！"}},
      // An error inside a part gives 0 there; the rest of the line is still checked.
      {"rand(1 / 0,2)", 0, {"0除算が行われました！(1 / 0)"}},
      {"rand(1 / 0,0) + rand(1)", 0, {"0除算が行われました！(1 / 0)", "関数 rand の引数が不正です！"}},
      {"foo( (1 / 0))", 0, {"0除算が行われました！(1 / 0)", "定数 \"foo(\" が認識できません！"}},
      {"(C1 = rand(1)) + (5 % 0)", 0, {"関数 rand の引数が不正です！", "0除算が行われました！(5 % 0)"}},
      // Arithmetic wraps to 32 bits and never traps.
      {"2147483647 * 2", 1, {}, true, -2},
      {"-2147483648 - 1", 1, {}, true, 2147483647},
      {"-7 / 2", 1, {}, true, -3},
      {"-7 % 2", 1, {}, true, -1},
      {"7 % -2", 1, {}, true, 1},
      {"-2147483648 * -1", 1, {}, true, -2147483648},
  };
  for (const OwnRow& row : rows) {
    SCOPED_TRACE(row.text);
    const CheckRun got = Check(row.text);
    EXPECT_EQ(row.accepted, got.result);
    EXPECT_EQ(row.boxes, got.boxes);
    if (row.hasValue) {
      EXPECT_TRUE(got.known);
      EXPECT_EQ(row.value, got.value);
    }
  }
}

// rand draws nothing in the checker: a line with it passes or fails the same way every time.
TEST(ExpressionCheckerTest, RandNeverDecidesTheAnswer) {
  for (int run = 0; run < 50; ++run) {
    cBoxLog log;
    ASSERT_EQ(1, CheckExpression("C1 = 10 / rand(0,1) + 100 % rand(-1,1)", 0));
    ASSERT_EQ(0, CheckExpression("10 / (rand(0,1) * 0)", 0));
    ASSERT_EQ(1u, log.Texts().size());
  }
}

// The flag: cleared by a check, set by every message, left alone by the inner operations.
TEST(ExpressionCheckerTest, ErrorFlag) {
  cBoxLog log;
  ExprErrorFlag = 1;
  EXPECT_EQ(1, CheckExpression("1", 0));
  EXPECT_EQ(0, ExprErrorFlag);
  EXPECT_EQ(0, ParseExpression("1 / 0", 0));
  EXPECT_EQ(1, ExprErrorFlag);
  EXPECT_EQ(3, ParseExpression("1 + 2", 0));
  EXPECT_EQ(1, ExprErrorFlag) << "only CheckExpression clears it";
  EXPECT_EQ(1, CheckExpression(nullptr, 0));
}

// The flat evaluation sees parentheses and calls as parts of tokens.
TEST(ExpressionCheckerTest, EvaluateTakesTheTextAsItIs) {
  cBoxLog log;
  bool known = false;
  EXPECT_EQ(14, EvaluateExpression("2 + 3 * 4", 0, &known));
  EXPECT_TRUE(known);
  EXPECT_EQ(0, EvaluateExpression("C1 + 1", 0, &known));
  EXPECT_FALSE(known);
  EXPECT_EQ(0, EvaluateExpression("(1) + 1", 0));
  EXPECT_EQ(0, EvaluateExpression("rand(1,2)", 0));
  EXPECT_EQ((std::vector<std::string>{"定数 \"(1)\" が認識できません！", "定数 \"rand(1,2)\" が認識できません！"}),
            log.Texts());
}

// Long and deeply nested lines are checked without harm.
TEST(ExpressionCheckerTest, LongLines) {
  cBoxLog log;
  std::string nested = std::string(2000, '(') + "7" + std::string(2000, ')');
  EXPECT_EQ(7, ParseExpression(nested.c_str(), 0));
  std::string sum = "0";
  for (int i = 0; i < 3000; ++i) sum += " + 1";
  EXPECT_EQ(3000, ParseExpression(sum.c_str(), 0));
  EXPECT_EQ(0, CheckExpression(std::string(5000, '(').c_str(), 0));
  EXPECT_EQ(1u, log.Texts().size());
}

}  // namespace
