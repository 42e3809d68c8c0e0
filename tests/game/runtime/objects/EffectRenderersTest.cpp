// The character-effect renderers and the screen effects drawn on the bench's display, in both
// display modes: every kind draws and ends with its advance, inside the stage's sprite batch as
// outside it, with the geometry and the toggles the effects promise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayBench.h"
#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/SurfacePixels.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/CharaEffectRenderers.h"
#include "game/runtime/scene/StageScene.h"

namespace {

using bench::BenchDisplay;

// Every kind of a vocabulary with the editor's defaults, entry 0 meaning none.
template <class Record>
std::vector<Record> DefaultEffects(const EffectKindTable& kinds) {
  std::vector<Record> list(1);
  list[0].m_nKind = 0;
  for (int kind = 1; kind <= kinds.Count(); ++kind) {
    Record r;
    r.m_nKind = kind;
    for (int i = 0; i < kEffectParams; ++i) r.m_naParam[i] = kinds.Param(kind, i).def;
    r.m_naParam[0] = 1;  // a tenth of a second keeps the runs short
    list.push_back(r);
  }
  return list;
}

class EffectRenderersTest : public ::testing::TestWithParam<BenchDisplay> {
 protected:
  void SetUp() override {
    m_pBench = std::make_unique<bench::cPlayBench>(m_Project, GetParam());
    ASSERT_TRUE(m_pBench->Open()) << m_pBench->Failure();
    const int work[] = {kSysScreenWork, kSysScreenWork + 1, kSysLargeWork, kSysLargeWork + 1};
    ASSERT_TRUE(DDLoadSurfaces(g_SysSurfaces, work, 4));
    // A character sheet, its mirror and their second copies.
    for (int copy : {int{kSysCharacter}, kSysCharacter + 1, int{kSysSecondCopies}, kSysSecondCopies + 1}) {
      ASSERT_TRUE(DDCreateSurface(&g_SysSurfaces[copy], 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
      DDPalFill(&g_SysSurfaces[copy], 0, 0, 640, 480, 40);
    }
    SelectCharaEffectWork(0);
    g_Database.m_vCharaEffect = DefaultEffects<cEdCharaEffect>(CharaEffectKind);
    g_Database.m_vCharaEffect[13].m_naParam[2] = 4;  // 色変化 starts and ends at 1 by default
    g_Database.m_vScrEffect = DefaultEffects<cEdScrEffect>(ScrEffectKind);
    BuildEffectTemplates();
    m_Source.m_Graphic.m_pSurfaces[0] = &g_SysSurfaces[kSysCharacter];
    m_Source.m_Graphic.m_pSurfaces[1] = &g_SysSurfaces[kSysSecondCopies];
    m_Source.m_Graphic.m_pSurfaces[2] = &g_SysSurfaces[kSysCharacter + 1];
    m_Source.m_Graphic.m_pSurfaces[3] = &g_SysSurfaces[kSysSecondCopies + 1];
    m_Source.m_Graphic.m_pThisFacing = m_Source.m_Graphic.m_pSurfaces[1];
    m_Source.m_Graphic.m_pOtherFacing = m_Source.m_Graphic.m_pSurfaces[3];
    SetSize(1, 32, 32);
    m_Log = m_Folder.File("EC.txt");
    InitErrorLog(1, m_Log.c_str());
  }
  void TearDown() override {
    InitErrorLog(0, "");
    m_pBench.reset();
  }

  void SetSize(int giant, int w, int h) {
    m_Chara.m_Record.m_cGiant = static_cast<char>(giant);
    m_Chara.m_rcScreen[0] = 100;
    m_Chara.m_rcScreen[1] = 120;
    m_Chara.m_nBaseGfxWidth = w / giant;
    m_Chara.m_nBaseGfxHeight = h / giant;
    m_Chara.m_nGfxWidth = w;
    m_Chara.m_nGfxHeight = h;
  }

  // Frames until the renderer reports the end (limit + 1 when it does not).
  int RunToEnd(int limit = 200) {
    for (int i = 1; i <= limit; ++i)
      if (DrawCharaWithEffect(m_Chara, &BackBufferSD, m_Source, 0, 1)) return i;
    return limit + 1;
  }

  // The library's failures written while the test ran.
  std::vector<std::string> Failures() const {
    std::vector<std::string> failures;
    for (const std::string& line : test::ReadLines(m_Log)) {
      if (line.find("失敗") != std::string::npos || line.find("FAILED") != std::string::npos ||
          line.find("err") != std::string::npos)
        failures.push_back(line);
    }
    return failures;
  }

  bench::cFixtureProject m_Project;
  std::unique_ptr<bench::cPlayBench> m_pBench;
  test::TempDir m_Folder{true};
  std::string m_Log;
  cChara m_Chara;
  cCharaEffectSource m_Source;
};

TEST_P(EffectRenderersTest, EveryKindDrawsAndEndsWithItsAdvance) {
  for (int giant : {1, 2}) {
    SetSize(giant, 32 * giant, 32 * giant);
    for (int kind = 1; kind <= 16; ++kind) {
      SCOPED_TRACE(std::to_string(kind) + " giant " + std::to_string(giant));
      m_Chara.m_EffectState.StartChara(kind, 0, 0);
      cEffectState alone = m_Chara.m_EffectState;
      int frames = 1;
      while (!alone.AdvanceChara() && frames < 500) ++frames;
      EXPECT_EQ(frames, RunToEnd(500));
      EXPECT_EQ(0, m_Chara.m_EffectState.m_nEffect);
    }
  }
  EXPECT_EQ(std::vector<std::string>{}, Failures());
  EXPECT_EQ(0, m_pBench->CloseMessages());
}

// The first pixel where two pictures of the same size differ, as "x,y: a, b"; empty when alike.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + ", " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int index = static_cast<int>(i);
    return std::to_string(index % width) + "," + std::to_string(index / width) + ": " + std::to_string(a[i]) + ", " +
           std::to_string(b[i]);
  }
  return "";
}

// The stage draws its objects inside one sprite batch: a character in the middle of its effect
// drawn there, between the quad of an object before it and one after it, leaves both drawn and
// draws the picture it draws outside the batch, for every kind and size.
TEST_P(EffectRenderersTest, EveryKindInsideTheStagesBatchKeepsTheOtherQuadsAndItsOwnPicture) {
  const PALETTEENTRY kept[3] = {BasePalette[40], BasePalette[41], BasePalette[42]};
  BasePalette[40] = {200, 40, 40, 0};
  BasePalette[41] = {40, 200, 40, 0};
  BasePalette[42] = {40, 40, 200, 0};
  // A corner of another colour in each sheet's first cell, so that the effects' pictures differ.
  for (DDSURFACEDATA* sheet : m_Source.m_Graphic.m_pSurfaces) DDPalFill(sheet, 0, 0, 12, 20, 41);
  DDSURFACEDATA target = {}, object = {};
  constexpr int kSide = 256;
  ASSERT_TRUE(DDCreateSurface(&target, kSide, kSide, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&object, 16, 16, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  DDPalFill(&object, 0, 0, 16, 16, 42);
  DDPalFill(&target, 0, 0, 1, 1, 42);
  const uint32_t objectColour = test::ReadPixels(&target, 0xFFFFFF).at(0);

  const auto picture = [&](bool batched) {
    // The work surfaces as another character's effect left them.
    for (int work : {int{kSysScreenWork}, kSysScreenWork + 1, int{kSysLargeWork}, kSysLargeWork + 1})
      DDPalFill(&g_SysSurfaces[work], 0, 0, g_SysSurfaces[work].nWidth, g_SysSurfaces[work].nHeight, 42);
    DDPalFill(&target, 0, 0, kSide, kSide, 16);
    cCharaEffectSource at = m_Source;
    at.m_nX = m_Chara.m_rcScreen[0];
    at.m_nY = m_Chara.m_rcScreen[1];
    if (batched) DDBatchBegin(0);
    DDBlt(&target, 8, 8, 16, 16, &object, 0, 0, 0);
    DrawCharaEffect(m_Chara, &target, at);
    DDBlt(&target, kSide - 24, kSide - 24, 16, 16, &object, 0, 0, 0);
    if (batched) DDBatchFlush();
    DDEndScene();
    return test::ReadPixels(&target, 0xFFFFFF);
  };
  for (int giant : {1, 2}) {
    SetSize(giant, 32 * giant, 32 * giant);
    for (int kind = 1; kind <= 16; ++kind) {
      SCOPED_TRACE(std::to_string(kind) + " giant " + std::to_string(giant));
      m_Chara.m_EffectState.StartChara(kind, 0, 0);
      for (int frame = 0; frame < 2; ++frame) AdvanceCharaEffect(m_Chara, 0);
      const std::vector<uint32_t> alone = picture(false);
      const std::vector<uint32_t> batched = picture(true);
      ASSERT_EQ(static_cast<size_t>(kSide * kSide), batched.size());
      EXPECT_EQ(objectColour, batched[8 * kSide + 8]) << "the object before the character";
      EXPECT_EQ(objectColour, batched[(kSide - 24) * kSide + kSide - 24]) << "the object after it";
      EXPECT_EQ("", FirstDifference(alone, batched, kSide));
    }
  }
  DDReleaseSurface(&object);
  DDReleaseSurface(&target);
  for (int i = 0; i < 3; ++i) BasePalette[40 + i] = kept[i];
  EXPECT_EQ(std::vector<std::string>{}, Failures());
  EXPECT_EQ(0, m_pBench->CloseMessages());
}

TEST_P(EffectRenderersTest, ColumnsGrowthHoldAndBlink) {
  // 分割（縦） in 4 bands on a 64 x 32 character: columns of 16 pixels.
  SetSize(1, 64, 32);
  m_Chara.m_EffectState.StartChara(3, 0, 0);
  {
    cDrawRecording recording;
    DrawCharaWithEffect(m_Chara, &BackBufferSD, m_Source, 1, 1);
    const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
    ASSERT_EQ(4u, blits.size());
    for (const cDrawCall& call : blits) EXPECT_EQ(16, call.w);
  }

  // 拡大 at 32 keeps the size; a character of size factor 2 grows by half of (v - 32) x 2.
  EXPECT_EQ(0, GrowthOf(32, 1, false));
  EXPECT_EQ(-8, GrowthOf(24, 1, false));
  EXPECT_EQ(8, GrowthOf(40, 2, true));

  // Held, the blink flips at its interval but does not count; the wave's phase stands.
  SetSize(1, 32, 32);
  cEffectState& state = m_Chara.m_EffectState;
  state.StartChara(6, 0, 0);
  state.m_nPhase = 2;  // the interval of the default blink
  const double value = state.m_dValue;
  EXPECT_EQ(0, DrawCharaWithEffect(m_Chara, &BackBufferSD, m_Source, 1, 0));
  EXPECT_EQ(1, state.m_bShown);
  EXPECT_EQ(0, state.m_nPhase);
  EXPECT_EQ(value, state.m_dValue);
  state.StartChara(4, 0, 0);
  state.m_nPhase = 7;
  DrawCharaWithEffect(m_Chara, &BackBufferSD, m_Source, 1, 1);
  EXPECT_EQ(7, state.m_nPhase);
  DrawCharaWithEffect(m_Chara, &BackBufferSD, m_Source, 0, 1);
  EXPECT_EQ(8, state.m_nPhase);

  // 点滅 hides the character for its first interval.
  g_Database.m_vCharaEffect[6].m_naParam[0] = 10;
  BuildEffectTemplates();
  state.StartChara(6, 0, 0);
  std::vector<int> shown;
  {
    cDrawRecording recording;
    for (int frame = 0; frame < 6; ++frame) {
      const size_t before = recording.m_vCalls.size();
      DrawCharaWithEffect(m_Chara, &BackBufferSD, m_Source, 0, 1);
      shown.push_back(recording.m_vCalls.size() > before ? 1 : 0);
    }
  }
  EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1, 0}), shown);
}

TEST_P(EffectRenderersTest, ScreenEffectsMoveShakeAndEnd) {
  cStageScene scene;
  scene.m_Overlay = SelectOverlaySurfaces(0);
  cEffectState& effect = scene.m_ScreenEffect;
  // One frame of the screen effect: drawn (changing nothing), then advanced.
  const auto Frame = [&] {
    scene.DrawTransition(0);
    scene.AdvanceTransition(0);
  };

  // 移動 with the editor's defaults: from (0, 0) towards (640, 0) over its run time, running on
  // until the truncated advance passes it.
  g_Database.m_vScrEffect[1].m_naParam[0] = 10;
  g_Database.m_vScrEffect[2].m_naParam[0] = 10;
  BuildEffectTemplates();
  effect.StartScreen(1, 0, 0);
  Frame();
  EXPECT_EQ(0, effect.m_nA);
  int frames = 1;
  while (frames < 60) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(629, effect.m_nA);  // from the value after 59 frames
  Frame();
  ++frames;
  EXPECT_NEAR(640, effect.m_nA, 1);  // sixty sixths add up to a hair below 10
  EXPECT_EQ(0, effect.m_nB);
  while (effect.m_nEffect != 0 && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(67, frames);  // the value passes 11 in the 67th frame
  if (lpDTCon) {
    EXPECT_EQ(0, lpDTCon->bVirtualBackBuffer);
  }

  // 振動（横）: the offset rises to +p1, is clamped there and turns.
  effect.StartScreen(2, 0, 0);
  double highest = 0;
  int turnedAt = 0;
  for (int frame = 1; frame <= 6 && effect.m_nEffect; ++frame) {
    Frame();
    highest = std::max(highest, effect.m_dValue2);
    if (effect.m_nA == 1 && !turnedAt) turnedAt = frame;
  }
  EXPECT_EQ(4.0, highest);
  EXPECT_EQ(4, turnedAt);

  // A still frame draws without stepping; kind 0 never ends.
  g_Database.m_vScrEffect[1].m_nKind = 0;
  BuildEffectTemplates();
  effect.StartScreen(1, 0, 0);
  for (int frame = 0; frame < 100; ++frame) Frame();
  EXPECT_EQ(1, effect.m_nEffect);

  // A kind outside the table ends at once.
  g_Database.m_vScrEffect[1].m_nKind = 40;
  BuildEffectTemplates();
  effect.StartScreen(1, 0, 0);
  Frame();
  EXPECT_EQ(0, effect.m_nEffect);
  if (lpDTCon) {
    EXPECT_EQ(0, lpDTCon->bVirtualBackBuffer);
  }

  // Every kind draws and ends.
  g_Database.m_vScrEffect = DefaultEffects<cEdScrEffect>(ScrEffectKind);
  BuildEffectTemplates();
  for (int kind = 1; kind <= 13; ++kind) {
    SCOPED_TRACE(kind);
    effect.StartScreen(kind, 0, 0);
    int n = 0;
    while (effect.m_nEffect != 0 && n < 2000) {
      Frame();
      ++n;
    }
    EXPECT_LT(n, 2000);
  }
  EXPECT_EQ(std::vector<std::string>{}, Failures());
}

INSTANTIATE_TEST_SUITE_P(Displays, EffectRenderersTest,
                         ::testing::Values(BenchDisplay::Direct3D, BenchDisplay::DirectDraw));

}  // namespace
