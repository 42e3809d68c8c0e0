// The two Direct3D batches: the fill batch collects the rectangles of DDFillRect, the sprite
// batch the textured quads of the stretch blit, and each flush draws them in few device calls.
//
// The sprite batch can sort its quads by texture: sources registered with DDBatchAddTexture
// get keys 100000, 200000, ... in registration order, every quad adds its sequence number, so
// a sorted flush draws the quads of unregistered sources in queue order first, then those of
// each registered source in queue order. A batch holds fewer than 100000 quads.
//
// A batch must be flushed before the surfaces its commands name are released and before the
// frame is presented. In DirectDraw mode the begin calls do nothing and the flushes only switch
// the batches off.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <utility>
#include <vector>

struct DDSURFACEDATA;

// One queued fill (rectangle already clipped).
struct DDFILLCMD {
  DDSURFACEDATA* lpSD;
  int x, y, w, h;
  D3DCOLOR colour;
};

// One queued textured quad (rectangles already clipped; the surfaces after mirror selection and
// back-buffer redirection), with the vertex colour and operations of the moment it was queued.
struct DDBATCHCMD {
  uint32_t key;
  DDSURFACEDATA* dst;
  DDSURFACEDATA* src;
  int x, y, w, h;
  int sx, sy, sw, sh;
  int flags;
  D3DCOLOR colour;
  DWORD colorOp;
  DWORD alphaOp;
  DWORD reserved;  // always 0
};

// The key distance between two registered sources.
constexpr uint32_t kBatchTextureKeyStep = 100000;

void DDFillBatchBegin();
void DDFillBatchFlush();
// Opens the sprite batch. A batch already open is drawn first: its quads are never lost.
void DDBatchBegin(int sortMode);
// Gives a source a sort key: non-zero when it is registered now or was already; 0 without an
// open batch of a non-zero sort mode.
int DDBatchAddTexture(DDSURFACEDATA* src);
// Sorts (sort mode non-zero) and draws the queue and ends the batch. 1 when every queued quad
// was drawn, 0 when a device step failed or in DirectDraw mode.
int DDBatchFlush();

// While it lives, an open sprite batch stands aside: what it holds so far is drawn at once, the
// drawings of the scope reach their surfaces in their own order (work surfaces they prepare and
// read back, batches of their own), and the batch opens again with its sort mode and registered
// sources when the scope ends. Nothing happens without an open batch (nor in DirectDraw mode).
class cScopedBatchPause {
 public:
  cScopedBatchPause();
  ~cScopedBatchPause();
  cScopedBatchPause(const cScopedBatchPause&) = delete;
  cScopedBatchPause& operator=(const cScopedBatchPause&) = delete;

 private:
  bool m_bPaused = false;
  int m_nSortMode = 0;
  std::vector<std::pair<DDSURFACEDATA*, uint32_t>> m_vKeys;
};

// For the fills and blits: queue into an open batch; false (nothing queued) when it is off.
bool DDFillBatchQueue(DDSURFACEDATA* lpSD, int x, int y, int w, int h, D3DCOLOR colour);
bool DDBatchQueue(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                  int flags);
// Puts sprite-batch commands into drawing order: by key for a non-zero sort mode, else as queued.
void DDSortBatchCommands(std::vector<DDBATCHCMD>& commands, int sortMode);
// The vertices and indices the flushes keep between frames; released with the display.
void DDReleaseBatchBuffers();
