// Damage and death of a character: how long it stays immune after a hit, what a body contact or
// a shot does to it, what its death does (its death flows, the score, the carried item, the
// letting go of whoever follows it), and the stage's kill of a character whose HP ran out.
#include <algorithm>

#include "game/model/SaveData.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Flow.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr int kMaxScore = 999999;
constexpr int kMaxDamage = 999999;

bool IsHeroSide(const cChara& c) { return c.m_nOperation == kOperatedByPlayer; }

// The stage's immunity settings are in frames; the play counts sub-steps.
int ContinuousGuard(const cChara& c) {
  return (IsHeroSide(c) ? g_Stage.m_nHeroDamageGuard : g_Stage.m_nEnemyDamageGuard) * SubSteps();
}
int SameCharaGuard(const cChara& c) {
  return (IsHeroSide(c) ? g_Stage.m_nHeroSameCharaGuard : g_Stage.m_nEnemySameCharaGuard) * SubSteps();
}

cSparkRect SparkOf(const cHitRect& r) { return cSparkRect{r.left, r.top, r.right, r.bottom}; }

int SizeFactor(const cChara& c) {
  const int giant = static_cast<signed char>(c.m_Record.m_cGiant);
  return giant > 0 ? giant : 1;
}

// The common part of a hit: the damage against the defence (a power of 0 or less is used as it
// is: a negative power heals), the hit spark, the impact and the triggers.
template <class ApplyImpactFn>
int TakeHit(cChara& target, int power, int impact, int effect, const cHitRect& attackerArea,
            ApplyImpactFn applyImpact) {
  int damage = power;
  if (damage > 0) damage = std::clamp(damage - target.m_Record.m_nDefence, 0, kMaxDamage);
  const int died = target.ChangeHp(-damage, 0, 1);
  if (effect != 0 && g_pStagePlay)
    g_pStagePlay->StartHitSpark(effect, SparkOf(target.m_HitBody), SparkOf(attackerArea), SizeFactor(target));
  applyImpact();
  if (power != 0) g_pStagePlay->FireCharaTrigger(target, kTriggerDamaged);
  if (impact != 0) g_pStagePlay->FireCharaTrigger(target, kTriggerImpact);
  return died;
}

}  // namespace

void cChara::StartInvincibility() { m_nInvincible = ContinuousGuard(*this); }

void cChara::StartImmunity(int attackerSerial) {
  StartInvincibility();
  m_lstImmunity.push_back(cImmunity{attackerSerial, SameCharaGuard(*this)});
}

void cChara::CountDownImmunity() {
  if (m_nInvincible > 0) --m_nInvincible;
  for (auto it = m_lstImmunity.begin(); it != m_lstImmunity.end();) {
    if (--it->m_nCountdown <= 0)
      it = m_lstImmunity.erase(it);
    else
      ++it;
  }
}

int cChara::IsImmuneTo(int attackerSerial) const {
  if (IsInvincible()) return 1;
  for (const cImmunity& entry : m_lstImmunity)
    if (entry.m_nSerial == attackerSerial) return 1;
  return 0;
}

int cChara::TakeHitFromChara(cChara& attacker) {
  return TakeHit(*this, attacker.m_Record.m_nBodyPower, static_cast<signed char>(attacker.m_Record.m_cBodyImpact),
                 attacker.m_Record.m_sBodyEffect, attacker.m_HitBody, [&] { ApplyImpact(attacker); });
}

int cChara::TakeHitFromShot(const cShotObject& shot) {
  const cEdShot& detail = shot.Detail();
  return TakeHit(*this, detail.m_nPower, static_cast<signed char>(detail.m_cImpact), detail.m_sEffect, shot.m_rcHit.rc,
                 [&] { ApplyImpact(shot); });
}

int cChara::Die() {
  // Whatever reached it, it changes now: the next walk visits it.
  if (g_pStagePlay) StageObjects().Wake(*this);
  g_pStagePlay->FireCharaTrigger(*this, kTriggerDeath);
  UpdateFlows(1);
  const int64_t score = static_cast<int64_t>(g_PlayState.m_nScore) + m_Record.m_nScore;
  g_PlayState.m_nScore = static_cast<int32_t>(std::clamp<int64_t>(score, 0, kMaxScore));
  int itemResult = 0;
  if (cItemObject* item = GetDropItem())
    if (cHero* hero = FirstPlayer()) itemResult = g_pStagePlay->TakeItemObject(item, *hero);
  if ((g_pStagePlay && g_pStagePlay->m_nEndRequest == 1) || itemResult == 1) return 1;

  // Whoever follows it lets go of it: the characters that target it and the shots homing on it.
  if (g_pStagePlay) StageObjects().LetGo(*this);
  m_Target = cFollowHandle();

  m_bDying = 1;
  if (g_pStagePlay) g_pStagePlay->m_SubStepCharas.NoteShown(*this);
  StartDeathEffect();
  return 0;
}
