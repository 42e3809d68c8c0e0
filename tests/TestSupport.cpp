/*
 * Gives the tests their surroundings: scratch folders, whole-file reads and writes, hand-made
 * record files, files in a chosen state, real keyboard and mouse input, and pictures of windows.
 * The file helpers report failure through their results and leave judging it to the caller. The
 * record makers build their bytes with Bytes, whose calls append in the order they run, and close
 * them with a hash of all that came before. TempDir and FileStanding undo their changes on
 * destruction, so a FileStanding inside a TempDir must go first. The input helpers act on the real
 * desktop, so the target window has to be in front.
 */
#include "TestSupport.h"


#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace test {

namespace {
// Deletes depth first, because RemoveDirectoryA takes only an empty folder. Failures are passed
// over, so a file still held open leaves its folders behind.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      // Without this the recursion would enter the folder itself again and climb into its parent.
      if (name == "." || name == "..") continue;
      std::string full = path + "\\" + name;
      // DeleteFileA refuses a read-only file, and tests do leave such files.
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        DeleteFileA(full.c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(path.c_str());
}
}  // namespace

TempDir::TempDir(bool enter) {
  static std::atomic<int> serial{0};
  char base[MAX_PATH];
  GetTempPathA(sizeof base, base);
  for (;;) {
    char name[MAX_PATH];
    // The process id keeps test programs running side by side apart, the serial keeps folders made
    // within the same tick apart. CreateDirectoryA fails for a name that exists, and the next
    // round tries a new serial.
    snprintf(name, sizeof name, "%stvx_%lu_%lu_%d", base, GetCurrentProcessId(), GetTickCount(), serial++);
    if (CreateDirectoryA(name, nullptr)) {
      m_Path = name;
      break;
    }
  }
  if (enter) {
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    m_Previous = current;
    SetCurrentDirectoryA(m_Path.c_str());
  }
}

TempDir::~TempDir() {
  // The folder must be left before it is removed, since Windows does not remove a process's
  // current folder. An empty `m_Previous` means that it was never entered.
  if (!m_Previous.empty()) SetCurrentDirectoryA(m_Previous.c_str());
  RemoveTree(m_Path);
}

// A file that can't be opened and an empty file both give an empty result.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose writes out what is still buffered, so its failure counts as a failed write. It stands
  // before `ok` so that the file is closed after a short write too.
  return fclose(f) == 0 && ok;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary, so the carriage return of a CRLF line end is still there and is
    // dropped by hand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  char* slash = strrchr(path, '\\');
  if (slash) *slash = '\0';
  return path;
}

std::string DataFile(const std::string& name) {
  std::string path = TARVIX_TEST_DATA "/" + name;
  // The source tree is a folder of the host: under Wine its root is drive Z.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  // Done after the drive is put in front, as that test looks for the leading '/':
  // "/src/data/a.txt" becomes "Z:\src\data\a.txt".
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Goes through UTF-16, asking for the size first in each step. The lengths are passed explicitly,
// so no terminator is counted; an empty text returns early because the conversion rejects a length
// of 0. A character that code page 932 lacks becomes the system's default character.
std::string Cp932FromUtf8(const std::string& text) {
  if (text.empty()) return text;
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &w[0], wide);
  const int narrow = WideCharToMultiByte(932, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(narrow), '\0');
  WideCharToMultiByte(932, 0, w.data(), wide, &out[0], narrow, nullptr, nullptr);
  return out;
}

// Copies into `to`, which may already exist: files of the same name are overwritten and others
// stay. The first failure stops the copying and leaves what was copied so far.
bool CopyFolder(const std::string& from, const std::string& to) {
  if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((from + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = ok && CopyFolder(from + "\\" + name, to + "\\" + name);
    } else {
      ok = ok && CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    }
  } while (ok && FindNextFileA(h, &found));
  FindClose(h);
  return ok;
}

// Runs a program from the test program's own folder with `folder` as its current folder, and
// returns its exit code. 0xFFFFFFFF means it did not start. After a minute the wait ends, and a
// program still running then reads as 259 (STILL_ACTIVE).
DWORD RunProgram(const std::string& program, const std::string& arguments, const std::string& folder) {
  std::string path = ProgramFolder() + "\\" + program;
  // CreateProcessA may write into the command line, so it needs a buffer of its own; the quotes
  // keep a path with spaces as one argument.
  std::string commandLine = "\"" + path + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
    return 0xFFFFFFFF;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0xFFFFFFFE;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

Bytes& Bytes::U8(uint8_t v) { return Raw(&v, 1); }
Bytes& Bytes::U16(uint16_t v) { return Raw(&v, 2); }
Bytes& Bytes::U32(uint32_t v) { return Raw(&v, 4); }
Bytes& Bytes::F64(double v) { return Raw(&v, 8); }
// Every other append ends here. Numbers go in as they lie in memory, little-endian on the
// platforms of Windows. The source must not lie in this object's own buffer, which the insert may
// move.
Bytes& Bytes::Raw(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  m_Data.insert(m_Data.end(), b, b + n);
  return *this;
}
// The length counts the terminator: "ab" gives 3 and then 'a', 'b', 0. An empty string is the
// exception: it gives the length 1 with no byte after it.
Bytes& Bytes::Str(const std::string& s) {
  U32(static_cast<uint32_t>(s.size() + 1));
  if (!s.empty()) Raw(s.c_str(), s.size() + 1);
  return *this;
}
Bytes& Bytes::Append(const Bytes& other) { return Raw(other.m_Data.data(), other.m_Data.size()); }

namespace {

// The 64-bit FNV-1a hash: each byte is mixed in before the multiplication, so the order of the
// bytes matters. Empty input gives the start value.
uint64_t Fnv(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// The low half goes first, so the eight bytes read as one little-endian number.
Bytes& U64(Bytes& b, uint64_t v) { return b.U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }

// The volume serial and file index of the file at `path` (zeros when there is none), as a set's
// record stores an identity.
Bytes& Identity(Bytes& b, const std::string& path) {
  uint32_t volume = 0;
  uint64_t index = 0;
  // Asks for the attributes only and shares everything, so that the identity can be read while
  // others have the file open.
  HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info;
  if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info)) {
    volume = info.dwVolumeSerialNumber;
    index = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  }
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return U64(b.U32(volume), index);
}

}  // namespace

Bytes OneFileSetRecord(const std::string& record, const std::string& target, const std::string& temp,
                       const std::vector<uint8_t>& content, uint32_t count) {
  // The record holds the identity of its own file, so that file must exist before the bytes are
  // made. The caller then has to write into this same file; a newly created one may have another
  // index.
  if (GetFileAttributesA(record.c_str()) == INVALID_FILE_ATTRIBUTES) WriteFileBytes(record, {});
  Bytes b;
  Identity(b.Raw("TSE2", 4), record).U32(count).Str(target).Str(temp).Str("");
  // The identity is read from the disk now: `temp` must already be the file meant, or zeros are
  // stored.
  Identity(b, temp).U32(0).U32(0).U32(0);
  // The innermost call runs first: the content's size, its hash, then the zeros.
  U64(U64(U64(U64(b, content.size()), Fnv(content)), 0), 0).U32(0);
  // The hash is taken before U64 appends it, so it covers every byte but its own eight. A test
  // that changes a byte afterwards makes the two disagree.
  return U64(b, Fnv(b.Data()));
}

// The same paths, size and content hash as in OneFileSetRecord, but with another leading mark, a
// fixed count of 1 and no file identities. It needs no file on the disk.
Bytes EarlierLayoutSetRecord(const std::string& target, const std::string& temp, const std::vector<uint8_t>& content) {
  Bytes b;
  b.Raw("TSET", 4).U32(1).Str(target).Str(temp).Str("");
  U64(U64(U64(U64(b, content.size()), Fnv(content)), 0), 0);
  return U64(b, Fnv(b.Data()));
}

bool MakeHostLink(const std::string& link, const std::string& target) {
  // Under Wine: a symbolic link of the host, which Wine shows as a plain file.
  using Spawn = LONG(__cdecl*)(char* const argv[], int wait);
  using UnixName = char*(__cdecl*)(const WCHAR* dosName);
  // Wine alone exports these two functions; on Windows the lookups give null and the code below
  // falls through to CreateSymbolicLinkA.
  const auto spawn = reinterpret_cast<Spawn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (spawn && unixName) {
    auto wide = [](const std::string& path) {
      std::wstring text(path.size() + 1, L'\0');
      text.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &text[0],
                                                          static_cast<int>(text.size()))));
      return text;
    };
    // The returned names are allocated on the process heap and belong to the caller, hence the
    // HeapFree calls below.
    char* from = unixName(wide(target).c_str());
    char* to = unixName(wide(link).c_str());
    bool made = false;
    if (from && to) {
      char ln[] = "ln", option[] = "-s";
      char* const argv[] = {ln, option, from, to, nullptr};
      // The second argument asks for waiting, so the result is the exit status of `ln`, 0 for
      // success.
      made = spawn(argv, 1) == 0;
    }
    HeapFree(GetProcessHeap(), 0, from);
    HeapFree(GetProcessHeap(), 0, to);
    return made && GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // On Windows: a file link, where the account may make one.
  return CreateSymbolicLinkA(link.c_str(), target.c_str(), 0) != 0;
}

bool RemoveHostLink(const std::string& link) {
  // A plain file is moved over the link's name first, so that the final delete meets an ordinary
  // file. A failed step skips the later ones.
  const std::string fresh = link + ".removing";
  return WriteFileBytes(fresh, {}) && MoveFileExA(fresh.c_str(), link.c_str(), MOVEFILE_REPLACE_EXISTING) &&
         DeleteFileA(link.c_str());
}

bool SetFileSize(const std::string& path, uint64_t size) {
  // OPEN_EXISTING never creates the file, and the share mode 0 makes the call fail while another
  // handle reads or writes it.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  const bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  CloseHandle(h);
  return ok;
}

FileStanding::FileStanding(const std::string& path, std::vector<uint8_t> bytes, FileAt at)
    : m_Path(path), m_At(at) {
  // A read-only file left by an earlier use would refuse the delete.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  if (at == FileAt::Missing) return;
  // Damaged means cut short by its last byte: ten bytes become nine. `bytes` is a copy, so the
  // caller's data stay whole.
  if (at == FileAt::Damaged && !bytes.empty()) bytes.pop_back();
  WriteFileBytes(path, bytes);
  // Read back before the file is held, since the holder below shares nothing and would shut this
  // read out as well.
  m_Before = ReadFileBytes(path);
  if (at == FileAt::ReadOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  // With the share mode 0 any other attempt to read or write the file fails until LetGo closes the
  // handle.
  if (at == FileAt::HeldThenLetGo || at == FileAt::HeldOn)
    m_hHolder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FileStanding::~FileStanding() {
  LetGo();
  // Lifts the read-only state so that the file can be deleted or set up again; the file itself
  // stays.
  SetFileAttributesA(m_Path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

void FileStanding::LetGo() {
  if (m_hHolder != INVALID_HANDLE_VALUE) CloseHandle(m_hHolder);
  // The reset makes a second call harmless: the destructor calls LetGo again after a test has done
  // so.
  m_hHolder = INVALID_HANDLE_VALUE;
}

std::vector<std::string> KeptBeside(const std::string& path) {
  std::vector<std::string> kept;
  const size_t slash = path.find_last_of("\\/");
  // The search returns bare file names, so the folder with its slash is put back in front:
  // "C:\t\a.dat" gives "C:\t\".
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + ".~bad*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return kept;
  do kept.push_back(folder + data.cFileName);
  while (FindNextFileA(find, &data));
  FindClose(find);
  return kept;
}

// Handles the thread's messages until `done` holds or `ms` have passed. Without a `done` it runs
// for the whole time and returns true.
bool PumpDialogUntil(HWND dialog, const std::function<bool()>& done, int ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // IsDialogMessageA gives Tab, Enter and the like their dialog meaning and dispatches what it
      // takes, so only the messages it leaves are dispatched here. The window is checked each time
      // because a message may have destroyed the dialog.
      if (!dialog || !IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    if (done && done()) return true;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32. `done` is asked once more, as it may have come true in the meantime.
    if (static_cast<int>(GetTickCount() - start) >= ms) return done ? done() : true;
    Sleep(5);
  }
}

void SendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void PressKey(WORD key) {
  SendKey(key, false);
  SendKey(key, true);
}

void TypeCharacter(wchar_t character) {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  // With KEYEVENTF_UNICODE the scan code field carries a UTF-16 unit and the virtual key stays 0,
  // so the character does not depend on the keyboard layout.
  keys[0].ki.wScan = keys[1].ki.wScan = static_cast<WORD>(character);
  keys[0].ki.dwFlags = KEYEVENTF_UNICODE;
  keys[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

bool PutTextOnClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  bool put = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* bytes = GlobalLock(memory)) {
      memcpy(bytes, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      // On success the memory belongs to the system and must not be freed; the block below frees
      // it only when the clipboard did not take it.
      put = SetClipboardData(CF_TEXT, memory) != nullptr;
    }
    if (!put) GlobalFree(memory);
  }
  CloseClipboard();
  return put;
}

void SendMouse(POINT at, DWORD flags) {
  SetCursorPos(at.x, at.y);
  if (!flags) return;
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

void LeftClick(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // Both events go in one call, so no other input can come between press and release.
  SendInput(2, input, sizeof(INPUT));
}

// Holds the right button for a little longer than `holdMs` and moves halfway through: 300 gives
// 170 ms at `press` and 170 ms at `release`. Equal points make a plain long click.
void RightClick(POINT press, int holdMs, POINT release) {
  SendMouse(press, 0);
  Sleep(50);
  SendMouse(press, MOUSEEVENTF_RIGHTDOWN);
  Sleep(holdMs / 2 + 20);
  SendMouse(release, 0);
  Sleep(holdMs / 2 + 20);
  SendMouse(release, MOUSEEVENTF_RIGHTUP);
}

POINT CentreOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Copies the client area from the screen itself, so whatever covers the window is in the picture
// too. Rows run from the top: the pixel (x, y) is at y * width + x.
std::vector<uint32_t> ScreenPixels(HWND window) {
  RECT client = {};
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return {};
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  const int width = client.right, height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels;
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch its drawing; the flush makes sure that the copy has reached the bitmap before
    // its memory is read.
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    pixels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
    // The top byte of a 32-bit pixel carries no colour here; clearing it lets two pictures be
    // compared by value.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Waits up to `ms` for the named mutex to vanish and returns an empty string once it has;
// otherwise it returns a message naming the processes found. The mutex is looked for at least
// once, even with 0.
std::string RunningCopy(const char* mutexName, const char* exeName, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, mutexName);
    if (!mutex) return "";
    // Kept open, this handle would itself keep the mutex alive, and every later round would find
    // it.
    CloseHandle(mutex);
    if (GetTickCount() - start >= ms) break;
    Sleep(100);
  }
  std::string copies;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot != INVALID_HANDLE_VALUE && Process32First(snapshot, &entry); more;
       more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exeName) != 0) continue;
    // The question mark stays in the message when the process can't be opened.
    char path[MAX_PATH] = "?";
    DWORD size = sizeof path;
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID)) {
      QueryFullProcessImageNameA(process, 0, path, &size);
      CloseHandle(process);
    }
    copies += (copies.empty() ? "" : ", ") + std::string("process ") + std::to_string(entry.th32ProcessID) + " " + path;
  }
  if (snapshot != INVALID_HANDLE_VALUE) CloseHandle(snapshot);
  return std::string(exeName) + " is already running (" + (copies.empty() ? "its process not found" : copies) + ")";
}

// Finds the first top-level window of the process with this class and caption; a null caption
// accepts any. The callback captures nothing, so the search travels through its parameter, which
// is sound because EnumWindows returns only after the last call.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption) {
  struct Search {
    DWORD pid;
    const char* className;
    const char* caption;
    HWND found;
  } search = {processId, className, caption, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char name[64] = {}, text[256] = {};
        GetClassNameA(w, name, sizeof name);
        GetWindowTextA(w, text, sizeof text);
        if (pid == s->pid && std::string(name) == s->className && (!s->caption || std::string(text) == s->caption)) {
          s->found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

MSG KeyDownMessage(HWND target, WPARAM key) {
  MSG msg = {};
  msg.hwnd = target;
  msg.message = WM_KEYDOWN;
  msg.wParam = key;
  // A repeat count of 1 and all other bits clear: a first press, with no scan code.
  msg.lParam = 0x00000001;
  return msg;
}

// Saves a picture of the window as a BMP file, but only when TARVIX_SHOT_DIR names a folder;
// ordinary runs return at once.
void SaveWindowShot(HWND dialog, const char* name) {
  const char* dir = getenv("TARVIX_SHOT_DIR");
  if (!dir || !*dir) return;
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT rect;
  GetWindowRect(dialog, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height means rows from the bottom up, the usual order of a BMP file, so the bits
  // can be written as they are.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  // Rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes and is stored in 16.
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
  const std::string path = std::string(dir) + "\\" + name + ".bmp";
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(&file, sizeof file, 1, f);
    fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
    fwrite(bits, 1, static_cast<size_t>(stride * height), f);
    fclose(f);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}


}  // namespace test
