// The stage's block map: one cell per 32-pixel world cell, index = cell x + (cell y << the
// horizontal axis' pitch shift). A cell holds its block and the byte that remembers that the
// block's appearance conditions have held once. Every empty cell shares the map's one empty
// block; cells whose blocks are the same (every field but the position) share one copy of it,
// which no change touches: a cell that changes takes another copy or shares one. The appearance
// gate that blocks, characters and items share lives here too, with the blocks' own gates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/Block.h"

class cPlayStateVisitor;
class cScrollAxis;

// How the blocks' gates ask whether a block's conditions hold: the flows' conditions answer
// (behaviour/FlowConditions.h), which the world does not know. The play of the stage answers
// for its block map (SetStagePlay, objects/StagePlay.h; the scene calls the conditions).
class cBlockConditions {
 public:
  // Whether `conds` hold by `judge` for the stage's first player (for no character when there
  // is none).
  virtual int BlockConditionsHold(const std::vector<cEdCond>& conds, int judge) = 0;
  // The same, with nothing changed but the draws it takes from the play's generator: a distance
  // condition places the hero's screen rectangle, which is put back.
  virtual int PeekBlockConditions(const std::vector<cEdCond>& conds, int judge) = 0;

 protected:
  ~cBlockConditions() = default;
};

class cMapCell {
 public:
  // The cell's block (the shared empty block for an empty cell).
  const cEdBlock& Block() const;
  // How the block meets an object of `faction` now: BlockType, 0 while its conditions fail or
  // for its exempt faction.
  inline int GetHitKind(int faction);

  int32_t m_nBlock = 0;  // entry of the map's block table; 0 the empty block
  uint8_t m_bLatched = 0;
  // What the probes read of the block, kept beside its entry (in what the cell's alignment
  // leaves) so that a probe reads no block record: its type, exempt faction, and whether it has
  // appearance conditions.
  char m_cType = kBlockPass;
  char m_cExemptFaction = -1;
  uint8_t m_bConds = 0;
};

// The storage of the cells outlives the map: a map that goes leaves it, emptied, for the next
// stage's map (a stage of 512 x 512 cells takes megabytes, which a set-up would otherwise
// allocate and fault in anew on every entry of a stage). A stage's blocks are copies of a few
// palette entries, so the map keeps one record for each different block the cells hold.
class cBlockMap {
 public:
  cBlockMap() = default;
  ~cBlockMap();
  cBlockMap(const cBlockMap&) = delete;
  cBlockMap& operator=(const cBlockMap&) = delete;

  // `cells` empty cells, every latch clear, no block kept.
  void Reset(int cells);
  void Clear() { Reset(0); }
  // Stage set-up: the cell holds `block` (an empty block empties it), latch clear.
  void SetBlock(int index, const cEdBlock& block);
  // A change during play (the block summon): as SetBlock, remembered for the state hash; the
  // latch stays. An index outside the map changes nothing.
  void ChangeBlock(int index, const cEdBlock& block);

  // The cell at `index`; outside the map the bad index is reported and cell 0 is used.
  cMapCell& Cell(int index) {
    if (index >= 0 && index < Size()) return m_vCell[static_cast<size_t>(index)];
    return BadCell(index);
  }
  const cMapCell& Cell(int index) const { return const_cast<cBlockMap&>(*this).Cell(index); }
  // The cell of world cell (cellX, cellY), the map's rows laid out at the pitch of `axisX`.
  cMapCell& CellAt(int cellX, int cellY, const cScrollAxis& axisX);
  // The cell's index, -1 for none.
  int IndexOf(const cMapCell* cell) const;
  int Size() const { return static_cast<int>(m_vCell.size()); }
  // The block records kept (entry 0, the empty block, included; entries no cell uses too).
  int BlockRecords() const { return static_cast<int>(m_vBlock.size()); }
  // The bytes the cells and the block records take (without what the records own beyond them).
  size_t MemoryBytes() const { return m_vCell.capacity() * sizeof(cMapCell) + m_vBlock.capacity() * sizeof(cEdBlock); }
  const cEdBlock& BlockOf(const cMapCell& cell) const;
  // Called by a gate that latched a cell's conditions.
  void NoteLatched(const cMapCell& cell);
  // What the blocks' gates ask about this map's conditions (its play: SetStagePlay).
  void SetConditions(cBlockConditions* conditions) { m_pConditions = conditions; }
  cBlockConditions& Conditions() const { return *m_pConditions; }

  // The latched cells and the cells changed during play.
  void Visit(cPlayStateVisitor& visitor) const;

 private:
  void Store(int index, const cEdBlock& block);
  // The entry that holds a block the same as `block` (a new one when none does), its use counted.
  int32_t Share(const cEdBlock& block);
  // One cell less uses `entry`; an entry no cell uses is free.
  void Release(int32_t entry);
  cMapCell& BadCell(int index);
  // The cell's copy of what the probes read of its block.
  void Summarise(cMapCell& cell) const;

  std::vector<cMapCell> m_vCell;
  std::vector<cEdBlock> m_vBlock = std::vector<cEdBlock>(1);  // 0: the empty block
  std::vector<int32_t> m_vnUses = std::vector<int32_t>(1);   // cells using each entry (0: not counted)
  std::vector<size_t> m_vnHash = std::vector<size_t>(1);     // each entry's BlockHash
  std::unordered_multimap<size_t, int32_t> m_Shared;       // the entries in use by their hashes
  int32_t m_nRecent[2] = {0, 0};  // the entries shared last (a stage's rows repeat a few blocks)
  std::vector<int32_t> m_vnFree;     // table entries no cell uses
  std::vector<int32_t> m_vnChanged;  // cells changed during play, in order of their first change
  std::vector<int32_t> m_vnLatched;  // cells latched during play, in order
  cBlockConditions* m_pConditions = nullptr;
};

// The block map of the stage being played (its owner of the objects holds it), else null: set
// together with the play (SetStagePlay, objects/StagePlay.h).
extern cBlockMap*& g_pPlayedBlockMap;

// The appearance gate of a record (a block, a character, an item): no conditions -> 1; a record
// that holds once its conditions held and whose latch is set -> 1; else the conditions are
// evaluated (`hold()`), and when they hold the latch is set.
// Whether the gate asks its conditions: it has some and is not latched open.
inline bool GateAsks(const std::vector<cEdCond>& conds, int once, uint8_t latch) {
  return !conds.empty() && !(once && latch);
}
template <class Hold>
int AppearanceGate(const std::vector<cEdCond>& conds, int once, uint8_t& latch, Hold&& hold) {
  if (!GateAsks(conds, once, latch)) return 1;
  if (!hold()) return 0;
  latch = 1;
  return 1;
}

// The gate of the cell's block, its conditions asked of the played block map's conditions for the
// stage's first player (the gates of characters and items: behaviour/FlowConditions.h).
int CheckBlockCondition(cMapCell& cell);
// What CheckBlockCondition gives for the cell now, with nothing changed but the draws it takes
// from the play's generator (the drawing asks as the advance after it will, keeping the
// generator as it was: cPlayRandomKeep).
int PeekBlockCondition(const cMapCell& cell);

int cMapCell::GetHitKind(int faction) {
  if (m_bConds && !CheckBlockCondition(*this)) return kBlockPass;
  if (m_cExemptFaction == faction) return kBlockPass;
  return m_cType;
}
