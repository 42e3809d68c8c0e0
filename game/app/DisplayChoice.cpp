/*
 * Works out the display mode from the given facts alone. Device and window mode come first because
 * vertical sync, depth, the validity test and the blit mode depend on them. A refused mode is
 * still returned filled in, with its refusal beside it.
 */
#include "game/app/DisplayChoice.h"

namespace {

int AutomaticDepth(const DisplayFacts& f, int windowed) {
  if (windowed) return f.desktopBpp;
  if (f.direct3D >= 1) return f.d3dDepthChoice == 1 ? 16 : 32;
  if (f.ddDepthChoice == 1) return 16;
  if (f.ddDepthChoice == 2 && f.bitmap256) return 8;
  return 32;
}

}  // namespace

DisplayDecision DecideDisplay(const DisplayFacts& f) {
  DisplayDecision d;
  // The start-up choice (Boot.dat and its dialog) is not made here: a choice left open means
  // Direct3D.
  d.direct3D = f.direct3D >= 1 ? 1 : 0;
  d.windowed = f.windowMode != 0 ? 1 : 0;

  d.vsync = f.vsync;
  if (d.direct3D) {
    if (d.vsync >= 2) d.vsync = 1;
  } else if (d.windowed) {
    d.vsync = 0;
  } else if (d.vsync >= 2) {
    d.vsync = f.vistaOrLater ? 0 : 1;
  }

  d.bpp = f.bpp != 0 ? f.bpp : AutomaticDepth(f, d.windowed);

  const bool highColour = d.bpp == 16 || d.bpp == 32;
  // A window has to match the desktop's depth: 16 bits on a 32-bit desktop gives WindowDepth,
  // while 8 bits in a window gives Other.
  bool valid = highColour && (!d.windowed || d.bpp == f.desktopBpp);
  if (!d.direct3D && d.bpp == 8 && !d.windowed && f.bitmap256) valid = true;
  if (!valid) d.refusal = d.windowed && highColour ? DisplayRefusal::WindowDepth : DisplayRefusal::Other;

  d.blitMode = d.direct3D ? 0 : BlitModeFor(d.windowed, d.vsync, f.refreshRate, f.frameRate);
  return d;
}

int BlitModeFor(int windowed, int vsync, int refreshRate, int frameRate) {
  if (windowed) return 1;
  if (vsync == 0) return 1;
  // A 60 Hz monitor flips at 60 frames a second but blits at 100.
  return refreshRate < frameRate ? 1 : 0;
}
