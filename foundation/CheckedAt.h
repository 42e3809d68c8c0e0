// Checked element access.
//
// Every vector of either program is indexed through CheckedAt. An index outside the vector is a
// fatal program error: "err V[%d] ( %d , %d )" (index, size, element size) goes to the logs, the
// main window is asked to close, and the caller gets element 0 so that it can finish its step.
// An empty vector hands back a default-constructed element that belongs to no vector.
//
// The close itself is the business of the program's close sink (foundation/MainWindow.h installs
// the one both programs use): this header stays free of the platform's headers.
#pragma once

#include <cstddef>
#include <deque>
#include <list>
#include <vector>

// How the main window is closed after a bad index: the game (and the foundation's own code in
// both programs) posts WM_CLOSE; the editor's own code destroys the window at once.
enum class BadIndexClose { Post, Destroy };

// The close used by CheckedAt; the editor's entry switches it to Destroy.
extern BadIndexClose g_BadIndexClose;

// Closes the main window as `how` says, from whatever thread found the bad index.
using BadIndexCloseSink = void (*)(BadIndexClose how);
// Installed by each program at start-up; the previous sink is returned. Without one a bad index
// is only reported.
BadIndexCloseSink SetBadIndexCloseSink(BadIndexCloseSink sink);

// Writes the report lines and hands the close to the installed sink.
void ReportBadIndex(int index, size_t size, size_t elementSize, BadIndexClose how);
// The same for a list: "err L[%d] ( %d , %d )".
void ReportBadListIndex(int index, size_t size, size_t elementSize, BadIndexClose how);
// Closes the main window as `how` says through the installed sink (the guards' last step; also a
// failed control lookup), from whichever thread calls it.
void CloseForBadIndex(BadIndexClose how);

namespace checked_detail {
// Stand-ins handed out for an empty container; a few are kept alive so that references held
// by a caller stay valid until the program has closed.
// (The holder is created on first use and left to the process: a thread_local object with a
// destructor can hang a worker thread's end under this runtime.)
template <class T>
T& Orphan() {
  thread_local std::deque<T>* orphans = nullptr;
  if (!orphans) orphans = new std::deque<T>;
  if (orphans->size() >= 8) orphans->pop_front();
  orphans->emplace_back();
  return orphans->back();
}
}  // namespace checked_detail

template <class T, class A>
T& CheckedAtWith(std::vector<T, A>& v, int index, BadIndexClose how) {
  if (index >= 0 && static_cast<size_t>(index) < v.size()) return v[static_cast<size_t>(index)];
  ReportBadIndex(index, v.size(), sizeof(T), how);
  if (v.empty()) return checked_detail::Orphan<T>();
  return v[0];
}

template <class T, class A>
T& CheckedAt(std::vector<T, A>& v, int index) {
  return CheckedAtWith(v, index, g_BadIndexClose);
}

template <class T, class A>
const T& CheckedAt(const std::vector<T, A>& v, int index) {
  return CheckedAtWith(const_cast<std::vector<T, A>&>(v), index, g_BadIndexClose);
}

// The foundation's own accesses: always a posted close.
template <class T, class A>
T& CheckedAtPost(std::vector<T, A>& v, int index) {
  return CheckedAtWith(v, index, BadIndexClose::Post);
}

// The one default element of a list type, made at the first failed list access of that type
// and handed back by every later one.
template <class T>
T& ListDefaultElement() {
  static T element{};
  return element;
}

// Lists are walked to the index. A bad index is reported ("err L[...]") and hands back the
// type's one default element.
template <class T, class A>
T& CheckedList(std::list<T, A>& l, int index) {
  if (index >= 0 && static_cast<size_t>(index) < l.size()) {
    auto it = l.begin();
    std::advance(it, index);
    return *it;
  }
  ReportBadListIndex(index, l.size(), sizeof(T), g_BadIndexClose);
  return ListDefaultElement<T>();
}
