/*
 * Turns a stored condition into the one line of text a condition list shows. FormatCondLine starts
 * with the kind's name, has the subject names built for the open data window, then appends the
 * parts that kind uses. Status conditions are the longest and are put together from a left side, a
 * right side, an optional percent sign and the comparison. Stored codes that fit no case add
 * nothing, so a damaged condition still gives a shorter line.
 */
#include "editor/behaviour/CondLine.h"

#include "editor/behaviour/CondHost.h"
#include "editor/behaviour/ListNames.h"
#include "foundation/DigitText.h"
#include "foundation/Text.h"
#include "model/CommandVocabulary.h"

// A label's position is the subject code stored in a condition, so the tables must keep their
// order: 0 and 1 are the two characters and 2, present only with `withSystem`, is the system.
void BuildSubjectLabels(std::vector<std::string>& labels, int withSystem) {
  labels.clear();
  const cCondHost host = CurrentCondHost();
  const char* const* table = nullptr;
  switch (host.nKind) {
    case kCondHostBlock:
      table = withSystem ? g_HeroSubjectLabels3 : g_HeroSubjectLabels2;
      break;
    case kCondHostChara:
      table = withSystem ? g_SubjectLabels3 : g_SubjectLabels2;
      break;
    case kCondHostItem:
      if (host.bItemFlowPanel)
        table = withSystem ? g_SubjectLabels3 : g_SubjectLabels2;
      else
        table = withSystem ? g_HeroSubjectLabels3 : g_HeroSubjectLabels2;
      break;
    default:
      // Leaves before the loop below, which would otherwise read through a null table.
      return;
  }
  // The tables carry no length; an empty string marks their end.
  for (int i = 0; table[i][0] != '\0'; ++i) labels.emplace_back(table[i]);
}

namespace {

// The pointer refers into `names` and holds only while that list is unchanged. With no data window
// open the list is empty and every subject shows as a blank name.
const char* NameAt(const std::vector<std::string>& names, int index) {
  return IsListIndex(names, index) ? names[static_cast<size_t>(index)].c_str() : "";
}

// " 「007 name」" style number and name of a variable of table 0 (common) or 1 (stage).
void AppendVariable(std::string& out, const char* format, int table, int number) {
  std::string digits;
  FormatZeroPadded(digits, number, 3);
  AppendFormat(out, format, digits.c_str(), VariableName(table, number).c_str());
}

// Operand type 1 is a common or stage variable, type 0 a status value. For subjects 0 and 1, index
// 0 means a character variable chosen by m_sNumber, and other indexes name a status; subject 2 has
// system statuses only.
void AppendStatusLeft(std::string& out, const cEdCond& c, const std::vector<std::string>& subjects) {
  if (c.m_cOperandType == 1) {
    if (c.m_cVarScope == 0 || c.m_cVarScope == 1) AppendVariable(out, " 「%s %s」が", c.m_cVarScope, c.m_sNumber);
    return;
  }
  if (c.m_cOperandType != 0) return;
  if (c.m_cSubject == 0 || c.m_cSubject == 1) {
    // Character variables are numbered from 1 and their labels from 0, so number 3 reads label 2.
    if (c.m_cIndex == 0)
      AppendFormat(out, " %s の 「%s」 が", NameAt(subjects, c.m_cSubject), LabelAt(g_CharaVarLabels, c.m_sNumber - 1));
    else
      AppendFormat(out, " %s の %s が", NameAt(subjects, c.m_cSubject), CharaStatusName(c.m_cIndex));
  } else if (c.m_cSubject == 2) {
    AppendFormat(out, " %s が", SystemStatusName(c.m_cIndex));
  }
}

// The source picks the form: 0 a constant such as " 50", 1 a random range such as " 10～20", 2 a
// status value, 3 a common or stage variable. Source 2 follows the left side's rules with the
// m_cRight fields.
void AppendStatusRight(std::string& out, const cEdCond& c, const std::vector<std::string>& subjects) {
  switch (c.m_cSource) {
    case 0:
      AppendFormat(out, " %d", static_cast<int>(c.m_nValue));
      break;
    case 1:
      AppendFormat(out, " %d～%d", static_cast<int>(c.m_nRandMin), static_cast<int>(c.m_nRandMax));
      break;
    case 2:
      if (c.m_cRightSubject == 0 || c.m_cRightSubject == 1) {
        if (c.m_cRightIndex == 0)
          AppendFormat(out, " %s の 「%s」", NameAt(subjects, c.m_cRightSubject),
                       LabelAt(g_CharaVarLabels, c.m_sRightNumber - 1));
        else
          AppendFormat(out, " %s の %s", NameAt(subjects, c.m_cRightSubject), CharaStatusName(c.m_cRightIndex));
      } else if (c.m_cRightSubject == 2) {
        AppendFormat(out, " %s", SystemStatusName(c.m_cRightIndex));
      }
      break;
    case 3:
      if (c.m_cRightScope == 0 || c.m_cRightScope == 1)
        AppendVariable(out, " 「%s %s」", c.m_cRightScope, c.m_sRightNumber);
      break;
    default:
      break;
  }
}

}  // namespace

void FormatCondLine(std::string& text, int, cEdCond* cond) {
  text.clear();
  if (!cond) return;
  const cEdCond& c = *cond;
  // This test must come before the name lookup below, which indexes g_CondKindNames directly with
  // the stored kind.
  if (c.m_cKind <= kCondNone || c.m_cKind >= kCondKindCount) return;
  text = g_CondKindNames[static_cast<int>(c.m_cKind)];
  std::vector<std::string> subjects;
  // Asks for the system label too, because a stored subject may be 2.
  BuildSubjectLabels(subjects, 1);
  switch (c.m_cKind) {
    case kCondCommonVar:
    case kCondStageVar:
      AppendVariable(text, " ： 「%s %s」", c.m_cKind == kCondCommonVar ? 0 : 1, c.m_sNumber);
      AppendFormat(text, " が %d %s", static_cast<int>(c.m_nValue), LabelAt(g_CompareLabels, c.m_cCompare));
      break;
    case kCondCharaVar:
      AppendFormat(text, " ： キャラ変数 「%s」が %d %s", LabelAt(g_CharaVarLabels, c.m_sNumber - 1),
                   static_cast<int>(c.m_nValue), LabelAt(g_CompareLabels, c.m_cCompare));
      break;
    case kCondStatus:
      text += " ：";
      AppendStatusLeft(text, c, subjects);
      AppendStatusRight(text, c, subjects);
      // The sign follows the whole right side whatever its source: 50 becomes " 50%", a range "
      // 10～20%".
      if (c.m_bPercent) text += "%";
      AppendFormat(text, " %s", LabelAt(g_CompareLabels, c.m_cCompare));
      break;
    case kCondState: {
      text += " ：";
      // The value label: the size state's values start at 1, its first label names value 1.
      const cStateEntry* state = StateEntry(c.m_cSubject, c.m_cIndex);
      const char* value = StateValueLabel(state, c.m_sNumber);
      // A state that is not found shows as an empty name. Subject 2 prints no owner, as the state
      // itself belongs to the system.
      if (c.m_cSubject == 0 || c.m_cSubject == 1)
        AppendFormat(text, " %s の %s が %s", NameAt(subjects, c.m_cSubject), state ? state->name : "", value);
      else if (c.m_cSubject == 2)
        AppendFormat(text, " %s が %s", state ? state->name : "", value);
      AppendFormat(text, " %s", LabelAt(g_CompareLabels, c.m_cCompare));
      break;
    }
    case kCondSituation:
      AppendFormat(text, " ： %s が %s", NameAt(subjects, c.m_cSubject), LabelAt(g_SituationLabels, c.m_cIndex));
      AppendFormat(text, " %s", LabelAt(g_SituationCompareLabels, c.m_cCompare));
      break;
    // Distance has its own subject table, so its names do not change with the open data window.
    case kCondDistance:
      AppendFormat(text, " ： %s が %s %d %s", LabelAt(g_DistanceSubjectLabels, c.m_cSubject),
                   LabelAt(g_DistanceShapeLabels, c.m_cDistShape), static_cast<int>(c.m_nValue),
                   LabelAt(g_DistanceCompareLabels, c.m_cCompare));
      break;
    default:
      break;
  }
}
