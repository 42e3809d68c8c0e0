// The music: bgm\Title.mid and Free.mid as format-1 Standard MIDI Files (a tempo track and one
// track per part), and the synthesised sources of bgm\Stage.ogg and Free.ogg, which the build
// encodes with oggenc.
#include <string>
#include <vector>

#include "sample/OutputFiles.h"
#include "sample/SampleFiles.h"
#include "sample/Synth.h"

namespace sample {

namespace {

// A note: MIDI number (0 for a rest) and length in eighth notes.
struct Note {
  // Both the MIDI and the rendered path treat 0 as silence that still takes up time.
  int key;
  int eighths;
};
using Part = std::vector<Note>;

// The stage tune: a bright melody in C over a walking bass, eight bars.
const Part kStageMelody = {{72, 2}, {76, 2}, {79, 3}, {76, 1}, {77, 2}, {74, 2}, {71, 4}, {72, 2}, {76, 2},
                           {79, 2}, {84, 2}, {83, 4}, {79, 4}, {81, 2}, {79, 2}, {77, 2}, {76, 2}, {74, 2},
                           {76, 2}, {77, 2}, {79, 2}, {72, 4}, {71, 2}, {74, 2}, {72, 8}};
// Adds up to 64 eighths like the melody, so both voices end together; the drums take their length
// from the melody alone.
const Part kStageBass = {{48, 2}, {55, 2}, {48, 2}, {55, 2}, {50, 2}, {57, 2}, {55, 2}, {47, 2},
                         {48, 2}, {55, 2}, {52, 2}, {55, 2}, {53, 2}, {57, 2}, {55, 2}, {50, 2},
                         {53, 2}, {57, 2}, {48, 2}, {52, 2}, {50, 2}, {55, 2}, {43, 2}, {47, 2},
                         {48, 2}, {52, 2}, {55, 2}, {48, 2}, {43, 2}, {47, 2}, {48, 4}};
// The title tune: slower, in A minor.
const Part kTitleMelody = {{69, 4}, {72, 2}, {76, 2}, {74, 4}, {72, 2}, {71, 2}, {69, 4}, {64, 4}, {65, 4},
                           {67, 2}, {69, 2}, {71, 4}, {72, 2}, {74, 2}, {76, 8}, {74, 4}, {72, 4}, {69, 8}};
// Also 64 eighths, matching the title melody.
const Part kTitleBass = {{45, 8}, {41, 8}, {43, 8}, {40, 8}, {41, 8}, {43, 8}, {45, 16}};
const Part kFreeMelody = {{60, 2}, {64, 2}, {67, 2}, {72, 6}, {67, 2}, {72, 4}};

// An eighth is half of this, 240 ticks; an even value keeps it whole.
constexpr int kDivision = 480;  // ticks per quarter note

// --- Standard MIDI File ------------------------------------------------------------------------------

std::vector<uint8_t> TrackChunk(const std::vector<uint8_t>& events) {
  std::vector<uint8_t> chunk;
  PutText(chunk, "MTrk");
  // Counts the event bytes without the eight bytes of chunk header, so the events must be
  // complete, end marker included, before they are wrapped.
  PutBE32(chunk, static_cast<uint32_t>(events.size()));
  chunk.insert(chunk.end(), events.begin(), events.end());
  return chunk;
}

// Writes a MIDI variable-length number: seven bits per byte, highest group first, the top bit set
// on all but the last. 480 splits into 3 and 96 and comes out as 0x83 0x60. Four bytes hold 28
// bits; anything above is dropped.
void PutNumber(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value && n < 4);
  while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

// The delta of zero ends the track right at the last note-off, so a rest at the end of a part
// leaves no trace in the file.
void EndOfTrack(std::vector<uint8_t>& e) {
  PutNumber(e, 0);
  e.insert(e.end(), {0xFF, 0x2F, 0x00});
}

std::vector<uint8_t> TempoTrack(int bpm, const char* title) {
  std::vector<uint8_t> e;
  const std::string name(title);
  PutNumber(e, 0);
  e.insert(e.end(), {0xFF, 0x03});
  PutNumber(e, static_cast<uint32_t>(name.size()));
  e.insert(e.end(), name.begin(), name.end());
  // Microseconds per quarter note: 100 bpm gives 600000, or 09 27 C0 in the three bytes. The event
  // has only 24 bits, so bpm must be at least 4, and zero would divide by zero.
  const uint32_t microseconds = 60000000u / static_cast<uint32_t>(bpm);
  PutNumber(e, 0);
  e.insert(e.end(), {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
                     static_cast<uint8_t>(microseconds)});
  PutNumber(e, 0);
  // Time signature 4/4: the denominator is stored as a power of two, so 2 means quarters. Then 24
  // MIDI clocks per metronome click and 8 thirty-second notes per quarter.
  e.insert(e.end(), {0xFF, 0x58, 0x04, 4, 2, 24, 8});
  EndOfTrack(e);
  return TrackChunk(e);
}

// Turns a part into a track of note-on and note-off pairs on one channel, after a program change
// at time zero. `channel` must be 0 to 15, as it shares a byte with the event type.
std::vector<uint8_t> PartTrack(const Part& part, int channel, int program, int velocity) {
  std::vector<uint8_t> e;
  const uint8_t ch = static_cast<uint8_t>(channel);
  PutNumber(e, 0);
  e.insert(e.end(), {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(program)});
  // Silence since the last event. MIDI events carry the time since their predecessor, so rests are
  // saved up here and spent as the next note-on's delta.
  uint32_t rest = 0;
  for (const Note& n : part) {
    const uint32_t ticks = static_cast<uint32_t>(n.eighths * kDivision / 2);
    if (n.key == 0) {
      rest += ticks;
      continue;
    }
    PutNumber(e, rest);
    e.insert(e.end(), {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.key), static_cast<uint8_t>(velocity)});
    // The note sounds for seven eighths of its length and the remainder goes to `rest`: a quarter
    // of 480 ticks sounds for 420 and leaves 60. Repeated keys stay separate and the beat does not
    // drift.
    PutNumber(e, ticks - ticks / 8);
    e.insert(e.end(), {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.key), 0});
    rest = ticks / 8;
  }
  EndOfTrack(e);
  return TrackChunk(e);
}

void MidiFile(const std::string& path, int bpm, const char* title, const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> out;
  PutText(out, "MThd");
  PutBE32(out, 6);
  PutBE16(out, 1);  // format 1
  // The extra one is the tempo track, which is written ahead of the parts.
  PutBE16(out, static_cast<uint32_t>(tracks.size() + 1));
  PutBE16(out, kDivision);
  const std::vector<uint8_t> tempo = TempoTrack(bpm, title);
  out.insert(out.end(), tempo.begin(), tempo.end());
  for (const auto& t : tracks) out.insert(out.end(), t.begin(), t.end());
  WriteOutputFile(path, out);
}

// --- Rendered tunes ------------------------------------------------------------------------------------

void Render(std::vector<double>& mix, const Part& part, int bpm, Wave wave, double volume) {
  // Seconds per eighth note, half of 60 / bpm: 0.2 at 150 bpm.
  const double eighth = 30.0 / bpm;
  // Each call starts again at sample 0, so parts rendered into the same mix play together.
  size_t at = 0;
  for (const Note& n : part) {
    const double seconds = n.eighths * eighth;
    // The tone lasts nine tenths of its slot, but `at` moves on by the whole slot, rests included,
    // which leaves a short gap between notes.
    if (n.key) AddTone(mix, at, Tone{wave, NoteHz(n.key), NoteHz(n.key), seconds * 0.9, volume});
    at += static_cast<size_t>(seconds * kSampleRate);
  }
}

// A drum beat under `eighths` eighth notes: noise on every beat.
void Drums(std::vector<double>& mix, int eighths, int bpm) {
  const double eighth = 30.0 / bpm;
  // Two eighths make a beat. i % 4 is 0 on every other beat, starting with the first, and those
  // get the louder 0.2.
  for (int i = 0; i < eighths; i += 2)
    AddTone(mix, static_cast<size_t>(i * eighth * kSampleRate), Tone{Wave::kNoise, 6000, 3000, 0.06, i % 4 ? 0.12 : 0.2});
}

// Rests count too, so this is the playing time and not the sounding time.
int Length(const Part& part) {
  int eighths = 0;
  for (const Note& n : part) eighths += n.eighths;
  return eighths;
}

}  // namespace

void WriteMusic(const std::string& workFolder) {
  MidiFile("bgm\\Title.mid", 100, "Title",
           {PartTrack(kTitleMelody, 0, 73 /* flute */, 96), PartTrack(kTitleBass, 1, 48 /* strings */, 80)});
  MidiFile("bgm\\Free.mid", 120, "Free", {PartTrack(kFreeMelody, 0, 0 /* piano */, 100)});

  // Shared by melody, bass and drums; a different tempo in one of the calls would pull the layers
  // apart.
  const int bpm = 150;
  std::vector<double> stage;
  Render(stage, kStageMelody, bpm, Wave::kSquare, 0.22);
  Render(stage, kStageBass, bpm, Wave::kTriangle, 0.35);
  Drums(stage, Length(kStageMelody), bpm);
  WriteOutputFile(workFolder + "\\Stage.wav", WaveFileBytes(stage));

  std::vector<double> free;
  Render(free, kFreeMelody, 120, Wave::kTriangle, 0.4);
  WriteOutputFile(workFolder + "\\Free.wav", WaveFileBytes(free));
}

}  // namespace sample
