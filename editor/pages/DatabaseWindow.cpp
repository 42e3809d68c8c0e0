/*
 * Runs the life of the database sheet from opening to closing. OpenDatabaseWindow hides the other
 * windows, keeps the closing steps in file statics and makes the window, whose Create builds the
 * pages from a table. While the window lives, the idle procedure reaches it through two free
 * functions in g_IdleAnimation that go by g_pDatabaseWindow. When the sheet is destroyed,
 * OnDatabaseSheetDestroyed uses the statics to give control back to the opener.
 */
#include "editor/pages/DatabaseWindow.h"

#include <new>
#include <string>
#include <vector>

#include "editor/framework/EditingContext.h"
#include "editor/framework/EditorState.h"
#include "editor/pages/AnimePage.h"
#include "editor/pages/AnimeSetPage.h"
#include "editor/pages/DatabasePages.h"
#include "foundation/BgmManager.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "foundation/Record.h"

cDatabaseWindow* g_pDatabaseWindow = nullptr;

namespace {

// What runs when the sheet goes (the opener's closing steps).
std::function<void()> s_OnClosed;
cModelessManager* s_lpClosingManager = nullptr;
HWND s_hOpener = nullptr;

// Gives each page constructor the same plain function signature, so that it can stand in the table
// below. A failed allocation comes back as null, which Create checks.
template <class P>
cDatabasePageBase* MakePage(WORD templateId, cWindow* parent, cModelessManager* manager) {
  return new (std::nothrow) P(templateId, parent, manager);
}

struct cPageMaker {
  WORD templateId;
  cDatabasePageBase* (*make)(WORD, cWindow*, cModelessManager*);
};

// The rows must follow the DatabasePage order: Create puts row i into m_lpPage[i], and code such
// as ShownCharaExcEntries casts a page by its index without checking its type.
const cPageMaker kPageMakers[kDatabasePages] = {
    {IDD_DB_ANIME_SET, &MakePage<cAnimeSetPage>},   {IDD_DB_ANIME, &MakePage<cAnimePage>},
    {IDD_DB_CHARA_EXC_BMP, &MakePage<cCharaExcBmpPage>}, {IDD_DB_SWORD_TYPE, &MakePage<cSwordTypePage>},
    {IDD_DB_EFFECT, &MakePage<cEffectPage>},        {IDD_DB_CHARA_EFFECT, &MakePage<cCharaEffectPage>},
    {IDD_DB_SCR_EFFECT, &MakePage<cScrEffectPage>}, {IDD_DB_PICTURE, &MakePage<cPicturePage>},
    {IDD_DB_SOUND, &MakePage<cSoundPage>},          {IDD_DB_BGM, &MakePage<cBgmPage>},
};

// The hooks are plain function pointers without an object, so they look the window up at each call
// and do nothing when there is none.
int WantsDatabaseFrames() { return g_pDatabaseWindow && g_pDatabaseWindow->WantsFramePacing(); }

void AnimateDatabase(int tick) {
  if (g_pDatabaseWindow) g_pDatabaseWindow->Animate(tick);
}

}  // namespace

cDatabaseWindow::cDatabaseWindow(int modeless, cWindow* parent, cModelessManager* manager)
    : cPropertySheet(modeless, parent, manager) {
  SetOwnerSlot(&g_pDatabaseWindow);
  g_IdleAnimation.wantsFrames = &WantsDatabaseFrames;
  g_IdleAnimation.animate = &AnimateDatabase;
}

cDatabaseWindow::~cDatabaseWindow() {
  // The window goes before its pages: page 0 runs the closing steps while the pages exist.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  for (cDatabasePageBase*& page : m_lpPage) {
    delete page;
    page = nullptr;
  }
  // The hooks are reset only while they are still this window's; if something else has installed
  // its own animation meanwhile, that one stays.
  if (g_IdleAnimation.animate == &AnimateDatabase) g_IdleAnimation = cIdleAnimation{};
}

int cDatabaseWindow::Create() {
  for (int i = 0; i < kDatabasePages; ++i) {
    m_lpPage[i] = kPageMakers[i].make(kPageMakers[i].templateId, m_lpParent, m_lpManager);
    if (!m_lpPage[i]) {
      // Pages built before the failure stay in m_lpPage, and the destructor deletes them; the
      // unfilled places are null, which delete accepts.
      OutOfMemoryClose();
      return 0;
    }
  }
  // The sheet gets the same pointers, so it has to be filled before the base Create. The
  // destructor deletes the pages through m_lpPage.
  m_Pages.assign(m_lpPage, m_lpPage + kDatabasePages);
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "データベース");
  return 1;
}

void cDatabaseWindow::Apply() {
  for (int pass = 0; pass < 2; ++pass)
    for (cDatabasePageBase* page : m_lpPage)
      if (page) page->StoreToDatabase();
  // Saving waits until both passes are done, because it writes g_Database and not the working
  // copies.
  cDatabaseSaveFailure failure;
  if (g_Database.SaveAll(&failure)) return;
  ErrorBox(DatabaseSaveFailureText(failure).c_str());
}

void cDatabaseWindow::Animate(int tick) {
  const int current = GetCurPage();
  // The current page number is checked before it is used as an index, since a sheet may report no
  // valid page.
  if (current < 0 || current >= kDatabasePages || !m_lpPage[current]) return;
  if (current == kPageAnimeSet || current == kPageAnime)
    m_lpPage[current]->Draw(tick);
  else
    m_lpPage[current]->OnPaint();
}

int cDatabaseWindow::WantsFramePacing() const {
  const int current = GetCurPage();
  return current == kPageAnimeSet || current == kPageAnime ? 1 : 0;
}

int OpenDatabaseWindow(cWindow* parent, cModelessManager* manager, std::function<void()> onClosed) {
  if (manager) {
    manager->ShowAll(0);
    manager->EnableAll(0);
  }
  if (g_pDatabaseWindow) {
    // The old window goes before the statics below are replaced, because destroying its sheet runs
    // closing steps that must still find the hook, manager and opener they were given. Clearing
    // the global first keeps other code from reaching the window while it is being deleted.
    cDatabaseWindow* held = g_pDatabaseWindow;
    g_pDatabaseWindow = nullptr;
    delete held;
  }
  s_OnClosed = std::move(onClosed);
  s_lpClosingManager = manager;
  s_hOpener = parent ? parent->m_hWnd : nullptr;
  g_pDatabaseWindow = new (std::nothrow) cDatabaseWindow(1, parent, manager);
  if (!g_pDatabaseWindow) {
    OutOfMemoryClose();
    return 0;
  }
  return g_pDatabaseWindow->Create();
}

// Takes the first way back that applies: the hook given at opening replaces everything after it,
// then the stage editor, then the plain list of registered windows.
void OnDatabaseSheetDestroyed() {
  g_BgmManager.StopAll();
  if (s_OnClosed) {
    s_OnClosed();
    return;
  }
  if (s_hOpener && IsWindow(s_hOpener)) ShowWindow(s_hOpener, SW_SHOW);
  // The stage editor validates its records against the changed lists and brings its windows back.
  if (g_EditingContext.AfterDatabaseClosed()) return;
  if (cModelessManager* manager = s_lpClosingManager) {
    for (cWindow* window : manager->m_WindowList) window->Show(1);
    manager->EnableAll(1);
  }
}

int ShownCharaExcEntries() {
  if (g_pDatabaseWindow) {
    auto* page = static_cast<cCharaExcBmpPage*>(g_pDatabaseWindow->m_lpPage[kPageCharaExcBmp]);
    // A page without a window was never shown, so its working list does not count and the
    // project's list is used instead.
    if (page && page->m_hWnd) return static_cast<int>(page->m_vWork.size());
  }
  return static_cast<int>(g_Database.m_vCharaExcBmp.size());
}
