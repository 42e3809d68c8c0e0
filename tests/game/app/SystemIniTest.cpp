// System.ini: keys by their position in the project's key table, read byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/app/SystemIni.h"

namespace {

std::vector<cEdIniKey> DefaultKeys() { return cEdSystemData().m_vIniKeys; }

struct IniCase {
  const char* name;
  std::string text;
  int result;
  int bpp;      // expected Bpp (default 0)
  int vsync;    // expected VSync (default 2)
  const char* freeStage;
};

std::string Lines(int count, const char* line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// A file that is not read whole (result 0) changes no setting: the defaults stay.
TEST(SystemIni, EdgeCasesOfTheFile) {
  const IniCase cases[] = {
      {"no Exit", "Bpp=16\n", 0, 0, 2, ""},
      {"Exit without a line feed at the end", "Bpp=16\nExit", 0, 0, 2, ""},
      {"exit in lower case", "Bpp=16\nexit\n", 0, 0, 2, ""},
      {"Exit=1 is a key", "Bpp=16\nExit=1\n", 0, 0, 2, ""},
      {"Exit", "Bpp=16\nExit\n", 1, 16, 2, ""},
      {"CR LF line ends", "Bpp=32\r\nExit\r\n", 1, 32, 2, ""},
      {"spaces around =", " Bpp = 16\nExit\n", 1, 0, 2, ""},
      {"comment after the value", "Bpp=16 // sixteen\nExit\n", 1, 16, 2, ""},
      {"comment lines", "// settings\n\nBpp=16\n;x\nExit\n", 1, 16, 2, ""},
      {"16/32", "Bpp=16/32\nExit\n", 1, 16, 2, ""},
      {"lower-case key", "bpp=16\nExit\n", 1, 0, 2, ""},
      {"signs", "Bpp=-8\nVSync=+1\nExit\n", 1, -8, 1, ""},
      {"abc", "VSync=abc\nExit\n", 1, 0, 0, ""},
      {"a key twice: the later wins", "Bpp=16\nBpp=32\nExit\n", 1, 32, 2, ""},
      {"FreeStage of one character", "FreeStage=a\nExit\n", 1, 0, 2, ""},
      {"FreeStage", "FreeStage=data\\stgq\\Stage.stgq\nExit\n", 1, 0, 2, "data\\stgq\\Stage.stgq"},
      {"FreeStage ending in CR", "FreeStage=data\\stgq\\S.stgq\r\nExit\r\n", 1, 0, 2, "data\\stgq\\S.stgq\r"},
      {"FreeStage of 260 characters", "FreeStage=" + std::string(260, 'x') + "\nExit\n", 1, 0, 2, ""},
      {"a zero byte ends the file", std::string("Bpp=16\n\0Bpp=32\n", 16), 1, 16, 2, ""},
      {"value cut by the end of the file", "Bpp=16", 0, 0, 2, ""},
      {"10000 lines", Lines(9999, "x\n") + "Bpp=16\nBpp=32\n", 1, 16, 2, ""},
  };
  const std::vector<cEdIniKey> keys = DefaultKeys();
  for (const IniCase& c : cases) {
    test::TempDir dir;
    const std::string path = dir.File("System.ini");
    ASSERT_TRUE(test::WriteFileBytes(path, std::vector<uint8_t>(c.text.begin(), c.text.end())));
    IniSettings s;
    SetIniDefaults(s, keys);
    EXPECT_EQ(c.result, ReadSystemIni(path.c_str(), s, keys)) << c.name;
    EXPECT_EQ(c.bpp, s.Bpp) << c.name;
    EXPECT_EQ(c.vsync, s.VSync) << c.name;
    EXPECT_STREQ(c.freeStage, s.FreeStage) << c.name;
  }
}

TEST(SystemIni, MissingFileAndDefaultsFromTheKeyTable) {
  std::vector<cEdIniKey> keys = DefaultKeys();
  IniSettings s;
  SetIniDefaults(s, keys);
  EXPECT_EQ(2, s.Direct3D);
  EXPECT_EQ(0, s.WindowMode);
  EXPECT_EQ(2, s.VSync);
  EXPECT_EQ(1, s.DD_FontCache);
  EXPECT_EQ(1, s.ShowFps);
  EXPECT_EQ(0, s.English);
  EXPECT_EQ(0, ReadSystemIni("no such folder\\System.ini", s, keys));

  // Names come from the table: a renamed key sets the setting of its position; position 9's
  // default never reaches English; entries from 10 on set nothing.
  keys[1].m_strKey = "Fenster";
  keys[9].m_nDefault = 1;
  keys[8].m_strDefault = "data\\stgq\\Start.stgq";
  keys.push_back(keys[2]);  // a second "Bpp" at position 10 is never reached
  SetIniDefaults(s, keys);
  EXPECT_EQ(0, s.English);
  EXPECT_STREQ("data\\stgq\\Start.stgq", s.FreeStage);
  test::TempDir dir;
  const std::string text = "Fenster=1\nWindowMode=0\nEnglish=1\nBpp=16\nExit\n";
  ASSERT_TRUE(test::WriteFileBytes(dir.File("System.ini"), std::vector<uint8_t>(text.begin(), text.end())));
  EXPECT_EQ(1, ReadSystemIni(dir.File("System.ini").c_str(), s, keys));
  EXPECT_EQ(1, s.WindowMode);
  EXPECT_EQ(1, s.English);
  EXPECT_EQ(16, s.Bpp);

  keys[8].m_strDefault = std::string(300, 'y');
  SetIniDefaults(s, keys);
  EXPECT_STREQ("", s.FreeStage) << "a default too long for the buffer is refused";
}

// A value outside what its key's setting means (the editor's key table takes defaults of 0 to
// 99) is one report-log line naming the key and the value, and is taken as before: every number
// setting a whole number of 0 to 99, a colour depth of 0, 8, 16 or 32, a stage path of two
// characters or more (an empty one is none; one too long has its own line).
TEST(SystemIni, EachValueOutOfItsRangeIsOneReportLine) {
  const struct {
    std::string lines;
    std::string report;  // the report-log line; empty: none
    int bpp = 0;         // Bpp afterwards
  } cases[] = {
      {"Direct3D=0\nDirect3D=99\nVSync=+1\nShowFps=2\nEnglish=1\nDD_VideoStretch=1\n", ""},
      {"Direct3D=100\n", "System.ini : Direct3D=100 is out of its range (a whole number of 0 to 99)"},
      {"WindowMode=-1\n", "System.ini : WindowMode=-1 is out of its range (a whole number of 0 to 99)"},
      {"VSync=abc\n", "System.ini : VSync=abc is out of its range (a whole number of 0 to 99)"},
      {"D3D_FontCache=1x\n", "System.ini : D3D_FontCache=1x is out of its range (a whole number of 0 to 99)"},
      {"DD_FontCache=\n", "System.ini : DD_FontCache= is out of its range (a whole number of 0 to 99)"},
      {"ShowFps=99999999999\n", "System.ini : ShowFps=99999999999 is out of its range (a whole number of 0 to 99)"},
      {"English=\xff\n", "System.ini : English=\xff is out of its range (a whole number of 0 to 99)"},
      {"Bpp=16\r\nBpp=8\nBpp=0\nBpp=32\r\n", "", 32},
      {"Bpp=24\n", "System.ini : Bpp=24 is out of its range (0, 8, 16 or 32)", 24},
      {"Bpp=16\r\nBpp=32x\r\n", "System.ini : Bpp=32x is out of its range (0, 8, 16 or 32)", 32},
      {"FreeStage=\nFreeStage=\r\nFreeStage=ab\n", ""},
      {"FreeStage=a\n", "System.ini : FreeStage=a is out of its range (a stage path of 2 to 259 characters)"},
      {"FreeStage=" + std::string(260, 'x') + "\n", "「" + std::string(260, 'x') + "」の読み込みに失敗しました！"},
      {"Unknown=-5\nbpp=24\n", ""},
  };
  const std::vector<cEdIniKey> keys = DefaultKeys();
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("Report.txt").c_str()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string text = c.lines + "Exit\n";
    ASSERT_TRUE(test::WriteFileBytes(dir.File("System.ini"), std::vector<uint8_t>(text.begin(), text.end())));
    const size_t before = test::ReadLines(dir.File("Report.txt")).size();
    IniSettings s;
    SetIniDefaults(s, keys);
    EXPECT_EQ(1, ReadSystemIni(dir.File("System.ini").c_str(), s, keys));
    EXPECT_EQ(c.bpp, s.Bpp) << "taken as before";
    const std::vector<std::string> lines = test::ReadLines(dir.File("Report.txt"));
    ASSERT_EQ(before + (c.report.empty() ? 0 : 1), lines.size());
    if (!c.report.empty()) {
      EXPECT_EQ(c.report, lines.back());
    }
  }
  InitReportLog(nullptr);
}

}  // namespace
