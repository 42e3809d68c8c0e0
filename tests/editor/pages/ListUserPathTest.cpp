// Every record list of the editor under the user's hand, one table: the behaviour page's four
// lists in the character window and in the dialog "フローデータ", the appearance conditions of the
// block, character and item windows, the item's effect commands, the database pages' lists and
// their inner lists, the animation pattern dialog, the stage's backgrounds, the world map's event
// palette and event dialog, and the bitmap tool's files. Each is driven by real input on the
// screen: a click on a row, Shift and Ctrl clicks where the list takes several rows, Down and Up,
// a double click (which opens the element's dialog where the list has one) and the right
// button's menu left with Escape. After each, the list box, the list's own selection (which
// every redraw of the owner puts back into the list box) and the record the owner shows name the
// row the user chose; after the dismissed menu, an edit of the shown record lands in that row.
// Where the owner edits the current record, two paths follow: a click on the new-entry row and a
// character typed into the record's field make a new last element of what was typed; the last
// rows deleted (the list's delete button, or Ctrl+X where the list has none) leave the last
// element current, and a character typed then lands in it. Where the list lies on a page of a
// sheet, the new-entry row clicked, another page shown and this one again with clicks on their
// tabs, the owner shows what the row then current stands for (the new-entry row: the element it
// would make, as before).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordWindowFixture.h"
#include "SheetTestInput.h"
#include "TestSupport.h"
#include "editor/app/BitmapConvertDialog.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/FreeMemory.h"
#include "editor/framework/ListCtrl.h"
#include "editor/framework/SafeDelete.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/AnimePage.h"
#include "editor/pages/AnimePatternDialog.h"
#include "editor/pages/AnimePreview.h"
#include "editor/pages/AnimeSetPage.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/CharaDataWindow.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/DatabasePages.h"
#include "editor/pages/DatabaseWindow.h"
#include "editor/pages/EffectPage.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/pages/KindEffectPages.h"
#include "editor/pages/SwordTypePage.h"
#include "editor/stage/StageBasicPage.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageSettingsSheet.h"
#include "editor/stage/WorldEventDialog.h"
#include "editor/stage/WorldEventPalette.h"
#include "editor/stage/WorldMapEditState.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "model/WorldMap.h"
#include "resources/DatabaseIds.h"
#include "resources/WorldMapIds.h"

namespace pagestest {
namespace {

// The selected rows of a list and its current row.
struct Selection {
  std::vector<int> rows;
  int current = -1;
  bool operator==(const Selection& other) const { return rows == other.rows && current == other.current; }
};

std::ostream& operator<<(std::ostream& out, const Selection& s) {
  out << "rows {";
  for (size_t i = 0; i < s.rows.size(); ++i) out << (i ? " " : "") << s.rows[i];
  return out << "} current " << s.current;
}

bool TakesSeveral(HWND box) { return (GetWindowLongA(box, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0; }

// What the user sees: the rows the list box shows selected and its caret (the selection of a
// list box that takes one row).
Selection BoxSelection(HWND box) {
  Selection s;
  const int count = static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0));
  if (TakesSeveral(box)) {
    for (int row = 0; row < count; ++row)
      if (SendMessageA(box, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0) s.rows.push_back(row);
    s.current = static_cast<int>(SendMessageA(box, LB_GETCARETINDEX, 0, 0));
  } else {
    s.current = static_cast<int>(SendMessageA(box, LB_GETCURSEL, 0, 0));
    if (s.current >= 0) s.rows.push_back(s.current);
  }
  return s;
}

// What the program holds: the list's own selection, which its redraw shows.
Selection ListSelection(const cListCtrlBase& list) {
  Selection s;
  s.current = list.m_nCurSel;
  if (!list.m_bMultiSel) {
    if (s.current >= 0) s.rows.push_back(s.current);
    return s;
  }
  for (size_t row = 0; row < list.m_vSelFlags.size(); ++row)
    if (list.m_vSelFlags[row]) s.rows.push_back(static_cast<int>(row));
  return s;
}

std::string WindowText(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A list as the table names it.
struct UserList {
  std::string name;
  std::function<cListCtrlBase*()> list;
  // The owner's edit bound to a field of the current record, and that field of a row's element
  // as the edit shows it; or, for an owner without such an edit, what it shows of the current
  // row. Neither: the owner shows no record of the list.
  int field = 0;
  std::function<std::string(int row)> element;
  std::function<std::string()> shown;
  bool edits = false;  // a double click opens the element's dialog
  bool menu = true;    // the right button opens the list's menu
  int deleteButton = 0;  // the owner's button that deletes the selected rows; 0: Ctrl+X cuts them
  // Shows the list (the page of a sheet that holds it) before its steps.
  std::function<void()> show;
  // Shows another page of the sheet and the list's page again, as the user does; null where the
  // list's window has no other page.
  std::function<void()> away;
};

// A window that holds lists: `with` opens it, runs the body while it is open (from inside its
// loop when it is modal) and closes it.
struct ListWindow {
  std::string name;
  std::function<void(const std::function<void()>&)> with;
  std::vector<UserList> lists;
};

// What the user does, with the selection it leaves.
enum class Act { Click, ShiftClick, CtrlClick, Down, Up, DoubleClick, RightMenuEscape };
struct Step {
  const char* what;
  Act act;
  int row;
  Selection after;
  bool several;  // only in a list that takes several rows
};
const Step kSteps[] = {
    {"a click", Act::Click, 0, {{0}, 0}, false},
    {"a click on another row", Act::Click, 1, {{1}, 1}, false},
    {"a Shift click", Act::ShiftClick, 2, {{1, 2}, 2}, true},
    {"a Ctrl click", Act::CtrlClick, 0, {{0, 1, 2}, 0}, true},
    {"a click again", Act::Click, 1, {{1}, 1}, false},
    {"Down", Act::Down, -1, {{2}, 2}, false},
    {"Up", Act::Up, -1, {{1}, 1}, false},
    {"a double click", Act::DoubleClick, 2, {{2}, 2}, false},
    {"the right button's menu left with Escape", Act::RightMenuEscape, 0, {{0}, 0}, false},
};

BOOL CALLBACK NoteDialog(HWND window, LPARAM param) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "#32770" && IsWindowVisible(window))
    reinterpret_cast<std::set<HWND>*>(param)->insert(window);
  return TRUE;
}

// The dialogs of the thread shown now.
std::set<HWND> ShownDialogs() {
  std::set<HWND> dialogs;
  EnumThreadWindows(GetCurrentThreadId(), &NoteDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

// Closes, from inside whatever loop runs, every dialog that opens from now on (the innermost
// first), noting what the list holds as current when the first one has opened.
class DialogCloser {
 public:
  explicit DialogCloser(const cListCtrlBase& list) : m_Before(ShownDialogs()), m_List(list) {
    s_lpCloser = this;
    m_nTimer = SetTimer(nullptr, 0, 20, &DialogCloser::Tick);
  }
  ~DialogCloser() {
    KillTimer(nullptr, m_nTimer);
    s_lpCloser = nullptr;
  }
  bool Seen() const { return m_bSeen; }
  int RowAtOpening() const { return m_nRow; }
  // Whether a dialog of ours is still shown.
  bool Open() const {
    for (HWND dialog : ShownDialogs())
      if (!m_Before.count(dialog)) return true;
    return false;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogCloser* self = s_lpCloser;
    if (!self) return;
    for (HWND dialog : ShownDialogs()) {
      if (self->m_Before.count(dialog) || !IsWindowEnabled(dialog)) continue;
      if (!self->m_bSeen) {
        self->m_bSeen = true;
        self->m_nRow = self->m_List.GetDataIndex() - self->m_List.m_nRowOffset;
      }
      if (self->m_Closed.insert(dialog).second)
        PostMessageA(dialog, WM_CLOSE, 0, 0);
      else
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  }
  static inline DialogCloser* s_lpCloser = nullptr;
  std::set<HWND> m_Before;
  std::set<HWND> m_Closed;
  const cListCtrlBase& m_List;
  UINT_PTR m_nTimer = 0;
  bool m_bSeen = false;
  int m_nRow = -1;
};

BOOL CALLBACK FindMenu(HWND window, LPARAM param) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "#32768" && IsWindowVisible(window)) {
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
  }
  return TRUE;
}

bool MenuShown() {
  bool shown = false;
  EnumWindows(&FindMenu, reinterpret_cast<LPARAM>(&shown));
  return shown;
}

cEdFlow ListedFlow(const char* memo, int commands) {
  cEdFlow flow;
  flow.m_strName = memo;
  flow.m_vCond.resize(3);
  cEdKeyCond key;
  key.m_vbKeys.assign(kKeyCount, kKeyNotTested);
  for (int k : {kKeyZ, kKeyX, kKeyUp}) {
    key.m_vbKeys[static_cast<size_t>(k)] = kKeyPressed;
    flow.m_vKeyCond.push_back(key);
  }
  cEdCommand wait;
  wait.m_cKind = kMoveWait;
  flow.m_vCommand.assign(static_cast<size_t>(commands), wait);
  return flow;
}

template <class T>
void NameEntries(std::vector<T>& list, int count, const char* prefix) {
  list.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) list[static_cast<size_t>(i)].m_strName = prefix + std::to_string(i);
}

class ListUserPathTest : public RecordWindowTest {
 protected:
  void SetUp() override {
    RecordWindowTest::SetUp();
    // A character whose flows, and each flow's conditions, key conditions and commands, are
    // three or more; three appearance conditions on every kind of record; three effects.
    g_Stage.m_vPaletteChara[2].m_vFlow = {ListedFlow("flow0", 3), ListedFlow("flow1", 4), ListedFlow("flow2", 5)};
    g_Stage.m_vPaletteChara[2].m_vCond.resize(3);
    g_Stage.m_vPaletteBlock[1].m_vCond.resize(3);
    cEdItem& item = g_Stage.m_vPaletteItem[1];
    item.m_vCond.resize(3);
    cEdCommand getItem;
    getItem.m_cTable = kTableFlow;
    getItem.m_cKind = kFlowCmdGetItem;
    getItem.m_vnParam = {0, 1};
    item.m_vCommand.assign(3, getItem);
    m_Flows = {ListedFlow("dialog0", 3), ListedFlow("dialog1", 4), ListedFlow("dialog2", 2)};

    // The database: four entries in every list, three frames and positions in every entry.
    cEdDatabase& db = g_Database;
    NameEntries(db.m_vAnimeSet, 4, "set");
    NameEntries(db.m_vAnime, 4, "anime");
    NameEntries(db.m_vCharaExcBmp, 4, "exc");
    NameEntries(db.m_vSwordType, 4, "sword");
    NameEntries(db.m_vEffect, 4, "effect");
    NameEntries(db.m_vCharaEffect, 4, "chara");
    NameEntries(db.m_vScrEffect, 4, "screen");
    NameEntries(db.m_vPicture, 4, "pic");
    NameEntries(db.m_vSound, 4, "snd");
    NameEntries(db.m_vBgm, 4, "bgm");
    for (cEdSwordType& sword : db.m_vSwordType) sword.m_vPositions.resize(3);
    for (cEdEffect& effect : db.m_vEffect) effect.m_vFrames.resize(3);
    m_Anime.m_vFrames.resize(3);
    for (int i = 0; i < 3; ++i) {
      m_Anime.m_vFrames[static_cast<size_t>(i)].m_nPattern = 1 + i;
      m_Anime.m_vFrames[static_cast<size_t>(i)].m_nTime = 10 + i;
    }

    // Three backgrounds, three event templates (the map's own come back at the end), an event of
    // three pages.
    g_Stage.m_vBack.assign(3, cEdStageBack());
    m_vMapTemplates = g_WorldMap.m_vTemplates;
    g_WorldMap.m_vTemplates.clear();
    for (int i = 0; i < 3; ++i) {
      cEdWorldEvent event;
      event.SetDefault();
      event.m_strName = "template" + std::to_string(i);
      g_WorldMap.m_vTemplates.push_back(event);
    }
    m_Event.SetDefault();
    m_Event.m_vPages.resize(3);
    for (int i = 0; i < 3; ++i) {
      cEdWorldEventPage& page = m_Event.m_vPages[static_cast<size_t>(i)];
      page.m_nType = kWorldEventWorld;
      page.m_nWorld = 1 + i;
      page.m_strWorldName = "world" + std::to_string(i);
    }
    g_WorldMapEditState = cWorldMapEditState();
  }

  void TearDown() override {
    SafeDelete(&g_pStageSettingsSheet);
    if (g_pDatabaseWindow) {
      cDatabaseWindow* held = g_pDatabaseWindow;
      g_pDatabaseWindow = nullptr;
      delete held;
    }
    g_ModelessManager.ShowAll(1);
    g_ModelessManager.EnableAll(1);
    g_WorldMap.m_vTemplates = m_vMapTemplates;
    g_WorldMapEditState = cWorldMapEditState();
    RecordWindowTest::TearDown();
  }

  // The centre of the row's rectangle on the screen, a little in from its left edge.
  POINT RowPoint(HWND box, int row) {
    RECT r = {};
    SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    RECT client = {};
    GetClientRect(box, &client);
    EXPECT_LE(r.bottom, client.bottom) << "row " << row << " is shown whole";
    POINT at = {r.left + std::min(12L, (r.right - r.left) / 2), (r.top + r.bottom) / 2};
    ClientToScreen(box, &at);
    // Nothing lies over the row: a dialog of the step before may still be on its way off.
    Pump([&] { return WindowFromPoint(at) == box; }, 5000);
    if (const HWND over = WindowFromPoint(at); over != box) {
      char name[64] = "", title[128] = "";
      GetClassNameA(over, name, sizeof name);
      GetWindowTextA(GetAncestor(over, GA_ROOT), title, sizeof title);
      ADD_FAILURE() << "row " << row << " lies under " << name << " of \"" << title << "\", not the list box";
    }
    return at;
  }

  // A click of its own: the one before, on the same point, is longer ago than a double click
  // takes.
  void ClickRow(HWND box, int row, WORD held) {
    const POINT at = RowPoint(box, row);
    if (at.x == m_LastClick.x && at.y == m_LastClick.y)
      while (GetTickCount() - m_dwLastClick <= GetDoubleClickTime() + 50) Pump(20);
    if (held) test::SendKey(held, false);
    test::LeftClick(at);
    if (held) test::SendKey(held, true);
    m_LastClick = at;
    m_dwLastClick = GetTickCount();
  }
  void DoubleClickRow(HWND box, int row) {
    ClickRow(box, row, 0);
    test::LeftClick(m_LastClick);
    m_dwLastClick = GetTickCount();
  }

  // Right button pressed and released over the row; the menu that opens is left with Escape by
  // the user's other hand. Whether a menu was shown.
  bool RightClickMenuEscape(HWND box, int row) {
    std::atomic<bool> shown{false}, done{false};
    std::thread hand([&] {
      for (int i = 0; i < 800 && !shown; ++i) {
        if (MenuShown())
          shown = true;
        else
          Sleep(10);
      }
      if (shown) {
        Sleep(150);
        test::PressKey(VK_ESCAPE);
      }
      done = true;
    });
    const POINT at = RowPoint(box, row);
    test::SendMouse(at, 0);
    Pump(60);
    test::SendMouse(at, MOUSEEVENTF_RIGHTDOWN);
    Pump(60);
    test::SendMouse(at, MOUSEEVENTF_RIGHTUP);
    Pump([&] { return done.load() && !MenuShown(); }, 10000);
    hand.join();
    return shown;
  }

  std::string Shown(const UserList& u, HWND owner) const {
    if (u.field) return WindowText(GetDlgItem(owner, u.field));
    return u.shown ? u.shown() : std::string();
  }

  // The steps of the table on one list.
  void RunSteps(const UserList& u) {
    SCOPED_TRACE(u.name);
    if (u.show) u.show();
    cListCtrlBase* list = u.list();
    ASSERT_NE(nullptr, list);
    const HWND box = list->m_hWnd;
    const HWND owner = GetParent(box);
    ASSERT_TRUE(box && IsWindowVisible(box));
    ASSERT_GE(list->ElementCount() - list->m_nRowOffset, 3) << "three element rows";
    ASSERT_EQ(list->m_bMultiSel != 0, TakesSeveral(box)) << "the list box and the list take as many rows";
    SetForegroundWindow(GetAncestor(box, GA_ROOT));
    Pump(50);
    const bool describes = u.field || u.shown;
    for (const Step& step : kSteps) {
      if (step.several && !list->m_bMultiSel) continue;
      if (step.act == Act::RightMenuEscape && !u.menu) continue;
      SCOPED_TRACE(step.what);
      std::unique_ptr<DialogCloser> closer;
      switch (step.act) {
        case Act::Click: ClickRow(box, step.row, 0); break;
        case Act::ShiftClick: ClickRow(box, step.row, VK_SHIFT); break;
        case Act::CtrlClick: ClickRow(box, step.row, VK_CONTROL); break;
        case Act::Down: test::PressKey(VK_DOWN); break;
        case Act::Up: test::PressKey(VK_UP); break;
        case Act::DoubleClick:
          closer = std::make_unique<DialogCloser>(*list);
          DoubleClickRow(box, step.row);
          break;
        case Act::RightMenuEscape: EXPECT_TRUE(RightClickMenuEscape(box, step.row)) << "the menu opened"; break;
      }
      const auto settled = [&] {
        if (closer && (u.edits ? !closer->Seen() || closer->Open() : closer->Open())) return false;
        return BoxSelection(box) == step.after && ListSelection(*list) == step.after &&
               (!describes || Shown(u, owner) == u.element(step.after.current));
      };
      Pump(settled, 4000);
      Pump(50);
      EXPECT_EQ(step.after, BoxSelection(box)) << "the list box";
      EXPECT_EQ(step.after, ListSelection(*list)) << "the list's own selection";
      if (describes) {
        EXPECT_EQ(u.element(step.after.current), Shown(u, owner)) << "the record the owner shows";
      }
      if (closer) {
        EXPECT_EQ(u.edits, closer->Seen()) << "a dialog opened";
        if (u.edits) {
          EXPECT_EQ(step.row, closer->RowAtOpening()) << "the row the dialog edits";
        }
        EXPECT_FALSE(closer->Open());
      }
    }
    if (!u.field) return;
    const HWND field = GetDlgItem(owner, u.field);
    if (u.menu) {
      // After the dismissed menu the owner shows row 0: a character typed into its field lands
      // there, and row 2, current before, keeps its own.
      SCOPED_TRACE("typed after the menu");
      const std::string row0 = u.element(0), row2 = u.element(2);
      SetWindowTextA(field, (WindowText(field) + "7").c_str());
      Pump(50);
      EXPECT_EQ(row0 + "7", u.element(0));
      EXPECT_EQ(row2, u.element(2));
    }
    const auto rows = [list] { return list->ElementCount() - list->m_nRowOffset; };
    // The row current in the list box and in the list, and the owner showing that row's element.
    const auto holds = [&](int row) {
      const Selection only{{row}, row};
      return BoxSelection(box) == only && ListSelection(*list) == only && Shown(u, owner) == u.element(row);
    };
    {
      SCOPED_TRACE("a click on the new-entry row, then a character typed");
      const int before = rows();
      ClickRow(box, before, 0);
      const Selection dashed{{before}, before};
      Pump([&] { return BoxSelection(box) == dashed && ListSelection(*list) == dashed; }, 4000);
      EXPECT_EQ(dashed, ListSelection(*list)) << "the new-entry row is current";
      const std::string fresh = Shown(u, owner);
      if (u.away) {
        SCOPED_TRACE("another page shown and this one again");
        u.away();
        Pump([&] { return BoxSelection(box) == ListSelection(*list); }, 4000);
        EXPECT_EQ(ListSelection(*list), BoxSelection(box)) << "the list box";
        const int current = list->m_nCurSel;
        ASSERT_GE(current, 0) << "a row is current";
        EXPECT_EQ(current == before ? fresh : u.element(current), Shown(u, owner))
            << "the owner shows what row " << current << " stands for";
        if (current != before) {
          ClickRow(box, before, 0);
          Pump([&] { return ListSelection(*list) == dashed && Shown(u, owner) == fresh; }, 4000);
          EXPECT_EQ(fresh, Shown(u, owner));
        }
      }
      TypeAtEnd(field, '5');
      Pump([&] { return rows() == before + 1 && holds(before); }, 4000);
      ASSERT_EQ(before + 1, rows()) << "the edit made an element";
      EXPECT_NE(fresh, u.element(before));
      EXPECT_TRUE(holds(before)) << "the new element is current and shown: " << ListSelection(*list);
    }
    {
      SCOPED_TRACE("the last rows deleted, then a character typed");
      const int before = rows();
      ClickRow(box, before - 2, 0);
      if (list->m_bMultiSel) ClickRow(box, before - 1, VK_SHIFT);
      const int kept = list->m_bMultiSel ? before - 2 : before - 1;
      if (u.deleteButton) {
        test::LeftClick(test::CentreOf(GetDlgItem(owner, u.deleteButton)));
      } else {
        test::SendKey(VK_CONTROL, false);
        test::PressKey('X');
        test::SendKey(VK_CONTROL, true);
      }
      Pump([&] { return rows() == kept && holds(kept - 1); }, 4000);
      ASSERT_EQ(kept, rows()) << "the rows went";
      EXPECT_TRUE(holds(kept - 1)) << "the last element is current: " << ListSelection(*list);
      const std::string last = u.element(kept - 1);
      TypeAtEnd(field, '6');
      Pump([&] { return u.element(kept - 1) != last; }, 4000);
      EXPECT_EQ(kept, rows());
      EXPECT_NE(last, u.element(kept - 1)) << "the typed character landed in the last element";
      EXPECT_EQ(Shown(u, owner), u.element(kept - 1));
    }
  }

  // A click on the sheet's tab of a page, as the user shows a page; the page is shown then.
  void ClickTab(HWND sheet, int index) {
    const HWND tabs = PropSheet_GetTabControl(sheet);
    RECT r = {};
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, index, &r)) << "tab " << index;
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tabs, &at);
    ASSERT_EQ(tabs, WindowFromPoint(at)) << "tab " << index << " is shown";
    test::LeftClick(at);
    m_LastClick = {-1, -1};
    Pump([&] { return TabCtrl_GetCurSel(tabs) == index; }, 4000);
    ASSERT_EQ(index, TabCtrl_GetCurSel(tabs)) << "tab " << index;
    Pump(50);
  }
  // Another tab of the sheet clicked (a neighbour of the page's, so it is shown), then the page's.
  void AwayAndBack(HWND sheet, int index) {
    ClickTab(sheet, index > 0 ? index - 1 : index + 1);
    ClickTab(sheet, index);
  }

  // A character typed at the end of an edit, as the user does: a click into it, End, the key.
  void TypeAtEnd(HWND field, WORD key) {
    ASSERT_TRUE(IsWindowEnabled(field)) << "the field takes typing";
    test::LeftClick(test::CentreOf(field));
    Pump([field] { return GetFocus() == field; }, 2000);
    ASSERT_EQ(field, GetFocus());
    test::PressKey(VK_END);
    test::PressKey(key);
    m_LastClick = {-1, -1};
    Pump(50);
  }

  // Runs the steps of every list of the window.
  void RunWindow(const ListWindow& w) {
    SCOPED_TRACE(w.name);
    bool ran = false;
    w.with([&] {
      ran = true;
      for (const UserList& u : w.lists) RunSteps(u);
    });
    EXPECT_TRUE(ran) << "the window opened";
  }

  // A modal dialog that `open` runs: the body runs inside it once `ready`, then `close` ends it.
  static void WithModal(const std::function<bool()>& ready, const std::function<void()>& open,
                        const std::function<void()>& close, const std::function<void()>& body) {
    test::ModalStep::Run(ready, [&] {
      body();
      close();
    }, open, 30000);
  }

  // The record window's sheet: the body runs on the page shown; Cancel closes it.
  void WithSheet(const std::function<void()>& open, const std::function<void()>& body) {
    open();
    body();
    Press(PSBTN_CANCEL);
  }

  std::vector<ListWindow> Table();

  POINT m_LastClick = {-1, -1};
  DWORD m_dwLastClick = 0;
  std::vector<cEdFlow> m_Flows;
  cEdAnime m_Anime;
  cEdWorldEvent m_Event;
  std::vector<cEdWorldEvent> m_vMapTemplates;
  cScopedFreeMemory m_Memory{64ull << 30};
};

cCharaPage4* CharaPage4() {
  cCharaDataWindow* window = g_StageDocument.m_pCharaDataWindow;
  return window ? window->m_lpPage4 : nullptr;
}

// The four lists of a behaviour page: the flows show the current flow's memo.
std::vector<UserList> BehaviourLists(const char* where, const std::function<cCharaPage4*()>& page) {
  const auto flows = [page]() -> cListCtrlBase* { return page() ? &page()->m_Lists.m_cgFlowList.m_Ctrl : nullptr; };
  std::vector<UserList> lists;
  UserList flowList{std::string(where) + ": flows", flows};
  flowList.field = 1468;
  flowList.deleteButton = 1067;
  flowList.element = [page](int row) { return CheckedAt(page()->m_Lists.m_vWorkFlow, row).m_strName; };
  lists.push_back(flowList);
  UserList conds{std::string(where) + ": conditions",
                 [page]() -> cListCtrlBase* { return page() ? &page()->m_Lists.m_cgCondList.m_Ctrl : nullptr; }};
  conds.edits = true;
  lists.push_back(conds);
  UserList keys{std::string(where) + ": key conditions",
                [page]() -> cListCtrlBase* { return page() ? &page()->m_Lists.m_cgKeyCondList.m_Ctrl : nullptr; }};
  keys.edits = true;
  lists.push_back(keys);
  UserList commands{std::string(where) + ": commands",
                    [page]() -> cListCtrlBase* { return page() ? &page()->m_Lists.m_cgCommandList.m_Ctrl : nullptr; }};
  commands.edits = true;
  lists.push_back(commands);
  return lists;
}

// A page of the open database window (null without one).
template <class P>
P* DbPage(int index) {
  return g_pDatabaseWindow ? static_cast<P*>(g_pDatabaseWindow->m_lpPage[index]) : nullptr;
}

// A database page's entry list: the name edit shows the current entry's name.
template <class P>
UserList DbMainList(const char* name, int index) {
  UserList u{name, [index]() -> cListCtrlBase* {
               P* p = DbPage<P>(index);
               return p ? &p->m_List.m_Ctrl : nullptr;
             }};
  u.field = IDC_DB_NAME;
  u.element = [index](int row) {
    P* p = DbPage<P>(index);
    return CheckedAt(p->m_vWork, row + p->m_List.m_Ctrl.m_nRowOffset).m_strName;
  };
  return u;
}

std::vector<ListWindow> ListUserPathTest::Table() {
  std::vector<ListWindow> table;
  {
    const auto page = [this](int index) { return [this, index] { ShowCharaPage(index); }; };
    std::vector<UserList> lists = BehaviourLists("page 4", CharaPage4);
    for (UserList& u : lists) u.show = page(3);
    lists.front().away = [this] { AwayAndBack(Sheet(), 3); };
    UserList conds{"page 1: appearance conditions", []() -> cListCtrlBase* {
                     cCharaDataWindow* window = g_StageDocument.m_pCharaDataWindow;
                     return window && window->m_lpPage1 ? &window->m_lpPage1->m_CondList.m_Ctrl : nullptr;
                   }};
    conds.edits = true;
    conds.show = page(0);
    lists.push_back(conds);
    table.push_back({"the character window",
                     [this](const std::function<void()>& body) {
                       WithSheet([this] { OpenChara(kDataStagePalette, 2); }, body);
                     },
                     lists});
  }
  {
    UserList conds{"block: appearance conditions", []() -> cListCtrlBase* {
                     cBlockDataWindow* window = g_StageDocument.m_pBlockDataWindow;
                     return window && window->m_lpPage ? &window->m_lpPage->m_CondList.m_Ctrl : nullptr;
                   }};
    conds.edits = true;
    table.push_back({"the block window",
                     [this](const std::function<void()>& body) {
                       WithSheet([this] { OpenBlock(kDataStagePalette, 1); }, body);
                     },
                     {conds}});
  }
  {
    const auto page = [this](int index) {
      return [this, index] {
        SendMessageA(Sheet(), PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        Pump(50);
      };
    };
    UserList conds{"item page 1: appearance conditions", []() -> cListCtrlBase* {
                     cItemDataWindow* window = g_StageDocument.m_pItemDataWindow;
                     return window && window->m_lpPage1 ? &window->m_lpPage1->m_CondList.m_Ctrl : nullptr;
                   }};
    conds.edits = true;
    conds.show = page(0);
    UserList effects{"item page 2: effect commands", []() -> cListCtrlBase* {
                       cItemDataWindow* window = g_StageDocument.m_pItemDataWindow;
                       return window && window->m_lpPage2 ? &window->m_lpPage2->m_Effects.m_cgCommandList.m_Ctrl
                                                          : nullptr;
                     }};
    effects.edits = true;
    effects.show = page(1);
    table.push_back({"the item window",
                     [this](const std::function<void()>& body) {
                       WithSheet([this] { OpenItem(kDataStagePalette, 1); }, body);
                     },
                     {conds, effects}});
  }
  table.push_back({"the dialog フローデータ",
                   [this](const std::function<void()>& body) {
                     WithModal([] { return g_FlowSettings.lpPage && g_FlowSettings.lpPage->m_hWnd &&
                                           g_FlowSettings.lpPage->m_bInitialised &&
                                           IsWindowVisible(g_FlowSettings.lpPage->m_hWnd); },
                               [this] { RunFlowDataDialog(&m_Opener, &m_Manager, &m_Flows, 0, 0); },
                               [] { PostMessageA(g_FlowSettings.lpPage->m_hWnd, WM_CLOSE, 0, 0); }, body);
                   },
                   BehaviourLists("フローデータ", [] { return g_FlowSettings.lpPage; })});

  // The database window: each list on its page.
  {
    std::vector<UserList> lists;
    const auto add = [this, &lists](int index, UserList u) {
      u.show = [this, index] {
        g_pDatabaseWindow->SetCurPage(index);
        Pump(100);
      };
      if (u.field) u.away = [this, index] { AwayAndBack(g_pDatabaseWindow->m_hWnd, index); };
      lists.push_back(u);
    };
    UserList animes{"アニメセット: animations", []() -> cListCtrlBase* {
                      cAnimeSetPage* p = DbPage<cAnimeSetPage>(kPageAnimeSet);
                      return p ? &p->m_Animes.m_Ctrl : nullptr;
                    }};
    animes.edits = true;
    animes.menu = false;
    UserList positions{"ソードタイプ: positions", []() -> cListCtrlBase* {
                         cSwordTypePage* p = DbPage<cSwordTypePage>(kPageSwordType);
                         return p ? &p->m_Positions.m_Ctrl : nullptr;
                       }};
    positions.edits = true;
    UserList frames{"エフェクト: frames", []() -> cListCtrlBase* {
                      cEffectPage* p = DbPage<cEffectPage>(kPageEffect);
                      return p ? &p->m_Frames.m_Ctrl : nullptr;
                    }};
    frames.edits = true;
    add(kPageAnimeSet, DbMainList<cAnimeSetPage>("アニメセット", kPageAnimeSet));
    add(kPageAnimeSet, animes);
    add(kPageAnime, DbMainList<cAnimePage>("アニメ", kPageAnime));
    add(kPageCharaExcBmp, DbMainList<cCharaExcBmpPage>("キャラ専用bmp", kPageCharaExcBmp));
    add(kPageSwordType, DbMainList<cSwordTypePage>("ソードタイプ", kPageSwordType));
    add(kPageSwordType, positions);
    add(kPageEffect, DbMainList<cEffectPage>("エフェクト", kPageEffect));
    add(kPageEffect, frames);
    add(kPageCharaEffect, DbMainList<cCharaEffectPage>("キャラエフェクト", kPageCharaEffect));
    add(kPageScrEffect, DbMainList<cScrEffectPage>("画面エフェクト", kPageScrEffect));
    add(kPagePicture, DbMainList<cPicturePage>("ピクチャー", kPagePicture));
    add(kPageSound, DbMainList<cSoundPage>("効果音", kPageSound));
    add(kPageBgm, DbMainList<cBgmPage>("BGM", kPageBgm));
    table.push_back({"the database window",
                     [this](const std::function<void()>& body) {
                       ASSERT_EQ(1, OpenDatabaseWindow(&m_Opener, &m_Manager));
                       Pump(100);
                       body();
                       SendMessageA(g_pDatabaseWindow->m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                       PostMessageA(m_Opener.m_hWnd, WM_NULL, 0, 0);
                       Pump([] { return g_pDatabaseWindow == nullptr; }, 3000);
                     },
                     lists});
  }
  {
    UserList frames{"アニメパターン: frames", []() -> cListCtrlBase* {
                      return g_pAnimePatternDialog ? &g_pAnimePatternDialog->m_Frames.m_Ctrl : nullptr;
                    }};
    frames.field = IDC_AP_PATTERN;
    frames.deleteButton = IDC_AP_DELETE;
    frames.element = [](int row) {
      return std::to_string(CheckedAt(g_pAnimePatternDialog->m_vWork, row).m_nPattern);
    };
    table.push_back({"the dialog アニメパターン",
                     [this](const std::function<void()>& body) {
                       WithModal([] { return g_pAnimePatternDialog && g_pAnimePatternDialog->m_bInitialised &&
                                             IsWindowVisible(g_pAnimePatternDialog->m_hWnd); },
                                 [this] {
                                   g_pEditedAnime = &m_Anime;
                                   const cPatternOrigin origin;
                                   cAnimePatternDialog dialog(IDD_ANIME_PATTERN, &m_Opener, &origin, &m_Manager,
                                                              nullptr, 0);
                                   dialog.DoModal(0);
                                   g_pEditedAnime = nullptr;
                                 },
                                 [] { PostMessageA(g_pAnimePatternDialog->m_hWnd, WM_CLOSE, 0, 0); }, body);
                     },
                     {frames}});
  }
  {
    UserList backs{"ステージの設定: backgrounds", []() -> cListCtrlBase* {
                     return g_pStageSettingsSheet && g_pStageSettingsSheet->m_lpBasic
                                ? &g_pStageSettingsSheet->m_lpBasic->m_Backs.m_Ctrl
                                : nullptr;
                   }};
    backs.edits = true;
    table.push_back({"the stage settings",
                     [this](const std::function<void()>& body) {
                       ASSERT_EQ(1, OpenStageSettings(&m_Opener));
                       Pump(100);
                       body();
                       SendMessageA(g_pStageSettingsSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                       Pump([] { return g_pStageSettingsSheet == nullptr; }, 3000);
                     },
                     {backs}});
  }
  {
    UserList templates{"イベントパレット: templates", []() -> cListCtrlBase* {
                         return g_pWorldEventPalette ? &g_pWorldEventPalette->m_List.m_Ctrl : nullptr;
                       }};
    // The palette shows its choice as the template the map's pen places.
    templates.shown = [] { return std::to_string(g_WorldMapEditState.m_nPaletteIndex); };
    templates.element = [](int row) { return std::to_string(row); };
    templates.edits = true;
    table.push_back({"the event palette",
                     [this](const std::function<void()>& body) {
                       auto palette = std::make_unique<cWorldEventPalette>(IDD_WORLD_EVENT_PALETTE, &m_Opener, 1,
                                                                           &m_Manager);
                       palette->CreateModeless(0, 1);
                       Pump(100);
                       body();
                       palette.reset();
                       Pump(20);
                     },
                     {templates}});
  }
  {
    UserList pages{"イベント: pages", []() -> cListCtrlBase* {
                     return g_pWorldEventDialog ? &g_pWorldEventDialog->m_Pages.m_Ctrl : nullptr;
                   }};
    pages.field = IDC_WE_WORLD_NAME;
    pages.deleteButton = IDC_WE_DELETE;
    pages.element = [](int row) { return CheckedAt(g_pWorldEventDialog->m_vPages, row).m_strWorldName; };
    table.push_back({"the event dialog",
                     [this](const std::function<void()>& body) {
                       WithModal([] { return g_pWorldEventDialog && g_pWorldEventDialog->m_bInitialised &&
                                             IsWindowVisible(g_pWorldEventDialog->m_hWnd); },
                                 [this] { RunWorldEventDialog(&m_Opener, &m_Manager, &m_Event); },
                                 [] { PostMessageA(g_pWorldEventDialog->m_hWnd, WM_CLOSE, 0, 0); }, body);
                     },
                     {pages}});
  }
  {
    UserList files{"ビットマップ変換: files", []() -> cListCtrlBase* {
                     return g_pBitmapConvertDialog ? &g_pBitmapConvertDialog->m_Files.m_Ctrl : nullptr;
                   }};
    files.menu = false;
    table.push_back({"the bitmap tool",
                     [this](const std::function<void()>& body) {
                       WithModal([] { return g_pBitmapConvertDialog && g_pBitmapConvertDialog->m_bInitialised &&
                                             IsWindowVisible(g_pBitmapConvertDialog->m_hWnd); },
                                 [this] { RunBitmapConvertDialog(&m_Opener, &m_Manager); },
                                 [] { PostMessageA(g_pBitmapConvertDialog->m_hWnd, WM_CLOSE, 0, 0); },
                                 [&body] {
                                   g_pBitmapConvertDialog->m_Files.m_Ctrl.AddEntries({"a.bmp", "b.bmp", "c.bmp"}, 1);
                                   body();
                                 });
                     },
                     {files}});
  }
  return table;
}

TEST_F(ListUserPathTest, EveryListTakesTheUsersClicksKeysAndRightButton) {
  for (const ListWindow& w : Table()) RunWindow(w);
}

}  // namespace
}  // namespace pagestest
