#include "editor/behaviour/ExpressionChecker.h"

#include <limits>
#include <string>
#include <vector>

#include "foundation/MessageBoxes.h"

int ExprErrorFlag = 0;

namespace {

// The line under check, one cell per byte. A part that the checker has replaced by its value
// but cannot know (a group or a call built on variables, fields or rand) is one cell of its
// own, kUnknownCell + its number, and shows as the text it was written as.
using Cells = std::u32string;
constexpr char32_t kUnknownCell = 0x100;
constexpr char32_t kEnd = 0;

// A value as far as the checker knows it.
struct CheckValue {
  int32_t value = 0;
  bool known = true;
};

// A classified token and whether its value is known.
struct CheckToken {
  ExprToken token;
  bool known = true;
};

Cells CellsOf(const char* text) {
  Cells cells;
  for (const char* p = text; *p; ++p) cells.push_back(static_cast<unsigned char>(*p));
  return cells;
}

bool IsUnknownCell(char32_t c) { return c >= kUnknownCell; }

// The bytes of cells that hold no unknown part.
std::string BytesOf(const Cells& cells) {
  std::string bytes;
  for (char32_t c : cells) bytes.push_back(static_cast<char>(c));
  return bytes;
}

bool HoldsUnknown(const Cells& cells) {
  for (char32_t c : cells)
    if (IsUnknownCell(c)) return true;
  return false;
}

// One check: the texts of its unknown parts and the value that assignments write into.
class cExprCheck {
 public:
  CheckValue Parse(const Cells& text);
  CheckValue Evaluate(const Cells& text);

 private:
  // The text as the author wrote it, for messages.
  std::string Show(const Cells& cells) const;
  // s[from, to] (both included) replaced by a value.
  void Replace(Cells& s, size_t from, size_t to, const CheckValue& value);
  // The position of the ")" that closes the "(" at `open`, or npos.
  static size_t Partner(const Cells& s, size_t open);
  // The values of the non-empty arguments between the "(" at `open` and its partner `close`.
  std::vector<CheckValue> Arguments(const Cells& s, size_t open, size_t close);
  // Classifies one token into `out`; false (after the message) for a token that is nothing.
  bool Classify(const Cells& token, CheckToken& out);
  // Applies the operator at tokens[at] to its neighbours; false after a message.
  bool Apply(std::vector<CheckToken>& tokens, size_t at, const Cells& text, CheckValue& result);

  std::vector<std::string> m_vUnknownText;
  int32_t m_nScratch = 0;
};

template <typename... Args>
void Fail(const char* format, Args... args) {
  ErrorBoxF(format, args...);
  ExprErrorFlag = 1;
}

std::string cExprCheck::Show(const Cells& cells) const {
  std::string text;
  for (char32_t c : cells) {
    if (IsUnknownCell(c))
      text += m_vUnknownText[c - kUnknownCell];
    else
      text.push_back(static_cast<char>(c));
  }
  return text;
}

void cExprCheck::Replace(Cells& s, size_t from, size_t to, const CheckValue& value) {
  Cells middle;
  if (value.known) {
    middle = CellsOf(std::to_string(value.value).c_str());
  } else {
    middle.push_back(kUnknownCell + static_cast<char32_t>(m_vUnknownText.size()));
    m_vUnknownText.push_back(Show(s.substr(from, to - from + 1)));
  }
  s = s.substr(0, from) + middle + s.substr(to + 1);
}

size_t cExprCheck::Partner(const Cells& s, size_t open) {
  int depth = 0;
  for (size_t k = open + 1; k < s.size(); ++k) {
    if (s[k] == U'(') {
      ++depth;
    } else if (s[k] == U')') {
      if (depth == 0) return k;
      --depth;
    }
  }
  return Cells::npos;
}

std::vector<CheckValue> cExprCheck::Arguments(const Cells& s, size_t open, size_t close) {
  std::vector<CheckValue> values;
  Cells argument;
  int depth = 0;
  for (size_t k = open + 1; k <= close; ++k) {
    const char32_t c = s[k];
    if (depth == 0 && (c == U',' || k == close)) {
      if (!argument.empty()) values.push_back(Parse(argument));
      argument.clear();
      continue;
    }
    if (c == U'(') ++depth;
    if (c == U')') --depth;
    argument.push_back(c);
  }
  return values;
}

CheckValue cExprCheck::Parse(const Cells& text) {
  Cells s = text;
  size_t t = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U' ') {
      t = i + 1;
      continue;
    }
    if (s[i] != U'(') continue;
    const size_t close = Partner(s, i);
    if (close == Cells::npos) {
      Fail(")が見つかりません！");
      return {};
    }
    if (i == t) {
      // A group opening the token: replaced by its value.
      CheckValue value = Parse(s.substr(i + 1, close - i - 1));
      Replace(s, t, close, value);
      i = t - 1;  // the loop's step brings the scan back to the token start
      continue;
    }
    const Cells name = s.substr(t, i - t);
    if (HoldsUnknown(name) || FindExprName(g_astrExprFunctions, BytesOf(name)) < 0) continue;
    const std::vector<CheckValue> values = Arguments(s, i, close);
    if (values.size() != 2) {
      Fail("関数 %s の引数が不正です！", BytesOf(name).c_str());
      return {};
    }
    // rand: the draw is unknown, so is the value unless both bounds are the same known value.
    CheckValue value;
    value.known = values[0].known && values[1].known && values[0].value == values[1].value;
    value.value = values[0].value;
    Replace(s, t, close, value);
    i = t - 1;
  }
  return Evaluate(s);
}

bool cExprCheck::Classify(const Cells& token, CheckToken& out) {
  out = CheckToken();
  ExprToken& tok = out.token;
  if (IsUnknownCell(token[0])) {
    // A replaced part of unknown value, possibly followed by more digits: a number.
    const Cells rest = token.substr(1);
    if (!HoldsUnknown(rest) && (rest.empty() || IsExprNumberText(BytesOf(rest).c_str()))) {
      tok.SetNumber(0, nullptr, kExprNumber);
      out.known = false;
      return true;
    }
    Fail("定数 \"%s\" が認識できません！", Show(token).c_str());
    return false;
  }
  const std::string bytes = BytesOf(token);
  int index = FindExprName(g_astrExprOperators, bytes);
  if (index >= 0) {
    tok.SetOperator(index);
    return true;
  }
  const int table = FindExprName(g_astrExprVariables, bytes.substr(0, 1));
  if (table >= 0) {
    // The index is the rest as the game reads it: it must name an entry of its table.
    const int index = ExprNumberValue(bytes.c_str() + 1);
    if (index < 0 || index >= ExprVariableCount(table)) {
      Fail("変数 \"%s\" の番号が範囲外です！(C0～C%d、S0～S%d)", Show(token).c_str(), kExprCommonVariables - 1,
           kExprStageVariables - 1);
      return false;
    }
    tok.SetNumber(0, &m_nScratch, kExprVariable);
    out.known = false;
    return true;
  }
  // Fields: the scratch value, any value of 32 bits that is not negative.
  const int chara = FindExprName(g_astrExprCharaFields, bytes);
  const int system = chara < 0 ? FindExprName(g_astrExprSystemFields, bytes) : -1;
  if (chara >= 0 || system >= 0) {
    tok.SetNumber(0, &m_nScratch, chara >= 0 ? kExprCharaField : kExprSystemField);
    tok.m_nMin = 0;
    tok.m_nMax = std::numeric_limits<int32_t>::max();
    if (chara >= 0) tok.m_nField = chara;
    if (system >= 0) tok.m_nSystemField = system;
    out.known = false;
    return true;
  }
  if (!HoldsUnknown(token) && IsExprNumberText(bytes.c_str())) {
    tok.SetNumber(ExprNumberValue(bytes.c_str()), nullptr, kExprNumber);
    return true;
  }
  Fail("定数 \"%s\" が認識できません！", Show(token).c_str());
  return false;
}

bool cExprCheck::Apply(std::vector<CheckToken>& tokens, size_t at, const Cells& text, CheckValue& result) {
  const int op = tokens[at].token.m_nOperator;
  if (at == 0 || at + 1 >= tokens.size()) {
    Fail("演算子 \"%s\" の使い方が不正です！", g_astrExprOperators[op]);
    return false;
  }
  const CheckToken& left = tokens[at - 1];
  const CheckToken& right = tokens[at + 1];
  const CheckValue x{left.token.m_nValue, left.known}, y{right.token.m_nValue, right.known};
  if (op == kExprAssign) {
    // Only a variable or a field can take a value: a number or a result has nowhere to keep it.
    if (!left.token.m_pStorage) {
      Fail("演算子 \"%s\" の使い方が不正です！", g_astrExprOperators[op]);
      return false;
    }
    result.known = y.known;
    result.value = y.known ? left.token.Store(y.value) : 0;
  } else if ((op == kExprDivide || op == kExprRemainder) && y.known && y.value == 0) {
    Fail("0除算が行われました！(%s)", Show(text).c_str());
    return false;
  } else if (x.known && y.known) {
    result.known = true;
    ExprArithmetic(op, x.value, y.value, result.value);
  } else if ((op == kExprMultiply && ((x.known && x.value == 0) || (y.known && y.value == 0))) ||
             (op == kExprRemainder && y.known && (y.value == 1 || y.value == -1))) {
    // Whatever the unknown value is, the result is 0.
    result = CheckValue();
  } else {
    result = CheckValue{0, false};
  }
  CheckToken replaced;
  replaced.token.SetNumber(result.value, nullptr, kExprNumber);
  replaced.known = result.known;
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(at - 1), tokens.begin() + static_cast<std::ptrdiff_t>(at + 2));
  tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at - 1), replaced);
  return true;
}

CheckValue cExprCheck::Evaluate(const Cells& text) {
  std::vector<CheckToken> tokens;
  Cells token;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char32_t c = i < text.size() ? text[i] : kEnd;
    if (c == U' ' || c == kEnd) {
      if (token.empty()) continue;
      // Any object is accepted before any name; the next token starts again without one.
      CheckToken classified;
      if (!Classify(token, classified)) return {};
      tokens.push_back(classified);
      token.clear();
    } else if (c == U'.') {
      if (HoldsUnknown(token) || FindExprName(g_astrExprObjects, BytesOf(token)) < 0) {
        Fail("オブジェクト \"%s.\" が認識できません！", Show(token).c_str());
        return {};
      }
      token.clear();
    } else {
      token.push_back(c);
    }
  }

  CheckValue result;
  bool applied = false;
  for (int pass = 0; pass < kExprPassCount; ++pass) {
    for (size_t at = 0; at < tokens.size();) {
      const ExprToken& tok = tokens[at].token;
      if (tok.m_nKind != kExprOperator || g_anExprOperatorPass[tok.m_nOperator] != pass) {
        ++at;
        continue;
      }
      if (!Apply(tokens, at, text, result)) return {};
      applied = true;
      at = 0;
    }
  }
  if (applied || tokens.empty()) return result;
  return CheckValue{tokens.back().token.m_nValue, tokens.back().known};
}

// The public forms: one check each, with the value's known-ness handed out when asked for.
int Report(const CheckValue& value, bool* known) {
  if (known) *known = value.known;
  return value.known ? value.value : 0;
}

}  // namespace

int CheckExpression(const char* text, int context) {
  ExprErrorFlag = 0;
  ParseExpression(text, context);
  return ExprErrorFlag == 0 ? 1 : 0;
}

int ParseExpression(const char* text, int context, bool* known) {
  cExprCheck check;
  return Report(check.Parse(CellsOf(text ? text : "")), known);
}

int EvaluateExpression(const char* text, int context, bool* known) {
  cExprCheck check;
  return Report(check.Evaluate(CellsOf(text ? text : "")), known);
}
