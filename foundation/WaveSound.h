// Wave sounds through DirectSound.
//
// Each sound is a set of identical buffers (the first filled from a PCM wave file, the others
// duplicates sharing its memory), so that a sound can overlap itself: a set plays its buffers in
// turn. The state is a few globals: without DirectSound (before DS_Init, after DS_UnInit, or
// when it failed) every call returns at once with its neutral result and the program is silent.
// Failures go to the error-check log only.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>
#include <string>
#include <vector>

// One sound set. A set whose buffer array is null is not loaded.
struct DSSOUNDDATA {
  char m_szName[260] = {};                     // the wave file's path
  LPDIRECTSOUNDBUFFER* m_ppBuffers = nullptr;  // m_nBuffers buffers; [0] owns the samples
  int32_t m_nBuffers = 0;
  int32_t m_nNext = 0;                         // the buffer to play next
};

// A sound file record: where a set comes from.
struct DSSOUNDDEF {
  std::string m_Path;
  int32_t m_nBuffers = 1;
  int32_t m_nVolume = 0;  // hundredths of a decibel; 0 leaves the buffers at full volume
};

// A PCM wave file as read by LoadWaveFile; the caller frees m_pData with free().
struct WAVEDATA {
  WAVEFORMATEX m_Format = {};
  uint8_t* m_pData = nullptr;
  uint32_t m_nSize = 0;
};

// The DirectSound volume range, in hundredths of a decibel.
constexpr int kMinSoundVolume = -10000;
constexpr int kMaxSoundVolume = 0;

// Reads a PCM RIFF wave file; 1 on success, else 0 with no data to free.
int LoadWaveFile(const char* path, WAVEDATA* wave);

int DS_Init(HWND window, int samplesPerSecond, int bitsPerSample, int channels);
void DS_UnInit();
// 1 while DirectSound is there.
int DS_IsReady();

// Registers both lists (they must outlive the registration) and creates every set that is not
// loaded yet from the record of the same index; a non-zero volume overrides the records' own.
int DS_LoadSoundSets(std::vector<DSSOUNDDATA>* sets, std::vector<DSSOUNDDEF>* defs, int volume);
int DS_CreateSoundSet(DSSOUNDDATA* set, const char* path, int buffers, int volume);
void DS_ReleaseSoundSet(DSSOUNDDATA* set);
int DS_CreateBuffer(LPDIRECTSOUNDBUFFER* buffer, const char* path);
int DS_DuplicateBuffer(LPDIRECTSOUNDBUFFER* buffer, LPDIRECTSOUNDBUFFER source);

// Plays the set's next buffer from the start (flags 0 once, DSBPLAY_LOOPING to loop).
void DS_Play(DSSOUNDDATA* set, DWORD flags);
// Sets one buffer's volume, added to its current volume when relative is 1; clamped to
// -10000..0. Returns the volume set (0 when nothing was set).
int DS_SetVolume(DSSOUNDDATA* set, int buffer, int volume, int relative);
int DS_GetVolume(DSSOUNDDATA* set, int buffer);

// The cursor sound: set `sound` of the registered list plays when the keys moved along the
// axes asked for (axes bit 1: left 1 / right 2; axes bit 2: up 4 / down 8), twice when both.
void PlayCursorSound(int keys, int axes, int sound);

// The volume override of the game's sound-volume option, levels 0 to 10.
int SoundVolumeForLevel(int level);
