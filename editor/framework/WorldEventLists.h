// The two record lists of the world map's events: the event templates of the event palette
// and the pages of the event dialog. Their owners make the descriptors with the functions here,
// set the lists up when their dialogs initialise, and open the event dialog on a template.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/framework/ListCtrl.h"
#include "model/WorldMap.h"

// List box ids in the event palette and the event dialog, and the event dialog's template.
constexpr int kEventTemplateListId = 1241;
constexpr int kEventPageListId = 1254;
constexpr WORD kWorldEventDialogId = 161;
// Both lists hold 1 to 99 entries.
constexpr int kMaxEventTemplates = 99;

// Row texts: the template's name; "ワールド番号 %d" of the page's world number.
void EventTemplateText(std::string& text, int index, cEdWorldEvent* event);
void EventPageText(std::string& text, int index, cEdWorldEventPage* page);

// The templates of the world map record, edited in place: numbered, multi-selection, 1..99,
// a new-entry row.
cListDesc<cEdWorldEvent> InitEventTemplateListDesc(std::vector<cEdWorldEvent>* templates);
// The pages of the dialog's copy of the event, edited in the dialog's own vector, the current
// page copied into the dialog's page record: numbered, multi-selection, 1..99, a new-entry row.
cListDesc<cEdWorldEventPage> InitEventPageListDesc(std::vector<cEdWorldEventPage>* eventPages,
                                                   std::vector<cEdWorldEventPage>* work,
                                                   cEdWorldEventPage* currentPage);

// After attaching in the palette's initialisation: cut, copy, paste and delete only (no append,
// insert or clear: the palette inserts through its own command, with the event dialog), and
// the template the palette remembered selected alone.
void SetUpEventTemplateList(cListCtrl<cEdWorldEvent>& list, int rememberedIndex);
// After attaching in the event dialog's initialisation: the insert-and-delete commands of list
// type 1, the first page current.
void SetUpEventPageList(cListCtrl<cEdWorldEventPage>& list);

// The event dialog on the current template, recorded as an edit: `param` is the block that
// points the dialog at the template; the manager's windows are disabled while it runs and the
// dialog takes its remembered position. The dialog's result; 0 without a dialog.
template <class D, class P>
int EditEventTemplate(cListCtrl<cEdWorldEvent>& list, D*& slot, P param, cModelessManager* manager) {
  return list.EditItem(slot, kWorldEventDialogId, param, manager, kItemDialogDisable, 0,
                       static_cast<cControl*>(nullptr));
}
