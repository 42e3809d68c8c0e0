// The numeric edit's functions that need no window: decimals of a step, type limits, the text
// filter, the saturating conversion and the full-width input mapping.
#include <gtest/gtest.h>

#include <climits>

#include "editor/framework/EditValCtrl.h"

namespace {

TEST(EditValFunctions, DecimalPlacesOfSteps) {
  const struct {
    double step;
    int places;
  } cases[] = {{1, 0}, {0.1, 1}, {0.05, 2}, {2.5, 1}, {0.25, 2}, {10, 0}, {100, 0}, {0.001, 3}};
  for (const auto& c : cases) EXPECT_EQ(c.places, DecimalPlaces(c.step)) << c.step;
}

TEST(EditValFunctions, TypeCodesAndLimits) {
  EXPECT_EQ(0, cEditValCtrl<char>::TypeCode());
  EXPECT_EQ(1, cEditValCtrl<unsigned char>::TypeCode());
  EXPECT_EQ(2, cEditValCtrl<short>::TypeCode());
  EXPECT_EQ(4, cEditValCtrl<int>::TypeCode());
  EXPECT_EQ(7, cEditValCtrl<double>::TypeCode());
  EXPECT_EQ(127, cEditValCtrl<char>::TypeMax(0));
  EXPECT_EQ(-128, cEditValCtrl<char>::TypeMin(0));
  EXPECT_EQ(255, cEditValCtrl<unsigned char>::TypeMax(1));
  EXPECT_EQ(-32768, cEditValCtrl<short>::TypeMin(2));
  EXPECT_EQ(INT_MAX, cEditValCtrl<int>::TypeMax(4));
  EXPECT_EQ(4294967295LL, ValueTypeMax(5));
  EXPECT_EQ(-1, ValueTypeMax(7));
  EXPECT_EQ(-1, ValueTypeMin(-1));
}

TEST(EditValFunctions, FilterAndConversionTable) {
  const struct {
    const char* typed;
    const char* filtered;
    long long value;
  } cases[] = {
      {"12", "12", 12},
      {"a1b2", "12", 12},
      {"-7", "-7", -7},
      {"7-", "7", 7},
      {"--5", "-5", -5},
      {"1.5", "1.5", 1},
      {"\x82\xa0" "12", "12", 12},       // a double-byte character is removed whole
      {"\x82\x51" "3", "3", 3},          // a full-width digit as well
      {"4294967297", "4294967297", INT_MAX},  // saturates instead of wrapping to 1
      {"-99999999999", "-99999999999", INT_MIN},
      {"-", "-", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const std::string filtered = FilterNumberText(c.typed);
    EXPECT_EQ(c.filtered, filtered) << c.typed;
    EXPECT_EQ(c.value, ParseIntSaturated(filtered.c_str())) << c.typed;
  }
}

TEST(EditValFunctions, FullWidthInputMapping) {
  EXPECT_EQ("12", MapFullWidthInput("１２", 4));
  EXPECT_EQ("-3.5", MapFullWidthInput("－３．５", 8));
  EXPECT_EQ("90", MapFullWidthInput("９Ａ０ａ1", 9)) << "letters and single-byte characters are dropped";
  EXPECT_EQ("1", MapFullWidthInput("１２", 2)) << "only the length the input method reported";
  EXPECT_EQ("", MapFullWidthInput("１", 1)) << "half a character is not read";
}

TEST(EditValFunctions, TypedCharactersThatPass) {
  for (WPARAM c : {WPARAM('-'), WPARAM('.'), WPARAM('0'), WPARAM('9'), WPARAM(8), WPARAM(22), WPARAM(' '), WPARAM(39)})
    EXPECT_TRUE(IsEditValChar(c)) << c;
  for (WPARAM c : {WPARAM('a'), WPARAM('+'), WPARAM(40), WPARAM(0), WPARAM(0x82)}) EXPECT_FALSE(IsEditValChar(c)) << c;
}

}  // namespace
