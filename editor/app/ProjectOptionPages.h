// The two pages of the project options sheet over the project options (g_PrjOption):
// "全般" (dialog 193) with the default records, the game program of the test plays and the
// handling of older stage files, and "継承のデフォルト" (dialog 146) with the default inheritance
// palette and flag set of each situation and record kind.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/app/SystemSettingsPages.h"

class cModelessManager;
class cModelessSheet;

// The check boxes of the inheritance page in table order: the block sets of situations 0, 1 and
// 2, then the character sets, then the item sets, each set in group order.
constexpr int kInheritCheckCount = 183;
extern const std::array<int, kInheritCheckCount> kInheritCheckIds;
// The palette combos of the inheritance page by [kind][situation].
extern const int kInheritPaletteComboIds[3][3];
// The slot of g_PrjOption's flag sets and the group of check box `index` of the table.
struct cInheritCheckPlace {
  int slot;
  int group;
};
cInheritCheckPlace InheritCheckPlace(int index);

// A drop-down list whose positions store the values of a table: the default palette of a placed
// stage palette record, "継承しない" (0) and "ステージパレット" (2).
class cTableComboCtrl : public cComboCtrl<int32_t> {
 public:
  void DataToCtrl() override;
  void CtrlToData() override;
};

class cPrjOptionGeneralPage : public cSystemPage {
 public:
  cPrjOptionGeneralPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cPrjOptionGeneralPage() override;
  // The path edit is enabled exactly while "自動で取得" is not checked.
  void ApplyEnableRule() override;

  // The slots of the data windows this page opened on the default block, character and item
  // (handed to the opener; deleted with the page; a second press replaces the window of its
  // kind).
  cModelessSheet* m_pDataWindow[3] = {};

 protected:
  void OnButton(WORD id) override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void BrowseGameProgram();
};

class cPrjOptionInheritPage : public cSystemPage {
 public:
  cPrjOptionInheritPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cPrjOptionInheritPage() override;

  std::vector<cCtrlGroup<cTableComboCtrl>> m_TableCombos;  // the situation-2 palettes

 protected:
  void AttachOwn() override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
