/*
 * Keeps loaded picture surfaces for reuse within a byte budget. g_PictureInfo and
 * g_PictureSurfaces run in parallel, the entry at one place describing the surface at the same
 * place, so each insertion, move and removal must be made in both. Taking a picture puts it last,
 * so eviction starts with the one unused longest.
 */
#include "game/runtime/objects/KeptPictures.h"

#include <algorithm>
#include <cstring>

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/Surface.h"
#include "game/model/GameObjectRefs.h"
#include "game/runtime/objects/PictureObject.h"

namespace {

// A file that could not be loaded keeps its entry with a surface of no size: it is not tried
// again, and it counts nothing against the budget.
bool Failed(const DDSURFACEDATA& surface) { return surface.nWidth <= 0 || surface.nHeight <= 0; }

// Shown pictures hold the surface's address, so releasing it would leave them a dangling pointer.
bool Drawn(const DDSURFACEDATA& surface, const std::list<cPictureObject>& shown) {
  return std::any_of(shown.begin(), shown.end(),
                     [&surface](const cPictureObject& picture) { return picture.m_lpSurface == &surface; });
}

}  // namespace

// Four bytes a pixel over the larger of picture and texture size: 100 x 60 in a 128 x 64 texture
// counts 32768.
size_t PictureSurfaceBytes(const DDSURFACEDATA& surface) {
  if (Failed(surface)) return 0;
  const size_t width = static_cast<size_t>(std::max(surface.nWidth, surface.nTexWidth));
  const size_t height = static_cast<size_t>(std::max(surface.nHeight, surface.nTexHeight));
  return width * height * 4;
}

// The total can stay above the budget when what remains is shown, failed or `taken`.
void KeepPicturesWithin(size_t budget, const std::list<cPictureObject>& shown, const DDSURFACEDATA* taken) {
  size_t bytes = 0;
  for (const DDSURFACEDATA& surface : g_PictureSurfaces) bytes += PictureSurfaceBytes(surface);
  auto info = g_PictureInfo.begin();
  for (auto surface = g_PictureSurfaces.begin(); bytes > budget && surface != g_PictureSurfaces.end();) {
    if (Failed(*surface) || &*surface == taken || Drawn(*surface, shown)) {
      ++surface;
      ++info;
      continue;
    }
    bytes -= PictureSurfaceBytes(*surface);
    DDReleaseSurface(&*surface);
    surface = g_PictureSurfaces.erase(surface);
    info = g_PictureInfo.erase(info);
  }
}

DDSURFACEDATA* TakePictureSurface(const DDSURFACEDEF& def, const std::list<cPictureObject>& shown, size_t budget) {
  auto surface = g_PictureSurfaces.begin();
  for (auto info = g_PictureInfo.begin(); info != g_PictureInfo.end() && surface != g_PictureSurfaces.end();
       ++info, ++surface) {
    if (info->nMemoryKind != def.nMemoryKind || std::strcmp(info->szFileName, def.szFileName) != 0) continue;
    // The last used goes last; the nodes stay where they are in memory.
    g_PictureInfo.splice(g_PictureInfo.end(), g_PictureInfo, info);
    g_PictureSurfaces.splice(g_PictureSurfaces.end(), g_PictureSurfaces, surface);
    return Failed(*surface) ? nullptr : &*surface;
  }
  // Both lists grow before the load, so a failure keeps its paired entry too.
  DDSURFACEDATA& made = g_PictureSurfaces.emplace_back();
  g_PictureInfo.push_back(def);
  const int rc = DDCreateSurfaceFromFile(&made, def.szFileName, 1, g_DDDisplay.nBpp, def.nMemoryKind, def.nMemoryType,
                                         0, 0, 0, 0, 0);
  if (!DDCheckResult(rc) || Failed(made)) {
    DDReleaseSurface(&made);
    // Zero sizes are what Failed recognises at the next request.
    made.nWidth = made.nHeight = 0;
    ReportLog("ピクチャー %s を読み込めませんでした。ステージの次の準備まで、このピクチャーは表示されません", def.szFileName);
    return nullptr;
  }
  KeepPicturesWithin(budget, shown, &made);
  return &made;
}
