#include "game/runtime/world/ShotGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kWideCells = 16;

bool Finite(const cShotGrid::cBox& b) {
  return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom);
}

}  // namespace

int cShotGrid::Column(double x) const {
  const double c = std::floor((x - m_dLeft) / m_dCell);
  if (!(c > 0)) return 0;
  return c >= m_nColumns - 1 ? m_nColumns - 1 : static_cast<int>(c);
}

int cShotGrid::Row(double y) const {
  const double r = std::floor((y - m_dTop) / m_dCell);
  if (!(r > 0)) return 0;
  return r >= m_nRows - 1 ? m_nRows - 1 : static_cast<int>(r);
}

void cShotGrid::Build() {
  const std::vector<cBox>& boxes = m_Boxes;
  m_vnWide.clear();
  m_vnInCells.clear();
  m_nColumns = m_nRows = 0;
  double left = 0, top = 0, right = 0, bottom = 0, size = 0;
  size_t filed = 0;
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    const cBox& b = boxes[i];
    if (!Finite(b)) {
      m_vnWide.push_back(i);
      continue;
    }
    const double x0 = std::min(b.left, b.right), x1 = std::max(b.left, b.right);
    const double y0 = std::min(b.top, b.bottom), y1 = std::max(b.top, b.bottom);
    left = filed ? std::min(left, x0) : x0;
    top = filed ? std::min(top, y0) : y0;
    right = filed ? std::max(right, x1) : x1;
    bottom = filed ? std::max(bottom, y1) : y1;
    size += (x1 - x0) + (y1 - y0) + 2;
    ++filed;
  }
  if (filed == 0) return;
  const double n = static_cast<double>(filed);
  m_dCell = std::max(8.0, size / (2 * n));
  // At most four cells a box and 1 024 more: a sparse spread takes larger cells.
  const double most = 4 * n + 1024;
  const double spread = (std::floor((right - left) / m_dCell) + 1) * (std::floor((bottom - top) / m_dCell) + 1);
  if (spread > most) m_dCell *= std::sqrt(spread / most) * 1.01;
  m_dLeft = left;
  m_dTop = top;
  m_nColumns = static_cast<int>(std::floor((right - left) / m_dCell)) + 1;
  m_nRows = static_cast<int>(std::floor((bottom - top) / m_dCell)) + 1;
  const size_t cells = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
  // The cells of a box, its edges in either order (a box of no width has its right edge left of
  // its left one).
  struct cSpan {
    int c0, c1, r0, r1;
  };
  const auto span = [&](const cBox& b) {
    return cSpan{Column(std::min(b.left, b.right)), Column(std::max(b.left, b.right)), Row(std::min(b.top, b.bottom)),
                 Row(std::max(b.top, b.bottom))};
  };
  const auto wide = [](const cSpan& s) {
    return static_cast<int64_t>(s.c1 - s.c0 + 1) * static_cast<int64_t>(s.r1 - s.r0 + 1) > kWideCells;
  };
  const auto eachCell = [&](const cSpan& s, auto&& f) {
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c) f(static_cast<size_t>(r) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(c));
  };
  // Counted, then filed cell by cell.
  m_vnCellStart.assign(cells + 1, 0);
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    if (!Finite(boxes[i])) continue;
    const cSpan s = span(boxes[i]);
    if (wide(s))
      m_vnWide.push_back(i);
    else
      eachCell(s, [&](size_t cell) { ++m_vnCellStart[cell + 1]; });
  }
  for (size_t cell = 0; cell < cells; ++cell) m_vnCellStart[cell + 1] += m_vnCellStart[cell];
  m_vnInCells.resize(m_vnCellStart[cells]);
  m_vnNext.assign(m_vnCellStart.begin(), m_vnCellStart.end() - 1);
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    if (!Finite(boxes[i])) continue;
    const cSpan s = span(boxes[i]);
    if (!wide(s)) eachCell(s, [&](size_t cell) { m_vnInCells[m_vnNext[cell]++] = i; });
  }
}
