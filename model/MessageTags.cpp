/*
 * Scans message text for variable tags and checks their numbers against the variable tables. A
 * lone "#" also counts as a found tag, with no table and number 0, so callers must ask IsVariable
 * or InTable.
 */
#include "model/MessageTags.h"

#include "foundation/Text.h"
#include "model/ExprLanguage.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool cMessageTag::InTable() const { return IsVariable() && m_nNumber < ExprVariableCount(m_nTable); }

bool FindMessageTag(const std::string& text, size_t from, cMessageTag& tag) {
  const size_t size = text.size();
  size_t i = from;
  while (i < size && text[i] != '#') i += IsDBCSPair(text.c_str() + i) ? 2 : 1;
  if (i >= size) return false;
  tag = cMessageTag();
  tag.m_nStart = i;
  bool common = false, stage = false, options = false;
  size_t j = i + 1;
  for (; j < size; ++j) {
    const char c = text[j];
    if (IsDigit(c)) {
      // The limit is tested before a digit is added, so the number can reach 2559 but not
      // overflow: "2554" stays 2554, which is past 255 and therefore invalid.
      if (options)
        tag.m_nDigits = c - '0';
      else if (tag.m_nNumber <= kMessageTagNumberLimit)
        tag.m_nNumber = tag.m_nNumber * 10 + (c - '0');
    } else if (c == 'C' || c == 'c') {
      common = true;
    } else if (c == 'S' || c == 's') {
      stage = true;
    } else if (c == '_') {
      options = true;
    } else if (options && (c == 'Z' || c == 'z')) {
      tag.m_bZeroFill = true;
    } else if (options && (c == 'P' || c == 'p')) {
      tag.m_bPlus = true;
    } else {
      break;
    }
  }
  // For "#C12." at position 0 the end is 5, with the dot included. The end is always past the "#",
  // so a search resumed there moves on.
  tag.m_nEnd = j < size && text[j] == '.' ? j + 1 : j;
  tag.m_nTable = common ? kExprCommonVariable : stage ? kExprStageVariable : -1;
  return true;
}
