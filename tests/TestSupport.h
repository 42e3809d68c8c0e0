// What the test programs share.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

// A fresh folder under the temporary folder, removed with its content at the end of the test.
// With `enter` the current folder moves there for the test's duration.
class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_Path; }
  std::string File(const std::string& name) const { return m_Path + "\\" + name; }

 private:
  std::string m_Path;
  std::string m_Previous;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Lines of a text file, line ends removed.
std::vector<std::string> ReadLines(const std::string& path);
// The folder of the running test program (where the programs are built).
std::string ProgramFolder();
// The path of a fixture in tests/data, as the test program opens it.
std::string DataFile(const std::string& name);
// A UTF-8 text (as the fixtures are written) in the programs' code page 932.
std::string Cp932FromUtf8(const std::string& text);
// Copies a folder with everything inside it (the target folder may exist); false on the first failure.
bool CopyFolder(const std::string& from, const std::string& to);
// Runs a program of the test program's folder with `arguments` in `folder`, waits at most a minute
// and gives its exit code (0xFFFFFFFF when it could not start).
DWORD RunProgram(const std::string& program, const std::string& arguments, const std::string& folder);

// "" when no program holds this single-instance mutex (or none does any more after `ms`: the
// programs of a test that has just ended may still be ending); otherwise the processes of the
// program's file name (id and path each), for the failure of a test that would start another copy:
// that start would ask about the running copy instead of showing its window.
std::string RunningCopy(const char* mutexName, const char* exeName, DWORD ms = 10000);

// The top-level window of the process with this class and, when given, this caption.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption = nullptr);

// Dispatches the thread's messages as a modal dialog's loop does (with the dialog's keyboard
// navigation), for `ms` milliseconds or until `done` holds; returns whether `done` held.
bool PumpDialogUntil(HWND dialog, const std::function<bool()>& done, int ms = 3000);
// Real key input (SendInput): one key down or up, or a press and release.
void SendKey(WORD key, bool up);
void PressKey(WORD key);
// A character typed as the system's input of a character (SendInput with KEYEVENTF_UNICODE: press
// and release), whatever the keyboard layout has for it.
void TypeCharacter(wchar_t character);
// The text on the clipboard, as a program of the ANSI code page puts it there (CF_TEXT); whether
// it is there.
bool PutTextOnClipboard(const std::string& text);
// Real mouse input: the cursor to a screen point, then a button event (flags 0: only the move).
void SendMouse(POINT at, DWORD flags);
// A key-down message for `target` as the message loop takes it (repeat count 1).
MSG KeyDownMessage(HWND target, WPARAM key);
// A real left click (SendInput: press and release) at a screen point.
void LeftClick(POINT screen);
// A real right click at a screen point: the press, the button held `holdMs` (and moved to
// `release` on the way), the release.
void RightClick(POINT press, int holdMs, POINT release);
// The screen point at the centre of a window.
POINT CentreOf(HWND window);
// The window's client area as it stands on the screen, pixel by pixel (0x00RRGGBB, rows from the
// top); empty when it cannot be read.
std::vector<uint32_t> ScreenPixels(HWND window);

// Builds little-endian byte images for expected file contents.
class Bytes {
 public:
  Bytes& U8(uint8_t v);
  Bytes& U16(uint16_t v);
  Bytes& U32(uint32_t v);
  Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Bytes& F64(double v);
  Bytes& Raw(const void* p, size_t n);
  // A record-file string: u32 length+1, then the text and a zero (nothing for an empty text).
  Bytes& Str(const std::string& s);
  Bytes& Append(const Bytes& other);
  const std::vector<uint8_t>& Data() const { return m_Data; }
  size_t Size() const { return m_Data.size(); }

 private:
  std::vector<uint8_t> m_Data;
};

// The record of a set's save (foundation/DataFileSet.h) naming one file, as its layout gives it,
// to be written to `record`: the identity of that file (made empty when it is not there) and of
// the temporary as they stand now (zeros for one not there), the target, its temporary, no copy,
// the size and 64-bit FNV-1a hash of `content`, nothing kept; `count` files announced.
Bytes OneFileSetRecord(const std::string& record, const std::string& target, const std::string& temp,
                       const std::vector<uint8_t>& content, uint32_t count = 1);
// The same in the earlier layout of the record (tag "TSET", no identities, nothing kept).
Bytes EarlierLayoutSetRecord(const std::string& target, const std::string& temp, const std::vector<uint8_t>& content);
// A symbolic link at `link` to the file `target`: under Wine one of the host (which Wine shows as a
// plain file), on Windows a file link. False where none can be made.
bool MakeHostLink(const std::string& link, const std::string& target);
// Removes the link at `link` itself, never the file it leads to (Wine's DeleteFile of a host link
// removes that file): a new empty file is renamed over it first, then removed.
bool RemoveHostLink(const std::string& link);
// Makes the file at `path` `size` bytes long (what it gains reads as zeros; the host may keep it
// sparse, so a large file costs no disk).
bool SetFileSize(const std::string& path, uint64_t size);

// How a file stands when a program reads it: whole, held open by another program (sharing
// nothing) that lets it go later or holds on, damaged (one byte short), read-only, or not there.
enum class FileAt { Whole, HeldThenLetGo, HeldOn, Damaged, ReadOnly, Missing };
// Writes `bytes` to `path` (nothing for Missing) and makes the file stand as `at` says; a held
// file is held by this object until LetGo or its end, which also takes read-only away.
class FileStanding {
 public:
  FileStanding(const std::string& path, std::vector<uint8_t> bytes, FileAt at);
  ~FileStanding();
  FileStanding(const FileStanding&) = delete;
  FileStanding& operator=(const FileStanding&) = delete;
  void LetGo();
  // Lets go where `at` lets go before the program's save (HeldThenLetGo).
  void LetGoIf(FileAt at) {
    if (m_At == at) LetGo();
  }
  bool Held() const { return m_hHolder != INVALID_HANDLE_VALUE; }
  // The file's bytes as they stand (none for Missing).
  const std::vector<uint8_t>& Before() const { return m_Before; }

 private:
  std::string m_Path;
  FileAt m_At;
  std::vector<uint8_t> m_Before;
  HANDLE m_hHolder = INVALID_HANDLE_VALUE;
};
// The copies of damaged files kept beside `path` ("<path>.~bad" and eight hex digits), as paths.
std::vector<std::string> KeptBeside(const std::string& path);

// With the environment variable TARVIX_SHOT_DIR set to a folder: the window as it stands on the
// screen, saved as <folder>\<name>.bmp (for looking at dialogs and pages); nothing otherwise.
void SaveWindowShot(HWND window, const char* name);

}  // namespace test
