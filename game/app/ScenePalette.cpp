/*
 * Loads and arranges the 8-bit palette for a colour variation, then animates colours a step per
 * call. BasePalette receives the file's colours and WorkPalette the arranged copy, whose cycling
 * groups are later rotated in place and sent to the display palette. With a Direct3D device the
 * steps refill g_CycleColors instead, from which the invincibility effects take their colour pair.
 */
#include "game/app/ScenePalette.h"

#include <cstring>

#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/app/GameObjects.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"

CycleColor g_CycleColors[kCycleColors];
CycleState g_CycleState;

namespace {

constexpr uint32_t kOpAdd = 7;
constexpr uint32_t kOpSubtract = 10;
constexpr int kGroupFirst = 16;
constexpr int kGroupSize = 16;
constexpr int kGroups = 12;
constexpr int kCycleFirst = 208;
constexpr int kCycleGroups = 8;
constexpr int kCycleCalls = 6;

uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

}  // namespace

// A step that would reach a limit only turns the direction, so the value stays strictly inside the
// limits once it has moved. With step 100 between 0 and 255 it runs 0, 100, 200, 200 (turned),
// 100, 100 (turned, returns 1).
int PingPong(int* value, int* direction, int step, int low, int high) {
  if (*direction == 0) {
    if (*value + step >= high)
      *direction = 1;
    else
      *value += step;
    return 0;
  }
  if (*value - step > low) {
    *value -= step;
    return 0;
  }
  *direction = 0;
  return 1;
}

void CycleColorStep(CycleState& s, CycleColor* c, int step) {
  const int* L = s.levels;
  c[1] = {Argb(L[0], L[0], L[0]), kOpAdd};
  c[2] = {Argb(L[1], L[1], L[1]), kOpSubtract};
  c[3] = {Argb(L[2], 0, 0), kOpAdd};
  c[4] = {Argb(0, L[3], 0), kOpAdd};
  c[5] = {Argb(0, 0, L[4]), kOpAdd};
  c[6] = {Argb(L[5], L[5], 0), kOpAdd};
  c[7] = {Argb(L[6], 0, L[6] / 4), kOpAdd};
  c[8] = {Argb(L[7] / 4, 0, L[7]), kOpAdd};
  const int l9 = L[8];
  const uint32_t hues[4] = {Argb(l9, 0, 0), Argb(0, l9, 0), Argb(0, 0, l9), Argb(l9, l9, 0)};
  c[9] = {hues[s.hue & 3], kOpAdd};
  for (int i = 0; i < 9; ++i) {
    const int turned = PingPong(&s.levels[i], &s.directions[i], step, 0, 255);
    // The hue advances only when the ninth level turns at its low end, so the colour changes while
    // it is dim, in the order red, green, blue, yellow. Entry 9 shows the new hue from the next
    // call.
    if (i == 8 && turned) s.hue = (s.hue + 1) % 4;
  }
}

int CyclePaletteStep(CycleState& s, PALETTEENTRY* palette) {
  if (++s.counter < kCycleCalls) return 0;
  for (int g = 0; g < kCycleGroups; ++g) {
    PALETTEENTRY* group = palette + kCycleFirst + 4 * g;
    const PALETTEENTRY first = group[0];
    group[0] = group[1];
    group[1] = group[2];
    group[2] = group[3];
    group[3] = first;
  }
  s.counter = 0;
  return 1;
}

void ArrangeHbtGroups(PALETTEENTRY* out, const PALETTEENTRY* src, int n) {
  if (n < kGroups) {
    RotatePaletteEntries(out, kGroupFirst, kGroupFirst + kGroups * kGroupSize - 1, n * kGroupSize, 1, src);
    return;
  }
  // The full copy keeps the entries outside 16-207. As memcpy is used, out and src must not
  // overlap.
  std::memcpy(out, src, 256 * sizeof(PALETTEENTRY));
  // For n = 12 this is src + 16, the first group, and for n = 23 it is src + 192, the last of the
  // twelve.
  const PALETTEENTRY* group = src + (n - 11) * kGroupSize;
  for (int g = 0; g < kGroups; ++g)
    std::memcpy(out + kGroupFirst + g * kGroupSize, group, kGroupSize * sizeof(PALETTEENTRY));
}

int LoadHbtPalette(int n) {
  if (!DDIsPalettedDisplay()) return 1;
  char number[16];
  FormatInto(number, sizeof number, "%02d", n);
  char path[kPathSize];
  FormatInto(path, sizeof path, kBlendTablePathFormat, number);
  // The blend table is read first, so a failure here returns before either palette is touched.
  if (!LoadBlendTable(BlendTable, path)) {
    ErrorBoxF("%s の読み込みに失敗！", path);
    return 0;
  }
  if (!DDLoadPaletteFromFile(BasePalette, g_SysBmpInfo[0].szFileName, 0)) {
    ErrorLog("DDLoadPaletteFromFile失敗");
    return 0;
  }
  // Arranging goes through a separate buffer and leaves BasePalette in the order of the file.
  PALETTEENTRY arranged[256];
  ArrangeHbtGroups(arranged, BasePalette, n);
  std::memcpy(WorkPalette, arranged, sizeof arranged);
  if (lpDDPalette) lpDDPalette->SetEntries(0, 0, 255, WorkPalette);
  return 1;
}

bool InvincibleColourPair(int effect, int32_t pair[2]) {
  // Entry 0 is refused too, as the cycling never fills it, and pair is then left unchanged.
  if (effect <= 0 || effect >= kCycleColors) return false;
  pair[0] = static_cast<int32_t>(g_CycleColors[effect].dwColor);
  pair[1] = static_cast<int32_t>(g_CycleColors[effect].dwOp);
  return true;
}

void AnimatePalette() {
  if (lpDTCon) {
    CycleColorStep(g_CycleState, g_CycleColors, g_SystemData.m_nInvincibleEffectSpeed);
    return;
  }
  if (!lpDDCon || !g_SystemData.m_bColorAnimation || g_DDDisplay.nBpp != 8) return;
  // Only the 32 rotated entries are sent, and only on the calls that moved them.
  if (CyclePaletteStep(g_CycleState, WorkPalette) && lpDDPalette)
    lpDDPalette->SetEntries(0, kCycleFirst, kCycleGroups * 4, WorkPalette + kCycleFirst);
}
