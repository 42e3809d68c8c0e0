/*
 * Opens the data window for a record kind and tells the condition dialogs which condition list
 * they work on. Opening and closing belong together: OpenRecordDataWindow disables the registered
 * windows, and NotifyDataWindowClosed enables them again unless the editing context reports that
 * it has dealt with the closing.
 */
#include "editor/pages/DataWindows.h"

#include <new>

#include "editor/behaviour/CondHost.h"
#include "editor/framework/EditingContext.h"
#include "editor/framework/SafeDelete.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/CharaPages.h"
#include "editor/pages/FlowCommandPanel.h"
#include "editor/pages/ItemDataWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"

namespace {

bool IsKind(int kind) { return kind >= 0 && kind < kDataKinds; }

// The condition dialogs open over the condition list of the open window's page.
cCondHost RecordWindowCondHost() {
  // The first live window decides, asked in the order block, character, item. A page counts only
  // once it has a window handle; otherwise the list pointer keeps its default.
  cCondHost host;
  if (cBlockDataWindow* blocks = LiveBlockDataWindow()) {
    host.nKind = kCondHostBlock;
    if (blocks->m_lpPage && blocks->m_lpPage->m_hWnd) host.lpCondList = &blocks->m_lpPage->m_CondList.m_Ctrl;
  } else if (cCharaDataWindow* charas = LiveCharaDataWindow()) {
    host.nKind = kCondHostChara;
    // The behaviour page while it is the page shown, else page 1's appearance conditions.
    cCharaPage4* page4 = charas->m_lpPage4;
    // A property sheet page keeps its handle when another tab is shown, so the handle alone does
    // not prove that this page is in front.
    if (page4 && page4->m_hWnd && IsWindowVisible(page4->m_hWnd))
      host.lpCondList = &page4->CondList();
    else if (charas->m_lpPage1 && charas->m_lpPage1->m_hWnd)
      host.lpCondList = &charas->m_lpPage1->m_CondList.m_Ctrl;
  } else if (cItemDataWindow* items = LiveItemDataWindow()) {
    host.nKind = kCondHostItem;
    // While this is set, page 1's list is not offered; only the flow settings page can still
    // supply one.
    host.bItemFlowPanel = items->IsSecondPageShown() && g_pFlowCommandPanel;
    // The flows of a flow-change command open as the behaviour page's dialog.
    if (cCharaPage4* page = g_FlowSettings.lpPage; page && page->m_hWnd)
      host.lpCondList = &page->CondList();
    else if (!host.bItemFlowPanel && items->m_lpPage1 && items->m_lpPage1->m_hWnd)
      host.lpCondList = &items->m_lpPage1->m_CondList.m_Ctrl;
  }
  return host;
}

template <class W>
int OpenWindow(cWindow* opener, cModelessManager* manager, cModelessSheet** slot) {
  // The old window goes first, as the slot is about to be overwritten.
  SafeDelete(slot);
  W* window = new (std::nothrow) W(1, opener, manager);
  if (!window) {
    OutOfMemoryClose();
    return 0;
  }
  // The slot is filled before Create, so code running during creation already finds the window
  // there.
  window->SetOwnerSlot(slot);
  *slot = window;
  return window->Create();
}

}  // namespace

int OpenRecordDataWindow(int kind, cWindow* opener, cModelessManager* manager, cModelessSheet** slot) {
  // Checked before anything is disabled, so a refused call leaves the other windows as they were.
  if (!IsKind(kind) || !slot) return 0;
  SetCondHostQuery(&RecordWindowCondHost);
  // Done before the new window exists, so it is not among those disabled.
  if (manager) manager->EnableAll(0);
  if (kind == kDataBlock) return OpenWindow<cBlockDataWindow>(opener, manager, slot);
  if (kind == kDataItem) return OpenWindow<cItemDataWindow>(opener, manager, slot);
  return OpenWindow<cCharaDataWindow>(opener, manager, slot);
}

void NotifyDataWindowClosed(int kind, cModelessManager* manager) {
  if (g_EditingContext.AfterDataWindowClosed(kind)) return;
  if (manager) manager->EnableAll(1);
}
