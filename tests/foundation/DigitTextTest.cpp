// Minimum-width decimal texts, digit counts and the text functions that append and cut.
#include <gtest/gtest.h>

#include <string>

#include "foundation/DigitText.h"
#include "foundation/Text.h"

namespace {

// Checks the decimal formatting and string helpers against fixed expected texts, with the ends of
// the int range among the inputs. The width is a minimum number of digits: the sign stands in
// front of the padding and is not counted, so -7 at width 3 gives "-  7", and longer numbers are
// never cut.
TEST(DigitText, FormatDigitsTable) {
  const struct {
    int value, width, keepZeros, plus;
    const char* text;
  } cases[] = {
      {7, 3, 0, 0, "  7"},   {0, 3, 0, 0, "  0"},  {-7, 3, 0, 0, "-  7"}, {-7, 3, 1, 0, "-007"},
      {7, 0, 0, 1, "+7"},    {0, 0, 0, 1, "+0"},   {123, 2, 0, 0, "123"}, {105, 5, 0, 0, "  105"},
      {105, 5, 1, 1, "+00105"}, {-10, 0, 0, 1, "-10"}, {42, -3, 0, 0, "42"},
      {5, 0, 0, 1, "+5"},       {-2147483647 - 1, 0, 0, 0, "-2147483648"},
      {-2147483647 - 1, 12, 1, 1, "-002147483648"}, {2147483647, 0, 0, 1, "+2147483647"},
  };
  for (const auto& c : cases) {
    // Old content shows that FormatDigits replaces the string, unlike FormatAppend, which keeps
    // it.
    std::string out = "stale";
    FormatDigits(out, c.value, c.width, c.keepZeros, c.plus);
    EXPECT_EQ(c.text, out) << c.value << " width " << c.width;
  }
  std::string out;
  FormatDigits(out, static_cast<int16_t>(-5), 3, 1, 0);
  EXPECT_EQ("-005", out);
  FormatZeroPadded(out, 7, 3);
  EXPECT_EQ("007", out);
  FormatZeroPadded(out, static_cast<int16_t>(1234), 2);
  EXPECT_EQ("1234", out);
}

TEST(DigitText, DigitCountTable) {
  EXPECT_EQ(1, DigitCount(0));
  EXPECT_EQ(1, DigitCount(9));
  EXPECT_EQ(2, DigitCount(10));
  EXPECT_EQ(10, DigitCount(4294967295u));
  // The minus sign is not counted as a digit.
  EXPECT_EQ(2, DigitCount(-10));
  EXPECT_EQ(10, DigitCount(-2147483647 - 1));
  // The game's name for it.
  const struct {
    int value, digits;
  } counts[] = {{0, 1}, {9, 1}, {10, 2}, {-10, 2}, {2147483647, 10}, {-2147483647 - 1, 10}};
  for (const auto& c : counts) EXPECT_EQ(c.digits, CountDigits(c.value)) << c.value;
}

TEST(DigitText, AppendAndCutAtTheFirstNul) {
  std::string s = "No.";
  // The returned text includes what the string already held.
  EXPECT_EQ("No.12-ab", FormatAppend(s, "%d-%s", 12, "ab"));
  std::string long_text(6000, 'x');
  std::string appended;
  FormatAppend(appended, "%s", long_text.c_str());
  EXPECT_EQ(5119u, appended.size()) << "one call appends at most 5119 bytes";

  std::string text = "abc";
  // The string still has size 3 here; only the cut at index 1 shortens it, and the new length is
  // returned.
  text[1] = '\0';
  EXPECT_EQ(1, TruncateAtNul(text));
  EXPECT_EQ("a", text);
  std::string plain = "whole";
  EXPECT_EQ(5, TruncateAtNul(plain));
}

}  // namespace
