/*
 * Sets up a small project in a temporary folder and drives the database window in it as a user
 * would. SetUp saves known lists and keeps the bytes of their files, so a test can open the
 * window, edit, press a sheet button and compare the files. The window under test is reached
 * through the global g_pDatabaseWindow, which becomes null when the sheet has closed. A modal box
 * holds up the thread that clicked its button, so it is answered from a second thread started
 * before the click. TouchEntry combines these parts with the table of pages to go through an entry
 * and its item dialogs.
 */
#include "DatabaseWindowFixture.h"

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include "SheetTestInput.h"
#include "editor/pages/AnimeSetPage.h"
#include "editor/pages/DatabasePages.h"
#include "editor/pages/EffectPage.h"
#include "editor/pages/SwordTypePage.h"
#include "foundation/DialogSeam.h"
#include "model/Database.h"

namespace pagestest {

namespace {

// The count includes entry 0, which gets no name here: 6 with "pic" gives pic1 to pic5 behind an
// unnamed entry 0.
template <class T>
void Named(std::vector<T>& list, int count, const char* prefix) {
  list.resize(static_cast<size_t>(count));
  for (int i = 1; i < count; ++i) list[static_cast<size_t>(i)].m_strName = prefix + std::to_string(i);
}

}  // namespace

std::string ItemText(HWND page, int id) {
  char text[256] = "";
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

std::string ListRows(HWND page, int id) {
  std::string rows;
  const int count = static_cast<int>(SendDlgItemMessageA(page, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    // LB_GETTEXT has no length limit, so this is for rows shorter than 256 characters.
    SendDlgItemMessageA(page, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows += std::string(text) + "|";
  }
  return rows;
}

void Click(HWND page, int id) {
  // Sent, so a button that opens a modal box does not return until the box is closed.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

ModalWindowScript::ModalWindowScript(const char* caption, std::function<void(HWND)> act) {
  // The thread gets copies of the caption and the act. What the act itself captures by reference
  // must outlive this object.
  const std::string title = caption;
  m_Thread = std::thread([this, title, act] {
    // 300 tries with 10 ms between them give about three seconds. The flag is set after the act
    // returns, so it says that the act is done, not that the dialog is gone.
    for (int i = 0; i < 300 && !m_bDone; ++i) {
      HWND dialog = FindWindowA(nullptr, title.c_str());
      if (dialog && IsWindowVisible(dialog)) {
        act(dialog);
        m_bDone = true;
      }
      Sleep(10);
    }
  });
}

ModalWindowScript::~ModalWindowScript() { m_Thread.join(); }

void DatabaseWindowTest::SetUp() {
  // Comes first because the folders and list files below are made by relative paths.
  m_Dir = std::make_unique<test::TempDir>(true);
  ASSERT_TRUE(CreateDirectoryA("data", nullptr));
  ASSERT_TRUE(CreateDirectoryA("data\\database", nullptr));
  g_Database.SetDefault();
  Named(g_Database.m_vAnimeSet, 3, "set");
  // The animation sets show their entry 0 as a row, so it needs a name as well.
  g_Database.m_vAnimeSet[0].m_strName = "set0";
  Named(g_Database.m_vAnime, 3, "anime");
  Named(g_Database.m_vPicture, 6, "pic");
  Named(g_Database.m_vSound, 4, "snd");
  ASSERT_EQ(1, g_Database.SaveAll());
  m_Original = ReadFiles();

  m_Stage.SetLayout(300, 200, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  m_Stage.MoveTo(10, 10);
  ASSERT_TRUE(m_Stage.Create("stage"));
  m_Manager.AddWindow(&m_Stage);
}

void DatabaseWindowTest::TearDown() {
  if (g_pDatabaseWindow) {
    cDatabaseWindow* held = g_pDatabaseWindow;
    // The global is cleared before the delete, so nothing run by the destructor finds a window
    // half gone. This is for tests that ended with the window open.
    g_pDatabaseWindow = nullptr;
    delete held;
  }
  m_Manager.RemoveWindow(&m_Stage);
  m_Dir.reset();
}

Files DatabaseWindowTest::ReadFiles() const {
  Files files;
  for (const char* path : DatabaseFiles) files.push_back(test::ReadFileBytes(path));
  return files;
}

void DatabaseWindowTest::Open() {
  ASSERT_EQ(1, OpenDatabaseWindow(&m_Stage, &m_Manager));
  ASSERT_NE(nullptr, g_pDatabaseWindow);
  Pump(100);
}

HWND DatabaseWindowTest::Sheet() const { return g_pDatabaseWindow ? g_pDatabaseWindow->m_hWnd : nullptr; }

HWND DatabaseWindowTest::ShowPage(int index) {
  g_pDatabaseWindow->SetCurPage(index);
  Pump(50);
  return g_pDatabaseWindow->m_lpPage[index]->m_hWnd;
}

bool DatabaseWindowTest::Pump(const std::function<bool()>& done, int ms) { return test::PumpManaged(m_Manager, done, ms); }

void DatabaseWindowTest::Press(int button) {
  SendMessageA(Sheet(), PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
  // The empty message gives the loop something to pass through the manager even when the button
  // left the queue empty.
  PostMessageA(m_Stage.m_hWnd, WM_NULL, 0, 0);
  // Apply keeps the window, so its wait runs the full 200 ms; the other buttons wait only until
  // the window is gone.
  Pump([] { return g_pDatabaseWindow == nullptr; }, button == PSBTN_APPLYNOW ? 200 : 3000);
}

bool DatabaseWindowTest::IsApplyEnabled() const {
  HWND apply = GetDlgItem(Sheet(), 0x3021);
  return apply && IsWindowEnabled(apply);
}

void DatabaseWindowTest::Type(HWND page, int id, const char* text) {
  SetWindowTextA(GetDlgItem(page, id), text);
  Pump(20);
}

void DatabaseWindowTest::SelectRows(HWND page, int listId, std::initializer_list<int> rows) {
  HWND list = GetDlgItem(page, listId);
  // An index of -1 deselects every row.
  SendMessageA(list, LB_SETSEL, FALSE, -1);
  for (int row : rows) SendMessageA(list, LB_SETSEL, TRUE, row);
  // The first row given gets the caret, so the list of rows must not be empty.
  SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(*rows.begin()), 0);
  // LB_SETSEL sends no notice to the parent, so the page is told here.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  Pump(20);
}

// The row offset is 1 where entry 0 has no row: six pictures make five rows, and row 0 is entry 1.
// An item list of 0 with a caption means one dialog for the entry itself.
const std::vector<TouchedPage> kTouchedPages = {
    {kPageAnimeSet, IDC_DB_ANIME_SET_LIST, 0, IDC_DB_ANIME_LIST, IDC_AS_EDIT, "アニメパターン"},
    {kPageAnime, IDC_DB_ANIME_LIST, 1, 0, IDC_ANIME_EDIT_PATTERN, "アニメパターン"},
    {kPageCharaExcBmp, IDC_DB_CHARA_EXC_BMP_LIST, 1, 0, 0, nullptr},
    {kPageSwordType, IDC_DB_SWORD_TYPE_LIST, 0, IDC_ST_POSITIONS, IDC_ST_EDIT, "ソードの位置"},
    {kPageEffect, IDC_DB_EFFECT_LIST, 1, IDC_EF_FRAMES, IDC_EF_EDIT, "アニメ"},
    {kPageCharaEffect, IDC_DB_CHARA_EFFECT_LIST, 1, 0, 0, nullptr},
    {kPageScrEffect, IDC_DB_SCR_EFFECT_LIST, 1, 0, 0, nullptr},
    {kPagePicture, IDC_DB_PICTURE_LIST, 1, 0, 0, nullptr},
    {kPageSound, IDC_DB_SOUND_LIST, 1, 0, 0, nullptr},
    {kPageBgm, IDC_DB_BGM_LIST, 1, 0, 0, nullptr},
};

int EntryRows(HWND page, const TouchedPage& p) {
  return static_cast<int>(SendDlgItemMessageA(page, p.list, LB_GETCOUNT, 0, 0)) - 1;
}

void DatabaseWindowTest::RunModal(HWND page, int button, const char* caption, int answer) {
  // The script has to exist before the click, which returns only after the box has been answered.
  ModalWindowScript box(caption, [answer](HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, 0), 0); });
  Click(page, button);
  Pump([&] { return box.Done(); }, 3000);
  EXPECT_TRUE(box.Done()) << caption;
}

void DatabaseWindowTest::TouchEntry(HWND page, const TouchedPage& p, int row) {
  SelectRows(page, p.list, {row});
  RunModal(page, IDC_DB_COUNT, "データ数", IDCANCEL);
  if (!p.itemCaption) return;
  // The item list's rows (a list of the page's own has a new-entry row after them).
  const int items = p.itemList ? static_cast<int>(SendDlgItemMessageA(page, p.itemList, LB_GETCOUNT, 0, 0)) -
                                     (p.itemList == IDC_DB_ANIME_LIST ? 0 : 1)
                               : 1;
  for (int item = 0; item < items; ++item) {
    if (p.itemList) {
      HWND list = GetDlgItem(page, p.itemList);
      // LB_SETSEL works only on lists with multiple selection; the others need LB_SETCURSEL.
      if (GetWindowLongA(list, GWL_STYLE) & LBS_MULTIPLESEL || GetWindowLongA(list, GWL_STYLE) & LBS_EXTENDEDSEL)
        SelectRows(page, p.itemList, {item});
      else {
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(p.itemList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      }
    }
    RunModal(page, p.itemEdit, p.itemCaption, IDC_AP_OK);  // every item dialog's OK
  }
}

void DatabaseWindowTest::Apply() {
  // Answers and counts whatever box comes up, so an unexpected one fails the test with its text
  // instead of stopping it.
  cScopedBoxAnswerer boxes;
  Press(PSBTN_APPLYNOW);
  EXPECT_EQ(0, boxes.Count()) << boxes.LastText();
}

}  // namespace pagestest
