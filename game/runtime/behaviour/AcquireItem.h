// A character taking a palette item (a block's item, the item command): its sound, display and
// item commands. The result is that of the item's commands (1: the stage is cleared, 2: the hero
// died).
#pragma once

class cChara;
class cStagePlay;

// The get-items the acquisitions of items of one frame may set off below them, directly or
// through other items: without a bound, items 1 to 40 each taking the next one twice would take
// 2^40 items, and a bound on each acquisition alone lets a hundred flows taking such an item
// every sub-step take a million a frame.
constexpr int kMaxTakesBelow = 1000;

// The palette item (source 1 the common palette, 2 the stage palette; index) taken by `chara` as
// an item that has appeared (AcquireItemRecord); 0 when there is no such item. An item
// whose commands are running (it is taken again from its own commands, directly or through other
// items) is not taken again, nor is one past 256 get-items nested in each other's commands, nor
// one past the kMaxTakesBelow get-items the acquisitions of the frame have set off: 0, and the
// first such get-item of each kind in a stage attempt writes a report-log line.
int AcquirePaletteItem(int source, int index, cChara& chara);

// An acquisition of an item under way (AcquireItem holds one while the item's commands run). The
// first of a frame gives the get-items below the frame's acquisitions their budget.
class cItemAcquisition {
 public:
  cItemAcquisition();
  ~cItemAcquisition();
  cItemAcquisition(const cItemAcquisition&) = delete;
  cItemAcquisition& operator=(const cItemAcquisition&) = delete;

 private:
  cStagePlay* m_pScene = nullptr;
};
