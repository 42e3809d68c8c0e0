// The music manager against a stand-in Ogg module that records its calls, without the module,
// and once with the real Vox.dll.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>

#include "FakeVoxModule.h"
#include "SoundTestSupport.h"
#include "WindowFixture.h"
#include "foundation/MainWindow.h"
#include "foundation/BgmManager.h"
#include "foundation/CheckedAt.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"

namespace {

using Journal = std::vector<std::string>;

class BgmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = g_hMainWnd;
    g_hMainWnd = m_Window.Handle();
    // Must come before any Init, which loads whatever module is named at that moment.
    SetVoxModuleName("FakeVox.dll");
    // The test holds the module too, to read the journal of the manager's calls.
    ASSERT_TRUE(m_Fake.Loaded());
    // Starts the test with an empty journal, so the first Take after Init holds only the manager's
    // own calls.
    m_Fake.Reset();
    SetDefaultGameBgmNames(m_Ogg, m_Midi);
  }
  void TearDown() override {
    m_Bgm.UnInit();
    SetVoxModuleName("Vox.dll");
    g_hMainWnd = m_Previous;
    m_Window.TakeCloseRequests();
  }

  // The calls since the last look.
  Journal Take() {
    Journal lines;
    std::istringstream in(m_Fake.Journal());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Emptying the journal does not renumber the players: one created as #1 before a Take is still
    // deleted as #1 after it.
    m_Fake.Reset();
    return lines;
  }
  // Three arbitrary bytes will do, because the fake module accepts a file that exists and refuses
  // one that is missing, whatever the content.
  std::string Make(const char* name) {
    std::string path = m_Dir.File(name);
    EXPECT_TRUE(test::WriteFileBytes(path, {1, 2, 3}));
    return path;
  }
  // Only the Ogg module is faked, so a file for the MIDI players needs real MIDI content, unlike
  // the one from Make.
  std::string MakeMidi(const char* name) {
    std::string path = m_Dir.File(name);
    EXPECT_TRUE(test::WriteFileBytes(path, test::MidiFile(0, 96, {{0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}})));
    return path;
  }
  // The calls by which player 0 starts a file when nothing is playing. If something is playing, a
  // Stop#0 comes before them.
  static Journal Started(const std::string& path, int loops) {
    return {"Close#0", "Load#0 " + path, "SetLoop#0 " + std::to_string(loops), "Play#0"};
  }

  test::MainWindowStandIn m_Window;
  HWND m_Previous = nullptr;
  test::TempDir m_Dir;
  test::ReportLogCapture m_Log;
  test::FakeVoxModule m_Fake;
  BgmOggName m_Ogg[kGameBgmSlots];
  BgmMidiName m_Midi[kGameBgmSlots];
  cBgmManager m_Bgm;
};

TEST_F(BgmTest, TheGameSlotsAndTheKindsOfFiles) {
  EXPECT_STREQ("bgm\\Title.ogg", m_Ogg[kBgmTitle]);
  EXPECT_STREQ("bgm\\Stage.mid", m_Midi[kBgmStage]);
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  EXPECT_EQ((Journal{"Create#0"}), Take());
  EXPECT_EQ(1, m_Bgm.IsReady());
  EXPECT_EQ(-1, m_Bgm.CurrentSlot());

  // A known extension changes only its own array and returns 1, and ".MID" is stored as ".mid"
  // while ".OGG" keeps its case. An unknown extension returns 0 yet writes the path to both arrays
  // and leaves the slot open; a name without an extension empties both.
  struct Case {
    const char* path;
    int result, kind;
    const char* ogg;
    const char* midi;
  } cases[] = {
      {"music\\a.ogg", 1, kBgmOgg, "music\\a.ogg", "bgm\\Title.mid"},
      {"music\\b.OGG", 1, kBgmOgg, "music\\b.OGG", "bgm\\Title.mid"},
      {"music\\c.MID", 1, kBgmMidi, "bgm\\Title.ogg", "music\\c.mid"},
      {"music\\d.mid", 1, kBgmMidi, "bgm\\Title.ogg", "music\\d.mid"},
      {"music\\e.wav", 0, kBgmOpen, "music\\e.wav", "music\\e.wav"},
      {"music\\noextension", 0, kBgmOpen, "", ""},
  };
  for (const Case& c : cases) {
    // Restores both names, so the array a case should leave alone is compared with the default and
    // not with the previous case's path.
    SetDefaultGameBgmNames(m_Ogg, m_Midi);
    EXPECT_EQ(c.result, m_Bgm.SetFile(0, c.path)) << c.path;
    EXPECT_EQ(c.kind, m_Bgm.SlotKind(0)) << c.path;
    EXPECT_STREQ(c.ogg, m_Ogg[0]) << c.path;
    EXPECT_STREQ(c.midi, m_Midi[0]) << c.path;
  }
  // A path too long for a slot is refused and the slot keeps what it had.
  SetDefaultGameBgmNames(m_Ogg, m_Midi);
  ASSERT_EQ(1, m_Bgm.SetFile(1, "a.ogg"));
  std::string tooLong = std::string(300, 'x') + ".ogg";
  EXPECT_EQ(0, m_Bgm.SetFile(1, tooLong.c_str()));
  EXPECT_STREQ("a.ogg", m_Ogg[1]);
  EXPECT_EQ(kBgmOgg, m_Bgm.SlotKind(1));
  // 255 + 4 = 259 characters, which with the terminating null fill 260 bytes. The 304 characters
  // above are refused without a close request, unlike the bad slot number below.
  std::string justFits = std::string(255, 'y') + ".MID";
  EXPECT_EQ(1, m_Bgm.SetFile(1, justFits.c_str()));
  EXPECT_EQ(std::string(255, 'y') + ".mid", m_Midi[1]);
  EXPECT_EQ(0, m_Window.TakeCloseRequests());
  EXPECT_EQ(0, m_Bgm.SetFile(5, "a.ogg")) << "no such slot";
  EXPECT_EQ(1, m_Window.TakeCloseRequests());
}

TEST_F(BgmTest, ASlotStartsOnceUnlessForced) {
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  Take();
  std::string song = Make("song.ogg");
  ASSERT_EQ(1, m_Bgm.SetFile(1, song.c_str()));
  // The arguments are channel, slot, loop, one that stays 0 in all these tests, and force. Loop 1
  // reaches the module as 2147483647 and loop 0 as 0.
  EXPECT_EQ(1, m_Bgm.Play(0, 1, 1, 0, 0));
  EXPECT_EQ(Started(song, 2147483647), Take());
  EXPECT_EQ(1, m_Bgm.CurrentSlot());
  EXPECT_EQ(kBgmPlaysOgg, m_Bgm.ChannelKind(0));
  EXPECT_EQ(1, m_Bgm.Play(0, 1, 1, 0, 0));
  EXPECT_TRUE(Take().empty()) << "the same slot again: the music goes on";
  EXPECT_EQ(1, m_Bgm.Play(0, 1, 0, 0, 1));
  Journal forced = {"Stop#0"};
  for (const std::string& line : Started(song, 0)) forced.push_back(line);
  EXPECT_EQ(forced, Take()) << "forced: stopped and started again, once";

  m_Bgm.StopAll();
  EXPECT_EQ((Journal{"Stop#0"}), Take());
  EXPECT_EQ(1, m_Bgm.Play(0, 1, 1, 0, 0));
  EXPECT_TRUE(Take().empty()) << "after StopAll the current slot stays stopped";
  EXPECT_EQ(1, m_Bgm.CurrentSlot());
}

TEST_F(BgmTest, FailuresStopEverythingAndTheNextRequestTriesAgain) {
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  std::string song = Make("song.ogg");
  m_Bgm.SetFile(0, song.c_str());
  m_Bgm.Play(0, 0, 1, 0, 0);
  std::string missing = m_Dir.File("missing.ogg");
  m_Bgm.SetFile(2, missing.c_str());
  // Drops the calls that started slot 0, so the next journal begins with the Stop the failing
  // request causes.
  Take();
  EXPECT_EQ(0, m_Bgm.Play(0, 2, 1, 0, 0));
  EXPECT_EQ((Journal{"Stop#0", "Close#0", "Load#0 " + missing}), Take());
  // With no current slot left, the same request is not taken for music already playing, so it
  // tries again without force.
  EXPECT_EQ(-1, m_Bgm.CurrentSlot());
  EXPECT_EQ(kBgmNothing, m_Bgm.ChannelKind(0));
  EXPECT_EQ(0, m_Bgm.Play(0, 2, 1, 0, 0)) << "tried again";
  // Two calls instead of three: the channel is already empty, so there is nothing to stop before
  // Close and Load.
  EXPECT_EQ(2u, Take().size());

  // An open slot tries Ogg, then MIDI, which takes only ".mid".
  std::string wave = m_Dir.File("sound.wav");
  // The 0 means only that the extension is unknown. The path is stored all the same, and Play can
  // still succeed, as music.dat shows below.
  EXPECT_EQ(0, m_Bgm.SetFile(3, wave.c_str()));
  EXPECT_EQ(0, m_Bgm.Play(0, 3, 1, 0, 0));
  EXPECT_EQ(nullptr, m_Bgm.MidiPlayers().m_Players[0]);
  EXPECT_EQ(kBgmNothing, m_Bgm.ChannelKind(0));
  std::string other = Make("music.dat");
  EXPECT_EQ(0, m_Bgm.SetFile(3, other.c_str()));
  EXPECT_EQ(1, m_Bgm.Play(0, 3, 1, 0, 0)) << "an Ogg file under another name";
  EXPECT_EQ(kBgmPlaysOgg, m_Bgm.ChannelKind(0));

  // Bad channels and slots are reported and fail.
  EXPECT_EQ(0, m_Bgm.Play(4, 0, 1, 0, 1));
  EXPECT_EQ(0, m_Bgm.Play(0, 9, 1, 0, 1));
  EXPECT_EQ(2, m_Window.TakeCloseRequests());
}

TEST_F(BgmTest, MidiSlotsPlayThroughTheMidiPlayers) {
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  std::string ogg = Make("song.ogg");
  MakeMidi("tune.mid");
  std::string upper = m_Dir.File("tune.MID");
  m_Bgm.SetFile(kBgmTitle, ogg.c_str());
  // The file on disk is tune.mid; SetFile lowers the extension, and Windows ignores case in file
  // names anyway.
  ASSERT_EQ(1, m_Bgm.SetFile(kBgmStage, upper.c_str()));
  ASSERT_EQ(1, m_Bgm.Play(0, kBgmTitle, 1, 0, 0));
  Take();
  EXPECT_EQ(1, m_Bgm.Play(0, kBgmStage, 1, 0, 0));
  EXPECT_EQ((Journal{"Stop#0"}), Take()) << "the Ogg player stops; no Ogg file is loaded";
  EXPECT_EQ(kBgmPlaysMidi, m_Bgm.ChannelKind(0));
  ASSERT_NE(nullptr, m_Bgm.MidiPlayers().m_Players[0]);
  EXPECT_TRUE(m_Bgm.MidiPlayers().m_Players[0]->HasImage());

  // An open slot whose Ogg attempt fails falls back to MIDI.
  std::string open = m_Dir.File("tune.mid");
  // Written straight into the arrays because SetFile with a ".mid" path would make this a MIDI
  // slot, and the fallback from Ogg would not be tried.
  m_Ogg[2][0] = '\0';
  CopyInto(m_Midi[2], sizeof m_Midi[2], open.c_str());
  EXPECT_EQ(1, m_Bgm.Play(0, 2, 1, 0, 0));
  EXPECT_EQ(kBgmPlaysMidi, m_Bgm.ChannelKind(0));

  EXPECT_EQ(1, m_Bgm.Play(0, kBgmTitle, 1, 0, 0));
  EXPECT_EQ(kBgmPlaysOgg, m_Bgm.ChannelKind(0));
  std::string missing = m_Dir.File("missing.mid");
  m_Bgm.SetFile(kBgmOption, missing.c_str());
  EXPECT_EQ(0, m_Bgm.Play(0, kBgmOption, 1, 0, 0));
  EXPECT_EQ("Midi " + missing + " Create ファイルが開けません", m_Log.Last());
}

TEST_F(BgmTest, WithoutTheModuleEveryCallIsInert) {
  SetVoxModuleName("Missing.dll");
  test::TempDir ecDir;
  std::string ec = ecDir.File("EC.txt");
  InitErrorLog(1, ec.c_str());
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(0, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  // Turns the error log off before EC.txt is read back below.
  InitErrorLog(0, "");
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("oggの初期化に失敗！", boxes.LastText());
  EXPECT_EQ((std::vector<std::string>{"m_Vox.Init失敗！"}), test::ReadLines(ec));
  EXPECT_EQ(0, m_Bgm.IsReady());
  std::string midi = MakeMidi("tune.mid");
  // Without a module, SetFile and Play return 1 though they do nothing, so a caller can learn the
  // state only from Init's result or IsReady.
  EXPECT_EQ(1, m_Bgm.SetFile(0, midi.c_str()));
  EXPECT_STREQ("bgm\\Title.mid", m_Midi[0]) << "no name changes";
  EXPECT_EQ(1, m_Bgm.Play(0, 0, 1, 0, 1));
  m_Bgm.StopAll();
  EXPECT_EQ(-1, m_Bgm.CurrentSlot());
  EXPECT_EQ(kBgmNothing, m_Bgm.ChannelKind(0));
  EXPECT_TRUE(m_Bgm.MidiPlayers().m_Players.empty()) << "a MIDI-only project is silent too";
  EXPECT_TRUE(Take().empty());
}

TEST_F(BgmTest, AFailedInitAfterAReadyOneLeavesTheManagerNotReady) {
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  SetVoxModuleName("Missing.dll");
  EXPECT_EQ(0, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  EXPECT_EQ(0, m_Bgm.IsReady());
  // Clears requests left from the failed Init, so the count at the end covers SetFile and Play
  // alone.
  m_Window.TakeCloseRequests();
  std::string midi = MakeMidi("tune.mid");
  EXPECT_EQ(1, m_Bgm.SetFile(kBgmStage, midi.c_str()));
  EXPECT_EQ(1, m_Bgm.Play(0, kBgmStage, 1, 0, 1));
  EXPECT_STREQ("bgm\\Stage.mid", m_Midi[kBgmStage]) << "no name changes";
  EXPECT_EQ(0, m_Window.TakeCloseRequests()) << "no call reaches the players the failed start-up let go";
}

// The folder ends at the last real backslash. In Shift-JIS the second byte of "ソ" and "表" equals a
// backslash, so a search byte by byte would cut the path in the middle of a character.
TEST(VoxModule, SitsInTheProgramsFolderWhateverTheProgramsName) {
  struct Case {
    const char* program;
    const char* expected;
  } cases[] = {
      {"C:\\games\\game.exe", "C:\\games\\Vox.dll"},
      {"C:\\ゲーム\\ソフト.exe", "C:\\ゲーム\\Vox.dll"},  // "ソ": second byte 0x5C
      {"C:\\表\\game.exe", "C:\\表\\Vox.dll"},
      {"game.exe", "Vox.dll"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ModuleBesideProgram(c.program, "Vox.dll")) << c.program;
  // The program's path has 3 + 250 + 6 = 259 characters and fits in 260 bytes, but with "Vox.dll"
  // in place of "g.exe" it has 261, so the result is empty and not a cut path.
  EXPECT_EQ("", ModuleBesideProgram(("C:\\" + std::string(250, 'x') + "\\g.exe").c_str(), "Vox.dll"));
}

TEST_F(BgmTest, APlayerThatCannotBeMadeClosesTheProgram) {
  // Passing 1 makes the fake fail to create a player. Init still returns 1; the failure shows only
  // as the message box and the close request.
  m_Fake.Reset(1);
  cScopedBoxAnswerer boxes;
  m_Window.TakeCloseRequests();
  EXPECT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  EXPECT_EQ("メモリが不足しています！", boxes.LastText());
  EXPECT_EQ(1, m_Window.TakeCloseRequests());
}

TEST_F(BgmTest, ChannelsAndTearDown) {
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  EXPECT_EQ(1, m_Bgm.SetPlayerCount(2));
  // Changing the count deletes the old players first and then makes all the new ones, so player 0
  // is not kept and the numbers go on at 1. The MIDI list gets the same size.
  EXPECT_EQ((Journal{"Create#0", "Delete#0", "Create#1", "Create#2"}), Take());
  EXPECT_EQ(2u, m_Bgm.MidiPlayers().m_Players.size());
  m_Bgm.UnInit();
  EXPECT_EQ((Journal{"Delete#1", "Delete#2"}), Take());
  EXPECT_EQ(0, m_Bgm.IsReady());
  EXPECT_EQ(1, m_Bgm.Play(0, 0, 1, 0, 1));
  EXPECT_EQ(1, m_Bgm.SetPlayerCount(3)) << "not ready: nothing";
  EXPECT_TRUE(Take().empty());
}

TEST_F(BgmTest, TheRealModulePlaysAnOggSlot) {
  // Replaces the fake's name set in SetUp, which works because Init has not run yet.
  SetVoxModuleName("Vox.dll");
  ASSERT_EQ(1, m_Bgm.Init(1, m_Ogg, m_Midi, kGameBgmSlots));
  std::string tone = test::ProgramFolder() + "\\media\\Tone.ogg";
  ASSERT_EQ(1, m_Bgm.SetFile(kBgmStage, tone.c_str()));
  EXPECT_EQ(1, m_Bgm.Play(0, kBgmStage, 1, 0, 0));
  EXPECT_EQ(0, m_Bgm.m_Vox.PlayingIndex());
  EXPECT_EQ(kBgmPlaysOgg, m_Bgm.ChannelKind(0));
  m_Bgm.SetFile(kBgmTitle, (test::ProgramFolder() + "\\media\\Missing.ogg").c_str());
  EXPECT_EQ(0, m_Bgm.Play(0, kBgmTitle, 1, 0, 0));
  // The failed load also ended the tone that was playing, as with the fake module.
  EXPECT_EQ(-1, m_Bgm.m_Vox.PlayingIndex());
  m_Bgm.UnInit();
}

}  // namespace
