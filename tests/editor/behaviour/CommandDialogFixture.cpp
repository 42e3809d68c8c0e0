/*
 * Drives the modal command dialogs from inside their own message loops. Next stores one script and
 * starts a thread timer; the loop that dispatches the tick runs the script, which then works the
 * open dialog through the helpers and reads back what it shows. A script that leads to a further
 * modal loop queues its successor before it triggers that loop. Run wraps one panel in a first
 * script and a watchdog timer, and the fixture fills and clears the global database around it.
 */
#include "CommandDialogFixture.h"

#include <cstdio>
#include <vector>

#include "TestSupport.h"
#include "editor/framework/SoundPreview.h"
#include "editor/framework/StringInputDialog.h"
#include "foundation/Record.h"
#include "model/Database.h"
#include "resources/CommandDialogIds.h"
#include "resources/SharedDialogIds.h"

namespace cmdtest {

namespace {
Script s_Script;
void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  // The slot is emptied before the call because the script may itself call Next; clearing it
  // afterwards would wipe the successor just queued.
  Script script = std::move(s_Script);
  s_Script = nullptr;
  if (script) script();
}
}  // namespace

void Next(Script script) {
  s_Script = std::move(script);
  // With no window the system picks the timer id and hands it to RunScript, and any message loop
  // of this thread delivers the tick. A second Next before the tick replaces the waiting script.
  SetTimer(nullptr, 0, 30, &RunScript);
}

void AnswerNameBox(const std::string& name, Script after) {
  Next([name, after]() {
    const HWND box = cInstanceProc<cStringInputDialog>::s_lpInstance
                         ? cInstanceProc<cStringInputDialog>::s_lpInstance->m_hWnd
                         : nullptr;
    SetDlgItemTextA(box, IDC_INPUT_EDIT, name.c_str());
    // Queued before OK is posted: this script returns first, the box handles OK, and the
    // successor's tick then falls into the loop that follows.
    Next(after);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_INPUT_OK, BN_CLICKED), 0);
  });
}

namespace {
// Ends whatever is still open after a failed script, so that a fault never hangs the program.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
  // Only one level is ended per tick, the dialog before the panel beneath it. The timer keeps
  // running, so a later tick can reach the panel.
  if (g_pCommandDialog && g_pCommandDialog->m_hWnd)
    g_pCommandDialog->End(0);
  else if (g_pCommandPanel && g_pCommandPanel->m_hWnd)
    g_pCommandPanel->End(0);
}

}  // namespace

HWND Dlg() { return g_pCommandDialog ? g_pCommandDialog->m_hWnd : nullptr; }
HWND Item(int id) { return GetDlgItem(Dlg(), id); }
void Command(HWND dialog, int id, int code) {
  // Sent, not posted, so the dialog's handler has finished when this returns and a script can
  // check the outcome on its next line.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
void Click(int id) { Command(Dlg(), id, BN_CLICKED); }
void Select(int id, int pos) {
  // CB_SETCURSEL raises no notification by itself, so the dialog would not react without the
  // command sent after it.
  SendMessageA(Item(id), CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
  Command(Dlg(), id, CBN_SELCHANGE);
}
void SetCheck(int id, int state) {
  SendMessageA(Item(id), BM_SETCHECK, static_cast<WPARAM>(state), 0);
  Command(Dlg(), id, BN_CLICKED);
}
int Checked(int id) { return static_cast<int>(SendMessageA(Item(id), BM_GETCHECK, 0, 0)); }
int Selected(int id) { return static_cast<int>(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
void Type(int id, const char* text) { SetDlgItemTextA(Dlg(), id, text); }
bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
// Reads the item's own style bit; IsWindowVisible would also depend on the dialog being shown
// already.
bool Visible(int id) { return (GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
std::string Text(HWND window) {
  char buffer[512] = "";
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}
std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

int ComboCount(int id) { return static_cast<int>(SendMessageA(Item(id), CB_GETCOUNT, 0, 0)); }
int ShownInt(int id) { return atoi(ItemText(Dlg(), id).c_str()); }

void SaveShot(HWND window, const std::string& name) {
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // A positive height makes the rows bottom-up, the order a bitmap file uses, so the bits can be
  // written unchanged.
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // A modal dialog shows itself once its loop is idle: shown here, painted, then copied.
  ShowWindow(window, SW_SHOWNA);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  const DWORD until = GetTickCount() + 300;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A dropped tick is not lost, as these timers repeat until they are killed.
      if (msg.message == WM_TIMER) continue;  // the scripts' timers stay with their loops
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
  GetWindowRect(window, &r);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  // Rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and takes 304.
  const DWORD rowBytes = static_cast<DWORD>((w * 3 + 3) & ~3);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + rowBytes * static_cast<DWORD>(h);
  std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&file), reinterpret_cast<uint8_t*>(&file) + sizeof file);
  bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&info.bmiHeader),
               reinterpret_cast<uint8_t*>(&info.bmiHeader) + sizeof info.bmiHeader);
  bytes.insert(bytes.end(), static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + rowBytes * h);
  test::WriteFileBytes(test::ProgramFolder() + "\\" + name, bytes);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

void CommandDialogs::SetUp() {
  SetRecordVersion(kRecordVersion, 0);
  g_Database.m_vAnime.assign(3, cEdAnime());
  g_Database.m_vAnime[1].m_strName = "歩く";
  g_Database.m_vAnime[2].m_strName = "走る";
  g_Database.m_vSound.assign(2, cEdSound());
  g_Database.m_vSound[1].m_strName = "ジングル";
  g_Database.m_vSound[1].m_strFile = "sound\\jingle.mid";
  MciInit(g_SoundPreview);
  ASSERT_TRUE(m_Owner.Create("behaviour page"));
}

void CommandDialogs::TearDown() {
  MciUnInit(g_SoundPreview);
  g_Database.m_vAnime.clear();
  g_Database.m_vSound.clear();
}

int CommandDialogs::Run(cEdCommand& command, int isNew, Script script) {
  CommandEditContext context;
  context.lpCommand = &command;
  context.bNewCommand = isNew;
  cCommandPanel panel(IDD_COMMAND_PANEL, &m_Owner, context, nullptr, nullptr, 0);
  Next(std::move(script));
  const UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, &Watchdog);
  const int result = panel.DoModal(0);
  KillTimer(nullptr, watchdog);
  // A script that never ran may hold references to the caller's locals, so it must not survive
  // into a later run.
  s_Script = nullptr;
  return result;
}

int CommandDialogs::RunNew(cEdCommand& command, int kind, Script script) {
  return Run(command, 1, [kind, script]() {
    Next(script);
    // Posted so that this outer script returns before the button opens the dialog, whose loop then
    // runs the script queued above.
    PostMessageA(g_pCommandPanel->m_hWnd, WM_COMMAND, MAKEWPARAM(CommandButtonId(kind), BN_CLICKED), 0);
  });
}

cEdCommand CommandDialogs::Existing(int kind) {
  cEdCommand command;
  command.m_cKind = static_cast<char>(kind);
  return command;
}

std::vector<int> CommandDialogs::MissingIds() {
  std::vector<int> missing;
  for (int i = 0; i < g_pCommandDialog->CtrlCount(); ++i) {
    cControl* control = g_pCommandDialog->CtrlAt(i);
    if (!control->m_hWnd) missing.push_back(control->m_wId);
  }
  return missing;
}

}  // namespace cmdtest
