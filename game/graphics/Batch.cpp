#include "game/graphics/Batch.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/PassTimers.h"
#include "game/graphics/Display.h"
#include "game/graphics/Quad.h"
#include "game/graphics/TexturePart.h"

namespace {

struct FillBatch {
  bool on = false;
  std::vector<DDFILLCMD> commands;
};

struct SpriteBatch {
  bool on = false;
  int sortMode = 0;
  std::vector<DDBATCHCMD> commands;
  std::vector<std::pair<DDSURFACEDATA*, uint32_t>> keys;  // in registration order
  uint32_t counter = 0;
};

FillBatch s_Fill;
SpriteBatch s_Sprite;

// The quads of a flush, kept and grown between frames, and the indices that make each quad two
// triangles. They live in the program's memory and go to the device with each draw call, which
// copies them into its own streaming buffer: a device buffer written again every flush would
// make the lock wait until the device had finished drawing the last frame from it (the whole
// previous frame under a software renderer), and nothing here has to be restored after a reset.
std::vector<DDQUADVERTEX> s_Vertices;
std::vector<WORD> s_Indices;

// Quads per indexed draw: their vertices must be reachable by 16-bit indices.
constexpr size_t kQuadsPerDraw = 16384;

void EnsureIndices(size_t quads) {
  const size_t indexed = std::min(quads, kQuadsPerDraw);
  if (s_Indices.size() >= indexed * 6) return;
  const size_t size = std::min(std::max<size_t>(indexed, 256), kQuadsPerDraw);
  s_Indices.resize(size * 6);
  // Each quad as the two triangles of its strip: (0, 1, 2) and (2, 1, 3).
  for (size_t q = 0; q < size; ++q) {
    const WORD v = static_cast<WORD>(q * 4);
    const WORD six[6] = {v, static_cast<WORD>(v + 1), static_cast<WORD>(v + 2),
                         static_cast<WORD>(v + 2), static_cast<WORD>(v + 1), static_cast<WORD>(v + 3)};
    memcpy(s_Indices.data() + q * 6, six, sizeof six);
  }
}

// Fills the vertices with one quad per command, made by `make(command index, quad)`.
template <class Make>
void WriteQuads(size_t count, Make make) {
  EnsureIndices(count);
  s_Vertices.resize(count * 4);
  for (size_t i = 0; i < count; ++i) make(i, s_Vertices.data() + i * 4);
}

// Draws quads first .. first + count - 1 of the vertices into the current render target.
void DrawQuadRange(size_t first, size_t count) {
  lpDevice->SetFVF(kQuadFVF);
  while (count > 0) {
    const size_t n = std::min(count, kQuadsPerDraw);
    lpDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(n * 4), static_cast<UINT>(n * 2),
                                     s_Indices.data(), D3DFMT_INDEX16, s_Vertices.data() + first * 4,
                                     sizeof(DDQUADVERTEX));
    first += n;
    count -= n;
  }
}

// Walks the commands in runs of commands that `same(a, b)` puts together. `draw(first, count)`
// draws one run and is false when a step before the drawing failed: the walk then goes on from
// the run's second command. True when every run was drawn.
template <class Same, class Draw>
bool DrawRuns(size_t count, Same same, Draw draw) {
  bool all = true;
  size_t start = 0;
  while (start < count) {
    size_t end = start + 1;
    while (end < count && same(start, end)) ++end;
    if (draw(start, end - start)) {
      start = end;
    } else {
      all = false;
      ++start;
    }
  }
  return all;
}

bool OpenRun(DDSURFACEDATA* target) { return DDBeginScene() && DDSetRenderTarget(0, target); }

}  // namespace

void DDFillBatchBegin() {
  if (!lpDTCon) return;
  s_Fill.on = true;
  s_Fill.commands.clear();
}

bool DDFillBatchQueue(DDSURFACEDATA* lpSD, int x, int y, int w, int h, D3DCOLOR colour) {
  if (!s_Fill.on) return false;
  s_Fill.commands.push_back({lpSD, x, y, w, h, colour});
  return true;
}

void DDFillBatchFlush() {
  PASS_TIMER("device: fill batch flush (Direct3D)");
  std::vector<DDFILLCMD>& commands = s_Fill.commands;
  if (lpDTCon && lpDevice && !commands.empty()) {
    WriteQuads(commands.size(), [&](size_t i, DDQUADVERTEX* quad) {
      const DDFILLCMD& c = commands[i];
      DDMakeQuad(quad, c.x, c.y, c.w, c.h, 0, 0, c.w, c.h, 1, 1, c.colour);
    });
    const DDQuadStates states = {D3DTOP_SELECTARG2, kStageArgKept, D3DTA_DIFFUSE, D3DTOP_DISABLE, kStageArgKept,
                                 kStageArgKept, false, 0};
    DrawRuns(
        commands.size(), [&](size_t a, size_t b) { return commands[a].lpSD == commands[b].lpSD; },
        [&](size_t first, size_t count) {
          if (!OpenRun(commands[first].lpSD)) return false;
          DDApplyQuadStates(states);
          lpDevice->SetTexture(0, WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr);
          DrawQuadRange(first, count);
          DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
          return true;
        });
  }
  commands.clear();
  s_Fill.on = false;
}

void DDBatchBegin(int sortMode) {
  if (!lpDTCon) return;
  if (s_Sprite.on && !s_Sprite.commands.empty()) DDBatchFlush();
  s_Sprite.on = true;
  s_Sprite.sortMode = sortMode;
  s_Sprite.commands.clear();
  s_Sprite.keys.clear();
  s_Sprite.counter = 0;
}

int DDBatchAddTexture(DDSURFACEDATA* src) {
  if (!s_Sprite.on || s_Sprite.sortMode == 0 || !src) return 0;
  DDSelectMirror(&src);
  for (const auto& entry : s_Sprite.keys)
    if (entry.first == src) return 1;
  s_Sprite.keys.emplace_back(src, static_cast<uint32_t>(s_Sprite.keys.size() + 1) * kBatchTextureKeyStep);
  return 1;
}

bool DDBatchQueue(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                  int flags) {
  if (!s_Sprite.on) return false;
  uint32_t key = 0;
  if (s_Sprite.sortMode != 0) {
    for (const auto& entry : s_Sprite.keys) {
      if (entry.first == src) {
        key = entry.second;
        break;
      }
    }
  }
  DDBATCHCMD c = {};
  c.key = key + s_Sprite.counter++;
  c.dst = dst;
  c.src = src;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.sx = sx;
  c.sy = sy;
  c.sw = sw;
  c.sh = sh;
  c.flags = flags;
  c.colour = lpDTCon->VertexColor;
  c.colorOp = static_cast<DWORD>(lpDTCon->ColorOp);
  c.alphaOp = static_cast<DWORD>(lpDTCon->AlphaOp);
  s_Sprite.commands.push_back(c);
  return true;
}

void DDSortBatchCommands(std::vector<DDBATCHCMD>& commands, int sortMode) {
  if (sortMode == 0) return;
  std::stable_sort(commands.begin(), commands.end(),
                   [](const DDBATCHCMD& a, const DDBATCHCMD& b) { return a.key < b.key; });
}

int DDBatchFlush() {
  PASS_TIMER("device: sprite batch flush (Direct3D)");
  std::vector<DDBATCHCMD>& commands = s_Sprite.commands;
  int result = 0;
  if (lpDTCon && lpDevice) {
    result = 1;
    DDSortBatchCommands(commands, s_Sprite.sortMode);
    if (!commands.empty()) {
      WriteQuads(commands.size(), [&](size_t i, DDQUADVERTEX* quad) {
        const DDBATCHCMD& c = commands[i];
        DDMakeQuad(quad, c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh, c.src->nTexWidth, c.src->nTexHeight, c.colour);
      });
      auto same = [&](size_t i, size_t j) {
        const DDBATCHCMD& a = commands[i];
        const DDBATCHCMD& b = commands[j];
        return a.src == b.src && a.dst == b.dst && a.colour == b.colour && a.flags == b.flags &&
               a.colorOp == b.colorOp && a.alphaOp == b.alphaOp && a.reserved == b.reserved;
      };
      std::vector<D3DRECT> clears;
      auto draw = [&](size_t first, size_t count) {
        const DDBATCHCMD& c = commands[first];
        if (!OpenRun(c.dst)) return false;
        if (c.flags == 0 && c.src->lpDT && c.src->lpDT->bColorKey) {
          // An opaque copy writes the transparent pixels too.
          clears.clear();
          for (size_t i = first; i < first + count; ++i) {
            const DDBATCHCMD& q = commands[i];
            clears.push_back({q.x, q.y, q.x + q.w, q.y + q.h});
          }
          lpDevice->Clear(static_cast<DWORD>(clears.size()), clears.data(), D3DCLEAR_TARGET,
                          DDTransparentClearColour(c.dst), 1.0f, 0);
        }
        DDApplyQuadStates({c.colorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, c.alphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, 0});
        lpDevice->SetTexture(0, c.src->lpDT ? c.src->lpDT->lpTexture : nullptr);
        DrawQuadRange(first, count);
        DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
        return true;
      };
      result = DrawRuns(commands.size(), same, draw) ? 1 : 0;
    }
  }
  commands.clear();
  s_Sprite.keys.clear();
  s_Sprite.counter = 0;
  s_Sprite.on = false;
  return result;
}

cScopedBatchPause::cScopedBatchPause() {
  if (!s_Sprite.on) return;
  m_bPaused = true;
  m_nSortMode = s_Sprite.sortMode;
  m_vKeys = s_Sprite.keys;
  DDBatchFlush();
}

cScopedBatchPause::~cScopedBatchPause() {
  if (!m_bPaused) return;
  DDBatchBegin(m_nSortMode);
  s_Sprite.keys = std::move(m_vKeys);
}

void DDReleaseBatchBuffers() {
  s_Vertices = std::vector<DDQUADVERTEX>();
  s_Indices = std::vector<WORD>();
  s_Fill = FillBatch();
  s_Sprite = SpriteBatch();
}
