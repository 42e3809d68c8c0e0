#include "game/runtime/world/RestingHolders.h"

void cRestingHolders::Clear() {
  m_Gates.clear();
  m_GateByList.clear();
  m_Charas.Clear();
  m_Items.Clear();
  m_Groups.Clear();
}

namespace {

// What one condition reads, as bits: what every holder reads alike (a variable, the system), the
// holder's own state, or more. A condition that reads nothing (a subject no code names: it
// answers false) has none. As the conditions are asked (FlowConditions.cpp, StatusOperations.cpp),
// for a character holder: the subject 0 is the holder, 1 its target, 2 the system.
constexpr unsigned kShared = 1, kOwn = 2, kMore = 4;

unsigned SubjectReads(int subject) { return subject == 0 ? kOwn : subject == 1 ? kMore : 0; }

unsigned CharaConditionReads(const cEdCond& cond) {
  switch (cond.m_cKind) {
    case kCondCommonVar:
    case kCondStageVar:
      return kShared;
    case kCondCharaVar:
      return kOwn;
    case kCondStatus: {
      // The right operand is read first (a random number drawn whatever the left one is), then
      // the left: a variable, a field of the system or of a subject.
      unsigned reads = 0;
      switch (cond.m_cSource) {
        case 1: return kMore;  // a random number: drawn at every asking
        case 2: reads = cond.m_cRightSubject == 2 ? kShared : SubjectReads(cond.m_cRightSubject); break;
        case 3: reads = kShared; break;
        default: break;
      }
      if (cond.m_cOperandType == 1) return reads | kShared;
      if (cond.m_cOperandType != 0) return reads;
      return reads | (cond.m_cSubject == 2 ? kShared : SubjectReads(cond.m_cSubject));
    }
    case kCondState:  // the system's scroll modes, or a subject's record
      return cond.m_cSubject == 2 ? kShared : SubjectReads(cond.m_cSubject);
    case kCondSituation:  // a subject's facing, footing, place on the screen
      return SubjectReads(cond.m_cSubject);
    case kCondDistance:  // the holder's place against the hero's or the target's
      return cond.m_cSubject == 0 || cond.m_cSubject == 1 ? kMore : 0;
    default:
      return 0;
  }
}

}  // namespace

cRestingHolders::Reads cRestingHolders::ReadsOf(const std::vector<cEdCond>& conditions, bool item) {
  unsigned reads = 0;
  for (const cEdCond& cond : conditions) {
    // An item's conditions read the stage's first player where a character's read the holder:
    // the same for every item, but a random number.
    if (item)
      reads |= cond.m_cKind == kCondStatus && cond.m_cSource == 1 ? kMore : kShared;
    else
      reads |= CharaConditionReads(cond);
  }
  if (reads & kMore) return kReadsMore;
  if (reads & kOwn) return reads & kShared ? kReadsMore : kReadsOwn;
  return kReadsShared;
}

int32_t cRestingHolders::GateOf(const std::vector<cEdCond>& conditions, int judge, bool item) {
  if (conditions.empty() || ReadsOf(conditions, item) != kReadsShared) return -1;
  m_vnKey.assign({item ? 1 : 0, judge});
  for (const cEdCond& cond : conditions)
    m_vnKey.insert(m_vnKey.end(), {cond.m_cKind, cond.m_cOperandType, cond.m_cVarScope, cond.m_cSubject, cond.m_cIndex,
                                   cond.m_sNumber, cond.m_cSource, cond.m_nValue, cond.m_nRandMin, cond.m_nRandMax,
                                   cond.m_cRightSubject, cond.m_cRightIndex, cond.m_cRightScope, cond.m_sRightNumber,
                                   cond.m_cCompare, cond.m_bPercent, cond.m_cDistShape});
  const auto found = m_GateByList.find(m_vnKey);
  if (found != m_GateByList.end()) return found->second;
  const int32_t gate = static_cast<int32_t>(m_Gates.size());
  m_Gates.push_back(cGate{conditions, judge});
  m_GateByList.emplace(m_vnKey, gate);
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
