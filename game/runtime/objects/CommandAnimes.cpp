// The command animations of a character's running flows: added, and removed, ended and resumed
// by the serial of the flow that started them.
#include <algorithm>
#include <vector>

#include "game/runtime/objects/Chara.h"

namespace {

// Two held animations that keep in step: started by the same flow from the same tables for
// commands of the same time, and both ending or neither. Their leads fall together; the one with
// the lower lead is as far ahead in the tables as its lead is lower, so it leaves first (at its
// end, or when the flow's pause lets go of the spent ones) or with the other; the flow's pause,
// resume and removal take both alike.
bool InStep(const cCommandAnime& a, const cCommandAnime& b) {
  return a.m_bHold && b.m_bHold && a.m_nFlowSerial == b.m_nFlowSerial && a.m_nCmdTicks == b.m_nCmdTicks &&
         a.m_bEnding == b.m_bEnding && &a.m_Anime.Tables() == &b.m_Anime.Tables();
}

}  // namespace

void cChara::AddCommandAnime(const cCommandAnime& anime) {
  if (!anime.m_bHold) {
    // アニメの実行: the new one goes in front and shows in place of the earlier one of the same
    // flow and tables (the first one not held is the one shown), which ends before it.
    m_CommandAnimes.remove_if([&anime](const cCommandAnime& a) {
      return !a.m_bHold && a.m_nFlowSerial == anime.m_nFlowSerial && &a.m_Anime.Tables() == &anime.m_Anime.Tables();
    });
    m_CommandAnimes.push_front(anime);
    return;
  }
  m_CommandAnimes.push_back(anime);
  LetGoOfUnseenCommandAnimes();
}

void cChara::LetGoOfUnseenCommandAnimes() {
  // The choice (PatternAfter) among the held animations whose command has come takes the one
  // with the highest lead after the first of them, which itself is passed over. An animation X
  // goes when nothing the list can come to hold would choose otherwise without it:
  // - Y, the next one in step with X, has a lead as high as X's: Y stays while X does, so X is
  //   never chosen over Y;
  // - every animation after X up to Y is outdone: a later one in step with it whose command has
  //   come has a higher lead, and stays while it does. When X is the first whose command has
  //   come, the next such one (Y at the latest) is never chosen, so passing it over instead of X
  //   chooses the same.
  // New held animations go to the back, those of アニメの実行 to the front: nothing comes between
  // X and Y. A flow run every frame keeps its last two of those whose command has come.
  std::vector<std::list<cCommandAnime>::iterator> held;
  for (auto it = m_CommandAnimes.begin(); it != m_CommandAnimes.end(); ++it)
    if (it->m_bHold) held.push_back(it);
  const size_t n = held.size();
  if (n < 3) return;
  struct cRun {
    const cCommandAnime* anime;
    size_t next;          // the last one met of the run (the next after the one met now)
    int32_t highestCome;  // the highest lead among those met whose command has come
    bool anyCome;
  };
  std::vector<cRun> runs;
  std::vector<size_t> next(n, n);
  std::vector<char> outdone(n, 0);
  for (size_t i = n; i-- > 0;) {
    const cCommandAnime& a = *held[i];
    auto run = std::find_if(runs.begin(), runs.end(), [&a](const cRun& r) { return InStep(*r.anime, a); });
    if (run == runs.end()) run = runs.insert(runs.end(), cRun{&a, n, 0, false});
    outdone[i] = run->anyCome && run->highestCome > a.m_nLead;
    next[i] = run->next;
    run->next = i;
    if (a.m_nLead <= 0) {
      run->highestCome = run->anyCome ? std::max(run->highestCome, a.m_nLead) : a.m_nLead;
      run->anyCome = true;
    }
  }
  // From the back, the first one at or after i that is not outdone (n when none).
  std::vector<size_t> standing(n + 1, n);
  for (size_t i = n; i-- > 0;) standing[i] = outdone[i] ? standing[i + 1] : i;
  // Each one that goes keeps the others' reasons: its Y is in step with it and outdone as well.
  for (size_t i = 0; i < n; ++i) {
    const size_t y = next[i];
    if (y < n && held[y]->m_nLead >= held[i]->m_nLead && standing[i + 1] > y) m_CommandAnimes.erase(held[i]);
  }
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
