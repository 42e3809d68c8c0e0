// The command animations of a character's running flows: added, and removed, ended and resumed
// by the serial of the flow that started them.
#include "game/runtime/Chara.h"

void cChara::AddCommandAnime(const cCommandAnime& anime) {
  // A flow that ends and starts again starts its animations again: the earlier ones of the same
  // flow and tables go as soon as the drawing could no longer choose them (SelectPattern), so
  // that a flow run every logic step keeps a few of them instead of one a run for as long as
  // the animation lasts. Nothing shown changes.
  const auto sameStart = [&anime](const cCommandAnime& a) {
    return a.m_bHold == anime.m_bHold && a.m_nFlowSerial == anime.m_nFlowSerial &&
           &a.m_Anime.Tables() == &anime.m_Anime.Tables();
  };
  if (!anime.m_bHold) {
    // アニメの実行: the new one goes in front and shows in its place (the first one not held
    // is the one shown) and lasts as long from later on.
    m_CommandAnimes.remove_if(sameStart);
    m_CommandAnimes.push_front(anime);
    return;
  }
  m_CommandAnimes.push_back(anime);
  // A command's own animation: of those whose command has come, the one whose command came last
  // stands in front; the ones whose command came before it, a step ahead of it in the same
  // tables, are never shown again and end before it. The ones still before their command stay.
  const cCommandAnime* last = nullptr;
  for (const cCommandAnime& a : m_CommandAnimes)
    if (sameStart(a) && !a.m_bEnding && a.m_nLead <= 0 && (!last || a.m_nLead >= last->m_nLead)) last = &a;
  if (!last) return;
  m_CommandAnimes.remove_if(
      [&](const cCommandAnime& a) { return &a != last && sameStart(a) && !a.m_bEnding && a.m_nLead <= 0; });
}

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
