// The hit pass of a logic sub-step (shots against characters, characters against characters,
// shots against shots, always between different factions), the hero's item pick-up and the
// sweep of the deaths that status operations and code leave behind. Results: 0 go on, 1 the
// stage is cleared, 2 the hero is lost.
#include <algorithm>
#include <list>
#include <vector>

#include "foundation/CheckedAt.h"
#include "game/runtime/AcquireItem.h"
#include "game/runtime/FireTrigger.h"
#include "game/runtime/Hero.h"
#include "game/runtime/ItemCommands.h"
#include "game/runtime/MainRequests.h"
#include "game/runtime/NpcChara.h"
#include "game/runtime/ShotObject.h"
#include "game/runtime/StageScene.h"
#include "model/Flow.h"
#include "model/Stage.h"
#include "model/SystemData.h"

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

// The characters of one faction list by the left edge of one of their areas: the hit pass
// finds the characters an area touches by position and visits them in list order, so that the
// pairs are met as a walk of the whole list would meet them. Between passes the characters
// move little: while the list holds the same characters, the last pass's order is sorted again
// from where it was (the order by left edge and list position is one and the same either way).
class cAreaIndex {
 public:
  using AreaOf = const cHitRect& (*)(const cChara&);

  void Build(const std::list<cChara*>& list, AreaOf area) {
    m_Previous.swap(m_Charas);
    m_Charas.assign(list.begin(), list.end());
    const size_t n = m_Charas.size();
    m_Rects.resize(n);
    m_dMaxWidth = 0;
    for (size_t i = 0; i < n; ++i) {
      // The characters lie apart in memory: their areas are asked for well ahead.
      if (i + kLookAhead < n) __builtin_prefetch(&area(*m_Charas[i + kLookAhead]));
      const cHitRect& rc = area(*m_Charas[i]);
      m_Rects[i] = rc;
      m_dMaxWidth = std::max(m_dMaxWidth, rc.right - rc.left);
    }
    if (m_Charas == m_Previous && m_ByLeft.size() == n) {
      for (Entry& e : m_ByLeft) e.left = m_Rects[static_cast<size_t>(e.index)].left;
      SortAgain();
    } else {
      m_ByLeft.clear();
      for (size_t i = 0; i < n; ++i) m_ByLeft.push_back(Entry{m_Rects[i].left, static_cast<int>(i)});
      std::sort(m_ByLeft.begin(), m_ByLeft.end(), Before);
    }
  }
  // The list positions of the characters whose area touches `box`, ascending.
  void Touching(const cHitRect& box, std::vector<int>& out) const {
    out.clear();
    auto it = std::lower_bound(m_ByLeft.begin(), m_ByLeft.end(), box.left - m_dMaxWidth,
                               [](const Entry& e, double left) { return e.left < left; });
    for (; it != m_ByLeft.end() && it->left <= box.right; ++it)
      if (m_Rects[static_cast<size_t>(it->index)].Overlaps(box)) out.push_back(it->index);
    std::sort(out.begin(), out.end());
  }
  cChara& At(int index) const { return *m_Charas[static_cast<size_t>(index)]; }

 private:
  static constexpr size_t kLookAhead = 8;
  struct Entry {
    double left;
    int index;
  };
  static bool Before(const Entry& a, const Entry& b) { return a.left < b.left || (a.left == b.left && a.index < b.index); }
  // An insertion sort: about one step an entry for an order that is nearly right.
  void SortAgain() {
    for (size_t i = 1; i < m_ByLeft.size(); ++i) {
      const Entry e = m_ByLeft[i];
      size_t j = i;
      for (; j > 0 && Before(e, m_ByLeft[j - 1]); --j) m_ByLeft[j] = m_ByLeft[j - 1];
      m_ByLeft[j] = e;
    }
  }

  std::vector<cChara*> m_Charas;
  std::vector<cChara*> m_Previous;
  std::vector<cHitRect> m_Rects;
  std::vector<Entry> m_ByLeft;
  double m_dMaxWidth = 0;
};

const cHitRect& ShotAreaOf(const cChara& c) { return c.m_ShotArea.rc; }
const cHitRect& BodyOf(const cChara& c) { return c.m_HitBody; }

// Kept between passes so that a pass allocates nothing once the lists have been seen, and that
// each index starts from its last order: one set for the areas shots hit, one for the bodies.
cAreaIndex g_ShotIndex[kFactions];
cAreaIndex g_BodyIndex[kFactions];
std::vector<int> g_Found;

struct cHitRules {
  bool onScreenOnly;
  bool Shown(const cStageObject& o) const { return !onScreenOnly || o.m_bOnScreen; }
};

// Shots against the characters of the other factions.
int ShotsAgainstCharas(cStageScene& scene, const cHitRules& rules) {
  bool indexed[kFactions] = {};
  for (int t = 0; t < kFactions; ++t) {
    std::list<cShotObject*>& shots = CheckedAt(scene.m_ShotsByFaction, t);
    if (shots.empty()) continue;
    for (int u = 0; u < kFactions; ++u) {
      if (u == t) continue;
      std::list<cChara*>& charas = CheckedAt(scene.m_CharaByFaction, u);
      if (charas.empty()) continue;
      if (!indexed[u]) {
        g_ShotIndex[u].Build(charas, ShotAreaOf);
        indexed[u] = true;
      }
      for (auto sit = shots.begin(); sit != shots.end();) {
        cShotObject& s = **sit;
        auto nextShot = std::next(sit);
        if (!rules.Shown(s)) {
          sit = nextShot;
          continue;
        }
        const bool harmless = s.m_Shot.m_nPower == 0 && s.m_Shot.m_cImpact == 0 && s.m_Shot.m_cItemSource == 0;
        bool ends = false;
        g_ShotIndex[u].Touching(s.m_rcHit.rc, g_Found);
        for (int index : g_Found) {
          cChara& c = g_ShotIndex[u].At(index);
          if (!rules.Shown(c) || !c.m_bAppeared || IsGone(c) || c.m_Record.m_cInvincible == 2 ||
              HasHit(s, c.m_nSerial))
            continue;
          FireTrigger(c, kTriggerHitShot);
          if (harmless || c.IsInvincible()) continue;
          if (c.TakeHitFromShot(s)) {
            if (const int r = Defeated(scene, c)) return r;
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
        if (ends) DestroyShot(scene, &s);
        sit = nextShot;
      }
    }
  }
  return 0;
}

// The body contact of characters of two factions.
int CharasAgainstCharas(cStageScene& scene, const cHitRules& rules) {
  const auto takesPart = [&rules](const cChara& c) {
    return rules.Shown(c) && !IsBlock(c) && c.m_bAppeared && !IsGone(c);
  };
  const auto hurts = [](const cChara& attacker) {
    return attacker.m_Record.m_nBodyPower != 0 || attacker.m_Record.m_cBodyImpact != 0;
  };
  bool indexed[kFactions] = {};
  for (int i = 0; i < kFactions; ++i) {
    std::list<cChara*>& first = CheckedAt(scene.m_CharaByFaction, i);
    if (first.empty()) continue;
    for (int j = i + 1; j < kFactions; ++j) {
      std::list<cChara*>& second = CheckedAt(scene.m_CharaByFaction, j);
      if (second.empty()) continue;
      if (!indexed[j]) {
        g_BodyIndex[j].Build(second, BodyOf);
        indexed[j] = true;
      }
      for (cChara* kp : first) {
        cChara& k = *kp;
        if (!takesPart(k)) continue;
        g_BodyIndex[j].Touching(k.m_HitBody, g_Found);
        for (int index : g_Found) {
          cChara& m = g_BodyIndex[j].At(index);
          if (!takesPart(m)) continue;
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
            else if (const int r = Defeated(scene, k))
              return r;
          }
          if (mHit) {
            if (!mDied)
              m.StartImmunity(k.m_nSerial);
            else if (const int r = Defeated(scene, m))
              return r;
          }
        }
      }
    }
  }
  return 0;
}

// Shots against shots: "ショットに当たると消滅" and its value decide which vanish.
void ShotsAgainstShots(cStageScene& scene) {
  for (int j = 0; j < kFactions; ++j) {
    std::list<cShotObject*>& first = CheckedAt(scene.m_ShotsByFaction, j);
    for (int k = j + 1; k < kFactions && !first.empty(); ++k) {
      std::list<cShotObject*>& second = CheckedAt(scene.m_ShotsByFaction, k);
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
          if (oVanishes) DestroyShot(scene, &o);
        }
        if (pVanishes) DestroyShot(scene, &p);
        pit = nextP;
      }
    }
  }
}

}  // namespace

int cStageScene::CheckHits() {
  const cHitRules rules{g_Stage.m_bNoDamageOffScreen != 0};
  const bool shotStep =
      g_Stage.m_nShotPrecision == 0 || (m_nSubStep > 0 && CheckedAt(m_vbShotHitSteps, m_nSubStep - 1) != 0);
  if (shotStep)
    if (const int r = ShotsAgainstCharas(*this, rules)) return r;
  if (const int r = CharasAgainstCharas(*this, rules)) return r;
  ShotsAgainstShots(*this);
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
