// The editor's check of a code command's line before the command dialog accepts it.
//
// The checker parses and evaluates the line as the game would, with numbers only: variables and
// status fields have no value in the editor, so their values and everything computed from them
// or from rand are unknown, and a division by an unknown value is never reported. Every problem
// is shown at once in an error box ("エラー"); one check can show several boxes, because an error
// inside a parenthesis or a function argument gives 0 for that part and the outer text goes on.
// A variable's index must name an entry of its table (C0 to C255, S0 to S254), since the game has
// nothing else to read or write. The same line always gets the same answer.
#pragma once

#include "model/ExprLanguage.h"

// Set by every message of the checker; cleared by CheckExpression.
extern int ExprErrorFlag;

// The checker's names for the language's tables.
inline constexpr const auto& ExprFunctionNames = g_astrExprFunctions;
inline constexpr const auto& ExprOperatorNames = g_astrExprOperators;
inline constexpr const auto& ExprObjectNames = g_astrExprObjects;
inline constexpr const auto& ExprVarPrefixes = g_astrExprVariables;
inline constexpr const auto& ExprCharaFields = g_astrExprCharaFields;
inline constexpr const auto& ExprSystemFields = g_astrExprSystemFields;
inline constexpr const auto& OperatorPrecedence = g_anExprOperatorPass;

// Clears ExprErrorFlag and checks `text`: 1 when no message was shown, else 0. `context` is
// handed down and not used by the checker (the code command dialog passes 0).
int CheckExpression(const char* text, int context);

// The value of `text` with parentheses and rand calls; 0 when it stops at an error of its own.
// `known` (when given) tells whether the value is known to the checker.
int ParseExpression(const char* text, int context, bool* known = nullptr);

// The value of `text` without parentheses or calls; 0 when it stops at an error.
int EvaluateExpression(const char* text, int context, bool* known = nullptr);
