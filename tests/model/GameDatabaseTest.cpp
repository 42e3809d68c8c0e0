// The game's build of the database: its own load-failure box, and carriage returns removed
// from every string it reads.
#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "foundation/DialogSeam.h"

namespace dbtest {
namespace {

using GameDatabaseTest = DatabaseTest;

TEST_F(GameDatabaseTest, AMissingOrNewerFileIsReportedWithTheGamesMessage) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "newer");
    cEdDatabase db;
    ASSERT_EQ(1, db.SaveAll());
    if (missing)
      ASSERT_TRUE(DeleteFileA(DatabaseFiles[kDbBgm]));
    else
      WriteList(kDbBgm, ListFile(kRecordVersion + 1, 0, test::Bytes()));
    cScopedBoxAnswerer boxes;
    EXPECT_EQ(0, db.LoadAll());
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ("data\\database\\Bgm.dat のロードに失敗！", boxes.LastText());
  }
}

TEST_F(GameDatabaseTest, StringsLoseTheirCarriageReturns) {
  cEdDatabase db;
  db.m_vAnimeSet[0].m_vAnimes[2].m_strName = "一\r\n二\r\n";
  db.m_vPicture[1].m_strFile = "a\rb";
  db.m_vCharaEffect[1].m_strName = "\r\r";
  ASSERT_EQ(1, db.SaveAll());
  SetRecordVersion(kRecordVersion, 1);
  cEdDatabase loaded;
  ASSERT_EQ(1, loaded.LoadAll());
  EXPECT_EQ("一\n二\n", loaded.m_vAnimeSet[0].m_vAnimes[2].m_strName);
  EXPECT_EQ("ab", loaded.m_vPicture[1].m_strFile);
  EXPECT_EQ("", loaded.m_vCharaEffect[1].m_strName);
}

// The game saves no databases: after a start that could not settle a save of them, its box tells
// the user to save them in the editor.
TEST_F(GameDatabaseTest, AStartThatCannotSettleASaveSaysToSaveInTheEditor) {
  cEdDatabase db;
  ASSERT_EQ(1, db.SaveAll());
  KillDatabaseSaveAndDamageItsRecord();
  const std::string text = DatabaseStartText(*MakeDatabaseStart());
  EXPECT_NE(std::string::npos, text.find("\n\nエディターでデータベースを保存すると、エディターが読み込んだ内容のまま保存され"))
      << text;
  EXPECT_EQ(std::string::npos, text.find("\n\nデータベースを保存すると")) << text;
}

}  // namespace
}  // namespace dbtest
