// The records the record-file tests save and load, and their fixture.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"

namespace record_fixture {

class cLeaf : public cRecord {
 public:
  int32_t m_nValue = 0;
  cLeaf() {
    RegisterFields(kRecordVersion);
    Clear();
    m_nValue = 5;
  }
  void RegisterFields(int version) override {
    ClearFieldList();
    RegInt(&m_nValue);
  }
};

// A record with every kind of member; m_nLate exists from version 600 on.
class cSample : public cRecord {
 public:
  int32_t m_nInt;
  int16_t m_sShort;
  uint8_t m_byByte;
  double m_dDouble;
  int32_t m_naArray[3];
  int32_t m_nLate;
  std::string m_strName;
  std::string m_strNote;
  int32_t m_nUnregistered = 77;
  std::vector<cLeaf> m_Leaves;
  std::vector<int32_t> m_Ints;
  std::shared_ptr<cLeaf> m_pLeaf;

  cSample() {
    RegisterFields(kRecordVersion);
    SetDefault();
  }
  void SetDefault() {
    Clear();
    m_nLate = 42;
    m_Leaves.clear();
    m_Ints.clear();
    m_pLeaf.reset();
  }
  void RegisterFields(int version) override {
    ClearFieldList();
    RegInt(&m_nInt);
    RegShort(&m_sShort);
    RegByte(&m_byByte);
    RegDouble(&m_dDouble);
    RegInt(m_naArray, 3);
    if (version >= 600) RegInt(&m_nLate);
    RegString(&m_strName);
    RegString(&m_strNote);
  }
  void Read(FILE* f) override {
    cRecord::Read(f);
    ReadRecords(f, m_Leaves);
    ReadVector(f, m_Ints);
    ReadOptionalRecord(f, m_pLeaf);
  }
  void Write(FILE* f) override {
    cRecord::Write(f);
    WriteRecords(f, m_Leaves);
    WriteVector(f, m_Ints);
    WriteOptionalRecord(f, m_pLeaf);
  }
};

// A record whose registered members all lie inside it (one shared table); m_nLoose is not
// registered.
class cFixed : public cRecord {
 public:
  int32_t m_nInt = 0;
  int16_t m_sShort = 0;
  double m_dDouble = 0;
  int32_t m_naArray[3] = {0, 0, 0};
  std::string m_strName;
  int32_t m_nLoose = 0;
  void RegisterFields(int) override {
    ClearFieldList();
    RegInt(&m_nInt);
    RegShort(&m_sShort);
    RegDouble(&m_dDouble);
    RegInt(m_naArray, 3);
    RegString(&m_strName);
  }

 protected:
  size_t FixedLayoutSize() const override { return sizeof(*this); }
};

// Registered out of their order in memory, around a member that is not registered.
class cGapped : public cRecord {
 public:
  int32_t m_nFirst = 1;
  int32_t m_nLoose = 2;
  int32_t m_nSecond = 3;
  int32_t m_nThird = 4;
  double m_dLast = 5;
  void RegisterFields(int) override {
    ClearFieldList();
    RegDouble(&m_dLast);
    RegInt(&m_nSecond);
    RegInt(&m_nFirst);
    RegInt(&m_nThird);
  }

 protected:
  size_t FixedLayoutSize() const override { return sizeof(*this); }
};

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 0);
    InitReportLog(dir.File("report.txt").c_str());
  }
  void TearDown() override { SetRecordVersion(kRecordVersion, 0); }

  static cSample Filled() {
    cSample s;
    s.m_nInt = -2;
    s.m_sShort = 0x1234;
    s.m_byByte = 0xAB;
    s.m_dDouble = 1.5;
    s.m_naArray[0] = 1;
    s.m_naArray[1] = 2;
    s.m_naArray[2] = 3;
    s.m_nLate = 9;
    s.m_strName = "abc";
    s.m_strNote = "表";  // Shift-JIS 95 5C: the second byte is a backslash code
    s.m_Leaves.resize(2);
    s.m_Leaves[1].m_nValue = 11;
    s.m_Ints = {7, -1};
    s.m_pLeaf = std::make_shared<cLeaf>();
    s.m_pLeaf->m_nValue = 13;
    return s;
  }

  // The expected file of Filled(), built field by field.
  static test::Bytes FilledBytes() {
    test::Bytes b;
    b.U32(677).U32(6).I32(-2).U16(0x1234).U8(0xAB).F64(1.5).I32(1).I32(2).I32(3).I32(9);
    b.U32(2).Str("abc").U32(3).U8(0x95).U8(0x5C).U8(0);
    b.U32(2).U32(1).I32(5).U32(0).U32(1).I32(11).U32(0);  // two leaves
    b.U32(2).I32(7).I32(-1);                              // raw ints
    b.U32(1).U32(1).I32(13).U32(0);                       // optional leaf
    return b;
  }

  test::TempDir dir;
};

}  // namespace record_fixture
