// The registry of Direct3D surfaces that own a texture, walked by the device reset in creation
// order, and the giving up when a texture cannot be made at all.
#pragma once

#include <cstddef>

struct DDSURFACEDATA;

namespace surface_registry {

void Add(DDSURFACEDATA* lpSD);
void Remove(DDSURFACEDATA* lpSD);
// Records that moved (a growing vector) keep their places in the registry.
void Relocate(const DDSURFACEDATA* oldBase, DDSURFACEDATA* newBase, size_t count);
void Clear();

}  // namespace surface_registry

// The failure advice of the Direct3D context (when set) in an error box, WM_CLOSE to the main
// window; returns false.
bool DDGiveUp();
