// One placed layer of a stage (blocks, characters or items).
//
// In the editor a layer is a grid of pitch x height cells; the cell of column x and row y is
// x + (y << shift). The grid holds 32-bit indices into the list of placed records (0: an empty
// cell, n: record n - 1), so an empty cell costs four bytes and no record, and moving or keeping
// cells (SetSize, copies) is index work. In the game a layer is the list of the placed records in
// file order and has no grid.
//
// Cell access keeps the form of a vector of records: `layer[cell]` is the record of that cell.
// Reading an empty cell gives an empty record (graphic 0); writing to one through the non-const
// access gives the cell a record of its own first. A cell is occupied when its record's graphic is
// not 0, whether or not it holds a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/CheckedAt.h"

template <class T>
class cStageLayer {
 public:
  cStageLayer() = default;
  cStageLayer(const cStageLayer& other) { *this = other; }
  cStageLayer(cStageLayer&& other) noexcept = default;
  cStageLayer& operator=(cStageLayer&& other) noexcept = default;
  cStageLayer& operator=(const cStageLayer& other) {
    if (this == &other) return *this;
    m_bGrid = other.m_bGrid;
    m_vCell = other.m_vCell;
    m_vPlaced.clear();
    m_vPlaced.reserve(other.m_vPlaced.size());
    for (const auto& record : other.m_vPlaced) m_vPlaced.push_back(std::make_unique<T>(*record));
    return *this;
  }

  // Grid form (the editor) or list form (the game); a new layer is a list.
  bool IsGrid() const { return m_bGrid; }
  void SetGridForm(bool grid) {
    m_bGrid = grid;
    clear();
  }

  // Cells of the grid, or records of the list.
  size_t size() const { return m_bGrid ? m_vCell.size() : m_vPlaced.size(); }
  bool empty() const { return size() == 0; }

  T& operator[](size_t i) { return m_bGrid ? Place(static_cast<int>(i)) : *m_vPlaced[i]; }
  const T& operator[](size_t i) const {
    if (!m_bGrid) return *m_vPlaced[i];
    const T* record = Find(static_cast<int>(i));
    return record ? *record : Empty();
  }
  T& at(size_t i) {
    if (i >= size()) throw std::out_of_range("cStageLayer::at");
    return (*this)[i];
  }
  const T& at(size_t i) const {
    if (i >= size()) throw std::out_of_range("cStageLayer::at");
    return (*this)[i];
  }

  // Every cell (or record) gone; a grid keeps no cell.
  void clear() {
    m_vCell.clear();
    m_vCell.shrink_to_fit();
    m_vPlaced.clear();
    m_vPlaced.shrink_to_fit();
  }

  // List form: appends a record.
  void push_back(const T& record) { m_vPlaced.push_back(std::make_unique<T>(record)); }
  T& emplace_back() {
    m_vPlaced.push_back(std::make_unique<T>());
    return *m_vPlaced.back();
  }
  void reserve(size_t n) { m_vPlaced.reserve(n); }

  // Grid form: `cells` empty cells, no record.
  void ResetGrid(size_t cells) {
    clear();
    m_vCell.assign(cells, 0);
  }
  bool IsCell(int cell) const { return m_bGrid && cell >= 0 && static_cast<size_t>(cell) < m_vCell.size(); }
  // The record of a cell; null for an empty cell or one outside the grid.
  T* Find(int cell) {
    if (!IsCell(cell)) return nullptr;
    const uint32_t index = m_vCell[static_cast<size_t>(cell)];
    return index ? m_vPlaced[index - 1].get() : nullptr;
  }
  const T* Find(int cell) const { return const_cast<cStageLayer*>(this)->Find(cell); }
  // The record of a cell, made (empty) when the cell has none. A cell outside the grid is a bad
  // index: it is reported as the checked access does and cell 0 (or a stand-in) is handed back.
  T& Place(int cell) {
    if (!IsCell(cell)) {
      ReportBadIndex(cell, m_vCell.size(), sizeof(T), g_BadIndexClose);
      if (m_vCell.empty()) return checked_detail::Orphan<T>();
      cell = 0;
    }
    uint32_t& index = m_vCell[static_cast<size_t>(cell)];
    if (!index) {
      m_vPlaced.push_back(std::make_unique<T>());
      index = static_cast<uint32_t>(m_vPlaced.size());
    }
    return *m_vPlaced[index - 1];
  }
  // Puts a record of its own into a cell inside the grid (a record there before is dropped).
  void Put(int cell, std::unique_ptr<T> record) {
    if (!IsCell(cell)) return;
    uint32_t& index = m_vCell[static_cast<size_t>(cell)];
    if (index) {
      m_vPlaced[index - 1] = std::move(record);
    } else {
      m_vPlaced.push_back(std::move(record));
      index = static_cast<uint32_t>(m_vPlaced.size());
    }
  }

  // A new grid of `cells` cells: the record of each old cell goes to the cell map(old cell) gives;
  // records of cells mapped to -1 (or outside the new grid) are dropped.
  template <class Map>
  void Regrid(size_t cells, Map map) {
    std::vector<uint32_t> grid(cells, 0);
    std::vector<std::unique_ptr<T>> placed;
    placed.reserve(m_vPlaced.size());
    for (size_t from = 0; from < m_vCell.size(); ++from) {
      const uint32_t index = m_vCell[from];
      if (!index) continue;
      const long long to = map(static_cast<int>(from));
      if (to < 0 || static_cast<size_t>(to) >= cells || !m_vPlaced[index - 1]) continue;
      placed.push_back(std::move(m_vPlaced[index - 1]));
      grid[static_cast<size_t>(to)] = static_cast<uint32_t>(placed.size());
    }
    m_vCell.swap(grid);
    m_vPlaced.swap(placed);
  }

  // The records this layer holds: in the game every placed record in file order, in the editor
  // the records of cells (occupied or not) in no particular order.
  size_t RecordCount() const { return m_vPlaced.size(); }
  T& RecordAt(size_t i) { return *m_vPlaced[i]; }
  const T& RecordAt(size_t i) const { return *m_vPlaced[i]; }
  template <class Fn>
  void ForEachRecord(Fn fn) {
    for (auto& record : m_vPlaced) fn(*record);
  }

 private:
  static const T& Empty() {
    static const T empty;
    return empty;
  }

  bool m_bGrid = false;
  std::vector<uint32_t> m_vCell;
  std::vector<std::unique_ptr<T>> m_vPlaced;
};
