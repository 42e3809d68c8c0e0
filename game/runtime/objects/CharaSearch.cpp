#include "game/runtime/objects/CharaSearch.h"

#include <cstdint>
#include <limits>

#include "foundation/CheckedAt.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/StagePlay.h"

namespace {

// The nearest candidate so far and its place in list order (the registration's serial).
struct cNearest {
  const cChara* chara = nullptr;
  double distance = std::numeric_limits<double>::infinity();
  int64_t order = 0;

  void Offer(const cChara& c, double d, int64_t place) {
    if (chara && (d > distance || (d == distance && place > order))) return;
    chara = &c;
    distance = d;
    order = place;
  }
};

// The kinds of character (cRestingCentres::Kind) that `filter` can pass.
unsigned KindsPassing(const cCharaFilter& filter) {
  unsigned kinds = 0;
  for (const bool block : {false, true})
    for (int invincible = 0; invincible <= 2; ++invincible)
      if (!(block && filter.excludeBlockCharas) && !(invincible == 1 && filter.excludeInvincible1) &&
          !(invincible == 2 && filter.excludeInvincible2))
        kinds |= 1u << cRestingCentres::Kind(block, invincible);
  return kinds;
}

}  // namespace

int CheckedList(cStageObjects& objects, int faction) {
  return static_cast<int>(&CheckedAt(objects.m_CharaByFaction, faction) - objects.m_CharaByFaction.data());
}

const cChara* FindNearestOfList(cStageObjects& objects, int list, double x, double y, int mode,
                                const cCharaFilter& filter) {
  if (mode < 0 || mode > 2) return nullptr;
  // onScreen: -1 any, 1 on the screen, 0 off it.
  const auto takes = [&filter](const cChara& c, int onScreen) {
    return c.m_bAppeared && filter.Passes(c) && (onScreen < 0 || (c.m_bOnScreen != 0) == (onScreen != 0));
  };
  const auto distance = [x, y](const cChara& c) {
    return std::fabs(c.ScreenCentreX() - x) + std::fabs(c.ScreenCentreY() - y);
  };
  ++objects.m_nSearches;
  const auto search = [&](int onScreen) {
    cNearest nearest;
    const std::vector<cCharaHandle>& unresting = objects.m_Resting.Unresting(list);
    objects.m_nSearchLooks += unresting.size();
    for (const cCharaHandle& handle : unresting) {
      const cChara* c = objects.Find(handle);
      if (c && takes(*c, onScreen)) nearest.Offer(*c, distance(*c), handle.m_nSerial);
    }
    if (onScreen == 1) return nearest.chara;
    // A character woken since it was filed is among the ones above as well, measured again here
    // as it stands now; one whose kind or ID its filters fail is not met.
    const cRestingCentres& centres = objects.m_Resting.Centres(list);
    centres.Around(
        list, filter.byId != 0, filter.id, KindsPassing(filter), x, y,
        [&](const cRestingCentres::cEntry& entry) {
          ++objects.m_nSearchLooks;
          const cChara* c = objects.Find(entry.handle);
          if (c && takes(*c, onScreen)) nearest.Offer(*c, distance(*c), entry.handle.m_nSerial);
        },
        [&nearest] { return nearest.distance; });
    objects.m_nSearchLooks += centres.NodesTaken();
    return nearest.chara;
  };
  if (mode == 1) return search(-1);
  const cChara* found = search(1);
  if (found || mode == 2) return found;
  return search(0);
}

const cChara* FindFirstOfList(cStageObjects& objects, int list, const cCharaFilter& filter) {
  ++objects.m_nSearches;
  const auto passes = [&filter](const cChara& c) { return filter.Passes(c); };
  const unsigned kinds = KindsPassing(filter);
  if (filter.byId || kinds != cRestingCentres::kEveryKind)
    return objects.FirstFiled(CheckedList(objects, list), filter.byId != 0, filter.id, kinds, passes);
  // Every kind passes: the first of the list but the searching character itself or one flagged
  // dead.
  for (const cCharaHandle& handle : CheckedAt(objects.m_CharaByFaction, list)) {
    ++objects.m_nSearchLooks;
    const cChara* c = objects.Find(handle);
    if (c && passes(*c)) return c;
  }
  return nullptr;
}

const cChara* FindNearestCharaFromCentre(const cStageObject& self, int list) {
  if (!g_pStagePlay) return nullptr;
  cCharaFilter filter;
  filter.excludeInvincible2 = 1;
  return FindNearestOfList(g_pStagePlay->m_Objects, list, self.ScreenCentreX(), self.ScreenCentreY(),
                           g_Stage.m_bNoDamageOffScreen ? 2 : 0, filter);
}
