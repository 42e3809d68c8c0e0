// Millisecond timers of the multimedia system time for frame pacing and frame-rate measurement.
// Used by the thread that draws frames only.
#pragma once

#include <cstdint>

struct DDSURFACEDATA;

uint32_t ResetFrameTimer();
uint32_t GetFrameTime(int measure);
// Mode 0 restarts the count (0); mode 2 tells whether the count is 0; any other mode counts
// this call and gives 1 on every n-th call.
int FrameCounter(int mode, int n);
// The frame rate of the last whole second (0 during the first).
uint32_t CountFps(int tick);
// 1 when the next frame at `fps` frames a second is due; the frame after it is then due 1000 /
// fps ms after this one was (after now when this call came a whole frame's time late).
int IsFrameTime(int fps);
// IsFrameTime at the time `now` (ms of the multimedia timer).
int IsFrameTimeAt(int fps, uint32_t now);
// Schedules frames at fixed offsets from the start of each second; 1 when this frame may be
// presented. With `show` and a glyph sheet the averages are drawn onto the back buffer.
int PaceFrame(int fps, int show, DDSURFACEDATA* glyphSheet);

// Installed by the graphics library: whether a Direct3D device state exists (pacing applies
// only then) and the text drawing used by the on-screen figures.
struct FramePacingHooks {
  int (*hasDirect3DDevice)() = nullptr;
  void (*drawText)(int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* sheet, const char* text) = nullptr;
};
void SetFramePacingHooks(const FramePacingHooks& hooks);
// The averages PaceFrame keeps for its display (mean frame rate, mean frame time).
void GetPaceFrameAverages(uint32_t& meanFps, uint32_t& meanFrameTime);
// Starts every timer afresh (as at program start).
void ResetFrameTiming();
