// The two ways the display layer copies pixels between surfaces, which the blits build on:
// a textured quad drawn by the device into a render target, and a copy between locked surfaces.
#pragma once

#include <windows.h>
#include <d3d9.h>

struct DDSURFACEDATA;

// One vertex of a quad: pre-transformed position, diffuse colour, texture coordinates.
struct DDQUADVERTEX {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
constexpr DWORD kQuadFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kQuadBytes = 4 * sizeof(DDQUADVERTEX);  // 112

// The four vertices (strip order) for destination (x, y, w, h) and source (sx, sy, sw, sh) of a
// texture of texW x texH; positions minus 0.5, a negative sw or sh flips the picture.
void DDMakeQuad(DDQUADVERTEX out[4], int x, int y, int w, int h, int sx, int sy, int sw, int sh, int texW, int texH,
                D3DCOLOR diffuse);
// Creates the quad vertex buffer of a surface (write-only, managed).
HRESULT DDCreateQuadBuffer(IDirect3DVertexBuffer9** buffer);

// Direct3D: draws the source rectangle of `src` into the render target `dst` as one quad with the
// current vertex colour and stage operations. With flags 0 and a colour-keyed source the
// destination rectangle is first cleared to the destination's transparent colour, so that an
// opaque copy also writes the transparent pixels. 1 when drawn.
int DDDrawTexturedQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags);
// Both modes: copies between two locked surfaces pixel by pixel (flags 1: transparent source
// pixels are left out); a negative sw or sh mirrors. 1 when both surfaces could be locked.
int DDCopyLockedPixels(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags);
