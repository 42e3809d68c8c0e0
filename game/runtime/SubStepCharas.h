// The characters a logic sub-step has to visit beyond its first walk of the stage's characters.
// The appearance walk visits every character; it notes the ones whose start of the sub-step
// (activity, life time, immunity, contact flags, starting hit box) would change anything, and
// the start notes the ones that act. The passes that move acting characters then visit that
// short list instead of walking the whole list again. Both lists keep list order and name the
// characters by handles, so that a character taken off the stage meanwhile is met by no pass.
// The order of the last walk is kept as a hint of where the next walk's characters lie in
// memory, so that it can ask for them ahead: addresses only, never read through (a character
// may have left since; a prefetch of such an address reads nothing and faults nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/runtime/ObjectHandle.h"

class cNpcChara;
class cStageObjects;

class cSubStepCharas {
 public:
  // A new sub-step: both lists empty.
  void Begin();
  // Nothing of the last stage stays.
  void Clear();
  // The character met at position `n` of the walk; where the one the last walk met `ahead`
  // positions further on lay (null when there was none): an address for __builtin_prefetch of
  // its fields only, never to be read through.
  void NoteWalked(size_t n, const cNpcChara& chara);
  const cNpcChara* WalkedBefore(size_t n, size_t ahead) const {
    return n + ahead < m_vOrder.size() ? reinterpret_cast<const cNpcChara*>(m_vOrder[n + ahead]) : nullptr;
  }
  // The walk met `n` characters.
  void EndWalk(size_t n) { m_vOrder.resize(n); }
  void NoteStart(const cNpcChara& chara);
  void NoteActive(const cNpcChara& chara);

  // Indexed access, so that a pass may go on while characters leave the stage (entries never
  // move during a pass).
  const std::vector<cCharaHandle>& Start() const { return m_vStart; }
  const std::vector<cCharaHandle>& Active() const { return m_vActive; }

 private:
  std::vector<cCharaHandle> m_vStart;
  std::vector<cCharaHandle> m_vActive;
  std::vector<uintptr_t> m_vOrder;  // addresses, see WalkedBefore
};
