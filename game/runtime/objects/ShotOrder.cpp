/*
 * Empties every order and tally but advances the version, so remembered places go stale.
 */
#include "game/runtime/objects/ShotOrder.h"

void cShotOrder::Clear() {
  m_All.clear();
  m_nGaps = 0;
  for (std::vector<cEntry>& listed : m_ByList) listed.clear();
  ++m_nPlacesVersion;
  m_vnShotsIn.assign(m_vnShotsIn.size(), 0);
  m_vnVanishingIn.assign(m_vnVanishingIn.size(), 0);
}
