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

// Texture stage 0 of one draw; an argument of kStageArgKept is left as it is (D3DTA_DIFFUSE is 0).
constexpr DWORD kStageArgKept = 0xFFFFFFFF;
struct DDQuadStates {
  DWORD colorOp, colorArg1, colorArg2;
  DWORD alphaOp, alphaArg1, alphaArg2;
  bool setTextureFactor;
  D3DCOLOR textureFactor;
};
// The colour and alpha operations of the Direct3D context, on the texture and the diffuse colour.
DDQuadStates DDContextQuadStates();
void DDApplyQuadStates(const DDQuadStates& states);
// The colour a render target is cleared with where an opaque copy of a colour-keyed source
// writes its transparent pixels: the back buffer's form or the surfaces' form of the key.
D3DCOLOR DDTransparentClearColour(const DDSURFACEDATA* dst);

// Results of DDDrawQuad.
enum DDQuadResult {
  kQuadNotDrawn = 0,  // a device step failed
  kQuadDrawn = 1,     // drawn
};
// Opens the scene, makes `dst` the render target (no device call when it is already), clears
// `clear` (when given) to DDTransparentClearColour, sets the states, binds `texture` and draws the
// four vertices as a strip. `dst` stays the render target; DDPresent makes the resting target
// current again.
int DDDrawQuad(DDSURFACEDATA* dst, IDirect3DBaseTexture9* texture, const DDQUADVERTEX quad[4],
               const DDQuadStates& states, const D3DRECT* clear);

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
