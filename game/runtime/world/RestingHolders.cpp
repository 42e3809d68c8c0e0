#include "game/runtime/world/RestingHolders.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "foundation/Record.h"
#include "game/runtime/world/ConditionOperands.h"

void cRestingHolders::Clear() {
  m_Gates.clear();
  m_GateByList.clear();
  m_Charas.Clear();
  m_Items.Clear();
  m_Groups.Clear();
  for (cReachIndex& reaches : m_Reaches) reaches.Clear();
  m_bPlaced = false;
  m_vnAskedIn.clear();
}

namespace {

// What an operand reads, as bits: what every holder reads alike (a variable, the system), the
// holder's own state, where a hero stands (the hero of kHeroBit's index: a condition whose kind
// gives a region for its left operand, ConditionOperands.h), or more (its target, a random
// number). An item's conditions read the stage's first player where a character's read the
// holder: the same for every item, but a random number. A character without a target reads
// nothing of it.
constexpr unsigned kShared = 1, kOwn = 2, kPlace = 4, kMore = 8;

unsigned OperandReads(CondOperand operand, bool item, bool measured, cRestingHolders::cHolderTarget target, int& hero) {
  switch (operand) {
    case kOperandNone:
    case kOperandConstant: return 0;
    case kOperandRandom: return kMore;
    case kOperandVariable:
    case kOperandSystem: return kShared;
    case kOperandHolder: return item ? kShared : kOwn;
    case kOperandTarget:
      if (item) return kShared;
      if (target.kind == cRestingHolders::cHolderTarget::kNoTarget) return 0;
      if (target.kind != cRestingHolders::cHolderTarget::kHeroTarget || !measured || target.hero < 0 ||
          target.hero >= cRestingHolders::kHeroPlaces)
        return kMore;
      hero = target.hero;
      return kPlace;
    case kOperandHero:
      if (item) return kShared;
      if (!measured) return kMore;
      hero = 0;  // the stage's first player
      return kPlace;
  }
  return kMore;
}

// What one condition reads (the bits above), and the hero whose place it measures (-1: none).
unsigned ConditionReads(const cEdCond& cond, bool item, cRestingHolders::cHolderTarget target, int& hero) {
  hero = -1;
  const cCondOperands operands = OperandsOf(cond);
  // The region is the left operand's: where it stands against the holder, read on the right.
  const bool measured = ReachOf(cond) != nullptr;
  unsigned reads = OperandReads(operands.left, item, measured, target, hero);
  int right = -1;
  reads |= OperandReads(operands.right, item, false, target, right);
  return reads;
}

bool ReadsTarget(const std::vector<cEdCond>& conditions) {
  for (const cEdCond& cond : conditions) {
    const cCondOperands operands = OperandsOf(cond);
    if (operands.left == kOperandTarget || operands.right == kOperandTarget) return true;
  }
  return false;
}

}  // namespace

cRestingHolders::Reads cRestingHolders::ReadsOf(const std::vector<cEdCond>& conditions, bool item,
                                                cHolderTarget target) {
  unsigned reads = 0;
  for (const cEdCond& cond : conditions) {
    int hero = -1;
    const unsigned one = ConditionReads(cond, item, target, hero);
    // A condition that reads what every holder reads alike beside the holder answers apart for
    // each holder whenever what all read changes: its holders are asked each walk.
    if ((one & kShared) && (one & (kOwn | kPlace))) return kReadsMore;
    reads |= one;
  }
  if (reads & kMore) return kReadsMore;
  if ((reads & kPlace) || ((reads & kOwn) && (reads & kShared))) return kReadsEach;
  if (reads & kOwn) return kReadsOwn;
  return kReadsShared;
}

namespace {

// Where a condition record keeps what its field table registers (at the current version): each
// scalar field's place and size in bytes, and each string's place. Two conditions with the same
// bytes there and the same strings are the same condition (IsEqualRecord).
struct cCondLayout {
  std::vector<std::pair<size_t, size_t>> scalars;
  std::vector<size_t> strings;
};

const cCondLayout& CondLayout() {
  static const cCondLayout layout = [] {
    cCondLayout out;
    cEdCond probe;
    probe.RegisterFields(kRecordVersion);
    const char* base = reinterpret_cast<const char*>(&probe);
    for (int i = 0; i < probe.FieldCount(); ++i) {
      const RECFIELD& field = probe.FieldAt(i);
      out.scalars.emplace_back(static_cast<size_t>(static_cast<const char*>(field.member) - base),
                               static_cast<size_t>(field.size) * field.count);
    }
    for (int i = 0; i < probe.StringCount(); ++i)
      out.strings.push_back(static_cast<size_t>(reinterpret_cast<const char*>(probe.StringAt(i).member) - base));
    probe.ReleaseFieldList();
    return out;
  }();
  return layout;
}

// The whole condition record appended to `key`: every registered field's bytes, then each string
// with its length.
void AppendCondition(const cEdCond& cond, std::string& key) {
  const cCondLayout& layout = CondLayout();
  const char* base = reinterpret_cast<const char*>(&cond);
  for (const auto& [at, size] : layout.scalars) key.append(base + at, size);
  for (const size_t at : layout.strings) {
    const std::string& text = *reinterpret_cast<const std::string*>(base + at);
    const uint32_t length = static_cast<uint32_t>(text.size());
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(text);
  }
}

}  // namespace

int32_t cRestingHolders::GateOf(const std::vector<cEdCond>& conditions, int judge, bool item, cHolderTarget target) {
  const Reads reads = conditions.empty() ? kReadsOwn : ReadsOf(conditions, item, target);
  if (reads != kReadsShared && reads != kReadsEach) return -1;
  m_Key.assign(1, item ? '\1' : '\0');
  m_Key.append(reinterpret_cast<const char*>(&judge), sizeof judge);
  if (!item && ReadsTarget(conditions)) {
    const int32_t whom[2] = {target.kind, target.kind == cHolderTarget::kHeroTarget ? target.hero : -1};
    m_Key.append(reinterpret_cast<const char*>(whom), sizeof whom);
  }
  for (const cEdCond& cond : conditions) AppendCondition(cond, m_Key);
  const auto found = m_GateByList.find(m_Key);
  if (found != m_GateByList.end()) return found->second;
  const int32_t gate = static_cast<int32_t>(m_Gates.size());
  cGate made{conditions, judge};
  made.each = reads == kReadsEach;
  if (made.each) {
    for (const cEdCond& cond : conditions) {
      int hero = -1;
      const unsigned one = ConditionReads(cond, item, target, hero);
      if (one == kShared) made.alike.push_back({cond});
      made.heroOf.push_back(hero);
      if (hero >= 0) made.heroes |= 1u << hero;
    }
  }
  m_Gates.push_back(std::move(made));
  m_GateByList.emplace(m_Key, gate);
  return gate;
}

void cRestingHolders::FileChara(int32_t slot, int32_t gate, bool answer, int32_t group, const cHolderPlace& place) {
  for (cReachIndex& reaches : m_Reaches) reaches.Unfile(slot);
  if (gate >= 0) {
    m_Charas.File(slot, Key(gate, answer));
    const cGate& filed = m_Gates[static_cast<size_t>(gate)];
    for (int hero = 0; hero < kHeroPlaces; ++hero) {
      if (!(filed.heroes & (1u << hero))) continue;
      // The regions of its conditions that measure this hero, as one box.
      int64_t region[4] = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
      bool any = false;
      for (size_t n = 0; n < filed.conditions.size(); ++n) {
        int64_t box[4];
        if (filed.heroOf[n] != hero || !ReachOf(filed.conditions[n])(filed.conditions[n], place, box)) continue;
        any = true;
        for (int i = 0; i < 2; ++i) {
          region[i] = std::min(region[i], box[i]);
          region[i + 2] = std::max(region[i + 2], box[i + 2]);
        }
      }
      if (!any) continue;  // its answer does not depend on where he stands
      int32_t clamped[4];
      for (int i = 0; i < 4; ++i)
        clamped[i] = static_cast<int32_t>(std::clamp<int64_t>(region[i], INT32_MIN, INT32_MAX));
      m_Reaches[hero].File(slot, clamped);
    }
  }
  if (group >= 0) m_Groups.File(slot, group);
}

void cRestingHolders::UnfileChara(int32_t slot) {
  m_Charas.Unfile(slot);
  m_Groups.Unfile(slot);
  for (cReachIndex& reaches : m_Reaches) reaches.Unfile(slot);
}

void cRestingHolders::FileItem(int32_t slot, int32_t gate, bool answer) {
  if (gate >= 0) m_Items.File(slot, Key(gate, answer));
}

void cRestingHolders::UnfileItem(int32_t slot) { m_Items.Unfile(slot); }

void cRestingHolders::JudgeAlike(const Judge& judge, cSlotsByKey& holders, std::vector<cTurned>& turned) {
  std::vector<int32_t> taken;
  for (int32_t gate = 0; gate < static_cast<int32_t>(m_Gates.size()); ++gate) {
    const cGate& asked = m_Gates[static_cast<size_t>(gate)];
    if (asked.each) continue;
    const int32_t first[2] = {holders.First(Key(gate, false)), holders.First(Key(gate, true))};
    const bool rested[2] = {first[0] >= 0, first[1] >= 0};
    if (!rested[0] && !rested[1]) continue;
    const bool answer = judge(asked.conditions, asked.judge, rested[0] ? first[0] : first[1]) != 0;
    if (!rested[answer ? 0 : 1]) continue;
    taken.clear();
    holders.Take(Key(gate, !answer), taken);
    for (const int32_t slot : taken) turned.push_back(cTurned{slot, gate});
  }
}

void cRestingHolders::JudgeItems(const Judge& judge, std::vector<cTurned>& turned) {
  if (m_Items.Filed() > 0) JudgeAlike(judge, m_Items, turned);
}

void cRestingHolders::Ask(const Judge& ask, int32_t slot, std::vector<cTurned>& turned, std::vector<int32_t>& asked) {
  if (static_cast<size_t>(slot) >= m_vnAskedIn.size()) m_vnAskedIn.resize(static_cast<size_t>(slot) + 1, 0);
  uint32_t& at = m_vnAskedIn[static_cast<size_t>(slot)];
  if (at == m_nWalk) return;
  at = m_nWalk;
  const int32_t key = m_Charas.KeyOf(slot);
  if (key < 0) return;
  const cGate& gate = m_Gates[static_cast<size_t>(key / 2)];
  const bool answer = ask(gate.conditions, gate.judge, slot) != 0;
  if (gate.heroes) asked.push_back(slot);
  if (answer == ((key & 1) != 0)) return;
  m_Charas.Unfile(slot);
  turned.push_back(cTurned{slot, key / 2});
}

void cRestingHolders::JudgeCharas(const Judge& judge, const Judge& ask, const cWalkPlaces& places,
                                  std::vector<cTurned>& turned, std::vector<int32_t>& asked) {
  if (m_Charas.Filed() == 0) {
    m_LastPlaces = places;
    m_bPlaced = true;
    return;
  }
  JudgeAlike(judge, m_Charas, turned);
  if (++m_nWalk == 0) {  // the count went round: no slot counts as asked
    std::fill(m_vnAskedIn.begin(), m_vnAskedIn.end(), 0);
    m_nWalk = 1;
  }
  // What the heroes' places and the scroll did since the last walk: a hero came, went, died or
  // gave his place to another (every holder that measures him is asked), or his place moved (he
  // moved, or the scroll under a screen rectangle he kept: the ones whose region holds where he
  // stood or stands); and the scroll moved (every appearing holder that measures a hero, whose
  // screen rectangle the searches read).
  const bool scrolled = !m_bPlaced || places.scroll[0] != m_LastPlaces.scroll[0] || places.scroll[1] != m_LastPlaces.scroll[1];
  unsigned changedHeroes = 0, movedHeroes = 0;
  for (int hero = 0; hero < kHeroPlaces; ++hero) {
    const cHeroPlace& now = places.heroes[hero];
    const cHeroPlace& before = m_LastPlaces.heroes[hero];
    if (!m_bPlaced || now.there != before.there || now.generation != before.generation)
      changedHeroes |= 1u << hero;
    else if (now.there && !std::equal(now.box, now.box + 4, before.box))
      movedHeroes |= 1u << hero;
  }
  std::vector<int32_t> slots;
  for (int32_t g = 0; g < static_cast<int32_t>(m_Gates.size()); ++g) {
    cGate& gate = m_Gates[static_cast<size_t>(g)];
    if (!gate.each) continue;
    const int32_t first[2] = {m_Charas.First(Key(g, false)), m_Charas.First(Key(g, true))};
    if (first[0] < 0 && first[1] < 0) continue;
    // The conditions every holder answers alike, asked of one of them.
    bool all = !gate.answered || (gate.heroes & changedHeroes) != 0;
    gate.answers.resize(gate.alike.size());
    for (size_t n = 0; n < gate.alike.size(); ++n) {
      const uint8_t answer = judge(gate.alike[n], kJudgeAll, first[0] >= 0 ? first[0] : first[1]) != 0 ? 1 : 0;
      all = all || answer != gate.answers[n];
      gate.answers[n] = answer;
    }
    gate.answered = true;
    if (!all && !(gate.heroes && scrolled)) continue;
    slots.clear();
    if (all) m_Charas.Slots(Key(g, false), slots);
    m_Charas.Slots(Key(g, true), slots);
    for (const int32_t slot : slots) Ask(ask, slot, turned, asked);
  }
  // A hero's place that moved: the holders whose regions hold where it stood or where it stands.
  for (int hero = 0; hero < kHeroPlaces; ++hero) {
    if (!(movedHeroes & (1u << hero)) || m_Reaches[hero].Filed() == 0) continue;
    slots.clear();
    m_Reaches[hero].Touching(m_LastPlaces.heroes[hero].box, slots);
    m_Reaches[hero].Touching(places.heroes[hero].box, slots);
    for (const int32_t slot : slots) Ask(ask, slot, turned, asked);
  }
  m_LastPlaces = places;
  m_bPlaced = true;
}

void cRestingHolders::cReachIndex::Clear() {
  m_Squares.Clear();
  m_vnBoxes.clear();
  m_nWidth = m_nHeight = 0;
}

void cRestingHolders::cReachIndex::File(int32_t slot, const int32_t box[4]) {
  if (slot < 0) return;
  const bool boundedX = box[0] != INT32_MIN && box[2] != INT32_MAX, boundedY = box[1] != INT32_MIN && box[3] != INT32_MAX;
  const int x = boundedX ? Square(box[0]) : kSide, y = boundedY ? Square(box[1]) : kSide;
  if (boundedX) m_nWidth = std::max<int64_t>(m_nWidth, int64_t{box[2]} - box[0]);
  if (boundedY) m_nHeight = std::max<int64_t>(m_nHeight, int64_t{box[3]} - box[1]);
  const size_t at = static_cast<size_t>(slot) * 4;
  if (m_vnBoxes.size() < at + 4) m_vnBoxes.resize(at + 4, 0);
  std::copy(box, box + 4, m_vnBoxes.begin() + static_cast<std::ptrdiff_t>(at));
  m_Squares.File(slot, x + y * (kSide + 1));
}

void cRestingHolders::cReachIndex::Touching(const int32_t box[4], std::vector<int32_t>& out) const {
  if (Filed() == 0) return;
  // The squares whose regions may reach the box: from its left (top) less the widest (tallest)
  // region up to its right (bottom), and the column (row) of the regions without bounds there.
  const bool wholeX = box[0] == INT32_MIN || box[2] == INT32_MAX, wholeY = box[1] == INT32_MIN || box[3] == INT32_MAX;
  const int x0 = wholeX ? 0 : Square(int64_t{box[0]} - m_nWidth), x1 = wholeX ? kSide - 1 : Square(box[2]);
  const int y0 = wholeY ? 0 : Square(int64_t{box[1]} - m_nHeight), y1 = wholeY ? kSide - 1 : Square(box[3]);
  std::vector<int32_t> filed;
  const auto square = [&](int x, int y) {
    filed.clear();
    m_Squares.Slots(x + y * (kSide + 1), filed);
    for (const int32_t slot : filed) {
      const int32_t* region = &m_vnBoxes[static_cast<size_t>(slot) * 4];
      if (region[0] <= box[2] && region[2] >= box[0] && region[1] <= box[3] && region[3] >= box[1]) out.push_back(slot);
    }
  };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) square(x, y);
    square(kSide, y);
  }
  for (int x = x0; x <= x1; ++x) square(x, kSide);
  square(kSide, kSide);
}

void cRestingHolders::cSlotsByKey::Clear() {
  m_vnHeads.clear();
  m_vLinks.clear();
  m_nFiled = 0;
}

void cRestingHolders::cSlotsByKey::File(int32_t slot, int32_t key) {
  if (slot < 0 || key < 0) return;
  Unfile(slot);
  if (static_cast<size_t>(slot) >= m_vLinks.size()) m_vLinks.resize(static_cast<size_t>(slot) + 1);
  if (static_cast<size_t>(key) >= m_vnHeads.size()) m_vnHeads.resize(static_cast<size_t>(key) + 1, -1);
  int32_t& head = m_vnHeads[static_cast<size_t>(key)];
  cLink& link = m_vLinks[static_cast<size_t>(slot)];
  link = cLink{key, -1, head};
  if (head >= 0) m_vLinks[static_cast<size_t>(head)].prev = slot;
  head = slot;
  ++m_nFiled;
}

void cRestingHolders::cSlotsByKey::Unfile(int32_t slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= m_vLinks.size()) return;
  cLink& link = m_vLinks[static_cast<size_t>(slot)];
  if (link.key < 0) return;
  if (link.prev >= 0)
    m_vLinks[static_cast<size_t>(link.prev)].next = link.next;
  else
    m_vnHeads[static_cast<size_t>(link.key)] = link.next;
  if (link.next >= 0) m_vLinks[static_cast<size_t>(link.next)].prev = link.prev;
  link = cLink();
  --m_nFiled;
}

void cRestingHolders::cSlotsByKey::Slots(int32_t key, std::vector<int32_t>& out) const {
  for (int32_t slot = First(key); slot >= 0; slot = m_vLinks[static_cast<size_t>(slot)].next) out.push_back(slot);
}

void cRestingHolders::cSlotsByKey::Take(int32_t key, std::vector<int32_t>& out) {
  if (!Any(key)) return;
  int32_t& head = m_vnHeads[static_cast<size_t>(key)];
  for (int32_t slot = head; slot >= 0;) {
    cLink& link = m_vLinks[static_cast<size_t>(slot)];
    out.push_back(slot);
    const int32_t next = link.next;
    link = cLink();
    --m_nFiled;
    slot = next;
  }
  head = -1;
}
