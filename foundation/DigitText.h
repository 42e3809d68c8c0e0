// Decimal numbers as texts of a minimum width: the editor's entry numbers and labels and the
// game's ranking and result figures.
#pragma once

#include <cstdint>
#include <string>

// Number of decimal digits, 1 to 10. The signed form counts the digits of the magnitude.
int DigitCount(unsigned int value);
int DigitCount(int value);
// The game's name for the signed digit count.
inline int CountDigits(int value) { return DigitCount(value); }

// At least `width` digits (0: as many as the value has). Unless `keepZeros` is set, leading
// zeros become blanks (the last digit stays). A negative value gets "-" in front of the
// blanks or zeros; with `plus` a value that is not negative gets "+".
void FormatDigits(std::string& out, int value, int width, int keepZeros, int plus);
void FormatDigits(std::string& out, int16_t value, int width, int keepZeros, int plus);
// FormatDigits with the zeros kept and no plus sign.
void FormatZeroPadded(std::string& out, int value, int width);
void FormatZeroPadded(std::string& out, int16_t value, int width);
