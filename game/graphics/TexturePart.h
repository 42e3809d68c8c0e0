// Steps shared by the creation of blank and file textures, and the release of device objects.
#pragma once

#include <windows.h>
#include <d3d9.h>

struct DDSURFACEDATA;
struct DTDATA;

template <class T>
void ReleaseCom(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

// A first creation (not after a device reset): kind and file texts, memory type, colour-key
// flag, no device objects yet; with a texture also the next batch index and the quad vertex
// buffer. False when the vertex buffer cannot be made (`failure` holds the code then).
bool DDPrepareTexturePart(DDSURFACEDATA* lpSD, const char* surfaceType, const char* fileName, int memoryType,
                          int colourKey, int noTexture, HRESULT* failure);
// Level 0 of the texture into lpSurface (an older one released) and its description;
// reports a failure ("GetSurfaceLevel Err").
HRESULT DDTakeLevelZero(DTDATA* dt);
