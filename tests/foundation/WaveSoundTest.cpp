// Wave sounds: reading PCM wave files, sound sets over DirectSound, volumes and the cursor sound.
#include <gtest/gtest.h>

#include <windows.h>

#include "SoundTestSupport.h"
#include "WindowFixture.h"
#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/WaveSound.h"

namespace {

TEST(WaveFile, OnlyWholePcmFilesAreRead) {
  test::TempDir dir;
  // Five samples, an odd number, so the builder adds a pad byte that must not turn up in the
  // loaded data.
  std::vector<uint8_t> samples = {0x80, 0x90, 0xA0, 0xB0, 0xC0};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int result;
  } cases[] = {
      {"PCM 8-bit mono", test::WaveFile(1, 1, 22050, 8, 16, samples), 1},
      {"fmt of 18 bytes", test::WaveFile(1, 1, 22050, 8, 18, samples), 1},
      {"fmt longer than the format area", test::WaveFile(1, 1, 22050, 8, 40, samples), 1},
      {"16-bit stereo", test::WaveFile(1, 2, 44100, 16, 16, {1, 2, 3, 4, 5, 6, 7, 8}), 1},
      {"IEEE float", test::WaveFile(3, 1, 22050, 32, 18, {0, 0, 0, 0}), 0},
      {"fmt shorter than PCM", test::WaveFile(1, 1, 22050, 8, 14, samples), 0},
      {"data past the end", test::WaveFile(1, 1, 22050, 8, 16, samples, 5000), 0},
      {"no samples", test::WaveFile(1, 1, 22050, 8, 16, {}), 0},
      {"not RIFF", std::vector<uint8_t>(64, 'x'), 0},
      {"empty", {}, 0},
  };
  // Every case overwrites the same file, so a result cannot depend on the name. In the refused
  // case with a dataSize of 5000, the header promises far more than the five bytes that follow.
  for (const Case& c : cases) {
    std::string path = dir.File("sound.wav");
    ASSERT_TRUE(test::WriteFileBytes(path, c.file));
    WAVEDATA wave;
    // A non-null marker that must not survive: a failed load has to set the pointer to null, so
    // that a caller never frees or reads a stale one.
    wave.m_pData = reinterpret_cast<uint8_t*>(1);
    EXPECT_EQ(c.result, LoadWaveFile(path.c_str(), &wave)) << c.what;
    if (c.result) {
      EXPECT_EQ(WAVE_FORMAT_PCM, wave.m_Format.wFormatTag) << c.what;
      EXPECT_NE(nullptr, wave.m_pData) << c.what;
      // The caller owns the samples after a successful load and releases them with free.
      free(wave.m_pData);
    } else {
      EXPECT_EQ(nullptr, wave.m_pData) << c.what;
    }
  }
  WAVEDATA wave;
  // A fmt chunk of 40 bytes gives an extra size of 40 - 18 = 22. The loader must skip the rest of
  // the chunk to find the data, while the leading members still arrive intact.
  ASSERT_TRUE(test::WriteFileBytes(dir.File("a.wav"), test::WaveFile(1, 1, 11025, 8, 40, samples)));
  ASSERT_EQ(1, LoadWaveFile(dir.File("a.wav").c_str(), &wave));
  EXPECT_EQ(1, wave.m_Format.nChannels);
  EXPECT_EQ(11025u, wave.m_Format.nSamplesPerSec);
  EXPECT_EQ(8, wave.m_Format.wBitsPerSample);
  EXPECT_EQ(22, wave.m_Format.cbSize) << "the extra size as the file gives it; nothing read past the area";
  EXPECT_EQ(samples, std::vector<uint8_t>(wave.m_pData, wave.m_pData + wave.m_nSize));
  free(wave.m_pData);
  EXPECT_EQ(0, LoadWaveFile(dir.File("missing.wav").c_str(), &wave));
}

TEST(WaveSound, WithoutDirectSoundEverythingIsSilent) {
  // The test needs DirectSound to be down, which is why it does not use the fixture below that
  // calls DS_Init.
  ASSERT_EQ(0, DS_IsReady());
  DSSOUNDDATA set;
  // Reports 1 even for a file that does not exist, since nothing is loaded without DirectSound. A
  // null m_ppBuffers marks the silent set, and the calls below must accept it.
  EXPECT_EQ(1, DS_CreateSoundSet(&set, "missing.wav", 3, 0));
  EXPECT_EQ(nullptr, set.m_ppBuffers);
  DS_Play(&set, 0);
  EXPECT_EQ(0, DS_SetVolume(&set, 0, -100, 0));
  EXPECT_EQ(0, DS_GetVolume(&set, 0));
  std::vector<DSSOUNDDATA> sets(2);
  std::vector<DSSOUNDDEF> defs(2);
  EXPECT_EQ(1, DS_LoadSoundSets(&sets, &defs, 0));
  PlayCursorSound(1, 3, 0);
  DS_UnInit();
  // Volumes are in hundredths of a decibel, from -10000 for silence to 0 for full. Level 4 gives
  // -800, and levels above 10 stay at 0.
  EXPECT_EQ(-10000, SoundVolumeForLevel(0));
  EXPECT_EQ(-800, SoundVolumeForLevel(4));
  EXPECT_EQ(0, SoundVolumeForLevel(10));
  EXPECT_EQ(0, SoundVolumeForLevel(11));
}

// Gives each test a running DirectSound, a main window and two files: one that loads and one that
// is a well-formed wave but not PCM.
class SoundSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything can fail, because TearDown also runs after a failed SetUp and puts
    // this value back.
    m_Previous = g_hMainWnd;
    g_hMainWnd = m_Window.Handle();
    m_Good = m_Dir.File("good.wav");
    ASSERT_TRUE(test::WriteFileBytes(m_Good, test::PcmWave8(22050)));  // one second
    m_Float = m_Dir.File("float.wav");
    ASSERT_TRUE(test::WriteFileBytes(m_Float, test::WaveFile(3, 1, 22050, 32, 18, std::vector<uint8_t>(400, 0))));
    ASSERT_EQ(1, DS_Init(m_Window.Handle(), 22050, 8, 1)) << "DirectSound on the null device";
  }
  void TearDown() override {
    // The window is a member and outlives TearDown, so DirectSound is shut down while its window
    // still exists.
    DS_UnInit();
    g_hMainWnd = m_Previous;
  }

  // Asks the DirectSound buffer itself, so the tests do not rely on the set's own bookkeeping.
  static bool Playing(const DSSOUNDDATA& set, int index) {
    DWORD status = 0;
    set.m_ppBuffers[index]->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
  }

  test::MainWindowStandIn m_Window;
  HWND m_Previous = nullptr;
  test::TempDir m_Dir;
  std::string m_Good, m_Float;
};

TEST_F(SoundSetTest, SetsLoadFromTheirRecordsAndFailuresStayUnloaded) {
  std::vector<DSSOUNDDATA> sets(5);
  // Records and sets are matched by index. Each record holds a path, a number of buffers and a
  // volume.
  std::vector<DSSOUNDDEF> defs = {
      {m_Good, 3, 0}, {m_Float, 1, 0}, {m_Good, 0, 0}, {m_Good, 2, -500}, {m_Dir.File("missing.wav"), 1, 0}};
  // The call reports 1 although sets 1, 2 and 4 stay unloaded; only a null m_ppBuffers shows which
  // ones failed.
  EXPECT_EQ(1, DS_LoadSoundSets(&sets, &defs, 0));
  ASSERT_NE(nullptr, sets[0].m_ppBuffers);
  EXPECT_EQ(3, sets[0].m_nBuffers);
  EXPECT_EQ(m_Good, sets[0].m_szName);
  EXPECT_EQ(nullptr, sets[1].m_ppBuffers) << "not PCM";
  EXPECT_EQ(nullptr, sets[2].m_ppBuffers) << "no buffers asked for";
  ASSERT_NE(nullptr, sets[3].m_ppBuffers);
  EXPECT_EQ(nullptr, sets[4].m_ppBuffers);
  EXPECT_EQ(0, DS_GetVolume(&sets[0], 2));
  EXPECT_EQ(-500, DS_GetVolume(&sets[3], 0));
  EXPECT_EQ(-500, DS_GetVolume(&sets[3], 1)) << "every buffer of the set";

  // A second call creates only what is still missing.
  LPDIRECTSOUNDBUFFER* kept = sets[0].m_ppBuffers;
  // Two of the failed records are repaired, while set 0 is already loaded. Its unchanged pointer
  // proves that it was neither released nor created again.
  defs[1].m_Path = m_Good;
  defs[2].m_nBuffers = 1;
  DS_LoadSoundSets(&sets, &defs, 0);
  EXPECT_EQ(kept, sets[0].m_ppBuffers);
  EXPECT_NE(nullptr, sets[1].m_ppBuffers);
  EXPECT_NE(nullptr, sets[2].m_ppBuffers);

  // Paths that do not fit a set's name are refused.
  DSSOUNDDATA tooLong;
  EXPECT_EQ(0, DS_CreateSoundSet(&tooLong, (std::string(300, 'a') + ".wav").c_str(), 1, 0));
  EXPECT_EQ(nullptr, tooLong.m_ppBuffers);

  // DS_UnInit is given no sets, yet must clear the pointers of those loaded earlier. TearDown
  // calls it again, so a second call has to be harmless.
  DS_UnInit();
  for (const DSSOUNDDATA& set : sets) EXPECT_EQ(nullptr, set.m_ppBuffers) << "released with DirectSound";
}

TEST_F(SoundSetTest, TheVolumeOverrideTakesEverySet) {
  // Level 0 gives an override of -10000, which replaces the volumes of both records. Level 10
  // gives 0, which means no override, so -2000 and 0 stay as recorded.
  for (int level : {0, 10}) {
    std::vector<DSSOUNDDATA> sets(2);
    std::vector<DSSOUNDDEF> defs = {{m_Good, 1, -2000}, {m_Good, 2, 0}};
    DS_LoadSoundSets(&sets, &defs, SoundVolumeForLevel(level));
    if (level == 0) {
      EXPECT_EQ(-10000, DS_GetVolume(&sets[0], 0));
      EXPECT_EQ(-10000, DS_GetVolume(&sets[1], 1));
    } else {
      EXPECT_EQ(-2000, DS_GetVolume(&sets[0], 0)) << "the record's own volume";
      EXPECT_EQ(0, DS_GetVolume(&sets[1], 1));
    }
    // The vectors are made anew for each level, so their buffers are released before the round
    // ends.
    for (DSSOUNDDATA& set : sets) DS_ReleaseSoundSet(&set);
  }
}

TEST_F(SoundSetTest, PlaysTakeTheBuffersInTurn) {
  std::vector<DSSOUNDDATA> sets(1);
  std::vector<DSSOUNDDEF> defs = {{m_Good, 3, 0}};
  DS_LoadSoundSets(&sets, &defs, 0);
  DSSOUNDDATA& set = sets[0];
  ASSERT_NE(nullptr, set.m_ppBuffers);
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    // Read before the play, because DS_Play moves m_nNext on to the following buffer. Looping
    // keeps the earlier copies playing while the later ones start.
    order.push_back(set.m_nNext);
    DS_Play(&set, DSBPLAY_LOOPING);
    EXPECT_TRUE(Playing(set, order.back()));
  }
  EXPECT_TRUE(Playing(set, 0) && Playing(set, 1) && Playing(set, 2)) << "three copies overlap";
  // The fourth play restarts the oldest: buffer 0 from its start.
  set.m_ppBuffers[0]->Stop();
  // Moves buffer 0 near the end of its 22050 bytes. A play that did not rewind would go on from
  // 20000 and fail the position check below.
  set.m_ppBuffers[0]->SetCurrentPosition(20000);
  order.push_back(set.m_nNext);
  DS_Play(&set, 0);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), order);
  EXPECT_TRUE(Playing(set, 0));
  DWORD position = 0;
  set.m_ppBuffers[0]->GetCurrentPosition(&position, nullptr);
  EXPECT_LT(position, 20000u) << "rewound before playing";
  // Three buffers wrap around: the plays used 0, 1, 2 and 0, so 1 is next.
  EXPECT_EQ(1, set.m_nNext);
}

TEST_F(SoundSetTest, VolumesAreClampedAndChangeRelatively) {
  DSSOUNDDATA set;
  ASSERT_EQ(1, DS_CreateSoundSet(&set, m_Good.c_str(), 2, 0));
  struct Case {
    int start, volume, relative, result;
  } cases[] = {
      {0, -12000, 0, -10000}, {0, 300, 0, 0}, {-200, 500, 1, 0}, {-200, -500, 1, -700}, {-9000, -3000, 1, -10000}, {-800, -100, 0, -100},
  };
  // A relative change is added to the start value and then clamped: -200 - 500 gives -700, -9000 -
  // 3000 stops at -10000, and -200 + 500 stops at 0. An absolute one ignores the start: -100
  // replaces -800.
  for (const Case& c : cases) {
    // Sets the start absolutely, so no case depends on the result of the one before.
    DS_SetVolume(&set, 1, c.start, 0);
    EXPECT_EQ(c.result, DS_SetVolume(&set, 1, c.volume, c.relative)) << c.start << " " << c.volume;
    EXPECT_EQ(c.result, DS_GetVolume(&set, 1));
  }
  EXPECT_EQ(0, DS_GetVolume(&set, 0)) << "the other buffer keeps its own";
  // The set has two buffers, so 1 is the last valid index and 2 must be refused.
  EXPECT_EQ(0, DS_SetVolume(&set, 2, -100, 0)) << "no such buffer";
  DS_ReleaseSoundSet(&set);
}

TEST_F(SoundSetTest, TheCursorSoundFollowsTheAxes) {
  std::vector<DSSOUNDDATA> sets(2);
  // Eight buffers leave room to count: a case plays at most two sounds, so m_nNext cannot wrap and
  // equals the number of plays.
  std::vector<DSSOUNDDEF> defs = {{m_Good, 1, 0}, {m_Good, 8, 0}};
  DS_LoadSoundSets(&sets, &defs, 0);
  struct Case {
    int keys, axes, plays;
  } cases[] = {{1, 1, 1}, {2, 1, 1}, {4, 1, 0}, {8, 2, 1}, {1, 2, 0}, {5, 3, 2}, {0, 3, 0}, {10, 3, 2}, {3, 0, 0}};
  // Key bits 1 and 2 belong to axis bit 1, key bits 4 and 8 to axis bit 2. Keys 5 are 4 + 1 and
  // play twice with axes 3, once for each axis; keys 4 with axes 1 play nothing, as their axis is
  // off.
  for (const Case& c : cases) {
    // Back to 0 so that m_nNext counts the plays of this case alone.
    sets[1].m_nNext = 0;
    PlayCursorSound(c.keys, c.axes, 1);
    EXPECT_EQ(c.plays, sets[1].m_nNext) << "keys " << c.keys << " axes " << c.axes;
  }
}

}  // namespace
