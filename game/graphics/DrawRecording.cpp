/*
 * Collects drawing calls in a list in place of drawing them. Constructing a cDrawRecording puts
 * its address in one file-wide pointer; the Record functions append to the recording it points at
 * and return true, or return false at once when it is null. Surfaces and fonts are kept as bare
 * pointers, so they can be compared later but may no longer be valid to follow; the text is
 * copied.
 */
#include "game/graphics/DrawRecording.h"

#include <utility>

namespace {

cDrawRecording* s_pActive = nullptr;

// A call of a rectangle (window or copy) from `source` at (sx, sy).
bool RecordRectangle(cDrawCall::Kind kind, const DDSURFACEDATA* target, int x, int y, int w, int h,
                     const DDSURFACEDATA* source, int sx, int sy, int flags) {
  if (!s_pActive) return false;
  cDrawCall call;
  call.kind = kind;
  call.target = target;
  call.x = x;
  call.y = y;
  call.w = w;
  call.h = h;
  call.source = source;
  call.sx = sx;
  call.sy = sy;
  call.flags = flags;
  s_pActive->m_vCalls.push_back(std::move(call));
  return true;
}

}  // namespace

cDrawRecording::cDrawRecording() { s_pActive = this; }

cDrawRecording::~cDrawRecording() {
  // A recording opened later has replaced this one and must stay in effect, hence the test.
  // Nothing brings the older one back: once the newer closes, the pointer is null even if the
  // older still exists.
  if (s_pActive == this) s_pActive = nullptr;
}

std::vector<cDrawCall> cDrawRecording::Calls(cDrawCall::Kind kind) const {
  std::vector<cDrawCall> out;
  for (const cDrawCall& call : m_vCalls)
    if (call.kind == kind) out.push_back(call);
  return out;
}

std::vector<cDrawCall> cDrawRecording::TextsAt(int y) const {
  std::vector<cDrawCall> out;
  for (const cDrawCall& call : m_vCalls)
    if (call.kind == cDrawCall::Kind::Text && call.y == y) out.push_back(call);
  return out;
}

cDrawRecording* ActiveDrawRecording() { return s_pActive; }

bool RecordTextCall(const DDSURFACEDATA* target, int x, int y, const char* text, const cFont* font, bool lowerSheet) {
  if (!s_pActive) return false;
  cDrawCall call;
  call.kind = cDrawCall::Kind::Text;
  call.target = target;
  call.x = x;
  call.y = y;
  // Building a std::string from a null pointer is undefined, so null text is recorded as empty.
  call.text = text ? text : "";
  call.font = font;
  call.lowerSheet = lowerSheet;
  s_pActive->m_vCalls.push_back(std::move(call));
  return true;
}

bool RecordWindowCall(const DDSURFACEDATA* target, int x, int y, int w, int h, const DDSURFACEDATA* windowSurface) {
  return RecordRectangle(cDrawCall::Kind::Window, target, x, y, w, h, windowSurface, 0, 0, 0);
}

bool RecordBlitCall(const DDSURFACEDATA* target, int x, int y, int w, int h, const DDSURFACEDATA* source, int sx,
                    int sy, int flags) {
  return RecordRectangle(cDrawCall::Kind::Blit, target, x, y, w, h, source, sx, sy, flags);
}
