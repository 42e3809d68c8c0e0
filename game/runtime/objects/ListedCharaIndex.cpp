/*
 * Holds sorted files of the listed characters and keeps them in step with the lists. File and
 * Unfile touch just the groupings that Keep has switched on, so before the first Keep they do
 * nothing, and Clear goes back to that state.
 */
#include "game/runtime/objects/ListedCharaIndex.h"

#include <algorithm>
#include <utility>

void cListedCharaIndex::Clear() {
  m_Filed.clear();
  m_bKeepById = m_bKeepByKind = false;
}

void cListedCharaIndex::File(const cListed& listed) {
  const cPlaced placed{listed.place, listed.handle};
  if (m_bKeepById) m_Filed[Key(listed.list, IdKey(listed.id), listed.kind)].insert(placed);
  if (m_bKeepByKind) m_Filed[Key(listed.list, kEveryId, listed.kind)].insert(placed);
}

void cListedCharaIndex::Unfile(int list, int id, int kind, int64_t place) {
  const auto unfile = [&](int idKey) {
    const auto filed = m_Filed.find(Key(list, idKey, kind));
    if (filed == m_Filed.end()) return;
    // Entries compare by place alone, so an empty handle finds the right one; two entries of one
    // file must not share a place.
    filed->second.erase(cPlaced{place, {}});
    if (filed->second.empty()) m_Filed.erase(filed);
  };
  if (m_bKeepById) unfile(IdKey(id));
  if (m_bKeepByKind) unfile(kEveryId);
}

void cListedCharaIndex::Keep(bool byId, const std::vector<cListed>& listed) {
  // Each file is made from its entries in list order at once.
  std::vector<std::pair<int32_t, cPlaced>> entries;
  entries.reserve(listed.size());
  for (const cListed& one : listed)
    entries.emplace_back(Key(one.list, byId ? IdKey(one.id) : kEveryId, one.kind), cPlaced{one.place, one.handle});
  // Sorting by key and then place makes each file one unbroken run, which the loop below cuts out.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  for (size_t from = 0; from < entries.size();) {
    size_t to = from;
    std::vector<cPlaced> file;
    for (; to < entries.size() && entries[to].first == entries[from].first; ++to) file.push_back(entries[to].second);
    m_Filed[entries[from].first] = std::set<cPlaced>(file.begin(), file.end());
    from = to;
  }
  (byId ? m_bKeepById : m_bKeepByKind) = true;
}
