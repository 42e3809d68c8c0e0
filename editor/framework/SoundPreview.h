// Sound previews: the editor plays wave and MIDI files through a small set of MCI devices while
// the author edits (sound tests of the pages and dialogs). Every preview reuses entry 0: the
// entry is stopped, closed and reopened on the new file with the device its extension selects.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

// One MCI device of the set with the texts it was opened with.
struct MciSoundEntry {
  MCI_OPEN_PARMSA parms = {};  // device id 0: not open
  std::string deviceType;
  std::string file;
};

struct MCISOUNDDATA {
  bool bEnabled = false;  // every operation does nothing (and succeeds) while false
  std::vector<MciSoundEntry> entries;
  int nPlaying = -1;  // the entry playing or paused, -1 for none
  int nCount = 0;
};

// The editor's one set (wave\free.wav on "waveaudio" after start-up), one of its program-wide
// objects (EditorObjects.cpp).
extern MCISOUNDDATA& g_SoundPreview;

void MciInit(MCISOUNDDATA& set);
// Closes what the set holds and opens one entry per name; an entry that cannot be opened stays
// closed. False only when the entries cannot be made.
bool MciOpenAll(MCISOUNDDATA& set, const char* deviceType, const char* const* files, int count);
// Stops the preview and reopens entry `index` on the file; false when it cannot be opened.
bool ChangeSound(MCISOUNDDATA& set, int index, const char* deviceType, const char* file);
void MciPlay(HWND notifyWnd, MCISOUNDDATA& set, int index, int notify, int noFrom, DWORD from);
void MciStop(MCISOUNDDATA& set, int pause);
void MciCloseAll(MCISOUNDDATA& set);
void MciUnInit(MCISOUNDDATA& set);
// Plays a ".wav"/".WAV" (waveaudio) or ".mid"/".MID" (sequencer, completion notice to the
// window; the path's extension becomes "mid") file from the position. 1 when it plays, or at
// once while the set is disabled; 0 for another extension, no extension or a file MCI cannot
// open.
int PlaySoundFile(HWND notifyWnd, MCISOUNDDATA& set, int index, std::string& path, DWORD from);
