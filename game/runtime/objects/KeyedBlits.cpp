/*
 * Thins a run of blits in one backward walk, remembering the repeatable ones already met, then
 * draws what is left from first to last. The survivors are packed against the end of the caller's
 * own vector and its front is cut off, so their order holds.
 */
#include "game/runtime/objects/KeyedBlits.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "game/graphics/Blit.h"

namespace {

struct cBlitHash {
  // May mix only fields that operator== compares, since equal blits must hash alike.
  size_t operator()(const cKeyedBlit& b) const {
    size_t h = std::hash<const void*>()(b.source);
    for (const int v : {b.x, b.y, b.width, b.height, b.sourceX, b.sourceY, b.sourceW, b.sourceH, b.stretch ? 1 : 0})
      h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return h;
  }
};

}  // namespace

void DrawKeyedBlit(DDSURFACEDATA* target, const cKeyedBlit& b) {
  if (!b.source) return;
  if (b.stretch)
    DDBltStretch(target, b.x, b.y, b.width, b.height, b.source, b.sourceX, b.sourceY, b.sourceW, b.sourceH, 1);
  else
    DDBlt(target, b.x, b.y, b.width, b.height, b.source, b.sourceX, b.sourceY, 1);
}

void DrawKeyedBlits(DDSURFACEDATA* target, std::vector<cKeyedBlit>& blits) {
  if (blits.size() > 1) {
    // From the last: a blit already met is repeated later, and goes, when the later one covers
    // it whole.
    std::unordered_set<cKeyedBlit, cBlitHash> later;
    later.reserve(blits.size());
    size_t kept = blits.size();
    // For A, B, A with whole copies, slots 2 and 1 are kept, the first A is passed over, and slot
    // 0 is erased.
    for (size_t i = blits.size(); i-- > 0;)
      if (!DDKeyedCopyIsWhole(blits[i].source) || later.insert(blits[i]).second) blits[--kept] = blits[i];
    blits.erase(blits.begin(), blits.begin() + static_cast<std::ptrdiff_t>(kept));
  }
  for (const cKeyedBlit& blit : blits) DrawKeyedBlit(target, blit);
}
