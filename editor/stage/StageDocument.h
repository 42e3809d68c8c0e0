// The editor's editing state of the open stage: which stage file is open, whether it or the
// common palette has unsaved changes, the edit layer and the pen, the editing-context slots the
// palette windows, data windows and behaviour dialogs share, and the undo and redo history of
// the stage's three cell grids. The data pages and the behaviour dialogs reach the document only
// through the editing context (editor/framework/EditingContext.h, StageEditingContext.h here). The stage itself is g_Stage; the document never owns stage data,
// it only copies grids into and out of its snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/framework/EditingContext.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Command.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Item.h"
#include "model/StageLayer.h"

class cBlockDataWindow;
class cCharaDataWindow;
class cItemDataWindow;
class cCharaPage4;

using cBlockGrid = cStageLayer<cEdBlock>;
using cCharaGrid = cStageLayer<cEdChara>;
using cItemGrid = cStageLayer<cEdItem>;

// Estimated bytes of one cell of each layer (the records with their strings and vectors).
constexpr uint64_t kSnapshotBlockBytes = 459;
constexpr uint64_t kSnapshotCharaBytes = 1381;
constexpr uint64_t kSnapshotItemBytes = 453;
constexpr uint64_t kSnapshotCellBytes = kSnapshotBlockBytes + kSnapshotCharaBytes + kSnapshotItemBytes;  // 2293

// The three grids of a stage or of one snapshot entry.
struct cStageGrids {
  cBlockGrid* block = nullptr;
  cCharaGrid* chara = nullptr;
  cItemGrid* item = nullptr;
};

// One history (undo or redo): a stack of grids per layer (entry 0 the newest), the layers each
// entry holds and the number of valid entries.
struct cSnapshotStacks {
  std::vector<cBlockGrid>* block;
  std::vector<cCharaGrid>* chara;
  std::vector<cItemGrid>* item;
};

// One layer's pattern selection, kept while another layer is edited.
struct cPatternSel {
  int32_t m_nEntry = 0;
  int32_t m_nWidth = 1;
  int32_t m_nHeight = 1;
};

class cStageDocument {
 public:
  cStageDocument();

  // The state of a freshly started editor; the data-window mode and the undo history stay.
  void Reset();

  // Layers: SetLayer for good, SetLayerTemp until a data window opened on a placed cell
  // closes; both keep each layer's pattern selection apart.
  void SetLayer(int layer);
  void SetLayerTemp(int layer);
  void ApplyLayer(int layer);
  void CycleLayer();
  void SetPenMode(int mode);
  void SetRightClickMode(int mode);
  // The palette windows' copy buffers emptied and their valid and cut flags cleared.
  void ResetSelection();

  // Bytes a snapshot of a grid of pitch(width) x height cells is estimated to take.
  static uint64_t GetSnapshotSize(int width, int height);
  // Pushes the layers `flags` of `source` as entry 0 of a history (the oldest entry falls off a
  // full one); nothing while the capacity is 0, the history is not built, or a test play runs.
  int PushSnapshot(int flags, cSnapshotStacks stacks, const cStageGrids& source, int32_t& count,
                   std::vector<int32_t>& flagList);
  // Restore the newest undo (redo) entry into the stage's grids, the present state of its
  // layers going onto the other history. Nothing without an entry.
  void Undo(const cStageGrids& stage);
  void Redo(const cStageGrids& stage);
  // Empties the six stacks (their storage released); both counts 0.
  void ClearUndo();
  // Rebuilds empty stacks for `count` entries of pitch x height cells, within the free memory
  // (the stage's undo count is lowered to what fits). Every call discards the history.
  void ResizeUndoHistory(int count, int pitch, int height);
  // Whether the history is built for `count` entries of pitch x height cells: rebuilt by
  // ResizeUndoHistory for them and not released since.
  bool HistoryBuiltFor(int count, int pitch, int height) const;
  // The memory the built history stands for (its entries at GetSnapshotSize each): what a step
  // that releases it first may count on besides the free memory.
  uint64_t HistoryBytes() const;
  // The layers `flags` of `source` into `dest` within the stage's width and height: occupied
  // cells copied whole, an empty cell only clears the graphic of the destination cell.
  static void CopyLayers(const cStageGrids& dest, const cStageGrids& source, int flags);
  // The palette inheritance of every occupied cell of the flagged layers applied again.
  static void ReapplyInheritance(const cStageGrids& grids, int flags);

  // The stage's own grids (g_Stage).
  static cStageGrids StageGrids();
  cSnapshotStacks UndoStacks() { return {&m_vUndoBlock, &m_vUndoChara, &m_vUndoItem}; }
  cSnapshotStacks RedoStacks() { return {&m_vRedoBlock, &m_vRedoChara, &m_vRedoItem}; }
  // The capacity: the stage's undo count.
  static int UndoCapacity();

  std::string m_strStagePath;  // empty: never saved
  int32_t m_bStageOpen = 0;
  int32_t m_bStageModified = 0;
  int32_t m_bCommonPaletteModified = 0;
  int32_t m_bWorldMapModified = 0;
  int32_t m_nEditLayer = 0;  // 0 blocks, 1 characters, 2 items
  int32_t m_nRestoreLayer = 0;
  int32_t m_nPenMode = 0;   // 0 normal, 1 line, 2 rectangle, 3 fill, 4 parameter edit
  int32_t m_nToolMode = 0;  // 0..3 from the pen mode; 5 while an area selection is active
  int32_t m_nRightClickMode = 0;  // 0 edit the palette entry, 1 its menu
  std::vector<cEdBlock> m_vBlockPattern;  // width x height records, row by row
  std::vector<cEdChara> m_vCharaPattern;
  std::vector<cEdItem> m_vItemPattern;
  cEdBlock* m_pEditBlock = nullptr;  // the record an open data window edits
  cEdChara* m_pEditChara = nullptr;
  cEdItem* m_pEditItem = nullptr;
  int32_t m_nDataWindowMode = 0;  // 0 placed record, 1 stage palette, 2 common palette, 3 default record
  cBlockDataWindow* m_pBlockDataWindow = nullptr;
  cCharaDataWindow* m_pCharaDataWindow = nullptr;
  cItemDataWindow* m_pItemDataWindow = nullptr;
  int32_t m_nPickerResult = 0;  // the graphic picker's result slot and sheet
  int32_t m_nPickerSheet = 0;
  cEdChara* m_pFlowChara = nullptr;  // handed by the flow-operation dialog to the page it opens
  cCharaPage4* m_pFlowPage = nullptr;
  int32_t m_nFlowSetting1 = 0;
  int32_t m_nFlowSetting2 = 0;
  std::vector<cEdCond> m_vCondClipboard;  // the data pages' work lists
  std::vector<cEdCommand> m_vItemCommandClipboard;
  std::vector<cEdFlow> m_vFlowClipboard;
  std::vector<cEdCond> m_vFlowCondClipboard;
  std::vector<cEdKeyCond> m_vKeyCondClipboard;
  std::vector<cEdCommand> m_vCommandClipboard;
  int32_t m_nAnimePageSlot = 0;
  std::shared_ptr<cEdBlock> m_pCopyBlock;  // the palette windows' copied entry
  std::shared_ptr<cEdChara> m_pCopyChara;
  std::shared_ptr<cEdItem> m_pCopyItem;
  int32_t m_bCopyValid = 0;
  int32_t m_nCopySource = 0;
  int32_t m_nCopyPalette = 0;
  int32_t m_bCopyCut = 0;
  int32_t m_nSelectPalette = 0;  // 0 common, 1 stage
  int32_t m_nSelectEntry = 0;    // -1 after an area copy
  int32_t m_nAreaStartX = -1;
  int32_t m_nAreaStartY = -1;
  int32_t m_nPatternWidth = 1;
  int32_t m_nPatternHeight = 1;
  int32_t m_bDragging = 0;
  int32_t m_nLineStartX = 0;
  int32_t m_nLineStartY = 0;
  int32_t m_nRectX = 0;
  int32_t m_nRectY = 0;
  int32_t m_nRectWidth = 0;
  int32_t m_nRectHeight = 0;
  cPatternSel m_SavedSel[3];  // blocks, characters, items
  std::vector<cBlockGrid> m_vUndoBlock;  // entry 0 the newest
  std::vector<cCharaGrid> m_vUndoChara;
  std::vector<cItemGrid> m_vUndoItem;
  std::vector<cBlockGrid> m_vRedoBlock;
  std::vector<cCharaGrid> m_vRedoChara;
  std::vector<cItemGrid> m_vRedoItem;
  std::vector<int32_t> m_vUndoFlags;  // per entry: the LayerMask bits it holds
  std::vector<int32_t> m_vRedoFlags;
  int32_t m_nUndoCount = 0;
  int32_t m_nRedoCount = 0;

 private:
  // The grid size the history was built for (0 while it is released).
  int32_t m_nHistoryPitch = 0;
  int32_t m_nHistoryHeight = 0;

  // Whether a history's stacks hold an entry per unit of the capacity.
  static bool IsBuilt(cSnapshotStacks stacks, const std::vector<int32_t>& flagList, int capacity);
  void Restore(const cStageGrids& stage, cSnapshotStacks from, std::vector<int32_t>& fromFlags, int32_t& fromCount,
               cSnapshotStacks to, std::vector<int32_t>& toFlags, int32_t& toCount);
};

// The editor's one document, one of its program-wide objects (EditorObjects.cpp).
extern cStageDocument& g_StageDocument;
