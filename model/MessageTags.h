// The variable tags of a message text ("#C1.", "#S12_3z."): with the message's variable display
// on, the game shows a variable's value in place of its tag, and the editor refuses a tag that
// names no entry of its table before it accepts the text.
//
// A tag is "#" and what follows: digits give the variable's number, "C"/"c" a common and
// "S"/"s" a stage variable (C wins when both are given), "_" starts the options (a digit: the
// digit count, the last one counting; "Z"/"z" zero filling; "P"/"p" a plus sign). Any other
// character ends the tag; a "." ending it belongs to it.
#pragma once

#include <cstddef>
#include <string>

// The highest number a tag may give.
constexpr int kMessageTagNumberLimit = 255;

struct cMessageTag {
  size_t m_nStart = 0;  // the "#"
  size_t m_nEnd = 0;    // just past the tag
  int m_nNumber = 0;    // past the limit the number stops growing
  int m_nTable = -1;    // ExprVariableTable, or -1 without "C" and "S"
  int m_nDigits = 0;
  bool m_bZeroFill = false;
  bool m_bPlus = false;

  // A tag the game replaces by a value: a table and a number from 1 to 255. Every other tag
  // stays in the text as written.
  bool IsVariable() const { return m_nTable >= 0 && m_nNumber >= 1 && m_nNumber <= kMessageTagNumberLimit; }
  // A variable tag whose number is an entry of its table (S255 is not: the stage has S0-S254).
  bool InTable() const;
};

// The first tag of `text` at or after `from`; false when there is none. Double-byte characters
// are passed whole, so a trail byte "#" starts nothing.
bool FindMessageTag(const std::string& text, size_t from, cMessageTag& tag);
