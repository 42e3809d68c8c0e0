// The database window: opening and every way of closing, what Cancel, Apply and OK leave in the
// project's lists and files, the entry buttons and keys of the shared page frame, the change
// notice, and the name taken from a chosen file.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "DatabaseWindowFixture.h"
#include "RecordBytes.h"
#include "SheetTestInput.h"
#include "editor/pages/AnimeSetPage.h"
#include "editor/pages/DatabasePages.h"
#include "editor/pages/EffectPage.h"
#include "editor/pages/SwordTypePage.h"
#include "foundation/DialogSeam.h"
#include "foundation/Record.h"
#include "model/Database.h"
#include "resources/DbPageIds.h"
#include "resources/SharedDialogIds.h"

namespace pagestest {
namespace {

bool IsShownAndEnabled(HWND window) {
  return IsWindowVisible(window) && !(GetWindowLongPtrA(window, GWL_STYLE) & WS_DISABLED);
}

std::string WindowText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST_F(DatabaseWindowTest, CancelDropsEditsApplyStoresThemAndEveryCloseBringsTheWindowsBack) {
  // Cancel right after an edit.
  Open();
  EXPECT_EQ("データベース", WindowText(Sheet()));
  EXPECT_EQ(kDatabasePages, TabCtrl_GetItemCount(PropSheet_GetTabControl(Sheet())));
  EXPECT_FALSE(IsWindowVisible(m_Stage.m_hWnd)) << "the other windows are hidden";
  EXPECT_TRUE(GetWindowLongPtrA(m_Stage.m_hWnd, GWL_STYLE) & WS_DISABLED) << "and disabled";
  HWND page0 = g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd;
  Type(page0, IDC_DB_NAME, "renamed");
  EXPECT_EQ("renamed", PageAs<cAnimeSetPage>(kPageAnimeSet).m_vWork[0].m_strName);
  Press(PSBTN_CANCEL);
  ASSERT_EQ(nullptr, g_pDatabaseWindow);
  EXPECT_EQ(m_Original, ReadFiles());
  EXPECT_EQ("set0", g_Database.m_vAnimeSet[0].m_strName);
  EXPECT_TRUE(IsShownAndEnabled(m_Stage.m_hWnd));

  // Apply, more edits, Cancel: exactly what Apply stored.
  Open();
  page0 = g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd;
  Type(page0, IDC_DB_NAME, "applied");
  Press(PSBTN_APPLYNOW);
  ASSERT_NE(nullptr, g_pDatabaseWindow) << "Apply keeps the window open";
  EXPECT_EQ("applied", g_Database.m_vAnimeSet[0].m_strName);
  const Files applied = ReadFiles();
  EXPECT_NE(m_Original[kDbAnimeSet], applied[kDbAnimeSet]);
  for (int i = 1; i < kDatabaseLists; ++i) EXPECT_EQ(m_Original[i], applied[i]) << "untouched list " << i;
  Type(page0, IDC_DB_NAME, "later");
  Press(PSBTN_CANCEL);
  ASSERT_EQ(nullptr, g_pDatabaseWindow);
  EXPECT_EQ(applied, ReadFiles());
  EXPECT_EQ("applied", g_Database.m_vAnimeSet[0].m_strName);

  // OK stores; the close box does not.
  Open();
  Type(g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd, IDC_DB_NAME, "by ok");
  Press(PSBTN_OK);
  ASSERT_EQ(nullptr, g_pDatabaseWindow);
  EXPECT_EQ("by ok", g_Database.m_vAnimeSet[0].m_strName);
  EXPECT_TRUE(IsShownAndEnabled(m_Stage.m_hWnd));
  const Files byOk = ReadFiles();
  Open();
  Type(g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd, IDC_DB_NAME, "closed");
  PostMessageA(Sheet(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump([] { return g_pDatabaseWindow == nullptr; });
  ASSERT_EQ(nullptr, g_pDatabaseWindow);
  EXPECT_EQ(byOk, ReadFiles());
  EXPECT_EQ("by ok", g_Database.m_vAnimeSet[0].m_strName);
  EXPECT_TRUE(IsShownAndEnabled(m_Stage.m_hWnd));

  // The opener's closing hook runs once when the sheet goes, in place of the default.
  int closings = 0;
  ASSERT_EQ(1, OpenDatabaseWindow(&m_Stage, &m_Manager, [&] { ++closings; }));
  Press(PSBTN_CANCEL);
  EXPECT_EQ(1, closings);
  EXPECT_FALSE(IsWindowVisible(m_Stage.m_hWnd)) << "the hook decides what comes back";
}

TEST_F(DatabaseWindowTest, AFileThatCannotBeWrittenIsNamedAndTheSetStaysAsItWas) {
  // A folder where the animation list's file belongs: it cannot be replaced.
  ASSERT_TRUE(DeleteFileA(DatabaseFiles[kDbAnime]));
  ASSERT_TRUE(CreateDirectoryA(DatabaseFiles[kDbAnime], nullptr));
  Open();
  Type(g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd, IDC_DB_NAME, "stored");
  cScopedBoxAnswerer boxes;
  Press(PSBTN_APPLYNOW);
  EXPECT_EQ(1, boxes.Count());
  EXPECT_NE(std::string::npos, boxes.LastText().find(DatabaseFiles[kDbAnime])) << boxes.LastText();
  const Files now = ReadFiles();
  // The ten files are saved as one set: no other file of it changes, no mix of old and new.
  for (size_t file = 0; file < now.size(); ++file) {
    if (file != kDbAnime) {
      EXPECT_EQ(m_Original[file], now[file]) << DatabaseFiles[file];
    }
  }
  Press(PSBTN_CANCEL);
  RemoveDirectoryA(DatabaseFiles[kDbAnime]);
}

// What stands in the place of the databases' save record and can be no record a save carries (a
// file of other bytes), or a folder in the place of their lock: Apply saves nothing, and its one
// box names it for the user to take away.
TEST_F(DatabaseWindowTest, WhatNoSaveCanGoPastIsNamedToTakeAwayByHand) {
  const struct {
    const char* name;
    const char* path;
    bool folder;
  } cases[] = {
      {"a file of other bytes as the record", kDatabaseSaveRecord, false},
      {"a folder as the lock", "data\\database\\Database.~lck", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder) {
      ASSERT_TRUE(CreateDirectoryA(c.path, nullptr));
    } else {
      ASSERT_TRUE(test::WriteFileBytes(c.path, {'n', 'o', 't', 'e'}));
    }
    Open();
    Type(g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd, IDC_DB_NAME, "stored");
    cScopedBoxAnswerer boxes;
    Press(PSBTN_APPLYNOW);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(std::string("データベースを保存できませんでした！\n次のものがあるため保存できません。手で取り除いてから、"
                          "もう一度保存してください：\n") +
                  c.path,
              boxes.LastText());
    EXPECT_EQ(m_Original, ReadFiles());
    Press(PSBTN_CANCEL);
    if (c.folder) {
      ASSERT_TRUE(RemoveDirectoryA(c.path));
    } else {
      ASSERT_TRUE(DeleteFileA(c.path));
    }
  }
}

// The one box of an Apply (`apply`) whose save of the second list file fails at `step`, with the
// first file's old content not put back: the text before the heading that names the copies of old
// contents (the files not saved), and the text after it. Both empty when the box or the heading
// is missing (a failure).
struct KeptCopyBox {
  std::string notSaved;
  std::string copies;
};
KeptCopyBox ApplyKeepingACopy(SaveFaultStep step, const std::function<void()>& apply) {
  cScopedBoxAnswerer boxes;
  {
    cScopedSaveFault fault(step, 1);
    apply();
  }
  EXPECT_EQ(1, boxes.Count());
  const std::string text = boxes.LastText();
  const std::string heading = "\n元に戻せなかったファイルの元の内容は次のファイルに残っています：\n";
  const size_t at = text.find(heading);
  EXPECT_NE(std::string::npos, at) << text;
  if (boxes.Count() != 1 || at == std::string::npos) return KeptCopyBox();
  return KeptCopyBox{text.substr(0, at), text.substr(at + heading.size())};
}

// A save whose roll-back cannot put back the old content of a list file replaced before the one
// that failed: the box says that the files are as they were but that one, names the file not
// saved with why, and the copy that keeps the old content, which holds it.
TEST_F(DatabaseWindowTest, TheBoxSaysWhereTheOldContentIsThatCouldNotBePutBack) {
  Open();
  Type(g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd, IDC_DB_NAME, "stored");
  // The second file's replace fails, and the first file's old content cannot be put back.
  const KeptCopyBox box = ApplyKeepingACopy(SaveFaultStep::PutBack, [&] { Press(PSBTN_APPLYNOW); });
  ASSERT_FALSE(box.copies.empty());
  EXPECT_EQ(std::string("データベースを保存できませんでした！元に戻せなかったファイルのほかは、保存前のままです。\n"
                        "次のファイルに保存できませんでした！\n") +
                DatabaseFiles[kDbAnime] +
                "（書き換えるアクセス許可がありません）\nファイルとフォルダのアクセス許可を変更してから、もう一度保存してください。",
            box.notSaved);
  const std::string copy = box.copies;
  EXPECT_EQ(0u, copy.find(std::string(DatabaseFiles[kDbAnimeSet]) + ".~old")) << copy;
  EXPECT_EQ(m_Original[kDbAnimeSet], test::ReadFileBytes(copy)) << "the copy holds the old content";
  EXPECT_NE(m_Original[kDbAnimeSet], ReadFiles()[kDbAnimeSet]) << "the file holds the new one";
  Press(PSBTN_CANCEL);
  DeleteFileA(copy.c_str());
}

// A save whose roll-back can neither put back the old content of a list file replaced before the
// one that failed nor keep it in "<file>.~old": the box names the copy that holds it and says how
// long it stays, and the next save of the file (OK here) removes it.
TEST_F(DatabaseWindowTest, TheBoxSaysHowLongAnOldContentThatCouldNotBeKeptStays) {
  Open();
  Type(g_pDatabaseWindow->m_lpPage[kPageAnimeSet]->m_hWnd, IDC_DB_NAME, "stored");
  const KeptCopyBox box = ApplyKeepingACopy(SaveFaultStep::Keep, [&] { Press(PSBTN_APPLYNOW); });
  const std::string file = DatabaseFiles[kDbAnimeSet];
  const std::string note = "\n（次の起動時か、" + file + " の次の保存で削除されます）";
  const size_t at = box.copies.find(note);
  ASSERT_NE(std::string::npos, at) << box.copies;
  EXPECT_EQ(box.copies.size(), at + note.size()) << "the note follows the copy";
  const std::string copy = box.copies.substr(0, at);
  EXPECT_EQ(0u, copy.find(file + ".~tvx")) << copy;
  EXPECT_EQ(m_Original[kDbAnimeSet], test::ReadFileBytes(copy)) << "the copy holds the old content";
  cScopedBoxAnswerer boxes;
  Press(PSBTN_OK);
  EXPECT_EQ(0, boxes.Count()) << "the save by OK went through: " << boxes.LastText();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(copy.c_str())) << "the next save removed it";
}

// The value box "データ数" answered from another thread: what it offered, then `answer` and OK.
struct CountAnswer {
  std::atomic<bool> seen{false};
  std::string offered;
  std::thread thread;
  explicit CountAnswer(const char* answer) {
    thread = std::thread([this, answer] {
      for (int i = 0; i < 300 && !seen; ++i) {
        HWND box = FindWindowA(nullptr, "データ数");
        if (box && IsWindowVisible(box)) {
          char text[32] = "";
          GetWindowTextA(GetDlgItem(box, IDC_INPUT_EDIT), text, sizeof text);
          offered = text;
          SetWindowTextA(GetDlgItem(box, IDC_INPUT_EDIT), answer);
          PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_INPUT_OK, BN_CLICKED), 0);
          seen = true;
        }
        Sleep(10);
      }
    });
  }
  ~CountAnswer() { thread.join(); }
};

TEST_F(DatabaseWindowTest, EntryCountDeleteKeyAndTheChangeNoticeOfTheSharedFrame) {
  Open();
  HWND page = ShowPage(kPagePicture);
  ASSERT_NE(nullptr, page);
  cPicturePage& pictures = PageAs<cPicturePage>(kPagePicture);
  ASSERT_EQ(6u, pictures.m_vWork.size());
  EXPECT_EQ(6, static_cast<int>(SendDlgItemMessageA(page, IDC_DB_PICTURE_LIST, LB_GETCOUNT, 0, 0)))
      << "five numbered rows and the new-entry row";

  // Any command enables Apply, a mere selection change too.
  for (cDatabasePageBase* each : g_pDatabaseWindow->m_lpPage)
    if (each->m_hWnd) PropSheet_UnChanged(Sheet(), each->m_hWnd);
  ASSERT_FALSE(IsApplyEnabled());
  SelectRows(page, IDC_DB_PICTURE_LIST, {1});
  EXPECT_TRUE(IsApplyEnabled());
  EXPECT_EQ("pic2", pictures.m_Current.m_strName);

  {
    CountAnswer answer("3");
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DB_COUNT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_DB_COUNT)));
    Pump([&] { return answer.seen.load(); }, 1000);
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ("5", answer.offered);
  }
  Pump(50);
  ASSERT_EQ(4u, pictures.m_vWork.size()) << "entry 0 and three shown";
  EXPECT_EQ("pic3", pictures.m_vWork[3].m_strName);

  // Delete resets the selected entries and keeps their number.
  SelectRows(page, IDC_DB_PICTURE_LIST, {0, 1});
  HWND list = GetDlgItem(page, IDC_DB_PICTURE_LIST);
  SetForegroundWindow(Sheet());
  SetFocus(list);
  Pump(50);
  test::PressKey(VK_DELETE);
  Pump([&] { return pictures.m_vWork[1].m_strName.empty(); }, 2000);
  EXPECT_EQ("", pictures.m_vWork[1].m_strName);
  EXPECT_EQ("", pictures.m_vWork[2].m_strName);
  EXPECT_EQ("pic3", pictures.m_vWork[3].m_strName);
  EXPECT_EQ(4u, pictures.m_vWork.size());

  // Every page's template holds every control the page binds.
  for (int i = 0; i < kDatabasePages; ++i) {
    ShowPage(i);
    cDatabasePageBase* each = g_pDatabaseWindow->m_lpPage[i];
    ASSERT_NE(nullptr, each->m_hWnd) << i;
    for (int c = 0; c < each->CtrlCount(); ++c)
      EXPECT_NE(nullptr, each->CtrlAt(c)->m_hWnd) << "page " << i << ", control " << each->CtrlAt(c)->m_wId;
  }
  Press(PSBTN_CANCEL);
  EXPECT_EQ(m_Original, ReadFiles());
}

// "データ数" clicked, 999 typed and OK clicked: as soon as the click's command is done, before the
// loop dispatches anything else (a paint included), the list shows its new rows as a repaint of
// its own draws them. (The rows went in while the list drew itself, which took many seconds of
// old rows on the screen.)
TEST_F(DatabaseWindowTest, ANewEntryCountIsDrawnInTheListAtOnce) {
  Open();
  HWND page = ShowPage(kPageAnimeSet);
  HWND list = GetDlgItem(page, IDC_DB_ANIME_SET_LIST);
  SetForegroundWindow(Sheet());
  Pump(100);
  const std::vector<uint32_t> before = test::ScreenPixels(list);
  ASSERT_FALSE(before.empty());
  std::vector<uint32_t> atOnce;
  {
    ModalWindowScript box("データ数", [](HWND box) {
      Sleep(200);  // the box's edit takes the focus with its text selected
      for (int i = 0; i < 3; ++i) test::PressKey('9');
      Sleep(200);
      test::LeftClick(test::CentreOf(GetDlgItem(box, IDC_INPUT_OK)));
    });
    test::LeftClick(test::CentreOf(GetDlgItem(page, IDC_DB_COUNT)));
    // The editor's loop; the box runs within the dispatch of the click.
    test::PumpManagedUntil(
        m_Manager,
        [&](const MSG&) {
          if (box.Done() && !FindWindowA(nullptr, "データ数")) atOnce = test::ScreenPixels(list);
          return !atOnce.empty();
        },
        60000);
    ASSERT_TRUE(box.Done());
  }
  ASSERT_EQ(999u, PageAs<cAnimeSetPage>(kPageAnimeSet).m_vWork.size());
  EXPECT_EQ("001 set0", ListRows(page, IDC_DB_ANIME_SET_LIST).substr(0, 8));
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  Pump(100);
  const std::vector<uint32_t> repainted = test::ScreenPixels(list);
  EXPECT_FALSE(before == repainted) << "the rows are numbered anew";
  EXPECT_TRUE(atOnce == repainted) << "the new rows are on the screen when the command is done";
  Press(PSBTN_CANCEL);
}

// "データ数" with more typed than the list holds: the box shows the list's range beside the
// number, the number typed is held at the list's maximum as the keys go in (99 sword types, 999
// entries elsewhere), and OK gives the list that many entries.
TEST_F(DatabaseWindowTest, TheEntryCountBoxShowsTheListsRangeAndHoldsTheTypedNumberInIt) {
  const struct {
    int page, list;
    const char* range;
    const char* held;
    size_t entries;  // the hidden entry 0 included where the list has one
  } cases[] = {
      {kPageSwordType, IDC_DB_SWORD_TYPE_LIST, "1～99", "99", 99},
      {kPagePicture, IDC_DB_PICTURE_LIST, "1～999", "999", 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    Open();
    HWND page = ShowPage(c.page);
    SetForegroundWindow(Sheet());
    Pump(100);
    std::string range, typed;
    {
      ModalWindowScript box("データ数", [&](HWND box) {
        Sleep(200);  // the box's edit takes the focus with its text selected
        range = WindowText(GetDlgItem(box, IDC_INPUT_RANGE));
        for (int i = 0; i < 4; ++i) test::PressKey('9');
        Sleep(200);
        typed = WindowText(GetDlgItem(box, IDC_INPUT_EDIT));
        test::LeftClick(test::CentreOf(GetDlgItem(box, IDC_INPUT_OK)));
      });
      test::LeftClick(test::CentreOf(GetDlgItem(page, IDC_DB_COUNT)));
      test::PumpManagedUntil(
          m_Manager, [&](const MSG&) { return box.Done() && !FindWindowA(nullptr, "データ数"); }, 60000);
      ASSERT_TRUE(box.Done());
    }
    EXPECT_EQ(c.range, range);
    EXPECT_EQ(c.held, typed);
    const size_t rows = static_cast<size_t>(SendDlgItemMessageA(page, c.list, LB_GETCOUNT, 0, 0));
    const size_t entries = c.page == kPageSwordType ? PageAs<cSwordTypePage>(c.page).m_vWork.size()
                                                    : PageAs<cPicturePage>(c.page).m_vWork.size();
    EXPECT_EQ(c.entries, entries);
    EXPECT_EQ(std::stoul(c.held) + 1, rows) << "the shown entries and the new-entry row";
    Press(PSBTN_CANCEL);
  }
}

// "データ数" on a page takes only a count typed within its range (real keys, then Enter): an empty
// box and "0" are refused with a word and Escape then leaves the entries as they were (an empty
// box is no count of 1); a count below the entries there drops the ones past it.
TEST_F(DatabaseWindowTest, TheEntryCountTakesOnlyACountTypedWithinItsRange) {
  const struct {
    const char* name;
    WORD key;
    bool refused;
    size_t entries;  // entry 0 included
  } cases[] = {
      {"an empty box", VK_BACK, true, 6},
      {"0", '0', true, 6},
      {"3 below the 5 entries", '3', false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    HWND page = ShowPage(kPagePicture);
    SetForegroundWindow(Sheet());
    Pump(100);
    cScopedBoxAnswerer boxes(IDOK);
    {
      ModalWindowScript box("データ数", [&](HWND box) {
        Sleep(200);  // the box's edit takes the focus with its text selected
        test::PressKey(c.key);
        Sleep(200);
        test::PressKey(VK_RETURN);
        Sleep(500);
        if (IsWindowVisible(box)) test::PressKey(VK_ESCAPE);
      });
      test::LeftClick(test::CentreOf(GetDlgItem(page, IDC_DB_COUNT)));
      Pump([&] { return box.Done() && !FindWindowA(nullptr, "データ数"); }, 20000);
      ASSERT_TRUE(box.Done());
    }
    EXPECT_EQ(c.refused ? 1 : 0, boxes.Count()) << boxes.LastText();
    const auto& work = PageAs<cPicturePage>(kPagePicture).m_vWork;
    ASSERT_EQ(c.entries, work.size());
    EXPECT_EQ("pic3", work[3].m_strName) << "the entries before the count stay";
    Press(PSBTN_CANCEL);
  }
  EXPECT_EQ(m_Original, ReadFiles());
}

TEST_F(DatabaseWindowTest, TheNameFollowsTheChosenFileRelativeToTheProject) {
  Open();
  HWND page = ShowPage(kPagePicture);
  cPicturePage& pictures = PageAs<cPicturePage>(kPagePicture);
  SelectRows(page, IDC_DB_PICTURE_LIST, {0});
  CheckDlgButton(page, IDC_DB_NAME_IS_FILE, BST_CHECKED);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DB_NAME_IS_FILE, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_DB_NAME_IS_FILE)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DB_NAME))) << "the name cannot be typed";

  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  const auto choose = [&](const std::string& path) {
    cScopedFileDialogAnswerer files(path);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DB_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_DB_BROWSE)));
    Pump(20);
    EXPECT_EQ(1, files.Count());
    EXPECT_EQ("bmp\\picture\\", files.LastFolder());
  };
  choose(std::string(folder) + "\\bmp\\picture\\hero.bmp");
  EXPECT_EQ(".\\bmp\\picture\\hero.bmp", pictures.m_vWork[1].m_strFile);
  EXPECT_EQ("hero", pictures.m_vWork[1].m_strName);
  EXPECT_EQ("hero", WindowText(GetDlgItem(page, IDC_DB_NAME)));
  EXPECT_EQ(1, pictures.m_vWork[1].m_bNameIsFile);

  choose(std::string(folder) + "\\bmp\\picture\\plain");
  EXPECT_EQ(".\\bmp\\picture\\plain", pictures.m_vWork[1].m_strFile);
  EXPECT_EQ("hero", pictures.m_vWork[1].m_strName) << "no '.': the name stays";

  // A file on another drive has no relative path: ignored.
  choose("Q:\\elsewhere\\other.bmp");
  EXPECT_EQ(".\\bmp\\picture\\plain", pictures.m_vWork[1].m_strFile);
  Press(PSBTN_CANCEL);
}

// "参照" on every page that has one stores what it chose into the entry, as a typed path is
// stored: another entry shown and this one again shows it, 適用 writes it. A cancelled choice
// changes nothing.
TEST_F(DatabaseWindowTest, EveryBrowseStoresTheChosenFileInTheEntry) {
  const struct {
    int page, list, box, browse;
    const char* folder;
    const char* file;
    std::function<std::string(int entry)> stored;
  } rows[] = {
      {kPageCharaExcBmp, IDC_DB_CHARA_EXC_BMP_LIST, IDC_DB_PATH, IDC_DB_BROWSE, "bmp\\chara_sp", "giant.bmp",
       [](int e) { return g_Database.m_vCharaExcBmp[static_cast<size_t>(e)].m_strFile; }},
      {kPageSwordType, IDC_DB_SWORD_TYPE_LIST, IDC_ST_LEFT, IDC_ST_LEFT_BROWSE, "bmp\\sword", "left.bmp",
       [](int e) { return g_Database.m_vSwordType[static_cast<size_t>(e)].m_strLeftBmp; }},
      {kPageSwordType, IDC_DB_SWORD_TYPE_LIST, IDC_ST_RIGHT, IDC_ST_RIGHT_BROWSE, "bmp\\sword", "right.bmp",
       [](int e) { return g_Database.m_vSwordType[static_cast<size_t>(e)].m_strRightBmp; }},
      {kPageEffect, IDC_DB_EFFECT_LIST, IDC_DB_PATH, IDC_DB_BROWSE, "bmp\\effect", "burst.bmp",
       [](int e) { return g_Database.m_vEffect[static_cast<size_t>(e)].m_strFile; }},
      {kPagePicture, IDC_DB_PICTURE_LIST, IDC_DB_PATH, IDC_DB_BROWSE, "bmp\\picture", "hero.bmp",
       [](int e) { return g_Database.m_vPicture[static_cast<size_t>(e)].m_strFile; }},
      {kPageSound, IDC_DB_SOUND_LIST, IDC_DB_PATH, IDC_DB_BROWSE, "wave", "bell.wav",
       [](int e) { return g_Database.m_vSound[static_cast<size_t>(e)].m_strFile; }},
      {kPageBgm, IDC_DB_BGM_LIST, IDC_DB_PATH, IDC_DB_BROWSE, "bgm", "tune.ogg",
       [](int e) { return g_Database.m_vBgm[static_cast<size_t>(e)].m_strFile; }},
  };
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  const auto offset = [](int page) {
    for (const TouchedPage& p : kTouchedPages)
      if (p.page == page) return p.rowOffset;
    return 0;
  };
  Open();
  {
    cScopedFileDialogAnswerer cancelled([](const OPENFILENAMEA&, int, std::string&) { return 0; });
    for (const auto& row : rows) {
      SCOPED_TRACE(row.file);
      HWND page = ShowPage(row.page);
      SelectRows(page, row.list, {0});
      const std::string before = ItemText(page, row.box);
      Click(page, row.browse);
      Pump(20);
      EXPECT_EQ(before, ItemText(page, row.box));
    }
    EXPECT_EQ(static_cast<int>(std::size(rows)), cancelled.Count());
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    HWND page = ShowPage(row.page);
    if (EntryRows(page, {row.page, row.list, offset(row.page), 0, 0, nullptr}) < 2) Click(page, IDC_DB_NEW);
    SelectRows(page, row.list, {0});
    const std::string chosen = std::string(".\\") + row.folder + "\\" + row.file;
    {
      cScopedFileDialogAnswerer files(std::string(folder) + "\\" + row.folder + "\\" + row.file);
      Click(page, row.browse);
      Pump(20);
      ASSERT_EQ(1, files.Count());
    }
    EXPECT_EQ(chosen, ItemText(page, row.box));
    SelectRows(page, row.list, {1});
    EXPECT_NE(chosen, ItemText(page, row.box)) << "another entry";
    SelectRows(page, row.list, {0});
    EXPECT_EQ(chosen, ItemText(page, row.box)) << "the entry keeps what was chosen";
  }
  {
    // The dedicated bitmaps are built from the chosen files, which do not exist: the boxes that
    // say so are answered.
    cScopedBoxAnswerer boxes;
    Press(PSBTN_APPLYNOW);
  }
  for (const auto& row : rows)
    EXPECT_EQ(std::string(".\\") + row.folder + "\\" + row.file, row.stored(offset(row.page))) << row.file;
  Press(PSBTN_CANCEL);
}

// The sample project's ten list files (and the bitmaps the dedicated bitmaps are built again
// from at 適用) in the test's folder, loaded.
bool UseTheSampleLists() {
  const std::string sample = test::ProgramFolder() + "\\..\\project\\default\\database";
  for (const char* path : DatabaseFiles) {
    const std::string name = std::string(path).substr(std::string(path).rfind('\\') + 1);
    if (!CopyFileA((sample + "\\" + name).c_str(), path, FALSE)) return false;
  }
  return test::CopyFolder(test::ProgramFolder() + "\\..\\project\\bmp", "bmp") && g_Database.LoadAll() == 1;
}

// The sample's ten lists, every entry of every page touched without a change of its own: 適用
// then writes every file byte for byte as it was: a value the sample stores outside the range of
// its box would come back held within the range.
TEST_F(DatabaseWindowTest, TheSampleTouchedWithoutAChangeIsAppliedByteForByte) {
  ASSERT_TRUE(UseTheSampleLists());
  const Files original = ReadFiles();
  std::vector<int> sizes;
  g_Database.ForEachList([&](const auto& list, const char*) { sizes.push_back(static_cast<int>(list.size())); });
  Open();
  int touched = 0;
  for (const TouchedPage& p : kTouchedPages) {
    SCOPED_TRACE(p.page);
    HWND page = ShowPage(p.page);
    ASSERT_NE(nullptr, page);
    const int entries = EntryRows(page, p);
    ASSERT_EQ(sizes[static_cast<size_t>(p.page)] - p.rowOffset, entries) << "every entry has its row";
    for (int row = 0; row < entries; ++row, ++touched) TouchEntry(page, p, row);
  }
  EXPECT_LT(20, touched) << "the sample's entries";
  Apply();
  const Files applied = ReadFiles();
  for (int i = 0; i < kDatabaseLists; ++i) EXPECT_TRUE(original[i] == applied[i]) << DatabaseFiles[i];
  Press(PSBTN_CANCEL);
}

// The entries the editor makes start within their boxes: on every page an entry made by "新規"
// and one by "データ数" raised by one, applied, then touched without a change and applied again,
// leave every file byte for byte as the first 適用 wrote it.
TEST_F(DatabaseWindowTest, EntriesTheEditorMakesAreAppliedByteForByteWhenTouched) {
  Open();
  for (const TouchedPage& p : kTouchedPages) {
    SCOPED_TRACE(p.page);
    HWND page = ShowPage(p.page);
    ASSERT_NE(nullptr, page);
    Click(page, IDC_DB_NEW);
    const int shown = EntryRows(page, p);
    ModalWindowScript box("データ数", [shown](HWND box) {
      SetDlgItemTextA(box, IDC_INPUT_EDIT, std::to_string(shown + 1).c_str());
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_INPUT_OK, BN_CLICKED), 0);
    });
    Click(page, IDC_DB_COUNT);
    Pump([&] { return box.Done() && !FindWindowA(nullptr, "データ数"); }, 5000);
    ASSERT_EQ(shown + 1, EntryRows(page, p)) << "one entry more";
  }
  Apply();
  const Files made = ReadFiles();
  for (const TouchedPage& p : kTouchedPages) {
    SCOPED_TRACE(p.page);
    HWND page = ShowPage(p.page);
    const int entries = EntryRows(page, p);
    for (int row = entries - 2; row < entries; ++row) TouchEntry(page, p, row);
  }
  Apply();
  const Files touched = ReadFiles();
  for (int i = 0; i < kDatabaseLists; ++i) EXPECT_TRUE(made[i] == touched[i]) << DatabaseFiles[i];
  Press(PSBTN_CANCEL);
}

// "クリア" makes of an entry what "新規" makes, on every page: each of the sample's entries
// cleared in turn is applied byte for byte as the entry "新規" appended (an animation set keeps
// none of its animations' frames, an effect none of its frames, a sword type none of its
// positions).
TEST_F(DatabaseWindowTest, ClearMakesOfAnEntryWhatNewMakesOnEveryPage) {
  ASSERT_TRUE(UseTheSampleLists());
  std::vector<int> differing(kDatabaseLists, 0);
  int list = 0;
  g_Database.ForEachList([&](const auto& entries, const char*) {
    using T = std::decay_t<decltype(entries.front())>;
    T made;
    GiveNewEntryValues(made);
    EXPECT_FALSE(test::RecordBytes(made).empty());
    const size_t first = static_cast<size_t>(kTouchedPages[static_cast<size_t>(list)].rowOffset);
    for (size_t i = first; i < entries.size(); ++i)
      differing[static_cast<size_t>(list)] += test::RecordBytes(entries[i]) != test::RecordBytes(made);
    ++list;
  });
  Open();
  for (const TouchedPage& p : kTouchedPages) {
    SCOPED_TRACE(p.page);
    HWND page = ShowPage(p.page);
    ASSERT_NE(nullptr, page);
    const int entries = EntryRows(page, p);
    for (int row = 0; row < entries; ++row) {
      SelectRows(page, p.list, {row});
      Click(page, IDC_DB_CLEAR);
    }
    Click(page, IDC_DB_NEW);
    ASSERT_EQ(entries + 1, EntryRows(page, p));
  }
  Apply();
  list = 0;
  g_Database.ForEachList([&](const auto& entries, const char* path) {
    SCOPED_TRACE(path);
    const TouchedPage& p = kTouchedPages[static_cast<size_t>(list)];
    EXPECT_LT(0, differing[static_cast<size_t>(list++)]) << "the sample's entries were not what 新規 makes";
    const std::vector<uint8_t> made = test::RecordBytes(entries.back());
    for (size_t i = static_cast<size_t>(p.rowOffset); i + 1 < entries.size(); ++i)
      EXPECT_TRUE(test::RecordBytes(entries[i]) == made) << "entry " << i;
  });
  Press(PSBTN_CANCEL);
}

}  // namespace
}  // namespace pagestest
