// Watches a program's objects being built and destroyed (foundation/ProgramObjects.h): the names
// in the order of each, and the record format in force as each was built.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ProgramObjects.h"
#include "foundation/Record.h"

namespace test {

class ProgramObjectsOrder {
 public:
  struct Event {
    std::string name;
    bool built;
    int version;  // g_nCurrentVersion when it happened
    int stripCR;  // g_bStripCR when it happened
  };

  // Watches from here on (the record format is cleared first, so a step that should set it
  // cannot pass unnoticed); stops and puts `restoreStripCR` with the current version back at
  // the end.
  explicit ProgramObjectsOrder(int restoreStripCR) : m_nRestoreStripCR(restoreStripCR) {
    Events().clear();
    SetRecordVersion(0, -1);
    SetProgramObjectTrace(&Record);
  }
  ~ProgramObjectsOrder() {
    SetProgramObjectTrace(nullptr);
    SetRecordVersion(kRecordVersion, m_nRestoreStripCR);
  }
  ProgramObjectsOrder(const ProgramObjectsOrder&) = delete;
  ProgramObjectsOrder& operator=(const ProgramObjectsOrder&) = delete;

  // The events of one kind, in the order they happened.
  std::vector<Event> Of(bool built) const {
    std::vector<Event> result;
    for (const Event& e : Events())
      if (e.built == built) result.push_back(e);
    return result;
  }
  std::vector<std::string> Names(bool built) const {
    std::vector<std::string> names;
    for (const Event& e : Of(built)) names.push_back(e.name);
    return names;
  }

  // Every object was built in `order`, each with the program's record format already set.
  void ExpectBuilt(const std::vector<std::string>& order, int stripCR) const {
    EXPECT_EQ(order, Names(true));
    for (const Event& e : Of(true)) {
      EXPECT_EQ(kRecordVersion, e.version) << e.name;
      EXPECT_EQ(stripCR, e.stripCR) << e.name;
    }
  }
  // Every object went, in the reverse of `order`.
  void ExpectDestroyed(std::vector<std::string> order) const {
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(order, Names(false));
  }

 private:
  static std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
  }
  static void Record(const char* name, bool built) {
    Events().push_back(Event{name, built, g_nCurrentVersion, g_bStripCR});
  }

  int m_nRestoreStripCR;
};

}  // namespace test
