// The editor's path, folder and text utilities (the bitmap tool's path search among them), the
// straight-line pen's stepping, the quit question, the dialog additions that need no running
// window (change detection, auto-scroll), and the sound previews' choice of device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "editor/framework/FileList.h"
#include "editor/framework/FolderFiles.h"
#include "editor/framework/SoundPreview.h"
#include "editor/framework/UserFeedback.h"
#include "foundation/Dialog.h"
#include "foundation/DialogSeam.h"

namespace {

TEST(FolderFilesTest, PathToFolderKeepsTheLastSeparatorThatIsNotPartOfACharacter) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"data\\stgq\\a.stgq_677", "data\\stgq\\"},
      {"a.bmp", ""},
      {"\x95\x5C\\a.bmp", "\x95\x5C\\"},  // 表 (0x95 0x5C) then a separator
      {"\x95\x5C", ""},                   // 表 alone: its 0x5C is no separator
  };
  for (const auto& c : cases) {
    char path[MAX_PATH];
    strcpy(path, c.path);
    PathToFolder(path);
    EXPECT_STREQ(c.folder, path) << c.path;
  }
  std::string name = "data\\stgq\\a.stgq_677";
  PathToFileNameStr(name);
  EXPECT_EQ("a.stgq_677", name);
}

TEST(FolderFilesTest, IsExtensionComparesCaseSensitively) {
  EXPECT_EQ(1, IsExtension("a.bmp", "bmp"));
  EXPECT_EQ(0, IsExtension("a.BMP", "bmp"));
  EXPECT_EQ(0, IsExtension("abmp", "bmp"));
  EXPECT_EQ(0, IsExtension("a.bmp.txt", "bmp"));
}

TEST(FolderFilesTest, ListFilesAppendsMatchesSortedAsTheSystemLists) {
  test::TempDir dir;
  for (const char* name : {"b.bmp", "A.bmp", "c.BMP", "note.txt", "a_2.bmp"})
    ASSERT_TRUE(test::WriteFileBytes(dir.File(name), {1}));
  CreateDirectoryA(dir.File("folder.bmp").c_str(), nullptr);
  std::vector<std::string> files = {"kept"};
  EXPECT_EQ(1, ListFiles(files, dir.Path().c_str(), "bmp"));
  const std::string f = dir.Path() + "\\";
  EXPECT_EQ((std::vector<std::string>{"kept", f + "A.bmp", f + "a_2.bmp", f + "b.bmp", f + "c.BMP", f + "folder.bmp"}),
            files);
  std::vector<std::string> none = {"kept"};
  EXPECT_EQ(0, ListFiles(none, dir.Path().c_str(), "wav"));
  EXPECT_EQ(std::vector<std::string>{"kept"}, none);
}

TEST(FileListTest, ReverseFindTable) {
  const std::string withNul = std::string("a\\b\\c") + '\0' + "\\d";
  const struct {
    std::string text;
    const char* pattern;
    int pos;
    int found;
  } cases[] = {
      {"bmp\\sub\\a.bmp", "\\", 100, -1},  // past the end
      {"bmp\\sub\\a.bmp", "\\", 13, 7},    // at the end: the last one
      {"bmp\\sub\\a.bmp", "\\", 6, 3},     // not after the position
      {"bmp\\sub\\a.bmp", "\\", 7, 7},
      {"bmp\\sub\\a.bmp", "\\", 2, -1},    // none before
      {"bmp\\sub\\a.bmp", "\\", -1, -1},   // negative
      {"a.bmp", "\\", 5, -1},              // no match
      {"a.bmp.bmp", "bmp", 8, 6},
      {withNul, "\\", 5, 3},               // read up to the NUL
      {withNul, "\\", 7, -1},              // past the text before the NUL
      {"", "\\", 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, ReverseFind(c.text, c.pattern, c.pos)) << c.text << " " << c.pos;
}

TEST(UserFeedbackTest, StepLineToAdvancesAtMostOneStepInTenthsAlongTheMajorAxis) {
  double x = 0.0, y = 0.0;
  EXPECT_TRUE(StepLineTo(&x, &y, 1, 0, 10));
  EXPECT_EQ(1.0, x);
  EXPECT_EQ(0.0, y);

  x = y = 0.0;
  EXPECT_FALSE(StepLineTo(&x, &y, 100, 0, 1));
  double sum = 0.0;
  for (int i = 0; i < 10; ++i) sum += 0.1;
  EXPECT_EQ(sum, x);  // just below 1.0: the next call still measures from 0
  EXPECT_LT(x, 1.0);

  // A diagonal moves both axes; y is the major axis when the distances are equal.
  x = y = 0.0;
  EXPECT_TRUE(StepLineTo(&x, &y, -2, -2, 20));
  EXPECT_EQ(-2, static_cast<int>(x));
  EXPECT_EQ(-2, static_cast<int>(y));
}

TEST(UserFeedbackTest, ConfirmExitIsYesOnlyForYes) {
  const struct {
    int answer;
    int result;
  } cases[] = {{IDYES, 1}, {IDNO, 0}};
  for (const auto& c : cases) {
    cScopedBoxAnswerer boxes(c.answer);
    EXPECT_EQ(c.result, ConfirmExit(nullptr));
    EXPECT_EQ("終了しますか？\n", boxes.LastText());
    EXPECT_EQ("終了確認", boxes.LastCaption());
  }
}

// A dialog object without a window, with controls registered by id and kind.
class ChangeDialog : public cDialog {
 public:
  void Add(WORD id, int type) {
    m_Ctrls.emplace_back(type);
    m_Ctrls.back().m_wId = id;
  }
  void Register() {
    for (cControl& c : m_Ctrls) AddCtrl(&c);
  }
  std::vector<cControl> m_Ctrls;
};

TEST(DialogAdditionsTest, IsCtrlChangeAcceptsTheNotificationOfEachKind) {
  ChangeDialog dialog;
  dialog.m_Ctrls.reserve(8);
  dialog.Add(10, kCtrlButton);
  dialog.Add(11, kCtrlValueEdit);
  dialog.Add(12, kCtrlTextEdit);
  dialog.Add(13, kCtrlCheckBox);
  dialog.Add(14, kCtrlComboBox);
  dialog.Add(15, kCtrlListBox);
  dialog.Register();
  const struct {
    WORD id;
    WORD code;
    int result;
  } cases[] = {
      {10, BN_CLICKED, 10},  {10, BN_SETFOCUS, 0}, {11, EN_UPDATE, 11},    {11, EN_CHANGE, 0},
      {12, EN_UPDATE, 12},   {12, EN_KILLFOCUS, 0}, {13, BN_CLICKED, 13},  {13, BN_SETFOCUS, 13},
      {14, CBN_SELCHANGE, 14}, {14, CBN_DROPDOWN, 0}, {15, LBN_SELCHANGE, 0}, {99, BN_CLICKED, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.result, dialog.IsCtrlChange(MAKEWPARAM(c.id, c.code))) << c.id << " " << c.code;
}

// A window with two scroll-bar controls standing for a scrollable dialog of 200 x 100 pixels.
class ScrollDialog : public cDialog {
 public:
  ScrollDialog() {
    m_hWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    CreateWindowA("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 90, 200, 10, m_hWnd, reinterpret_cast<HMENU>(1008),
                  nullptr, nullptr);
    CreateWindowA("SCROLLBAR", "", WS_CHILD | SBS_VERT, 190, 0, 10, 90, m_hWnd, reinterpret_cast<HMENU>(1009),
                  nullptr, nullptr);
    cScrollDesc h, v;
    h.id = 1008;
    h.nMax = 100;
    v.id = 1009;
    v.nMax = 100;
    m_HScroll.Attach(this, h);
    m_VScroll.Attach(this, v);
    m_HScroll.SetPos(50);
    m_VScroll.SetPos(50);
    m_ClientRect = {0, 0, 200, 100};
  }
  ~ScrollDialog() override {
    HWND w = m_hWnd;
    m_hWnd = nullptr;
    DestroyWindow(w);
  }
  // Positions after `frames` calls with the mouse at (x, y).
  void Drag(int x, int y, int frames, int* sx, int* sy) {
    m_Mouse.x = x;
    m_Mouse.y = y;
    for (int i = 0; i < frames; ++i) AutoScroll(sx, sy);
  }
};

TEST(DialogAdditionsTest, AutoScrollStepsEveryFrameFarOutAndEveryEighthFrameNearTheEdge) {
  const struct {
    int x, y;
    int frames;
    int expectX, expectY;
  } cases[] = {
      {-40, 50, 8, 42, 50},   // 40 pixels left: every frame
      {-10, 50, 8, 49, 50},   // 10 pixels left: the eighth frame
      {-10, 50, 7, 50, 50},
      {210, 50, 16, 52, 50},  // right, near
      {100, -33, 3, 50, 47},  // up, far
      {100, 140, 3, 50, 53},  // down, far
      {100, 50, 8, 50, 50},   // inside: nothing
  };
  for (const auto& c : cases) {
    std::fill(std::begin(g_anAutoScrollCount), std::end(g_anAutoScrollCount), 0);
    ScrollDialog dialog;
    int sx = 50, sy = 50;
    dialog.Drag(c.x, c.y, c.frames, &sx, &sy);
    EXPECT_EQ(c.expectX, dialog.m_HScroll.GetPos()) << c.x << "," << c.y;
    EXPECT_EQ(c.expectY, dialog.m_VScroll.GetPos()) << c.x << "," << c.y;
    EXPECT_EQ(c.expectX, sx);
    EXPECT_EQ(c.expectY, sy);
  }
}

// The previews never assert that a sound was heard: only the device choice and the path.
TEST(SoundPreviewTest, PlaySoundFileChoosesTheDeviceByTheExactExtension) {
  MCISOUNDDATA set;
  MciInit(set);
  const char* const none[] = {"missing.wav"};
  ASSERT_TRUE(MciOpenAll(set, "waveaudio", none, 1));
  std::string mid = "a.MID";
  PlaySoundFile(nullptr, set, 0, mid, 0);
  EXPECT_EQ("a.mid", mid);
  for (const char* name : {"a.Wav", "a.ogg", "noextension"}) {
    std::string path = name;
    EXPECT_EQ(0, PlaySoundFile(nullptr, set, 0, path, 0)) << name;
    EXPECT_EQ(name, path);
  }
  MciUnInit(set);
  std::string after = "a.ogg";
  EXPECT_EQ(1, PlaySoundFile(nullptr, set, 0, after, 0));
  EXPECT_EQ(0, set.nCount);
}

}  // namespace
