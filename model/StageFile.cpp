#include "model/StageFile.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"

const char* const kStageFolder = "data\\stgq\\";
const char* const kStageFileStem = "stgq";
const char* const kStageWorkFolder = "data\\work\\";

namespace {

bool IsFile(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

unsigned __stdcall StageLoadWorker(void* argument) {
  cEdStage* stage = static_cast<cEdStage*>(argument);
  stage->m_bLoadSucceeded = stage->Load(stage->m_strLoadPath) != 0 ? 1 : 0;
  return 0;
}

}  // namespace

std::string StageFileExtension() {
  std::string extension;
  FormatString(extension, "%s_%s", kStageFileStem, std::to_string(kRecordVersion).c_str());
  return extension;
}

std::string StageFilePath(const std::string& name) { return kStageFolder + name + "." + StageFileExtension(); }

std::string StageBackupPath(const char* path) {
  if (!path || strlen(path) >= kPathSize) return "";
  char name[kPathSize];
  CopyInto(name, sizeof name, path);
  PathToFileName(name);
  std::string backup;
  FormatString(backup, "%s%s", kStageWorkFolder, name);
  return backup.size() < kPathSize ? backup : "";
}

StageFileState CheckStageFileState(const char* path) {
  // Only the version word and the last four bytes are looked at: the file is not read as a stage.
  if (!path || !*path || strlen(path) >= kPathSize) return StageFileState::kMissing;
  FILE* f = fopen(path, "rb");
  if (!f) return StageFileState::kMissing;
  StageFileState state = StageFileState::kDamaged;
  uint32_t version = 0;
  if (fread(&version, sizeof version, 1, f) == 1) {
    if (static_cast<int>(version) < kStageEndMarkerCheckVersion) {
      state = StageFileState::kUnmarked;
    } else if (fseek(f, 0, SEEK_END) == 0 && ftell(f) >= static_cast<long>(2 * sizeof(int32_t)) &&
               fseek(f, -static_cast<long>(sizeof(int32_t)), SEEK_END) == 0) {
      int32_t last = 0;
      if (fread(&last, sizeof last, 1, f) == 1 && last == kStageEndMarker) state = StageFileState::kIntact;
    }
  }
  fclose(f);
  return state;
}

int RecoverStageFile(const char* path) {
  if (CheckStageFileState(path) != StageFileState::kDamaged) return 1;
  const std::string backup = StageBackupPath(path);
  if (backup.empty() || !IsFile(backup.c_str())) {
    ReportLog("Damaged stage file %s kept: no backup in %s", path, kStageWorkFolder);
    return 1;
  }
  if (CheckStageFileState(backup.c_str()) == StageFileState::kDamaged) {
    ReportLog("Damaged stage file %s kept: its backup %s is damaged too", path, backup.c_str());
    return 1;
  }
  // The whole backup first stands beside the damaged file; a rename then replaces it.
  const std::string copy = std::string(path) + ".recover";
  if (!CopyFileA(backup.c_str(), copy.c_str(), FALSE) || !SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL)) {
    ReportLog("Damaged stage file %s kept: the backup could not be copied (%lu)", path, GetLastError());
    DeleteFileA(copy.c_str());
    return 1;
  }
  if (!MoveFileExA(copy.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ReportLog("Damaged stage file %s kept: it could not be replaced (%lu)", path, GetLastError());
    DeleteFileA(copy.c_str());
    ErrorBoxF("破損ファイルの削除に失敗しました！");
    return 1;
  }
  DeleteFileA(backup.c_str());
  ReportLog("Damaged stage file %s recovered from %s", path, backup.c_str());
  std::string text;
  FormatString(text, "破損ファイル %s を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…", path);
  MesBox(text.c_str(), "ファイルの復旧", MB_OK);
  return 1;
}

int SaveStageFile(cEdStage& stage, const char* path) {
  stage.KeepOneHero();
  const std::string backup = StageBackupPath(path);
  bool backedUp = false;
  if (!backup.empty() && IsFile(path)) {
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA(kStageWorkFolder, nullptr);
    backedUp = CopyFileA(path, backup.c_str(), FALSE) != 0;
    if (backedUp) {
      SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);  // the copy is ours to remove
    } else {
      // A copy that failed half-way (a full disk) is no backup: it would later "recover" the
      // stage from a cut file.
      ReportLog("Stage backup %s not made (%lu)", backup.c_str(), GetLastError());
      SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(backup.c_str());
    }
  }
  const int saved = stage.Save(path);
  if (!saved) ReportLog("Stage file not saved: %s", path);
  // Written or not, the stage file is whole now: the backup has done its work.
  if (backedUp && !DeleteFileA(backup.c_str())) ErrorBoxF("バックアップファイルの削除に失敗しました！");
  return saved;
}

namespace {
std::atomic<int> s_nStageLoadsRunning{0};
}  // namespace

bool StageLoadRunning() { return s_nStageLoadsRunning > 0; }

StageLoad ReadStageOnWorker(cEdStage& stage, const std::string& path) {
  struct Running {
    Running() { ++s_nStageLoadsRunning; }
    ~Running() { --s_nStageLoadsRunning; }
  } running;
  stage.m_strLoadPath = path;
  stage.m_bLoadSucceeded = 0;
  cThread worker;
  if (!worker.Start(StageLoadWorker, &stage)) {
    ReportLog("Stage load thread not started; reading %s here", path.c_str());
    StageLoadWorker(&stage);
  } else {
    // The editor's messages wait while the file is read, but a request to close the main
    // window (a bad index on the worker, say) is kept and posted again for its owner.
    std::vector<MSG> closeRequests;
    // A window that needs painting keeps its WM_PAINT in the queue until it is validated: it is
    // validated now (the stage must not be drawn while it is read) and painted again afterwards.
    std::vector<HWND> unpainted;
    const auto handBackMessages = [&closeRequests, &unpainted] {
      for (const MSG& kept : closeRequests) PostMessageA(kept.hwnd, kept.message, kept.wParam, kept.lParam);
      for (HWND window : unpainted)
        if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
    };
    for (;;) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          ErrorLog("msg.message == WM_QUIT");
          worker.Wait();
          handBackMessages();
          PostQuitMessage(static_cast<int>(msg.wParam));
          return StageLoad::kCancelled;
        }
        if (IsMainWindowCloseRequest(msg)) closeRequests.push_back(msg);
        if (msg.message == WM_PAINT && msg.hwnd) {
          if (std::find(unpainted.begin(), unpainted.end(), msg.hwnd) == unpainted.end()) unpainted.push_back(msg.hwnd);
          ValidateRect(msg.hwnd, nullptr);
        }
      }
      const DWORD woken = MsgWaitForMultipleObjects(1, &worker.m_hThread, FALSE, INFINITE, QS_ALLINPUT);
      if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
    }
    worker.Exit();
    handBackMessages();
  }
  return stage.m_bLoadSucceeded ? StageLoad::kLoaded : StageLoad::kFailed;
}

int LoadStageFile(const char* path, int resolve, cEdStage* target) {
  std::string chosen;
  if (resolve) {
    if (!FindNewestVersionFileStr(chosen, path ? path : "", kStageFileStem)) return 0;
  } else {
    FormatString(chosen, "%s", path ? path : "");
  }
  RecoverStageFile(chosen.c_str());
  switch (ReadStageOnWorker(g_Stage, chosen)) {
    case StageLoad::kCancelled:
      return 0;
    case StageLoad::kFailed:
      ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", chosen.c_str());
      return 0;
    case StageLoad::kLoaded:
      break;
  }
  if (target) target->CopySettings(g_Stage, 1);
  return 1;
}

int ReopenStageFile(std::string& path) {
  if (path.empty() || !IsFile(path.c_str())) return 0;
  RecoverStageFile(path.c_str());
  if (g_Stage.Load(path)) return 1;
  g_Stage.SetDefault();
  g_Stage.SetSize(32, 32, 0, 0);
  path.clear();
  return 0;
}
