// Paths and Shift-JIS text functions.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"

namespace {

// Copies the input into a writable buffer of kPathSize bytes because the functions under test edit
// their argument in place; the result comes back as a string, so it outlives the buffer.
std::string Apply(void (*f)(char*), const char* in) {
  char buffer[kPathSize];
  CopyInto(buffer, sizeof buffer, in);
  f(buffer);
  return buffer;
}

// One rule finds the last separator for every path function (file names, the folder of a saved
// file's temporary copy): both slashes count, a trail byte of a double-byte character does not.
TEST(Paths, LastSeparatorAndFileNameRespectDoubleByteCharacters) {
  struct Case {
    const char* in;
    int separator;  // offset of the last separator; -1 for none
    const char* name;
  } cases[] = {
      {"data\\stgq\\a.stgq_677", 9, "a.stgq_677"},
      {"表", -1, "表"},                // 95 5C: the trail byte is not a separator
      {"data\\表\\ソ", 7, "ソ"},      // 83 5C
      {"data\\表", 4, "表"},
      {"noslash", -1, "noslash"},
      {"end\\", 3, ""},
      {"data/stgq/a.stgq_677", 9, "a.stgq_677"},
      {"data\\stgq/表", 9, "表"},
      {"data/表\\x", 7, "x"},
  };
  for (const Case& c : cases) {
    const char* separator = LastPathSeparator(c.in);
    // Turns the returned pointer into a byte offset, with null as -1. In "data\表\ソ" the
    // double-byte character fills bytes 5 and 6, so the last separator is at 7.
    EXPECT_EQ(c.separator, separator ? static_cast<int>(separator - c.in) : -1) << c.in;
    EXPECT_EQ(c.name, Apply(PathToFileName, c.in)) << c.in;
  }
}

TEST(Paths, ExtensionFunctions) {
  char out[kPathSize];
  EXPECT_EQ(1, ReplaceExtension(out, "a\\b.stgq_677", "stgq"));
  EXPECT_STREQ("a\\b.stgq", out);
  // A null extension drops the last one together with its dot, and only that one: "b.c.d" becomes
  // "b.c".
  EXPECT_EQ(1, ReplaceExtension(out, "a\\b.c.d", nullptr));
  EXPECT_STREQ("a\\b.c", out);
  // Without a dot the result is 0, yet the output still receives the unchanged input.
  EXPECT_EQ(0, ReplaceExtension(out, "a\\b", "x"));
  EXPECT_STREQ("a\\b", out);
  EXPECT_EQ(1, ReplaceExtension(out, "dir.x\\file", "y")) << "a dot in a folder counts";
  EXPECT_STREQ("dir.y", out);

  CopyInto(out, sizeof out, "x.bmp");
  EXPECT_EQ(1, RemoveExtension(out));
  EXPECT_STREQ("x", out);
  EXPECT_EQ(0, RemoveExtension(out));
  std::string s = "y";
  EXPECT_EQ(0, RemoveExtensionStr(s));
  EXPECT_EQ("y", s);
  s = "y.z";
  EXPECT_EQ(1, RemoveExtensionStr(s));
  EXPECT_EQ("y", s);

  // The marker text shows that a failed GetExtension leaves the output buffer as it was.
  CopyInto(out, sizeof out, "untouched");
  EXPECT_EQ(0, GetExtension(out, "noext"));
  EXPECT_STREQ("untouched", out);
  EXPECT_EQ(1, GetExtension(out, "a.b.ogg"));
  EXPECT_STREQ("ogg", out);

  // The number is padded to two digits and goes between the stem and the extension, so 3 gives
  // "_03". A name without an extension is refused with 0.
  EXPECT_EQ(1, MakeNumberedFileName(out, "save\\Story.dat", 0, 3));
  EXPECT_STREQ("save\\Story_03.dat", out);
  EXPECT_EQ(0, MakeNumberedFileName(out, "Story", 0, 3));
}

TEST(Paths, FindNewestVersionFile) {
  test::TempDir dir;
  std::string stage = dir.File("s.stgq");
  char out[kPathSize];
  EXPECT_EQ(0, FindNewestVersionFile(out, stage.c_str(), "stgq"));
  test::WriteFileBytes(dir.File("s.stgq_000"), {});
  EXPECT_EQ(1, FindNewestVersionFile(out, stage.c_str(), "stgq"));
  EXPECT_EQ(dir.File("s.stgq_000"), out);
  test::WriteFileBytes(dir.File("s.stgq_675"), {});
  test::WriteFileBytes(dir.File("s.stgq_677"), {});
  // Another stem with a higher number: it must not win over s.stgq_677.
  test::WriteFileBytes(dir.File("t.stgq_999"), {});
  // The search may start from a name that already carries a version: s.stgq_675 leads to its newer
  // sibling 677.
  EXPECT_EQ(1, FindNewestVersionFile(out, dir.File("s.stgq_675").c_str(), "stgq"));
  EXPECT_EQ(dir.File("s.stgq_677"), out);
  std::string found;
  EXPECT_EQ(1, FindNewestVersionFileStr(found, stage, "stgq"));
  EXPECT_EQ(dir.File("s.stgq_677"), found);
}

TEST(Paths, RelativeAndFullPaths) {
  test::TempDir dir;
  CreateDirectoryA(dir.File("a").c_str(), nullptr);
  CreateDirectoryA(dir.File("a\\b").c_str(), nullptr);
  CreateDirectoryA(dir.File("a\\c").c_str(), nullptr);
  // The current folder belongs to the whole process, so it is saved here and put back at the end.
  // Until then relative results are measured from a\b.
  char previous[MAX_PATH];
  GetCurrentDirectoryA(sizeof previous, previous);
  SetCurrentDirectoryA(dir.File("a\\b").c_str());

  char path[kPathSize];
  CopyInto(path, sizeof path, dir.File("a\\c\\x.dat").c_str());
  EXPECT_EQ(1, MakeRelativePath(path));
  EXPECT_STREQ("..\\c\\x.dat", path);
  CopyInto(path, sizeof path, dir.File("a\\b\\y.dat").c_str());
  EXPECT_EQ(1, MakeRelativePath(path));
  EXPECT_STREQ(".\\y.dat", path);
  // A path that is already relative counts as success and stays as it is.
  CopyInto(path, sizeof path, "rel\\z.dat");
  EXPECT_EQ(1, MakeRelativePath(path));
  EXPECT_STREQ("rel\\z.dat", path);

  CopyInto(path, sizeof path, "z.dat");
  EXPECT_EQ(1, MakeFullPath(path));
  EXPECT_EQ(dir.File("a\\b\\z.dat"), path);
  std::string s = dir.File("a\\c");
  EXPECT_EQ(1, MakeRelativePathStr(s));
  EXPECT_EQ("..\\c", s);
  SetCurrentDirectoryA(previous);
}

TEST(Text, CountCharsAndCharacterBoundaries) {
  // The line break is not counted, and a double-byte character counts once.
  EXPECT_EQ(3, CountChars("ab\nc"));
  EXPECT_EQ(1, CountChars("表"));
  EXPECT_EQ(4, CountChars("表a\nソb"));
  EXPECT_EQ(0, CountChars(""));
  EXPECT_EQ(1, IsDBCSPair("表"));
  EXPECT_EQ(0, IsDBCSPair("ab"));
  EXPECT_EQ(0, IsDBCSPair("\x95"));  // a lead byte at the end is no pair
  // Byte 2 is the trail byte of the character that starts at 1, so the boundary falls back to 1. A
  // limit past the end, such as 10, gives the length, 3.
  EXPECT_EQ(1u, CharBoundaryBefore("a表", 2)) << "never half a character";
  EXPECT_EQ(3u, CharBoundaryBefore("a表", 3));
  EXPECT_EQ(3u, CharBoundaryBefore("a表", 10));
}

TEST(Text, StringsAssignedFormattedAndTestedForEmptiness) {
  std::string s = "x";
  // A null source empties the string, which held "x", and null is returned.
  EXPECT_EQ(nullptr, AssignCStr(s, nullptr));
  EXPECT_TRUE(s.empty());
  EXPECT_STREQ("ab", AssignCStr(s, "ab"));
  std::string empty;
  EXPECT_NE(nullptr, SafeCStr(empty));
  EXPECT_STREQ("", SafeCStr(empty));
  EXPECT_EQ(1, IsStrEmpty(empty));
  EXPECT_EQ(0, IsStrEmpty(s));
  FormatString(s, "%d:%s", 7, "表");
  EXPECT_EQ("7:表", s);
  // Output longer than the formatter's limit is cut: 9000 characters leave 5119.
  std::string big(9000, 'y');
  FormatString(s, "%s", big.c_str());
  EXPECT_EQ(5119u, s.size());
}

}  // namespace
