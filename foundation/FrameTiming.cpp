/*
 * Measures frame times and rates with the millisecond timer and decides when a frame is due. The
 * functions share the state in s_T, which has no lock. PaceFrame only reads the figures of
 * GetFrameTime and CountFps, so its averages depend on the program making the measuring calls
 * itself. IsFrameTime and PaceFrame keep separate schedules: one moves a due time on from frame to
 * frame, the other counts offsets from a start time.
 */
#include "foundation/FrameTiming.h"

#include <windows.h>
#include <mmsystem.h>

#include "foundation/ReportLog.h"

namespace {

// Averages blocks of 16 samples, not a sliding window: the mean is 0 until the first block is
// full, then holds until the next one is.
struct Ring {
  uint32_t samples[16] = {};
  int filled = 0;
  uint32_t mean = 0;
  void Add(uint32_t value) {
    samples[filled++] = value;
    if (filled == 16) {
      uint64_t sum = 0;
      for (uint32_t s : samples) sum += s;
      mean = static_cast<uint32_t>(sum / 16);
      filled = 0;
    }
  }
};

struct Timers {
  uint32_t frameTimerStart = 0;
  uint32_t lastFrameTime = 0;
  int frameCount = 0;
  // CountFps
  bool fpsStarted = false;
  uint32_t fpsSampleStart = 0;
  uint32_t fpsFrames = 0;
  uint32_t fpsLast = 0;
  // IsFrameTime
  bool nextStarted = false;
  uint32_t nextFrame = 0;
  // PaceFrame
  bool paceStarted = false;
  uint32_t secondStart = 0;
  uint32_t frameIndex = 0;
  // Allows one sample per drawn frame, however often PaceFrame is polled in between.
  bool frameDrawn = true;
  Ring frameTimes;
  Ring frameRates;
} s_T;

FramePacingHooks s_Hooks;

}  // namespace

void SetFramePacingHooks(const FramePacingHooks& hooks) { s_Hooks = hooks; }

void ResetFrameTiming() { s_T = Timers(); }

uint32_t ResetFrameTimer() {
  s_T.frameTimerStart = timeGetTime();
  return s_T.frameTimerStart;
}

uint32_t GetFrameTime(int measure) {
  // The unsigned difference stays right when the timer wraps past 2^32.
  if (measure) s_T.lastFrameTime = timeGetTime() - s_T.frameTimerStart;
  return s_T.lastFrameTime;
}

int FrameCounter(int mode, int n) {
  if (mode == 0) {
    s_T.frameCount = 0;
    return 0;
  }
  if (mode == 2) return s_T.frameCount == 0 ? 1 : 0;
  if (++s_T.frameCount >= n) {
    s_T.frameCount = 0;
    return 1;
  }
  return 0;
}

uint32_t CountFps(int tick) {
  uint32_t now = timeGetTime();
  if (!s_T.fpsStarted) {
    s_T.fpsStarted = true;
    s_T.fpsSampleStart = now;
  }
  // With `tick` 0 no frame is counted, so PaceFrame can read the rate without changing it.
  if (tick) {
    if (now - s_T.fpsSampleStart > 999) {
      s_T.fpsLast = s_T.fpsFrames;
      s_T.fpsSampleStart = now;
      s_T.fpsFrames = 0;
    } else {
      ++s_T.fpsFrames;
    }
  }
  return s_T.fpsLast;
}

int IsFrameTime(int fps) { return IsFrameTimeAt(fps, timeGetTime()); }

int IsFrameTimeAt(int fps, uint32_t now) {
  if (fps == 0) return 1;
  if (!s_T.nextStarted) {
    s_T.nextStarted = true;
    s_T.nextFrame = now;
  }
  // Read as signed, the difference tells early from late across a timer wrap too.
  const int32_t late = static_cast<int32_t>(now - s_T.nextFrame);
  if (late < 0) return 0;
  // The next frame is due a frame's time after this one was due: a caller that wakes a few ms
  // late (a sleep on a busy machine) does not push every later frame back by as much. A frame
  // later than a whole frame's time starts the count afresh, so no frames follow in a burst.
  const uint32_t period = static_cast<uint32_t>(1000 / fps);
  // At 60 fps the period is 16: a frame due at 1000 and asked for at 1005 puts the next at 1016;
  // asked for at 1020, it puts it at 1036.
  s_T.nextFrame = (static_cast<uint32_t>(late) < period ? s_T.nextFrame : now) + period;
  return 1;
}

int PaceFrame(int fps, int show, DDSURFACEDATA* glyphSheet) {
  if (!s_Hooks.hasDirect3DDevice || !s_Hooks.hasDirect3DDevice() || fps <= 0) return 1;
  uint32_t now = timeGetTime();
  if (!s_T.paceStarted) {
    s_T.paceStarted = true;
    s_T.secondStart = now;
  }
  bool drawing = show && glyphSheet && s_Hooks.drawText;
  if (drawing && s_T.frameDrawn) {
    s_T.frameTimes.Add(GetFrameTime(0));
    s_T.frameRates.Add(CountFps(0));
    s_T.frameDrawn = false;
  }
  // Multiplying the unrounded period keeps rounding from adding up: at 60 fps frame 3 is due 50 ms
  // after the start. A refused call leaves the index alone, so the same frame is asked for again.
  double target = static_cast<double>(s_T.secondStart) + (1000.0 / fps) * static_cast<double>(s_T.frameIndex);
  if (target > static_cast<double>(now)) return 0;
  if (++s_T.frameIndex >= static_cast<uint32_t>(fps)) {
    s_T.frameIndex = 0;
    s_T.secondStart = now;
  }
  if (drawing) {
    char text[kLogTextSize];
    FormatInto(text, sizeof text, "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u", s_T.frameRates.mean,
               s_T.frameTimes.mean, s_T.secondStart, s_T.frameIndex);
    s_Hooks.drawText(0, 16, 8, 16, glyphSheet, text);
    s_T.frameDrawn = true;
  }
  return 1;
}

void GetPaceFrameAverages(uint32_t& meanFps, uint32_t& meanFrameTime) {
  meanFps = s_T.frameRates.mean;
  meanFrameTime = s_T.frameTimes.mean;
}
