// Prints how long the record list takes to refill its rows and to paste into a database list of
// 999 records (row offset 1: 998 shown rows and the new-entry row), the largest a list holds.
// Every edit refills all rows, so the paste's time is mostly the refill's.
//
// Then the database window with every list at its largest (999 shown entries, 99 sword types):
// the time from the opening command until the window is shown and its queue is empty, the
// first showing of each other page, and a selection change in a main list (a row clicked); each
// beside its goal.
//   list_bench [repeats]   (default 20; the median of the repeats is printed; the window is
//                           opened a quarter as many times, at least three)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "editor/framework/ListCtrl.h"
#include "editor/pages/DatabasePage.h"
#include "editor/pages/DatabaseWindow.h"
#include "foundation/ModelessManager.h"
#include "foundation/Record.h"
#include "model/AnimeRecords.h"
#include "model/Database.h"

namespace {

constexpr int kListId = 100;

void NameText(std::string& text, int, cEdAnime* anime) { text = anime->m_strName; }

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Every database list at its largest, each entry named.
template <class T>
void FillNamed(std::vector<T>& list, int count, const char* prefix) {
  list.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) list[static_cast<size_t>(i)].m_strName = prefix + std::to_string(i);
}

void FillDatabase() {
  g_Database.SetDefault();
  FillNamed(g_Database.m_vAnimeSet, kDbMaxEntries, "セット");
  FillNamed(g_Database.m_vAnime, kDbMaxEntries + 1, "アニメ");
  FillNamed(g_Database.m_vCharaExcBmp, kDbMaxEntries + 1, "専用");
  FillNamed(g_Database.m_vSwordType, kDbMaxSwordTypes, "ソード");
  FillNamed(g_Database.m_vEffect, kDbMaxEntries + 1, "エフェクト");
  FillNamed(g_Database.m_vCharaEffect, kDbMaxEntries + 1, "キャラエフェクト");
  FillNamed(g_Database.m_vScrEffect, kDbMaxEntries + 1, "画面エフェクト");
  FillNamed(g_Database.m_vPicture, kDbMaxEntries + 1, "ピクチャー");
  FillNamed(g_Database.m_vSound, kDbMaxEntries + 1, "効果音");
  FillNamed(g_Database.m_vBgm, kDbMaxEntries + 1, "BGM");
}

// The editor's loop until the queue is empty.
void PumpManaged(cModelessManager& manager) {
  MSG msg;
  while (manager.PumpMessage(msg)) continue;
}

struct cDatabaseFigures {
  std::vector<double> open, slowestPage, allPages, select;
};

// One opening of the database window over `opener`, its pages shown in turn, a row clicked in
// the sound page's list, and the window closed again.
bool RunDatabaseWindow(cWindow& opener, cModelessManager& manager, cDatabaseFigures& figures) {
  PumpManaged(manager);
  double start = bench::Now();
  if (!OpenDatabaseWindow(&opener, &manager)) return false;
  PumpManaged(manager);
  figures.open.push_back(bench::Now() - start);

  double slowest = 0, all = 0;
  for (int page = 1; page < kDatabasePages; ++page) {
    start = bench::Now();
    g_pDatabaseWindow->SetCurPage(page);
    PumpManaged(manager);
    const double took = bench::Now() - start;
    slowest = std::max(slowest, took);
    all += took;
    if (!g_pDatabaseWindow->m_lpPage[page]->m_hWnd) return false;
  }
  figures.slowestPage.push_back(slowest);
  figures.allPages.push_back(all);

  // A row clicked: the list box selects it and tells the page.
  HWND page = g_pDatabaseWindow->m_lpPage[kPageSound]->m_hWnd;
  g_pDatabaseWindow->SetCurPage(kPageSound);
  PumpManaged(manager);
  HWND list = GetDlgItem(page, IDC_DB_SOUND_LIST);
  start = bench::Now();
  SendMessageA(list, LB_SETSEL, FALSE, -1);
  SendMessageA(list, LB_SETSEL, TRUE, 500);
  SendMessageA(list, LB_SETCARETINDEX, 500, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DB_SOUND_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  PumpManaged(manager);
  figures.select.push_back(bench::Now() - start);

  cDatabaseWindow* window = g_pDatabaseWindow;
  g_pDatabaseWindow = nullptr;
  delete window;
  PumpManaged(manager);
  return true;
}

void PrintGoal(const char* name, double figure, double goal) {
  std::printf("%-44s %8.1f ms   goal %6.1f ms   ratio %5.2f\n", name, figure, goal, figure / goal);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
  SetRecordVersion(kRecordVersion, 0);

  // A page with the list box as the database pages have it, shown.
  cWindow page;
  page.m_hWnd = bench::CreateBenchWindow("ListBenchPage", "list_bench");
  HWND box = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT,
                             10, 10, 300, 400, page.m_hWnd, reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr),
                             nullptr);
  SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);

  std::vector<cEdAnime> records(999), work;
  for (size_t i = 0; i < records.size(); ++i) records[i].m_strName = "アニメ " + std::to_string(i);
  cEdAnime current;
  cListCtrl<cEdAnime> list;
  list.Attach(&page, InitListDesc<cEdAnime>(kListId, &records, &work, &current, 1, NameText, 1, 1, 999, 1, 1, 0));
  Pump();

  // The redraw freeze the dialog base puts on the list at the start of every command.
  const auto freeze = [&] {
    SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    list.OnRedrawOff();
  };
  std::vector<double> fills, pastes;
  for (int r = 0; r < repeats; ++r) {
    // A refill as every operation makes it, under the redraw freeze of the dialog base.
    freeze();
    double start = bench::Now();
    list.FillList();
    fills.push_back(bench::Now() - start);
    list.Redraw();
    Pump();

    // A paste of one record in the middle: insert, refill, redraw and paint. (Row by row
    // selection changes of a shown list box repaint each row: they too run frozen.)
    freeze();
    AssignVector(work, records);
    list.FillList();
    list.SelectOnly(500, 1);
    list.Copy();
    list.Redraw();
    Pump();
    freeze();
    start = bench::Now();
    const int pasted = list.Paste();
    UpdateWindow(box);
    pastes.push_back(bench::Now() - start);
    if (!pasted || work.size() != 1000) {
      std::printf("the paste was refused\n");
      return 1;
    }
  }
  std::printf("list of %zu records, %d repeats (median)\n", records.size(), repeats);
  std::printf("%-36s %8.2f ms\n", "FillList (998 rows + new-entry row)", Median(fills));
  std::printf("%-36s %8.2f ms\n", "Paste of one record (refill, paint)", Median(pastes));
  DestroyWindow(page.m_hWnd);
  page.m_hWnd = nullptr;

  FillDatabase();
  // The database window over a stand-in for the stage editor window, with the editor's loop. The
  // manager lists no window, so the opening hides none: on a display without a window manager,
  // Wine (windows managed, its default) waits two seconds for every window hidden to be
  // withdrawn, which says nothing of the database window.
  cWindow opener;
  opener.m_hWnd = bench::CreateBenchWindow("ListBenchOpener", "list_bench opener");
  cModelessManager manager;
  const int openings = std::max(3, repeats / 4);
  cDatabaseFigures figures;
  for (int r = 0; r < openings; ++r) {
    if (!RunDatabaseWindow(opener, manager, figures)) {
      std::printf("the database window did not open\n");
      return 1;
    }
  }
  std::printf("\ndatabase window, 999 entries in every list (99 sword types), %d openings (median)\n", openings);
  PrintGoal("opening (shown, queue empty)", Median(figures.open), 250);
  PrintGoal("first showing of a page, slowest of nine", Median(figures.slowestPage), 250);
  std::printf("%-44s %8.1f ms\n", "first showing of the nine other pages in all", Median(figures.allPages));
  PrintGoal("a row clicked in a main list", Median(figures.select), 100);
  DestroyWindow(opener.m_hWnd);
  opener.m_hWnd = nullptr;
  return 0;
}
