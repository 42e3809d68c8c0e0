/*
 * Plays a merged MIDI image through a Windows MIDI stream, using a ring of buffers. Open and
 * Restart queue the first parts; the system then posts position and done messages to the callback
 * thread, which calls Out to refill the next buffer. At the end-of-music event the player rewinds
 * and, when looping, starts again. The stream, fill position and state are shared under m_Lock,
 * which one thread may enter repeatedly, so locked methods can call each other. cMidiPlayerSet
 * owns its players and replaces them on each Play.
 */
#include "foundation/MidiPlayer.h"

#include <cstring>

#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"

namespace {

// The stream event header: delta time, stream id, event word.
constexpr uint32_t kEventHeader = 12;

void Put32(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }
uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

// A small lock holder over the player's critical section.
class cLockHolder {
 public:
  explicit cLockHolder(CRITICAL_SECTION& lock) : m_Lock(lock) { EnterCriticalSection(&m_Lock); }
  ~cLockHolder() { LeaveCriticalSection(&m_Lock); }
  cLockHolder(const cLockHolder&) = delete;
  cLockHolder& operator=(const cLockHolder&) = delete;

 private:
  CRITICAL_SECTION& m_Lock;
};

// Sends the thread a message until its queue exists; false when it never does.
bool PostUntilReceived(DWORD threadId) {
  // A new thread has no message queue until it first uses a message function, and posts fail until
  // then. The 5000 tries, each followed by a sleep, bound the wait to some seconds; the callback
  // loop ignores WM_APP.
  for (int i = 0; i < 5000; ++i) {
    if (PostThreadMessageA(threadId, WM_APP, 0, 0)) return true;
    Sleep(1);
  }
  return false;
}

}  // namespace

// Converts events from fill.position until the next one does not fit, and leaves the position
// there for the following call. A malformed event moves the position to the end of the image,
// which ends the music data.
void FillMidiStreamBuffer(const std::vector<uint8_t>& image, uint8_t* buffer, uint32_t capacity, MidiStreamFill& fill) {
  memset(buffer, 0, capacity);
  fill.written = 0;
  fill.dropped = 0;
  // UINT32_MAX stands for no event, because 0 is the offset of the first one.
  uint32_t lastEvent = UINT32_MAX;
  const uint8_t* end = image.data() + image.size();
  while (fill.position < image.size()) {
    const uint8_t* p = image.data() + fill.position;
    uint32_t delta = 0;
    if (!ReadMidiNumber(p, end, delta) || p >= end) {
      fill.position = image.size();
      break;
    }
    uint8_t status = *p++;
    uint32_t event = 0;           // the event word
    const uint8_t* longData = nullptr;
    uint32_t longCount = 0;       // bytes of a long message, status included
    bool write = true;
    if (status == 0xFF) {
      uint8_t type = p < end ? *p++ : 0;
      uint32_t count = 0;
      if (!ReadMidiNumber(p, end, count) || count > static_cast<uint32_t>(end - p)) {
        fill.position = image.size();
        break;
      }
      if (type == 0x2F) {
        event = kMidiEventShort | kMidiEndEvent | kMidiEventCallback;
      } else if (type == 0x51 && count >= 3) {
        // The three bytes are microseconds per quarter note, high byte first: 07 A1 20 gives
        // 0x07A120, or 500000.
        event = kMidiEventTempo | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
      } else {
        write = false;  // other meta events do not reach the device; their time does
      }
      p += count;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t count = 0;
      if (!ReadMidiNumber(p, end, count) || count > static_cast<uint32_t>(end - p)) {
        fill.position = image.size();
        break;
      }
      longData = p;
      // One more than the data, because the status byte was read separately and is put back in
      // front below.
      longCount = count + 1;
      event = kMidiEventLong | longCount;
      p += count;
    } else {
      int dataBytes = status >= 0xC0 && status <= 0xDF ? 1 : 2;
      if (end - p < dataBytes) {
        fill.position = image.size();
        break;
      }
      // The status is the low byte, followed by the data: 90 3C 64 gives 0x643C90 below the flag
      // bits.
      event = kMidiEventShort | status | static_cast<uint32_t>(p[0]) << 8;
      if (dataBytes == 2) event |= static_cast<uint32_t>(p[1]) << 16;
      p += dataBytes;
    }
    // Long data is padded to a multiple of 4: 5 bytes plus the status make 6, padded to 8, so the
    // record takes 20 bytes.
    uint32_t size = kEventHeader + ((longCount + 3) & ~3u);
    if (write && size > capacity) {
      write = false;  // could never be sent: passed over so that the music goes on
      ++fill.dropped;
    }
    if (!write) {
      // The skipped event's time goes to the next written one, or the rest would play early: a
      // skipped delta of 10 before a delta of 5 is sent as 15.
      fill.carriedDelta += delta;
      fill.position = static_cast<size_t>(p - image.data());
      continue;
    }
    // Leaves before the position and carriedDelta change, so the next call reads this event again
    // with its full waiting time.
    if (size > capacity - fill.written) break;  // the next buffer takes it
    uint8_t* out = buffer + fill.written;
    Put32(out, fill.carriedDelta + delta);
    Put32(out + 4, 0);
    Put32(out + 8, event);
    if (longData) {
      out[kEventHeader] = status;
      memcpy(out + kEventHeader + 1, longData, longCount - 1);
    }
    fill.carriedDelta = 0;
    lastEvent = fill.written;
    fill.written += size;
    fill.position = static_cast<size_t>(p - image.data());
  }
  // Playing the buffer's last event must raise a position message, since that message makes the
  // callback thread ask for more.
  if (lastEvent != UINT32_MAX) {
    uint8_t* word = buffer + lastEvent + 8;
    Put32(word, Get32(word) | kMidiEventCallback);
  }
}

// The text lives in a buffer of the calling thread and lasts until that thread's next call.
const char* MidiErrorText(MMRESULT code) {
  static thread_local char text[512] = "";
  if (code == 0 || mciGetErrorStringA(code, text, sizeof text)) return text;
  // The multimedia error texts cover the MIDI codes; others get their number.
  if (midiOutGetErrorTextA(code, text, sizeof text) != MMSYSERR_NOERROR) FormatInto(text, sizeof text, "error %u", code);
  return text;
}

cMidiPlayer::cMidiPlayer(const char* fileName, bool open) : cMidiData(fileName) {
  // The base constructor has already read the file; the lock must exist before Open enters it.
  InitializeCriticalSection(&m_Lock);
  if (HasImage() && open) Open();
}

cMidiPlayer::~cMidiPlayer() {
  // Close uses the lock and ends the callback thread, so it comes before the lock is deleted.
  Close();
  DeleteCriticalSection(&m_Lock);
}

void cMidiPlayer::LogError(const char* step, MMRESULT code) const {
  if (code != MMSYSERR_NOERROR) ReportLogEC("Midi %s %s %s", m_Name.c_str(), step, MidiErrorText(code));
}

void cMidiPlayer::Open() {
  cLockHolder lock(m_Lock);
  m_nFillIndex = 0;
  for (int i = 0; i < kBufferCount; ++i) {
    m_Buffers[i].assign(m_nBufferSize, 0);
    m_Headers[i] = MIDIHDR{};
    m_Headers[i].lpData = reinterpret_cast<LPSTR>(m_Buffers[i].data());
    m_Headers[i].dwBufferLength = m_nBufferSize;
    m_Headers[i].dwUser = static_cast<DWORD_PTR>(i);
  }
  // Set before anything can fail, so that Close also releases the buffers after an unsuccessful
  // open.
  m_bOpened = true;
  // Without any MIDI output the stream cannot open; it is not asked to (asking again after
  // such a failure is not safe on every system).
  if (midiOutGetNumDevs() == 0) {
    LogError("Open", MIDIERR_NODEVICE);
    m_bOpenFailed = true;
    return;
  }
  // The thread's queue must exist before the stream opens, because the stream reports to it by
  // thread messages.
  if (!m_Thread.Start(&cMidiPlayer::CallbackThread, this) || !PostUntilReceived(m_Thread.m_dwThreadId)) {
    m_Thread.Exit();
    return;
  }
  UINT device = MIDI_MAPPER;
  MMRESULT result = midiStreamOpen(&m_hStream, &device, 1, m_Thread.m_dwThreadId, 0, CALLBACK_THREAD);
  if (result != MMSYSERR_NOERROR || !m_hStream) {
    LogError("Open", result != MMSYSERR_NOERROR ? result : MMSYSERR_ERROR);
    m_bOpenFailed = true;
    m_hStream = nullptr;
    // Without a stream nothing is ever queued: the callback thread has nothing to wait for.
    m_Thread.Exit();
    return;
  }
  MIDIPROPTIMEDIV division = {};
  division.cbStruct = sizeof division;
  // The file's division, high byte first: 01 E0 means 480 ticks per quarter note. It has to be set
  // while the stream is not running.
  division.dwTimeDiv = static_cast<DWORD>(m_Image[12]) << 8 | m_Image[13];
  LogError("Property", midiStreamProperty(m_hStream, reinterpret_cast<LPBYTE>(&division), MIDIPROP_SET | MIDIPROP_TIMEDIV));
  m_Fill = MidiStreamFill{};
  m_nState = kStopped;
  // The stream opens paused, so this buffer waits silently until Restart.
  Out();
}

void cMidiPlayer::Out() {
  cLockHolder lock(m_Lock);
  if (!m_hStream || m_bClosing || AtEnd()) return;
  MIDIHDR& header = m_Headers[m_nFillIndex];
  // A queued buffer still belongs to the driver and must not be rewritten; OnDone tries again when
  // one comes back.
  if (header.dwFlags & MHDR_INQUEUE) return;
  if (header.dwFlags & MHDR_PREPARED)
    LogError("Unprepare", midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &header, sizeof header));
  FillMidiStreamBuffer(m_Image, m_Buffers[m_nFillIndex].data(), m_nBufferSize, m_Fill);
  if (m_Fill.dropped > 0)
    ReportLogEC("Midi %s Out 大きすぎるイベントを%d個飛ばしました", m_Name.c_str(), m_Fill.dropped);
  // Nothing was left to send, and the ring index stays on this unused buffer.
  if (m_Fill.written == 0) return;
  header.dwBytesRecorded = m_Fill.written;
  header.dwFlags = 0;
  header.dwOffset = 0;
  header.lpNext = nullptr;
  header.reserved = 0;
  LogError("Prepare", midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &header, sizeof header));
  LogError("Out", midiStreamOut(m_hStream, &header, sizeof header));
  m_nFillIndex = (m_nFillIndex + 1) % kBufferCount;
}

void cMidiPlayer::Restart(int loop) {
  if (!HasImage()) return;
  cLockHolder lock(m_Lock);
  // Stored before the early return, so a call during playback still changes whether the music
  // loops.
  m_bLoop = loop;
  if (!m_hStream || m_bClosing || m_nState == kPlaying) return;
  LogError("Restart", midiStreamRestart(m_hStream));
  int previous = m_nState;
  m_nState = kPlaying;
  // A pause keeps the queued buffers, so resuming needs no new one.
  if (previous == kPaused) return;
  // Open or Stop has already queued the opening part; this adds the following one, so playback
  // need not wait for the first callback.
  if (!AtEnd()) Out();
}

void cMidiPlayer::Stop(int pause) {
  if (!HasImage()) return;
  cLockHolder lock(m_Lock);
  if (!m_hStream || m_bClosing) return;
  // Zero rewinds: the fill starts over and the opening part is queued for the next Restart. Other
  // values only pause, and only while playing.
  if (pause == 0) {
    LogError("Stop", midiStreamStop(m_hStream));
    m_nState = kStopped;
    m_Fill = MidiStreamFill{};
    Out();
  } else if (m_nState == kPlaying) {
    LogError("Pause", midiStreamPause(m_hStream));
    m_nState = kPaused;
  }
}

void cMidiPlayer::OnPosition(const MIDIHDR* header) {
  cLockHolder lock(m_Lock);
  if (!m_hStream || m_bClosing || !header) return;
  // The event just played: the end of the music, or the last event of a buffer.
  bool end = false;
  // The system sets dwOffset to the event that caused the callback; its whole header must lie
  // within the recorded bytes before it is read.
  if (header->lpData && header->dwOffset + kEventHeader <= header->dwBytesRecorded) {
    uint32_t event = Get32(reinterpret_cast<const uint8_t*>(header->lpData) + header->dwOffset + 8);
    // The callback flag is masked out first, since the end event carries it and would otherwise
    // not compare equal to a plain short event.
    end = (event & 0xFF000000u & ~kMidiEventCallback) == kMidiEventShort && (event & 0x00FFFFFF) == kMidiEndEvent;
  }
  if (end) {
    // Stop also sets kStopped; without that, Restart would take the music as still playing and
    // return.
    Stop(0);
    if (m_bLoop) Restart(1);
  } else if (!AtEnd()) {
    Out();
  }
}

void cMidiPlayer::OnDone() {
  // A buffer came back: while playing, it can take the next part at once (the position
  // message of its last event may have come while it was still queued).
  cLockHolder lock(m_Lock);
  if (m_nState == kPlaying && !AtEnd()) Out();
}

unsigned __stdcall cMidiPlayer::CallbackThread(void* argument) {
  cMidiPlayer* player = static_cast<cMidiPlayer*>(argument);
  MSG msg;
  for (;;) {
    // GetMessage returns 0 for WM_QUIT and -1 on failure; both end the thread.
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (msg.message == MM_MOM_POSITIONCB)
      player->OnPosition(reinterpret_cast<const MIDIHDR*>(msg.lParam));
    else if (msg.message == MM_MOM_DONE)
      player->OnDone();
  }
  return 0;
}

void cMidiPlayer::Close() {
  if (!HasImage() || !m_bOpened) return;
  {
    // The lock covers only this block: a callback waiting for it must be able to get it, see
    // m_bClosing and finish before the thread can end.
    cLockHolder lock(m_Lock);
    if (m_bClosing) return;
    m_bClosing = true;
    // The reset makes the driver give back its queued buffers, which cannot be unprepared while
    // they are queued.
    if (m_hStream) LogError("Reset", midiOutReset(reinterpret_cast<HMIDIOUT>(m_hStream)));
  }
  // The callback thread ends before the buffers it reads go away.
  m_Thread.Exit();
  if (m_hStream) {
    for (MIDIHDR& header : m_Headers) {
      if (header.dwFlags & MHDR_PREPARED)
        LogError("Unprepare", midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &header, sizeof header));
    }
    // The stream closes after its headers are unprepared, as that needs its handle.
    LogError("Close", midiStreamClose(m_hStream));
    m_hStream = nullptr;
  }
  for (int i = 0; i < kBufferCount; ++i) {
    m_Headers[i] = MIDIHDR{};
    m_Buffers[i].clear();
    m_Buffers[i].shrink_to_fit();
  }
  m_nState = kStopped;
  m_bOpened = false;
}

void cMidiPlayerSet::Resize(int channels) {
  Clear();
  // Zero or a negative count leaves no channels, and Play then refuses every channel number.
  m_Players.assign(channels > 0 ? static_cast<size_t>(channels) : 0, nullptr);
}

void cMidiPlayerSet::Clear() {
  for (cMidiPlayer*& player : m_Players) {
    delete player;
    player = nullptr;
  }
  m_Players.clear();
}

// Players on all channels are stopped and deleted first, so a null path simply silences the music.
// The result 1 means that the file gave an image, not that an output opened.
int cMidiPlayerSet::Play(int channel, const char* path, int loop) {
  for (cMidiPlayer*& player : m_Players) {
    if (!player) continue;
    player->Stop(1);
    delete player;
    player = nullptr;
  }
  if (!path) return 0;
  const char* dot = strrchr(path, '.');
  // The text after the last dot must be exactly mid in lower case.
  if (!dot || strcmp(dot + 1, "mid") != 0) return 0;
  if (channel < 0 || channel >= static_cast<int>(m_Players.size())) {
    CheckedAtPost(m_Players, channel);  // reports the bad channel
    return 0;
  }
  cMidiPlayer* player = new cMidiPlayer(path, !m_bNoOutput);
  m_Players[static_cast<size_t>(channel)] = player;
  // After one failed open, later players are made without opening a stream; they still read their
  // file.
  if (player->OpenFailed()) m_bNoOutput = true;
  if (!player->HasImage()) return 0;
  player->Restart(loop);
  return 1;
}

void cMidiPlayerSet::Stop(int pause) {
  for (cMidiPlayer* player : m_Players) {
    if (player) player->Stop(pause);
  }
}
