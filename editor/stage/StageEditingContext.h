// The stage editing's side of the editing context (editor/framework/EditingContext.h): the stage
// document's editing-context slots (g_StageDocument) and the stage editor window
// (g_pStageEditorWindow), as the data pages and the behaviour dialogs need them. It keeps no state
// of its own; the program holds the one instance among its program-wide objects.
#pragma once

#include "editor/framework/EditingContext.h"

class cStageEditingContext : public cEditingContext {
 public:
  int DataWindowMode() const override;
  cEdBlock*& EditedBlock() override;
  cEdChara*& EditedChara() override;
  cEdItem*& EditedItem() override;
  int& SelectedEntry() override;
  int EditLayer() const override;
  cPageWorkLists WorkLists() override;

  // The document's open-data-window slots: the one of the kind set, the other two emptied.
  void DataWindowOpened(int kind, cModelessSheet* window) override;
  void DataWindowGone(int kind, const cModelessSheet* window) override;
  cModelessSheet* OpenDataWindow(int kind) const override;

  // cStageEditorWindow::RecordUndo.
  void RecordUndo(int mask) override;
  void MarkStageModified() override;
  void MarkCommonPaletteModified() override;
  void ResetSelection() override;

  HWND StageEditorHandle() const override;
  // OnBlockDataClosed, OnCharaDataClosed or OnItemDataClosed of the stage editor window.
  int AfterDataWindowClosed(int kind) override;
  // OnDatabaseClosed of the stage editor window.
  int AfterDatabaseClosed() override;
};
