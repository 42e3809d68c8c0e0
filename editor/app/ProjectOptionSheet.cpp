/*
 * Owns the project options sheet from opening to closing: it builds the two pages, stores and
 * saves their values, and brings the other editor windows back afterwards. OpenProjectOptions
 * creates the sheet in g_pProjectOptionSheet, through which the pages reach Apply. When the
 * general page's window is destroyed, OnProjectOptionsSheetClosed runs the installed handler or
 * the default.
 */
#include "editor/app/ProjectOptionSheet.h"

#include <new>

#include "editor/app/ProjectOptionPages.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/SafeDelete.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "model/PrjOption.h"
#include "model/SaveFailure.h"
#include "resources/ProjectOptionIds.h"

cProjectOptionSheet* g_pProjectOptionSheet = nullptr;

namespace {

std::function<void()> s_ClosedHandler;

}  // namespace

cProjectOptionSheet::cProjectOptionSheet(int modeless, cWindow* parent, cModelessManager* manager,
                                         cProjectOptionSheet** slot)
    : cPropertySheet(modeless, parent, manager) {
  if (slot) SetOwnerSlot(slot);
}

cProjectOptionSheet::~cProjectOptionSheet() {
  // The window goes first: the pages' windows must not outlive their objects.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  // By now the general page has had its WM_DESTROY, which needs the object alive.
  delete m_pGeneralPage;
  m_pGeneralPage = nullptr;
  delete m_pInheritPage;
  m_pInheritPage = nullptr;
}

int cProjectOptionSheet::Create() {
  m_pGeneralPage = new (std::nothrow) cPrjOptionGeneralPage(IDD_PRJ_OPTION_GENERAL, m_lpParent, m_lpManager);
  m_pInheritPage = new (std::nothrow) cPrjOptionInheritPage(IDD_PRJ_OPTION_INHERIT, m_lpParent, m_lpManager);
  // A page that was made stays in its member, and the destructor deletes it.
  if (!m_pGeneralPage || !m_pInheritPage) {
    OutOfMemoryClose();
    return 0;
  }
  // The base is given the pages before its Create runs.
  m_Pages = {m_pGeneralPage, m_pInheritPage};
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "プロジェクトオプション");
  return 1;
}

int cProjectOptionSheet::Apply() {
  if (m_pGeneralPage) m_pGeneralPage->CtrlsToData();
  if (m_pInheritPage) m_pInheritPage->CtrlsToData();
  // The write goes through a temporary file: a failed one leaves the previous file whole.
  if (g_PrjOption.Save(kPrjOptionFile)) return 1;
  // g_PrjOption keeps the new values even though the file still holds the old ones.
  ErrorBox(SaveFailureText(kPrjOptionFile).c_str());
  return 0;
}

int OpenProjectOptions(cWindow* owner) {
  g_ModelessManager.ShowAll(0);
  g_ModelessManager.EnableAll(0);
  SafeDelete(&g_pProjectOptionSheet);
  g_pProjectOptionSheet =
      new (std::nothrow) cProjectOptionSheet(1, owner, &g_ModelessManager, &g_pProjectOptionSheet);
  if (!g_pProjectOptionSheet) {
    OutOfMemoryClose();
    return 0;
  }
  return g_pProjectOptionSheet->Create();
}

void SetProjectOptionsClosedHandler(std::function<void()> handler) { s_ClosedHandler = std::move(handler); }

void OnProjectOptionsSheetClosed() {
  // An installed handler replaces the default entirely, so it must show and enable the windows
  // itself.
  if (s_ClosedHandler) {
    s_ClosedHandler();
    return;
  }
  g_ModelessManager.ShowAll(1);
  g_ModelessManager.EnableAll(1);
}
