// The open and save file dialogs, answered through the test seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DialogSeam.h"
#include "foundation/FileDialogs.h"

namespace {

using Paths = std::vector<std::string>;

// Joins the parts with one NUL between neighbours and none at the end, the shape a multi-selection
// comes back in: folder first, then bare names. The result must stay a std::string, since a plain
// char pointer would end at the first NUL.
std::string Parts(std::initializer_list<const char*> parts) {
  std::string joined;
  for (const char* part : parts) {
    if (!joined.empty()) joined.push_back('\0');
    joined += part;
  }
  return joined;
}

TEST(FileDialogs, OpenGivesTheFullPathOfEveryChosenFile) {
  struct Case {
    const char* name;
    std::string answer;
    Paths paths;
  } cases[] = {
      {"one file", "C:\\data\\a.bmp", {"C:\\data\\a.bmp"}},
      {"a folder and two names", Parts({"C:\\data", "a.bmp", "b.bmp"}), {"C:\\data\\a.bmp", "C:\\data\\b.bmp"}},
      {"files in a drive's root", Parts({"C:\\", "a.bmp", "b.bmp"}), {"C:\\a.bmp", "C:\\b.bmp"}},
      // The second byte of 表 is a backslash code; it does not end the folder name.
      {"a folder ending in a double-byte character", Parts({"C:\\表", "x.wav", "y.wav"}),
       {"C:\\表\\x.wav", "C:\\表\\y.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cScopedFileDialogAnswerer answerer(c.answer);
    // Both starting values are there to be replaced: the dialog must see an empty name, and
    // "stale" must not survive in the result.
    char name[1024] = "left over";
    Paths result = {"stale"};
    ASSERT_EQ(1, OpenFileDialog(nullptr, name, sizeof name, "C:\\data", "開く", "All\0*.*\0\0", "bmp", 1, &result));
    EXPECT_EQ(c.paths, result);
    EXPECT_EQ("", answerer.LastName()) << "the name buffer starts empty";
    // 0xA120C is OFN_EXPLORER 0x80000, OFN_NONETWORKBUTTON 0x20000, OFN_FILEMUSTEXIST 0x1000,
    // OFN_ALLOWMULTISELECT 0x200, OFN_NOCHANGEDIR 0x8 and OFN_HIDEREADONLY 0x4.
    EXPECT_EQ(0xA120Cu, answerer.LastFlags()) << "explorer, no network, must exist, several, no folder change";
    EXPECT_EQ("開く", answerer.LastTitle());
    EXPECT_EQ("C:\\data", answerer.LastFolder());
    EXPECT_EQ("bmp", answerer.LastExtension());
    EXPECT_EQ(0, answerer.LastSave());
  }
}

TEST(FileDialogs, OpenWithoutMultiSelectionOrResultVector) {
  cScopedFileDialogAnswerer answerer(std::string("C:\\data\\one.stgq_677"));
  char name[260];
  EXPECT_EQ(1, OpenFileDialog(nullptr, name, sizeof name, "C:\\data", "t", "All\0*.*\0\0", nullptr, 0, nullptr));
  EXPECT_STREQ("C:\\data\\one.stgq_677", name);
  // The flags of the multi-selection case less OFN_ALLOWMULTISELECT: 0xA120C - 0x200 = 0xA100C.
  EXPECT_EQ(0xA100Cu, answerer.LastFlags());
}

TEST(FileDialogs, CancelledOrTooSmallBufferGivesNothing) {
  {
    // An answer of 0 plays the user's cancel; the caller's vector must then keep what it held,
    // unlike after a successful call.
    cScopedFileDialogAnswerer cancel([](const OPENFILENAMEA&, int, std::string&) { return 0; });
    char name[260];
    Paths result = {"kept"};
    EXPECT_EQ(0, OpenFileDialog(nullptr, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 1, &result));
    EXPECT_EQ(Paths{"kept"}, result);
  }
  {
    // 40 characters cannot fit the 32-byte buffer, so the call must report 0 although a file was
    // chosen.
    cScopedFileDialogAnswerer tooLong(std::string(40, 'x'));
    char name[32];
    EXPECT_EQ(0, OpenFileDialog(nullptr, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
  }
}

TEST(FileDialogs, SaveAcceptsANewNameAndAsksBeforeOverwriting) {
  const DWORD base = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  cScopedFileDialogAnswerer answerer(std::string("C:\\data\\new.pltq"));
  char name[MAX_PATH] = "C:\\data\\old.pltq";
  // The last argument decides what name the dialog starts with: 1 offers what the buffer holds, 0
  // empties it first.
  ASSERT_EQ(1, SaveFileDialog(nullptr, name, "C:\\data", "保存", "All\0*.*\0\0", "pltq", 1));
  EXPECT_STREQ("C:\\data\\new.pltq", name);
  EXPECT_EQ("C:\\data\\old.pltq", answerer.LastName()) << "kept name";
  EXPECT_EQ(1, answerer.LastSave());
  // Neither must-exist (a new name must be accepted) nor multi-selection.
  EXPECT_EQ(base | OFN_OVERWRITEPROMPT, answerer.LastFlags());

  // The buffer still holds new.pltq from the call above, so an empty LastName proves that it was
  // cleared.
  ASSERT_EQ(1, SaveFileDialog(nullptr, name, "C:\\data", "保存", "All\0*.*\0\0", "pltq", 0));
  EXPECT_EQ("", answerer.LastName()) << "cleared";

  // Over the game's Direct3D display no overwrite question is asked.
  FileDialogDisplayHooks hooks;
  hooks.hasDirect3DDevice = [] { return 1; };
  SetFileDialogDisplayHooks(hooks);
  SaveFileDialog(nullptr, name, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(base, answerer.LastFlags());
  // The hooks outlast the test, so default ones go back in; otherwise later saves would still be
  // told that a Direct3D device exists.
  SetFileDialogDisplayHooks(FileDialogDisplayHooks());
}

TEST(FileDialogs, PalettedDisplayKeepsEntry0BlackWhileTheDialogIsOpen) {
  // Static so that the lambdas, which capture nothing, can reach it, and cleared because it would
  // keep its entries if the test ran again in the same process.
  static std::vector<std::string> events;
  events.clear();
  FileDialogDisplayHooks hooks;
  hooks.isPalettedDirectDraw = [] { return 1; };
  hooks.blackenPaletteEntry0 = [] { events.push_back("black"); };
  hooks.restorePalette = [] { events.push_back("restore"); };
  SetFileDialogDisplayHooks(hooks);
  cScopedFileDialogAnswerer answerer([](const OPENFILENAMEA& request, int, std::string& answer) {
    events.push_back("dialog");
    EXPECT_NE(0u, request.Flags & OFN_ENABLEHOOK) << "the older dialog style";
    // Windows calls lpfnHook only when OFN_ENABLEHOOK is set, so the flag and the pointer are
    // checked together.
    EXPECT_NE(nullptr, request.lpfnHook);
    answer = "C:\\a.bmp";
    return 1;
  });
  char name[MAX_PATH];
  EXPECT_EQ(1, OpenFileDialog(nullptr, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(1, SaveFileDialog(nullptr, name, nullptr, nullptr, nullptr, nullptr, 0));
  // Open and save must each blacken before the dialog and restore after it; one list for all three
  // events makes the order itself part of the check.
  EXPECT_EQ((std::vector<std::string>{"black", "dialog", "restore", "black", "dialog", "restore"}), events);
  SetFileDialogDisplayHooks(FileDialogDisplayHooks());
}

}  // namespace
