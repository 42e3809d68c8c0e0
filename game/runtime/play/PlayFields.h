// One list of a class's fields, from which its copy, its part of the state hash and its part of
// the field dump are made, so that the three cannot disagree.
//
// A class lists every member it declares, once, in a static template
//
//   template <class F>
//   static void Fields(F&& f) {
//     f(kPlay, "m_nHp", &cChara::m_nHp);
//     f(kNotPlay, "m_pInput", &cHero::m_pInput);  // why it is not play state
//     ...
//   }
//
// and says of each what it is:
// - kPlay: play state, carried from frame to frame: copied, hashed and dumped.
// - kPlayCopiedApart: play state the class copies itself after the listed fields (the running
//   flows, which point into the record copied with them): hashed and dumped.
// - kNotPlay: copied with the object, left out of the hash and the dump: what is no part of the
//   play (a pointer to a surface or to the input, a mark of the drawing, the owner's
//   bookkeeping) or what a replay does not reproduce (the input filters that pauses, key waits
//   and menus change); the class's comment or the comment beside it says why.
//
// CopyFields copies the kPlay and kNotPlay fields, VisitFields hashes and dumps the play fields
// (PlayStateHash.h). A member missing from its class's list fails the field-list test, which
// reads the class's declaration; a member of the list missing from the dump fails it too.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/Anime.h"
#include "foundation/Record.h"
#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/play/PlayStateHash.h"

class cEffectState;
class cMapCell;

struct cPlayFieldUse {};
struct cPlayCopiedApartUse {};
struct cNotPlayUse {};
constexpr cPlayFieldUse kPlay{};
constexpr cPlayCopiedApartUse kPlayCopiedApart{};
constexpr cNotPlayUse kNotPlay{};

template <class Use>
constexpr bool kIsPlayUse = !std::is_same<std::decay_t<Use>, cNotPlayUse>::value;
template <class Use>
constexpr bool kIsCopiedUse = !std::is_same<std::decay_t<Use>, cPlayCopiedApartUse>::value;

// The special values of the hash (PlayStateHash.cpp): a text by its hash, a record by its
// registered values (the scalars and strings of its file form; its lists and sub-records are not
// walked). A handle and a block map cell are visited by VisitHandle and VisitCell, which the
// objects declare with the play (objects/StagePlay.h), where what they name is known: a field
// list that holds one is walked where that header is included, and finds them by the value's
// type.
void VisitText(cPlayStateVisitor& visitor, const char* name, const std::string& text);
void VisitRecord(cPlayStateVisitor& visitor, const char* name, const cRecord& record);
void VisitAnime(cPlayStateVisitor& visitor, const char* name, const cAnime& anime);

namespace play_fields {

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(T::Fields(std::declval<void (*)(cPlayFieldUse, const char*, int T::*)>()))>>
    : std::true_type {};

template <class T, class = void>
struct HasVisit : std::false_type {};
template <class T>
struct HasVisit<T, std::void_t<decltype(std::declval<const T&>().Visit(std::declval<cPlayStateVisitor&>()))>>
    : std::true_type {};

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsSequence<std::list<T, A>> : std::true_type {};

template <class T>
struct IsHandle : std::false_type {};
template <class Tag>
struct IsHandle<cObjectHandle<Tag>> : std::true_type {};
template <>
struct IsHandle<cFollowHandle> : std::true_type {};

// A record several objects share (each object's own by its values, as a copy would be).
template <class T>
struct IsSharedRecord : std::false_type {};
template <class R>
struct IsSharedRecord<std::shared_ptr<const R>> : std::is_base_of<cRecord, R> {};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
void CopyValue(T& to, const T& from) {
  if constexpr (std::is_array<T>::value) {
    for (size_t i = 0; i < std::extent<T>::value; ++i) CopyValue(to[i], from[i]);
  } else {
    to = from;
  }
}

}  // namespace play_fields

template <class T>
void VisitFields(cPlayStateVisitor& visitor, const T& object);

// One value under `name`: numbers as they are; an array or a list as its elements
// ("name[i].value", or "name[i].<field>" for elements with fields of their own) after its size
// ("name.size"); a part with a Visit or a field list of its own in the scope "name." (a derived
// class's Visit adds its base's fields to its own list's).
template <class T>
void VisitField(cPlayStateVisitor& v, const char* name, const T& value) {
  using namespace play_fields;
  if constexpr (std::is_same<T, bool>::value || std::is_integral<T>::value || std::is_enum<T>::value) {
    v.Int(name, static_cast<int64_t>(value));
  } else if constexpr (std::is_floating_point<T>::value) {
    v.Real(name, static_cast<double>(value));
  } else if constexpr (std::is_same<T, cMapCell*>::value) {
    VisitCell(v, name, value);
  } else if constexpr (IsHandle<T>::value) {
    VisitHandle(v, name, value);
  } else if constexpr (std::is_same<T, std::string>::value) {
    VisitText(v, name, value);
  } else if constexpr (std::is_same<T, cAnime>::value) {
    VisitAnime(v, name, value);
  } else if constexpr (std::is_same<T, cEffectState>::value) {
    cVisitScope scope(v, name);
    VisitEffectState(v, value);
  } else if constexpr (IsPair<T>::value) {
    cVisitScope scope(v, name);
    VisitField(v, "first", value.first);
    VisitField(v, "second", value.second);
  } else if constexpr (std::is_array<T>::value || IsSequence<T>::value) {
    {
      cVisitScope scope(v, name);
      v.Int("size", static_cast<int64_t>(std::size(value)));
    }
    int index = 0;
    for (const auto& element : value) {
      cVisitScope scope(v, name, index++);
      using E = std::decay_t<decltype(element)>;
      if constexpr (HasVisit<E>::value) {
        element.Visit(v);
      } else if constexpr (HasFields<E>::value) {
        VisitFields(v, element);
      } else {
        VisitField(v, "value", element);
      }
    }
  } else if constexpr (std::is_base_of<cRecord, T>::value) {
    VisitRecord(v, name, value);
  } else if constexpr (IsSharedRecord<T>::value) {
    if (value) VisitRecord(v, name, *value);
  } else if constexpr (HasVisit<T>::value) {
    cVisitScope scope(v, name);
    value.Visit(v);
  } else if constexpr (HasFields<T>::value) {
    cVisitScope scope(v, name);
    VisitFields(v, value);
  } else {
    static_assert(sizeof(T) == 0, "a play field of a kind the hash does not know: kNotPlay, or teach VisitField");
  }
}

// The play fields of `object` (kPlay and kPlayCopiedApart), in the order of its list.
template <class T>
void VisitFields(cPlayStateVisitor& visitor, const T& object) {
  T::Fields([&](auto use, const char* name, auto member) {
    if constexpr (kIsPlayUse<decltype(use)>) VisitField(visitor, name, object.*member);
  });
}

// The listed fields of `from` into `to`, but those the class copies apart.
template <class T>
void CopyFields(T& to, const T& from) {
  T::Fields([&](auto use, const char*, auto member) {
    if constexpr (kIsCopiedUse<decltype(use)>) play_fields::CopyValue(to.*member, from.*member);
  });
}
