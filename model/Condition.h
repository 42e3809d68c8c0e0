// Conditions and key conditions: the tests of a flow and the appearance tests of blocks,
// characters and items (cEdCond), and one step of the player's input (cEdKeyCond).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/LabelTable.h"

// Kinds of condition (the kind byte of cEdCond).
enum CondKind {
  kCondNone = 0,
  kCondCommonVar = 1,  // "コモン変数条件"
  kCondStageVar = 2,   // "ステージ変数条件"
  kCondCharaVar = 3,   // "キャラ変数条件"
  kCondStatus = 4,     // "ステータス条件"
  kCondState = 5,      // "ステータス条件2"
  kCondSituation = 6,  // "ステータス条件3"
  kCondDistance = 7,   // "距離条件"
  kCondKindCount = 8
};

// The variables a condition or a status command names: common and stage variable numbers, and
// the character variables' index.
constexpr int kMaxCommonVarNumber = 256;
constexpr int kMaxStageVarNumber = 255;
constexpr int kMaxCharaVarIndex = 8;

// Refuses the file `f` (CheckDataFileRange) for a variable number outside the variables of its
// scope (0 common, 1 stage); true when it lies inside. Another scope names no variable: true.
bool CheckVariableNumber(FILE* f, int scope, int number);

// How the members of a condition list combine; stored by every owner of a list.
enum CondJudgeType { kJudgeAll = 0, kJudgeAny = 1 };

// Label tables.
extern const char* const g_CondKindNames[kCondKindCount + 1];  // entry 0 empty, then the seven kinds
extern const char* const g_CompareLabels[];          // kinds 1-5: "である" … "より下"
extern const char* const g_SituationCompareLabels[];  // kind 6: "なら", "でないなら"
extern const char* const g_DistanceCompareLabels[];   // kind 7: "以内", "外"
extern const char* const g_SituationLabels[];         // kind 6 situation index
extern const char* const g_DistanceShapeLabels[];     // kind 7 distance shape
extern const char* const g_DistanceSubjectLabels[];   // kind 7: "主人公", "ターゲット"
extern const char* const g_SubjectLabels2[];          // "自分", "ターゲット"
extern const char* const g_SubjectLabels3[];          // "自分", "ターゲット", "システム"
extern const char* const g_HeroSubjectLabels2[];      // "主人公", "ターゲット"
extern const char* const g_HeroSubjectLabels3[];      // "主人公", "ターゲット", "システム"
extern const char* const g_OperandTypeLabels[];       // "ステータス", "変数"
extern const char* const g_OperandSourceLabels[];     // "定数", "乱数", "ステータス", "変数"
extern const char* const g_VarScopeLabels[];          // "コモン変数", "ステージ変数"
extern const char* const g_CharaVarLabels[];          // "1 キャラ変数-1" … "8 キャラ変数-8"
extern const char* const g_CondJudgeLabels[];         // CondJudgeType
extern const char* const g_KeyJudgeLabels[];          // judge type of a key condition
extern const char* const g_KeyStateLabels[];          // "--", "押", "離"
extern const char* const g_KeyNames[];                // the 19 keys of a key condition

// One test on the game state.
class cEdCond : public cRecord {
 public:
  char m_cKind;         // CondKind
  char m_cOperandType;  // kind 4 left operand: 0 a status, 1 a variable
  char m_cVarScope;     // kind 4 left variable: 0 common, 1 stage
  char m_cSubject;      // kinds 4-6: 0 the owner, 1 its target, 2 the system; kind 7: 0 hero, 1 target
  char m_cIndex;        // status, state or situation index
  int16_t m_sNumber;    // variable number, character-variable index or state value
  char m_cSource;       // kind 4 right operand: 0 constant, 1 random, 2 status, 3 variable
  int32_t m_nValue;     // constant compared with; distance of kind 7
  int32_t m_nRandMin;
  int32_t m_nRandMax;
  char m_cRightSubject;
  char m_cRightIndex;
  char m_cRightScope;
  int16_t m_sRightNumber;
  char m_cCompare;      // comparison code (kinds 1-5), holds/does not (6), within/outside (7)
  uint8_t m_bPercent;   // kind 4: the right operand is in per cent
  char m_cDistShape;    // kind 7 distance shape

  cEdCond();
  cEdCond(const cEdCond& other);
  cEdCond& operator=(const cEdCond& other) = default;

  void RegisterFields(int version) override;
  // A kind outside the kinds, or a variable number or character-variable index outside the
  // variables, refuses the file: another kind or variable would test something else.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The codes the kind uses (comparison, subject, operands, status, state, situation and shape)
  // brought into the range the condition dialogs give them (model/FieldRange.h); the numbers
  // compared are kept as they are.
  void Validate();

  bool operator==(const cEdCond& other) const { return IsEqualRecord(*this, other) != 0; }
  bool operator!=(const cEdCond& other) const { return !(*this == other); }
};

// Key-condition entries (positions in the key-state vector).
enum KeyCondKey {
  kKeyDirNeutral = 0,
  kKeyLeft, kKeyRight, kKeyUp, kKeyDown,
  kKeyLeftUp, kKeyLeftDown, kKeyRightUp, kKeyRightDown,
  kKeyAnyDir,
  kKeyActionNeutral,
  kKeyZ, kKeyX, kKeyC, kKeyV, kKeyA, kKeyS, kKeyD, kKeyF,
  kKeyCount  // 19
};

// States of one key: not tested, pressed, released.
enum KeyState { kKeyNotTested = 0, kKeyPressed = 1, kKeyReleased = 2 };

// One step of a player's input.
class cEdKeyCond : public cRecord {
 public:
  std::vector<uint8_t> m_vbKeys;  // KeyState per key, kKeyCount entries (a file may hold others)
  char m_cRelative;               // 1: arrows read relative to the facing
  int16_t m_sPressMin;            // shortest press, 1/60 s
  int16_t m_sPressMax;            // longest press, 1/60 s
  uint8_t m_bEndless;             // 1: no upper limit
  char m_cJudge;                  // 0 all keys, 1 at least one, 2 exactly one

  cEdKeyCond();
  cEdKeyCond(const cEdKeyCond& other);
  cEdKeyCond& operator=(const cEdKeyCond& other) = default;

  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The judge type and each key's state brought into their ranges (the vector keeps its length).
  void Validate();

  bool operator==(const cEdKeyCond& other) const {
    return IsEqualRecord(*this, other) != 0 && m_vbKeys == other.m_vbKeys;
  }
  bool operator!=(const cEdKeyCond& other) const { return !(*this == other); }
};
