// The hit pass of a logic sub-step (shots against characters, characters against characters,
// shots against shots, always between different factions), the hero's item pick-up and the
// sweep of the deaths that status operations and code leave behind. Results: 0 go on, 1 the
// stage is cleared, 2 the hero is lost.
#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/PassTimers.h"
#include "game/runtime/behaviour/AcquireItem.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/behaviour/ItemCommands.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"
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

// The outcome of a hit that took a character's last HP: the sound of a computer-operated
// character's death and its defeat; 1 or 2 end the pass.
int Defeated(cStageScene& scene, cChara& c) {
  if (c.m_nOperation == kOperatedByComputer) PlaySystemSound(kSoundEnemyDeath);
  const int r = scene.DefeatChara(c);
  return r == 1 || r == 2 ? r : 0;
}

struct cHitRules {
  bool onScreenOnly;
  bool Shown(const cStageObject& o) const { return !onScreenOnly || o.m_bOnScreen; }
};

cShotGrid::cBox BoxOf(const cHitRect& r, uint32_t id) { return {r.left, r.top, r.right, r.bottom, id}; }

// A box that holds `r` with its edges in either order; false for an edge that is no number (such
// an area touches nothing).
bool Bounds(const cHitRect& r, cShotGrid::cBox& out) {
  if (std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom)) return false;
  out = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom), 0};
  return true;
}

// The boxes of a list's shots filed for the pass (the grid's boxes, by their places in the list's
// order), met by a search as cShotGrid::Touching meets them: a search clear of the rectangle that
// holds them all meets none at once; the first few others look at every box in turn (for a few
// searches quicker than filing the boxes by cells); the searches after them ask the grid, built
// then. A pass then costs a walk of the boxes for each of at most kScans searches near the shots,
// and one filing, whatever the lists and the space between them.
class cFiledShots {
 public:
  explicit cFiledShots(cShotGrid& grid) : m_Grid(grid) {}
  // Takes the boxes the grid holds now (Boxes) as the ones to meet.
  void Filed() {
    m_bBuilt = false;
    m_nScans = 0;
    m_bBounded = true;
    m_All = cShotGrid::cUnion();
    for (const cShotGrid::cBox& b : m_Grid.Boxes()) {
      if (!cShotGrid::Finite(b)) {
        m_bBounded = false;
        return;
      }
      m_All.Add(b);
    }
  }
  // Calls met(id) for each box that touches `box`.
  template <class Met>
  void Touching(const cShotGrid::cBox& box, Met&& met) {
    // A box that touches one of them touches the rectangle that holds them (whatever the order of
    // its edges).
    if (m_bBounded && (!m_All.any || !cShotGrid::Touch(box, m_All.all))) return;
    if (!m_bBuilt && m_nScans < kScans) {
      ++m_nScans;
      for (const cShotGrid::cBox& b : m_Grid.Boxes())
        if (cShotGrid::Touch(box, b)) met(b.id);
      return;
    }
    if (!m_bBuilt) {
      m_Grid.Build();
      m_bBuilt = true;
    }
    m_Grid.Touching(box, met);
  }

 private:
  static constexpr int kScans = 4;
  cShotGrid& m_Grid;
  cShotGrid::cUnion m_All;
  bool m_bBounded = false;
  bool m_bBuilt = false;
  int m_nScans = 0;
};

// The places in the order of the shots filed in `grid` that may touch a character of `index`
// (faction list `list`), ascending, into `places`: the shots that touch the area of one that does
// not rest, or the rectangle that holds the areas of the resting ones (AreaExtent). Every shot
// whose area touches a character of the index is among them.
void ShotsThatMayTouch(const cStageObjects& objects, cFiledShots& grid, const cAreaIndex& index, int list,
                       std::vector<uint32_t>& places) {
  places.clear();
  const auto meet = [&places](uint32_t at) { places.push_back(at); };
  const std::vector<cHitRect>& areas = index.UnrestingAreas();
  // Few areas are met one by one, many by the rectangle that holds them.
  constexpr size_t kApart = 32;
  cShotGrid::cBox box{};
  cShotGrid::cUnion all;
  for (const cHitRect& area : areas) {
    if (!Bounds(area, box)) continue;
    if (areas.size() <= kApart) {
      grid.Touching(box, meet);
      continue;
    }
    all.Add(box);
  }
  if (all.any) grid.Touching(all.all, meet);
  if (cHitRect resting; objects.m_Resting.Charas().AreaExtent(list, cRestingCharas::kShotArea, resting) && Bounds(resting, box))
    grid.Touching(box, meet);
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
}

// Shots against the characters of the other factions: for each list t with shots, each other list
// u with characters, the shots of t in list order against the characters of u. The shots of t are
// walked once a pass, their boxes filed by position (cFiledShots); each list u then meets, in list
// order, only the shots the filing says may touch its characters (the others would find none), and
// after them the shots of t fired meanwhile, as a walk of the list would meet them.
int ShotsAgainstCharas(cStageScene& scene, const cHitRules& rules) {
  cStageObjects& objects = scene.m_Objects;
  cHitIndexes& indexes = objects.m_HitIndexes;
  indexes.m_nShotsWalked = 0;
  bool indexed[kFactions] = {};
  for (int t = 0; t < kFactions; ++t) {
    std::list<cShotHandle>& shots = CheckedAt(objects.m_ShotsByFaction, t);
    if (shots.empty()) continue;
    const std::vector<cStageObjects::cShotEntry>& order = objects.ShotOrderOf(t);
    // The shots of list t filed by position at the first list u, and how many.
    size_t filed = 0;
    bool gridded = false;
    cFiledShots shotBoxes(indexes.m_ListShots);
    for (int u = 0; u < kFactions; ++u) {
      if (u == t) continue;
      std::list<cCharaHandle>& charas = CheckedAt(objects.m_CharaByFaction, u);
      if (charas.empty()) continue;
      if (!indexed[u]) {
        indexes.m_Shots[u].Build(objects, u, cRestingCharas::kShotArea);
        indexed[u] = true;
      }
      if (!gridded) {
        cShotGrid& grid = indexes.m_ListShots;
        grid.Boxes().clear();
        filed = order.size();
        for (uint32_t at = 0; at < filed; ++at) {
          if (at + kShotLookAhead < filed) AskForHitRect(order[at + kShotLookAhead].shot);
          if (const cShotObject* shot = order[at].shot) grid.Boxes().push_back(BoxOf(shot->m_rcHit.rc, at));
        }
        shotBoxes.Filed();
        indexes.m_nShotsWalked += filed;
        gridded = true;
      }
      std::vector<uint32_t>& places = indexes.m_vnShotPlaces;
      ShotsThatMayTouch(objects, shotBoxes, indexes.m_Shots[u], u, places);
      // The places that may touch, then the shots fired since the grid was made (at the end of the
      // list's order, where a walk of the list meets them).
      size_t fired = filed;
      for (size_t next = 0;; ++next) {
        size_t at = 0;
        if (next < places.size()) {
          at = places[next];
          if (next + kShotLookAhead < places.size()) AskForFront(order[places[next + kShotLookAhead]].shot);
        } else if (fired < order.size()) {
          at = fired++;
          ++indexes.m_nShotsWalked;
        } else {
          break;
        }
        cShotObject* shot = order[at].shot;
        if (!shot || !rules.Shown(*shot)) continue;
        indexes.m_Shots[u].Touching(objects, shot->m_rcHit.rc, indexes.m_Found);
        if (indexes.m_Found.empty()) continue;
        const cShotHandle handle = shot->m_Self;
        const bool harmless =
            shot->Detail().m_nPower == 0 && shot->Detail().m_cImpact == 0 && shot->Detail().m_cItemSource == 0;
        bool ends = false;
        // The characters found stay the pass's own: a death flow's wait draws, it never runs a pass.
        for (size_t n = 0; n < indexes.m_Found.size(); ++n) {
          // Each step looks its objects up again: a death flow may have removed either.
          shot = objects.Resolve(handle);
          const cChara* seen = objects.Find(indexes.m_Found[n]);
          if (!shot || !seen) continue;
          cShotObject& s = *shot;
          if (!rules.Shown(*seen) || !seen->m_bAppeared || IsGone(*seen) || seen->m_Record.m_cInvincible == 2 ||
              HasHit(s, seen->m_nSerial))
            continue;
          cChara& c = *objects.Resolve(indexes.m_Found[n]);
          FireTrigger(c, kTriggerHitShot);
          if (harmless || c.IsInvincible()) continue;
          if (c.TakeHitFromShot(s)) {
            if (const int r = Defeated(scene, c)) return r;
          } else {
            PlaySystemSound(kSoundDamage);
            c.StartInvincibility();
          }
          shot = objects.Resolve(handle);
          if (!shot) break;
          const bool pierces = IsBlock(c) ? shot->Detail().m_cPassBlockCharas == 1 : shot->Detail().m_cPassCharas == 1;
          if (shot->IsSword() || pierces)
            shot->m_HitCharas.push_back(c.m_nSerial);
          else
            ends = true;
          if (shot->Detail().m_cItemSource != 0)
            if (const int r = AcquirePaletteItem(shot->Detail().m_cItemSource, shot->Detail().m_sItemIndex,
                                                 CheckedAt(objects.m_Heroes, P1)))
              return r;
        }
        if (ends)
          if (cShotObject* ending = objects.Resolve(handle)) objects.RemoveShot(*ending);
      }
    }
  }
  return 0;
}

// The characters of list `list` the body contact of faction lists `list` and `index`'s meets in
// `met`, in list order: the ones that do not rest, and the resting ones whose body touches the
// body of one of the index's characters that do not rest. A resting character that may meet
// another touches no resting body of another list that may, but where the contact of the two can
// change nothing now (cStageResting::Rest), so any other meets nothing the pass does not pass over:
// its body, the same since it was filed, touches no character of the index that takes part with
// a contact that changes something.
void MetInContact(cStageObjects& objects, int list, const cAreaIndex& index, std::vector<cCharaHandle>& met) {
  met = objects.m_Resting.Unresting(list);
  const size_t unresting = met.size();
  if (objects.m_Resting.Charas().FiledIn(list) > 0)
    for (size_t n = 0; n < index.Unresting().size(); ++n)
      if (objects.Find(index.Unresting()[n]))
        objects.m_Resting.Charas().Touching(list, cRestingCharas::kBodyArea, index.UnrestingAreas()[n], objects.AreaStamp(), met);
  if (met.size() == unresting) return;
  const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::sort(met.begin() + static_cast<std::ptrdiff_t>(unresting), met.end(), bySerial);
  std::inplace_merge(met.begin(), met.begin() + static_cast<std::ptrdiff_t>(unresting), met.end(), bySerial);
  met.erase(std::unique(met.begin(), met.end()), met.end());
}

// `handle`, when it lies after `after` in list order, joins `met` (in list order from place `at`)
// after place `at`, once: a walk of the list meets it there.
template <class Handle>
void MeetAfter(int64_t after, size_t at, const Handle& handle, std::vector<Handle>& met) {
  if (handle.m_nSerial <= after) return;
  const auto bySerial = [](const Handle& a, const Handle& b) { return a.m_nSerial < b.m_nSerial; };
  const auto from = met.begin() + static_cast<std::ptrdiff_t>(std::min(at, met.size()));
  const auto place = std::lower_bound(from, met.end(), handle, bySerial);
  if (place == met.end() || !(*place == handle)) met.insert(place, handle);
}

// The characters of list `list` (of any list for -1) woken or come since `stirred` places of the
// owner's list of them join `met` after place `at` when they lie after `after` (MeetAfter).
void MeetStirred(const cStageObjects& objects, int list, int64_t after, size_t at, size_t& stirred,
                 std::vector<cCharaHandle>& met) {
  const std::vector<cCharaHandle>& now = objects.m_Resting.Stirred();
  for (; stirred < now.size(); ++stirred)
    if (list < 0 || objects.FactionListOf(now[stirred]) == list) MeetAfter(after, at, now[stirred], met);
}

// The body contact of characters of two factions.
int CharasAgainstCharas(cStageScene& scene, const cHitRules& rules) {
  cStageObjects& objects = scene.m_Objects;
  cHitIndexes& indexes = objects.m_HitIndexes;
  bool indexed[kFactions] = {};
  for (int i = 0; i < kFactions; ++i) {
    std::list<cCharaHandle>& first = CheckedAt(objects.m_CharaByFaction, i);
    if (first.empty()) continue;
    for (int j = i + 1; j < kFactions; ++j) {
      std::list<cCharaHandle>& second = CheckedAt(objects.m_CharaByFaction, j);
      if (second.empty()) continue;
      if (!indexed[j]) {
        indexes.m_Bodies[j].Build(objects, j, cRestingCharas::kBodyArea);
        indexed[j] = true;
      }
      // The characters of the first list in list order, as a walk of it meets them (the ones it
      // would meet with nothing to touch are left out), with the ones that come or wake meanwhile.
      std::vector<cCharaHandle>& met = indexes.m_Met;
      MetInContact(objects, i, indexes.m_Bodies[j], met);
      size_t stirred = objects.m_Resting.Stirred().size();
      int64_t last = 0;
      for (size_t at = 0;; ++at) {
        MeetStirred(objects, i, last, at, stirred, met);
        if (at >= met.size()) break;
        const cCharaHandle kHandle = met[at];
        last = kHandle.m_nSerial;
        const cChara* kc = objects.Find(kHandle);
        if (!kc || !kc->ContactSide(rules.onScreenOnly).takesPart) continue;
        indexes.m_Bodies[j].Touching(objects, kc->m_HitBody, indexes.m_Found);
        for (size_t n = 0; n < indexes.m_Found.size(); ++n) {
          // Each pair looks both up again: a death flow of the pair before may have removed one.
          const cChara* kNow = objects.Find(kHandle);
          if (!kNow) break;
          const cChara* mc = objects.Find(indexes.m_Found[n]);
          if (!mc) continue;
          // The pair is met by the rule of BodyContact.h, the one it took part by as the walk met
          // it (what its contacts before this one did to it aside): a contact that can change
          // neither (no flow of "キャラに当たった時" on either, neither body hurts) fires nothing and
          // hurts nobody, so the pair is passed over and neither is met (cStageResting::Rest lets
          // such a pair rest touching).
          cContactSide kSide = kNow->ContactSide(rules.onScreenOnly);
          kSide.takesPart = 1;
          if (!BodiesMeet(kSide, mc->ContactSide(rules.onScreenOnly))) continue;
          // Nor is a pair each guarded against the other's body, with no flow of the touch: its
          // contact changes nothing until a guard ends (cStageResting::Rest lets it rest so).
          if (!cChara::ContactChangesNow(*kNow, *mc)) continue;
          cChara& k = *objects.Resolve(kHandle);
          cChara& m = *objects.Resolve(indexes.m_Found[n]);
          const cCharaHandle mHandle = m.m_Self;
          objects.m_Resting.MetInContact(kHandle);
          objects.m_Resting.MetInContact(mHandle);
          FireTrigger(k, kTriggerHitChara);
          FireTrigger(m, kTriggerHitChara);
          const bool kHit = k.HurtBy(m);
          const int kDied = kHit ? k.TakeHitFromChara(m) : 0;
          const bool mHit = m.HurtBy(k);
          const int mDied = mHit ? m.TakeHitFromChara(k) : 0;
          if (kHit || mHit) PlaySystemSound(kSoundDamage);
          const int kSerial = k.m_nSerial, mSerial = m.m_nSerial;
          if (kHit) {
            if (!kDied)
              k.StartImmunity(mSerial);
            else if (const int r = Defeated(scene, k))
              return r;
          }
          if (mHit) {
            cChara* mNow = objects.Resolve(mHandle);
            if (!mNow) continue;
            if (!mDied)
              mNow->StartImmunity(kSerial);
            else if (const int r = Defeated(scene, *mNow))
              return r;
          }
        }
      }
    }
  }
  return 0;
}

// Which shots of a faction list take part: all of them, the ones that vanish on a shot's touch
// ("ショットに当たると消滅"), or the others.
enum class ShotKind { All, Vanishing, Staying };

size_t ShotsOfKind(const cStageObjects& objects, int list, ShotKind kind) {
  const size_t vanishing = objects.VanishingIn(list);
  return kind == ShotKind::All ? objects.ShotsIn(list) : kind == ShotKind::Vanishing ? vanishing : objects.ShotsIn(list) - vanishing;
}

// Calls f(place) for the place in its list's order (`order`) of each shot of `kind`, in order.
template <class F>
void EachShotOfKind(const std::vector<cStageObjects::cShotEntry>& order, ShotKind kind, F&& f) {
  for (uint32_t at = 0; at < order.size(); ++at) {
    const cStageObjects::cShotEntry& e = order[at];
    if (!e.shot || (kind == ShotKind::Vanishing && !e.vanishByShot) || (kind == ShotKind::Staying && e.vanishByShot))
      continue;
    f(at);
  }
}

cShotGrid::cBox BoxOf(const cStageObject& o, uint32_t id) { return {o.m_dX, o.m_dY, o.m_dRight, o.m_dBottom, id}; }

// The pairs (a shot of list `first` of kind `firstKind`, one of `second` of `secondKind`) whose
// boxes touch, added to `pairs` by their places in their lists' orders: the fewer shots go into
// the grid, the others look there.
void TouchingPairs(cStageObjects& objects, int first, ShotKind firstKind, int second, ShotKind secondKind,
                   std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  const bool firstFiled = ShotsOfKind(objects, first, firstKind) <= ShotsOfKind(objects, second, secondKind);
  const std::vector<cStageObjects::cShotEntry>& filedOrder = objects.ShotOrderOf(firstFiled ? first : second);
  const std::vector<cStageObjects::cShotEntry>& lookingOrder = objects.ShotOrderOf(firstFiled ? second : first);
  cShotGrid& grid = objects.m_HitIndexes.m_ShotGrid;
  grid.Boxes().clear();
  EachShotOfKind(filedOrder, firstFiled ? firstKind : secondKind,
                 [&](uint32_t at) { grid.Boxes().push_back(BoxOf(*filedOrder[at].shot, at)); });
  grid.Build();
  EachShotOfKind(lookingOrder, firstFiled ? secondKind : firstKind, [&](uint32_t at) {
    grid.Touching(BoxOf(*lookingOrder[at].shot, at), [&](uint32_t filed) {
      pairs.emplace_back(firstFiled ? filed : at, firstFiled ? at : filed);
    });
  });
}

// Shots against shots: "ショットに当たると消滅" and its value decide which vanish.
// Shots against the shots of the other factions, list j against each list k after it. A pair is
// looked at only when one of the two vanishes on a shot's touch and their boxes touch: those
// pairs are found by position (TouchingPairs), then met as a walk of every pair of the two lists
// meets them (each shot of j in list order against the shots of k in list order), so what
// vanishes is what such a walk makes vanish. A shot of k vanishes at once; one of j at the end of
// its pairs with list k.
void ShotsAgainstShots(cStageScene& scene) {
  cStageObjects& objects = scene.m_Objects;
  bool vanishing = false;
  for (int list = 0; list < kFactions; ++list) vanishing = vanishing || objects.VanishingIn(list) > 0;
  if (!vanishing) return;
  std::vector<std::pair<uint32_t, uint32_t>>& pairs = objects.m_HitIndexes.m_ShotPairs;
  for (int j = 0; j < kFactions; ++j) {
    const std::vector<cStageObjects::cShotEntry>& jOrder = objects.ShotOrderOf(j);
    for (int k = j + 1; k < kFactions; ++k) {
      const std::vector<cStageObjects::cShotEntry>& kOrder = objects.ShotOrderOf(k);
      if (objects.ShotsIn(j) == 0 || objects.ShotsIn(k) == 0) continue;
      if (objects.VanishingIn(j) == 0 && objects.VanishingIn(k) == 0) continue;
      pairs.clear();
      if (objects.VanishingIn(j) > 0) TouchingPairs(objects, j, ShotKind::Vanishing, k, ShotKind::All, pairs);
      if (objects.VanishingIn(k) > 0) TouchingPairs(objects, j, ShotKind::Staying, k, ShotKind::Vanishing, pairs);
      std::sort(pairs.begin(), pairs.end());
      for (size_t at = 0; at < pairs.size();) {
        const uint32_t first = pairs[at].first;
        cShotObject* pp = jOrder[first].shot;
        bool pVanishes = false;
        for (; at < pairs.size() && pairs[at].first == first; ++at) {
          cShotObject* op = kOrder[pairs[at].second].shot;
          if (!pp || !op) continue;
          cShotObject& p = *pp;
          cShotObject& o = *op;
          const bool pSwitch = p.Detail().m_cVanishByShot != 0, oSwitch = o.Detail().m_cVanishByShot != 0;
          bool oVanishes = false;
          if (pSwitch && oSwitch) {
            const int vp = static_cast<signed char>(p.Detail().m_cVanishValue);
            const int vo = static_cast<signed char>(o.Detail().m_cVanishValue);
            pVanishes = pVanishes || vo >= vp;
            oVanishes = vo <= vp;
          } else {
            pVanishes = pVanishes || pSwitch;
            oVanishes = oSwitch;
          }
          if (oVanishes) objects.RemoveShot(o);
        }
        if (pVanishes && pp) objects.RemoveShot(*pp);
      }
    }
  }
}

}  // namespace

int cStageScene::CheckHits() {
  const cHitRules rules{g_Stage.m_bNoDamageOffScreen != 0};
  // The passes walk the faction lists while death flows run (and their waits draw).
  const cStageObjects::cListHold hold(m_Objects);
  const bool shotStep =
      g_Stage.m_nShotPrecision == 0 || (m_nSubStep > 0 && CheckedAt(m_vbShotHitSteps, m_nSubStep - 1) != 0);
  if (shotStep) {
    PASS_TIMER("logic: hits, shots against characters");
    if (const int r = ShotsAgainstCharas(*this, rules)) return r;
  }
  {
    PASS_TIMER("logic: hits, characters against characters");
    if (const int r = CharasAgainstCharas(*this, rules)) return r;
  }
  PASS_TIMER("logic: hits, shots against shots");
  ShotsAgainstShots(*this);
  return 0;
}

namespace {

bool SameRect(const cHitRect& a, const cHitRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

int cStageScene::TouchItems() {
  cHero* hero = FirstPlayer();
  if (!hero) return 0;
  // The items met in list order: the ones that do not rest and the resting ones the hero's item
  // area may touch (a resting item touches nothing else: its visit would change nothing). The
  // hero's trigger and the item's commands run flows that may wait, summon items and move the
  // hero: the items that come or wake meanwhile, and the resting ones the hero's item area then
  // reaches, join after the one met last, and each is looked up again where it is met.
  std::vector<cItemHandle> met, more;
  cHitRect area = hero->m_ItemArea.rc;
  m_Objects.m_Resting.ItemsTouching(area, met);
  m_Objects.m_Resting.ItemsNotResting(met);
  size_t stirred = m_Objects.m_Resting.StirredItems().size();
  int64_t last = 0;
  for (size_t at = 0;; ++at) {
    const std::vector<cItemHandle>& now = m_Objects.m_Resting.StirredItems();
    more.assign(now.begin() + static_cast<std::ptrdiff_t>(std::min(stirred, now.size())), now.end());
    stirred = now.size();
    if (!SameRect(area, hero->m_ItemArea.rc)) {
      area = hero->m_ItemArea.rc;
      m_Objects.m_Resting.ItemsTouching(area, more);
    }
    for (const cItemHandle& handle : more) MeetAfter(last, at, handle, met);
    if (at >= met.size()) break;
    const cItemHandle handle = met[at];
    last = handle.m_nSerial;
    cItemObject* item = m_Objects.FindItem(handle);
    if (!item) continue;
    const int type = item->m_Item.m_cAcquire;
    if (!item->m_bAppeared || type == kAcquireNever) continue;
    const cHitRect box{item->m_dX, item->m_dY, item->m_dRight, item->m_dBottom};
    if (!hero->m_ItemArea.rc.Overlaps(box)) {
      if (type == kAcquireAlways) hero->RemoveTouching(item->m_nSerial);
      continue;
    }
    // Touched, it changes: the next walk visits it.
    m_Objects.m_Resting.WakeItem(handle);
    FireTrigger(*hero, kTriggerHitItem);
    item = m_Objects.FindItem(handle);
    if (!item) continue;
    if (type == kAcquireAlways) {
      if (!hero->IsNotTouching(item->m_nSerial)) continue;
      hero->m_lstTouchingItems.push_back(item->m_nSerial);
    }
    const int r = AcquireItem(item, *hero);
    if (type == kAcquireOnce)
      if (cItemObject* taken = m_Objects.FindItem(handle)) m_Objects.RemoveItem(*taken);
    if (r) return r;
  }
  return 0;
}

int cStageScene::RunDeathSweep() {
  m_bDeathSweep = 0;
  if (cHero* hero = FirstPlayer(); hero && hero->m_nHp <= 0) {
    if (!hero->m_bDying) {
      PlaySystemSound(kSoundHeroDeath);
      if (hero->Die() == 1) EndAsCleared();
    }
    return 1;
  }
  // Only a character that does not rest can be flagged dead or be without HP (one rests only
  // with neither: cStageResting::Rest). They are met in list order, with the ones that come or
  // wake meanwhile (a death flow's doing) after the one met last, as a walk of the list meets
  // them. A death flow may wait, and the wait's drawing may end deaths (this one's too): each is
  // looked up again when it is met.
  std::vector<cCharaHandle> met;
  m_Objects.m_Resting.NotResting(met);
  size_t stirred = m_Objects.m_Resting.Stirred().size();
  int64_t last = 0;
  for (size_t at = 0;; ++at) {
    MeetStirred(m_Objects, -1, last, at, stirred, met);
    if (at >= met.size()) break;
    last = met[at].m_nSerial;
    cNpcChara* c = m_Objects.ResolveNpc(met[at]);
    if (!c) continue;
    if (c->m_bDead) {
      m_Objects.RemoveChara(*c);
      continue;
    }
    if (c->m_bDying || c->m_nHp > 0) continue;
    const cCharaHandle handle = c->m_Self;
    const int r = KillChara(*c);
    // Its death flow may have removed it already.
    cNpcChara* killed = m_Objects.ResolveNpc(handle);
    if (!g_SystemData.m_bStatusDeathEffect) {
      if (killed) m_Objects.RemoveChara(*killed);
    } else if (r == 1) {
      if (killed) m_Objects.RemoveChara(*killed);
      return 1;
    } else {
      PlaySystemSound(kSoundEnemyDeath);
    }
    if (r) return 1;
  }
  return 0;
}
