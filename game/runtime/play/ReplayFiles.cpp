// Replay files: the input record's own part of the file (seed and the four streams), the whole
// replay (the stage as it was played, the record, the start state) saved through the checked
// data-file write and loaded with every count checked, the name the save dialog proposes, the
// F1 and F2 keys of the play and the title's load request.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/Paths.h"
#include "foundation/Record.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/model/StageChecks.h"
#include "game/runtime/play/KeySource.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/ReplayRecord.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr int kStartStateVersion = 173;  // files from this version on end with the start state
constexpr int kNoticeWait = 60;
constexpr int kNumberedDigits = 9;  // names _00 to _88

int s_nNoticeWait = 0;

template <class T>
void WriteStream(FILE* f, const std::vector<T>& v) {
  WriteU32(f, static_cast<uint32_t>(v.size()));
  if (!v.empty()) WriteRaw(f, v.data(), v.size() * sizeof(T));
}

// A count checked against the bytes left, then the elements; the vector as it was on failure.
template <class T>
bool ReadStream(FILE* f, std::vector<T>& v) {
  uint32_t n = 0;
  if (!ReadCount(f, sizeof(T), n)) return false;
  std::vector<T> read(n);
  if (n && !ReadRaw(f, read.data(), n * sizeof(T))) return false;
  v.swap(read);
  return true;
}

}  // namespace

void cReplayRecord::Write(FILE* f) {
  cRecord::Write(f);
  WriteStream(f, m_vwDirValues);
  WriteStream(f, m_vwButtonValues);
  WriteStream(f, m_vnDirRunLengths);
  WriteStream(f, m_vnButtonRunLengths);
}

void cReplayRecord::Read(FILE* f) {
  cRecord::Read(f);
  if (!ReadStream(f, m_vwDirValues) || !ReadStream(f, m_vwButtonValues) || !ReadStream(f, m_vnDirRunLengths) ||
      !ReadStream(f, m_vnButtonRunLengths))
    return;
  // Each value stands for one run: a stream whose two vectors differ cannot be played.
  if (m_vwDirValues.size() != m_vnDirRunLengths.size() || m_vwButtonValues.size() != m_vnButtonRunLengths.size())
    MarkDataFileDamaged(f, "the replay's streams do not match their run lengths");
}

int cReplayRecord::SaveFile(const char* path, cEdStage& stage, cEdStage& settings, cSaveData& start) {
  FILE* f = OpenDataFileWrite(path);
  if (!f) return 0;
  stage.WriteStageCopy(f, settings);
  Write(f);
  start.Write(f);
  // Any failed write or the close leaves the file that was there (or none) untouched.
  return CloseDataFile(f);
}

int cReplayRecord::LoadFile(const char* path, cEdStage& stage, cEdStage& settings, cSaveData& start) {
  FILE* f = OpenDataFileRead(path);
  if (!f) {
    RefusePlayFile("リプレイファイル %s の読み込みに失敗しました！", path);
    return 0;
  }
  cDataFile file(f);
  const int version = DataFileVersion(f);
  cEdStage readStage;
  readStage.Read(f);
  cReplayRecord record;
  if (!DataFileFailed(f)) record.Read(f);
  cSaveData readStart = start;
  if (!DataFileFailed(f) && version >= kStartStateVersion) readStart.Read(f);
  const bool whole = !DataFileFailed(f) && file.Close() == 1;
  if (!whole) {
    // Refused as a file that cannot be opened is: nothing of it is taken, and nothing is played
    // half-read.
    RefusePlayFile("リプレイファイル %s の読み込みに失敗しました！", path);
    return 0;
  }
  // A stage without a player character is refused as a stage file without one is.
  if (!CheckStageHero(readStage)) return 0;
  stage = readStage;
  settings.CopySettings(stage, 1);
  *this = record;
  Rewind();
  start = readStart;
  return 1;
}

std::string ProposeReplayName(const std::string& stageBase) {
  if (stageBase.empty()) return std::string();
  const std::string extension = std::string("rplq_") + std::to_string(kRecordVersion);
  char replaced[MAX_PATH * 2] = {};
  if (!ReplaceExtension(replaced, stageBase.c_str(), extension.c_str())) return std::string();
  PathToFileName(replaced);
  const std::string inFolder = std::string("user_data\\rplq\\") + replaced;
  char numbered[MAX_PATH * 2] = {};
  bool found = false;
  for (int i = 0; i < kNumberedDigits && !found; ++i) {
    for (int j = 0; j < kNumberedDigits && !found; ++j) {
      MakeNumberedFileName(numbered, inFolder.c_str(), i, j);
      found = GetFileAttributesA(numbered) == INVALID_FILE_ATTRIBUTES;
    }
  }
  PathToFileName(numbered);
  return numbered;
}

bool IsReplayFilePath(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return false;
  return path.compare(dot + 1, 5, "rplq_") == 0;
}

int HandleReplaySaveKeys() {
  if (PlayEnvironment().PlayMode() == kPlayModeReplay || !g_SystemData.m_bReplaySaveKeys) return 0;
  if (s_nNoticeWait > 0) --s_nNoticeWait;
  int buffer;
  if (IsPlayKeyDown(VK_F1))
    buffer = 0;
  else if (IsPlayKeyDown(VK_F2))
    buffer = 1;
  else
    return 0;
  if ((buffer == 0 ? g_ReplayBuffer0 : g_ReplayBuffer1).IsEmpty()) {
    if (s_nNoticeWait <= 0) {
      PlaySystemSound(kSoundError);
      s_nNoticeWait = kNoticeWait;
    }
    return 0;
  }
  PlaySystemSound(kSoundDecide);
  g_bFileRequestDone = 0;
  SendMainRequest(kRequestSaveReplay, static_cast<WPARAM>(buffer), 0);
  while (!g_bFileRequestDone) Sleep(1);
  return 1;
}

void ResetReplayNoticeWait() { s_nNoticeWait = 0; }
