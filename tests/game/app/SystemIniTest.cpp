// System.ini: keys by their position in the project's key table, read byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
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

}  // namespace
