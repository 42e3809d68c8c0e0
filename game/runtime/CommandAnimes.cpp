// The command animations of a character's running flows: removed, ended and resumed by the
// serial of the flow that started them.
#include "game/runtime/Chara.h"

void cChara::RemoveCommandAnimes(int flowSerial) {
  m_CommandAnimes.remove_if([flowSerial](const cCommandAnime& a) { return a.m_nFlowSerial == flowSerial; });
}

void cChara::EndCommandAnimes(int flowSerial) {
  for (auto it = m_CommandAnimes.begin(); it != m_CommandAnimes.end();) {
    if (it->m_nFlowSerial != flowSerial) {
      ++it;
    } else if (it->m_nLead + it->m_nCmdTicks - 1 < 0) {
      it = m_CommandAnimes.erase(it);
    } else {
      it->m_bEnding = 1;
      ++it;
    }
  }
}

void cChara::ResumeCommandAnimes(int flowSerial) {
  for (cCommandAnime& a : m_CommandAnimes)
    if (a.m_nFlowSerial == flowSerial) a.m_bEnding = 0;
}
