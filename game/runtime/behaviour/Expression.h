// The game's evaluation of the code command's line ("コードの実行"): one line of the expression
// language (model/ExprLanguage.h) evaluated for a character, reading and assigning its
// status values, those of its target and of the hero, the common and stage variables and the
// play's values. Errors show an error box (most of them) and set g_bExprError.
#pragma once

#include <string>

class cChara;

// The longest text the evaluator works on, before and after every rewrite.
constexpr size_t kExprTextLimit = 5119;
// The deepest nesting of parentheses and rand arguments.
constexpr int kExprMaxDepth = 256;

// Cleared by ExecuteCode, set by every error.
extern int g_bExprError;

// Evaluates `text` for `chara`; 1 on success, 0 after an error. When it succeeds and the
// character's HP or SP changed, the change notifications follow.
int ExecuteCode(const std::string& text, cChara& chara);
// The value of a text that may hold parentheses and rand calls (0 after an error in this level).
int RewriteParentheses(const std::string& text, cChara& chara);
// The value of a text without parentheses (0 after an error).
int EvaluateFlat(const std::string& text, cChara& chara);

// Cuts the string at its first zero byte (at most 5119 bytes kept); the new length.
int GetStringLength(std::string& s);
// `count` bytes of `s` from `start` (-1: up to the end), after cutting `s` at its first zero
// byte. A negative start shortens the count by itself and starts at 0; a start past the end or a
// count of 0 gives an empty text; a count past the end stops there.
std::string SubString(const std::string& s, int start, int count);
// `value` clamped into low..high, in place; the clamped value.
int ClampToRange(int& value, int low, int high);
