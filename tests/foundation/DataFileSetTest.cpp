// Sets of record files saved as one: the set's record, its lock, and what a start does with a
// save that a kill or a failure cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "TestSupport.h"
#include "foundation/DataFileSet.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "foundation/SetLock.h"
#include "foundation/SetStart.h"
#include "foundation/Thread.h"

namespace {

using namespace record_fixture;

// The files of a set: the new contents of three targets (one of them new), and what the folder
// holds before.
class DataFileSetTest : public RecordTest {
 protected:
  static constexpr int kFiles = 3;
  void SetUp() override {
    RecordTest::SetUp();
    for (int i = 0; i < kFiles; ++i) targets[i] = dir.File("set" + std::to_string(i) + ".dat");
    WriteOldFiles();
  }
  void WriteOldFiles() {
    ASSERT_TRUE(test::WriteFileBytes(targets[0], {1, 1}));
    ASSERT_TRUE(test::WriteFileBytes(targets[1], {2, 2, 2}));
    DeleteFileA(targets[2].c_str());  // the third is new
  }
  // Saves the set: record i gets m_nInt = first + i. The set's Commit result.
  // What the commit gave up on, for the user to take away, goes to `stuck`; the targets it could
  // not replace to `unreplaceable`.
  // The targets that had no content and could not be removed again go to `unremoved`.
  int SaveSet(std::vector<std::string>* failed = nullptr, std::vector<std::string>* kept = nullptr, int first = 100,
              std::vector<std::string>* stuck = nullptr, std::vector<std::string>* unreplaceable = nullptr,
              std::vector<cSaveFailure>* unremoved = nullptr) {
    cDataFileSet set(record.c_str());
    for (int i = 0; i < kFiles; ++i) {
      cSample s = Filled();
      s.m_nInt = first + i;
      cDataFile file(set.Open(targets[i].c_str()));
      if (file) s.Write(file.Get());
    }
    const int result = set.Commit(failed, kept);
    if (stuck) *stuck = set.Stuck();
    if (unreplaceable) *unreplaceable = set.Unreplaceable();
    if (unremoved) *unremoved = set.Unremoved();
    return result;
  }
  // Files of the folder: their names (the report log aside).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(dir.File("*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::string(data.cFileName) != "report.txt")
        names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
  }
  // What a program's start does: the set's record first (its outcome returned), then, when the
  // start settled the set's save, the stale temporaries of the folder (their count to `swept`).
  InterruptedSet Start(int* swept = nullptr, size_t* kept = nullptr) {
    const char* const names[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
    const cSetStart start(record.c_str(), names, kFiles);
    const char* const folders[] = {dir.Path().c_str(), nullptr};
    const int removed = start.Unsettled() ? 0 : RemoveStaleTemporaries(folders);
    if (swept) *swept = removed;
    if (kept) *kept = start.Kept().size();
    return start.Result();
  }
  // The folder emptied, the old files written again, and a save of the set killed just after it
  // replaced the first target (or, `beforeIt`, just before).
  void KillASaveAfterTheFirstReplace(bool beforeIt = false) {
    for (const std::string& name : Names()) DeleteFileA(dir.File(name).c_str());
    WriteOldFiles();
    cScopedSaveFault fault(beforeIt ? SaveFaultStep::Kill : SaveFaultStep::KillAfter, 0);
    EXPECT_EQ(0, SaveSet());
  }
  // The temporary beside target `file` whose record reads `value`, cut short by a byte.
  void CutShortTheTemporaryReading(int file, int value) {
    const std::string temp = TemporaryReading(file, value);
    ASSERT_FALSE(temp.empty());
    std::vector<uint8_t> cut = test::ReadFileBytes(temp);
    cut.pop_back();
    ASSERT_TRUE(test::WriteFileBytes(temp, cut));
  }
  // Whether every target reads its new content (the third file included), or every target holds
  // its old bytes (and the third none): the contents, whatever the folder's names.
  bool ReadsTheNewSet(int first = 100) const {
    for (int i = 0; i < kFiles; ++i) {
      cSample r;
      if (r.Load(targets[i].c_str()) != 1 || r.m_nInt != first + i) return false;
    }
    return true;
  }
  // The temporary beside target `file` whose record reads `value`, or empty.
  std::string TemporaryReading(int file, int value) const {
    for (const std::string& name : Names()) {
      cSample r;
      if (name.find("set" + std::to_string(file) + ".dat.~tvx") == 0 && r.Load(dir.File(name).c_str()) == 1 &&
          r.m_nInt == value)
        return dir.File(name);
    }
    return std::string();
  }
  // The temporary beside target `file` that holds `bytes`, or empty.
  std::string TemporaryHolding(int file, const std::vector<uint8_t>& bytes) const {
    for (const std::string& name : Names())
      if (name.find("set" + std::to_string(file) + ".dat.~tvx") == 0 && test::ReadFileBytes(dir.File(name)) == bytes)
        return dir.File(name);
    return std::string();
  }
  // Every file of the folder with its bytes, by name (the report log aside).
  std::map<std::string, std::vector<uint8_t>> Files() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : Names()) files[name] = test::ReadFileBytes(dir.File(name));
    return files;
  }
  bool HoldsTheOldSet() const {
    return test::ReadFileBytes(targets[0]) == std::vector<uint8_t>{1, 1} &&
           test::ReadFileBytes(targets[1]) == std::vector<uint8_t>{2, 2, 2} &&
           GetFileAttributesA(targets[2].c_str()) == INVALID_FILE_ATTRIBUTES;
  }
  // How many report-log lines hold `text`.
  int LogLinesWith(const std::string& text) const {
    int found = 0;
    for (const std::string& line : test::ReadLines(dir.File("report.txt")))
      found += line.find(text) != std::string::npos;
    return found;
  }
  std::string targets[kFiles];
  std::string record = dir.File("set.~set");
};

TEST_F(DataFileSetTest, AWholeSetReplacesEveryTarget) {
  ASSERT_EQ(1, SaveSet());
  for (int i = 0; i < kFiles; ++i) {
    cSample r;
    ASSERT_EQ(1, r.Load(targets[i].c_str())) << i;
    EXPECT_EQ(100 + i, r.m_nInt);
  }
  EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names()) << "nothing else is left";
}

// A set failing at any of its files, at any step (the replace of a later file included), leaves
// every target as it was: the old bytes, and no file where there was none.
TEST_F(DataFileSetTest, ASetFailingAtAnyFileAndStepLeavesEveryOldFile) {
  const std::vector<uint8_t> old0 = test::ReadFileBytes(targets[0]), old1 = test::ReadFileBytes(targets[1]);
  for (SaveFaultStep step : {SaveFaultStep::Create, SaveFaultStep::Write, SaveFaultStep::Flush, SaveFaultStep::Replace}) {
    for (int failing = 0; failing < kFiles; ++failing) {
      SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step) << ", file " << failing);
      std::vector<std::string> failed;
      {
        cScopedSaveFault fault(step, failing);
        EXPECT_EQ(0, SaveSet(&failed));
      }
      EXPECT_EQ(std::vector<std::string>{targets[failing]}, failed);
      EXPECT_EQ(old0, test::ReadFileBytes(targets[0]));
      EXPECT_EQ(old1, test::ReadFileBytes(targets[1]));
      EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat"}), Names()) << "no new file, no temporary";
    }
  }
}

// What a set's save leaves beside its targets: nothing after a whole save or after a failed one
// whose targets all got their old content back; a save killed while it replaced the targets
// leaves its record, the copies of the old contents and the temporaries not moved in, which a
// program's start uses to finish the save and then removes. No case leaves a "<target>.~old"
// copy.
TEST_F(DataFileSetTest, ASaveLeavesNoCopyOfAnOldContentThatAStartDoesNotRemove) {
  struct Case {
    const char* name;
    bool faulty;
    SaveFaultStep step;
    int file;                        // the file the fault hits
    int result;                      // the commit's
    InterruptedSet end;              // what a start then finds
    std::vector<std::string> names;  // what the folder then holds
  };
  const std::vector<std::string> all = {"set0.dat", "set1.dat", "set2.dat"}, old = {"set0.dat", "set1.dat"};
  const Case cases[] = {
      {"whole", false, SaveFaultStep::Create, 0, 1, InterruptedSet::None, all},
      {"rolled back after two replaces", true, SaveFaultStep::Replace, 2, 0, InterruptedSet::None, old},
      {"killed before the third replace", true, SaveFaultStep::Kill, 2, 0, InterruptedSet::Finished, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOldFiles();
    {
      std::unique_ptr<cScopedSaveFault> fault;
      if (c.faulty) fault = std::make_unique<cScopedSaveFault>(c.step, c.file);
      EXPECT_EQ(c.result, SaveSet());
    }
    for (const std::string& name : Names()) EXPECT_EQ(std::string::npos, name.find(".~old")) << name;
    int swept = -1;
    EXPECT_EQ(c.end, Start(&swept)) << "a program's start";
    EXPECT_EQ(0, swept) << "the set's own files are gone before the stale temporaries are looked for";
    EXPECT_EQ(c.names, Names());
  }
}

// A save killed before its first replace or after any of its replaces (the folder then holds a
// mix of old and new targets): the next start finishes the replaces, and every target reads its
// new content, with nothing left beside them.
TEST_F(DataFileSetTest, ASaveKilledAtAnyOfItsReplacesIsFinishedByTheNextStart) {
  const struct {
    SaveFaultStep step;
    int file;
  } kills[] = {{SaveFaultStep::Kill, 0},
               {SaveFaultStep::KillAfter, 0},
               {SaveFaultStep::KillAfter, 1},
               {SaveFaultStep::KillAfter, 2}};
  for (const auto& kill : kills) {
    SCOPED_TRACE(::testing::Message() << (kill.step == SaveFaultStep::Kill ? "before" : "after") << " replace "
                                      << kill.file);
    WriteOldFiles();
    {
      cScopedSaveFault fault(kill.step, kill.file);
      EXPECT_EQ(0, SaveSet());
    }
    EXPECT_EQ(InterruptedSet::Finished, Start());
    EXPECT_TRUE(ReadsTheNewSet());
    EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names());
  }
  EXPECT_EQ(4, LogLinesWith("was finished; every file of the set holds its new content"));
}

// A failed save killed while it gives the targets replaced before its failure their old contents
// back (the first one back, the rest still new; or all back, its record not yet gone): its record
// stays until that is done, so the next start undoes the whole save, and every target holds what
// it held before, with nothing left beside them.
TEST_F(DataFileSetTest, ASaveKilledWhileItsFailureIsRolledBackIsUndoneByTheNextStart) {
  const struct {
    const char* name;
    int failing;        // the file whose replace fails
    bool firstMissing;  // the first target did not exist before the save (its roll-back removes it)
    int stillNew;       // the targets that hold their new content when the kill comes
  } cases[] = {
      {"failing at the third, killed with the first back", 2, false, 1},
      {"failing at the third, killed with the first, new before, removed", 2, true, 1},
      {"failing at the second, killed with the only one replaced back", 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : Names()) DeleteFileA(dir.File(name).c_str());
    WriteOldFiles();
    if (c.firstMissing) {
      ASSERT_TRUE(DeleteFileA(targets[0].c_str()));
    }
    const auto before = Files();
    {
      cScopedSaveFault fault(SaveFaultStep::KillInPutBack, c.failing);
      EXPECT_EQ(0, SaveSet());
    }
    int newNow = 0;
    for (int i = 0; i < kFiles; ++i) {
      cSample r;
      newNow += r.Load(targets[i].c_str()) == 1 && r.m_nInt == 100 + i;
    }
    ASSERT_EQ(c.stillNew, newNow) << "the kill came inside the roll-back";
    EXPECT_EQ(InterruptedSet::Undone, Start());
    EXPECT_TRUE(before == Files()) << "every target as it was before the save, nothing beside them";
  }
  EXPECT_EQ(3, LogLinesWith("was undone; every file of the set holds its old content"));
}

// A save killed after its first replace (the first target holds its new content, the second's new
// content is only in its whole temporary, the third is new), or before it (the first as the
// second, so that a start that went ahead would replace it before it met the second held): while
// every new content is there, a
// start never undoes it. With a target it needs held open by another program, whatever the
// sharing (delete sharing too: the system refuses a rename over a file open elsewhere all the same),
// read-only, or a folder in its place, or with the whole temporary of the second held open (a
// virus scanner reading it), it either finishes the save (a target that already holds its new
// content, held with a sharing that lets it be read) or leaves every file as it is, keeps the
// record and says that a file is in use, naming that file and what keeps it; once the file is let
// go, the next start finishes the save.
TEST_F(DataFileSetTest, WhileEveryNewContentIsThereAStartFinishesOrKeepsNeverUndoes) {
  enum class Hold { None, Read, ReadWrite, ReadWriteDelete, Delete, ReadOnly, Folder };
  const SaveObstacle held = SaveObstacle::Held;
  const struct {
    const char* name;
    int file;   // 0: already replaced; 1: not yet replaced; 2: new, not yet made; 3: the temporary of 1
    Hold hold;
    InterruptedSet result;
    SaveObstacle obstacle;  // what the start names of that file when it keeps the save
    bool before = false;    // the save killed before its first replace
  } cases[] = {
      {"already replaced, held with no sharing", 0, Hold::None, InterruptedSet::Unresolved, held},
      {"already replaced, held with read sharing", 0, Hold::Read, InterruptedSet::Finished, held},
      {"already replaced, held with read and write sharing", 0, Hold::ReadWrite, InterruptedSet::Finished, held},
      {"already replaced, held with read, write and delete sharing", 0, Hold::ReadWriteDelete,
       InterruptedSet::Finished, held},
      {"already replaced, held with delete sharing only", 0, Hold::Delete, InterruptedSet::Unresolved, held},
      {"not yet replaced, held with no sharing", 1, Hold::None, InterruptedSet::Unresolved, held},
      {"not yet replaced, held with read sharing", 1, Hold::Read, InterruptedSet::Unresolved, held},
      {"not yet replaced, held with read and write sharing", 1, Hold::ReadWrite, InterruptedSet::Unresolved, held},
      {"not yet replaced, held with read, write and delete sharing", 1, Hold::ReadWriteDelete,
       InterruptedSet::Unresolved, held},
      {"not yet replaced, held with delete sharing only", 1, Hold::Delete, InterruptedSet::Unresolved, held},
      {"before any replace, the second held with read, write and delete sharing", 1, Hold::ReadWriteDelete,
       InterruptedSet::Unresolved, held, true},
      {"before any replace, the second held with delete sharing only", 1, Hold::Delete, InterruptedSet::Unresolved,
       held, true},
      {"not yet replaced, read-only", 1, Hold::ReadOnly, InterruptedSet::Unresolved, SaveObstacle::ReadOnly},
      {"not yet made, a folder in its place", 2, Hold::Folder, InterruptedSet::Unresolved, SaveObstacle::Folder},
      {"the temporary of one not yet replaced, held with no sharing", 3, Hold::None, InterruptedSet::Unresolved,
       held},
      {"the temporary of one not yet replaced, held with read sharing", 3, Hold::Read, InterruptedSet::Unresolved,
       held},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KillASaveAfterTheFirstReplace(c.before);
    const auto before = Files();
    const std::string target = c.file < kFiles ? targets[c.file] : TemporaryReading(1, 101);
    ASSERT_FALSE(target.empty());
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.hold) {
      case Hold::None:
      case Hold::Read:
      case Hold::ReadWrite:
      case Hold::ReadWriteDelete:
      case Hold::Delete: {
        const DWORD share = c.hold == Hold::None        ? 0
                            : c.hold == Hold::Read      ? FILE_SHARE_READ
                            : c.hold == Hold::ReadWrite ? FILE_SHARE_READ | FILE_SHARE_WRITE
                            : c.hold == Hold::Delete    ? FILE_SHARE_DELETE
                                                        : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        held = CreateFileA(target.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        break;
      }
      case Hold::ReadOnly:
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        break;
      case Hold::Folder:
        ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
        break;
    }
    {
      const char* const names[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
      const cSetStart start(record.c_str(), names, kFiles);
      EXPECT_EQ(c.result, start.Result());
      if (c.result == InterruptedSet::Unresolved) {
        EXPECT_TRUE(start.FileInUse());
        EXPECT_FALSE(start.StoppedPartway());
        EXPECT_EQ(c.before ? 6u : 5u, start.Kept().size()) << "the record and the temporaries and copies";
        ASSERT_EQ(1u, start.Blocking().size());
        EXPECT_EQ(target, start.Blocking()[0].path);
        EXPECT_EQ(c.obstacle, start.Blocking()[0].obstacle);
      }
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(target.c_str());
    if (c.result == InterruptedSet::Unresolved) {
      EXPECT_TRUE(before == Files()) << "every file as it was";
      EXPECT_EQ(InterruptedSet::Finished, Start()) << "once the file is let go";
    }
    EXPECT_TRUE(ReadsTheNewSet());
    EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names());
  }
  EXPECT_EQ(0, LogLinesWith("was undone"));
}

// An empty file where a record or a target stood is what a removal cut short between its two steps
// leaves (an empty file renamed over the name, then removed); no save writes one, so a start and
// a save take it as nothing there: at the record's name a start removes it and finds no save to
// settle, and a save writes its record over it; at a target a killed save had made, whose undoing
// a start had begun, the next start finishes the undoing and removes it; at a new target before a
// save, no old content of it is kept, and a start that undoes that save leaves nothing there.
TEST_F(DataFileSetTest, AnEmptyFileWhereARecordOrATargetStoodIsNothingThere) {
  const struct {
    const char* name;
    std::function<void()> make;
    bool save;              // a save comes next; else a start
    InterruptedSet result;  // the start's
  } cases[] = {
      {"at the record's name, before a start", [&] { ASSERT_TRUE(test::WriteFileBytes(record, {})); }, false,
       InterruptedSet::None},
      {"at the record's name, before a save", [&] { ASSERT_TRUE(test::WriteFileBytes(record, {})); }, true,
       InterruptedSet::None},
      {"at a target a killed save made, its undoing cut short",
       [&] {
         {
           cScopedSaveFault fault(SaveFaultStep::KillAfter, 2);
           EXPECT_EQ(0, SaveSet());
         }
         // The start that undid it: the first two targets given their copies, the third removed
         // as far as its first step.
         for (int i : {0, 1}) {
           const std::string copy = TemporaryHolding(i, i == 0 ? std::vector<uint8_t>{1, 1} : std::vector<uint8_t>{2, 2, 2});
           ASSERT_FALSE(copy.empty());
           ASSERT_TRUE(MoveFileExA(copy.c_str(), targets[i].c_str(), MOVEFILE_REPLACE_EXISTING));
         }
         ASSERT_TRUE(test::WriteFileBytes(targets[2], {}));
       },
       false, InterruptedSet::Undone},
      {"at a new target before a save that a start then undoes",
       [&] {
         ASSERT_TRUE(test::WriteFileBytes(targets[2], {}));
         {
           cScopedSaveFault fault(SaveFaultStep::KillAfter, 1);
           EXPECT_EQ(0, SaveSet());
         }
         CutShortTheTemporaryReading(2, 102);
       },
       false, InterruptedSet::Undone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : Names()) DeleteFileA(dir.File(name).c_str());
    WriteOldFiles();
    c.make();
    if (c.save) {
      EXPECT_EQ(1, SaveSet());
      EXPECT_TRUE(ReadsTheNewSet());
      EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names());
    } else {
      EXPECT_EQ(c.result, Start());
      EXPECT_TRUE(HoldsTheOldSet());
      EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat"}), Names()) << "nothing left beside them";
    }
  }
  EXPECT_EQ(1, LogLinesWith("an empty file that a cut-short removal left"));
}

// An empty file at the record's name while temporaries of a save stand beside the targets may be
// what a crash left of the record of a save killed after some of its replaces (its bytes never
// written out): no record to follow, but not nothing there either. A start refuses it and keeps
// everything (the mixed set, the empty record, every temporary; no sweep) and says so in the log;
// a save that then fails carries it and puts it back; one that goes through ends it, and nothing is
// left beside the targets.
TEST_F(DataFileSetTest, AnEmptyRecordBesideTheTemporariesOfASaveKeepsEverything) {
  KillASaveAfterTheFirstReplace();
  ASSERT_TRUE(test::WriteFileBytes(record, {}));
  const auto before = Files();
  int swept = -1;
  size_t kept = 0;
  EXPECT_EQ(InterruptedSet::Refused, Start(&swept, &kept));
  EXPECT_EQ(0, swept);
  EXPECT_EQ(5u, kept) << "the record and the four temporaries";
  EXPECT_TRUE(before == Files()) << "every file as it was";
  EXPECT_EQ(1, LogLinesWith("it is empty while temporaries of a save stand beside the set's files"));
  {
    cScopedSaveFault fault(SaveFaultStep::Replace, 1);
    EXPECT_EQ(0, SaveSet(nullptr, nullptr, 200));
  }
  EXPECT_TRUE(before == Files()) << "the failed save put the empty record back and changed nothing";
  EXPECT_EQ(InterruptedSet::Refused, Start());
  EXPECT_EQ(1, SaveSet(nullptr, nullptr, 300));
  EXPECT_TRUE(ReadsTheNewSet(300));
  EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names());
}

// While another program holds the set's lock (its save of the set under way: its record, copies
// and temporaries in place, a target open) for as long as a start or a save waits for it
// (shortened here): the start touches and reads nothing and counts nothing as kept; the save
// writes nothing, says only that another program is using the set (no target as one it could not
// replace), and never removes the other program's record or any file beside the targets.
TEST_F(DataFileSetTest, ALockHeldByAnotherProgramLeavesItsSaveAlone) {
  KillASaveAfterTheFirstReplace();
  const std::string lock = dir.File("set.~lck");
  HANDLE held = CreateFileA(lock.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  HANDLE open = CreateFileA(targets[1].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, open);
  const cScopedSetLockWait wait(50);
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "a save" : "a start");
    const auto before = Files();
    const DWORD begun = GetTickCount();
    if (save) {
      std::vector<std::string> failed;
      cDataFileSet set(record.c_str());
      for (int i = 0; i < kFiles; ++i) {
        cDataFile file(set.Open(targets[i].c_str()));
        ASSERT_TRUE(file);
        WriteU32(file.Get(), 7);
      }
      EXPECT_EQ(0, set.Commit(&failed));
      EXPECT_TRUE(set.OtherSaving());
      EXPECT_TRUE(failed.empty());
      EXPECT_TRUE(set.Unreplaceable().empty());
      EXPECT_TRUE(set.Stuck().empty());
    } else {
      const char* const names[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
      const cSetStart start(record.c_str(), names, kFiles);
      EXPECT_EQ(InterruptedSet::Busy, start.Result());
      EXPECT_TRUE(start.Kept().empty());
      EXPECT_TRUE(start.Stuck().empty());
    }
    EXPECT_LT(GetTickCount() - begun, 5000u) << "the wait a test sets";
    EXPECT_TRUE(before == Files()) << "the other program's record and files as they were";
  }
  CloseHandle(open);
  CloseHandle(held);
  EXPECT_EQ(InterruptedSet::Finished, Start()) << "its save, once the lock is let go";
  EXPECT_TRUE(ReadsTheNewSet());
}

// A start that refuses a killed save's record (a hash byte flipped, the record read-only) removes
// nothing and keeps the record and every temporary; the next save of the set replaces the record
// and clears them, and leaves the whole new set.
TEST_F(DataFileSetTest, WhatAStartThatCouldNotSettleKeptGoesWithTheNextSave) {
  {
    cScopedSaveFault fault(SaveFaultStep::KillAfter, 0);
    EXPECT_EQ(0, SaveSet());
  }
  std::vector<uint8_t> bytes = test::ReadFileBytes(record);
  bytes[bytes.size() - 3] ^= 0x10;
  ASSERT_TRUE(test::WriteFileBytes(record, bytes));
  ASSERT_TRUE(SetFileAttributesA(record.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::vector<std::string> left = Names();
  ASSERT_EQ(7u, left.size()) << "two targets (the third is new), the record, two temporaries, two copies";
  for (int start = 0; start < 2; ++start) {
    int swept = -1;
    size_t kept = 0;
    EXPECT_EQ(InterruptedSet::Refused, Start(&swept, &kept));
    EXPECT_EQ(0, swept);
    EXPECT_EQ(5u, kept) << "the record and the four temporaries";
    EXPECT_EQ(left, Names());
  }
  EXPECT_EQ(1, SaveSet());
  EXPECT_TRUE(ReadsTheNewSet());
  EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names());
}

// After a start that could not settle a killed save (its first target, replaced, and its second,
// not yet, held open by another program), a later save of the set never removes what that start
// kept before its own replaces are all done. A later save that fails (the targets still held)
// leaves the record and every file beside the targets as they were, and the next start, nothing
// held, finishes the kept save. A later save killed after its first replace, one of its
// temporaries then not whole, is undone by the next start, which puts the kept record back and
// finishes the kept save. A later save killed after its last replace is finished by the next
// start, which ends the kept save with it. Each case leaves nothing beside the targets.
TEST_F(DataFileSetTest, ASaveAfterAnUnsettledStartKeepsWhatTheStartKeptUntilItsReplacesAreDone) {
  const struct {
    const char* name;
    bool heldWhileSaving;
    SaveFaultStep step;  // the later save's fault (Create: none)
    int file;
    int result;          // the later save's
    bool cutTemporary;   // its temporary of the third target then cut short
    int first;           // what the set then reads: the kept save's contents (100) or the later one's
  } cases[] = {
      {"a later save while the targets are held", true, SaveFaultStep::Create, 0, 0, false, 100},
      {"a later save killed after its first replace, undone", false, SaveFaultStep::KillAfter, 0, 0, true, 100},
      {"a later save killed after its last replace, finished", false, SaveFaultStep::KillAfter, 2, 0, false, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KillASaveAfterTheFirstReplace();
    std::vector<HANDLE> held;
    for (int i : {0, 1})
      held.push_back(CreateFileA(targets[i].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    for (HANDLE h : held) ASSERT_NE(INVALID_HANDLE_VALUE, h);
    {
      const char* const names[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
      const cSetStart start(record.c_str(), names, kFiles);
      EXPECT_EQ(InterruptedSet::Unresolved, start.Result());
      EXPECT_TRUE(start.FileInUse()) << "settled by a start once the files are let go";
    }
    auto release = [&held] {
      for (HANDLE h : held) CloseHandle(h);
      held.clear();
    };
    if (!c.heldWhileSaving) release();
    auto kept = Files();
    kept.erase("set.~set");
    {
      std::unique_ptr<cScopedSaveFault> fault;
      if (c.step != SaveFaultStep::Create) fault = std::make_unique<cScopedSaveFault>(c.step, c.file);
      EXPECT_EQ(c.result, SaveSet(nullptr, nullptr, 200));
    }
    release();
    if (c.heldWhileSaving) {
      auto now = Files();
      EXPECT_EQ(1u, now.erase("set.~set")) << "the kept record is back in its place";
      EXPECT_TRUE(kept == now) << "every file beside the targets as the start kept it";
    }
    if (c.cutTemporary) CutShortTheTemporaryReading(2, 202);
    EXPECT_EQ(InterruptedSet::Finished, Start());
    EXPECT_TRUE(ReadsTheNewSet(c.first));
    EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat", "set2.dat"}), Names());
  }
  EXPECT_EQ(1, LogLinesWith("the record an earlier start kept is back in its place"));
}

// The set's lock is its folder's, however the path is spelled: a save with the folder's path in
// capitals, or by its short 8.3 name, waits for a start that holds the lock under the plain
// spelling, and commits only once the start has let it go.
TEST(SetLock, TwoSpellingsOfTheFolderShareOneLock) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  const std::string folder = dir.File("The Folder Of The Set");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  char shortName[MAX_PATH] = {};
  ASSERT_NE(0u, GetShortPathNameA(folder.c_str(), shortName, sizeof shortName));
  std::string capitals = folder;
  for (char& c : capitals) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const std::string spellings[] = {capitals, shortName};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    ASSERT_NE(folder, spelling);
    struct Holder {
      std::string folder;
      HANDLE holding;
      std::atomic<bool> released{false};
    } holder{folder, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
          Holder& h = *static_cast<Holder*>(p);
          const std::string target = h.folder + "\\a.dat";
          const char* const names[] = {target.c_str()};
          {
            cSetStart start((h.folder + "\\set.~set").c_str(), names, 1);
            SetEvent(h.holding);
            Sleep(700);
            h.released = true;
          }
          return 0;
        },
        &holder, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holder.holding, 10000));
    cDataFileSet set((spelling + "\\set.~set").c_str());
    {
      cDataFile file(set.Open((spelling + "\\a.dat").c_str()));
      ASSERT_TRUE(file);
      WriteU32(file.Get(), 7);
    }
    EXPECT_EQ(1, set.Commit());
    EXPECT_TRUE(holder.released) << "the save went ahead while the start held the lock";
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(holder.holding);
  }
}

// A file its save wrote that a link of the host stands in for (Wine shows one as a plain file),
// leading out of the set's folder to a file that holds the very content the record names: the
// killed save's temporary (the start would finish the save), its copy of an old content (the
// start would undo it), and the record itself. The start refuses the record and moves nothing:
// the file the link leads to keeps its place and its bytes, and so does every target. Without
// the check of each file's identity the start would move that file into the set.
TEST_F(DataFileSetTest, AHostLinkInPlaceOfAFileItsSaveWroteIsNeverFollowed) {
  const std::string user = dir.File("user_data"), outside = user + "\\Option.dat";
  ASSERT_TRUE(CreateDirectoryA(user.c_str(), nullptr));
  ASSERT_TRUE(test::WriteFileBytes(outside, {0}));
  if (!test::MakeHostLink(dir.File("probe"), outside)) GTEST_SKIP() << "no file links can be made here";
  ASSERT_TRUE(test::RemoveHostLink(dir.File("probe")));
  // Each row replaces one file of a killed save with a link to `outside`, which then holds that
  // file's bytes.
  const struct {
    const char* name;
    std::function<std::string()> file;  // the file the link stands in for
    bool cutTemporary;                  // a temporary cut short first, so that the start would undo
  } cases[] = {
      {"a temporary", [&] { return TemporaryReading(1, 101); }, false},
      {"a copy of an old content", [&] { return TemporaryHolding(0, {1, 1}); }, true},
      {"the record", [&] { return record; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KillASaveAfterTheFirstReplace();
    if (c.cutTemporary) CutShortTheTemporaryReading(2, 102);
    const std::string replaced = c.file();
    ASSERT_FALSE(replaced.empty());
    const std::vector<uint8_t> bytes = test::ReadFileBytes(replaced);
    ASSERT_TRUE(test::WriteFileBytes(outside, bytes));
    ASSERT_TRUE(DeleteFileA(replaced.c_str()));
    ASSERT_TRUE(test::MakeHostLink(replaced, outside));
    ASSERT_EQ(bytes, test::ReadFileBytes(replaced)) << "read through the link";
    const auto before = Files();

    int swept = -1;
    EXPECT_EQ(InterruptedSet::Refused, Start(&swept));
    EXPECT_EQ(0, swept);
    EXPECT_EQ(bytes, test::ReadFileBytes(outside)) << "the file the link leads to stays where it is";
    EXPECT_TRUE(before == Files()) << "every file of the set's folder as it was";
    EXPECT_EQ(1, LogLinesWith("not the one its save wrote") + LogLinesWith("not the file its save wrote"));
    ASSERT_TRUE(test::RemoveHostLink(replaced));
    InitReportLog(dir.File("report.txt").c_str());
  }
}

// A name that a save or a start replaces or removes goes as a name when a host link stands there
// (Wine shows one as a plain file, and its DeleteFile and SetFileAttributes reach the file the link
// leads to): the file outside keeps its place, bytes and read-only attribute. The record of a
// killed save moved out of the folder (it keeps its identity) with a link in its place, made
// read-only: a save carries it and writes its own record over the link; a start follows it,
// finishes the save and removes the link. A new target of a killed save as a link to a file that
// holds its new content: the start undoes the save and removes the link.
TEST_F(DataFileSetTest, AHostLinkAtANameASaveOrAStartReplacesGoesAsAName) {
  const std::string elsewhere = dir.File("elsewhere"), outside = elsewhere + "\\kept.~set";
  ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
  ASSERT_TRUE(test::WriteFileBytes(outside, {0}));
  if (!test::MakeHostLink(dir.File("probe"), outside)) GTEST_SKIP() << "no file links can be made here";
  ASSERT_TRUE(test::RemoveHostLink(dir.File("probe")));
  ASSERT_TRUE(DeleteFileA(outside.c_str()));
  const struct {
    const char* name;
    bool recordLink;  // the record moved outside (read-only) and linked; else the new target
    bool save;        // a save comes next; else a start
  } cases[] = {
      {"the record: a save", true, true},
      {"the record: a start", true, false},
      {"a new target: a start that undoes", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KillASaveAfterTheFirstReplace();
    const std::string linked = c.recordLink ? record : targets[2];
    if (c.recordLink) {
      ASSERT_TRUE(MoveFileA(record.c_str(), outside.c_str()));
      ASSERT_TRUE(SetFileAttributesA(outside.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      const std::string temp = TemporaryReading(2, 102);
      ASSERT_FALSE(temp.empty());
      ASSERT_TRUE(MoveFileA(temp.c_str(), outside.c_str()));
      CutShortTheTemporaryReading(1, 101);
    }
    const std::vector<uint8_t> bytes = test::ReadFileBytes(outside);
    ASSERT_TRUE(test::MakeHostLink(linked, outside));
    if (c.save) {
      EXPECT_EQ(1, SaveSet(nullptr, nullptr, 200));
      EXPECT_TRUE(ReadsTheNewSet(200));
    } else {
      EXPECT_EQ(c.recordLink ? InterruptedSet::Finished : InterruptedSet::Undone, Start());
      EXPECT_TRUE(c.recordLink ? ReadsTheNewSet() : HoldsTheOldSet());
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(linked.c_str())) << "the link went";
    EXPECT_EQ(bytes, test::ReadFileBytes(outside)) << "the file it led to stays";
    EXPECT_EQ(c.recordLink, (GetFileAttributesA(outside.c_str()) & FILE_ATTRIBUTE_READONLY) != 0)
        << "its read-only attribute as it was";
    SetFileAttributesA(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(DeleteFileA(outside.c_str()));
    InitReportLog(dir.File("report.txt").c_str());
  }
}

// What stands in the place of the set's record and can be no record that a save carries is
// neither read whole, carried nor changed: a host link to a file outside the folder (Wine shows
// one as a plain file), a host link to a read-only file outside that starts as a record of the
// layout does (but holds another file's identity), a plain file of other bytes. A start refuses
// it and names it for the user to take away; a save fails at once, writes nothing, names it the
// same way, and leaves it and the file it leads to as they were (bytes and read-only attribute).
TEST_F(DataFileSetTest, WhatCanBeNoRecordInTheRecordsPlaceIsNeitherCarriedNorChanged) {
  const std::string outside = dir.File("outside.txt");
  ASSERT_TRUE(test::WriteFileBytes(outside, {0}));
  const bool links = test::MakeHostLink(dir.File("probe"), outside);
  if (links) {
    ASSERT_TRUE(test::RemoveHostLink(dir.File("probe")));
  }
  std::vector<uint8_t> tagged = {'T', 'S', 'E', '2'};
  tagged.resize(64, 0);
  const struct {
    const char* name;
    bool link;  // a link to `outside`, which holds the bytes; else a plain file of them
    std::vector<uint8_t> bytes;
    bool readOnly;  // the file that holds the bytes
  } cases[] = {
      {"a host link to a file outside", true, {'u', 's', 'e', 'r'}, false},
      {"a host link to a read-only file outside that starts as a record", true, tagged, true},
      {"a plain file of other bytes", false, {'n', 'o', 't', 'e'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.link && !links) continue;  // no file links can be made here
    const std::string holder = c.link ? outside : record;
    SetFileAttributesA(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(test::WriteFileBytes(holder, c.bytes));
    if (c.link) {
      ASSERT_TRUE(test::MakeHostLink(record, outside));
    }
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesA(holder.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    const std::vector<std::string> before = Names();
    {
      const char* const names[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
      const cSetStart start(record.c_str(), names, kFiles);
      EXPECT_EQ(InterruptedSet::Refused, start.Result());
      EXPECT_EQ(std::vector<std::string>{record}, start.Stuck());
    }
    std::vector<std::string> failed, stuck;
    EXPECT_EQ(0, SaveSet(&failed, nullptr, 100, &stuck));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(std::vector<std::string>{record}, stuck);
    EXPECT_TRUE(HoldsTheOldSet());
    EXPECT_EQ(before, Names()) << "nothing written beside the targets";
    EXPECT_EQ(c.bytes, test::ReadFileBytes(holder)) << "the file that holds the bytes keeps them";
    EXPECT_EQ(c.bytes, test::ReadFileBytes(record)) << "what stands in the record's place stays";
    EXPECT_EQ(c.readOnly, (GetFileAttributesA(holder.c_str()) & FILE_ATTRIBUTE_READONLY) != 0)
        << "its read-only attribute as it was";
    if (c.link) {
      ASSERT_TRUE(test::RemoveHostLink(record));
    } else {
      ASSERT_TRUE(DeleteFileA(record.c_str()));
    }
  }
}

// Whatever stands at the name of the set's lock file, a start and a save neither change what it
// leads to nor wait for it in vain: a host link to a file outside the folder (Wine shows one as a
// plain file: the file keeps its place and bytes), a host link leading nowhere, a lock file a
// killed program left, a read-only one. Each is used as the lock, or removed as a name, and gone
// once the lock is let go. A folder of that name can be neither held nor removed: the start goes
// on without the lock, the save fails at once, and both name it for the user to take away.
TEST(SetLock, WhatStandsAtTheLocksNameIsNeitherChangedNorWaitedForInVain) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  const std::string folder = dir.File("set"), record = folder + "\\set.~set", lock = folder + "\\set.~lck",
                    target = folder + "\\a.dat", outside = dir.File("keep.txt"), gone = dir.File("gone.txt");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::vector<uint8_t> kept = {'k', 'e', 'e', 'p'};
  ASSERT_TRUE(test::WriteFileBytes(outside, kept));
  const bool links = test::MakeHostLink(dir.File("probe"), outside);
  if (links) {
    ASSERT_TRUE(test::RemoveHostLink(dir.File("probe")));
  }
  const struct {
    const char* name;
    bool link;  // a row that needs a host link
    std::function<void()> make;
    bool blocked;  // nothing can take the lock
    bool goes;     // nothing stands at the lock's name after the save
  } cases[] = {
      {"a host link to a file outside", true, [&] { ASSERT_TRUE(test::MakeHostLink(lock, outside)); }, false, true},
      {"a host link leading nowhere", true,
       [&] {
         ASSERT_TRUE(test::WriteFileBytes(gone, {}));
         ASSERT_TRUE(test::MakeHostLink(lock, gone));
         ASSERT_TRUE(DeleteFileA(gone.c_str()));
       },
       false, true},
      {"a lock file a killed program left", false, [&] { ASSERT_TRUE(test::WriteFileBytes(lock, {})); }, false, true},
      {"a read-only lock file", false,
       [&] {
         ASSERT_TRUE(test::WriteFileBytes(lock, {}));
         ASSERT_TRUE(SetFileAttributesA(lock.c_str(), FILE_ATTRIBUTE_READONLY));
       },
       false, false},
      {"a folder", false, [&] { ASSERT_TRUE(CreateDirectoryA(lock.c_str(), nullptr)); }, true, false},
  };
  const std::vector<std::string> none, blocked = {lock};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.link && !links) continue;  // no file links can be made here
    ASSERT_TRUE(test::WriteFileBytes(outside, kept));
    ASSERT_TRUE(test::WriteFileBytes(target, {1}));
    c.make();
    const DWORD begun = GetTickCount();
    {
      const char* const names[] = {target.c_str()};
      const cSetStart start(record.c_str(), names, 1);
      EXPECT_EQ(InterruptedSet::None, start.Result());
      EXPECT_EQ(c.blocked ? blocked : none, start.Stuck());
    }
    cDataFileSet set(record.c_str());
    {
      cDataFile file(set.Open(target.c_str()));
      ASSERT_TRUE(file);
      WriteU32(file.Get(), 7);
    }
    EXPECT_EQ(c.blocked ? 0 : 1, set.Commit());
    EXPECT_EQ(c.blocked ? blocked : none, set.Stuck());
    EXPECT_FALSE(set.OtherSaving());
    EXPECT_LT(GetTickCount() - begun, 5000u) << "nothing was waited for in vain";
    EXPECT_EQ(kept, test::ReadFileBytes(outside)) << "the file a link leads to keeps its bytes";
    EXPECT_EQ(c.blocked, test::ReadFileBytes(target) == std::vector<uint8_t>{1}) << "saved unless blocked";
    if (c.goes) {
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(lock.c_str()));
    }
    if (!RemoveDirectoryA(lock.c_str())) test::RemoveHostLink(lock);  // whatever is left, as a name
  }
}

// A thread that holds the set's lock takes it again at once under another spelling of its folder
// (a save within a start, the folder's path in capitals) instead of waiting for itself; and a
// start let go on another thread than the one that made it lets the lock go all the same: a save
// after it goes ahead at once.
TEST(SetLock, ItsHolderTakesItAgainUnderAnySpellingAndItGoesOnAnyThread) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  const std::string folder = dir.File("The Folder Of The Set");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  std::string capitals = folder;
  for (char& c : capitals) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const std::string target = folder + "\\a.dat", record = folder + "\\set.~set";
  auto save = [](const std::string& spelling) {
    cDataFileSet set((spelling + "\\set.~set").c_str());
    {
      cDataFile file(set.Open((spelling + "\\a.dat").c_str()));
      if (!file) return -1;
      WriteU32(file.Get(), 7);
    }
    return set.Commit();
  };
  {
    const char* const names[] = {target.c_str()};
    const cSetStart start(record.c_str(), names, 1);
    const DWORD begun = GetTickCount();
    EXPECT_EQ(1, save(capitals)) << "a save within the start, the folder in capitals";
    EXPECT_LT(GetTickCount() - begun, 5000u) << "it did not wait for its own thread";
  }
  struct Maker {
    std::string record, target;
    std::unique_ptr<cSetStart> start;
  } maker{record, target, nullptr};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        Maker& m = *static_cast<Maker*>(p);
        const char* const names[] = {m.target.c_str()};
        m.start = std::make_unique<cSetStart>(m.record.c_str(), names, 1);
        return 0;
      },
      &maker, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 20000));
  CloseHandle(thread);
  ASSERT_TRUE(maker.start);
  maker.start.reset();  // let go on this thread
  const DWORD begun = GetTickCount();
  EXPECT_EQ(1, save(folder));
  EXPECT_LT(GetTickCount() - begun, 5000u) << "the lock went with the start";
}

// A start takes the set's lock before it looks for the record: a save that holds the lock and has
// not yet written its record (it is copying the old contents aside) is waited for, and the start
// then finds the record and finishes the save, instead of finding none and reading a mix.
TEST_F(DataFileSetTest, AStartWaitsForASaveThatHoldsTheLockBeforeItLooksForTheRecord) {
  struct Saver {
    decltype(this) test;
    HANDLE holding;
  } saver = {this, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        Saver& s = *static_cast<Saver*>(p);
        const char* const names[] = {s.test->targets[0].c_str(), s.test->targets[1].c_str(),
                                     s.test->targets[2].c_str()};
        cSetStart lock(s.test->record.c_str(), names, kFiles);  // the set's lock, as a save takes it
        SetEvent(s.holding);
        Sleep(300);
        cScopedSaveFault fault(SaveFaultStep::KillAfter, 0);
        s.test->SaveSet();
        return 0;
      },
      &saver, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(saver.holding, 10000));
  EXPECT_EQ(InterruptedSet::Finished, Start());
  EXPECT_TRUE(ReadsTheNewSet());
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(saver.holding);
}

// A save during another program's start, which holds the set's lock while it reads the set's
// files (open, shared as fopen shares a file it reads): the save waits for the lock and then
// replaces every target, instead of failing on a file that the start lets go with the lock.
TEST_F(DataFileSetTest, ASaveWaitsForAStartThatIsReadingTheSet) {
  struct Reader {
    decltype(this) test;
    HANDLE reading;
  } reader = {this, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        Reader& r = *static_cast<Reader*>(p);
        const char* const names[] = {r.test->targets[0].c_str(), r.test->targets[1].c_str(),
                                     r.test->targets[2].c_str()};
        const cSetStart start(r.test->record.c_str(), names, kFiles);
        FILE* f = fopen(r.test->targets[0].c_str(), "rb");
        SetEvent(r.reading);
        Sleep(300);
        if (f) fclose(f);
        return 0;
      },
      &reader, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(reader.reading, 10000));
  std::vector<std::string> failed;
  EXPECT_EQ(1, SaveSet(&failed)) << (failed.empty() ? "" : failed.front());
  EXPECT_TRUE(ReadsTheNewSet());
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(reader.reading);
}

// A killed save whose temporaries are not all whole (one cut short or gone): the next start undoes
// it, and every target holds its old content again (the new third file gone), with nothing left
// beside them.
TEST_F(DataFileSetTest, AKilledSaveWithATemporaryNotWholeIsUndoneByTheNextStart) {
  const struct {
    SaveFaultStep step;
    int file;      // the kill's
    int damaged;   // the file whose temporary is not whole
    bool removed;  // gone rather than cut short
  } cases[] = {{SaveFaultStep::Kill, 0, 0, false},
               {SaveFaultStep::KillAfter, 0, 1, false},
               {SaveFaultStep::KillAfter, 1, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kill at " << c.file << ", temporary of " << c.damaged);
    WriteOldFiles();
    {
      cScopedSaveFault fault(c.step, c.file);
      EXPECT_EQ(0, SaveSet());
    }
    // The temporary beside the damaged file's target that holds its new content.
    std::string temp;
    for (const std::string& name : Names()) {
      cSample r;
      if (name.find("set" + std::to_string(c.damaged) + ".dat.~tvx") == 0 && r.Load(dir.File(name).c_str()) == 1 &&
          r.m_nInt == 100 + c.damaged)
        temp = dir.File(name);
    }
    ASSERT_FALSE(temp.empty());
    if (c.removed) {
      ASSERT_TRUE(DeleteFileA(temp.c_str()));
    } else {
      std::vector<uint8_t> cut = test::ReadFileBytes(temp);
      cut.pop_back();
      ASSERT_TRUE(test::WriteFileBytes(temp, cut));
    }
    EXPECT_EQ(InterruptedSet::Undone, Start());
    EXPECT_TRUE(HoldsTheOldSet());
    EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat"}), Names());
  }
  EXPECT_EQ(3, LogLinesWith("was undone; every file of the set holds its old content"));
}

// A record of a set that is damaged, of the earlier layout, larger than its layout allows, not a
// regular file, or that names anything but the set's own files (a file outside the folder, a
// device, a path through a folder or a link inside it, a temporary not beside its target), or a
// temporary that is not the file its save wrote (another put in its place), is refused at the
// start: no file it names is touched, and the record stays. The first row, whole and naming the
// set's file, is followed and its record goes.
TEST(SetRecord, ADamagedRecordOrOneNamingFilesNotTheSetsOwnIsNeverFollowed) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  const std::string folder = dir.File("set") + "\\", record = folder + "set.~set";
  ASSERT_TRUE(CreateDirectoryA(dir.File("set").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder + "sub").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(dir.File("user").c_str(), nullptr));
  const std::string inside = folder + "x.dat", outside = dir.File("outside.dat"), deeper = folder + "sub\\x.dat";
  // A link inside the folder to a folder outside it, where Wine makes one (else a plain folder).
  const std::string link = folder + "ud", linked = link + "\\Option.dat", user = dir.File("user\\Option.dat");
  const bool linkMade = CreateSymbolicLinkA(link.c_str(), dir.File("user").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
                        CreateDirectoryA(link.c_str(), nullptr);
  ASSERT_TRUE(linkMade);
  const std::vector<uint8_t> old = {1, 1}, fresh = {7, 7, 7};
  const std::string temp = "~tvx12345678";
  // The record, made when it is written (it holds the identities of its file and the temporary).
  auto whole = [&](const std::string& target) {
    return test::OneFileSetRecord(record, target, target + "." + temp, fresh).Data();
  };
  // The record of `inside` with the byte `fromEnd` bytes before its end, or at its start, changed.
  auto changed = [&](size_t fromEnd, uint8_t by) {
    std::vector<uint8_t> bytes = whole(inside);
    bytes[fromEnd == 0 ? 0 : bytes.size() - fromEnd] ^= by;
    return bytes;
  };
  auto resized = [&](long by, size_t to) {
    std::vector<uint8_t> bytes = whole(inside);
    bytes.resize(to ? to : bytes.size() + by);
    return bytes;
  };
  const struct {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    std::function<void()> then;  // after the record is written
  } cases[] = {
      {"whole, naming the set's file", [&] { return whole(inside); }, nullptr},
      {"a file outside the folder", [&] { return whole(outside); }, nullptr},
      {"a way out through ..", [&] { return whole(folder + "..\\outside.dat"); }, nullptr},
      {"a deeper way out", [&] { return whole(folder + "sub\\..\\..\\outside.dat"); }, nullptr},
      {"a way out through dots and spaces", [&] { return whole(folder + ". .\\..\\outside.dat"); }, nullptr},
      {"forward slashes", [&] { return whole(folder + "../outside.dat"); }, nullptr},
      {"a file in a sub-folder", [&] { return whole(deeper); }, nullptr},
      {"a file through a link inside the folder", [&] { return whole(linked); }, nullptr},
      {"a device", [&] { return whole(folder + "LPT1"); }, nullptr},
      {"a device with an extension", [&] { return whole(folder + "nul.dat"); }, nullptr},
      {"another file of the folder", [&] { return whole(folder + "y.dat"); }, nullptr},
      {"a temporary beside another file",
       [&] { return test::OneFileSetRecord(record, inside, outside + "." + temp, fresh).Data(); }, nullptr},
      {"a temporary not of the save pattern",
       [&] { return test::OneFileSetRecord(record, inside, inside + ".bak", fresh).Data(); }, nullptr},
      {"a temporary put in place of the one its save wrote", [&] { return whole(inside); },
       [&] {
         // Made before the first goes, so that it cannot be given the same file index.
         ASSERT_TRUE(test::WriteFileBytes(inside + ".other", fresh));
         ASSERT_TRUE(MoveFileExA((inside + ".other").c_str(), (inside + "." + temp).c_str(), MOVEFILE_REPLACE_EXISTING));
       }},
      {"no file", [&] { return test::OneFileSetRecord(record, inside, inside + "." + temp, fresh, 0).Data(); }, nullptr},
      {"of the earlier layout", [&] { return test::EarlierLayoutSetRecord(inside, inside + "." + temp, fresh).Data(); },
       nullptr},
      {"cut short", [&] { return resized(-1, 0); }, nullptr},
      {"a byte after the end", [&] { return resized(1, 0); }, nullptr},
      {"larger than the layout allows", [&] { return resized(0, kMostSetRecordBytes + 1); }, nullptr},
      {"a changed size of the new content", [&] { return changed(8 + 4 + 32, 1); }, nullptr},
      {"another tag", [&] { return changed(0, 0x20); }, nullptr},
  };
  // The set's own file, and the files the rows name in its place.
  const char* const targets[] = {inside.c_str()};
  const std::vector<std::string> named = {inside, outside, deeper, user, folder + "y.dat"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& target : named) {
      ASSERT_TRUE(test::WriteFileBytes(target, old)) << target;
      ASSERT_TRUE(test::WriteFileBytes(target + "." + temp, fresh)) << target;
    }
    ASSERT_TRUE(test::WriteFileBytes(folder + "x.dat.bak", fresh));
    const std::vector<uint8_t> bytes = c.bytes();
    ASSERT_TRUE(test::WriteFileBytes(record, bytes));
    if (c.then) c.then();
    const bool followed = &c == &cases[0];
    EXPECT_EQ(followed ? InterruptedSet::Finished : InterruptedSet::Refused,
              FinishInterruptedSet(record.c_str(), targets, 1));
    EXPECT_EQ(followed ? fresh : old, test::ReadFileBytes(inside));
    for (const std::string& target : named) {
      if (target != inside) {
        EXPECT_EQ(old, test::ReadFileBytes(target)) << target;
      }
      if (target != inside || !followed) {
        EXPECT_EQ(fresh, test::ReadFileBytes(target + "." + temp)) << target;
      }
    }
    EXPECT_EQ(fresh, test::ReadFileBytes(folder + "x.dat.bak"));
    if (followed)
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(record.c_str()));
    else
      EXPECT_EQ(bytes, test::ReadFileBytes(record)) << "a refused record stays";
  }
  int refused = 0;
  for (const std::string& line : test::ReadLines(dir.File("report.txt")))
    refused += line.find("Refused " + record) != std::string::npos;
  EXPECT_EQ(static_cast<int>(std::size(cases)) - 1, refused);
  RemoveDirectoryA(link.c_str());
}

// A record that is not a regular file (a folder of its name) is refused at every start and named
// as what no start removes; a read-only record of a save that the start settles goes.
TEST(SetRecord, ARecordThatIsAFolderIsRefusedAndAReadOnlyOneOfASettledSaveGoes) {
  test::TempDir dir;
  InitReportLog(dir.File("report.txt").c_str());
  const std::string folder = dir.File(""), record = folder + "set.~set", target = folder + "x.dat";
  const char* const targets[] = {target.c_str()};
  ASSERT_TRUE(test::WriteFileBytes(target, {1}));
  ASSERT_TRUE(CreateDirectoryA(record.c_str(), nullptr));
  for (int start = 0; start < 2; ++start) {
    cSetStart set(record.c_str(), targets, 1);
    EXPECT_EQ(InterruptedSet::Refused, set.Result());
    EXPECT_TRUE(set.Unsettled());
    EXPECT_EQ(std::vector<std::string>{record}, set.Kept());
    EXPECT_EQ(std::vector<std::string>{record}, set.Stuck());
  }
  ASSERT_TRUE(RemoveDirectoryA(record.c_str()));
  const std::vector<uint8_t> fresh = {7, 7};
  ASSERT_TRUE(test::WriteFileBytes(target + ".~tvx12345678", fresh));
  ASSERT_TRUE(
      test::WriteFileBytes(record, test::OneFileSetRecord(record, target, target + ".~tvx12345678", fresh).Data()));
  ASSERT_TRUE(SetFileAttributesA(record.c_str(), FILE_ATTRIBUTE_READONLY));
  cSetStart set(record.c_str(), targets, 1);
  EXPECT_EQ(InterruptedSet::Finished, set.Result());
  EXPECT_TRUE(set.Stuck().empty());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(record.c_str()));
  EXPECT_EQ(fresh, test::ReadFileBytes(target));
}

// Targets that cannot be replaced (held open by another program, here with read sharing;
// read-only; a folder of that name) fail the set before any target is replaced, and every one of
// them is named.
TEST_F(DataFileSetTest, ATargetThatCannotBeReplacedFailsTheSetBeforeAnyReplace) {
  const std::vector<uint8_t> old0 = test::ReadFileBytes(targets[0]), old1 = test::ReadFileBytes(targets[1]);
  ASSERT_TRUE(SetFileAttributesA(targets[1].c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryA(targets[2].c_str(), nullptr));
  HANDLE held = CreateFileA(targets[0].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  std::vector<std::string> failed, unreplaceable;
  EXPECT_EQ(0, SaveSet(&failed, nullptr, 100, nullptr, &unreplaceable));
  CloseHandle(held);
  EXPECT_EQ((std::vector<std::string>{targets[0], targets[1], targets[2]}), failed);
  EXPECT_EQ(failed, unreplaceable);
  EXPECT_EQ(old0, test::ReadFileBytes(targets[0]));
  EXPECT_EQ(old1, test::ReadFileBytes(targets[1]));
  SetFileAttributesA(targets[1].c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(targets[2].c_str());
  EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat"}), Names());
}

// A set whose replace fails and whose roll-back cannot put back the old content of a target
// replaced before: that target holds the new content, its old content stays in "<target>.~old"
// and eight hex digits, which the report log and the caller name, and neither a program's start
// nor the next save removes that copy.
TEST_F(DataFileSetTest, AnOldContentThatCannotBePutBackIsKeptWhereNoStartRemovesIt) {
  const std::vector<uint8_t> old0 = test::ReadFileBytes(targets[0]), old1 = test::ReadFileBytes(targets[1]);
  std::vector<std::string> failed, kept;
  {
    cScopedSaveFault fault(SaveFaultStep::PutBack, 1);
    EXPECT_EQ(0, SaveSet(&failed, &kept));
  }
  EXPECT_EQ(std::vector<std::string>{targets[1]}, failed);
  ASSERT_EQ(1u, kept.size());
  const std::string copy = kept[0], name = copy.substr(dir.File("").size());
  ASSERT_EQ(std::string("set0.dat.~old").size() + 8, name.size()) << name;
  EXPECT_EQ(0u, name.find("set0.dat.~old")) << name;
  EXPECT_EQ(std::string::npos, name.find_first_not_of("0123456789abcdef", 13)) << name;
  EXPECT_EQ(old0, test::ReadFileBytes(copy)) << "the old content";
  EXPECT_EQ("", SaveTemporaryTarget(copy)) << "not a temporary";
  cSample now;
  ASSERT_EQ(1, now.Load(targets[0].c_str()));
  EXPECT_EQ(100, now.m_nInt) << "the target holds the new content";
  EXPECT_EQ(old1, test::ReadFileBytes(targets[1]));
  EXPECT_EQ((std::vector<std::string>{"set0.dat", name, "set1.dat"}), Names()) << "nothing else is left";
  const auto lines = test::ReadLines(dir.File("report.txt"));
  bool named = false;
  for (const std::string& line : lines)
    named = named || (line.find(targets[0]) != std::string::npos && line.find("could not be put back") != std::string::npos &&
                      line.find(copy) != std::string::npos);
  EXPECT_TRUE(named) << "the report log says where the old content is";

  const char* const folders[] = {dir.Path().c_str(), nullptr};
  EXPECT_EQ(0, RemoveStaleTemporaries(folders)) << "a program's start";
  ASSERT_EQ(1, SaveSet());
  cSample single = Filled();
  ASSERT_EQ(1, single.Save(targets[0].c_str()));
  EXPECT_EQ(old0, test::ReadFileBytes(copy)) << "the saves of the set and of the target leave it";
}

// A set whose replace fails and whose roll-back cannot remove again a target replaced before that
// had no content (nothing there, or an empty file: no copy of it is made): that target holds the
// new content, and the caller and the report log name it with what kept it (another program that
// opened it just then), not as a file that keeps what it held; no record is left, nor anything else.
TEST_F(DataFileSetTest, ATargetThatHadNoContentAndCannotBeRemovedAgainIsNamed) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "the first target empty before the save" : "the first target missing before the save");
    for (const std::string& name : Names()) DeleteFileA(dir.File(name).c_str());
    WriteOldFiles();
    ASSERT_TRUE(empty ? test::WriteFileBytes(targets[0], {}) : DeleteFileA(targets[0].c_str()) != 0);
    const std::vector<uint8_t> old1 = test::ReadFileBytes(targets[1]);
    const std::string logged = targets[0] + " : it had no content before the save and could not be removed again";
    const int loggedBefore = LogLinesWith(logged);
    std::vector<std::string> failed, kept;
    std::vector<cSaveFailure> unremoved;
    {
      cScopedSaveFault fault(SaveFaultStep::PutBack, 1);
      EXPECT_EQ(0, SaveSet(&failed, &kept, 100, nullptr, nullptr, &unremoved));
    }
    EXPECT_EQ(std::vector<std::string>{targets[1]}, failed);
    EXPECT_TRUE(kept.empty()) << "no old content to keep";
    ASSERT_EQ(1u, unremoved.size());
    EXPECT_EQ(targets[0], unremoved[0].path);
    EXPECT_EQ(SaveObstacle::Held, unremoved[0].obstacle);
    cSample now;
    ASSERT_EQ(1, now.Load(targets[0].c_str()));
    EXPECT_EQ(100, now.m_nInt) << "the target holds the new content";
    EXPECT_EQ(old1, test::ReadFileBytes(targets[1]));
    EXPECT_EQ((std::vector<std::string>{"set0.dat", "set1.dat"}), Names()) << "nothing else is left";
    EXPECT_EQ(loggedBefore + 1, LogLinesWith(logged));
  }
}

// A set whose roll-back can neither put back the old content of a target replaced before nor keep
// it in a "<target>.~old" copy: the copy stays a temporary of the save, named to the caller and in
// the report log with how long it stays, and the next start removes it, as does the next save of
// that target.
TEST_F(DataFileSetTest, AnOldContentThatCanBeNeitherPutBackNorKeptStaysUntilTheNextStartOrSave) {
  for (bool byStart : {true, false}) {
    SCOPED_TRACE(byStart ? "the next start" : "the next save of the target");
    WriteOldFiles();
    const std::vector<uint8_t> old0 = test::ReadFileBytes(targets[0]);
    std::vector<std::string> failed, kept;
    {
      cScopedSaveFault fault(SaveFaultStep::Keep, 1);
      EXPECT_EQ(0, SaveSet(&failed, &kept));
    }
    EXPECT_EQ(std::vector<std::string>{targets[1]}, failed);
    ASSERT_EQ(1u, kept.size());
    const std::string copy = kept[0];
    EXPECT_EQ(targets[0], SaveTemporaryTarget(copy)) << copy;
    EXPECT_EQ(old0, test::ReadFileBytes(copy)) << "the old content";
    EXPECT_EQ(1, LogLinesWith(copy + " until the next start or the next save of " + targets[0] + " removes it"));
    if (byStart) {
      EXPECT_EQ(InterruptedSet::None, Start());
    } else {
      cSample single = Filled();
      ASSERT_EQ(1, single.Save(targets[0].c_str()));
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(copy.c_str()));
  }
}

// At a program's start: in the folders it saves into, the temporaries of the save pattern go;
// other names, other folders and a temporary a save holds open stay.
TEST(StaleTemporaries, OnlyThePatternInTheGivenFoldersAndNothingStillOpen) {
  test::TempDir dir;
  const std::string a = dir.File("a"), b = dir.File("b"), other = dir.File("other");
  for (const std::string& folder : {a, b, other}) ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  InitReportLog(dir.File("report.txt").c_str());
  const std::vector<std::string> stale = {a + "\\Option.dat.~tvx0badf00d", a + "\\x.rplq_677.~tvxDEADBEEF",
                                          b + "\\Story01.dat.~tvx12345678"};
  const std::vector<std::string> kept = {
      a + "\\Option.dat",           a + "\\y.~tvx1234567",  // seven digits
      a + "\\z.~tvx123456789",      a + "\\w.~tvx1234567g", a + "\\.~tvx12345678",  // no name before it
      a + "\\v.~tvx12345678.bak",   other + "\\System.dat.~tvx0badf00d"};
  for (const std::string& path : stale) ASSERT_TRUE(test::WriteFileBytes(path, {9}));
  for (const std::string& path : kept) ASSERT_TRUE(test::WriteFileBytes(path, {7}));
  const std::string open = b + "\\Story02.dat.~tvx00000001";
  FILE* held = fopen(open.c_str(), "wb");  // a save under way in another program
  ASSERT_NE(nullptr, held);
  const std::string folderLike = b + "\\sub.~tvx00000002";
  ASSERT_TRUE(CreateDirectoryA(folderLike.c_str(), nullptr));
  // A temporary that is a host link to a file of a folder not swept (Wine shows one as a plain
  // file): the link goes, the file it leads to stays.
  const std::string linked = other + "\\Option.dat", link = a + "\\Option.dat.~tvx0000abcd";
  ASSERT_TRUE(test::WriteFileBytes(linked, {5}));
  const bool linkMade = test::MakeHostLink(link, linked);

  const char* const folders[] = {a.c_str(), b.c_str(), nullptr};
  EXPECT_EQ(linkMade ? 4 : 3, RemoveStaleTemporaries(folders));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(link.c_str()));
  EXPECT_EQ(std::vector<uint8_t>{5}, test::ReadFileBytes(linked)) << "the file a link leads to stays";
  for (const std::string& path : stale) EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << path;
  for (const std::string& path : kept) EXPECT_EQ(std::vector<uint8_t>{7}, test::ReadFileBytes(path)) << path;
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(open.c_str())) << "a temporary still open stays";
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folderLike.c_str()));
  fclose(held);
  const auto lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(linkMade ? 4u : 3u, lines.size()) << "one line for each removed";
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(std::string::npos, lines[i].find("left by an unfinished save"));
  RemoveDirectoryA(folderLike.c_str());
}

}  // namespace
