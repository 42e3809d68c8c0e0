#include "model/PrjOption.h"

#include <algorithm>

#include "model/ListInsert.h"
#include "model/StagedRead.h"

const char* const OldStageFileLabels[] = {"旧バージョンのステージファイルを「old_ver」フォルダへ移動(推奨)",
                                          "旧バージョンのステージファイルをそのまま残す",
                                          "旧バージョンのステージファイルを削除", ""};

const char* const kPrjOptionFile = "data\\PrjOption.dat";

namespace {

// Versions that introduced the default palettes and the placed-from-common situation.
constexpr int kDefPaletteVersion = 51;
constexpr int kCommonPlacedVersion = 70;
// Versions that introduced the default flag sets, the default records, and the old-stage action;
// files before kDroppedFieldsEnd held fields that are read and dropped.
constexpr int kDefFlagsVersion = 50;
constexpr int kDefRecordsVersion = 120;
constexpr int kOldStageFileVersion = 142;
constexpr int kDroppedFieldsEnd = 130;

// The situations whose tables a file of `version` holds, in file order.
std::vector<int> StoredSituations(int version, int firstVersion) {
  if (version < firstVersion) return {};
  if (version < kCommonPlacedVersion) return {InheritNewStageEntry, InheritStagePlaced};
  return {InheritNewStageEntry, InheritCommonPlaced, InheritStagePlaced};
}

// A window placement that files of versions 71 to 129 held; read and dropped.
class cDroppedPlacement : public cRecord {
 public:
  int32_t m_nValues[6] = {};
  cDroppedPlacement() { RegisterFields(kRecordVersion); }
  void RegisterFields(int version) override {
    ClearFieldList();
    int fields = 4 + (version >= 72 ? 1 : 0) + (version >= 122 ? 1 : 0);
    for (int i = 0; i < fields; ++i) RegInt(&m_nValues[i]);
  }
};
constexpr int kDroppedPlacements = 11;

constexpr int kGroupCounts[kPaletteRecordKinds] = {kBlockInheritGroups, kCharaInheritGroups, kItemInheritGroups};

// Flag set of a placed record: every group but the appearance conditions, and for a character
// also its facing, its group and the item it carries.
std::vector<uint8_t> PlacedFlags(int kind) {
  std::vector<uint8_t> flags(static_cast<size_t>(kGroupCounts[kind]), 1);
  auto clear = [&flags](int group) { CheckedAt(flags, group) = 0; };
  switch (kind) {
    case cPaletteSizes::kBlocks: clear(kBlockInheritCondition); break;
    case cPaletteSizes::kCharas:
      for (int group : {kCharaInheritCondition, kCharaInheritFaceRight, kCharaInheritGroup, kCharaInheritHoldItem})
        clear(group);
      break;
    case cPaletteSizes::kItems: clear(kItemInheritCondition); break;
  }
  return flags;
}

}  // namespace

cEdPrjOption::cEdPrjOption() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdPrjOption::cEdPrjOption(const cEdPrjOption& other) : cEdPrjOption() { *this = other; }

void cEdPrjOption::SetDefault() {
  Clear();
  m_DefBlock = cEdBlock();
  m_DefChara = cEdChara();
  m_DefItem = cEdItem();
  m_DefBlock.m_sGraphic = 1;
  m_DefChara.m_sGraphic = 1;
  m_DefItem.m_sGraphic = 1;
  m_bAutoGameProgram = 1;
  m_strGameProgramPath.clear();
  m_nOldStageFile = OldStageMove;
  for (int situation = 0; situation < kInheritSituations; ++situation) {
    for (int kind = 0; kind < kPaletteRecordKinds; ++kind) {
      const int slot = DefInheritSlot(situation, kind);
      m_nDefInheritPalette[slot] = situation;  // none, the common palette, the stage palette
      m_bbDefInheritCheck[slot] = situation == InheritNewStageEntry
                                      ? std::vector<uint8_t>(static_cast<size_t>(kGroupCounts[kind]), 0)
                                      : PlacedFlags(kind);
    }
  }
}

void cEdPrjOption::RegisterFields(int version) {
  ClearFieldList();
  if (version < kDroppedFieldsEnd) {
    RegString(&m_strDiscarded[0]);
    RegInt(&m_nDiscarded);
    RegString(&m_strDiscarded[1]);
    RegString(&m_strDiscarded[2]);
  }
  // One entry per palette, situation-major; the placed-from-common situation came later.
  for (int situation : StoredSituations(version, kDefPaletteVersion))
    for (int kind = 0; kind < kPaletteRecordKinds; ++kind) RegInt(&m_nDefInheritPalette[DefInheritSlot(situation, kind)]);
  RegInt(&m_bAutoGameProgram);
  RegString(&m_strGameProgramPath);
  if (version >= kOldStageFileVersion) RegInt(&m_nOldStageFile);
}

void cEdPrjOption::Read(FILE* f) { ReadStaged(*this, f, &cEdPrjOption::ReadContent); }

void cEdPrjOption::ReadContent(FILE* f) {
  const int version = g_nFileVersion;
  cRecord::Read(f);
  if (version >= kDefRecordsVersion) {
    m_DefBlock.Read(f);
    m_DefChara.Read(f);
    m_DefItem.Read(f);
  }
  if (version >= 71 && version < kDroppedFieldsEnd)
    for (int i = 0; i < kDroppedPlacements; ++i) cDroppedPlacement().Read(f);
  for (int situation : StoredSituations(version, kDefFlagsVersion))
    for (int kind = 0; kind < kPaletteRecordKinds; ++kind)
      ReadVector(f, m_bbDefInheritCheck[DefInheritSlot(situation, kind)], static_cast<uint32_t>(kGroupCounts[kind]));
  if (DataFileFailed(f)) return;
  if (version < kRecordVersion) Upgrade(version);
  // Every set holds one flag per group of its record: a set of another length cannot be used.
  for (int slot = 0; slot < kDefInheritSlots; ++slot)
    if (m_bbDefInheritCheck[slot].size() != static_cast<size_t>(kGroupCounts[slot % kPaletteRecordKinds])) {
      MarkDataFileDamaged(f, "a default inheritance set of the wrong length");
      return;
    }
  // The default records never inherit.
  for (std::vector<uint8_t>* flags : {&m_DefBlock.m_bbInherit, &m_DefChara.m_bbInherit, &m_DefItem.m_bbInherit})
    std::fill(flags->begin(), flags->end(), 0);
}

// Groups added to the records over the versions: each step inserts the new group's flag into the
// sets of its kind (off for new stage entries, on for placed records).
void cEdPrjOption::Upgrade(int version) {
  auto resize = [this](int kind) {
    for (int situation = 0; situation < kInheritSituations; ++situation)
      m_bbDefInheritCheck[DefInheritSlot(situation, kind)].resize(static_cast<size_t>(kGroupCounts[kind]));
  };
  auto insert = [this](int kind, int group) {
    for (int situation = 0; situation < kInheritSituations; ++situation)
      InsertAt<uint8_t>(m_bbDefInheritCheck[DefInheritSlot(situation, kind)], kGroupCounts[kind], group,
                        situation == InheritNewStageEntry ? 0 : 1);
  };
  if (version < 81) resize(cPaletteSizes::kCharas);
  if (version < 88) {
    insert(cPaletteSizes::kBlocks, 5);
    insert(cPaletteSizes::kCharas, 14);
    insert(cPaletteSizes::kItems, 7);
  }
  if (version < 92) resize(cPaletteSizes::kBlocks);
  if (version < 105) insert(cPaletteSizes::kCharas, 3);
  if (version < kOldStageFileVersion) m_nOldStageFile = OldStageMove;
  if (version < 168) insert(cPaletteSizes::kCharas, 27);
  if (version <= 200) insert(cPaletteSizes::kCharas, 24);
  if (version < 210) insert(cPaletteSizes::kCharas, 21);
}

void cEdPrjOption::Write(FILE* f) {
  cRecord::Write(f);
  m_DefBlock.Write(f);
  m_DefChara.Write(f);
  m_DefItem.Write(f);
  for (std::vector<uint8_t>& flags : m_bbDefInheritCheck) WriteVector(f, flags);
}

int cEdPrjOption::DefInheritSlot(int situation, int kind) {
  if (situation < 0 || situation >= kInheritSituations || kind < 0 || kind >= kPaletteRecordKinds) return -1;
  return situation * kPaletteRecordKinds + kind;
}

int32_t cEdPrjOption::DefInheritPalette(int situation, int kind) const {
  const int slot = DefInheritSlot(situation, kind);
  return slot < 0 ? kPaletteNone : m_nDefInheritPalette[slot];
}

const std::vector<uint8_t>& cEdPrjOption::DefInheritCheck(int situation, int kind) const {
  static const std::vector<uint8_t> kNoFlags;
  const int slot = DefInheritSlot(situation, kind);
  return slot < 0 ? kNoFlags : m_bbDefInheritCheck[slot];
}
