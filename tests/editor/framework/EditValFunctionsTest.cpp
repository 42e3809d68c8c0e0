// The numeric edit's functions that need no window: decimals of a step, type limits, the text
// filter, the saturating conversion and the full-width input mapping.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "editor/framework/EditValCtrl.h"

namespace {

// Runs DecimalPlaces over whole steps and fractions. Whole steps such as 1, 10 and 100 must give
// 0, and fractions give the digits after the point, so 2.5 gives 1 and 0.25 gives 2.
TEST(EditValFunctions, DecimalPlacesOfSteps) {
  const struct {
    double step;
    int places;
  } cases[] = {{1, 0},  {0.1, 1},  {0.05, 2},  {2.5, 1}, {0.25, 2},
               {10, 0}, {100, 0}, {0.001, 3}, {0.01, 2}, {0.5, 1}};
  // The steps are binary doubles, and 0.1, 0.05 and 0.001 have no exact form, so the count has to
  // tolerate rounding error.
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
  // The LL literal matters: 4294967295 does not fit an int, so the lookup has to return a wider
  // type.
  EXPECT_EQ(4294967295LL, ValueTypeMax(5));
  // Code 7 belongs to double, which has no entry in the limit table; it yields -1, as the unknown
  // code -1 does below.
  EXPECT_EQ(-1, ValueTypeMax(7));
  EXPECT_EQ(-1, ValueTypeMin(-1));
}

// Each instance looks up only its own code; the others come out converted to its type.
TEST(EditValFunctions, LimitsOfTheByteAndRealInstancesByCode) {
  const struct {
    int code;
    int charMax, charMin;
    double realMax, realMin;
  } cases[] = {
      {0, 127, -128, 127, -128},
      {1, -1, 0, 255, 0},
      {2, -1, 0, 32767, -32768},
      {3, -1, 0, 65535, 0},
      {4, -1, 0, 2147483647.0, -2147483648.0},
      {5, -1, 0, 4294967295.0, 0},
      {6, -1, -1, -1, -1},
      {-1, -1, -1, -1, -1},
  };
  // The char columns are the real columns cut to one byte: for code 2, 32767 is 0x7FFF, whose low
  // byte 0xFF is -1 as a char, and -32768 is 0x8000, whose low byte is 0. A char edit must
  // therefore ask with its own code 0 to get a usable range.
  for (const auto& c : cases) {
    EXPECT_EQ(c.charMax, cEditValCtrl<char>::TypeMax(c.code)) << c.code;
    EXPECT_EQ(c.charMin, cEditValCtrl<char>::TypeMin(c.code)) << c.code;
    EXPECT_EQ(c.realMax, cEditValCtrl<double>::TypeMax(c.code)) << c.code;
    EXPECT_EQ(c.realMin, cEditValCtrl<double>::TypeMin(c.code)) << c.code;
  }
}

TEST(EditValFunctions, ByteAndRealDescriptorsKeepTheirOrder) {
  char byte = 0;
  const auto edit = InitEditValDesc(1081, &byte, 0, 15, 1090, 1);
  // Comparing whole vectors checks the argument order in one go; the char limits widen to int
  // here.
  EXPECT_EQ((std::vector<int>{1081, 0, 15, 1090, 1}),
            (std::vector<int>{edit.id, edit.minimum, edit.maximum, edit.spinId, edit.step}));
  // The descriptor holds the address of the caller's variable, so that variable has to outlive the
  // use of the descriptor.
  EXPECT_EQ(&byte, edit.lpData);
  double real = 0;
  const auto realEdit = InitEditValDesc(20, &real, -0.5, 640.0, 21, 0.01);
  EXPECT_EQ((std::vector<double>{20, -0.5, 640, 21, 0.01}),
            (std::vector<double>{double(realEdit.id), realEdit.minimum, realEdit.maximum, double(realEdit.spinId),
                                 realEdit.step}));
  // This handle names no window; the test just compares it, and InitSpinDesc must store it
  // unchanged.
  const HWND buddy = reinterpret_cast<HWND>(0x1234);
  // The step comes before the range here, whereas InitEditValDesc takes it last; swapping them
  // would still compile.
  const auto spin = InitSpinDesc(1090, buddy, &byte, 2, -3, 15, 1);
  EXPECT_EQ((std::vector<int>{1090, 2, -3, 15, 1}),
            (std::vector<int>{spin.id, spin.step, spin.minimum, spin.maximum, spin.bNegative}));
  EXPECT_EQ(buddy, spin.hBuddy);
  EXPECT_EQ(&byte, spin.lpData);
}

TEST(EditValFunctions, FilterAndConversionTable) {
  const struct {
    // Literals with hex escapes are split in two because a following digit would otherwise be read
    // as part of the escape.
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
    // Conversion runs on the filtered text, as the two functions are meant to be chained: "a1b2"
    // becomes "12" and then 12. The filter lets a point through, and the conversion stops there,
    // so "1.5" gives 1.
    const std::string filtered = FilterNumberText(c.typed);
    EXPECT_EQ(c.filtered, filtered) << c.typed;
    EXPECT_EQ(c.value, ParseIntSaturated(filtered.c_str())) << c.typed;
  }
}

TEST(EditValFunctions, FullWidthInputMapping) {
  const struct {
    const char* composed;
    const char* typed;
  } table[] = {
      {"０", "0"}, {"１", "1"}, {"２", "2"}, {"３", "3"}, {"４", "4"}, {"５", "5"}, {"６", "6"},
      {"７", "7"}, {"８", "8"}, {"９", "9"}, {"－", "-"}, {"．", "."},
      {"Ａ", ""},  {"あ", ""},  {"ー", ""},  {"，", ""},  {"1", ""},   {"-3", ""},
  };
  // The length is counted in bytes, and a full-width character takes two.
  for (const auto& c : table)
    EXPECT_EQ(c.typed, MapFullWidthInput(c.composed, static_cast<int>(strlen(c.composed)))) << c.typed;
  EXPECT_EQ("12", MapFullWidthInput("１２", 4));
  EXPECT_EQ("-3.5", MapFullWidthInput("－３．５", 8));
  // Four double-byte characters and one single-byte digit make 9 bytes; just the ９ and the ０ have
  // a mapping.
  EXPECT_EQ("90", MapFullWidthInput("９Ａ０ａ1", 9)) << "letters and single-byte characters are dropped";
  EXPECT_EQ("1", MapFullWidthInput("１２", 2)) << "only the length the input method reported";
  EXPECT_EQ("", MapFullWidthInput("１", 1)) << "half a character is not read";
}

TEST(EditValFunctions, TypedCharactersThatPass) {
  for (int real : {0, 1}) {
    // These pass for integers and reals alike. The refused list below starts right after 39, at
    // 40, and includes 0x82, the lead byte of the double-byte characters in the filter table.
    for (WPARAM c : {WPARAM('-'), WPARAM('0'), WPARAM('9'), WPARAM(8), WPARAM(22), WPARAM(' '), WPARAM(39)})
      EXPECT_TRUE(IsEditValChar(c, real)) << c;
    for (WPARAM c : {WPARAM('a'), WPARAM('+'), WPARAM(40), WPARAM(0), WPARAM(0x82)})
      EXPECT_FALSE(IsEditValChar(c, real)) << c;
  }
  EXPECT_TRUE(IsEditValChar('.', 1)) << "the point into real numbers only";
  EXPECT_FALSE(IsEditValChar('.', 0));
}

}  // namespace
