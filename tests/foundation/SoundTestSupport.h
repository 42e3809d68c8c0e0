// Builders of sound and music files and a report-log capture for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace test {

// A RIFF wave file. fmtSize 16 writes the plain PCM format, larger sizes add the extra-size
// member and zero padding, smaller ones cut it. dataSize overrides the data chunk's length.
std::vector<uint8_t> WaveFile(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t fmtSize,
                              const std::vector<uint8_t>& samples, int64_t dataSize = -1);
// 8-bit mono PCM at 22050 Hz of `count` samples.
std::vector<uint8_t> PcmWave8(size_t count);

// A Standard MIDI File: header (format, track count, division) and one MTrk chunk per track.
std::vector<uint8_t> MidiFile(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks);
// The track count of the header may differ from the chunks given.
std::vector<uint8_t> MidiFileCounted(uint16_t format, uint16_t division, uint16_t trackCount,
                                     const std::vector<std::vector<uint8_t>>& tracks);
void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value);

// Points the report log at a fresh file for the test's duration.
class ReportLogCapture {
 public:
  ReportLogCapture();
  std::vector<std::string> Lines() const { return ReadLines(m_Path); }
  std::string Last() const;
  const std::string& Path() const { return m_Path; }

 private:
  TempDir m_Dir;
  std::string m_Path;
};

}  // namespace test
