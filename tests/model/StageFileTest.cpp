// Stage files on disk in the editor: recovery from the backup of an interrupted save, the save
// itself, loading on a worker thread, the editor's start, and the palette files.
#include <gtest/gtest.h>

#include <windows.h>

#include "StageFixture.h"
#include "foundation/DialogSeam.h"
#include "foundation/MainWindow.h"
#include "foundation/Thread.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/StageFile.h"

namespace stage_test {
namespace {

const char* const kPath = "data\\stgq\\forest.stgq_677";
const char* const kBackup = "data\\work\\forest.stgq_677";

test::Bytes NamedStage(const std::string& name, int version = kRecordVersion, int32_t marker = kStageEndMarker) {
  StageFileSpec desc;
  desc.version = version;
  desc.name = name;
  desc.marker = marker;
  return StageFile(desc);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Takes the messages left in this thread's queue.
std::vector<MSG> TakeMessages() {
  std::vector<MSG> messages;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg);
  return messages;
}

TEST_F(StageTest, DamagedStageFilesAreRecoveredOnlyFromASoundBackup) {
  enum Backup { kNone, kGood, kDamaged };
  const struct {
    const char* what;
    test::Bytes file;
    Backup backup;
    bool recovered;
  } cases[] = {
      {"intact", NamedStage("今"), kGood, false},
      {"damaged, no backup", NamedStage("今", 677, 0), kNone, false},
      {"damaged, backup damaged too", NamedStage("今", 677, 0), kDamaged, false},
      {"damaged", NamedStage("今", 677, 0), kGood, true},
      {"damaged, version 174", NamedStage("今", 174, 0), kGood, true},
      {"no whole version word", test::Bytes().U16(677), kGood, true},
      {"version 173, marker unchecked", NamedStage("今", 173, 0), kGood, false},
      {"version 172, no marker", NamedStage("今", 172), kGood, false},
  };
  for (const auto& c : cases) {
    Write(kPath, c.file);
    DeleteFileA(kBackup);
    const test::Bytes backup = c.backup == kGood ? NamedStage("前回") : NamedStage("前回", 677, 42);
    if (c.backup != kNone) Write(kBackup, backup);
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(1, RecoverStageFile(kPath)) << c.what;
    EXPECT_EQ(c.recovered ? backup.Data() : c.file.Data(), test::ReadFileBytes(kPath)) << c.what;
    EXPECT_EQ(c.backup != kNone && !c.recovered, Exists(kBackup)) << c.what;
    EXPECT_EQ(c.recovered ? 1 : 0, boxes.Count()) << c.what;
    if (c.recovered) {
      EXPECT_EQ("破損ファイル data\\stgq\\forest.stgq_677 を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…",
                boxes.LastText());
      EXPECT_EQ("ファイルの復旧", boxes.LastCaption());
    }
  }
  EXPECT_NE(std::string::npos, ReportText().find("Damaged stage file data\\stgq\\forest.stgq_677 kept: no backup"));
  DeleteFileA(kPath);
  EXPECT_EQ(1, RecoverStageFile(kPath));
  EXPECT_FALSE(Exists(kPath));
}

TEST_F(StageTest, StagesWithJapaneseNamesAreRecoveredAndFound) {
  // The second byte of "ソ" in the program's code page is the byte of a backslash.
  const char* const path = "data\\stgq\\ソード.stgq_677";
  const char* const backup = "data\\work\\ソード.stgq_677";
  EXPECT_EQ(backup, StageBackupPath(path));
  EXPECT_EQ(path, StageFilePath("ソード"));
  Write(path, NamedStage("今", 677, 0));
  Write(backup, NamedStage("前回"));
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(1, RecoverStageFile(path));
  EXPECT_EQ(NamedStage("前回").Data(), test::ReadFileBytes(path));
  EXPECT_FALSE(Exists(backup));
  ASSERT_EQ(1, LoadStageFile("data\\stgq\\ソード.stgq", 1, nullptr));
  EXPECT_EQ("前回", g_Stage.m_strName);
  EXPECT_EQ(path, g_Stage.m_strLoadPath);
}

TEST_F(StageTest, ADamagedFileThatCannotBeReplacedIsKeptAndReported) {
  const test::Bytes damaged = NamedStage("今", 677, 0);
  Write(kPath, damaged);
  Write(kBackup, NamedStage("前回"));
  // Another program holds the damaged file open and lets nobody remove it.
  HANDLE held = CreateFileA(kPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(1, RecoverStageFile(kPath));
  CloseHandle(held);
  EXPECT_EQ(damaged.Data(), test::ReadFileBytes(kPath));
  EXPECT_FALSE(Exists("data\\stgq\\forest.stgq_677.recover"));
  EXPECT_TRUE(Exists(kBackup));
  EXPECT_EQ("破損ファイルの削除に失敗しました！", boxes.LastText());
}

TEST_F(StageTest, SavingKeepsTheLastPlayerAndLeavesNoBackup) {
  cEdStage stage;
  stage.m_strName = "新";
  for (auto [x, y] : {std::pair{2, 1}, {6, 3}}) {
    cEdChara& hero = stage.m_vChara.at(static_cast<size_t>(x + (y << stage.m_nShift)));
    hero.m_sGraphic = 3;
    hero.m_cOperation = kOperatedByPlayer;
  }
  const test::Bytes old = NamedStage("旧");
  Write(kPath, old);
  cScopedBoxAnswerer boxes;
  ASSERT_EQ(1, SaveStageFile(stage, kPath));
  EXPECT_FALSE(Exists(kBackup));
  cEdStage read;
  ASSERT_EQ(1, read.Load(kPath));
  EXPECT_EQ("新", read.m_strName);
  int x, y;
  read.FindHero(x, y);
  EXPECT_EQ(std::make_pair(6, 3), std::make_pair(x, y));

  // A target that cannot be replaced keeps its content; the backup goes all the same.
  Write(kPath, old);
  SetFileAttributesA(kPath, FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(0, SaveStageFile(stage, kPath));
  SetFileAttributesA(kPath, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(old.Data(), test::ReadFileBytes(kPath));
  EXPECT_FALSE(Exists(kBackup));
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ("stgq_677", StageFileExtension());
  EXPECT_EQ(kPath, StageFilePath("forest"));
}

TEST_F(StageTest, LoadStageFileReadsOnAWorkerAndDropsMessages) {
  Write("data\\stgq\\forest.stgq_100", NamedStage("古い"));
  Write(kPath, NamedStage("新しい"));
  cScopedBoxAnswerer boxes;

  // The newest version of the name; a thread message posted meanwhile is dropped unseen.
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  ASSERT_EQ(1, LoadStageFile("data\\stgq\\forest.stgq", 1, nullptr));
  EXPECT_EQ("新しい", g_Stage.m_strName);
  EXPECT_EQ(kPath, g_Stage.m_strLoadPath);
  EXPECT_TRUE(TakeMessages().empty());

  // The path as given; a target takes the settings and gives up its cells and palette.
  cEdStage target;
  ASSERT_EQ(1, LoadStageFile("data\\stgq\\forest.stgq_100", 0, &target));
  EXPECT_EQ("古い", target.m_strName);
  EXPECT_TRUE(target.m_vBlock.empty() && target.m_vPaletteItem.empty());

  // Nothing of the name: 0 without a message. A file that does not read: reported.
  EXPECT_EQ(0, LoadStageFile("data\\stgq\\none.stgq", 1, nullptr));
  EXPECT_EQ(0, boxes.Count());
  Write("data\\stgq\\short.stgq_677", test::Bytes().U32(677).U32(98));
  EXPECT_EQ(0, LoadStageFile("data\\stgq\\short.stgq_677", 0, nullptr));
  EXPECT_EQ("ステージファイル data\\stgq\\short.stgq_677 の読み込みに失敗しました！", boxes.LastText());

  // A quit request cancels the load and stays for the caller's loop.
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  PostQuitMessage(7);
  EXPECT_EQ(0, LoadStageFile(kPath, 0, nullptr));
  const std::vector<MSG> left = TakeMessages();
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(static_cast<UINT>(WM_QUIT), left[0].message);
  EXPECT_EQ(7u, left[0].wParam);
}

TEST_F(StageTest, AWindowThatNeedsPaintingDoesNotHoldTheLoadAndIsPaintedAfterwards) {
  Write(kPath, NamedStage("森"));
  HWND shown = CreateWindowA("STATIC", "shown", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, shown);
  InvalidateRect(shown, nullptr, FALSE);
  ASSERT_EQ(1, LoadStageFile(kPath, 0, nullptr));
  EXPECT_EQ("森", g_Stage.m_strName);
  EXPECT_TRUE(GetUpdateRect(shown, nullptr, FALSE)) << "its paint is still due";
  DestroyWindow(shown);
}

unsigned __stdcall DestroyTheMainWindowFromHere(void*) {
  CloseMainWindow(BadIndexClose::Destroy);
  return 0;
}

TEST_F(StageTest, ACloseOfTheMainWindowWaitsForTheLoadAndIsKept) {
  Write(kPath, NamedStage("森"));
  HWND main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
  ASSERT_NE(nullptr, main);
  g_hMainWnd = main;
  InstallMainWindowClose();
  // A fatal error on another thread (the editor's own code: destroy) and the game's kind (post).
  cThread other;
  ASSERT_EQ(1, other.Start(DestroyTheMainWindowFromHere, nullptr));
  other.Wait();
  PostMessageA(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(1, LoadStageFile(kPath, 0, nullptr));
  EXPECT_TRUE(IsWindow(main)) << "nothing closes while the file is read";
  std::vector<MSG> left = TakeMessages();
  EXPECT_EQ(2u, left.size()) << "both requests kept for their owner";
  for (const MSG& msg : left) DispatchMessageA(&msg);
  EXPECT_FALSE(IsWindow(main));
  RemoveMainWindowClose();
  g_hMainWnd = nullptr;
}

TEST_F(StageTest, ReopeningTheLastStageFallsBackToANewStage) {
  std::string path = kPath;
  Write(kPath, NamedStage("前回"));
  EXPECT_EQ(1, ReopenStageFile(path));
  EXPECT_EQ("前回", g_Stage.m_strName);
  Write(kPath, test::Bytes().U32(677).U32(98));
  EXPECT_EQ(0, ReopenStageFile(path));
  EXPECT_EQ("", path);
  EXPECT_EQ(32, g_Stage.m_nWidth);
  EXPECT_EQ(32, g_Stage.m_nHeight);
  EXPECT_EQ("", g_Stage.m_strName);
}

// A common palette entry with inherit flags set, a link to common entry 1, and a graphic.
test::Bytes LinkedChara(int16_t graphic) {
  return ScalarBody(kCharaLayout, kRecordVersion, [&](int field, int) {
    if (field == kCGraphic) return static_cast<double>(graphic);
    if (field == kCSource) return 1.0;
    if (field == kCIndex) return 1.0;
    return kCharaLayout[static_cast<size_t>(field - 1)].def;
  }, OneString("")).Append(Tail(Flags(kCharaInheritGroups, 1), 2, true));
}

TEST_F(StageTest, TheCommonPaletteReadsWithItsRules) {
  test::Bytes file;
  file.U32(677).U32(0).U32(0);
  file.U32(1).Append(BlockBody(0));
  file.U32(3).Append(LinkedChara(9)).Append(CharaBody(4)).Append(LinkedChara(5));
  file.U32(2).Append(ItemBody(0)).Append(ItemBody(6));
  Write("data\\CommonPalette.cpltq", file);

  cEdCommonPalette palette;
  ASSERT_EQ(1, palette.Load(kCommonPaletteFile));
  ASSERT_EQ(2u, palette.m_vBlock.size());
  EXPECT_EQ(g_PrjOption.m_DefBlock, palette.m_vBlock[1]);
  EXPECT_EQ(1, palette.m_vBlock[1].m_sGraphic);
  ASSERT_EQ(3u, palette.m_vChara.size());
  // Entry 0 holds the defaults, whatever the file said; the others keep their link, not its flags.
  EXPECT_EQ(0, palette.m_vChara[0].m_sGraphic);
  EXPECT_EQ(0, palette.m_vChara[0].m_sInheritIndex);
  EXPECT_EQ(4, palette.m_vChara[1].m_sGraphic);
  EXPECT_EQ(Flags(kCharaInheritGroups), palette.m_vChara[2].m_bbInherit);
  EXPECT_EQ(kPaletteCommon, palette.m_vChara[2].m_cInheritSource);
  EXPECT_EQ(1, palette.m_vChara[2].m_sInheritIndex);
  ASSERT_EQ(2u, palette.m_vItem.size());
  EXPECT_EQ(6, palette.m_vItem[1].m_sGraphic);

  // A palette of one entry per list is written padded to two.
  g_PrjOption.m_DefBlock = cEdBlock();
  g_PrjOption.m_DefChara = cEdChara();
  g_PrjOption.m_DefItem = cEdItem();
  cEdCommonPalette fresh;
  ASSERT_EQ(1, fresh.Save("fresh.cpltq"));
  test::Bytes expected;
  expected.U32(677).U32(0).U32(0);
  expected.U32(2).Append(BlockBody(0)).Append(BlockBody(0));
  expected.U32(2).Append(CharaBody(0)).Append(CharaBody(0));
  expected.U32(2).Append(ItemBody(0)).Append(ItemBody(0));
  EXPECT_TRUE(SameBytes(expected.Data(), test::ReadFileBytes("fresh.cpltq")));
}

TEST_F(StageTest, StagePaletteFilesHoldTheListsAsTheyStand) {
  cEdStage source;
  source.Validate();
  source.m_vPaletteBlock.resize(4);
  source.m_vPaletteBlock[3].m_sGraphic = 33;
  source.m_vPaletteChara.resize(1);
  const std::string path = std::string(kStagePaletteFolder) + "forest.pltq";
  CreateDirectoryA("data\\pltq", nullptr);
  ASSERT_EQ(1, source.SavePalette(path.c_str()));
  const std::vector<uint8_t> bytes = test::ReadFileBytes(path);

  // A placed block that inherits its graphic from stage entry 3 follows the loaded palette.
  cEdStage stage;
  stage.Validate();
  stage.m_vPaletteBlock.resize(4);
  cEdBlock& cell = stage.m_vBlock.at(40);
  cell.m_sGraphic = 1;
  cell.m_cInheritSource = kPaletteStage;
  cell.m_sInheritIndex = 3;
  cell.m_bbInherit[kBlockInheritGraphic] = 1;
  ASSERT_EQ(1, stage.LoadPalette(path.c_str()));
  EXPECT_EQ(4u, stage.m_vPaletteBlock.size());
  EXPECT_EQ(1u, stage.m_vPaletteChara.size());  // padded only by the next validation
  EXPECT_EQ(33, cell.m_sGraphic);
  stage.Validate();
  EXPECT_EQ(2u, stage.m_vPaletteChara.size());

  // A file that does not open or does not read whole leaves the stage as it was.
  test::WriteFileBytes("cut.pltq", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
  for (const char* bad : {"cut.pltq", "missing.pltq"}) {
    EXPECT_EQ(0, stage.LoadPalette(bad)) << bad;
    EXPECT_EQ(2u, stage.m_vPaletteChara.size()) << bad;
    EXPECT_EQ(33, stage.m_vPaletteBlock[3].m_sGraphic) << bad;
  }
  EXPECT_EQ(0, stage.SavePalette("data"));  // a folder is never replaced
}

}  // namespace
}  // namespace stage_test
