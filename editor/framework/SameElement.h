// Whether two elements of a record list hold the same, their inner lists included: the record's
// own comparison where it has one; else its registered values, and for the records that keep
// lists of records of their own (an animation's frames, a set's animations, an effect's frames, a
// sword type's positions, an event's pages) those lists element by element.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/Record.h"
#include "model/AnimeRecords.h"
#include "model/EffectRecords.h"
#include "model/SwordRecords.h"
#include "model/WorldMap.h"

namespace same_element_detail {
template <class T, class = void>
struct HasEqual : std::false_type {};
template <class T>
struct HasEqual<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>> : std::true_type {};
}  // namespace same_element_detail

template <class T>
bool SameElement(const T& a, const T& b);

template <class T>
bool SameElements(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameElement(a[i], b[i])) return false;
  return true;
}

inline bool SameElement(const cEdAnime& a, const cEdAnime& b) {
  return IsEqualRecord(a, b) != 0 && SameElements(a.m_vFrames, b.m_vFrames);
}
inline bool SameElement(const cEdAnimeSet& a, const cEdAnimeSet& b) {
  return IsEqualRecord(a, b) != 0 && SameElements(a.m_vAnimes, b.m_vAnimes);
}
inline bool SameElement(const cEdEffect& a, const cEdEffect& b) {
  return IsEqualRecord(a, b) != 0 && SameElements(a.m_vFrames, b.m_vFrames);
}
inline bool SameElement(const cEdSwordType& a, const cEdSwordType& b) {
  return IsEqualRecord(a, b) != 0 && SameElements(a.m_vPositions, b.m_vPositions);
}
inline bool SameElement(const cEdWorldEvent& a, const cEdWorldEvent& b) {
  return IsEqualRecord(a, b) != 0 && SameElements(a.m_vPages, b.m_vPages);
}

template <class T>
bool SameElement(const T& a, const T& b) {
  if constexpr (same_element_detail::HasEqual<T>::value) {
    return a == b;
  } else {
    static_assert(std::is_base_of_v<cRecord, T>, "a list element is a record or has its own comparison");
    return IsEqualRecord(a, b) != 0;
  }
}
