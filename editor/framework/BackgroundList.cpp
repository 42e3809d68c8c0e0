/*
 * Supplies the row text, the list description and the initial setup for the list of stage
 * backgrounds.
 */
#include "editor/framework/BackgroundList.h"

#include "editor/framework/ListCtrlBase.h"
#include "foundation/Text.h"

void BackgroundText(std::string& text, int, cEdStageBack* back) {
  FormatString(text, "%s", back->m_bShowAtStart ? "○" : "‐");
  // A colour fill shows its number instead of a file, so a fill with colour 5 that is shown from
  // the start reads "○ 色番号5".
  if (back->m_bColourFill)
    FormatAppend(text, " 色番号%d", back->m_nColour);
  else
    FormatAppend(text, " %s", back->m_strBitmap.c_str());
}

cListDesc<cEdStageBack> InitBackgroundListDesc(std::vector<cEdStageBack>* stageBacks,
                                               std::vector<cEdStageBack>* work) {
  return InitListDesc<cEdStageBack>(kBackgroundListId, stageBacks, work, nullptr, 1, &BackgroundText, 1, 0,
                                    kMaxBackgrounds, 0, 1, 0);
}

void SetUpBackgroundList(cListCtrl<cEdStageBack>& list) {
  list.SetAccelMenu(kListAccelType1, kListMenuType1, kListInsertDelete, 1);
  list.SetCurSel(0, 1);
}
