/*
 * Turns tone descriptions into samples, and samples into the bytes of a WAV file. AddTone takes
 * the raw wave from WaveAt, shapes it with an envelope and adds it to what the buffer already
 * holds, so overlapping tones sum. Peaks beyond full scale may stand in the buffer until
 * WaveFileBytes clips them.
 */
#include "sample/Synth.h"

#include <cmath>

#include "sample/IndexedBitmap.h"
#include "sample/OutputFiles.h"

namespace sample {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double WaveAt(Wave wave, double phase, size_t i) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case Wave::kSquare: return cycle < 0.5 ? 1.0 : -1.0;
    case Wave::kTriangle: return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
    case Wave::kSine: return std::sin(kTwoPi * cycle);
    case Wave::kNoise: return static_cast<double>(Grain(static_cast<int>(i), static_cast<int>(phase), 7)) / 32768.0 - 1.0;
  }
  return 0.0;
}

}  // namespace

void AddTone(std::vector<double>& mix, size_t start, const Tone& tone) {
  const size_t count = static_cast<size_t>(tone.seconds * kSampleRate);
  if (mix.size() < start + count) mix.resize(start + count, 0.0);
  const size_t attack = kSampleRate / 200;
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count);
    const double hz = tone.from + (tone.to - tone.from) * t;
    // Summing the phase step by step keeps the wave unbroken while the pitch glides.
    phase += hz / kSampleRate;
    // The first factor rises over 110 samples (22050 / 200) while the others fall towards 0;
    // halfway through they give 0.5 x 0.85 = 0.425.
    const double envelope = (i < attack ? static_cast<double>(i) / attack : 1.0) * (1.0 - t) * (1.0 - t * 0.3);
    mix[start + i] += tone.volume * envelope * WaveAt(tone.wave, phase, start + i);
  }
}

double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<uint8_t> WaveFileBytes(const std::vector<double>& mix) {
  std::vector<uint8_t> out;
  const uint32_t data = static_cast<uint32_t>(mix.size() * 2);
  PutText(out, "RIFF");
  // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
  // header, then the samples.
  PutLE32(out, 36 + data);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutLE32(out, 16);
  PutLE16(out, 1);  // PCM
  PutLE16(out, 1);  // mono
  PutLE32(out, kSampleRate);
  PutLE32(out, kSampleRate * 2);
  PutLE16(out, 2);
  PutLE16(out, 16);
  PutText(out, "data");
  PutLE32(out, data);
  for (double v : mix) {
    const double clipped = v > 1.0 ? 1.0 : v < -1.0 ? -1.0 : v;
    // Full scale maps to 32000, inside the 16-bit range, so the narrowing cannot overflow.
    PutLE16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32000.0))));
  }
  return out;
}

}  // namespace sample
