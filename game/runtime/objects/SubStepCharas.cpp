#include "game/runtime/objects/SubStepCharas.h"

#include <algorithm>

#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/StageObjects.h"

void cSubStepCharas::Begin() {
  m_vStart.clear();
  m_vActive.clear();
  m_vActiveBlocks.clear();
}

void cSubStepCharas::Clear() {
  Begin();
  m_vOrder.clear();
  m_vShown.clear();
  m_vDrawn.clear();
  m_vVisits.clear();
  m_bDrawnMade = false;
}

void cSubStepCharas::NoteWalked(size_t n, const cNpcChara& chara) {
  if (n < m_vOrder.size())
    m_vOrder[n] = chara.m_Self;
  else
    m_vOrder.push_back(chara.m_Self);
}

void cSubStepCharas::NoteStart(const cNpcChara& chara) { m_vStart.push_back(chara.m_Self); }

void cSubStepCharas::NoteActive(const cNpcChara& chara) {
  (chara.m_Record.m_cBlock != 0 ? m_vActiveBlocks : m_vActive).push_back(chara.m_Self);
}

void cSubStepCharas::NoteShown(const cChara& chara) { m_vShown.push_back(chara.m_Self); }

void cSubStepCharas::MakeDrawn(const cStageObjects& objects) {
  m_vDrawn.clear();
  for (const cCharaHandle& handle : m_vShown) {
    const cNpcChara* c = objects.FindNpc(handle);
    if (c && (c->m_bDying || c->m_bOnScreen || c->m_bActive)) m_vDrawn.push_back(handle);
  }
  const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::sort(m_vDrawn.begin(), m_vDrawn.end(), bySerial);
  m_vDrawn.erase(std::unique(m_vDrawn.begin(), m_vDrawn.end()), m_vDrawn.end());
  m_bDrawnMade = true;
}
