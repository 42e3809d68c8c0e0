// Frame counters, frame-rate sampling and frame pacing.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include "foundation/FrameTiming.h"

namespace {

TEST(FrameTiming, FrameCounterFiresOnEveryNthCall) {
  ResetFrameTiming();
  FrameCounter(0, 0);
  EXPECT_EQ(1, FrameCounter(2, 0)) << "mode 2 tells the count is 0";
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(FrameCounter(1, 3));
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 0, 1}), got);
  FrameCounter(1, 3);
  EXPECT_EQ(0, FrameCounter(2, 0));
  EXPECT_EQ(0, FrameCounter(0, 0));
  EXPECT_EQ(1, FrameCounter(2, 0));
}

TEST(FrameTiming, IsFrameTimeLetsFramesThroughAtTheRate) {
  ResetFrameTiming();
  EXPECT_EQ(1, IsFrameTime(0));
  EXPECT_EQ(1, IsFrameTime(0));
  EXPECT_EQ(1, IsFrameTime(60)) << "the first call sets the next frame to now";
  DWORD start = timeGetTime();
  int frames = 1;
  while (timeGetTime() - start < 200)
    if (IsFrameTime(60)) ++frames;
  // 1000 / 60 = 16 ms a frame: about 13 frames in 200 ms, never a busy stream.
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 14);
}

// A frame let through late keeps the next one's time: the pacing's sleeps, which wake late on a
// busy machine, do not add up frame after frame; a frame a whole period late starts afresh.
TEST(FrameTiming, IsFrameTimeKeepsItsTimesWhenAFrameIsLetThroughLate) {
  ResetFrameTiming();
  const struct {
    uint32_t now;
    int due;
  } calls[] = {{1000, 1}, {1015, 0}, {1016, 1},                // on time: due 16 ms later
               {1031, 0}, {1037, 1}, {1047, 0}, {1048, 1},  // 5 ms late: the next is still due at 1048
               {1063, 0}, {1064, 1},
               {1100, 1}, {1115, 0}, {1116, 1}};            // 20 ms late: due 16 ms after this one
  for (const auto& c : calls) EXPECT_EQ(c.due, IsFrameTimeAt(60, c.now)) << "at " << c.now;
}

TEST(FrameTiming, CountFpsIsZeroUntilASecondHasPassed) {
  ResetFrameTiming();
  EXPECT_EQ(0u, CountFps(1));
  DWORD start = timeGetTime();
  while (timeGetTime() - start < 500) {
    EXPECT_EQ(0u, CountFps(1));
    Sleep(10);
  }
  while (timeGetTime() - start < 1100) {
    CountFps(1);
    Sleep(10);
  }
  uint32_t fps = CountFps(0);
  EXPECT_GT(fps, 20u);
  EXPECT_LT(fps, 120u);
}

TEST(FrameTiming, FrameTimeMeasuresFromTheReset) {
  ResetFrameTiming();
  ResetFrameTimer();
  Sleep(30);
  uint32_t measured = GetFrameTime(1);
  EXPECT_GE(measured, 25u);
  Sleep(20);
  EXPECT_EQ(measured, GetFrameTime(0)) << "measure 0 returns the stored value";
}

int HasDevice() { return 1; }
std::vector<std::string> s_Drawn;
void Draw(int x, int y, int w, int h, DDSURFACEDATA*, const char* text) {
  EXPECT_EQ(0, x);
  EXPECT_EQ(16, y);
  EXPECT_EQ(8, w);
  EXPECT_EQ(16, h);
  s_Drawn.push_back(text);
}

TEST(FrameTiming, PaceFrameSchedulesFramesFromTheStartOfEachSecond) {
  ResetFrameTiming();
  SetFramePacingHooks(FramePacingHooks());
  EXPECT_EQ(1, PaceFrame(60, 0, nullptr)) << "without a Direct3D device every frame passes";

  FramePacingHooks hooks;
  hooks.hasDirect3DDevice = HasDevice;
  hooks.drawText = Draw;
  SetFramePacingHooks(hooks);
  EXPECT_EQ(1, PaceFrame(0, 0, nullptr));
  // Frames at 20 a second: one every 50 ms from the start of the second. A call lets one frame
  // through when one is due, so calls that come late (a busy machine's long sleep) let the frames
  // they missed through one after another: the loop runs past 510 ms until a call finds no frame
  // due, and by then every frame due has passed, and none before its time. A machine so slow
  // that every call finds a frame due ends the loop after five seconds.
  DWORD start = timeGetTime();
  int presented = 0;
  for (bool due = true; (due || timeGetTime() - start < 510) && timeGetTime() - start < 5000; Sleep(1)) {
    due = PaceFrame(20, 1, reinterpret_cast<DDSURFACEDATA*>(&presented)) != 0;
    if (due) ++presented;
  }
  const DWORD elapsed = timeGetTime() - start;
  EXPECT_GE(presented, 11) << "frames due by 500 ms";
  EXPECT_LE(presented, static_cast<int>(elapsed / 50) + 2) << "after " << elapsed << " ms";
  ASSERT_FALSE(s_Drawn.empty());
  EXPECT_EQ(0u, s_Drawn.back().find("FPS-Ave "));
  EXPECT_NE(std::string::npos, s_Drawn.back().find("\ndwTime_OneSec "));
  EXPECT_NE(std::string::npos, s_Drawn.back().find("\nnFrameCt_OneSec "));
  SetFramePacingHooks(FramePacingHooks());
}

}  // namespace
