#include "SampleScripts.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"

namespace bench {

namespace {

using cLeg = cSampleScript::cLeg;

constexpr double kCell = 32;
constexpr double kMargin = kMarginCells * kCell;  // the world's margin around the stage proper
constexpr int kFullJump = 40;                      // frames of the jump key for the highest jump
constexpr double kNear = 2;                        // a walk's goal reached (the hero walks 3 pixels a frame)
constexpr double kShotReach = 150;                 // from the hero's front: his shots fly 192 pixels
constexpr double kUnseen = 1e9;                    // a watched left edge not seen yet

// The left edge of stage column `col`, in pixels of the stage proper.
constexpr double Col(double col) { return col * kCell; }

const cHero* Hero(const cStageScene& scene) {
  return scene.m_Objects.m_Heroes.empty() ? nullptr : &scene.m_Objects.m_Heroes[0];
}

// The first living character named `name` (the sample's palette names) whose left edge lies
// between x0 and x1 (pixels of the stage proper), or none.
const cNpcChara* CharaNamed(const cStageScene& scene, const char* name, double x0 = -1e9, double x1 = 1e9) {
  for (const cNpcChara& c : scene.m_Objects.m_Charas) {
    const double x = c.m_dX - kMargin;
    if (!c.m_bDead && !c.m_bDying && c.m_Record.m_strName == name && x >= x0 && x <= x1) return &c;
  }
  return nullptr;
}

void Toward(double goal, double x, std::vector<int>& keys) {
  if (std::fabs(goal - x) >= kNear) keys.push_back(goal > x ? VK_RIGHT : VK_LEFT);
}

cLeg Walk(double x, const char* what) { return {cLeg::kWalk, x, 0, 0, nullptr, what}; }
cLeg Jump(double x, double to, const char* what, int hold = kFullJump) {
  return {cLeg::kJump, x, to, hold, nullptr, what};
}
cLeg ShootDown(double x0, double x1, const char* name, const char* what) {
  return {cLeg::kShootDown, x0, x1, 0, name, what};
}

const char* const kWalker = "トコトコ";
const char* const kTurret = "ホウダイ";
const char* const kMover = "動く床";
const char* const kBoss = "魔王";

// Stage 1: the gaps jumped through the coins' arcs over them, the brick step and the bricks with
// their coins, the second step and bricks with the 1UP a jump above them; the walkers shot on
// the way.
std::vector<cLeg> Stage1() {
  return {
      Jump(Col(20) - 12, Col(23), "the first gap and its coins"),
      Jump(Col(28) - 17, Col(28) + 8, "onto the brick step"),
      Jump(Col(28) + 8, Col(30) + 8, "onto the bricks"),
      Walk(Col(34) + 2, "over the bricks' coins"),
      Jump(Col(45) - 12, Col(48), "the second gap and its coins"),
      Jump(Col(54) - 17, Col(54) + 8, "onto the second brick step"),
      Jump(Col(54) + 8, Col(56) + 8, "onto the second bricks"),
      Jump(Col(58) + 8, Col(58) + 8, "up to the 1UP"),
      Walk(Col(61) + 2, "off the bricks"),
      Jump(Col(70) - 12, Col(73), "the third gap and its coins"),
      Walk(Col(96) + 8, "the last coins and the goal"),
  };
}

// Stage 2: the coin block beyond its bump, the platforms over the spike pit and their coins, the
// spring up to the bricks and their coins, the second coin block and the heart, the moving block
// over the second pit with the coins over its way, then past the turret's stones to the goal.
std::vector<cLeg> Stage2() {
  return {
      Jump(Col(10) - 17, Col(10) + 8, "onto the bump"),
      Jump(Col(10) + 8, Col(11) + 8, "onto the coin block"),
      Walk(Col(12) + 4, "down from the coin block"),
      Jump(Col(18) - 12, Col(19) + 8, "onto the first platform"),
      Jump(Col(22) - 10, Col(24) + 8, "onto the second platform"),
      Jump(Col(27) - 10, Col(28) + 16, "over the last spikes"),
      Jump(Col(33) - 17, Col(33) + 8, "onto the spring"),
      Walk(Col(35) + 8, "sprung onto the bricks"),
      Walk(Col(40) + 4, "over the bricks' coins"),
      ShootDown(Col(40), Col(50), kWalker, "shooting the walker on the belt"),
      Jump(Col(52) - 17, Col(52) + 8, "onto the second bump"),
      Jump(Col(52) + 8, Col(53) + 8, "onto the second coin block"),
      Walk(Col(54) + 4, "down from the second coin block"),
      Walk(Col(57) + 8, "the heart"),
      Walk(Col(69) + 8, "to the second pit's edge"),
      {cLeg::kBoardMover, Col(70) + 4, 0, 0, kMover, "onto the moving block at its turn"},
      {cLeg::kRideMover, Col(75) + 16, Col(80), 0, kMover, "riding over the pit"},
      Walk(Col(116) + 8, "past the turret to the goal"),
  };
}

// Stage 3, scrolling by itself: the sign and the walker, the platform over the spikes, the turret
// on the ground shot down, the bricks and the heart a jump above them, the ledge to shoot the
// wall's turret from, the wall, and the boss.
std::vector<cLeg> Stage3() {
  return {
      Jump(Col(25) - 12, Col(26) + 8, "onto the platform over the spikes"),
      Jump(Col(29) - 10, Col(30) + 16, "off the platform"),
      ShootDown(Col(33), Col(36), kTurret, "shooting the first turret"),
      Jump(Col(40) - 17, Col(40) + 8, "onto the bricks, the heart above them"),
      Jump(Col(48) - 17, Col(48) + 8, "onto the ledge"),
      ShootDown(Col(52), Col(55), kTurret, "shooting the wall's turret"),
      Jump(Col(49) + 12, Col(52) + 8, "onto the wall"),
      Walk(Col(62), "to the boss"),
      {cLeg::kBoss, 0, 0, 0, kBoss, "fighting the boss"},
  };
}

}  // namespace

cSampleScript::cSampleScript(int stage) {
  switch (stage) {
    case 1: m_Legs = Stage1(); break;
    case 2: m_Legs = Stage2(); break;
    case 3: m_Legs = Stage3(); break;
    default: break;
  }
}

std::vector<int> cSampleScript::NextKeys(const cStageScene& scene) {
  if (scene.m_nState != kStagePlay || !Hero(scene)) {
    m_bJumpKey = false;
    return {};
  }
  std::vector<int> keys = LegKeys(scene);
  ++m_nFrames;
  m_bJumpKey = false;
  for (int key : keys) m_bJumpKey = m_bJumpKey || key == 'Z';
  return keys;
}

bool cSampleScript::JumpKeys(const cStageScene& scene, double to, int hold, std::vector<int>& keys) {
  const cHero& hero = *Hero(scene);
  if (m_nHeld == 0 && (hero.m_bAirborne || m_bJumpKey)) return false;  // a fresh press on the ground
  if (hero.m_bAirborne) m_bLeft = true;
  if (m_bLeft && !hero.m_bAirborne) {
    m_bLeft = false;
    m_nHeld = 0;
    return true;
  }
  if (m_nHeld < hold) {
    keys.push_back('Z');
    ++m_nHeld;
  } else if (!m_bLeft) {
    m_nHeld = 0;  // the press started nothing: press again
  }
  Toward(to, hero.m_dX - kMargin, keys);
  return false;
}

std::vector<int> cSampleScript::LegKeys(const cStageScene& scene) {
  const cHero& hero = *Hero(scene);
  const double x = hero.m_dX - kMargin;
  while (m_nLeg < m_Legs.size()) {
    const cLeg& leg = m_Legs[m_nLeg];
    std::vector<int> keys;
    // A shot every tenth frame at what stands ahead.
    if (m_nFrames % 10 < 2) keys.push_back('X');
    bool done = false;
    switch (leg.kind) {
      case cLeg::kWalk:
        Toward(leg.x, x, keys);
        done = std::fabs(leg.x - x) < kNear;
        break;
      case cLeg::kJump:
        if (m_nHeld == 0 && std::fabs(leg.x - x) >= kNear) {
          Toward(leg.x, x, keys);
          break;
        }
        done = JumpKeys(scene, leg.to, leg.hold, keys);
        break;
      case cLeg::kShootDown: {
        // Up to a little inside the shots' reach (192 pixels), shooting.
        const cNpcChara* target = CharaNamed(scene, leg.name, leg.x, leg.to);
        const bool dodging = DodgeKeys(scene, keys);
        done = !dodging && !target;
        if (target && target->m_dX - hero.m_dRight > kShotReach)
          keys.push_back(VK_RIGHT);
        else if (!hero.m_bFacingRight)
          keys.push_back(VK_RIGHT);
        break;
      }
      case cLeg::kBoardMover: {
        const cNpcChara* mover = CharaNamed(scene, leg.name);
        if (!mover) return keys;
        const double moverX = mover->m_dX - kMargin;
        if (m_nHeld == 0) {
          // At its turn by the pit's edge: on its way back out, the block is caught from behind.
          const bool turned = m_dWatchedX != kUnseen && moverX > m_dWatchedX;
          m_dWatchedX = moverX;
          if (!(turned && moverX <= leg.x)) return keys;
        }
        done = JumpKeys(scene, moverX + 8, kFullJump, keys);
        break;
      }
      case cLeg::kRideMover: {
        const cNpcChara* mover = CharaNamed(scene, leg.name);
        if (!mover) return keys;
        const double moverX = mover->m_dX - kMargin;
        if (m_nHeld == 0 && moverX < leg.x) {
          Toward(moverX + 14, x, keys);  // near the block's front edge
          break;
        }
        done = JumpKeys(scene, leg.to, kFullJump, keys);
        break;
      }
      case cLeg::kBoss:
        return BossKeys(scene);
    }
    if (!done) return keys;
    ++m_nLeg;
    m_dWatchedX = kUnseen;
  }
  return {};
}

// A jump straight up over the enemy shots that come at the hero: started when one is close
// ahead, the jump key held for the highest jump; true while the jump lasts.
bool cSampleScript::DodgeKeys(const cStageScene& scene, std::vector<int>& keys) {
  const cHero& hero = *Hero(scene);
  if (m_nHeld == 0) {
    bool coming = false;
    for (const cShotObject& shot : scene.m_Objects.m_Shots) {
      if (shot.m_nFaction == hero.m_nFaction) continue;
      const double ahead = shot.m_dVX < 0 ? shot.m_dX - hero.m_dRight : hero.m_dX - shot.m_dRight;
      coming = coming || (ahead > -8 && ahead < 48 && shot.m_dBottom > hero.m_dY - 40 && shot.m_dY < hero.m_dBottom);
    }
    if (!coming || hero.m_bAirborne || m_bJumpKey) return false;
  }
  std::vector<int> jump;
  JumpKeys(scene, hero.m_dX - kMargin, kFullJump, jump);
  for (int key : jump)
    if (key == 'Z') keys.push_back(key);
  return m_nHeld != 0;
}

// The boss fight: the hero keeps within his shots' reach of the boss and shoots, runs back from
// a charge until the boss has turned, and jumps the fireballs that come at him, also those still
// on their way once the boss has fallen, until the world is cleared.
std::vector<int> cSampleScript::BossKeys(const cStageScene& scene) {
  const cHero& hero = *Hero(scene);
  std::vector<int> keys;
  DodgeKeys(scene, keys);
  const cNpcChara* boss = CharaNamed(scene, kBoss);
  if (!boss) return keys;
  const double bossX = boss->m_dX;
  if (m_dWatchedX != kUnseen && bossX < m_dWatchedX - 3) m_nRetreat = 8;  // charging
  m_dWatchedX = bossX;
  const double gap = bossX - hero.m_dRight;
  if (m_nRetreat > 0) {
    --m_nRetreat;
    keys.push_back(VK_LEFT);
    return keys;
  }
  if (gap > 170)
    keys.push_back(VK_RIGHT);
  else if (gap < 130)
    keys.push_back(VK_LEFT);
  else if (!hero.m_bFacingRight)
    keys.push_back(VK_RIGHT);
  if (m_nFrames % 10 < 2) keys.push_back('X');
  return keys;
}

std::string cSampleScript::Where(const cStageScene& scene) const {
  char text[200];
  const cHero* hero = Hero(scene);
  std::snprintf(text, sizeof text, "leg %zu (%s), hero at x %.1f bottom %.1f (pixels of the stage), HP %d", m_nLeg,
                m_nLeg < m_Legs.size() ? m_Legs[m_nLeg].what : "route done", hero ? hero->m_dX - kMargin : 0.0,
                hero ? hero->m_dBottom - kMargin : 0.0, hero ? hero->m_nHp : 0);
  return text;
}

}  // namespace bench
