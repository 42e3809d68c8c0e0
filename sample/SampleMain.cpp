// The sample project generator: writes the project folder the build hands to tools/run.
//   sample_project.exe PROJECT_FOLDER WORK_FOLDER
// Into PROJECT_FOLDER: default\ (the project's data, copied to data\ on the first start), the
// bitmaps, sounds and MIDI music, and System.ini. The folders of a user's project (data\,
// user_data\, e_data\) are never touched. WORK_FOLDER receives the music sources the build
// encodes. Every run writes the same bytes.
#include <windows.h>

#include <string>

#include "sample/OutputFiles.h"
#include "sample/SampleFiles.h"

namespace {

std::string FullPath(const char* path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) Fail(std::string("bad folder ") + path);
  return full;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: sample_project PROJECT_FOLDER WORK_FOLDER");
  const std::string work = FullPath(argv[2]);
  MakeFolders(work);
  MakeFolders(argv[1]);
  if (!SetCurrentDirectoryA(argv[1])) Fail(std::string("cannot enter ") + argv[1]);

  sample::WritePaletteFiles();
  sample::WriteSheetBitmaps();
  sample::WriteScreenBitmaps();
  sample::WriteWordBitmap();
  sample::WriteMediaBitmaps();
  sample::WriteToolbarBitmaps();
  sample::WriteSounds();
  sample::WriteMusic(work);
  sample::WriteDefaultData();
  sample::WriteSystemIni();
  return 0;
}
