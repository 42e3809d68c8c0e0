/*
 * Files boxes into a uniform grid in two passes, a count and then a fill, so that each cell's box
 * indices lie together in one array. Build sizes the grid from the finite boxes and sets aside
 * non-finite and very wide ones in a list that Touching compares directly. Build must run again
 * after the boxes change, since the cells hold positions in m_Boxes, not copies.
 */
#include "game/runtime/world/ShotGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kWideCells = 16;

}  // namespace

void cShotGrid::Build() {
  const std::vector<cBox>& boxes = m_Boxes;
  m_vnWide.clear();
  m_vnInCells.clear();
  // Zero columns tell Touching there is no grid, which is how it stays when no box is finite.
  m_nColumns = m_nRows = 0;
  cUnion extent;
  double size = 0;
  size_t filed = 0;
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    const cBox& b = boxes[i];
    if (!Finite(b)) {
      m_vnWide.push_back(i);
      continue;
    }
    const cBox box = extent.Add(b);
    size += (box.right - box.left) + (box.bottom - box.top) + 2;
    ++filed;
  }
  if (filed == 0) return;
  const double left = extent.all.left, top = extent.all.top, right = extent.all.right, bottom = extent.all.bottom;
  const double n = static_cast<double>(filed);
  // Half the mean of width plus height, plus one pixel: a lone 10 by 20 box gives 32 / 2 = 16.
  m_dCell = std::max(8.0, size / (2 * n));
  // At most four cells a box and 1 024 more: a sparse spread takes larger cells.
  const double most = 4 * n + 1024;
  const double spread = (std::floor((right - left) / m_dCell) + 1) * (std::floor((bottom - top) / m_dCell) + 1);
  // The cell count falls with the square of the side, so four times too many cells about doubles
  // it.
  if (spread > most) m_dCell *= std::sqrt(spread / most) * 1.01;
  m_dPerPixel = 1 / m_dCell;
  m_dLeft = left;
  m_dTop = top;
  m_nColumns = static_cast<int>(std::floor((right - left) * m_dPerPixel)) + 1;
  m_nRows = static_cast<int>(std::floor((bottom - top) * m_dPerPixel)) + 1;
  const size_t columns = static_cast<size_t>(m_nColumns);
  const size_t cells = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
  // Written field by field where it is kept (a whole span written and read back at once waits
  // for its parts' stores).
  const auto span = [&](const cBox& b, cSpan& s) {
    s.c0 = Column(std::min(b.left, b.right));
    s.c1 = Column(std::max(b.left, b.right));
    s.r0 = Row(std::min(b.top, b.bottom));
    s.r1 = Row(std::max(b.top, b.bottom));
  };
  const auto wide = [](const cSpan& s) {
    return static_cast<int64_t>(s.c1 - s.c0 + 1) * static_cast<int64_t>(s.r1 - s.r0 + 1) > kWideCells;
  };
  // Counted, then filed cell by cell; each box's cells are found once.
  m_vnCellStart.assign(cells + 1, 0);
  m_Spans.resize(filed);
  size_t next = 0;
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    if (!Finite(boxes[i])) continue;
    cSpan& s = m_Spans[next++];
    span(boxes[i], s);
    if (wide(s)) {
      m_vnWide.push_back(i);
      continue;
    }
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c)
        ++m_vnCellStart[static_cast<size_t>(r) * columns + static_cast<size_t>(c) + 1];
  }
  // Counts sit one place late, so the running sum turns counts 2, 0, 3 into starts 0, 2, 2, 5.
  for (size_t cell = 0; cell < cells; ++cell) m_vnCellStart[cell + 1] += m_vnCellStart[cell];
  m_vnInCells.resize(m_vnCellStart[cells]);
  m_vnNext.assign(m_vnCellStart.begin(), m_vnCellStart.end() - 1);
  next = 0;
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    if (!Finite(boxes[i])) continue;
    // Taken before the wide test, so the spans stay in step with the finite boxes.
    const cSpan& s = m_Spans[next++];
    if (wide(s)) continue;
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c)
        m_vnInCells[m_vnNext[static_cast<size_t>(r) * columns + static_cast<size_t>(c)]++] = i;
  }
}
