/*
 * Describes and sets up two lists of the world map's events, the templates and the pages of one
 * event. The Init functions build descriptions that carry the row text callbacks and the size
 * limits; the SetUp functions then give a list its accelerators and menu and make the first
 * selection.
 */
#include "editor/framework/WorldEventLists.h"

#include "editor/framework/ListCtrlBase.h"
#include "foundation/Text.h"

void EventTemplateText(std::string& text, int, cEdWorldEvent* event) {
  // The name goes through "%s" so that a percent sign in it is not read as a format.
  FormatString(text, "%s", event->m_strName.c_str());
}

// The row shows the stored number unchanged: world 3 gives "ワールド番号 3".
void EventPageText(std::string& text, int, cEdWorldEventPage* page) {
  FormatString(text, "ワールド番号 %d", page->m_nWorld);
}

// The templates take the argument place where the page list passes its work vector; the places of
// the event's pages and the current page stay null.
cListDesc<cEdWorldEvent> InitEventTemplateListDesc(std::vector<cEdWorldEvent>* templates) {
  return InitListDesc<cEdWorldEvent>(kEventTemplateListId, nullptr, templates, nullptr, 1, &EventTemplateText, 1, 1,
                                     kMaxEventTemplates, 0, 1, 0);
}

cListDesc<cEdWorldEventPage> InitEventPageListDesc(std::vector<cEdWorldEventPage>* eventPages,
                                                   std::vector<cEdWorldEventPage>* work,
                                                   cEdWorldEventPage* currentPage) {
  return InitListDesc<cEdWorldEventPage>(kEventPageListId, eventPages, work, currentPage, 1, &EventPageText, 1, 1,
                                         kMaxWorldEventPages, 0, 1, 0);
}

void SetUpEventTemplateList(cListCtrl<cEdWorldEvent>& list, int rememberedIndex) {
  list.SetAccelCustom(kListAccelType1, 40009, 40001, 40007, 0, 0, 0, 40032);
  list.SetPopupMenuCustom(kListMenuType1, 40038, 40039, 40040, 0, 0, 0, 40043);
  list.SelectOnly(rememberedIndex, 1);
}

// Unlike the template list, which returns to a remembered row, this one starts at row 0.
void SetUpEventPageList(cListCtrl<cEdWorldEventPage>& list) {
  list.SetAccelMenu(kListAccelType1, kListMenuType1, kListInsertDelete, 1);
  list.SetCurSel(0, 1);
}
