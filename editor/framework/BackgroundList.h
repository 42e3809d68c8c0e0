// The background list of the stage settings' basic page: the stage's backgrounds edited in a
// copy of the page's own, each entry in the background dialog placed centred on the list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/ListCtrl.h"
#include "model/StageParts.h"

constexpr int kBackgroundListId = 1222;
constexpr WORD kBackgroundDialogId = 136;
constexpr int kMaxBackgrounds = 8;

// "○" for a background shown from the start, else "‐"; then " 色番号%d" of a colour fill or
// " %s" of the picture's file.
void BackgroundText(std::string& text, int index, cEdStageBack* back);

// The stage's backgrounds copied into the page's vector: numbered, multi-selection, 0..8, a
// new-entry row.
cListDesc<cEdStageBack> InitBackgroundListDesc(std::vector<cEdStageBack>* stageBacks,
                                               std::vector<cEdStageBack>* work);
// After attaching in the page's initialisation: the insert-and-delete commands of list type 1,
// the first row current.
void SetUpBackgroundList(cListCtrl<cEdStageBack>& list);

// A default background before the current row, edited in the background dialog D and removed
// again when the dialog is cancelled. At the maximum it beeps and opens no dialog.
template <class D>
int InsertBackground(cListCtrl<cEdStageBack>& list, D*& slot, cModelessManager* manager) {
  return list.InsertItemDialog(slot, kBackgroundDialogId, manager, kItemDialogKeep, 1);
}
// The current background in the background dialog D; the dialog's result, 0 without a dialog.
template <class D>
int EditBackground(cListCtrl<cEdStageBack>& list, D*& slot, cModelessManager* manager) {
  return list.EditItem(slot, kBackgroundDialogId, manager, kItemDialogKeep, 1);
}
