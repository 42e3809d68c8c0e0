#include "game/runtime/behaviour/Expression.h"

#include <cstdint>
#include <vector>

#include "foundation/MessageBoxes.h"
#include "foundation/Text.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/ExprLanguage.h"

int g_bExprError = 0;

// The editor's check refuses indexes outside the tables the language names; they are the play's.
static_assert(kExprCommonVariables == kCommonVars && kExprStageVariables == kStageVars);

namespace {

// How many levels the current evaluation has open: the whole text and each group or rand
// argument inside it.
int g_nExprDepth = 0;

class cDepthGuard {
 public:
  cDepthGuard() { ++g_nExprDepth; }
  ~cDepthGuard() { --g_nExprDepth; }
  cDepthGuard(const cDepthGuard&) = delete;
  cDepthGuard& operator=(const cDepthGuard&) = delete;
};

// An error of this level without a box: the flag. Returns the level's 0.
int Fail() {
  g_bExprError = 1;
  return 0;
}
// The same after the error box.
template <typename... Args>
int Fail(const char* format, Args... args) {
  ErrorBoxF(format, args...);
  return Fail();
}

int TooLong() { return Fail("%s", "式が長すぎます！"); }

// The status field of the status operations that holds expression field `field`, and the
// character variable it names.
int StatusFieldOf(int field, int& varIndex) {
  varIndex = 0;
  if (field <= kExprFieldV8) {
    varIndex = field + 1;
    return kFieldCharaVar;
  }
  return field - kExprFieldHp + kFieldHp;
}

// Character field `field` of `chara` as a token, with the language's ranges.
ExprToken CharaFieldToken(cChara& chara, int field) {
  int varIndex = 0;
  const int statusField = StatusFieldOf(field, varIndex);
  const cFieldRef ref = CharaStatusField(chara, statusField, varIndex);
  ExprToken token;
  token.SetNumber(ref.Read(), ref.m_pStorage, kExprCharaField);
  token.m_nWidth = ref.m_nBits == 8 ? kExprWidth8 : ref.m_nBits == 16 ? kExprWidth16 : kExprWidth32;
  token.m_nMin = ref.m_nMin;
  token.m_nMax = ref.m_nMax;
  switch (field) {
    case kExprFieldHp: token.m_nMax = chara.m_Record.m_nHP; break;
    case kExprFieldSp: token.m_nMax = chara.m_Record.m_nSP; break;
    case kExprFieldMaxHp:
    case kExprFieldMaxSp: token.m_nMin = 1; break;
    default: break;
  }
  token.m_nField = field;
  token.m_pChara = &chara;
  return token;
}

ExprToken SystemFieldToken(int field) {
  const cFieldRef ref = SystemStatusField(field);
  ExprToken token;
  token.SetNumber(ref.Read(), ref.m_pStorage, kExprSystemField);
  token.m_nMin = ref.m_nMin;
  token.m_nMax = ref.m_nMax;
  if (field == kSysFieldLives && ref.Read() == kUnlimitedLives) {
    // Unlimited lives read 0 and stay unlimited.
    token.m_nValue = 0;
    token.m_nMin = token.m_nMax = kUnlimitedLives;
  }
  token.m_nSystemField = field;
  return token;
}

// What follows an assignment to `token`.
void AfterAssign(const ExprToken& token, cChara& executing) {
  if (token.m_nKind == kExprSystemField) {
    if (token.m_nSystemField == kSysFieldScrollX) RearmScrollAxis(0);
    if (token.m_nSystemField == kSysFieldScrollY) RearmScrollAxis(1);
    return;
  }
  if (token.m_nKind != kExprCharaField || !token.m_pChara) return;
  cChara& c = *token.m_pChara;
  switch (token.m_nField) {
    case kExprFieldHp:
      if (&c != &executing && c.m_nHp <= 0) RequestDeathSweep();
      break;
    case kExprFieldMaxHp: ClampToRange(c.m_nHp, 1, c.m_Record.m_nHP); break;
    case kExprFieldMaxSp: ClampToRange(c.m_nSp, 1, c.m_Record.m_nSP); break;
    case kExprFieldSight: ApplyViewRange(c); break;
    case kExprFieldCharaId: NoteCharaIdChange(c); break;
    default: break;
  }
}

// The token of one collected name; false after an error of the level.
bool Classify(const std::string& name, int object, cChara& chara, ExprToken& token) {
  token = ExprToken();
  const int op = FindExprName(g_astrExprOperators, name);
  if (op >= 0) {
    token.SetOperator(op);
    return true;
  }
  cChara* owner = nullptr;
  switch (object) {
    case kExprObjectMy: owner = &chara; break;
    case kExprObjectTarget: owner = chara.Target(); break;
    case kExprObjectPlayer: owner = FirstPlayer(); break;
    default: break;
  }
  if (object != kExprObjectSystem && !owner) return Fail(), false;
  const int variable = FindExprName(g_astrExprVariables, name.substr(0, 1));
  if (variable >= 0) {
    const int index = ExprNumberValue(name.c_str() + 1);
    if (variable != kExprCommonVariable && !g_pStagePlay) return Fail(), false;
    std::vector<int32_t>& table =
        variable == kExprCommonVariable ? g_PlayState.m_vnCommonVar : g_pStagePlay->m_vnStageVar;
    // An index outside its table names nothing: the level stops as it does for a name it does
    // not know, and nothing is read or written.
    if (index < 0 || index >= static_cast<int>(table.size())) return Fail(), false;
    int32_t* entry = &table[static_cast<size_t>(index)];
    token.SetNumber(*entry, entry, kExprVariable);
    return true;
  }
  const int field = FindExprName(g_astrExprCharaFields, name);
  if (field >= 0) {
    // "sys." names no character: its character fields are nothing to read or write.
    if (!owner) return Fail(), false;
    token = CharaFieldToken(*owner, field);
    return true;
  }
  const int system = FindExprName(g_astrExprSystemFields, name);
  if (system >= 0) {
    token = SystemFieldToken(system);
    return true;
  }
  token.SetNumber(ExprNumberValue(name.c_str()), nullptr, kExprNumber);
  return true;
}

// The operator at `at` applied to its neighbours; false after an error of the level.
bool Apply(std::vector<ExprToken>& tokens, int at, const std::string& text, cChara& chara, int32_t& result) {
  const int op = tokens[static_cast<size_t>(at)].m_nOperator;
  // An operator at either end of the line lacks an operand: the level stops, nothing changed.
  if (at < 1 || at + 1 >= static_cast<int>(tokens.size())) return Fail(), false;
  const ExprToken left = tokens[static_cast<size_t>(at - 1)];
  const ExprToken right = tokens[static_cast<size_t>(at + 1)];
  if (op == kExprAssign) {
    // A number or a computed value has nowhere to keep what it is given.
    if (!left.m_pStorage) return Fail(), false;
    result = left.Store(right.m_nValue);
    AfterAssign(left, chara);
  } else if (!ExprArithmetic(op, left.m_nValue, right.m_nValue, result)) {
    return Fail("0除算が行われました！(%s)", text.c_str()), false;
  }
  tokens.erase(tokens.begin() + (at - 1), tokens.begin() + (at + 2));
  ExprToken value;
  value.SetNumber(result, nullptr, kExprNumber);
  tokens.insert(tokens.begin() + (at - 1), value);
  return true;
}

// The position of the ")" that closes the "(" at `open`, or npos.
size_t Partner(const std::string& s, size_t open) {
  int depth = 0;
  for (size_t k = open + 1; k < s.size(); ++k) {
    if (s[k] == '(') {
      ++depth;
    } else if (s[k] == ')') {
      if (depth == 0) return k;
      --depth;
    }
  }
  return std::string::npos;
}

// s[from, to] (both included) replaced by the decimal value; false when the text grows too long.
bool Replace(std::string& s, size_t from, size_t to, int value) {
  std::string rewritten = s.substr(0, from) + std::to_string(value) + s.substr(to + 1);
  if (rewritten.size() > kExprTextLimit) return false;
  s.swap(rewritten);
  return true;
}

}  // namespace

int ExecuteCode(const std::string& text, cChara& chara) {
  g_bExprError = 0;
  const int hp = chara.m_nHp, sp = chara.m_nSp;
  RewriteParentheses(text, chara);
  if (g_bExprError) return 0;
  if (chara.m_nHp != hp) chara.NotifyHpChange(chara.m_nHp - hp);
  if (chara.m_nSp != sp) chara.NotifySpChange(chara.m_nSp - sp);
  return 1;
}

int RewriteParentheses(const std::string& text, cChara& chara) {
  const cDepthGuard guard;
  if (g_nExprDepth - 1 > kExprMaxDepth) return Fail("%s", "括弧の入れ子が深すぎます！");
  std::string s = text;
  if (s.size() > kExprTextLimit) return TooLong();
  size_t start = 0;
  for (size_t l = 0; l < s.size();) {
    if (s[l] == ' ') {
      start = ++l;
      continue;
    }
    if (s[l] != '(') {
      ++l;
      continue;
    }
    const size_t close = Partner(s, l);
    if (close == std::string::npos) return Fail("%s", "\")\"が見つかりません！");
    if (l == start) {
      // A group that opens its token: replaced by its value.
      const int value = RewriteParentheses(s.substr(l + 1, close - l - 1), chara);
      if (!Replace(s, start, close, value)) return TooLong();
      l = start;
      continue;
    }
    const std::string name = s.substr(start, s.find('(', start) - start);
    if (FindExprName(g_astrExprFunctions, name) < 0) {
      ++l;
      continue;
    }
    // rand: the non-empty arguments up to the call's ")".
    std::vector<int> values;
    std::string argument;
    int depth = 0;
    size_t end = close;
    for (size_t k = l + 1; k <= close; ++k) {
      const char c = s[k];
      if (depth == 0 && (c == ',' || c == ')')) {
        if (!argument.empty()) values.push_back(RewriteParentheses(argument, chara));
        argument.clear();
        if (c == ')') {
          end = k;
          break;
        }
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')') --depth;
      argument.push_back(c);
    }
    if (values.size() != 2) return Fail("関数 %s の引数が不正です！", name.c_str());
    const int value = ExprRandValue(values[0], values[1], static_cast<uint32_t>(g_PlayRandom.Next()));
    if (!Replace(s, start, end, value)) return TooLong();
    l = start;
  }
  return EvaluateFlat(s, chara);
}

int EvaluateFlat(const std::string& text, cChara& chara) {
  std::vector<ExprToken> tokens;
  std::string name;
  bool pending = false;
  bool justEnded = false;
  int object = kExprObjectMy;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c == ' ' || c == '\0') {
      if (!pending) continue;
      pending = false;
      ExprToken token;
      if (!Classify(name, object, chara, token)) return 0;
      tokens.push_back(token);
      name.clear();
      object = kExprObjectMy;
      justEnded = true;
    } else if (c == '.') {
      const int found = FindExprName(g_astrExprObjects, name);
      if (found >= 0) {
        object = found;
      } else if (!justEnded) {
        return Fail("オブジェクト \"%s.\" が認識できません！", name.c_str());
      }
      name.clear();
      pending = false;
      justEnded = false;
    } else {
      name.push_back(c);
      pending = true;
    }
  }

  int32_t result = 0;
  bool applied = false;
  for (int pass = 0; pass < kExprPassCount; ++pass) {
    for (size_t at = 0; at < tokens.size();) {
      const ExprToken& token = tokens[at];
      if (token.m_nKind != kExprOperator || g_anExprOperatorPass[token.m_nOperator] != pass) {
        ++at;
        continue;
      }
      if (!Apply(tokens, static_cast<int>(at), text, chara, result)) return 0;
      applied = true;
      at = 0;
    }
  }
  if (applied) return result;
  return tokens.empty() ? 0 : tokens.back().m_nValue;
}

int GetStringLength(std::string& s) { return TruncateAtNul(s); }

std::string SubString(const std::string& s, int start, int count) {
  std::string source = s;
  const int length = GetStringLength(source);
  if (start < 0) {
    if (count >= 0) {
      count += start;
      if (count <= 0) return std::string();
    }
    start = 0;
  }
  if (start >= length || count == 0) return std::string();
  if (count < 0 || count > length - start) count = length - start;
  return source.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

int ClampToRange(int& value, int low, int high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}
