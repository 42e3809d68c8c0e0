// The language of the code command ("コードの実行"): one line of integer expressions that the
// game evaluates when the command runs and that the editor checks before it accepts the line.
//
// Both programs read the language from this file, so that the editor never accepts what the game
// reads otherwise: the name tables, the pass of each operator, the token record, and the
// arithmetic of the operators and of `rand`, which wraps to 32 bits and never traps.
//
// The name tables are arrays of names ended by an empty name; lookups stop at the empty name and
// compare exactly, letter case included. A table's positions are the codes below.
#pragma once

#include <cstdint>
#include <string>

class cChara;

// What a token is (ExprToken::m_nKind).
enum ExprTokenKind {
  kExprNumber = 0,       // a number or a computed result
  kExprVariable = 1,     // "C" or "S" and an index
  kExprCharaField = 2,   // a status value of a character
  kExprSystemField = 3,  // a value of the play
  kExprOperator = 4,
};

// Positions of g_astrExprOperators (ExprToken::m_nOperator).
enum ExprOperatorIndex {
  kExprAssign = 0,  // "="
  kExprAdd,         // "+"
  kExprSubtract,    // "-"
  kExprMultiply,    // "*"
  kExprDivide,      // "/"
  kExprRemainder,   // "%"
  kExprOperatorCount
};

// Positions of g_astrExprObjects: whose field a name before "." means.
enum ExprObjectIndex {
  kExprObjectMy = 0,      // "my": the character that runs the command (also with no prefix)
  kExprObjectTarget = 1,  // "tg": its target
  kExprObjectPlayer = 2,  // "pl": the hero
  kExprObjectSystem = 3,  // "sys": no character
  kExprObjectCount
};

// Positions of g_astrExprVariables: the first letter of a variable.
enum ExprVariableTable {
  kExprCommonVariable = 0,  // "C": common variables
  kExprStageVariable = 1,   // "S": stage variables
  kExprVariableTableCount
};

// The entries of the two variable tables: C0 to C255 and S0 to S254.
constexpr int kExprCommonVariables = 256;
constexpr int kExprStageVariables = 255;
// The entries of a variable table (ExprVariableTable); 0 for another.
constexpr int ExprVariableCount(int table) {
  return table == kExprCommonVariable ? kExprCommonVariables : table == kExprStageVariable ? kExprStageVariables : 0;
}

// Positions of g_astrExprCharaFields.
enum ExprCharaField {
  kExprFieldV1 = 0,  // "v1" ... "v8": character variables 1 to 8
  kExprFieldV8 = 7,
  kExprFieldHp = 8,
  kExprFieldSp,
  kExprFieldMaxHp,   // "mhp"
  kExprFieldMaxSp,   // "msp"
  kExprFieldCharaId, // "cid"
  kExprFieldZ,
  kExprFieldMark,
  kExprFieldSight,
  kExprFieldPower,
  kExprFieldImpact,  // "imp"
  kExprFieldDefence, // "def"
  kExprFieldImpactResist,  // "impd"
  kExprFieldStop,
  kExprFieldScore,   // "getsc": the score for defeating the character
  kExprCharaFieldCount  // 22
};

// Positions of g_astrExprSystemFields.
enum ExprSystemField {
  kExprSystemTime = 0,  // "time"
  kExprSystemScrollX,   // "scrlx"
  kExprSystemScrollY,   // "scrly"
  kExprSystemScore,     // "score"
  kExprSystemLife,      // "life"
  kExprSystemFieldCount
};

// Storage widths of a token (ExprToken::m_nWidth): the value-type codes of the bound controls
// for a signed 8-bit, 16-bit and 32-bit value. Any other code stores nothing.
enum ExprStorageWidth { kExprWidth8 = 0, kExprWidth16 = 2, kExprWidth32 = 4 };

// The range that an assignment to a number, a variable or a character variable clamps to.
constexpr int kExprValueMin = -999999;
constexpr int kExprValueMax = 999999;

// Operators are applied in passes: every operator of pass 0, then of pass 1, then of pass 2.
constexpr int kExprPassCount = 3;

extern const char* const g_astrExprFunctions[2];                              // "rand"
extern const char* const g_astrExprOperators[kExprOperatorCount + 1];         // "=" "+" "-" "*" "/" "%"
extern const int g_anExprOperatorPass[kExprOperatorCount];                    // 2 1 1 0 0 0
extern const char* const g_astrExprObjects[kExprObjectCount + 1];             // "my" "tg" "pl" "sys"
extern const char* const g_astrExprVariables[kExprVariableTableCount + 1];    // "C" "S"
extern const char* const g_astrExprCharaFields[kExprCharaFieldCount + 1];     // "v1" ... "getsc"
extern const char* const g_astrExprSystemFields[kExprSystemFieldCount + 1];   // "time" ... "life"

// The position of `name` in a name table, or -1.
int FindExprName(const char* const* table, const char* name);
inline int FindExprName(const char* const* table, const std::string& name) {
  return FindExprName(table, name.c_str());
}

// One token of a flat expression. A token that an assignment can change points at the value's
// storage; numbers and computed results have none.
struct ExprToken {
  int m_nKind = kExprNumber;         // ExprTokenKind
  int m_nValue = 0;                  // the value when the token was made
  void* m_pStorage = nullptr;        // where an assignment writes; none for numbers and results
  int m_nWidth = kExprWidth32;       // ExprStorageWidth of the storage
  int m_nOperator = 0;               // operators: ExprOperatorIndex
  int m_nMin = kExprValueMin;        // the range an assignment clamps to
  int m_nMax = kExprValueMax;
  int m_nField = 0;                  // character fields: ExprCharaField
  int m_nSystemField = 0;            // system fields: ExprSystemField
  int m_nObject = kExprObjectMy;     // ExprObjectIndex written before the name
  cChara* m_pChara = nullptr;        // character fields: whose value it is

  // Kind, value and storage as given; 32-bit storage, the range of numbers and variables,
  // no character.
  void SetNumber(int value, void* storage, int kind);
  // An operator token.
  void SetOperator(int index);
  // An assignment: `value` clamped into m_nMin..m_nMax and written into the storage with its
  // width (nothing is written without storage or with another width). Returns the clamped value.
  int Store(int value) const;
};

// Signed 32-bit values computed in 64 bits and wrapped back to 32 bits, so that nothing traps:
// the sum, difference and product wrap; the quotient is truncated toward zero and the remainder
// has the sign of x, the smallest value divided by -1 being itself with the remainder 0.
// Returns false, leaving `result` as it was, for "/" and "%" by 0 and for "=" (no arithmetic).
bool ExprArithmetic(int nOperator, int32_t x, int32_t y, int32_t& result);

// rand(a, b) for the draw r: a + r % (b - a + 1) when a <= b, b + r % (a - b + 1) otherwise;
// the span is counted in 64 bits, so that even the widest range (2^32 values) has one.
int32_t ExprRandValue(int32_t a, int32_t b, uint32_t r);

// A number text as atoi reads it (leading white space, an optional sign, the digits up to the
// first other character; 0 with no digits), except that a value beyond 32 bits is held at the
// nearest 32-bit value.
int32_t ExprNumberValue(const char* text);

// True for a number written as the checker accepts it: decimal digits only, the first
// character possibly "-" or "+", and at least one digit.
bool IsExprNumberText(const char* text);

// `value` clamped into low..high.
inline int32_t ExprClamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}
