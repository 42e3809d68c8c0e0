#include "GameProgramFixture.h"

#include <tlhelp32.h>

#include <algorithm>
#include <map>

#include "foundation/Record.h"
#include "game/app/GameObjects.h"
#include "game/graphics/BitmapWriter.h"
#include "game/model/NewProjectFixture.h"
#include "model/ProjectPaths.h"

namespace program_test {

// Shared by the tests of this process: FakeEditorProc appends to it in order of arrival, and SetUp
// empties it so that no test sees an earlier one's messages.
std::vector<CopyData> s_Received;

namespace {

LRESULT CALLBACK FakeEditorProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Stays -1 for data that is not exactly four bytes long. The value is copied out here because
    // lpData is valid only while the message is being handled.
    int payload = -1;
    if (data->cbData == 4) payload = *static_cast<const int*>(data->lpData);
    s_Received.push_back({data->dwData, payload, reinterpret_cast<HWND>(wParam)});
    return 1;
  }
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

// The ASSERT macros return from this function alone, so a caller that must stop on a failure has
// to check for it. `moreIni` needs its own closing newline, since "Exit" is appended straight
// after it.
void WriteProject(int direct3D, const std::string& moreIni) {
  ASSERT_TRUE(test::WriteNewProject("テストゲーム"));
  std::vector<uint32_t> palette(256);
  // Gives each index a colour of its own: index 10 becomes 0x0AF505 (red 10, green 245, blue 5).
  for (uint32_t i = 0; i < 256; ++i) palette[i] = (i << 16) | ((255 - i) << 8) | (i / 2);
  std::vector<uint8_t> indices(32 * 32);
  // The cast wraps at 256, so the 1024 pixels run through the whole palette four times, once every
  // eight rows.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(test::WriteBmp8("bmp\\plt\\Palette.bmp", 32, 32, palette, indices));
  ASSERT_TRUE(test::WriteBmp24("bmp\\Debug.bmp", 32, 32, std::vector<uint32_t>(32 * 32, 0x336699)));
  // The title's pictures.
  ASSERT_TRUE(test::WriteBmp24("bmp\\Title.bmp", 640, 480, std::vector<uint32_t>(640 * 480, 0x204060)));
  ASSERT_TRUE(test::WriteBmp24("bmp\\Accessory.bmp", 128, 32, std::vector<uint32_t>(128 * 32, 0xC08000)));
  ASSERT_TRUE(test::WriteBmp24("bmp\\Window.bmp", 64, 64, std::vector<uint32_t>(64 * 64, 0x000080)));
  const std::string ini = "Direct3D=" + std::to_string(direct3D) + "\nWindowMode=1\nShowFps=2\n" + moreIni + "Exit\n";
  ASSERT_TRUE(test::WriteFileBytes("System.ini", std::vector<uint8_t>(ini.begin(), ini.end())));
}

void CopySampleProject(int direct3D, int titlePicture) {
  const std::string project = test::ProgramFolder() + "\\..\\project";
  ASSERT_TRUE(test::CopyFolder(project, "."));
  // Comes after the project copy, which fills the current folder that "default" is read from.
  ASSERT_TRUE(test::CopyFolder("default", "data"));
  SetRecordVersion(kRecordVersion, 1);
  cEdSystemData system;
  ASSERT_EQ(1, system.Load(g_PathTable[kPathSystemData]));
  system.m_bTitlePicture = titlePicture;
  ASSERT_EQ(1, system.Save(g_PathTable[kPathSystemData]));
  const std::string ini = "Direct3D=" + std::to_string(direct3D) + "\nWindowMode=1\nVSync=0\nShowFps=0\nExit\n";
  ASSERT_TRUE(test::WriteFileBytes("System.ini", std::vector<uint8_t>(ini.begin(), ini.end())));
}

// Copies from the screen's own device context at the window's client corner, so whatever covers
// the window is in the picture too. Callers keep the game's window topmost for that reason.
Shot TakeShot(HWND window) {
  Shot shot;
  shot.pixels.assign(640 * 480, 0);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 640;
  // A negative height makes the bitmap top-down, so pixel (x, y) is at y * 640 + x without
  // flipping.
  info.bmiHeader.biHeight = -480;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, 640, 480, screen, origin.x, origin.y, SRCCOPY);
  // GDI may batch its calls; the copy has to be finished before the bits are read directly.
  GdiFlush();
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  // The fourth byte of a 32-bit pixel carries no colour, so it is masked off to keep it out of
  // comparisons.
  for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = p[i] & 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

void SaveShot(const Shot& shot, const char* path) { test::WriteBmp24(path, 640, 480, shot.pixels); }

// Cells are 32 by 32 pixels from their top-left corner. A differing pixel counts in each cell that
// holds it, so overlapping cells both count it, and in `outside` when none does. With no cells,
// `outside` is the number of all differing pixels, which is how Changed and Press use it.
Difference Compare(const Shot& a, const Shot& b, const std::vector<POINT>& cells) {
  Difference d;
  d.inCells.assign(cells.size(), 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      bool inside = false;
      for (size_t c = 0; c < cells.size(); ++c) {
        if (x >= cells[c].x && x < cells[c].x + 32 && y >= cells[c].y && y < cells[c].y + 32) {
          ++d.inCells[c];
          inside = true;
        }
      }
      if (!inside) ++d.outside;
    }
  }
  return d;
}

bool IsUniform(const Shot& shot) {
  return std::all_of(shot.pixels.begin(), shot.pixels.end(), [&](uint32_t p) { return p == shot.pixels[0]; });
}

namespace {

// The processor time each thread of the window's process has had so far, in 100 ns units.
std::map<DWORD, uint64_t> ThreadWork(HWND window) {
  std::map<DWORD, uint64_t> work;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return work;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  const auto ticks = [](const FILETIME& t) { return uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime; };
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    // The snapshot lists the threads of the whole system, so those of other processes are skipped
    // here.
    if (entry.th32OwnerProcessID != process) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    // A thread can end between the snapshot and this call; it is then left out.
    if (!thread) continue;
    FILETIME created, ended, kernel, user;
    if (GetThreadTimes(thread, &created, &ended, &kernel, &user))
      work[entry.th32ThreadID] = ticks(kernel) + ticks(user);
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return work;
}

// The most processor time one thread has had since `before`.
uint64_t MostWorkSince(HWND window, const std::map<DWORD, uint64_t>& before) {
  uint64_t most = 0;
  for (const auto& [thread, now] : ThreadWork(window)) {
    const auto was = before.find(thread);
    // A thread started since `before` has no entry there, so its whole time counts.
    most = std::max(most, now - (was == before.end() ? 0 : was->second));
  }
  return most;
}

// How much processor time the game's busiest thread (the one that runs the frames, which waits
// for the next frame without giving up the processor) must have had while the picture stayed the
// same: a loaded machine can leave the game without a frame for longer than half a second (while
// a screen reads its files, in the middle of a fade), and a picture that did not change because
// the game did not run is not still.
constexpr uint64_t kStillWork = 200 * 10000;  // 200 ms

// The pixels where two pictures differ inside a rectangle.
int DifferenceIn(const Shot& a, const Shot& b, const RECT& r) {
  int n = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// The pixels of a cursor row that may differ where the cursor is not (the edges of glyphs drawn
// again); the cursor's own picture changes more.
constexpr int kCursorPixels = 20;

}  // namespace

cGameClock::cGameClock(HWND game) : m_hGame(game), m_dwWallStart(GetTickCount()) {
  if (m_hGame) m_Start = ThreadWork(m_hGame);
}

// The busiest thread's processor time since construction, turned from 100 ns units into
// milliseconds: 5,000,000 units are 500 ms. Without a window it falls back to wall time.
DWORD cGameClock::GameMs() const {
  if (!m_hGame) return WallMs();
  return static_cast<DWORD>(MostWorkSince(m_hGame, m_Start) / 10000);
}

Shot Shown(HWND window) {
  Shot shot = Settle(window);
  // A uniform picture may be a blank screen or the end of a fade, so up to 20 more settled
  // pictures are tried. The result can still be uniform if none of them showed anything.
  for (int i = 0; i < 20 && IsUniform(shot); ++i) shot = Settle(window);
  return shot;
}

Shot AfterGameMs(HWND window, DWORD ms) {
  const cGameClock clock(window);
  while (clock.Within(ms)) Sleep(20);
  return Shown(window);
}

// `known` is a picture with the cursor on `knownRow`. A move changes two rows, the one left and
// the one reached: with knownRow 0, changes of 300 pixels in row 2 and 280 in row 0 give 2. Two
// other rows changed, or one changed while the known row did not, give -1, as in a picture caught
// midway. No other row changed gives knownRow.
int CursorRow(const CursorColumn& column, const Shot& now, const Shot& known, int knownRow) {
  int changed = -1;
  for (int row = 0; row < column.rows; ++row) {
    if (row == knownRow || DifferenceIn(known, now, column.Row(row)) <= kCursorPixels) continue;
    if (changed >= 0) return -1;
    changed = row;
  }
  if (changed >= 0) return DifferenceIn(known, now, column.Row(knownRow)) > kCursorPixels ? changed : -1;
  return knownRow;
}

Shot CursorTo(HWND window, const CursorColumn& column, const Shot& at, const Shot& known, int knownRow, int row) {
  Shot now = at;
  // Twice the row count bounds the presses should one be lost; going from row 0 to row 2 of three
  // takes two of the six.
  for (int press = 0; press < 2 * column.rows; ++press) {
    const int from = CursorRow(column, now, known, knownRow);
    if (from == row || from < 0) break;
    now = HoldFor(window, from < row ? VK_DOWN : VK_UP, [&](const Shot& shot) {
      const int on = CursorRow(column, shot, known, knownRow);
      // An unclear picture (-1) does not count as a move, so the hold goes on until the cursor is
      // clearly on another row.
      return on >= 0 && on != from;
    });
  }
  EXPECT_EQ(row, CursorRow(column, now, known, knownRow)) << "the cursor's row";
  return now;
}

// Still means four comparisons in a row alike, 125 ms apart, and kStillWork of processor time for
// one thread since the last change. A change restarts both measures. Past `ms` of wall time the
// latest picture is returned even if it is still moving.
Shot Settle(HWND window, DWORD ms) {
  Shot last = TakeShot(window);
  const DWORD start = GetTickCount();
  int alike = 0;
  std::map<DWORD, uint64_t> stillSince = ThreadWork(window);
  for (;;) {
    Sleep(125);
    Shot now = TakeShot(window);
    if (now.pixels == last.pixels) {
      ++alike;
    } else {
      alike = 0;
      stillSince = ThreadWork(window);
    }
    if ((alike >= 4 && MostWorkSince(window, stillSince) >= kStillWork) || GetTickCount() - start > ms) return now;
    last = std::move(now);
  }
}

// Waits for a uniform picture between screens, then for the stage to replace it, then for the
// fade-in. One clock covers the three waits, so time spent on the first is gone for the others;
// when it runs out the current picture is returned. `sawPlain` may be null, and tells whether the
// uniform picture was seen.
Shot StageShown(HWND window, bool* sawPlain, DWORD ms) {
  const cGameClock clock(window);
  Shot now = TakeShot(window);
  bool plain = IsUniform(now);
  while (!plain && clock.Within(ms)) {
    Sleep(20);
    plain = IsUniform(now = TakeShot(window));
  }
  if (sawPlain) *sawPlain = plain;
  while (IsUniform(now) && clock.Within(ms)) {
    Sleep(20);
    now = TakeShot(window);
  }
  // The fade-in: a second, and the frame thread's time for as many frames (a starved game has
  // drawn none of them).
  const std::map<DWORD, uint64_t> shown = ThreadWork(window);
  Sleep(1000);
  while (MostWorkSince(window, shown) < kStillWork && clock.Within(ms)) Sleep(50);
  return TakeShot(window);
}

Shot Changed(HWND window, const Shot& from, int pixels) {
  const cGameClock clock(window);
  while (Compare(from, TakeShot(window), {}).outside < pixels && clock.Within(8000)) Sleep(50);
  return Settle(window);
}

Shot Press(HWND window, WORD key, const Shot& from, int pixels) {
  HoldUntil(window, key, [&] { return Compare(from, TakeShot(window), {}).outside >= pixels; });
  return Settle(window);
}

// Collects, as 0xRRGGBB like a Shot's pixels, the palette colours used inside `r` by an 8-bit
// bitmap, leaving out index 0. A file that is missing, too short or of another depth gives an
// empty set.
std::set<uint32_t> BitmapColours(const std::string& path, const RECT& r) {
  std::set<uint32_t> colours;
  const std::vector<uint8_t> b = test::ReadFileBytes(path);
  const auto u32 = [&](size_t at) {
    return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24 : 0u;
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | b[29] << 8) != 8) return colours;
  const uint32_t bits = u32(10), infoSize = u32(14);
  const int32_t width = static_cast<int32_t>(u32(18)), height = static_cast<int32_t>(u32(22));
  // Stored rows are padded to four bytes: a width of 30 takes 32.
  const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
  const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
  if (width <= 0 || bits + stride * rows > b.size()) return colours;
  for (size_t row = 0; row < rows; ++row) {
    // A positive height means the bottom row is stored first: of 48 rows, stored row 0 is y 47.
    const LONG y = static_cast<LONG>(height < 0 ? row : rows - 1 - row);  // from the top
    if (y < r.top || y >= r.bottom) continue;
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
      if (static_cast<LONG>(x) < r.left || static_cast<LONG>(x) >= r.right) continue;
      const uint8_t index = b[bits + row * stride + x];
      if (index == 0) continue;
      // The palette follows the 14-byte file header and the info header, four bytes an entry in
      // blue, green, red order: with a 40-byte info header, index 3 is at 66.
      const size_t entry = 14 + infoSize + 4 * size_t{index};
      if (entry + 3 <= b.size()) colours.insert(b[entry + 2] << 16 | b[entry + 1] << 8 | b[entry]);
    }
  }
  return colours;
}

int CountColours(const Shot& shot, const RECT& r, const std::set<uint32_t>& colours) {
  int n = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) n += colours.count(shot.At(x, y)) != 0;
  return n;
}

void TypeText(const std::string& text) {
  for (char c : text) {
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended: 0x83 becomes
    // 0x0083, not 0xFF83.
    test::TypeCharacter(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    Sleep(5);
  }
}

void GameProgramTest::SetUp() {
  // A copy left running (by an earlier test) would answer every start with the second-start
  // question instead of a window.
  const std::string running = test::RunningCopy("ゲーム", "game.exe");
  ASSERT_TRUE(running.empty()) << running;
  s_Received.clear();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FakeEditorProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "Tarvix_Editor";
  RegisterClassA(&wc);
  m_hEditor = CreateWindowA("Tarvix_Editor", "Tarvix", WS_POPUP, -2000, -2000, 10, 10, nullptr, nullptr,
                            wc.hInstance, nullptr);
  ASSERT_NE(nullptr, m_hEditor);
}

void GameProgramTest::TearDown() {
  for (PROCESS_INFORMATION& pi : m_Started) {
    // Exit code 99 marks a game ended here. Termination is asynchronous, so the wait below lets
    // the process go before its handles are closed.
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  DestroyWindow(m_hEditor);
}

// Returns the index in m_Started by which the other methods name this process. The path is quoted
// because it may contain spaces, and showCommand counts only with STARTF_USESHOWWINDOW set.
size_t GameProgramTest::Start(int showCommand, const std::string& arguments) {
  const std::string path = test::ProgramFolder() + "\\game.exe";
  std::string commandLine = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(showCommand);
  PROCESS_INFORMATION pi = {};
  EXPECT_TRUE(CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                             m_Dir.Path().c_str(), &si, &pi));
  m_Started.push_back(pi);
  return m_Started.size() - 1;
}

DWORD GameProgramTest::ExitCodeAfter(size_t i, DWORD ms) {
  // WM_COPYDATA is sent, not posted, so the game would hang on FakeEditorProc if this thread
  // simply blocked here.
  PumpUntil([&] { return WaitForSingleObject(Process(i), 0) == WAIT_OBJECT_0; }, ms);
  DWORD code = 0xFFFFFFFF;
  // A process still running at the time limit gives STILL_ACTIVE (259), which fails a comparison
  // with 0.
  GetExitCodeProcess(Process(i), &code);
  return code;
}

HWND GameProgramTest::WindowOf(size_t i, const char* className, const char* caption) {
  return test::FindProcessWindow(m_Started[i].dwProcessId, className, caption);
}

HWND GameProgramTest::WaitForWindow(size_t i, const char* className, const char* caption, DWORD ms) {
  HWND found = nullptr;
  PumpUntil([&] { return (found = WindowOf(i, className, caption)) != nullptr; }, ms);
  return found;
}

HWND GameProgramTest::WaitForGame(size_t i) {
  HWND w = nullptr;
  PumpUntil([&] { return (w = WindowOf(i, "Tarvix")) != nullptr && IsWindowVisible(w); }, 30000);
  return w;
}

void GameProgramTest::ExpectCleanClose(size_t game, HWND window) {
  // Checked first, since a game that had already ended by itself with code 0 would otherwise pass
  // as closed cleanly.
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(Process(game), 0)) << "still running";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(0u, ExitCodeAfter(game, 30000));
}

// The project must be written before this call. Null means no window came or its picture stayed
// uniform for 30 seconds; `game` is set either way.
HWND GameProgramTest::StartOnTitle(size_t& game) {
  game = Start(SW_SHOWNORMAL);
  HWND window = WaitForGame(game);
  if (!window) return nullptr;
  // The pictures are read off the screen, which tests running alongside share: no window of
  // theirs may come in front of the game's.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const bool drawn = PumpUntil(
      [&] {
        // Another window can take the foreground between two looks, so it is asked for again in
        // each round.
        if (GetForegroundWindow() != window) SetForegroundWindow(window);
        return !IsUniform(Settle(window));
      },
      30000);
  return drawn ? window : nullptr;
}

// Replaces the current folder's project with the sample, title picture off, and names the stage
// file on the command line. It returns once the window is there, without waiting for the stage;
// StageShown does that.
HWND GameProgramTest::StartFirstStageOnTop(int direct3D, size_t& game) {
  CopySampleProject(direct3D, 0);
  game = Start(SW_SHOWNORMAL, "data\\stgq\\stage1.stgq_677");
  HWND window = WaitForGame(game);
  if (window) SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

}  // namespace program_test
