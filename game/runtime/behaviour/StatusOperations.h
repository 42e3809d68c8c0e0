// The status condition ("ステータス条件") and the status operation ("ステータスの操作"): a left
// side (a status value of a character or of the system, or a variable), a right-hand value from
// a constant, a random draw, a status value or a variable, and a comparison or an arithmetic
// operator. Every change is clamped into the range of its left side.
#pragma once

#include <cstdint>

class cChara;
class cEdCommand;
class cEdCond;
class cRunningCommand;

// Arithmetic operators of the status operation.
enum StatusOperator {
  kStatusOpSet = 0,        // "＝"
  kStatusOpAdd = 1,        // "＋"
  kStatusOpSubtract = 2,   // "－"
  kStatusOpMultiply = 3,   // "×"
  kStatusOpDivide = 4,     // "÷"
  kStatusOpRemainder = 5,  // "÷ X の余り"
  kStatusOpPercent = 6,    // "X ％"
};

// Where a right-hand value comes from.
struct cValueSource {
  int m_nSource = 0;     // 0 constant, 1 random, 2 status, 3 variable
  int32_t m_nConstant = 0;
  int32_t m_nRandA = 0;  // the random bounds, either order
  int32_t m_nRandB = 0;
  int m_nSubject = 0;    // status: 0 the character, 1 its target, 2 the system
  int m_nField = 0;      // status: character field 0-14 or system field 0-4
  int m_nVarKind = 0;    // variable: 0 common, 1 stage
  int m_nIndex = 0;      // variable index, and the character variable of field 0
};

// The value of `source` for `chara` into `value`; false when the source names a missing target
// or the view range of a computer-operated character (the condition is then false and the
// operation does nothing).
bool ReadValueSource(const cValueSource& source, cChara& chara, int32_t& value);

// The status condition (condition kind 4) for `chara`: 1 true, 0 false.
int EvaluateCondition(const cEdCond& cond, cChara& chara);

// The status operation with the command's 18 parameters, for `chara` (the character that runs
// the flow, or the hero for an item).
void OperateStatus(cChara& chara, const cEdCommand& command);
// The executor of command kind 22.
int OperateStatus(cChara& chara, cRunningCommand& cmd);

// x OP value, then clamped into low..high. "＋" and "－" wrap at 32 bits; "×" saturates at the
// bound its sign test gives; "÷" and the remainder by 0 leave x; an unknown operator only clamps.
void ApplyOperator(int32_t& x, int32_t value, int op, int32_t low, int32_t high);
// The same on a signed 8-bit or 16-bit field: the value taken at that width, the arithmetic and
// the sign test at that width.
void ApplyOperatorByte(int8_t& x, int32_t value, int op, int32_t low, int32_t high);
void ApplyOperatorShort(int16_t& x, int32_t value, int op, int32_t low, int32_t high);

// The comparison, per cent and clamp at 8 and 16 bits.
int CompareBytes(int32_t a, int32_t b, int op);
int CompareShorts(int32_t a, int32_t b, int op);
int PercentOfByte(int32_t a, int32_t b);
int PercentOfShort(int32_t a, int32_t b);
int ClampByte(int32_t value, int32_t low, int32_t high);
