// The ranking and result panels: their layout through the calls they make (recorded, nothing
// drawn), the clear-time text, and one real draw of both panels in each display mode with the
// English title and the symbol pictures on, kept as a screenshot beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BitmapWriter.h"
#include "DisplayFixture.h"
#include "SurfacePixels.h"
#include "foundation/Text.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/RankingPanel.h"
#include "game/app/StageFileStart.h"
#include "game/app/SystemIni.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Surface.h"
#include "model/Stage.h"

namespace {

using Kind = cDrawCall::Kind;

TEST(ClearTimeText, MinutesSecondsHundredths) {
  const struct {
    int hundredths;
    const char* text;
  } cases[] = {{0, "00:00.00"}, {6000, "01:00.00"}, {12345, "02:03.45"}, {599999, "99:59.99"}, {600000, "100:00.00"}};
  for (const auto& c : cases) {
    std::string out = "stale";
    FormatClearTime(out, c.hundredths);
    EXPECT_EQ(c.text, out) << c.hundredths;
  }
}

// The inputs the panels read: labels, the hint, the game kind's genres, the stage's result
// flags, the play's results and the options.
class PanelInputs {
 protected:
  static void SetInputs(const std::vector<int>& kindGenres, const std::vector<int>& stageFlags) {
    g_SystemData.m_vTerms.resize(kTermHintGenre + 1);
    const char* labels[] = {"スコア", "残り時間", "クリア時間", "残りHP", "残りSP"};
    for (int i = 0; i < 5; ++i) g_SystemData.m_vTerms[static_cast<size_t>(kTermGenreScore + i)] = labels[i];
    g_SystemData.m_vTerms[kTermHintGenre] = "Vキーでジャンルの切り替え";
    g_FrameDriver.m_nGameKind = kGameChallenge;
    cEdFlagSet& kind = g_SystemData.m_vRanking.at(kGameChallenge);
    kind.m_bEnabled = 1;
    kind.m_bbGenres.assign(kindGenres.begin(), kindGenres.end());
    g_Stage.m_vRankingFlag.assign(stageFlags.begin(), stageFlags.end());
    g_bStageTestPlay = 0;
    g_IniSettings.English = 0;
    g_SystemData.m_bSymbolImages = 0;
    g_Fonts[kFont16].m_bLower = 0;
    g_PlayState.m_nRunScore = 1234;
    g_PlayState.m_nSumTime = 56;
    g_PlayState.m_nSumClearTime = 12345;
    g_PlayState.m_nSumHP = 7;
    g_PlayState.m_nSumSP = 89;
  }
  // Genre `genre` of g_RankingTable holding `values` from the first place on.
  static cRankingGenre& FillGenre(int genre, const std::vector<int>& values) {
    cRankingGenre& g = g_RankingTable.m_vGenres.at(static_cast<size_t>(genre));
    g.m_vEntries.assign(kRankingEntries, cRankingEntry());
    for (size_t i = 0; i < values.size(); ++i) {
      g.m_vEntries[i].m_bUsed = 1;
      g.m_vEntries[i].m_strName = "abc";
      g.m_vEntries[i].m_nValue = values[i];
    }
    return g;
  }
};

class RankingPanelTest : public ::testing::Test, protected PanelInputs {
 protected:
  void SetUp() override { SetInputs({1, 1, 1, 0, 0}, {1, 1, 1, 1, 1}); }
  DDSURFACEDATA* Surface() { return &BackBufferSD; }
  static std::vector<std::pair<int, std::string>> Texts(const std::vector<cDrawCall>& calls) {
    std::vector<std::pair<int, std::string>> out;
    for (const cDrawCall& c : calls) out.emplace_back(c.x, c.text);
    return out;
  }
  static constexpr int kX = 292, kY = 108;
};

TEST_F(RankingPanelTest, TheGenrePanelPlacesItsRowsValuesHintAndSign) {
  FillGenre(0, {12345, 9000, 80});
  cDrawRecording rec;
  g_RankingTable.Draw(Surface(), kX, kY, 0, 0);
  const std::vector<cDrawCall> windows = rec.Calls(Kind::Window);
  ASSERT_EQ(1u, windows.size());
  EXPECT_EQ(Surface(), windows[0].target);
  // The window inside the panel's frame (272 x 358 with it); the heading and the rows 3 pixels
  // below its top, the heading 8 pixels in from its left: no text on the frame's lines.
  EXPECT_EQ(std::vector<int>({kX + 1, kY + 1, 270, 356}),
            std::vector<int>({windows[0].x, windows[0].y, windows[0].w, windows[0].h}));
  const int top = kY + 3;
  using Row = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(Row({{kX + 8, "ランキング    スコア"}}), Texts(rec.TextsAt(top)));
  // Values right-aligned on the first one's five digits.
  EXPECT_EQ(Row({{kX + 16, "1"}, {kX + 64, "abc"}, {kX + 144, "12345"}}), Texts(rec.TextsAt(top + 16)));
  EXPECT_EQ(Row({{kX + 16, "2"}, {kX + 64, "abc"}, {kX + 160, "9000"}}), Texts(rec.TextsAt(top + 32)));
  EXPECT_EQ(Row({{kX + 16, "3"}, {kX + 64, "abc"}, {kX + 192, "80"}}), Texts(rec.TextsAt(top + 48)));
  for (int place = 4; place <= 20; ++place) EXPECT_TRUE(rec.TextsAt(top + 16 * place).empty()) << place;
  // Three enabled genres: the hint one row below place 20, centred on x + 136, inside the window.
  EXPECT_EQ(Row({{kX + 136 - 8 * 13, "Vキーでジャンルの切り替え"}}), Texts(rec.TextsAt(top + 336)));
  EXPECT_LE(top + 336 + 16, kY + 1 + 356);
  EXPECT_EQ(1 + 3 * 3 + 1u, rec.Calls(Kind::Text).size());
  // The sign beside the first place, clear of the frame's left line.
  const std::vector<cDrawCall> blits = rec.Calls(Kind::Blit);
  ASSERT_EQ(1u, blits.size());
  EXPECT_EQ(std::vector<int>({kX + 2, top + 16, 16, 16, 16, 48, 1}),
            std::vector<int>({blits[0].x, blits[0].y, blits[0].w, blits[0].h, blits[0].sx, blits[0].sy, blits[0].flags}));
  EXPECT_EQ(&g_SysSurfaces[kSysAccessory], blits[0].source);
}

TEST_F(RankingPanelTest, ClearTimesOneGenreAndNoHighlight) {
  FillGenre(2, {12345, 599999});
  SetInputs({0, 0, 1, 0, 0}, {1, 1, 1, 1, 1});
  cDrawRecording rec;
  g_RankingTable.Draw(Surface(), 0, 0, 2, -1);
  EXPECT_EQ("ランキング    クリア時間", rec.TextsAt(3).at(0).text);
  EXPECT_EQ(144, rec.TextsAt(19).at(2).x);
  EXPECT_EQ("02:03.45", rec.TextsAt(19).at(2).text);
  EXPECT_EQ("99:59.99", rec.TextsAt(35).at(2).text);
  EXPECT_TRUE(rec.TextsAt(339).empty()) << "one enabled genre: no hint";
  EXPECT_TRUE(rec.Calls(Kind::Blit).empty()) << "no highlight";
}

TEST_F(RankingPanelTest, LettersAreShownInTheEnglishTitleAndInNames) {
  FillGenre(0, {100});
  g_SystemData.m_vTerms[kTermGenreScore] = "score";
  g_SystemData.m_bSymbolImages = 1;
  g_Fonts[kFont16].m_bLower = 1;
  for (int english : {1, 0}) {
    g_IniSettings.English = english;
    cDrawRecording rec;
    g_RankingTable.Draw(Surface(), 0, 0, 0, -1);
    const cDrawCall title = rec.TextsAt(3).at(0);
    EXPECT_EQ(english ? "Ranking     score" : "ランキング    score", title.text);
    EXPECT_EQ(!english, title.lowerSheet) << "the Japanese title keeps the symbol pictures";
    const std::vector<cDrawCall> row = rec.TextsAt(19);
    ASSERT_EQ(3u, row.size());
    EXPECT_EQ(std::vector<bool>({true, false, true}),
              std::vector<bool>({row[0].lowerSheet, row[1].lowerSheet, row[2].lowerSheet}))
        << "only the name shows letters";
    EXPECT_TRUE(rec.TextsAt(339).at(0).lowerSheet) << "the hint keeps the symbol pictures";
    EXPECT_EQ(1, g_Fonts[kFont16].m_bLower);
  }
  // Without the symbol option the font's switch is left alone.
  g_SystemData.m_bSymbolImages = 0;
  g_Fonts[kFont16].m_bLower = 0;
  g_IniSettings.English = 1;
  cDrawRecording rec;
  g_RankingTable.Draw(Surface(), 0, 0, 0, -1);
  EXPECT_EQ(0, g_Fonts[kFont16].m_bLower);
}

TEST_F(RankingPanelTest, TheResultPanelShowsTheRowsOfTheStageAndTheGameKind) {
  const struct {
    const char* what;
    std::vector<int> kindGenres, stageFlags;
    int testPlay;
    std::vector<int> positions;
    std::vector<std::string> labels;  // in row order
    int width;                        // of the box
    std::vector<int> signRows;
  } cases[] = {
      // L = 5 ("クリア時間"), V = 8 (the clear time): 16 x 16 wide, values at x + 112.
      {"rows 0 and 2", {1, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, 0, {-1, -1, 0, -1, -1}, {"スコア", "クリア時間"}, 256, {1}},
      {"the kind's flags too", {1, 0, 0, 1, 1}, {1, 1, 1, 1, 1}, 0, {3, -1, -1, -1, 19}, {"スコア", "残りHP", "残りSP"},
       16 * (4 + 4 + 3), {0, 2}},
      {"a command-line test play: the stage's flags alone", {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, 1, {-1, -1, -1, -1, -1},
       {"残り時間"}, 16 * (2 + 4 + 3), {}},
      {"no row", {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, {}, 0, {}},
      {"no row without the kind's flags", {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, 0, {0, 0, 0, 0, 0}, {}, 0, {}},
  };
  constexpr int x = 336, y = 224;
  for (const auto& c : cases) {
    SetInputs(c.kindGenres, c.stageFlags);
    g_bStageTestPlay = c.testPlay;
    cDrawRecording rec;
    DrawResultPanel(Surface(), x, y, c.positions);
    const int rows = static_cast<int>(c.labels.size());
    if (rows == 0) {
      EXPECT_TRUE(rec.m_vCalls.empty()) << c.what;
      continue;
    }
    const std::vector<cDrawCall> windows = rec.Calls(Kind::Window);
    ASSERT_EQ(1u, windows.size()) << c.what;
    EXPECT_EQ(std::vector<int>({x, y, c.width, 16 * rows}),
              std::vector<int>({windows[0].x, windows[0].y, windows[0].w, windows[0].h}))
        << c.what;
    int labelWidth = 0;
    for (const std::string& label : c.labels) labelWidth = std::max(labelWidth, CountChars(label.c_str()));
    for (int r = 0; r < rows; ++r) {
      const std::vector<cDrawCall> row = rec.TextsAt(y + 16 * r);
      ASSERT_EQ(2u, row.size()) << c.what << " row " << r;
      EXPECT_EQ(x + 16, row[0].x) << c.what;
      EXPECT_EQ(c.labels[static_cast<size_t>(r)], row[0].text) << c.what;
      EXPECT_EQ(x + 16 * (labelWidth + 2), row[1].x) << c.what;
    }
    std::vector<int> signs;
    for (const cDrawCall& blit : rec.Calls(Kind::Blit)) {
      EXPECT_EQ(x, blit.x) << c.what;
      signs.push_back((blit.y - y) / 16);
    }
    EXPECT_EQ(c.signRows, signs) << c.what;
  }
  // The values of rows 0 and 2.
  SetInputs({1, 1, 1, 1, 1}, {1, 0, 1, 0, 0});
  cDrawRecording rec;
  DrawResultPanel(Surface(), x, y, {-1, -1, -1, -1, -1});
  EXPECT_EQ("1234", rec.TextsAt(y).at(1).text);
  EXPECT_EQ(x + 112, rec.TextsAt(y).at(1).x);
  EXPECT_EQ("02:03.45", rec.TextsAt(y + 16).at(1).text);
}

// ---------------------------------------------------------------------------------------------
// A real draw.

constexpr uint32_t kWindowBlue = 0x0000C0, kSignRed = 0xFF0000, kKeyColour = 0xFF00FF, kFrameGreen = 0x00FF00;
uint32_t SymbolColour(int letter) { return 0x40A000u + static_cast<uint32_t>(letter) * 0x000002u; }

class RankingPanelDrawTest : public test::DisplayTest, protected PanelInputs {
 protected:
  void Open(bool direct3D) {
    m_bDirect3D = direct3D;
    m_Surfaces = g_SysSurfaces;
    m_Definitions = g_SysBmpInfo;
    m_nCount = kSysSurfaces;
    ASSERT_TRUE(direct3D ? OpenDirect3D() : OpenDirectDraw());
    DDSetTransmit(0xFF, 0x00, 0xFF);
    BasePalette[0] = {255, 0, 255, 0};  // the fonts' work surface is cleared with entry 0
    BasePalette[240] = {0, 255, 0, 0};
    BasePalette[241] = {255, 255, 255, 0};
    // The window background, the sign in a keyed accessory sheet, and 26 symbol pictures.
    ASSERT_TRUE(DDCreateSurface(&g_SysSurfaces[kSysWindow], 320, 400, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&g_SysSurfaces[kSysAccessory], 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&g_SysSurfaces[kSysSymbol], 26 * 16, 16, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    Fill(&g_SysSurfaces[kSysWindow], 0, 0, 320, 400, kWindowBlue);
    FillTransparent(&g_SysSurfaces[kSysAccessory], 0, 0, 64, 64);
    Fill(&g_SysSurfaces[kSysAccessory], 16, 48, 16, 16, kSignRed);
    FillTransparent(&g_SysSurfaces[kSysAccessory], 20, 52, 8, 8);
    for (int k = 0; k < 26; ++k) Fill(&g_SysSurfaces[kSysSymbol], k * 16, 0, 16, 16, SymbolColour(k));
    FONTDEF defs[kGameFonts];
    FillFontDefs(defs);
    defs[kFont16].bCache = 0;
    g_Fonts[kFont16].Create(defs[kFont16]);
    ASSERT_EQ(1, g_Fonts[kFont16].m_bLower);
    if (direct3D)
      test::ClearTarget(&BackBufferSD, 0xFF000000);
    else
      Fill(&BackBufferSD, 0, 0, 640, 480, 0);
  }
  void TearDown() override {
    g_Fonts[kFont16].Release();
    for (int i : {kSysWindow, kSysAccessory, kSysSymbol}) DDReleaseSurface(&g_SysSurfaces[i]);
    test::DisplayTest::TearDown();
  }
  void Fill(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t rgb) {
    DDFillRect(sd, x, y, w, h, m_bDirect3D ? 0xFF000000u | rgb : rgb);
  }
  // The transparent colour: the key in DirectDraw, transparent black in Direct3D.
  void FillTransparent(DDSURFACEDATA* sd, int x, int y, int w, int h) {
    DDFillRect(sd, x, y, w, h, m_bDirect3D ? 0u : kKeyColour);
  }

  // Both panels with the English title and symbol pictures on: letters in the title and the
  // names, symbol pictures in the hint and the result labels. The screenshot is kept.
  void DrawBothPanels(const char* shotName) {
    SetInputs({1, 1, 1, 0, 0}, {1, 0, 1, 0, 0});
    g_SystemData.m_vTerms[kTermGenreScore] = "score";
    g_SystemData.m_vTerms[kTermHintGenre] = "vkey";
    g_IniSettings.English = 1;
    g_SystemData.m_bSymbolImages = 1;
    FillGenre(0, {12345, 9000, 80});
    g_RankingTable.Draw(&BackBufferSD, 184, 64, 0, 0);
    DrawResultPanel(&BackBufferSD, 8, 420, {0, -1, -1, -1, -1});
    DDEndScene();
    const std::vector<uint32_t> pixels = test::ReadPixels(&BackBufferSD, 0xFFFFFF);
    ASSERT_EQ(640u * 480u, pixels.size());
    EXPECT_TRUE(test::WriteBmp24(test::ProgramFolder() + "\\" + shotName, 640, 480, pixels));
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 640 + x)]; };
    const auto symbols = [&](int x, int y, int w, int h) {
      int n = 0;
      for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += (at(i, j) & 0xFFFF00u) == 0x40A000u ? 1 : 0;
      return n;
    };
    const auto lit = [&](int x, int y, int w, int h) {
      int n = 0;
      for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += at(i, j) != kWindowBlue ? 1 : 0;
      return n;
    };
    EXPECT_EQ(kWindowBlue, at(184 + 260, 64 + 340)) << "inside the panel's window";
    // The frame's lines (palette colour 240) left whole: no text and no sign on them.
    std::string onFrame;
    for (int x = 184; x < 184 + 272; ++x)
      if (at(x, 64) != kFrameGreen) onFrame += " (" + std::to_string(x) + ",64)";
    for (int y = 64; y < 420; ++y)  // down to the result panel
      if (at(184, y) != kFrameGreen) onFrame += " (184," + std::to_string(y) + ")";
    EXPECT_EQ("", onFrame) << "the frame's top and left lines";
    const int top = 64 + 3;
    EXPECT_EQ(kSignRed, at(184 + 2 + 1, top + 16 + 1)) << "the sign beside place 1";
    EXPECT_EQ(kWindowBlue, at(184 + 2 + 8, top + 16 + 8)) << "the sign's keyed middle";
    EXPECT_GT(lit(184 + 96, top, 174, 16), 20) << "the English title";
    EXPECT_EQ(0, symbols(184, 64, 270, 64)) << "title and names show letters";
    EXPECT_GT(lit(184 + 64, top + 16, 48, 16), 20) << "the first name";
    EXPECT_GT(symbols(184 + 136 - 32, top + 336, 64, 16), 200) << "the hint's symbol pictures";
    EXPECT_GT(lit(8 + 16, 420, 16 * 5, 32), 40) << "the result labels";
  }
  bool m_bDirect3D = false;
};

TEST_F(RankingPanelDrawTest, Direct3D) {
  Open(true);
  DrawBothPanels("RankingPanel_Direct3D.bmp");
}

TEST_F(RankingPanelDrawTest, DirectDraw) {
  Open(false);
  DrawBothPanels("RankingPanel_DirectDraw.bmp");
}

}  // namespace
