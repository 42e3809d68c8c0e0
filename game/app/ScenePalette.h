// The palette services the scenes call every frame: the 8-bit palette variation with its blend
// table (the options' colour setting) and the colour cycling of the palette (DirectDraw at 8 bits)
// or of the cycling colour table (Direct3D).
#pragma once

#include <windows.h>

#include <cstdint>

// One entry of the cycling colour table: an ARGB colour and the Direct3D colour operation that
// applies it (7 add, 10 subtract).
struct CycleColor {
  uint32_t dwColor;
  uint32_t dwOp;
};
constexpr int kCycleColors = 10;
extern CycleColor g_CycleColors[kCycleColors];  // entry 0 stays zero

// The colour cycling's state: nine levels with their directions (0 rising, 1 falling), the hue
// phase of level 9 and the DirectDraw call counter.
struct CycleState {
  int levels[9];
  int directions[9];
  int hue;
  int counter;
};
extern CycleState g_CycleState;

// Moves *value by step toward high (direction 0) or low (1), turning at the ends: 1 exactly
// when a falling value turns to rising.
int PingPong(int* value, int* direction, int step, int low, int high);

// The Direct3D step: entries 1-9 of `colors` from the levels before the move, then the move.
void CycleColorStep(CycleState& state, CycleColor* colors, int step);
// The DirectDraw step on a palette: every sixth call the eight four-entry groups 208-239 rotate
// by one entry toward the lower index; 1 when they did.
int CyclePaletteStep(CycleState& state, PALETTEENTRY* palette);

// The arrangement of the twelve 16-entry groups 16-207 for palette variation n: below 12 the
// groups rotate by n toward the lower indexes; from 12 on every group is a copy of group n - 11.
void ArrangeHbtGroups(PALETTEENTRY* out, const PALETTEENTRY* src, int n);

// Reads bmp\hbt\hbtNN.dat and arranges the palette (DirectDraw at 8 bits only; otherwise 1 at
// once). 0 after a failure whose message was shown.
int LoadHbtPalette(int n);
// One step of colour cycling.
void AnimatePalette();
// The colour pair invincibility effect `effect` (1-9) draws with now: its entry of the cycling
// colour table; false for another number.
bool InvincibleColourPair(int effect, int32_t pair[2]);
