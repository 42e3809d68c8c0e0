// Standard MIDI Files read into one merged track.
//
// cMidiData reads a file of format 0 or 1 and merges its tracks by time into one image, itself a
// format-0 file: "MThd", length 6, format 0, one track, the file's division, "MTrk", the
// big-endian track length L, then from byte 22 the events (a delta time and the event with its
// status byte, no running status) up to byte 22 + L. The last event is the end of track, at the
// time the longest track ends. Every read of the file is bounded by the file and by its track
// chunks; a file that breaks its structure is refused like a bad header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where the events of a merged image start.
constexpr size_t kMidiImageEvents = 22;

class cMidiData {
 public:
  // Stores the name and reads the file.
  explicit cMidiData(const char* fileName);
  virtual ~cMidiData() = default;
  cMidiData(const cMidiData&) = delete;
  cMidiData& operator=(const cMidiData&) = delete;

  // Reads the file and keeps its merged image; a file that cannot be read leaves none.
  void Create();
  // The merged image of a file's bytes, or an empty image when the file is refused (logged
  // with the file name).
  std::vector<uint8_t> Init(const uint8_t* bytes, size_t size) const;

  bool HasImage() const { return !m_Image.empty(); }
  const std::vector<uint8_t>& Image() const { return m_Image; }
  const std::string& Name() const { return m_Name; }

 protected:
  std::vector<uint8_t> m_Image;
  std::string m_Name;
};

// Variable-length quantities of MIDI files: 7 bits a byte, high bit = more.
// Reads at most 4 bytes inside [p, end); false when the value runs past either.
bool ReadMidiNumber(const uint8_t*& p, const uint8_t* end, uint32_t& value);
// Appends the value (at most 0x0FFFFFFF) in 1 to 4 bytes.
void WriteMidiNumber(std::vector<uint8_t>& out, uint32_t value);
