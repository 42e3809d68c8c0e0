#include "game/runtime/world/RestingHolders.h"

void cRestingHolders::Clear() {
  m_Gates.clear();
  m_GateByList.clear();
  m_Charas.Clear();
  m_Items.Clear();
  m_Groups.Clear();
}

bool cRestingHolders::ReadsOnlyVariables(const std::vector<cEdCond>& conditions) {
  if (conditions.empty()) return false;
  for (const cEdCond& cond : conditions)
    if (cond.m_cKind != kCondStageVar && cond.m_cKind != kCondCommonVar) return false;
  return true;
}

int32_t cRestingHolders::GateOf(const std::vector<cEdCond>& conditions, int judge) {
  if (!ReadsOnlyVariables(conditions)) return -1;
  // What a variable condition reads (FlowConditions.cpp: VariableCondition).
  m_vnKey.assign(1, judge);
  for (const cEdCond& cond : conditions) {
    m_vnKey.push_back(cond.m_cKind);
    m_vnKey.push_back(cond.m_sNumber);
    m_vnKey.push_back(cond.m_cCompare);
    m_vnKey.push_back(cond.m_nValue);
  }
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
