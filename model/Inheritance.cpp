/*
 * Holds the table through which records find the palette lists their parents live in, and answers
 * size and range questions from it. SetPaletteLists stores an owner's pointers; the typed lookups
 * and the size functions read them back through GetPaletteLists at each call, so a new
 * registration takes effect at the next lookup. The vectors are not owned here: each must outlive
 * its registration.
 */
#include "model/Inheritance.h"

#include "model/Block.h"
#include "model/Chara.h"
#include "model/Item.h"

const char* const g_InheritSourcePlacedLabels[] = {"継承しない", "コモンパレット", "ステージパレット", ""};
const char* const g_InheritSourceStageEntryLabels[] = {"継承しない", "コモンパレット", ""};
const char* const g_InheritSourceNoneLabels[] = {"継承しない", ""};
const char* const g_InheritSourceStageOnlyLabels[] = {"継承しない", "ステージパレット", ""};

namespace {

// Registered lists: [0] the common palette, [1] the stage palette. Plain pointers, so the table
// is ready before any owner's constructor registers.
cPaletteLists s_Palettes[2];
const cPaletteLists kNoLists;

// The null for any other source is what makes SetPaletteLists ignore it and GetPaletteLists fall
// back to kNoLists.
cPaletteLists* Slot(int source) {
  if (source == kPaletteCommon) return &s_Palettes[0];
  if (source == kPaletteStage) return &s_Palettes[1];
  return nullptr;
}

template <class T>
size_t SizeOf(const std::vector<T>* list) {
  return list ? list->size() : 0;
}

}  // namespace

void SetPaletteLists(int source, const cPaletteLists& lists) {
  if (cPaletteLists* slot = Slot(source)) *slot = lists;
}

const cPaletteLists& GetPaletteLists(int source) {
  const cPaletteLists* slot = Slot(source);
  return slot ? *slot : kNoLists;
}

// m_Previous is a copy taken before the body overwrites the slot. Nested scopes on one palette
// must end in reverse order, or an outer list comes back too early.
cScopedPaletteLists::cScopedPaletteLists(int source, const cPaletteLists& lists)
    : m_nSource(source), m_Previous(GetPaletteLists(source)) {
  SetPaletteLists(source, lists);
}

cScopedPaletteLists::~cScopedPaletteLists() { SetPaletteLists(m_nSource, m_Previous); }

template <>
std::vector<cEdBlock>* PaletteList<cEdBlock>(int source) {
  return GetPaletteLists(source).blocks;
}

template <>
std::vector<cEdChara>* PaletteList<cEdChara>(int source) {
  return GetPaletteLists(source).charas;
}

template <>
std::vector<cEdItem>* PaletteList<cEdItem>(int source) {
  return GetPaletteLists(source).items;
}

int PaletteListSize(int source, cPaletteSizes::Kind kind) {
  const cPaletteLists& lists = GetPaletteLists(source);
  switch (kind) {
    case cPaletteSizes::kBlocks: return static_cast<int>(SizeOf(lists.blocks));
    case cPaletteSizes::kCharas: return static_cast<int>(SizeOf(lists.charas));
    case cPaletteSizes::kItems: return static_cast<int>(SizeOf(lists.items));
  }
  return 0;
}

cPaletteSizes CurrentPaletteSizes() {
  cPaletteSizes sizes;
  for (auto kind : {cPaletteSizes::kBlocks, cPaletteSizes::kCharas, cPaletteSizes::kItems}) {
    sizes.common[kind] = PaletteListSize(kPaletteCommon, kind);
    sizes.stage[kind] = PaletteListSize(kPaletteStage, kind);
  }
  return sizes;
}

bool IsPaletteRefOutside(const cPaletteSizes& palettes, int source, cPaletteSizes::Kind kind, int index) {
  if (source != kPaletteCommon && source != kPaletteStage) return false;
  // Palettes are counted from 0 here: source 2, the stage, asks about palette 1.
  return !palettes.Holds(source - 1, kind, index);
}
