/*
 * Resolves numbers stored in commands and conditions to display text by checking the index first
 * and then reading a static table, a global name list or a palette. The string lookups return
 * references, either to the record's own name or to a shared empty string, so a result is valid
 * only as long as the list behind it stays unchanged.
 */
#include "editor/behaviour/ListNames.h"

#include "editor/model/VarNames.h"
#include "model/Inheritance.h"
#include "model/Stage.h"

namespace {
const std::string kNoName;

template <class T>
const std::string& PaletteName(int palette, int index) {
  // Any other number must stop here, because the choice below would take it for the stage palette.
  if (palette != 0 && palette != 1) return kNoName;
  const std::vector<T>* list = PaletteList<T>(palette == 0 ? kPaletteCommon : kPaletteStage);
  return list ? RecordName(*list, index) : kNoName;
}
}  // namespace

const char* LabelAt(const char* const* table, int index) {
  if (index < 0) return "";
  // The table carries no length, so it is walked up to its empty terminator: index 5 of a
  // three-label table ends there and gives "".
  for (int i = 0; table[i][0] != '\0'; ++i)
    if (i == index) return table[i];
  return "";
}

int CommandParam(const cEdCommand& command, int index) {
  return IsListIndex(command.m_vnParam, index) ? command.m_vnParam[static_cast<size_t>(index)] : 0;
}

const char* CharaStatusName(int index) {
  return index >= 0 && index < kCharaStatusCount ? g_CharaStatusTable[index].name : "";
}

const char* SystemStatusName(int index) {
  return index >= 0 && index < kSystemStatusCount ? g_SystemStatusTable[index].name : "";
}

const cStateEntry* StateEntry(int owner, int index) {
  if (owner == 0 || owner == 1) return index >= 0 && index < kStateCount ? &g_StateTable[index] : nullptr;
  if (owner == 2) return index >= 0 && index < kScrollStateCount ? &g_ScrollStateTable[index] : nullptr;
  return nullptr;
}

const char* StateValueLabel(const cStateEntry* state, int value) {
  // With a labelOffset of 1, value 1 shows label 0 and value 0 has no label.
  if (!state || value < state->labelOffset) return "";
  return LabelAt(state->labels, value - state->labelOffset);
}

const std::string& VariableName(int table, int index) {
  if (table == 0) return RecordName(g_VarNames, index);
  if (table == 1) return RecordName(g_Stage.m_vVarName, index);
  return kNoName;
}

const std::string& PaletteEntryName(int palette, cPaletteSizes::Kind kind, int index) {
  switch (kind) {
    case cPaletteSizes::kBlocks: return PaletteName<cEdBlock>(palette, index);
    case cPaletteSizes::kCharas: return PaletteName<cEdChara>(palette, index);
    case cPaletteSizes::kItems: return PaletteName<cEdItem>(palette, index);
  }
  return kNoName;
}
