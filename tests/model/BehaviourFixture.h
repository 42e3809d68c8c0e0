// What the behaviour record tests share: record bodies built from layout tables, upgrade tables
// run over them, reading one body of a given format version, and the body a record writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/Record.h"
#include "model/Database.h"

namespace behaviour_test {

// One scalar entry of a record layout: width in bytes (8: a double), the first version holding
// it, its default, its element count. A scratch entry (files before `until`) belongs to no field.
struct FieldSpec {
  int width;
  int from = 0;
  double def = 0;
  int count = 1;
  int until = 1 << 30;
  bool scratch = false;
  bool InVersion(int version) const { return from <= version && version < until; }
};
using Layout = std::vector<FieldSpec>;

// The layouts of the behaviour records (field n of the tables is entry n - 1, scratch aside).
extern const Layout kCondLayout;
extern const Layout kKeyCondLayout;
extern const Layout kFlowLayout;
extern const Layout kCommandLayout;
extern const Layout kMoveLayout;
extern const Layout kShotLayout;
enum CondField { kKind = 1, kValue, kRandMin, kRandMax, kSubject, kIndex, kOperandType, kVarScope, kNumber,
                 kSource, kRightSubject, kRightIndex, kRightScope, kRightNumber, kCompare, kPercent, kShape };
enum FlowField { kId = 1, kGroup, kTestPlayOnly, kJudge, kOnceTrue, kTrigger, kLeniency, kHoldRepeat };

// A strings part holding one string; `words` u32 zeros (empty counts and holders).
test::Bytes OneString(const std::string& s);
test::Bytes Zeros(int words);

// Field values by field number (1-based, scratch entries not counted) and element.
using FieldValues = std::function<double(int field, int element)>;

// Distinct values: field n holds n, its element e 100 e more.
double Distinct(int field, int element);

// The record part of a body for `version`: u32 entry count, each entry held at that version,
// then the strings part.
test::Bytes ScalarBody(const Layout& layout, int version, const FieldValues& value,
                       const test::Bytes& strings = Zeros(1));
// The body of the current version with every field at its default.
test::Bytes DefaultBody(const Layout& layout);

// Checks every registered field of `record` (registered for the current version) against
// expected(field, element).
void ExpectFields(const cRecord& record, const Layout& layout, const FieldValues& expected, const std::string& context);

// One row of an upgrade table: a body of `version` holding Distinct values but for `in`; after
// the read, a field the file holds keeps its value, one it lacks has its default, but for `out`.
struct UpgradeCase {
  int version;
  std::map<int, double> in;
  std::map<int, double> out;
};

// A fresh folder with a report log, the record version of the editor and default databases.
class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads a record from a file of `version` holding `body`; the body must be consumed whole.
  template <class T>
  T ReadBody(int version, const test::Bytes& body) {
    T record;
    EXPECT_EQ(1, ReadInto(record, version, body)) << "version " << version;
    return record;
  }
  // Reads into `record`; gives what CloseDataFile gives (0 for a damaged file).
  int ReadInto(cRecord& record, int version, const test::Bytes& body, bool wholeBody = true);

  // Runs an upgrade table; `rest` gives what follows the record part of a body (vectors).
  template <class T>
  void RunUpgradeTable(const Layout& layout, const std::vector<UpgradeCase>& cases, const test::Bytes& rest = {},
                       const std::function<test::Bytes(int version)>& strings = nullptr) {
    for (const auto& c : cases) {
      auto input = [&](int field, int e) {
        auto it = c.in.find(field);
        return it != c.in.end() ? it->second : Distinct(field, e);
      };
      test::Bytes body = ScalarBody(layout, c.version, input, strings ? strings(c.version) : Zeros(1));
      body.Append(rest);
      T record = ReadBody<T>(c.version, body);
      ExpectFields(record, layout, Expected(layout, c, input), "version " + std::to_string(c.version));
    }
  }

  // The body a record writes (the current version).
  std::vector<uint8_t> BodyOf(cRecord& record);

  std::string ReportText();

  test::TempDir dir;

 private:
  static FieldValues Expected(const Layout& layout, const UpgradeCase& c, const FieldValues& input);
};

}  // namespace behaviour_test
