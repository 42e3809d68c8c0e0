// The registry of Direct3D surfaces that own a texture, walked by the device reset in creation
// order, and the giving up when a texture cannot be made at all.
#pragma once

#include <cstddef>

struct DDSURFACEDATA;

namespace surface_registry {

void Add(DDSURFACEDATA* lpSD);
void Remove(DDSURFACEDATA* lpSD);
// A record that moved keeps its place in the registry.
void Move(const DDSURFACEDATA* from, DDSURFACEDATA* to);
void Clear();

}  // namespace surface_registry

// The failure advice of the Direct3D context (when set) in an error box, WM_CLOSE to the main
// window; returns false.
bool DDGiveUp();
