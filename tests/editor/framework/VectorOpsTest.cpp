// Element operations by index, the comparison of list elements, the list file save and the
// deletion of window objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "editor/framework/RecordFiles.h"
#include "editor/framework/SameElement.h"
#include "editor/framework/VectorOps.h"
#include "model/Database.h"
#include "model/Flow.h"
#include "model/VarName.h"

namespace {

using Strings = std::vector<std::string>;

// The rules for odd indexes, as the rows show them: InsertAt appends at -1; EraseAt leaves the
// list alone and returns 0 for an index outside it. EraseRangeAt returns 0 for a range past the
// end but still erases what exists: 5 elements from index 2 of four leaves a and b. A count of
// zero or less changes nothing and returns 1, even with a start index of 5 in a list of two.
TEST(VectorOps, IndexOperationTable) {
  struct Case {
    const char* what;
    Strings before;
    // Where a lambda ends in ", 1" the comma operator runs the call and then yields 1, so such a
    // row checks the list alone. The own-element row passes v[1] out of the list being changed:
    // the new first element must be "b", the value from before the elements moved.
    std::function<int(Strings&)> op;  // the operation's result (1 for InsertAt)
    int result;
    Strings after;
  } cases[] = {
      {"insert into empty", {}, [](Strings& v) { return InsertAt(v, 0, std::string("x")), 1; }, 1, {"x"}},
      {"insert at 1", {"a", "b"}, [](Strings& v) { return InsertAt(v, 1, std::string("x")), 1; }, 1, {"a", "x", "b"}},
      {"insert at end", {"a", "b"}, [](Strings& v) { return InsertAt(v, 2, std::string("x")), 1; }, 1, {"a", "b", "x"}},
      {"insert at -1", {"a", "b"}, [](Strings& v) { return InsertAt(v, -1, std::string("x")), 1; }, 1, {"a", "b", "x"}},
      {"insert an own element", {"a", "b"}, [](Strings& v) { return InsertAt(v, 0, v[1]), 1; }, 1, {"b", "a", "b"}},
      {"erase past end", {"a", "b"}, [](Strings& v) { return EraseAt(v, 2); }, 0, {"a", "b"}},
      {"erase -1", {"a", "b"}, [](Strings& v) { return EraseAt(v, -1); }, 0, {"a", "b"}},
      {"erase 0", {"a", "b"}, [](Strings& v) { return EraseAt(v, 0); }, 1, {"b"}},
      {"erase range 1,2", {"a", "b", "c", "d"}, [](Strings& v) { return EraseRangeAt(v, 1, 2); }, 1, {"a", "d"}},
      {"erase range past end", {"a", "b", "c", "d"}, [](Strings& v) { return EraseRangeAt(v, 2, 5); }, 0, {"a", "b"}},
      {"erase range of 0", {"a", "b"}, [](Strings& v) { return EraseRangeAt(v, 0, 0); }, 1, {"a", "b"}},
      {"erase range of -3", {"a", "b"}, [](Strings& v) { return EraseRangeAt(v, 5, -3); }, 1, {"a", "b"}},
      {"assign longer", {"a"}, [](Strings& v) { return AssignVector(v, Strings{"x", "y", "z"}), 1; }, 1, {"x", "y", "z"}},
      {"assign shorter", {"a", "b", "c"}, [](Strings& v) { return AssignVector(v, Strings{"x"}), 1; }, 1, {"x"}},
      {"assign empty", {"a", "b"}, [](Strings& v) { return AssignVector(v, Strings{}), 1; }, 1, {}},
      {"assign itself", {"a", "b"}, [](Strings& v) { return AssignVector(v, v), 1; }, 1, {"a", "b"}},
  };
  for (Case& c : cases) {
    // The operation works on a copy, and the row keeps its starting list.
    Strings v = c.before;
    EXPECT_EQ(c.result, c.op(v)) << c.what;
    EXPECT_EQ(c.after, v) << c.what;
  }
}

// Two elements are the same only when their inner lists are: the new-entry row of a list keeps a
// buffer changed in an inner list alone (a frame, a position, a page, a command added).
TEST(SameElement, InnerListsCount) {
  // Takes a function that returns a changed record and gets the record's type from its result. It
  // is true only if the changed record differs from a new one and two new ones are the same, so a
  // comparison that always answered "different" would fail too.
  const auto differ = [](auto change) {
    auto fresh = decltype(change())();
    return !SameElement(fresh, change()) && SameElement(fresh, decltype(change())());
  };
  // The frame-time row reaches two lists deep. It relies on a new set already holding at least two
  // animations, the second with a frame, since it indexes them without adding any.
  const struct {
    const char* what;
    std::function<bool()> differs;
  } cases[] = {
      {"an animation's frame", [&] { return differ([] { cEdAnime a; a.m_vFrames.emplace_back(); return a; }); }},
      {"a frame's time in a set's animation",
       [&] { return differ([] { cEdAnimeSet s; s.m_vAnimes[1].m_vFrames[0].m_nTime = 5; return s; }); }},
      {"an effect's frame", [&] { return differ([] { cEdEffect e; e.m_vFrames.emplace_back(); return e; }); }},
      {"a sword type's position",
       [&] { return differ([] { cEdSwordType t; t.m_vPositions.emplace_back(); return t; }); }},
      {"an event's page", [&] { return differ([] { cEdWorldEvent e; e.m_vPages.emplace_back(); return e; }); }},
      {"a world page's name", [&] { return differ([] { cEdWorldEventPage p; p.m_strWorldName = "a"; return p; }); }},
      {"a flow's command", [&] { return differ([] { cEdFlow f; f.m_vCommand.emplace_back(); return f; }); }},
      {"a picture's name", [&] { return differ([] { cEdPicture p; p.m_strName = "a"; return p; }); }},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.differs()) << c.what;
}

// A negative offset is held at the first element, and an offset equal to the size gives end(),
// which may be compared but not dereferenced.
TEST(VectorOps, AdvanceIterStepsFromTheFirstElement) {
  std::vector<int> v = {10, 20, 30};
  EXPECT_EQ(v.begin(), AdvanceIter(v, -2));
  EXPECT_EQ(v.begin(), AdvanceIter(v, 0));
  EXPECT_EQ(30, *AdvanceIter(v, 2));
  EXPECT_EQ(v.end(), AdvanceIter(v, 3));
}

// The counter lives outside the object, so it can still be read after the deletion.
struct Tracked {
  explicit Tracked(int* count) : deleted(count) {}
  virtual ~Tracked() { ++*deleted; }
  int* deleted;
};

TEST(VectorOps, SafeDeleteDeletesOnceAndClears) {
  int deleted = 0;
  Tracked* object = new Tracked(&deleted);
  SafeDelete(object);
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(1, deleted);
  // The first call set the pointer to null. Had it kept the old address, this call would delete
  // the object a second time.
  SafeDelete(object);
  EXPECT_EQ(1, deleted) << "a null pointer is left alone";
}

TEST(ListFile, EmptyTableMissingFolderAndAFailedWrite) {
  SetRecordVersion(kRecordVersion, 0);
  test::TempDir dir;
  std::vector<cEdVarName> names;
  const std::string path = dir.File("GValInfo.dat");
  // An empty table is not an error: the save succeeds and writes a file with a count of 0.
  ASSERT_EQ(1, SaveListFile(names, path.c_str()));
  EXPECT_EQ(test::Bytes().U32(677).U32(0).Data(), test::ReadFileBytes(path)) << "version and count only";

  // The save does not create the missing folder; it returns 0.
  EXPECT_EQ(0, SaveListFile(names, dir.File("missing\\GValInfo.dat").c_str()));

  // A target that cannot be replaced (a folder of that name) reports the failure.
  CreateDirectoryA(dir.File("folder.dat").c_str(), nullptr);
  // Two entries, so this failing save has records to write, unlike the empty list before it.
  names.resize(2);
  EXPECT_EQ(0, SaveListFile(names, dir.File("folder.dat").c_str())) << "not reported as written";
  // The failed save must leave what stands at the target's place: the folder still exists.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File("folder.dat").c_str()));
}

}  // namespace
