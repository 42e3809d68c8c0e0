/*
 * Edits one block record in a property sheet with a single page. Descriptors tie the value
 * controls to fields of the page's working copy m_Work, while handlers adjust controls that depend
 * on another one: the action sets the range of its parameter, the item source the list of items.
 * The previews are drawn from what the controls show, not from m_Work. The window registers with
 * the editing context when constructed, owns its page, and signs off in its destructor once window
 * and page are gone.
 */
#include "editor/pages/BlockDataWindow.h"

#include <new>

#include "editor/framework/RecordIcons.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/DataWindows.h"
#include "editor/pages/GraphicPicker.h"
#include "foundation/ModelessManager.h"
#include "model/Database.h"
#include "model/GraphicSource.h"

namespace {

// Indexed by action code, as minimum, maximum and default: action 3 takes 0 to 500 and starts at
// 200. A row of zeros means no parameter, and row 0 also serves codes outside the table.
const cBlockActionRange kActionRanges[] = {
    {0, 0, 0}, {1, 20, 7}, {0, 0, 0}, {0, 500, 200}, {1, 200, 30}, {1, 200, 30},
};

constexpr int kMaxGraphic = 999;
constexpr int kSheetCells = 119;

}  // namespace

// The row count comes from the table itself, so it follows when a row is added there; -1 or 6
// falls back to row 0.
const cBlockActionRange& BlockActionRange(int action) {
  constexpr int count = static_cast<int>(sizeof kActionRanges / sizeof kActionRanges[0]);
  return kActionRanges[action >= 0 && action < count ? action : 0];
}

// ---------------------------------------------------------------------------------------------
// The page.

cBlockPage::cBlockPage(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cRecordPage(templateId, parent, manager, 1, 1) {
  m_bHasCondList = 1;
  m_GroupCtrls = {
      {IDC_BP_NAME},
      {IDC_RP_COND_LIST, IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_RP_COND_JUDGE, IDC_RP_COND_ONCE},
      {IDC_BP_GRAPHIC_SOURCE, IDC_BP_GRAPHIC, IDC_BP_GRAPHIC_PICK, IDC_BP_FRAME},
      {IDC_BP_FRONT},
      {IDC_BP_TRANSPARENT},
      {IDC_BP_MARK_DISPLAY, IDC_BP_MARK, IDC_BP_MARK_PICK},
      {IDC_BP_TYPE},
      {IDC_BP_FACTION},
      {IDC_BP_ACTION, IDC_BP_ACTION_PARAM},
      {IDC_BP_ITEM_SOURCE, IDC_BP_ITEM},
      {IDC_BP_SUMMON_LOCK},
  };
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cBlockPage::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cBlockPage::OnNext},
      {kCtrlComboBox, IDC_RP_SOURCE, &cBlockPage::OnSourceChanged},
      {kCtrlComboBox, IDC_RP_PARENT, &cBlockPage::OnParentChanged},
      {kCtrlComboBox, IDC_BP_GRAPHIC_SOURCE, &cBlockPage::OnGraphicSource},
      {kCtrlValueEdit, IDC_BP_GRAPHIC, &cBlockPage::OnRedrawPreviews},
      {kCtrlButton, IDC_BP_GRAPHIC_PICK, &cBlockPage::OnGraphicPick},
      {kCtrlValueEdit, IDC_BP_FRAME, &cBlockPage::OnRedrawPreviews},
      {kCtrlComboBox, IDC_BP_MARK_DISPLAY, &cBlockPage::OnMarkDisplay},
      {kCtrlValueEdit, IDC_BP_MARK, &cBlockPage::OnRedrawPreviews},
      {kCtrlButton, IDC_BP_MARK_PICK, &cBlockPage::OnMarkPick},
      {kCtrlComboBox, IDC_BP_ACTION, &cBlockPage::OnAction},
      {kCtrlComboBox, IDC_BP_ITEM_SOURCE, &cBlockPage::OnItemSource},
      {kCtrlComboBox, IDC_BP_ITEM, &cBlockPage::OnNothing},
  };
  // DescribeCtrls and the accessors index these holders, so they get their sizes first; the 3 has
  // to match the check boxes described there.
  m_Combos.resize(kCombos);
  m_Edits.resize(kEdits);
  m_Checks.resize(3);
  m_Pictures.resize(kPictures);
  m_Buttons = MakeButtons({IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_BP_GRAPHIC_PICK,
                           IDC_BP_MARK_PICK, IDC_RP_PREV, IDC_RP_NEXT});
  // Pictures hold no field of the record, so they are described once here and not in
  // DescribeCtrls.
  m_Pictures[kPreview].m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  m_Pictures[kMarkPreview].m_Desc = InitPictureDesc(IDC_BP_MARK_PREVIEW, 32, 32);
  LoadOpenedRecord();
}

cBlockPage::~cBlockPage() = default;

// The descriptors take addresses inside m_Work and that of m_vItemLabels, so both are to be
// changed in place: assigning another record to m_Work keeps the bindings, moving the page object
// would not.
void cBlockPage::DescribeCtrls() {
  cEdBlock& b = m_Work;
  const int mode = m_nMode;
  m_Name.m_Desc = InitEditStrDesc(IDC_BP_NAME, &b.m_strName, 20, 1);
  m_Combos[kJudge].m_Desc = InitComboDesc<char>(IDC_RP_COND_JUDGE, &b.m_cJudge, g_CondJudgeLabels, 0);
  m_Combos[kGraphicSource].m_Desc = InitComboDesc<char>(IDC_BP_GRAPHIC_SOURCE, &b.m_cGraphicSource, g_GraphicSourceLabels, 0);
  m_Combos[kMarkDisplay].m_Desc = InitComboDesc<char>(IDC_BP_MARK_DISPLAY, &b.m_cMarkDisplay, g_MarkDisplayLabels, 0);
  m_Combos[kType].m_Desc = InitComboDesc<char>(IDC_BP_TYPE, &b.m_cType, g_BlockTypeLabels, 0);
  m_Combos[kFaction].m_Desc = InitComboDesc<char>(IDC_BP_FACTION, &b.m_cExemptFaction, g_ExemptFactionLabels, -1);
  m_Combos[kAction].m_Desc = InitComboDesc<char>(IDC_BP_ACTION, &b.m_cAction, g_BlockActionLabels, 0);
  m_Combos[kItemSource].m_Desc = InitComboDesc<char>(
      IDC_BP_ITEM_SOURCE, &b.m_cItemSource,
      mode == kDataPlaced || mode == kDataStagePalette ? g_ItemSourceLabels : g_ItemSourceCommonLabels, 0);
  m_Transparent.m_Desc = InitComboDesc<uint8_t>(IDC_BP_TRANSPARENT, &b.m_bTransparent, g_OffOnLabels, 0);
  RefillNameCombos();
  m_Item.m_Desc = InitComboDesc<int16_t>(IDC_BP_ITEM, &b.m_sItemIndex, &m_vItemLabels, 1);
  m_Edits[kGraphic].m_Desc = InitEditValDesc<int16_t>(IDC_BP_GRAPHIC, &b.m_sGraphic, 1, kMaxGraphic, IDC_BP_GRAPHIC_SPIN, 1);
  m_Edits[kFrame].m_Desc = InitEditValDesc<int16_t>(IDC_BP_FRAME, &b.m_sFrame, 0, kMaxGraphic, IDC_BP_FRAME_SPIN, 1);
  m_Edits[kMark].m_Desc = InitEditValDesc<int16_t>(IDC_BP_MARK, &b.m_sMark, 0, kSheetCells, IDC_BP_MARK_SPIN, 1);
  m_Param.m_Desc = InitEditValDesc<int32_t>(IDC_BP_ACTION_PARAM, &b.m_nActionParam, -999, 999, IDC_BP_ACTION_PARAM_SPIN, 1);
  m_Checks[0].m_Desc = InitCheckDesc<uint8_t>(IDC_RP_COND_ONCE, &b.m_bOnceTrue);
  m_Checks[1].m_Desc = InitCheckDesc<uint8_t>(IDC_BP_FRONT, &b.m_bFront);
  m_Checks[2].m_Desc = InitCheckDesc<uint8_t>(IDC_BP_SUMMON_LOCK, &b.m_bSummonLock);
}

// Goes by the source in m_Work, where OnItemSource goes by the one the combo shows. With a source
// that is neither common nor stage the labels keep their previous content.
void cBlockPage::RefillNameCombos() {
  if (m_Work.m_cItemSource == kPaletteCommon) MakeNameLabels(m_vItemLabels, cRecordKind<cEdItem>::CommonList());
  if (m_Work.m_cItemSource == kPaletteStage) MakeNameLabels(m_vItemLabels, cRecordKind<cEdItem>::StageList());
}

void cBlockPage::AttachPageCtrls() {
  AttachListCtrl(this, m_Name);
  AttachCtrls(this, m_Combos);
  AttachListCtrl(this, m_Transparent);
  AttachListCtrl(this, m_Item);
  AttachCtrls(this, m_Edits);
  AttachListCtrl(this, m_Param);
  AttachCtrls(this, m_Checks);
  AttachCtrls(this, m_Buttons);
  AttachCtrls(this, m_Pictures);
}

// Same order as AttachPageCtrls but without buttons and pictures, which are not bound to the
// record. A new control bound to a field has to be added to both methods.
void cBlockPage::ReattachPageCtrls() {
  ReattachListCtrl(this, m_Name);
  ReattachCtrls(this, m_Combos);
  ReattachListCtrl(this, m_Transparent);
  ReattachListCtrl(this, m_Item);
  ReattachCtrls(this, m_Edits);
  ReattachListCtrl(this, m_Param);
  ReattachCtrls(this, m_Checks);
}

// Reads the controls, so edits not yet stored in the record show as well. Both pictures get the
// same drawing.
void cBlockPage::DrawPreviews() {
  const int source = ComboAt(kGraphicSource).GetSelData();
  const int graphic = EditAt(kGraphic).ReadValue();
  const int frame = EditAt(kFrame).ReadValue();
  const int markShown = ComboAt(kMarkDisplay).GetSelData() != kMarkHidden;
  const int mark = EditAt(kMark).ReadValue();
  const bool drawn = GraphicExists(source, graphic, DedicatedBitmapCount());
  for (cCtrlGroup<cPictureCtrl>& holder : m_Pictures) {
    cPictureCtrl& picture = holder.m_Ctrl;
    if (!picture.m_Bitmap.m_hDC) continue;
    picture.m_Bitmap.Clear(RGB(0, 0, 0));
    // A graphic that does not exist leaves the picture black, with just the mark on it when marks
    // are shown.
    if (drawn)
      DrawGraphic(&picture.m_Bitmap, 0, 0, kDataBlock, source, graphic, frame, nullptr, markShown,
                                      mark, 0);
    else if (markShown)
      DrawOverlay(&picture.m_Bitmap, 0, 0, mark, 0);
    picture.Present();
  }
}

void cBlockPage::StoreTab(int tab) { g_EditConfig.m_nBlockPage = tab; }

void cBlockPage::OnClosed() { NotifyDataWindowClosed(kDataBlock, m_lpManager); }

// Fits the parameter edit to the chosen action. Changing from 1 to 3 gives the range 0 to 500 and
// the value 200. On a new page and after AfterNavigate the remembered action is -1, so the first
// run keeps the parameter the record came with.
void cBlockPage::OnAction() {
  cComboCtrl<char>& combo = ComboAt(kAction);
  const int action = combo.GetSelData();
  // What the combo shows is remembered also while the group is inherited, so that freeing the
  // group again is no change of the user's.
  if (!combo.IsEnabled()) {
    m_cRememberedAction = static_cast<char>(action);
    return;
  }
  const cBlockActionRange& range = BlockActionRange(action);
  cEditValCtrl<int32_t>& param = m_Param.m_Ctrl;
  param.Enable(range.nMin != 0 || range.nMax != 0);
  // Range before value: the 200 for action 3 would lie outside the 1 to 20 left by action 1.
  param.SetRange(range.nMin, range.nMax);
  if (m_cRememberedAction != -1 && m_cRememberedAction != action)
    param.SetValue(range.nDefault);
  else
    param.SetValue(param.ReadValue());
  m_cRememberedAction = static_cast<char>(action);
}

void cBlockPage::OnItemSource() {
  cComboCtrl<char>& combo = ComboAt(kItemSource);
  // A disabled source combo means the group is inherited, so the item combo is left as it is.
  if (!combo.IsEnabled()) return;
  const int source = combo.GetSelData();
  cComboCtrl<int16_t>& item = m_Item.m_Ctrl;
  if (source == kPaletteNone) {
    item.Enable(0);
    return;
  }
  item.Enable(1);
  FillNameCombo<cEdItem>(item, m_vItemLabels,
                         source == kPaletteCommon ? &cRecordKind<cEdItem>::CommonList()
                                                  : &cRecordKind<cEdItem>::StageList());
}

// ---------------------------------------------------------------------------------------------
// The window.

cBlockDataWindow::cBlockDataWindow(int modeless, cWindow* parent, cModelessManager* manager)
    : cPropertySheet(modeless, parent, manager) {
  g_EditingContext.DataWindowOpened(kDataBlock, this);
}

cBlockDataWindow::~cBlockDataWindow() {
  // The window goes before its page: the page runs the closing steps while it exists.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  // Cleared so that the base destructor does not find the handle of a destroyed window.
  m_hWnd = nullptr;
  delete m_lpPage;
  m_lpPage = nullptr;
  g_EditingContext.DataWindowGone(kDataBlock, this);
}

// The cast relies on kDataBlock being registered with a cBlockDataWindow, as the constructor does;
// null stays null.
cBlockDataWindow* LiveBlockDataWindow() {
  return static_cast<cBlockDataWindow*>(g_EditingContext.OpenDataWindow(kDataBlock));
}

// The page has to exist and be in m_Pages before the sheet is created. If the sheet fails, the
// page stays in m_lpPage for the destructor to delete.
int cBlockDataWindow::Create() {
  m_lpPage = new (std::nothrow) cBlockPage(IDD_BLOCK_PAGE, m_lpParent, m_lpManager);
  if (!m_lpPage) {
    OutOfMemoryClose();
    return 0;
  }
  m_Pages.assign(1, m_lpPage);
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "ブロックデータ");
  // The stored tab is checked against the page count: with one page, anything but 0 opens tab 0.
  const int tab = g_EditConfig.m_nBlockPage;
  SetCurPage(tab >= 0 && tab < static_cast<int>(m_Pages.size()) ? tab : 0);
  return 1;
}
