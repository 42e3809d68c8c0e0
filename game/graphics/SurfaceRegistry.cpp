#include "game/graphics/SurfaceRegistry.h"

#include <algorithm>
#include <vector>

#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "game/graphics/Display.h"

namespace {
std::vector<DDSURFACEDATA*> s_Registry;
}

namespace surface_registry {

void Add(DDSURFACEDATA* lpSD) {
  if (std::find(s_Registry.begin(), s_Registry.end(), lpSD) == s_Registry.end()) s_Registry.push_back(lpSD);
}

void Remove(DDSURFACEDATA* lpSD) { s_Registry.erase(std::remove(s_Registry.begin(), s_Registry.end(), lpSD), s_Registry.end()); }

void Relocate(const DDSURFACEDATA* oldBase, DDSURFACEDATA* newBase, size_t count) {
  if (oldBase == newBase || !oldBase || !newBase) return;
  for (DDSURFACEDATA*& entry : s_Registry) {
    if (entry >= oldBase && entry < oldBase + count) entry = newBase + (entry - oldBase);
  }
}

void Clear() { s_Registry.clear(); }

}  // namespace surface_registry

const std::vector<DDSURFACEDATA*>& DDSurfaceRegistry() { return s_Registry; }

bool DDGiveUp() {
  if (lpDTCon && !lpDTCon->strFailureAdvice.empty()) ErrorBoxF("%s", lpDTCon->strFailureAdvice.c_str());
  PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
  return false;
}
