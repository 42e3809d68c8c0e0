// Surfaces: every picture the game draws lives in a DDSURFACEDATA record that the caller owns
// (cleared to zero before first use) and this library fills: blank surfaces, surfaces loaded from
// bitmap files with the transparent colour, mirrored sprite sheets, the game's system bitmaps.
// In Direct3D mode a surface is a texture with its own quad vertex buffer, in DirectDraw mode an
// off-screen plain surface.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <ddraw.h>

#include <list>
#include <vector>

enum DTMEMORYTYPE {
  // Blank surface: render-target texture with a system-memory copy; file surface: managed texture.
  DTMEMORYTYPE_VIDEO_RT = 0,
  // Dynamic texture in system memory (also where a texture lands when video memory runs out).
  DTMEMORYTYPE_SYSTEM = 1,
  // Treated as DTMEMORYTYPE_VIDEO_RT.
  DTMEMORYTYPE_VIDEO_NORT = 2,
};

// The Direct3D part of a surface.
struct DTDATA {
  int nBatchIndex;  // the texture's key in the sprite batch; unique per texture, 0 for the back buffer
  IDirect3DSurface9* lpSurface;        // level 0 of the texture (the back buffer for BackBufferSD)
  IDirect3DSurface9* lpSystemSurface;  // system-memory copy of a render target for pixel access
  IDirect3DVertexBuffer9* lpVertexBuffer;  // one quad (4 vertices of 28 bytes)
  IUnknown* lpAux;
  IDirect3DTexture9* lpTexture;
  D3DSURFACE_DESC Desc;
  int nMemoryType;  // DTMEMORYTYPE
  int bColorKey;
  int bRenderTarget;
  BYTE* lpIndexMap;
  int bWholeTexels;  // a file texture whose every texel is opaque or transparent (DDKeyedCopyIsWhole)
};

// The DirectDraw part of a surface.
struct DDDATA {
  IDirectDrawSurface7* lpSurface;
  BYTE* lpIndexMap;
};

// A surface record owns its device objects: it can be moved (a growing or shrinking container
// moves its records) but not copied, and a move takes the record's place in the surface registry
// with it, so the device reset always finds every record where it lives now. A record that is
// destroyed leaves the registry; its device objects are released by DDReleaseSurface, which the
// owner calls while the display exists.
struct DDSURFACEDATA {
  DTDATA* lpDT = nullptr;
  DDDATA* lpDD = nullptr;
  char szSurfaceType[260] = {};
  int nWidth = 0;
  int nHeight = 0;
  int nTexWidth = 0;
  int nTexHeight = 0;
  char szFileName[260] = {};  // "E": a blank Direct3D surface
  int nMemoryKind = 0;        // DirectDraw: 0 video memory, 1 system memory
  int nMirrorCellW = 0;
  int nMirrorCellH = 0;
  DDSURFACEDATA* lpMirrorOwner = nullptr;  // Direct3D: draw from this record's texture, mirrored per cell
  int bLost = 0;  // re-created blank after a device loss: the owner must draw it again

  DDSURFACEDATA() = default;
  DDSURFACEDATA(const DDSURFACEDATA&) = delete;
  DDSURFACEDATA& operator=(const DDSURFACEDATA&) = delete;
  DDSURFACEDATA(DDSURFACEDATA&& other) noexcept;
  // The record's own device objects are released first.
  DDSURFACEDATA& operator=(DDSURFACEDATA&& other) noexcept;
  ~DDSURFACEDATA();
};

// One entry of a surface definition table.
struct DDSURFACEDEF {
  char szFileName[260];  // "E": a blank surface of the given size
  int bColorKey;
  int nMemoryKind;
  int nMemoryType;
  int bNoTexture;
  int bIndexMap;
  int bOptional;
  int nCellW;
  int nCellH;
  int nWidth;
  int nHeight;
};

// Surface results beyond the set-up codes of the display.
constexpr int kMirrorFailed = 1;

bool DDCreateSurface(DDSURFACEDATA* lpSD, int w, int h, int colourKey, int memoryKind, int memoryType, int noTexture,
                     int recreate);
// 0 success, 1 mirror failed, 4 CREATESURFACE_ERR, 8 LOADIMAGE_ERR, or a failing Direct3D call's code.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* path, int colourKey, int bpp, int memoryKind,
                            int memoryType, int noTexture, int indexMap, int cellW, int cellH, int recreate);
// False (and the name to the error-check log) for 4, 8 and 9; true for every other value.
bool DDCheckResult(int code);
// (Re)creates the listed entries of the display's surface array from its definition table.
bool DDLoadSurfaces(DDSURFACEDATA* surfaces, const int* indices, int count);
bool DDCreateSurfaceInVector(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEDEF>& definitions, int w,
                             int h, int colourKey, int memoryKind, int memoryType, int noTexture);
bool DDCreateSurfaceInList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEDEF>& definitions, int w, int h,
                           int colourKey, int memoryKind, int memoryType, int noTexture);
// 0 when the record is not in the list.
int DDDeleteSurfaceFromList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEDEF>& definitions,
                            DDSURFACEDATA* lpSD);
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int bpp, int indexMap, int cellW, int cellH);
bool CreateMirror(DDSURFACEDATA* dst, DDSURFACEDATA* src, int cellW, int cellH);
bool DDReloadBitmap(DDSURFACEDATA* lpSD, int bpp);
int CheckBitmapSize(int* tooLarge, const char* path, int maxW, int maxH);
void DDAllocSurfaceParts(DDSURFACEDATA* lpSD);

void DDFreeSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& surfaces);

// Direct3D: resets a lost device and re-creates every surface (files reloaded, blank ones
// cleared with bLost set); 0 while the device cannot be reset yet.
int DDRestoreSurface();
// DirectDraw: restores lost surfaces before a frame.
bool DDRestore();

bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* desc, void** bits, int bpp);

// The registry of Direct3D surfaces with their own texture, in creation order.
const std::vector<DDSURFACEDATA*>& DDSurfaceRegistry();
