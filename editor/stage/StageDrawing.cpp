/*
 * Writes pen patterns into the stage grids, reads areas back into the patterns, and clears, fills
 * or mirrors areas, with the lasting state held in g_Stage and g_StageDocument. The stamp, line
 * and rectangle pens reduce their shape to cells and pass each to PutCell with an index into the
 * row-by-row pattern; the fill instead walks one layer's grid directly. The area operations visit
 * cells through ForArea, which passes over those outside the stage. Nothing here records undo
 * steps or marks the stage modified, so callers do both, the undo step first.
 */
#include "editor/stage/StageDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "editor/stage/StageDocument.h"
#include "editor/stage/StageView.h"
#include "model/Stage.h"

namespace stage_drawing {
namespace {

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < g_Stage.m_nWidth && y < g_Stage.m_nHeight; }
// Rows are 1 << m_nShift cells apart, not m_nWidth: with a shift of 6, (3, 2) is 3 + 128 = 131.
// Callers check Inside first, since a column past the width would still give an index.
int Cell(int x, int y) { return x + (y << g_Stage.m_nShift); }

// The layers an edit acts on as LayerMask bits.
int Layers(bool all) { return all ? kLayerAll : (1 << std::clamp(g_StageDocument.m_nEditLayer, 0, 2)); }

// The empty record of a layer.
template <class T>
T EmptyRecord() {
  T record;
  record.SetDefault();
  // Graphic 0 marks a cell as empty throughout, so it is forced after SetDefault, whatever default
  // the record type has.
  record.m_sGraphic = 0;
  return record;
}

// Calls fn(grid, pattern, bit) for each layer of `mask`.
template <class Fn>
void ForLayers(int mask, Fn fn) {
  cStageDocument& doc = g_StageDocument;
  if (mask & kLayerBlocks) fn(g_Stage.m_vBlock, doc.m_vBlockPattern, kLayerBlocks);
  if (mask & kLayerCharas) fn(g_Stage.m_vChara, doc.m_vCharaPattern, kLayerCharas);
  if (mask & kLayerItems) fn(g_Stage.m_vItem, doc.m_vItemPattern, kLayerItems);
}

// The area between two corners, clipped to the stage: fn(cell, column, row) with the column and
// row inside the area.
template <class Fn>
void ForArea(int x0, int y0, int x1, int y1, Fn fn) {
  // Corners (5, 2) and (3, 4) give left 3, top 2, width 3, height 3. Offsets count from the
  // unclipped corner, so a pattern keeps its alignment when part of the area is cut off.
  const int left = std::min(x0, x1), top = std::min(y0, y1);
  const int width = std::abs(x1 - x0) + 1, height = std::abs(y1 - y0) + 1;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (Inside(left + column, top + row)) fn(Cell(left + column, top + row), column, row);
}

// Fill equality: two empty cells are alike (an undone cell keeps its fields and loses only its
// graphic), any other pair must match as whole records.
template <class T>
bool SameForFill(const T& a, const T& b) {
  if (a.m_sGraphic == 0 && b.m_sGraphic == 0) return true;
  return a == b;
}

template <class T>
bool FillLayer(cStageLayer<T>& grid, const std::vector<T>& pattern, int startX, int startY) {
  const cStageDocument& doc = g_StageDocument;
  const int w = std::max(1, doc.m_nPatternWidth), h = std::max(1, doc.m_nPatternHeight);
  const int width = g_Stage.m_nWidth, height = g_Stage.m_nHeight;
  std::vector<uint8_t> visited;
  try {
    // Sized by the pitch because Cell spaces the rows by the shift; allocated before the first
    // write, so a failure here leaves the grid untouched.
    visited.assign(static_cast<size_t>(g_Stage.m_nPitch) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const cStageLayer<T>& cells = grid;
  // A copy, since the start cell is overwritten first and later cells must still be compared with
  // its old record.
  const T reference = cells[static_cast<size_t>(Cell(startX, startY))];
  // Each work item is a cell with its pattern element; the element follows the offset from the
  // start cell, so the order of the visits does not change the result.
  struct cWork {
    int x, y, px, py;
  };
  std::vector<cWork> work;
  work.push_back({startX, startY, 0, 0});
  while (!work.empty()) {
    const cWork at = work.back();
    work.pop_back();
    const int cell = Cell(at.x, at.y);
    // Several neighbours can queue the same cell, and a painted cell may still equal the
    // reference; without this mark the walk might never end.
    if (visited[static_cast<size_t>(cell)]) continue;
    if (!SameForFill(cells[static_cast<size_t>(cell)], reference)) continue;
    const size_t k = static_cast<size_t>(at.py * w + at.px);
    if (k < pattern.size()) grid.Place(cell) = pattern[k];
    visited[static_cast<size_t>(cell)] = 1;
    // Pushed in reverse so that the left neighbour is visited first, as a depth-first fill does.
    if (at.y + 1 < height) work.push_back({at.x, at.y + 1, at.px, (at.py + 1) % h});
    // Adding h before the subtraction keeps the index from going negative: row 0 of a 3-row
    // pattern steps up to (0 + 2) % 3 = 2.
    if (at.y > 0) work.push_back({at.x, at.y - 1, at.px, (at.py + h - 1) % h});
    if (at.x + 1 < width) work.push_back({at.x + 1, at.y, (at.px + 1) % w, at.py});
    if (at.x > 0) work.push_back({at.x - 1, at.y, (at.px + w - 1) % w, at.py});
  }
  return true;
}

}  // namespace

void PutCell(int cell, int k, bool all) {
  if (k < 0) return;
  const size_t index = static_cast<size_t>(k);
  cStageDocument& doc = g_StageDocument;
  const int mask = Layers(all);
  if ((mask & kLayerBlocks) && index < doc.m_vBlockPattern.size() && g_Stage.m_vBlock.IsCell(cell))
    g_Stage.m_vBlock.Place(cell) = doc.m_vBlockPattern[index];
  if ((mask & kLayerCharas) && index < doc.m_vCharaPattern.size() && g_Stage.m_vChara.IsCell(cell))
    g_Stage.SetCharaAt(cell, doc.m_vCharaPattern[index]);
  if ((mask & kLayerItems) && index < doc.m_vItemPattern.size() && g_Stage.m_vItem.IsCell(cell))
    g_Stage.m_vItem.Place(cell) = doc.m_vItemPattern[index];
}

void Stamp(int x, int y, bool all) {
  const int w = g_StageDocument.m_nPatternWidth, h = g_StageDocument.m_nPatternHeight;
  // The loops stop at the right and bottom edges; negative positions are passed over by Inside, so
  // a pattern hanging off the top or left still writes its remaining part.
  for (int py = 0; py < h && y + py < g_Stage.m_nHeight; ++py)
    for (int px = 0; px < w && x + px < g_Stage.m_nWidth; ++px)
      if (Inside(x + px, y + py)) PutCell(Cell(x + px, y + py), py * w + px, all);
}

void Line(int startX, int startY, int endX, int endY, bool all) {
  const int w = std::max(1, g_StageDocument.m_nPatternWidth);
  WalkLine(startX, startY, endX, endY, [&](int x, int y, int i) {
    if (Inside(x, y)) PutCell(Cell(x, y), i % w, all);
  });
}

void Rect(int x0, int y0, int x1, int y1, bool all) {
  const int w = std::max(1, g_StageDocument.m_nPatternWidth), h = std::max(1, g_StageDocument.m_nPatternHeight);
  ForArea(x0, y0, x1, y1, [&](int cell, int column, int row) { PutCell(cell, (row % h) * w + column % w, all); });
}

bool Fill(int x, int y) {
  // A start outside the stage is no failure: false is kept for the missing visited map, on which
  // PenFill calls OutOfMemoryClose.
  if (!Inside(x, y)) return true;
  switch (g_StageDocument.m_nEditLayer) {
    case 0:
      return FillLayer(g_Stage.m_vBlock, g_StageDocument.m_vBlockPattern, x, y);
    case 1:
      if (!FillLayer(g_Stage.m_vChara, g_StageDocument.m_vCharaPattern, x, y)) return false;
      // The fill writes through Place and so bypasses SetCharaAt's handling of the player
      // character.
      g_Stage.KeepOneHero();
      return true;
    case 2:
      return FillLayer(g_Stage.m_vItem, g_StageDocument.m_vItemPattern, x, y);
    default:
      return true;
  }
}

void CopyArea(int x0, int y0, int x1, int y1, bool all) {
  cStageDocument& doc = g_StageDocument;
  const int w = std::abs(x1 - x0) + 1, h = std::abs(y1 - y0) + 1;
  // The size is shared by the three patterns, but only the layers in the mask are refilled; the
  // others keep their old length, which PutCell's size check allows for.
  doc.m_nPatternWidth = w;
  doc.m_nPatternHeight = h;
  ForLayers(Layers(all), [&](auto& grid, auto& pattern, int) {
    using T = typename std::decay_t<decltype(pattern)>::value_type;
    T blank;
    blank.SetDefault();
    pattern.assign(static_cast<size_t>(w) * static_cast<size_t>(h), blank);
    const auto& cells = grid;
    ForArea(x0, y0, x1, y1, [&](int cell, int column, int row) {
      pattern[static_cast<size_t>(row * w + column)] = cells[static_cast<size_t>(cell)];
    });
  });
}

void ClearArea(int x0, int y0, int x1, int y1, bool all) {
  ForLayers(Layers(all), [&](auto& grid, auto& pattern, int) {
    using T = typename std::decay_t<decltype(pattern)>::value_type;
    const T empty = EmptyRecord<T>();
    ForArea(x0, y0, x1, y1, [&](int cell, int, int) {
      // A cell without a record is empty already.
      if (grid.Find(cell)) grid.Place(cell) = empty;
    });
  });
}

void ReverseFacing(int x0, int y0, int x1, int y1, bool all) {
  if (!all && g_StageDocument.m_nEditLayer != 1) return;
  ForArea(x0, y0, x1, y1, [&](int cell, int, int) {
    cEdChara* chara = g_Stage.m_vChara.Find(cell);
    if (!chara) return;
    const auto& inherit = chara->m_bbInherit;
    if (kCharaInheritFaceRight < static_cast<int>(inherit.size()) && inherit[kCharaInheritFaceRight]) return;
    chara->m_cFaceRight = chara->m_cFaceRight ? 0 : 1;
  });
}

int LayerToEdit(int x, int y, int editLayer) {
  if (!Inside(x, y)) return -1;
  const int cell = Cell(x, y);
  const cEdStage& stage = g_Stage;
  const bool occupied[3] = {stage.m_vBlock[static_cast<size_t>(cell)].m_sGraphic != 0,
                            stage.m_vChara[static_cast<size_t>(cell)].m_sGraphic != 0,
                            stage.m_vItem[static_cast<size_t>(cell)].m_sGraphic != 0};
  // From layer 0 with only an item in the cell, the row 0, 1, 2 is tried and 2 is returned.
  static const int kOrder[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
  if (editLayer < 0 || editLayer > 2) return -1;
  for (int layer : kOrder[editLayer])
    if (occupied[layer]) return layer;
  return -1;
}

}  // namespace stage_drawing
