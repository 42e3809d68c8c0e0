// The block characters of a stage by position. The tests of a moving character against the
// block characters (BlockCharas.cpp) look only at the ones whose hit box reaches the box they
// test, and visit them in list order: the order in which a walk of the whole list meets them, so
// the first that qualifies, and every offer in turn, is the same as that walk's.
//
// A grid of 128-pixel squares over the world lists, for each square, the block characters whose
// hit box, as the index last took it, reaches into it; a box outside the grid counts in its edge
// squares. Each entry keeps that box, so a search reads no character whose box does not touch.
//
// The boxes hold while the play keeps them, which the stage's owner of the objects states
// (cStageObjects::cBlockCharaFrame): from the start of a frame's logic, where every box that may
// have changed is taken again (a resting block character's has not), to its end. Within it a block character moves only in the block characters' pass, which
// takes its box again after it, and by a scale change, which does so at once; a block character
// that comes or goes comes into or leaves the index with it. Outside that span (a test that
// places characters itself, anything between frames) a search gives every block character in
// list order, as the walk did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/runtime/world/HitRect.h"
#include "game/runtime/world/WorldSquares.h"

class cNpcChara;

class cBlockCharaIndex {
 public:
  // Nothing indexed; the span of kept boxes stays as it is.
  void Clear();
  // A block character that came on the stage, `order` its place in list order (the registration
  // serial, growing with the list); its entry, for Remove and Update.
  int32_t Add(cNpcChara& chara, int64_t order);
  void Remove(int32_t entry);
  // The character's box is taken again.
  void Update(int32_t entry);
  // Every box taken again, and kept from here (`keep`) or no longer kept.
  void Keep(bool keep);
  // Kept from here as the boxes were last taken: the caller has taken again every box that may
  // have changed since.
  void KeepAsTaken() { m_bKept = true; }
  bool Kept() const { return m_bKept; }

  // The block characters whose box may touch `box`, in list order: those whose box touches it
  // while the boxes are kept, else all of them. Valid until the next search or change.
  const std::vector<cNpcChara*>& Touching(const cHitRect& box);
  size_t Size() const { return m_Entries.size() - m_vnFree.size(); }
  // Asks for the squares at the corners of `box` ahead of a search near it (inlined on purpose:
  // a call of a function that only asks for memory would be dropped).
  [[gnu::always_inline]] void PrefetchNear(const cHitRect& box) const {
    if (m_Squares.empty()) return;
    const int x0 = Square(box.left), x1 = Square(box.right), y0 = Square(box.top), y1 = Square(box.bottom);
    __builtin_prefetch(&m_Squares[static_cast<size_t>(x0 + y0 * kSide)]);
    __builtin_prefetch(&m_Squares[static_cast<size_t>(x1 + y0 * kSide)]);
    __builtin_prefetch(&m_Squares[static_cast<size_t>(x0 + y1 * kSide)]);
    __builtin_prefetch(&m_Squares[static_cast<size_t>(x1 + y1 * kSide)]);
  }

 private:
  static constexpr int kShift = kWorldSquareShift;
  static constexpr int kSide = kWorldSquareSide;
  struct Entry {
    cNpcChara* chara = nullptr;
    int64_t order = 0;
    cHitRect box;
    uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the squares the box reaches
  };
  static int Square(double v) { return WorldSquare(v); }
  void Take(Entry& entry);
  // The entry `id` goes into or out of the squares `where` reaches.
  void Enter(int32_t id, const Entry& where);
  void Leave(int32_t id, const Entry& where);
  // Entries by their place in list order.
  void SortInOrder(std::vector<int32_t>& ids) const;
  void AllInOrder();

  std::vector<Entry> m_Entries;
  std::vector<int32_t> m_vnFree;
  // A square's entries: how many, and the first few in place, so that a search reads one line
  // for a square (empty or with a few boxes) rather than a list's header and then its storage.
  // Its entries past those few are in m_More by the square's place.
  static constexpr int kInPlace = 3;
  struct SquareList {
    int32_t count = 0;
    int32_t first[kInPlace] = {};
  };
  std::vector<SquareList> m_Squares;  // kSide x kSide, made on the first entry
  std::unordered_map<int32_t, std::vector<int32_t>> m_More;
  bool m_bKept = false;
  std::vector<int32_t> m_vnFound;
  std::vector<cNpcChara*> m_Found;
  std::vector<cNpcChara*> m_All;  // every block character in list order, while m_bAllCurrent
  bool m_bAllCurrent = false;
};
