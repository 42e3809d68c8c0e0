// The editor configuration file: default layout, files of every older format, window positions
// moved onto the screen, the palettes' shared visibility and damaged files; and the editor's own
// load and save of e_data\EditConfig.dat when the start could not read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "editor/model/EditConfig.h"

namespace {

// Checks cEditConfig and cEdWindowPos by building files byte by byte, loading them and comparing
// the fields, or by saving and comparing the bytes. ConfigFile and kNumbers describe the layout
// once, and both the older-format and the damaged-file tests draw on them. The placement tests
// save one object and load another, so they see the combined effect of both steps. The last test
// works on the globals g_EditConfig and g_EditConfigFile instead, where the load must come before
// the save because the save depends on how the load went.
class EditConfigTest : public ::testing::Test {
 protected:
  // Gives each test the same record version, whatever an earlier test set; the default-file test
  // expects 677 at the head of what Save writes.
  void SetUp() override { SetRecordVersion(kRecordVersion, 0); }
  test::TempDir dir{true};
};

using C = cEditConfig;

// The number fields in file order, the first version that stores each, and a value to store.
const struct {
  int from;
  int32_t C::*member;
  int32_t stored;
} kNumbers[] = {
    {288, &C::m_nStatusBarHeight, 31},  {288, &C::m_nToolBarHeight, 32},      {130, &C::m_nNewStagePalette, 3},
    {95, &C::m_nBlockPage, 4},          {95, &C::m_nCharaPage, 5},            {95, &C::m_nItemPage, 6},
    {198, &C::m_nResizeDirX, 1},        {198, &C::m_nResizeDirY, 1},          {0, &C::m_bEditPlacedEvent, 1},
    {0, &C::m_bEditEventBeforePlacing, 0}, {0, &C::m_bAutoWorldNumber, 0},    {0, &C::m_bConvUseTransparent, 0},
    {0, &C::m_nConvTransparentIndex, 7}, {87, &C::m_bConvReplaceLine, 1},     {87, &C::m_nConvLineIn, 8},
    {87, &C::m_nConvLineOut, 9},        {0, &C::m_bConvOutputToInput, 1},
};

// A configuration file as `version` writes it.
test::Bytes ConfigFile(int version) {
  test::Bytes b;
  b.U32(static_cast<uint32_t>(version));
  int numbers = 0;
  // The count stands before the values, so it is worked out first. Version 72 stores 6 numbers,
  // version 95 stores 12, and 288 or later all 17.
  for (const auto& n : kNumbers) numbers += version >= n.from;
  b.U32(static_cast<uint32_t>(numbers));
  for (const auto& n : kNumbers)
    if (version >= n.from) b.I32(n.stored);
  // Collected apart because the string count must be written before the strings themselves.
  test::Bytes strings;
  int count = 0;
  auto add = [&](const char* s) {
    strings.Str(s);
    ++count;
  };
  // This string belongs to no member the tests check: the loader has to step over it. It comes
  // first before version 129, is absent in 129, and in 130 alone sits just before the output
  // folder, so a loader that misses it puts the wrong text into m_strConvOutputFolder.
  if (version < 129) add("捨てる");
  if (version >= 73) add("data\\stgq\\s.stgq_677");
  if (version >= 130) {
    add("tmpl");
    add("pal.pltq");
  }
  if (version == 130) add("捨てる");
  add("out");
  b.U32(static_cast<uint32_t>(count)).Append(strings);
  if (version >= 130)
    for (int i = 0; i < kWindowPlacements; ++i) b.U32(6).I32(1).I32(10 + i).I32(20 + i).I32(300).I32(200).I32(i % 2).U32(0);
  return b;
}

TEST_F(EditConfigTest, DefaultFileHasTheLayoutAndReadsBackUnchanged) {
  cEditConfig config;
  ASSERT_EQ(1, config.Save("EditConfig.dat"));
  test::Bytes expected;
  expected.U32(677).U32(17);
  // Same order as kNumbers: 20 and 28 are the status bar and tool bar heights.
  for (int32_t v : {20, 28, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 15, 0}) expected.I32(v);
  expected.U32(4).Str("").Str("data\\stgq\\Default.stgq_***").Str("").Str("bmp\\convert");
  for (int i = 0; i < kWindowPlacements; ++i) expected.U32(6).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1).U32(0);
  std::vector<uint8_t> written = test::ReadFileBytes("EditConfig.dat");
  EXPECT_EQ(expected.Data(), written);
  // A guard on the layout apart from the Bytes helper: 68 is 17 numbers of 4 bytes, 31 is 4 + 26
  // characters + 1, 16 is 4 + 11 + 1, and 352 is 11 placements of eight 4-byte values.
  EXPECT_EQ(4u + 4 + 68 + 4 + (4 + 31 + 4 + 16) + 352, written.size());

  cEditConfig back;
  // Load must overwrite this value, or again.dat would differ from the first file.
  back.m_strLastStage = "x";
  ASSERT_EQ(1, back.Load("EditConfig.dat"));
  ASSERT_EQ(1, back.Save("again.dat"));
  EXPECT_EQ(written, test::ReadFileBytes("again.dat"));
}

TEST_F(EditConfigTest, FilesOfEveryOlderFormat) {
  // Versions on both sides of each format change, such as 72 and 73 or 197 and 198, so that a
  // threshold off by one fails.
  for (int version : {72, 73, 86, 87, 94, 95, 128, 129, 130, 131, 197, 198, 287, 288, 677}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(test::WriteFileBytes("EditConfig.dat", ConfigFile(version).Data()));
    cEditConfig config;
    // 77 is stored by no file here, so a field still holding it after Load was left alone.
    for (const auto& n : kNumbers) config.*n.member = 77;
    config.m_strLastStage = config.m_strNewStageTemplate = config.m_strNewStagePaletteFile = "前";
    ASSERT_EQ(1, config.Load("EditConfig.dat"));

    for (size_t i = 0; i < sizeof kNumbers / sizeof kNumbers[0]; ++i) {
      const auto& n = kNumbers[i];
      int32_t expected = version >= n.from ? n.stored : 77;
      // These four fields are exceptions: a file too old to store them sets them to fixed values
      // rather than leaving them. Version 197 gives resize directions of 0, not 77, and version
      // 287 gives heights of 20 and 28.
      if (version < 198 && (n.member == &C::m_nResizeDirX || n.member == &C::m_nResizeDirY)) expected = 0;
      if (version < 288 && n.member == &C::m_nStatusBarHeight) expected = 20;
      if (version < 288 && n.member == &C::m_nToolBarHeight) expected = 28;
      EXPECT_EQ(expected, config.*n.member) << "number field " << i;
    }
    EXPECT_EQ(version >= 73 ? "data\\stgq\\s.stgq_677" : "前", config.m_strLastStage);
    EXPECT_EQ(version >= 130 ? "tmpl" : "前", config.m_strNewStageTemplate);
    EXPECT_EQ(version >= 130 ? "pal.pltq" : "前", config.m_strNewStagePaletteFile);
    EXPECT_EQ("out", config.m_strConvOutputFolder);
    for (int i = 0; i < kWindowPlacements; ++i) {
      const cEdWindowPos& pos = config.m_Pos[i];
      EXPECT_EQ(version >= 130 ? 1 : 0, pos.m_bValid) << i;
      EXPECT_EQ(version >= 130 ? 10 + i : 0, pos.m_nX) << i;
      EXPECT_EQ(version >= 130 ? 300 : 0, pos.m_nWidth) << i;
    }
  }
}

TEST_F(EditConfigTest, PlacementFieldsOfOldVersions) {
  struct Case {
    int version;
    test::Bytes body;
    int32_t valid, x, shown;
  };
  // Four numbers hold only position and size, so valid reads as 0 and shown as 1. The fifth
  // number, valid, goes in front of them and the sixth, shown, behind; a wrong offset shows up in
  // x or in the height of 8.
  const Case cases[] = {
      {71, test::Bytes().U32(4).I32(5).I32(6).I32(7).I32(8).U32(0), 0, 5, 1},
      {121, test::Bytes().U32(5).I32(1).I32(5).I32(6).I32(7).I32(8).U32(0), 1, 5, 1},
      {122, test::Bytes().U32(6).I32(1).I32(5).I32(6).I32(7).I32(8).I32(0).U32(0), 1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    test::Bytes file;
    ASSERT_TRUE(test::WriteFileBytes("pos.dat", file.U32(static_cast<uint32_t>(c.version)).Append(c.body).Data()));
    cEdWindowPos pos;
    ASSERT_EQ(1, pos.Load("pos.dat"));
    EXPECT_EQ(c.valid, pos.m_bValid);
    EXPECT_EQ(c.x, pos.m_nX);
    EXPECT_EQ(8, pos.m_nHeight);
    EXPECT_EQ(c.shown, pos.m_bShown);
  }
}

TEST_F(EditConfigTest, PlacementsAreMovedOntoTheScreen) {
  const int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN), fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
  cEditConfig config;
  config.m_Pos[0].Set(-100, -5, 640, 480);
  config.m_Pos[8].Set(fullWidth + 1000, fullHeight + 1, 5000, 4000);
  // The full-screen width itself is still an accepted position, so x stays and only larger values
  // are pulled back.
  config.m_Pos[9].Set(fullWidth, 3, 10, 10);
  ASSERT_EQ(1, config.Save("EditConfig.dat"));
  cEditConfig back;
  ASSERT_EQ(1, back.Load("EditConfig.dat"));
  EXPECT_EQ(0, back.m_Pos[0].m_nX);
  EXPECT_EQ(0, back.m_Pos[0].m_nY);
  EXPECT_EQ(640, back.m_Pos[0].m_nWidth);
  EXPECT_EQ(fullWidth, back.m_Pos[8].m_nX);
  EXPECT_EQ(fullHeight, back.m_Pos[8].m_nY);
  EXPECT_EQ(5000, back.m_Pos[8].m_nWidth) << "the size is not clamped";
  EXPECT_EQ(fullWidth, back.m_Pos[9].m_nX);
  EXPECT_EQ(3, back.m_Pos[9].m_nY);
}

TEST_F(EditConfigTest, CharacterAndItemPalettesFollowTheBlockPalettes) {
  cEditConfig config;
  config.m_Pos[kPosCommonBlocks].m_bShown = 0;
  // Hiding only the character palette has no lasting effect: after the reload it takes the
  // visibility of the stage blocks, which are shown.
  config.m_Pos[kPosStageCharas].m_bShown = 0;
  ASSERT_EQ(1, config.Save("EditConfig.dat"));
  cEditConfig back;
  ASSERT_EQ(1, back.Load("EditConfig.dat"));
  for (int i : {kPosCommonBlocks, kPosCommonCharas, kPosCommonItems}) EXPECT_EQ(0, back.m_Pos[i].m_bShown) << i;
  for (int i : {kPosStageBlocks, kPosStageCharas, kPosStageItems, kPosStageEditor}) EXPECT_EQ(1, back.m_Pos[i].m_bShown) << i;
}

TEST_F(EditConfigTest, MissingOrDamagedFilesKeepTheConfiguration) {
  cEditConfig config;
  config.m_strLastStage = "残る";
  config.m_Pos[2].Set(1, 2, 3, 4);
  EXPECT_EQ(0, config.Load("nothing.dat"));
  std::vector<uint8_t> cut = ConfigFile(677).Data();
  // The cut falls inside the last 32-byte placement, so everything before it is well formed. Load
  // must still apply none of it: a partial load would turn m_Pos[2].m_nX from 1 into 12.
  cut.resize(cut.size() - 10);
  ASSERT_TRUE(test::WriteFileBytes("EditConfig.dat", cut));
  EXPECT_EQ(0, config.Load("EditConfig.dat"));
  EXPECT_EQ("残る", config.m_strLastStage);
  EXPECT_EQ(1, config.m_Pos[2].m_nX);
  EXPECT_EQ(3, config.m_Pos[2].m_nWidth);
}

// An EditConfig.dat the start could not read is not saved over as the defaults: one table of how
// the file stood at the start's load (another program holding it and letting it go before the
// save, or holding on; damaged, one byte short; read-only; missing) and what the end's save, after
// this run moved the stage editor and opened another stage, does to it.
TEST_F(EditConfigTest, AFileTheStartCouldNotReadIsNotSavedOverAsTheDefaults) {
  using test::FileAt;
  const struct {
    FileAt at;
    int saved;
    std::string content;  // the file afterwards ("" when its bytes are as they were)
    bool kept;            // the damaged bytes kept beside it
  } cases[] = {
      // Read again at the save: what this run changed goes over what the file holds.
      {FileAt::HeldThenLetGo, 1, "toolbar 40 stage b at 7 page 2", false},
      {FileAt::HeldOn, 0, "", false},
      {FileAt::Damaged, 1, "toolbar 28 stage b at 7 page 0", true},
      {FileAt::ReadOnly, 0, "", false},
      {FileAt::Missing, 1, "toolbar 28 stage b at 7 page 0", false},
  };
  CreateDirectoryA("e_data", nullptr);
  cEditConfig old;
  // Tool bar height 40 and block page 2 differ from the defaults and are not touched by the
  // simulated run, so finding them afterwards proves that the file's own values survived.
  old.m_nToolBarHeight = 40;
  old.m_nBlockPage = 2;
  old.m_strLastStage = "a";
  old.m_Pos[kPosStageEditor].Set(3, 4, 500, 400);
  ASSERT_EQ(1, old.Save(kEditConfigFile));
  const std::vector<uint8_t> oldBytes = test::ReadFileBytes(kEditConfigFile);
  const auto content = [] {
    cEditConfig read;
    if (!read.Load(kEditConfigFile)) return std::string("unreadable");
    return "toolbar " + std::to_string(read.m_nToolBarHeight) + " stage " + read.m_strLastStage + " at " +
           std::to_string(read.m_Pos[kPosStageEditor].m_nX) + " page " + std::to_string(read.m_nBlockPage);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.at));
    // Both globals carry state from load to save, so each row starts with fresh ones.
    g_EditConfig = cEditConfig();
    g_EditConfigFile.Reset();
    std::vector<uint8_t> before;
    {
      // Destroyed at the end of the inner scope, before the checks below read the file.
      test::FileStanding file(kEditConfigFile, oldBytes, c.at);
      // Taken once the row's state is set up: for the damaged row these are the shortened bytes,
      // which the kept copy must match.
      before = file.Before();
      LoadEditConfig();  // as the start
      file.LetGoIf(FileAt::HeldThenLetGo);
      // The stage editor closed where it stood, and the end remembers the open stage.
      g_EditConfig.m_Pos[kPosStageEditor].Set(7, 8, 500, 400);
      g_EditConfig.m_strLastStage = "b";
      EXPECT_EQ(c.saved, SaveEditConfig());
    }
    if (c.content.empty()) {
      EXPECT_EQ(before, test::ReadFileBytes(kEditConfigFile));
    } else {
      EXPECT_EQ(c.content, content());
    }
    const std::vector<std::string> kept = test::KeptBeside(kEditConfigFile);
    ASSERT_EQ(c.kept ? 1u : 0u, kept.size());
    for (const std::string& copy : kept) {
      EXPECT_EQ(before, test::ReadFileBytes(copy));
      // Removed so that the next row counts only the copies it made itself.
      DeleteFileA(copy.c_str());
    }
  }
  // Leaves no trace of the last row in the globals for tests that run later in the same program.
  g_EditConfig = cEditConfig();
  g_EditConfigFile.Reset();
}

}  // namespace
