/*
 * Loads, corrects and saves the tests of conditions and key steps, bringing older files to the
 * present numbering as they are read. A condition passes through its registered fields, the
 * version upgrades, the kind check, Validate and last the variable checks; each stage relies on
 * codes settled by the one before. Saving validates first, so the codes in use are in range when
 * written. The label lists also serve as limits, since Validate takes many of its upper bounds
 * from their lengths.
 */
#include "model/Condition.h"

#include "model/CommandVocabulary.h"
#include "model/FieldRange.h"

const char* const g_CondKindNames[kCondKindCount + 1] = {
    "", "コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件", "ステータス条件2", "ステータス条件3",
    "距離条件", ""};
// A label's position is the code in m_cCompare, and the label count sets the limit in Validate:
// adding a label here also widens what is accepted.
const char* const g_CompareLabels[] = {"である", "でない", "以上", "以下", "より上", "より下", ""};
const char* const g_SituationCompareLabels[] = {"なら", "でないなら", ""};
const char* const g_DistanceCompareLabels[] = {"以内", "外", ""};
const char* const g_SituationLabels[] = {"左向き", "右向き", "ブロックに乗っている(ブロックキャラも含む)", "画面内にいる", ""};
const char* const g_DistanceShapeLabels[] = {"横", "前", "後", "縦", "前Y", "後Y", "円", ""};
const char* const g_DistanceSubjectLabels[] = {"主人公", "ターゲット", ""};
const char* const g_SubjectLabels2[] = {"自分", "ターゲット", ""};
const char* const g_SubjectLabels3[] = {"自分", "ターゲット", "システム", ""};
const char* const g_HeroSubjectLabels2[] = {"主人公", "ターゲット", ""};
const char* const g_HeroSubjectLabels3[] = {"主人公", "ターゲット", "システム", ""};
const char* const g_OperandTypeLabels[] = {"ステータス", "変数", ""};
// Read and Validate test positions 2 (status) and 3 (variable) as plain numbers, so this order
// can't change without changing them.
const char* const g_OperandSourceLabels[] = {"定数", "乱数", "ステータス", "変数", ""};
const char* const g_VarScopeLabels[] = {"コモン変数", "ステージ変数", ""};
const char* const g_CharaVarLabels[] = {"1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4",
                                        "5 キャラ変数-5", "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8", ""};
const char* const g_CondJudgeLabels[] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};
const char* const g_KeyJudgeLabels[] = {"全てのキーが真なら成立", "1つ以上のキーが真なら成立", "1つだけキーが真なら成立",
                                        ""};
const char* const g_KeyStateLabels[] = {"--", "押", "離", ""};
// Follows the order of KeyCondKey, the positions in the key-state vector.
const char* const g_KeyNames[] = {"方向キーニュートラル",
                                  "←",
                                  "→",
                                  "↑",
                                  "↓",
                                  "←↑",
                                  "←↓",
                                  "→↑",
                                  "→↓",
                                  "方向キーのいずれか",
                                  "アクションキーニュートラル",
                                  "Z",
                                  "X",
                                  "C",
                                  "V",
                                  "A",
                                  "S",
                                  "D",
                                  "F",
                                  ""};

// ---------------------------------------------------------------------------------------------
// cEdCond

namespace {
// Files older than 110 hold two 16-bit values in place of the subject and the index; they are
// read into this scratch value and used by nobody.
int16_t s_sOldCondScratch;
}  // namespace

cEdCond::cEdCond() {
  RegisterFields(kRecordVersion);
  Clear();
}

// Runs the default constructor first, so the field list holds the addresses of this object's own
// members before the values are assigned.
cEdCond::cEdCond(const cEdCond& other) : cEdCond() { *this = other; }

// The order of registration is the order of the fields in the file, so a field may not be moved.
// The list is emptied first, letting a call for another version rebuild it instead of appending to
// it.
void cEdCond::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cKind);
  RegInt(&m_nValue);
  if (version >= 110) {
    RegInt(&m_nRandMin);
    RegInt(&m_nRandMax);
    RegChar(&m_cSubject);
    RegChar(&m_cIndex);
    RegChar(&m_cOperandType);
    RegChar(&m_cVarScope);
    RegShort(&m_sNumber);
    RegChar(&m_cSource);
    RegChar(&m_cRightSubject);
    RegChar(&m_cRightIndex);
    RegChar(&m_cRightScope);
    RegShort(&m_sRightNumber);
  } else {
    // Registered twice so that both old values are consumed and m_cCompare is read from its proper
    // place.
    RegShort(&s_sOldCondScratch);
    RegShort(&s_sOldCondScratch);
  }
  RegChar(&m_cCompare);
  if (version >= 43) RegByte(&m_bPercent);
  RegChar(&m_cDistShape);
}

void cEdCond::Read(FILE* f) {
  cRecord::Read(f);
  // The upgrades go by this global, which must already hold the version of the file being read.
  const int v = g_nFileVersion;
  if (v < kRecordVersion) {
    // Files below 160 number the distance condition 5, which becomes 7. This comes first because
    // the steps below compare with the present kind numbers.
    if (v < 160 && m_cKind >= 5) m_cKind = static_cast<char>(m_cKind + 2);
    // "On a block" was stored with the opposite sense: the holds / does not hold bit flips.
    if (v <= 160 && m_cKind == kCondSituation && m_cIndex == 2) m_cCompare = static_cast<char>(m_cCompare ^ 1);
    // The character status table gained an entry at 10 (version 168) and at 5 (version 203).
    auto shiftStatus = [this](int threshold) {
      // The two sides are shifted independently, each only when it names a character status.
      // Subject 2 is left out because the system statuses have a table of their own.
      if (m_cKind != kCondStatus) return;
      if (m_cOperandType == 0 && m_cSubject != 2 && m_cIndex >= threshold) ++m_cIndex;
      if (m_cSource == 2 && m_cRightSubject != 2 && m_cRightIndex >= threshold) ++m_cRightIndex;
    };
    // The lower version's shift must run first. In a version 150 file, index 9 stays 9 at
    // threshold 10 and then becomes 10 at threshold 5; in the reverse order it would end up as 11.
    if (v < 168) shiftStatus(10);
    if (v < 203) shiftStatus(5);
    if (v < 210 && m_cKind == kCondState && m_cSubject != 2 && m_cIndex >= 6) ++m_cIndex;
    // Files up to 656 get the hero as the subject of a distance, whatever the byte held.
    if (v <= 656 && m_cKind == kCondDistance) m_cSubject = 0;
  }
  // Checked after the renumbering, so a kind 6 from a file below 160, now 8, is refused here.
  if (!CheckDataFileRange(f, "condition kind", m_cKind, kCondNone, kCondKindCount - 1)) return;
  // Must precede the variable checks, which choose what to check by operand type, source and
  // scope. A scope of 5, for example, would make CheckVariableNumber return true without looking
  // at the number.
  Validate();
  // The variables it names, as the codes brought into range read them.
  switch (m_cKind) {
    case kCondCommonVar: CheckVariableNumber(f, 0, m_sNumber); break;
    case kCondStageVar: CheckVariableNumber(f, 1, m_sNumber); break;
    case kCondCharaVar: CheckDataFileRange(f, "character variable", m_sNumber, 0, kMaxCharaVarIndex); break;
    // Either side may name a variable directly, or a character variable through status 0, the
    // first row of the character table. Other statuses use no number, so theirs goes unchecked.
    case kCondStatus:
      if (m_cOperandType == 1)
        CheckVariableNumber(f, m_cVarScope, m_sNumber);
      else if (m_cSubject != 2 && m_cIndex == 0)
        CheckDataFileRange(f, "character variable", m_sNumber, 0, kMaxCharaVarIndex);
      // The right side has its own codes: a variable is 3 and a status 2, against 1 and 0 on the
      // left. A constant or random operand names no variable.
      if (m_cSource == 3)
        CheckVariableNumber(f, m_cRightScope, m_sRightNumber);
      else if (m_cSource == 2 && m_cRightSubject != 2 && m_cRightIndex == 0)
        CheckDataFileRange(f, "character variable", m_sRightNumber, 0, kMaxCharaVarIndex);
      break;
    default: break;
  }
}

namespace {

// A status index of the subject's table: the system's (subject 2) or a character's.
void KeepStatusIndex(char& index, char subject, const char* field) {
  // The limit is 4 for the system and 14 for a character, so the subject must be in range before
  // this is called.
  KeepInRange(index, 0, (subject == 2 ? kSystemStatusCount : kCharaStatusCount) - 1, field);
}

}  // namespace

// Corrects in place instead of refusing, and touches just the codes the current kind uses;
// leftovers from another kind stay as they are.
void cEdCond::Validate() {
  switch (m_cKind) {
    case kCondCommonVar:
    case kCondStageVar:
    case kCondCharaVar:
      KeepInRange(m_cCompare, 0, CountLabels(g_CompareLabels) - 1, "condition comparison");
      break;
    case kCondStatus:
      KeepInRange(m_cCompare, 0, CountLabels(g_CompareLabels) - 1, "condition comparison");
      KeepInRange(m_cOperandType, 0, 1, "condition operand type");
      // The operand type decides which fields have a meaning, so it is brought into range before
      // this branch.
      if (m_cOperandType == 1) {
        KeepInRange(m_cVarScope, 0, 1, "condition variable scope");
      } else {
        KeepInRange(m_cSubject, 0, 2, "condition subject");
        KeepStatusIndex(m_cIndex, m_cSubject, "condition status");
      }
      KeepInRange(m_cSource, 0, CountLabels(g_OperandSourceLabels) - 1, "condition source");
      if (m_cSource == 2) {
        KeepInRange(m_cRightSubject, 0, 2, "condition right subject");
        KeepStatusIndex(m_cRightIndex, m_cRightSubject, "condition right status");
      } else if (m_cSource == 3) {
        KeepInRange(m_cRightScope, 0, 1, "condition right variable scope");
      }
      break;
    case kCondState:
      // The value is only compared with the state's (=, ≠, ≥, ≤, >, <): kept as it is.
      KeepInRange(m_cCompare, 0, CountLabels(g_CompareLabels) - 1, "condition comparison");
      KeepInRange(m_cSubject, 0, 2, "condition subject");
      // The subject is settled first because it picks the table: the limit is 1 for the scroll
      // states and 6 for the others.
      KeepInRange(m_cIndex, 0, (m_cSubject == 2 ? kScrollStateCount : kStateCount) - 1, "condition state");
      break;
    case kCondSituation:
      KeepInRange(m_cCompare, 0, CountLabels(g_SituationCompareLabels) - 1, "condition comparison");
      KeepInRange(m_cSubject, 0, 2, "condition subject");
      KeepInRange(m_cIndex, 0, CountLabels(g_SituationLabels) - 1, "condition situation");
      break;
    case kCondDistance:
      KeepInRange(m_cCompare, 0, CountLabels(g_DistanceCompareLabels) - 1, "condition comparison");
      KeepInRange(m_cSubject, 0, CountLabels(g_DistanceSubjectLabels) - 1, "condition subject");
      KeepInRange(m_cDistShape, 0, CountLabels(g_DistanceShapeLabels) - 1, "condition distance shape");
      break;
    default:
      break;
  }
}

// The two scopes differ at the top: number 256 passes as a common variable but is refused as a
// stage variable.
bool CheckVariableNumber(FILE* f, int scope, int number) {
  if (scope == 0) return CheckDataFileRange(f, "common variable", number, 0, kMaxCommonVarNumber);
  if (scope == 1) return CheckDataFileRange(f, "stage variable", number, 0, kMaxStageVarNumber);
  return true;
}

// Validates the object itself and not a copy, so saving can change the condition in memory.
void cEdCond::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
}

// ---------------------------------------------------------------------------------------------
// cEdKeyCond

cEdKeyCond::cEdKeyCond() {
  RegisterFields(kRecordVersion);
  Clear();
  // The keys are outside the registered fields, so they get their length and starting state here.
  m_vbKeys.assign(kKeyCount, kKeyNotTested);
}

cEdKeyCond::cEdKeyCond(const cEdKeyCond& other) : cEdKeyCond() { *this = other; }

// The layout is the same for each version. The key vector isn't registered, which is why Read,
// Write and the comparison each handle it separately.
void cEdKeyCond::RegisterFields(int version) {
  ClearFieldList();
  RegChar(&m_cRelative);
  RegShort(&m_sPressMin);
  RegShort(&m_sPressMax);
  RegByte(&m_bEndless);
  RegChar(&m_cJudge);
}

void cEdKeyCond::Read(FILE* f) {
  cRecord::Read(f);
  // The keys follow the fixed fields, as Write lays them out. Their number comes from the file, so
  // check the size before indexing by KeyCondKey.
  ReadVector(f, m_vbKeys);
  Validate();
}

void cEdKeyCond::Validate() {
  KeepInRange(m_cJudge, 0, CountLabels(g_KeyJudgeLabels) - 1, "key condition judge type");
  // Walks the keys actually present, so a short or empty vector is fine and none are added.
  for (uint8_t& state : m_vbKeys) KeepInRange(state, kKeyNotTested, kKeyReleased, "key state");
}

void cEdKeyCond::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
  WriteVector(f, m_vbKeys);
}
