// The sample project as the build leaves it in build/project: its default data copied to a
// folder's data\ loads whole through the game's data model; every bitmap of the system table and
// every file the data names exists with its size and the shared colour table; the blend tables
// and the MIDI files are sound; and another run of the generator writes the same bytes without
// touching the folders of a user's project.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/MidiData.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/model/StageLoading.h"
#include "model/GraphicSource.h"
#include "model/ProjectPaths.h"
#include "model/StageFile.h"

namespace {

std::string ProjectFolder() { return test::ProgramFolder() + "\\..\\project"; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Every file below `root`, as paths relative to it; folders whose relative path is in `skip` are
// left out.
void ListFiles(const std::string& root, const std::string& relative, std::vector<std::string>& out,
               const std::set<std::string>& skip = {}) {
  WIN32_FIND_DATAA found;
  const std::string folder = relative.empty() ? root : root + "\\" + relative;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (!skip.count(path)) ListFiles(root, path, out, skip);
    } else {
      out.push_back(path);
    }
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

void CopyTree(const std::string& from, const std::string& to) {
  std::vector<std::string> files;
  ListFiles(from, "", files);
  for (const std::string& file : files) {
    for (size_t i = file.find('\\'); i != std::string::npos; i = file.find('\\', i + 1))
      CreateDirectoryA((to + "\\" + file.substr(0, i)).c_str(), nullptr);
    CreateDirectoryA(to.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((from + "\\" + file).c_str(), (to + "\\" + file).c_str(), FALSE)) << file;
  }
}

// The header facts of an 8-bit BMP file and its colour table.
struct BmpFacts {
  bool ok = false;
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> colours;  // 256 entries of 4 bytes
};

BmpFacts ReadBmp(const std::string& path) {
  BmpFacts facts;
  const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  if (bytes.size() < 54 + 1024 || bytes[0] != 'B' || bytes[1] != 'M') return facts;
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  auto u16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  facts.width = i32(18);
  facts.height = i32(22);
  facts.bits = u16(28);
  const size_t table = 14 + static_cast<size_t>(i32(14));
  if (facts.bits != 8 || table + 1024 > bytes.size()) return facts;
  facts.colours.assign(bytes.begin() + static_cast<long>(table), bytes.begin() + static_cast<long>(table) + 1024);
  const size_t stride = (static_cast<size_t>(facts.width) + 3) & ~size_t{3};
  facts.ok = static_cast<size_t>(i32(10)) + stride * static_cast<size_t>(facts.height) == bytes.size();
  return facts;
}

// The pixels of an 8-bit BMP file's rectangle (x, y from the top) other than colour 0, the
// transparent one; -1 when the file cannot be read so.
int OpaquePixels(const std::string& path, int x0, int y0, int w, int h) {
  const BmpFacts facts = ReadBmp(path);
  if (!facts.ok || facts.height <= 0) return -1;
  const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  int32_t offset;
  std::memcpy(&offset, &bytes[10], 4);
  const size_t stride = (static_cast<size_t>(facts.width) + 3) & ~size_t{3};
  int n = 0;
  for (int y = y0; y < y0 + h && y < facts.height; ++y)
    for (int x = x0; x < x0 + w && x < facts.width; ++x)
      n += bytes[static_cast<size_t>(offset) + static_cast<size_t>(facts.height - 1 - y) * stride + static_cast<size_t>(x)] != 0;
  return n;
}

class SampleProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitReportLog(dir.File("report.txt").c_str());
    SetRecordVersion(kRecordVersion, 1);
    CopyTree(ProjectFolder() + "\\default", dir.Path() + "\\default");
    cScopedBoxAnswerer yes(IDYES);
    ASSERT_EQ(1, InstallDefaultData(nullptr));
    CreateProjectFolders();
  }
  void TearDown() override {
    g_Database.SetDefault();
    g_SystemData.SetDefault();
    g_WorldMap.SetDefault();
    g_CommonPalette.SetDefault();
    g_StageSettings.SetDefault();
    g_AnimeStepLists.clear();
    g_EffectStepLists.clear();
  }

  // The project's data loaded as the game starts.
  void LoadProject() {
    ASSERT_EQ(1, g_Database.LoadAll());
    ASSERT_EQ(1, g_SystemData.Load(g_PathTable[kPathSystemData]));
    BuildAnimeStepLists(g_AnimeStepLists);
    BuildEffectStepLists(g_EffectStepLists);
    ASSERT_EQ(1, g_WorldMap.Load(g_PathTable[kPathWorldMap]));
    ASSERT_EQ(1, g_CommonPalette.Load(g_PathTable[kPathCommonPalette]));
  }

  test::TempDir dir{true};
};

TEST_F(SampleProjectTest, TheDefaultDataLoadsWholeThroughTheGame) {
  cScopedBoxAnswerer boxes;
  LoadProject();
  EXPECT_EQ(0, boxes.Count());

  // Databases and system data as the sample describes them.
  EXPECT_EQ(g_Database.m_vAnime.size(), g_AnimeStepLists.size());
  EXPECT_EQ(g_Database.m_vEffect.size(), g_EffectStepLists.size());
  ASSERT_EQ(3u, g_Database.m_vCharaEffect.size());
  EXPECT_EQ("点滅", g_Database.m_vCharaEffect[1].m_strName);
  EXPECT_EQ("破裂", g_Database.m_vCharaEffect[2].m_strName);
  ASSERT_EQ(3u, g_Database.m_vScrEffect.size());
  EXPECT_EQ("振動（横）", g_Database.m_vScrEffect[1].m_strName);
  EXPECT_EQ("円", g_Database.m_vScrEffect[2].m_strName);
  EXPECT_EQ(1, g_Database.m_vCharaExcBmp.at(1).m_bGiant);
  EXPECT_EQ(3u, g_Database.m_vBgm.size());
  EXPECT_EQ(1000, g_SystemData.m_nScorePer1Up);
  EXPECT_EQ(3, g_SystemData.m_nChallengeWorlds);
  EXPECT_EQ(1, g_SystemData.m_bReplaySaveKeys);
  EXPECT_FALSE(g_SystemData.m_strGameTitle.empty());
  for (const std::string& sound : g_SystemData.m_vSoundFiles) EXPECT_FALSE(sound.empty());

  // The common palette: a hero operated by the player with its flows, and the other characters.
  const cEdChara& hero = g_CommonPalette.m_vChara.at(1);
  EXPECT_EQ(kOperatedByPlayer, hero.m_cOperation);
  EXPECT_EQ(6u, hero.m_vFlow.size());  // walk, jump, shoot, sword, blink when hurt, the clear after the boss
  EXPECT_EQ(8u, g_CommonPalette.m_vChara.size());
  EXPECT_EQ(5u, g_CommonPalette.m_vItem.size());

  // The world map: three worlds, each unlocked by the one before, the last back to the title.
  int worlds = 0, toTitle = 0;
  for (const cEdWorldEvent& e : g_WorldMap.m_vEvents) {
    const cEdWorldEventPage& page = e.m_vPages.at(0);
    if (page.m_nType != kWorldEventWorld) continue;
    ++worlds;
    EXPECT_EQ(page.m_nWorld - 1, page.m_nNeedWorld);
    toTitle += page.m_nGameClear == kGameClearToTitle;
  }
  EXPECT_EQ(3, worlds);
  EXPECT_EQ(1, toTitle);

  // Every stage starts with its hero: the stages of the world map, the challenge copies and the
  // default stage.
  std::vector<std::string> stages;
  for (const cEdWorldEvent& e : g_WorldMap.m_vEvents)
    if (!e.m_vPages.at(0).m_strStage.empty()) stages.push_back(e.m_vPages.at(0).m_strStage);
  for (const char* name : {"data\\stgq\\c01-1.stgq", "data\\stgq\\c02-1.stgq", "data\\stgq\\c03-1.stgq",
                           "data\\stgq\\Default.stgq"})
    stages.push_back(name);
  ASSERT_EQ(7u, stages.size());
  int autoScrolled = 0;
  for (const std::string& stage : stages) {
    ASSERT_EQ(1, StartStageFromFile(stage.c_str(), 1, &g_StageSettings)) << stage;
    EXPECT_GE(g_Stage.FindHero(), 0) << stage;
    EXPECT_EQ(0, boxes.Count()) << stage;
    autoScrolled += g_Stage.m_nScrollModeX == 1;
  }
  EXPECT_EQ(2, autoScrolled);  // stage 3 and its challenge copy
}

// Every character of the common palette drawn from the character sheets shows a picture in each
// cell its standing animation draws: the pattern moved on by the set's shifts for what the
// character is (flying, a block, invincible; a sign and a moving block are both invincible),
// as the game draws it.
TEST_F(SampleProjectTest, EveryCharacterDrawsCellsThatHoldItsPicture) {
  cScopedBoxAnswerer boxes;
  LoadProject();
  const std::string project = ProjectFolder() + "\\";
  int checked = 0;
  for (size_t i = 1; i < g_CommonPalette.m_vChara.size(); ++i) {
    const cEdChara& c = g_CommonPalette.m_vChara[i];
    if (c.m_cGraphicSource != kGraphicChara) continue;
    SCOPED_TRACE(c.m_strName);
    ASSERT_LT(static_cast<size_t>(c.m_sAnimeSet), g_Database.m_vAnimeSet.size());
    const cEdAnimeSet& set = g_Database.m_vAnimeSet[static_cast<size_t>(c.m_sAnimeSet)];
    int shift = c.m_sGraphicShift;
    if (c.m_cFlying) shift += set.m_nFlyShift;
    if (c.m_cBlock) shift += set.m_nBlockShift;
    if (c.m_cInvincible) shift += set.m_nInvincibleShift;
    const int graphic = c.m_sGraphic;
    const std::string sheet = project + "bmp\\Character" + std::to_string(graphic / 15 + 1) + ".bmp";
    ASSERT_FALSE(set.m_vAnimes.empty());
    for (const cEdAnimeFrame& frame : set.m_vAnimes[0].m_vFrames) {
      const int cell = frame.m_nPattern + shift;
      EXPECT_GT(OpaquePixels(sheet, 32 * cell, graphic % 15 * 32, 32, 32), 40) << "pattern " << cell;
      ++checked;
    }
  }
  EXPECT_GE(checked, 10);
}

TEST_F(SampleProjectTest, EveryBitmapAndFileTheGameAndTheDataNameExists) {
  cScopedBoxAnswerer boxes;
  LoadProject();
  const std::string project = ProjectFolder() + "\\";
  const BmpFacts palette = ReadBmp(project + "bmp\\plt\\Palette.bmp");
  ASSERT_TRUE(palette.ok);
  EXPECT_EQ(16, palette.width);
  EXPECT_EQ(24, palette.height) << "the game reads the colours from the 16 x 16 block at row 8";

  // Sizes of the system table's bitmaps (0: any).
  const std::map<std::string, std::pair<int, int>> sizes = {
      {"bmp\\plt\\Palette.bmp", {16, 24}},   {"bmp\\Debug.bmp", {32, 32}},         {"bmp\\Block.bmp", {256, 480}},
      {"bmp\\Shot.bmp", {128, 480}},         {"bmp\\Item.bmp", {512, 480}},        {"bmp\\Item_Mini.bmp", {256, 240}},
      {"bmp\\Mark.bmp", {480, 480}},         {"bmp\\Window.bmp", {640, 480}},      {"bmp\\StatusWindow.bmp", {640, 20}},
      {"bmp\\Title.bmp", {640, 480}},        {"bmp\\GameMode.bmp", {0, 7 * 32}},   {"bmp\\Accessory.bmp", {128, 208}},
      {"bmp\\Symbol.bmp", {416, 16}},        {"bmp\\Word.bmp", {320, 192}},        {"bmp\\WorldMapChip.bmp", {160, 64}},
      {"bmp\\WorldEvent.bmp", {64, 0}}};
  cSysBmpInfo table[kSysSurfaces];
  FillSysBmpInfo(table);
  std::set<std::string> bitmaps;
  for (int i = 0; i < kSysSurfaces; ++i) {
    const std::string name = table[i].szFileName;
    const bool placeholder = i >= kSysWorldBack && i < kSysStageBack + kSysStageBacks;
    if (name != "E" && !placeholder) bitmaps.insert(name);
  }
  EXPECT_EQ(24u, bitmaps.size());  // with the eight character sheets
  // The bitmaps the data names.
  for (const auto& e : g_Database.m_vCharaExcBmp) bitmaps.insert(e.m_strFile);
  for (const auto& e : g_Database.m_vSwordType) bitmaps.insert(e.m_strLeftBmp), bitmaps.insert(e.m_strRightBmp);
  for (const auto& e : g_Database.m_vEffect) bitmaps.insert(e.m_strFile);
  for (const auto& e : g_Database.m_vPicture) bitmaps.insert(e.m_strFile);
  for (int n = 0; n < 3; ++n) {
    ASSERT_EQ(1, StartStageFromFile((std::string("data\\stgq\\c0") + std::to_string(n + 1) + "-1.stgq").c_str(), 1,
                                    &g_StageSettings));
    for (const auto& back : g_Stage.m_vBack)
      if (!back.m_bColourFill) bitmaps.insert(back.m_strBitmap);
  }
  bitmaps.erase("");
  for (const std::string& name : bitmaps) {
    const BmpFacts bmp = ReadBmp(project + name);
    ASSERT_TRUE(bmp.ok) << name;
    EXPECT_EQ(palette.colours, bmp.colours) << name;
    const auto size = sizes.find(name);
    if (name.rfind("bmp\\Character", 0) == 0) {
      EXPECT_EQ(640, bmp.width) << name;
      EXPECT_EQ(480, bmp.height) << name;
    } else if (size != sizes.end()) {
      if (size->second.first) {
        EXPECT_EQ(size->second.first, bmp.width) << name;
      }
      if (size->second.second) {
        EXPECT_EQ(size->second.second, bmp.height) << name;
      }
    }
  }
  // The editor's second colour table and toolbar strips (16 x 15 buttons).
  EXPECT_EQ(palette.colours, ReadBmp(project + "bmp\\plt\\Palette2.bmp").colours);
  for (const auto& strip : std::map<std::string, int>{
           {"Pen", 5}, {"PltEdit", 2}, {"WorldPalette", 2}, {"Palette", 3}, {"TestPlay", 2}}) {
    const BmpFacts bmp = ReadBmp(project + "e_bmp\\ToolBar_" + strip.first + ".bmp");
    EXPECT_TRUE(bmp.ok) << strip.first;
    EXPECT_EQ(16 * strip.second, bmp.width) << strip.first;
    EXPECT_EQ(15, bmp.height) << strip.first;
  }

  // Sounds and music: every name is a file of the project (waves are 16-bit mono PCM).
  std::vector<std::string> waves = g_SystemData.m_vSoundFiles;
  for (const auto& e : g_Database.m_vSound)
    if (!e.m_strFile.empty()) waves.push_back(e.m_strFile);
  waves.push_back("wave\\free.wav");
  for (const std::string& wave : waves) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(project + wave);
    ASSERT_GT(bytes.size(), 44u) << wave;
    EXPECT_EQ(0, std::memcmp(bytes.data(), "RIFF", 4)) << wave;
    EXPECT_EQ(1, bytes[22]) << wave;   // mono
    EXPECT_EQ(16, bytes[34]) << wave;  // 16 bits
  }
  for (const auto& e : g_Database.m_vBgm) {
    if (!e.m_strFile.empty()) {
      EXPECT_TRUE(Exists(project + e.m_strFile)) << e.m_strFile;
    }
  }
  for (const char* music : {"bgm\\Stage.ogg", "bgm\\Free.ogg"}) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(project + music);
    ASSERT_GT(bytes.size(), 4u) << music;
    EXPECT_EQ(0, std::memcmp(bytes.data(), "OggS", 4)) << music;
  }
  EXPECT_EQ(0, boxes.Count());
}

TEST_F(SampleProjectTest, BlendTablesAndMidiFilesAreSound) {
  const std::string project = ProjectFolder() + "\\";
  for (int n = 0; n < 24; ++n) {
    char name[32];
    snprintf(name, sizeof name, "bmp\\hbt\\hbt%02d.dat", n);
    const std::vector<uint8_t> table = test::ReadFileBytes(project + name);
    ASSERT_EQ(65536u, table.size()) << name;
    // No mix gives the transparent index; a mix of two colours is the same either way round.
    for (int a = 0; a < 256; a += 17) {
      for (int b = 0; b < 256; b += 13) {
        EXPECT_NE(0, table[static_cast<size_t>(a) * 256 + b]) << name;
        EXPECT_EQ(table[static_cast<size_t>(a) * 256 + b], table[static_cast<size_t>(b) * 256 + a]) << name;
      }
    }
  }
  // In variation 0 a colour found once in the table mixed with itself is itself.
  const std::vector<uint8_t> table0 = test::ReadFileBytes(project + "bmp\\hbt\\hbt00.dat");
  for (int a : {16, 31, 100, 207, 208, 240}) EXPECT_EQ(a, table0[static_cast<size_t>(a) * 257]) << a;

  for (const char* midi : {"bgm\\Title.mid", "bgm\\Free.mid"}) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(project + midi);
    ASSERT_GT(bytes.size(), 14u) << midi;
    EXPECT_EQ(1, bytes[8] << 8 | bytes[9]) << midi;  // format 1
    cMidiData data((project + midi).c_str());
    EXPECT_TRUE(data.HasImage()) << midi;
  }
}

TEST_F(SampleProjectTest, AnotherRunWritesTheSameBytesAndLeavesAUsersFoldersAlone) {
  const std::string again = dir.Path() + "\\again";
  ASSERT_TRUE(CreateDirectoryA(again.c_str(), nullptr));
  // A user's project folders with something in them.
  for (const char* folder : {"project", "project\\data", "project\\user_data", "project\\e_data"}) {
    ASSERT_TRUE(CreateDirectoryA((again + "\\" + folder).c_str(), nullptr)) << folder;
    ASSERT_TRUE(test::WriteFileBytes(again + "\\" + folder + "\\mine.dat", {1, 2, 3})) << folder;
  }
  ASSERT_EQ(0u, test::RunProgram("sample_project.exe", "project work", again));

  std::vector<std::string> files;
  ListFiles(again + "\\project", "", files);
  int defaults = 0, mine = 0;
  for (const std::string& file : files) {
    if (file.size() >= 8 && file.substr(file.size() - 8) == "mine.dat") {
      ++mine;
      EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), test::ReadFileBytes(again + "\\project\\" + file)) << file;
      continue;
    }
    EXPECT_NE(0u, file.find("data\\")) << file;
    EXPECT_NE(0u, file.find("user_data\\")) << file;
    EXPECT_NE(0u, file.find("e_data\\")) << file;
    defaults += file.rfind("default\\", 0) == 0;
    EXPECT_EQ(test::ReadFileBytes(ProjectFolder() + "\\" + file), test::ReadFileBytes(again + "\\project\\" + file))
        << file;
  }
  EXPECT_EQ(4, mine);
  EXPECT_EQ(10 + 5 + 7, defaults);  // databases, the five project files, the stages
  EXPECT_FALSE(test::ReadFileBytes(again + "\\work\\Stage.wav").empty());
}

}  // namespace
