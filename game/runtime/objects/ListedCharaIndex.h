// The characters of the faction lists filed for the search for the first character of a list
// (cStageObjects::FirstFiled): by list, character ID (or every ID together) and kind
// (cRestingCentres::Kind), each file in list order (by the place a character took in its list).
// The files by ID and kind are made at once when a search by ID first asks for them, the files
// by kind alone when a search without an ID does (Keep), and each is kept from then on as
// characters join and leave the lists and change their ID or kind (File, Unfile): a stage that
// never searches so never pays for them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/world/RestingCentres.h"

class cListedCharaIndex {
 public:
  // What a listed character is filed by: its faction list, character ID and kind, its place in
  // its list, and its handle.
  struct cListed {
    int32_t list;
    int32_t id;
    int32_t kind;
    int64_t place;
    cCharaHandle handle;
  };

  void Clear();
  // Whether the files by ID (`byId`) or by kind alone are kept.
  bool Keeps(bool byId) const { return byId ? m_bKeepById : m_bKeepByKind; }
  // The files by ID (`byId`) or by kind alone made at once from every listed character, and kept
  // from here.
  void Keep(bool byId, const std::vector<cListed>& listed);
  // A listed character joins the files kept; the one of list `list`, ID `id`, kind `kind` and
  // place `place` leaves them.
  void File(const cListed& listed);
  void Unfile(int list, int id, int kind, int64_t place);
  // The first character of list `list` in list order of a kind among `kinds` (a bit a kind) and,
  // when `byId`, of character ID `id` (a char's value), that `take(handle)` takes: it gives the
  // character, or null to pass over it. Each kind's file is looked at in list order from its first
  // until one is taken, none past the first one found; the files asked for are kept (Keeps).
  template <class Take>
  auto First(int list, bool byId, int id, unsigned kinds, Take&& take) const -> decltype(take(cCharaHandle())) {
    decltype(take(cCharaHandle())) first = nullptr;
    int64_t firstPlace = 0;
    for (int kind = 0; kind < cRestingCentres::kKinds; ++kind) {
      if (!(kinds & (1u << kind))) continue;
      const auto filed = m_Filed.find(Key(list, byId ? IdKey(id) : kEveryId, kind));
      if (filed == m_Filed.end()) continue;
      for (const cPlaced& placed : filed->second) {
        if (first && placed.place > firstPlace) break;
        if (const auto c = take(placed.handle)) {
          first = c;
          firstPlace = placed.place;
          break;
        }
      }
    }
    return first;
  }

 private:
  static constexpr int kEveryId = 0;  // then 1 + each char value of an ID
  static constexpr int kIdKeys = 1 + 256;
  static int IdKey(int id) { return 1 + static_cast<unsigned char>(static_cast<char>(id)); }
  static int32_t Key(int list, int idKey, int kind) { return (list * kIdKeys + idKey) * cRestingCentres::kKinds + kind; }
  struct cPlaced {
    int64_t place;
    cCharaHandle handle;
    bool operator<(const cPlaced& o) const { return place < o.place; }
  };

  std::map<int32_t, std::set<cPlaced>> m_Filed;
  bool m_bKeepById = false;
  bool m_bKeepByKind = false;
};
