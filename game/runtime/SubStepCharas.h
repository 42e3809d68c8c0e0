// The characters a logic sub-step has to visit beyond its first walk of g_CharaList. The
// appearance walk visits every character; it notes the ones whose start of the sub-step
// (activity, life time, immunity, contact flags, starting hit box) would change anything, and
// the start notes the ones that act. The passes that move acting characters then visit that
// short list instead of walking the whole list again. Both lists keep list order; a character
// taken off the stage is forgotten at once, so that no pass meets it. The order of the last walk
// is kept as a hint of where the next walk's characters lie in memory, so that it can ask for
// them ahead.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

class cNpcChara;

class cSubStepCharas {
 public:
  using Node = std::list<cNpcChara>::iterator;

  // A new sub-step: both lists empty.
  void Begin();
  // Nothing of the last stage stays.
  void Clear();
  // The character met at position `n` of the walk; the one the last walk met `ahead` positions
  // further on (null when there was none or it has gone since).
  void NoteWalked(size_t n, const cNpcChara& chara);
  const cNpcChara* WalkedBefore(size_t n, size_t ahead) const {
    return n + ahead < m_vOrder.size() ? m_vOrder[n + ahead] : nullptr;
  }
  // The walk met `n` characters.
  void EndWalk(size_t n) { m_vOrder.resize(n); }
  void NoteStart(Node node) { m_vStart.push_back(node); }
  void NoteActive(Node node) { m_vActive.push_back(node); }
  // The character left g_CharaList: its entries become gone.
  void Forget(const cNpcChara& chara);
  // An entry that is gone.
  static bool IsGone(Node node);

  // Indexed access, so that a pass may go on while characters are forgotten (entries never
  // move during a pass).
  const std::vector<Node>& Start() const { return m_vStart; }
  const std::vector<Node>& Active() const { return m_vActive; }

 private:
  std::vector<Node> m_vStart;
  std::vector<Node> m_vActive;
  std::vector<const cNpcChara*> m_vOrder;
};
