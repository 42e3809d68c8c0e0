// Vox.dll: Ogg Vorbis music through DirectSound.
//
// A player decodes its file from memory and streams it into a looping DirectSound buffer of two
// halves: a thread of the player makes each start (the first second decoded) and then watches
// the play cursor and refills the half that has just finished playing, so that a start asked for
// costs its caller next to nothing. The files a player opened lately are kept, each read and set
// up once with its decoder and its buffer (up to kKeptTunes files and kKeptBytes of them, the one
// used longest ago going first), so that music started again, or switched back to, is not read
// and set up again while its file is unchanged. All players share one DirectSound device, made
// when the first one plays.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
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
// The most sample frames decoded at once: a halting caller waits for no more than this piece.
constexpr int kPieceFrames = 1024;
// The files a player keeps read and set up: at most this many, and at most this many bytes of
// them (a file larger than that alone is kept only while it is the open one).
constexpr size_t kKeptTunes = 8;
constexpr size_t kKeptBytes = 64u << 20;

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

// What tells a file apart from the same file changed: its size and its last write.
struct cFileStamp {
  DWORD sizeHigh = 0, sizeLow = 0;
  FILETIME written = {};
  bool operator==(const cFileStamp& o) const {
    return sizeHigh == o.sizeHigh && sizeLow == o.sizeLow && CompareFileTime(&written, &o.written) == 0;
  }
};

bool StampOf(const char* path, cFileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  stamp.sizeHigh = data.nFileSizeHigh;
  stamp.sizeLow = data.nFileSizeLow;
  stamp.written = data.ftLastWriteTime;
  return true;
}

// One file read and set up: its bytes, its decoder and, from its first start, a streaming buffer
// in its format.
struct cTune {
  std::string path;
  cFileStamp stamp;
  std::vector<unsigned char> file;
  stb_vorbis* decoder = nullptr;
  int channels = 0;
  int rate = 0;
  IDirectSoundBuffer* buffer = nullptr;
  DWORD halfBytes = 0;
  uint64_t lastUse = 0;

  cTune() = default;
  cTune(const cTune&) = delete;
  cTune& operator=(const cTune&) = delete;
  ~cTune() {
    if (buffer) buffer->Release();
    if (decoder) stb_vorbis_close(decoder);
  }

  // Reads and sets up the file; null when it is not an Ogg Vorbis file that can be played.
  static std::unique_ptr<cTune> Open(const char* path, const cFileStamp& stamp) {
    std::unique_ptr<cTune> tune(new (std::nothrow) cTune);
    if (!tune || !ReadWholeFile(path, tune->file)) return nullptr;
    int error = 0;
    tune->decoder = stb_vorbis_open_memory(tune->file.data(), static_cast<int>(tune->file.size()), &error, nullptr);
    if (!tune->decoder) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(tune->decoder);
    tune->channels = info.channels >= 2 ? 2 : 1;
    tune->rate = static_cast<int>(info.sample_rate);
    if (info.channels < 1 || tune->rate < 1000 || tune->rate > 200000) return nullptr;
    tune->path = path;
    tune->stamp = stamp;
    return tune;
  }

  // The streaming buffer, made on the first start; false when none can be made.
  bool MakeBuffer(IDirectSound* device, int32_t volume) {
    if (buffer) return true;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    const DWORD half = format.nSamplesPerSec * kHalfMilliseconds / 1000 * format.nBlockAlign;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = half * 2;
    desc.lpwfxFormat = &format;
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer) {
      buffer = nullptr;
      return false;
    }
    halfBytes = half;
    buffer->SetVolume(volume);
    return true;
  }
};

class cVoxPlayer final : public IVox {
 public:
  int32_t Load(const char* path) override {
    Close();
    if (!path || !*path) return 0;
    cFileStamp stamp;
    const bool stamped = StampOf(path, stamp);
    cHaltingLock lock(*this);
    // A kept file, unchanged, opens again without being read and set up again; a changed or
    // missing one is let go.
    cTune* tune = nullptr;
    for (size_t i = 0; i < m_Tunes.size();) {
      cTune& kept = *m_Tunes[i];
      if (kept.path != path) {
        ++i;
      } else if (stamped && kept.stamp == stamp) {
        tune = &kept;
        break;
      } else {
        Forget(i);
      }
    }
    if (!tune) {
      if (!stamped) return 0;
      std::unique_ptr<cTune> opened = cTune::Open(path, stamp);
      if (!opened) return 0;
      tune = opened.get();
      m_Tunes.push_back(std::move(opened));
    }
    tune->lastUse = ++m_nUses;
    stb_vorbis_seek_start(tune->decoder);
    m_pTune = tune;
    m_bOpen = true;
    KeepWithinBounds();
    return 1;
  }

  // The start itself (the first second decoded into the buffer) is the streaming thread's: the
  // caller does not wait for it.
  void Play() override {
    cHaltingLock lock(*this);
    if (!m_bOpen || !m_pTune) return;
    if (!m_pDevice) {
      m_pDevice = AcquireDevice();
      if (!m_pDevice) return;
    }
    if (!m_pTune->MakeBuffer(m_pDevice, m_nVolume)) return;
    m_pTune->buffer->Stop();
    m_pTune->buffer->SetVolume(m_nVolume);
    stb_vorbis_seek_start(m_pTune->decoder);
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
    if (m_bOpen && m_pTune) stb_vorbis_seek_start(m_pTune->decoder);
  }

  // The file is closed; it stays kept for a Load of the same file.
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
    if (m_pTune && m_pTune->buffer) m_pTune->buffer->SetVolume(m_nVolume);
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
      m_bOpen = false;
      m_pTune = nullptr;
      m_Tunes.clear();
    }
    if (m_pDevice) ReleaseDevice();
    delete this;
  }

 private:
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
    if (m_pTune && m_pTune->buffer) m_pTune->buffer->Stop();
    m_bStarting = false;
    m_bStreaming = false;
    m_bPlaying = false;
  }

  // Lets kept file `i` go (the mutex held; the streaming thread idle).
  void Forget(size_t i) {
    if (m_pTune == m_Tunes[i].get()) {
      m_pTune = nullptr;
      m_bOpen = false;
    }
    m_Tunes.erase(m_Tunes.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Lets the files used longest ago go until the kept ones are within the bounds; the open one
  // stays (the mutex held; the streaming thread idle).
  void KeepWithinBounds() {
    for (;;) {
      size_t bytes = 0;
      size_t oldest = m_Tunes.size();
      for (size_t i = 0; i < m_Tunes.size(); ++i) {
        bytes += m_Tunes[i]->file.size();
        if (m_Tunes[i].get() != m_pTune && (oldest == m_Tunes.size() || m_Tunes[i]->lastUse < m_Tunes[oldest]->lastUse))
          oldest = i;
      }
      if ((m_Tunes.size() <= kKeptTunes && bytes <= kKeptBytes) || oldest == m_Tunes.size()) return;
      Forget(oldest);
    }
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

  // Decodes the next part of the music into one half; past the end it repeats the music while
  // repeats are left, then writes silence and remembers the half in which the music ends. False
  // when a halting caller came for the player before it was done.
  bool FillHalf(int half) {
    cTune& tune = *m_pTune;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = tune.buffer->Lock(half * tune.halfBytes, tune.halfBytes, &p1, &n1, &p2, &n2, 0);
    if (hr == DSERR_BUFFERLOST) {
      tune.buffer->Restore();
      hr = tune.buffer->Lock(half * tune.halfBytes, tune.halfBytes, &p1, &n1, &p2, &n2, 0);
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
      const int piece = shortsLeft < kPieceFrames * tune.channels ? shortsLeft : kPieceFrames * tune.channels;
      int frames = stb_vorbis_get_samples_short_interleaved(tune.decoder, tune.channels, out, piece);
      if (frames > 0) {
        m_bDecodedSinceStart = true;
        m_nPosition += frames;
        out += frames * tune.channels;
        shortsLeft -= frames * tune.channels;
        continue;
      }
      // The end of the music: repeat it, unless nothing at all came out since the last start.
      if (m_nLoopsLeft > 0 && m_bDecodedSinceStart) {
        if (m_nLoopsLeft != kVoxEndless) --m_nLoopsLeft;
        m_bDecodedSinceStart = false;
        stb_vorbis_seek_start(tune.decoder);
      } else {
        m_nEndHalf = half;
      }
    }
    if (shortsLeft > 0) memset(out, 0, static_cast<size_t>(shortsLeft) * sizeof(short));
    tune.buffer->Unlock(p1, n1, p2, n2);
    return whole;
  }

  // The start Play asked for: both halves filled, then the buffer plays from its beginning.
  // False when it was cut short or the buffer does not play.
  bool Start() {
    if (!FillHalf(0) || !FillHalf(1)) return false;
    m_pTune->buffer->SetCurrentPosition(0);
    return SUCCEEDED(m_pTune->buffer->Play(0, 0, DSBPLAY_LOOPING));
  }

  // One look at the play cursor: refills the half it has left; false once the music has played
  // out (the cursor has left the half in which it ended).
  bool Pump() {
    DWORD play = 0;
    if (FAILED(m_pTune->buffer->GetCurrentPosition(&play, nullptr))) return true;
    int half = play >= m_pTune->halfBytes ? 1 : 0;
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
          m_pTune->buffer->Stop();
          m_bPlaying = false;
        }
        continue;
      }
      if (m_bStreaming && !Pump()) {
        m_pTune->buffer->Stop();
        m_bStreaming = false;
        m_bPlaying = false;
        stb_vorbis_seek_start(m_pTune->decoder);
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

  std::vector<std::unique_ptr<cTune>> m_Tunes;  // the kept files
  cTune* m_pTune = nullptr;  // the file opened last (one of m_Tunes), null when let go
  bool m_bOpen = false;      // m_pTune is open
  uint64_t m_nUses = 0;      // counts the Loads that opened a file, for the kept files' ages

  IDirectSound* m_pDevice = nullptr;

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
