// The open and save file dialogs of both programs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Clears `name` and asks for a file to open (flags: explorer style, no network button, the file
// must exist, no change of the current folder, no read-only box; several files when
// `multiSelect`). With a result vector, it is filled with the full path of every chosen file.
// 1 when the user chose a file, else 0.
int OpenFileDialog(HWND owner, char* name, int nameSize, const char* initialFolder, const char* title,
                   const char* filter, const char* defaultExtension, int multiSelect,
                   std::vector<std::string>* result);
// Asks for a file name to save under, into `name` (260 bytes), which is cleared first unless
// `keepName`. The user is asked before an existing file is overwritten, except over the game's
// Direct3D display. 1 when the user chose a name.
int SaveFileDialog(HWND owner, char* name, const char* initialFolder, const char* title, const char* filter,
                   const char* defaultExtension, int keepName);

// The flags of the two dialogs.
DWORD OpenFileDialogFlags(int multiSelect);
DWORD SaveFileDialogFlags();

// Installed by the graphics library: whether a Direct3D device exists, and the paletted
// DirectDraw display, whose palette entry 0 is black while a file dialog is open.
struct FileDialogDisplayHooks {
  int (*hasDirect3DDevice)() = nullptr;
  int (*isPalettedDirectDraw)() = nullptr;  // DirectDraw at 8 bits per pixel
  void (*blackenPaletteEntry0)() = nullptr;
  void (*restorePalette)() = nullptr;       // from the program's palette
};
void SetFileDialogDisplayHooks(const FileDialogDisplayHooks& hooks);

// The full paths of a file dialog's name buffer: one part is the path itself; several parts are
// a folder followed by names. `size` bounds the walk.
std::vector<std::string> FileDialogPaths(const char* buffer, size_t size);
