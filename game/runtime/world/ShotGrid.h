// Boxes by the cells of a grid laid over them: the hit pass finds the shots of one faction that
// touch a shot of another without comparing every pair (HitPass.cpp, shots against shots).
//
// The cell's side follows the boxes' mean size, and the grid holds at most a few cells a box
// (a wider spread makes the cells larger). A box over more than 16 cells, or with an edge that is
// no finite number, is kept apart and met by every search. A box is met once a search, in the
// cell where the top left corner of the two boxes' common part lies. Two boxes touch as the hit
// pass has them touch (edges included), whatever order a box's edges come in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class cShotGrid {
 public:
  struct cBox {
    double left, top, right, bottom;  // edges included
    uint32_t id;
  };
  // The boxes to file, which the caller fills before Build (their edges are numbers).
  std::vector<cBox>& Boxes() { return m_Boxes; }
  // The grid over the boxes.
  void Build();
  // Calls met(id) for each box of the build that touches `box`.
  template <class Met>
  void Touching(const cBox& box, Met&& met) const;

  static bool Touch(const cBox& a, const cBox& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
  }
  // Whether every edge of the box is a finite number.
  static bool Finite(const cBox& b) {
    return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom);
  }
  // The box that holds every box added, each with its edges in either order (`all`, its edges in
  // order; `any` false until the first is added).
  struct cUnion {
    cBox all{};
    bool any = false;
    // `b` is added; it is given back with its edges in order.
    cBox Add(const cBox& b) {
      const cBox box{std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
                     std::max(b.top, b.bottom), 0};
      all = any ? cBox{std::min(all.left, box.left), std::min(all.top, box.top), std::max(all.right, box.right),
                       std::max(all.bottom, box.bottom), 0}
                : box;
      any = true;
      return box;
    }
  };

 private:
  // The cells of a box, its edges in either order (a box of no width has its right edge left of
  // its left one).
  struct cSpan {
    int c0, c1, r0, r1;
  };
  // The cell of q (a coordinate less the grid's corner, times the cells a pixel): its floor
  // clamped to the grid, without a call of floor (for q > 0 the floor is the truncation, and it
  // reaches the last cell exactly when q does); a q that is no number falls in the first. The
  // product grows with the coordinate, as the quotient by the cell's side would, so a box's cells
  // hold every point of it and a search finds every box it touches; a product is quicker.
  static int CellOf(double q, int cells) {
    if (!(q > 0)) return 0;
    return q >= cells - 1 ? cells - 1 : static_cast<int>(q);
  }
  int Column(double x) const { return CellOf((x - m_dLeft) * m_dPerPixel, m_nColumns); }
  int Row(double y) const { return CellOf((y - m_dTop) * m_dPerPixel, m_nRows); }

  double m_dLeft = 0, m_dTop = 0, m_dCell = 1, m_dPerPixel = 1;  // the cell's side, and 1 by it
  int m_nColumns = 0, m_nRows = 0;
  std::vector<cBox> m_Boxes;
  std::vector<uint32_t> m_vnCellStart;  // each cell's first entry of m_vnInCells; one past the last cell
  std::vector<uint32_t> m_vnInCells;    // the boxes of each cell, cell after cell
  std::vector<uint32_t> m_vnWide;       // the boxes over more than 16 cells
  std::vector<uint32_t> m_vnNext;       // Build's own
  std::vector<cSpan> m_Spans;           // the same: the cells of each finite box, in their order
};

template <class Met>
void cShotGrid::Touching(const cBox& box, Met&& met) const {
  for (uint32_t n : m_vnWide)
    if (Touch(box, m_Boxes[n])) met(m_Boxes[n].id);
  if (m_nColumns == 0) return;
  const int c0 = Column(box.left < box.right ? box.left : box.right);
  const int c1 = Column(box.left < box.right ? box.right : box.left);
  const int r0 = Row(box.top < box.bottom ? box.top : box.bottom);
  const int r1 = Row(box.top < box.bottom ? box.bottom : box.top);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(c);
      for (uint32_t at = m_vnCellStart[cell]; at < m_vnCellStart[cell + 1]; ++at) {
        const cBox& other = m_Boxes[m_vnInCells[at]];
        if (!Touch(box, other)) continue;
        // Met in one cell alone: the one that holds the top left corner of the common part (which
        // lies in the cells of both boxes).
        const double left = box.left > other.left ? box.left : other.left;
        const double top = box.top > other.top ? box.top : other.top;
        if (Column(left) == c && Row(top) == r) met(other.id);
      }
    }
}
