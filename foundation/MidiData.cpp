#include "foundation/MidiData.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/ReportLog.h"
#include "foundation/WholeFile.h"

namespace {

// Larger files are not music: they are refused as unreadable.
constexpr DWORD kMaxMidiFileSize = 64u << 20;

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t BigEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// One event of a track: its absolute time and where its bytes are in the file. With running
// status the status byte is not in the file and is written from `status`.
struct TrackEvent {
  uint64_t tick;
  uint32_t track;
  uint32_t offset;  // first data byte after the status byte
  uint32_t length;  // data bytes
  uint8_t status;
};

// Reads the events of one track chunk up to its end-of-track event. False when the chunk
// ends first or an event is malformed.
bool ReadTrack(const uint8_t* file, const uint8_t* begin, const uint8_t* end, uint32_t track,
               std::vector<TrackEvent>& events, uint64_t& endTick) {
  const uint8_t* p = begin;
  uint64_t tick = 0;
  uint8_t previous = 0;
  for (;;) {
    uint32_t delta = 0;
    if (!ReadMidiNumber(p, end, delta)) return false;
    tick += delta;
    if (p >= end) return false;
    uint8_t status = *p;
    if (status < 0x80) {
      if (previous == 0) return false;  // data without any status before it
      status = previous;
    } else {
      ++p;
      previous = status;
    }
    const uint8_t* data = p;
    if (status >= 0xC0 && status <= 0xDF) {
      if (end - p < 1) return false;
      p += 1;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t count = 0;
      if (!ReadMidiNumber(p, end, count) || count > static_cast<uint32_t>(end - p)) return false;
      p += count;
    } else if (status == 0xFF) {
      if (p >= end) return false;
      uint8_t type = *p++;
      uint32_t count = 0;
      if (!ReadMidiNumber(p, end, count) || count > static_cast<uint32_t>(end - p)) return false;
      p += count;
      if (type == 0x2F) {
        endTick = tick;
        return true;
      }
    } else {
      if (end - p < 2) return false;
      p += 2;
    }
    events.push_back({tick, track, static_cast<uint32_t>(data - file), static_cast<uint32_t>(p - data), status});
  }
}

}  // namespace

bool ReadMidiNumber(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    uint8_t byte = *p++;
    value = value << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

void WriteMidiNumber(std::vector<uint8_t>& out, uint32_t value) {
  if (value > 0x0FFFFFFF) value = 0x0FFFFFFF;
  uint8_t bytes[4];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

cMidiData::cMidiData(const char* fileName) : m_Name(fileName ? fileName : "") { Create(); }

void cMidiData::Create() {
  m_Image.clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(m_Name.c_str(), bytes, kMaxMidiFileSize)) {
    ReportLogEC("Midi %s Create ファイルが開けません", m_Name.c_str());
    return;
  }
  m_Image = Init(bytes.data(), bytes.size());
}

std::vector<uint8_t> cMidiData::Init(const uint8_t* bytes, size_t size) const {
  const char* name = m_Name.c_str();
  auto badFile = [name]() {
    ReportLogEC("Midi %s Init 標準MIDIでない(4)", name);
    return std::vector<uint8_t>();
  };
  if (!bytes || size < 18 || memcmp(bytes, "MThd", 4) != 0) return badFile();
  if (BigEndian32(bytes + 4) != 6) {
    ReportLogEC("Midi %s Init 標準MIDIでない(6)", name);
    return {};
  }
  uint32_t format = BigEndian16(bytes + 8);
  if (format == 2) {
    ReportLogEC("Midi %s Init 対応フォーマットが2でない", name);
    return {};
  }
  if (format > 2) {
    ReportLogEC("Midi %s Init 対応フォーマットが0または1でない", name);
    return {};
  }
  if (memcmp(bytes + 14, "MTrk", 4) != 0) return badFile();
  uint32_t tracks = BigEndian16(bytes + 10);
  if (tracks == 0) return badFile();

  // Every track chunk in turn, each read within its own length; chunks of other kinds between
  // them are passed over.
  std::vector<TrackEvent> events;
  uint64_t endTick = 0;
  size_t position = 14;
  for (uint32_t track = 0; track < tracks;) {
    if (size - position < 8) return badFile();
    const uint8_t* header = bytes + position;
    uint32_t length = BigEndian32(header + 4);
    if (length > size - position - 8) return badFile();
    const uint8_t* begin = header + 8;
    position += 8 + static_cast<size_t>(length);
    if (memcmp(header, "MTrk", 4) != 0) continue;
    uint64_t trackEnd = 0;
    if (!ReadTrack(bytes, begin, begin + length, track, events, trackEnd)) return badFile();
    endTick = std::max(endTick, trackEnd);
    ++track;
  }

  // Merged by time; at equal times the lower track first, each track in its own order.
  std::stable_sort(events.begin(), events.end(), [](const TrackEvent& a, const TrackEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
  });

  std::vector<uint8_t> image(bytes, bytes + 14);
  image[8] = 0;
  image[9] = 0;   // format 0
  image[10] = 0;
  image[11] = 1;  // one track
  image.insert(image.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
  uint64_t tick = 0;
  for (const TrackEvent& e : events) {
    WriteMidiNumber(image, static_cast<uint32_t>(std::min<uint64_t>(e.tick - tick, 0x0FFFFFFF)));
    tick = e.tick;
    image.push_back(e.status);
    image.insert(image.end(), bytes + e.offset, bytes + e.offset + e.length);
  }
  // The end of the music: where the longest track ends.
  WriteMidiNumber(image, static_cast<uint32_t>(std::min<uint64_t>(endTick - tick, 0x0FFFFFFF)));
  image.insert(image.end(), {0xFF, 0x2F, 0x00});
  uint32_t length = static_cast<uint32_t>(image.size() - kMidiImageEvents);
  image[18] = static_cast<uint8_t>(length >> 24);
  image[19] = static_cast<uint8_t>(length >> 16);
  image[20] = static_cast<uint8_t>(length >> 8);
  image[21] = static_cast<uint8_t>(length);
  return image;
}
