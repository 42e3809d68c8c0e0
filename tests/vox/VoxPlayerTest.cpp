// The real Vox.dll under Wine: loading, decoding and playing a short tone made at build time.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "vox/IVox.h"

namespace {

// The tone: 0.6 seconds at 44100 Hz, two channels.
constexpr int64_t kToneFrames = 26460;

class VoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hModule = LoadLibraryA((test::ProgramFolder() + "\\Vox.dll").c_str());
    ASSERT_NE(nullptr, m_hModule);
    m_Create = AsCreateVox(GetProcAddress(m_hModule, VOX_EXPORT_NAME));
    ASSERT_NE(nullptr, m_Create);
    m_pVox = m_Create();
    ASSERT_NE(nullptr, m_pVox);
  }
  void TearDown() override {
    if (m_pVox) m_pVox->Delete();
    if (m_hModule) FreeLibrary(m_hModule);
  }

  static std::string Tone() { return test::ProgramFolder() + "\\media\\Tone.ogg"; }

  // Waits until the player has stopped by itself; false when it still plays after `seconds`.
  bool WaitForEnd(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_pVox->IsPlaying()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  HMODULE m_hModule = nullptr;
  CreateVoxFunction m_Create = nullptr;
  IVox* m_pVox = nullptr;
};

TEST_F(VoxTest, FilesThatAreNotOggDoNotLoad) {
  test::TempDir dir;
  EXPECT_EQ(0, m_pVox->Load(dir.File("missing.ogg").c_str()));
  EXPECT_EQ(0, m_pVox->Load(""));
  std::string text = dir.File("text.ogg");
  ASSERT_TRUE(test::WriteFileBytes(text, std::vector<uint8_t>(4000, 'x')));
  EXPECT_EQ(0, m_pVox->Load(text.c_str()));
  std::string empty = dir.File("empty.ogg");
  ASSERT_TRUE(test::WriteFileBytes(empty, {}));
  EXPECT_EQ(0, m_pVox->Load(empty.c_str()));
  // A cut file: the headers are there, most of the audio is not.
  std::vector<uint8_t> tone = test::ReadFileBytes(Tone());
  ASSERT_GT(tone.size(), 200u);
  std::string cut = dir.File("cut.ogg");
  ASSERT_TRUE(test::WriteFileBytes(cut, std::vector<uint8_t>(tone.begin(), tone.begin() + 100)));
  EXPECT_EQ(0, m_pVox->Load(cut.c_str()));
  m_pVox->Play();
  EXPECT_EQ(0, m_pVox->IsPlaying()) << "nothing to play";
  m_pVox->Stop();
  m_pVox->Close();
}

TEST_F(VoxTest, PlaysOnceToTheEndAndReportsItsState) {
  ASSERT_NE(0, m_pVox->Load(Tone().c_str()));
  EXPECT_EQ(0, m_pVox->IsPlaying());
  m_pVox->SetLoop(0);
  m_pVox->Play();
  EXPECT_EQ(1, m_pVox->IsPlaying());
  ASSERT_TRUE(WaitForEnd(5.0)) << "the tone plays out by itself";
  EXPECT_EQ(kToneFrames, m_pVox->GetPosition()) << "every frame decoded once";
  // Played again, it starts from the start.
  m_pVox->Play();
  EXPECT_EQ(1, m_pVox->IsPlaying());
  ASSERT_TRUE(WaitForEnd(5.0));
  EXPECT_EQ(kToneFrames, m_pVox->GetPosition());
}

TEST_F(VoxTest, RepeatsAsOftenAsAsked) {
  ASSERT_NE(0, m_pVox->Load(Tone().c_str()));
  m_pVox->SetLoop(2);
  m_pVox->Play();
  ASSERT_TRUE(WaitForEnd(8.0));
  EXPECT_EQ(3 * kToneFrames, m_pVox->GetPosition());
}

TEST_F(VoxTest, EndlessMusicPlaysUntilStoppedAndCloses) {
  ASSERT_NE(0, m_pVox->Load(Tone().c_str()));
  m_pVox->SetLoop(kVoxEndless);
  m_pVox->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(1, m_pVox->IsPlaying());
  EXPECT_GT(m_pVox->GetPosition(), 2 * kToneFrames);
  m_pVox->Stop();
  EXPECT_EQ(0, m_pVox->IsPlaying());
  m_pVox->Play();
  EXPECT_EQ(1, m_pVox->IsPlaying());
  EXPECT_LT(m_pVox->GetPosition(), 2 * kToneFrames) << "restarted from the start";
  // Loading another file while playing stops the first; closing while playing ends it all.
  ASSERT_NE(0, m_pVox->Load(Tone().c_str()));
  EXPECT_EQ(0, m_pVox->IsPlaying());
  m_pVox->Play();
  m_pVox->Close();
  EXPECT_EQ(0, m_pVox->IsPlaying());
}

// The music manager starts a player's music again as stop, close, load and play: done many times
// in a row, each start plays from the beginning and the last one goes on. The file closed last is
// opened again without being read only while it is unchanged: the same path rewritten is read
// again, and a missing one does not open.
TEST_F(VoxTest, StartedAgainAndAgainItPlaysFromTheStartAndAChangedFileIsReadAgain) {
  test::TempDir dir;
  const std::string music = dir.File("music.ogg");
  const std::vector<uint8_t> tone = test::ReadFileBytes(Tone());
  ASSERT_TRUE(test::WriteFileBytes(music, tone));
  m_pVox->SetLoop(kVoxEndless);
  for (int i = 0; i < 50; ++i) {
    m_pVox->Stop();
    m_pVox->Close();
    ASSERT_NE(0, m_pVox->Load(music.c_str())) << i;
    m_pVox->SetLoop(kVoxEndless);
    m_pVox->Play();
    EXPECT_EQ(1, m_pVox->IsPlaying()) << i;
    EXPECT_LE(m_pVox->GetPosition(), 2 * kToneFrames) << i;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(1, m_pVox->IsPlaying());
  EXPECT_GT(m_pVox->GetPosition(), 2 * kToneFrames) << "the last start streams on";

  m_pVox->Close();
  std::vector<uint8_t> text(tone.size(), 'x');
  ASSERT_TRUE(test::WriteFileBytes(music, text));
  EXPECT_EQ(0, m_pVox->Load(music.c_str())) << "the same size, another content";
  m_pVox->Play();
  EXPECT_EQ(0, m_pVox->IsPlaying());
  ASSERT_TRUE(test::WriteFileBytes(music, tone));
  ASSERT_NE(0, m_pVox->Load(music.c_str()));
  m_pVox->Close();
  ASSERT_TRUE(DeleteFileA(music.c_str()));
  EXPECT_EQ(0, m_pVox->Load(music.c_str()));
}

// Music switched between files every frame: each start plays its own file from the beginning,
// whatever the files' formats, and the files played lately are kept: one switched back to opens
// without being read again (here it could not be: another holds it open without sharing). The
// file used longest ago is let go once more files than are kept were opened after it.
TEST_F(VoxTest, SwitchedBetweenFilesEachStartsFromTheBeginningAndTheFilesAreKept) {
  test::TempDir dir;
  const std::string stereo = dir.File("stereo.ogg");
  const std::string mono = dir.File("mono.ogg");
  ASSERT_TRUE(CopyFileA(Tone().c_str(), stereo.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((test::ProgramFolder() + "\\media\\MonoTone.ogg").c_str(), mono.c_str(), FALSE));
  constexpr int64_t kMonoFrames = 8820;  // 0.4 seconds at 22050 Hz
  for (int i = 0; i < 60; ++i) {
    ASSERT_NE(0, m_pVox->Load((i % 2 ? mono : stereo).c_str())) << i;
    m_pVox->SetLoop(0);
    m_pVox->Play();
    EXPECT_EQ(1, m_pVox->IsPlaying()) << i;
    EXPECT_LE(m_pVox->GetPosition(), kToneFrames) << i;
  }
  ASSERT_TRUE(WaitForEnd(5.0));
  EXPECT_EQ(kMonoFrames, m_pVox->GetPosition()) << "the last start plays its file to the end";

  const auto holdWithoutSharing = [](const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE held = holdWithoutSharing(stereo);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  ASSERT_NE(0, m_pVox->Load(stereo.c_str())) << "kept: not read again";
  m_pVox->Play();
  ASSERT_TRUE(WaitForEnd(5.0));
  EXPECT_EQ(kToneFrames, m_pVox->GetPosition());

  // Eight other files opened after it: the held file is let go, and opening it would read it.
  for (int i = 0; i < 8; ++i) {
    const std::string other = dir.File("other" + std::to_string(i) + ".ogg");
    ASSERT_TRUE(CopyFileA(Tone().c_str(), other.c_str(), FALSE));
    ASSERT_NE(0, m_pVox->Load(other.c_str())) << i;
  }
  EXPECT_EQ(0, m_pVox->Load(stereo.c_str())) << "let go, and not readable while held";
  CloseHandle(held);
  EXPECT_NE(0, m_pVox->Load(stereo.c_str()));
  m_pVox->Close();
}

TEST_F(VoxTest, VolumeIsClampedToTheDirectSoundRange) {
  EXPECT_EQ(0, m_pVox->GetVolume());
  m_pVox->SetVolume(-12000);
  EXPECT_EQ(-10000, m_pVox->GetVolume());
  m_pVox->SetVolume(300);
  EXPECT_EQ(0, m_pVox->GetVolume());
  ASSERT_NE(0, m_pVox->Load(Tone().c_str()));
  m_pVox->SetVolume(-2500);
  m_pVox->Play();
  EXPECT_EQ(-2500, m_pVox->GetVolume()) << "kept across Load and Play";
  m_pVox->Stop();
}

TEST_F(VoxTest, SeveralPlayersShareTheDevice) {
  IVox* second = m_Create();
  ASSERT_NE(nullptr, second);
  ASSERT_NE(0, m_pVox->Load(Tone().c_str()));
  ASSERT_NE(0, second->Load(Tone().c_str()));
  m_pVox->SetLoop(kVoxEndless);
  second->SetLoop(kVoxEndless);
  m_pVox->Play();
  second->Play();
  EXPECT_EQ(1, m_pVox->IsPlaying());
  EXPECT_EQ(1, second->IsPlaying());
  second->Delete();  // deleted while playing
  EXPECT_EQ(1, m_pVox->IsPlaying());
  int64_t before = m_pVox->GetPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_GT(m_pVox->GetPosition(), before) << "the first goes on streaming";
  m_pVox->Stop();
}

}  // namespace
