// MIDI files: the merged image of format 0 and 1 files, refusal of damaged files without
// reading past their end, stream buffers made from an image, and the players without a device.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "SoundTestSupport.h"
#include "WindowFixture.h"
#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/MidiData.h"
#include "foundation/MidiPlayer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The image a reader makes of these bytes, under a name that never opens.
Bytes ImageOf(const Bytes& file) {
  cMidiData reader("");
  // Init works on bytes in memory and hands back the finished image; an empty result means the
  // file was refused.
  return reader.Init(file.data(), file.size());
}

// Builds the start of an expected image: whatever the input's format, the result is a format 0
// file with a single track. The division is stored high byte first, so 480 becomes 01 E0, and
// length counts the event bytes that follow.
Bytes ImageHeader(uint16_t division, uint32_t length) {
  Bytes image = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division), 'M', 'T', 'r', 'k'};
  test::AppendBigEndian32(image, length);
  return image;
}

// The first argument is taken by value, so the caller's bytes stay unchanged and calls can be
// nested.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The file's bytes at the very end of a readable page, the next page unreadable: a read past
// the end of the file faults.
class GuardedBytes {
 public:
  explicit GuardedBytes(const Bytes& bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    size_t page = info.dwPageSize;
    // The size is rounded up to whole pages, plus one for the guard. With 4096-byte pages, 30
    // bytes give 1 + 1 = 2 pages.
    size_t pages = (bytes.size() + page - 1) / page + 1;
    m_pBase = static_cast<uint8_t*>(VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(m_pBase + (pages - 1) * page, page, PAGE_NOACCESS, &old);
    // The data is pushed against the guard page, so its start is usually not page-aligned. For
    // those 30 bytes it begins at offset 4066, and the byte after the last one is already
    // unreadable.
    m_pData = m_pBase + (pages - 1) * page - bytes.size();
    memcpy(m_pData, bytes.data(), bytes.size());
  }
  // MEM_RELEASE needs the base address of the reservation and a size of 0, which is why the base
  // is kept apart from the data pointer.
  ~GuardedBytes() { VirtualFree(m_pBase, 0, MEM_RELEASE); }
  const uint8_t* Data() const { return m_pData; }

 private:
  uint8_t* m_pBase = nullptr;
  uint8_t* m_pData = nullptr;
};

// A delta of 0 and the end-of-track meta event, which a track must have to be accepted.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

TEST(MidiData, FormatZeroIsWrittenWithExplicitStatus) {
  Bytes track = {0x00, 0x90, 0x3C, 0x64,                    // note on at 0
                 0x60, 0x3C, 0x00,                          // running status at 96
                 0x00, 0xFF, 0x01, 0x03, 'a', 'b', 'c',     // a text at 96
                 0x81, 0x00, 0xC0, 0x05,                    // program change at 224
                 0x00, 0xFF, 0x2F, 0x00};
  // The second note had no status byte in the track; here the 0x90 is written out, so the image
  // has 23 event bytes where the track had 22. The length in the header must be that of the
  // rewritten events.
  Bytes events = {0x00, 0x90, 0x3C, 0x64, 0x60, 0x90, 0x3C, 0x00, 0x00, 0xFF, 0x01, 0x03, 'a', 'b', 'c',
                  0x81, 0x00, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(Concat(ImageHeader(480, static_cast<uint32_t>(events.size())), events), ImageOf(test::MidiFile(0, 480, {track})));
}

TEST(MidiData, FormatOneTracksAreMergedByTime) {
  // Delta 83 60 is a variable-length number: 3 * 128 + 96 = 480.
  Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x2F, 0x00};  // ends at 480
  Bytes melody = {0x00, 0x90, 0x40, 0x50, 0x64, 0x80, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00};  // 0, 100; ends at 100
  // The deltas add up to the times on the right: 81 16 is 128 + 22 = 150, taking 100 to 250, and
  // 81 70 is 128 + 112 = 240, taking 250 to 490.
  Bytes bass = {0x32, 0x91, 0x43, 0x50,        // 50
                0x32, 0xB1, 0x07, 0x64,        // 100, after the melody's event of the same time
                0x81, 0x16, 0x81, 0x43, 0x00,  // 250
                0x81, 0x70, 0xFF, 0x2F, 0x00};  // ends at 490, the latest
  // Deltas are recomputed between neighbours in the merged order: 0, 0, 50, 50, 0, 150, 240.
  // Events at the same time keep the order of their tracks, and the three end marks become one at
  // the latest end, 490.
  Bytes events = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                  0x00, 0x90, 0x40, 0x50,
                  0x32, 0x91, 0x43, 0x50,
                  0x32, 0x80, 0x40, 0x00,
                  0x00, 0xB1, 0x07, 0x64,
                  0x81, 0x16, 0x81, 0x43, 0x00,
                  0x81, 0x70, 0xFF, 0x2F, 0x00};
  Bytes expected = Concat(ImageHeader(96, static_cast<uint32_t>(events.size())), events);
  Bytes file = test::MidiFile(1, 96, {tempo, melody, bass});
  EXPECT_EQ(expected, ImageOf(file));

  // A chunk of another kind between two tracks is passed over.
  Bytes withOther = test::MidiFile(1, 96, {tempo, melody});
  withOther.insert(withOther.end(), {'X', 'F', 'I', 'H', 0, 0, 0, 2, 0x12, 0x34});
  // Only the lowest length byte is filled in, which is enough because the bass track is 18 bytes
  // long.
  withOther = Concat(withOther, Bytes{'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(bass.size())});
  withOther = Concat(withOther, bass);
  // Byte 11 is the low byte of the header's track count. It counts the three MTrk chunks but not
  // the XFIH chunk between them.
  withOther[11] = 3;
  EXPECT_EQ(expected, ImageOf(withOther));
}

TEST(MidiData, DamagedFilesAreRefusedWithoutReadingPastTheEnd) {
  const Bytes note = {0x00, 0x90, 0x3C, 0x64};
  // The damaged copies rely on this layout: the header length ends at byte 7, the track tag fills
  // bytes 14 to 17, its length 18 to 21, and 8 event bytes follow.
  Bytes good = test::MidiFile(0, 96, {Concat(note, kEnd)});
  Bytes longerChunk = good;
  // The chunk now claims 9 bytes where 8 are left, so trusting the length would read into the
  // guard page.
  longerChunk[21] += 1;
  Bytes badHeaderLength = good;
  badHeaderLength[7] = 7;
  Bytes notTrack = good;
  notTrack[17] = 'x';
  const std::string bad4 = "Init 標準MIDIでない(4)";
  struct Case {
    const char* what;
    Bytes file;
    std::string message;
  } cases[] = {
      {"not a MIDI file", Concat({'R', 'I', 'F', 'F'}, Bytes(20, 0)), bad4},
      {"shorter than a header", Bytes(good.begin(), good.begin() + 16), bad4},
      {"header length 7", badHeaderLength, "Init 標準MIDIでない(6)"},
      {"format 2", test::MidiFile(2, 96, {Concat(note, kEnd)}), "Init 対応フォーマットが2でない"},
      {"format 3", test::MidiFile(3, 96, {Concat(note, kEnd)}), "Init 対応フォーマットが0または1でない"},
      {"no track chunk", notTrack, bad4},
      {"no tracks", test::MidiFileCounted(0, 96, 0, {Concat(note, kEnd)}), bad4},
      {"no end of track", test::MidiFile(0, 96, {note}), bad4},
      {"more tracks than chunks", test::MidiFileCounted(1, 96, 3, {Concat(note, kEnd)}), bad4},
      {"delta of five bytes", test::MidiFile(0, 96, {Concat({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64}, kEnd)}), bad4},
      {"meta text past the end", test::MidiFile(0, 96, {{0x00, 0xFF, 0x01, 0x7F, 'a'}}), bad4},
      {"meta length cut", test::MidiFile(0, 96, {{0x00, 0xFF, 0x01, 0x81}}), bad4},
      {"system exclusive past the end", test::MidiFile(0, 96, {{0x00, 0xF0, 0x20, 0x01, 0x02}}), bad4},
      {"note cut", test::MidiFile(0, 96, {{0x00, 0x90, 0x3C}}), bad4},
      {"program change cut", test::MidiFile(0, 96, {{0x00, 0xC0}}), bad4},
      {"chunk longer than the file", longerChunk, bad4},
      {"data without a status", test::MidiFile(0, 96, {Concat({0x00, 0x3C, 0x64}, kEnd)}), bad4},
  };
  test::ReportLogCapture log;
  for (const Case& c : cases) {
    // Each case gets its own guarded copy, so an overrun of even one byte faults in the case that
    // caused it.
    GuardedBytes guarded(c.file);
    cMidiData reader("damaged.mid");
    EXPECT_TRUE(reader.Init(guarded.Data(), c.file.size()).empty()) << c.what;
    // Only the last line is compared, because constructing a reader for a file that cannot be
    // opened logs a line of its own before Init runs.
    EXPECT_EQ("Midi damaged.mid " + c.message, log.Last()) << c.what;
  }
  // The undamaged file passes under the same guard, which shows that the refusals come from the
  // damage and that a valid file can be read up to its last byte.
  GuardedBytes guarded(good);
  cMidiData reader("good.mid");
  EXPECT_FALSE(reader.Init(guarded.Data(), good.size()).empty());
}

TEST(MidiData, CreateReadsTheFileOrLogsThatItCannot) {
  test::TempDir dir;
  test::ReportLogCapture log;
  std::string missing = dir.File("missing.mid");
  cMidiData none(missing.c_str());
  EXPECT_FALSE(none.HasImage());
  EXPECT_EQ("Midi " + missing + " Create ファイルが開けません", log.Last());
  std::string path = dir.File("song.mid");
  Bytes file = test::MidiFile(0, 96, {Concat({0x00, 0x90, 0x3C, 0x64}, kEnd)});
  ASSERT_TRUE(test::WriteFileBytes(path, file));
  cMidiData song(path.c_str());
  // Loading through the constructor must give the same image as passing the same bytes to Init.
  EXPECT_EQ(ImageOf(file), song.Image());
}

// The stream events of a buffer: {delta, event word} in order.
std::vector<std::pair<uint32_t, uint32_t>> ShortEvents(const uint8_t* buffer, uint32_t written) {
  std::vector<std::pair<uint32_t, uint32_t>> events;
  // A record is three 32-bit words, delta, stream id and event, so reading stops when fewer than
  // 12 bytes remain.
  for (uint32_t at = 0; at + 12 <= written;) {
    uint32_t delta, id, event;
    memcpy(&delta, buffer + at, 4);
    memcpy(&id, buffer + at + 4, 4);
    memcpy(&event, buffer + at + 8, 4);
    EXPECT_EQ(0u, id);
    events.push_back({delta, event});
    at += 12;
    // A long event keeps its data length in the low 24 bits and is followed by that data padded to
    // 4 bytes: length 6 skips 8. Without the skip, the data would be read as the next record.
    if (event & kMidiEventLong) at += ((event & 0xFFFFFF) + 3) & ~3u;
  }
  return events;
}

TEST(MidiStream, EventsBecomeStreamEvents) {
  Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,              // tempo
                 0x00, 0x90, 0x3C, 0x64,                                 // note on
                 0x0A, 0xFF, 0x05, 0x02, 'l', 'a',                       // a lyric at 10
                 0x14, 0x80, 0x3C, 0x00,                                 // note off at 30
                 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,         // system exclusive
                 0x05, 0xC1, 0x07,                                       // program change at 35
                 0x00, 0xFF, 0x2F, 0x00};
  Bytes image = ImageOf(test::MidiFile(0, 96, {track}));
  // The filler is not zero, so the zero padding checked at the end must have been written by the
  // fill itself.
  std::vector<uint8_t> buffer(24000, 0xCC);
  MidiStreamFill fill;
  FillMidiStreamBuffer(image, buffer.data(), 24000, fill);
  EXPECT_EQ(image.size(), fill.position);
  EXPECT_EQ(0, fill.dropped);
  // Five short events of 12 bytes and one long event of 12 + 8 bytes make 80.
  EXPECT_EQ(12u * 5 + 20, fill.written);
  auto events = ShortEvents(buffer.data(), fill.written);
  // Short messages are packed with the status in the lowest byte, so 90 3C 64 becomes 0x00643C90.
  // The tempo carries 01 in its top byte above the 24-bit value. The note off waits 10 + 20 = 30
  // ticks because the lyric's delta is passed on to it.
  std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {0, 0x0107A120},                   // tempo
      {0, 0x00643C90},                   // note on
      {30, 0x00003C80},                  // the lyric is left out, its time is not
      {0, 0x80000006},                   // long message: F0 and its five bytes
      {5, 0x000007C1},                   // program change: two bytes
      {0, kMidiEndEvent | kMidiEventCallback},
  };
  EXPECT_EQ(expected, events);
  // Three short events take 36 bytes and the long event's own words 12 more, so its data starts at
  // 48. The file's length byte 05 is not part of the message.
  EXPECT_EQ(0, memcmp(buffer.data() + 36 + 12, "\xF0\x7E\x7F\x09\x01\xF7\x00\x00", 8)) << "bytes padded to 4";
}

TEST(MidiStream, BuffersSplitBetweenEventsAndOversizedEventsArePassedOver) {
  Bytes track;
  for (int i = 0; i < 4; ++i) track = Concat(track, {0x10, 0x90, static_cast<uint8_t>(0x3C + i), 0x64});
  Bytes image = ImageOf(test::MidiFile(0, 96, {Concat(track, kEnd)}));
  std::vector<uint8_t> buffer(36);
  // The fill state carries the position from one call to the next, so a further buffer resumes
  // where the last one stopped.
  MidiStreamFill fill;
  // 36 bytes hold exactly three 12-byte events; the fourth note and the end are left for the next
  // call.
  FillMidiStreamBuffer(image, buffer.data(), 36, fill);
  auto first = ShortEvents(buffer.data(), fill.written);
  ASSERT_EQ(3u, first.size()) << "as many whole events as fit";
  EXPECT_EQ(0x00643C90u, first[0].second);
  EXPECT_EQ(0x00643E90u | kMidiEventCallback, first[2].second) << "the last one calls back";
  FillMidiStreamBuffer(image, buffer.data(), 36, fill);
  auto second = ShortEvents(buffer.data(), fill.written);
  ASSERT_EQ(2u, second.size());
  EXPECT_EQ(std::make_pair(16u, 0x00643F90u), second[0]);
  EXPECT_EQ(kMidiEndEvent | kMidiEventCallback, second[1].second);
  EXPECT_EQ(image.size(), fill.position);

  // A message larger than a whole buffer could never be sent: it is passed over, its time kept.
  Bytes big = {0x08, 0xF0, 0x40};
  // F0 and 64 data bytes make 65, padded to 68; with the 12 bytes of the event that is 80, more
  // than the 36 available.
  big.resize(big.size() + 0x40, 0x11);
  Bytes withBig = ImageOf(test::MidiFile(0, 96, {Concat(Concat(big, {0x04, 0x90, 0x3C, 0x64}), kEnd)}));
  MidiStreamFill skip;
  FillMidiStreamBuffer(withBig, buffer.data(), 36, skip);
  EXPECT_EQ(1, skip.dropped);
  auto kept = ShortEvents(buffer.data(), skip.written);
  ASSERT_EQ(2u, kept.size());
  // The dropped message's delta of 8 is added to the note's 4, so the note still sounds at tick
  // 12.
  EXPECT_EQ(std::make_pair(12u, 0x00643C90u), kept[0]);
}

class MidiPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = g_hMainWnd;
    g_hMainWnd = m_Window.Handle();
    m_Song = m_Dir.File("song.mid");
    ASSERT_TRUE(test::WriteFileBytes(m_Song, test::MidiFile(0, 96, {Concat({0x00, 0x90, 0x3C, 0x64}, kEnd)})));
  }
  void TearDown() override { g_hMainWnd = m_Previous; }

  test::TempDir m_Dir;
  test::ReportLogCapture m_Log;
  test::MainWindowStandIn m_Window;
  HWND m_Previous = nullptr;
  std::string m_Song;
};

TEST_F(MidiPlayerTest, WithoutADeviceThePlayerLogsAndStaysSilent) {
  cMidiPlayer player(m_Song.c_str());
  ASSERT_TRUE(player.HasImage());
  // The rest of the test holds only on a machine without a MIDI output, so it stops here if a
  // stream did open.
  ASSERT_FALSE(player.HasStream()) << "this machine has no MIDI output";
  std::vector<std::string> lines = m_Log.Lines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("Midi " + m_Song + " Open " + MidiErrorText(MIDIERR_NODEVICE), lines[0]);
  EXPECT_GT(strlen(MidiErrorText(MIDIERR_NODEVICE)), 8u) << "a text, not a bare number";
  // None of these calls may need a stream: the state stays stopped and the log keeps its single
  // line.
  player.Restart(1);
  player.Stop(1);
  player.Stop(0);
  player.Out();
  EXPECT_EQ(cMidiPlayer::kStopped, player.GetState());
  EXPECT_EQ(1u, m_Log.Lines().size()) << "no call on a stream that is not there";
}

TEST_F(MidiPlayerTest, TheSetReportsAStreamThatCannotOpenOnceAndAsksNoMore) {
  // Every change of music plays a new file; without a MIDI output the first failure is the
  // only line, and the later players stay silent without asking again.
  cMidiPlayerSet set;
  // Channels must exist before anything is played on them; a new one holds no player.
  set.Resize(1);
  for (int i = 0; i < 3; ++i) {
    // Play reports success once the file gave an image, even though no stream could be opened.
    EXPECT_EQ(1, set.Play(0, m_Song.c_str(), 1)) << i;
    ASSERT_NE(nullptr, set.m_Players[0]);
    EXPECT_TRUE(set.m_Players[0]->HasImage());
    EXPECT_FALSE(set.m_Players[0]->HasStream());
    // Only the first player tries to open a stream and fails. The set remembers this, so the later
    // ones have no stream but no failure of their own either.
    EXPECT_EQ(i == 0, set.m_Players[0]->OpenFailed()) << i;
    set.Resize(1);  // a new scene's channels keep what the set learnt
  }
  const std::vector<std::string> lines = m_Log.Lines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("Midi " + m_Song + " Open " + MidiErrorText(MIDIERR_NODEVICE), lines[0]);
}

TEST_F(MidiPlayerTest, TheSetTakesOnlyMidFilesOnItsChannels) {
  cMidiPlayerSet set;
  set.Resize(1);
  // Windows file names normally ignore case, so this path still reaches the song written by SetUp.
  // The refusal therefore comes from the extension, not from a missing file.
  std::string upper = m_Dir.File("SONG.MID");
  EXPECT_EQ(0, set.Play(0, upper.c_str(), 1)) << "the extension must be exactly mid";
  EXPECT_EQ(nullptr, set.m_Players[0]);
  EXPECT_EQ(1, set.Play(0, m_Song.c_str(), 1));
  ASSERT_NE(nullptr, set.m_Players[0]);
  EXPECT_TRUE(set.m_Players[0]->HasImage());
  std::string missing = m_Dir.File("missing.mid");
  // The earlier player is replaced even though the new file cannot be opened, and the result 0
  // reports the missing image.
  EXPECT_EQ(0, set.Play(0, missing.c_str(), 0));
  ASSERT_NE(nullptr, set.m_Players[0]) << "the player without a file stays until the next play";
  EXPECT_FALSE(set.m_Players[0]->HasImage());
  EXPECT_EQ("Midi " + missing + " Create ファイルが開けません", m_Log.Last());
  // Stopping must also work on a player that has neither image nor stream.
  set.Stop(0);
  EXPECT_EQ(0, set.Play(3, m_Song.c_str(), 0)) << "no such channel";
  // Exactly one request: a channel out of range asks the main window to close, while the wrong
  // extension and the missing file did not.
  EXPECT_EQ(1, m_Window.TakeCloseRequests());
  EXPECT_EQ(nullptr, set.m_Players[0]);
}

}  // namespace
