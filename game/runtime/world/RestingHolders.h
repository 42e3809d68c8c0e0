// The resting characters and items that wait on something besides the screen and their
// countdowns, filed by what they wait on, so that the walks of a sub-step wake them when it comes
// instead of visiting each one to ask:
// - the answer of an appearance condition list that every holder answers alike in a start
//   (Reads: kReadsShared): one that reads stage and common variables ("ステージ変数条件",
//   "コモン変数条件") and the system (its status: time, scroll speeds, score, lives; its scroll
//   modes), or, for an item, whose conditions read the stage's first player in its place, anything
//   but a random number. Each distinct list (its judge type and its conditions, by holder kind) is
//   a gate, judged once a walk (Judge), and its resting holders are filed by the answer they came
//   to rest with, whether it let them appear or not; the ones whose answer the judge changes are
//   woken, and the walk visits them as it visits any other. A list that reads only the holder's
//   own state (kReadsOwn: its variables, its status, its state, its situation) cannot answer
//   otherwise while the holder rests, as whatever changes a resting character wakes it first: it
//   needs no gate. (A list with "一度成立すると、以後無条件で成立" that has held asks nothing any
//   more, and one that reads anything else, the target, a distance, a random number, or the
//   holder beside what every holder reads alike, asks its holder each walk.)
// - the flag of a character's group ("グループあり"): a member out of its range acts when another
//   member of its group comes within its own, which the appearance walk learns as it meets that
//   one (TakeGroup).
// The slots are the owner's (cStageObjects): a character's and an item's slots are apart. Filing,
// taking one out and taking every slot of a gate's answer or of a group cost what they move,
// whatever else is filed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/Condition.h"

class cRestingHolders {
 public:
  void Clear();

  // What an appearance condition list reads of its holder (a character, or for `item` an item,
  // whose conditions read the stage's first player): every holder answers it alike in a start
  // (kReadsShared), it reads the holder's own state alone (kReadsOwn), or more (kReadsMore: the
  // target, a distance to another, a random number, the holder's own state beside what every
  // holder reads alike). An empty list reads nothing (kReadsShared). Each condition's operands are
  // the ones the evaluator reads (ConditionOperands.h).
  enum Reads { kReadsShared, kReadsOwn, kReadsMore };
  static Reads ReadsOf(const std::vector<cEdCond>& conditions, bool item);
  // The gate of a condition list with its judge type, the same for every list of the same judge
  // type and holder kind whose conditions are equal records, field for field (made when first
  // asked); -1 for a list that is not kReadsShared or that is empty.
  int32_t GateOf(const std::vector<cEdCond>& conditions, int judge, bool item);

  // A resting character filed under its gate (-1: none) with the answer it came to rest with, and
  // under its group (-1: none); taken out, as it wakes or leaves.
  void FileChara(int32_t slot, int32_t gate, bool answer, int32_t group);
  void UnfileChara(int32_t slot);
  // A resting item filed under its gate with the answer it came to rest with; taken out.
  void FileItem(int32_t slot, int32_t gate, bool answer);
  void UnfileItem(int32_t slot);

  // Each gate that resting characters (`items`: items) are filed under is judged once:
  // `judge(conditions, judgeType, slot)` gives its answer now, `slot` the slot of one of its
  // holders (whose state the list does not read). The slots of the holders that came to rest
  // with the other answer are appended to `changed` and taken out.
  template <class Judge>
  void JudgeCharas(Judge&& judge, std::vector<int32_t>& changed) {
    JudgeGates(m_Charas, judge, changed);
  }
  template <class Judge>
  void JudgeItems(Judge&& judge, std::vector<int32_t>& changed) {
    JudgeGates(m_Items, judge, changed);
  }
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
  // A gate's key in its holders: the gate and the answer.
  static int32_t Key(int32_t gate, bool answer) { return gate * 2 + (answer ? 1 : 0); }
  template <class Judge>
  void JudgeGates(cSlotsByKey& holders, Judge& judge, std::vector<int32_t>& changed) {
    if (holders.Filed() == 0) return;
    for (int32_t gate = 0; gate < static_cast<int32_t>(m_Gates.size()); ++gate) {
      const int32_t first[2] = {holders.First(Key(gate, false)), holders.First(Key(gate, true))};
      const bool rested[2] = {first[0] >= 0, first[1] >= 0};
      if (!rested[0] && !rested[1]) continue;
      const cGate& asked = m_Gates[static_cast<size_t>(gate)];
      const bool answer = judge(asked.conditions, asked.judge, rested[0] ? first[0] : first[1]) != 0;
      if (rested[answer ? 0 : 1]) holders.Take(Key(gate, !answer), changed);
    }
  }

  struct cGate {
    std::vector<cEdCond> conditions;
    int judge = 0;
  };
  std::vector<cGate> m_Gates;
  // The gates by what their lists are: the holder kind and the judge type, then each condition
  // record whole (every field its field table registers).
  std::map<std::string, int32_t> m_GateByList;
  std::string m_Key;  // GateOf's key, kept for its storage
  cSlotsByKey m_Charas, m_Items, m_Groups;
};
