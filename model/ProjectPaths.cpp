/*
 * Holds the fixed path, folder and label tables of the project, and creates the data folder from
 * the default one on a first run. The paths are relative, so they depend on the current folder
 * being the project folder. InstallDefaultData asks the user, copies into a temporary sibling
 * folder, compares that copy with its source and only then renames it. It must run before
 * CreateProjectFolders: that call makes "data" itself, after which the installation finds the
 * folder present and returns at once without offering the default files.
 */
#include "model/ProjectPaths.h"

#include <shellapi.h>

#include <string>

#include "foundation/DialogSeam.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"

// The position is the ProjectPath value, so an entry may only be inserted or moved together with
// the enum. Database list 3, for example, is at 15 + 2 x 3 = 21, "data\\database\\SwordType.dat",
// with its twin at 22.
const char* const g_PathTable[kProjectPaths] = {
    "data\\",
    "default\\",
    "data\\stgq\\old_ver\\",
    "data\\work\\",
    "e_data\\EditConfig.dat",
    "data\\PrjOption.dat",
    "default\\PrjOption.dat",
    "data\\CommonPalette.cpltq",
    "default\\CommonPalette.cpltq",
    "data\\GValInfo.dat",
    "default\\GValInfo.dat",
    "data\\stgq\\Default.stgq_***",
    "default\\stgq\\Default.stgq_***",
    "data\\WorldMap.dat",
    "default\\WorldMap.dat",
    "data\\database\\AnimeSet.dat",
    "default\\database\\AnimeSet.dat",
    "data\\database\\Anime.dat",
    "default\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat",
    "default\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",
    "default\\database\\SwordType.dat",
    "data\\database\\Effect.dat",
    "default\\database\\Effect.dat",
    "data\\database\\CharaEffect.dat",
    "default\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",
    "default\\database\\ScrEffect.dat",
    "data\\database\\Picture.dat",
    "default\\database\\Picture.dat",
    "data\\database\\Sound.dat",
    "default\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
    "default\\database\\Bgm.dat",
    "data\\System.dat",
    "default\\System.dat",
    "data\\stgq\\c",
    "user_data\\story\\",
    "user_data\\challenge\\",
    "user_data\\free\\",
    "user_data\\story\\Story",
    "user_data\\challenge\\Challenge.dat",
    "user_data\\Option.dat",
    "user_data\\",
    "user_data\\KeyConfig.dat",
    "user_data\\Boot.dat",
};

// Indexed by FileKind, so the order must match that enum.
const char* const g_astrFileKinds[kFileKinds] = {"cpltq", "stgq", "pltq", "rkg"};

// CreateDirectoryA makes only the last folder of a path, so a parent has to stand before its
// children; the closing null ends the loop in CreateFolders.
const char* const g_ProjectFolders[] = {
    "user_data",  "user_data\\story", "user_data\\challenge", "user_data\\free",   "user_data\\rplq",
    "data",       "data\\database",   "data\\stgq",           "data\\stgq\\old_ver", "data\\work",
    "data\\pltq", "bmp",              "bmp\\back",            "bmp\\chara_sp",     "bmp\\effect",
    "bmp\\picture", "bmp\\sword",     "bmp\\convert",         "bmp\\plt",          "bmp\\hbt",
    "wave",       "bgm",              nullptr,
};

const char* const g_EditorFolders[] = {"e_data", "e_bmp", nullptr};

const char* const g_EditorSaveFolders[] = {"e_data", "data", "data\\database", "data\\stgq", "data\\pltq", nullptr};
const char* const g_GameSaveFolders[] = {"user_data",      "user_data\\story", "user_data\\challenge",
                                         "user_data\\free", "user_data\\rplq",  nullptr};

// Stored values refer to these positions, so reordering would change the colours of existing data;
// "4色" is value 9.
const char* const g_ColourNames[11] = {"なし", "白", "黒", "赤", "緑", "青", "黄", "赤紫", "青紫", "4色", ""};

void CreateFolders(const char* const* folders) {
  // A folder that already exists just makes its call fail, which leaves it untouched and lets the
  // loop go on.
  for (const char* const* folder = folders; *folder; ++folder) CreateDirectoryA(*folder, nullptr);
}

void CreateProjectFolders() { CreateFolders(g_ProjectFolders); }

namespace {

bool IsFolder(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  // The invalid value has all its bits set, the directory bit included, so without the first test
  // a missing path would count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// True for a file as well as a folder, so a name taken by either one counts as in use.
bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// A full path in a buffer that ends with two zeros, as the shell's file operations want it; the
// trailing backslash of a folder is cut. False when the path cannot be made.
bool ShellPath(std::string& out, const char* relative) {
  char path[kPathSize] = {};
  CopyInto(path, sizeof path, relative);
  // The path is expanded in place, which is why it is first copied into a buffer of kPathSize.
  if (!MakeFullPath(path)) return false;
  out = path;
  while (!out.empty() && out.back() == '\\') out.pop_back();
  // "default\\" thus ends as the full path of "default" followed by two zeros.
  out.push_back('\0');  // the second zero (the string keeps the first)
  return true;
}

int ShellFileOperation(HWND owner, UINT operation, const std::string& from, const std::string& to) {
  SHFILEOPSTRUCTA op = {};
  op.hwnd = owner;
  op.wFunc = operation;
  op.pFrom = from.c_str();
  // An empty `to` becomes a null destination, the form used for deleting.
  op.pTo = to.empty() ? nullptr : to.c_str();
  // The flags suppress the shell's confirmations, progress window and error boxes, so the return
  // value is the caller's only sign of failure. With FOF_MULTIDESTFILES the destination names the
  // copy itself, not a folder to put it into.
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_MULTIDESTFILES | FOF_NOERRORUI;
  const int result = SHFileOperationA(&op);
  // Zero means complete success. An operation that was aborted although the shell returned 0 gives
  // -1, and other failures keep the shell's own code.
  return result == 0 && !op.fAnyOperationsAborted ? 0 : (result != 0 ? result : -1);
}

// Whether `copy` holds every file and folder of `source`, each file at its size. The shell's
// copy can pass over a file it cannot read and still report success.
bool IsWholeCopy(const std::string& source, const std::string& copy) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((source + "\\*").c_str(), &found);
  // A source that cannot be listed counts as not copied whole.
  if (find == INVALID_HANDLE_VALUE) return false;
  bool whole = true;
  do {
    const std::string name = found.cFileName;
    // In a do-while loop, continue goes to the condition, so the search still advances; without
    // this skip the recursion would enter the same folder again through ".".
    if (name == "." || name == "..") continue;
    const std::string from = source + "\\" + name, to = copy + "\\" + name;
    WIN32_FILE_ATTRIBUTE_DATA copied;
    if (!GetFileAttributesExA(to.c_str(), GetFileExInfoStandard, &copied)) {
      whole = false;
    } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The counterpart must itself be a folder, and its contents are compared by recursion; one
      // mismatch below makes the whole result false.
      whole = (copied.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsWholeCopy(from, to);
    } else {
      // Both halves of the 64-bit size are compared, but not the contents.
      whole = copied.nFileSizeLow == found.nFileSizeLow && copied.nFileSizeHigh == found.nFileSizeHigh;
    }
  } while (whole && FindNextFileA(find, &found));
  FindClose(find);
  return whole;
}

// A folder of the table without its trailing backslash.
std::string FolderName(const char* path) {
  // "data\\" becomes "data", ready to have a backslash and a name appended.
  std::string name = path;
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return name;
}

// A name beside data\ that nothing uses yet, for the copy in progress.
bool FreeCopyName(std::string& name) {
  for (unsigned n = 0; n < 1000; ++n) {
    char candidate[64];
    // Process 1234 tries "data.copy1234.0", then "data.copy1234.1" and so on, so two running
    // programs do not choose the same name.
    FormatInto(candidate, sizeof candidate, "data.copy%lu.%u", GetCurrentProcessId(), n);
    if (!Exists(candidate)) {
      name = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

int InstallDefaultData(HWND owner, int* declined) {
  // Cleared before the first return, so the caller can read it after any result.
  if (declined) *declined = 0;
  const char* const data = g_PathTable[kPathData];
  const char* const defaults = g_PathTable[kPathDefault];
  if (IsFolder(data)) return 1;
  if (!IsFolder(defaults)) return 0;

  const char* const text = "データが存在しません！デフォルトデータを作成しますか？\n";
  const char* const caption = "デフォルトデータ作成の確認";
  int answer = 0;
  // The message box appears only when AnswerBox has not supplied an answer.
  if (!AnswerBox(text, caption, MB_YESNO, answer)) answer = MessageBoxA(owner, text, caption, MB_YESNO);
  if (answer != IDYES) {
    if (declined) *declined = 1;
    return 0;
  }

  std::string copyName, source, copy, target;
  // All names and paths are prepared before anything is written, so a failure here leaves nothing
  // to clean up.
  if (!FreeCopyName(copyName) || !ShellPath(source, defaults) || !ShellPath(copy, copyName.c_str()) ||
      !ShellPath(target, data)) {
    ReportLog("Default data not copied: the paths of %s and %s could not be made", defaults, data);
    return 0;
  }
  const int copied = ShellFileOperation(owner, FO_COPY, source, copy);
  // The rename stands last because && stops at the first failure: "data" appears only after the
  // copy has been found whole. MoveFileA does not replace an existing folder, so one made in the
  // meantime makes it fail.
  if (copied == 0 && IsFolder(copyName.c_str()) && IsWholeCopy(FolderName(defaults), copyName) &&
      MoveFileA(copyName.c_str(), FolderName(data).c_str()))
    return 1;

  ReportLog("Default data not copied from %s to %s (%d, %lu)", defaults, data, copied, GetLastError());
  // Only the copy made here is removed; data\ is left as it is.
  if (Exists(copyName.c_str()) && ShellFileOperation(owner, FO_DELETE, copy, "") != 0)
    ReportLog("The unfinished copy %s could not be removed", copyName.c_str());
  // "data" was absent at the start, so 1 here means that something else created it during the
  // copy.
  return IsFolder(data) ? 1 : 0;
}
