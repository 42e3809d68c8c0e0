// Stage files: data\stgq\<name>.stgq_677 (the format version in the extension), one stage record
// followed by the end marker. A save keeps a backup copy in data\work\ while it writes; a file
// whose end marker is missing is put back from that copy when it is opened again.
#pragma once

#include <cstdint>
#include <string>

#include "model/Stage.h"

// The last four bytes of every stage file from version 173; checked from 174.
constexpr int32_t kStageEndMarker = 123456789;
constexpr int kStageEndMarkerVersion = 173;
constexpr int kStageEndMarkerCheckVersion = 174;

extern const char* const kStageFolder;      // "data\stgq\"
extern const char* const kStageFileStem;    // "stgq"
extern const char* const kStageWorkFolder;  // "data\work\": the backups of saves in progress

// "stgq_677": the extension of the stage files of the current version.
std::string StageFileExtension();
// data\stgq\<name>.stgq_677
std::string StageFilePath(const std::string& name);
// data\work\ followed by the file name of `path` (empty for a path too long).
std::string StageBackupPath(const char* path);

// What the end of a stage file says.
enum class StageFileState {
  kMissing,   // the file does not open
  kUnmarked,  // a version before the check (174)
  kIntact,    // ends with the marker
  kDamaged,   // no marker at its end (or not even a whole version word)
};
StageFileState CheckStageFileState(const char* path);

// A damaged stage file is replaced by its backup in data\work\: the backup is copied beside it and
// renamed over it, so the damaged file goes only once the whole backup stands in its place; the
// recovery is then announced. Without a sound backup the damaged file is kept as it is and only
// logged. Always 1.
int RecoverStageFile(const char* path);

// The stage editor's save: keeps one player character, backs the existing file up in data\work\,
// writes the stage (the old file stays whole when the write fails) and removes the backup. 1 when
// the stage was written.
int SaveStageFile(cEdStage& stage, const char* path);

// Reads a stage file into `stage` on a worker thread while this thread takes every message off
// its queue without dispatching it. WM_QUIT cancels: the read is let finish (a thread stopped in
// the middle of it could leave the heap locked), the quit is posted again for the caller's loop.
enum class StageLoad { kLoaded, kFailed, kCancelled };
StageLoad ReadStageOnWorker(cEdStage& stage, const std::string& path);
// Whether a ReadStageOnWorker is waiting for its read (messages sent to the program's windows
// meanwhile run inside that wait, while the worker writes the stage).
bool StageLoadRunning();

// Loads a stage file into g_Stage: with `resolve` the newest existing version of the name
// (nothing found: 0, no message), else the path as given; the file is recovered if need be, then
// read on a worker thread; a failed read is reported. With a target, the target takes g_Stage's
// settings and releases its cells and palette. 1 on success.
int LoadStageFile(const char* path, int resolve, cEdStage* target);

// The editor's start: when the remembered stage file exists it is recovered if need be and read
// into g_Stage; a failed read leaves a new 32 x 32 stage and clears the remembered path.
// 1 when the stage was read.
int ReopenStageFile(std::string& path);
