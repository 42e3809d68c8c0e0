/*
 * Plays wave files through DirectSound. DS_Init must come first; DS_LoadSoundSets then turns
 * definitions into sets, each with one buffer filled from its file and duplicates that share the
 * same samples, so that a sound can overlap itself. DS_Play takes the buffers of a set in turn.
 * The device pointer doubles as the sign that sound is available, and DS_UnInit releases the
 * registered sets before the device.
 */
#include "foundation/WaveSound.h"

#include <cstdlib>
#include <cstring>

#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"

namespace {

LPDIRECTSOUND s_pDirectSound = nullptr;
LPDIRECTSOUNDBUFFER s_pPrimary = nullptr;
HWND s_hWindow = nullptr;
// Borrowed from the caller of DS_LoadSoundSets, not copied. DS_UnInit walks the sets through this
// pointer, so the vector must still exist then.
std::vector<DSSOUNDDATA>* s_pSets = nullptr;
std::vector<DSSOUNDDEF>* s_pDefs = nullptr;

// The smallest "fmt " chunk of a PCM file (the format without its extra-size member).
constexpr LONG kMinFormatChunk = 16;

void ErrorLogPath(const char* format, const char* path) {
  char text[kLogTextSize];
  FormatInto(text, sizeof text, format, path);
  ErrorLogMessage(text);
}

// The steps of LoadWaveFile on an open file; the caller closes it.
int ReadWave(HMMIO file, WAVEDATA* wave) {
  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  // Finds the RIFF chunk whose form type is WAVE. The later searches name it as their parent,
  // which keeps them inside it.
  if (mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return 0;
  MMCKINFO chunk = {};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return 0;
  // Only the part of the chunk that the format area holds is read; a chunk too short to hold
  // a PCM format is refused.
  if (chunk.cksize < static_cast<DWORD>(kMinFormatChunk)) return 0;
  // A 16-byte chunk fills only the start of the format, and the remaining member keeps its value
  // from the reset in LoadWaveFile; a 40-byte chunk is cut to the size of the format area.
  LONG formatBytes = chunk.cksize < sizeof wave->m_Format ? static_cast<LONG>(chunk.cksize) : static_cast<LONG>(sizeof wave->m_Format);
  if (mmioRead(file, reinterpret_cast<HPSTR>(&wave->m_Format), formatBytes) != formatBytes) return 0;
  if (wave->m_Format.wFormatTag != WAVE_FORMAT_PCM) return 0;
  // Moves to the end of the format chunk, past any part not read. The search for the samples goes
  // on from there, so they must follow the format.
  if (mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR) return 0;

  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return 0;
  // The samples must lie inside the file: a size past its end is a damaged file.
  LONG here = mmioSeek(file, 0, SEEK_CUR);
  LONG end = mmioSeek(file, 0, SEEK_END);
  if (here < 0 || end < here || chunk.cksize > static_cast<DWORD>(end - here)) return 0;
  // Measuring the file left the position at its end; the samples are read from where their chunk
  // begins.
  if (mmioSeek(file, here, SEEK_SET) != here) return 0;
  if (chunk.cksize == 0) return 0;
  uint8_t* data = static_cast<uint8_t*>(malloc(chunk.cksize));
  if (!data) return 0;
  if (mmioRead(file, reinterpret_cast<HPSTR>(data), static_cast<LONG>(chunk.cksize)) != static_cast<LONG>(chunk.cksize)) {
    free(data);
    return 0;
  }
  wave->m_pData = data;
  wave->m_nSize = chunk.cksize;
  return 1;
}

}  // namespace

// On 1 the caller owns m_pData and must release it with free. On 0 the wave is reset and there is
// nothing to free.
int LoadWaveFile(const char* path, WAVEDATA* wave) {
  *wave = WAVEDATA{};
  if (!path || !*path) return 0;
  char name[kPathSize];
  if (!CopyInto(name, sizeof name, path)) return 0;
  HMMIO file = mmioOpenA(name, nullptr, MMIO_READ | MMIO_ALLOCBUF);
  if (!file) return 0;
  int result = ReadWave(file, wave);
  mmioClose(file, 0);
  // ReadWave may have filled in the format before a later step failed.
  if (!result) *wave = WAVEDATA{};
  return result;
}

int DS_Init(HWND window, int samplesPerSecond, int bitsPerSample, int channels) {
  // A second call starts afresh: the sets registered before lose their buffers and have to be
  // loaded again.
  DS_UnInit();
  if (FAILED(DirectSoundCreate(nullptr, &s_pDirectSound, nullptr)) || !s_pDirectSound) {
    s_pDirectSound = nullptr;
    ErrorLogMessage("DIRECTSOUNDCREATE_ERR!");
    return 0;
  }
  // DirectSound lets a program set the format of the primary buffer only from the priority level
  // upwards.
  if (FAILED(s_pDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
    ErrorLogMessage("SETCOOPERATIVELEVEL_ERR!");
    s_pDirectSound->Release();
    s_pDirectSound = nullptr;
    return 0;
  }
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
  if (FAILED(s_pDirectSound->CreateSoundBuffer(&desc, &s_pPrimary, nullptr)) || !s_pPrimary) {
    ErrorLogMessage("CREATESOUNDBUFFER_ERR!");
    s_pPrimary = nullptr;
    s_pDirectSound->Release();
    s_pDirectSound = nullptr;
    return 0;
  }
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = static_cast<DWORD>(samplesPerSecond);
  // Bytes for one sample on all channels: 16 bits in stereo give 16 / 8 * 2 = 4, and at 44100
  // samples a second that makes 176400 bytes a second.
  format.nBlockAlign = static_cast<WORD>(bitsPerSample / 8 * channels);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  format.wBitsPerSample = static_cast<WORD>(bitsPerSample);
  format.cbSize = 18;
  s_pPrimary->SetFormat(&format);
  s_hWindow = window;
  s_pSets = nullptr;
  s_pDefs = nullptr;
  return 1;
}

int DS_IsReady() { return s_pDirectSound ? 1 : 0; }

void DS_UnInit() {
  if (!s_pDirectSound) return;
  if (s_pSets) {
    for (DSSOUNDDATA& set : *s_pSets) DS_ReleaseSoundSet(&set);
  }
  if (s_pPrimary) {
    s_pPrimary->Release();
    s_pPrimary = nullptr;
  }
  s_pDirectSound->Release();
  s_pDirectSound = nullptr;
  s_pSets = nullptr;
  s_pDefs = nullptr;
  s_hWindow = nullptr;
}

int DS_LoadSoundSets(std::vector<DSSOUNDDATA>* sets, std::vector<DSSOUNDDEF>* defs, int volume) {
  s_pSets = sets;
  s_pDefs = defs;
  if (!sets || !defs) return 1;
  for (int i = 0; i < static_cast<int>(sets->size()); ++i) {
    DSSOUNDDATA& set = (*sets)[static_cast<size_t>(i)];
    // Sets that already have buffers are passed over, so a repeated call loads only those that are
    // new or failed earlier.
    if (set.m_ppBuffers) continue;
    const DSSOUNDDEF& def = CheckedAtPost(*defs, i);
    // A volume other than 0 overrides the one in the definition. A set that fails does not stop
    // the rest, and the function still gives 1.
    DS_CreateSoundSet(&set, def.m_Path.c_str(), def.m_nBuffers, volume != 0 ? volume : def.m_nVolume);
  }
  return 1;
}

int DS_CreateSoundSet(DSSOUNDDATA* set, const char* path, int buffers, int volume) {
  // Without a device this counts as success and leaves the set untouched, so a program can go on
  // without sound.
  if (!s_pDirectSound) return 1;
  DS_ReleaseSoundSet(set);
  *set = DSSOUNDDATA{};
  if (!path) path = "";
  // A set needs a buffer, and its name must hold the whole path: such sets stay unloaded.
  if (buffers < 1) {
    ErrorLogPath("%sのバッファ数が不正です！", path);
    return 0;
  }
  if (strlen(path) >= sizeof set->m_szName) {
    ErrorLogPath("%sのパスが長すぎます！", path);
    return 0;
  }
  // The zeroed slots let DS_ReleaseSoundSet clear a set that was only partly made.
  set->m_ppBuffers = static_cast<LPDIRECTSOUNDBUFFER*>(calloc(static_cast<size_t>(buffers), sizeof(LPDIRECTSOUNDBUFFER)));
  if (!set->m_ppBuffers) {
    ErrorLogPath("%sのメモリ確保失敗！", path);
    return 0;
  }
  // Must be stored before the first buffer is made, because DS_ReleaseSoundSet goes by this count
  // on the failure paths.
  set->m_nBuffers = buffers;
  // Only this first buffer reads the file; the others are duplicates of it and share its sample
  // memory.
  if (!DS_CreateBuffer(&set->m_ppBuffers[0], path)) {
    DS_ReleaseSoundSet(set);
    return 0;
  }
  for (int i = 1; i < buffers; ++i) {
    if (!DS_DuplicateBuffer(&set->m_ppBuffers[i], set->m_ppBuffers[0])) {
      ErrorLogPath("%sのメモリ共用バッファの生成失敗！", path);
      DS_ReleaseSoundSet(set);
      return 0;
    }
  }
  CopyInto(set->m_szName, sizeof set->m_szName, path);
  // Volume 0 means that no volume is set, which leaves the buffers at their initial level.
  if (volume != 0) {
    for (int i = 0; i < buffers; ++i) DS_SetVolume(set, i, volume, 0);
  }
  return 1;
}

// Can be called twice: the first call clears the array pointer, and the second then returns at
// once. Going backwards releases the duplicates before the buffer they were made from.
void DS_ReleaseSoundSet(DSSOUNDDATA* set) {
  if (!set->m_ppBuffers) return;
  for (int i = set->m_nBuffers - 1; i >= 0; --i) {
    if (set->m_ppBuffers[i]) {
      set->m_ppBuffers[i]->Release();
      set->m_ppBuffers[i] = nullptr;
    }
  }
  free(set->m_ppBuffers);
  set->m_ppBuffers = nullptr;
  set->m_nBuffers = 0;
  set->m_nNext = 0;
}

int DS_CreateBuffer(LPDIRECTSOUNDBUFFER* buffer, const char* path) {
  if (!s_pDirectSound) return 1;
  *buffer = nullptr;
  WAVEDATA wave;
  if (!LoadWaveFile(path, &wave)) {
    ErrorLogPath("%s読み込み失敗！", path);
    return 0;
  }
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  // DirectSound allows volume, pan and frequency changes only on buffers created with these flags;
  // DS_SetVolume and DS_GetVolume depend on the volume one.
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = wave.m_nSize;
  desc.lpwfxFormat = &wave.m_Format;
  if (FAILED(s_pDirectSound->CreateSoundBuffer(&desc, buffer, nullptr)) || !*buffer) {
    *buffer = nullptr;
    free(wave.m_pData);
    ErrorLogPath("%s生成失敗！", path);
    return 0;
  }
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // Lock may hand out the area in two pieces, so the second copy goes on in the samples where the
  // first stopped, at n1.
  if (SUCCEEDED((*buffer)->Lock(0, wave.m_nSize, &p1, &n1, &p2, &n2, 0))) {
    memcpy(p1, wave.m_pData, n1);
    if (p2) memcpy(p2, wave.m_pData + n1, n2);
    (*buffer)->Unlock(p1, n1, p2, n2);
  }
  // The sound buffer has memory of its own, so the file's samples are no longer needed.
  free(wave.m_pData);
  return 1;
}

int DS_DuplicateBuffer(LPDIRECTSOUNDBUFFER* buffer, LPDIRECTSOUNDBUFFER source) {
  *buffer = nullptr;
  if (!s_pDirectSound || !source) return 0;
  if (FAILED(s_pDirectSound->DuplicateSoundBuffer(source, buffer)) || !*buffer) {
    *buffer = nullptr;
    return 0;
  }
  return 1;
}

namespace {
// The set's buffer of that index, or null.
LPDIRECTSOUNDBUFFER BufferOf(DSSOUNDDATA* set, int index) {
  // DS_Play, DS_SetVolume and DS_GetVolume leave their checks on device, set and index to this
  // line and test only for null.
  if (!s_pDirectSound || !set || !set->m_ppBuffers || index < 0 || index >= set->m_nBuffers) return nullptr;
  return set->m_ppBuffers[index];
}
}  // namespace

void DS_Play(DSSOUNDDATA* set, DWORD flags) {
  if (!set) return;
  int index = set->m_nNext;
  LPDIRECTSOUNDBUFFER buffer = BufferOf(set, index);
  if (!buffer) return;
  // The buffer whose turn it is may still be playing, so it is stopped and rewound first. With
  // three buffers the order is 0, 1, 2, 0, and a fourth quick call cuts off the first sound.
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, flags);
  set->m_nNext = index + 1 >= set->m_nBuffers ? 0 : index + 1;
}

int DS_SetVolume(DSSOUNDDATA* set, int buffer, int volume, int relative) {
  LPDIRECTSOUNDBUFFER target = BufferOf(set, buffer);
  if (!target) return 0;
  // A relative call adds to the present level: -500 on a buffer at -800 asks for -1300. The limits
  // below apply to the sum.
  if (relative == 1) {
    LONG current = 0;
    if (SUCCEEDED(target->GetVolume(&current))) volume += current;
  }
  if (volume < kMinSoundVolume) volume = kMinSoundVolume;
  if (volume > kMaxSoundVolume) volume = kMaxSoundVolume;
  target->SetVolume(volume);
  return volume;
}

int DS_GetVolume(DSSOUNDDATA* set, int buffer) {
  LPDIRECTSOUNDBUFFER target = BufferOf(set, buffer);
  LONG volume = 0;
  // The 0 given for a missing buffer is also DirectSound's full volume, so a caller cannot tell
  // the two apart.
  if (!target || FAILED(target->GetVolume(&volume))) return 0;
  return static_cast<int>(volume);
}

void PlayCursorSound(int keys, int axes, int sound) {
  if (!s_pDirectSound || !s_pSets) return;
  // Key bits 1 and 2 count only with axis bit 1, key bits 4 and 8 only with axis bit 2. Keys 5
  // with axes 3 meet both tests and play the sound twice, while keys 4 with axes 1 play nothing.
  bool across = (axes & 1) && (keys & (1 | 2));
  bool along = (axes & 2) && (keys & (4 | 8));
  if (!across && !along) return;
  DSSOUNDDATA& set = CheckedAtPost(*s_pSets, sound);
  if (across) DS_Play(&set, 0);
  if (along) DS_Play(&set, 0);
}

int SoundVolumeForLevel(int level) {
  // Hundredths of a decibel, as DirectSound takes them: level 5 gives -500, which is 5 dB below
  // full. Levels outside 0 to 10 are moved to the nearer end, so 12 gives 0.
  static const int kVolumes[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
  if (level < 0) level = 0;
  if (level > 10) level = 10;
  return kVolumes[level];
}
