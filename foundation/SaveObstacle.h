// What kept a data file from being saved, or a file of a set from being replaced: told to the user
// by the boxes of a failed save and of a start that could not settle a set's save.
#pragma once

#include <cstdint>
#include <string>

enum class SaveObstacle {
  Unknown,     // nothing that can be told apart: the system's error is named
  Held,        // another program holds it open (with any sharing: no file open elsewhere is replaced)
  ReadOnly,    // it is read-only
  Folder,      // a folder of its name stands in its place
  NoRoom,      // the disk has no room left
  Unreadable,  // it cannot be read now (a start that must compare its content)
  Denied       // the system refused access while no program held it: its permissions (or its folder's)
};

// A file not saved, and why.
struct cSaveFailure {
  std::string path;
  SaveObstacle obstacle = SaveObstacle::Unknown;
  uint32_t error = 0;  // the system's error of the step that failed (0: none known)
};

// Whether another program holds the file at `path` open, whatever sharing it allows: a handle that
// shares nothing cannot be had. False when nothing is there.
bool HeldOpenElsewhere(const std::string& path);

// What keeps `path` from being saved: what stands there now (a folder, a read-only file, a file
// another program holds open), else what the system's `error` of the failed step tells (no room
// on the disk; a sharing violation: a program held it at that moment; access denied on a file
// that no program holds now: its permissions), else Unknown.
SaveObstacle FindSaveObstacle(const std::string& path, uint32_t error);

// The system's error of a failed write or flush through the C library: no room when the library
// says so, else the system's last error.
uint32_t WriteError();
