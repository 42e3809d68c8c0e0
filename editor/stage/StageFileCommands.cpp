// The stage editor window's file operations: opening and saving stages (with the files of older
// format versions), the stage palette files, the question before closing, the check that the
// open file still exists, and the test plays that start the game program.
#include <windows.h>

#include <cstring>
#include <string>

#include "editor/framework/EditorState.h"
#include "editor/framework/ProgressWindow.h"
#include "editor/stage/GameProgram.h"
#include "editor/stage/NewStageDialog.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageOptionsDialog.h"
#include "editor/stage/TestPlay.h"
#include "foundation/FileDialogs.h"
#include "foundation/MainWindow.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/SaveFailure.h"
#include "model/Stage.h"
#include "model/StageFile.h"

namespace {

constexpr const char* kOldVersionFolder = "data\\stgq\\old_ver\\";
constexpr const char* kChooseToRead = "読み込むファイルの選択";
constexpr const char* kChooseToSave = "保存先のファイルの選択";
constexpr const char* kSaveCaption = "ステージの保存";
constexpr const char* kSavingStage = "ステージを保存しています...";
constexpr const char* kOtherDrive =
    "Tarvix本体が存在するドライブとステージファイルが存在するドライブとが異なります！\n"
    "Tarvixにおける全てのデータファイルは同一ドライブに保存することを推奨します。";

// A file dialog filter of one description and one pattern ("a\0b\0\0").
std::string Filter(const std::string& description, const std::string& pattern) {
  std::string filter = description;
  filter.push_back('\0');
  filter += pattern;
  filter.push_back('\0');
  filter.push_back('\0');
  return filter;
}

bool SameFile(const std::string& a, const std::string& b) {
  char fullA[MAX_PATH], fullB[MAX_PATH];
  CopyInto(fullA, sizeof fullA, a.c_str());
  CopyInto(fullB, sizeof fullB, b.c_str());
  MakeFullPath(fullA);
  MakeFullPath(fullB);
  return _stricmp(fullA, fullB) == 0;
}

bool SameStem(std::string a, std::string b) {
  RemoveExtensionStr(a);
  RemoveExtensionStr(b);
  return SameFile(a, b);
}

// The file of an older version of the saved stage, after the new file was written: moved into
// data\stgq\old_ver\, deleted or kept as the project option says.
void TreatOlderVersionFile(const std::string& old) {
  switch (g_PrjOption.m_nOldStageFile) {
    case OldStageMove: {
      char name[MAX_PATH];
      CopyInto(name, sizeof name, old.c_str());
      PathToFileName(name);
      std::string target;
      FormatString(target, "%s%s", kOldVersionFolder, name);
      CreateDirectoryA("data", nullptr);
      CreateDirectoryA(kStageFolder, nullptr);
      CreateDirectoryA(kOldVersionFolder, nullptr);
      if (!MoveFileExA(old.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        ReportLog("The older stage file %s was not moved to %s (%lu)", old.c_str(), target.c_str(), GetLastError());
      break;
    }
    case OldStageDelete:
      if (!DeleteFileA(old.c_str())) ReportLog("The older stage file %s was not deleted (%lu)", old.c_str(), GetLastError());
      break;
    default:
      break;
  }
}

}  // namespace

HWND cStageEditorWindow::AppWindowHandle() const { return m_hParent ? m_hParent : g_hMainWnd; }

void cStageEditorWindow::RebuildUndoHistory() {
  g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
  if (m_hWnd) {
    UpdateUndoButtons();
    UpdateUndoMenu();
  }
}

void cStageEditorWindow::AfterStageReplaced(int modified) {
  RebuildUndoHistory();
  if (HWND app = AppWindowHandle()) PostMessageA(app, WM_USER, 1, 0);
  g_StageDocument.m_bStageModified = modified;
}

int cStageEditorWindow::OpenStage() {
  char chosen[MAX_PATH] = {};
  if (!OpenFileDialog(m_hWnd, chosen, sizeof chosen, "data\\stgq", kChooseToRead,
                      Filter("StageFile ( *.stgq_* )", "*.stgq_*").c_str(), nullptr, 0, nullptr)) {
    CheckStagePath();
    return 0;
  }
  // The history stays until the new stage stands: a failed read leaves the open stage as it was.
  ShowProgress(this, m_lpManager, "ステージを読み込んでいます...", "ステージの読み込み", this, 1, 1);
  std::string path = chosen;
  if (!MakeRelativePathStr(path)) MesBoxOwner(m_hWnd, kOtherDrive, "エラー", MB_OK);
  // The stage record takes a file only when it was read whole: a failed read leaves the open
  // stage as it was.
  RecoverStageFile(path.c_str());
  const StageLoad result = ReadStageOnWorker(g_Stage, path);
  if (result != StageLoad::kLoaded) {
    CloseProgress();
    if (result == StageLoad::kFailed) ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", path.c_str());
    return 0;
  }
  g_StageDocument.m_bStageOpen = 1;
  g_StageDocument.m_strStagePath = path;
  CloseProgress();
  return 1;
}

int cStageEditorWindow::SaveStage(int overwrite) {
  cStageDocument& doc = g_StageDocument;
  if (!g_Stage.HasHero())
    MesBoxOwner(m_hWnd, "まだプレイヤーが配置されていないので遊ぶことはできません！", "警告", MB_OK);
  g_Stage.KeepOneHero();
  const std::string extension = StageFileExtension();
  char current[MAX_PATH] = {};
  const char* dot = std::strrchr(doc.m_strStagePath.c_str(), '.');
  if (dot) CopyInto(current, sizeof current, dot + 1);

  if (overwrite && !doc.m_strStagePath.empty() && extension == current) {
    if (!doc.m_bStageModified) return 1;
    ShowProgress(this, m_lpManager, kSavingStage, kSaveCaption, this, 1, 1);
    // The backup in data\work\ and the write that keeps the old file whole when it fails.
    const int saved = SaveStageFile(g_Stage, doc.m_strStagePath.c_str());
    CloseProgress();
    if (!saved) {
      MesBoxOwner(m_hWnd, SaveFailureText(doc.m_strStagePath).c_str(), "エラー", MB_OK);
      return 0;
    }
    doc.m_bStageModified = 0;
    return 1;
  }

  const std::string old = doc.m_strStagePath;
  char chosen[MAX_PATH] = {};
  int keepName = 0;
  if (!old.empty() && overwrite && ReplaceExtension(chosen, old.c_str(), extension.c_str())) keepName = 1;
  if (!SaveFileDialog(m_hWnd, chosen, "data\\stgq\\", kChooseToSave,
                      Filter("StageFile ( *." + extension + " )", "*." + extension).c_str(), extension.c_str(),
                      keepName)) {
    CheckStagePath();
    return 0;
  }
  ShowProgress(this, m_lpManager, kSavingStage, kSaveCaption, this, 1, 1);
  const int saved = SaveStageFile(g_Stage, chosen);
  if (!saved) {
    CloseProgress();
    MesBoxOwner(m_hWnd, SaveFailureText(chosen).c_str(), "エラー", MB_OK);
    return 0;
  }
  std::string path = chosen;
  if (!MakeRelativePathStr(path)) MesBoxOwner(m_hWnd, kOtherDrive, "エラー", MB_OK);
  doc.m_strStagePath = path;
  // The same stage saved under the new version's extension: the older file is handled only now
  // that the new one stands.
  if (!old.empty() && overwrite && SameStem(old, path) && !SameFile(old, path)) TreatOlderVersionFile(old);
  doc.m_bStageModified = 0;
  CloseProgress();
  return 1;
}

int cStageEditorWindow::LoadStagePalette() {
  char chosen[MAX_PATH] = {};
  if (!OpenFileDialog(m_hWnd, chosen, sizeof chosen, "data\\pltq", kChooseToRead,
                      Filter("StagePaletteFile ( *.pltq )", "*.pltq").c_str(), "pltq", 0, nullptr))
    return 0;
  // The palette is taken only from a whole file; otherwise the stage stays as it was.
  if (!g_Stage.LoadPalette(chosen)) {
    ErrorBoxOwnerF(m_hWnd, "ステージパレットファイル %s の読み込みに失敗しました！", chosen);
    return 0;
  }
  g_StageDocument.m_bStageModified = 0;
  return 1;
}

int cStageEditorWindow::SaveStagePalette() {
  char chosen[MAX_PATH] = {};
  if (!SaveFileDialog(m_hWnd, chosen, "data\\pltq\\", kChooseToSave,
                      Filter("StagePaletteFile ( *.pltq )", "*.pltq").c_str(), "pltq", 0))
    return 0;
  CreateDirectoryA("data", nullptr);
  CreateDirectoryA("data\\pltq", nullptr);
  if (!g_Stage.SavePalette(chosen)) {
    MesBoxOwner(m_hWnd, SaveFailureText(chosen).c_str(), "エラー", MB_OK);
    return 0;
  }
  return 1;
}

int cStageEditorWindow::ConfirmStageSave() {
  cStageDocument& doc = g_StageDocument;
  if (!doc.m_bStageOpen || !doc.m_bStageModified) return 1;
  const int answer =
      MesBoxOwner(m_hWnd, "ステージが変更された可能性があります。\n保存しますか？", "保存確認", MB_YESNOCANCEL);
  if (answer == IDCANCEL) return 0;
  if (answer == IDYES) {
    // A save that did not happen (a cancelled dialog, a failed write) keeps everything as it is.
    const int saved = SaveStage(1);
    UpdateTitle();
    if (!saved) return 0;
    doc.m_bStageModified = 0;
  }
  return 1;
}

int cStageEditorWindow::ConfirmSave() {
  if (!ConfirmStageSave()) return 0;
  if (g_StageDocument.m_bCommonPaletteModified) {
    const int answer = MesBoxOwner(m_hWnd, "コモンパレットが変更された可能性があります。\n保存しますか？", "保存確認",
                                   MB_YESNOCANCEL);
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES && !SaveCommonPalette()) return 0;
  }
  return 1;
}

void cStageEditorWindow::CheckStagePath() {
  const std::string& path = g_StageDocument.m_strStagePath;
  if (path.empty() || GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  MesBoxOwner(m_hWnd,
              "現在編集中のステージのファイル名が変更された可能性があります。\n"
              "ステージファイルを開き直さないとデータの上書き保存やテストプレイに失敗する可能性があります。",
              "警告", MB_OK);
}

void cStageEditorWindow::StartTestPlay(int wholeGame) {
  char program[MAX_PATH] = {};
  if (!FindGameProgram(program)) {
    ErrorBox("ゲームプログラムが見つかりません！");
    return;
  }
  const DWORD now = GetTickCount();
  if (g_bTestPlayBusy) {
    // A repeated key within the quiet time is no second request.
    if (now - g_TestPlay.m_dwLastLaunch < kTestPlayQuietMs) return;
    ErrorBox(
        "二重起動はできません！\n"
        "二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが合っていない可能"
        "性があります。");
    return;
  }
  g_TestPlay.m_dwLastLaunch = now;
  g_bTestPlayBusy = 1;
  cStageDocument& doc = g_StageDocument;
  const bool stage = doc.m_bStageOpen != 0;
  if (stage) {
    if (doc.m_strStagePath.empty()) {
      ErrorBox("ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！");
      g_bTestPlayBusy = 0;
      return;
    }
    if (!g_Stage.HasHero()) {
      MesBoxOwner(m_hWnd, "プレイヤーが配置されていません！", "エラー", MB_OK);
      g_bTestPlayBusy = 0;
      return;
    }
    if (!SaveStage(1)) {
      ErrorBox("ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！");
      g_bTestPlayBusy = 0;
      return;
    }
    // The game reads the common palette too: a palette that could not be saved (its box has
    // been shown) plays no stage against the old one.
    if (!SaveCommonPalette()) {
      g_bTestPlayBusy = 0;
      return;
    }
    doc.m_bStageModified = 0;
    // The game gets the history's memory; its end rebuilds the history.
    ClearUndo();
  }
  const HWND app = AppWindowHandle();
  if (!LaunchTestPlay(program, wholeGame ? nullptr : doc.m_strStagePath.c_str())) {
    g_bTestPlayBusy = 0;
    if (stage) RebuildUndoHistory();
    MesBoxOwner(app, "ゲームプログラムが呼び出せません！", "エラー", MB_OK);
    return;
  }
  // The game is watched until it reports its end or its process ends without a word.
  if (app) SetTimer(app, kTestPlayWatchTimer, kTestPlayWatchMs, nullptr);
  g_nApplicationActive = 0;
}

void cStageEditorWindow::FinishTestPlay() {
  ReleaseTestPlayProcess();
  cStageEditorWindow* window = g_pStageEditorWindow;
  if (!g_StageDocument.m_strStagePath.empty()) {
    if (window)
      window->RebuildUndoHistory();
    else
      g_StageDocument.ResizeUndoHistory(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
  }
  if (window && window->m_hWnd) SetActiveWindow(window->m_hWnd);
  g_bTestPlayBusy = 0;
  // Wine may not activate the editor again: the idle ticks resume here.
  g_nApplicationActive = 1;
}

void cStageEditorWindow::CmdOpenStage() {
  // Unsaved edits are saved or given up before another stage can take their place.
  if (!ConfirmStageSave()) return;
  if (OpenStage()) AfterStageReplaced(0);
}

void cStageEditorWindow::CmdSaveStage() {
  SaveCommonPalette();
  SaveStage(1);
  UpdateTitle();
}

void cStageEditorWindow::CmdSaveStageAs() {
  SaveCommonPalette();
  SaveStage(0);
  UpdateTitle();
}

void cStageEditorWindow::CmdTestPlay() { StartTestPlay(0); }

void cStageEditorWindow::CmdTestPlayGame() { StartTestPlay(1); }

void cStageEditorWindow::CmdLoadStagePalette() {
  if (LoadStagePalette()) AfterStageReplaced(1);
}

void cStageEditorWindow::CmdSaveStagePalette() { SaveStagePalette(); }

void cStageEditorWindow::CmdNewStage() {
  if (RunNewStageDialog(this, m_lpManager)) AfterStageReplaced(0);
}

void cStageEditorWindow::CmdStageOptions() {
  RunStageOptionsDialog(this, m_lpManager);
  // A new undo count empties the history: undo and redo have nothing left.
  UpdateUndoButtons();
  UpdateUndoMenu();
}
