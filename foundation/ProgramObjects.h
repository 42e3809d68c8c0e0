// The program-wide objects of a program: the members of one class, declared in the order in
// which they are built (before the program's entry) and therefore destroyed in the reverse order
// (after it returns). The order is read, and an object added, in that one class.
//
// Each member is a cProgramObject (one object of the program, reached everywhere through a
// global reference to its m_Object) or a cProgramStep (an action between two objects, such as
// setting the record format before the first record). Objects that must undo something when the
// program ends are small RAII classes held as cProgramObject.
#pragma once

#include <type_traits>
#include <utility>

// Told of every object and step as it is built (`built` true) and as it goes (false). Tests set
// one to watch the order; the programs never do.
using ProgramObjectTrace = void (*)(const char* name, bool built);
void SetProgramObjectTrace(ProgramObjectTrace trace);
void TraceProgramObject(const char* name, bool built);

template <class T>
class cProgramObject {
 public:
  // Built from `args` (value-initialised without any).
  template <class... Args, std::enable_if_t<std::is_constructible_v<T, Args&&...>, int> = 0>
  explicit cProgramObject(const char* name, Args&&... args) : m_Object(std::forward<Args>(args)...), m_pName(name) {
    TraceProgramObject(m_pName, true);
  }
  // Value-initialised, then filled by `fill` (tables whose contents are the defaults).
  cProgramObject(const char* name, void (*fill)(T&)) : m_Object(), m_pName(name) {
    fill(m_Object);
    TraceProgramObject(m_pName, true);
  }
  ~cProgramObject() { TraceProgramObject(m_pName, false); }
  cProgramObject(const cProgramObject&) = delete;
  cProgramObject& operator=(const cProgramObject&) = delete;

  T m_Object;

 private:
  const char* m_pName;
};

class cProgramStep {
 public:
  template <class Action>
  cProgramStep(const char* name, Action action) : m_pName(name) {
    action();
    TraceProgramObject(m_pName, true);
  }
  ~cProgramStep() { TraceProgramObject(m_pName, false); }
  cProgramStep(const cProgramStep&) = delete;
  cProgramStep& operator=(const cProgramStep&) = delete;

 private:
  const char* m_pName;
};
