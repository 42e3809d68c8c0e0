// The pages of the character data window. Page 1 keeps the palette list copy (modes 1 and 2),
// stores on Apply and runs the closing hook; pages 2 to 4 move through page 1's copy. The rules
// that depend on the operation (a player character has no appearance conditions, clones, block,
// action condition, group, score or held item; a computer character has no sight) are each
// page's EnableByOperation.
#pragma once

#include <string>
#include <vector>

#include "editor/framework/EditValCtrl.h"
#include "editor/pages/CharaDataWindow.h"
#include "editor/pages/RecordPage.h"
#include "foundation/EditStrCtrl.h"

// The graphic controls of a character for a graphic kind: the offset and its range, the number's
// range and the picker.
struct cCharaGraphicRange {
  int bOffsetEnabled;
  int nOffsetMax;  // the offset runs -this … this (0: range unchanged)
  int nNumberMax;
  int bPickEnabled;
};
cCharaGraphicRange CharaGraphicRange(int kind, int dedicatedCount);

// Labels of the database lists as the character pages show them: the animation sets "%02d %s"
// with the entry number + 1 (entry 0 included); character effects "なし", then "%03d %s"; effects
// "なし", then "%02d %s".
template <class T>
void MakeNumberedLabels(std::vector<std::string>& labels, const std::vector<T>& list, const char* format, int first,
                        int numberOffset, const char* zeroLabel) {
  labels.clear();
  if (zeroLabel) labels.emplace_back(zeroLabel);
  std::string label;
  for (size_t i = static_cast<size_t>(first); i < list.size(); ++i) {
    FormatString(label, format, static_cast<int>(i) + numberOffset, list[i].m_strName.c_str());
    labels.push_back(label);
  }
}

// What the four pages share: the page index, page 1's list for the arrows, the hand-over of the
// working copy when the page is left, the operation of the working copy.
template <class Derived>
class cCharaPageBase : public cRecordPage<Derived, cEdChara> {
 public:
  using Base = cRecordPage<Derived, cEdChara>;
  cCharaPageBase(WORD templateId, cWindow* parent, cModelessManager* manager, int pageIndex)
      : Base(templateId, parent, manager, pageIndex == 0, pageIndex == 0), m_nPageIndex(pageIndex) {}

  std::vector<cEdChara>* EntryList();
  void SyncWorkingCopy() {
    if (cCharaDataWindow* window = LiveCharaDataWindow()) window->SyncWorkingCopy(this->m_Work, m_nPageIndex);
  }
  void StoreTab(int tab);
  bool IsComputer() const { return this->m_Work.m_cOperation == kOperatedByComputer; }
  // Each control of the row enabled for a computer character, unless the group is inherited.
  void EnableRowByOperation(int group, std::initializer_list<WORD> ids, bool computer) {
    if (this->IsInherited(group)) return;
    for (WORD id : ids)
      if (HWND control = GetDlgItem(this->m_hWnd, id)) EnableWindow(control, computer);
  }

  int m_nPageIndex;
};

class cCharaPage1 : public cCharaPageBase<cCharaPage1> {
 public:
  cCharaPage1(WORD templateId, cWindow* parent, cModelessManager* manager);

  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void OnClosed();
  void EnableByOperation();
  void AfterEnableGroup(int group);
  void OnSourceCleared();
  void AfterSourceChanged();
  bool RefusesDistancePaste() const { return false; }

  void OnOperation();
  void OnFacing() { OnPaint(); }
  void OnNothing() {}
  bool OperationFixed() const { return m_nMode == kDataPlaced || m_nMode == kDataDefault; }

  cCtrlGroup<cEditStrCtrl> m_Name;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;      // operation, player, judge
  std::vector<cCtrlGroup<cEditValCtrl<char>>> m_Bytes;     // faction, ID, clones
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_Offsets;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_Checks;   // once, mirror X, mirror Y
  cCtrlGroup<cCheckCtrl<char>> m_FaceRight;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  cCtrlGroup<cPictureCtrl> m_Preview;
};

class cCharaPage2 : public cCharaPageBase<cCharaPage2> {
 public:
  cCharaPage2(WORD templateId, cWindow* parent, cModelessManager* manager);

  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void EnableByOperation();

  void OnGraphicKind();
  void OnRedraw() { OnPaint(); }
  void OnGraphicPick();
  void OnMark();
  void OnMarkPick();
  void OnSight();

  enum Combo { kKind, kRun, kDeathRun, kMark, kFlying, kInvincible, kInvEffect, kBlock, kGiant, kSight, kCombos };
  enum Edit16 { kGraphic, kOffset, kMarkNo, kEdits16 };
  cComboCtrl<char>& ComboAt(int i) { return CheckedAt(m_Combos, i).m_Ctrl; }
  cEditValCtrl<int16_t>& EditAt(int i) { return CheckedAt(m_Edits, i).m_Ctrl; }

  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;
  std::vector<cCtrlGroup<cComboCtrl<int16_t>>> m_Lists;  // animation set, initial and death effect
  cCtrlGroup<cComboCtrl<uint8_t>> m_Transparent;
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_Edits;
  std::vector<cCtrlGroup<cEditValCtrl<char>>> m_Bytes;     // Z, sight range
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_Checks;   // loop, auto-scroll
  cCtrlGroup<cCheckCtrl<char>> m_FixedFacing;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  std::vector<cCtrlGroup<cPictureCtrl>> m_Pictures;
  std::vector<std::string> m_vAnimeSetLabels;
  std::vector<std::string> m_vEffectLabels;
};

class cCharaPage3 : public cCharaPageBase<cCharaPage3> {
 public:
  cCharaPage3(WORD templateId, cWindow* parent, cModelessManager* manager);

  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void EnableByOperation();

  void OnRange();
  void OnGroupFlag();
  void OnNothing() {}

  std::vector<cCtrlGroup<cEditValCtrl<int32_t>>> m_Values;  // HP, SP, power, defence, score
  std::vector<cCtrlGroup<cEditValCtrl<char>>> m_Bytes;      // impact, resistance
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_Shorts;  // inertia stop, group number
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;       // hit range, action range, judge
  cCtrlGroup<cComboCtrl<int16_t>> m_Effect;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_Checks;    // group flag, holds item
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  cCtrlGroup<cPictureCtrl> m_Preview;
  std::vector<std::string> m_vEffectLabels;
};


// Page 1's list copy, reached through the open character window (null without one).
template <class Derived>
std::vector<cEdChara>* cCharaPageBase<Derived>::EntryList() {
  cCharaDataWindow* window = LiveCharaDataWindow();
  return window && window->m_lpPage1 ? &window->m_lpPage1->m_vEntries : nullptr;
}

// A character drawn into a cleared 32 x 32 preview.
void DrawCharaPreview(cPictureCtrl& picture, const cEdChara& chara);

// The remembered tab of the character window.
void StoreCharaTab(int tab);

template <class Derived>
void cCharaPageBase<Derived>::StoreTab(int tab) {
  StoreCharaTab(tab);
}
