/*
 * Turns the plain-text table of expression lines into ExprCase rows for the tests. ReadExprCases
 * makes one pass over the file: a bracketed line sets the section that later rows copy, an `expr`
 * line opens a new row, and the item lines below it fill the latest row, on one side or on both. A
 * line that can't be understood is recorded as a test failure with its number, and reading goes
 * on, so one run reports every bad line.
 */
#include "ExprCaseTable.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"

namespace test {

namespace {
std::string Trimmed(const std::string& s) {
  size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  size_t to = s.find_last_not_of(" \t");
  return s.substr(from, to - from + 1);
}

// Splits "word rest" at the first space.
void Split(const std::string& s, std::string& word, std::string& rest) {
  // Without a space `find` gives npos, so the whole text becomes the word and the rest is empty.
  size_t space = s.find(' ');
  word = s.substr(0, space);
  rest = space == std::string::npos ? "" : Trimmed(s.substr(space + 1));
}

// One item line for one side; false for a line that is no item.
bool ApplyItem(ExprOutcome& side, const std::string& word, const std::string& rest) {
  if (word == "accepted" || word == "refused") {
    side.accepted = word == "accepted";
    // An accepted line has a known list of messages, the empty one; a refused line gets `hasBoxes`
    // only from a `box` item.
    side.hasBoxes = side.hasBoxes || side.accepted;
    if (!rest.empty()) {
      char* end = nullptr;
      // Read in 64 bits and then cut to int, so a value may be written unsigned: 4294967295
      // becomes -1.
      side.value = static_cast<int>(std::strtoll(rest.c_str(), &end, 10));
      if (*end) return false;
      side.hasValue = true;
    }
    return true;
  }
  if (word == "open") {
    side.open = true;
    return rest.empty();
  }
  if (word == "box") {
    side.hasBoxes = true;
    side.boxes.push_back(Cp932FromUtf8(rest));
    return !rest.empty();
  }
  return false;
}
}  // namespace

std::vector<ExprCase> ReadExprCases(const std::string& path) {
  std::vector<ExprCase> cases;
  const std::vector<std::string> lines = ReadLines(path);
  EXPECT_FALSE(lines.empty()) << path;
  std::string section;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string line = Trimmed(lines[n]);
    const int number = static_cast<int>(n + 1);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    std::string word, rest;
    Split(line, word, rest);
    if (word == "expr") {
      // The outermost quotes count, so quotes inside the expression need no escape, and blanks
      // just inside them survive the trimming. `"1+2"` has its last quote at 4 and yields the
      // three characters from 1.
      const size_t first = rest.find('"'), last = rest.rfind('"');
      if (first != 0 || last == first || last + 1 != rest.size()) {
        ADD_FAILURE() << path << ":" << number << ": the line must be quoted";
        continue;
      }
      ExprCase row;
      row.text = Cp932FromUtf8(rest.substr(1, last - 1));
      row.section = section;
      row.line = number;
      cases.push_back(row);
      continue;
    }
    if (cases.empty()) {
      ADD_FAILURE() << path << ":" << number << ": an item before the first row";
      continue;
    }
    ExprCase& row = cases.back();
    bool ok;
    if (word == "checker" || word == "game") {
      std::string item, itemRest;
      Split(rest, item, itemRest);
      ok = ApplyItem(word == "checker" ? row.checker : row.game, item, itemRest);
    } else {
      // Without a side's name the item holds for both the checker and the game.
      ok = ApplyItem(row.checker, word, rest) && ApplyItem(row.game, word, rest);
    }
    if (!ok) ADD_FAILURE() << path << ":" << number << ": not understood: " << line;
  }
  return cases;
}

std::string ExprCasesFile() { return DataFile("code_expressions.txt"); }

}  // namespace test
