/*
 * Builds the save dialog for a replay and passes whole-file saves and loads on to the two replay
 * buffers. The path the player picks comes back in the caller's buffer and is what the save then
 * takes. Saving pairs each buffer with its own start state, while loading goes into buffer 0 and
 * g_PlayState.
 */
#include "game/app/ReplayRequests.h"

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "foundation/FileDialogs.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/model/SaveData.h"
#include "game/model/StageLoading.h"
#include "game/runtime/play/ReplayRecord.h"

namespace {

constexpr int kPathBytes = 260;

}  // namespace

int ChooseReplaySavePath(char* path, const char* stageBase) {
  const std::string extension = std::string("rplq_") + std::to_string(kRecordVersion);
  CopyInto(path, kPathBytes, ProposeReplayName(stageBase ? stageBase : "").c_str());
  std::string filter = "ReplayFile ( *." + extension + " )";
  // The dialog's filter is a list of null-ended pairs, label then pattern, closed by an empty
  // string. The two pushed nulls end the strings, and the one c_str() adds closes the list.
  filter.push_back('\0');
  filter += "*." + extension;
  filter.push_back('\0');
  const char* caption = g_IniSettings.English ? "Save replay file" : "リプレイファイルの保存";
  DDDialogMode(1);
  int chosen = SaveFileDialog(GetActiveWindow(), path, "user_data\\rplq\\", caption, filter.c_str(),
                              extension.c_str(), 1);
  // Where the dialog itself does not ask (over the Direct3D display), an existing file is
  // replaced only when the player says so.
  if (chosen && !(SaveFileDialogFlags() & OFN_OVERWRITEPROMPT) &&
      GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
    std::string question = std::string(path) + " は既に存在します。\n上書きしますか？";
    if (MesBox(question.c_str(), caption, MB_YESNO | MB_ICONQUESTION) != IDYES) chosen = 0;
  }
  DDDialogMode(0);
  return chosen;
}

int SaveReplayBuffer(int buffer, const char* path) {
  // Any number other than 0 selects the second buffer.
  cReplayRecord& record = buffer == 0 ? g_ReplayBuffer0 : g_ReplayBuffer1;
  cSaveData& start = buffer == 0 ? g_StartState : g_PrevStartState;
  return record.SaveFile(path, g_Stage, g_StageSettings, start);
}

int LoadReplayFile(const char* path) {
  return g_ReplayBuffer0.LoadFile(path, g_Stage, g_StageSettings, g_PlayState);
}
