#include "game/graphics/SurfaceRegistry.h"

#include <algorithm>
#include <vector>

#include "foundation/MainWindow.h"
#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "game/graphics/Display.h"

namespace {
// Made on first use and never destroyed: records of program-wide objects leave it while the
// program ends, in no fixed order with this file's objects.
std::vector<DDSURFACEDATA*>& Registry() {
  static auto* registry = new std::vector<DDSURFACEDATA*>;
  return *registry;
}
}  // namespace

namespace surface_registry {

void Add(DDSURFACEDATA* lpSD) {
  std::vector<DDSURFACEDATA*>& registry = Registry();
  if (std::find(registry.begin(), registry.end(), lpSD) == registry.end()) registry.push_back(lpSD);
}

void Remove(DDSURFACEDATA* lpSD) {
  std::vector<DDSURFACEDATA*>& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), lpSD), registry.end());
}

void Move(const DDSURFACEDATA* from, DDSURFACEDATA* to) {
  for (DDSURFACEDATA*& entry : Registry()) {
    if (entry == from) entry = to;
  }
}

void Clear() { Registry().clear(); }

}  // namespace surface_registry

const std::vector<DDSURFACEDATA*>& DDSurfaceRegistry() { return Registry(); }

bool DDGiveUp() {
  if (lpDTCon && !lpDTCon->strFailureAdvice.empty()) ErrorBoxF("%s", lpDTCon->strFailureAdvice.c_str());
  PostMainWindowClose();
  return false;
}
