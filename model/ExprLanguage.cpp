/*
 * Holds the vocabulary of the expression language and the integer work behind it: exact name
 * lookup, token set-up and storing, operator arithmetic, random values and number parsing.
 * Arithmetic is done in 64 bits and then wrapped or held to 32. A token carries its own storage
 * pointer, width and range, which Store uses to write a value back.
 */
#include "model/ExprLanguage.h"

#include <cstring>
#include <limits>

const char* const g_astrExprFunctions[2] = {"rand", ""};
const char* const g_astrExprOperators[kExprOperatorCount + 1] = {"=", "+", "-", "*", "/", "%", ""};
// By operator position: multiplication, division and remainder go first, sums next and assignment
// last, so 1 + 2 * 3 gives 7.
const int g_anExprOperatorPass[kExprOperatorCount] = {2, 1, 1, 0, 0, 0};
const char* const g_astrExprObjects[kExprObjectCount + 1] = {"my", "tg", "pl", "sys", ""};
const char* const g_astrExprVariables[kExprVariableTableCount + 1] = {"C", "S", ""};
const char* const g_astrExprCharaFields[kExprCharaFieldCount + 1] = {
    "v1",    "v2", "v3",   "v4",    "v5",    "v6",  "v7",  "v8",   "hp",   "sp",    "mhp", "msp",
    "cid",   "z",  "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc", ""};
const char* const g_astrExprSystemFields[kExprSystemFieldCount + 1] = {"time", "scrlx", "scrly", "score",
                                                                       "life", ""};

namespace {
// The low bytes of a value, written into storage of that width.
template <typename T>
void WriteAs(void* storage, int value) {
  const T narrow = static_cast<T>(value);
  std::memcpy(storage, &narrow, sizeof narrow);
}
}  // namespace

int FindExprName(const char* const* table, const char* name) {
  for (int i = 0; table[i][0] != '\0'; ++i)
    if (std::strcmp(table[i], name) == 0) return i;
  return -1;
}

// The operator, field and object members keep their earlier values.
void ExprToken::SetNumber(int value, void* storage, int kind) {
  m_nKind = kind;
  m_nValue = value;
  m_pStorage = storage;
  m_nWidth = kExprWidth32;
  m_nMin = kExprValueMin;
  m_nMax = kExprValueMax;
  m_pChara = nullptr;
}

void ExprToken::SetOperator(int index) {
  *this = ExprToken();
  m_nKind = kExprOperator;
  m_nOperator = index;
}

int ExprToken::Store(int value) const {
  // The clamp precedes the narrowing, so the range has to fit the width: under the default range
  // 300 goes into 8-bit storage as 44, while 300 is returned.
  const int clamped = ExprClamp(value, m_nMin, m_nMax);
  if (!m_pStorage) return clamped;
  if (m_nWidth == kExprWidth8) WriteAs<int8_t>(m_pStorage, clamped);
  if (m_nWidth == kExprWidth16) WriteAs<int16_t>(m_pStorage, clamped);
  if (m_nWidth == kExprWidth32) WriteAs<int32_t>(m_pStorage, clamped);
  return clamped;
}

namespace {
// The low 32 bits of a 64-bit value, as a signed value.
int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
}  // namespace

bool ExprArithmetic(int nOperator, int32_t x, int32_t y, int32_t& result) {
  // In 64 bits -2147483648 / -1 is 2147483648, which wraps back to -2147483648; a 32-bit division
  // would overflow.
  const int64_t a = x, b = y;
  switch (nOperator) {
    case kExprAdd:
      result = Wrap32(a + b);
      return true;
    case kExprSubtract:
      result = Wrap32(a - b);
      return true;
    case kExprMultiply:
      result = Wrap32(a * b);
      return true;
    case kExprDivide:
      if (b == 0) return false;
      result = Wrap32(a / b);
      return true;
    case kExprRemainder:
      if (b == 0) return false;
      result = Wrap32(a % b);
      return true;
    default:
      return false;
  }
}

int32_t ExprRandValue(int32_t a, int32_t b, uint32_t r) {
  // For a = 5, b = 2 and r = 10 the low end is 2 and the span 4, so the result is 2 + 10 % 4 = 4.
  const int64_t low = a < b ? a : b, high = a < b ? b : a;
  return Wrap32(low + static_cast<int64_t>(r % static_cast<uint64_t>(high - low + 1)));
}

int32_t ExprNumberValue(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Up to 2^31 in magnitude; anything beyond stays there.
  const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  // Once the limit is reached, further digits are skipped, which keeps the magnitude far below
  // 64-bit overflow.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (magnitude < limit) magnitude = magnitude * 10 + (*p - '0');
  if (magnitude > limit) magnitude = limit;
  const int64_t value = negative ? -magnitude : magnitude;
  // The limit of 2^31 fits only negative values; a positive one drops to 2147483647.
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

bool IsExprNumberText(const char* text) {
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  if (*p == '\0') return false;
  for (; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}
