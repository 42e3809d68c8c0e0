// What the data pages and the behaviour dialogs need of the stage editing above them: the record
// an open data window edits and where it comes from, the palette entry selected, the work lists
// the pages keep from one window to the next, which data window is open, and the steps that
// follow a change (the undo step, the changed flags, the stage editor taking over when a window
// closes). The stage side implements it (editor/stage/StageEditingContext.h) over the stage
// document and the stage editor window; the program binds the one instance among its
// program-wide objects (EditorObjects.cpp), so the pages and dialogs never name the stage
// document or a window of the stage editing.
#pragma once

#include <windows.h>

#include <vector>

class cEdBlock;
class cEdChara;
class cEdItem;
class cEdCond;
class cEdKeyCond;
class cEdCommand;
class cEdFlow;
class cModelessSheet;

// Layer bits of a snapshot entry and of an undo step.
enum LayerMask { kLayerBlocks = 1, kLayerCharas = 2, kLayerItems = 4, kLayerAll = 7 };

// DataWindowMode: what the data window of a kind edits.
enum DataWindowMode {
  kDataPlaced = 0,       // a record placed in a stage cell
  kDataStagePalette = 1, // a stage palette entry
  kDataCommonPalette = 2,// a common palette entry
  kDataDefault = 3,      // the project's default record
};

// Record kinds of the data windows (also the palette windows' record kinds).
enum DataRecordKind { kDataBlock = 0, kDataChara = 1, kDataItem = 2, kDataKinds = 3 };

// The data pages' work lists: the clipboards of their lists, kept while no window is open.
struct cPageWorkLists {
  std::vector<cEdCond>* conds;          // the appearance conditions of every data page
  std::vector<cEdCommand>* itemCommands;  // an item's effect commands
  std::vector<cEdFlow>* flows;          // the behaviour page's lists
  std::vector<cEdCond>* flowConds;
  std::vector<cEdKeyCond>* keyConds;
  std::vector<cEdCommand>* commands;
};

class cEditingContext {
 public:
  virtual ~cEditingContext() = default;

  // The DataWindowMode the opener of the data window set.
  virtual int DataWindowMode() const = 0;
  // The record the open data window of each kind edits (the opener points it; navigation
  // through the palette entries moves it).
  virtual cEdBlock*& EditedBlock() = 0;
  virtual cEdChara*& EditedChara() = 0;
  virtual cEdItem*& EditedItem() = 0;
  // The palette entry selected in the palette windows (navigation moves it).
  virtual int& SelectedEntry() = 0;
  // The stage editor's edit layer: 0 blocks, 1 characters, 2 items.
  virtual int EditLayer() const = 0;
  virtual cPageWorkLists WorkLists() = 0;

  // The data window open of each DataRecordKind: a data window tells when it is made (the other
  // two kinds are then none) and when it goes.
  virtual void DataWindowOpened(int kind, cModelessSheet* window) = 0;
  virtual void DataWindowGone(int kind, const cModelessSheet* window) = 0;
  // The open window of the kind, or null.
  virtual cModelessSheet* OpenDataWindow(int kind) const = 0;

  // The undo step of the layers in `mask` (LayerMask) before a placed record changes.
  virtual void RecordUndo(int mask) = 0;
  // The stage, or the common palette, has unsaved changes.
  virtual void MarkStageModified() = 0;
  virtual void MarkCommonPaletteModified() = 0;
  // The palette windows' copy state cleared (the entries it named may have moved).
  virtual void ResetSelection() = 0;

  // The stage editor window's handle, or null while there is none.
  virtual HWND StageEditorHandle() const = 0;
  // A data window of the kind, or the database window, has closed: the stage editor's closing
  // steps. 1 when they ran, 0 without a stage editor window.
  virtual int AfterDataWindowClosed(int kind) = 0;
  virtual int AfterDatabaseClosed() = 0;
};

// The editor's one context, one of its program-wide objects (EditorObjects.cpp).
extern cEditingContext& g_EditingContext;
