// System.ini: the display and start-up settings of the game (drawing device, window or full
// screen, colour depth, vertical sync, font caches, video stretching, frame-rate display, a stage
// to start at once, English texts). The key names and defaults come from the project's key table
// (the System data); a key's position in that table decides which setting it sets. The game only
// reads the file.
#pragma once

#include <vector>

#include "model/SystemData.h"

constexpr int kFreeStageSize = 260;  // 259 characters and the zero

struct IniSettings {
  int Direct3D;         // 0 DirectDraw, 1 Direct3D, 2 or more: the start-up choice decides
  int WindowMode;       // 0 full screen, else a 640 x 480 window
  int Bpp;              // 0 automatic
  int VSync;            // 0 off, 1 on, 2 or more automatic
  int D3D_FontCache;    // font-cache option of the fonts that ask for it, under Direct3D
  int DD_FontCache;     // the same under DirectDraw
  int DD_VideoStretch;  // scaled drawing by DirectDraw's video-memory stretching
  int ShowFps;          // 0 none, 2 small text, else a boxed text
  int English;          // English texts in the dialogs
  char FreeStage[kFreeStageSize];  // a stage file to start as a test play
};

extern IniSettings g_IniSettings;

// Number settings from table entries 0-7, FreeStage from entry 8's text, English 0. A FreeStage
// of 260 characters or more, here or in the file, is refused with the report-log line
// "「%s」の読み込みに失敗しました！". A table shorter than ten entries leaves the missing settings 0.
// The report-log line of a test-play stage that is not started (missing, or its path too long
// for the buffer: never cut into the name of another file); the game then starts at the title.
void RefuseFreeStage(const char* path);

void SetIniDefaults(IniSettings& settings, const std::vector<cEdIniKey>& keys);

// Reads the file byte by byte into a copy of the settings, which replaces them only when the file
// was read whole: 1 when it was read up to its "Exit" line, a zero byte or 10000 lines; 0, the
// settings as they were, when it cannot be opened or ends before that.
int ReadSystemIni(const char* path, IniSettings& settings, const std::vector<cEdIniKey>& keys);
