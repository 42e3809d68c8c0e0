// The game's own records and tables: the objects as the program starts with them, the options
// file, the key configuration, the ranking table, the system bitmap and font tables, the menus
// of System texts and the launch offsets of shots.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "game/app/GameObjects.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/KeyConfig.h"
#include "game/model/SaveNotice.h"
#include "game/model/SystemTextMenu.h"
#include "model/ProjectPaths.h"
#include "model/Shot.h"

namespace {

// Runs first thing in its own process: nothing has touched the objects yet.
TEST(GameObjectsTest, TheObjectsHoldTheirDefaultsBeforeStartUp) {
  EXPECT_EQ(kRecordVersion, g_nCurrentVersion);
  EXPECT_EQ(0, g_Stage.m_nWidth);
  EXPECT_TRUE(g_Stage.m_vBlock.empty() && g_Stage.m_vChara.empty() && g_Stage.m_vItem.empty());
  EXPECT_EQ(60, g_StageSettings.m_nFrameRate);
  EXPECT_EQ(20, g_WorldMap.m_nWidth);
  EXPECT_EQ(15, g_WorldMap.m_nHeight);
  EXPECT_EQ(9, g_WorldMap.m_nStartX);
  EXPECT_EQ(7, g_WorldMap.m_nStartY);
  ASSERT_EQ(2u, g_Database.m_vAnime.size());
  EXPECT_EQ("アクションA", g_Database.m_vAnime[1].m_strName);
  EXPECT_EQ(1u, g_Database.m_vSwordType.size());
  EXPECT_EQ(1u, g_CommonPalette.m_vChara.size());
  EXPECT_EQ(60, g_SystemData.m_nFont);
  EXPECT_TRUE(g_AnimeStepLists.empty() && g_EffectStepLists.empty());
  EXPECT_EQ(nullptr, thLoad.m_hThread);
  EXPECT_EQ(0, g_MenuCursor.Depth());
  EXPECT_EQ(nullptr, g_GameWindow.m_hWnd);
  EXPECT_TRUE(g_SoundSets.empty() && g_SceneSurfaces.empty() && Off_Msg.empty());

  EXPECT_EQ(1, g_GameOption.m_bBgm);
  EXPECT_EQ("aaa", g_GameOption.m_strName);
  ASSERT_EQ(static_cast<size_t>(kSaveSlots), g_SaveSlotList.size());
  for (const cSaveSlotInfo& slot : g_SaveSlotList) EXPECT_EQ(0, slot.m_bValid);
  ASSERT_EQ(5u, g_RankingTable.m_vGenres.size());
  const int32_t descending[] = {1, 1, 0, 1, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(descending[i], g_RankingTable.m_vGenres[i].m_bDescending);
    ASSERT_EQ(20u, g_RankingTable.m_vGenres[i].m_vEntries.size());
    EXPECT_EQ(0, g_RankingTable.m_vGenres[i].m_vEntries[19].m_bUsed);
  }
  EXPECT_STREQ("bmp\\Window.bmp", g_SysBmpInfo[kSysWindow].szFileName);
  EXPECT_EQ(16, g_FontDefs[kFont16].nHeight);
  EXPECT_EQ(1, g_DigitSheetInfo[2].bColorKey);
}

class GameRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 1);
    InitReportLog(dir.File("report.txt").c_str());
    CreateDirectoryA("user_data", nullptr);
  }
  test::TempDir dir{true};
};

test::Bytes OptionFile(int32_t colour, int32_t bgm, int32_t volume, int32_t mode, const std::string& name) {
  test::Bytes b;
  b.U32(677).U32(4).I32(colour).I32(bgm).I32(volume).I32(mode).U32(1).Str(name);
  return b;
}

// The options round-trip; a file with a value out of its range is damaged (no save writes one):
// logged as such, naming the value, and the options stay as they were.
TEST_F(GameRecordsTest, OptionsRoundTripAndAValueOutOfRangeIsDamage) {
  const char* const path = g_PathTable[kPathOption];
  cGameOption option;
  EXPECT_EQ(0, option.Load(path));  // no file: the defaults stay
  EXPECT_EQ(0, option.m_nColor);
  EXPECT_EQ(1, option.m_bBgm);
  EXPECT_EQ(7, option.m_nSeVolume);
  EXPECT_EQ(-150, SeVolumeAttenuation(option.m_nSeVolume));
  EXPECT_EQ(0, option.m_nRankingMode);
  EXPECT_EQ("aaa", option.m_strName);

  option.m_nColor = 23;
  option.m_bBgm = 0;
  option.m_nSeVolume = 10;
  option.m_nRankingMode = 3;
  option.m_strName = "たろ";
  ASSERT_EQ(1, option.Save(path));
  EXPECT_EQ(OptionFile(23, 0, 10, 3, "たろ").Data(), test::ReadFileBytes(path));
  cGameOption read;
  ASSERT_EQ(1, read.Load(path));
  EXPECT_EQ(23, read.m_nColor);
  EXPECT_EQ(0, read.m_bBgm);
  EXPECT_EQ(10, read.m_nSeVolume);
  EXPECT_EQ(3, read.m_nRankingMode);
  EXPECT_EQ("たろ", read.m_strName);

  const struct {
    int32_t colour, bgm, volume, mode;
    const char* logged;
  } cases[] = {
      {24, 0, 10, 3, "colour 24 outside 0-23"},
      {-1, 0, 0, 0, "colour -1 outside 0-23"},
      {0, 2, 10, 3, "music 2 outside 0-1"},
      {0, -5, 10, 3, "music -5 outside 0-1"},
      {23, 1, 11, 3, "sound volume 11 outside 0-10"},
      {23, 1, INT32_MIN, 3, "sound volume -2147483648 outside 0-10"},
      {23, 1, 10, 4, "ranking registration 4 outside 0-3"},
      {24, 2, 11, 4, "colour 24 outside 0-23"},  // the first one named, once
  };
  const std::string report = dir.File("report.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    ASSERT_TRUE(test::WriteFileBytes(path, OptionFile(c.colour, c.bgm, c.volume, c.mode, "x").Data()));
    cGameOption damaged;
    damaged.m_nColor = 5;
    const size_t lines = test::ReadLines(report).size();
    EXPECT_EQ(0, damaged.Load(path));
    EXPECT_EQ(5, damaged.m_nColor);
    EXPECT_EQ(1, damaged.m_bBgm);
    EXPECT_EQ(7, damaged.m_nSeVolume);
    EXPECT_EQ(0, damaged.m_nRankingMode);
    EXPECT_EQ("aaa", damaged.m_strName);
    const std::vector<std::string> log = test::ReadLines(report);
    ASSERT_EQ(lines + 1, log.size());
    EXPECT_EQ(std::string("Damaged data file ") + path + " : " + c.logged, log.back());
  }
  const int attenuation[] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
  for (int level = 0; level <= 10; ++level) EXPECT_EQ(attenuation[level], SeVolumeAttenuation(level));
  EXPECT_EQ(-10000, SeVolumeAttenuation(-3));
  EXPECT_EQ(0, SeVolumeAttenuation(99));
}

test::Bytes KeyConfigFile(const std::vector<std::pair<int32_t, uint16_t>>& entries, int32_t count, int32_t joysticks,
                          int32_t use) {
  test::Bytes b;
  for (const auto& [device, code] : entries) b.I32(device).U16(code).U16(0xBEEF);
  b.I32(count).I32(joysticks).I32(use);
  return b;
}

// The key configuration is read at its offsets; one with a value the input code cannot use is
// damaged (logged as such, naming it) and not used.
TEST_F(GameRecordsTest, TheKeyConfigurationIsReadAtItsOffsetsAndAnUnusableOneIsNotUsed) {
  const char* const path = g_PathTable[kPathKeyConfig];
  cKeyConfig config;
  SetDefaultKeyConfig(config);
  const uint16_t keys[] = {37, 39, 38, 40, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
  for (int i = 0; i < kKeyConfigEntries; ++i) {
    EXPECT_EQ(kKeyboardDevice, config.entries[i].nDevice);
    EXPECT_EQ(keys[i], config.entries[i].wCode);
  }
  EXPECT_EQ(12, config.nCount);
  EXPECT_EQ(1, config.nJoysticks);
  EXPECT_EQ(0, config.bUse);
  EXPECT_EQ(0, ReadKeyConfig(path, config));  // no file

  // Joystick 1's axes for the directions, keys and a joystick button for the buttons.
  std::vector<std::pair<int32_t, uint16_t>> entries = {{1, 256}, {1, 512}, {1, 1024}, {1, 2048}};
  for (int i = 0; i < 8; ++i) entries.push_back({8, static_cast<uint16_t>('A' + i)});
  entries[5] = {0, 2};
  ASSERT_TRUE(test::WriteFileBytes(path, KeyConfigFile(entries, 10, 2, 1).Data()));
  ASSERT_EQ(1, ReadKeyConfig(path, config));
  for (int i = 0; i < kKeyConfigEntries; ++i) {
    // The entries past the count (10) are not read: keyboard entries that are never pressed.
    EXPECT_EQ(i < 10 ? entries[i].first : kKeyboardDevice, config.entries[i].nDevice) << i;
    EXPECT_EQ(i < 10 ? entries[i].second : 0, config.entries[i].wCode) << i;
  }
  EXPECT_EQ(10, config.nCount);
  EXPECT_EQ(2, config.nJoysticks);
  EXPECT_EQ(1, config.bUse);

  // Values that name no input in the entries in use: the file is damaged, the configuration as it
  // was (the start then takes the default keys). Entries past the count are left undefined by the
  // file's tool: not read, whatever they hold (never pressed). A negative joystick count reads
  // none.
  const struct {
    int from;  // the entries from here to the last hold `value`
    std::pair<int32_t, uint16_t> value;
    int32_t count, joysticks;
    int used;
    int32_t usedJoysticks;
    const char* logged;  // the log line after the file's path; null: no line
  } cases[] = {
      {1, {-1, 256}, 10, 2, 0, 0, " : entry 1 names device -1"},
      {2, {8, 300}, 10, 2, 0, 0, " : entry 2 names key code 300"},  // no such key
      {7, {-1, 256}, 8, 2, 0, 0, " : entry 7 names device -1"},     // the last in use
      {0, {1, 256}, 13, 2, 0, 0, " : entry count 13 outside 4-12"},
      {0, {1, 256}, 3, 2, 0, 0, " : entry count 3 outside 4-12"},
      {8, {-1, 256}, 8, 2, 1, 2, nullptr},
      {10, {8, 300}, 10, 2, 1, 2, nullptr},
      {10, {16, 256}, 10, 2, 1, 2, nullptr},  // a joystick past 16 there is not read either
      {0, {1, 256}, 12, -1, 1, 0, ": joystick count -1, none read"},
      {0, {1, 256}, 12, INT32_MIN, 1, 0, ": joystick count -2147483648, none read"},
  };
  const std::string report = dir.File("report.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ", count " << c.count << ", joysticks " << c.joysticks);
    std::vector<std::pair<int32_t, uint16_t>> file = entries;
    for (int i = c.from; i < kKeyConfigEntries; ++i) file[static_cast<size_t>(i)] = c.value;
    ASSERT_TRUE(test::WriteFileBytes(path, KeyConfigFile(file, c.count, c.joysticks, 1).Data()));
    cKeyConfig read;
    SetDefaultKeyConfig(read);
    const size_t lines = test::ReadLines(report).size();
    EXPECT_EQ(c.used, ReadKeyConfig(path, read));
    const std::vector<std::string> log = test::ReadLines(report);
    if (c.logged) {
      ASSERT_EQ(lines + 1, log.size());
      const char* const prefix = c.used ? "Key configuration " : "Damaged key configuration ";
      EXPECT_EQ(std::string(prefix) + path + c.logged, log.back());
    } else {
      EXPECT_EQ(lines, log.size());
    }
    if (!c.used) {
      EXPECT_EQ(37, read.entries[0].wCode);
      EXPECT_EQ(12, read.nCount);
      EXPECT_EQ(0, read.bUse);
      continue;
    }
    EXPECT_EQ(c.count, read.nCount);
    EXPECT_EQ(c.usedJoysticks, read.nJoysticks);
    EXPECT_EQ(1, read.bUse);
    for (int i = 0; i < kKeyConfigEntries; ++i) {
      // The file's entries in use as they stand; past the count, never pressed.
      const std::pair<int32_t, uint16_t> expected =
          i < c.count ? file[static_cast<size_t>(i)] : std::make_pair(kKeyboardDevice, uint16_t{0});
      EXPECT_EQ(expected.first, read.entries[i].nDevice) << i;
      EXPECT_EQ(expected.second, read.entries[i].wCode) << i;
    }
  }
  // Joysticks past the 16 the input reads: not read, the rest of the file used.
  entries[0] = {16, 256};
  ASSERT_TRUE(test::WriteFileBytes(path, KeyConfigFile(entries, 10, 40, 1).Data()));
  ASSERT_EQ(1, ReadKeyConfig(path, config));
  EXPECT_EQ(kKeyboardDevice, config.entries[0].nDevice);
  EXPECT_EQ(0, config.entries[0].wCode);
  EXPECT_EQ(1, config.entries[1].nDevice);
  EXPECT_EQ(10, config.nCount);
  EXPECT_EQ(16, config.nJoysticks);
  EXPECT_EQ(std::string("Key configuration ") + path + ": joysticks past 16 not read", test::ReadLines(report).back());

  // A short file is not used and changes nothing.
  test::Bytes shortFile = KeyConfigFile(entries, 12, 1, 1);
  std::vector<uint8_t> bytes = shortFile.Data();
  bytes.resize(107);
  ASSERT_TRUE(test::WriteFileBytes(path, bytes));
  SetDefaultKeyConfig(config);
  EXPECT_EQ(0, ReadKeyConfig(path, config));
  EXPECT_EQ(37, config.entries[0].wCode);
  EXPECT_EQ(0, config.bUse);
}

TEST_F(GameRecordsTest, ARankingTableIsWrittenInItsLayoutAndOldFilesGetFiveGenres) {
  cRankingTable table;
  ASSERT_EQ(1, table.Save("cleared.rkg"));
  const std::vector<uint8_t> bytes = test::ReadFileBytes("cleared.rkg");
  ASSERT_EQ(2096u, bytes.size());
  test::Bytes expected;
  expected.U32(677).U32(0).U32(0).U32(5);
  for (int32_t flag : {1, 1, 0, 1, 1}) {
    expected.U32(1).I32(flag).U32(0).U32(20);
    for (int i = 0; i < 20; ++i) expected.U32(2).I32(0).I32(0).U32(1).Str("");
  }
  EXPECT_EQ(expected.Data(), bytes);

  // Version 180: three genres, all stored ascending.
  test::Bytes old;
  old.U32(180).U32(0).U32(0).U32(3);
  for (int g = 0; g < 3; ++g) {
    old.U32(1).I32(g == 1 ? 1 : 0).U32(0).U32(1);
    old.U32(2).I32(1).I32(100 + g).U32(1).Str("abc");
  }
  ASSERT_TRUE(test::WriteFileBytes("old.rkg", old.Data()));
  cRankingTable read;
  ASSERT_EQ(1, read.Load("old.rkg"));
  ASSERT_EQ(5u, read.m_vGenres.size());
  const int32_t flags[] = {0, 1, 0, 1, 1};
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(flags[g], read.m_vGenres[g].m_bDescending) << g;
    ASSERT_EQ(20u, read.m_vGenres[g].m_vEntries.size()) << g;
  }
  EXPECT_EQ("abc", read.m_vGenres[2].m_vEntries[0].m_strName);
  EXPECT_EQ(102, read.m_vGenres[2].m_vEntries[0].m_nValue);
  EXPECT_EQ(0, read.m_vGenres[3].m_vEntries[0].m_bUsed);
}

TEST(SystemBitmapsTest, TheTableDescribesEverySystemSurface) {
  const cSysBmpInfo* t = g_SysBmpInfo;
  struct Row {
    int index;
    const char* name;
    int colourKey, ddMemory, d3dMemory, shared, optional, mirrorW, width, height;
  };
  const Row rows[] = {
      {0, "bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0},
      {1, "bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0},
      {3, "bmp\\Block.bmp", 1, 1, 0, 1, 0, 0, 0, 0},
      {4, "bmp\\Character1.bmp", 1, 0, 0, 0, 0, 0, 0, 0},
      {5, "bmp\\Character1.bmp", 1, 0, 0, 1, 0, 32, 0, 0},
      {6, "bmp\\Character2.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
      {19, "bmp\\Character8.bmp", 1, 0, 0, 1, 1, 32, 0, 0},
      {21, "bmp\\Shot.bmp", 1, 0, 0, 1, 0, 16, 0, 0},
      {22, "bmp\\Character1.bmp", 1, 1, 0, 1, 0, 0, 0, 0},
      {25, "bmp\\Character2.bmp", 1, 1, 0, 1, 1, 32, 0, 0},
      {38, "bmp\\Shot.bmp", 1, 1, 0, 1, 0, 0, 0, 0},
      {39, "bmp\\Shot.bmp", 1, 1, 0, 1, 0, 16, 0, 0},
      {44, "bmp\\Mark.bmp", 1, 1, 0, 1, 0, 0, 0, 0},
      {45, "bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0},
      {48, "bmp\\GameMode.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
      {53, "bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0},
      {54, "bmp\\WorldBack.bmp", 0, 1, 0, 0, 1, 0, 0, 0},
      {55, "背景その1.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
      {62, "背景その8.bmp", 1, 0, 0, 0, 1, 0, 0, 0},
      {64, "E", 1, 1, 0, 0, 0, 0, 256, 960},
      {66, "E", 0, 1, 0, 0, 0, 0, 640, 480},
      {68, "E", 1, 1, 0, 1, 0, 0, 640, 480},
      {69, "E", 1, 0, 2, 0, 0, 0, 1024, 1024},
      {70, "E", 1, 1, 1, 0, 0, 0, 1024, 1024},
  };
  for (const Row& r : rows) {
    const cSysBmpInfo& e = t[r.index];
    EXPECT_STREQ(r.name, e.szFileName) << r.index;
    EXPECT_EQ(r.colourKey, e.bColorKey) << r.index;
    EXPECT_EQ(r.ddMemory, e.nMemoryKind) << r.index;
    EXPECT_EQ(r.d3dMemory, e.nMemoryType) << r.index;
    EXPECT_EQ(r.shared, e.bNoTexture) << r.index;
    EXPECT_EQ(r.optional, e.bOptional) << r.index;
    EXPECT_EQ(r.mirrorW, e.nCellW) << r.index;
    EXPECT_EQ(r.width, e.nWidth) << r.index;
    EXPECT_EQ(r.height, e.nHeight) << r.index;
  }
  // Every shared entry draws from its base, and only those.
  const std::pair<int, int> bases[] = {{3, 2}, {5, 4}, {21, 20}, {22, 4}, {23, 4}, {37, 18}, {39, 20}, {41, 40},
                                       {44, 43}, {68, 67}, {2, -1}, {4, -1}, {40, -1}, {67, -1}};
  for (const auto& [index, base] : bases) EXPECT_EQ(base, SysBmpBaseIndex(index)) << index;
  for (int i = 0; i < kSysSurfaces; ++i) {
    EXPECT_EQ(SysBmpBaseIndex(i) >= 0 ? 1 : 0, t[i].bNoTexture) << i;
    EXPECT_EQ(0, t[i].bIndexMap) << i;
    EXPECT_EQ(0, t[i].nCellH) << i;
  }

  const int heights[] = {9, 16, 30}, cells[] = {10, 16, 32}, caches[] = {2, 2, 0};
  for (int i = 0; i < kGameFonts; ++i) {
    const FONTDEF& d = g_FontDefs[i];
    EXPECT_STREQ("ＭＳ ゴシック", d.szFaceName);
    EXPECT_EQ(0, d.nWidth);
    EXPECT_EQ(heights[i], d.nHeight);
    EXPECT_EQ(cells[i], d.nCharPitch);
    EXPECT_EQ(cells[i], d.nLinePitch);
    EXPECT_EQ(241, d.nPalNum);
    EXPECT_EQ(45, d.nWindowSurface);
    EXPECT_EQ(1, d.nWindowBorder);
    EXPECT_EQ(240, d.nBorderPal);
    EXPECT_EQ(50, d.nLowerSheet);
    EXPECT_EQ(caches[i], d.bCache);
  }
}

TEST(SystemTextMenuTest, MenusAreCentredAndTheirTextsAreNeverFormats) {
  cEdSystemData saved = g_SystemData;
  // "しゅうりょう", "つづける", "リトライ" with a cursor column, centred on 320.
  EXPECT_EQ(264, GetMenuLeft(320, kTermPauseQuit, 3, 1));
  int width = 0;
  EXPECT_EQ(" しゅうりょう\n つづける\n リトライ\n", BuildSystemTextMenu(kTermPauseQuit, 3, 1, &width));
  EXPECT_EQ(7, width);
  // The notice without cursor column: one line as wide as its text.
  const std::string notice = g_SystemData.m_vTerms[kTermNoSaveSlot];
  EXPECT_EQ(notice + "\n", BuildSystemTextMenu(kTermNoSaveSlot, 1, 0, &width));
  EXPECT_EQ(CountChars(notice.c_str()), width);
  EXPECT_EQ(320 - width * 8, GetMenuLeft(320, kTermNoSaveSlot, 1, 0));
  EXPECT_EQ("", BuildSystemTextMenu(kTermNoSaveSlot, 0, 1, &width));
  // An author's text with format directives is shown as written.
  g_SystemData.m_vTerms[10] = "%s%n%d";
  EXPECT_EQ(" %s%n%d\n", BuildSystemTextMenu(10, 1, 1, &width));
  EXPECT_EQ(7, width);
  g_SystemData = saved;
}

TEST(SystemTextMenuTest, TheWindowLeavesRoomAroundTheText) {
  // No glyph touches the frame: the window reaches 2 pixels beyond the text on every side.
  cDrawRecording recording;
  DrawSystemTextMenu(264, 272, kTermPauseQuit, 3, 1);
  const std::vector<cDrawCall> windows = recording.Calls(cDrawCall::Kind::Window);
  ASSERT_EQ(1u, windows.size());
  EXPECT_EQ(std::vector<int>({262, 270, 7 * 16 + 4, 3 * 16 + 4}),
            std::vector<int>({windows[0].x, windows[0].y, windows[0].w, windows[0].h}));
  const std::vector<cDrawCall> texts = recording.Calls(cDrawCall::Kind::Text);
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ(264, texts[0].x);
  EXPECT_EQ(272, texts[0].y);
  EXPECT_EQ(" しゅうりょう\n つづける\n リトライ\n", texts[0].text);
}

// A failed save of the player's files raises the notice of that save; a good one leaves what is
// up. It is drawn as one menu line centred at the screen's bottom (letters as letters in English,
// whatever the symbol-image switch), and taken down by decide or cancel only.
TEST(SaveNoticeTest, AFailedSaveRaisesItsLineUntilDecideOrCancel) {
  ClearSaveNotice();
  EXPECT_EQ(1, NoteSave(PlayerSave::Story, 1));
  EXPECT_FALSE(SaveNoticeUp()) << "a good save tells nothing";
  const struct {
    PlayerSave what;
    const char* japanese;
    const char* english;
  } saves[] = {
      {PlayerSave::Ranking, "ランキングを保存できませんでした！", "The ranking could not be saved!"},
      {PlayerSave::Story, "セーブできませんでした！", "The game could not be saved!"},
      {PlayerSave::Challenge, "チャレンジの記録を保存できませんでした！", "The challenge record could not be saved!"},
      {PlayerSave::Options, "オプションを保存できませんでした！", "The options could not be saved!"},
  };
  cFont& font = g_Fonts[kFont16];
  const int lower = font.m_bLower;
  font.m_bLower = 1;  // the symbol-image switch on
  for (const auto& c : saves) {
    for (const int english : {0, 1}) {
      SCOPED_TRACE(english ? c.english : c.japanese);
      SetSaveNoticeEnglish(english);
      EXPECT_EQ(0, NoteSave(c.what, 0));
      ASSERT_TRUE(SaveNoticeUp());
      EXPECT_EQ(c.what, SaveNoticeKind());
      EXPECT_EQ(1, NoteSave(PlayerSave::Options, 1));
      EXPECT_EQ(c.what, SaveNoticeKind()) << "a good save of another file leaves it";
      const std::string text = english ? c.english : c.japanese;
      cDrawRecording recording;
      DrawSaveNotice();
      const std::vector<cDrawCall> texts = recording.Calls(cDrawCall::Kind::Text);
      ASSERT_EQ(1u, texts.size());
      EXPECT_EQ(text, texts[0].text);
      EXPECT_EQ(320 - 8 * CountChars(text.c_str()), texts[0].x) << "centred";
      EXPECT_EQ(436, texts[0].y) << "below the ranking panels";
      EXPECT_EQ(!english, texts[0].lowerSheet);
      ASSERT_EQ(1u, recording.Calls(cDrawCall::Kind::Window).size());
      EXPECT_EQ(1, font.m_bLower) << "the switch is given back";
      SaveNoticeSeen(4 | 8);
      EXPECT_TRUE(SaveNoticeUp()) << "other buttons leave it";
      SaveNoticeSeen(english ? 2 : 1);
      EXPECT_FALSE(SaveNoticeUp());
      cDrawRecording nothing;
      DrawSaveNotice();
      EXPECT_TRUE(nothing.m_vCalls.empty());
    }
  }
  font.m_bLower = lower;
  SetSaveNoticeEnglish(0);
}

TEST(ShotOffsetTest, CloneOffsetsFlipWhenTheUserFacesRight) {
  cEdShot shot;
  shot.m_sOffsetX = 10;
  shot.m_sOffsetXClone = 4;
  shot.m_bMirrorX = 1;
  shot.m_sOffsetY = -3;
  shot.m_sOffsetYClone = 2;
  shot.m_bMirrorY = 0;
  EXPECT_EQ(-18.0, shot.GetOffsetX(2, 1));
  EXPECT_EQ(18.0, shot.GetOffsetX(2, 0));
  EXPECT_EQ(1.0, shot.GetOffsetY(2, 1));
  shot.m_bMirrorX = 0;
  EXPECT_EQ(18.0, shot.GetOffsetX(2, 1));
}

}  // namespace
