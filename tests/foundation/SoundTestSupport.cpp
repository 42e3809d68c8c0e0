/*
 * Builds RIFF wave and Standard MIDI files in memory and captures the report log in a temporary
 * directory. Each chunk stores its own length, so the contents are put together before the header
 * that measures them. Sizes and counts can be given apart from the real contents, which lets a
 * test ask for a file that contradicts itself.
 */
#include "SoundTestSupport.h"

#include "foundation/ReportLog.h"

namespace test {

std::vector<uint8_t> WaveFile(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t fmtSize,
                              const std::vector<uint8_t>& samples, int64_t dataSize) {
  uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Bytes fmt;
  fmt.U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
  // The extra size counts the bytes after itself: a fmtSize of 40 writes 22. At 14 the resize
  // below cuts off the bits per sample, the last two bytes.
  if (fmtSize >= 18) fmt.U16(static_cast<uint16_t>(fmtSize - 18));
  std::vector<uint8_t> format = fmt.Data();
  format.resize(fmtSize, 0);
  Bytes body;
  body.Raw("WAVE", 4).Raw("fmt ", 4).U32(fmtSize).Raw(format.data(), format.size());
  body.Raw("data", 4).U32(dataSize >= 0 ? static_cast<uint32_t>(dataSize) : static_cast<uint32_t>(samples.size()));
  body.Raw(samples.data(), samples.size());
  // RIFF chunks start at even offsets; the pad byte counts in the RIFF size but not in the data
  // length.
  if (samples.size() % 2) body.U8(0);
  Bytes file;
  file.Raw("RIFF", 4).U32(static_cast<uint32_t>(body.Size())).Append(body);
  return file.Data();
}

std::vector<uint8_t> PcmWave8(size_t count) {
  std::vector<uint8_t> samples(count);
  // A square wave around 128, the silence of unsigned 8-bit samples: 25 samples of 88, then 25 of
  // 168.
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(128 + ((i / 25) % 2 ? 40 : -40));
  return WaveFile(1, 1, 22050, 8, 16, samples);
}

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> MidiFileCounted(uint16_t format, uint16_t division, uint16_t trackCount,
                                     const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  for (uint16_t v : {format, trackCount, division}) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }
  for (const auto& track : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian32(out, static_cast<uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
  }
  return out;
}

std::vector<uint8_t> MidiFile(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks) {
  return MidiFileCounted(format, division, static_cast<uint16_t>(tracks.size()), tracks);
}

ReportLogCapture::ReportLogCapture() : m_Path(m_Dir.File("Report.txt")) { InitReportLog(m_Path.c_str()); }

std::string ReportLogCapture::Last() const {
  std::vector<std::string> lines = Lines();
  return lines.empty() ? std::string() : lines.back();
}

}  // namespace test
