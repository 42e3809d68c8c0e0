/*
 * Keeps two pieces of per-thread state: the tally of values brought into range, shared by nested
 * cRangeTally objects, and the number of live cScopedValuesAsRead objects.
 */
#include "model/FieldRange.h"

#include "foundation/ReportLog.h"
#include "foundation/Text.h"

namespace {

struct Tally {
  int depth = 0;
  int count = 0;
  std::string first;
};

thread_local Tally t_Tally;
thread_local int t_nValuesAsRead = 0;

}  // namespace

void NoteBroughtIntoRange(const char* field, int64_t value, int64_t low, int64_t high) {
  // With no tally alive the caller still corrects the value, but it goes uncounted.
  if (t_Tally.depth == 0) return;
  if (t_Tally.count++ == 0)
    FormatString(t_Tally.first, "%s %lld (%lld..%lld)", field, static_cast<long long>(value),
                 static_cast<long long>(low), static_cast<long long>(high));
}

cRangeTally::cRangeTally() : m_bOuter(t_Tally.depth == 0) {
  // Only the outermost tally starts from zero; an inner one continues the running count.
  if (m_bOuter) {
    t_Tally.count = 0;
    t_Tally.first.clear();
  }
  ++t_Tally.depth;
}

cRangeTally::~cRangeTally() { --t_Tally.depth; }

int cRangeTally::Count() const { return t_Tally.count; }

std::string cRangeTally::First() const { return t_Tally.first; }

void cRangeTally::Report(const char* what) const {
  if (t_Tally.count == 0) return;
  ReportLog("%s: %d values out of range brought into range (first: %s)", what, t_Tally.count, t_Tally.first.c_str());
}

bool KeepsValuesAsRead() { return t_nValuesAsRead > 0; }

cScopedValuesAsRead::cScopedValuesAsRead() { ++t_nValuesAsRead; }

cScopedValuesAsRead::~cScopedValuesAsRead() { --t_nValuesAsRead; }
