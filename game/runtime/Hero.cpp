/*
 * Finds player 1 in the Player vector and passes the hero's state to a visitor, the base
 * character's part first.
 */
#include "game/runtime/Hero.h"

#include "game/runtime/PlayStateHash.h"

cHero* FirstPlayer() { return Player.empty() ? nullptr : &Player[P1]; }

void cHero::Visit(cPlayStateVisitor& v) const {
  cChara::Visit(v);
  v.Int("m_nActionKind", m_nActionKind);
  v.Real("m_dActionValue", m_dActionValue);
  v.Int("m_nActionTimer", m_nActionTimer);
  v.Int("m_nItemCooldown", m_nItemCooldown);
  v.Int("m_bNoJump", m_bNoJump);
  v.Int("m_bJumpReady", m_bJumpReady);
}
