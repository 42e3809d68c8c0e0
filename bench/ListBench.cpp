// Prints how long the record list takes to refill its rows and to paste into a database list of
// 999 records (row offset 1: 998 shown rows and the new-entry row), the largest a list holds.
// Every edit refills all rows, so the paste's time is mostly the refill's.
//   list_bench [repeats]   (default 20; the median of the repeats is printed)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "editor/framework/ListCtrl.h"
#include "foundation/Record.h"
#include "model/AnimeRecords.h"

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
  return 0;
}
