// The item data window ("アイテムデータ"): two pages over an item placed in a stage cell, a
// palette item or the project's default item. Page 1 (dialog 202, tab "1") holds the name,
// appearance conditions, start offset, graphic, depth, transparency and mark with the first
// eight "継承→" groups; page 2 (dialog 203, tab "2") the giant state, acquisition, sound and the
// effect commands with the other five.
//
// Each page edits a working copy of its own. A page that is left passes its copy to the other
// page, so the page shown next starts from the latest values; only page 1 stores on Apply.
#pragma once

#include <string>
#include <vector>

#include "editor/framework/BehaviourLists.h"
#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PropertySheet.h"
#include "editor/pages/GraphicCtrls.h"
#include "editor/pages/RecordPage.h"
#include "foundation/EditStrCtrl.h"

class cFlowCommandPanel;

class cItemPage1 : public cRecordPage<cItemPage1, cEdItem> {
 public:
  cItemPage1(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cItemPage1() override;

  // The record into the working copy (and, while the window exists, into the controls).
  void SetItem(const cEdItem& item) { LoadRecord(&item); }

  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void SyncWorkingCopy();
  void StoreTab(int tab);
  void OnClosed();
  void StoreCurrentPage();

  // Handlers.
  void OnItemSource();
  void OnGraphicSource();
  void OnRedrawPreviews() { OnPaint(); }
  void OnGraphicPick() { RunGraphicHandler(*this, &cGraphicCtrls::OnGraphicPick); }
  void OnMarkDisplay() { RunGraphicHandler(*this, &cGraphicCtrls::OnMarkDisplay); }
  void OnMarkPick() { RunGraphicHandler(*this, &cGraphicCtrls::OnMarkPick); }

  enum Combo { kJudge, kGraphicSource, kMarkDisplay, kCombos };
  enum Edit { kGraphic, kFrame, kMark, kOffsetX, kOffsetY, kEdits };

  cComboCtrl<char>& ComboAt(int i) { return CheckedAt(m_Combos, i).m_Ctrl; }
  cEditValCtrl<int16_t>& EditAt(int i) { return CheckedAt(m_Edits, i).m_Ctrl; }
  cCtrlGroup<cEditStrCtrl> m_Name;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;
  cCtrlGroup<cComboCtrl<uint8_t>> m_Transparent;
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_Edits;
  cCtrlGroup<cEditValCtrl<char>> m_Depth;
  cCtrlGroup<cCheckCtrl<uint8_t>> m_OnceTrue;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  std::vector<cCtrlGroup<cPictureCtrl>> m_Pictures;
};

class cItemPage2 : public cRecordPage<cItemPage2, cEdItem> {
 public:
  cItemPage2(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cItemPage2() override;

  void SetItem(const cEdItem& item) { LoadRecord(&item); }
  // "なし", then "%02d %s" for every Sound database entry.
  void FillSoundCombo();
  // The command list's row text: the flow command renderer of the command's kind.
  static void FormatCommandLine(std::string& text, int index, cEdCommand* command);

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void SyncWorkingCopy();
  // The five boxes usable only while the item inherits from a palette.
  void BeforeStateHandlers();
  void OnNothing() {}
  // "←" and "→" move through page 1's list copy; the new entry's commands show from row 0.
  std::vector<cEdItem>* EntryList() { return m_lpEntries; }
  void AfterNavigate() { m_Effects.m_cgCommandList.m_Ctrl.SelectOnly(0, 1); }
  // The effect commands open their popup menu on a right click.
  std::vector<cListCtrlBase*> PageLists() { return {&m_Effects.m_cgCommandList.m_Ctrl}; }

  cControl& CommandList() { return m_Effects.m_cgCommandList.m_Ctrl; }

  // Page 1's list copy (modes 1 and 2; null otherwise, and then the arrows are hidden).
  std::vector<cEdItem>* m_lpEntries = nullptr;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;  // giant state, acquisition type
  cCtrlGroup<cComboCtrl<int16_t>> m_Sound;
  cCtrlGroup<cCheckCtrl<uint8_t>> m_ShowAbove;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  cCtrlGroup<cPictureCtrl> m_Preview;
  std::vector<std::string> m_vSoundLabels;
  cEffectCommandList<cFlowCommandPanel> m_Effects;
};

class cItemDataWindow : public cPropertySheet {
 public:
  // The open item window (the editing context's) from now on; its opener puts it in a slot.
  cItemDataWindow(int modeless, cWindow* parent, cModelessManager* manager);
  ~cItemDataWindow() override;

  // Both pages, the sheet, the title and the remembered tab; 1 when the window is open.
  int Create();
  // The record into page 2's working copy (target 0) or page 1's (target 1).
  void SyncWorkingCopy(const cEdItem& record, int target);
  // Whether page 2 is the sheet's current page.
  bool IsSecondPageShown() const;

  cItemPage1* m_lpPage1 = nullptr;
  cItemPage2* m_lpPage2 = nullptr;
};

// The open item data window (null when none), as the editing context knows it.
cItemDataWindow* LiveItemDataWindow();

// The effect-command list of the open item window's second page (null when none).
cControl* ItemEffectCommandList();
