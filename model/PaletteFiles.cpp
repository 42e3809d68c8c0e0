/*
 * Loads and saves the block, character and item palettes: the common palette as a record of its
 * own, and a stage's three lists by themselves. Both readers fill local lists and swap them in
 * only after the file has passed its final check. The common palette is then normalised: entry 0
 * and the inherit flags are reset, short lists are padded, and the entries are validated while the
 * palette is registered. Its writer validates first, whereas a stage's lists are written as they
 * stand. Readers and writers must keep the same order: blocks, characters, items.
 */
#include "model/PaletteFiles.h"

#include "model/BuildFlavour.h"
#include "model/FieldRange.h"
#include "model/PrjOption.h"
#include "model/Stage.h"

const char* const kCommonPaletteFile = "data\\CommonPalette.cpltq";
const char* const kStagePaletteFolder = "data\\pltq\\";
const char* const kStagePaletteExtension = "pltq";

namespace {

// A short list grows to two entries; in the editor entry 1 is the project's default record.
template <class T>
void PadList(std::vector<T>& list, const T& projectDefault) {
  // An empty list gains both entries here; a list of one keeps its entry 0 and gains entry 1.
  if (list.size() >= 2) return;
  list.resize(2);
  if constexpr (!kGameBuild) list[1] = projectDefault;
}

template <class T>
void ResetEntryZeroAndFlags(std::vector<T>& list) {
  if (!list.empty()) list.front().SetDefault();
  // The flags are zeroed at their present length, so {1, 0, 1} becomes {0, 0, 0} and not an empty
  // set.
  for (auto& record : list) record.m_bbInherit.assign(record.m_bbInherit.size(), 0);
}

}  // namespace

cEdCommonPalette::cEdCommonPalette() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

// Delegating runs RegisterFields on the new object before the other palette's lists replace the
// default ones.
cEdCommonPalette::cEdCommonPalette(const cEdCommonPalette& other) : cEdCommonPalette() { *this = other; }

cPaletteLists cEdCommonPalette::PaletteLists() { return cPaletteLists{&m_vBlock, &m_vChara, &m_vItem}; }

void cEdCommonPalette::SetDefault() {
  Clear();
  ReinitVector(m_vBlock, 1);
  ReinitVector(m_vChara, 1);
  ReinitVector(m_vItem, 1);
}

void cEdCommonPalette::RegisterFields(int) { ClearFieldList(); }

void cEdCommonPalette::Read(FILE* f) {
  // The lists are read aside (registered as the common palette while they are read) and replace
  // the palette's only when the whole file was read, with nothing after it: a damaged file leaves
  // it as it was.
  std::vector<cEdBlock> blocks;
  std::vector<cEdChara> charas;
  std::vector<cEdItem> items;
  const cRangeTally records;
  {
    cScopedPaletteLists scope(kPaletteCommon, cPaletteLists{&blocks, &charas, &items});
    cRecord::Read(f);
    // The lists follow one another without a gap, so the first failure ends the reading; the last
    // result is left to the end check below.
    if (ReadRecords(f, blocks) && ReadRecords(f, charas)) ReadRecords(f, items);
  }
  if (!CheckTopRecordEnd(f, this)) return;
  records.Report("The common palette");
  m_vBlock.swap(blocks);
  m_vChara.swap(charas);
  m_vItem.swap(items);
  cScopedPaletteLists scope(kPaletteCommon, PaletteLists());
  ResetEntryZeroAndFlags(m_vBlock);
  ResetEntryZeroAndFlags(m_vChara);
  ResetEntryZeroAndFlags(m_vItem);
  Validate();
}

void cEdCommonPalette::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
  WriteRecords(f, m_vBlock);
  WriteRecords(f, m_vChara);
  WriteRecords(f, m_vItem);
}

void cEdCommonPalette::Validate() {
  PadList(m_vBlock, g_PrjOption.m_DefBlock);
  PadList(m_vChara, g_PrjOption.m_DefChara);
  PadList(m_vItem, g_PrjOption.m_DefItem);
  ValidateAll(1);
}

void cEdCommonPalette::ValidateAll(int refs) {
  // The registration must come before CurrentPaletteSizes, so that the sizes given to the
  // reference checks are taken with this palette registered.
  cScopedPaletteLists scope(kPaletteCommon, PaletteLists());
  const cPaletteSizes sizes = CurrentPaletteSizes();
  for (auto& block : m_vBlock) {
    block.Validate();
    if (refs) block.ValidateItemRef(sizes);
  }
  for (auto& chara : m_vChara) {
    chara.Validate();
    if (refs) chara.ValidatePaletteRefs(sizes);
  }
  for (auto& item : m_vItem) {
    item.Validate();
    if (refs) item.ValidatePaletteRefs(sizes);
  }
}

int cEdStage::SavePalette(const char* path) {
  cDataFile file(OpenDataFileWrite(path));
  if (!file) return 0;
  WriteRecords(file.Get(), m_vPaletteBlock);
  WriteRecords(file.Get(), m_vPaletteChara);
  WriteRecords(file.Get(), m_vPaletteItem);
  return file.Close();
}

int cEdStage::LoadPalette(const char* path) {
  cDataFile file(OpenDataFileRead(path));
  if (!file) return 0;
  // The lists replace the stage's only when the whole file was read.
  std::vector<cEdBlock> blocks;
  std::vector<cEdChara> charas;
  std::vector<cEdItem> items;
  const cRangeTally records;
  if (ReadRecords(file.Get(), blocks) && ReadRecords(file.Get(), charas)) ReadRecords(file.Get(), items);
  if (!file.Close()) return 0;
  records.Report(path);
  m_vPaletteBlock.swap(blocks);
  m_vPaletteChara.swap(charas);
  m_vPaletteItem.swap(items);
  // Placed records can inherit from palette entries, so they are refreshed only after the new
  // lists are in place.
  RefreshPlacedBlockInherit();
  RefreshPlacedCharaInherit();
  RefreshPlacedItemInherit();
  return 1;
}
