// Names that behaviour lists show for the numbers stored in commands and conditions: labels,
// statuses and states, database entries, palette entries and variable names. Every lookup is
// bounded: a number outside its table or list gives an empty name, never a failure.
#pragma once

#include <string>
#include <vector>

#include "model/Command.h"

// Label `index` of an empty-terminated label table; "" outside it.
const char* LabelAt(const char* const* table, int index);

// Generic parameter `index` of a command; 0 when the command holds fewer parameters.
int CommandParam(const cEdCommand& command, int index);

// Status names: owners 0 and 1 (a character) use the character statuses, owner 2 the system's.
const char* CharaStatusName(int index);
const char* SystemStatusName(int index);
// The state table entry of an owner (0 and 1 a character's states, 2 the system's); null when
// the owner or the index is outside the tables.
const cStateEntry* StateEntry(int owner, int index);
// The label of `value` of a state (the label list starts at the state's first value); "".
const char* StateValueLabel(const cStateEntry* state, int value);

// The name of entry `index` of a record list (records with m_strName); "" outside the list.
template <class Record>
const std::string& RecordName(const std::vector<Record>& list, int index) {
  static const std::string empty;
  return IsListIndex(list, index) ? list[static_cast<size_t>(index)].m_strName : empty;
}

// Name of variable `index` of the common (table 0) or the current stage's (table 1) names.
const std::string& VariableName(int table, int index);

// Name of entry `index` of a palette list: palette 0 the common palette, 1 the stage palette
// (any other palette has no entries).
const std::string& PaletteEntryName(int palette, cPaletteSizes::Kind kind, int index);
