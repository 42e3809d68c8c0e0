// The table of code-command lines that the editor's check and the game's evaluation share
// (tests/data/code_expressions.txt): each line with what becomes of it on either side.
#pragma once

#include <string>
#include <vector>

namespace test {

// What one side makes of a line.
struct ExprOutcome {
  bool open = false;       // not settled by the table
  bool accepted = false;   // no message
  bool hasValue = false;   // the value of the whole line is given
  int value = 0;
  bool hasBoxes = false;   // the messages are given (always for an accepted line: none)
  std::vector<std::string> boxes;  // the texts of the message boxes in order, in code page 932
};

struct ExprCase {
  std::string text;     // the line, in code page 932
  std::string section;  // "alike" or "apart"
  int line = 0;         // where the row starts in the file
  ExprOutcome checker;
  ExprOutcome game;
};

// Reads the table; a malformed file fails the calling test with its line.
std::vector<ExprCase> ReadExprCases(const std::string& path);
// The shared table's path.
std::string ExprCasesFile();

}  // namespace test
