/*
 * Builds a property sheet of three pages, applies them to the stage and keeps the one live sheet
 * in a global. OpenStageSettings hides and disables the other windows, deletes any earlier sheet,
 * then constructs a new one and calls Create, which allocates the pages before the window. The
 * sheet owns its pages and deletes them after its window is gone.
 */
#include "editor/stage/StageSettingsSheet.h"

#include <new>

#include "editor/framework/EditorState.h"
#include "editor/framework/SafeDelete.h"
#include "editor/stage/StageAdvancedPages.h"
#include "editor/stage/StageBasicPage.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"
#include "resources/StageSettingsIds.h"

cStageSettingsSheet* g_pStageSettingsSheet = nullptr;

cStageSettingsSheet::cStageSettingsSheet(int modeless, cWindow* parent, cModelessManager* manager,
                                         cStageSettingsSheet** slot)
    : cPropertySheet(modeless, parent, manager) {
  if (slot) SetOwnerSlot(slot);
}

cStageSettingsSheet::~cStageSettingsSheet() {
  // The window goes first: the pages' windows must not outlive their objects.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  delete m_lpBasic;
  delete m_lpAdvanced;
  delete m_lpAdvanced2;
  m_lpBasic = nullptr;
  m_lpAdvanced = nullptr;
  m_lpAdvanced2 = nullptr;
}

int cStageSettingsSheet::Create() {
  m_lpBasic = new (std::nothrow) cStageBasicPage(IDD_STAGE_BASIC, m_lpParent, m_lpManager);
  m_lpAdvanced = new (std::nothrow) cStageAdvancedPage(IDD_STAGE_ADVANCED, m_lpParent, m_lpManager);
  m_lpAdvanced2 = new (std::nothrow) cStageAdvanced2Page(IDD_STAGE_ADVANCED2, m_lpParent, m_lpManager);
  // Pages that were allocated stay in their members when another one fails, and the destructor
  // frees them; deleting a null one does nothing.
  if (!m_lpBasic || !m_lpAdvanced || !m_lpAdvanced2) {
    OutOfMemoryClose();
    return 0;
  }
  // The list only borrows the pages: the destructor deletes them through the three members.
  m_Pages = {m_lpBasic, m_lpAdvanced, m_lpAdvanced2};
  if (!cPropertySheet::Create()) return 0;
  SetWindowTextA(m_hWnd, "ステージの設定");
  return 1;
}

void cStageSettingsSheet::Apply() {
  // The second pass repeats the first with the values the first one settled.
  for (int pass = 0; pass < 2; ++pass) {
    if (m_lpBasic) m_lpBasic->ApplyResize();
    if (m_lpAdvanced) m_lpAdvanced->Apply();
    if (m_lpAdvanced2) m_lpAdvanced2->Apply();
  }
}

int OpenStageSettings(cWindow* owner) {
  g_ModelessManager.ShowAll(0);
  g_ModelessManager.EnableAll(0);
  // Done before the assignment below, which would otherwise overwrite the pointer to a sheet still
  // open.
  SafeDelete(&g_pStageSettingsSheet);
  g_pStageSettingsSheet =
      new (std::nothrow) cStageSettingsSheet(1, owner, &g_ModelessManager, &g_pStageSettingsSheet);
  if (!g_pStageSettingsSheet) {
    OutOfMemoryClose();
    return 0;
  }
  return g_pStageSettingsSheet->Create();
}
