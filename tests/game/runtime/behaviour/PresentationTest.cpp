// Display objects (variable tags, measurement, placement, lifetime), effect instances and the
// commands that show them: game waits, messages, effects and pictures with their waits.
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "CloseCounter.h"
#include "TestSupport.h"
#include "RecordingRequestSink.h"
#include "StatusFixture.h"
#include "foundation/DialogSeam.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/AnimeTables.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/objects/KeptPictures.h"
#include "game/runtime/objects/KeyedBlits.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/behaviour/StateCommands.h"
#include "PlayBench.h"
#include "game/graphics/BitmapWriter.h"
#include "game/model/GameObjectRefs.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Database.h"

namespace {

// What the pause loop saw of one wait: its parameters and how many frames play stood still.
struct cPauseSeen {
  cPauseLoopParams params;
  int frames = 0;
  size_t displays = 0;
  size_t effects = 0;
};
std::vector<cPauseSeen> g_Pauses;
bool g_bDrawInPause = true;

// One frame of a shown object as the stage's drawing makes it: the text brought up to date, the
// drawing (which changes nothing), then the frame's advance; 1 when the object has expired.
int ShowFrame(cDisplayObject& shown, DDSURFACEDATA* screen, int hold) {
  shown.RefreshText();
  shown.Draw(screen, hold);
  return shown.Advance(hold);
}
int ShowFrame(cEffectInstance& effect, DDSURFACEDATA* screen, int hold) {
  effect.Draw(screen, hold);
  return effect.Advance(hold);
}
int ShowFrame(cPictureObject& picture, DDSURFACEDATA* screen, int hold) {
  picture.Draw(screen, hold);
  return picture.Advance(hold);
}

// A pause loop that draws the lists with play held, as the scene's loop does: a timed wait for
// its frames, a key wait for 30 frames and the key.
int RecordingPauseLoop(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);
  cPauseSeen seen;
  seen.params = scene.m_PauseLoop;
  seen.displays = scene.m_Objects.m_Display.size();
  seen.effects = scene.m_Objects.m_Effects.size();
  const int frames = scene.m_PauseLoop.m_bWaitKey ? 30 : scene.m_PauseLoop.m_nFrames;
  DDSURFACEDATA screen;
  for (int f = 0; f < frames; ++f, ++seen.frames) {
    if (!g_bDrawInPause) continue;
    for (auto it = scene.m_Objects.m_Display.begin(); it != scene.m_Objects.m_Display.end();)
      it = ShowFrame(*it, &screen, 1) ? scene.m_Objects.m_Display.erase(it) : std::next(it);
    for (auto it = scene.m_Objects.m_Effects.begin(); it != scene.m_Objects.m_Effects.end();)
      it = ShowFrame(*it, &screen, 1) ? scene.m_Objects.m_Effects.erase(it) : std::next(it);
  }
  g_Pauses.push_back(seen);
  return 1;
}

class PresentationTest : public test::StatusFixture {
 protected:
  void SetUp() override {
    StatusFixture::SetUp();
    SetRequestSink(&m_Sink);
    SetPauseLoopProc(RecordingPauseLoop);
    g_Pauses.clear();
    g_bDrawInPause = true;
    cFont& font = g_Fonts[kFont16];
    m_nSavedPitch = font.m_nCharPitch;
    m_nSavedLine = font.m_nLinePitch;
    font.m_nCharPitch = 16;
    font.m_nLinePitch = 16;
    // Effect 1: cells of 32 x 24, frames of 0.5 s and 1.0 s; effect 2 the same, giant allowed.
    g_Database.m_vEffect.resize(3);
    for (int n = 1; n <= 2; ++n) {
      cEdEffect& e = g_Database.m_vEffect[static_cast<size_t>(n)];
      e.m_nCellWidth = 32;
      e.m_nCellHeight = 24;
      e.m_bEnlarge = n == 2;
      e.m_vFrames.assign(2, cEdEffectFrame());
      e.m_vFrames[0].m_nCell = 0;
      e.m_vFrames[0].m_nTime = 5;
      e.m_vFrames[1].m_nCell = 1;
      e.m_vFrames[1].m_nTime = 10;
    }
    BuildEffectStepLists(g_EffectStepLists);
    g_EffectSurfaces.resize(4);
    StageObjects().m_Heroes[0].m_nSerial = 1;
    m_Chara.m_nSerial = 2;
  }
  void TearDown() override {
    m_pScene->m_Objects.m_Display.clear();
    m_pScene->m_Objects.m_Effects.clear();
    m_pScene->ReleasePictures();
    m_pScene->ReleaseMessageSurfaces();
    g_EffectSurfaces.clear();
    g_EffectStepLists.clear();
    g_Database.m_vEffect.clear();
    g_Database.m_vPicture.clear();
    g_Fonts[kFont16].m_nCharPitch = m_nSavedPitch;
    g_Fonts[kFont16].m_nLinePitch = m_nSavedLine;
    SetPauseLoopProc(nullptr);
    SetRequestSink(nullptr);
    StatusFixture::TearDown();
  }

  static cEdCommand Params(int kind, std::vector<int32_t> params, const char* text = "") {
    cEdCommand command = Command(kind, 0);
    command.m_vnParam = std::move(params);
    command.m_strText = text;
    return command;
  }
  // Picture 1 of the database shows "Picture\\sign.bmp", kept loaded as a surface of the given
  // size (a stand-in without device objects): showing it loads nothing.
  static DDSURFACEDATA& KeepSign(int width, int height) {
    g_Database.m_vPicture.resize(2);
    g_Database.m_vPicture[1].m_strFile = "Picture\\sign.bmp";
    DDSURFACEDEF loaded = {};
    CopyInto(loaded.szFileName, sizeof loaded.szFileName, "Picture\\sign.bmp");
    g_PictureInfo.push_back(loaded);
    DDSURFACEDATA& surface = g_PictureSurfaces.emplace_back();
    surface.nWidth = width;
    surface.nHeight = height;
    return surface;
  }
  // A message command: position, display time, time, pause, ID flag, ID, erase; the rest 0.
  static cEdCommand Message(const char* text, int timeKind, int time, int pause, int useId = 0, int id = 0,
                            int erase = 0) {
    return Params(kMoveMessage, {0, 0, 0, 0, 0, 0, timeKind, time, pause, 0, 0, 0, useId, id, 1, erase, 1}, text);
  }
  int Run(int (*exec)(cChara&, cRunningCommand&), const cEdCommand& command) {
    m_Commands.push_back(command);
    cRunningCommand running;
    running.m_pCommand = &m_Commands.back();
    return exec(m_Chara, running);
  }
  // The message windows that messages show (those of Off_Msg not kept for reuse).
  size_t WindowsInUse() const { return Off_Msg.size() - m_pScene->m_Objects.m_FreeWindows.size(); }
  int SoundRequests(int n) const {
    int count = 0;
    for (const auto& r : m_Sink.Requests()) count += r.request == kRequestSound && static_cast<int>(r.wParam) == n;
    return count;
  }
  // A display object of `kind` with the given position fields and size.
  static cDisplayObject Placed(int posKind, int follow, int w, int h, int keep = 0) {
    cDisplayObject o(kDisplayWait, nullptr, 0, 0, 0, posKind, 2, 3, 3, 5, keep, follow, kDisplayUntilStageEnd, 0, 0, cCharaHandle(),
                     0, 0, 0, 0, 0, 0, 0);
    o.m_nWidth = w;
    o.m_nHeight = h;
    return o;
  }

  bench::cRecordingRequestSink m_Sink;
  std::list<cEdCommand> m_Commands;
  int m_nSavedPitch = 0;
  int m_nSavedLine = 0;
};

TEST(VariableTags, Substitution) {
  std::vector<int32_t> common(256, 0), stage(255, 0);
  common[1] = 7;
  common[2] = -7;
  common[3] = 1234;
  stage[4] = 56;
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"#C3.", "1234"},         {"#C1_3z.", "007"},       {"#C1_3.", "  7"},      {"#C1_3zp.", "+007"},
      {"#C2_3.", "-  7"},       {"#c1_3Z", "007"},        {"#C1_35.", "    7"},   {"#C3_2z.", "1234"},
      {"#S4.", "56"},           {"#4s", "56"},            {"#1CS.", "7"},         {"#C1p.", "7p."},
      {"#C1_p.", "+7"},         {"#C1 pts", "7 pts"},     {"#C300.", "#C300."},   {"#X1.", "#X1."},
      {"#C0.", "#C0."},         {"#C.", "#C."},           {"#C99999999999.", "#C99999999999."},
      {"a#C1.b#S4.c", "a7b56c"}, {"#C1", "7"},            {"##C1.", "#7"},
      // Shift-JIS: "ソ" ends in the byte of "\", a lead byte before "#" is no character with it
      // (the "#" is never a trail byte) and starts the tag, "イ" ends a tag and stays whole.
      {"ソ#C1.", "ソ7"},        {"\x82#C1.", "\x82" "7"}, {"#1イ.", "#1イ."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, SubstituteVariables(c.text, common, stage)) << c.text;

  // The last stage variable is S254; past the end of its table (S255, or any stage variable
  // without a stage) a tag stays as written, and nothing asks the game to close.
  stage[254] = 9;
  cCloseCounter closes;
  EXPECT_EQ("9 #S255. #s255_3z", SubstituteVariables("#S254. #S255. #s255_3z", common, stage));
  EXPECT_EQ("#S4. 7", SubstituteVariables("#S4. #C1.", common, {}));
  EXPECT_EQ(0, closes.Closes());
}

// A 2000-byte line is measured whole: its character count times the pitch, plus 2 each way.
TEST_F(PresentationTest, LongLinesAreMeasuredWhole) {
  const SIZE size = MeasureMessage((std::string(2000, 'A') + "\nB").c_str());
  EXPECT_EQ(2000 * 16 + 2, size.cx);
  EXPECT_EQ(2 * 16 + 2, size.cy);
}

TEST_F(PresentationTest, NinePlacements) {
  cPlacementView view;
  view.scrollX = 100.7;
  view.scrollY = 50.2;
  view.hasOwner = true;
  view.ownerX = 300.5;
  view.ownerY = 200.5;
  view.gfxOffsetX = 2;
  view.gfxOffsetY = 4;
  view.gfxWidth = 32;
  view.gfxHeight = 40;
  // Owner at (200, 150) on the screen; object 50 x 20, offset (3, 5), cell (2, 3).
  const struct {
    int posKind, l, m;
  } cases[] = {{0, 298, 235}, {1, 192, 131}, {2, 192, 192}, {3, 192, 161}, {4, 192, 131},
               {5, 192, 192}, {6, 192, 161}, {7, 67, 101},  {8, 286, 370}};
  for (const auto& c : cases) {
    cDisplayObject o = Placed(c.posKind, 1, 50, 20);
    int l = 0, m = 0;
    ASSERT_TRUE(o.Place(view, &l, &m)) << c.posKind;
    EXPECT_EQ(c.l, l) << c.posKind;
    EXPECT_EQ(c.m, m) << c.posKind;
  }
  // Without its owner an owner-relative object has no place.
  view.hasOwner = false;
  cDisplayObject o = Placed(1, 1, 50, 20);
  int l = 0, m = 0;
  EXPECT_FALSE(o.Place(view, &l, &m));
}

TEST_F(PresentationTest, KeepOnScreenAndLatching) {
  cPlacementView view;
  // Wider than the screen at the left edge: l = 640 - w; a top above 20 comes down to 20.
  cDisplayObject wide = Placed(7, 1, 700, 20, 1);
  wide.m_nCellX = wide.m_nCellY = wide.m_nOffsetX = wide.m_nOffsetY = 0;
  int l = 0, m = 0;
  wide.Place(view, &l, &m);
  EXPECT_EQ(-60, l);
  EXPECT_EQ(20, m);
  cDisplayObject low = Placed(7, 1, 50, 40, 1);
  low.m_nCellX = -1;
  low.m_nCellY = 14;
  low.Place(view, &l, &m);
  EXPECT_EQ(0, l);
  EXPECT_EQ(440, m);

  // Screen-fixed positions follow the stage unless "画面に追従する"; stage positions keep to the
  // screen where they were first drawn with it.
  const struct {
    int posKind, follow, l0, l1;
  } cases[] = {{0, 0, 298, 266}, {0, 1, 298, 298}, {7, 0, 67, 35}, {8, 1, 286, 286}, {8, 0, 286, 254}};
  for (const auto& c : cases) {
    cDisplayObject o = Placed(c.posKind, c.follow, 50, 20);
    view.scrollX = 100.7;
    o.Place(view, &l, &m);
    EXPECT_EQ(c.l0, l) << c.posKind << c.follow;
    view.scrollX = 132.7;
    o.Place(view, &l, &m);
    EXPECT_EQ(c.l1, l) << c.posKind << c.follow;
  }
}

// A run time of 10 lasts 60 drawings and expires on the 61st; held play stops the countdown
// of an object without "一時停止".
TEST_F(PresentationTest, TimedObjectsExpire) {
  DDSURFACEDATA screen;
  cDisplayObject wait(kDisplayWait, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kDisplayTimed, 60, 1, cCharaHandle(), 0, 0, 0, 0, 0, 0,
                      0);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(0, ShowFrame(wait, &screen, 1)) << i;
  EXPECT_EQ(1, ShowFrame(wait, &screen, 1));
  cDisplayObject held(kDisplayWait, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kDisplayTimed, 1, 0, cCharaHandle(), 0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(0, ShowFrame(held, &screen, 1));
  EXPECT_EQ(0, ShowFrame(held, &screen, 0));
  EXPECT_EQ(1, ShowFrame(held, &screen, 0));
}

// A message that waits for the key opens for nine frames (only its growing frame) and is blitted
// whole from the tenth; its text reaches the font as text, "%s" and all.
TEST_F(PresentationTest, KeyMessageOpensOverTenFrames) {
  cDrawRecording recording;
  cDisplayObject message(kDisplayMessage, "%s%d 100%", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kDisplayUntilKey, 0, 0, cCharaHandle(), 0, 0,
                         0, 0, 0, 0, 0);
  ASSERT_NE(nullptr, message.m_lpWindow);
  EXPECT_EQ(9 * 16 + 2, message.m_nWidth);
  const std::vector<cDrawCall> texts = recording.Calls(cDrawCall::Kind::Text);
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("%s%d 100%", texts[0].text);
  EXPECT_EQ(1, texts[0].x);
  DDSURFACEDATA screen;
  for (int frame = 1; frame <= 10; ++frame) {
    recording.m_vCalls.clear();
    EXPECT_EQ(0, ShowFrame(message, &screen, 1));
    const size_t windows = recording.Calls(cDrawCall::Kind::Window).size();
    const size_t blits = recording.Calls(cDrawCall::Kind::Blit).size();
    EXPECT_EQ(frame < 10 ? 1u : 0u, windows) << frame;
    EXPECT_EQ(frame < 10 ? 0u : 1u, blits) << frame;
  }
  // The opening frame at frame 5 is half the size, centred.
  cDisplayObject again(kDisplayMessage, "ABCD", 0, 0, 0, 7, 0, 0, 100, 100, 0, 1, kDisplayUntilKey, 0, 0, cCharaHandle(), 0, 0, 0,
                       0, 0, 0, 0);
  for (int frame = 1; frame <= 4; ++frame) ShowFrame(again, &screen, 1);
  recording.m_vCalls.clear();
  ShowFrame(again, &screen, 1);
  const std::vector<cDrawCall> windows = recording.Calls(cDrawCall::Kind::Window);
  ASSERT_EQ(1u, windows.size());
  EXPECT_EQ(33, windows[0].w);
  EXPECT_EQ(9, windows[0].h);
  EXPECT_EQ(116, windows[0].x);  // 100 + 33 - 16.5, truncated
  message.ReleaseWindow();
  again.ReleaseWindow();
}

// The automatic update substitutes again every interval and makes a new window when the size
// changes; a window re-created after a lost device gets its text again.
TEST_F(PresentationTest, AutomaticUpdateAndLostWindow) {
  C(1) = 7;
  cDrawRecording recording;
  cDisplayObject message(kDisplayMessage, "HP #C1.", 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, kDisplayUntilStageEnd, 0, 0, cCharaHandle(), 0,
                         1, 1, 4, 0, 0, 0);
  EXPECT_EQ("HP 7", message.m_strText);
  EXPECT_EQ("HP #C1.", message.m_strSource);
  EXPECT_EQ(4 * 16 + 2, message.m_nWidth);
  DDSURFACEDATA screen;
  C(1) = 1234;
  m_pScene->m_nFrame = 3;
  ShowFrame(message, &screen, 0);
  EXPECT_EQ("HP 7", message.m_strText);
  recording.m_vCalls.clear();
  m_pScene->m_nFrame = 8;
  ShowFrame(message, &screen, 0);
  EXPECT_EQ("HP 1234", message.m_strText);
  EXPECT_EQ(7 * 16 + 2, message.m_nWidth);
  EXPECT_EQ(1u, WindowsInUse());  // the first window is kept for a message of its size
  ASSERT_EQ(&Off_Msg.back(), message.m_lpWindow);
  ASSERT_EQ(1u, recording.Calls(cDrawCall::Kind::Text).size());
  EXPECT_EQ(message.m_lpWindow, recording.Calls(cDrawCall::Kind::Text)[0].target);

  recording.m_vCalls.clear();
  message.m_lpWindow->bLost = 1;
  ShowFrame(message, &screen, 0);
  EXPECT_EQ(1u, recording.Calls(cDrawCall::Kind::Text).size());
  EXPECT_EQ(0, message.m_lpWindow->bLost);
  message.ReleaseWindow();
  EXPECT_EQ(0u, WindowsInUse());
  EXPECT_EQ(Off_Msg.size(), Off_MsgDef.size());
  m_pScene->ReleaseMessageSurfaces();
  EXPECT_TRUE(Off_Msg.empty());
  EXPECT_TRUE(Off_MsgDef.empty());
}

// A game wait of 2.0 s holds play for 120 frames and leaves nothing behind; one of 0 s runs no
// loop (it would end at its first frame, drawing nothing), its frame counted all the same.
TEST_F(PresentationTest, GameWaitHoldsPlay) {
  Run(ExecGameWait, Params(kMoveGameWait, {20}));
  ASSERT_EQ(1u, g_Pauses.size());
  EXPECT_EQ(0, g_Pauses[0].params.m_nMode);
  EXPECT_EQ(0, g_Pauses[0].params.m_bWaitKey);
  EXPECT_EQ(120, g_Pauses[0].frames);
  EXPECT_EQ(1u, g_Pauses[0].displays);
  EXPECT_TRUE(m_pScene->m_Objects.m_Display.empty());
  Run(ExecGameWait, Params(kMoveGameWait, {0}));
  EXPECT_EQ(1u, g_Pauses.size());
  EXPECT_EQ(-1, m_pScene->m_PauseLoop.m_nFrames) << "as the loop's first frame leaves it";
  EXPECT_TRUE(m_pScene->m_Objects.m_Display.empty());
}

// Two key messages of one flow: the first opens with its animation, sound 11 and the key guard,
// the second at once; each is gone after its wait.
TEST_F(PresentationTest, ChainedMessagesOfAFlow) {
  Build({Flow(kTriggerNone, {Message("one", 0, 0, 1), Message("two", 0, 0, 1)})});
  m_pScene->m_pCurChara = &m_Chara;
  ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[0], kFlowOpStart);
  for (int i = 0; i < 3; ++i) m_Chara.UpdateFlows(0);
  ASSERT_EQ(2u, g_Pauses.size());
  EXPECT_EQ(1, SoundRequests(11));
  EXPECT_EQ(1, g_Pauses[0].params.m_nMode);
  EXPECT_EQ(1, g_Pauses[0].params.m_bWaitKey);
  EXPECT_EQ(10, g_Pauses[0].params.m_nGuard);
  EXPECT_EQ(0, g_Pauses[1].params.m_nGuard);
  EXPECT_TRUE(m_pScene->m_Objects.m_Display.empty());
  EXPECT_EQ(0u, WindowsInUse());
  EXPECT_EQ(1u, Off_Msg.size()) << "the second message of the first's size took its window";
}

// A pausing message left open until the stage ends waits for the key as a key message does,
// whatever the previous wait was.
TEST_F(PresentationTest, PausingMessageUntilStageEndWaitsForTheKey) {
  m_pScene->SetPauseLoop(2, 0, 500, 0);
  Run([](cChara& c, cRunningCommand& r) { return ExecMessage(c, r, 0); }, Message("left", 1, 0, 1));
  ASSERT_EQ(1u, g_Pauses.size());
  EXPECT_EQ(1, g_Pauses[0].params.m_nMode);
  EXPECT_EQ(1, g_Pauses[0].params.m_bWaitKey);
  EXPECT_EQ(0, g_Pauses[0].params.m_nFrames);
  EXPECT_TRUE(m_pScene->m_Objects.m_Display.empty());
}

TEST_F(PresentationTest, MessagesById) {
  auto exec = [](cChara& c, cRunningCommand& r) { return ExecMessage(c, r, 0); };
  Run(exec, Message("first", 1, 0, 0, 1, 1));
  Run(exec, Message("AAAA", 1, 0, 0, 1, 5));
  Run(exec, Message("last", 1, 0, 0, 1, 2));
  auto at = [this](int i) { return &*std::next(m_pScene->m_Objects.m_Display.begin(), i); };
  const cDisplayObject* middle = at(1);
  // The same size: the same object, set again.
  Run(exec, Message("BBBB", 1, 0, 0, 1, 5));
  ASSERT_EQ(3u, m_pScene->m_Objects.m_Display.size());
  EXPECT_EQ(middle, at(1));
  EXPECT_EQ("BBBB", at(1)->m_strText);
  EXPECT_EQ(3u, WindowsInUse());
  // A longer text: a new window at the same place in the list.
  Run(exec, Message("CCCCCCCC", 1, 0, 0, 1, 5));
  ASSERT_EQ(3u, m_pScene->m_Objects.m_Display.size());
  EXPECT_EQ("CCCCCCCC", at(1)->m_strText);
  EXPECT_EQ(8 * 16 + 2, at(1)->m_nWidth);
  EXPECT_EQ("last", at(2)->m_strText);
  EXPECT_EQ(3u, WindowsInUse());
  // Erasing an unknown ID or without an ID does nothing; erasing by ID removes it and its window.
  Run(exec, Message("", 1, 0, 0, 1, 9, 1));
  Run(exec, Message("", 1, 0, 0, 0, 5, 1));
  EXPECT_EQ(3u, m_pScene->m_Objects.m_Display.size());
  Run(exec, Message("", 1, 0, 0, 1, 5, 1));
  ASSERT_EQ(2u, m_pScene->m_Objects.m_Display.size());
  EXPECT_EQ("last", at(1)->m_strText);
  EXPECT_EQ(2u, WindowsInUse());
}

// Effect 0 empties the list; a pausing effect of 0.5 s and 1.0 s frames holds play for 90 frames
// and goes on afterwards.
TEST_F(PresentationTest, EffectsAndTheirPause) {
  Run(ExecEffect, Params(kMoveEffect, {1, 3, 2, 3, 4, 5, 150, 0}));
  ASSERT_EQ(1u, m_pScene->m_Objects.m_Effects.size());
  const cEffectInstance& first = m_pScene->m_Objects.m_Effects.front();
  EXPECT_EQ(48, first.m_nWidth);
  EXPECT_EQ(36, first.m_nHeight);
  EXPECT_EQ(1, first.m_bStretch);
  EXPECT_DOUBLE_EQ(m_pScene->m_ScrollX.m_dPos + 64 + 4, first.m_dX);
  EXPECT_DOUBLE_EQ(m_pScene->m_ScrollY.m_dPos + 96 + 5, first.m_dY);
  Run(ExecEffect, Params(kMoveEffect, {0, 0, 0, 0, 0, 0, 100, 0}));
  EXPECT_TRUE(m_pScene->m_Objects.m_Effects.empty());

  // The wait leaves the instance to the stage's drawing (a loop that draws nothing here).
  g_bDrawInPause = false;
  Run(ExecEffect, Params(kMoveEffect, {1, 4, 2, 3, 0, 0, 100, 1}));
  ASSERT_EQ(1u, g_Pauses.size());
  EXPECT_EQ(2, g_Pauses[0].params.m_nMode);
  EXPECT_EQ(0, g_Pauses[0].params.m_bWaitKey);
  EXPECT_EQ(90, g_Pauses[0].frames);
  EXPECT_EQ(1u, g_Pauses[0].effects);
  ASSERT_EQ(1u, m_pScene->m_Objects.m_Effects.size());
  cEffectInstance& effect = m_pScene->m_Objects.m_Effects.front();
  EXPECT_DOUBLE_EQ((2 + 10) * 32, effect.m_dX);
  EXPECT_EQ(1, effect.m_bPause);  // it plays on while play is held
  DDSURFACEDATA screen;
  EXPECT_EQ(0, ShowFrame(effect, &screen, 1));
  EXPECT_EQ(1, effect.m_Anime.Tick());
}

TEST_F(PresentationTest, EffectInstanceFrames) {
  cDrawRecording recording;
  DDSURFACEDATA screen;
  cEffectInstance effect(1, 400, 300, 32, 24, 0);
  EXPECT_EQ(0, effect.m_bStretch);
  // Held without "一時停止" it stays on its frame; then 30 + 60 frames and the end.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(0, ShowFrame(effect, &screen, 1));
  int drawn = 0;
  while (ShowFrame(effect, &screen, 0) == 0) ++drawn;
  EXPECT_EQ(89, drawn);
  const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
  ASSERT_FALSE(blits.empty());
  EXPECT_EQ(static_cast<int>(400 - m_pScene->m_ScrollX.m_dPos), blits.front().x);
  EXPECT_EQ(0, blits.front().sx);
  EXPECT_EQ(32, blits.back().sx);  // the second frame's cell
}

// A hit spark of two apart rectangles lands at (-w/2, -h/2) plus its jitter; size factor 3 on a
// giant effect is three times as large and jitters by up to 12.
TEST_F(PresentationTest, HitSparks) {
  const cSparkRect a{0, 0, 10, 10}, b{100, 100, 120, 120};
  int minX = 0, maxX = 0;
  for (int i = 0; i < 400; ++i) {
    const cEffectInstance spark = cEffectInstance::HitSpark(1, a, b, 3);
    EXPECT_EQ(32, spark.m_nWidth);  // effect 1 is no giant
    EXPECT_LE(std::abs(spark.m_dX + 16), 4);
    EXPECT_LE(std::abs(spark.m_dY + 12), 4);
    const cEffectInstance giant = cEffectInstance::HitSpark(2, a, b, 3);
    EXPECT_EQ(96, giant.m_nWidth);
    EXPECT_EQ(72, giant.m_nHeight);
    EXPECT_EQ(1, giant.m_bStretch);
    const int dx = static_cast<int>(giant.m_dX) + 48;
    minX = std::min(minX, dx);
    maxX = std::max(maxX, dx);
  }
  EXPECT_EQ(-12, minX);
  EXPECT_EQ(12, maxX);
  // Overlapping areas centre it on the overlap.
  g_PlayRandom.Seed(1);
  const cEffectInstance spark = cEffectInstance::HitSpark(1, cSparkRect{0, 0, 40, 40}, cSparkRect{20, 10, 60, 30}, 1);
  g_PlayRandom.Seed(1);
  const int jx = g_PlayRandom.Next() % 9 - 4, jy = g_PlayRandom.Next() % 9 - 4;
  EXPECT_DOUBLE_EQ(20 + 10 - 16 + jx, spark.m_dX);
  EXPECT_DOUBLE_EQ(10 + 10 - 12 + jy, spark.m_dY);
}

// A picture whose file cannot be loaded is skipped: no box, no close, one report-log line however
// often it is shown, and the picture of its ID stays as it was.
TEST_F(PresentationTest, APictureThatCannotBeLoadedIsSkippedWithOneLine) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  g_Database.m_vPicture.resize(2);
  g_Database.m_vPicture[1].m_strFile = "Picture\\missing.bmp";
  for (int id : {3, 4, 5}) {
    cPictureObject picture;
    picture.Setup(1, 0, 0, 10, 10, 0, 0, 100, 1, 0, 0, 1, id);
    m_pScene->m_Objects.m_Pictures.push_back(picture);
  }
  int boxes = 0;
  cScopedBoxAnswerer answer([&boxes](const char*, const char*, UINT) {
    ++boxes;
    return IDOK;
  });
  for (int run = 0; run < 10; ++run) {
    Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 100, 0, 10, 0, 0, 1, 4}));
    Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0, 0, 0, 0}));
  }
  EXPECT_EQ(0, boxes);
  EXPECT_EQ(0, m_Sink.Closes());
  ASSERT_EQ(3u, m_pScene->m_Objects.m_Pictures.size());
  EXPECT_EQ(4, (++m_pScene->m_Objects.m_Pictures.begin())->m_nId);
  const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("Picture\\missing.bmp を読み込めませんでした")) << lines[0];
  // Picture 0 with the ID erases that one; without an ID every picture.
  Run(ExecPicture, Params(kMovePicture, {0, 0, 0, 0, 0, 0, 0, 100, 0, 10, 0, 0, 1, 5}));
  ASSERT_EQ(2u, m_pScene->m_Objects.m_Pictures.size());
  EXPECT_EQ(3, m_pScene->m_Objects.m_Pictures.front().m_nId);
  Run(ExecPicture, Params(kMovePicture, {0, 0, 0, 0, 0, 0, 0, 100, 0, 10, 0, 0, 0, 0}));
  EXPECT_TRUE(m_pScene->m_Objects.m_Pictures.empty());
}

// The kept picture surfaces stay within their budget: the one used longest ago goes first, and
// one that a shown picture draws stays whatever it takes.
TEST_F(PresentationTest, KeptPicturesGoUsedLongestAgoFirstWithinTheirBudget) {
  const char* files[] = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
  std::vector<DDSURFACEDEF> defs;
  for (const char* file : files) {
    DDSURFACEDEF def = {};
    CopyInto(def.szFileName, sizeof def.szFileName, file);
    defs.push_back(def);
    g_PictureInfo.push_back(def);
    DDSURFACEDATA& surface = g_PictureSurfaces.emplace_back();
    surface.nWidth = surface.nHeight = 512;  // 1 MiB each
  }
  EXPECT_EQ(1u << 20, PictureSurfaceBytes(g_PictureSurfaces.front()));
  std::list<cPictureObject> shown(1);
  shown.front().m_lpSurface = &*std::next(g_PictureSurfaces.begin(), 2);  // c.bmp is drawn
  DDSURFACEDATA* a = &g_PictureSurfaces.front();
  EXPECT_EQ(a, TakePictureSurface(defs[0], shown)) << "a kept one is taken as it is, now the last used";
  KeepPicturesWithin(2u << 20, shown);
  std::vector<std::string> kept;
  for (const DDSURFACEDEF& def : g_PictureInfo) kept.push_back(def.szFileName);
  EXPECT_EQ((std::vector<std::string>{"c.bmp", "a.bmp"}), kept);
  ASSERT_EQ(2u, g_PictureSurfaces.size());
  EXPECT_EQ(a, &g_PictureSurfaces.back());
  KeepPicturesWithin(0, shown);
  ASSERT_EQ(1u, g_PictureSurfaces.size());
  EXPECT_EQ(shown.front().m_lpSurface, &g_PictureSurfaces.front()) << "the drawn one stays";
}

// A picture shown again and again draws the surface its file was loaded into once, whatever its
// ID and scale: no file is read again (a picture that needed loading would fail here, as the
// missing one does).
TEST_F(PresentationTest, APictureShownAgainDrawsTheSurfaceLoadedOnce) {
  DDSURFACEDATA& surface = KeepSign(40, 20);
  int boxes = 0;
  cScopedBoxAnswerer answer([&boxes](const char*, const char*, UINT) {
    ++boxes;
    return IDOK;
  });
  for (int run = 0; run < 100; ++run) {
    Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0, 0, 1, 7}));
    Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 200, 1, 0, 0, 0, 1, 8}));
  }
  EXPECT_EQ(0, boxes);
  EXPECT_EQ(1u, g_PictureSurfaces.size());
  ASSERT_EQ(2u, m_pScene->m_Objects.m_Pictures.size());
  for (const cPictureObject& picture : m_pScene->m_Objects.m_Pictures) EXPECT_EQ(&surface, picture.m_lpSurface);
  EXPECT_EQ(40, m_pScene->m_Objects.m_Pictures.front().m_nWidth);
  EXPECT_EQ(80, m_pScene->m_Objects.m_Pictures.back().m_nWidth);
  // Erased, the pictures leave their file loaded for the next one.
  Run(ExecPicture, Params(kMovePicture, {0, 0, 0, 0, 0, 0, 0, 100, 0, 10, 0, 0, 0, 0}));
  EXPECT_TRUE(m_pScene->m_Objects.m_Pictures.empty());
  EXPECT_EQ(1u, g_PictureSurfaces.size());
}

// A message shown again renders its text only where its window does not show it already: one
// replacing its own of the same ID and text, and a message whose window was let go (its time
// ran out) and that comes again, take the window as it is; another text of the same size takes
// a kept window and renders into it.
TEST_F(PresentationTest, AMessageShownAgainRendersNoTextItsWindowShows) {
  auto exec = [](cChara& c, cRunningCommand& r) { return ExecMessage(c, r, 0); };
  cDrawRecording recording;
  auto renders = [&recording] { return recording.Calls(cDrawCall::Kind::Text).size(); };
  for (int run = 0; run < 10; ++run) Run(exec, Message("same", 1, 0, 0, 1, 1));
  EXPECT_EQ(1u, renders());
  DDSURFACEDATA screen;
  std::list<cDisplayObject>& shown = m_pScene->m_Objects.m_Display;
  // 0.1 s without an ID, shown to its end (six frames), three times.
  for (int run = 0; run < 3; ++run) {
    Run(exec, Message("gone", 2, 1, 0));
    ASSERT_EQ(2u, shown.size());
    while (!ShowFrame(shown.back(), &screen, 0)) {
    }
    shown.pop_back();
  }
  EXPECT_EQ(2u, renders());
  EXPECT_EQ(2u, Off_Msg.size());
  Run(exec, Message("gray", 1, 0, 0));
  EXPECT_EQ(3u, renders());
  EXPECT_EQ(2u, Off_Msg.size()) << "the text of the same size took the kept window";
  EXPECT_EQ(shown.back().m_lpWindow, recording.Calls(cDrawCall::Kind::Text).back().target);
}

// Messages and pictures shown without an ID and without a pause, every time their command runs,
// stop at 64 messages and at the pictures that cover twice the screen (18 of 352 x 96; the report
// log says so once an attempt); those with an ID and a pausing one are shown all the same, the
// pausing one leaving when its wait is over.
TEST_F(PresentationTest, MessagesAndPicturesWithoutAnIdStopAtTheirBound) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  KeepSign(352, 96);
  auto message = [](cChara& c, cRunningCommand& r) { return ExecMessage(c, r, 0); };
  const std::list<cDisplayObject>& shown = m_pScene->m_Objects.m_Display;
  const std::list<cPictureObject>& pictures = m_pScene->m_Objects.m_Pictures;
  for (int run = 0; run < 100; ++run) {
    Run(message, Message("many", 1, 0, 0));
    Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0, 0, 0, 0}));
  }
  EXPECT_EQ(64u, shown.size());
  EXPECT_EQ(18u, pictures.size());
  EXPECT_EQ(64u, WindowsInUse());
  Run(message, Message("paused", 1, 0, 1));
  Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 100, 0, 10, 1, 0, 0, 0}));
  ASSERT_EQ(2u, g_Pauses.size());
  EXPECT_EQ(65u, g_Pauses[0].displays);
  EXPECT_EQ(64u, shown.size());
  EXPECT_EQ(18u, pictures.size());
  Run(message, Message("with an ID", 1, 0, 0, 1, 3));
  Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0, 0, 1, 3}));
  EXPECT_EQ(65u, shown.size());
  EXPECT_EQ(19u, pictures.size());
  const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("IDのないピクチャーが上限 (64 個、または画面 2 枚分の面積) に達しました"))
      << lines[0];
  EXPECT_NE(std::string::npos, lines[1].find("IDのないメッセージが上限の 64 個に達しました")) << lines[1];
}

// Pictures shown without an ID are bound by the area they draw: a status bar of twenty small
// pictures is shown whole, large ones stop at twice the screen's area, one alone is shown
// whatever its size, and small ones stop at 64.
TEST_F(PresentationTest, PicturesWithoutAnIdAreBoundByTheAreaTheyDraw) {
  DDSURFACEDATA& surface = KeepSign(0, 0);
  const struct Case {
    int width, height, scale, runs;
    size_t shown;
  } cases[] = {
      {32, 32, 100, 20, 20},  {640, 480, 100, 10, 2}, {320, 240, 200, 10, 2},
      {1600, 1200, 100, 5, 1}, {8, 8, 100, 100, 64},
  };
  for (const Case& c : cases) {
    surface.nWidth = c.width;
    surface.nHeight = c.height;
    m_pScene->m_Objects.m_Pictures.clear();
    for (int run = 0; run < c.runs; ++run)
      Run(ExecPicture, Params(kMovePicture, {1, 0, 0, 0, 0, 0, 0, c.scale, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.shown, m_pScene->m_Objects.m_Pictures.size()) << c.width << " x " << c.height << " at " << c.scale;
  }
}

// A run of effects or pictures leaves out each blit that a later one repeats exactly: thirty
// pictures of one file in one place are drawn once, the last of them, and the order of the rest
// stays.
TEST_F(PresentationTest, ABlitALaterOneRepeatsIsLeftOut) {
  DDSURFACEDATA sign, spark, screen;
  auto blit = [](DDSURFACEDATA* source, int x, int sourceX) {
    cKeyedBlit b;
    b.source = source;
    b.x = x;
    b.y = 10;
    b.width = b.height = 32;
    b.sourceX = sourceX;
    return b;
  };
  const cKeyedBlit a = blit(&sign, 0, 0), b = blit(&spark, 0, 32), c = blit(&spark, 0, 64), d = blit(&spark, 5, 32);
  std::vector<cKeyedBlit> run(30, a);
  run.insert(run.begin() + 1, {b, c, d, b});
  run.push_back(c);
  cDrawRecording recording;
  DrawKeyedBlits(&screen, run);
  std::vector<std::pair<const DDSURFACEDATA*, int>> drawn;  // source and its x
  for (const cDrawCall& call : recording.Calls(cDrawCall::Kind::Blit)) {
    EXPECT_EQ(&screen, call.target);
    drawn.emplace_back(call.source, call.sx + 1000 * call.x);
  }
  const std::vector<std::pair<const DDSURFACEDATA*, int>> expected = {{&spark, 5032}, {&spark, 32}, {&sign, 0}, {&spark, 64}};
  EXPECT_EQ(expected, drawn);
}

// The effect command and the hit sparks stop at 500 effects shown at once, with one report-log
// line; a spark past the bound still takes its place from the play's generator, so the bound
// changes nothing of the play. A pausing effect holds the play for its run at the bound too.
TEST_F(PresentationTest, EffectsAndHitSparksStopAtTheirBound) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  for (int run = 0; run < 600; ++run) Run(ExecEffect, Params(kMoveEffect, {1, 0, 0, 0, 0, 0, 100, 0}));
  EXPECT_EQ(500u, m_pScene->m_Objects.m_Effects.size());
  g_PlayRandom.Seed(5);
  AddHitSpark(1, cSparkRect{0, 0, 40, 40}, cSparkRect{20, 10, 60, 30}, 1);
  const int afterRefused = g_PlayRandom.Next();
  g_PlayRandom.Seed(5);
  cEffectInstance::HitSpark(1, cSparkRect{0, 0, 40, 40}, cSparkRect{20, 10, 60, 30}, 1);
  EXPECT_EQ(g_PlayRandom.Next(), afterRefused);
  EXPECT_EQ(500u, m_pScene->m_Objects.m_Effects.size());
  m_pScene->m_Objects.m_Effects.pop_front();
  AddHitSpark(1, cSparkRect{0, 0, 40, 40}, cSparkRect{20, 10, 60, 30}, 1);
  EXPECT_EQ(500u, m_pScene->m_Objects.m_Effects.size());
  g_bDrawInPause = false;
  Run(ExecEffect, Params(kMoveEffect, {1, 0, 0, 0, 0, 0, 100, 1}));
  EXPECT_EQ(1u, g_Pauses.size());
  EXPECT_EQ(501u, m_pScene->m_Objects.m_Effects.size());
  const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("エフェクトが上限の 500 個に達しました")) << lines[0];
}

TEST_F(PresentationTest, PictureCountdownAndLatch) {
  DDSURFACEDATA screen, image;
  cPictureObject picture;
  picture.Setup(1, 500.9, 400.9, 20, 10, 1, 0, 100, kDisplayTimed, 2, 0, 0, 0);
  picture.m_lpSurface = &image;
  cDrawRecording recording;
  EXPECT_EQ(0, ShowFrame(picture, &screen, 0));
  m_pScene->m_ScrollX.m_dPos += 40;
  EXPECT_EQ(0, ShowFrame(picture, &screen, 1));  // held: no countdown
  EXPECT_EQ(0, ShowFrame(picture, &screen, 0));
  EXPECT_EQ(1, ShowFrame(picture, &screen, 0));
  const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
  ASSERT_EQ(3u, blits.size());
  EXPECT_EQ(blits[0].x, blits[2].x);  // it follows the screen
  EXPECT_EQ(500 - 320, blits[0].x);
}

// Taking an item and an extra life show their icons over the hero, rising a pixel every four
// frames.
TEST_F(PresentationTest, RisingIcons) {
  StageObjects().m_Heroes[0].m_dX = 400;
  StageObjects().m_Heroes[0].m_dY = 400;
  StageObjects().m_Heroes[0].m_nGfxWidth = StageObjects().m_Heroes[0].m_nGfxHeight = 32;
  StageObjects().m_Heroes[0].m_nGfxOffsetX = StageObjects().m_Heroes[0].m_nGfxOffsetY = 0;
  StageObjects().m_Heroes[0].ShowItemGain(2, 3, 1);
  ShowExtraLife();
  ASSERT_EQ(2u, m_pScene->m_Objects.m_Display.size());
  cDrawRecording recording;
  DDSURFACEDATA screen;
  cDisplayObject& life = m_pScene->m_Objects.m_Display.back();
  std::vector<int> ys;
  for (int i = 0; i < 30; ++i) {
    recording.m_vCalls.clear();
    ASSERT_EQ(0, ShowFrame(life, &screen, 1));
    ys.push_back(recording.Calls(cDrawCall::Kind::Blit).at(0).y);
  }
  EXPECT_EQ(1, ShowFrame(life, &screen, 1));
  EXPECT_EQ(ys[0] - 7, ys[29]);
  EXPECT_EQ(80 - 16, ys[0]);  // above the hero, whose graphic is at (80, 80) on the screen
}

TEST_F(PresentationTest, StateHashSeesTheLists) {
  const uint64_t before = HashPlayState();
  ShowExtraLife();
  const uint64_t withIcon = HashPlayState();
  EXPECT_NE(before, withIcon);
  m_pScene->m_Objects.m_Display.back().m_nFrames -= 1;
  EXPECT_NE(withIcon, HashPlayState());
  m_pScene->m_Objects.m_Effects.emplace_back(1, 10.0, 10.0, 32, 24, 0);
  const uint64_t withEffect = HashPlayState();
  m_pScene->m_Objects.m_Effects.back().m_dX += 1e-9;
  EXPECT_NE(withEffect, HashPlayState());
}

// Picture files shown through the picture command on the real display, each of 1024 x 1024
// (4 MiB against the budget), twenty of them by one ID: the files shown longest ago are let go
// as each new one loads, so the kept ones stay within the budget, and the file the picture
// shows stays; the first file, let go, is loaded again when shown again.
TEST(KeptPicturesOnTheDisplayTest, FilesShownPastTheBudgetLetTheOnesShownLongestAgoGo) {
  bench::cFixtureProject project;
  bench::cPlayBench play(project, bench::BenchDisplay::DirectDraw);
  ASSERT_TRUE(play.Open()) << play.Failure();
  cStageScene scene;
  g_pStageScene = &scene;
  ASSERT_TRUE(bench::PrepareBenchScene(scene));
  scene.SetStage(0, 1);
  constexpr int kSide = 1024, kFiles = 20;
  const std::vector<uint8_t> indices(static_cast<size_t>(kSide) * kSide, 3);
  g_Database.m_vPicture.resize(kFiles + 1);
  for (int n = 1; n <= kFiles; ++n) {
    const std::string file = "bmp\\picture\\budget" + std::to_string(n) + ".bmp";
    ASSERT_TRUE(test::WriteBmp8(file, kSide, kSide, {0x000000, 0x808080, 0xFF00FF, 0x20C040}, indices));
    g_Database.m_vPicture[static_cast<size_t>(n)].m_strFile = file;
  }
  cChara& hero = StageObjects().m_Heroes[0];
  const auto show = [&hero](int n) {
    // 画面中央, 100 %, shown with ID 1 (each replacing the last).
    cEdCommand command = bench::MoveCommand(kMovePicture, {n, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0, 0, 1, 1});
    cRunningCommand running;
    running.m_pCommand = &command;
    ExecPicture(hero, running);
  };
  const auto keptBytes = [] {
    size_t bytes = 0;
    for (const DDSURFACEDATA& surface : g_PictureSurfaces) bytes += PictureSurfaceBytes(surface);
    return bytes;
  };
  const std::list<cPictureObject>& shown = scene.m_Objects.m_Pictures;
  for (int n = 1; n <= kFiles; ++n) {
    show(n);
    ASSERT_EQ(1u, shown.size());
    ASSERT_EQ(&g_PictureSurfaces.back(), shown.front().m_lpSurface) << "file " << n << " was loaded and is shown";
    EXPECT_LE(keptBytes(), kKeptPictureBytes) << "file " << n;
  }
  const size_t kept = kKeptPictureBytes / (4u * kSide * kSide);
  ASSERT_EQ(kept, g_PictureSurfaces.size());
  EXPECT_EQ("bmp\\picture\\budget" + std::to_string(kFiles - static_cast<int>(kept) + 1) + ".bmp",
            std::string(g_PictureInfo.front().szFileName))
      << "the ones shown longest ago went first";
  show(1);
  EXPECT_EQ(kept, g_PictureSurfaces.size());
  EXPECT_EQ("bmp\\picture\\budget1.bmp", std::string(g_PictureInfo.back().szFileName));
  EXPECT_EQ(kSide, shown.front().m_nWidth) << "loaded again, and shown";
  scene.ReleasePictures();
  g_pStageScene = nullptr;
  EXPECT_EQ(0, play.CloseMessages());
}

}  // namespace
