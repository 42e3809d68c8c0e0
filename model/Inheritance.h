// Palette inheritance: a block, character or item may take groups of its fields from a parent
// entry of the common palette or of the current stage's palette. Each record names the palette
// (its source), the entry (its index; 0 = no parent) and the groups it inherits (one flag per
// group in m_bbInherit); applying inheritance copies each flagged group from the parent as the
// parent stands.
//
// The palettes themselves belong to their owners (the project's common palette, the current
// stage). Their owners register their lists here; the records reach their parents only through
// these registrations, and a palette that nobody registered counts as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/Record.h"
#include "model/Command.h"
#include "model/FieldRange.h"
#include "model/LabelTable.h"

class cEdBlock;
class cEdChara;
class cEdItem;

// Where a record's parent is; also the codes of a block's acquired-item palette.
enum PaletteSource { kPaletteNone = 0, kPaletteCommon = 1, kPaletteStage = 2 };

// Labels of the source for each role of a record (value = position), ended by an empty string.
extern const char* const g_InheritSourcePlacedLabels[];      // placed stage cell: none, common, stage
extern const char* const g_InheritSourceStageEntryLabels[];  // stage palette entry: none, common
extern const char* const g_InheritSourceNoneLabels[];        // common palette entry, default record
extern const char* const g_InheritSourceStageOnlyLabels[];   // project options: none, stage

// The three lists of one palette. A null list counts as empty.
struct cPaletteLists {
  std::vector<cEdBlock>* blocks = nullptr;
  std::vector<cEdChara>* charas = nullptr;
  std::vector<cEdItem>* items = nullptr;
};

// Registers the lists of palette `source` (kPaletteCommon or kPaletteStage; others are ignored).
void SetPaletteLists(int source, const cPaletteLists& lists);
// The registered lists of a palette; an empty set for a source other than 1 and 2.
const cPaletteLists& GetPaletteLists(int source);

// Puts other lists in place of a palette's for the life of the object, then restores the
// previous ones (a palette read into an object other than the registered one; tests).
class cScopedPaletteLists {
 public:
  cScopedPaletteLists(int source, const cPaletteLists& lists);
  ~cScopedPaletteLists();
  cScopedPaletteLists(const cScopedPaletteLists&) = delete;
  cScopedPaletteLists& operator=(const cScopedPaletteLists&) = delete;

 private:
  int m_nSource;
  cPaletteLists m_Previous;
};

// The list of records of type T of palette `source`; null when there is none.
template <class T>
std::vector<T>* PaletteList(int source);
template <>
std::vector<cEdBlock>* PaletteList<cEdBlock>(int source);
template <>
std::vector<cEdChara>* PaletteList<cEdChara>(int source);
template <>
std::vector<cEdItem>* PaletteList<cEdItem>(int source);

// Number of entries of palette `source`'s list of a record kind (0 for no such palette).
int PaletteListSize(int source, cPaletteSizes::Kind kind);
// Entry counts of the registered palettes, for the palette-reference checks.
cPaletteSizes CurrentPaletteSizes();

// True when `source` names a palette (1 or 2) whose list of `kind` has no entry `index` (taken
// unsigned, so a negative index is past the end). Any other source is never out of range.
bool IsPaletteRefOutside(const cPaletteSizes& palettes, int source, cPaletteSizes::Kind kind, int index);

// The parent-link check of a record's validation: a link past the end of its palette list is
// dropped (source and index 0), and so is a source that names no palette (the inheritance took
// it as none).
template <class T>
void CheckParentLink(T& record, cPaletteSizes::Kind kind) {
  if (KeepInRangeOr(record.m_cInheritSource, kPaletteNone, kPaletteStage, static_cast<char>(kPaletteNone),
                    "inheritance source") ||
      IsPaletteRefOutside(CurrentPaletteSizes(), record.m_cInheritSource, kind, record.m_sInheritIndex)) {
    record.m_cInheritSource = kPaletteNone;
    record.m_sInheritIndex = 0;
  }
}

// The start of a block's or an item's own data after its registered fields: the cell position,
// the inheritance flags and the appearance conditions (a character holds its item between the
// position and the flags, so it reads and writes its own).
template <class T>
void ReadPlacedHead(FILE* f, T& record) {
  record.cRecord::Read(f);
  ReadRaw(f, &record.m_sX, sizeof record.m_sX);
  ReadRaw(f, &record.m_sY, sizeof record.m_sY);
  ReadVector(f, record.m_bbInherit);
  ReadRecords(f, record.m_vCond);
}

template <class T>
void WritePlacedHead(FILE* f, T& record) {
  record.cRecord::Write(f);
  WriteRaw(f, &record.m_sX, sizeof record.m_sX);
  WriteRaw(f, &record.m_sY, sizeof record.m_sY);
  WriteVector(f, record.m_bbInherit);
  WriteRecords(f, record.m_vCond);
}

// Applies inheritance with a class's copier table (one copier per group): no parent (index 0 or
// source 0) copies nothing; a link past the end of its list loses its source (the index stays);
// otherwise every flagged group is copied from the parent. Flags past the table are ignored.
template <class T, size_t N>
void ApplyInheritanceWith(T& child, void (*const (&copiers)[N])(T&, const T&)) {
  if (child.m_sInheritIndex == 0 || child.m_cInheritSource == kPaletteNone) return;
  if (child.m_cInheritSource != kPaletteCommon && child.m_cInheritSource != kPaletteStage) return;
  std::vector<T>* list = PaletteList<T>(child.m_cInheritSource);
  if (!list || !IsListIndex(*list, child.m_sInheritIndex)) {
    child.m_cInheritSource = kPaletteNone;
    return;
  }
  const T& parent = CheckedAt(*list, child.m_sInheritIndex);
  const size_t groups = child.m_bbInherit.size() < N ? child.m_bbInherit.size() : N;
  for (size_t i = 0; i < groups; ++i)
    if (CheckedAt(child.m_bbInherit, static_cast<int>(i)) != 0) copiers[i](child, parent);
}
