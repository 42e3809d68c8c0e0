// What a user, a crash or another program does to the databases' save, for trying the real editor
// and game with it (never run by the tests):
//   set_save_tryout kill-after N [FOLDER]
//       in the project FOLDER (default: the current one): loads the databases, adds an entry to
//       every list and saves them, the save cut off just after the replace of list N (0-9) as a
//       killed editor's would be; the process then ends at once, as killed.
//   set_save_tryout hold PATH SHARING SECONDS
//       holds PATH open for reading, sharing none, r, rw, rwd or d (read, write, delete), for
//       SECONDS, as another program would.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/Record.h"
#include "model/Database.h"

namespace {

int KillAfter(int list, const char* folder) {
  if (folder && !SetCurrentDirectoryA(folder)) {
    fprintf(stderr, "no folder %s\n", folder);
    return 2;
  }
  SetRecordVersion(kRecordVersion, 0);
  cEdDatabase db;
  if (!db.LoadAll()) {
    fprintf(stderr, "the databases do not load\n");
    return 2;
  }
  db.ForEachList([](auto& entries, const char*) { entries.emplace_back(); });
  {
    cScopedSaveFault fault(SaveFaultStep::KillAfter, list);
    db.SaveAll();
  }
  printf("killed after the replace of %s\n", DatabaseFiles[list]);
  fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 9);
  return 9;
}

int Hold(const char* path, const char* sharing, int seconds) {
  DWORD share = 0;
  for (const char* c = sharing; *c; ++c)
    share |= *c == 'r' ? FILE_SHARE_READ : *c == 'w' ? FILE_SHARE_WRITE : *c == 'd' ? FILE_SHARE_DELETE : 0;
  HANDLE h = CreateFileA(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "%s cannot be held (%lu)\n", path, GetLastError());
    return 2;
  }
  printf("holding %s (sharing %s) for %d s\n", path, sharing, seconds);
  fflush(stdout);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  CloseHandle(h);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "kill-after") == 0) return KillAfter(atoi(argv[2]), argc >= 4 ? argv[3] : nullptr);
  if (argc >= 5 && strcmp(argv[1], "hold") == 0) return Hold(argv[2], strcmp(argv[3], "none") == 0 ? "" : argv[3], atoi(argv[4]));
  fprintf(stderr, "set_save_tryout kill-after N [FOLDER] | hold PATH SHARING SECONDS\n");
  return 2;
}
