// The world map editor window (dialog 152 "ワールドマップ", menu 155): a 32-pixel-cell view of
// the world map in which the chip grid is painted with the pen pattern and world events are
// placed from the current template, edited, cut, copied, pasted and removed through the event
// popup (menu 163). One palette stands beside it: the chip palette in chip mode, the event
// palette in event mode. The window edits the program's world map in place and keeps its
// editing state in g_WorldMapEditState.
#pragma once

#include <windows.h>

#include "editor/framework/DibBitmap.h"
#include "editor/framework/ViewStroke.h"
#include "foundation/Dialog.h"
#include "model/WorldMap.h"

class cMapChipPalette;
class cWorldEventPalette;
class cWorldMapSettingsDialog;
class cWorldEventDialog;

class cWorldMapWindow : public cDialog {
 public:
  // At the configured placement (else over the stage editor with a 640 x 480 view); the view
  // may be sized between 192 x 160 and 640 x 480. The world map counts as unchanged.
  cWorldMapWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cWorldMapWindow() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTick() override;
  void OnPaint() override;

  void UpdateModeMenu();
  void UpdateModeButtons();
  void UpdateUndoMenu();
  void UpdateUndoButtons();
  // The mode of the editing state (0 chips, 1 events) with its menu, buttons and palette.
  void SetMode(int mode);
  void OpenChipPalette();
  void OpenEventPalette();
  void RefreshPalette();
  void ShowWithPalettes();
  void HideWithPalettes();
  void EnableWithPalettes(int enable);

  // An undo step of the chip grid and the placed events; the redo history ends. Callable
  // without a window (the event dialog records through it).
  static void RecordUndo();
  // Writes data\WorldMap.dat; a failure keeps the changed flag and says so. 1 when written.
  int Save();
  // The close question when the map may have changed: 0 to stay (Cancel, or a failed save).
  int ConfirmSave();

  // The mouse point (relative to the view) to the cursor cell, clamped into the view.
  void UpdateCursorCell();
  void OnMouse(UINT message);
  // The pen: a press records one undo step and paints; the moves of the stroke it began paint
  // inside the view.
  void PenTool(UINT message);
  void PickPattern(UINT message);
  // The event popup's state for the cursor cell: the selected event and the item enables.
  void PreparePopup();
  void RunSettings();

  cMapChipPalette* m_pChipPalette = nullptr;
  cWorldEventPalette* m_pEventPalette = nullptr;
  cWorldMapSettingsDialog* m_pSettingsDialog = nullptr;
  using ToolHandler = void (cWorldMapWindow::*)(UINT message);
  ToolHandler m_Tools[1] = {};
  int m_nScrollX = 0;
  int m_nScrollY = 0;
  int m_nCursorX = 0;
  int m_nCursorY = 0;
  int m_nCursorPixelX = 0;
  int m_nCursorPixelY = 0;
  // The cell of the right click the popup menu acts on.
  int m_nPopupX = 0;
  int m_nPopupY = 0;
  cEdWorldEvent m_WorkEvent;
  HMENU m_hPopupBar = nullptr;
  HMENU m_hPopup = nullptr;
  cDibBitmap m_ViewBitmap;
  cViewStroke m_Stroke;  // the left button's stroke begun in the view

 private:
  int ViewWidth() const;
  int ViewHeight() const;
  bool MouseInView() const;
  void PopupCommand(int id);
  void PlaceWorking(int x, int y, bool editFirst);
  void Revert();
  void ReadScrollPos();
  void LayoutView();
  void AfterHistoryStep();
  void SetToolbarButton(int id, int enabled, int checked);
  void CompletePick();
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The window while one exists (null otherwise).
extern cWorldMapWindow* g_pWorldMapWindow;

// The world map editor opened from the stage editor: the editing state reset, the manager's
// windows hidden and disabled, the window created with its chip palette. 1 when it opened.
int OpenWorldMapWindow(cWindow* parent, cModelessManager* manager);
// Deletes the window object (after its window was destroyed, or at the end).
void DeleteWorldMapWindow();
