/*
 * Builds the six settings pages, hands them to the property sheet and turns their controls into
 * saved system data. Create fills m_lpPages, copies the pointers to the base class's m_Pages and
 * only then lets the base create the window. Apply moves the controls into g_SystemData before
 * writing the file. OpenSystemSettings and OnSystemSettingsClosed bracket the sheet's life: the
 * first hides and disables the editor windows, the second stops the music and hands control back.
 */
#include "editor/app/SystemSettingsSheet.h"

#include <new>

#include "editor/app/SystemSettingsPages.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/SafeDelete.h"
#include "foundation/BgmManager.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "model/SaveFailure.h"
#include "model/SystemData.h"
#include "resources/SystemSettingsIds.h"

cSystemSettingsSheet* g_pSystemSettingsSheet = nullptr;

namespace {

// While this is empty, OnSystemSettingsClosed shows and enables the windows itself.
std::function<void()> s_ClosedHandler;

// A constructor has no address, so this wrapper gives each page class a plain function that the
// table in Create can hold. A failed allocation comes back as null instead of an exception.
template <class Page>
cSystemPage* MakePage(WORD templateId, cWindow* parent, cModelessManager* manager) {
  return new (std::nothrow) Page(templateId, parent, manager);
}

}  // namespace

cSystemSettingsSheet::cSystemSettingsSheet(int modeless, cWindow* parent, cModelessManager* manager,
                                           cSystemSettingsSheet** slot)
    : cPropertySheet(modeless, parent, manager) {
  if (slot) SetOwnerSlot(slot);
}

cSystemSettingsSheet::~cSystemSettingsSheet() {
  // The window goes first: the pages' windows must not outlive their objects.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  // Cleared so that the base destructor, which runs next, does not see the handle of a destroyed
  // window.
  m_hWnd = nullptr;
  // The sheet owns its pages through m_lpPages. If Create stopped at the third page, the last four
  // entries are still null, and deleting null does nothing.
  for (cSystemPage*& page : m_lpPages) {
    delete page;
    page = nullptr;
  }
}

int cSystemSettingsSheet::Create() {
  using Maker = cSystemPage* (*)(WORD, cWindow*, cModelessManager*);
  // The row order is the page order: it fixes the index in m_lpPages and with it the order in
  // which Apply stores the pages.
  const struct {
    WORD templateId;
    Maker make;
  } pages[kPages] = {{IDD_SYSTEM_PAGE1, &MakePage<cSystemPage1>}, {IDD_SYSTEM_PAGE2, &MakePage<cSystemPage2>},
                     {IDD_SYSTEM_PAGE3, &MakePage<cSystemPage3>}, {IDD_SYSTEM_PAGE4, &MakePage<cSystemPage4>},
                     {IDD_SYSTEM_PAGE5, &MakePage<cSystemPage5>}, {IDD_SYSTEM_PAGE6, &MakePage<cSystemPage6>}};
  for (int i = 0; i < kPages; ++i) {
    m_lpPages[static_cast<size_t>(i)] = pages[i].make(pages[i].templateId, m_lpParent, m_lpManager);
    if (!m_lpPages[static_cast<size_t>(i)]) {
      OutOfMemoryClose();
      return 0;
    }
  }
  m_Pages.assign(m_lpPages.begin(), m_lpPages.end());
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "システムの設定");
  return 1;
}

// The copy into g_SystemData comes first and stays in force even when the write fails; the return
// value speaks for the file alone.
int cSystemSettingsSheet::Apply() {
  for (cSystemPage* page : m_lpPages)
    if (page) page->CtrlsToData();
  // The write goes through a temporary file: a failed one leaves the previous file whole.
  if (g_SystemData.Save(kSystemDataFile)) return 1;
  ErrorBox(SaveFailureText(kSystemDataFile).c_str());
  return 0;
}

int OpenSystemSettings(cWindow* owner) {
  g_ModelessManager.ShowAll(0);
  g_ModelessManager.EnableAll(0);
  SafeDelete(&g_pSystemSettingsSheet);
  g_pSystemSettingsSheet =
      new (std::nothrow) cSystemSettingsSheet(1, owner, &g_ModelessManager, &g_pSystemSettingsSheet);
  if (!g_pSystemSettingsSheet) {
    OutOfMemoryClose();
    return 0;
  }
  return g_pSystemSettingsSheet->Create();
}

void SetSystemSettingsClosedHandler(std::function<void()> handler) { s_ClosedHandler = std::move(handler); }

// Pages 1 and 2 can both report, so an installed handler must stand being run more than once for
// one sheet. It replaces the default entirely, so showing and enabling the windows is then its own
// task.
void OnSystemSettingsClosed() {
  g_BgmManager.StopAll();
  if (s_ClosedHandler) {
    s_ClosedHandler();
    return;
  }
  g_ModelessManager.ShowAll(1);
  g_ModelessManager.EnableAll(1);
}
