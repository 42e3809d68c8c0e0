// wave\: the seventeen system sounds, the database's sounds and free.wav (the editor's sound
// test), synthesised as 16-bit mono PCM.
#include <initializer_list>
#include <string>

#include "sample/OutputFiles.h"
#include "sample/SampleContent.h"
#include "sample/SampleFiles.h"
#include "sample/Synth.h"

namespace sample {

namespace {

// A sound of tones played one after another.
void Sound(const std::string& path, std::initializer_list<Tone> tones) {
  // The tones share one buffer, which AddTone grows as each is added. An empty list would still
  // reach WriteOutputFile, as a WAV header with no samples.
  std::vector<double> mix;
  size_t at = 0;
  for (const Tone& t : tones) {
    AddTone(mix, at, t);
    // Truncates just as AddTone does for its own sample count, so the next tone begins on the
    // sample right after the last one ends: 0.05 s is 1102.5 samples, and both use 1102.
    at += static_cast<size_t>(t.seconds * kSampleRate);
  }
  WriteOutputFile(path, WaveFileBytes(mix));
}

// Equal end pitches make AddTone's glide formula yield a constant pitch.
Tone Beep(double hz, double seconds, Wave wave = Wave::kSquare, double volume = 0.35) {
  return Tone{wave, hz, hz, seconds, volume};
}
Tone Glide(double from, double to, double seconds, Wave wave = Wave::kSquare, double volume = 0.35) {
  return Tone{wave, from, to, seconds, volume};
}

}  // namespace

void WriteSounds() {
  // The index is the slot: FillSystemData copies this same array by the same index into the system
  // data, so a sound moved to another index here is heard for another slot.
  const char* const* s = kSystemSoundFiles;
  Sound(s[0], {Beep(1320, 0.04)});                                         // cursor
  Sound(s[1], {Beep(988, 0.05), Beep(1319, 0.08)});                        // decide
  Sound(s[2], {Beep(660, 0.05), Beep(440, 0.08)});                         // cancel
  Sound(s[3], {Beep(196, 0.15), Beep(165, 0.15)});                         // error
  Sound(s[4], {Beep(784, 0.05), Beep(1047, 0.05), Beep(1568, 0.08)});      // menu
  Sound(s[5], {Beep(523, 0.08, Wave::kTriangle), Beep(659, 0.08, Wave::kTriangle), Beep(784, 0.16, Wave::kTriangle)});
  Sound(s[6], {Glide(600, 1200, 0.08, Wave::kTriangle)});                 // page
  // A tone written out in full takes wave, from, to, seconds and volume, in that order.
  Sound(s[7], {Glide(400, 120, 0.18), Tone{Wave::kNoise, 2000, 2000, 0.05, 0.2}});  // damage
  Sound(s[8], {Glide(880, 110, 0.6, Wave::kTriangle, 0.5)});              // hero death
  Sound(s[9], {Tone{Wave::kNoise, 3000, 500, 0.3, 0.4}});                  // enemy death
  Sound(s[10], {Glide(300, 900, 0.12)});                                   // block jump
  Sound(s[11], {Beep(1568, 0.05, Wave::kSine), Beep(2093, 0.1, Wave::kSine)});  // message notice
  Sound(s[12], {Beep(1175, 0.03)});                                        // message advance
  // The second tone has no volume and acts as a rest: it adds only zeros, yet AddTone still grows
  // the buffer, so the file ends with 882 silent samples.
  Sound(s[13], {Beep(880, 0.06), Beep(0.0, 0.04, Wave::kSine, 0.0)});      // warning count
  Sound(s[14], {Beep(523, 0.1), Beep(659, 0.1), Beep(784, 0.1), Beep(1047, 0.3)});  // stage clear
  Sound(s[15], {Beep(784, 0.08), Beep(988, 0.08), Beep(1175, 0.08), Beep(1568, 0.2)});
  Sound(s[16], {Beep(659, 0.1, Wave::kTriangle), Beep(880, 0.2, Wave::kTriangle)});  // ranking

  // From here a named constant picks the file, so the order of the calls does not matter.
  Sound(kSoundFiles[kSoundJump], {Glide(300, 700, 0.15)});
  Sound(kSoundFiles[kSoundShot], {Glide(1400, 600, 0.08)});
  Sound(kSoundFiles[kSoundSword], {Tone{Wave::kNoise, 4000, 1000, 0.12, 0.35}});
  Sound(kSoundFiles[kSoundCoin], {Beep(988, 0.05), Beep(1319, 0.15)});
  Sound(kSoundFiles[kSoundOneUp], {Beep(659, 0.07), Beep(784, 0.07), Beep(1319, 0.07), Beep(1047, 0.07),
                                   Beep(1175, 0.07), Beep(1568, 0.12)});
  Sound(kSoundFiles[kSoundHeal], {Glide(500, 1500, 0.25, Wave::kSine, 0.5)});
  Sound(kSoundFiles[kSoundExplosion], {Tone{Wave::kNoise, 800, 100, 0.45, 0.6}});
  Sound(kSoundFiles[kSoundSpring], {Glide(200, 1200, 0.2, Wave::kTriangle, 0.5)});
  Sound("wave\\free.wav", {Beep(440, 0.2, Wave::kSine, 0.5)});
}

}  // namespace sample
