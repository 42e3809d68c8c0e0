// Vox.dll: Ogg Vorbis music through DirectSound.
//
// A player decodes its file from memory and streams it into a looping DirectSound buffer of two
// halves: a thread of the player makes each start (the first second decoded) and then watches
// the play cursor and refills the half that has just finished playing, so that a start asked for
// costs its caller next to nothing; the file closed last and the buffer are kept, so the same
// music started again is not read and set up again. All players share one DirectSound device,
// made when the first one plays.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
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
    cFileStamp stamp;
    const bool stamped = StampOf(path, stamp);
    cHaltingLock lock(*this);
    // The file closed last, unchanged, opens again without being read and set up again.
    if (m_pDecoder && stamped && stamp == m_Stamp && m_strPath == path) {
      stb_vorbis_seek_start(m_pDecoder);
      m_bOpen = true;
      return 1;
    }
    ReleaseDecoder();
    if (!stamped || !ReadWholeFile(path, m_File)) return 0;
    int error = 0;
    m_pDecoder = stb_vorbis_open_memory(m_File.data(), static_cast<int>(m_File.size()), &error, nullptr);
    if (m_pDecoder) {
      stb_vorbis_info info = stb_vorbis_get_info(m_pDecoder);
      m_nChannels = info.channels >= 2 ? 2 : 1;
      m_nRate = static_cast<int>(info.sample_rate);
      if (info.channels >= 1 && m_nRate >= 1000 && m_nRate <= 200000) {
        m_strPath = path;
        m_Stamp = stamp;
        m_bOpen = true;
        return 1;
      }
    }
    ReleaseDecoder();
    return 0;
  }

  // The start itself (the first second decoded into the buffer) is the streaming thread's: the
  // caller does not wait for it.
  void Play() override {
    cHaltingLock lock(*this);
    if (!m_bOpen || !MakeBuffer()) return;
    m_pBuffer->Stop();
    stb_vorbis_seek_start(m_pDecoder);
    m_nLoopsLeft = m_nLoop;
    m_nPosition = 0;
    m_bDecodedSinceStart = false;
    m_nEndHalf = -1;
    m_nPlayingHalf = 0;
    m_bStreaming = false;
    if (!m_Thread.joinable()) {
      m_bQuit = false;
      m_Thread = std::thread([this] { Stream(); });
    }
    m_bStarting = true;
    m_bPlaying = true;
    m_Wake.notify_all();
  }

  void Stop() override {
    cHaltingLock lock(*this);
    Halt();
    if (m_pDecoder) stb_vorbis_seek_start(m_pDecoder);
  }

  // The file is closed; its decoder and the buffer are kept for a Load of the same file.
  void Close() override {
    cHaltingLock lock(*this);
    Halt();
    m_bOpen = false;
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
    EndThread();
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      Halt();
      if (m_pBuffer) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
      }
      ReleaseDecoder();
    }
    if (m_pDevice) ReleaseDevice();
    delete this;
  }

 private:
  // What tells a file apart from the same file changed: its size and its last write.
  struct cFileStamp {
    DWORD sizeHigh = 0, sizeLow = 0;
    FILETIME written = {};
    bool operator==(const cFileStamp& o) const {
      return sizeHigh == o.sizeHigh && sizeLow == o.sizeLow && CompareFileTime(&written, &o.written) == 0;
    }
  };
  static bool StampOf(const char* path, cFileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    stamp.sizeHigh = data.nFileSizeHigh;
    stamp.sizeLow = data.nFileSizeLow;
    stamp.written = data.ftLastWriteTime;
    return true;
  }

  // The hold on the player of a caller that halts what plays (Load, Play, Stop, Close, Delete):
  // a start or refill the streaming thread is decoding is cut short (at its next piece of the
  // music) instead of being waited for.
  class cHaltingLock {
   public:
    explicit cHaltingLock(cVoxPlayer& player) : m_Player(player) {
      ++m_Player.m_nHaltsWaiting;
      m_Lock = std::unique_lock<std::mutex>(m_Player.m_Mutex);
      --m_Player.m_nHaltsWaiting;
    }
    cHaltingLock(const cHaltingLock&) = delete;
    cHaltingLock& operator=(const cHaltingLock&) = delete;

   private:
    cVoxPlayer& m_Player;
    std::unique_lock<std::mutex> m_Lock;
  };

  // Silence, the streaming thread idle (the mutex held).
  void Halt() {
    if (m_pBuffer) m_pBuffer->Stop();
    m_bStarting = false;
    m_bStreaming = false;
    m_bPlaying = false;
  }

  void ReleaseDecoder() {
    m_bOpen = false;
    if (m_pDecoder) {
      stb_vorbis_close(m_pDecoder);
      m_pDecoder = nullptr;
    }
    m_File.clear();
    m_File.shrink_to_fit();
    m_strPath.clear();
  }

  void EndThread() {
    if (!m_Thread.joinable()) return;
    {
      cHaltingLock lock(*this);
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
  // repeats are left, then writes silence and remembers the half in which the music ends. False
  // when a halting caller came for the player before it was done.
  bool FillHalf(int half) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = m_pBuffer->Lock(half * m_dwHalfBytes, m_dwHalfBytes, &p1, &n1, &p2, &n2, 0);
    if (hr == DSERR_BUFFERLOST) {
      m_pBuffer->Restore();
      hr = m_pBuffer->Lock(half * m_dwHalfBytes, m_dwHalfBytes, &p1, &n1, &p2, &n2, 0);
    }
    if (FAILED(hr)) return true;
    short* out = static_cast<short*>(p1);
    int shortsLeft = static_cast<int>(n1 / sizeof(short));
    bool whole = true;
    while (shortsLeft > 0 && m_nEndHalf < 0) {
      if (m_nHaltsWaiting > 0) {
        whole = false;
        break;
      }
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
    return whole;
  }

  // The start Play asked for: both halves filled, then the buffer plays from its beginning.
  // False when it was cut short or the buffer does not play.
  bool Start() {
    if (!FillHalf(0) || !FillHalf(1)) return false;
    m_pBuffer->SetCurrentPosition(0);
    return SUCCEEDED(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING));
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

  // The player's streaming thread, from its first Play to its Delete: it starts what Play asks
  // for, then keeps the buffer filled until the music has played out or a caller halts it.
  void Stream() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
      const auto asked = [this] { return m_bQuit || m_bStarting; };
      if (m_bStreaming)
        m_Wake.wait_for(lock, kPollInterval, asked);
      else
        m_Wake.wait(lock, asked);
      if (m_bQuit) return;
      if (m_bStarting) {
        m_bStarting = false;
        if (Start()) {
          m_bStreaming = true;
        } else if (m_nHaltsWaiting == 0) {
          m_pBuffer->Stop();
          m_bPlaying = false;
        }
        continue;
      }
      if (m_bStreaming && !Pump()) {
        m_pBuffer->Stop();
        m_bStreaming = false;
        m_bPlaying = false;
        stb_vorbis_seek_start(m_pDecoder);
      }
    }
  }

  std::mutex m_Mutex;  // guards everything below between the callers and the streaming thread
  std::condition_variable m_Wake;
  std::thread m_Thread;
  std::atomic<int> m_nHaltsWaiting{0};  // halting callers waiting for the mutex
  bool m_bQuit = false;
  bool m_bStarting = false;   // Play asked for a start the thread has not made
  bool m_bStreaming = false;  // the buffer plays and the thread refills it

  std::vector<unsigned char> m_File;
  stb_vorbis* m_pDecoder = nullptr;
  bool m_bOpen = false;  // a file is open (the decoder may outlive its Close)
  std::string m_strPath;
  cFileStamp m_Stamp;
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
