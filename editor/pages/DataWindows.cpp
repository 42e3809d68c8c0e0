#include "editor/pages/DataWindows.h"

#include <new>

#include "editor/behaviour/CondHost.h"
#include "editor/framework/SafeDelete.h"
#include "editor/pages/BlockDataWindow.h"
#include "editor/pages/CharaPage4.h"
#include "editor/pages/CharaPages.h"
#include "editor/pages/FlowCommandPanel.h"
#include "editor/pages/ItemDataWindow.h"
#include "editor/stage/PaletteWindow.h"
#include "editor/stage/StageEditorWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModelessManager.h"

namespace {
// Slots for windows whose owner does not exist, and the options' slots.
cModelessSheet* s_pSpareSlot[kDataKinds] = {};
cModelessSheet** s_lpDefaultSlot[kDataKinds] = {};

bool IsKind(int kind) { return kind >= 0 && kind < kDataKinds; }

// The condition dialogs open over the condition list of the open window's page.
cCondHost RecordWindowCondHost() {
  cCondHost host;
  if (cBlockDataWindow* blocks = g_StageDocument.m_pBlockDataWindow) {
    host.nKind = kCondHostBlock;
    if (blocks->m_lpPage && blocks->m_lpPage->m_hWnd) host.lpCondList = &blocks->m_lpPage->m_CondList.m_Ctrl;
  } else if (cCharaDataWindow* charas = g_StageDocument.m_pCharaDataWindow) {
    host.nKind = kCondHostChara;
    // The behaviour page while it is the page shown, else page 1's appearance conditions.
    cCharaPage4* page4 = charas->m_lpPage4;
    if (page4 && page4->m_hWnd && IsWindowVisible(page4->m_hWnd))
      host.lpCondList = &page4->CondList();
    else if (charas->m_lpPage1 && charas->m_lpPage1->m_hWnd)
      host.lpCondList = &charas->m_lpPage1->m_CondList.m_Ctrl;
  } else if (cItemDataWindow* items = g_StageDocument.m_pItemDataWindow) {
    host.nKind = kCondHostItem;
    host.bItemFlowPanel = items->IsSecondPageShown() && g_pFlowCommandPanel;
    // The flows of a flow-change command open as the behaviour page's dialog.
    if (cCharaPage4* page = g_FlowSettings.lpPage; page && page->m_hWnd)
      host.lpCondList = &page->CondList();
    else if (!host.bItemFlowPanel && items->m_lpPage1 && items->m_lpPage1->m_hWnd)
      host.lpCondList = &items->m_lpPage1->m_CondList.m_Ctrl;
  }
  return host;
}

}  // namespace

cModelessSheet** DataWindowOwnerSlot(int kind, int mode) {
  if (!IsKind(kind)) return nullptr;
  if (mode == kDataDefault) return s_lpDefaultSlot[kind] ? s_lpDefaultSlot[kind] : &s_pSpareSlot[kind];
  const int slot = (mode == kDataCommonPalette ? kPaletteCommonBlocks : kPaletteStageBlocks) + kind;
  if (cPaletteWindow* palette = g_pPaletteWindow[slot]) return &palette->m_pDataWindow;
  return &s_pSpareSlot[kind];
}

void SetDefaultRecordWindowSlot(int kind, cModelessSheet** slot) {
  if (IsKind(kind)) s_lpDefaultSlot[kind] = slot;
}

namespace {
template <class W>
int OpenWindow(int kind, cWindow* opener, cModelessManager* manager) {
  SafeDelete(DataWindowOwnerSlot(kind, g_StageDocument.m_nDataWindowMode));
  W* window = new (std::nothrow) W(1, opener, manager);
  if (!window) {
    OutOfMemoryClose();
    return 0;
  }
  *DataWindowOwnerSlot(kind, g_StageDocument.m_nDataWindowMode) = window;
  return window->Create();
}
}  // namespace

int OpenRecordDataWindow(int kind, cWindow* opener, cModelessManager* manager) {
  if (!IsKind(kind)) return 0;
  SetCondHostQuery(&RecordWindowCondHost);
  if (manager) manager->EnableAll(0);
  if (kind == kDataBlock) return OpenWindow<cBlockDataWindow>(kind, opener, manager);
  if (kind == kDataItem) return OpenWindow<cItemDataWindow>(kind, opener, manager);
  return OpenWindow<cCharaDataWindow>(kind, opener, manager);
}

void NotifyDataWindowClosed(int kind, cModelessManager* manager) {
  if (cStageEditorWindow* editor = g_pStageEditorWindow) {
    if (kind == kDataBlock) editor->OnBlockDataClosed();
    if (kind == kDataChara) editor->OnCharaDataClosed();
    if (kind == kDataItem) editor->OnItemDataClosed();
    return;
  }
  if (manager) manager->EnableAll(1);
}

void InstallDataWindowOpeners() {
  cStageEditorWindow::SetDataWindowOpener(
      [](int kind, cWindow* opener) { return OpenRecordDataWindow(kind, opener, opener ? opener->m_lpManager : nullptr); });
}
