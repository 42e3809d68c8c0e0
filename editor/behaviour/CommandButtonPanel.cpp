/*
 * Turns a click on a kind button into a command: m_Slots maps each kind to its button and to the
 * template of its dialog. The slots must be filled before DescribeButtons runs, and the buttons
 * described before OnInitDialog attaches them. OnCommand then writes table and kind into the
 * command, runs the dialog and ends the panel with its result. An existing command takes the same
 * path through a click the panel sends to itself.
 */
#include "editor/behaviour/CommandButtonPanel.h"

#include "editor/framework/SafeDelete.h"
#include "model/Command.h"

cCommandButtonPanel::cCommandButtonPanel(WORD templateId, cWindow* owner, cModelessManager* manager,
                                         cControl* anchor, int place, char table, const cNamedInt* names)
    : cDialog(templateId, owner, 0, manager, anchor, place), m_cTable(table), m_pNames(names) {
  SetLayout(0, 0, 0, 0, 4096, 4096, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
}

// Frees a kind's dialog that m_pDialog still holds when the panel goes.
cCommandButtonPanel::~cCommandButtonPanel() { SafeDelete(&m_pDialog); }

// Slot 0 has no button, so the vector is shifted by one: slot 1 is m_vButtons[0] and slot 45 is
// m_vButtons[44].
void cCommandButtonPanel::DescribeButtons() {
  m_vButtons.resize(kCommandSlotCount - 1);
  for (int slot = 1; slot < kCommandSlotCount; ++slot)
    m_vButtons[static_cast<size_t>(slot - 1)].m_Desc = InitButtonDesc(m_Slots[slot].wCtrlId);
}

void cCommandButtonPanel::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialog::OnInitDialog(wParam, lParam);
  AttachCtrls(this, m_vButtons);
  for (int slot = 1; slot < kCommandSlotCount; ++slot) {
    cButtonCtrl& button = m_vButtons[static_cast<size_t>(slot - 1)].m_Ctrl;
    // The names are indexed by kind, like the slots. Buttons of unbound slots are hidden.
    if (m_Slots[slot].bBound)
      button.SetText(m_pNames[slot].name);
    else
      button.Show(0);
  }
  DataToCtrls();
  if (!m_Context.bNewCommand && m_Context.lpCommand) {
    // The cast keeps a negative char from becoming a negative index: -56 reads as 200, which is
    // past the table and gives id 0. OnCommand ignores id 0, so the panel then stays open for a
    // choice.
    const int kind = static_cast<unsigned char>(m_Context.lpCommand->m_cKind);
    const WORD id = kind < kCommandSlotCount ? m_Slots[kind].wCtrlId : 0;
    SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  m_bInitialised = 1;
}

void cCommandButtonPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialog::OnCommand(wParam, lParam);
  const WORD id = LOWORD(wParam);
  // Escape leaves the panel as its close box does.
  if (id == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
    End(0);
    return;
  }
  if (!id || HIWORD(wParam) != BN_CLICKED || !m_Context.lpCommand) return;
  for (int slot = 1; slot < kCommandSlotCount; ++slot) {
    const CommandButtonSlot& entry = m_Slots[slot];
    // A slot without a control or a template is passed over, so its button does nothing.
    if (!entry.wCtrlId || !entry.wTemplateId || entry.wCtrlId != id) continue;
    // Kept whatever the kind's dialog ends with.
    m_Context.lpCommand->m_cTable = m_cTable;
    m_Context.lpCommand->m_cKind = static_cast<char>(slot);
    End(RunKindDialog(entry.wTemplateId));
    return;
  }
}

LRESULT cCommandButtonPanel::OnMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WndProc(hWnd, message, wParam, lParam);
  if (message == WM_CLOSE) End(0);
  // Tested again here because End may just have taken the window away.
  if (m_hWnd) OnPaint();
  if (message == WM_INITDIALOG) return TRUE;
  return message == WM_CLOSE ? TRUE : result;
}
