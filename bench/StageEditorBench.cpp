// Prints how long the stage editor takes, on a 512 x 512 stage whose three layers are full, for
// a whole redraw of its 640 x 480 view with the copy into a window, for the undo steps
// (RecordUndo, Undo, Redo) of one layer (the characters, the largest records) and of all three
// at capacities 1 and 3, for ResizeUndoHistory, and for a fill of the whole emptied block layer
// (1 x 1 and 3 x 2 patterns) with its undo and redo; then what Apply of the block data window
// runs on that stage in modes 1 and 2 (RefreshPlacedBlockInherit, RefreshBlockInherit) with
// every block inheriting, and one scan of the character layer by the character group bar
// (every placed character in a group).
//   stage_editor_bench [project folder] [repeats]
// The project folder (default: the sample project beside the programs) gives the editor's
// bitmaps; each figure is the median of the repeats (default 7).
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/pages/CharaGroups.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageDrawing.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageView.h"
#include "foundation/Record.h"
#include "model/GraphicSource.h"
#include "model/Inheritance.h"
#include "model/Stage.h"

namespace {

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::string ProgramFolder() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\'));
}

// The sheets the view draws from, as the project load reads them.
int LoadSheets() {
  if (!LoadGdiPalette("bmp\\plt\\Palette.bmp")) return 0;
  int loaded = 0;
  for (int row = kBmpBlock; row <= kBmpMark; ++row) {
    g_EditorBitmaps.m_Rows[row] = EditorBitmapRow(row);
    loaded += g_EditorBitmaps.m_Bitmap[row].Load(&g_EditorBitmaps.m_Rows[row]) ? 1 : 0;
  }
  return loaded;
}

// Every cell of the three layers occupied: blocks, characters (a quarter facing right) and
// items of varied graphics.
void FillStage(int size) {
  g_Stage.SetDefault();
  g_Stage.SetSize(size, size, 0, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int cell = x + (y << g_Stage.m_nShift);
      g_Stage.m_vBlock.Place(cell).m_sGraphic = static_cast<int16_t>(1 + (x + y) % 100);
      cEdChara& chara = g_Stage.m_vChara.Place(cell);
      chara.m_sGraphic = static_cast<int16_t>(1 + (x * 7 + y) % 100);
      chara.m_cGraphicSource = kGraphicChara;
      chara.m_cOperation = kOperatedByComputer;
      chara.m_cFaceRight = (x + y) % 4 == 0;
      chara.m_bGroup = 1;
      chara.m_sGroup = static_cast<int16_t>((x + y) % 60);
      cEdItem& item = g_Stage.m_vItem.Place(cell);
      item.m_sGraphic = static_cast<int16_t>(1 + (x + 3 * y) % 60);
      item.m_cGraphicSource = kGraphicItem;
    }
}

// Times edit(), then Undo and Redo of it, adding each figure to its list.
template <class Edit>
void TimeStep(Edit edit, std::vector<double>& edits, std::vector<double>& undos, std::vector<double>& redos) {
  cStageDocument& doc = g_StageDocument;
  const cStageGrids stage = cStageDocument::StageGrids();
  double start = bench::Now();
  edit();
  edits.push_back(bench::Now() - start);
  start = bench::Now();
  doc.Undo(stage);
  undos.push_back(bench::Now() - start);
  start = bench::Now();
  doc.Redo(stage);
  redos.push_back(bench::Now() - start);
}

// Prints the medians of an edit, its undo and its redo, each label formed from its own stem.
void PrintStep(const char* editName, const char* what, const std::vector<double>& edits,
               const std::vector<double>& undos, const std::vector<double>& redos) {
  const struct {
    const char* name;
    const std::vector<double>& times;
  } rows[] = {{editName, edits}, {"Undo", undos}, {"Redo", redos}};
  for (const auto& row : rows) {
    char label[80];
    std::snprintf(label, sizeof label, "%s, %s", row.name, what);
    std::printf("%-44s %9.2f ms\n", label, Median(row.times));
  }
  std::fflush(stdout);
}

}  // namespace

// Every cell a block inheriting every group from one of 99 stage palette blocks, each of which
// inherits from a common palette block; then the two refreshes of the block window's Apply.
void TimeBlockInheritance(int size, int repeats) {
  cPaletteLists common = GetPaletteLists(kPaletteCommon);
  std::vector<cEdBlock> commonBlocks(100);
  cScopedPaletteLists commonScope(kPaletteCommon, cPaletteLists{&commonBlocks, common.charas, common.items});
  g_Stage.m_vPaletteBlock.assign(100, cEdBlock());
  for (int i = 1; i < 100; ++i) {
    commonBlocks[static_cast<size_t>(i)].m_sGraphic = static_cast<int16_t>(i);
    cEdBlock& entry = g_Stage.m_vPaletteBlock[static_cast<size_t>(i)];
    entry.m_sGraphic = static_cast<int16_t>(i);
    entry.m_cInheritSource = kPaletteCommon;
    entry.m_sInheritIndex = static_cast<int16_t>(i);
    entry.m_bbInherit.assign(kBlockInheritGroups, 1);
  }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      cEdBlock& block = g_Stage.m_vBlock.Place(x + (y << g_Stage.m_nShift));
      block.m_sGraphic = 1;
      block.m_cInheritSource = kPaletteStage;
      block.m_sInheritIndex = static_cast<int16_t>(1 + (x + y) % 99);
      block.m_bbInherit.assign(kBlockInheritGroups, 1);
    }
  std::vector<double> placed, all;
  for (int r = 0; r < repeats; ++r) {
    double start = bench::Now();
    g_Stage.RefreshPlacedBlockInherit();
    placed.push_back(bench::Now() - start);
    start = bench::Now();
    g_Stage.RefreshBlockInherit();
    all.push_back(bench::Now() - start);
  }
  std::printf("%-44s %9.2f ms\n", "RefreshPlacedBlockInherit, every block", Median(placed));
  std::printf("%-44s %9.2f ms\n", "RefreshBlockInherit, every block", Median(all));
}

int main(int argc, char** argv) {
  const std::string project = argc > 1 ? argv[1] : ProgramFolder() + "\\..\\project";
  const int repeats = std::max(1, argc > 2 ? std::atoi(argv[2]) : 7);
  SetRecordVersion(kRecordVersion, 0);
  if (!SetCurrentDirectoryA(project.c_str())) {
    std::printf("no project folder %s\n", project.c_str());
    return 1;
  }
  std::printf("sheets loaded: %d of %d\n", LoadSheets(), kBmpMark - kBmpBlock + 1);
  constexpr int kSize = 512;
  FillStage(kSize);
  g_StageDocument.m_bStageOpen = 1;
  std::printf("stage %d x %d, three full layers\n", kSize, kSize);

  // The view: the drawing bitmap and the copy into a window, as its paint does them.
  HWND window = bench::CreateBenchWindow("StageEditorBench", "stage_editor_bench");
  cDibBitmap view;
  view.Create(640, 480, 32, 0);
  cStageViewState state;
  state.scrollX = 200;
  state.scrollY = 200;
  state.cursorX = 210;
  state.cursorY = 207;
  std::vector<double> redraws;
  for (int r = 0; r < repeats + 1; ++r) {
    const double start = bench::Now();
    DrawStageView(view, state);
    HDC dc = GetDC(window);
    BitBlt(dc, 0, 0, 640, 480, view.m_hDC, 0, 0, SRCCOPY);
    GdiFlush();
    ReleaseDC(window, dc);
    if (r > 0) redraws.push_back(bench::Now() - start);  // the first draw warms the caches
  }
  std::printf("%-44s %9.2f ms\n", "view redraw 640 x 480 with the copy", Median(redraws));

  // The group bar's repaint: which groups the placed characters use.
  std::vector<double> scans;
  std::array<bool, kCharaGroups> used{};
  for (int r = 0; r < repeats; ++r) {
    const double start = bench::Now();
    MarkUsedGroups(g_Stage.m_vChara, used);
    scans.push_back(bench::Now() - start);
  }
  std::printf("%-44s %9.2f ms (%d groups used)\n", "group bar scan of the character layer", Median(scans),
              static_cast<int>(std::count(used.begin(), used.end(), true)));

  cStageDocument& doc = g_StageDocument;
  for (int capacity : {1, 3}) {
    g_Stage.m_nUndoCount = capacity;
    double start = bench::Now();
    doc.ResizeUndoHistory(capacity, g_Stage.m_nPitch, g_Stage.m_nHeight);
    std::printf("%-44s %9.2f ms (capacity %d kept)\n", "ResizeUndoHistory", bench::Now() - start,
                g_Stage.m_nUndoCount);
    if (g_Stage.m_nUndoCount < capacity) continue;
    for (int mask : {int{kLayerCharas}, int{kLayerAll}}) {
      // Fill the history first, so that every step below shifts a full stack.
      for (int i = 0; i < capacity; ++i) cStageEditorWindow::RecordUndo(mask);
      std::vector<double> records, undos, redos;
      for (int r = 0; r < repeats; ++r) {
        // The recording and one changed cell (a negligible part of the figure).
        TimeStep(
            [&] {
              cStageEditorWindow::RecordUndo(mask);
              g_Stage.m_vChara.Place(r).m_sGraphic = static_cast<int16_t>(1 + r);
            },
            records, undos, redos);
      }
      char what[64];
      std::snprintf(what, sizeof what, "%s, capacity %d", mask == kLayerAll ? "three layers" : "characters", capacity);
      PrintStep("RecordUndo", what, records, undos, redos);
    }
  }

  // The fill: the block layer emptied before every repeat, one undo step of that layer.
  g_Stage.m_nUndoCount = 1;
  doc.ResizeUndoHistory(1, g_Stage.m_nPitch, g_Stage.m_nHeight);
  doc.m_nEditLayer = 0;
  for (int shape : {1, 3}) {
    const int w = shape, h = shape == 1 ? 1 : 2;
    doc.m_nPatternWidth = w;
    doc.m_nPatternHeight = h;
    doc.m_vBlockPattern.assign(static_cast<size_t>(w * h), cEdBlock());
    for (int k = 0; k < w * h; ++k) doc.m_vBlockPattern[static_cast<size_t>(k)].m_sGraphic = static_cast<int16_t>(1 + k);
    std::vector<double> fills, undos, redos;
    for (int r = 0; r < repeats; ++r) {
      g_Stage.m_vBlock.ResetGrid(g_Stage.m_vBlock.size());
      TimeStep(
          [] {
            cStageEditorWindow::RecordUndoForLayer(0);
            stage_drawing::Fill(0, 0);
          },
          fills, undos, redos);
    }
    char what[64];
    std::snprintf(what, sizeof what, "empty block layer, pattern %d x %d", w, h);
    PrintStep("fill", what, fills, undos, redos);
  }
  TimeBlockInheritance(kSize, repeats);
  DestroyWindow(window);
  return 0;
}
