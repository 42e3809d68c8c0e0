#include "game/runtime/objects/HitIndex.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/StageObjects.h"

void cAreaIndex::Build(cStageObjects& objects, int list, cRestingCharas::AreaKind kind) {
  // The characters that do not rest are taken again only when they may have changed.
  bool sameList = m_nList == list && m_nKind == kind && m_nRestingVersion == objects.m_Resting.Version() &&
                  m_nListsVersion == objects.CharaListsVersion();
  if (!sameList) {
    const std::vector<cCharaHandle>& now = objects.m_Resting.Unresting(list);
    sameList = m_nList == list && m_nKind == kind && now == m_Charas;
    if (!sameList) m_Charas = now;
    m_nList = list;
    m_nKind = kind;
    m_nRestingVersion = objects.m_Resting.Version();
    m_nListsVersion = objects.CharaListsVersion();
  }
  const size_t n = m_Charas.size();
  // The same characters as at the last build, their areas taken then: only the areas that have
  // changed since are read (the characters lie apart in memory). The widest area seen since the
  // characters were last taken stays the bound of a search: wider than the widest now, a search
  // only looks at more entries.
  const uint64_t stamp = objects.TakeAreaStamp();
  // A character that left the stage meanwhile resolves to nothing.
  const auto take = [&](size_t i) {
    const cChara* c = objects.Find(m_Charas[i]);
    m_Rects[i] = c ? (kind == cRestingCharas::kBodyArea ? c->m_HitBody : c->m_ShotArea.rc) : cHitRect{1, 1, 0, 0};
    if (c) m_dMaxWidth = std::max(m_dMaxWidth, m_Rects[i].right - m_Rects[i].left);
  };
  // The characters lie apart in memory: the areas to be read are asked for well ahead.
  const auto askAhead = [&](size_t i) {
    if (i + kLookAhead < n)
      if (const cChara* ahead = objects.Find(m_Charas[i + kLookAhead]))
        __builtin_prefetch(kind == cRestingCharas::kBodyArea ? &ahead->m_HitBody : &ahead->m_ShotArea.rc);
  };
  if (sameList && m_Rects.size() == n) {
    for (size_t i = 0; i < n; ++i) {
      if (i + kLookAhead < n && objects.AreasMovedSince(m_Charas[i + kLookAhead], m_nStamp)) askAhead(i);
      if (objects.AreasMovedSince(m_Charas[i], m_nStamp)) take(i);
    }
  } else {
    m_Rects.resize(n);
    m_dMaxWidth = 0;
    for (size_t i = 0; i < n; ++i) {
      askAhead(i);
      take(i);
    }
  }
  m_nStamp = stamp;
  if (sameList && m_ByLeft.size() == n) {
    for (Entry& e : m_ByLeft) e.left = m_Rects[static_cast<size_t>(e.index)].left;
    SortAgain();
  } else {
    m_ByLeft.clear();
    for (size_t i = 0; i < n; ++i) m_ByLeft.push_back(Entry{m_Rects[i].left, static_cast<int>(i)});
    std::sort(m_ByLeft.begin(), m_ByLeft.end(), Before);
  }
}

void cAreaIndex::Touching(const cStageObjects& objects, const cHitRect& box, std::vector<cCharaHandle>& out) {
  out.clear();
  m_vnFound.clear();
  auto it = std::lower_bound(m_ByLeft.begin(), m_ByLeft.end(), box.left - m_dMaxWidth,
                             [](const Entry& e, double left) { return e.left < left; });
  for (; it != m_ByLeft.end() && it->left <= box.right; ++it)
    if (m_Rects[static_cast<size_t>(it->index)].Overlaps(box)) m_vnFound.push_back(it->index);
  std::sort(m_vnFound.begin(), m_vnFound.end());
  for (int index : m_vnFound) out.push_back(m_Charas[static_cast<size_t>(index)]);
  if (objects.m_Resting.Charas().FiledIn(m_nList) == 0) return;
  m_Resting.clear();
  objects.m_Resting.Charas().Touching(m_nList, m_nKind, box, m_nStamp, m_Resting);
  if (m_Resting.empty()) return;
  // Both in list order, merged: the order of the serials.
  const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::sort(m_Resting.begin(), m_Resting.end(), bySerial);
  const size_t unresting = out.size();
  out.insert(out.end(), m_Resting.begin(), m_Resting.end());
  std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(unresting), out.end(), bySerial);
}

void cAreaIndex::SortAgain() {
  for (size_t i = 1; i < m_ByLeft.size(); ++i) {
    const Entry e = m_ByLeft[i];
    size_t j = i;
    for (; j > 0 && Before(e, m_ByLeft[j - 1]); --j) m_ByLeft[j] = m_ByLeft[j - 1];
    m_ByLeft[j] = e;
  }
}
