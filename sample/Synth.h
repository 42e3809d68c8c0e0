// Sound synthesis for the sample's sounds and music: notes as sums of simple waves under an
// envelope, mixed into 16-bit mono samples, and the WAV file that carries them.
#pragma once

#include <cstdint>
#include <vector>

namespace sample {

constexpr int kSampleRate = 22050;

enum class Wave { kSquare, kTriangle, kSine, kNoise };

// One sound: `seconds` long, its pitch gliding from `from` to `to` Hz, with a short attack and a
// decay to silence at the end.
struct Tone {
  Wave wave = Wave::kSquare;
  double from = 440.0;
  double to = 440.0;
  double seconds = 0.1;
  double volume = 0.5;  // 0..1
};

// Adds the tone into `mix` from sample `start` on (the buffer grows as needed).
void AddTone(std::vector<double>& mix, size_t start, const Tone& tone);
// Frequency of MIDI note n.
double NoteHz(int note);
// The 16-bit PCM WAV file of a mix (clipped to -1..1).
std::vector<uint8_t> WaveFileBytes(const std::vector<double>& mix);

}  // namespace sample
