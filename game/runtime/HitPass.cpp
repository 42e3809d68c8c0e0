// The hit pass of a logic sub-step (shots against characters, characters against characters,
// shots against shots, always between different factions), the hero's item pick-up and the
// sweep of the deaths that status operations and code leave behind. Results: 0 go on, 1 the
// stage is cleared, 2 the hero is lost.
#include "editor/model/Flow.h"
#include "editor/model/Stage.h"
#include "editor/model/SystemData.h"
#include "foundation/CheckedAt.h"
#include "game/runtime/AcquireItem.h"
#include "game/runtime/FireTrigger.h"
#include "game/runtime/Hero.h"
#include "game/runtime/ItemCommands.h"
#include "game/runtime/MainRequests.h"
#include "game/runtime/NpcChara.h"
#include "game/runtime/ShotObject.h"
#include "game/runtime/StageScene.h"

namespace {

// A dead character, or one that plays its death, takes part in nothing.
bool IsGone(const cChara& c) { return c.m_bDead || c.m_bDying; }

bool IsBlock(const cChara& c) { return c.m_Record.m_cBlock != 0; }

bool HasHit(const cShotObject& s, int serial) {
  for (int32_t hit : s.m_HitCharas)
    if (hit == serial) return true;
  return false;
}

bool BoxesTouch(const cStageObject& a, const cStageObject& b) {
  return a.m_dX <= b.m_dRight && a.m_dRight >= b.m_dX && a.m_dY <= b.m_dBottom && a.m_dBottom >= b.m_dY;
}

// Takes the shot out of every list it is in.
void DestroyShot(cStageScene& scene, const cShotObject* shot) {
  for (auto it = scene.m_lstShots.begin(); it != scene.m_lstShots.end(); ++it)
    if (&*it == shot) {
      RemoveShot(it);
      return;
    }
}

// The outcome of a hit that took a character's last HP: the sound of a computer-operated
// character's death and its defeat; 1 or 2 end the pass.
int Defeated(cStageScene& scene, cChara& c) {
  if (c.m_nOperation == kOperatedByComputer) PlaySystemSound(kSoundEnemyDeath);
  const int r = scene.DefeatChara(c);
  return r == 1 || r == 2 ? r : 0;
}

}  // namespace

int cStageScene::CheckHits() {
  const bool onScreenOnly = g_Stage.m_bNoDamageOffScreen != 0;
  const auto shown = [onScreenOnly](const cStageObject& o) { return !onScreenOnly || o.m_bOnScreen; };

  // Shots against characters, on the scheduled sub-steps only.
  const bool shotStep =
      g_Stage.m_nShotPrecision == 0 || (m_nSubStep > 0 && CheckedAt(m_vbShotHitSteps, m_nSubStep - 1) != 0);
  for (int t = 0; shotStep && t < kFactions; ++t) {
    std::list<cShotObject*>& shots = CheckedAt(m_ShotsByFaction, t);
    if (shots.empty()) continue;
    for (int u = 0; u < kFactions; ++u) {
      if (u == t) continue;
      std::list<cChara*>& charas = CheckedAt(m_CharaByFaction, u);
      if (charas.empty()) continue;
      for (auto sit = shots.begin(); sit != shots.end();) {
        cShotObject& s = **sit;
        auto nextShot = std::next(sit);
        if (!shown(s)) {
          sit = nextShot;
          continue;
        }
        const bool harmless = s.m_Shot.m_nPower == 0 && s.m_Shot.m_cImpact == 0 && s.m_Shot.m_cItemSource == 0;
        bool ends = false;
        for (auto cit = charas.begin(); cit != charas.end();) {
          cChara& c = **cit;
          ++cit;
          if (!shown(c) || !c.m_bAppeared || IsGone(c) || c.m_Record.m_cInvincible == 2 ||
              !c.m_ShotArea.rc.Overlaps(s.m_rcHit.rc) || HasHit(s, c.m_nSerial))
            continue;
          FireTrigger(c, kTriggerHitShot);
          if (harmless || c.IsInvincible()) continue;
          if (c.TakeHitFromShot(s)) {
            if (const int r = Defeated(*this, c)) return r;
          } else {
            PlaySystemSound(kSoundDamage);
            c.StartInvincibility();
          }
          const bool pierces = IsBlock(c) ? s.m_Shot.m_cPassBlockCharas == 1 : s.m_Shot.m_cPassCharas == 1;
          if (s.IsSword() || pierces)
            s.m_HitCharas.push_back(c.m_nSerial);
          else
            ends = true;
          if (s.m_Shot.m_cItemSource != 0)
            if (const int r = AcquirePaletteItem(s.m_Shot.m_cItemSource, s.m_Shot.m_sItemIndex, CheckedAt(Player, P1)))
              return r;
        }
        if (ends) DestroyShot(*this, &s);
        sit = nextShot;
      }
    }
  }

  // Characters against characters by their body areas.
  const auto takesPart = [&shown](const cChara& c) { return shown(c) && !IsBlock(c) && c.m_bAppeared && !IsGone(c); };
  const auto hurts = [](const cChara& attacker) {
    return attacker.m_Record.m_nBodyPower != 0 || attacker.m_Record.m_cBodyImpact != 0;
  };
  for (int i = 0; i < kFactions; ++i) {
    std::list<cChara*>& first = CheckedAt(m_CharaByFaction, i);
    if (first.empty()) continue;
    for (int j = i + 1; j < kFactions; ++j) {
      std::list<cChara*>& second = CheckedAt(m_CharaByFaction, j);
      if (second.empty()) continue;
      for (cChara* kp : first) {
        cChara& k = *kp;
        if (!takesPart(k)) continue;
        for (cChara* mp : second) {
          cChara& m = *mp;
          if (!takesPart(m) || !m.m_HitBody.Overlaps(k.m_HitBody)) continue;
          FireTrigger(k, kTriggerHitChara);
          FireTrigger(m, kTriggerHitChara);
          const bool kHit = hurts(m) && !k.IsImmuneTo(m.m_nSerial);
          const int kDied = kHit ? k.TakeHitFromChara(m) : 0;
          const bool mHit = hurts(k) && !m.IsImmuneTo(k.m_nSerial);
          const int mDied = mHit ? m.TakeHitFromChara(k) : 0;
          if (kHit || mHit) PlaySystemSound(kSoundDamage);
          if (kHit) {
            if (!kDied)
              k.StartImmunity(m.m_nSerial);
            else if (const int r = Defeated(*this, k))
              return r;
          }
          if (mHit) {
            if (!mDied)
              m.StartImmunity(k.m_nSerial);
            else if (const int r = Defeated(*this, m))
              return r;
          }
        }
      }
    }
  }

  // Shots against shots: "ショットに当たると消滅" and its value decide which vanish.
  for (int j = 0; j < kFactions; ++j) {
    std::list<cShotObject*>& first = CheckedAt(m_ShotsByFaction, j);
    for (int k = j + 1; k < kFactions && !first.empty(); ++k) {
      std::list<cShotObject*>& second = CheckedAt(m_ShotsByFaction, k);
      if (second.empty()) continue;
      for (auto pit = first.begin(); pit != first.end();) {
        cShotObject& p = **pit;
        auto nextP = std::next(pit);
        bool pVanishes = false;
        for (auto oit = second.begin(); oit != second.end();) {
          cShotObject& o = **oit;
          ++oit;
          const bool pSwitch = p.m_Shot.m_cVanishByShot != 0, oSwitch = o.m_Shot.m_cVanishByShot != 0;
          if ((!pSwitch && !oSwitch) || !BoxesTouch(p, o)) continue;
          bool oVanishes = false;
          if (pSwitch && oSwitch) {
            const int vp = static_cast<signed char>(p.m_Shot.m_cVanishValue);
            const int vo = static_cast<signed char>(o.m_Shot.m_cVanishValue);
            pVanishes = pVanishes || vo >= vp;
            oVanishes = vo <= vp;
          } else {
            pVanishes = pVanishes || pSwitch;
            oVanishes = oSwitch;
          }
          if (oVanishes) DestroyShot(*this, &o);
        }
        if (pVanishes) DestroyShot(*this, &p);
        pit = nextP;
      }
    }
  }
  return 0;
}

int cStageScene::TouchItems() {
  cHero* hero = FirstPlayer();
  if (!hero) return 0;
  for (auto it = g_ItemList.begin(); it != g_ItemList.end();) {
    cItemObject& item = *it;
    const int type = item.m_Item.m_cAcquire;
    if (!item.m_bAppeared || type == kAcquireNever) {
      ++it;
      continue;
    }
    const cHitRect box{item.m_dX, item.m_dY, item.m_dRight, item.m_dBottom};
    if (!hero->m_ItemArea.rc.Overlaps(box)) {
      if (type == kAcquireAlways) hero->RemoveTouching(item.m_nSerial);
      ++it;
      continue;
    }
    FireTrigger(*hero, kTriggerHitItem);
    if (type == kAcquireAlways) {
      if (!hero->IsNotTouching(item.m_nSerial)) {
        ++it;
        continue;
      }
      hero->m_lstTouchingItems.push_back(item.m_nSerial);
    }
    const int r = AcquireItem(&item, *hero);
    if (type == kAcquireOnce)
      it = g_ItemList.erase(it);
    else
      ++it;
    if (r) return r;
  }
  return 0;
}

int cStageScene::RunDeathSweep() {
  m_bDeathSweep = 0;
  if (cHero* hero = FirstPlayer(); hero && hero->m_nHp <= 0) {
    if (!hero->m_bDying) {
      PlaySystemSound(kSoundHeroDeath);
      if (hero->Die() == 1) {
        OnStageClear();
        m_nState = kStageClear;
        m_nStep = 0;
      }
    }
    return 1;
  }
  for (auto it = g_CharaList.begin(); it != g_CharaList.end();) {
    if (it->m_bDead) {
      it = RemoveChara(it);
      continue;
    }
    if (it->m_bDying || it->m_nHp > 0) {
      ++it;
      continue;
    }
    const int r = KillChara(*it);
    if (!g_SystemData.m_bStatusDeathEffect) {
      it = RemoveChara(it);
    } else if (r == 1) {
      RemoveChara(it);
      return 1;
    } else {
      PlaySystemSound(kSoundEnemyDeath);
      ++it;
    }
    if (r) return 1;
  }
  return 0;
}
