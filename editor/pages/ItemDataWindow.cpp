/*
 * Edits one item record on a two-page property sheet. Each page keeps its own m_Work, which
 * DescribeCtrls binds to its controls, and SyncWorkingCopy sends that copy through the live window
 * to the other page. Inheritance groups are numbered across both pages, page 2 continuing where
 * page 1 stops. Page 2 also takes the command clipboard from the editing context when it attaches
 * and returns it when its window is destroyed. Create builds the pages after construction; the
 * destructor takes the window down before them.
 */
#include "editor/pages/ItemDataWindow.h"

#include <new>

#include "editor/behaviour/CommandText.h"
#include "editor/framework/RecordIcons.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/DataWindows.h"
#include "editor/pages/FlowCommandPanel.h"
#include "editor/pages/GraphicPicker.h"
#include "editor/pages/ItemSoundCombo.h"
#include "model/Chara.h"
#include "model/Database.h"
#include "model/GraphicSource.h"
#include "resources/ItemWindowIds.h"

namespace {

constexpr int kMaxGraphic = 999;
constexpr int kSheetCells = 119;
constexpr int kMaxOffset = 640;
constexpr int kMaxDepth = 7;
// Must equal the number of rows in page 1's m_GroupCtrls, because page 2 starts its group numbers
// here; a group added to page 1 needs this raised too.
constexpr int kFirstPageGroups = 8;

// One picture: the item as given, at full size.
void DrawItemInto(cPictureCtrl& picture, const cEdItem& item) {
  if (!picture.m_Bitmap.m_hDC) return;
  picture.m_Bitmap.Clear(RGB(0, 0, 0));
  if (GraphicExists(item.m_cGraphicSource, item.m_sGraphic, DedicatedBitmapCount()))
    DrawItemIcon(&picture.m_Bitmap, 0, 0, &item, 0);
  else if (item.m_cMarkDisplay != kMarkHidden)
    DrawOverlay(&picture.m_Bitmap, 0, 0, item.m_sMark, 0);
  picture.Present();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Page 1.

cItemPage1::cItemPage1(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cRecordPage(templateId, parent, manager, 1, 1) {
  m_bHasCondList = 1;
  m_GroupCtrls = {
      {IDC_IP_NAME},
      {IDC_RP_COND_LIST, IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_RP_COND_JUDGE, IDC_RP_COND_ONCE},
      {IDC_IP_OFFSET_X},
      {IDC_IP_OFFSET_Y},
      {IDC_BP_GRAPHIC_SOURCE, IDC_BP_GRAPHIC, IDC_BP_GRAPHIC_PICK, IDC_BP_FRAME},
      {IDC_IP_Z},
      {IDC_BP_TRANSPARENT},
      {IDC_BP_MARK_DISPLAY, IDC_BP_MARK, IDC_BP_MARK_PICK},
  };
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cItemPage1::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cItemPage1::OnNext},
      {kCtrlComboBox, IDC_RP_SOURCE, &cItemPage1::OnItemSource},
      {kCtrlComboBox, IDC_RP_PARENT, &cItemPage1::OnParentChanged},
      {kCtrlComboBox, IDC_BP_GRAPHIC_SOURCE, &cItemPage1::OnGraphicSource},
      {kCtrlValueEdit, IDC_BP_GRAPHIC, &cItemPage1::OnRedrawPreviews},
      {kCtrlButton, IDC_BP_GRAPHIC_PICK, &cItemPage1::OnGraphicPick},
      {kCtrlValueEdit, IDC_BP_FRAME, &cItemPage1::OnRedrawPreviews},
      {kCtrlComboBox, IDC_BP_MARK_DISPLAY, &cItemPage1::OnMarkDisplay},
      {kCtrlValueEdit, IDC_BP_MARK, &cItemPage1::OnRedrawPreviews},
      {kCtrlButton, IDC_BP_MARK_PICK, &cItemPage1::OnMarkPick},
  };
  // DescribeCtrls indexes these vectors with the Combo and Edit enums, so they need their full
  // length before it runs.
  m_Combos.resize(kCombos);
  m_Edits.resize(kEdits);
  m_Buttons = MakeButtons({IDC_RP_COND_INSERT, IDC_RP_COND_EDIT, IDC_RP_COND_DELETE, IDC_BP_GRAPHIC_PICK,
                         IDC_BP_MARK_PICK, IDC_RP_PREV, IDC_RP_NEXT});
  m_Pictures.resize(2);
  m_Pictures[0].m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  m_Pictures[1].m_Desc = InitPictureDesc(IDC_BP_MARK_PREVIEW, 32, 32);
  LoadOpenedRecord();
}

cItemPage1::~cItemPage1() = default;

// Points each control at a field of m_Work, so control values are stored in the working copy and
// not in the record that was opened.
void cItemPage1::DescribeCtrls() {
  cEdItem& item = m_Work;
  m_Name.m_Desc = InitEditStrDesc(IDC_IP_NAME, &item.m_strName, 20, 1);
  m_Combos[kJudge].m_Desc = InitComboDesc<char>(IDC_RP_COND_JUDGE, &item.m_cJudge, g_CondJudgeLabels, 0);
  m_Combos[kGraphicSource].m_Desc =
      InitComboDesc<char>(IDC_BP_GRAPHIC_SOURCE, &item.m_cGraphicSource, g_GraphicSourceLabels, 0);
  m_Combos[kMarkDisplay].m_Desc = InitComboDesc<char>(IDC_BP_MARK_DISPLAY, &item.m_cMarkDisplay, g_MarkDisplayLabels, 0);
  m_Transparent.m_Desc = InitComboDesc<uint8_t>(IDC_BP_TRANSPARENT, &item.m_bTransparent, g_OffOnLabels, 0);
  // The number and frame start with wide limits, which OnGraphicSource narrows to the chosen
  // source: for a character, numbers 1 to 119 and frames 0 to 39.
  m_Edits[kGraphic].m_Desc = InitEditValDesc<int16_t>(IDC_BP_GRAPHIC, &item.m_sGraphic, 1, kMaxGraphic, IDC_BP_GRAPHIC_SPIN, 1);
  m_Edits[kFrame].m_Desc = InitEditValDesc<int16_t>(IDC_BP_FRAME, &item.m_sFrame, 0, kMaxGraphic, IDC_BP_FRAME_SPIN, 1);
  m_Edits[kMark].m_Desc = InitEditValDesc<int16_t>(IDC_BP_MARK, &item.m_sMark, 0, kSheetCells, IDC_BP_MARK_SPIN, 1);
  m_Edits[kOffsetX].m_Desc =
      InitEditValDesc<int16_t>(IDC_IP_OFFSET_X, &item.m_sOffsetX, -kMaxOffset, kMaxOffset, IDC_IP_OFFSET_X_SPIN, 1);
  m_Edits[kOffsetY].m_Desc =
      InitEditValDesc<int16_t>(IDC_IP_OFFSET_Y, &item.m_sOffsetY, -kMaxOffset, kMaxOffset, IDC_IP_OFFSET_Y_SPIN, 1);
  m_Depth.m_Desc = InitEditValDesc<char>(IDC_IP_Z, &item.m_cZ, 0, kMaxDepth, IDC_IP_Z_SPIN, 1);
  m_OnceTrue.m_Desc = InitCheckDesc<uint8_t>(IDC_RP_COND_ONCE, &item.m_bOnceTrue);
}

void cItemPage1::AttachPageCtrls() {
  AttachListCtrl(this, m_Name);
  AttachCtrls(this, m_Combos);
  AttachListCtrl(this, m_Transparent);
  AttachCtrls(this, m_Edits);
  AttachListCtrl(this, m_Depth);
  AttachListCtrl(this, m_OnceTrue);
  AttachCtrls(this, m_Buttons);
  AttachCtrls(this, m_Pictures);
  // The template's spare "継承→" box belongs to no group of the item.
  if (HWND spare = GetDlgItem(m_hWnd, IDC_IP_UNUSED_INHERIT)) ShowWindow(spare, SW_HIDE);
}

// Covers just the controls that DescribeCtrls binds to data. Buttons and pictures are set up in
// the constructor and do not depend on the record.
void cItemPage1::ReattachPageCtrls() {
  ReattachListCtrl(this, m_Name);
  ReattachCtrls(this, m_Combos);
  ReattachListCtrl(this, m_Transparent);
  ReattachCtrls(this, m_Edits);
  ReattachListCtrl(this, m_Depth);
  ReattachListCtrl(this, m_OnceTrue);
}

void cItemPage1::DrawPreviews() {
  // What the controls show now, whether or not it has been stored.
  cEdItem shown;
  // Only the graphic and mark fields are filled in, as the previews are drawn from these; the
  // other fields keep their defaults and are not stored anywhere.
  shown.m_cGraphicSource = static_cast<char>(ComboAt(kGraphicSource).GetSelData());
  shown.m_sGraphic = EditAt(kGraphic).ReadValue();
  shown.m_sFrame = EditAt(kFrame).ReadValue();
  shown.m_cMarkDisplay = static_cast<char>(ComboAt(kMarkDisplay).GetSelData());
  shown.m_sMark = EditAt(kMark).ReadValue();
  for (cCtrlGroup<cPictureCtrl>& holder : m_Pictures) DrawItemInto(holder.m_Ctrl, shown);
}

// Target 0 is page 2. Without a live window there is no other page to reach, and nothing happens.
void cItemPage1::SyncWorkingCopy() {
  if (cItemDataWindow* window = LiveItemDataWindow()) window->SyncWorkingCopy(m_Work, 0);
}

void cItemPage1::StoreTab(int tab) { g_EditConfig.m_nItemPage = tab; }

void cItemPage1::OnClosed() { NotifyDataWindowClosed(kDataItem, m_lpManager); }

void cItemPage1::StoreCurrentPage() {
  // Page 2's copy has come over when it was left; page 1's controls are current only while it
  // is shown.
  cItemDataWindow* window = LiveItemDataWindow();
  if (!window || !window->IsSecondPageShown()) CtrlsToData();
}

void cItemPage1::OnItemSource() {
  // An item that inherits nothing keeps no inheritance flag, those of page 2 included.
  if (m_Source.m_Ctrl.GetSelData() == kPaletteNone)
    for (uint8_t& flag : m_Work.m_bbInherit) flag = 0;
  // Comes after the clearing, so the source change is handled with the flags already at 0.
  OnSourceChanged();
}

void cItemPage1::OnGraphicSource() {
  // An inherited graphic keeps the ranges it has.
  if (IsInherited(kItemInheritGraphic)) return;
  // Also repaints the previews, which the early return for an inherited graphic leaves as they
  // are.
  RunGraphicHandler(*this, &cGraphicCtrls::OnGraphicSource);
}

// ---------------------------------------------------------------------------------------------
// Page 2.

cItemPage2::cItemPage2(WORD templateId, cWindow* parent, cModelessManager* manager)
    : cRecordPage(templateId, parent, manager, 0, 0) {
  // The five rows below are numbered from here: the giant state is group 8 and the command list
  // group 12.
  m_nFirstGroup = kFirstPageGroups;
  m_GroupCtrls = {
      {IDC_IP_GIANT},
      {IDC_IP_ACQUIRE},
      {IDC_IP_SHOW_ABOVE},
      {IDC_IP_SOUND},
      {IDC_IP_COMMAND_INSERT, IDC_IP_COMMAND_EDIT, IDC_IP_COMMAND_DELETE, IDC_IP_COMMANDS},
  };
  m_Handlers = {
      {kCtrlButton, IDC_RP_PREV, &cItemPage2::OnPrev},
      {kCtrlButton, IDC_RP_NEXT, &cItemPage2::OnNext},
      {kCtrlComboBox, IDC_IP_SOUND, &cItemPage2::OnNothing},
  };
  m_Combos.resize(2);
  m_Buttons = MakeButtons({IDC_IP_COMMAND_INSERT, IDC_IP_COMMAND_EDIT, IDC_IP_COMMAND_DELETE, IDC_RP_PREV, IDC_RP_NEXT});
  m_Preview.m_Desc = InitPictureDesc(IDC_RP_PREVIEW, 32, 32);
  LoadOpenedRecord();
}

cItemPage2::~cItemPage2() = default;

void cItemPage2::FillSoundCombo() { MakeItemSoundLabels(m_vSoundLabels); }

// A row without a command gets empty text, because the string is cleared before the check.
void cItemPage2::FormatCommandLine(std::string& text, int, cEdCommand* command) {
  text.clear();
  if (command) CommandListText(text, *command, FlowCommandRenderers);
}

void cItemPage2::DescribeCtrls() {
  cEdItem& item = m_Work;
  // The sound combo's descriptor takes a pointer to m_vSoundLabels, so the labels are built before
  // it is bound.
  FillSoundCombo();
  m_Combos[0].m_Desc = InitComboDesc<char>(IDC_IP_GIANT, &item.m_cGiant, g_GiantLabels, 1);
  m_Combos[1].m_Desc = InitComboDesc<char>(IDC_IP_ACQUIRE, &item.m_cAcquire, g_AcquireTypeLabels, 0);
  m_Sound.m_Desc = InitComboDesc<int16_t>(IDC_IP_SOUND, &item.m_sSound, &m_vSoundLabels, 0);
  m_ShowAbove.m_Desc = InitCheckDesc<uint8_t>(IDC_IP_SHOW_ABOVE, &item.m_bShowAbove);
  m_Effects.Describe(&item.m_vCommand, &cItemPage2::FormatCommandLine);
}

void cItemPage2::AttachPageCtrls() {
  AttachCtrls(this, m_Combos);
  AttachListCtrl(this, m_Sound);
  AttachListCtrl(this, m_ShowAbove);
  AttachCtrls(this, m_Buttons);
  AttachListCtrl(this, m_Preview);
  m_Effects.Attach(this, m_lpManager);
  // The list works on its own copy of the clipboard. What is copied in the list reaches the shared
  // clipboard only when OnMessage writes it back on WM_DESTROY.
  m_Effects.m_cgCommandList.m_Ctrl.m_vClipboard = *g_EditingContext.WorkLists().itemCommands;
}

void cItemPage2::ReattachPageCtrls() {
  ReattachCtrls(this, m_Combos);
  ReattachListCtrl(this, m_Sound);
  ReattachListCtrl(this, m_ShowAbove);
  m_Effects.Reattach();
}

void cItemPage2::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cRecordPage::OnInitDialog(wParam, lParam);
  m_Effects.m_cgCommandList.m_Ctrl.SetCurSel(0, 1);
}

// Page 2 has no graphic or mark controls, so its working copy, which page 1 passes over, already
// holds what to draw.
void cItemPage2::DrawPreviews() { DrawItemInto(m_Preview.m_Ctrl, m_Work); }

void cItemPage2::SyncWorkingCopy() {
  if (cItemDataWindow* window = LiveItemDataWindow()) window->SyncWorkingCopy(m_Work, 1);
}

// The inherit source is read from the working copy, where it arrives with the record from page 1.
void cItemPage2::BeforeStateHandlers() {
  const BOOL inherits = m_Work.m_cInheritSource != kPaletteNone;
  for (cCtrlGroup<cCheckCtrl<uint8_t>>& box : m_InheritChecks) box.m_Ctrl.Enable(inherits);
}

// The effect list sees each command first. One it accepts goes straight to cDialog, bypassing
// cRecordPage, and is followed by a redraw and a change notice; the rest take the record page's
// normal route.
void cItemPage2::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (m_bInitialised && m_hWnd) {
    if (m_Effects.OnListCommand(wParam) != kBehaviourNotMine) {
      cDialog::OnCommand(wParam, lParam);
      RedrawLists();
      NotifyChanged();
      return;
    }
    // At CBN_SELCHANGE the combo already has its new selection, so this plays the sound just
    // chosen. The command then continues to the record page.
    if (id == IDC_IP_SOUND && code == CBN_SELCHANGE) PlayItemSound(m_hWnd, m_Sound.m_Ctrl.GetSelData());
  }
  cRecordPage::OnCommand(wParam, lParam);
}

LRESULT cItemPage2::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The command clipboard goes back to the document while the list still holds it.
  if (message == WM_DESTROY && m_bInitialised)
    *g_EditingContext.WorkLists().itemCommands = m_Effects.m_cgCommandList.m_Ctrl.m_vClipboard;
  const LRESULT result = cRecordPage::OnMessage(hWnd, message, wParam, lParam);
  if (message == WM_NOTIFY && lParam && m_bInitialised &&
      reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_SETACTIVE)) {
    // Page 1 may have changed the inherit source or moved to another entry while this page was
    // hidden, so the rows and the enabled states are worked out again from the current copy.
    m_Effects.m_cgCommandList.m_Ctrl.FillList();
    for (int g = 0; g < GroupCount(); ++g) EnableInheritGroup(g);
    RunStateHandlers();
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// The window.

cItemDataWindow::cItemDataWindow(int modeless, cWindow* parent, cModelessManager* manager)
    : cPropertySheet(modeless, parent, manager) {
  // The window is registered before Create has built any page, so code reaching it through
  // LiveItemDataWindow has to expect null pages, as SyncWorkingCopy and ItemEffectCommandList do.
  g_EditingContext.DataWindowOpened(kDataItem, this);
}

cItemDataWindow::~cItemDataWindow() {
  // The window goes before its pages: page 1 runs the closing steps while it exists.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  // Page 2 goes first because its m_lpEntries may point into page 1's m_vEntries. Each pointer is
  // cleared after its delete, so a lookup through the still registered window finds null and not a
  // freed page.
  delete m_lpPage2;
  m_lpPage2 = nullptr;
  delete m_lpPage1;
  m_lpPage1 = nullptr;
  // Unregistering comes last, so the closing steps and the page destructors can still find the
  // window.
  g_EditingContext.DataWindowGone(kDataItem, this);
}

// The cast relies on the kDataItem entry holding a cItemDataWindow, which is what the constructor
// registers there.
cItemDataWindow* LiveItemDataWindow() {
  return static_cast<cItemDataWindow*>(g_EditingContext.OpenDataWindow(kDataItem));
}

// On failure returns 0 and leaves any page already built in its member, for the destructor to
// delete. Page 2 is not attempted if page 1 could not be allocated.
int cItemDataWindow::Create() {
  m_lpPage1 = new (std::nothrow) cItemPage1(IDD_ITEM_PAGE1, m_lpParent, m_lpManager);
  if (m_lpPage1) m_lpPage2 = new (std::nothrow) cItemPage2(IDD_ITEM_PAGE2, m_lpParent, m_lpManager);
  if (!m_lpPage1 || !m_lpPage2) {
    OutOfMemoryClose();
    return 0;
  }
  // Both pages step through one vector owned by page 1, so page 1 must outlive page 2's use of it.
  if (IsNavigationShown(m_lpPage1->m_nMode)) m_lpPage2->m_lpEntries = &m_lpPage1->m_vEntries;
  m_Pages = {m_lpPage1, m_lpPage2};
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "アイテムデータ");
  const int tab = g_EditConfig.m_nItemPage;
  // The remembered tab comes from the configuration and may be out of range; with two pages, -1 or
  // 2 falls back to tab 0.
  SetCurPage(tab >= 0 && tab < static_cast<int>(m_Pages.size()) ? tab : 0);
  return 1;
}

// The record is always sent to the page that did not call: page 1 passes 0 and page 2 passes 1. A
// page that does not exist is skipped.
void cItemDataWindow::SyncWorkingCopy(const cEdItem& record, int target) {
  cItemPage1* page1 = m_lpPage1;
  cItemPage2* page2 = m_lpPage2;
  if (target == 0 && page2) page2->SetItem(record);
  if (target == 1 && page1) page1->SetItem(record);
}

// A property sheet normally creates a page's window when the page is first shown, so page 2 can
// exist without one; the index counts from 0.
bool cItemDataWindow::IsSecondPageShown() const {
  return m_lpPage2 && m_lpPage2->m_hWnd && GetCurPage() == 1;
}

cControl* ItemEffectCommandList() {
  cItemDataWindow* window = LiveItemDataWindow();
  // Needs page 2's window as well as its object, so the result is null until that page has been
  // created on screen.
  return window && window->m_lpPage2 && window->m_lpPage2->m_hWnd ? &window->m_lpPage2->CommandList() : nullptr;
}
