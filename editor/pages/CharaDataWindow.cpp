/*
 * Runs the character window: four pages over one record, each with its own working copy. Create
 * builds the pages in order and hands them to the sheet, SyncWorkingCopy copies a record into the
 * pages other than its source, and the destructor destroys the window before the pages and then
 * signs off from the editing context.
 */
#include "editor/pages/CharaDataWindow.h"

#include <new>

#include "editor/framework/RecordIcons.h"
#include "editor/model/EditConfig.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/DataWindows.h"

void StoreCharaTab(int tab) { g_EditConfig.m_nCharaPage = tab; }

// A picture whose bitmap has no device context is skipped, so a call before it exists does
// nothing.
void DrawCharaPreview(cPictureCtrl& picture, const cEdChara& chara) {
  if (!picture.m_Bitmap.m_hDC) return;
  picture.m_Bitmap.Clear(RGB(0, 0, 0));
  DrawCharaIcon(&picture.m_Bitmap, 0, 0, &chara, 0);
  picture.Present();
}

cCharaDataWindow::cCharaDataWindow(int modeless, cWindow* parent, cModelessManager* manager)
    : cPropertySheet(modeless, parent, manager) {
  g_EditingContext.DataWindowOpened(kDataChara, this);
}

cCharaDataWindow::~cCharaDataWindow() {
  // The window goes before its pages: page 1 runs the closing steps while the pages exist.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  delete m_lpPage4;
  delete m_lpPage3;
  delete m_lpPage2;
  delete m_lpPage1;
  m_lpPage1 = nullptr;
  m_lpPage2 = nullptr;
  m_lpPage3 = nullptr;
  m_lpPage4 = nullptr;
  g_EditingContext.DataWindowGone(kDataChara, this);
}

cCharaDataWindow* LiveCharaDataWindow() {
  return static_cast<cCharaDataWindow*>(g_EditingContext.OpenDataWindow(kDataChara));
}

int cCharaDataWindow::Create() {
  m_lpPage1 = new (std::nothrow) cCharaPage1(IDD_CHARA_PAGE1, m_lpParent, m_lpManager);
  // Each further page is made only if the one before it was, so testing the last pointer covers
  // all four; pages already made stay for the destructor to delete.
  if (m_lpPage1) m_lpPage2 = new (std::nothrow) cCharaPage2(IDD_CHARA_PAGE2, m_lpParent, m_lpManager);
  if (m_lpPage2) m_lpPage3 = new (std::nothrow) cCharaPage3(IDD_CHARA_PAGE3, m_lpParent, m_lpManager);
  if (m_lpPage3) m_lpPage4 = new (std::nothrow) cCharaPage4(IDD_CHARA_PAGE4, m_lpParent, m_lpManager);
  if (!m_lpPage4) {
    OutOfMemoryClose();
    return 0;
  }
  m_Pages = {m_lpPage1, m_lpPage2, m_lpPage3, m_lpPage4};
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "キャラデータ");
  const int tab = g_EditConfig.m_nCharaPage;
  SetCurPage(tab >= 0 && tab < static_cast<int>(m_Pages.size()) ? tab : 0);
  return 1;
}

// sourcePage counts from 0: with 1, pages 1, 3 and 4 get the copy. Pages that were not created are
// passed over.
void cCharaDataWindow::SyncWorkingCopy(const cEdChara& record, int sourcePage) {
  if (sourcePage != 0 && m_lpPage1) m_lpPage1->m_Work = record;
  if (sourcePage != 1 && m_lpPage2) m_lpPage2->m_Work = record;
  if (sourcePage != 2 && m_lpPage3) m_lpPage3->m_Work = record;
  if (sourcePage != 3 && m_lpPage4) m_lpPage4->m_Work = record;
}
