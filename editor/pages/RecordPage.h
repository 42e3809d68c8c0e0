// What the pages of the block, character and item data windows share.
//
// A data window edits one placeable record: a record placed in a stage cell (mode 0), a stage
// palette entry (1), a common palette entry (2) or one of the project's default records (3); the
// editing context's DataWindowMode says which (editor/framework/EditingContext.h). Every page edits a working copy of that record; in
// modes 1 and 2 the first page also keeps a copy of the whole palette list of the kind, so that
// "←" and "→" can move through the entries and Apply stores every entry edited on the way.
//
// A page shows the record's inheritance: the source combo 1268 ("継承パレット"), the parent
// combo 1269 ("継承データ") and one "継承→" box per inheritance group (ids 1024, 1025, … in group
// order) that disables the group's controls and shows the parent's values in them. The page's
// own controls are run by a handler table; RunStateHandlers re-derives every enable state, range
// and preview from the controls' current values.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "editor/behaviour/CondKindDialog.h"
#include "editor/behaviour/CondLine.h"
#include "editor/framework/BehaviourListOps.h"
#include "editor/framework/BehaviourLists.h"
#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditingContext.h"
#include "editor/framework/PictureCtrl.h"
#include "foundation/CheckCtrl.h"
#include "foundation/CheckedAt.h"
#include "foundation/CtrlGroup.h"
#include "foundation/Dialog.h"
#include "foundation/PlainCtrls.h"
#include "foundation/Text.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/Item.h"
#include "resources/RecordPageIds.h"

class cModelessManager;

// What a page needs of its record kind: the edited record's pointer, the lists and default
// record the modes name, the undo layer, the inheritance refreshes of Apply and the groups that
// hold what the user builds entry by entry (conditions, flows, commands).
template <class T>
struct cRecordKind;

template <>
struct cRecordKind<cEdBlock> {
  static constexpr int kKind = kDataBlock;
  static constexpr int kLayer = kLayerBlocks;
  static constexpr int kGroups = kBlockInheritGroups;
  static constexpr int kBuiltGroups[] = {kBlockInheritCondition};
  static cEdBlock*& EditPointer();
  static cEdBlock& DefaultRecord();
  static std::vector<cEdBlock>& StageList();
  static std::vector<cEdBlock>& CommonList();
  static void RefreshStagePlaced();
  static void RefreshFromCommon();
};

template <>
struct cRecordKind<cEdChara> {
  static constexpr int kKind = kDataChara;
  static constexpr int kLayer = kLayerCharas;
  static constexpr int kGroups = kCharaInheritGroups;
  static constexpr int kBuiltGroups[] = {kCharaInheritCondition, kCharaInheritFlow};
  static cEdChara*& EditPointer();
  static cEdChara& DefaultRecord();
  static std::vector<cEdChara>& StageList();
  static std::vector<cEdChara>& CommonList();
  static void RefreshStagePlaced();
  static void RefreshFromCommon();
};

template <>
struct cRecordKind<cEdItem> {
  static constexpr int kKind = kDataItem;
  static constexpr int kLayer = kLayerItems;
  static constexpr int kGroups = kItemInheritGroups;
  static constexpr int kBuiltGroups[] = {kItemInheritCondition, kItemInheritEffect};
  static cEdItem*& EditPointer();
  static cEdItem& DefaultRecord();
  static std::vector<cEdItem>& StageList();
  static std::vector<cEdItem>& CommonList();
  static void RefreshStagePlaced();
  static void RefreshFromCommon();
};

// value + delta, wrapped into lo … hi: below lo becomes hi, above hi becomes lo.
int AddWrap(int value, int delta, int lo, int hi);
// "No.%d" with n as the text of the page's control.
void SetEntryNoText(HWND page, int id, int n);
// Labels of the source combo by mode: an entry inherits only from a list above it.
const char* const* InheritSourceLabelsForMode(int mode);
// "←" and "→" are shown in modes 1 and 2 and work while the list has an entry besides entry 0.
bool IsNavigationShown(int mode);
bool CanNavigate(int entryCount);
// The question before a "継承" box takes the parent's lists in place of the record's own.
extern const char* const kInheritReplacesOwnLists;
// Whether a built group (its inheritance flag) of the record holds only what the editor gives a
// record by itself: no conditions, no effect commands, no flow or the one empty flow a
// character's window gives it. Ticking such a group takes nothing the user built.
bool HoldsOnlyWhatTheEditorMade(const cEdBlock& record, int flag);
bool HoldsOnlyWhatTheEditorMade(const cEdChara& record, int flag);
bool HoldsOnlyWhatTheEditorMade(const cEdItem& record, int flag);
// Whether a condition of the vector is a distance condition (they cannot appear on a stage).
bool HasDistanceCond(const std::vector<cEdCond>& conds);
// The refusal of a paste that holds a distance condition.
extern const char* const kDistancePasteRefused;
// Holders of plain buttons with these ids.
std::vector<cCtrlGroup<cButtonCtrl>> MakeButtons(std::initializer_list<int> ids);
// The tab index of the sheet a page lies on; 0 without one.
int SheetCurrentTab(HWND page);

// labels[i - 1] = "%03d %s" with entry i's name, for every entry but entry 0.
template <class T>
void MakeNameLabels(std::vector<std::string>& labels, const std::vector<T>& list) {
  labels.clear();
  std::string number, label;
  for (size_t i = 1; i < list.size(); ++i) {
    FormatString(label, "%03d %s", static_cast<int>(i), list[i].m_strName.c_str());
    labels.push_back(label);
  }
}

// Names of the list's entries into the combo's labels.
template <class T, class C>
void FillNameCombo(C& combo, std::vector<std::string>& labels, const std::vector<T>* list) {
  if (list)
    MakeNameLabels(labels, *list);
  else
    labels.clear();
  combo.SetLabelVector(&labels);
}

// The condition chooser the appearance-condition lists run (a condition edited in place; OK
// gives 1).
using cAppearanceCondChooser = cCondKindDialog;

// A page of a record data window over records of type T. Derived is the concrete page; it
// provides DescribeCtrls (every descriptor bound to m_Work), AttachPageCtrls, DrawPreviews and,
// where it has them, AfterNavigate and SyncWorkingCopy.
template <class Derived, class T>
class cRecordPage : public cDialog {
 public:
  using Kind = cRecordKind<T>;

  // `firstPage`: the page that keeps the list copy, stores on Apply and runs the closing hook.
  // `inheritCount`: the groups whose boxes lie on this page (the boxes 1024 … in order).
  cRecordPage(WORD templateId, cWindow* parent, cModelessManager* manager, int firstPage, int hasSource)
      : m_nMode(g_EditingContext.DataWindowMode()), m_bFirstPage(firstPage), m_bHasSource(hasSource) {
    Init(templateId, parent, 0, manager);
    SetLayout(0, 0, 0, 0, 4096, 4096, WS_CHILD, 0, 0, kNoStatusBar, 0, 0);
    s_lpInstance = static_cast<Derived*>(this);
    m_lpStaticProc = reinterpret_cast<WNDPROC>(&cRecordPage::StaticProc);
    if (m_bFirstPage && (m_nMode == kDataStagePalette || m_nMode == kDataCommonPalette))
      m_vEntries = m_nMode == kDataStagePalette ? Kind::StageList() : Kind::CommonList();
  }
  ~cRecordPage() override {
    if (s_lpInstance == this) s_lpInstance = nullptr;
  }

  // The record into the working copy; every descriptor re-pointed at it and, while the window
  // exists, the controls attached again. A null record loads nothing.
  void LoadRecord(const T* record) {
    if (!record) return;
    m_Work = *record;
    m_Work.m_bbInherit.resize(static_cast<size_t>(Kind::kGroups), 0);
    DescribeAll();
    if (m_bInitialised && m_hWnd) ReattachAll();
  }

  // The record the document names (the opener set it) into the working copy.
  void LoadOpenedRecord() {
    const T* record = Kind::EditPointer();
    if (record) {
      LoadRecord(record);
    } else {
      m_Work.m_bbInherit.resize(static_cast<size_t>(Kind::kGroups), 0);
      DescribeAll();
    }
  }

  // ------------------------------------------------------------------------------------------
  // Initialisation and messages.

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnInitDialog(wParam, lParam);
    m_Drawing.m_Desc = InitPictureDesc(IDC_RP_DRAWING, 200, 20);
    AttachListCtrl(this, m_Drawing);
    m_Drawing.m_Ctrl.Show(0);
    AttachCtrls(this, m_InheritChecks);
    if (m_bHasSource) {
      AttachListCtrl(this, m_Source);
      AttachListCtrl(this, m_Parent);
    }
    if (m_bHasCondList) {
      AttachListCtrl(this, m_CondList);
      SetAppearanceCondListCommands(m_CondList.m_Ctrl);
      m_CondList.m_Ctrl.m_vClipboard = *g_EditingContext.WorkLists().conds;
      m_CondList.m_Ctrl.SetCurSel(0, 1);
    }
    Self().AttachPageCtrls();
    if (m_bHasSource && (m_nMode == kDataCommonPalette || m_nMode == kDataDefault)) {
      m_Source.m_Ctrl.Enable(0);
      m_Parent.m_Ctrl.Enable(0);
    }
    ShowNavigation();
    DataToCtrls();
    EnableAllGroups();
    m_bInitialised = 1;
    Self().EnableByOperation();
    RunStateHandlers();
  }

  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) OnPageDestroyed();
    const LRESULT result = WndProc(hWnd, message, wParam, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_NOTIFY && lParam) return OnSheetNotify(reinterpret_cast<const NMHDR*>(lParam), result);
    // The previews are owner-drawn pictures: they ask the page whenever they are painted.
    if (message == WM_DRAWITEM) {
      OnPaint();
      return TRUE;
    }
    // One question for every list of the page: the right click counts once.
    if (m_bInitialised && m_hWnd) PopupListMenuAtRightClick(*this, RightClickLists());
    return result;
  }

  void OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDialog::OnCommand(wParam, lParam);
    if (!m_hWnd) return;
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (m_bHasCondList && m_bInitialised) {
      if (!OnCondListCommand(id, code, wParam)) {
        RedrawLists();
        return;
      }
    }
    if (m_bInitialised) {
      const int group = CheckGroupOf(id);
      if (group >= 0 && code == BN_CLICKED) {
        if (!TakeInheritClick(group)) return;
        OnInheritCheck(group);
      } else {
        for (const cCtrlEvent<Derived>& entry : m_Handlers) {
          if (entry.MatchCtrlEvent(wParam)) {
            (Self().*entry.m_lpHandler)();
            break;
          }
        }
      }
    }
    if (m_bHasCondList) {
      cCondList& list = m_CondList.m_Ctrl;
      if (list.OnAccelCommand(wParam) || list.OnMenuCommand(wParam)) list.FillList();
    }
    RedrawLists();
    NotifyChanged();
  }

  void OnPaint() override {
    if (!m_bInitialised || !m_hWnd) return;
    cPictureCtrl& drawing = m_Drawing.m_Ctrl;
    if (drawing.m_Bitmap.m_hDC) {
      drawing.m_Bitmap.Clear(RGB(0, 0, 0));
      drawing.Present();
    }
    Self().DrawPreviews();
  }

  // PSM_CHANGED to the sheet: its Apply button is enabled.
  void NotifyChanged() {
    if (!m_hWnd) return;
    if (HWND sheet = GetParent(m_hWnd)) SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
  }

  // ------------------------------------------------------------------------------------------
  // Inheritance.

  int GroupCount() const { return static_cast<int>(m_GroupCtrls.size()); }

  // Every control into the working copy, the parent's groups copied into it, shown again.
  void ApplyPageInheritance() {
    CtrlsToData();
    m_Work.ApplyInheritance();
    DataToCtrls();
  }

  // The group's controls enabled while its box is unchecked.
  void EnableInheritGroup(int group) {
    if (group < 0 || group >= GroupCount()) return;
    for (WORD id : CheckedAt(m_GroupCtrls, group))
      if (HWND control = GetDlgItem(m_hWnd, id)) EnableWindow(control, !IsInherited(group));
    Self().AfterEnableGroup(group);
  }
  void EnableAllGroups() {
    for (int g = 0; g < GroupCount(); ++g) EnableInheritGroup(g);
  }
  // Whether the page's group g is inherited: the working copy's flag, which its box shows. A
  // click on the box stores itself at once, so that no refresh of the controls from the working
  // copy can take the user's choice back.
  bool IsInherited(int group) const {
    const int flag = m_nFirstGroup + group;
    return group >= 0 && group < GroupCount() && IsListIndex(m_Work.m_bbInherit, flag) &&
           m_Work.m_bbInherit[static_cast<size_t>(flag)] != 0;
  }
  // The group's flag in the working copy, shown by its box.
  void SetInherited(int group, bool inherited) {
    const int flag = m_nFirstGroup + group;
    if (group < 0 || group >= GroupCount() || !IsListIndex(m_Work.m_bbInherit, flag)) return;
    m_Work.m_bbInherit[static_cast<size_t>(flag)] = inherited ? 1 : 0;
    if (IsListIndex(m_InheritChecks, group)) m_InheritChecks[static_cast<size_t>(group)].m_Ctrl.DataToCtrl();
  }

  // A click on the group's box into the working copy. Ticking a group that holds what the user
  // built (conditions, flows, commands) that differs from the parent's asks first; No leaves
  // the box unticked, the record's own lists as they are and the page unchanged (0).
  int TakeInheritClick(int group) {
    const bool ticked = CheckedAt(m_InheritChecks, group).m_Ctrl.GetCheck() == BST_CHECKED;
    if (ticked && IsBuiltGroup(m_nFirstGroup + group) && InheritingChanges(group) &&
        MesBoxOwner(GetAncestor(m_hWnd, GA_ROOT), kInheritReplacesOwnLists, "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      SetInherited(group, false);
      return 0;
    }
    SetInherited(group, ticked);
    return 1;
  }
  static bool IsBuiltGroup(int flag) {
    for (int built : Kind::kBuiltGroups)
      if (built == flag) return true;
    return false;
  }
  // Whether ticking the group would replace something the user built, as the controls show
  // the record: its own lists differ from the parent's and hold more than the editor made.
  bool InheritingChanges(int group) {
    CtrlsToData();
    T inherited = m_Work;
    const int flag = m_nFirstGroup + group;
    if (!IsListIndex(inherited.m_bbInherit, flag)) return false;
    if (HoldsOnlyWhatTheEditorMade(inherited, flag)) return false;
    inherited.m_bbInherit[static_cast<size_t>(flag)] = 1;
    T own = inherited;
    inherited.ApplyInheritance();
    return !(inherited == own);
  }

  // Every handler of the table but the buttons', in table order (a page without source controls
  // first enables its boxes while the record has a parent palette).
  void RunStateHandlers() {
    if (!m_bInitialised) return;
    if (!m_bHasSource)
      for (auto& box : m_InheritChecks) box.m_Ctrl.Enable(m_Work.m_cInheritSource != kPaletteNone);
    Self().BeforeStateHandlers();
    for (const cCtrlEvent<Derived>& entry : m_Handlers)
      if (entry.m_nKind != kCtrlButton) (Self().*entry.m_lpHandler)();
  }

  // Source combo 1268: none disables the parent and every box and frees every group; a palette
  // lists its entries in the parent combo and applies the parent.
  void OnSourceChanged() {
    if (!m_bHasSource) return;
    const int source = m_Source.m_Ctrl.GetSelData();
    if (source == kPaletteNone) {
      m_Parent.m_Ctrl.Enable(0);
      for (int g = 0; g < GroupCount(); ++g) {
        SetInherited(g, false);
        CheckedAt(m_InheritChecks, g).m_Ctrl.Enable(0);
        EnableInheritGroup(g);
      }
      Self().OnSourceCleared();
      for (const cCtrlEvent<Derived>& entry : m_Handlers)
        if (entry.m_nKind != kCtrlButton && entry.m_wId != IDC_RP_SOURCE) (Self().*entry.m_lpHandler)();
    } else {
      m_Parent.m_Ctrl.Enable(1);
      for (int g = 0; g < GroupCount(); ++g) CheckedAt(m_InheritChecks, g).m_Ctrl.Enable(1);
      FillNameCombo<T>(m_Parent.m_Ctrl, m_vParentLabels,
                       source == kPaletteCommon ? &Kind::CommonList() : &Kind::StageList());
    }
    Self().AfterSourceChanged();
    ApplyPageInheritance();
    Self().EnableByOperation();
  }

  void OnParentChanged() {
    if (!m_bHasSource) return;
    ApplyPageInheritance();
    Self().EnableByOperation();
  }

  void OnInheritCheck(int group) {
    if (IsInherited(group)) ApplyPageInheritance();
    EnableInheritGroup(group);
    Self().EnableByOperation();
    RunStateHandlers();
  }

  // ------------------------------------------------------------------------------------------
  // Navigation.

  void OnPrev() { NavigateRecord(-1); }
  void OnNext() { NavigateRecord(1); }

  void NavigateRecord(int delta) {
    std::vector<T>* entries = Self().EntryList();
    const int count = entries ? static_cast<int>(entries->size()) : 0;
    if (!CanNavigate(count)) return;
    CtrlsToData();
    int& index = g_EditingContext.SelectedEntry();
    if (IsListIndex(*entries, index)) CheckedAt(*entries, index) = m_Work;
    index = AddWrap(index, delta, 1, count - 1);
    Kind::EditPointer() = &CheckedAt(*entries, index);
    LoadRecord(&CheckedAt(*entries, index));
    DataToCtrls();
    SetEntryNoText(m_hWnd, IDC_RP_ENTRY_NO, index);
    OnPaint();
    Self().AfterNavigate();
    if (m_bHasCondList) m_CondList.m_Ctrl.SelectOnly(0, 1);
    EnableAllGroups();
    Self().EnableByOperation();
    RunStateHandlers();
  }

  // ------------------------------------------------------------------------------------------
  // Apply, cancel and closing.

  // The working copy stored as the mode says (the first page; the sheet's current page has
  // stored its controls already).
  void StoreByMode() {
    cEditingContext& context = g_EditingContext;
    const int selected = context.SelectedEntry();
    switch (m_nMode) {
      case kDataPlaced:
        cStageEditorWindowUndo(Kind::kLayer);
        if (T* placed = Kind::EditPointer()) *placed = m_Work;
        context.MarkStageModified();
        break;
      case kDataStagePalette:
        if (IsListIndex(m_vEntries, selected)) CheckedAt(m_vEntries, selected) = m_Work;
        Kind::StageList() = m_vEntries;
        Kind::RefreshStagePlaced();
        context.MarkStageModified();
        break;
      case kDataCommonPalette:
        if (IsListIndex(m_vEntries, selected)) CheckedAt(m_vEntries, selected) = m_Work;
        Kind::CommonList() = m_vEntries;
        Kind::RefreshFromCommon();
        context.MarkCommonPaletteModified();
        break;
      case kDataDefault:
        Kind::DefaultRecord() = m_Work;
        break;
      default:
        break;
    }
    // The record pointer follows the stored list (the closing hook reads it).
    if ((m_nMode == kDataStagePalette || m_nMode == kDataCommonPalette)) {
      std::vector<T>& list = m_nMode == kDataStagePalette ? Kind::StageList() : Kind::CommonList();
      if (IsListIndex(list, selected)) Kind::EditPointer() = &CheckedAt(list, selected);
    }
  }

  // Derived hooks (defaults).
  // The page's own lists that open their popup menus on a right click, after the appearance
  // conditions.
  std::vector<cListCtrlBase*> PageLists() { return {}; }
  void AfterNavigate() {}
  // Enabling that does not hang on a handler, before the state handlers run.
  void BeforeStateHandlers() {}
  void SyncWorkingCopy() {}
  void StoreTab(int) {}
  void OnClosed() {}
  void EnableByOperation() {}
  void AfterEnableGroup(int) {}
  void OnSourceCleared() {}
  void AfterSourceChanged() {}
  // The list the arrows move through: the first page's copy (null: none).
  std::vector<T>* EntryList() { return &m_vEntries; }

  T m_Work;
  std::vector<T> m_vEntries;  // the palette list copy (modes 1 and 2, first page)
  int m_nMode;
  int m_bFirstPage;
  int m_bHasSource;
  int m_bHasCondList = 0;
  int m_bCondAccelInsert = 1;  // Ctrl+I (40033) inserts into the condition list
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_InheritChecks;
  // The groups on this page: the first one's index in the record's flags, the controls of each
  // (in page order) and, where they are not 1024, 1025, …, their boxes.
  int m_nFirstGroup = 0;
  std::vector<std::vector<WORD>> m_GroupCtrls;
  std::vector<WORD> m_CheckIds;
  std::vector<cCtrlEvent<Derived>> m_Handlers;
  cCtrlGroup<cComboCtrl<char>> m_Source;
  cCtrlGroup<cComboCtrl<int16_t>> m_Parent;
  std::vector<std::string> m_vParentLabels;
  cCtrlGroup<cCondList> m_CondList;
  cCtrlGroup<cPictureCtrl> m_Drawing;

 protected:
  Derived& Self() { return *static_cast<Derived*>(this); }
  // The page the template's messages go to (a page run as a dialog stands in for another).
  static Derived*& LiveInstance() { return s_lpInstance; }

  // The inheritance boxes (1024 + group, bound to the working copy's flags), the source and
  // parent combos and the condition list; then the page's own descriptors.
  void DescribeAll() {
    m_InheritChecks.resize(m_GroupCtrls.size());
    for (size_t g = 0; g < m_GroupCtrls.size(); ++g)
      m_InheritChecks[g].m_Desc = InitCheckDesc<uint8_t>(
          CheckIdOf(static_cast<int>(g)), &CheckedAt(m_Work.m_bbInherit, m_nFirstGroup + static_cast<int>(g)));
    if (m_bHasSource) {
      m_Source.m_Desc = InitComboDesc<char>(IDC_RP_SOURCE, &m_Work.m_cInheritSource, InheritSourceLabelsForMode(m_nMode), 0);
      if (m_Work.m_cInheritSource == kPaletteCommon) MakeNameLabels(m_vParentLabels, Kind::CommonList());
      if (m_Work.m_cInheritSource == kPaletteStage) MakeNameLabels(m_vParentLabels, Kind::StageList());
      m_Parent.m_Desc = InitComboDesc<int16_t>(IDC_RP_PARENT, &m_Work.m_sInheritIndex, &m_vParentLabels, 1);
    }
    if (m_bHasCondList)
      m_CondList.m_Desc = InitListDesc<cEdCond>(IDC_RP_COND_LIST, nullptr, &m_Work.m_vCond, nullptr, 1,
                                                &FormatCondLine, 0, 0, kMaxConds, 0, 1, 0);
    Self().DescribeCtrls();
  }

  void ReattachAll() {
    ReattachCtrls(this, m_InheritChecks);
    if (m_bHasSource) {
      ReattachListCtrl(this, m_Source);
      ReattachListCtrl(this, m_Parent);
    }
    if (m_bHasCondList) ReattachListCtrl(this, m_CondList);
    Self().ReattachPageCtrls();
  }

  // The box of the page's group g: 1024 + g unless the page lists its own ids.
  int CheckIdOf(int group) const {
    return IsListIndex(m_CheckIds, group) ? m_CheckIds[static_cast<size_t>(group)] : IDC_RP_INHERIT_FIRST + group;
  }
  int CheckGroupOf(WORD id) const {
    for (int g = 0; g < static_cast<int>(m_GroupCtrls.size()); ++g)
      if (CheckIdOf(g) == id) return g;
    return -1;
  }

  void ShowNavigation() {
    const bool shown = IsNavigationShown(m_nMode);
    for (int id : {IDC_RP_PREV, IDC_RP_NEXT, IDC_RP_ENTRY_NO})
      if (HWND control = GetDlgItem(m_hWnd, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    if (!shown) return;
    SetEntryNoText(m_hWnd, IDC_RP_ENTRY_NO, g_EditingContext.SelectedEntry());
    std::vector<T>* entries = Self().EntryList();
    const BOOL enabled = CanNavigate(entries ? static_cast<int>(entries->size()) : 0);
    for (int id : {IDC_RP_PREV, IDC_RP_NEXT})
      if (HWND control = GetDlgItem(m_hWnd, id)) EnableWindow(control, enabled);
  }

  void RedrawLists() {
    for (cControl* control : m_CtrlList)
      if (control->m_nType == kCtrlListBox) control->Redraw();
  }

  // Every list of the page that opens its popup menu on a right click, in the order a click asks
  // them for the row under the mouse.
  std::vector<cListCtrlBase*> RightClickLists() {
    std::vector<cListCtrlBase*> lists;
    if (m_bHasCondList) lists.push_back(&m_CondList.m_Ctrl);
    for (cListCtrlBase* list : Self().PageLists()) lists.push_back(list);
    return lists;
  }

  // The appearance-condition list's commands; 0 ends the command (no change notice).
  int OnCondListCommand(WORD id, WORD code, WPARAM wParam) {
    cCondList& list = m_CondList.m_Ctrl;
    const cItemDialogCall call{kCondKindDialogId, kPlaceCentredOnList, m_lpManager, 0};
    if (id == IDC_RP_COND_LIST && code == LBN_SELCHANGE) {
      list.ReadSelection();
    } else if ((id == IDC_RP_COND_EDIT && code == BN_CLICKED) || (id == IDC_RP_COND_LIST && code == LBN_DBLCLK)) {
      EditWithItemDialog(list, m_lpCondChooser, call, nullptr);
    } else if ((id == IDC_RP_COND_INSERT && code == BN_CLICKED) ||
               ((code == 0 || code == 1) &&
                ((id == kEffectInsertAccel && m_bCondAccelInsert) || id == kEffectInsertMenu))) {
      InsertWithItemDialog(list, m_lpCondChooser, call, 0, nullptr);
    } else if (id == IDC_RP_COND_DELETE && code == BN_CLICKED) {
      list.Delete(-1, 0);
    } else if ((code == 0 || code == 1) && (id == kFlowPasteAccel || id == kFlowPasteMenu) &&
               Self().RefusesDistancePaste() && HasDistanceCond(list.m_vClipboard)) {
      ErrorBox(kDistancePasteRefused);
      return 0;
    }
    return 1;
  }

  // Distance conditions cannot be pasted into a block's or an item's conditions.
  bool RefusesDistancePaste() const { return true; }

  void OnPageDestroyed() {
    if (!m_bInitialised) return;
    if (m_bHasCondList) *g_EditingContext.WorkLists().conds = m_CondList.m_Ctrl.m_vClipboard;
    m_bInitialised = 0;
    if (m_bFirstPage) Self().OnClosed();
  }

  LRESULT OnSheetNotify(const NMHDR* header, LRESULT result) {
    const UINT code = header->code;
    if (code == static_cast<UINT>(PSN_SETACTIVE)) {
      RefreshCtrls(0);
      if (m_bHasCondList) m_CondList.m_Ctrl.FillList();
      EnableAllGroups();
      Self().EnableByOperation();
      RunStateHandlers();
      if (IsNavigationShown(m_nMode)) SetEntryNoText(m_hWnd, IDC_RP_ENTRY_NO, g_EditingContext.SelectedEntry());
    } else if (code == static_cast<UINT>(PSN_KILLACTIVE)) {
      CtrlsToData();
      Self().SyncWorkingCopy();
      SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, FALSE);
      return TRUE;
    } else if (code == static_cast<UINT>(PSN_APPLY)) {
      if (m_bFirstPage) {
        Self().StoreTab(SheetCurrentTab(m_hWnd));
        Self().StoreCurrentPage();
        StoreByMode();
      }
      SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    } else if (code == static_cast<UINT>(PSN_RESET)) {
      if (m_bFirstPage) Self().StoreTab(SheetCurrentTab(m_hWnd));
    }
    return result;
  }

  // The sheet's current page has stored its controls and handed its copy on when it was left;
  // this page stores its own only while it is the current one.
  void StoreCurrentPage() {
    HWND sheet = m_hWnd ? GetParent(m_hWnd) : nullptr;
    if (sheet && reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == m_hWnd) CtrlsToData();
  }

  // The undo step of a placed record's layer (RecordPageUndo).
  static void cStageEditorWindowUndo(int layer);

  cAppearanceCondChooser* m_lpCondChooser = nullptr;

 private:
  static INT_PTR CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!s_lpInstance) return FALSE;
    return s_lpInstance->OnMessage(hWnd, message, wParam, lParam);
  }
  static inline Derived* s_lpInstance = nullptr;
};

// The stage editor's undo step for a layer flag, through the editing context.
void RecordPageUndo(int layer);

template <class Derived, class T>
void cRecordPage<Derived, T>::cStageEditorWindowUndo(int layer) {
  RecordPageUndo(layer);
}
