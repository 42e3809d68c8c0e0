// Vox.dll: Ogg Vorbis music through DirectSound.
//
// A player decodes its file from memory and streams it into a looping DirectSound buffer of two
// halves: a thread of the player watches the play cursor and refills the half that has just
// finished playing. All players share one DirectSound device, made when the first one plays.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "vox/IVox.h"

namespace {

// Each half of the streaming buffer holds this much of the music.
constexpr DWORD kHalfMilliseconds = 500;
// How often the streaming thread looks at the play cursor.
constexpr auto kPollInterval = std::chrono::milliseconds(15);

// The shared device: made on first use, released with its last user.
std::mutex s_DeviceMutex;
IDirectSound* s_pDevice = nullptr;
int s_nDeviceUsers = 0;

IDirectSound* AcquireDevice() {
  std::lock_guard<std::mutex> lock(s_DeviceMutex);
  if (!s_pDevice) {
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &device, nullptr)) || !device) return nullptr;
    // The library has no window of its own: its buffers sound whichever window has the focus.
    if (FAILED(device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL))) {
      device->Release();
      return nullptr;
    }
    s_pDevice = device;
  }
  ++s_nDeviceUsers;
  return s_pDevice;
}

void ReleaseDevice() {
  std::lock_guard<std::mutex> lock(s_DeviceMutex);
  if (s_nDeviceUsers > 0 && --s_nDeviceUsers == 0 && s_pDevice) {
    s_pDevice->Release();
    s_pDevice = nullptr;
  }
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>& data) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    data.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) && read == data.size();
  }
  CloseHandle(file);
  if (!ok) data.clear();
  return ok;
}

class cVoxPlayer final : public IVox {
 public:
  int32_t Load(const char* path) override {
    Close();
    if (!path || !*path) return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!ReadWholeFile(path, m_File)) return 0;
    int error = 0;
    m_pDecoder = stb_vorbis_open_memory(m_File.data(), static_cast<int>(m_File.size()), &error, nullptr);
    if (m_pDecoder) {
      stb_vorbis_info info = stb_vorbis_get_info(m_pDecoder);
      m_nChannels = info.channels >= 2 ? 2 : 1;
      m_nRate = static_cast<int>(info.sample_rate);
      if (info.channels >= 1 && m_nRate >= 1000 && m_nRate <= 200000) return 1;
      stb_vorbis_close(m_pDecoder);
      m_pDecoder = nullptr;
    }
    m_File.clear();
    return 0;
  }

  void Play() override {
    EndThread();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_pDecoder || !MakeBuffer()) return;
    m_pBuffer->Stop();
    stb_vorbis_seek_start(m_pDecoder);
    m_nLoopsLeft = m_nLoop;
    m_nPosition = 0;
    m_bDecodedSinceStart = false;
    m_nEndHalf = -1;
    m_nPlayingHalf = 0;
    FillHalf(0);
    FillHalf(1);
    m_pBuffer->SetCurrentPosition(0);
    if (FAILED(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING))) return;
    m_bPlaying = true;
    m_bQuit = false;
    m_Thread = std::thread([this] { Stream(); });
  }

  void Stop() override {
    EndThread();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pBuffer) m_pBuffer->Stop();
    m_bPlaying = false;
    if (m_pDecoder) stb_vorbis_seek_start(m_pDecoder);
  }

  void Close() override {
    EndThread();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pBuffer) {
      m_pBuffer->Stop();
      m_pBuffer->Release();
      m_pBuffer = nullptr;
    }
    m_bPlaying = false;
    if (m_pDecoder) {
      stb_vorbis_close(m_pDecoder);
      m_pDecoder = nullptr;
    }
    m_File.clear();
    m_File.shrink_to_fit();
  }

  void SetLoop(int32_t count) override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nLoop = count < 0 ? 0 : count;
    m_nLoopsLeft = m_nLoop;
  }

  int32_t IsPlaying() override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bPlaying ? 1 : 0;
  }

  void SetVolume(int32_t volume) override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nVolume = volume < DSBVOLUME_MIN ? DSBVOLUME_MIN : volume > DSBVOLUME_MAX ? DSBVOLUME_MAX : volume;
    if (m_pBuffer) m_pBuffer->SetVolume(m_nVolume);
  }

  int32_t GetVolume() override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nVolume;
  }

  int64_t GetPosition() override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nPosition;
  }

  void Delete() override {
    Close();
    if (m_pDevice) ReleaseDevice();
    delete this;
  }

 private:
  // Ends the streaming thread (it may already have ended by itself at the end of the music).
  void EndThread() {
    if (!m_Thread.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_bQuit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
  }

  // A buffer in the open file's format; an earlier one of another format is replaced.
  bool MakeBuffer() {
    if (!m_pDevice) {
      m_pDevice = AcquireDevice();
      if (!m_pDevice) return false;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(m_nChannels);
    format.nSamplesPerSec = static_cast<DWORD>(m_nRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * m_nChannels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    DWORD half = format.nSamplesPerSec * kHalfMilliseconds / 1000 * format.nBlockAlign;
    if (m_pBuffer && half == m_dwHalfBytes && memcmp(&format, &m_Format, sizeof format) == 0) return true;
    if (m_pBuffer) {
      m_pBuffer->Release();
      m_pBuffer = nullptr;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = half * 2;
    desc.lpwfxFormat = &format;
    if (FAILED(m_pDevice->CreateSoundBuffer(&desc, &m_pBuffer, nullptr)) || !m_pBuffer) {
      m_pBuffer = nullptr;
      return false;
    }
    m_Format = format;
    m_dwHalfBytes = half;
    m_pBuffer->SetVolume(m_nVolume);
    return true;
  }

  // Decodes the next part of the music into one half; past the end it repeats the music while
  // repeats are left, then writes silence and remembers the half in which the music ends.
  void FillHalf(int half) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = m_pBuffer->Lock(half * m_dwHalfBytes, m_dwHalfBytes, &p1, &n1, &p2, &n2, 0);
    if (hr == DSERR_BUFFERLOST) {
      m_pBuffer->Restore();
      hr = m_pBuffer->Lock(half * m_dwHalfBytes, m_dwHalfBytes, &p1, &n1, &p2, &n2, 0);
    }
    if (FAILED(hr)) return;
    short* out = static_cast<short*>(p1);
    int shortsLeft = static_cast<int>(n1 / sizeof(short));
    while (shortsLeft > 0 && m_nEndHalf < 0) {
      int frames = stb_vorbis_get_samples_short_interleaved(m_pDecoder, m_nChannels, out, shortsLeft);
      if (frames > 0) {
        m_bDecodedSinceStart = true;
        m_nPosition += frames;
        out += frames * m_nChannels;
        shortsLeft -= frames * m_nChannels;
        continue;
      }
      // The end of the music: repeat it, unless nothing at all came out since the last start.
      if (m_nLoopsLeft > 0 && m_bDecodedSinceStart) {
        if (m_nLoopsLeft != kVoxEndless) --m_nLoopsLeft;
        m_bDecodedSinceStart = false;
        stb_vorbis_seek_start(m_pDecoder);
      } else {
        m_nEndHalf = half;
      }
    }
    if (shortsLeft > 0) memset(out, 0, static_cast<size_t>(shortsLeft) * sizeof(short));
    m_pBuffer->Unlock(p1, n1, p2, n2);
  }

  // One look at the play cursor: refills the half it has left; false once the music has played
  // out (the cursor has left the half in which it ended).
  bool Pump() {
    DWORD play = 0;
    if (FAILED(m_pBuffer->GetCurrentPosition(&play, nullptr))) return true;
    int half = play >= m_dwHalfBytes ? 1 : 0;
    if (half == m_nPlayingHalf) return true;
    m_nPlayingHalf = half;
    if (m_nEndHalf >= 0 && half != m_nEndHalf) return false;
    FillHalf(1 - half);
    return true;
  }

  void Stream() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
      if (m_Wake.wait_for(lock, kPollInterval, [this] { return m_bQuit; })) return;
      if (!Pump()) {
        m_pBuffer->Stop();
        m_bPlaying = false;
        stb_vorbis_seek_start(m_pDecoder);
        return;
      }
    }
  }

  std::mutex m_Mutex;  // guards everything below between the caller and the streaming thread
  std::condition_variable m_Wake;
  std::thread m_Thread;
  bool m_bQuit = false;

  std::vector<unsigned char> m_File;
  stb_vorbis* m_pDecoder = nullptr;
  int m_nChannels = 0;
  int m_nRate = 0;

  IDirectSound* m_pDevice = nullptr;
  IDirectSoundBuffer* m_pBuffer = nullptr;
  WAVEFORMATEX m_Format = {};
  DWORD m_dwHalfBytes = 0;

  int32_t m_nLoop = 0;
  int32_t m_nLoopsLeft = 0;
  int32_t m_nVolume = DSBVOLUME_MAX;
  int64_t m_nPosition = 0;
  bool m_bPlaying = false;
  bool m_bDecodedSinceStart = false;
  int m_nPlayingHalf = 0;
  int m_nEndHalf = -1;
};

}  // namespace

extern "C" __declspec(dllexport) IVox* CreateVox() { return new (std::nothrow) cVoxPlayer(); }
