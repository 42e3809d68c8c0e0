/*
 * Builds decimal text by filling a string with digits from the right, blanking the leading zeros
 * and then prefixing the sign, which therefore comes on top of the width.
 */
#include "foundation/DigitText.h"

int DigitCount(unsigned int value) {
  int count = 0;
  // Counts the divisions that leave something; the return adds the last digit. 407 goes to 40, 4,
  // 0, giving 2 + 1, and zero gives 1.
  for (int i = 0; i < 10; ++i) {
    value /= 10;
    if (value == 0) break;
    ++count;
  }
  return count + 1;
}

int DigitCount(int value) {
  int count = 0;
  for (int i = 0; i < 10; ++i) {
    value /= 10;  // truncates toward zero
    if (value == 0) break;
    ++count;
  }
  return count + 1;
}

void FormatDigits(std::string& out, int value, int width, int keepZeros, int plus) {
  const int digits = DigitCount(value);
  if (width == 0 || width < digits) width = digits;
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  unsigned int m = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
  out.assign(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i) {
    out[static_cast<size_t>(i)] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  if (!keepZeros)
    for (size_t i = 0; i + 1 < out.size() && out[i] == '0'; ++i) out[i] = ' ';
  // For -42 at width 5 without kept zeros, "00042" has become "   42" and now turns into "-   42",
  // six characters.
  if (value < 0)
    out.insert(out.begin(), '-');
  else if (plus)
    out.insert(out.begin(), '+');
}

void FormatDigits(std::string& out, int16_t value, int width, int keepZeros, int plus) {
  FormatDigits(out, static_cast<int>(value), width, keepZeros, plus);
}

void FormatZeroPadded(std::string& out, int value, int width) { FormatDigits(out, value, width, 1, 0); }

void FormatZeroPadded(std::string& out, int16_t value, int width) { FormatDigits(out, value, width, 1, 0); }
