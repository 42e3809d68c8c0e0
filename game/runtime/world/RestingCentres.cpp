#include "game/runtime/world/RestingCentres.h"

void cRestingCentres::Clear() {
  for (cListGrid& grid : m_Lists) {
    for (std::vector<cEntry>& square : grid.squares) square.clear();
    grid.filed = 0;
    grid.minX = grid.minY = kSide;
    grid.maxX = grid.maxY = -1;
  }
  m_vPlaces.clear();
}

void cRestingCentres::File(int list, const cCharaHandle& handle, int32_t x, int32_t y) {
  const int32_t slot = handle.m_nSlot;
  if (slot < 0 || list < 0) return;
  Unfile(slot);
  if (m_Lists.size() <= static_cast<size_t>(list)) m_Lists.resize(static_cast<size_t>(list) + 1);
  cListGrid& grid = m_Lists[static_cast<size_t>(list)];
  if (grid.squares.empty()) grid.squares.resize(static_cast<size_t>(kSide) * kSide);
  const int sx = Square(x), sy = Square(y);
  grid.minX = std::min(grid.minX, sx);
  grid.maxX = std::max(grid.maxX, sx);
  grid.minY = std::min(grid.minY, sy);
  grid.maxY = std::max(grid.maxY, sy);
  const int32_t square = sx + sy * kSide;
  std::vector<cEntry>& entries = grid.squares[static_cast<size_t>(square)];
  if (static_cast<size_t>(slot) >= m_vPlaces.size()) m_vPlaces.resize(static_cast<size_t>(slot) + 1);
  m_vPlaces[static_cast<size_t>(slot)] = cPlace{list, square, static_cast<int32_t>(entries.size())};
  entries.push_back(cEntry{handle, x, y});
  ++grid.filed;
}

void cRestingCentres::Unfile(int32_t slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= m_vPlaces.size()) return;
  const cPlace place = m_vPlaces[static_cast<size_t>(slot)];
  if (place.square < 0) return;
  cListGrid& grid = m_Lists[static_cast<size_t>(place.list)];
  std::vector<cEntry>& entries = grid.squares[static_cast<size_t>(place.square)];
  const size_t at = static_cast<size_t>(place.at);
  if (at + 1 != entries.size()) {
    entries[at] = entries.back();
    m_vPlaces[static_cast<size_t>(entries[at].handle.m_nSlot)].at = static_cast<int32_t>(at);
  }
  entries.pop_back();
  m_vPlaces[static_cast<size_t>(slot)] = cPlace();
  --grid.filed;
}
