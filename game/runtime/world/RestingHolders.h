// The resting characters and items that wait on something besides the screen and their
// countdowns, filed by what they wait on, so that the walks of a sub-step wake them when it comes
// instead of visiting each one to ask:
// - the answer of an appearance condition list. What each condition reads is taken from the one
//   table of the kinds of condition (ConditionOperands.h), and a list is of one of these:
//   - one that every holder answers alike in a start (Reads: kReadsShared): one that reads stage
//     and common variables ("ステージ変数条件", "コモン変数条件") and the system (its status:
//     time, scroll speeds, score, lives; its scroll modes), or, for an item, whose conditions read
//     the stage's first player in its place, anything but a random number. Each distinct list (its
//     judge type and its conditions, by holder kind) is a gate, judged once a walk (Judge), and
//     its resting holders are filed by the answer they came to rest with, whether it let them
//     appear or not; the ones whose answer the judge changes are given to the walk
//     (`changed`).
//   - one that reads the holder's own state alone (kReadsOwn: its variables, its status, its state,
//     its situation), which cannot answer otherwise while the holder rests, as whatever changes a
//     resting character wakes it first: it needs no gate.
//   - one whose answer differs from holder to holder but comes of what a walk can watch
//     (kReadsEach): the holder's own state beside what every holder reads alike (in conditions
//     apart), and where a hero stands against the holder, measured by a condition whose kind gives
//     the region he has to reach for it to answer otherwise (the distance to the hero, or to the
//     holder's target where that is a hero: ConditionOperands.h, DistanceShapes.h). Its gate asks
//     each resting holder again, and only when what it reads may have changed: every holder when
//     a condition that every holder answers alike answers otherwise, or, for a list that measures
//     a hero, when that hero comes or goes, dies or gives his place to another; the holders whose
//     region holds the hero's place before or after it moved (his place is where his screen
//     rectangle stands in the world: he moved, or the screen scrolled; the holders are filed by
//     their regions for that, cReachIndex); and, when the whole scroll position moved, the
//     appearing holders of a list that measures a hero (the condition refreshes the holder's screen
//     rectangle, which the searches for the nearest read of an appearing one; the owner brings a
//     hidden one's up to date where it is read: cStageResting::BringScreenUpToDate). A holder whose
//     target is none reads nothing of it: a condition of its target answers alike until it has
//     one, which only a flow of its own (so a wake) gives it.
//   - one that reads more (kReadsMore: a random number, which draws from the play's generator at
//     every asking; a target that is not a hero; one condition that reads both what every holder
//     reads alike and the holder): its holder is visited by every walk.
//   (A list with "一度成立すると、以後無条件で成立" that has held asks nothing any more.)
// - the flag of a character's group ("グループあり"): a member out of its range acts when another
//   member of its group comes within its own, which the appearance walk learns as it meets that
//   one (TakeGroup).
// The slots are the owner's (cStageObjects): a character's and an item's slots are apart. Filing,
// taking one out and taking every slot of a gate's answer or of a group cost what they move,
// whatever else is filed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/runtime/world/DistanceShapes.h"
#include "model/Condition.h"

// What a character's target is to its conditions (cRestingHolders): none, the stage's hero of
// index `hero` (the place of the player of that index), or another character.
struct cHolderTarget {
  enum Kind : uint8_t { kNoTarget, kHeroTarget, kOtherTarget };
  Kind kind = kOtherTarget;
  int hero = -1;
};

class cRestingHolders {
 public:
  void Clear();

  using cHolderTarget = ::cHolderTarget;
  // The heroes (by index among the stage's players) whose places a list may measure.
  static constexpr int kHeroPlaces = 4;

  // What an appearance condition list reads of its holder (a character with target `target`, or
  // for `item` an item, whose conditions read the stage's first player). An empty list reads
  // nothing (kReadsShared). Each condition's operands are the ones the evaluator reads
  // (ConditionOperands.h).
  enum Reads { kReadsShared, kReadsOwn, kReadsEach, kReadsMore };
  static Reads ReadsOf(const std::vector<cEdCond>& conditions, bool item, cHolderTarget target = {});
  // The gate of a condition list with its judge type, the same for every list of the same judge
  // type and holder kind whose conditions are equal records, field for field, and for a list that
  // reads its holder's target, of the same target (made when first asked); -1 for a list that is
  // not kReadsShared or kReadsEach, or that is empty.
  int32_t GateOf(const std::vector<cEdCond>& conditions, int judge, bool item, cHolderTarget target = {});

  // A resting character filed under its gate (-1: none) with the answer it came to rest with,
  // where it stands (`place`: for a gate that measures where a hero stands against it), and under
  // its group (-1: none); taken out, as it wakes or leaves.
  void FileChara(int32_t slot, int32_t gate, bool answer, int32_t group, const cHolderPlace& place = {});
  // Whether gate `gate` measures where a hero stands against its holders (FileChara reads `place`).
  bool MeasuresHeroes(int32_t gate) const {
    return gate >= 0 && static_cast<size_t>(gate) < m_Gates.size() && m_Gates[static_cast<size_t>(gate)].heroes != 0;
  }
  void UnfileChara(int32_t slot);
  // A resting item filed under its gate with the answer it came to rest with; taken out.
  void FileItem(int32_t slot, int32_t gate, bool answer);
  void UnfileItem(int32_t slot);

  // Where the heroes stand at a walk, as the lists that measure them read it: the whole scroll
  // position, and each hero's place (MeasuredBox), whether he is there and what stands in his
  // place (a count that changes when another hero takes it or he dies: a target taken before
  // names nobody from then on).
  struct cHeroPlace {
    bool there = false;
    uint64_t generation = 0;
    int32_t box[4] = {0, 0, 0, 0};
  };
  struct cWalkPlaces {
    int32_t scroll[2] = {0, 0};
    cHeroPlace heroes[kHeroPlaces];
  };
  // `judge(conditions, judgeType, slot)` answers a list now, `slot` the slot of one of its holders
  // (whose state a gate's list that every holder answers alike does not read); an `ask` the same,
  // of the holder of `slot` itself.
  using Judge = std::function<int(const std::vector<cEdCond>& conditions, int judge, int32_t slot)>;
  // A holder whose answer turned: its slot and its gate, taken out of the gate's holders (filed
  // again under the gate with the other answer, it rests on).
  struct cTurned {
    int32_t slot = -1;
    int32_t gate = -1;
  };
  // Each gate that resting characters are filed under is judged (a gate every holder answers
  // alike once, the other gates' holders as far as what they read may have changed, `places`
  // standing for this walk): the holders whose answer turned are appended to `turned`; the slots
  // of the ones of a gate that measures a hero that were asked, their answer turned or not, to
  // `asked` (the asking refreshed their screen rectangles).
  void JudgeCharas(const Judge& judge, const Judge& ask, const cWalkPlaces& places, std::vector<cTurned>& turned,
                   std::vector<int32_t>& asked);
  // The same for the items' gates (every one of them answered alike by its items).
  void JudgeItems(const Judge& judge, std::vector<cTurned>& turned);
  // The slots of the resting members of group `group` appended to `out` and taken out.
  void TakeGroup(int32_t group, std::vector<int32_t>& out) { m_Groups.Take(group, out); }

  size_t GatedCharas() const { return m_Charas.Filed(); }
  size_t GatedItems() const { return m_Items.Filed(); }
  size_t GroupedCharas() const { return m_Groups.Filed(); }

 private:
  // Slots filed under a key each (a key >= 0).
  class cSlotsByKey {
   public:
    void Clear();
    void File(int32_t slot, int32_t key);
    void Unfile(int32_t slot);
    bool Any(int32_t key) const { return First(key) >= 0; }
    // The first slot filed under `key`, -1 for none.
    int32_t First(int32_t key) const {
      return key >= 0 && static_cast<size_t>(key) < m_vnHeads.size() ? m_vnHeads[static_cast<size_t>(key)] : -1;
    }
    // The key `slot` is filed under, -1 for none.
    int32_t KeyOf(int32_t slot) const {
      return slot >= 0 && static_cast<size_t>(slot) < m_vLinks.size() ? m_vLinks[static_cast<size_t>(slot)].key : -1;
    }
    // The slots filed under `key` appended to `out`, left filed.
    void Slots(int32_t key, std::vector<int32_t>& out) const;
    void Take(int32_t key, std::vector<int32_t>& out);
    size_t Filed() const { return m_nFiled; }

   private:
    struct cLink {
      int32_t key = -1;  // -1: not filed
      int32_t prev = -1, next = -1;
    };
    std::vector<int32_t> m_vnHeads;  // by key: its first slot (-1: none)
    std::vector<cLink> m_vLinks;     // by slot
    size_t m_nFiled = 0;
  };
  // The holders of the lists that measure a hero, by the region he has to reach (DistanceReach:
  // boxes of the world, an axis without bounds from INT32_MIN to INT32_MAX), filed by the square
  // of 128 dots that holds the region's left and top (an axis without bounds in a column or row of
  // its own), so that the holders a place may reach cost the squares around it.
  class cReachIndex {
   public:
    void Clear();
    void File(int32_t slot, const int32_t box[4]);
    void Unfile(int32_t slot) { m_Squares.Unfile(slot); }
    size_t Filed() const { return m_Squares.Filed(); }
    // The slots whose region touches `box` appended to `out`.
    void Touching(const int32_t box[4], std::vector<int32_t>& out) const;

   private:
    static constexpr int kShift = 7;
    static constexpr int kSide = 256;  // squares a side; column (row) kSide: no bounds on that axis
    static int Square(int64_t v) { return v < 0 ? 0 : v >> kShift >= kSide ? kSide - 1 : static_cast<int>(v >> kShift); }
    cSlotsByKey m_Squares;
    std::vector<int32_t> m_vnBoxes;  // by slot, four each
    // The widest and the tallest region filed since Clear on an axis with bounds.
    int64_t m_nWidth = 0, m_nHeight = 0;
  };

  // A gate's key in its holders: the gate and the answer.
  static int32_t Key(int32_t gate, bool answer) { return gate * 2 + (answer ? 1 : 0); }

  struct cGate {
    std::vector<cEdCond> conditions;
    int judge = 0;
    // kReadsEach: its holders are asked each (JudgeCharas). The conditions that every holder
    // answers alike, one to a list, and their answers at the last walk (none yet: `answered`
    // false); by condition, the hero whose place it measures (-1: none), and those heroes as bits.
    bool each = false;
    std::vector<std::vector<cEdCond>> alike;
    std::vector<uint8_t> answers;
    bool answered = false;
    std::vector<int> heroOf;
    unsigned heroes = 0;
  };
  void JudgeAlike(const Judge& judge, cSlotsByKey& holders, std::vector<cTurned>& turned);
  // The holder of `slot` asked again (once a walk): `turned` or `asked` as JudgeCharas says.
  void Ask(const Judge& ask, int32_t slot, std::vector<cTurned>& turned, std::vector<int32_t>& asked);

  std::vector<cGate> m_Gates;
  // The gates by what their lists are: the holder kind and the judge type, the target for a list
  // that reads it, then each condition record whole (every field its field table registers).
  std::map<std::string, int32_t> m_GateByList;
  std::string m_Key;  // GateOf's key, kept for its storage
  cSlotsByKey m_Charas, m_Items, m_Groups;
  cReachIndex m_Reaches[kHeroPlaces];  // by hero
  // The places of the last walk that judged the characters' gates (none yet: `m_bPlaced` false),
  // and by slot the count of the walk that last asked it.
  cWalkPlaces m_LastPlaces;
  bool m_bPlaced = false;
  uint32_t m_nWalk = 0;
  std::vector<uint32_t> m_vnAskedIn;
};
