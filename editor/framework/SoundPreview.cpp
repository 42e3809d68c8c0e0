/*
 * Plays sound files through the Windows MCI commands, with one device per entry of a set. MciInit
 * enables the set and MciOpenAll gives it entries; after that PlaySoundFile picks the device type
 * from the extension, has ChangeSound reopen an entry with the file and starts it through MciPlay.
 * nPlaying is the index of the entry started last, or -1, and tells MciStop which device to act
 * on. While bEnabled is off, ChangeSound and PlaySoundFile report success without touching a
 * device.
 */
#include "editor/framework/SoundPreview.h"

#include <cstring>

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"


namespace {
constexpr const char* kSequencer = "sequencer";
constexpr const char* kWaveAudio = "waveaudio";

bool ValidIndex(const MCISOUNDDATA& set, int index) {
  return index >= 0 && index < set.nCount && static_cast<size_t>(index) < set.entries.size();
}

MCIERROR Open(MciSoundEntry& entry) {
  entry.parms = {};
  // The parameters point into the entry's own strings, so both must be set before this call.
  entry.parms.lpstrDeviceType = entry.deviceType.c_str();
  entry.parms.lpstrElementName = entry.file.c_str();
  const MCIERROR result = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                                          reinterpret_cast<DWORD_PTR>(&entry.parms));
  // Device id 0 marks an entry with nothing open; Close skips it.
  if (result) entry.parms = {};
  return result;
}

void Close(MCIDEVICEID device) {
  if (device) mciSendCommandA(device, MCI_CLOSE, 0, 0);
}
}  // namespace

void MciInit(MCISOUNDDATA& set) {
  set.bEnabled = true;
  set.nPlaying = -1;
}

bool MciOpenAll(MCISOUNDDATA& set, const char* deviceType, const char* const* files, int count) {
  // The device ids live in the entries, so the old devices must be closed before the entries are
  // replaced.
  MciCloseAll(set);
  set.entries.assign(static_cast<size_t>(count < 0 ? 0 : count), MciSoundEntry{});
  for (size_t i = 0; i < set.entries.size(); ++i) {
    set.entries[i].deviceType = deviceType ? deviceType : "";
    set.entries[i].file = files[i] ? files[i] : "";
    // A file that fails to open keeps its entry, so indices still match `files`, and the result
    // stays true.
    Open(set.entries[i]);
  }
  set.nPlaying = -1;
  set.nCount = static_cast<int>(set.entries.size());
  return true;
}

bool ChangeSound(MCISOUNDDATA& set, int index, const char* deviceType, const char* file) {
  if (!set.bEnabled) return true;
  if (!ValidIndex(set, index)) return false;
  // Stops whichever entry is playing, not just the one being changed.
  MciStop(set, 0);
  MciSoundEntry& entry = set.entries[static_cast<size_t>(index)];
  if (strcmp(deviceType, kSequencer) != 0) {
    if (entry.parms.wDeviceID && mciSendCommandA(entry.parms.wDeviceID, MCI_CLOSE, 0, 0))
      ErrorLog("MCI_CLOSE失敗！ %d", index);
    entry.parms = {};
  } else {
    // Only one MIDI sequencer can be open.
    for (MciSoundEntry& other : set.entries) Close(other.parms.wDeviceID);
  }
  entry.deviceType = deviceType;
  entry.file = file;
  // MCI returns 0 for success, so a nonzero result is the failure.
  if (Open(entry)) {
    ErrorLog("ChangeSound失敗！ %s", file);
    return false;
  }
  return true;
}

void MciPlay(HWND notifyWnd, MCISOUNDDATA& set, int index, int notify, int noFrom, DWORD from) {
  if (!set.bEnabled || !ValidIndex(set, index)) return;
  // The same entry played again is not stopped first: MCI_FROM makes it start over at `from`.
  if (set.nPlaying >= 0 && set.nPlaying != index) MciStop(set, 0);
  MCI_PLAY_PARMS play = {};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWnd);
  play.dwFrom = from;
  DWORD flags = 0;
  // Without this flag MCI ignores dwFrom and plays on from the device's current position.
  if (!noFrom) flags |= MCI_FROM;
  if (notify) flags |= MCI_NOTIFY;
  mciSendCommandA(set.entries[static_cast<size_t>(index)].parms.wDeviceID, MCI_PLAY, flags,
                  reinterpret_cast<DWORD_PTR>(&play));
  set.nPlaying = index;
}

void MciStop(MCISOUNDDATA& set, int pause) {
  // With nothing playing, nPlaying is -1 and fails the index check, so a stop is then harmless.
  if (!set.bEnabled || !ValidIndex(set, set.nPlaying)) {
    set.nPlaying = -1;
    return;
  }
  const MCIDEVICEID device = set.entries[static_cast<size_t>(set.nPlaying)].parms.wDeviceID;
  if (pause) {
    mciSendCommandA(device, MCI_PAUSE, 0, 0);
  } else {
    const MCIERROR result = mciSendCommandA(device, MCI_STOP, 0, 0);
    if (result == 0)
      ErrorLog("Stop成功！ mr = %8x stop =%d", static_cast<unsigned>(result), set.nPlaying);
    else
      ErrorLog("Stop失敗！ mr = %8x stop =%d", static_cast<unsigned>(result), set.nPlaying);
    // Rewinds, so that a later play without MCI_FROM begins at the start.
    mciSendCommandA(device, MCI_SEEK, MCI_SEEK_TO_START, 0);
  }
  // A pause forgets the entry as well; to resume it, MciPlay needs its index and noFrom set.
  set.nPlaying = -1;
}

void MciCloseAll(MCISOUNDDATA& set) {
  if (!set.bEnabled) return;
  for (MciSoundEntry& entry : set.entries) Close(entry.parms.wDeviceID);
  set.entries.clear();
  set.nCount = 0;
  set.nPlaying = -1;
}

void MciUnInit(MCISOUNDDATA& set) {
  // Must come before the flag is cleared: MciCloseAll does nothing on a disabled set.
  MciCloseAll(set);
  set.bEnabled = false;
}

int PlaySoundFile(HWND notifyWnd, MCISOUNDDATA& set, int index, std::string& path, DWORD from) {
  if (!set.bEnabled) return 1;
  char extension[kPathSize] = "";
  if (path.size() >= kPathSize || !GetExtension(extension, path.c_str()) || !extension[0]) return 0;
  const char* deviceType = nullptr;
  int notify = 0;
  // Only all-lower or all-upper spellings match; "Mid" is refused with 0.
  if (strcmp(extension, "mid") == 0 || strcmp(extension, "MID") == 0) {
    char renamed[kPathSize] = "";
    // This changes the caller's string, and the renamed path is the one opened below.
    if (ReplaceExtension(renamed, path.c_str(), "mid")) path = renamed;
    deviceType = kSequencer;
    // Only MIDI asks for the message MCI sends to notifyWnd when playing ends; waves finish
    // without one.
    notify = 1;
  } else if (strcmp(extension, "wav") == 0 || strcmp(extension, "WAV") == 0) {
    deviceType = kWaveAudio;
  } else {
    return 0;
  }
  if (!ChangeSound(set, index, deviceType, path.c_str())) return 0;
  MciPlay(notifyWnd, set, index, notify, 0, from);
  return 1;
}
