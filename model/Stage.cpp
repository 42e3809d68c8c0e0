#include "model/Stage.h"

#include <algorithm>
#include <utility>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/BuildFlavour.h"
#include "model/Database.h"
#include "model/FieldRange.h"
#include "model/InheritSource.h"
#include "model/PrjOption.h"
#include "model/StageFile.h"

const char* const g_ScrollModeLabels[] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
const char* const g_ResizeAnchorXLabels[] = {"右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）", ""};
const char* const g_ResizeAnchorYLabels[] = {"下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）", ""};
const char* const g_ShotPrecisionLabels[] = {"最大 (当たり判定レベルと同じ)", "1 (対応速度=60)",
                                             "2 (対応速度=最大120)",          "3 (対応速度=最大180)",
                                             "4 (対応速度=最大240)",          "5 (対応速度=最大300)",
                                             ""};
const char* const g_HitLevelLabels[] = {
    "レベル1 (速度制限=60)",   "レベル2 (速度制限=120)", "レベル3 (速度制限=180)", "レベル4 (速度制限=240)",
    "レベル5 (速度制限=300)",  "レベル6 (速度制限=360)", "レベル7 (速度制限=420)", "レベル8 (速度制限=480)",
    "レベル9 (速度制限=540)",  "レベル10 (速度制限=600)", "レベル1 (速度制限=600)", "レベル2 (速度制限=600)",
    "レベル3 (速度制限=600)",  "レベル4 (速度制限=600)", "レベル5 (速度制限=600)", "レベル6 (速度制限=600)",
    "レベル7 (速度制限=600)",  "レベル8 (速度制限=600)", "レベル9 (速度制限=600)", ""};
const char* const g_HitBoxPositionLabels[] = {"中央", "下", ""};
const char* const g_HitBoxShortPositionLabels[] = {"中", "下", ""};
const char* const g_HitBoxDisplayLabels[] = {"表示しない", "表示する", "枠のみ表示", ""};
const char* const g_HitBoxColourLabels[] = {"赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹", ""};
const char* const g_WheelDirectionLabels[] = {"水平方向", "垂直方向", ""};
const char* const g_RankingValueLabels[] = {"スコア", "残り時間", "クリア時間", "残りHP", "残りSP", ""};

namespace {

// Versions that introduced a setting (files of an older version lack it).
constexpr int kCharaBoxVersion = 155;      // flying boxes against characters, positions
constexpr int kBgmLoopVersion = 166;
constexpr int kRankingValuesVersion = 181;  // remaining HP and SP in the ranking
constexpr int kShowStatusVersion = 183;
constexpr int kNoWaitVersion = 184;
constexpr int kKeepBgmVersion = 199;
constexpr int kBlockBoxVersion = 200;      // the boxes against blocks
constexpr int kWheelVersion = 208;
constexpr int kReadyVersion = 225;

// The hit-test levels from 11 to 19 take a sub-step count of level - 10 at a fixed speed limit.
bool IsFineHitLevel(int level) { return level >= 11 && level <= 19; }

template <class T>
bool IsOccupied(const T& record) {
  return record.m_sGraphic != 0;
}

bool IsHero(const cEdChara& chara) { return chara.m_sGraphic != 0 && chara.m_cOperation == kOperatedByPlayer; }

// Calls fn(record, x, y, cell) for every cell of a layer that holds a record, in row order: in the
// editor the cells of the width x height area of the grid, in the game every element of the list
// (its stored position, its list index). A layer without cells (a settings-only stage) has
// nothing to walk; a grid shorter than its area ends the walk at the first missing cell (reported
// as a bad index).
template <class Layer, class Fn>
void ForEachCell(const cEdStage& stage, Layer& layer, Fn fn) {
  if (!layer.IsGrid()) {
    for (size_t i = 0; i < layer.RecordCount(); ++i) {
      auto& record = layer.RecordAt(i);
      fn(record, record.m_sX, record.m_sY, static_cast<int>(i));
    }
    return;
  }
  if (layer.empty()) return;
  for (int y = 0; y < stage.m_nHeight; ++y) {
    for (int x = 0; x < stage.m_nWidth; ++x) {
      const int cell = x + (y << stage.m_nShift);
      if (!layer.IsCell(cell)) {
        ReportBadIndex(cell, layer.size(), sizeof(layer[0]), g_BadIndexClose);
        return;
      }
      if (auto* record = layer.Find(cell)) fn(*record, x, y, cell);
    }
  }
}

// The record of a cell (the editor) or of a list position (the game) for writing; a place outside
// the layer is reported as a bad index and cell 0 (or a stand-in) is handed back.
template <class T>
T& CellRecord(cStageLayer<T>& layer, int cell) {
  if (layer.IsGrid()) return layer.Place(cell);
  if (cell >= 0 && static_cast<size_t>(cell) < layer.RecordCount()) return layer.RecordAt(static_cast<size_t>(cell));
  ReportBadIndex(cell, layer.RecordCount(), sizeof(T), g_BadIndexClose);
  return layer.RecordCount() ? layer.RecordAt(0) : checked_detail::Orphan<T>();
}

// The first empty place of a layer in row order other than `except`; -1 when there is none.
template <class T>
int FirstEmptyCell(const cEdStage& stage, const cStageLayer<T>& layer, int except) {
  if (!layer.IsGrid()) {
    for (size_t i = 0; i < layer.RecordCount(); ++i)
      if (static_cast<int>(i) != except && layer.RecordAt(i).m_sGraphic == 0) return static_cast<int>(i);
    return -1;
  }
  for (int y = 0; y < stage.m_nHeight; ++y) {
    for (int x = 0; x < stage.m_nWidth; ++x) {
      const int cell = x + (y << stage.m_nShift);
      if (!layer.IsCell(cell)) return -1;
      const T* record = layer.Find(cell);
      if (cell != except && (!record || record->m_sGraphic == 0)) return cell;
    }
  }
  return -1;
}

// The occupied cells of a layer in row order, with their cell indices.
template <class T>
std::vector<std::pair<int, T*>> OccupiedCells(const cEdStage& stage, cStageLayer<T>& layer) {
  std::vector<std::pair<int, T*>> cells;
  ForEachCell(stage, layer, [&](T& record, int, int, int cell) {
    if (IsOccupied(record)) cells.emplace_back(cell, &record);
  });
  return cells;
}

bool WriteCellIndex(FILE* f, int32_t cell) { return WriteRaw(f, &cell, sizeof cell); }

// Editor: u32 n, then n times a cell index and the body of that cell's record. A cell index
// outside the grid is damage of the file.
template <class T>
void ReadGridLayer(FILE* f, cStageLayer<T>& grid) {
  uint32_t count = 0;
  if (!ReadCount(f, sizeof(int32_t) + kMinRecordBytes, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t cell = 0;
    if (!ReadRaw(f, &cell, sizeof cell)) return;
    if (!grid.IsCell(cell)) {
      MarkDataFileDamaged(f, "a placed record outside the stage");
      return;
    }
    auto record = std::make_unique<T>();
    record->Read(f);
    if (DataFileFailed(f)) return;
    grid.Put(cell, std::move(record));
  }
}

// Game: the same layout; the cell index is passed over and the records are kept in file order,
// made as they are read. A layer holds at most one record per cell (`most`, as the editor writes
// it).
template <class T>
void ReadListLayer(FILE* f, cStageLayer<T>& list, uint32_t most) {
  uint32_t count = 0;
  list.clear();
  if (!ReadCount(f, sizeof(int32_t) + kMinRecordBytes, count, most)) return;
  list.reserve(RecordReserve<T>(count));
  for (uint32_t i = 0; i < count; ++i) {
    int32_t cell = 0;
    if (!ReadRaw(f, &cell, sizeof cell)) return;
    list.emplace_back().Read(f);
    if (DataFileFailed(f)) return;
  }
}

// Game: every placed record stands on a cell of the stage (the game places it by its stored
// column and row alone), and every computer character that carries an item names one of the
// placed items. False for the first record that does not.
[[maybe_unused]] bool PlacedRecordsInside(const cEdStage& stage) {
  auto inside = [&](const auto& record) {
    return record.m_sX >= 0 && record.m_sX < stage.m_nWidth && record.m_sY >= 0 && record.m_sY < stage.m_nHeight;
  };
  auto layerInside = [&](const auto& layer) {
    for (size_t i = 0; i < layer.RecordCount(); ++i)
      if (!inside(layer.RecordAt(i))) return false;
    return true;
  };
  if (!layerInside(stage.m_vBlock) || !layerInside(stage.m_vChara) || !layerInside(stage.m_vItem)) return false;
  const auto items = static_cast<int64_t>(stage.m_vItem.RecordCount());
  for (size_t i = 0; i < stage.m_vChara.RecordCount(); ++i) {
    const cEdChara& chara = stage.m_vChara.RecordAt(i);
    if (chara.m_cOperation != kOperatedByComputer || chara.m_nHeldItem == -1) continue;
    if (chara.m_nHeldItem < 0 || chara.m_nHeldItem >= items) return false;
  }
  return true;
}

// Editor: the occupied cells in row order, each with its placement and its cell index; `prepare`
// sets what else a record needs before it is written.
template <class T, class Prepare>
void WriteGridLayer(FILE* f, const std::vector<std::pair<int, T*>>& cells, const cEdStage& stage, Prepare prepare) {
  WriteU32(f, static_cast<uint32_t>(cells.size()));
  for (const auto& [cell, record] : cells) {
    record->m_sX = static_cast<int16_t>(cell & (stage.m_nPitch - 1));
    record->m_sY = static_cast<int16_t>(cell >> stage.m_nShift);
    prepare(*record, cell);
    WriteCellIndex(f, cell);
    record->Write(f);
  }
}

// Game (replay files): the whole list, every record after the cell index 0.
template <class T>
void WriteListLayer(FILE* f, cStageLayer<T>& list) {
  WriteU32(f, static_cast<uint32_t>(list.RecordCount()));
  for (size_t i = 0; i < list.RecordCount(); ++i) {
    WriteCellIndex(f, 0);
    list.RecordAt(i).Write(f);
  }
}

// Entry 0 of a palette list holds its record's defaults.
template <class T>
void ResetEmptyEntry(std::vector<T>& list) {
  if (!list.empty()) list.front().SetDefault();
}

template <class T>
void ApplyInheritanceFrom(T& record, int source) {
  if (IsOccupied(record) && record.m_cInheritSource == source) record.ApplyInheritance();
}

template <class T>
void ApplyInheritanceWhere(cStageLayer<T>& layer, const cEdStage& stage, int source) {
  ForEachCell(stage, layer, [&](T& record, int, int, int) { ApplyInheritanceFrom(record, source); });
}

template <class T>
void RefreshInherit(cEdStage& stage, std::vector<T>& palette, cStageLayer<T>& layer, bool fromCommon) {
  cScopedPaletteLists scope(kPaletteStage, stage.PaletteLists());
  if (fromCommon) {
    for (auto& record : palette) ApplyInheritanceFrom(record, kPaletteCommon);
    ApplyInheritanceWhere(layer, stage, kPaletteCommon);
  }
  ApplyInheritanceWhere(layer, stage, kPaletteStage);
}

// A short stage palette list grows to two entries. The editor gives entry 1 the project's
// default record and its default link for new stage palette entries; the game has no project
// options and keeps default records.
template <class T, class SetSource>
void PadPaletteList(std::vector<T>& list, const T& projectDefault, cPaletteSizes::Kind kind, SetSource setSource) {
  if (list.size() >= 2) return;
  list.resize(2);
  if constexpr (!kGameBuild) {
    T& entry = list[1];
    entry = projectDefault;
    setSource(entry, static_cast<int>(kind), g_PrjOption.DefInheritPalette(InheritNewStageEntry, kind), int16_t{1},
              g_PrjOption.DefInheritCheck(InheritNewStageEntry, kind));
  }
}

}  // namespace

cEdStage::cEdStage() {
  // The editor places into grids, the game keeps the lists of the file.
  m_vBlock.SetGridForm(!kGameBuild);
  m_vChara.SetGridForm(!kGameBuild);
  m_vItem.SetGridForm(!kGameBuild);
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdStage::cEdStage(const cEdStage& other) : cEdStage() { *this = other; }

cPaletteLists cEdStage::PaletteLists() { return cPaletteLists{&m_vPaletteBlock, &m_vPaletteChara, &m_vPaletteItem}; }

void cEdStage::SetDefault() {
  Clear();
  m_vBlock.clear();
  m_vChara.clear();
  m_vItem.clear();
  ReinitVector(m_vPaletteBlock, 1);
  ReinitVector(m_vPaletteChara, 1);
  ReinitVector(m_vPaletteItem, 1);
  SetDefaultSettings();
  ReinitVector(m_vBack, 1);
  m_vBack[0].m_bColourFill = 1;
  m_vRankingFlag.assign(kRankingValues, 1);
  m_Vanish[kVanishEnemy].Set(0, 0, 0, 0, 0, 0, 0, 0);
  m_Vanish[kVanishEnemyBlock].Set(0, 0, 0, 0, 0, 0, 0, 0);
  m_Vanish[kVanishItem].Set(0, 0, 0, 0, 0, 0, 0, 0);
  m_Vanish[kVanishHeroShot].Set(1, 1, 1, 1, 0, 0, 0, 0);
  m_Vanish[kVanishEnemyShot].Set(1, 1, 1, 1, 10, 10, 10, 10);
  if constexpr (!kGameBuild) {
    SetSize(20, 15, 0, 0);
    ReinitVector(m_vVarName, 255);
  }
}

void cEdStage::SetDefaultSettings() {
  m_nFrameRate = 60;
  m_nTimeLimit = 200;
  m_nWarningTime = 20;
  m_dGravity = 0.4;
  m_nHitLevel = 10;
  m_bZ = 1;
  m_bShowStatus = 1;
  m_bShowReady = 1;
  m_bShowClear = 1;
  m_bShowGameOver = 1;
  m_bNoDamageOffScreen = 1;
  m_nHeroSameCharaGuard = 30;
  m_nEnemySameCharaGuard = 30;

  m_nHeroWalkBlockW = 16, m_nHeroWalkBlockH = 24, m_nHeroFlyBlockW = 16, m_nHeroFlyBlockH = 16;
  m_nHeroWalkCharaW = 16, m_nHeroWalkCharaH = 24, m_nHeroFlyCharaW = 16, m_nHeroFlyCharaH = 16;
  m_nHeroShotW = 12, m_nHeroShotH = 8, m_nHeroItemW = 16, m_nHeroItemH = 16;
  m_nHeroWalkBlockPos = 1, m_nHeroFlyBlockPos = 0, m_nHeroWalkCharaPos = 1, m_nHeroFlyCharaPos = 0;
  m_nEnemyWalkBlockW = 16, m_nEnemyWalkBlockH = 24, m_nEnemyFlyBlockW = 16, m_nEnemyFlyBlockH = 16;
  m_nEnemyWalkCharaW = 12, m_nEnemyWalkCharaH = 24, m_nEnemyFlyCharaW = 12, m_nEnemyFlyCharaH = 16;
  m_nEnemyShotW = 30, m_nEnemyShotH = 30;
  m_nEnemyWalkBlockPos = 1, m_nEnemyFlyBlockPos = 0, m_nEnemyWalkCharaPos = 1, m_nEnemyFlyCharaPos = 0;
  m_nItemCharaW = 28, m_nItemCharaH = 28;
  m_nHeroShotCharaW = 16, m_nHeroShotCharaH = 16, m_nHeroShotShotW = 16, m_nHeroShotShotH = 16;
  m_nEnemyShotCharaW = 16, m_nEnemyShotCharaH = 16, m_nEnemyShotShotW = 16, m_nEnemyShotShotH = 16;

  m_nUndoCount = 1;
}

void cEdStage::RegisterFields(int version) {
  ClearFieldList();
  RegInt(&m_nWidth);
  RegInt(&m_nPitch);
  RegInt(&m_nShift);
  RegInt(&m_nHeight);
  RegInt(&m_bLimitLeft);
  RegInt(&m_bLimitRight);
  RegInt(&m_bLimitTop);
  RegInt(&m_bLimitBottom);
  RegInt(&m_nScrollMinX);
  RegInt(&m_nScrollMaxX);
  RegInt(&m_nScrollMinY);
  RegInt(&m_nScrollMaxY);
  RegInt(&m_nFrameRate);
  RegInt(&m_bTimeLimit);
  RegInt(&m_nTimeLimit);
  RegInt(&m_nWarningTime);
  RegInt(&m_nScrollModeX);
  RegInt(&m_nScrollModeY);
  RegInt(&m_nAutoScrollSpeedX);
  RegInt(&m_nAutoScrollSpeedY);
  RegDouble(&m_dGravity);
  RegInt(&m_nHitLevel);
  RegInt(&m_nShotPrecision);
  RegInt(&m_nBgm);
  if (version >= kBgmLoopVersion) RegInt(&m_bBgmLoop);
  if (version >= kKeepBgmVersion) RegInt(&m_bKeepBgm);
  RegInt(&m_bZ);
  RegInt(&m_bStatusFromStock);
  RegInt(&m_bStatusToStock);
  if (version >= kShowStatusVersion) RegInt(&m_bShowStatus);
  if (version >= kNoWaitVersion) RegInt(&m_bNoWaitAfterClear);
  RegInt(&m_bShowStageNo);
  if (version >= kReadyVersion) RegInt(&m_bShowReady);
  RegInt(&m_bShowClear);
  RegInt(&m_bShowGameOver);

  const bool blockBoxes = version >= kBlockBoxVersion;
  const bool charaBoxes = version >= kCharaBoxVersion;
  if (blockBoxes) {
    RegInt(&m_nHeroWalkBlockW);
    RegInt(&m_nHeroWalkBlockH);
    RegInt(&m_nHeroFlyBlockW);
    RegInt(&m_nHeroFlyBlockH);
  }
  RegInt(&m_nHeroWalkCharaW);
  RegInt(&m_nHeroWalkCharaH);
  if (charaBoxes) {
    RegInt(&m_nHeroFlyCharaW);
    RegInt(&m_nHeroFlyCharaH);
  }
  RegInt(&m_nHeroShotW);
  RegInt(&m_nHeroShotH);
  RegInt(&m_nHeroItemW);
  RegInt(&m_nHeroItemH);
  if (blockBoxes) {
    RegInt(&m_nHeroWalkBlockPos);
    RegInt(&m_nHeroFlyBlockPos);
  }
  if (charaBoxes) {
    RegInt(&m_nHeroWalkCharaPos);
    RegInt(&m_nHeroFlyCharaPos);
  }
  if (blockBoxes) RegInt(&m_nHeroBlockBoxShow);
  RegInt(&m_nHeroCharaBoxShow);
  RegInt(&m_nHeroShotBoxShow);
  RegInt(&m_nHeroItemBoxShow);
  if (blockBoxes) RegInt(&m_nHeroBlockBoxColour);
  RegInt(&m_nHeroCharaBoxColour);
  RegInt(&m_nHeroShotBoxColour);
  RegInt(&m_nHeroItemBoxColour);
  if (blockBoxes) {
    RegInt(&m_nEnemyWalkBlockW);
    RegInt(&m_nEnemyWalkBlockH);
    RegInt(&m_nEnemyFlyBlockW);
    RegInt(&m_nEnemyFlyBlockH);
  }
  RegInt(&m_nEnemyWalkCharaW);
  RegInt(&m_nEnemyWalkCharaH);
  if (charaBoxes) {
    RegInt(&m_nEnemyFlyCharaW);
    RegInt(&m_nEnemyFlyCharaH);
  }
  RegInt(&m_nEnemyShotW);
  RegInt(&m_nEnemyShotH);
  if (blockBoxes) {
    RegInt(&m_nEnemyWalkBlockPos);
    RegInt(&m_nEnemyFlyBlockPos);
  }
  if (charaBoxes) {
    RegInt(&m_nEnemyWalkCharaPos);
    RegInt(&m_nEnemyFlyCharaPos);
  }
  RegInt(&m_nItemCharaW);
  RegInt(&m_nItemCharaH);
  RegInt(&m_nHeroShotCharaW);
  RegInt(&m_nHeroShotCharaH);
  RegInt(&m_nHeroShotShotW);
  RegInt(&m_nHeroShotShotH);
  RegInt(&m_nEnemyShotCharaW);
  RegInt(&m_nEnemyShotCharaH);
  RegInt(&m_nEnemyShotShotW);
  RegInt(&m_nEnemyShotShotH);

  RegInt(&m_nUndoCount);
  RegInt(&m_nPixelWidth);
  RegInt(&m_nPixelHeight);
  RegInt(&m_nSubSteps);
  RegDouble(&m_dSubSteps);
  RegDouble(&m_dSubStepsSq);
  RegDouble(&m_dSpeedLimit);
  RegDouble(&m_dGravityPerSubStep);
  RegDouble(&m_dSpeedLimitPerSubStep);
  RegInt(&m_nSubStepsIn8Frames);
  RegInt(&m_bNoDamageOffScreen);
  RegInt(&m_nHeroSameCharaGuard);
  RegInt(&m_nHeroDamageGuard);
  RegInt(&m_nEnemySameCharaGuard);
  RegInt(&m_nEnemyDamageGuard);
  RegString(&m_strName);
}

// The stage is read into a copy that replaces it only when the file was whole (for a stage file,
// with nothing after the stage): a damaged file leaves the stage as it was. Settings the file does not hold (older versions) start from the
// stage's current ones.
void cEdStage::Read(FILE* f) {
  cEdStage staged;
  staged.CopySettings(*this, 1);
  staged.m_nWheelDirection = m_nWheelDirection;
  const cRangeTally records;
  const bool broughtIntoRange = staged.ReadContent(f);
  // A stage file ends with its stage; a replay file goes on after the stage it holds.
  if (!CheckTopRecordEnd(f, this)) return;
  // Reported only for a stage that was read: a refused file's values are no stage's.
  if (broughtIntoRange)
    ReportLog("Stage %s: size, hit level, frame rate, shot precision or hit box out of range, brought into range",
              staged.m_strName.c_str());
  std::string what;
  FormatString(what, "Stage %s, its palette and placed records", staged.m_strName.c_str());
  records.Report(what.c_str());
  staged.m_strLoadPath.swap(m_strLoadPath);
  staged.m_bLoadSucceeded = m_bLoadSucceeded;
  *this = std::move(staged);
}

bool cEdStage::ReadContent(FILE* f) {
  cScopedPaletteLists scope(kPaletteStage, PaletteLists());
  cRecord::Read(f);
  // A stage whose settings were not read (a newer program's file, a file cut short in them)
  // has nothing to bring into range, and nothing more is read.
  if (DataFileFailed(f)) return false;
  const int version = DataFileVersion(f);
  const bool broughtIntoRange = ClampStoredSize();
  ReadVector(f, m_vRankingFlag);
  for (auto& group : m_Vanish) group.Read(f);
  ReadRecords(f, m_vPaletteBlock);
  ReadRecords(f, m_vPaletteChara);
  ReadRecords(f, m_vPaletteItem);
  ResetEmptyEntry(m_vPaletteBlock);
  ResetEmptyEntry(m_vPaletteChara);
  ResetEmptyEntry(m_vPaletteItem);
  if constexpr (kGameBuild) {
    const auto cells = static_cast<uint32_t>(m_nWidth) * static_cast<uint32_t>(m_nHeight);
    ReadListLayer(f, m_vBlock, cells);
    ReadListLayer(f, m_vChara, cells);
    ReadListLayer(f, m_vItem, cells);
    if (!DataFileFailed(f) && !PlacedRecordsInside(*this)) MarkDataFileDamaged(f, "a placed record outside the stage");
  } else {
    m_vBlock.clear();
    m_vChara.clear();
    m_vItem.clear();
    SetSize(m_nWidth, m_nHeight, 0, 0);
    ReadGridLayer(f, m_vBlock);
    ReadGridLayer(f, m_vChara);
    ReadGridLayer(f, m_vItem);
  }
  ReadRecords(f, m_vBack);
  ReadRecords(f, m_vVarName);
  if (version >= kStageEndMarkerVersion) {
    int32_t marker = 0;
    // Written from version 173, checked from 174.
    if (ReadRaw(f, &marker, sizeof marker) && marker != kStageEndMarker && version >= kStageEndMarkerCheckVersion)
      MarkDataFileDamaged(f, "the stage's end marker is wrong");
  }
  if (DataFileFailed(f)) return false;
  g_nFileVersion = version;
  if (version < kRecordVersion) Upgrade(version);
  Validate();
  return broughtIntoRange;
}

void cEdStage::Upgrade(int fileVersion) {
  if (fileVersion < kCharaBoxVersion) {
    m_nHeroFlyCharaW = m_nHeroWalkCharaW;
    m_nHeroFlyCharaH = m_nHeroWalkCharaH;
    m_nEnemyFlyCharaW = m_nEnemyWalkCharaW;
    m_nEnemyFlyCharaH = m_nEnemyWalkCharaH;
    m_nHeroWalkCharaPos = m_nHeroFlyCharaPos = m_nEnemyWalkCharaPos = m_nEnemyFlyCharaPos = 0;
  }
  if (fileVersion < kBgmLoopVersion) m_bBgmLoop = 1;
  if (fileVersion < kRankingValuesVersion) {
    m_vRankingFlag.resize(kRankingValues, 0);
    m_vRankingFlag[kRankHPLeft] = 0;
    m_vRankingFlag[kRankSPLeft] = 0;
  }
  if (fileVersion < kShowStatusVersion) m_bShowStatus = 1;
  if (fileVersion < kNoWaitVersion) m_bNoWaitAfterClear = 0;
  if (fileVersion < kKeepBgmVersion) m_bKeepBgm = 0;
  if (fileVersion < kBlockBoxVersion) {
    m_nHeroWalkBlockW = 16, m_nHeroWalkBlockH = 24, m_nHeroWalkBlockPos = 1;
    m_nHeroFlyBlockW = 16, m_nHeroFlyBlockH = 16, m_nHeroFlyBlockPos = 0;
    m_nEnemyWalkBlockW = 16, m_nEnemyWalkBlockH = 30, m_nEnemyWalkBlockPos = 1;
    m_nEnemyFlyBlockW = 16, m_nEnemyFlyBlockH = 30, m_nEnemyFlyBlockPos = 1;
    m_nHeroBlockBoxShow = 0;
    m_nHeroBlockBoxColour = 5;
  }
  if (fileVersion < kWheelVersion) m_nWheelDirection = 0;
  if (fileVersion < kReadyVersion) m_bShowReady = 0;
}

bool cEdStage::ClampStoredSize() {
  auto clamp = [](int32_t& value, int low, int high) {
    const int32_t kept = value;
    value = std::clamp<int32_t>(value, low, high);
    return kept != value;
  };
  bool changed = clamp(m_nWidth, kStageMinWidth, kStageMaxSize);
  changed |= clamp(m_nHeight, kStageMinHeight, kStageMaxSize);
  changed |= clamp(m_nHitLevel, kMinHitLevel, kMaxHitLevel);
  changed |= clamp(m_nFrameRate, kMinFrameRate, kMaxFrameRate);
  changed |= clamp(m_nShotPrecision, 0, kMaxShotPrecision);
  for (int32_t* size : {&m_nHeroWalkBlockW, &m_nHeroWalkBlockH, &m_nHeroFlyBlockW, &m_nHeroFlyBlockH,
                        &m_nHeroWalkCharaW, &m_nHeroWalkCharaH, &m_nHeroFlyCharaW, &m_nHeroFlyCharaH, &m_nHeroShotW,
                        &m_nHeroShotH, &m_nHeroItemW, &m_nHeroItemH, &m_nEnemyWalkBlockW, &m_nEnemyWalkBlockH,
                        &m_nEnemyFlyBlockW, &m_nEnemyFlyBlockH, &m_nEnemyWalkCharaW, &m_nEnemyWalkCharaH,
                        &m_nEnemyFlyCharaW, &m_nEnemyFlyCharaH, &m_nEnemyShotW, &m_nEnemyShotH, &m_nItemCharaW,
                        &m_nItemCharaH})
    changed |= clamp(*size, 1, kMaxHitBoxSize);
  for (int32_t* size : {&m_nHeroShotCharaW, &m_nHeroShotCharaH, &m_nHeroShotShotW, &m_nHeroShotShotH,
                        &m_nEnemyShotCharaW, &m_nEnemyShotCharaH, &m_nEnemyShotShotW, &m_nEnemyShotShotH})
    changed |= clamp(*size, 1, kMaxShotBoxSize);
  // The pitch and the pixel size always follow the width and height.
  CalcPitch(m_nPitch, m_nShift, m_nWidth);
  m_nPixelWidth = m_nWidth * kBlockPixels;
  m_nPixelHeight = m_nHeight * kBlockPixels;
  return changed;
}

void cEdStage::Write(FILE* f) {
  Validate();
  WriteBody(f, *this);
}

void cEdStage::WriteStageCopy(FILE* f, cEdStage& settings) { WriteBody(f, settings); }

void cEdStage::WriteBody(FILE* f, cEdStage& settings) {
  cScopedPaletteLists scope(kPaletteStage, PaletteLists());
  settings.cRecord::Write(f);
  WriteVector(f, settings.m_vRankingFlag);
  for (auto& group : settings.m_Vanish) group.Write(f);
  WriteRecords(f, m_vPaletteBlock);
  WriteRecords(f, m_vPaletteChara);
  WriteRecords(f, m_vPaletteItem);
  if constexpr (kGameBuild) {
    WriteListLayer(f, m_vBlock);
    WriteListLayer(f, m_vChara);
    WriteListLayer(f, m_vItem);
  } else {
    // Inheritance first, so that the cells written are the cells counted.
    ForEachCell(*this, m_vBlock, [](cEdBlock& r, int, int, int) { if (IsOccupied(r)) r.ApplyInheritance(); });
    ForEachCell(*this, m_vChara, [](cEdChara& r, int, int, int) { if (IsOccupied(r)) r.ApplyInheritance(); });
    ForEachCell(*this, m_vItem, [](cEdItem& r, int, int, int) { if (IsOccupied(r)) r.ApplyInheritance(); });
    const auto blocks = OccupiedCells(*this, m_vBlock);
    const auto charas = OccupiedCells(*this, m_vChara);
    const auto items = OccupiedCells(*this, m_vItem);
    // A computer character that holds the item on its own cell stores that item's position
    // among the placed items.
    std::vector<int32_t> itemOrdinal(m_vItem.size(), -1);
    for (size_t i = 0; i < items.size(); ++i) itemOrdinal[static_cast<size_t>(items[i].first)] = static_cast<int32_t>(i);
    WriteGridLayer(f, blocks, *this, [](cEdBlock&, int) {});
    WriteGridLayer(f, charas, *this, [&](cEdChara& chara, int cell) {
      const bool holds = chara.m_cOperation == kOperatedByComputer && chara.m_bHoldItem != 0;
      chara.m_nHeldItem = holds && IsListIndex(itemOrdinal, cell) ? itemOrdinal[static_cast<size_t>(cell)] : -1;
    });
    WriteGridLayer(f, items, *this, [](cEdItem&, int) {});
  }
  WriteRecords(f, settings.m_vBack);
  WriteRecords(f, settings.m_vVarName);
  WriteRaw(f, &kStageEndMarker, sizeof kStageEndMarker);
}

void cEdStage::Validate() {
  cScopedPaletteLists scope(kPaletteStage, PaletteLists());
  ClampScrollLimits();
  SetHitLevel(m_nHitLevel);
  if (!IsListIndex(g_Database.m_vBgm, m_nBgm)) m_nBgm = 0;
  PadPaletteLists();
  ValidateAll(1);
}

void cEdStage::ClampScrollLimits() {
  m_nScrollMinX = std::min(m_nScrollMinX, m_nWidth - 20);
  m_nScrollMaxX = std::min(m_nScrollMaxX, m_nWidth - 1);
  m_nScrollMinY = std::min(m_nScrollMinY, m_nHeight - 15);
  m_nScrollMaxY = std::min(m_nScrollMaxY, m_nHeight - 1);
}

void cEdStage::PadPaletteLists() {
  PadPaletteList(m_vPaletteBlock, g_PrjOption.m_DefBlock, cPaletteSizes::kBlocks, SetBlockInheritSource);
  PadPaletteList(m_vPaletteChara, g_PrjOption.m_DefChara, cPaletteSizes::kCharas, SetCharaInheritSource);
  PadPaletteList(m_vPaletteItem, g_PrjOption.m_DefItem, cPaletteSizes::kItems, SetItemInheritSource);
}

void cEdStage::ValidateAll(int refs) {
  cScopedPaletteLists scope(kPaletteStage, PaletteLists());
  const cPaletteSizes sizes = CurrentPaletteSizes();
  auto blocks = [&](std::vector<cEdBlock>& list) {
    for (auto& block : list) {
      block.Validate();
      if (refs) block.ValidateItemRef(sizes);
    }
  };
  auto others = [&](auto& list) {
    for (auto& record : list) {
      record.Validate();
      if (refs) record.ValidatePaletteRefs(sizes);
    }
  };
  blocks(m_vPaletteBlock);
  others(m_vPaletteChara);
  others(m_vPaletteItem);
  // The placed records (empty cells hold none).
  m_vBlock.ForEachRecord([&](cEdBlock& block) {
    block.Validate();
    if (refs) block.ValidateItemRef(sizes);
  });
  auto placed = [&](auto& record) {
    record.Validate();
    if (refs) record.ValidatePaletteRefs(sizes);
  };
  m_vChara.ForEachRecord(placed);
  m_vItem.ForEachRecord(placed);
}

void cEdStage::SetHitLevel(int level) {
  m_nHitLevel = level;
  const int steps = IsFineHitLevel(level) ? level - 10 : level;
  m_nSubSteps = steps;
  m_nSubStepsPerTenth = 6 * steps;
  m_dSubSteps = steps;
  m_dSubStepsSq = static_cast<double>(steps) * steps;
  m_dSpeedLimit = IsFineHitLevel(level) ? 60.0 : 6.0 * steps;
  m_dSpeedLimitPerSubStep = m_dSpeedLimit / m_dSubSteps;
  m_dGravityPerSubStep = m_dGravity / m_dSubStepsSq;
  m_nSubStepsIn8Frames = 8 * steps;
}

int cEdStage::SetSize(int width, int height, int anchorX, int anchorY) {
  ErrorLog("SetSize In");
  if (width <= 0 || height <= 0) {
    DebugErrorBoxF("SetSize()で 0 を指定しました！");
    return 0;
  }
  // A player character outside the new size is first copied to cell 0.
  if (m_vChara.IsGrid() && !m_vChara.empty()) {
    int hx, hy;
    FindHero(hx, hy);
    if (hx != -1 && (hx >= width || hy >= height)) {
      const cEdChara hero = m_vChara[static_cast<size_t>(hx + (hy << m_nShift))];
      m_vChara.Place(0) = hero;
    }
  }
  const bool keep = !m_vBlock.empty();
  const int oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nShift, oldPitch = m_nPitch;

  m_nWidth = width;
  m_nHeight = height;
  m_nPixelWidth = width * kBlockPixels;
  m_nPixelHeight = height * kBlockPixels;
  CalcPitch(m_nPitch, m_nShift, width);
  const size_t cells = static_cast<size_t>(m_nPitch) * static_cast<size_t>(height);

  if (keep) {
    // Anchor 1 grows or cuts at the left (top): the old cells move by the difference. Only the
    // indices move; the records stay where they are.
    const int toRow = anchorY == 1 && height > oldHeight ? height - oldHeight : 0;
    const int fromRow = anchorY == 1 && height < oldHeight ? oldHeight - height : 0;
    const int toColumn = anchorX == 1 && width > oldWidth ? width - oldWidth : 0;
    const int fromColumn = anchorX == 1 && width < oldWidth ? oldWidth - width : 0;
    const int rows = std::min(oldHeight, height), columns = std::min(oldWidth, width);
    const int shift = m_nShift;
    auto map = [=](int from) -> long long {
      const int i = (from >> oldShift) - fromRow, j = (from & (oldPitch - 1)) - fromColumn;
      if (i < 0 || i >= rows || j < 0 || j >= columns) return -1;
      return (static_cast<long long>(i + toRow) << shift) + toColumn + j;
    };
    m_vBlock.Regrid(cells, map);
    m_vChara.Regrid(cells, map);
    m_vItem.Regrid(cells, map);
  } else {
    m_vBlock.ResetGrid(cells);
    m_vChara.ResetGrid(cells);
    m_vItem.ResetGrid(cells);
  }
  ClampScrollLimits();
  return 1;
}

void cEdStage::FindHero(int& x, int& y) const {
  x = y = -1;
  bool found = false;
  ForEachCell(*this, m_vChara, [&](const cEdChara& chara, int cx, int cy, int) {
    if (!found && IsHero(chara)) {
      found = true;
      x = cx;
      y = cy;
    }
  });
}

int cEdStage::FindHero() const {
  int place = -1;
  ForEachCell(*this, m_vChara, [&](const cEdChara& chara, int, int, int cell) {
    if (place == -1 && IsHero(chara)) place = cell;
  });
  return place;
}

bool cEdStage::HasHero() const {
  int x, y;
  FindHero(x, y);
  return x != -1;
}

void cEdStage::SetCharaAt(int cell, cEdChara chara) {
  if (kCharaInheritOperation < static_cast<int>(chara.m_bbInherit.size())) chara.m_bbInherit[kCharaInheritOperation] = 0;
  if (m_vChara.empty()) {
    // A settings-only stage places nothing.
    ReportLog("Stage %s has no cells: character not placed at %d", m_strName.c_str(), cell);
    return;
  }
  cEdChara& occupant = CellRecord(m_vChara, cell);
  const bool occupantIsHero = IsHero(occupant), newIsHero = IsHero(chara);
  if (occupantIsHero && !newIsHero) {
    // The player character moves to the first empty cell, else to cell 0.
    const int target = FirstEmptyCell(*this, m_vChara, cell);
    const cEdChara hero = occupant;
    CellRecord(m_vChara, target == -1 ? 0 : target) = hero;
  } else if (newIsHero && !occupantIsHero) {
    // The other player character gives way to the palette's empty entry.
    bool replaced = false;
    ForEachCell(*this, m_vChara, [&](cEdChara& other, int, int, int) {
      if (!replaced && IsHero(other)) {
        other = CheckedAt(m_vPaletteChara, 0);
        replaced = true;
      }
    });
  }
  CellRecord(m_vChara, cell) = chara;
}

void cEdStage::KeepOneHero() {
  std::vector<cEdChara*> heroes;
  ForEachCell(*this, m_vChara, [&](cEdChara& chara, int, int, int) {
    if (IsHero(chara)) heroes.push_back(&chara);
  });
  for (size_t i = 0; i + 1 < heroes.size(); ++i) heroes[i]->SetEmpty();
}

void cEdStage::RefreshBlockInherit() { RefreshInherit(*this, m_vPaletteBlock, m_vBlock, true); }
void cEdStage::RefreshCharaInherit() { RefreshInherit(*this, m_vPaletteChara, m_vChara, true); }
void cEdStage::RefreshItemInherit() { RefreshInherit(*this, m_vPaletteItem, m_vItem, true); }
void cEdStage::RefreshPlacedBlockInherit() { RefreshInherit(*this, m_vPaletteBlock, m_vBlock, false); }
void cEdStage::RefreshPlacedCharaInherit() { RefreshInherit(*this, m_vPaletteChara, m_vChara, false); }
void cEdStage::RefreshPlacedItemInherit() { RefreshInherit(*this, m_vPaletteItem, m_vItem, false); }

void cEdStage::CopySettings(cEdStage& source, int release) {
  if (&source != this) {
    CopyFields(source);
    AssignVector(m_vBack, source.m_vBack);
    AssignVector(m_vVarName, source.m_vVarName);
    for (int i = 0; i < kVanishGroups; ++i) m_Vanish[i] = source.m_Vanish[i];
    m_vRankingFlag = source.m_vRankingFlag;
  }
  if (release) {
    m_vBlock.clear();
    m_vChara.clear();
    m_vItem.clear();
    ReinitVector(m_vPaletteBlock, 0);
    ReinitVector(m_vPaletteChara, 0);
    ReinitVector(m_vPaletteItem, 0);
  }
}
