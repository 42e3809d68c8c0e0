/*
 * Shows the system's open and save dialogs and turns an open dialog's answer into full paths. Both
 * entry points prepare the caller's name buffer, let MakeRequest build the record around it and
 * pass that to RunDialog. The buffer carries the proposed name in and the choice out. The display
 * hooks influence the save flags, the dialog style and the palette handling; each is tested for
 * null before its call, so they may stay uninstalled.
 */
#include "foundation/FileDialogs.h"

#include <commdlg.h>

#include <cstring>

#include "foundation/DialogSeam.h"
#include "foundation/SystemReport.h"
#include "foundation/Text.h"

namespace {
FileDialogDisplayHooks s_Hooks;

// OFN_EXPLORER also settles the form of a multiple choice: parts ended by null characters, as
// FileDialogPaths expects, where the old style puts spaces between them.
constexpr DWORD kBaseFlags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;

// The older dialog style over the paletted display: a hook that handles nothing.
UINT_PTR CALLBACK PlainDialogHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

bool PalettedDisplay() { return s_Hooks.isPalettedDirectDraw && s_Hooks.isPalettedDirectDraw(); }

// The filled record of either dialog; the caller adds its flags.
OPENFILENAMEA MakeRequest(HWND owner, char* name, int nameSize, const char* initialFolder, const char* title,
                          const char* filter, const char* defaultExtension, DWORD flags) {
  OPENFILENAMEA request = {};
  request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  request.hwndOwner = owner;
  request.hInstance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
  request.lpstrFilter = filter;
  request.lpstrFile = name;
  request.nMaxFile = static_cast<DWORD>(nameSize);
  request.lpstrFileTitle = nullptr;
  request.nMaxFileTitle = MAX_PATH;
  request.lpstrInitialDir = initialFolder;
  request.lpstrTitle = title;
  request.lpstrDefExt = defaultExtension;
  request.Flags = flags;
  // From Windows Vista (6.0) on, an installed hook makes the system show the older dialog, even
  // though the hook itself handles nothing.
  if (PalettedDisplay() && IsOSVersionAtLeast(6, 0)) {
    request.Flags |= OFN_ENABLEHOOK;
    request.lpfnHook = &PlainDialogHook;
  }
  return request;
}

// Shows the dialog (or lets the test seam answer it), with palette entry 0 black meanwhile.
int RunDialog(OPENFILENAMEA& request, int save) {
  // Asked once, so that blackening and restoring stay paired even if the display's answer changes
  // while the dialog is open.
  const bool paletted = PalettedDisplay();
  if (paletted && s_Hooks.blackenPaletteEntry0) s_Hooks.blackenPaletteEntry0();
  int chosen = 0;
  if (!AnswerFileDialog(request, save, chosen))
    chosen = (save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request)) ? 1 : 0;
  if (paletted && s_Hooks.restorePalette) s_Hooks.restorePalette();
  return chosen;
}

// 1 when the text ends with a backslash of its own (not the second byte of a double-byte
// character).
bool EndsWithSeparator(const std::string& text) {
  // The walk starts at the front because the last byte alone cannot tell: 0x5C may be the second
  // half of a double-byte character.
  bool last = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDBCSPair(text.c_str() + i)) {
      ++i;
      last = false;
    } else {
      last = text[i] == '\\';
    }
  }
  return last;
}
}  // namespace

void SetFileDialogDisplayHooks(const FileDialogDisplayHooks& hooks) { s_Hooks = hooks; }

DWORD OpenFileDialogFlags(int multiSelect) {
  return kBaseFlags | OFN_FILEMUSTEXIST | (multiSelect ? OFN_ALLOWMULTISELECT : 0);
}

DWORD SaveFileDialogFlags() {
  // A save dialog must accept a new name: no must-exist bit, and one name only.
  const bool direct3D = s_Hooks.hasDirect3DDevice && s_Hooks.hasDirect3DDevice();
  return kBaseFlags | (direct3D ? 0 : OFN_OVERWRITEPROMPT);
}

std::vector<std::string> FileDialogPaths(const char* buffer, size_t size) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // An empty part (two nulls in a row) ends the list, as does `size`; strnlen keeps an
  // unterminated last part inside the buffer.
  while (buffer && pos < size && buffer[pos]) {
    const size_t length = strnlen(buffer + pos, size - pos);
    parts.emplace_back(buffer + pos, length);
    pos += length + 1;
  }
  if (parts.size() <= 1) return parts;
  std::vector<std::string> paths;
  const std::string& folder = parts.front();
  // "C:\Data", "a.txt", "b.txt" give "C:\Data\a.txt" and "C:\Data\b.txt"; a root such as "C:\"
  // already has its backslash.
  const char* separator = EndsWithSeparator(folder) ? "" : "\\";
  for (size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + separator + parts[i]);
  return paths;
}

int OpenFileDialog(HWND owner, char* name, int nameSize, const char* initialFolder, const char* title,
                   const char* filter, const char* defaultExtension, int multiSelect,
                   std::vector<std::string>* result) {
  if (!name || nameSize <= 0) return 0;
  std::memset(name, 0, static_cast<size_t>(nameSize));
  OPENFILENAMEA request = MakeRequest(owner, name, nameSize, initialFolder, title, filter, defaultExtension,
                                      OpenFileDialogFlags(multiSelect));
  // On a cancel `result` keeps its earlier content, but `name` has already been cleared.
  if (!RunDialog(request, 0)) return 0;
  if (result) *result = FileDialogPaths(name, static_cast<size_t>(nameSize));
  return 1;
}

int SaveFileDialog(HWND owner, char* name, const char* initialFolder, const char* title, const char* filter,
                   const char* defaultExtension, int keepName) {
  if (!name) return 0;
  if (!keepName) std::memset(name, 0, MAX_PATH);
  // With `keepName` the old content is the proposed name, so it needs a terminator within the 260
  // bytes.
  name[MAX_PATH - 1] = '\0';
  OPENFILENAMEA request =
      MakeRequest(owner, name, MAX_PATH, initialFolder, title, filter, defaultExtension, SaveFileDialogFlags());
  return RunDialog(request, 1);
}
