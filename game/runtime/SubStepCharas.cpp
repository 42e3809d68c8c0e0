/*
 * Collects character handles for the passes of a sub-step; Begin empties the start and active
 * lists, while the walk order lasts until Clear.
 */
#include "game/runtime/SubStepCharas.h"

#include "game/runtime/NpcChara.h"
#include "game/runtime/StageObjects.h"

void cSubStepCharas::Begin() {
  m_vStart.clear();
  m_vActive.clear();
}

void cSubStepCharas::Clear() {
  Begin();
  m_vOrder.clear();
}

void cSubStepCharas::NoteWalked(size_t n, const cNpcChara& chara) {
  // Overwrites the last walk's entry or appends, so n must rise from 0 without gaps.
  if (n < m_vOrder.size())
    m_vOrder[n] = chara.m_Self;
  else
    m_vOrder.push_back(chara.m_Self);
}

void cSubStepCharas::NoteStart(const cNpcChara& chara) { m_vStart.push_back(chara.m_Self); }

void cSubStepCharas::NoteActive(const cNpcChara& chara) { m_vActive.push_back(chara.m_Self); }
