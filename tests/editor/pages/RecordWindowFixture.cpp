/*
 * Builds a known stage and palettes in the editor's global objects, opens the record windows on
 * them and drives their controls through window messages. SetUp comes first, then one of the Open
 * functions, which puts the mode, the entry and the record to edit into g_StageDocument before the
 * window is made. The control helpers then find their target through Page and Sheet, which read
 * the window pointers of g_StageDocument at each call, so they need an open window. Messages are
 * handled while Pump runs the loop, which is why the helpers that change something end with a
 * short run of it. TearDown deletes the windows before it takes their opener out of the manager.
 */
#include "RecordWindowFixture.h"

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include "../behaviour/ModalScript.h"
#include "SheetTestInput.h"
#include "editor/behaviour/CondKindDialog.h"
#include "editor/behaviour/StatusCondDialog.h"
#include "editor/framework/SafeDelete.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/DataWindows.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/stage/StageDocument.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "resources/CondDialogIds.h"
#include "resources/RecordPageIds.h"

namespace pagestest {

// The graphic source is set to 0 explicitly so that the number given is read against that source,
// whatever a new block starts with.
cEdBlock RecordWindowTest::NamedBlock(const char* name, int graphic) {
  cEdBlock block;
  block.m_strName = name;
  block.m_sGraphic = static_cast<int16_t>(graphic);
  block.m_cGraphicSource = 0;
  return block;
}

cEdChara RecordWindowTest::NamedChara(const char* name, int graphic, int operation) {
  cEdChara chara;
  chara.m_strName = name;
  chara.m_sGraphic = static_cast<int16_t>(graphic);
  chara.m_cOperation = static_cast<char>(operation);
  return chara;
}

void RecordWindowTest::SetUp() {
  m_Dir = std::make_unique<test::TempDir>(true);
  g_Database.SetDefault();
  g_EditConfig.SetDefault();
  g_PrjOption.SetDefault();
  g_StageDocument.ClearUndo();
  g_StageDocument.Reset();
  g_Stage.SetDefault();
  // The size has to be set before the history and the placed records, because the pitch, height
  // and shift used for them below are read from the stage.
  g_Stage.SetSize(20, 15, 0, 0);
  g_Stage.m_nUndoCount = 3;
  g_StageDocument.ResizeUndoHistory(3, g_Stage.m_nPitch, g_Stage.m_nHeight);

  // Entry 0 is a plain default record and the named ones start at 1, so the name's number equals
  // the index: s2 is stage entry 2 with graphic 12, and c2 is common entry 2 with graphic 22.
  g_Stage.m_vPaletteBlock.assign(1, cEdBlock());
  g_CommonPalette.m_vBlock.assign(1, cEdBlock());
  for (int i = 1; i < 5; ++i) {
    g_Stage.m_vPaletteBlock.push_back(NamedBlock(("s" + std::to_string(i)).c_str(), 10 + i));
    g_CommonPalette.m_vBlock.push_back(NamedBlock(("c" + std::to_string(i)).c_str(), 20 + i));
  }
  g_Stage.m_vPaletteItem.assign(3, cEdItem());
  g_CommonPalette.m_vItem.assign(3, cEdItem());
  for (int i = 1; i < 3; ++i) {
    g_Stage.m_vPaletteItem[static_cast<size_t>(i)].m_strName = "si" + std::to_string(i);
    g_CommonPalette.m_vItem[static_cast<size_t>(i)].m_strName = "ci" + std::to_string(i);
  }
  // A placed record is keyed by x + (y << shift). With a shift of 5, cell (2, 3) would be 2 + 96 =
  // 98. OpenBlock looks records up with the same formula, and its default cell is this one.
  g_Stage.m_vBlock.Place(2 + (3 << g_Stage.m_nShift)) = NamedBlock("placed", 5);
  g_Stage.m_vPaletteChara.assign(1, cEdChara());
  g_CommonPalette.m_vChara.assign(1, cEdChara());
  for (int i = 1; i < 5; ++i) {
    g_Stage.m_vPaletteChara.push_back(NamedChara(("sc" + std::to_string(i)).c_str(), 30 + i, kOperatedByComputer));
    g_CommonPalette.m_vChara.push_back(NamedChara(("cc" + std::to_string(i)).c_str(), 40 + i, kOperatedByComputer));
  }
  // Stage entry 1 is the one character here operated by the player; the others, the placed one
  // included, are operated by the computer.
  g_Stage.m_vPaletteChara[1].m_cOperation = kOperatedByPlayer;
  g_Stage.m_vChara.Place(6 + (3 << g_Stage.m_nShift)) = NamedChara("placedchara", 7, kOperatedByComputer);
  // The modified flags are cleared after all the filling, so that a flag found set later comes
  // from what the test did.
  g_StageDocument.m_bStageModified = 0;
  g_StageDocument.m_bCommonPaletteModified = 0;

  m_Opener.SetLayout(300, 200, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
  m_Opener.MoveTo(10, 10);
  ASSERT_TRUE(m_Opener.Create("opener"));
  m_Manager.AddWindow(&m_Opener);
}

void RecordWindowTest::TearDown() {
  // The loop variable is a reference to the slot, so SafeDelete gets the address of the member
  // itself and not of a copy.
  for (cModelessSheet*& slot : m_pDataWindow) SafeDelete(&slot);
  m_Manager.RemoveWindow(&m_Opener);
  m_Dir.reset();
}

// The edit pointer leads straight into the stage or palette data. In modes 1 and 2 it points into
// a vector, so a test that makes that vector grow while the window is open leaves the pointer
// dangling. An entry past the end throws from at().
void RecordWindowTest::OpenBlock(int mode, int entry, int x, int y) {
  cStageDocument& doc = g_StageDocument;
  doc.m_nDataWindowMode = mode;
  doc.m_nSelectEntry = entry;
  switch (mode) {
    case 0: doc.m_pEditBlock = g_Stage.m_vBlock.Find(x + (y << g_Stage.m_nShift)); break;
    case 1: doc.m_pEditBlock = &g_Stage.m_vPaletteBlock.at(static_cast<size_t>(entry)); break;
    case 2: doc.m_pEditBlock = &g_CommonPalette.m_vBlock.at(static_cast<size_t>(entry)); break;
    default: doc.m_pEditBlock = &g_PrjOption.m_DefBlock; break;
  }
  // A failed ASSERT returns from this function only; the test that called it goes on unless it
  // checks for the failure.
  ASSERT_EQ(1, OpenRecordDataWindow(kDataBlock, &m_Opener, &m_Manager, &m_pDataWindow[kDataBlock]));
  Pump(100);
  ASSERT_NE(nullptr, Page());
}

void RecordWindowTest::OpenChara(int mode, int entry, int x, int y) {
  cStageDocument& doc = g_StageDocument;
  doc.m_nDataWindowMode = mode;
  doc.m_nSelectEntry = entry;
  switch (mode) {
    case 0: doc.m_pEditChara = g_Stage.m_vChara.Find(x + (y << g_Stage.m_nShift)); break;
    case 1: doc.m_pEditChara = &g_Stage.m_vPaletteChara.at(static_cast<size_t>(entry)); break;
    case 2: doc.m_pEditChara = &g_CommonPalette.m_vChara.at(static_cast<size_t>(entry)); break;
    default: doc.m_pEditChara = &g_PrjOption.m_DefChara; break;
  }
  // Page picks the character page by this index, so it goes back to the first page here; otherwise
  // the index of an earlier ShowCharaPage would be used for the new window.
  m_nCharaPage = 0;
  ASSERT_EQ(1, OpenRecordDataWindow(kDataChara, &m_Opener, &m_Manager, &m_pDataWindow[kDataChara]));
  Pump(100);
  ASSERT_NE(nullptr, Page());
}

void RecordWindowTest::OpenItem(int mode, int entry) {
  cStageDocument& doc = g_StageDocument;
  doc.m_nDataWindowMode = mode;
  doc.m_nSelectEntry = entry;
  doc.m_pEditItem = mode == kDataStagePalette ? &g_Stage.m_vPaletteItem.at(static_cast<size_t>(entry))
                                              : &g_PrjOption.m_DefItem;
  ASSERT_EQ(1, OpenRecordDataWindow(kDataItem, &m_Opener, &m_Manager, &m_pDataWindow[kDataItem]));
  Pump(100);
  ASSERT_NE(nullptr, Page());
}

// Needs an open character window. The index is kept beside the call because Page reads
// m_nCharaPage and does not ask the window which page is current.
void RecordWindowTest::ShowCharaPage(int index) {
  g_StageDocument.m_pCharaDataWindow->SetCurPage(index);
  m_nCharaPage = index;
  Pump(50);
}

HWND RecordWindowTest::Page() const {
  // A window of several pages: the page shown.
  if (cItemDataWindow* items = g_StageDocument.m_pItemDataWindow) {
    // The two pages have different types, so one side is cast to the common base to give the
    // conditional a single type.
    cWindow* page = items->GetCurPage() == 1 ? static_cast<cWindow*>(items->m_lpPage2) : items->m_lpPage1;
    return page ? page->m_hWnd : nullptr;
  }
  if (cBlockDataWindow* window = g_StageDocument.m_pBlockDataWindow)
    return window->m_lpPage ? window->m_lpPage->m_hWnd : nullptr;
  cCharaDataWindow* charas = g_StageDocument.m_pCharaDataWindow;
  if (!charas) return nullptr;
  const cDialog* pages[] = {charas->m_lpPage1, charas->m_lpPage2, charas->m_lpPage3, charas->m_lpPage4};
  // The mask keeps the index within the four pages: 4 would select page 0 again.
  const cDialog* page = pages[m_nCharaPage & 3];
  return page ? page->m_hWnd : nullptr;
}

HWND RecordWindowTest::Sheet() const {
  if (cItemDataWindow* items = g_StageDocument.m_pItemDataWindow) return items->m_hWnd;
  if (cBlockDataWindow* window = g_StageDocument.m_pBlockDataWindow) return window->m_hWnd;
  cCharaDataWindow* charas = g_StageDocument.m_pCharaDataWindow;
  return charas ? charas->m_hWnd : nullptr;
}

bool RecordWindowTest::IsOpen() const {
  return g_StageDocument.m_pBlockDataWindow != nullptr || g_StageDocument.m_pCharaDataWindow != nullptr ||
         g_StageDocument.m_pItemDataWindow != nullptr;
}

bool RecordWindowTest::Pump(const std::function<bool()>& done, int ms) { return test::PumpManaged(m_Manager, done, ms); }

void RecordWindowTest::Press(int button) {
  SendMessageA(Sheet(), PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
  // The empty message gives the loop something to take from the queue after the press, so that it
  // comes round and can deal with the closed window.
  PostMessageA(m_Opener.m_hWnd, WM_NULL, 0, 0);
  // Apply leaves the window open, so the condition does not come true and the loop runs its 200
  // ms. The other buttons stop as soon as the window is gone, or after 3 seconds.
  Pump([this] { return !IsOpen(); }, button == PSBTN_APPLYNOW ? 200 : 3000);
}

void RecordWindowTest::SelectCombo(int id, int position) {
  HWND combo = GetDlgItem(Page(), id);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  // CB_SETCURSEL does not notify the parent, so the page is sent CBN_SELCHANGE by hand. Without it
  // the combo box would show the new position while the page still held the old one.
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  Pump(10);
}

int RecordWindowTest::ComboPos(int id) const {
  return static_cast<int>(SendMessageA(GetDlgItem(Page(), id), CB_GETCURSEL, 0, 0));
}

void RecordWindowTest::Type(int id, const char* text) {
  // No notification is sent by hand here, since a single-line edit control reports EN_CHANGE
  // itself when its text is set.
  SetWindowTextA(GetDlgItem(Page(), id), text);
  Pump(10);
}

// Text longer than 255 characters is cut to the buffer.
std::string RecordWindowTest::Text(int id) const {
  char text[256] = "";
  GetWindowTextA(GetDlgItem(Page(), id), text, sizeof text);
  return text;
}

void RecordWindowTest::SetCheck(int id, bool checked) {
  HWND box = GetDlgItem(Page(), id);
  // The state is set before the page is told, because BM_SETCHECK sends no BN_CLICKED and a
  // handler that reads the box must find the new state.
  SendMessageA(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
  Pump(10);
}

bool RecordWindowTest::Checked(int id) const {
  return SendMessageA(GetDlgItem(Page(), id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool RecordWindowTest::Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Page(), id)) != FALSE; }

// Looks at the control's own style bit. IsWindowVisible would also be false whenever a parent is
// hidden, which says nothing about what the page did to this control.
bool RecordWindowTest::Visible(int id) const {
  return (GetWindowLongPtrA(GetDlgItem(Page(), id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The command goes straight to the page, so it arrives even when the button is disabled; a test
// that cares has to check Enabled itself.
void RecordWindowTest::Click(int id) {
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
  Pump(10);
}

bool RecordWindowTest::InsertStatusCondition() {
  using behaviour_test::ModalScript;
  using behaviour_test::PostClick;
  // The script must be set up before the click, because the click does not return until the modal
  // dialogs it opens are closed. Each step waits for its dialog to exist and then posts the click.
  ModalScript script;
  script.When([] { return ModalScript::Live<cCondKindDialog>() != nullptr; },
              [] { PostClick(ModalScript::Live<cCondKindDialog>(), IDC_CK_STATUS); })
      .When([] { return ModalScript::Live<cStatusCondDialog>() != nullptr; },
            [] { PostClick(ModalScript::Live<cStatusCondDialog>(), IDC_COND_OK); });
  Click(IDC_RP_COND_INSERT);
  return script.Finished() && !script.Stalled();
}

// Needs an open block window. The pixel is read from the picture's own bitmap and not from the
// screen, so windows lying over it do not matter. CLR_INVALID means that no picture has this id or
// that it has no bitmap yet.
COLORREF RecordWindowTest::PreviewColour(int id) const {
  cBlockPage* page = g_StageDocument.m_pBlockDataWindow->m_lpPage;
  for (auto& holder : page->m_Pictures)
    if (holder.m_Ctrl.m_wId == id && holder.m_Ctrl.m_Bitmap.m_hDC) return GetPixel(holder.m_Ctrl.m_Bitmap.m_hDC, 16, 16);
  return CLR_INVALID;
}

}  // namespace pagestest
