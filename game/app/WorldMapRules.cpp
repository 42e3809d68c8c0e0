/*
 * Decides what the story map allows, from the map data and the save state handed in, without
 * changing either. StepOnMap works out the target cell, asks ActivePage which page of its event is
 * in force and falls back to the ground chip when there is none. The cleared and passable tests
 * take such a page, and null counts as neither.
 */
#include "game/app/WorldMapRules.h"

#include <algorithm>

#include "foundation/CheckedAt.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/play/InputState.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace {

bool WorldFlag(const cSaveData& state, int world) { return CheckedAt(state.m_vnWorldClear, world) != 0; }

// The chip of a cell, its coordinates held inside the map.
const cEdMapChip& ChipOf(const cEdWorldMap& map, int x, int y) {
  // The inner maximum keeps the bounds in order for a map of width 0, as std::clamp needs.
  x = std::clamp(x, 0, std::max(0, map.m_nWidth - 1));
  y = std::clamp(y, 0, std::max(0, map.m_nHeight - 1));
  // Rows start at multiples of a power of two: with a shift of 5, cell (3, 2) is 3 + 64 = 67.
  const int kind = CheckedAt(map.m_nnGrid, x + (y << map.m_nPitchShift));
  return CheckedAt(map.m_vChips, kind);
}

const cEdWorldEvent* EventAt(const cEdWorldMap& map, int x, int y) {
  for (const cEdWorldEvent& e : map.m_vEvents)
    if (e.m_nX == x && e.m_nY == y) return &e;
  return nullptr;
}

}  // namespace

const cEdWorldEventPage* ActivePage(const cEdWorldEvent* event, const cSaveData& state) {
  if (!event) return nullptr;
  // The pages' order is their priority. A needed world or variable of 0 means no such condition.
  for (const cEdWorldEventPage& page : event->m_vPages) {
    if (page.m_nNeedWorld != 0 && !WorldFlag(state, page.m_nNeedWorld)) continue;
    if (page.m_nCondVar != 0 &&
        !CompareByOperator(CheckedAt(state.m_vnCommonVar, page.m_nCondVar), page.m_nCondValue, page.m_nCondOp))
      continue;
    if (state.m_nTotalScore < page.m_nNeedScore) continue;
    return &page;
  }
  return nullptr;
}

int IsWorldCleared(const cEdWorldEventPage* page, const cSaveData& state) {
  if (!page) return 0;
  return WorldFlag(state, page->m_nWorld) ? 1 : 0;
}

int IsPassable(const cEdWorldEventPage* page, const cSaveData& state) {
  if (!page) return 0;
  return page->m_bPassUncleared || IsWorldCleared(page, state) ? 1 : 0;
}

cMapStep StepOnMap(const cEdWorldMap& map, const cSaveData& state, int x, int y, int facing, int dirBits) {
  cMapStep step;
  step.x = x;
  step.y = y;
  step.facing = facing;
  if (!(dirBits & (kDirLeft | kDirRight | kDirUp | kDirDown))) return step;
  step.stepped = true;
  int nx = x, ny = y;
  if (dirBits & kDirLeft) {
    step.facing = kMapFacingLeft;
    nx = std::max(0, x - 1);
  } else if (dirBits & kDirRight) {
    step.facing = kMapFacingRight;
    nx = std::min(map.m_nWidth - 1, x + 1);
  } else if (dirBits & kDirUp) {
    step.facing = kMapFacingUp;
    // At an edge the target is the hero's own cell, which is tested like any other.
    ny = std::max(0, y - 1);
  } else {
    step.facing = kMapFacingDown;
    ny = std::min(map.m_nHeight - 1, y + 1);
  }
  const cEdWorldEventPage* page = ActivePage(EventAt(map, nx, ny), state);
  // A page in force overrides the chip, so an event that is no wall can open an impassable cell.
  if (page ? page->m_nType == kWorldEventWall : ChipOf(map, nx, ny).m_bImpassable != 0) {
    step.refused = true;
    return step;
  }
  step.x = nx;
  step.y = ny;
  return step;
}

int StoryStartLives(const cEdSystemData& system, const cSaveData& state) {
  if (!system.m_bStoryShareLives) return CheckedAt(system.m_nnLives, kGameStory);
  if (CheckedAt(system.m_nnUnlimitedLives, kGameStory)) return kUnlimitedLives;
  // 2 lives left start the stage with 3.
  return state.m_nLives + 1;
}

int MapViewStart(int heroCell, int mapCells, int viewCells, int heroInView) {
  // 10 cells in a view of 20 start at -5, leaving 5 empty cells before the map.
  if (mapCells <= viewCells) return -((viewCells - mapCells) / 2);
  // With 50 cells, a view of 20 and the hero 10 in, cell 45 gives 35, held to 30.
  return std::clamp(heroCell - heroInView, 0, mapCells - viewCells);
}
