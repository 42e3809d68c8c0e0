// The ten database files: default layout, round trips, loading order and failures, saving
// failures, the container's own rules.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "DatabaseFixture.h"
#include "foundation/DialogSeam.h"
#include "foundation/SetLock.h"

namespace dbtest {
namespace {

const char kLoadFailureText[] =
    "%s の読み込みに失敗しました！\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";

std::string LoadFailureText(const char* path) {
  char text[kLogTextSize];
  FormatInto(text, sizeof text, kLoadFailureText, path);
  return text;
}

// The files of a new project, in list order, built from the layout.
std::vector<test::Bytes> DefaultFiles() {
  auto twice = [](const test::Bytes& body) { return test::Bytes().Append(body).Append(body); };
  return {
      ListFile(677, 1, AnimeSetBody()),
      ListFile(677, 2, test::Bytes().Append(AnimeBody("なし")).Append(AnimeBody("アクションA"))),
      ListFile(677, 2, twice(CharaExcBmpBody())),
      ListFile(677, 1, SwordTypeBody()),
      ListFile(677, 2, twice(EffectBody())),
      ListFile(677, 2, test::Bytes().Append(KindEffectBody(0)).Append(KindEffectBody(1))),
      ListFile(677, 2, test::Bytes().Append(KindEffectBody(0)).Append(KindEffectBody(1))),
      ListFile(677, 2, twice(FileEntryBody())),
      ListFile(677, 2, twice(FileEntryBody())),
      ListFile(677, 2, twice(FileEntryBody())),
  };
}

// A database whose every list differs from the defaults in count and content.
void Fill(cEdDatabase& db) {
  db.m_vAnimeSet.resize(2);
  db.m_vAnimeSet[1].m_strName = "勇者";
  db.m_vAnimeSet[1].m_nFlyShift = 12;
  db.m_vAnimeSet[1].m_vAnimes[3].m_vFrames.resize(3);
  db.m_vAnimeSet[1].m_vAnimes[3].m_vFrames[2].m_bRunCommand = 1;
  db.m_vAnime.resize(3);
  db.m_vAnime[2].m_strName = "歩く\r\n二行目";
  db.m_vAnime[2].m_sSampleNo = 119;
  db.m_vAnime[2].m_cSampleKind = 4;
  db.m_vAnime[2].m_sSampleStart = -3;
  db.m_vAnime[2].m_vFrames.clear();
  db.m_vCharaExcBmp[1].m_strFile = "bmp\\chara\\giant.bmp";
  db.m_vCharaExcBmp[1].m_bGiant = 1;
  db.m_vCharaExcBmp[1].m_nGiantSize = 10;
  db.m_vSwordType[0].m_vPositions.resize(3);
  db.m_vSwordType[0].m_vPositions[2].m_nOffsetX = -320;
  db.m_vSwordType[0].m_vPositions[2].m_bMirrorY = 1;
  db.m_vSwordType.resize(2);
  db.m_vSwordType[1].m_vPositions.clear();
  db.m_vEffect[1].m_bNameIsFile = 1;
  db.m_vEffect[1].m_vFrames.resize(2);
  db.m_vEffect[1].m_vFrames[1].m_nCell = 640;
  db.m_vCharaEffect[1].m_nKind = 12;
  db.m_vCharaEffect[1].m_naParam[3] = -16;
  db.m_vScrEffect.resize(4);
  db.m_vScrEffect[3].m_nKind = 13;
  db.m_vScrEffect[3].m_naParam[4] = 60;
  db.m_vPicture.resize(1);
  db.m_vSound[1].m_strName = "ジャンプ";
  db.m_vSound[1].m_bNameIsFile = 1;
  db.m_vBgm.resize(5);
  db.m_vBgm[4].m_strFile = "bgm\\title.ogg";
}

std::vector<std::vector<uint8_t>> SaveAndReadFiles(cEdDatabase& db) {
  std::vector<std::vector<uint8_t>> files;
  EXPECT_EQ(1, db.SaveAll());
  for (const char* path : DatabaseFiles) files.push_back(test::ReadFileBytes(path));
  return files;
}

TEST_F(DatabaseTest, DefaultDatabaseIsWrittenInTheLayoutAndReadsBackUnchanged) {
  cEdDatabase db;
  db.m_vCharaEffect[0].m_nKind = 7;  // fixed to "no effect" before the save
  std::vector<std::vector<uint8_t>> written = SaveAndReadFiles(db);
  std::vector<test::Bytes> expected = DefaultFiles();
  for (int i = 0; i < kDatabaseLists; ++i) EXPECT_EQ(expected[i].Data(), written[i]) << DatabaseFiles[i];

  cEdDatabase other;
  Fill(other);
  ASSERT_EQ(1, other.LoadAll());
  EXPECT_EQ(written, SaveAndReadFiles(other));
  EXPECT_EQ("アクションA", other.m_vAnime[1].m_strName);
  EXPECT_EQ(2u, other.m_vPicture.size());
}

TEST_F(DatabaseTest, EveryListRoundTripsItsContent) {
  cEdDatabase db;
  Fill(db);
  std::vector<std::vector<uint8_t>> written = SaveAndReadFiles(db);

  cEdDatabase loaded;
  ASSERT_EQ(1, loaded.LoadAll());
  EXPECT_EQ(written, SaveAndReadFiles(loaded));
  EXPECT_EQ("歩く\r\n二行目", loaded.m_vAnime[2].m_strName) << "the editor keeps carriage returns";
  EXPECT_TRUE(loaded.m_vAnime[2].m_vFrames.empty()) << "a count of 0 reads as no frames";
  EXPECT_EQ(-3, loaded.m_vAnime[2].m_sSampleStart);
  EXPECT_EQ(1, loaded.m_vAnimeSet[1].m_vAnimes[3].m_vFrames[2].m_bRunCommand);
  EXPECT_EQ(10, loaded.m_vCharaExcBmp[1].m_nGiantSize);
  EXPECT_TRUE(loaded.m_vSwordType[1].m_vPositions.empty());
  EXPECT_EQ(640, loaded.m_vEffect[1].m_vFrames[1].m_nCell);
  EXPECT_EQ(-16, loaded.m_vCharaEffect[1].m_naParam[3]);
  EXPECT_EQ(4u, loaded.m_vScrEffect.size());
  EXPECT_EQ("bgm\\title.ogg", loaded.m_vBgm[4].m_strFile);
}

TEST_F(DatabaseTest, LoadingFixesTheNoEffectEntriesAndTakesEachFilesOwnVersion) {
  cEdDatabase db;
  SaveAndReadFiles(db);
  test::Bytes effects = test::Bytes().Append(KindEffectBody(5)).Append(KindEffectBody(5));
  WriteList(kDbCharaEffect, ListFile(677, 2, effects));
  WriteList(kDbScrEffect, ListFile(677, 2, effects));
  // Anime.dat of version 54 (no preview settings), AnimeSet.dat of version 118 (two animations,
  // no flying offset), Picture.dat with no entries.
  test::Bytes oldAnime;
  oldAnime.U32(0).U32(1).Str("古い").U32(2).Append(AnimeFrameBody(3, 4, 0)).Append(AnimeFrameBody(5, 6, 1));
  WriteList(kDbAnime, ListFile(54, 1, oldAnime));
  test::Bytes oldSet;
  oldSet.U32(2).I32(1).I32(2).U32(1).Str("旧").U32(2).Append(AnimeBody("a")).Append(AnimeBody("b"));
  WriteList(kDbAnimeSet, ListFile(118, 1, oldSet));
  WriteList(kDbPicture, ListFile(677, 0, test::Bytes()));

  Fill(db);
  db.m_vAnime[0].m_sSampleNo = 9;  // an entry already in the list keeps its place
  ASSERT_EQ(1, db.LoadAll());
  EXPECT_EQ(0, db.m_vCharaEffect[0].m_nKind);
  EXPECT_EQ(5, db.m_vCharaEffect[1].m_nKind);
  EXPECT_EQ(0, db.m_vScrEffect[0].m_nKind);
  EXPECT_EQ(5, db.m_vScrEffect[1].m_nKind);
  ASSERT_EQ(1u, db.m_vAnime.size());
  EXPECT_EQ("古い", db.m_vAnime[0].m_strName);
  EXPECT_EQ(2u, db.m_vAnime[0].m_vFrames.size());
  EXPECT_EQ(9, db.m_vAnime[0].m_sSampleNo) << "fields the old file lacks stay as they were";
  ASSERT_EQ(1u, db.m_vAnimeSet.size());
  ASSERT_EQ(4u, db.m_vAnimeSet[0].m_vAnimes.size());
  EXPECT_EQ("飛行移動", db.m_vAnimeSet[0].m_vAnimes[3].m_strName);
  EXPECT_TRUE(db.m_vPicture.empty());
  EXPECT_EQ(2u, db.m_vSound.size());
}

TEST_F(DatabaseTest, AMissingFileStopsTheLoadAndNamesThePath) {
  cEdDatabase saved;
  Fill(saved);
  SaveAndReadFiles(saved);
  ASSERT_TRUE(DeleteFileA(DatabaseFiles[kDbSwordType]));

  cEdDatabase db;
  const std::vector<std::vector<uint8_t>> before = SavedLists(db);
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(0, db.LoadAll());
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(LoadFailureText("data\\database\\SwordType.dat"), boxes.LastText());
  EXPECT_EQ("エラー", boxes.LastCaption());
  // Nothing is taken: the lists before the missing file keep their defaults as well.
  EXPECT_EQ(1u, db.m_vAnimeSet.size());
  EXPECT_EQ(2u, db.m_vAnime.size());
  EXPECT_EQ(1, db.m_vCharaEffect[0].m_nKind) << "no effect-kind fix after a failed load";
  EXPECT_EQ(before, SavedLists(db)) << "every list as it was";
}

TEST_F(DatabaseTest, ADamagedFileFailsWithTheMessageAndLeavesItsListAlone) {
  struct Case {
    const char* what;
    test::Bytes file;
  };
  test::Bytes picture = FileEntryBody("p", 0, "bmp\\p.bmp");
  std::string whole(reinterpret_cast<const char*>(picture.Data().data()), picture.Size());
  const Case cases[] = {
      {"empty file", test::Bytes()},
      {"version word cut", test::Bytes().U8(0xA5).U8(2)},
      {"no count", test::Bytes().U32(677)},
      {"count past the end", ListFile(677, 0x40000000, picture)},
      {"second body missing", ListFile(677, 2, picture)},
      {"body cut short", ListFile(677, 1, test::Bytes().Raw(whole.data(), whole.size() - 3))},
      {"string past the end", ListFile(677, 1, test::Bytes().U32(1).I32(0).U32(2).U32(0x7FFFFFF0))},
      {"more strings than the record has", ListFile(677, 1, test::Bytes().U32(1).I32(0).U32(9).U32(1).U32(1))},
      {"a newer program's file", ListFile(678, 1, picture)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cEdDatabase saved;
    Fill(saved);
    SaveAndReadFiles(saved);
    WriteList(kDbPicture, c.file);

    cEdDatabase db;
    db.m_vPicture[0].m_strName = "零";
    db.m_vPicture[1].m_strName = "元";
    db.m_vAnime[1].m_strName = "前";
    const std::vector<std::vector<uint8_t>> before = SavedLists(db);
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(0, db.LoadAll());
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(LoadFailureText("data\\database\\Picture.dat"), boxes.LastText());
    ASSERT_EQ(2u, db.m_vPicture.size());
    EXPECT_EQ("零", db.m_vPicture[0].m_strName) << "nothing of a damaged file is taken";
    EXPECT_EQ("元", db.m_vPicture[1].m_strName);
    EXPECT_EQ("前", db.m_vAnime[1].m_strName) << "nor of the whole files before it";
    EXPECT_EQ(before, SavedLists(db)) << "every list as it was";
  }
}

// A newer program's list file: refused with the box of a file that does not load, and one
// report-log line that names its version.
TEST_F(DatabaseTest, AListFileOfANewerProgramIsRefusedWithItsVersionInTheLog) {
  cEdDatabase saved;
  Fill(saved);
  SaveAndReadFiles(saved);
  std::vector<uint8_t> bgm = ReadList(kDbBgm);
  bgm[0] = 0xA6;  // 678
  bgm[1] = 0x02;
  WriteList(kDbBgm, test::Bytes().Raw(bgm.data(), bgm.size()));
  cEdDatabase db;
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(0, db.LoadAll());
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(LoadFailureText("data\\database\\Bgm.dat"), boxes.LastText());
  int named = 0;
  for (const std::string& line : ReportLines())
    named += line.find("Bgm.dat") != std::string::npos && line.find("version 678") != std::string::npos;
  EXPECT_EQ(1, named);
  EXPECT_EQ(2u, db.m_vBgm.size());
  EXPECT_EQ(1u, db.m_vAnimeSet.size()) << "nothing of the set is taken";
}

// The number of files in data\database\ (folders aside).
int DatabaseFolderFiles() {
  int files = 0;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA("data\\database\\*", &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return files;
}

// Every list file that cannot be replaced is named, whatever keeps it (held open by another
// program with any sharing, delete sharing too, read-only, a folder of its name), before anything
// is written: the save's failure and its box name them all, each with what keeps it, say that no
// file of the databases changed and what the user can do, and the report log names each.
TEST_F(DatabaseTest, SaveAllReplacesNoFileWhenOneCannotBeReplacedAndReportsEveryFailedFile) {
  cEdDatabase db;
  SaveAndReadFiles(db);
  ASSERT_TRUE(SetFileAttributesA(DatabaseFiles[kDbSound], FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(DeleteFileA(DatabaseFiles[kDbEffect]));
  ASSERT_TRUE(CreateDirectoryA(DatabaseFiles[kDbEffect], nullptr));
  const std::vector<std::vector<uint8_t>> old = ReadLists();
  // Held open by other programs: with read sharing, with none, with read and write sharing, with
  // read, write and delete sharing, with delete sharing only.
  const struct {
    DatabaseList list;
    DWORD share;
  } holds[] = {{kDbAnimeSet, FILE_SHARE_READ},
               {kDbAnime, 0},
               {kDbSwordType, FILE_SHARE_READ | FILE_SHARE_WRITE},
               {kDbPicture, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
               {kDbBgm, FILE_SHARE_DELETE}};
  std::vector<HANDLE> held;
  for (const auto& hold : holds) {
    held.push_back(CreateFileA(DatabaseFiles[hold.list], GENERIC_READ, hold.share, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, held.back()) << DatabaseFiles[hold.list];
  }
  Fill(db);
  cDatabaseSaveFailure failure;
  EXPECT_EQ(0, db.SaveAll(&failure));
  for (HANDLE h : held) CloseHandle(h);
  const std::vector<std::string> named = {DatabaseFiles[kDbAnimeSet], DatabaseFiles[kDbAnime],
                                          DatabaseFiles[kDbSwordType], DatabaseFiles[kDbEffect],
                                          DatabaseFiles[kDbPicture],   DatabaseFiles[kDbSound],
                                          DatabaseFiles[kDbBgm]};
  EXPECT_EQ(named, failure.failed);
  EXPECT_EQ(named, failure.unreplaceable);
  EXPECT_EQ(old, ReadLists()) << "every file keeps what it held";
  EXPECT_EQ(9, DatabaseFolderFiles()) << "no temporary left beside the nine files";
  SetFileAttributesA(DatabaseFiles[kDbSound], FILE_ATTRIBUTE_NORMAL);
  std::vector<std::string> lines = ReportLines();
  for (const std::string& path : named) {
    bool reported = false;
    for (const std::string& line : lines) reported |= line.find(path) != std::string::npos;
    EXPECT_TRUE(reported) << path;
  }
  const std::string heldOpen = "（別のプログラムに開かれています）\n";
  EXPECT_EQ(std::string("データベースを保存できませんでした！データベースのファイルは、どれも保存前のままです。\n"
                        "次のファイルに保存できませんでした！\n") +
                DatabaseFiles[kDbAnimeSet] + heldOpen + DatabaseFiles[kDbAnime] + heldOpen +
                DatabaseFiles[kDbSwordType] + heldOpen + DatabaseFiles[kDbEffect] + "（同じ名前のフォルダがあります）\n" +
                DatabaseFiles[kDbPicture] + heldOpen + DatabaseFiles[kDbSound] + "（読み取り専用になっています）\n" +
                DatabaseFiles[kDbBgm] + heldOpen +
                "そのプログラムを閉じ、そのフォルダを取り除き、読み取り専用を外してから、もう一度保存してください。",
            DatabaseSaveFailureText(failure));
}

// A save failing at any of its ten files, at any step (creating, writing, flushing the temporary,
// or replacing the file, the ten replaced as one), leaves the old set of files; its box says that
// the databases were not saved and none of their files changed, names the file that stopped the
// save with why (a failed write: no room on the disk; a replace refused while no program holds the
// file: its permissions, not a program to close), and what to do.
TEST_F(DatabaseTest, ASaveFailingAtEachOfItsTenFilesLeavesTheOldSet) {
  cEdDatabase db;
  SaveAndReadFiles(db);
  const std::vector<std::vector<uint8_t>> old = ReadLists();
  Fill(db);
  for (SaveFaultStep step : {SaveFaultStep::Create, SaveFaultStep::Write, SaveFaultStep::Flush, SaveFaultStep::Replace}) {
    for (int list = 0; list < kDatabaseLists; ++list) {
      SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step) << ", " << DatabaseFiles[list]);
      cDatabaseSaveFailure failure;
      {
        cScopedSaveFault fault(step, list);
        EXPECT_EQ(0, db.SaveAll(&failure));
      }
      EXPECT_EQ(std::vector<std::string>{DatabaseFiles[list]}, failure.failed);
      const bool replace = step == SaveFaultStep::Replace;
      EXPECT_EQ(std::string("データベースを保存できませんでした！データベースのファイルは、どれも保存前のままです。\n"
                            "次のファイルに保存できませんでした！\n") +
                    DatabaseFiles[list] +
                    (replace ? "（書き換えるアクセス許可がありません）\nファイルとフォルダのアクセス許可を変更してから"
                             : "（ディスクの空きが足りません）\nディスクの空きを増やしてから") +
                    "、もう一度保存してください。",
                DatabaseSaveFailureText(failure));
      EXPECT_EQ(old, ReadLists());
      EXPECT_EQ(kDatabaseLists, DatabaseFolderFiles()) << "no temporary left";
    }
  }
  EXPECT_EQ(1, db.SaveAll());
  EXPECT_NE(old, ReadLists());
  EXPECT_EQ(SavedLists(db), ReadLists());
}

// A save that fails at a file another program holds open and at another file that cannot be
// written: its box names both, each with what kept it, and what to do about each.
TEST_F(DatabaseTest, TheSaveBoxSaysWhatKeepsOnlyTheFilesThatCouldNotBeReplaced) {
  cEdDatabase db;
  SaveAndReadFiles(db);
  HANDLE held = CreateFileA(DatabaseFiles[kDbAnime], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  cDatabaseSaveFailure failure;
  {
    cScopedSaveFault fault(SaveFaultStep::Write, kDbBgm);
    EXPECT_EQ(0, db.SaveAll(&failure));
  }
  CloseHandle(held);
  EXPECT_EQ(std::string("データベースを保存できませんでした！データベースのファイルは、どれも保存前のままです。\n"
                        "次のファイルに保存できませんでした！\n") +
                DatabaseFiles[kDbAnime] + "（別のプログラムに開かれています）\n" + DatabaseFiles[kDbBgm] +
                "（ディスクの空きが足りません）\nそのプログラムを閉じ、ディスクの空きを増やしてから、もう一度保存してください。",
            DatabaseSaveFailureText(failure));
}

// A save whose replace of the second list fails after the first list's file, which had no content
// before (none there, or an empty file), was replaced, and whose roll-back cannot remove that file
// again (another program opened it just then): the box does not say that every file is as it was,
// and names that file, which holds the new content, with what keeps it; the report log names it.
TEST_F(DatabaseTest, TheSaveBoxNamesAFileThatHadNoContentAndCouldNotBeRemovedAgain) {
  cEdDatabase db;
  SaveAndReadFiles(db);
  Fill(db);
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "AnimeSet.dat empty before the save" : "AnimeSet.dat missing before the save");
    ASSERT_TRUE(empty ? test::WriteFileBytes(DatabaseFiles[kDbAnimeSet], {}) : DeleteFileA(DatabaseFiles[kDbAnimeSet]) != 0);
    std::vector<std::vector<uint8_t>> old = ReadLists();
    cDatabaseSaveFailure failure;
    {
      cScopedSaveFault fault(SaveFaultStep::PutBack, kDbAnime);
      EXPECT_EQ(0, db.SaveAll(&failure));
    }
    EXPECT_TRUE(failure.kept.empty());
    std::vector<std::vector<uint8_t>> now = ReadLists();
    EXPECT_EQ(SavedLists(db)[kDbAnimeSet], now[kDbAnimeSet]) << "the file holds the new content";
    now[kDbAnimeSet] = old[kDbAnimeSet];
    EXPECT_EQ(old, now) << "every other file keeps what it held";
    EXPECT_EQ(std::string("データベースを保存できませんでした！元に戻せなかったファイルのほかは、保存前のままです。\n"
                          "次のファイルに保存できませんでした！\n") +
                  DatabaseFiles[kDbAnime] +
                  "（書き換えるアクセス許可がありません）\nファイルとフォルダのアクセス許可を変更し、そのプログラムを閉じてから、"
                  "もう一度保存してください。\n保存前になかったか空だった次のファイルは、削除できなかったため保存した内容のままで"
                  "す：\n" +
                  DatabaseFiles[kDbAnimeSet] + "（別のプログラムに開かれています）",
              DatabaseSaveFailureText(failure));
    int named = 0;
    for (const std::string& line : ReportLines())
      named += line.find(std::string(DatabaseFiles[kDbAnimeSet]) + " had no content before and holds the new one") !=
               std::string::npos;
    EXPECT_EQ(empty ? 2 : 1, named) << "one line for each save";
  }
}

// A save killed after each of its ten replaces in turn: the next start finishes it, and the
// database reads the whole new set; when a temporary not yet moved in is cut short, the start
// undoes the save instead and the database reads the whole old set. Checked by content (the lists
// read, saved again, against the files of each set), and nothing is left beside the ten files.
TEST_F(DatabaseTest, ASaveKilledAfterAnyOfItsReplacesLeavesAWholeSetForTheNextStart) {
  cEdDatabase db;
  Fill(db);
  const std::vector<std::vector<uint8_t>> old = SaveAndReadFiles(db);
  struct Case {
    int after;  // the list whose replace the kill follows
    int cut;    // the list whose temporary is then cut short (-1: none)
  };
  std::vector<Case> cases;
  for (int list = 0; list < kDatabaseLists; ++list) cases.push_back({list, -1});
  cases.push_back({3, kDbPicture});
  cases.push_back({kDbSound, kDbBgm});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "killed after " << DatabaseFiles[c.after] << ", cut " << c.cut);
    const std::vector<std::vector<uint8_t>> fresh = KillDatabaseSaveAfter(c.after);
    if (c.cut >= 0) {
      // The temporary beside the list's file that holds its new content.
      const std::string pattern = std::string(DatabaseFiles[c.cut]) + ".~tvx*";
      std::string temp;
      WIN32_FIND_DATAA found;
      HANDLE h = FindFirstFileA(pattern.c_str(), &found);
      ASSERT_NE(INVALID_HANDLE_VALUE, h);
      do {
        const std::string path = std::string("data\\database\\") + found.cFileName;
        if (test::ReadFileBytes(path) == fresh[c.cut]) temp = path;
      } while (FindNextFileA(h, &found));
      FindClose(h);
      ASSERT_FALSE(temp.empty());
      ASSERT_TRUE(test::WriteFileBytes(temp, std::vector<uint8_t>(fresh[c.cut].begin(), fresh[c.cut].end() - 1)));
    }
    EXPECT_EQ(c.cut < 0 ? InterruptedSet::Finished : InterruptedSet::Undone, MakeDatabaseStart()->Result());
    cEdDatabase read;
    ASSERT_EQ(1, read.LoadAll());
    EXPECT_EQ(c.cut < 0 ? fresh : old, SavedLists(read));
    EXPECT_EQ(kDatabaseLists, DatabaseFolderFiles()) << "nothing left beside the ten files";
    for (int list = 0; list < kDatabaseLists; ++list) ASSERT_TRUE(test::WriteFileBytes(DatabaseFiles[list], old[list]));
  }
}

// While another program holds the set's lock (its start is reading the databases, or it is saving
// them) for as long as a save or a start waits for it (shortened here): a save writes nothing and
// its box says that another program is using the databases, not that a file failed; a start reads
// none of the files and its one box says only that another program is using them and to start
// again once it is done, and the program cannot go on.
TEST_F(DatabaseTest, WhileAnotherProgramHoldsTheLockASaveWritesNothingAndAStartReadsNothing) {
  cEdDatabase db;
  Fill(db);
  const std::vector<std::vector<uint8_t>> old = SaveAndReadFiles(db);
  db.m_vBgm.emplace_back();
  const cEdDatabase program = g_Database;
  g_Database.SetDefault();
  const cScopedSetLockWait wait(50);
  struct Holder {
    HANDLE holding, done;
  } holder = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* p) -> DWORD {
        Holder& h = *static_cast<Holder*>(p);
        const std::unique_ptr<cSetStart> start = MakeDatabaseStart();
        SetEvent(h.holding);
        WaitForSingleObject(h.done, 60000);
        return 0;
      },
      &holder, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holder.holding, 10000));
  cDatabaseSaveFailure failure;
  EXPECT_EQ(0, db.SaveAll(&failure));
  cScopedBoxAnswerer boxes;
  bool failureShown = false;
  EXPECT_EQ(0, LoadDatabasesAtStart(true, "開始できません。", &failureShown));
  SetEvent(holder.done);
  WaitForSingleObject(thread, 10000);
  for (HANDLE h : {thread, holder.holding, holder.done}) CloseHandle(h);
  EXPECT_TRUE(failure.otherSaving);
  EXPECT_TRUE(failure.failed.empty()) << failure.failed.front();
  EXPECT_EQ("別のプログラムがデータベースを使用しているため、保存できませんでした。\nしばらくしてからもう一度保存してください。",
            DatabaseSaveFailureText(failure));
  EXPECT_TRUE(failureShown);
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("エラー", boxes.LastCaption());
  EXPECT_EQ("別のプログラムがデータベースを使用しています。\nそのプログラムが使い終わってから、もう一度起動してください。",
            boxes.LastText());
  EXPECT_EQ(cEdDatabase().m_vAnimeSet.size(), g_Database.m_vAnimeSet.size()) << "no file was read";
  EXPECT_EQ(cEdDatabase().m_vBgm.size(), g_Database.m_vBgm.size()) << "no file was read";
  EXPECT_EQ(old, ReadLists());
  EXPECT_EQ(kDatabaseLists, DatabaseFolderFiles()) << "nothing left beside the ten files";
  EXPECT_EQ(1, db.SaveAll(&failure));
  EXPECT_FALSE(failure.otherSaving);
  g_Database = program;
}

// At a program's start the set's lock goes before any box (a save in another program never waits
// on one), and the start and the load of the databases show one box between them: a list that
// does not load (the loader's box), a record the start refused while the lists load (the start's
// box), or both (one box that names the list, says what the start found and ends with the
// program's own words for a start that cannot go on). A killed save's file that another program
// holds without letting it be read keeps the start from settling the save and the list from
// loading: one box as well. A save of the databases ends a mix only in a program that goes on: the
// box of one that ends here offers none, only what can be done (close the holder, start again).
TEST_F(DatabaseTest, AtTheStartTheLockGoesBeforeTheOneBoxOfTheDatabases) {
  cEdDatabase db;
  Fill(db);
  const std::vector<std::vector<uint8_t>> lists = SaveAndReadFiles(db);
  const cEdDatabase program = g_Database;
  const char* const failure = "開始できません。";
  const struct {
    const char* name;
    bool refusedRecord;
    bool damagedList;
    int heldShare;  // a save killed after its 4th replace, Bgm.dat then held with this sharing (-1: none)
    int loaded;
    const char* caption;
  } cases[] = {
      {"a list that does not load", false, true, -1, 0, "エラー"},
      {"a record the start refuses", true, false, -1, 1, "データベース"},
      {"both", true, true, -1, 0, "エラー"},
      {"a killed save's file held with no sharing", false, false, 0, 0, "エラー"},
      {"a killed save's file held with delete sharing only", false, false, FILE_SHARE_DELETE, 0, "エラー"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("data\\database\\*", &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA((std::string("data\\database\\") + found.cFileName).c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
    for (int list = 0; list < kDatabaseLists; ++list) ASSERT_TRUE(test::WriteFileBytes(DatabaseFiles[list], lists[list]));
    if (c.refusedRecord) KillDatabaseSaveAndDamageItsRecord();
    if (c.damagedList) WriteList(kDbBgm, ListFile(677, 5, test::Bytes()));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.heldShare >= 0) {
      KillDatabaseSaveAfter(3);
      held = CreateFileA(DatabaseFiles[kDbBgm], GENERIC_READ, static_cast<DWORD>(c.heldShare), nullptr, OPEN_EXISTING,
                         0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, held);
    }
    const bool told = c.refusedRecord || c.heldShare >= 0;
    int boxes = 0;
    bool lockFree = true;
    std::string text, caption;
    cScopedBoxAnswerer answerer([&](const char* t, const char* cap, UINT) {
      // The set's lock file, taken as another program would take it: a handle that shares nothing.
      HANDLE lock = CreateFileA("data\\database\\Database.~lck", GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
                                FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      lockFree = lockFree && lock != INVALID_HANDLE_VALUE;
      if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
      ++boxes;
      text = t;
      caption = cap;
      return IDOK;
    });
    bool failureShown = false;
    EXPECT_EQ(c.loaded, LoadDatabasesAtStart(false, failure, &failureShown));
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(1, boxes);
    EXPECT_EQ(c.caption, caption);
    EXPECT_TRUE(lockFree) << "the lock is let go before the box";
    EXPECT_EQ(told && !c.loaded, failureShown);
    if (c.damagedList || c.heldShare >= 0) {
      EXPECT_EQ(0u, text.find(LoadFailureText("data\\database\\Bgm.dat"))) << text;
    }
    if (told) {
      EXPECT_NE(std::string::npos, text.find("混ざっているおそれがあります")) << text;
      EXPECT_EQ(c.loaded == 1, text.find("データベースを保存すると") != std::string::npos)
          << "a save is offered only in a program that goes on: " << text;
    }
    if (c.heldShare >= 0) {
      EXPECT_NE(std::string::npos, text.find("次のファイルを使えません：\ndata\\database\\Bgm.dat（別のプログラムに開かれていま"
                                             "す）\nそのプログラムを閉じてから起動し直すと、保存を完了するか取り消せます。"))
          << text;
    }
    if (failureShown) {
      EXPECT_EQ(text.size() - strlen(failure), text.rfind(failure)) << text;
    }
  }
  g_Database = program;
}

// A start that had begun to change the databases' files when a step failed says so, and that a
// start again tries once more, not that a file it needs is missing: here a later save, killed
// after its first replace, carried the record an earlier start kept; the start undoes the later
// save (a temporary of it cut short) but cannot put the kept record back in its place, which
// another program holds open. Once nothing holds it, the next start puts it back and goes on with
// it (it is damaged: refused).
TEST_F(DatabaseTest, AStartThatStopsPartwaySaysSo) {
  cEdDatabase db;
  Fill(db);
  SaveAndReadFiles(db);
  KillDatabaseSaveAndDamageItsRecord();
  cEdDatabase later;
  ASSERT_EQ(1, later.LoadAll());
  later.ForEachList([](auto& entries, const char*) { entries.emplace_back(); });
  const std::vector<std::vector<uint8_t>> whole = SavedLists(later);
  {
    cScopedSaveFault fault(SaveFaultStep::KillAfter, 0);
    EXPECT_EQ(0, later.SaveAll());
  }
  std::string temp;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA("data\\database\\Anime.dat.~tvx*", &found);
  ASSERT_NE(INVALID_HANDLE_VALUE, find);
  do {
    const std::string path = std::string("data\\database\\") + found.cFileName;
    if (test::ReadFileBytes(path) == whole[kDbAnime]) temp = path;
  } while (FindNextFileA(find, &found));
  FindClose(find);
  ASSERT_FALSE(temp.empty()) << "the later save's temporary of the second list";
  std::vector<uint8_t> cut = whole[kDbAnime];
  cut.pop_back();
  ASSERT_TRUE(test::WriteFileBytes(temp, cut));
  HANDLE held = CreateFileA(kDatabaseSaveRecord, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  {
    const std::unique_ptr<cSetStart> start = MakeDatabaseStart();
    EXPECT_EQ(InterruptedSet::Unresolved, start->Result());
    const std::string text = DatabaseStartText(*start);
    EXPECT_NE(std::string::npos,
              text.find(std::string("。完了か取り消しの途中で、次のファイルを書き換えられませんでした：\n") +
                        kDatabaseSaveRecord +
                        "（別のプログラムに開かれています）\nそのプログラムを閉じてから起動し直すと、完了か取り消しをもう一度試"
                        "みます。"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("必要なファイルが足りません")) << text;
  }
  CloseHandle(held);
  EXPECT_EQ(InterruptedSet::Refused, MakeDatabaseStart()->Result());
}

// What no save can go past and the user must take away by hand (a file of other bytes in the
// record's place; a folder in the lock's place beside a damaged record a start kept) is named once,
// as that, not as kept: the box says that the databases cannot be saved while it stands, and that
// a save ends the mix once it is taken away.
TEST_F(DatabaseTest, WhatMustBeTakenAwayByHandIsNamedOnceAndBeforeTheSave) {
  const std::string lock = "data\\database\\Database.~lck";
  const std::string why =
      std::string("データベースの保存記録 ") + kDatabaseSaveRecord +
      " が壊れているか、古い形式か、保存が作ったものでないファイルを指しているため、使いませんでした。\n\ndata\\database\\ "
      "のデータベースのファイルは、保存前と保存後の内容が混ざっているおそれがあります。";
  const std::string save = "取り除いてからデータベースを保存すると、いま読み込まれている内容のまま保存され、混ざった状態は終わります。";
  const struct {
    const char* name;
    std::function<void()> make;
    std::function<std::string(int temporaries)> text;
  } cases[] = {
      {"a file of other bytes as the record",
       [] { ASSERT_TRUE(test::WriteFileBytes(kDatabaseSaveRecord, {'n', 'o', 't', 'e'})); },
       [&](int) {
         return why + "\n\n次のものがあるため、データベースを保存できません。手で取り除いてください：\n" + kDatabaseSaveRecord +
                "\n\n" + save;
       }},
      {"a folder as the lock, a damaged record",
       [&] {
         KillDatabaseSaveAndDamageItsRecord();
         ASSERT_TRUE(CreateDirectoryA(lock.c_str(), nullptr));
       },
       [&](int temporaries) {
         return why + "\n\n次のファイルを消さずに残しました：\n" + kDatabaseSaveRecord +
                "\nデータベースのファイルの一時ファイル（.~tvx）" + std::to_string(temporaries) +
                " 個\n\n次のものがあるため、データベースを保存できません。手で取り除いてください：\n" + lock + "\n\n" + save +
                "保存が済むと残したファイルは削除され、途中で終わった保存の前や後の内容には戻せなくなります。";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEdDatabase db;
    SaveAndReadFiles(db);
    c.make();
    int temporaries = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("data\\database\\*.~tvx*", &found);
    if (find != INVALID_HANDLE_VALUE) {
      do ++temporaries;
      while (FindNextFileA(find, &found));
      FindClose(find);
    }
    EXPECT_EQ(c.text(temporaries), DatabaseStartText(*MakeDatabaseStart()));
    cDatabaseSaveFailure failure;
    EXPECT_EQ(0, db.SaveAll(&failure)) << "no save goes past it";
    RemoveDirectoryA(lock.c_str());
    DeleteFileA(kDatabaseSaveRecord);
  }
}

// A CharaEffect or ScrEffect file that stores no records loads with its entry 0 (no effect) back:
// reported in the log, never through the checked access that would end the program.
TEST_F(DatabaseTest, EmptyEffectListsGetTheirNoEffectEntryBack) {
  for (DatabaseList list : {kDbCharaEffect, kDbScrEffect}) {
    auto entries = [list](const cEdDatabase& d) {
      return list == kDbCharaEffect ? d.m_vCharaEffect.size() : d.m_vScrEffect.size();
    };
    cEdDatabase db;
    SaveAndReadFiles(db);
    WriteList(list, ListFile(677, 0, test::Bytes()));
    EXPECT_EQ(1, db.LoadAll());
    ASSERT_EQ(1u, entries(db)) << list;
    EXPECT_EQ(0, db.m_vCharaEffect[0].m_nKind);
    EXPECT_EQ(0, db.m_vScrEffect[0].m_nKind);
    bool restored = false, badIndex = false;
    const std::string name = list == kDbCharaEffect ? "CharaEffect held" : "ScrEffect held";
    for (const std::string& line : ReportLines()) {
      restored |= line.find(name) != std::string::npos && line.find("entry 0 (no effect) is restored") != std::string::npos;
      badIndex |= line.find("err V[") != std::string::npos;
    }
    EXPECT_TRUE(restored) << list;
    EXPECT_FALSE(badIndex) << list;
    EXPECT_EQ(1, db.SaveAll());
    cEdDatabase again;
    EXPECT_EQ(1, again.LoadAll());
    EXPECT_EQ(1u, entries(again)) << "saved with its entry 0";
  }
}

TEST_F(DatabaseTest, SwordTimeIsTheSumHeldAt9999) {
  struct Case {
    std::vector<int32_t> times;
    int16_t total;
  };
  const Case cases[] = {
      {std::vector<int32_t>(11, 999), 9999},
      {{3, 4}, 7},
      {{}, 0},
      {{9998, 5, -10}, 9989},  // held after each addition
      {{0x7FFFFFFF, 0x7FFFFFFF}, 9999},
  };
  cEdDatabase db;
  for (const Case& c : cases) {
    db.m_vSwordType.resize(2);
    db.m_vSwordType[1].m_vPositions.assign(c.times.size(), cEdSwordPos());
    for (size_t i = 0; i < c.times.size(); ++i) db.m_vSwordType[1].m_vPositions[i].m_nTime = c.times[i];
    EXPECT_EQ(c.total, db.GetSwordTime(1)) << c.times.size() << " positions";
  }
}

TEST_F(DatabaseTest, SetDefaultRestoresTheEntriesOfANewProject) {
  cEdDatabase db;
  Fill(db);
  db.SetDefault();
  std::vector<std::vector<uint8_t>> written = SaveAndReadFiles(db);
  std::vector<test::Bytes> expected = DefaultFiles();
  for (int i = 0; i < kDatabaseLists; ++i) EXPECT_EQ(expected[i].Data(), written[i]) << DatabaseFiles[i];
}

}  // namespace
}  // namespace dbtest
