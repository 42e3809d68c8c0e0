/*
 * Edits the palette lists in place and keeps the indices that point into them in step. Each
 * operation goes through ForKind, which passes a cKind tag whose static functions lead to the
 * list, pen pattern, copy buffer and default record of that kind, so one generic lambda serves
 * blocks, characters and items. Insertion and deletion shift the copy source, and deletion also
 * the selection, both held in g_StageDocument. PickEntry copies a record by value into the pen, so
 * it has to run again after the list or its inheritance changes; Finish does that after the
 * refresh and the validation.
 */
#include "editor/stage/PaletteEntries.h"

#include <memory>
#include <vector>

#include "editor/framework/VectorOps.h"
#include "editor/stage/StageDocument.h"
#include "model/InheritSource.h"
#include "model/Inheritance.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"

namespace {

// What differs between the three record kinds.
template <class T>
struct cKind;

template <>
struct cKind<cEdBlock> {
  static std::vector<cEdBlock>& List(int palette) {
    return palette == kStagePalette ? g_Stage.m_vPaletteBlock : g_CommonPalette.m_vBlock;
  }
  static std::vector<cEdBlock>& Pattern() { return g_StageDocument.m_vBlockPattern; }
  static std::shared_ptr<cEdBlock>& Buffer() { return g_StageDocument.m_pCopyBlock; }
  static const cEdBlock& Default() { return g_PrjOption.m_DefBlock; }
  // The literal handed on is the record kind, 0 here and 1 and 2 in the other two specialisations;
  // it must agree with the numbers ForKind switches on. The index is narrowed to 16 bits, which a
  // list of at most 1000 entries fits.
  static void SetSource(cEdBlock& r, int source, int index, const std::vector<uint8_t>& flags) {
    SetBlockInheritSource(r, 0, source, static_cast<int16_t>(index), flags);
  }
  static void Refresh() { g_Stage.RefreshBlockInherit(); }
  static void RefreshPlaced() { g_Stage.RefreshPlacedBlockInherit(); }
};

template <>
struct cKind<cEdChara> {
  static std::vector<cEdChara>& List(int palette) {
    return palette == kStagePalette ? g_Stage.m_vPaletteChara : g_CommonPalette.m_vChara;
  }
  static std::vector<cEdChara>& Pattern() { return g_StageDocument.m_vCharaPattern; }
  static std::shared_ptr<cEdChara>& Buffer() { return g_StageDocument.m_pCopyChara; }
  static const cEdChara& Default() { return g_PrjOption.m_DefChara; }
  static void SetSource(cEdChara& r, int source, int index, const std::vector<uint8_t>& flags) {
    SetCharaInheritSource(r, 1, source, static_cast<int16_t>(index), flags);
  }
  static void Refresh() { g_Stage.RefreshCharaInherit(); }
  static void RefreshPlaced() { g_Stage.RefreshPlacedCharaInherit(); }
};

template <>
struct cKind<cEdItem> {
  static std::vector<cEdItem>& List(int palette) {
    return palette == kStagePalette ? g_Stage.m_vPaletteItem : g_CommonPalette.m_vItem;
  }
  static std::vector<cEdItem>& Pattern() { return g_StageDocument.m_vItemPattern; }
  static std::shared_ptr<cEdItem>& Buffer() { return g_StageDocument.m_pCopyItem; }
  static const cEdItem& Default() { return g_PrjOption.m_DefItem; }
  static void SetSource(cEdItem& r, int source, int index, const std::vector<uint8_t>& flags) {
    SetItemInheritSource(r, 2, source, static_cast<int16_t>(index), flags);
  }
  static void Refresh() { g_Stage.RefreshItemInherit(); }
  static void RefreshPlaced() { g_Stage.RefreshPlacedItemInherit(); }
};

// Calls fn(cKind<T>()) for the record kind; nothing for another kind.
template <class Fn>
void ForKind(int recordKind, Fn fn) {
  switch (recordKind) {
    case 0:
      fn(cKind<cEdBlock>());
      break;
    case 1:
      fn(cKind<cEdChara>());
      break;
    case 2:
      fn(cKind<cEdItem>());
      break;
    default:
      break;
  }
}

// The project's default inheritance of a situation for a record.
template <class K, class T>
void SetDefaultSource(K, T& record, int situation, int recordKind, int index) {
  K::SetSource(record, g_PrjOption.DefInheritPalette(situation, recordKind), index,
               g_PrjOption.DefInheritCheck(situation, recordKind));
}

}  // namespace

int cPaletteEntries::EntryCount() const {
  int count = 0;
  ForKind(m_nRecordKind, [&](auto k) { count = static_cast<int>(decltype(k)::List(m_nPaletteKind).size()); });
  return count;
}

void cPaletteEntries::PickEntry() const {
  cStageDocument& doc = g_StageDocument;
  // -1 means that nothing is selected, and the pen keeps its pattern and size. A return inside the
  // lambda below leaves only the lambda, so with an empty list the pattern size still becomes 1 x
  // 1.
  if (doc.m_nSelectEntry == -1) return;
  ForKind(m_nRecordKind, [&](auto k) {
    using K = decltype(k);
    auto& list = K::List(m_nPaletteKind);
    auto& pattern = K::Pattern();
    if (list.empty()) return;
    if (pattern.empty()) pattern.resize(1);
    if (doc.m_nSelectEntry < 0 || doc.m_nSelectEntry >= static_cast<int>(list.size())) {
      doc.m_nSelectEntry = 0;
      pattern[0] = list[0];
      return;
    }
    // The pen gets a copy whose inheritance is then pointed back at the entry it came from:
    // picking entry 12 of the stage palette copies record 12 and sets its source with index 12,
    // under the project's rule for records placed from that palette.
    pattern[0] = list[static_cast<size_t>(doc.m_nSelectEntry)];
    const int situation = m_nPaletteKind == kCommonPalette ? InheritCommonPlaced : InheritStagePlaced;
    SetDefaultSource(k, pattern[0], situation, m_nRecordKind, doc.m_nSelectEntry);
  });
  doc.m_nPatternWidth = 1;
  doc.m_nPatternHeight = 1;
}

void cPaletteEntries::Select(int i) const {
  if (i < 0 || i >= EntryCount()) return;
  g_StageDocument.m_nSelectPalette = m_nPaletteKind;
  g_StageDocument.m_nSelectEntry = i;
  PickEntry();
}

void cPaletteEntries::CopyToBuffer(int i) const {
  ForKind(m_nRecordKind, [&](auto k) {
    using K = decltype(k);
    auto& list = K::List(m_nPaletteKind);
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    using T = typename std::decay_t<decltype(list)>::value_type;
    // The buffer owns a copy of its own, so later changes to the list, even the deletion of entry
    // i, do not touch it.
    K::Buffer() = std::make_shared<T>(list[static_cast<size_t>(i)]);
  });
}

void cPaletteEntries::PasteEntry(int i) const {
  ForKind(m_nRecordKind, [&](auto k) {
    using K = decltype(k);
    auto& list = K::List(m_nPaletteKind);
    const auto& buffer = K::Buffer();
    if (list.empty() || !buffer) return;
    // This is what makes appending work: InsertCopied(999) on a list of 10 first appends a record
    // as entry 10, and the same 999 then clamps to 10 here.
    if (i < 0 || i >= static_cast<int>(list.size())) i = static_cast<int>(list.size()) - 1;
    auto& entry = list[static_cast<size_t>(i)];
    entry = *buffer;
    // A common palette entry inherits from nothing; a stage palette entry may keep the common
    // palette but never itself.
    if (m_nPaletteKind == kCommonPalette || entry.m_cInheritSource == kPaletteStage)
      entry.m_cInheritSource = kPaletteNone;
  });
}

void cPaletteEntries::InsertNewEntry(int i) const {
  ForKind(m_nRecordKind, [&](auto k) {
    using K = decltype(k);
    auto& list = K::List(m_nPaletteKind);
    InsertAt(list, i, K::Default());
    if (m_nPaletteKind == kStagePalette) {
      // The index is worked out again after the insertion, because a record appended with i = 999
      // to 10 entries sits at 10, and the inheritance must be set on that one.
      int at = i;
      if (at < 0 || at >= static_cast<int>(list.size())) at = static_cast<int>(list.size()) - 1;
      SetDefaultSource(k, list[static_cast<size_t>(at)], InheritNewStageEntry, m_nRecordKind, at);
    }
  });
  cStageDocument& doc = g_StageDocument;
  // With the copy source at 5, an insertion at 3 moves it to 6, while an append leaves it alone.
  // The selection index is not shifted, so an insertion at the selected entry leaves the new
  // record selected.
  if (doc.m_bCopyValid && SamePalette(doc.m_nCopyPalette) && doc.m_nCopySource >= i) ++doc.m_nCopySource;
}

void cPaletteEntries::InsertCopied(int i) const {
  InsertNewEntry(i);
  PasteEntry(i);
  cStageDocument& doc = g_StageDocument;
  if (!doc.m_bCopyCut) return;
  // The source index is read only now, since InsertNewEntry may have shifted it: entry 5 cut and
  // inserted at 2 of the same palette has moved to 6, and 6 is what gets deleted. The source
  // object is built for the palette of the cut, which may be the twin of this one.
  const cPaletteEntries source(doc.m_nCopyPalette, m_nRecordKind);
  source.DeleteEntry(doc.m_nCopySource);
  doc.m_bCopyCut = 0;
  doc.m_bCopyValid = 0;
}

void cPaletteEntries::DeleteEntry(int i) const {
  ForKind(m_nRecordKind, [&](auto k) { EraseAt(decltype(k)::List(m_nPaletteKind), i); });
  cStageDocument& doc = g_StageDocument;
  if (doc.m_bCopyValid && SamePalette(doc.m_nCopyPalette)) {
    if (doc.m_nCopySource == i) {
      doc.m_bCopyValid = 0;
      doc.m_bCopyCut = 0;
    } else if (doc.m_nCopySource > i) {
      --doc.m_nCopySource;
    }
  }
  // Entry 0 and "nothing selected" (-1) need no shift. With 7 selected, deleting 4 makes it 6; the
  // record is the same, but the pen is picked again because its inheritance carries the index.
  // Deleting the selected entry itself falls back to entry 0.
  if (doc.m_nSelectEntry >= 1 && SamePalette(doc.m_nSelectPalette)) {
    if (doc.m_nSelectEntry == i) {
      doc.m_nSelectEntry = 0;
      PickEntry();
    } else if (doc.m_nSelectEntry > i) {
      --doc.m_nSelectEntry;
      PickEntry();
    }
  }
}

void cPaletteEntries::SetEntryCount(int count) const {
  cStageDocument& doc = g_StageDocument;
  ForKind(m_nRecordKind, [&](auto k) {
    using K = decltype(k);
    auto& list = K::List(m_nPaletteKind);
    const int old = static_cast<int>(list.size());
    // Entry 0 is not part of the count, so a count of 5 gives 6 entries, 0 to 5.
    list.resize(static_cast<size_t>(count) + 1, K::Default());
    if (m_nPaletteKind == kCommonPalette) {
      // Stage palette entries can inherit from the common palette, so a change of the common list
      // runs the stage's inheritance again.
      K::Refresh();
      doc.m_bCommonPaletteModified = 1;
    } else {
      // Only added entries get the default inheritance: growing from 3 entries to count 5 covers
      // 3, 4 and 5, and a shrinking list skips the loop.
      for (int i = old; i <= count; ++i)
        SetDefaultSource(k, list[static_cast<size_t>(i)], InheritNewStageEntry, m_nRecordKind, i);
      K::RefreshPlaced();
      doc.m_bStageModified = 1;
    }
  });
  // The old selection may lie past the new end, so it is reset first; the pen is picked last so
  // that it copies validated records.
  doc.ResetSelection();
  g_Stage.ValidateAll(1);
  g_CommonPalette.ValidateAll(1);
  PickEntry();
}

void cPaletteEntries::Finish(bool pick) const {
  ForKind(m_nRecordKind, [](auto k) { decltype(k)::Refresh(); });
  g_Stage.ValidateAll(1);
  g_CommonPalette.ValidateAll(1);
  if (pick) PickEntry();
}
