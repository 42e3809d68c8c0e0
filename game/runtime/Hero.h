// The hero (player 1 is element 0 of Player). This file holds what the block actions and block
// items under the hero keep; the hero's own moves, jumps and input come with its full class.
#pragma once

#include <cstdint>
#include <vector>

#include "game/runtime/Chara.h"

class cHero : public cChara {
 public:
  void Visit(cPlayStateVisitor& visitor) const;

  // The speed-changing block in force: its action, value and the sub-steps it still acts.
  int32_t m_nActionKind = 0;
  double m_dActionValue = 0;
  int32_t m_nActionTimer = 0;
  // Sub-steps before a block item can be taken again.
  int32_t m_nItemCooldown = 0;
  int32_t m_bNoJump = 0;     // standing on a "ジャンプ禁止" block
  int32_t m_bJumpReady = 0;  // a jump may start from the air
};

// The heroes of the stage (program-wide, GameObjects.cpp).
extern std::vector<cHero>& Player;
constexpr int P1 = 0;

// Player 1, or null before the stage has one.
cHero* FirstPlayer();
