// Draws full 640 x 480 frames of 32 x 32 sprites with each kind of blit in Direct3D and in
// DirectDraw mode and prints the time a frame takes and the sprites drawn per millisecond.
//
// Each frame clears the back buffer, draws the sprites at scattered positions over the whole
// screen and presents (Direct3D: Present and a wait until the device has finished; DirectDraw:
// the copy of the back buffer to the window). The "frame only" row is that frame without
// sprites. A kind so slow that a frame of 1000 sprites would take more than a second draws
// fewer sprites a frame, so that the whole run stays short.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/graphics/Batch.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/LensRotation.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Surface.h"
#include "bench/BenchWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kSprite = 32, kCells = 8;
constexpr int kMaxSprites = 1000;
constexpr double kSecondsPerKind = 1.0;

// A sheet of eight 32 x 32 sprites: coloured discs on the transparent colour (magenta).
bool WriteSheet(const std::string& path) {
  const int w = kSprite * kCells, h = kSprite, stride = w * 3;
  std::vector<uint8_t> file(54 + static_cast<size_t>(stride * h));
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cell = x / kSprite, dx = x % kSprite - 16, dy = y - 16;
      uint8_t* p = &file[54 + static_cast<size_t>((h - 1 - y) * stride + x * 3)];
      if (dx * dx + dy * dy < 15 * 15) {
        p[0] = static_cast<uint8_t>(40 * cell + 2 * y);
        p[1] = static_cast<uint8_t>(255 - 30 * cell);
        p[2] = static_cast<uint8_t>(8 * x);
      } else {
        p[0] = 255;
        p[1] = 0;
        p[2] = 255;
      }
    }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  return fclose(f) == 0 && ok;
}

// Scattered sprite positions over the whole screen (a fixed sequence, the same every run).
struct Place {
  int x, y, cell;
};
std::vector<Place> Places() {
  std::vector<Place> places;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) & 0xFFFF);
  };
  for (int i = 0; i < kMaxSprites; ++i)
    places.push_back({next() % (kWidth + kSprite) - kSprite / 2, next() % (kHeight + kSprite) - kSprite / 2, i % kCells});
  return places;
}

struct Kind {
  const char* name;
  // Draws sprite i of the frame.
  void (*draw)(DDSURFACEDATA* sheet, const Place& p, int i);
  bool batched;  // inside a sorted sprite batch
};

const Kind kKinds[] = {
    {"frame only", nullptr, false},
    {"DDBlt opaque", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBlt(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 0);
     }, false},
    {"DDBlt transparent", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBlt(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1);
     }, false},
    {"sprite batch, sorted", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBlt(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1);
     }, true},
    {"DDBltStretch 1.5x", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltStretch(&BackBufferSD, p.x, p.y, 48, 48, s, p.cell * kSprite, 0, kSprite, kSprite, 1);
     }, false},
    {"DDBltTint level 2", [](DDSURFACEDATA* s, const Place& p, int i) {
       DDBltTint(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1, WorkPalette, BlendTable, i, 2);
     }, false},
    {"DDBltAlphaRect", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltAlphaRect(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1, BlendTable);
     }, false},
    {"DDBltEffect 30 deg", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltEffect(&BackBufferSD, p.x, p.y, kSprite, kSprite, 16, 16, 30, s, p.cell * kSprite, 0, 1);
     }, false},
    {"DDBltLens r16", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltLens(&BackBufferSD, p.x, p.y, 16, 12, s, p.cell * kSprite + 16, 16, 1, 0);
     }, false},
};

class cBench {
 public:
  explicit cBench(HWND window) : m_hWnd(window), m_Places(Places()) {}

  bool Run(int useDirect3D, const std::string& sheetPath) {
    const char* mode = useDirect3D ? "Direct3D" : "DirectDraw";
    if (!DDInit(useDirect3D, m_hWnd, kWidth, kHeight, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0)) {
      printf("%-10s could not be set up\n", mode);
      return false;
    }
    DDSetTransmit(255, 0, 255);
    for (int i = 0; i < 256; ++i) WorkPalette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};
    DDSURFACEDATA sheet = {};
    if (DDCreateSurfaceFromFile(&sheet, sheetPath.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0) != 0) {
      printf("%-10s could not load the sprite sheet\n", mode);
      DDReleaseAll();
      return false;
    }
    if (lpDevice) lpDevice->CreateQuery(D3DQUERYTYPE_EVENT, &m_lpQuery);
    for (const Kind& kind : kKinds) Measure(mode, kind, &sheet);
    if (m_lpQuery) m_lpQuery->Release();
    m_lpQuery = nullptr;
    DDReleaseSurface(&sheet);
    DDReleaseAll();
    return true;
  }

 private:
  // One whole frame with `count` sprites; its time in milliseconds.
  double Frame(const Kind& kind, DDSURFACEDATA* sheet, int count) {
    const double start = bench::Now();
    DDClear(&BackBufferSD, lpDTCon ? 0xFF000000u : 0u);
    if (kind.batched) {
      DDBatchBegin(1);
      DDBatchAddTexture(sheet);
    }
    for (int i = 0; kind.draw && i < count; ++i) kind.draw(sheet, m_Places[static_cast<size_t>(i)], i);
    if (kind.batched) DDBatchFlush();
    Present();
    return bench::Now() - start;
  }

  void Present() {
    if (lpDevice) {
      DDEndScene();
      lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
      if (m_lpQuery) {
        m_lpQuery->Issue(D3DISSUE_END);
        while (m_lpQuery->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
        }
      }
    } else if (PrimarySD.lpDD && BackBufferSD.lpDD) {
      PrimarySD.lpDD->lpSurface->Blt(&g_DDDisplay.rcClient, BackBufferSD.lpDD->lpSurface, nullptr, DDBLT_WAIT,
                                     nullptr);
    }
  }

  void Measure(const char* mode, const Kind& kind, DDSURFACEDATA* sheet) {
    // Fit the sprite count: one frame of at most the time given to the kind.
    int count = 0;
    if (kind.draw) {
      const int probe = 100;
      const double empty = Frame(kKinds[0], sheet, 0);
      const double perSprite = (Frame(kind, sheet, probe) - empty) / probe;
      const double budget = kSecondsPerKind * 1000.0;
      count = perSprite * kMaxSprites <= budget ? kMaxSprites : static_cast<int>(budget / perSprite);
      if (count < 10) count = 10;
    }
    Frame(kind, sheet, count);  // warm-up
    int frames = 0;
    double total = 0;
    while (frames < 3 || (total < kSecondsPerKind * 1000.0 && frames < 500)) {
      total += Frame(kind, sheet, count);
      ++frames;
    }
    const double perFrame = total / frames;
    char rate[32] = "-";
    if (count > 0) snprintf(rate, sizeof rate, "%.1f", count / perFrame);
    printf("%-10s  %-22s  %6d  %6d  %9.3f  %10s\n", mode, kind.name, count, frames, perFrame, rate);
    fflush(stdout);
  }

  HWND m_hWnd;
  std::vector<Place> m_Places;
  IDirect3DQuery9* m_lpQuery = nullptr;
};

}  // namespace

int main() {
  HWND window = bench::CreateBenchWindow("TarvixBlitBench", "blit bench");
  if (!window) {
    printf("no window\n");
    return 1;
  }
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string sheet = std::string(folder) + "tarvix_blit_bench.bmp";
  if (!WriteSheet(sheet)) {
    printf("cannot write %s\n", sheet.c_str());
    return 1;
  }
  printf("Blits of 32 x 32 sprites onto a 640 x 480 back buffer at 32 bits per pixel, windowed\n");
  printf("%-10s  %-22s  %6s  %6s  %9s  %10s\n", "mode", "kind", "sprites", "frames", "ms/frame", "sprites/ms");
  const bool d3d = cBench(window).Run(1, sheet);
  const bool ddraw = cBench(window).Run(0, sheet);
  DeleteFileA(sheet.c_str());
  DestroyWindow(window);
  return d3d && ddraw ? 0 : 1;
}
