// The screen-colour change of the stage scene: the colour command moves the whole screen toward
// a colour over a time, flashes it a number of times, or brings back the colour in force before
// the last change. Its state steps once a drawn frame; Direct3D draws it through the virtual back
// buffer or a tint of the back buffer, DirectDraw at 8 bits through the palette.
#pragma once

#include <cstdint>
#include <vector>

#include "game/runtime/play/PlayFields.h"

// What one frame of the change draws.
struct cScreenColourFrame {
  int32_t m_bDraw = 0;       // 0: nothing this frame
  int32_t m_nLevel = 255;    // 255 leaves the screen as it is; lower values move it to the colour
  uint8_t m_byR = 0, m_byG = 0, m_byB = 0;
  int32_t m_bUnblended = 0;  // the end of a flash: the palette goes back to the unblended one
};

class cScreenColour {
 public:
  int32_t m_bApplied = 0;  // a colour change (not a restore) has been started
  uint8_t m_byR = 0, m_byG = 0, m_byB = 0;
  int32_t m_nPercent = 0;
  int32_t m_bRestore = 0;
  int32_t m_nFrames = 0;  // change time in frames
  int32_t m_bFlash = 0;
  int32_t m_nFlashCount = 0;
  int32_t m_bActive = 0;  // drawn and advanced
  int32_t m_nCounter = 0;
  int32_t m_nFlashDone = 0;
  int32_t m_nLevel = 255;  // 255 leaves the screen unchanged
  uint8_t m_byOldR = 0, m_byOldG = 0, m_byOldB = 0;
  int32_t m_nOldPercent = 0;
  int32_t m_nOldLevel = 255;

  // Every member is play state (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_bApplied", &cScreenColour::m_bApplied);
    f(kPlay, "m_byR", &cScreenColour::m_byR);
    f(kPlay, "m_byG", &cScreenColour::m_byG);
    f(kPlay, "m_byB", &cScreenColour::m_byB);
    f(kPlay, "m_nPercent", &cScreenColour::m_nPercent);
    f(kPlay, "m_bRestore", &cScreenColour::m_bRestore);
    f(kPlay, "m_nFrames", &cScreenColour::m_nFrames);
    f(kPlay, "m_bFlash", &cScreenColour::m_bFlash);
    f(kPlay, "m_nFlashCount", &cScreenColour::m_nFlashCount);
    f(kPlay, "m_bActive", &cScreenColour::m_bActive);
    f(kPlay, "m_nCounter", &cScreenColour::m_nCounter);
    f(kPlay, "m_nFlashDone", &cScreenColour::m_nFlashDone);
    f(kPlay, "m_nLevel", &cScreenColour::m_nLevel);
    f(kPlay, "m_byOldR", &cScreenColour::m_byOldR);
    f(kPlay, "m_byOldG", &cScreenColour::m_byOldG);
    f(kPlay, "m_byOldB", &cScreenColour::m_byOldB);
    f(kPlay, "m_nOldPercent", &cScreenColour::m_nOldPercent);
    f(kPlay, "m_nOldLevel", &cScreenColour::m_nOldLevel);
  }

  // Starts a change from the colour command's parameters: R, G, B, %, 元の色に戻す, time
  // (tenths of a second), 瞬間表示, its count. A restore with nothing in force does nothing:
  // under Direct3D while no change is active, in 8-bit DirectDraw while none was applied.
  void Start(const std::vector<int32_t>& params, int direct3D, int palette8);
  // The same for the display in use.
  void Start(const std::vector<int32_t>& params);

  // The level of this frame, and one step of the change unless `still`.
  cScreenColourFrame NextFrame(int still);
  // The level of this frame; changes nothing.
  cScreenColourFrame Frame() const;

  // Draws this frame on the display in use (see the header's note); changes nothing.
  void Draw(int still) const;
  // The frame after its drawing: one step of the change unless `still` (the level kept; off at
  // once on a display that cannot show it).
  void Advance(int still);
};
