// Copying rectangles between surfaces: same-size and scaled copies (mirrored with a negative
// source size), copies tinted by the vertex colour, and the copy of a disc.
//
// Flags: 0 copies every pixel; 1 leaves out the source's transparent pixels. In Direct3D mode a
// copy into a render target is a textured quad (queued while the sprite batch is open), any
// other copy goes pixel by pixel between the locked surfaces; in DirectDraw mode it is Blt, queued
// without waiting for it to be done (DDQueueBlt). Results: Direct3D 1 after a drawn (or queued)
// copy, 0 when clipping leaves nothing or a device step fails; DirectDraw the DirectDraw result
// code (DD_OK is 0).
#pragma once

#include <windows.h>
#include <ddraw.h>

struct DDSURFACEDATA;

// DirectDraw: Blt (colour key, fill and effects as `flags` and `fx` say) asked to run without the
// caller waiting for it; whatever reads the surface after it (a lock, a DC, a copy, the present)
// still sees it done, in order. Where the platform refuses the queued form, the waiting one.
// Waiting for each of a frame's many small copies costs a hand-over to the device's thread and
// back every time, which on a busy machine can take milliseconds.
HRESULT DDQueueBlt(IDirectDrawSurface7* target, RECT* to, IDirectDrawSurface7* source, RECT* from, DWORD flags,
                   DDBLTFX* fx);

// Clips the destination rectangle and the source rectangle against their surfaces; 0 when nothing
// is left to draw.
int DDClipRects(DDSURFACEDATA* dst, int* x, int* y, int* w, int* h, DDSURFACEDATA* src, int* sx, int* sy, int* sw,
                int* sh);
// Direct3D, mirror records: moves a source rectangle into the mirror image of its cell.
void DDMirrorSourceRect(DDSURFACEDATA* src, int* sx, int* sy, int* sw, int* sh);

int DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags);
int DDBltStretch(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
                 int flags);
// Whether a colour-keyed copy (flags 1) from `src`, with the vertex colour and operations of the
// moment, writes each pixel of its rectangle whole or leaves it as it was, so that a second copy of
// the same source rectangle to the same place writes over the first entirely: always in
// DirectDraw mode; in Direct3D mode for a file texture without partly transparent texels (a
// 32-bit file may bring its own alpha) drawn with an opaque vertex colour or with the texture's
// own alpha.
bool DDKeyedCopyIsWhole(const DDSURFACEDATA* src);
// Direct3D: DDBlt with vertex colour colourAndOp[0] and colour operation colourAndOp[1], both
// reset afterwards. DirectDraw: plain DDBlt.
int DDBltColored(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 const int colourAndOp[2]);
// The Direct3D part of DDBltColored, with a scaled source.
int DDBltColoredD3D(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                    int sh, int flags, const int colourAndOp[2]);
// Copies the part of the source inside the circle of `radius` around (scx, scy) to the same
// place around (cx, cy), in rows of rowHeight, within |dy| < halfH and halfW columns either side.
int DDBltCircle(DDSURFACEDATA* dst, int cx, int cy, int halfW, int halfH, int radius, int rowHeight,
                DDSURFACEDATA* src, int scx, int scy, int flags);
