// How the play's state is walked, for one 64-bit number per frame and for named fields when two
// runs must be compared field by field (the walk of the whole play: scene/PlayStateWalk.h).
//
// Everything the play logic keeps takes part: the random generator, the input states, the stage
// scene with its objects, by the field list of each class (PlayFields.h). Integers and switches
// count by value, doubles by their bit pattern (one ulp changes the hash), references to other
// objects as the serial number of the object they name. Surfaces, clock readings, input filters
// and anything else that differs between two runs of the same play never take part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Walks the play state: each part names its fields and nests its members in scopes.
class cPlayStateVisitor {
 public:
  virtual ~cPlayStateVisitor() = default;
  // A nested part (index -1: a named member; else an element of the named container).
  virtual void Begin(const char* name, int index = -1) {}
  virtual void End() {}
  virtual void Int(const char* name, int64_t value) = 0;
  virtual void Real(const char* name, double value) = 0;
  // An object reached through a pointer: the serial number it carries (0 for none).
  void Serial(const char* name, int64_t serial) { Int(name, serial); }
  // An object reached through a handle: the serial of the object it names now (`named`, 0 for
  // none), as Serial; what the handle itself stores (its slot, the serial it was taken with and,
  // for a reference that follows a character, the count of deaths) is there for a visitor that
  // looks at what an object keeps rather than at what it reaches.
  virtual void Handle(const char* name, int64_t named, int64_t slot, int64_t serial, int64_t deaths) {
    (void)slot, (void)serial, (void)deaths;
    Serial(name, named);
  }
};

// Opens a nested part for the lifetime of the scope.
class cVisitScope {
 public:
  cVisitScope(cPlayStateVisitor& visitor, const char* name, int index = -1) : m_Visitor(visitor) {
    visitor.Begin(name, index);
  }
  ~cVisitScope() { m_Visitor.End(); }
  cVisitScope(const cVisitScope&) = delete;
  cVisitScope& operator=(const cVisitScope&) = delete;

 private:
  cPlayStateVisitor& m_Visitor;
};

// A vector of numbers: its size ("name.size"), then each element ("name[i].value").
template <class T>
void VisitValues(cPlayStateVisitor& visitor, const char* name, const std::vector<T>& values) {
  {
    cVisitScope scope(visitor, name);
    visitor.Int("size", static_cast<int64_t>(values.size()));
  }
  for (size_t i = 0; i < values.size(); ++i) {
    cVisitScope scope(visitor, name, static_cast<int>(i));
    visitor.Int("value", static_cast<int64_t>(values[i]));
  }
}

class cEffectState;
// A running character or screen effect (its record by its effect number and direction), without
// the blink's visibility, which the paused drawing flips.
void VisitEffectState(cPlayStateVisitor& visitor, const cEffectState& state);

struct cPlayStateField {
  std::string name;   // e.g. "scene.m_ScrollX.m_dPos"
  std::string value;  // integers in decimal, doubles as their bits and their value
};
using cPlayStateDump = std::vector<cPlayStateField>;

// The first field where two dumps part ("" when they are equal): a differing value, or the
// first field only one of them has.
std::string FirstDifference(const cPlayStateDump& a, const cPlayStateDump& b);
