// The system settings sheet from the editor's own templates: the pages' enable rules as a user
// meets them, what OK, Apply and Cancel store and write, and the sound and music previews of
// page 3. Boxes and the file dialog are answered in-process; the music goes to a stand-in Ogg
// module that records its calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeVoxModule.h"
#include "ManagerLoop.h"
#include "TestSupport.h"
#include "editor/app/SystemSettingsPages.h"
#include "editor/app/SystemSettingsSheet.h"
#include "editor/framework/EditorState.h"
#include "editor/framework/SafeDelete.h"
#include "editor/framework/SoundPreview.h"
#include "foundation/BgmManager.h"
#include "foundation/CheckedAt.h"
#include "foundation/DialogSeam.h"
#include "foundation/ModelessManager.h"
#include "foundation/WindowTestSupport.h"
#include "model/Database.h"
#include "model/SystemData.h"

namespace {

using test::Pump;

class SystemSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));
    ASSERT_TRUE(CreateDirectoryA("bgm", nullptr));
    ASSERT_TRUE(CreateDirectoryA("wave", nullptr));
    g_SystemData.SetDefault();
    g_Database.m_vBgm.assign(4, cEdBgm());
    const char* const names[] = {"", "Title", "Missing", "Tune"};
    const char* const files[] = {"", "bgm\\Title.ogg", "bgm\\Missing.ogg", "bgm\\Tune.mid"};
    for (int i = 1; i < 4; ++i) {
      CheckedAt(g_Database.m_vBgm, i).m_strName = names[i];
      CheckedAt(g_Database.m_vBgm, i).m_strFile = files[i];
    }
    ASSERT_TRUE(test::WriteFileBytes("bgm\\Title.ogg", {1, 2, 3}));
    // A whole Standard MIDI File: one note and the end of its track.
    ASSERT_TRUE(test::WriteFileBytes("bgm\\Tune.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r',
                                                       'k', 0, 0, 0, 8, 0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}));

    SetVoxModuleName("FakeVox.dll");
    ASSERT_TRUE(m_Fake.Loaded());
    m_Fake.Reset();
    ASSERT_EQ(1, g_BgmManager.Init(1, m_Ogg, m_Midi, 1));
    MciInit(g_SoundPreview);

    owner.SetLayout(200, 100, 10, 10, 1000, 1000, WS_POPUP | WS_CAPTION, 0, 0, kNoStatusBar, 0, 0);
    owner.MoveTo(20, 20);
    ASSERT_TRUE(owner.Create("stage editor"));
  }
  void TearDown() override {
    SafeDelete(&g_pSystemSettingsSheet);
    SetSystemSettingsClosedHandler(nullptr);
    g_BgmManager.UnInit();
    SetVoxModuleName("Vox.dll");
    MciUnInit(g_SoundPreview);
    g_Database.m_vBgm.clear();
    g_SystemData.SetDefault();
  }

  void Open() {
    ASSERT_EQ(1, OpenSystemSettings(&owner));
    ASSERT_NE(nullptr, g_pSystemSettingsSheet);
  }
  // Shows page `index` (its window is made on the first visit).
  HWND Show(int index) {
    g_pSystemSettingsSheet->SetCurPage(index);
    return g_pSystemSettingsSheet->m_lpPages[static_cast<size_t>(index)]->m_hWnd;
  }
  // Presses a sheet button and runs the loop until the sheet is gone.
  void Press(int button) {
    SendMessageA(g_pSystemSettingsSheet->m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
    PostMessageA(owner.m_hWnd, WM_NULL, 0, 0);
    EXPECT_TRUE(Pump([] { return g_pSystemSettingsSheet == nullptr; }));
  }

  static HWND Item(HWND page, int id) { return test::Item(page, id); }
  static bool Checked(HWND page, int id) { return test::Checked(page, id); }
  static bool Enabled(HWND page, int id) { return test::Enabled(page, id); }
  static std::string Text(HWND page, int id) { return test::Text(page, id); }
  static void Click(HWND page, int id) { test::Click(page, id); }
  static void Select(HWND page, int id, int position) { test::Select(page, id, position); }
  static void Type(HWND page, int id, const char* text) {
    SetDlgItemTextA(page, id, text);  // the edit reports EN_UPDATE and EN_CHANGE itself
  }
  std::string TakeJournal() {
    std::string text = m_Fake.Journal();
    m_Fake.Reset();
    return text;
  }

  test::TempDir dir{true};
  test::TopWindowOf<52> owner;
  test::FakeVoxModule m_Fake;
  BgmOggName m_Ogg[1] = {""};
  BgmMidiName m_Midi[1] = {""};
};

TEST_F(SystemSettingsTest, EnableRulesFollowTheControlsAndCancelStoresNothing) {
  cEdSystemData& data = g_SystemData;
  data.m_bStoryShareLives = 1;
  data.m_bStoryMapOnDeath = 1;
  data.m_bStoryLivesOnMap = 1;
  data.m_nnLives[kGameStory] = 7;
  data.m_nnUnlimitedLives[kGameStory] = 0;
  data.m_vRanking[kGameChallenge].m_bEnabled = 0;
  data.m_nBitmapFormat = 0;
  data.m_byTransparentRGB[0] = 12, data.m_byTransparentRGB[1] = 34, data.m_byTransparentRGB[2] = 56;
  data.m_bbStock[kStockTransparency] = 0;
  data.m_bbStockReset[kStockTransparency] = 1;
  data.m_vOptionMenu[3].m_bShow = 1;
  data.m_bClear1Up = 0;
  data.m_bInvincibleEffect = 1;
  data.m_vStatusItems[kStatusWorldScore].m_bShow = 1;
  data.m_vStatusItems[kStatusWorldScore].m_bSymbol = 0;
  cScopedBoxAnswerer boxes;
  Open();
  char title[64] = "";
  GetWindowTextA(g_pSystemSettingsSheet->m_hWnd, title, sizeof title);
  EXPECT_STREQ("システムの設定", title);

  // Page 1: the score edit follows its switch, the preview the font combo.
  const HWND p1 = Show(0);
  ASSERT_NE(nullptr, p1);
  EXPECT_FALSE(IsWindowVisible(Item(p1, 1075))) << "the page's icon is hidden";
  const HWND applyButton = GetDlgItem(g_pSystemSettingsSheet->m_hWnd, 0x3021);
  EXPECT_FALSE(IsWindowEnabled(applyButton)) << "nothing changed yet";
  EXPECT_FALSE(Enabled(p1, 1327));
  EXPECT_TRUE(Enabled(p1, 1329));
  Click(p1, 1357);
  EXPECT_TRUE(Enabled(p1, 1327));
  EXPECT_TRUE(IsWindowEnabled(applyButton)) << "the page told the sheet";
  Click(p1, 1361);
  EXPECT_FALSE(Enabled(p1, 1329));
  const int font = data.m_nFont;
  Select(p1, 1454, font == 3 ? 4 : 3);
  auto* page1 = static_cast<cSystemPage1*>(g_pSystemSettingsSheet->m_lpPages[0]);
  const cDibBitmap& preview = page1->m_Preview.m_Ctrl.m_Bitmap;
  ASSERT_EQ(kFontPreviewWidth, preview.m_nWidth);
  ASSERT_EQ(kFontPreviewHeight, preview.m_nHeight);
  int white = 0, other = 0;
  for (int y = 0; y < preview.m_nHeight; ++y)
    for (int x = 0; x < preview.m_nWidth; ++x) {
      const uint32_t pixel = static_cast<const uint32_t*>(preview.m_lpBits)[y * preview.m_nWidth + x] & 0xFFFFFF;
      if (pixel == 0xFFFFFF) ++white;
      else if (pixel != 0) ++other;
    }
  EXPECT_GT(white, 20) << "the text in white";
  EXPECT_EQ(0, other) << "on black";
  EXPECT_EQ(font, data.m_nFont) << "nothing stored before the sheet applies";

  // Page 2: shared lives, "∞" and the ranking genres.
  const HWND p2 = Show(1);
  ASSERT_NE(nullptr, p2);
  EXPECT_TRUE(Checked(p2, 1356) && Checked(p2, 1358) && Enabled(p2, 1356) && Enabled(p2, 1358));
  Click(p2, 1320);
  for (int id : {1356, 1358}) {
    EXPECT_FALSE(Checked(p2, id)) << id;
    EXPECT_FALSE(Enabled(p2, id)) << id;
  }
  Click(p2, 1320);
  for (int id : {1356, 1358}) {
    EXPECT_FALSE(Checked(p2, id)) << id << " comes back unchecked";
    EXPECT_TRUE(Enabled(p2, id)) << id;
  }
  EXPECT_TRUE(Enabled(p2, 1321));
  Click(p2, 1327);
  EXPECT_FALSE(Enabled(p2, 1321));
  EXPECT_EQ("7", Text(p2, 1321)) << "the value stays";
  for (int id : {1332, 1333, 1334, 1352, 1353}) EXPECT_FALSE(Enabled(p2, id)) << id;
  Click(p2, 1335);
  for (int id : {1332, 1333, 1334, 1352, 1353}) EXPECT_TRUE(Enabled(p2, id)) << id;

  // Page 3: the colour edits follow the format, the reset boxes their stock boxes.
  const HWND p3 = Show(2);
  ASSERT_NE(nullptr, p3);
  const int colours[] = {1410, 1412, 1414};
  const char* const values[] = {"12", "34", "56"};
  for (int c = 0; c < 3; ++c) {
    EXPECT_FALSE(Enabled(p3, colours[c])) << colours[c];
    EXPECT_EQ(values[c], Text(p3, colours[c])) << "kept while disabled";
  }
  Select(p3, 1409, 1);
  for (int id : colours) EXPECT_TRUE(Enabled(p3, id)) << id;
  Select(p3, 1409, 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_FALSE(Enabled(p3, colours[c]));
    EXPECT_EQ(values[c], Text(p3, colours[c]));
  }
  EXPECT_FALSE(Enabled(p3, 1460));
  EXPECT_TRUE(Checked(p3, 1460)) << "its state unchanged";
  Click(p3, 1330);
  EXPECT_TRUE(Enabled(p3, 1460));

  // Page 4: a status item's symbol and text follow "表示" and "シンボルを表示", its digits
  // "表示"; the registration kinds follow the option menu's "ランキング登録".
  const HWND p4 = Show(3);
  ASSERT_NE(nullptr, p4);
  struct Step {
    int click;  // 0: as opened
    bool symbol, text, digits;
  };
  for (const Step& step : {Step{0, true, true, true}, Step{1359, true, false, true}, Step{1358, false, false, false},
                           Step{1358, true, false, true}, Step{1359, true, true, true}}) {
    SCOPED_TRACE(step.click);
    if (step.click) Click(p4, step.click);
    EXPECT_EQ(step.symbol, Enabled(p4, 1359));
    EXPECT_EQ(step.text, Enabled(p4, 1002));
    EXPECT_EQ(step.digits, Enabled(p4, 1360));
  }
  for (int id : {1024, 1025, 1026, 1027}) EXPECT_TRUE(Enabled(p4, id)) << id;
  Click(p4, 1387);
  for (int id : {1024, 1025, 1026, 1027}) EXPECT_FALSE(Enabled(p4, id)) << id;
  EXPECT_FALSE(Enabled(p4, 1020)) << "the entry's own text";

  // Page 6: key 8 keeps its default as text.
  const HWND p6 = Show(5);
  ASSERT_NE(nullptr, p6);
  ASSERT_EQ(1, data.m_vIniKeys[8].m_nKind);
  EXPECT_EQ(data.m_vIniKeys[8].m_strDefault, Text(p6, 1442));
  EXPECT_EQ(data.m_vIniKeys[8].m_strKey, Text(p6, 1441));
  ASSERT_EQ(0, data.m_vIniKeys[0].m_nKind);
  EXPECT_EQ(std::to_string(data.m_vIniKeys[0].m_nDefault), Text(p6, 1423));

  Press(PSBTN_CANCEL);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("data\\System.dat")) << "Cancel writes nothing";
  EXPECT_EQ(font, data.m_nFont);
  EXPECT_EQ(1, data.m_bStoryMapOnDeath);
  EXPECT_EQ(0, data.m_nnUnlimitedLives[kGameStory]);
  EXPECT_EQ(0, data.m_bClear1Up);
  EXPECT_EQ(0, data.m_vRanking[kGameChallenge].m_bEnabled);
  EXPECT_EQ(0, boxes.Count());
}

TEST_F(SystemSettingsTest, OkWritesOncePerShownPlayPageAndAFailedWriteIsReported) {
  cEdSystemData& data = g_SystemData;
  ASSERT_EQ(1, data.Save("reference.dat"));
  const std::vector<uint8_t> reference = test::ReadFileBytes("reference.dat");
  ASSERT_FALSE(reference.empty());

  // A file that cannot be replaced: every write is reported and the old file stays.
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  ASSERT_TRUE(test::WriteFileBytes("data\\System.dat", old));
  ASSERT_TRUE(SetFileAttributesA("data\\System.dat", FILE_ATTRIBUTE_READONLY));
  struct Case {
    const char* name;
    std::vector<int> visits;
    int writes;
  };
  for (const Case& c : {Case{"page 1 only", {}, 1}, Case{"pages 1 and 2", {1}, 2}, Case{"every page", {1, 2, 3, 4, 5}, 2},
                        Case{"pages 1 and 3", {2}, 1}}) {
    SCOPED_TRACE(c.name);
    cScopedBoxAnswerer boxes;
    Open();
    for (int page : c.visits) Show(page);
    Press(PSBTN_OK);
    EXPECT_EQ(c.writes, boxes.Count());
    EXPECT_EQ(
        "data\\System.dat の保存に失敗しました！\nこのファイルは読み取り専用です。ファイルは保存前のままです。\n"
        "読み取り専用を外してから、もう一度保存してください。",
        boxes.LastText());
    EXPECT_EQ(old, test::ReadFileBytes("data\\System.dat")) << "the previous file stays whole";
  }
  ASSERT_TRUE(SetFileAttributesA("data\\System.dat", FILE_ATTRIBUTE_NORMAL));

  // Written: unchanged data gives the same bytes, also after visiting every page.
  for (bool everyPage : {false, true}) {
    SCOPED_TRACE(everyPage);
    ASSERT_TRUE(DeleteFileA("data\\System.dat"));
    cScopedBoxAnswerer boxes;
    Open();
    if (everyPage)
      for (int page = 1; page < cSystemSettingsSheet::kPages; ++page) Show(page);
    Press(PSBTN_OK);
    EXPECT_EQ(0, boxes.Count());
    EXPECT_EQ(reference, test::ReadFileBytes("data\\System.dat"));
  }

  // A change on a page reaches the data and the file through Apply, the sheet stays open.
  data.m_nnUnlimitedLives[kGameFree] = 0;
  Open();
  const HWND p5 = Show(4);
  Type(p5, 1375, "せかい");
  const HWND p2 = Show(1);
  Click(p2, 1344);
  SendMessageA(g_pSystemSettingsSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
  Pump(nullptr, 100);
  ASSERT_NE(nullptr, g_pSystemSettingsSheet);
  EXPECT_EQ(std::string("せかい"), data.m_vTerms[kTermWorld]);
  EXPECT_EQ(1, data.m_nnUnlimitedLives[kGameFree]);
  cEdSystemData reread;
  ASSERT_EQ(1, reread.Load("data\\System.dat"));
  EXPECT_EQ(data.m_vTerms[kTermWorld], reread.m_vTerms[kTermWorld]);
  EXPECT_EQ(1, reread.m_nnUnlimitedLives[kGameFree]);
  Press(PSBTN_CANCEL);
}

TEST_F(SystemSettingsTest, PreviewsOfPage3) {
  cScopedBoxAnswerer boxes;
  int closed = 0;
  SetSystemSettingsClosedHandler([&] { ++closed; });
  Open();
  const HWND p3 = Show(2);
  ASSERT_NE(nullptr, p3);
  ASSERT_EQ(4, SendMessageA(Item(p3, 1349), CB_GETCOUNT, 0, 0));
  char label[64] = "";
  SendMessageA(Item(p3, 1349), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(label));
  EXPECT_STREQ("なし", label);
  SendMessageA(Item(p3, 1349), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(label));
  EXPECT_STREQ("001 Title", label);
  TakeJournal();

  // "なし" and an empty sound row do nothing.
  Select(p3, 1349, 0);
  Click(p3, 1350);
  Click(p3, 1357);
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ("", TakeJournal());

  // A sound that is no wave or MIDI file, and music whose file is missing, fail.
  Type(p3, 1358, "wave\\cursor.ogg");
  Click(p3, 1360);
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(std::string("読み込み失敗！"), boxes.LastText());
  Select(p3, 1352, 2);
  Click(p3, 1351);
  EXPECT_EQ(2, boxes.Count());
  EXPECT_EQ(std::string("読み込み失敗！"), boxes.LastText());
  // MIDI music is read, but there is no MIDI device to play it on here.
  Select(p3, 1354, 3);
  Click(p3, 1353);
  EXPECT_EQ(3, boxes.Count());
  EXPECT_EQ(std::string("読み込み失敗！"), boxes.LastText());

  // "参照": a wave file below the project folder goes into the row's edit, relative.
  {
    cScopedFileDialogAnswerer files(dir.File("wave\\pick.wav"));
    Click(p3, 1356);
    EXPECT_EQ(1, files.Count());
    EXPECT_EQ(std::string("効果音の選択"), files.LastTitle());
    EXPECT_EQ("wave\\", files.LastFolder());
    EXPECT_EQ("wav", files.LastExtension());
  }
  EXPECT_EQ(".\\wave\\pick.wav", Text(p3, 1355));
  EXPECT_EQ("", g_SystemData.m_vSoundFiles[kSoundCursor]) << "stored when the sheet applies";

  // Ogg music plays looping on player 0 and stops when the sheet closes.
  TakeJournal();
  Select(p3, 1349, 1);
  Click(p3, 1350);
  EXPECT_EQ(3, boxes.Count());
  const std::string started = TakeJournal();
  EXPECT_NE(std::string::npos, started.find("Load#0 bgm\\Title.ogg")) << started;
  EXPECT_NE(std::string::npos, started.find("Play#0")) << started;
  EXPECT_EQ(kBgmPlaysOgg, g_BgmManager.ChannelKind(0));
  Press(PSBTN_CANCEL);
  EXPECT_NE(std::string::npos, TakeJournal().find("Stop#0"));
  EXPECT_EQ(1, closed) << "page 1 reports the closing (page 2 was never shown)";
}

}  // namespace
