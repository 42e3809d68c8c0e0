// Draws full 640 x 480 frames of 32 x 32 sprites with each kind of blit in Direct3D and in
// DirectDraw mode and prints the time a frame takes and the sprites drawn per millisecond.
//
// Each frame clears the back buffer, draws the sprites at scattered positions over the whole
// screen and presents (Direct3D: Present and a wait until the device has finished; DirectDraw:
// the copy of the back buffer to the window). The "frame only" row is that frame without
// sprites. A kind so slow that a frame of 1000 sprites would take too long draws fewer sprites
// a frame, so that the whole run stays short.
//
// Every figure comes from this one process. The kinds of a mode take turns frame by frame, so a
// change in the machine's load touches them all alike, and each figure is the median of three
// passes. Beside each row stands the same device call driven directly in the same run (the
// "raw" rows: in Direct3D one draw call per quad and one draw call for all quads, in DirectDraw
// BltFast between system-memory surfaces), so the row's distance from what the platform can do
// is visible.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/graphics/Batch.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/LensRotation.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Quad.h"
#include "game/graphics/Surface.h"
#include "bench/BenchWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kSprite = 32, kCells = 8;
constexpr int kMaxSprites = 1000;
constexpr double kFrameBudgetMs = 1000.0;  // the longest frame a kind may take
constexpr double kPassMs = 4000.0;         // one pass of a mode, every kind in turn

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

// The raw device calls the rows are set beside.
enum class Raw { None, QuadPerCall, OneCall, BltFastKeyed, BltFastOpaque };

struct Kind {
  const char* name;
  // Draws sprite i of the frame.
  void (*draw)(DDSURFACEDATA* sheet, const Place& p, int i);
  bool batched;  // inside a sorted sprite batch
  Raw raw;       // this row is a raw device call
  Raw beside;    // the raw row printed beside this one (in each mode its own)
};

const Kind kKinds[] = {
    {"frame only", nullptr, false, Raw::None, Raw::None},
    {"DDBlt opaque", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBlt(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 0);
     }, false, Raw::None, Raw::BltFastOpaque},
    {"DDBlt transparent", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBlt(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1);
     }, false, Raw::None, Raw::BltFastKeyed},
    {"sprite batch, sorted", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBlt(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1);
     }, true, Raw::None, Raw::OneCall},
    {"DDBltStretch 1.5x", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltStretch(&BackBufferSD, p.x, p.y, 48, 48, s, p.cell * kSprite, 0, kSprite, kSprite, 1);
     }, false, Raw::None, Raw::BltFastKeyed},
    {"DDBltTint level 2", [](DDSURFACEDATA* s, const Place& p, int i) {
       DDBltTint(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1, WorkPalette, BlendTable, i, 2);
     }, false, Raw::None, Raw::BltFastKeyed},
    {"DDBltAlphaRect", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltAlphaRect(&BackBufferSD, p.x, p.y, kSprite, kSprite, s, p.cell * kSprite, 0, 1, BlendTable);
     }, false, Raw::None, Raw::BltFastKeyed},
    {"DDBltEffect 30 deg", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltEffect(&BackBufferSD, p.x, p.y, kSprite, kSprite, 16, 16, 30, s, p.cell * kSprite, 0, 1);
     }, false, Raw::None, Raw::BltFastKeyed},
    {"DDBltLens r16", [](DDSURFACEDATA* s, const Place& p, int) {
       DDBltLens(&BackBufferSD, p.x, p.y, 16, 12, s, p.cell * kSprite + 16, 16, 1, 0);
     }, false, Raw::None, Raw::BltFastKeyed},
    {"raw: a draw call a quad", nullptr, false, Raw::QuadPerCall, Raw::None},
    {"raw: one draw call", nullptr, false, Raw::OneCall, Raw::None},
    {"raw: BltFast keyed, sys", nullptr, false, Raw::BltFastKeyed, Raw::None},
    {"raw: BltFast, sys", nullptr, false, Raw::BltFastOpaque, Raw::None},
};
constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

bool RawInMode(Raw raw, bool direct3D) {
  if (raw == Raw::None) return true;
  return direct3D == (raw == Raw::QuadPerCall || raw == Raw::OneCall);
}
// In Direct3D mode the rows of one quad each stand beside the draw call a quad; DirectDraw has
// no batch, its batch row makes keyed copies.
Raw BesideInMode(const Kind& kind, bool direct3D) {
  if (kind.beside == Raw::None) return Raw::None;
  if (!direct3D) return kind.beside == Raw::OneCall ? Raw::BltFastKeyed : kind.beside;
  return kind.beside == Raw::OneCall ? Raw::OneCall : Raw::QuadPerCall;
}

double Median3(double a, double b, double c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  return a > b ? a : b;
}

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
    DDSURFACEDATA sheet, systemSheet;
    if (DDCreateSurfaceFromFile(&sheet, sheetPath.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0) != 0 ||
        (!useDirect3D &&
         DDCreateSurfaceFromFile(&systemSheet, sheetPath.c_str(), 1, 32, 1, 0, 0, 0, 0, 0, 0) != 0)) {
      printf("%-10s could not load the sprite sheet\n", mode);
      DDReleaseAll();
      return false;
    }
    m_lpSystemSheet = &systemSheet;
    if (lpDevice) lpDevice->CreateQuery(D3DQUERYTYPE_EVENT, &m_lpQuery);
    Measure(mode, &sheet);
    if (m_lpQuery) m_lpQuery->Release();
    m_lpQuery = nullptr;
    DDReleaseSurface(&systemSheet);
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
    if (kind.raw != Raw::None) DrawRaw(kind.raw, sheet, count);
    Present();
    return bench::Now() - start;
  }

  void DrawRaw(Raw raw, DDSURFACEDATA* sheet, int count) {
    if (raw == Raw::QuadPerCall || raw == Raw::OneCall) {
      if (!DDBeginScene() || !DDSetRenderTarget(0, &BackBufferSD)) return;
      DDApplyQuadStates(DDContextQuadStates());
      lpDevice->SetTexture(0, sheet->lpDT->lpTexture);
      lpDevice->SetFVF(kQuadFVF);
      m_Vertices.resize(static_cast<size_t>(count) * 4);
      for (int i = 0; i < count; ++i) {
        const Place& p = m_Places[static_cast<size_t>(i)];
        DDMakeQuad(&m_Vertices[static_cast<size_t>(i) * 4], p.x, p.y, kSprite, kSprite, p.cell * kSprite, 0, kSprite,
                   kSprite, sheet->nTexWidth, sheet->nTexHeight, 0xFFFFFFFF);
      }
      if (raw == Raw::QuadPerCall) {
        for (int i = 0; i < count; ++i)
          lpDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &m_Vertices[static_cast<size_t>(i) * 4],
                                    sizeof(DDQUADVERTEX));
        return;
      }
      m_Indices.clear();
      for (int i = 0; i < count; ++i) {
        const WORD v = static_cast<WORD>(i * 4);
        for (WORD k : {0, 1, 2, 2, 1, 3}) m_Indices.push_back(static_cast<WORD>(v + k));
      }
      lpDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(count * 4), static_cast<UINT>(count * 2),
                                       m_Indices.data(), D3DFMT_INDEX16, m_Vertices.data(), sizeof(DDQUADVERTEX));
      return;
    }
    // BltFast does not clip: each copy is cut to the screen first.
    IDirectDrawSurface7* dst = BackBufferSD.lpDD->lpSurface;
    IDirectDrawSurface7* src = m_lpSystemSheet->lpDD->lpSurface;
    const DWORD flags = DDBLTFAST_WAIT | (raw == Raw::BltFastKeyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY);
    for (int i = 0; i < count; ++i) {
      const Place& p = m_Places[static_cast<size_t>(i)];
      RECT from = {p.cell * kSprite, 0, p.cell * kSprite + kSprite, kSprite};
      int x = p.x, y = p.y;
      if (x < 0) from.left -= x, x = 0;
      if (y < 0) from.top -= y, y = 0;
      if (x + (from.right - from.left) > kWidth) from.right = from.left + kWidth - x;
      if (y + (from.bottom - from.top) > kHeight) from.bottom = from.top + kHeight - y;
      if (from.right <= from.left || from.bottom <= from.top) continue;
      dst->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), src, &from, flags);
    }
  }

  void Present() {
    if (lpDevice) {
      DDSetRestingTarget();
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

  // The sprite count of a kind: a frame of at most kFrameBudgetMs.
  int FitCount(const Kind& kind, DDSURFACEDATA* sheet) {
    if (!kind.draw && kind.raw == Raw::None) return 0;
    const int probe = 100;
    Frame(kind, sheet, probe);  // warm-up: the first frame of a kind pays for its set-up
    // The quickest of three probes: a probe that meets a hiccup of the machine would cut the
    // count, and a frame of few sprites is mostly the frame's own cost.
    double perSprite = 0;
    for (int i = 0; i < 3; ++i) {
      const double empty = Frame(kKinds[0], sheet, 0);
      const double one = (Frame(kind, sheet, probe) - empty) / probe;
      if (i == 0 || one < perSprite) perSprite = one;
    }
    int count = perSprite * kMaxSprites <= kFrameBudgetMs ? kMaxSprites : static_cast<int>(kFrameBudgetMs / perSprite);
    return count < 10 ? 10 : count;
  }

  void Measure(const char* mode, DDSURFACEDATA* sheet) {
    const bool direct3D = lpDTCon != nullptr;
    std::vector<int> kinds;
    for (int k = 0; k < kKindCount; ++k)
      if (RawInMode(kKinds[k].raw, direct3D)) kinds.push_back(k);
    int counts[kKindCount] = {};
    for (int k : kinds) counts[k] = FitCount(kKinds[k], sheet);
    // Three passes; in each the kinds take turns frame by frame.
    double perFrame[3][kKindCount] = {};
    for (int pass = 0; pass < 3; ++pass) {
      double total[kKindCount] = {};
      int frames = 0;
      const double start = bench::Now();
      while (frames < 3 || (bench::Now() - start < kPassMs && frames < 200)) {
        for (int k : kinds) total[k] += Frame(kKinds[k], sheet, counts[k]);
        ++frames;
      }
      for (int k : kinds) perFrame[pass][k] = total[k] / frames;
    }
    double rate[kKindCount] = {};
    double ms[kKindCount] = {};
    for (int k : kinds) {
      ms[k] = Median3(perFrame[0][k], perFrame[1][k], perFrame[2][k]);
      rate[k] = counts[k] > 0 ? counts[k] / ms[k] : 0.0;
    }
    for (int k : kinds) {
      const Kind& kind = kKinds[k];
      char sprites[32] = "-", beside[64] = "";
      if (counts[k] > 0) snprintf(sprites, sizeof sprites, "%.1f", rate[k]);
      const Raw raw = BesideInMode(kind, direct3D);
      for (int r : kinds)
        if (raw != Raw::None && kKinds[r].raw == raw && rate[r] > 0)
          snprintf(beside, sizeof beside, "%8.1f  %5.0f%%", rate[r], 100.0 * rate[k] / rate[r]);
      printf("%-10s  %-24s  %6d  %9.3f  %10s  %s\n", mode, kind.name, counts[k], ms[k], sprites, beside);
    }
    fflush(stdout);
  }

  HWND m_hWnd;
  std::vector<Place> m_Places;
  std::vector<DDQUADVERTEX> m_Vertices;
  std::vector<WORD> m_Indices;
  DDSURFACEDATA* m_lpSystemSheet = nullptr;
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
  printf("Medians of 3 passes; the kinds of a mode alternate frame by frame. raw: the same device call\n");
  printf("driven directly in this run, and the row's share of it.\n");
  printf("%-10s  %-24s  %6s  %9s  %10s  %8s  %6s\n", "mode", "kind", "sprites", "ms/frame", "sprites/ms", "raw",
         "share");
  const bool d3d = cBench(window).Run(1, sheet);
  const bool ddraw = cBench(window).Run(0, sheet);
  DeleteFileA(sheet.c_str());
  DestroyWindow(window);
  return d3d && ddraw ? 0 : 1;
}
