// MIDI music through the Windows MIDI stream interface.
//
// A cMidiPlayer turns its merged image (cMidiData) into stream events a buffer at a time and
// keeps two buffers queued. Its callback thread hears of the last event of every buffer: it
// queues the next buffer, or at the end of the music rewinds and, when looping, starts again.
// The player's state is shared by the caller's thread and the callback thread under one lock.
// Every failing stream call is written to the report log with the file name and the step.
// Without a MIDI device the stream does not open and the player stays silent.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "foundation/MidiData.h"
#include "foundation/Thread.h"

// Stream events as written into a stream buffer.
constexpr uint32_t kMidiEventShort = 0x00000000;   // MEVT_SHORTMSG
constexpr uint32_t kMidiEventTempo = 0x01000000;   // MEVT_TEMPO
constexpr uint32_t kMidiEventLong = 0x80000000;    // MEVT_LONGMSG
constexpr uint32_t kMidiEventCallback = 0x40000000;  // MEVT_F_CALLBACK
// The end of the music: the end-of-track bytes FF 2F 00 as a short message.
constexpr uint32_t kMidiEndEvent = 0x2FFF;

// One fill of a stream buffer from an image.
struct MidiStreamFill {
  size_t position = kMidiImageEvents;  // in/out: the next event of the image
  uint32_t carriedDelta = 0;           // in/out: ticks of events not written, owed to the next
  uint32_t written = 0;                // out: bytes written into the buffer
  int dropped = 0;                     // out: events larger than a whole buffer, passed over
};

// Fills the buffer with the image's events from fill.position until the end of the image or an
// event that does not fit; sets the callback flag on the last event written.
void FillMidiStreamBuffer(const std::vector<uint8_t>& image, uint8_t* buffer, uint32_t capacity, MidiStreamFill& fill);

// The text of a multimedia error code (a static buffer; unchanged for 0).
const char* MidiErrorText(MMRESULT code);

class cMidiPlayer : public cMidiData {
 public:
  enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

  // Reads the file, then opens the stream when the file was accepted and `open` is set.
  explicit cMidiPlayer(const char* fileName, bool open = true);
  ~cMidiPlayer() override;

  void Open();
  void Out();
  void Restart(int loop);
  void Stop(int pause);
  void Close();

  int GetState() const { return m_nState; }
  bool HasStream() const { return m_hStream != nullptr; }
  // The stream was asked for and could not be had (no MIDI output, or the device refused it).
  bool OpenFailed() const { return m_bOpenFailed; }

  const uint32_t m_nBufferSize = 24000;
  static constexpr int kBufferCount = 2;

 private:
  static unsigned __stdcall CallbackThread(void* argument);
  void OnPosition(const MIDIHDR* header);
  void OnDone();
  bool AtEnd() const { return m_Fill.position >= m_Image.size(); }
  void LogError(const char* step, MMRESULT code) const;

  CRITICAL_SECTION m_Lock;
  HMIDISTRM m_hStream = nullptr;
  MIDIHDR m_Headers[kBufferCount] = {};
  std::vector<uint8_t> m_Buffers[kBufferCount];
  int m_nFillIndex = 0;
  MidiStreamFill m_Fill;
  int m_nState = kStopped;
  cThread m_Thread;
  int m_bLoop = 0;
  bool m_bOpened = false;
  bool m_bClosing = false;
  bool m_bOpenFailed = false;
};

// One MIDI player per music channel. Once a stream could not be opened, the set's later
// players stay silent without asking again: the failure is reported once, not at every change
// of music.
class cMidiPlayerSet {
 public:
  cMidiPlayerSet() = default;
  ~cMidiPlayerSet() { Clear(); }
  cMidiPlayerSet(const cMidiPlayerSet&) = delete;
  cMidiPlayerSet& operator=(const cMidiPlayerSet&) = delete;

  // n channels without players (earlier players are deleted).
  void Resize(int channels);
  // Deletes every player and empties the set.
  void Clear();
  // Stops and deletes every player, then plays the file (its extension must be exactly "mid")
  // on the channel. 1 when the file was accepted.
  int Play(int channel, const char* path, int loop);
  void Stop(int pause);

  std::vector<cMidiPlayer*> m_Players;
  bool m_bNoOutput = false;  // a stream failed to open: MIDI stays off for the set's life
};
