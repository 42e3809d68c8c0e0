#include "game/runtime/SubStepCharas.h"

#include "game/runtime/NpcChara.h"

void cSubStepCharas::Begin() {
  m_vStart.clear();
  m_vActive.clear();
}

void cSubStepCharas::Clear() {
  Begin();
  m_vOrder.clear();
}

void cSubStepCharas::NoteWalked(size_t n, const cNpcChara& chara) {
  if (n < m_vOrder.size())
    m_vOrder[n] = &chara;
  else
    m_vOrder.push_back(&chara);
}

void cSubStepCharas::Forget(const cNpcChara& chara) {
  for (std::vector<Node>* list : {&m_vStart, &m_vActive})
    for (Node& node : *list)
      if (!IsGone(node) && &*node == &chara) node = g_CharaList.end();
  for (const cNpcChara*& walked : m_vOrder)
    if (walked == &chara) walked = nullptr;
}

bool cSubStepCharas::IsGone(Node node) { return node == g_CharaList.end(); }
