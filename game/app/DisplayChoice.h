// The start-up's display decisions as one pure function: which device, colour depth and vertical
// sync the game asks for, whether DirectDraw presents by a blit, and which message refuses a
// display mode. Start-up gathers the facts of the machine and applies the decision.
#pragma once

// Which refusal a display mode gets.
enum class DisplayRefusal {
  None,
  WindowDepth,  // a window at 16 or 32 bits whose depth differs from the desktop's
  Other,        // any other mode that cannot run
};

struct DisplayFacts {
  int direct3D = 0;        // the settings' device: 0 DirectDraw, 1 Direct3D, 2 or more the start-up choice
  int windowMode = 0;      // 0 full screen
  int bpp = 0;             // the settings' depth, 0 automatic
  int vsync = 0;           // the settings' vertical sync, 2 or more automatic
  int desktopBpp = 32;     // the desktop's bits per pixel
  int bitmap256 = 0;       // the project's bitmaps are 256-colour
  int d3dDepthChoice = 0;  // the System data's full-screen depth for Direct3D (0 → 32, 1 → 16)
  int ddDepthChoice = 0;   // ... for DirectDraw (0 → 32, 1 → 16, 2 → 8 with 256-colour bitmaps)
  int vistaOrLater = 1;    // Windows 6.0 or later
  int refreshRate = 60;    // the monitor's refresh rate
  int frameRate = 60;      // the frame driver's rate
};

struct DisplayDecision {
  int direct3D = 0;
  int windowed = 0;
  int bpp = 0;
  int vsync = 0;
  DisplayRefusal refusal = DisplayRefusal::None;
  int blitMode = 0;  // DirectDraw presents by a blit instead of a flip
};

DisplayDecision DecideDisplay(const DisplayFacts& facts);
// DirectDraw's blit mode: 1 in a window, 1 full screen without VSync or with a monitor refresh
// rate below the frame rate, else 0 (flip).
int BlitModeFor(int windowed, int vsync, int refreshRate, int frameRate);
