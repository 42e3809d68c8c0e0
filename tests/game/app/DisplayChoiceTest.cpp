// The start-up's display decisions.
#include <gtest/gtest.h>

#include "game/app/DisplayChoice.h"

namespace {

// One row of the table: the facts going in and the whole decision expected from them. The name is
// printed when a check fails.
struct DisplayCase {
  const char* name;
  DisplayFacts in;
  int direct3D, bpp, vsync, blitMode;
  DisplayRefusal refusal;
};

// The defaults describe a common machine: a 32-bit desktop, no 256-colour bitmaps, Vista or later
// and a 60 Hz refresh. A row spells out arguments only as far as the last one it changes.
DisplayFacts Facts(int direct3D, int window, int bpp, int vsync, int desktop = 32, int bitmap256 = 0, int d3dDepth = 0,
                   int ddDepth = 0, int vista = 1, int refresh = 60) {
  DisplayFacts f;
  f.direct3D = direct3D;
  f.windowMode = window;
  f.bpp = bpp;
  f.vsync = vsync;
  f.desktopBpp = desktop;
  f.bitmap256 = bitmap256;
  f.d3dDepthChoice = d3dDepth;
  f.ddDepthChoice = ddDepth;
  f.vistaOrLater = vista;
  f.refreshRate = refresh;
  return f;
}

TEST(DisplayChoice, DeviceDepthVSyncBlitModeAndRefusal) {
  using R = DisplayRefusal;
  // A bpp of 0 leaves the depth open: a window takes the desktop's, full screen follows the depth
  // choice. A vsync of 2 ends as 1 under Direct3D; in DirectDraw full screen it ends as 0 with
  // blitting from Vista on, and as 1 with flipping before.
  const DisplayCase cases[] = {
      {"Direct3D 2 means Direct3D", Facts(2, 1, 0, 2), 1, 32, 1, 0, R::None},
      {"Direct3D window adopts the desktop", Facts(1, 1, 0, 0, 16), 1, 16, 0, 0, R::None},
      {"Direct3D full screen, depth choice 1", Facts(1, 0, 0, 2, 32, 0, 1), 1, 16, 1, 0, R::None},
      {"Direct3D full screen, depth choice 5", Facts(1, 0, 0, 1, 32, 0, 5), 1, 32, 1, 0, R::None},
      {"Direct3D at 8 bits", Facts(1, 0, 8, 1, 32, 1), 1, 8, 1, 0, R::Other},
      {"window 16 on a 32-bit desktop", Facts(0, 1, 16, 1, 32), 0, 16, 0, 1, R::WindowDepth},
      {"Direct3D window 32 on a 16-bit desktop", Facts(1, 1, 32, 1, 16), 1, 32, 1, 0, R::WindowDepth},
      {"DirectDraw window: no VSync, blit", Facts(0, 1, 0, 1, 32), 0, 32, 0, 1, R::None},
      {"DirectDraw window at 8 bits", Facts(0, 1, 8, 0, 32, 1), 0, 8, 0, 1, R::Other},
      {"DirectDraw full screen, 8 bits with 256-colour bitmaps", Facts(0, 0, 0, 1, 32, 1, 0, 2), 0, 8, 1, 0, R::None},
      {"DirectDraw full screen, 8 bits asked with 24-bit bitmaps", Facts(0, 0, 0, 1, 32, 0, 0, 2), 0, 32, 1, 0,
       R::None},
      {"DirectDraw full screen, choice 1", Facts(0, 0, 0, 1, 32, 0, 0, 1), 0, 16, 1, 0, R::None},
      {"DirectDraw full screen VSync 2 from Vista: blit", Facts(0, 0, 0, 2, 32, 0, 0, 0, 1), 0, 32, 0, 1, R::None},
      {"DirectDraw full screen VSync 2 before Vista: flip", Facts(0, 0, 0, 2, 32, 0, 0, 0, 0), 0, 32, 1, 0, R::None},
      {"DirectDraw full screen, refresh below the rate", Facts(0, 0, 32, 1, 32, 0, 0, 0, 1, 50), 0, 32, 1, 1,
       R::None},
      {"DirectDraw full screen, 24 bits", Facts(0, 0, 24, 1), 0, 24, 1, 0, R::Other},
  };
  for (const DisplayCase& c : cases) {
    // Refused rows are compared in full too, since the decision still carries its depth, VSync and
    // blit mode next to the refusal.
    const DisplayDecision d = DecideDisplay(c.in);
    EXPECT_EQ(c.direct3D, d.direct3D) << c.name;
    EXPECT_EQ(c.bpp, d.bpp) << c.name;
    EXPECT_EQ(c.vsync, d.vsync) << c.name;
    EXPECT_EQ(c.blitMode, d.blitMode) << c.name;
    EXPECT_EQ(c.refusal, d.refusal) << c.name;
    // Any non-zero window mode counts as windowed, and the decision holds exactly 0 or 1.
    EXPECT_EQ(c.in.windowMode != 0 ? 1 : 0, d.windowed) << c.name;
  }
}

}  // namespace
