// The stage editor window: the editor's visible main window (dialog 104 with menu 128,
// accelerator table 105, a toolbar, a status bar and the view of the open stage with two scroll
// bars). It dispatches the editor's menu, toolbar and key commands through one table, keeps the
// enable and check states of its menu and toolbar, shows and hides the palette windows of the
// edit layer, and records the undo steps of every edit. Closing it ends the editor.
#pragma once

#include <windows.h>

#include <functional>

#include "editor/framework/DibBitmap.h"
#include "editor/framework/ViewStroke.h"
#include "editor/stage/StageView.h"
#include "foundation/Dialog.h"

class cModelessManager;
class cModelessSheet;
class cEdBlock;
class cEdChara;
class cEdItem;

// The palette windows of the stage editor, in the order of their slots.
enum StagePaletteSlot {
  kPaletteCommonBlocks = 0,
  kPaletteCommonCharas,
  kPaletteCommonItems,
  kPaletteStageBlocks,
  kPaletteStageCharas,
  kPaletteStageItems,
  kPaletteSlots
};

class cStageEditorWindow : public cDialog {
 public:
  // Over the application window, at the configured placement (else 50, 50 with a 640 x 480
  // view); the view may be sized between 384 x 160 and 640 x 480.
  cStageEditorWindow(WORD templateId, cWindow* parent, int modeless, cModelessManager* manager);
  ~cStageEditorWindow() override;

  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Draws the view into its bitmap, copies it to the view and shows the cursor cell.
  void OnPaint() override;

  // "Tarvix" and, while a stage file is named, two spaces and its path.
  void UpdateTitle();
  // The tool windows (six palettes and the group bar), each shown only for an open stage, on
  // its layer, when its shown flag is set.
  void CreatePalettes();
  void ShowPalettes();
  void ShowBlockPalettes();
  void ShowCharaPalettes();
  void ShowItemPalettes();
  // This window, the palettes and the group bar hidden.
  void HidePalettes();
  // The edit layer's palettes (and on the character layer the group bar) repainted.
  void RedrawPalettes();
  // The view and the scroll bars laid out to the client area; ranges from the stage's size.
  void LayoutView();

  // Enable and check states.
  void UpdateMenuState();
  void UpdateToolbarState();
  void UpdateUndoButtons();
  void UpdateUndoMenu();
  void UpdateLayerChecks();
  void UpdateVisibilityChecks();
  // The document's layer changed: palette buttons, layer checks and the layer's palettes.
  void OnLayerChanged();

  // An undo step of the layers in `mask` (1 blocks, 2 characters, 4 items) before an edit; the
  // redo history ends. Callable without a window (the data pages record through it too).
  static void RecordUndo(int mask);
  static void RecordUndoForLayer(int layer);
  // The recording of a pen edit: all layers with Shift held, else the edit layer.
  static void RecordUndoForEdit();
  static void ClearUndo();

  // Closing handlers of the windows this one opens.
  void OnBlockDataClosed();
  void OnCharaDataClosed();
  void OnItemDataClosed();
  void OnStageSettingsClosed();
  void OnWorldMapClosed();
  void OnDatabaseClosed();
  void OnSystemSettingsClosed();
  void OnProjectOptionsClosed();

  // The idle tick: a line, rectangle or area drag that left the view scrolls the stage and
  // follows the mouse; the release ends it where the button comes up, a new press cancels it.
  void OnTick() override;
  // The mouse position (relative to the view) to the cursor cell: inside the view the cell under
  // it when that lies in the stage (else the cursor stays); outside, clamped into the view and
  // the stage.
  void PointToCell();
  // The mouse messages of the window: presses count only inside the view; the left button's
  // stroke runs from such a press to its release.
  void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
  // The pen handlers by pen mode and the right-button area selection.
  void PenNormal(UINT message, WPARAM wParam, LPARAM lParam);
  void PenLine(UINT message, WPARAM wParam, LPARAM lParam);
  void PenRect(UINT message, WPARAM wParam, LPARAM lParam);
  void PenFill(UINT message, WPARAM wParam, LPARAM lParam);
  void PenParameter(UINT message, WPARAM wParam, LPARAM lParam);
  void OnArea(UINT message, WPARAM wParam, LPARAM lParam);
  // The keys of an area selection (tool mode 5): D cuts it into the pen, Q clears it, R reverses
  // the facing of its characters. 1 when the key was one of them.
  int OnAreaKey(WPARAM key);
  // The data window of the record in the cursor cell (a right double-click, the parameter pen).
  void EditPlacedCell();
  static bool IsShiftDown();

  // The view's state for drawing (scroll, size, cursor, buttons).
  cStageViewState ViewState() const;
  // Runs the action of a command id as the menu, toolbar and keys do.
  void RunCommand(int id);
  // The action of a command whose window the program installs (the database, the system
  // settings, the project options, the bitmap conversion tool): installed once, run like the
  // table's own actions; an empty one takes the command off again. Without one the command does
  // nothing (the stage editor's own tests run so).
  static void SetExternalCommand(int id, std::function<void(cStageEditorWindow&)> action);
  // The opener of the block, character and item data windows (kind 0, 1, 2) on what the
  // document names, held in the opener's `slot`: installed by the program
  // (InstallDataWindowOpeners); without one nothing opens (the stage editor's own tests run so).
  using DataWindowOpener = std::function<int(int kind, cWindow* opener, cModelessSheet** slot)>;
  static void SetDataWindowOpener(DataWindowOpener opener);
  // 1 when a window was opened; 0 without an opener.
  static int OpenDataWindowOfKind(int kind, cWindow* opener, cModelessSheet** slot);
  // The function that makes the character group bar (modeless, hidden) over this window,
  // installed by the program (MakeCharaGroupBar); an empty one takes it off.
  static void SetGroupBarMaker(std::function<cWindow*(cStageEditorWindow&)> make);

  int m_bMinimized = 0;
  int m_nScrollX = 0;  // cells
  int m_nScrollY = 0;
  int m_nCursorX = 0;  // the cell under the cursor and its pixel position in the view
  int m_nCursorY = 0;
  int m_nCursorPixelX = 0;
  int m_nCursorPixelY = 0;
  cDibBitmap m_ViewBitmap;  // the view's drawing bitmap, made for the largest view
  cViewStroke m_Stroke;     // the left button's stroke begun in the view
  // The palette windows and the character group bar, once they exist.
  cWindow* m_pPalette[kPaletteSlots] = {};
  cWindow* m_pGroupBar = nullptr;

  // The pen tools by pen mode (normal, line, rectangle, fill, parameter edit), given the mouse
  // message; an empty slot leaves the mouse to the cursor alone.
  using PenHandler = void (cStageEditorWindow::*)(UINT message, WPARAM wParam, LPARAM lParam);
  PenHandler m_PenHandlers[5] = {};

  // One entry of the command table: the action, and whether it acts only while a stage is open.
  struct cCommand {
    void (cStageEditorWindow::*action)();
    int whenOpen;
  };
  // The actions of the command table.
  void CmdUndo();
  void CmdRedo();
  void CmdLayerBlocks();
  void CmdLayerCharas();
  void CmdLayerItems();
  void CmdCycleLayer();
  void CmdClearAll();
  void CmdClearBlocks();
  void CmdClearCharas();
  void CmdClearItems();
  void CmdToggleCommonPalettes();
  void CmdToggleStagePalettes();
  void CmdToggleGroupBar();
  void CmdCloseStage();
  void CmdSaveCommonPalette();
  void CmdOpenStage();
  void CmdSaveStage();
  void CmdSaveStageAs();
  void CmdTestPlay();
  void CmdTestPlayGame();
  void CmdLoadStagePalette();
  void CmdSaveStagePalette();
  void CmdNewStage();
  void CmdStageOptions();

  // Stage files. Open: a chosen stage file read whole replaces the open stage (1); a failed read
  // keeps the open stage and rebuilds the history (0). Save (overwrite 1, save as 0): 1 saved or
  // nothing to save, 0 cancelled or failed (the previous file, the changed flag and any file of
  // an older version stay). The stage palette files: 1 loaded (saved), else 0.
  int OpenStage();
  int SaveStage(int overwrite);
  int LoadStagePalette();
  int SaveStagePalette();
  // Before the window closes: the stage, then the common palette. 0 keeps the window open (the
  // user cancelled, or a save the user asked for did not happen).
  int ConfirmSave();
  // Before the open stage is replaced or closed: when it has unsaved edits, the question
  // "保存確認" (Yes saves, No gives them up). 0 when the user cancelled or the save did not
  // happen: the caller then changes nothing.
  int ConfirmStageSave();
  // Warns when the open stage's file is no longer where its path says.
  void CheckStagePath();
  // A test play of the open stage (0) or of the whole game (1) in the game program.
  void StartTestPlay(int wholeGame);
  // The launched game has ended (its notice, or its process ended): the history rebuilt, this
  // window active again, the next test play allowed.
  static void FinishTestPlay();
  // The stage settings sheet, modeless, with the other windows hidden and disabled.
  void CmdStageSettings();
  // The world map editor opened over the hidden editor windows.
  void CmdWorldMap();

 private:
  // The release of a line or rectangle drag: `write` from the drag's start to the cursor cell.
  void EndDrag(void (*write)(int, int, int, int, bool), int fromX, int fromY);
  void OnWheel(WPARAM wParam);
  // The view's size in pixels (the drawing area, at most 640 x 480).
  int ViewWidth() const;
  int ViewHeight() const;
  bool MouseInView() const;
  void ReadScrollPos();
  void ShowLayerPalettes(int layer);
  void ShowTool(cWindow* window, int show);
  void SetToolbarButton(int id, int enabled, int checked);
  void SetMenuItem(UINT id, int enabled);
  void UpdateAll();
  void ClearLayers(int mask, const char* question);
  void TogglePalettes(int firstSlot, UINT menuId);
  void AfterHistoryStep();
  // A data window of the record kind (0 blocks, 1 characters, 2 items) has closed.
  void OnDataWindowClosed(int kind);
  // Writes the common palette; a failure keeps its changed flag and says so. 1 when written.
  int SaveCommonPalette();
  // The application window (the parent), which re-creates this window and watches test plays.
  HWND AppWindowHandle() const;
  // The undo history rebuilt for the stage, with the buttons and menu.
  void RebuildUndoHistory();
  // After a stage or a stage palette replaced the stage's data: the history rebuilt, this window
  // re-created, the changed flag set to `modified`.
  void AfterStageReplaced(int modified);
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The data pages' OpenRecordDataWindow as the opener of every stage editor and palette window.
void InstallDataWindowOpeners();

// A toolbar button of an image, a command, a style and a tooltip.
TOOLBUTTON MakeToolButton(int image, int command, BYTE style, const char* tip);

// The window while one exists (null otherwise).
extern cStageEditorWindow* g_pStageEditorWindow;
// The view's limits in pixels.
constexpr int kStageViewMinWidth = 384, kStageViewMinHeight = 160;
constexpr int kStageViewMaxWidth = 640, kStageViewMaxHeight = 480;
// The command ids the window's table covers.
constexpr int kFirstStageCommand = 40003, kLastStageCommand = 40165;
