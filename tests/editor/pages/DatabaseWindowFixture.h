// The database window on a fresh project folder: the ten list files written from known lists,
// a stand-in stage editor window registered with a manager of the test's own, and the editor's
// loop (every message through the manager's filter).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "editor/pages/DatabasePage.h"
#include "editor/pages/DatabaseWindow.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowTestSupport.h"

namespace pagestest {

// A dialog item's text, the rows of a list box ("row|row|…|"), a click of a page's button.
std::string ItemText(HWND page, int id);
std::string ListRows(HWND page, int id);
void Click(HWND page, int id);

// Acts from another thread in the first visible top window with the caption while the page
// runs it modally; the destructor waits for the act (at most three seconds).
class ModalWindowScript {
 public:
  ModalWindowScript(const char* caption, std::function<void(HWND)> act);
  ~ModalWindowScript();
  bool Done() const { return m_bDone; }

 private:
  std::atomic<bool> m_bDone{false};
  std::thread m_Thread;
};

using Files = std::vector<std::vector<uint8_t>>;

// The pages of the ten lists with what touching one of their entries takes: its main list (the
// first shown entry's row offset) and, on the pages with item dialogs, the list of the dialog's
// items and the button that opens it.
struct TouchedPage {
  int page, list, rowOffset;
  int itemList, itemEdit;
  const char* itemCaption;
};
extern const std::vector<TouchedPage> kTouchedPages;
// The rows of a page's main list that stand for entries (the new-entry row after them is none).
int EntryRows(HWND page, const TouchedPage& p);

class DatabaseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The ten list files as they are now, in list order.
  Files ReadFiles() const;
  void Open();
  HWND Sheet() const;
  // The page's window, shown first (the sheet creates it on its first showing).
  HWND ShowPage(int index);
  template <class P>
  P& PageAs(int index) {
    return *static_cast<P*>(g_pDatabaseWindow->m_lpPage[index]);
  }
  // Runs the editor's loop until `done` holds (or the time is up).
  bool Pump(const std::function<bool()>& done, int ms = 3000);
  void Pump(int ms) { Pump(nullptr, ms); }
  // Presses a sheet button (PSBTN_*) and lets the loop close the window where it ends.
  void Press(int button);
  bool IsApplyEnabled() const;
  // Types a text into a page's edit (the edit tells the page as typing does).
  void Type(HWND page, int id, const char* text);
  // Makes the rows the only selected ones of a page's list and tells the page.
  void SelectRows(HWND page, int listId, std::initializer_list<int> rows);
  // A dialog the page runs modally, answered with the button as it opens.
  void RunModal(HWND page, int button, const char* caption, int answer);
  // The row's entry selected and touched without a change of its own: "データ数" clicked and its
  // box left with Escape (a click that counts as a change of the entry), and every item dialog
  // of the entry taken by OK as it opened.
  void TouchEntry(HWND page, const TouchedPage& p, int row);
  // 適用 without a box.
  void Apply();

  std::unique_ptr<test::TempDir> m_Dir;
  cModelessManager m_Manager;
  test::TopWindowOf<59> m_Stage;
  Files m_Original;
};

}  // namespace pagestest
