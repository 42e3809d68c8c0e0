/*
 * Answers questions about the editing state by reading and writing g_StageDocument, and passes
 * undo requests and closing events on to the stage editor window. The accessors of the edited
 * records and of the selected entry return references into the document, so a caller can assign
 * through them. The data window slots are filled by DataWindowOpened, looked up by OpenDataWindow
 * and emptied by DataWindowGone.
 */
#include "editor/stage/StageEditingContext.h"

#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/CharaDataWindow.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"

int cStageEditingContext::DataWindowMode() const { return g_StageDocument.m_nDataWindowMode; }

cEdBlock*& cStageEditingContext::EditedBlock() { return g_StageDocument.m_pEditBlock; }

cEdChara*& cStageEditingContext::EditedChara() { return g_StageDocument.m_pEditChara; }

cEdItem*& cStageEditingContext::EditedItem() { return g_StageDocument.m_pEditItem; }

int& cStageEditingContext::SelectedEntry() { return g_StageDocument.m_nSelectEntry; }

int cStageEditingContext::EditLayer() const { return g_StageDocument.m_nEditLayer; }

cPageWorkLists cStageEditingContext::WorkLists() {
  // The lists are handed out as pointers to the document's own vectors, so they stay shared; the
  // order must match the members of cPageWorkLists.
  cStageDocument& doc = g_StageDocument;
  return {&doc.m_vCondClipboard,     &doc.m_vItemCommandClipboard, &doc.m_vFlowClipboard,
          &doc.m_vFlowCondClipboard, &doc.m_vKeyCondClipboard,     &doc.m_vCommandClipboard};
}

void cStageEditingContext::DataWindowOpened(int kind, cModelessSheet* window) {
  cStageDocument& doc = g_StageDocument;
  // The casts are unchecked: kind must name the real class of the window. A kind outside the three
  // empties all the slots.
  doc.m_pBlockDataWindow = kind == kDataBlock ? static_cast<cBlockDataWindow*>(window) : nullptr;
  doc.m_pCharaDataWindow = kind == kDataChara ? static_cast<cCharaDataWindow*>(window) : nullptr;
  doc.m_pItemDataWindow = kind == kDataItem ? static_cast<cItemDataWindow*>(window) : nullptr;
}

void cStageEditingContext::DataWindowGone(int kind, const cModelessSheet* window) {
  cStageDocument& doc = g_StageDocument;
  // The address is compared so that a late notice from an old window does not empty the slot of a
  // newer one.
  if (kind == kDataBlock && window == doc.m_pBlockDataWindow) doc.m_pBlockDataWindow = nullptr;
  if (kind == kDataChara && window == doc.m_pCharaDataWindow) doc.m_pCharaDataWindow = nullptr;
  if (kind == kDataItem && window == doc.m_pItemDataWindow) doc.m_pItemDataWindow = nullptr;
}

cModelessSheet* cStageEditingContext::OpenDataWindow(int kind) const {
  const cStageDocument& doc = g_StageDocument;
  if (kind == kDataBlock) return doc.m_pBlockDataWindow;
  if (kind == kDataChara) return doc.m_pCharaDataWindow;
  if (kind == kDataItem) return doc.m_pItemDataWindow;
  return nullptr;
}

void cStageEditingContext::RecordUndo(int mask) { cStageEditorWindow::RecordUndo(mask); }

void cStageEditingContext::MarkStageModified() { g_StageDocument.m_bStageModified = 1; }

void cStageEditingContext::MarkCommonPaletteModified() { g_StageDocument.m_bCommonPaletteModified = 1; }

void cStageEditingContext::ResetSelection() { g_StageDocument.ResetSelection(); }

HWND cStageEditingContext::StageEditorHandle() const {
  return g_pStageEditorWindow ? g_pStageEditorWindow->m_hWnd : nullptr;
}

int cStageEditingContext::AfterDataWindowClosed(int kind) {
  cStageEditorWindow* editor = g_pStageEditorWindow;
  // 0 tells the caller that no stage editor took the event; 1 means the editor was there, even for
  // a kind that matches none of the tests.
  if (!editor) return 0;
  if (kind == kDataBlock) editor->OnBlockDataClosed();
  if (kind == kDataChara) editor->OnCharaDataClosed();
  if (kind == kDataItem) editor->OnItemDataClosed();
  return 1;
}

int cStageEditingContext::AfterDatabaseClosed() {
  cStageEditorWindow* editor = g_pStageEditorWindow;
  if (!editor) return 0;
  editor->OnDatabaseClosed();
  return 1;
}
