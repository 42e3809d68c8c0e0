#include "game/runtime/world/RestingHolders.h"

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
}

namespace {

// What an operand reads, as bits: what every holder reads alike (a variable, the system), the
// holder's own state, or more (its target, the hero's place against its own, a random number). An
// item's conditions read the stage's first player where a character's read the holder: the same
// for every item, but a random number.
constexpr unsigned kShared = 1, kOwn = 2, kMore = 4;

unsigned OperandReads(CondOperand operand, bool item) {
  switch (operand) {
    case kOperandNone:
    case kOperandConstant: return 0;
    case kOperandRandom: return kMore;
    case kOperandVariable:
    case kOperandSystem: return kShared;
    case kOperandHolder: return item ? kShared : kOwn;
    case kOperandTarget:
    case kOperandHero: return item ? kShared : kMore;
  }
  return kMore;
}

}  // namespace

cRestingHolders::Reads cRestingHolders::ReadsOf(const std::vector<cEdCond>& conditions, bool item) {
  unsigned reads = 0;
  for (const cEdCond& cond : conditions) {
    const cCondOperands operands = OperandsOf(cond);
    reads |= OperandReads(operands.left, item) | OperandReads(operands.right, item);
  }
  if (reads & kMore) return kReadsMore;
  if (reads & kOwn) return reads & kShared ? kReadsMore : kReadsOwn;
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

int32_t cRestingHolders::GateOf(const std::vector<cEdCond>& conditions, int judge, bool item) {
  if (conditions.empty() || ReadsOf(conditions, item) != kReadsShared) return -1;
  m_Key.assign(1, item ? '\1' : '\0');
  m_Key.append(reinterpret_cast<const char*>(&judge), sizeof judge);
  for (const cEdCond& cond : conditions) AppendCondition(cond, m_Key);
  const auto found = m_GateByList.find(m_Key);
  if (found != m_GateByList.end()) return found->second;
  const int32_t gate = static_cast<int32_t>(m_Gates.size());
  m_Gates.push_back(cGate{conditions, judge});
  m_GateByList.emplace(m_Key, gate);
  return gate;
}

void cRestingHolders::FileChara(int32_t slot, int32_t gate, bool answer, int32_t group) {
  if (gate >= 0) m_Charas.File(slot, Key(gate, answer));
  if (group >= 0) m_Groups.File(slot, group);
}

void cRestingHolders::UnfileChara(int32_t slot) {
  m_Charas.Unfile(slot);
  m_Groups.Unfile(slot);
}

void cRestingHolders::FileItem(int32_t slot, int32_t gate, bool answer) {
  if (gate >= 0) m_Items.File(slot, Key(gate, answer));
}

void cRestingHolders::UnfileItem(int32_t slot) { m_Items.Unfile(slot); }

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
