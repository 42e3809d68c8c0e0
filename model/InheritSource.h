// Giving a record its palette inheritance in one step: which palette, which entry and which
// groups, after which inheritance is applied at once. The flag set is usually one of the project
// options' default sets.
#pragma once

#include <cstdint>
#include <vector>

class cEdBlock;
class cEdChara;
class cEdItem;

// kind: the palette list the index is tested against (0 blocks, 1 characters, 2 items); source:
// 1 the common palette, 2 the current stage's palette. An index outside that list (negative
// included) clears the record's source, index and every flag; otherwise source and index are
// stored and the flags become a copy of `flags` (at its length). Any other source or kind is
// never out of range.
void SetBlockInheritSource(cEdBlock& record, int kind, int source, int16_t index, std::vector<uint8_t> flags);
void SetCharaInheritSource(cEdChara& record, int kind, int source, int16_t index, std::vector<uint8_t> flags);
void SetItemInheritSource(cEdItem& record, int kind, int source, int16_t index, std::vector<uint8_t> flags);
