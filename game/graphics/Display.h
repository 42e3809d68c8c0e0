// The display device of the game: one display per process, in Direct3D 9 mode or in
// DirectDraw 7 mode, windowed or full screen.
//
// Every function of the graphics library tests which mode is active and takes the matching path:
// Direct3D mode exactly while the Direct3D context `lpDTCon` exists, DirectDraw mode exactly while
// the DirectDraw context `lpDDCon` exists. An operation that has no meaning in one mode writes a
// line ending in "は未対応" to the error-check log there and returns success.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <ddraw.h>

#include <cstdint>
#include <string>

#include "game/graphics/PixelFormat.h"
#include "game/graphics/Surface.h"

// The Direct3D context.
struct DTCON {
  D3DFORMAT BackBufferFormat;
  D3DFORMAT SurfaceFormat;  // every texture (A8R8G8B8 at 32 bits, A1R5G5B5 at 16)
  D3DPRESENT_PARAMETERS PresentParams;  // kept for the device reset
  UINT nAdapter;
  D3DDEVTYPE DeviceType;
  D3DFORMAT CreatedBackBufferFormat;
  D3DCAPS9 Caps;
  int bTexturePow2;
  int bTextureSquareOnly;
  int bDynamicTextures;
  int bVirtualBackBuffer;
  DDSURFACEDATA* lpRestingTarget;  // made the render target again before Present
  int bVirtualCopy;
  RGBTRIPLE rgbTransmit;
  RGBTRIPLE rgbTransmit16;  // the colour key of 16-bit textures, in 8-bit channels
  uint32_t dwTransmitSurface32;
  uint32_t dwTransmitBack32;
  uint16_t wTransmit_16;
  uint16_t wTransmitBack16;
  int bSceneOpen;
  D3DCOLOR VertexColor;
  D3DTEXTUREOP ColorOp;
  D3DTEXTUREOP AlphaOp;
  int nTextureCounter;  // the next sprite-batch index handed to a new texture
  std::string strFailureAdvice;  // shown before the program closes when no texture can be made
};

// The DirectDraw context.
struct DDCON {
  RGBTRIPLE rgbTransmit;
  RGBTRIPLE rgbTransmit16;
  uint32_t dwReserved;
};

// The display globals.
struct DDDISPLAY {
  int bUseDirect3D;
  int bInitialised;
  BYTE bOnceInitialised;
  HWND hWnd;
  int nWidth;
  int nHeight;
  int nBpp;
  int nBytesPerPixel;
  int bWindowed;
  int nBufferSwitch;
  int bVSync;
  int nRefreshRate;
  int nRefreshRequest;
  DDSURFACEDATA* lpSurfaces;
  DDSURFACEDEF* lpSurfaceDefs;
  int nCount;
  uint32_t dwTransmit;  // the transparent colour as a pixel of the surfaces (Direct3D 32 bits: 0)
  RECT rcClient;        // DirectDraw window: the client area in screen coordinates
  int nDesktopBpp;
  DDPIXELFMT DisplayFormat;  // the back buffer (Direct3D 16 bits only)
  DDPIXELFMT SurfaceFormat;  // surfaces and textures
};

extern DDDISPLAY g_DDDisplay;
extern IDirectDraw7* lpDD;
extern IDirectDrawClipper* lpDDClipper;
extern IDirectDrawPalette* lpDDPalette;
extern IDirect3D9* lpD3D;
extern IDirect3DDevice9* lpDevice;
extern DTCON* lpDTCon;
extern DDCON* lpDDCon;

// The system surfaces.
extern DDSURFACEDATA PrimarySD;        // DirectDraw: the primary surface
extern DDSURFACEDATA BackBufferSD;     // both: every frame is drawn into it
extern DDSURFACEDATA DDWorkSD;         // DirectDraw: screen-sized work surface in system memory
extern DDSURFACEDATA VirBackBufferSD;  // Direct3D: the virtual back buffer
extern DDSURFACEDATA WorkSD;           // Direct3D: screen-sized render-target texture

// DirectDraw set-up result codes (4, 8 and 9 are also surface results).
enum DDInitResult {
  DDINIT_OK = 0,
  CREATEEX_ERR = 1,
  SETCOOPLEVEL_ERR = 2,
  SETDISPLAYMODE_ERR = 3,
  CREATESURFACE_ERR = 4,
  GETATTACHEDSURFACE_ERR = 5,
  CREATEPALETTE_ERR = 6,
  SETPALETTE_ERR = 7,
  LOADIMAGE_ERR = 8,
  SETCOLORKEY_ERR = 9,
  CLIPPER_ERR = 10,
  SETHWND_ERR = 11,
  SETCLIPPER_ERR = 12,
};

bool DDInit(int useDirect3D, HWND window, int width, int height, int bpp, int vsync, int windowed, int bufferSwitch,
            int refreshRate, int refreshRequest, DDSURFACEDATA* surfaces, DDSURFACEDEF* definitions, int count);
int DDInitD3D(HWND window, int width, int height, int bpp, int bufferSwitch);
int DDInitFullScreen(HWND window, int width, int height, int bpp, int bufferSwitch);
int DDInitWindow(HWND window);
// Codes 1-7 and 10-12: their name to the error-check log and false; any other code true.
bool DDErrorText(int code);
// The name of a set-up or surface result code ("" for codes without one).
const char* DDResultName(int code);
// The result code of the last DirectDraw set-up (DDINIT_OK before the first): the step that
// failed when DDInit returned false in DirectDraw mode.
int DDLastSetupResult();
void DDSetRenderStates();
// Alpha blending that lays a pixel over another: the colour mixed by the source's alpha, the
// alpha grown by it and never shrunk (part of DDSetRenderStates; set again where a helper such
// as the fonts' sprite has changed the blending).
void DDSetBlendOver();
void DDGetPixelFormat(DDPIXELFMT* format);
void DDReleaseAll();
void DDUnInit();

// Ends and shows a Direct3D frame; 0 when the device is lost. DirectDraw: 1, nothing done.
int DDPresent(int fps, int showFps, DDSURFACEDATA* glyphSheet);
// The milliseconds the last DDPresent waited for its frame's time (the pacing without VSync)
// before it presented: a wait, not work.
uint32_t DDLastPresentWait();
int DDBeginScene();
void DDEndScene();
// Makes `surface` the device's render target; no device call when it is the current one already.
int DDSetRenderTarget(int ignored, DDSURFACEDATA* surface);
// The resting render target current again (before Present, and before drawing that names none).
int DDSetRestingTarget();
// The device's render target was set past DDSetRenderTarget (a new device, a reset).
void DDForgetRenderTarget();
void DDUseVirtualBackBuffer(int use);
int DDRedirectBackBuffer(DDSURFACEDATA** surface);
void DDCopyVirtualBackBuffer(DDSURFACEDATA* backBuffer, DDSURFACEDATA* virtualBackBuffer);
void DDSelectMirror(DDSURFACEDATA** surface);
// 1 when lpSD is BackBufferSD and the display is full screen: at 16 bits its pixels are in the
// display format (R5G6B5) while every surface is A1R5G5B5.
int DDIsFullScreenBackBuffer(const DDSURFACEDATA* lpSD);
void DDSetVertexColor(D3DCOLOR color);
void DDResetVertexColor();
void DDSetColorOp(D3DTEXTUREOP op);
void DDResetColorOp();
void DDSetAlphaOp(D3DTEXTUREOP op);
void DDResetAlphaOp();
void DDFitTextureSize(int* width, int* height);
int DDCheckTextureSize(unsigned width, unsigned height);
int DDDialogMode(int on);
int DDMesBox(const char* text, const char* caption, UINT type);

// Direct3D objects of later layers (the fonts) that hold device resources take part in the
// recovery of a lost device and of lost DirectDraw surfaces.
struct DDDeviceHooks {
  void (*onLostDevice)() = nullptr;  // before the device reset
  void (*onRestore)() = nullptr;     // after the surfaces are back
  void (*onRelease)() = nullptr;     // first thing when the display is released
};
void DDSetDeviceHooks(const DDDeviceHooks& hooks);
const DDDeviceHooks& DDGetDeviceHooks();

// A lost device cannot be brought about on every system: with `lost` set, presenting reports a
// lost device and the device asks for a reset until DDRestoreSurface has reset it.
void DDSimulateDeviceLoss(int lost);
int DDIsDeviceLossSimulated();
