/*
 * Supplies the non-template half of the record pages. The cRecordKind functions map blocks,
 * characters and items to the editing context, the project defaults and the stage and common
 * palettes, so that one page template can load, navigate and store all three. The remaining
 * helpers decide how a mode looks, when arrows work and whether ticking an inheritance box would
 * discard the user's own lists.
 */
#include "editor/pages/RecordPage.h"

#include "model/Inheritance.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"

const char* const kDistancePasteRefused = "「距離条件」の貼り付けはできません！";
const char* const kInheritReplacesOwnLists =
    "継承すると、このデータで作成した内容は継承元のデータに置き換えられます。\nよろしいですか？";

// The pointer is returned by reference because the page template also reassigns it: after
// navigation it points into the page's list copy, and after Apply into the stored list.
cEdBlock*& cRecordKind<cEdBlock>::EditPointer() { return g_EditingContext.EditedBlock(); }
cEdBlock& cRecordKind<cEdBlock>::DefaultRecord() { return g_PrjOption.m_DefBlock; }
std::vector<cEdBlock>& cRecordKind<cEdBlock>::StageList() { return g_Stage.m_vPaletteBlock; }
std::vector<cEdBlock>& cRecordKind<cEdBlock>::CommonList() { return g_CommonPalette.m_vBlock; }
void cRecordKind<cEdBlock>::RefreshStagePlaced() { g_Stage.RefreshPlacedBlockInherit(); }
void cRecordKind<cEdBlock>::RefreshFromCommon() { g_Stage.RefreshBlockInherit(); }

cEdChara*& cRecordKind<cEdChara>::EditPointer() { return g_EditingContext.EditedChara(); }
cEdChara& cRecordKind<cEdChara>::DefaultRecord() { return g_PrjOption.m_DefChara; }
std::vector<cEdChara>& cRecordKind<cEdChara>::StageList() { return g_Stage.m_vPaletteChara; }
std::vector<cEdChara>& cRecordKind<cEdChara>::CommonList() { return g_CommonPalette.m_vChara; }
void cRecordKind<cEdChara>::RefreshStagePlaced() { g_Stage.RefreshPlacedCharaInherit(); }
void cRecordKind<cEdChara>::RefreshFromCommon() { g_Stage.RefreshCharaInherit(); }

cEdItem*& cRecordKind<cEdItem>::EditPointer() { return g_EditingContext.EditedItem(); }
cEdItem& cRecordKind<cEdItem>::DefaultRecord() { return g_PrjOption.m_DefItem; }
std::vector<cEdItem>& cRecordKind<cEdItem>::StageList() { return g_Stage.m_vPaletteItem; }
std::vector<cEdItem>& cRecordKind<cEdItem>::CommonList() { return g_CommonPalette.m_vItem; }
void cRecordKind<cEdItem>::RefreshStagePlaced() { g_Stage.RefreshPlacedItemInherit(); }
void cRecordKind<cEdItem>::RefreshFromCommon() { g_Stage.RefreshItemInherit(); }

// Overshoot is not carried over: any value past one end lands exactly on the other. With five
// entries the page passes lo 1 and hi 4, so 4 + 1 gives 1 and 1 - 1 gives 4, which skips entry 0.
int AddWrap(int value, int delta, int lo, int hi) {
  value += delta;
  if (value < lo) return hi;
  if (value > hi) return lo;
  return value;
}

void SetEntryNoText(HWND page, int id, int n) {
  std::string text;
  FormatString(text, "No.%d", n);
  if (page) SetDlgItemTextA(page, id, text.c_str());
}

// The common palette and the default records both fall through to the labels without a source.
const char* const* InheritSourceLabelsForMode(int mode) {
  if (mode == kDataPlaced) return g_InheritSourcePlacedLabels;
  if (mode == kDataStagePalette) return g_InheritSourceStageEntryLabels;
  return g_InheritSourceNoneLabels;
}

bool IsNavigationShown(int mode) { return mode == kDataStagePalette || mode == kDataCommonPalette; }

// A list of entry 0 alone has nothing to move to: AddWrap would name an entry past its end.
bool CanNavigate(int entryCount) { return entryCount >= 2; }

// Flags other than the condition group count as holding nothing built, so ticking them raises no
// question.
bool HoldsOnlyWhatTheEditorMade(const cEdBlock& record, int flag) {
  return flag != kBlockInheritCondition || record.m_vCond.empty();
}

bool HoldsOnlyWhatTheEditorMade(const cEdChara& record, int flag) {
  if (flag == kCharaInheritCondition) return record.m_vCond.empty();
  if (flag == kCharaInheritFlow) {
    // The default flow is built afresh and compared by value, so a single flow the user has edited
    // no longer matches and counts as built.
    std::vector<cEdFlow> made;
    GiveDefaultFlow(made);
    return record.m_vFlow.empty() || record.m_vFlow == made;
  }
  return true;
}

bool HoldsOnlyWhatTheEditorMade(const cEdItem& record, int flag) {
  if (flag == kItemInheritCondition) return record.m_vCond.empty();
  if (flag == kItemInheritEffect) return record.m_vCommand.empty();
  return true;
}

bool HasDistanceCond(const std::vector<cEdCond>& conds) {
  for (const cEdCond& cond : conds)
    if (cond.m_cKind == kCondDistance) return true;
  return false;
}

// Only the descriptors are filled here; the buttons still have to be attached to a page.
std::vector<cCtrlGroup<cButtonCtrl>> MakeButtons(std::initializer_list<int> ids) {
  std::vector<cCtrlGroup<cButtonCtrl>> buttons;
  for (int id : ids) {
    cCtrlGroup<cButtonCtrl> button;
    button.m_Desc = InitButtonDesc(id);
    buttons.push_back(button);
  }
  return buttons;
}

// The page's parent is taken to be the property sheet, which is asked for its tab control.
// TCM_GETCURSEL gives -1 when no tab is selected, and that is turned into 0 so callers get a
// usable index.
int SheetCurrentTab(HWND page) {
  HWND sheet = page ? GetParent(page) : nullptr;
  HWND tabs = sheet ? reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0)) : nullptr;
  if (!tabs) return 0;
  const int tab = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
  return tab < 0 ? 0 : tab;
}

void RecordPageUndo(int layer) { g_EditingContext.RecordUndo(layer); }
