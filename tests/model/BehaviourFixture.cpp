/*
 * Builds the bytes of versioned records from layout tables, feeds them through a record's own Read
 * and Save, and checks the resulting members against expected values. ScalarBody turns a layout
 * and a value function into a body, ReadInto puts a version in front and has the record read it,
 * and ExpectFields compares the registered fields. The fixture resets the record version and
 * g_Database around each test, since both outlive a single record.
 */
#include "BehaviourFixture.h"

#include <cstring>

#include "foundation/ReportLog.h"

namespace behaviour_test {

namespace {

void Put(test::Bytes& b, int width, double v) {
  switch (width) {
    // The step through int64_t makes negative values wrap, so -1 becomes 0xFF; casting a negative
    // double straight to an unsigned type is undefined.
    case 1: b.U8(static_cast<uint8_t>(static_cast<int64_t>(v))); break;
    case 2: b.U16(static_cast<uint16_t>(static_cast<int64_t>(v))); break;
    case 4: b.U32(static_cast<uint32_t>(static_cast<int64_t>(v))); break;
    default: b.F64(v); break;
  }
}

// Fills scratch entries only. ExpectFields skips those, so this value is never an expected one.
constexpr double kScratchValue = 0x5A5A;

// Calls f(desc, field number) for every entry; scratch entries get number 0.
template <class F>
void ForEachEntry(const Layout& layout, F&& f) {
  // Numbers start at 1 and skip scratch entries: in kCondLayout the entry after the two scratch
  // ones is field 15, not 17.
  int number = 0;
  for (const auto& desc : layout) f(desc, desc.scratch ? 0 : ++number);
}

}  // namespace

// cEdCond: before version 110 the file holds two 16-bit values in place of entries 3 to 14.
const Layout kCondLayout = {{1},       {4},       {4, 110}, {4, 110}, {1, 110}, {1, 110},
                            {1, 110},  {1, 110},  {2, 110}, {1, 110}, {1, 110}, {1, 110},
                            {1, 110},  {2, 110},  {2, 0, 0, 1, 110, true}, {2, 0, 0, 1, 110, true},
                            {1},       {1, 43},   {1}};

const Layout kKeyCondLayout = {{1}, {2}, {2}, {1}, {1}};

const Layout kFlowLayout = {{1}, {1}, {1}, {1}, {1}, {1}, {1, 0, 3}, {1}};

const Layout kCommandLayout = {{1}, {1}, {2}, {2}, {1}, {2}, {1, 0, 1}, {2}};

const Layout kMoveLayout = {{1},       {1}, {2},       {2}, {1, 158, 1}, {1, 0, 1}, {1, 0, 1}, {2},
                            {2},       {2}, {2},       {1}, {1, 0, 1},   {1},       {1},       {1, 0, 1},
                            {1},       {1, 0, 1},      {1}, {1, 162},    {1},       {2, 0, 10}, {2},
                            {2},       {2}, {1, 159},  {2}, {2},         {1},       {2},       {8, 0, 1.0},
                            {1, 162}};

// An entry with several elements still takes one number: fields 3 and 28 hold three values each.
const Layout kShotLayout = {
    {1}, {1}, {2, 0, 0, 3}, {1, 671}, {1}, {1}, {2}, {2}, {1, 158, 1}, {2},      // 1-10
    {1}, {1}, {2}, {2}, {2}, {2}, {1, 0, 1}, {1}, {2}, {1},                      // 11-20
    {1}, {1, 0, 1}, {1}, {1}, {1, 0, 1}, {1}, {1}, {2, 0, 0, 3}, {1, 211}, {2},  // 21-30
    {2}, {1, 213}, {2, 213}, {2, 213}, {2}, {1}, {2}, {1}, {1}, {2},             // 31-40
    {2}, {1}, {1}, {1, 636}, {1}, {1}, {4}, {2}, {1}, {2},                       // 41-50
    {1}, {2}, {1}, {1}, {1, 197}, {1}, {2}, {1}, {1}, {1}};                      // 51-60

test::Bytes OneString(const std::string& s) {
  test::Bytes b;
  b.U32(1).Str(s);
  return b;
}

test::Bytes Zeros(int words) {
  test::Bytes b;
  for (int i = 0; i < words; ++i) b.U32(0);
  return b;
}

// Keeps elements apart as well as fields: field 28 gives 28, 128 and 228. With at most 60 fields
// and three elements, results stay unique and fit one byte.
double Distinct(int field, int element) { return field + 100 * element; }

test::Bytes ScalarBody(const Layout& layout, int version, const FieldValues& value, const test::Bytes& strings) {
  test::Bytes b;
  uint32_t entries = 0;
  // The leading count is of entries, not elements, and includes scratch ones: kCondLayout at
  // version 100 gives 7, at version 110 it gives 17.
  for (const auto& desc : layout) entries += desc.InVersion(version) ? 1 : 0;
  b.U32(entries);
  ForEachEntry(layout, [&](const FieldSpec& desc, int number) {
    if (!desc.InVersion(version)) return;
    for (int e = 0; e < desc.count; ++e) Put(b, desc.width, desc.scratch ? kScratchValue : value(number, e));
  });
  b.Append(strings);
  return b;
}

test::Bytes DefaultBody(const Layout& layout) {
  std::vector<double> defaults;
  ForEachEntry(layout, [&](const FieldSpec& desc, int number) {
    if (number) defaults.push_back(desc.def);
  });
  // Field numbers start at 1, the vector at 0. Every element of a field gets the same default.
  return ScalarBody(layout, kRecordVersion, [&](int field, int) { return defaults[static_cast<size_t>(field - 1)]; });
}

void ExpectFields(const cRecord& record, const Layout& layout, const FieldValues& expected, const std::string& context) {
  const_cast<cRecord&>(record).RegisterFields(kRecordVersion);
  int entry = 0;
  ForEachEntry(layout, [&](const FieldSpec& desc, int number) {
    if (!number || !desc.InVersion(kRecordVersion)) return;
    // A failed ASSERT here leaves only the lambda, so the walk goes on with the next entry.
    ASSERT_LT(entry, record.FieldCount()) << context;
    const RECFIELD& field = record.FieldAt(entry++);
    ASSERT_EQ(desc.width, field.size) << context << ", field " << number;
    ASSERT_EQ(static_cast<uint32_t>(desc.count), field.count) << context << ", field " << number;
    for (int e = 0; e < desc.count; ++e) {
      test::Bytes want;
      // Encoding the expected value at the field's width applies the same truncation as the
      // written body, so the comparison is byte for byte.
      Put(want, desc.width, expected(number, e));
      const uint8_t* have = static_cast<const uint8_t*>(field.member) + desc.width * e;
      EXPECT_EQ(0, memcmp(want.Data().data(), have, static_cast<size_t>(desc.width)))
          << context << ", field " << number << " element " << e;
    }
  });
  // Catches registered fields beyond those in the layout.
  EXPECT_EQ(entry, record.FieldCount()) << context;
}

FieldValues BehaviourTest::Expected(const Layout& layout, const UpgradeCase& c, const FieldValues& input) {
  std::vector<const FieldSpec*> descs;
  ForEachEntry(layout, [&](const FieldSpec& desc, int number) {
    if (number) descs.push_back(&desc);
  });
  // An override in c.out wins for all elements; otherwise the input counts if the field existed in
  // c.version, else its default. The descs point into the layout, which must outlive the returned
  // function; c and input are copied.
  return [descs, c, input](int field, int e) {
    auto it = c.out.find(field);
    if (it != c.out.end()) return it->second;
    const FieldSpec& desc = *descs[static_cast<size_t>(field - 1)];
    return desc.InVersion(c.version) ? input(field, e) : desc.def;
  };
}

void BehaviourTest::SetUp() {
  SetRecordVersion(kRecordVersion, 0);
  InitReportLog(dir.File("report.txt").c_str());
  g_Database.SetDefault();
}

void BehaviourTest::TearDown() {
  SetRecordVersion(kRecordVersion, 0);
  g_Database.SetDefault();
}

int BehaviourTest::ReadInto(cRecord& record, int version, const test::Bytes& body, bool wholeBody) {
  test::Bytes file;
  file.U32(static_cast<uint32_t>(version)).Append(body);
  std::string path = dir.File("body.dat");
  EXPECT_TRUE(test::WriteFileBytes(path, file.Data()));
  FILE* f = OpenDataFileRead(path.c_str());
  EXPECT_NE(nullptr, f);
  if (!f) return 0;
  record.Read(f);
  // Must run before the close, while the unread bytes can still be counted.
  if (wholeBody) {
    EXPECT_EQ(0u, DataFileBytesLeft(f)) << "the body's layout for version " << version;
  }
  return CloseDataFile(f);
}

std::vector<uint8_t> BehaviourTest::BodyOf(cRecord& record) {
  std::string path = dir.File("written.dat");
  EXPECT_EQ(1, record.Save(path.c_str()));
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  // Drops the four-byte version, leaving what ScalarBody would build; a shorter file gives an
  // empty result.
  if (bytes.size() < 4) return {};
  return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
}

std::string BehaviourTest::ReportText() {
  std::string text;
  for (const auto& line : test::ReadLines(dir.File("report.txt"))) text += line + "\n";
  return text;
}

}  // namespace behaviour_test
