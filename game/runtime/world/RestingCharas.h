// The characters that rest, filed by the region of the world they stand in, so that the walks of
// a logic sub-step pass over them without visiting them: a frame costs what the characters that
// can appear, act, be hit or be drawn cost, and a pile of characters standing still off the screen
// costs next to nothing however large it grows.
//
// A character rests when a visit of the appearance walk and of the start of a sub-step would
// change nothing of it and note it nowhere (the walk decides it, PlayFrame.cpp): its appearance
// gate asks no condition, or a list every holder answers alike (whose answer the owner watches:
// RestingHolders.h) or one of its own state alone; it does not appear (nothing hits it, no search
// for the nearest takes it: cEntry::hidden), or it stands out of its action range and off the
// screen in no group whose flag the walk has set (or, off the screen, in a range that holds wherever
// the screen stands, with a sub-step that leaves it as it was: a still one, filed to be reached by
// the screen on it alone, cStageResting::NoteStill); it is not dying, not acting and not about to, with
// nothing counting down and nothing left over from a frame or a step; and it has HP left and is
// not flagged dead (the death sweep looks only at the characters that do not rest:
// cStageResting::Rest). While it rests nothing of it changes: whatever reaches it (a handle
// resolved for change, a search by serial, a death, its group's flag, the answer of its
// conditions) wakes it first (cStageObjects), and the walk visits it. What would make a resting
// character act without anything reaching it is the screen coming within its action range,
// which the walk asks of the index each sub-step (InRangeOfScreen). One field of a resting character may change without waking it: its target
// (m_Target), which the death of the character it names lets go of; nothing of the walks reads
// it, and a handle that names a character no longer there reaches none anyway.
//
// Each entry keeps what the character was when it was filed (its hit box, its body and the area
// shots hit, its faction list, its serial), so the index answers without reading the character.
// The hit pass's indexes take the resting characters from here (Touching): an entry stands as
// the character stood at a build until the character is woken after that build, so an entry
// woken before it is left to the characters the build reads itself.
//
// Each faction list has a grid of its own (a search for the characters of one list, or of the
// others, meets no entry of the lists it does not ask for: the 落雷 stacks thousands of its
// characters on a few places). Squares of 128 pixels over the world hold the entries by the
// corner of their hit box (a corner outside the grid counts in the edge squares). A character
// that skips an axis of its action range ("横のみ", "縦のみ") is filed in a column (or row) of its
// own by its other axis, since the screen reaches it from anywhere along the skipped one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/runtime/world/BodyContact.h"
#include "game/runtime/world/HitRect.h"
#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/world/RestingCentres.h"
#include "game/runtime/world/ScreenLines.h"
#include "game/runtime/world/WorldSquares.h"

class cRestingCharas {
 public:
  // The areas the hit pass asks for.
  enum AreaKind { kBodyArea = 0, kShotArea = 1 };

  // What the index keeps of a resting character, as it stood when it was filed.
  struct cEntry {
    cCharaHandle handle;
    int32_t list = -1;  // the faction list it is in
    // Its hit box, widened to whole pixels (left and top down, right and bottom up).
    int32_t box[4] = {0, 0, 0, 0};
    // Its body and the area shots hit (whole pixels, as they always are), by AreaKind.
    int32_t area[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    uint8_t skipX = 0, skipY = 0;  // the axes its action range skips
    uint8_t block = 0;             // a block character
    int32_t centre[2] = {0, 0};    // its graphic's centre on the screen (RestingCentres.h)
    int32_t id = 0;                // its character ID and its "無敵", which the searches filter by
    int32_t invincible = 0;
    // It does not appear (its appearance conditions answered false): nothing hits it and no
    // search for the nearest takes it, so the hit pass's areas and the centres leave it out; the
    // screen and the vanish lines still reach it.
    uint8_t hidden = 0;
    // Its side of a contact of bodies (BodyContact.h), as the hit pass would meet it.
    cContactSide body;

    bool SameAs(const cEntry& other) const;
  };

  // `centres`: whether the entries may be kept by their centres as well (Centres), for the
  // searches.
  explicit cRestingCharas(bool centres = true) : m_bCentres(centres) {}

  void Clear();
  // False, and nothing filed, for an entry without a slot or a faction list.
  bool File(const cEntry& entry);
  void Unfile(int32_t slot);
  // The entry of a filed character made to say that it appears or not (`hidden`) with its side
  // of a contact `body`, and its graphic's centre moved to (x, y), as filing it again so would.
  void Restate(int32_t slot, uint8_t hidden, const cContactSide& body);
  void MoveCentre(int32_t slot, int32_t x, int32_t y);
  bool IsFiled(int32_t slot) const { return Place(slot) != nullptr; }
  // The entry of a filed character, else null.
  const cEntry* EntryOf(int32_t slot) const;
  size_t Filed() const { return m_nFiled; }
  size_t FiledIn(int list) const {
    return list >= 0 && static_cast<size_t>(list) < m_Lists.size() ? m_Lists[static_cast<size_t>(list)].filed : 0;
  }

  // The character was woken at the owner's area stamp `stamp` (it stays filed until the walk).
  void NoteWoken(int32_t slot, uint64_t stamp);
  // 0 while it rests undisturbed.
  uint64_t WokenAt(int32_t slot) const {
    return static_cast<size_t>(slot) < m_vnWokenAt.size() ? m_vnWokenAt[static_cast<size_t>(slot)] : 0;
  }

  // The resting characters the screen at (x, y) may have within their action range (and so on
  // the screen): every one whose box the screen reaches on the axes its range does not skip
  // (ScreenReaches). Appended to `out` unordered.
  void InRangeOfScreen(double x, double y, std::vector<cCharaHandle>& out) const;
  // The characters of faction list `list` whose area of `kind` touches `box` and which stood as
  // filed at the build of stamp `built` (not woken since before it), appended to `out` unordered;
  // not the hidden ones.
  void Touching(int list, AreaKind kind, const cHitRect& box, uint64_t built, std::vector<cCharaHandle>& out) const;
  // A rectangle that holds the area of `kind` of every character of faction list `list` filed
  // since the last Clear but the hidden ones (it only grows): a box outside it touches none of
  // them. False when none of the list is filed.
  bool AreaExtent(int list, AreaKind kind, cHitRect& out) const;
  // The characters of every list whose box may touch `box`, appended to `out` unordered.
  void BoxesTouching(const cHitRect& box, std::vector<cCharaHandle>& out) const;
  // Whether a resting body of another faction list than `list` touches `body` and the hit pass
  // would meet the two, `side` being the side of `body` (BodiesMeet, BodyContact.h), their contact
  // changing something now: with `changes`, when changes(context, the resting one's handle) says
  // so (the pair's own state: their guards against each other), else always.
  using PairChanges = bool (*)(const void* context, cCharaHandle resting);
  bool BodyOfOtherListTouches(int list, const cHitRect& body, const cContactSide& side, PairChanges changes = nullptr,
                              const void* context = nullptr) const;
  // The resting characters whose box may lie beyond one of the lines or touch an edge of the
  // world (cVanishLines::Beyond), the block characters or the others by `blocks`: appended to
  // `out` unordered.
  void Beyond(const cVanishLines& lines, bool blocks, std::vector<cCharaHandle>& out) const;
  // The filed characters by their graphic's centre on the screen: those of the lists a search
  // has asked for (KeepCentres) but the hidden ones, none unless the index may keep them.
  const cRestingCentres& Centres() const { return m_Centres; }
  // The centres of list `list` are filed from here on, the ones filed already in one pass: the
  // index keeps the centres of the lists that are searched alone.
  void KeepCentres(int list);

 private:
  static constexpr int kShift = kWorldSquareShift;
  static constexpr int kSide = kWorldSquareSide;
  static constexpr int kAny = kSide;  // the column (row) of the characters that skip that axis
  struct cPlace {
    int32_t list = -1;
    int32_t square = -1;
    int32_t at = -1;  // its node (Node)
  };
  // An entry in the chain of its square. Every list's entries lie in blocks of kNodeBlock nodes,
  // so that filing or taking out an entry allocates nothing of its own, a square that holds
  // nothing costs one number, and the index grows without moving what it holds (a block is small
  // enough for the heap to keep it for the next stage when this one ends).
  struct cNode {
    cEntry entry;
    int32_t next = -1, prev = -1;  // in its square's chain (-1: none)
  };
  // The entries of a list by square, and whether it holds any.
  struct cListGrid {
    std::vector<int32_t> heads;  // by square, (kSide + 1) x (kSide + 1): its first node (-1: none)
    size_t filed = 0;
    // AreaExtent's rectangles by AreaKind (left, top, right, bottom), and whether they hold any.
    int32_t extent[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    bool extended = false;
    bool centres = false;  // its entries' centres are kept (KeepCentres)
  };
  void FileCentre(const cEntry& entry);
  // The rectangles of AreaExtent widened to hold the areas of an entry that does not hide.
  static void Extend(cListGrid& grid, const cEntry& entry);
  static int Square(double v) { return WorldSquare(v); }
  static int SquareIndex(int x, int y) { return x + y * (kSide + 1); }
  const cPlace* Place(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= m_vPlaces.size()) return nullptr;
    const cPlace& place = m_vPlaces[static_cast<size_t>(slot)];
    return place.square >= 0 ? &place : nullptr;
  }
  // The entries in the squares of list `list` whose entries' box or area may reach
  // [x0, x1] x [y0, y1], given how far the filed boxes or areas reach from their corner: `visit`
  // is called with each entry and returns true to stop.
  template <class Visit>
  void Around(int list, double x0, double y0, double x1, double y1, const int32_t reach[4], Visit&& visit) const;
  // Every entry of square `square` of `grid` to `visit`, as Around; true when it stopped.
  template <class Visit>
  bool InSquare(const cListGrid& grid, int square, Visit&& visit) const;
  void Widen(const cEntry& entry);

  std::vector<cListGrid> m_Lists;  // by faction list
  static constexpr int kNodeShift = 8;
  static constexpr int32_t kNodeBlock = 1 << kNodeShift;
  cNode& Node(int32_t at) { return m_NodeBlocks[static_cast<size_t>(at >> kNodeShift)][at & (kNodeBlock - 1)]; }
  const cNode& Node(int32_t at) const {
    return m_NodeBlocks[static_cast<size_t>(at >> kNodeShift)][at & (kNodeBlock - 1)];
  }
  std::vector<std::unique_ptr<cNode[]>> m_NodeBlocks;  // kept from stage to stage (Clear)
  int32_t m_nNodes = 0;  // the nodes taken so far
  std::vector<int32_t> m_vnFreeNodes;  // nodes taken that hold no entry
  std::vector<cPlace> m_vPlaces;  // by slot
  std::vector<uint64_t> m_vnWokenAt;  // by slot
  size_t m_nFiled = 0;
  bool m_bCentres;
  cRestingCentres m_Centres;
  // The furthest any filed box and area reach from the corner they are filed by (left, top,
  // right, bottom: how far left, up, right and down), by kind: 0 the box, then each AreaKind.
  // They only grow until Clear: a wider reach only makes a search look at more squares.
  int32_t m_nReach[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  // The squares that hold entries lie within [0, m_nMaxX] x [0, m_nMaxY] (besides the columns
  // of the skipped axes).
  int m_nMaxX = 0, m_nMaxY = 0;
};
