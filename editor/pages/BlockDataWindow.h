// The block data window ("ブロックデータ"): one page (dialog 137, tab "1") over a block placed
// in a stage cell, a palette block or the project's default block: name, appearance conditions,
// graphic and frame, front and transparency flags, mark, block type, ignored faction, action
// with its parameter, acquired item and the summoning lock, each of the eleven groups with its
// "継承→" box.
#pragma once

#include <string>
#include <vector>

#include "editor/framework/ComboCtrl.h"
#include "editor/framework/EditValCtrl.h"
#include "editor/framework/PropertySheet.h"
#include "editor/pages/GraphicCtrls.h"
#include "editor/pages/RecordPage.h"
#include "foundation/EditStrCtrl.h"

// The parameter X of a block action: its range (an edit disabled when both are 0) and the value
// a change of action gives it.
struct cBlockActionRange {
  int nMin;
  int nMax;
  int nDefault;
};
const cBlockActionRange& BlockActionRange(int action);

class cBlockPage : public cRecordPage<cBlockPage, cEdBlock> {
 public:
  cBlockPage(WORD templateId, cWindow* parent, cModelessManager* manager);
  ~cBlockPage() override;

  // The page's descriptors over the working copy.
  void DescribeCtrls();
  void AttachPageCtrls();
  void ReattachPageCtrls();
  void DrawPreviews();
  void AfterNavigate() { m_cRememberedAction = -1; }
  void StoreTab(int tab);
  void OnClosed();
  // The parent and acquired-item name combos from the lists the sources name.
  void RefillNameCombos();

  // Handlers.
  void OnGraphicSource() { RunGraphicHandler(*this, &cGraphicCtrls::OnGraphicSource); }
  void OnRedrawPreviews() { OnPaint(); }
  void OnGraphicPick() { RunGraphicHandler(*this, &cGraphicCtrls::OnGraphicPick); }
  void OnMarkDisplay() { RunGraphicHandler(*this, &cGraphicCtrls::OnMarkDisplay); }
  void OnMarkPick() { RunGraphicHandler(*this, &cGraphicCtrls::OnMarkPick); }
  void OnAction();
  void OnItemSource();
  void OnNothing() {}

  // Combo holders by role.
  enum Combo { kJudge, kGraphicSource, kMarkDisplay, kType, kFaction, kAction, kItemSource, kCombos };
  enum Edit { kGraphic, kFrame, kMark, kEdits };
  enum Picture { kPreview, kMarkPreview, kPictures };

  cComboCtrl<char>& ComboAt(int i) { return CheckedAt(m_Combos, i).m_Ctrl; }
  cEditValCtrl<int16_t>& EditAt(int i) { return CheckedAt(m_Edits, i).m_Ctrl; }
  cCtrlGroup<cEditStrCtrl> m_Name;
  std::vector<cCtrlGroup<cComboCtrl<char>>> m_Combos;
  cCtrlGroup<cComboCtrl<uint8_t>> m_Transparent;
  cCtrlGroup<cComboCtrl<int16_t>> m_Item;
  std::vector<cCtrlGroup<cEditValCtrl<int16_t>>> m_Edits;
  cCtrlGroup<cEditValCtrl<int32_t>> m_Param;
  std::vector<cCtrlGroup<cCheckCtrl<uint8_t>>> m_Checks;
  std::vector<cCtrlGroup<cButtonCtrl>> m_Buttons;
  std::vector<cCtrlGroup<cPictureCtrl>> m_Pictures;
  std::vector<std::string> m_vItemLabels;
  char m_cRememberedAction = -1;
};

class cBlockDataWindow : public cPropertySheet {
 public:
  // The open block window (the editing context's) from now on; its opener puts it in a slot.
  cBlockDataWindow(int modeless, cWindow* parent, cModelessManager* manager);
  ~cBlockDataWindow() override;

  // The page, the sheet, the title and the remembered tab; 1 when the window is open.
  int Create();

  cBlockPage* m_lpPage = nullptr;
};

// The open block data window (null when none), as the editing context knows it.
cBlockDataWindow* LiveBlockDataWindow();
