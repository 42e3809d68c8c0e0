// What a save does with a file its record's load could not read: one table of how the file stood
// at the load (read whole, held by another program and let go, held on, held at a second load
// after a whole one, a folder in its place, damaged, damaged with a save that fails, of a newer
// format, read-only, missing), what the load found and what the save then did; and the merge of
// what a program changed into a content read later.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/FileState.h"
#include "foundation/ReportLog.h"

namespace {

// Two ints and a name.
class cPair : public cRecord {
 public:
  int32_t m_nA = 1;
  int32_t m_nB = 2;
  std::string m_strName = "n";
  void RegisterFields(int) override {
    ClearFieldList();
    RegInt(&m_nA);
    RegInt(&m_nB);
    RegString(&m_strName);
  }
};

enum class At {
  Whole, HeldThenLetGo, HeldOn, HeldAtSecondLoad, Folder, Damaged, DamagedSaveFails, Newer, ReadOnly, Missing
};

TEST(FileStateTest, ASaveWritesNothingOverAFileItCouldNotReadAndKeepsADamagedOne) {
  test::TempDir dir(true);
  SetRecordVersion(kRecordVersion, 0);
  InitReportLog(dir.File("report.txt").c_str());
  const struct {
    At at;
    ReadOutcome outcome;
    int saved;
    bool replaced;  // the file holds the saved record
    bool kept;      // the old bytes beside it
  } cases[] = {
      {At::Whole, ReadOutcome::Read, 1, true, false},
      {At::HeldThenLetGo, ReadOutcome::Unreadable, 0, false, false},
      {At::HeldOn, ReadOutcome::Unreadable, 0, false, false},
      // The record keeps what the first load read, but the file may have changed since.
      {At::HeldAtSecondLoad, ReadOutcome::Unreadable, 0, false, false},
      {At::Folder, ReadOutcome::Unreadable, 0, false, false},
      {At::Damaged, ReadOutcome::Damaged, 1, true, true},
      // The damaged file stays in its place, and no copy of it: the next save keeps it once.
      {At::DamagedSaveFails, ReadOutcome::Damaged, 0, false, false},
      // A newer program's file is not this program's to read: kept as a damaged one is.
      {At::Newer, ReadOutcome::Damaged, 1, true, true},
      {At::ReadOnly, ReadOutcome::Read, 0, false, false},
      {At::Missing, ReadOutcome::Missing, 1, true, false},
  };
  const std::string path = "pair.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.at));
    cPair old;
    old.m_nA = 10;
    if (c.at == At::Folder) {
      ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    } else if (c.at != At::Missing) {
      ASSERT_EQ(1, old.Save(path));
    }
    std::vector<uint8_t> before = test::ReadFileBytes(path);
    if (c.at == At::Damaged || c.at == At::DamagedSaveFails) {
      before.pop_back();
      ASSERT_TRUE(test::WriteFileBytes(path, before));
    }
    if (c.at == At::Newer) {
      before[0] = 700 & 0xFF;  // format version 700
      before[1] = 700 >> 8;
      ASSERT_TRUE(test::WriteFileBytes(path, before));
    }
    if (c.at == At::ReadOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    cFileState state;
    cPair record;
    if (c.at == At::HeldAtSecondLoad) {
      ASSERT_EQ(1, state.Load(record, path));
    }
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (c.at == At::HeldThenLetGo || c.at == At::HeldOn || c.at == At::HeldAtSecondLoad) {
      holder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    state.Load(record, path);
    EXPECT_EQ(c.outcome, state.Outcome());
    if (c.at == At::HeldAtSecondLoad) state.KeepEarlier();
    if (c.at == At::HeldThenLetGo || c.at == At::HeldAtSecondLoad) CloseHandle(holder);
    record.m_nB = 20;
    if (c.at == At::DamagedSaveFails) {
      cScopedSaveFault fault(SaveFaultStep::Write, 0);
      EXPECT_EQ(c.saved, state.Save(record, path));
    } else {
      EXPECT_EQ(c.saved, state.Save(record, path));
    }
    if (c.at == At::HeldOn) {
      EXPECT_EQ(SaveObstacle::Held, LastSaveFailure().obstacle);
      CloseHandle(holder);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    cPair read;
    EXPECT_EQ(c.replaced, read.Load(path) == 1 && read.m_nB == 20);
    if (!c.replaced && c.at != At::Folder && c.at != At::Missing) {
      EXPECT_EQ(before, test::ReadFileBytes(path));
    }

    std::vector<std::string> kept = test::KeptBeside(path);
    EXPECT_EQ(c.kept ? 1u : 0u, kept.size());
    if (c.at == At::DamagedSaveFails) {
      EXPECT_EQ(1, state.Save(record, path));
      kept = test::KeptBeside(path);
      EXPECT_EQ(1u, kept.size()) << "kept once";
    }
    for (const std::string& copy : kept) {
      EXPECT_EQ(before, test::ReadFileBytes(copy));
      EXPECT_EQ("Damaged data file pair.dat kept as " + copy, test::ReadLines(dir.File("report.txt")).back());
      DeleteFileA(copy.c_str());
    }
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
  }
}

TEST(FileStateTest, WhatAProgramChangedGoesOverAContentReadLater) {
  cPair start, now, read;
  now.m_nB = 5;
  now.m_strName = "mine";
  read.m_nA = 7;
  read.m_nB = 8;
  read.m_strName = "file";
  TakeChangedFields(read, now, start);
  EXPECT_EQ(7, read.m_nA) << "unchanged: the file's";
  EXPECT_EQ(5, read.m_nB);
  EXPECT_EQ("mine", read.m_strName);
}

}  // namespace
