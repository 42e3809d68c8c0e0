// The palette windows: six tool windows (common and stage palette x blocks, characters and
// items) on dialog 103 from which the author picks what the stage editor's pen draws and in
// which the palette entries are edited. Entries are drawn as 32 x 32 icons, 8 to a row; the
// window's own toolbar chooses the pen and what the right button does, menu 168 changes the
// number of entries, and the entry menu 179 (right button, right-click mode 1) copies, pastes,
// inserts and deletes entries.
#pragma once

#include <windows.h>

#include <functional>

#include "editor/framework/DibBitmap.h"
#include "editor/stage/PaletteEntries.h"
#include "foundation/Dialog.h"

class cModelessManager;
class cModelessSheet;

class cPaletteWindow : public cDialog {
 public:
  // The window of `paletteKind` (kCommonPalette, kStagePalette) and `recordKind` (0 blocks,
  // 1 characters, 2 items), registered in its global. Placed at its configured placement, else
  // beside the stage editor (a stage palette under its common twin).
  cPaletteWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager, int paletteKind,
                 int recordKind);
  ~cPaletteWindow() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
  void OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnTick() override {}

  int EntryCount() const { return m_Entries.EntryCount(); }
  // The entry under the mouse in the drawing area.
  int EntryAtMouse() const;
  // Whether the mouse is over the drawing area (not the toolbar, the scroll bar or the status bar).
  bool MouseOnEntries() const;
  void SelectAtMouse();
  void PickEntry() { m_Entries.PickEntry(); }
  // The data window of an entry: the entry selected and handed to the pen as a pick does, the
  // document pointed at it, the window of the kind opened (held in m_pDataWindow).
  void OpenDataWindow(int index);

  // The maximum height from the rows the entries take (within the work area), then the window
  // kept on the screen; Relayout also places the scroll bar.
  void FitHeight();
  void Relayout();
  // The pen and right-click buttons checked as the document says.
  void SyncPenButtons(int mode);
  void SyncRightClickButtons(int mode);
  // The entry menu's enable states for entry i.
  void PrepareEntryMenu(int i);
  // The entry count dialog's answer applied (the dialog itself runs in the command).
  void ApplyEntryCount(int count);
  // "データの移動": inheritance of the window's kind applied, the data move dialog run (when the
  // program installed it), then the palettes validated, the window laid out, the stage editor
  // repainted and the pen given the current entry again.
  void MoveData();
  // The function that runs the data move dialog modally over a palette window, installed by the
  // program (RunDataMoveDialog); an empty one takes it off, and "データの移動" then does
  // nothing (the palette windows' own tests run so).
  static void SetDataMoveDialog(std::function<int(cPaletteWindow&)> run);

  int m_nTopRow = 0;
  int m_nPaletteKind;
  int m_nRecordKind;
  cPaletteEntries m_Entries;
  int m_nPlacement;  // the editor configuration's placement entry
  HMENU m_hEntryMenuBar = nullptr;
  HMENU m_hEntryMenu = nullptr;
  cDibBitmap m_Bitmap;
  // The data window of this palette's kind opened from here (the modeless manager empties it).
  cModelessSheet* m_pDataWindow = nullptr;

 private:
  // The finishing steps of an entry operation.
  void FinishEntryOperation(bool pick);
  // The selection (one for all six windows) lies in this palette kind.
  bool SelectionHere() const;
  // The twin (the other palette kind, same record kind) drawn again after a selection here.
  void RepaintTwin();
  void RepaintStageEditor();
};

// The six windows by the stage editor's palette slot (null while one does not exist).
extern cPaletteWindow* g_pPaletteWindow[6];
// The window procedure of each slot.
WNDPROC PaletteWindowProc(int slot);

// Runs the data move dialog (editor/pages/DataMoveDialog.h) modally over the palette window (its
// list, palette and kind; at its corner) with the other windows disabled, then deletes it; the
// dialog's result. The program installs it as the windows' data move dialog.
int RunDataMoveDialog(cPaletteWindow& window);
