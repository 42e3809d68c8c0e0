// Files the game refuses (cut short, with bytes after their content, of a newer program, of a
// version no program writes, with a value no save writes) change nothing: the options, the boot
// settings, System.ini's settings and the database set are, after each refused load, what they
// were before it, byte for byte as they are saved again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "foundation/DialogSeam.h"
#include "foundation/Record.h"
#include "foundation/ReportLog.h"
#include "game/app/BootSetting.h"
#include "game/app/SystemIni.h"
#include "game/model/GameOption.h"
#include "model/Database.h"

namespace {

// One kind of file: what the whole file(s) hold, how the game loads them into its object, and the
// object's bytes as it saves them (for System.ini, which the game never writes: the settings'
// memory).
struct Kind {
  const char* name;
  std::vector<std::string> files;
  std::function<void()> writeWhole;
  std::function<int()> load;
  std::function<std::vector<uint8_t>()> bytes;
  bool recordFile;  // a record file: its first word is the format version
  // The 32-bit values at these offsets of the whole file, each set in turn to one no save writes.
  std::vector<std::pair<size_t, int32_t>> outOfRange = {};
};

// The damaged copies of a whole file: cut at every `stride`-th length, one byte after its
// content, (for a record file) the version word of a newer program and one no program writes, and
// each value of `outOfRange` in its place.
std::vector<std::vector<uint8_t>> Damaged(const std::vector<uint8_t>& whole, size_t stride, const Kind& kind) {
  std::vector<std::vector<uint8_t>> out;
  for (size_t length = 0; length < whole.size(); length += stride) out.emplace_back(whole.begin(), whole.begin() + length);
  if (kind.recordFile) {
    out.push_back(whole);
    out.back().push_back(0);
    for (const uint32_t version : {static_cast<uint32_t>(kRecordVersion + 1), 0xFFFFFFFFu}) {
      out.push_back(whole);
      std::memcpy(out.back().data(), &version, sizeof version);
    }
  }
  for (const auto& [offset, value] : kind.outOfRange) {
    out.push_back(whole);
    std::memcpy(out.back().data() + offset, &value, sizeof value);
  }
  return out;
}

class RefusedLoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRecordVersion(kRecordVersion, 1);
    ASSERT_EQ(1, InitReportLog(m_Dir.File("Report_Game.txt").c_str()));
    for (const char* folder : {"user_data", "data", "data\\database", "saved", "saved\\data", "saved\\data\\database"})
      ASSERT_TRUE(CreateDirectoryA(folder, nullptr));
  }

  // Saves a record into a file of its own and gives its bytes.
  static std::vector<uint8_t> SavedBytes(cRecord& record) {
    EXPECT_EQ(1, record.Save("saved\\record.dat"));
    return test::ReadFileBytes("saved\\record.dat");
  }
  // The ten files a copy of the database saves, one after the other.
  std::vector<uint8_t> SavedBytes(const cEdDatabase& db) {
    EXPECT_TRUE(SetCurrentDirectoryA("saved"));
    cEdDatabase copy = db;
    EXPECT_EQ(1, copy.SaveAll());
    std::vector<uint8_t> all;
    for (const char* path : DatabaseFiles) {
      const std::vector<uint8_t> file = test::ReadFileBytes(path);
      all.insert(all.end(), file.begin(), file.end());
    }
    EXPECT_TRUE(SetCurrentDirectoryA(".."));
    return all;
  }

  test::TempDir m_Dir{true};
  cScopedBoxAnswerer m_Boxes{IDOK};
};

TEST_F(RefusedLoadsTest, ARefusedFileLeavesItsObjectAsItWas) {
  cGameOption option;
  option.m_nColor = 5;
  option.m_bBgm = 0;
  option.m_nSeVolume = 3;
  option.m_nRankingMode = 2;
  option.m_strName = "こ";
  cBootSetting boot;
  boot.m_nDrawingMode = 0;
  boot.m_bDontAsk = 1;
  const std::vector<cEdIniKey> keys = cEdSystemData().m_vIniKeys;
  IniSettings ini;
  SetIniDefaults(ini, keys);
  ini.WindowMode = 1;
  cEdDatabase db;
  db.m_vAnime[1].m_strName = "前";
  db.m_vBgm.resize(3);

  const Kind kinds[] = {
      {"Option.dat", {"user_data\\Option.dat"},
       [] {
         cGameOption whole;
         whole.m_nColor = 23;
         whole.m_nSeVolume = 10;
         whole.m_nRankingMode = 3;
         whole.m_strName = "たろ";
         ASSERT_EQ(1, whole.Save("user_data\\Option.dat"));
       },
       [&] { return option.Load("user_data\\Option.dat"); }, [&] { return SavedBytes(option); }, true,
       // colour, music, sound volume, ranking registration
       {{8, 24}, {12, 2}, {16, -1}, {20, 4}}},
      {"Boot.dat", {"user_data\\Boot.dat"},
       [] {
         cBootSetting whole;
         ASSERT_EQ(1, whole.Save("user_data\\Boot.dat"));
       },
       [&] { return boot.Load("user_data\\Boot.dat"); }, [&] { return SavedBytes(boot); }, true},
      {"System.ini", {"System.ini"},
       [] {
         const std::string text = "Bpp=16\r\nVSync=1\r\nFreeStage=data\\stgq\\a.stgq\r\nExit\r\n";
         ASSERT_TRUE(test::WriteFileBytes("System.ini", std::vector<uint8_t>(text.begin(), text.end())));
       },
       [&] { return ReadSystemIni("System.ini", ini, keys); },
       [&] {
         const auto* p = reinterpret_cast<const uint8_t*>(&ini);
         return std::vector<uint8_t>(p, p + sizeof ini);
       },
       false},
      {"the database set", {std::begin(DatabaseFiles), std::end(DatabaseFiles)},
       [] {
         cEdDatabase whole;
         whole.m_vAnime.resize(4);
         whole.m_vPicture.resize(1);
         ASSERT_EQ(1, whole.SaveAll());
       },
       [&] { return db.LoadAll(); }, [&] { return SavedBytes(db); }, true},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    kind.writeWhole();
    const std::vector<uint8_t> before = kind.bytes();
    int refused = 0;
    for (const std::string& file : kind.files) {
      const std::vector<uint8_t> whole = test::ReadFileBytes(file);
      ASSERT_FALSE(whole.empty()) << file;
      // The database's files are larger: every seventh length of each.
      for (const std::vector<uint8_t>& damaged : Damaged(whole, kind.files.size() > 1 ? 7 : 1, kind)) {
        ASSERT_TRUE(test::WriteFileBytes(file, damaged));
        EXPECT_EQ(0, kind.load()) << file << ", " << damaged.size() << " bytes";
        EXPECT_EQ(before, kind.bytes()) << file << ", " << damaged.size() << " bytes";
        ++refused;
      }
      ASSERT_TRUE(test::WriteFileBytes(file, whole));
    }
    EXPECT_GT(refused, 20);
    EXPECT_EQ(1, kind.load()) << "the whole file loads";
    EXPECT_NE(before, kind.bytes()) << "and changes the object";
  }
}

}  // namespace
