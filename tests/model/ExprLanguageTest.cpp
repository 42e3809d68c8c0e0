/*
 * Checks the expression language at its edges: name tables and their lookup, 32-bit arithmetic,
 * random values, number reading, and what a token writes to its storage. Most tests run one
 * function over a table of rows and print the failing row's input. Each test builds its own data,
 * so they can run in any order.
 */
#include "model/ExprLanguage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Each table ends right after its last code.
TEST(ExprLanguageTest, TablesEndAtTheirCounts) {
  struct Table {
    const char* const* names;
    int count;
  };
  // The count here is a literal, so a second function name fails the empty-string check below
  // until this number grows too.
  const Table tables[] = {{g_astrExprFunctions, 1},
                          {g_astrExprOperators, kExprOperatorCount},
                          {g_astrExprObjects, kExprObjectCount},
                          {g_astrExprVariables, kExprVariableTableCount},
                          {g_astrExprCharaFields, kExprCharaFieldCount},
                          {g_astrExprSystemFields, kExprSystemFieldCount}};
  for (const Table& table : tables) {
    SCOPED_TRACE(table.names[0]);
    for (int i = 0; i < table.count; ++i) {
      EXPECT_NE('\0', table.names[i][0]);
      // One text yields one index, so if two entries were equal, at least one of them would fail
      // here.
      EXPECT_EQ(i, FindExprName(table.names, table.names[i])) << "names are unique";
    }
    EXPECT_STREQ("", table.names[table.count]);
  }
  EXPECT_EQ(kExprFieldScore, FindExprName(g_astrExprCharaFields, "getsc"));
  EXPECT_EQ(kExprSystemLife, FindExprName(g_astrExprSystemFields, "life"));
  EXPECT_EQ(kExprRemainder, FindExprName(g_astrExprOperators, "%"));
}

TEST(ExprLanguageTest, NamesMatchExactly) {
  EXPECT_EQ(kExprFieldHp, FindExprName(g_astrExprCharaFields, "hp"));
  // Case and trailing spaces count, and the empty entry that ends each table is not found as a
  // name.
  EXPECT_EQ(-1, FindExprName(g_astrExprCharaFields, "HP"));
  EXPECT_EQ(-1, FindExprName(g_astrExprCharaFields, "hp "));
  EXPECT_EQ(-1, FindExprName(g_astrExprCharaFields, ""));
  EXPECT_EQ(-1, FindExprName(g_astrExprFunctions, "ran"));
  EXPECT_EQ(kExprObjectSystem, FindExprName(g_astrExprObjects, std::string("sys")));
}

TEST(ExprLanguageTest, ArithmeticWrapsAndNeverTraps) {
  struct Row {
    int op;
    int32_t x, y;
    bool ok;
    int32_t result;
  };
  // 65536 * 65536 is 2^32, whose low 32 bits are 0; kMin / -1 would be 2^31 and wraps back to
  // kMin. Division rounds toward zero: -7 / 2 is -3, which leaves the remainder -1.
  const Row rows[] = {
      {kExprAdd, kMax, 1, true, kMin},
      {kExprSubtract, kMin, 1, true, kMax},
      {kExprMultiply, 65536, 65536, true, 0},
      {kExprMultiply, kMin, -1, true, kMin},
      {kExprDivide, kMin, -1, true, kMin},
      {kExprRemainder, kMin, -1, true, 0},
      {kExprDivide, -7, 2, true, -3},
      {kExprRemainder, -7, 2, true, -1},
      {kExprRemainder, 7, -2, true, 1},
      {kExprDivide, 5, 0, false, 99},
      {kExprRemainder, 5, 0, false, 99},
      {kExprAssign, 5, 3, false, 99},
  };
  for (const Row& row : rows) {
    // 99 is a marker: a refused operation returns false and must leave the result as it was.
    int32_t result = 99;
    EXPECT_EQ(row.ok, ExprArithmetic(row.op, row.x, row.y, result)) << row.op << " " << row.x << " " << row.y;
    EXPECT_EQ(row.result, result) << row.op << " " << row.x << " " << row.y;
  }
}

TEST(ExprLanguageTest, RandStaysInItsRange) {
  EXPECT_EQ(3, ExprRandValue(3, 3, 12345));
  // The bounds 0 and 5 are both included, which makes six values, so the random number 7 gives 7 %
  // 6 = 1.
  EXPECT_EQ(0 + 7 % 6, ExprRandValue(0, 5, 7));
  EXPECT_EQ(ExprRandValue(1, 6, 100), ExprRandValue(6, 1, 100)) << "the bounds swap";
  // The widest span: 2^32 values, as many as 32 bits hold.
  EXPECT_EQ(kMin, ExprRandValue(kMin, kMax, 0));
  EXPECT_EQ(kMin + 32767, ExprRandValue(kMax, kMin, 32767));
  // The offset counts up from the lower bound: -2147483648 + 4294967295 = 2147483647.
  EXPECT_EQ(kMax, ExprRandValue(kMin, kMax, 0xFFFFFFFFu));
}

TEST(ExprLanguageTest, NumbersReadAsAtoiHeldTo32Bits) {
  struct Row {
    const char* text;
    int32_t value;
    bool strict;  // written as the checker accepts a number
  };
  // Value and form are judged apart: "12ab" still reads as 12 but is not strict, while a number
  // too large for 32 bits is strict and reads as kMax.
  const Row rows[] = {
      {"42", 42, true},           {"-42", -42, true},          {"+42", 42, true},
      {"007", 7, true},           {"2147483647", kMax, true},  {"2147483648", kMax, true},
      {"-2147483648", kMin, true}, {"-2147483649", kMin, true}, {"99999999999999999999", kMax, true},
      {"12ab", 12, false},        {"abc", 0, false},           {"", 0, false},
      {"-", 0, false},            {" \t5", 5, false},          {"5-", 5, false},
      {"--5", 0, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.value, ExprNumberValue(row.text)) << row.text;
    EXPECT_EQ(row.strict, IsExprNumberText(row.text)) << row.text;
  }
}

TEST(ExprLanguageTest, StoreClampsAndWritesItsWidth) {
  int8_t c = 1;
  int16_t s = 1;
  int32_t n = 1;
  ExprToken token;
  token.SetNumber(0, &n, kExprVariable);
  EXPECT_EQ(kExprValueMax, token.Store(2000000));
  EXPECT_EQ(kExprValueMax, n);

  token.m_pStorage = &c;
  token.m_nWidth = kExprWidth8;
  // The limits apply before the narrow write: -50 becomes -20, and that is what the 8-bit variable
  // receives.
  token.m_nMin = -20;
  token.m_nMax = 20;
  EXPECT_EQ(-20, token.Store(-50));
  EXPECT_EQ(-20, c);

  token.m_pStorage = &s;
  token.m_nWidth = kExprWidth16;
  token.m_nMin = 0;
  token.m_nMax = 200;
  EXPECT_EQ(150, token.Store(150));
  EXPECT_EQ(150, s);

  // No storage, or another width: nothing is written, the clamped value is still the result.
  token.m_nWidth = 6;
  EXPECT_EQ(200, token.Store(1000));
  EXPECT_EQ(150, s);
  // SetNumber also resets the limits: with the minimum of 0 set above, kMin would come back as 0
  // and not as -999999.
  token.SetNumber(5, nullptr, kExprNumber);
  EXPECT_EQ(-999999, token.Store(kMin));

  token.SetOperator(kExprDivide);
  EXPECT_EQ(kExprOperator, token.m_nKind);
  EXPECT_EQ(kExprDivide, token.m_nOperator);
  EXPECT_EQ(nullptr, token.m_pStorage);
}

}  // namespace
