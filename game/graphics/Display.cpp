/*
 * Sets up, presents and takes down the display in one of two modes: Direct3D 9 with lpDTCon as its
 * context, or DirectDraw 7 with lpDDCon. DDInit stores the settings in g_DDDisplay, runs the
 * set-up of the chosen mode and then installs the foundation's hooks; DDReleaseAll takes down
 * whatever exists of either mode. In Direct3D the frame is drawn inside a scene, directly or
 * through a virtual back buffer, and DDPresent copies, paces, closes the scene and shows the
 * result. The context pointers double as the test for the active mode.
 */
#include "game/graphics/Display.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>

#include "foundation/DialogSeam.h"
#include "foundation/FileDialogs.h"
#include "foundation/FrameTiming.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PassTimers.h"
#include "foundation/ReportLog.h"
#include "game/graphics/Batch.h"
#include "game/graphics/DisplayReport.h"
#include "game/graphics/GlyphText.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Quad.h"
#include "game/graphics/SurfaceRegistry.h"
#include "game/graphics/TexturePart.h"

// DDInit fills this before any set-up step reads it. lpSurfaces points to the caller's array,
// which has to outlive the display because DDReleaseAll walks its nCount entries.
DDDISPLAY g_DDDisplay = {};
IDirectDraw7* lpDD = nullptr;
IDirectDrawClipper* lpDDClipper = nullptr;
IDirectDrawPalette* lpDDPalette = nullptr;
IDirect3D9* lpD3D = nullptr;
IDirect3DDevice9* lpDevice = nullptr;
DTCON* lpDTCon = nullptr;
DDCON* lpDDCon = nullptr;

// BackBufferSD stands over a different surface in each mode: the device's back buffer, the surface
// attached to the full-screen primary, or in a DirectDraw window a surface of its own. PrimarySD
// and DDWorkSD are set up for DirectDraw, VirBackBufferSD and WorkSD for Direct3D.
DDSURFACEDATA PrimarySD = {};
DDSURFACEDATA BackBufferSD = {};
DDSURFACEDATA DDWorkSD = {};
DDSURFACEDATA VirBackBufferSD = {};
DDSURFACEDATA WorkSD = {};

namespace {

DDDeviceHooks s_DeviceHooks;
int s_bSimulatedLoss = 0;
// Written by the DirectDraw branch of DDInit alone; a Direct3D set-up leaves the earlier value
// standing.
int s_nLastSetupResult = DDINIT_OK;
// The render target the device was last given through DDSetRenderTarget (null: not known).
IDirect3DSurface9* s_pCurrentTarget = nullptr;
// What the last DDPresent waited for its frame's time (DDLastPresentWait).
uint32_t s_nLastPresentWait = 0;

// ShowCursor changes a counter and the cursor is hidden only below 0, so one call may not be
// enough. From a counter of 1 the loop calls it twice, reaching -1.
void HideCursor() {
  while (ShowCursor(FALSE) >= 0) {
  }
}

void ShowCursorAlways() {
  while (ShowCursor(TRUE) < 0) {
  }
}

int IsFullScreenDisplay() { return g_DDDisplay.bInitialised && !g_DDDisplay.bWindowed; }
int HasDirect3DDevice() { return lpDevice != nullptr; }
int IsPalettedDirectDraw() { return lpDDCon && g_DDDisplay.nBpp == 8 ? 1 : 0; }
// A file dialog over the paletted display draws with palette entry 0: black while it is open.
void BlackenPaletteEntry0() {
  if (!lpDDPalette) return;
  // Works on a copy, so WorkPalette keeps the real entry 0 and RestoreDisplayPalette can write it
  // back.
  PALETTEENTRY black = WorkPalette[0];
  black.peRed = black.peGreen = black.peBlue = 0;
  lpDDPalette->SetEntries(0, 0, 1, &black);
}
void RestoreDisplayPalette() {
  if (lpDDPalette) lpDDPalette->SetEntries(0, 0, 256, WorkPalette);
}

// The foundation shows full-screen boxes through this display, paces frames only while a
// Direct3D device exists, and keeps the paletted display readable under its file dialogs.
void InstallFoundationHooks() {
  FullScreenBoxHooks boxes;
  boxes.isFullScreen = &IsFullScreenDisplay;
  boxes.showBox = &DDMesBox;
  SetFullScreenBoxHooks(boxes);
  FramePacingHooks pacing;
  pacing.hasDirect3DDevice = &HasDirect3DDevice;
  pacing.drawText = &DDDrawTextOnBackBuffer;
  SetFramePacingHooks(pacing);
  FileDialogDisplayHooks fileDialogs;
  fileDialogs.hasDirect3DDevice = &HasDirect3DDevice;
  fileDialogs.isPalettedDirectDraw = &IsPalettedDirectDraw;
  fileDialogs.blackenPaletteEntry0 = &BlackenPaletteEntry0;
  fileDialogs.restorePalette = &RestoreDisplayPalette;
  SetFileDialogDisplayHooks(fileDialogs);
}

const char* BackBufferFormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
      return "X8R8G8B8";
    case D3DFMT_R5G6B5:
      return "R5G6B5";
    case D3DFMT_A1R5G5B5:
      return "A1R5G5B5";
    default:
      return "";
  }
}

// Asks the desktop for 60 Hz while the program runs (windowed Direct3D with vertical sync).
void RequestDesktop60Hz() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  // Only the frequency is marked as given, so the desktop keeps its size and depth.
  mode.dmFields = DM_DISPLAYFREQUENCY;
  mode.dmDisplayFrequency = 60;
  if (ChangeDisplaySettingsA(&mode, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return;
  // CDS_FULLSCREEN makes the change temporary: it is not stored as the user's setting.
  LONG result = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
  if (result != DISP_CHANGE_SUCCESSFUL) ReportLogEC("ChangeDisplaySettings Err = %x", static_cast<unsigned>(result));
}

// Returns false in every case, so a set-up step can log and fail in one return statement. A null
// text logs nothing.
bool Direct3DSetUpFailed(const char* text) {
  if (text) ReportLogEC("%s", text);
  return false;
}

}  // namespace

void DDSetDeviceHooks(const DDDeviceHooks& hooks) { s_DeviceHooks = hooks; }
const DDDeviceHooks& DDGetDeviceHooks() { return s_DeviceHooks; }
void DDSimulateDeviceLoss(int lost) { s_bSimulatedLoss = lost ? 1 : 0; }
int DDIsDeviceLossSimulated() { return s_bSimulatedLoss; }

bool DDInit(int useDirect3D, HWND window, int width, int height, int bpp, int vsync, int windowed, int bufferSwitch,
            int refreshRate, int refreshRequest, DDSURFACEDATA* surfaces, DDSURFACEDEF* definitions, int count) {
  DDDISPLAY& d = g_DDDisplay;
  // The settings are stored first because the set-up functions read them from g_DDDisplay: the
  // window and vertical sync flags in Direct3D, the refresh rate request in full-screen
  // DirectDraw.
  d.bUseDirect3D = useDirect3D;
  d.hWnd = window;
  d.nWidth = width;
  d.nHeight = height;
  d.nBpp = bpp;
  d.nBytesPerPixel = bpp / 8;
  d.bVSync = vsync;
  d.bWindowed = windowed;
  d.nBufferSwitch = bufferSwitch;
  d.nRefreshRate = refreshRate;
  d.nRefreshRequest = refreshRequest;
  d.lpSurfaces = surfaces;
  d.lpSurfaceDefs = definitions;
  d.nCount = count;

  if (useDirect3D) {
    if (!DDInitD3D(window, width, height, bpp, bufferSwitch)) return false;
  } else {
    // The desktop's mode has to be restored while lpDD still exists; DDUnInit on the next line
    // releases it.
    if (windowed == 1 && lpDD) lpDD->RestoreDisplayMode();
    if (d.bOnceInitialised) DDUnInit();
    // Frees a context left by a set-up that failed before bOnceInitialised was set. After DDUnInit
    // the pointer is null and the delete does nothing.
    delete lpDDCon;
    lpDDCon = new DDCON();
    int result;
    if (windowed == 0) {
      SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) | WS_EX_TOPMOST);
      // Replaces the whole style by a borderless popup and keeps only the visible bit, so a hidden
      // window stays hidden.
      SetWindowLongPtrA(window, GWL_STYLE, WS_POPUP | (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE));
      result = DDInitFullScreen(window, width, height, bpp, bufferSwitch);
    } else {
      result = DDInitWindow(window);
    }
    s_nLastSetupResult = result;
    if (!DDErrorText(result)) return false;
  }
  d.bInitialised = 1;
  d.bOnceInitialised = 1;
  // Reached only after a successful set-up; the hooks look at the globals at each call, so they
  // follow later changes of mode.
  InstallFoundationHooks();
  return true;
}

namespace {

// The Direct3D object and the context with the device's capabilities.
bool CreateDirect3DContext() {
  lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (!lpD3D) return Direct3DSetUpFailed("ビデオカードがDirectX9をサポートしていません！");
  lpDTCon = new DTCON();
  DTCON& c = *lpDTCon;
  c.VertexColor = 0xFFFFFFFF;
  c.ColorOp = D3DTOP_MODULATE;
  c.AlphaOp = D3DTOP_MODULATE;
  c.lpRestingTarget = nullptr;
  c.nAdapter = D3DADAPTER_DEFAULT;
  c.DeviceType = D3DDEVTYPE_HAL;
  HRESULT hr = lpD3D->GetDeviceCaps(c.nAdapter, c.DeviceType, &c.Caps);
  if (FAILED(hr)) {
    ReportFailureOnce("GetDeviceCaps Err %x", static_cast<unsigned>(hr));
    return false;
  }
  // These flags steer the later texture work; DDFitTextureSize uses the first two to choose a size
  // the card accepts.
  c.bTexturePow2 = (c.Caps.TextureCaps & D3DPTEXTURECAPS_POW2) ? 1 : 0;
  c.bTextureSquareOnly = (c.Caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : 0;
  c.bDynamicTextures = (c.Caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) ? 1 : 0;
  return true;
}

// The presentation of the device and the formats of the back buffer and the textures; false
// for a depth other than 16 and 32 bits.
bool ChoosePresentation(int width, int height, int bpp) {
  DTCON& c = *lpDTCon;
  const bool windowed = g_DDDisplay.bWindowed != 0;
  const bool vsync = g_DDDisplay.bVSync != 0;
  D3DPRESENT_PARAMETERS& pp = c.PresentParams;
  memset(&pp, 0, sizeof pp);
  if (windowed) {
    pp.Windowed = TRUE;
    // In a window, a size of 0 makes Direct3D take the client area of the window.
    pp.BackBufferWidth = 0;
    pp.BackBufferHeight = 0;
    pp.FullScreen_RefreshRateInHz = 0;
    if (vsync) RequestDesktop60Hz();
  } else {
    pp.Windowed = FALSE;
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.FullScreen_RefreshRateInHz = 60;
  }
  pp.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  pp.hDeviceWindow = nullptr;
  pp.EnableAutoDepthStencil = FALSE;
  // Needed for locking the back buffer's pixels directly, and for SetDialogBoxMode in
  // DDDialogMode.
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  // The copy effect allows just one back buffer, which agrees with the BackBufferCount of 1 above.
  pp.SwapEffect = (c.Caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;

  switch (bpp) {
    case 16:
      // Full screen, the back buffer is R5G6B5 while textures stay A1R5G5B5, so pixel code has to
      // convert between DisplayFormat and SurfaceFormat. In a window both are A1R5G5B5.
      c.BackBufferFormat = windowed ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
      c.SurfaceFormat = D3DFMT_A1R5G5B5;
      g_DDDisplay.DisplayFormat = windowed ? pixel::kA1R5G5B5 : pixel::kR5G6B5;
      g_DDDisplay.SurfaceFormat = pixel::kA1R5G5B5;
      break;
    case 32:
      c.BackBufferFormat = D3DFMT_X8R8G8B8;
      c.SurfaceFormat = D3DFMT_A8R8G8B8;
      g_DDDisplay.SurfaceFormat = pixel::kA8R8G8B8;
      break;
    default:
      return false;
  }
  pp.BackBufferFormat = c.BackBufferFormat;
  pp.AutoDepthStencilFormat = c.BackBufferFormat;
  return true;
}

// Hardware vertex processing, else software; the kind made goes to the report log.
bool CreateDevice(HWND window) {
  DTCON& c = *lpDTCon;
  HRESULT hr = lpD3D->CreateDevice(c.nAdapter, c.DeviceType, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   &c.PresentParams, &lpDevice);
  const char* kind = "Device HAL-HARD";
  if (FAILED(hr)) {
    hr = lpD3D->CreateDevice(c.nAdapter, c.DeviceType, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &c.PresentParams,
                             &lpDevice);
    kind = "Device HAL-SOFT";
  }
  if (FAILED(hr)) {
    // Other functions take a non-null lpDevice as a usable device, so a failed creation has to
    // leave it null.
    lpDevice = nullptr;
    ReportFailureOnce("CreateDevice Err %x", static_cast<unsigned>(hr));
    return false;
  }
  // A new device starts on its own target, and a surface may lie at an address used before. A
  // remembered pointer could then make DDSetRenderTarget skip a call that is needed.
  DDForgetRenderTarget();
  ReportLogEC("%s", kind);
  ReportLogEC("%s", BackBufferFormatName(c.BackBufferFormat));
  c.CreatedBackBufferFormat = c.BackBufferFormat;
  // A device begins with Direct3D's default states, so they are set again for each one created.
  // The three resets below change the context only.
  DDSetRenderStates();
  DDResetVertexColor();
  DDResetColorOp();
  DDResetAlphaOp();
  return true;
}

// BackBufferSD over the device's back buffer, with its own quad buffer.
bool TakeBackBuffer(int width, int height) {
  DDAllocSurfaceParts(&BackBufferSD);
  BackBufferSD.nWidth = BackBufferSD.nTexWidth = width;
  BackBufferSD.nHeight = BackBufferSD.nTexHeight = height;
  BackBufferSD.nMemoryKind = 0;
  CopyInto(BackBufferSD.szSurfaceType, sizeof BackBufferSD.szSurfaceType, "BackBuffer");
  DTDATA* back = BackBufferSD.lpDT;
  back->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  // The back buffer is a plain surface without a texture, so it can be drawn to but not sampled.
  // The render-target flag below is what lets DDSetRenderTarget accept it.
  back->lpTexture = nullptr;
  back->bRenderTarget = 1;
  back->bColorKey = 0;
  back->nBatchIndex = 0;
  HRESULT hr = DDCreateQuadBuffer(&back->lpVertexBuffer);
  if (FAILED(hr)) {
    back->lpVertexBuffer = nullptr;
    ReportFailureOnce("Back CreateVertexBuffer Err %x", static_cast<unsigned>(hr));
    return false;
  }
  // GetBackBuffer adds a reference, so lpSurface has to be released before the device can go away.
  hr = lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back->lpSurface);
  if (FAILED(hr)) {
    back->lpSurface = nullptr;
    ReportFailureOnce("GetBackBuffer Err %x", static_cast<unsigned>(hr));
    return false;
  }
  lpDTCon->nTextureCounter = 1;
  return true;
}

// The virtual back buffer and the work target: screen-sized render-target textures.
void CreateWorkTargets(int width, int height) {
  // Runs before VirBackBufferSD has a surface, so this only records it as the resting target; the
  // device is not switched to it yet. DDPresent does that later through DDSetRestingTarget.
  DDUseVirtualBackBuffer(0);
  lpDTCon->bVirtualCopy = 0;
  // A work target that cannot be made does not fail the set-up: DDInitD3D still returns 1. Code
  // using either surface has to check that it exists.
  if (DDCreateSurface(&VirBackBufferSD, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0))
    CopyInto(VirBackBufferSD.szSurfaceType, sizeof VirBackBufferSD.szSurfaceType, "VirBackBuffer");
  if (DDCreateSurface(&WorkSD, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0))
    CopyInto(WorkSD.szSurfaceType, sizeof WorkSD.szSurfaceType, "WorkSD");
}

}  // namespace

int DDInitD3D(HWND window, int width, int height, int bpp, int bufferSwitch) {
  (void)bufferSwitch;
  // The driver is checked before anything is released, so a refusal here leaves an existing
  // display as it was.
  const int ddi = GetDDIVersion();
  if (ddi < 9) {
    ReportLogEC("ビデオカードのドライバがDirectX9をサポートしていません！ %d", ddi);
    return 0;
  }
  // A display made before is released first, whichever mode it was in.
  if (lpD3D || lpDevice || lpDD || lpDTCon || lpDDCon) DDUnInit();
  // Each step builds on the one before: the capabilities choose the swap effect, the presentation
  // parameters create the device, and the device yields the back buffer. The first failure stops
  // the chain, and what was made by then stays until DDUnInit releases it.
  if (!CreateDirect3DContext() || !ChoosePresentation(width, height, bpp) || !CreateDevice(window) ||
      !TakeBackBuffer(width, height))
    return 0;
  CreateWorkTargets(width, height);
  if (!g_DDDisplay.bWindowed) HideCursor();
  return 1;
}

namespace {

// A DirectDraw set-up step failed: its text to the report log, its code to the caller.
int DirectDrawStepFailed(const char* text, int code) {
  ReportLogEC("%s", text);
  return code;
}

void PrepareDirectDrawRecords(int width, int height) {
  for (DDSURFACEDATA* sd : {&PrimarySD, &BackBufferSD, &DDWorkSD}) {
    sd->nWidth = sd->nTexWidth = width;
    sd->nHeight = sd->nTexHeight = height;
    sd->nMemoryKind = 0;
  }
  // The loop gives all three records memory kind 0; the work surface then gets its own value.
  DDWorkSD.nMemoryKind = 1;
}

int CreatePrimary(DWORD caps, DWORD backBuffers) {
  DDAllocSurfaceParts(&PrimarySD);
  DDSURFACEDESC2 desc = {};
  desc.dwSize = sizeof desc;
  // The back buffer count is marked valid only when there is one to ask for. The windowed primary
  // passes 0 and has no flipping chain.
  desc.dwFlags = DDSD_CAPS | (backBuffers ? DDSD_BACKBUFFERCOUNT : 0);
  desc.ddsCaps.dwCaps = caps;
  desc.dwBackBufferCount = backBuffers;
  if (FAILED(lpDD->CreateSurface(&desc, &PrimarySD.lpDD->lpSurface, nullptr))) {
    // A null pointer marks the surface as absent for later checks, such as the one in
    // DDGetPixelFormat.
    PrimarySD.lpDD->lpSurface = nullptr;
    return DirectDrawStepFailed("Primary CreateSurface Err", CREATESURFACE_ERR);
  }
  return DDINIT_OK;
}

// The display palette, or the pixel format of the surfaces above 8 bits.
int CreateDisplayPalette(const PALETTEENTRY* entries, DWORD caps, int depth) {
  if (FAILED(lpDD->CreatePalette(caps, const_cast<PALETTEENTRY*>(entries), &lpDDPalette, nullptr))) {
    lpDDPalette = nullptr;
    return DirectDrawStepFailed("CreatePalette Err", CREATEPALETTE_ERR);
  }
  // Above 8 bits the palette object is made but not attached to the primary, since such pixels
  // hold colours and not indices. The surface format is read instead.
  if (depth > 8) {
    DDGetPixelFormat(&g_DDDisplay.SurfaceFormat);
  } else if (FAILED(PrimarySD.lpDD->lpSurface->SetPalette(lpDDPalette))) {
    return DirectDrawStepFailed("SetPalette Err", SETPALETTE_ERR);
  }
  return DDINIT_OK;
}

}  // namespace

int DDInitFullScreen(HWND window, int width, int height, int bpp, int bufferSwitch) {
  PrepareDirectDrawRecords(width, height);
  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&lpDD), IID_IDirectDraw7, nullptr))) {
    lpDD = nullptr;
    return DirectDrawStepFailed("DirectDrawCreateEx Err", CREATEEX_ERR);
  }
  if (FAILED(lpDD->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT)))
    return DirectDrawStepFailed("SetCooperativeLevel Err", SETCOOPLEVEL_ERR);
  // Starting from a failure makes the plain call below run both when no rate was requested and
  // when the requested rate was refused. Its rate of 0 leaves the choice to the driver.
  HRESULT hr = E_FAIL;
  if (g_DDDisplay.nRefreshRequest)
    hr = lpDD->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(bpp),
                              static_cast<DWORD>(g_DDDisplay.nRefreshRate), 0);
  if (FAILED(hr))
    hr = lpDD->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(bpp), 0, 0);
  if (FAILED(hr)) return DirectDrawStepFailed("SetDisplayMode Err", SETDISPLAYMODE_ERR);

  // A bufferSwitch of 1 gives one back buffer (double buffering); any other value gives two
  // (triple buffering).
  int result = CreatePrimary(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, bufferSwitch == 1 ? 1 : 2);
  if (result != DDINIT_OK) return result;
  DDAllocSurfaceParts(&BackBufferSD);
  DDSCAPS2 caps = {};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  // With FLIP and COMPLEX the back buffer was created together with the primary, so it is fetched
  // here and not created.
  if (FAILED(PrimarySD.lpDD->lpSurface->GetAttachedSurface(&caps, &BackBufferSD.lpDD->lpSurface))) {
    BackBufferSD.lpDD->lpSurface = nullptr;
    return DirectDrawStepFailed("GetAttachedSurface Err", GETATTACHEDSURFACE_ERR);
  }
  // The work surface is filled in the display's format, which the primary tells.
  if (bpp > 8) DDGetPixelFormat(&g_DDDisplay.SurfaceFormat);
  if (!DDCreateSurface(&DDWorkSD, width, height, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;

  PALETTEENTRY entries[256];
  // Entry 0 is pure blue and entry i is (i, i, 0): entry 200 becomes (200, 200, 0). PC_RESERVED
  // keeps the entries free for palette animation.
  for (int i = 0; i < 256; ++i)
    entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i == 0 ? 255 : 0), PC_RESERVED};
  result = CreateDisplayPalette(entries, DDPCAPS_8BIT | DDPCAPS_ALLOW256, bpp);
  if (result != DDINIT_OK) return result;
  HideCursor();
  return DDINIT_OK;
}

int DDInitWindow(HWND window) {
  RECT& rc = g_DDDisplay.rcClient;
  ::GetClientRect(window, &rc);
  POINT corner = {0, 0};
  ClientToScreen(window, &corner);
  // The client rectangle starts at (0, 0) and is moved to screen coordinates. A 640 x 480 client
  // area at (100, 50) becomes (100, 50, 740, 530).
  OffsetRect(&rc, corner.x, corner.y);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  // The window's real client size replaces the size given to DDInit, and the surfaces below are
  // made to it.
  g_DDDisplay.nWidth = width;
  g_DDDisplay.nHeight = height;
  PrepareDirectDrawRecords(width, height);
  HDC dc = GetDC(window);
  g_DDDisplay.nDesktopBpp = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(window, dc);

  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&lpDD), IID_IDirectDraw7, nullptr))) {
    lpDD = nullptr;
    return DirectDrawStepFailed("DirectDrawCreateEx Err", CREATEEX_ERR);
  }
  if (FAILED(lpDD->SetCooperativeLevel(window, DDSCL_NORMAL)))
    return DirectDrawStepFailed("SetCooperativeLevel Err", SETCOOPLEVEL_ERR);
  // A window shares the primary with the desktop, so there is nothing to flip and no back buffer
  // is attached.
  int result = CreatePrimary(DDSCAPS_PRIMARYSURFACE, 0);
  if (result != DDINIT_OK) return result;
  // The surfaces are made in the desktop's format, which the primary tells.
  if (g_DDDisplay.nDesktopBpp > 8) DDGetPixelFormat(&g_DDDisplay.SurfaceFormat);
  // The windowed back buffer lives in system memory: every blit into it is then a copy by the
  // processor, and the frame's one transfer is the copy into the window.
  if (!DDCreateSurface(&BackBufferSD, width, height, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;
  if (!DDCreateSurface(&DDWorkSD, width, height, 0, 1, 0, 0, 0)) return CREATESURFACE_ERR;

  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i) {
    // Windows keeps 10 colours at each end of an 8-bit palette, here 0 to 9 and 246 to 255. With
    // PC_EXPLICIT the low word (red and green) names a hardware entry, so (3, 0, 0) stands for
    // hardware colour 3. The others, such as (100, 100, 0), can be changed.
    const bool system = i < 10 || i > 245;
    entries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(system ? 0 : i), 0,
                  static_cast<BYTE>(system ? PC_EXPLICIT : PC_RESERVED)};
  }
  result = CreateDisplayPalette(entries, DDPCAPS_8BIT, g_DDDisplay.nDesktopBpp);
  if (result != DDINIT_OK) return result;

  if (FAILED(lpDD->CreateClipper(0, &lpDDClipper, nullptr))) {
    lpDDClipper = nullptr;
    return DirectDrawStepFailed("CreateClipper Err", CLIPPER_ERR);
  }
  if (FAILED(lpDDClipper->SetHWnd(0, window))) return DirectDrawStepFailed("SetHWnd Err", SETHWND_ERR);
  // The clipper follows the window, so blits to the shared primary stay within its visible part
  // and do not paint over other windows.
  if (FAILED(PrimarySD.lpDD->lpSurface->SetClipper(lpDDClipper)))
    return DirectDrawStepFailed("SetClipper Err", SETCLIPPER_ERR);
  ShowCursorAlways();
  return DDINIT_OK;
}

int DDLastSetupResult() { return s_nLastSetupResult; }

const char* DDResultName(int code) {
  static const char* const kNames[] = {"",
                                       "CREATEEX_ERR",
                                       "SETCOOPLEVEL_ERR",
                                       "SETDISPLAYMODE_ERR",
                                       "CREATESURFACE_ERR",
                                       "GETATTACHEDSURFACE_ERR",
                                       "CREATEPALETTE_ERR",
                                       "SETPALETTE_ERR",
                                       "LOADIMAGE_ERR",
                                       "SETCOLORKEY_ERR",
                                       "CLIPPER_ERR",
                                       "SETHWND_ERR",
                                       "SETCLIPPER_ERR"};
  // Codes outside the table give an empty string, the same as code 0, so the caller has a valid
  // pointer to print.
  if (code < 0 || code >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "";
  return kNames[code];
}

bool DDErrorText(int code) {
  // Tests two ranges, not every nonzero code. In the order of the table above, LOADIMAGE_ERR and
  // SETCOLORKEY_ERR lie between them and return true without a log line.
  if ((code >= CREATEEX_ERR && code <= SETPALETTE_ERR) || (code >= CLIPPER_ERR && code <= SETCLIPPER_ERR)) {
    ErrorLog("%s", DDResultName(code));
    return false;
  }
  return true;
}

void DDSetBlendOver() {
  if (!lpDevice) return;
  lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  lpDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  lpDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // A pixel's alpha grows by what is laid over it and never shrinks: partly covering pixels
  // (the edges of glyphs) leave an opaque picture of a colour-keyed surface opaque.
  lpDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
  // Alpha is blended apart from colour as s + d x (1 - s). A pixel of alpha 0.5 over an opaque one
  // gives 0.5 + 0.5 = 1; with the colour factors it would give 0.25 + 0.5 = 0.75.
  lpDevice->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  lpDevice->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
}

void DDSetRenderStates() {
  if (!lpDevice) return;
  // No culling, so a quad is drawn whichever way its corners run, and no depth test, so what is
  // drawn later lies on top.
  lpDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  lpDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  DDSetBlendOver();
  lpDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  lpDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
  for (DWORD sampler = 0; sampler < 2; ++sampler) {
    lpDevice->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    lpDevice->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // Point sampling takes one texel unchanged, so texels are not mixed with their neighbours, as
    // across the edge of a colour-keyed picture.
    lpDevice->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    lpDevice->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  }
}

void DDGetPixelFormat(DDPIXELFMT* format) {
  if (!lpDDCon || !format || !PrimarySD.lpDD || !PrimarySD.lpDD->lpSurface) return;
  // DirectDraw surfaces carry no alpha, whatever a display before left in the format.
  format->dwAShift = format->dwAMax = 0;
  DDPIXELFORMAT pf = {};
  pf.dwSize = sizeof pf;
  if (FAILED(PrimarySD.lpDD->lpSurface->GetPixelFormat(&pf))) return;
  // Only the low bit-count bits of each mask belong to the pixel.
  const uint32_t used = pf.dwRGBBitCount >= 32 ? 0xFFFFFFFFu : ((1u << pf.dwRGBBitCount) - 1);
  pixel::FormatFromMasks(format, pf.dwRBitMask & used, pf.dwGBitMask & used, pf.dwBBitMask & used);
}

void DDReleaseAll() {
  DDDISPLAY& d = g_DDDisplay;
  // The hook runs first, while the device and the surfaces still exist, so its owner can let go of
  // what it made from them.
  if (s_DeviceHooks.onRelease) s_DeviceHooks.onRelease();
  if (lpDD) {
    // The surfaces, the clipper and the palette go before the DirectDraw object that made them.
    // Release then returns the references still held, and a count above 0 brings up the message
    // box.
    for (int i = 0; d.lpSurfaces && i < d.nCount; ++i) DDReleaseSurface(&d.lpSurfaces[i]);
    ReleaseCom(lpDDClipper);
    ReleaseCom(lpDDPalette);
    DDReleaseSurface(&BackBufferSD);
    DDReleaseSurface(&PrimarySD);
    DDReleaseSurface(&DDWorkSD);
    const ULONG left = lpDD->Release();
    lpDD = nullptr;
    if (left > 0) {
      int answer = 0;
      if (!AnswerBox("解放漏れがあります", "DirectDraw", MB_ICONERROR, answer))
        MessageBoxA(nullptr, "解放漏れがあります", "DirectDraw", MB_ICONERROR);
    }
  }
  if (lpD3D || lpDevice) {
    // Everything made from the device is released before the device itself, and the device before
    // the Direct3D object.
    DDReleaseBatchBuffers();
    for (int i = 0; d.lpSurfaces && i < d.nCount; ++i) DDReleaseSurface(&d.lpSurfaces[i]);
    DDReleaseSurface(&WorkSD);
    DDReleaseSurface(&VirBackBufferSD);
    DDReleaseSurface(&BackBufferSD);
    // Surfaces their owners did not release belong to this device: forget them.
    surface_registry::Clear();
    DDForgetRenderTarget();
    ReleaseCom(lpDevice);
    ReleaseCom(lpD3D);
  }
  // Neither mode is active once the contexts are gone, whatever step of a set-up failed.
  delete lpDDCon;
  lpDDCon = nullptr;
  delete lpDTCon;
  lpDTCon = nullptr;
  // The size, mode and surface list stay in g_DDDisplay; only this flag says that no display is
  // set up.
  d.bInitialised = 0;
}

void DDUnInit() { DDReleaseAll(); }

uint32_t DDLastPresentWait() { return s_nLastPresentWait; }

int DDPresent(int fps, int showFps, DDSURFACEDATA* glyphSheet) {
  s_nLastPresentWait = 0;
  // Returns 1 in DirectDraw mode too, since 0 is kept for a lost device.
  if (!lpDTCon || !lpDevice) return 1;
  // The copy draws a quad, so it has to come before DDEndScene below.
  if (lpDTCon->bVirtualBackBuffer) DDCopyVirtualBackBuffer(&BackBufferSD, &VirBackBufferSD);
  if (!g_DDDisplay.bVSync) {
    // Without vertical sync the frame rate is held by polling PaceFrame, with a sleep of 1 ms
    // between tries. The unsigned subtraction below gives the right wait even when timeGetTime
    // wraps to 0.
    const DWORD waitStart = timeGetTime();
    while (!PaceFrame(fps, showFps, glyphSheet)) Sleep(1);
    s_nLastPresentWait = timeGetTime() - waitStart;
  }
  // Drawing functions leave their destination current; the next frame starts on the resting one.
  DDSetRestingTarget();
  // Direct3D refuses Present between BeginScene and EndScene, so the scene has to be closed here.
  DDEndScene();
  PASS_TIMER("device: Present (Direct3D)");
  HRESULT hr = lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
  // The real Present has already run; a simulated loss only replaces its result, so the caller's
  // recovery can be exercised with a working device.
  if (s_bSimulatedLoss) hr = D3DERR_DEVICELOST;
  if (hr == D3DERR_DEVICELOST) {
    // A full-screen window is minimised without activating it. Failures other than a lost device
    // are not reported and the function returns 1.
    if (!g_DDDisplay.bWindowed) ShowWindow(g_DDDisplay.hWnd, SW_SHOWMINNOACTIVE);
    return 0;
  }
  return 1;
}

int DDBeginScene() {
  if (!lpDevice || !lpDTCon) return 0;
  // May be called before each drawing operation: with a scene already open it returns 1 at once,
  // as a nested BeginScene would fail.
  if (lpDTCon->bSceneOpen) return 1;
  HRESULT hr = lpDevice->BeginScene();
  if (FAILED(hr)) {
    ReportFailureOnce("BeginScene Err %x", static_cast<unsigned>(hr));
    return 0;
  }
  lpDTCon->bSceneOpen = 1;
  return 1;
}

void DDEndScene() {
  if (lpDevice && lpDTCon && lpDTCon->bSceneOpen) {
    PASS_TIMER("device: EndScene (Direct3D)");
    lpDevice->EndScene();
    lpDTCon->bSceneOpen = 0;
  }
}

int DDSetRenderTarget(int, DDSURFACEDATA* surface) {
  // Only a render target with a surface is accepted, so null, plain textures and surfaces not yet
  // created give 0 and leave the current target in place.
  if (!lpDevice || !surface || !surface->lpDT || !surface->lpDT->bRenderTarget || !surface->lpDT->lpSurface) return 0;
  // The device holds the current target, so the remembered pointer cannot name another surface.
  if (surface->lpDT->lpSurface == s_pCurrentTarget) return 1;
  HRESULT hr = lpDevice->SetRenderTarget(0, surface->lpDT->lpSurface);
  if (FAILED(hr)) {
    // After a failure the target counts as unknown, so the next call goes to the device and does
    // not trust the remembered pointer.
    s_pCurrentTarget = nullptr;
    ReportFailureOnce("SetRenderTarget Err %x (%s)", static_cast<unsigned>(hr), surface->szFileName);
    return 0;
  }
  s_pCurrentTarget = surface->lpDT->lpSurface;
  return 1;
}

void DDForgetRenderTarget() { s_pCurrentTarget = nullptr; }

// Gives 0 when there is no Direct3D context or the resting target has no surface.
int DDSetRestingTarget() { return lpDTCon ? DDSetRenderTarget(0, lpDTCon->lpRestingTarget) : 0; }

void DDUseVirtualBackBuffer(int use) {
  if (!lpDTCon) return;
  const bool hasVirtual = VirBackBufferSD.lpDT && VirBackBufferSD.lpDT->lpSurface;
  // Switching off first brings the picture drawn so far to the real back buffer, as DDPresent will
  // no longer copy it. The test keeps a set-up in which the virtual surface does not exist yet
  // from copying.
  if (lpDTCon->bVirtualBackBuffer && !use && hasVirtual) DDCopyVirtualBackBuffer(&BackBufferSD, &VirBackBufferSD);
  lpDTCon->bVirtualBackBuffer = use;
  // The resting target is the buffer the frame is not drawn to. With the virtual buffer on,
  // drawing is redirected to VirBackBufferSD and the device rests on BackBufferSD; with it off,
  // the other way round.
  DDSURFACEDATA* resting = use ? &BackBufferSD : &VirBackBufferSD;
  lpDTCon->lpRestingTarget = resting;
  if (resting->lpDT && resting->lpDT->lpSurface) DDSetRenderTarget(0, resting);
}

int DDRedirectBackBuffer(DDSURFACEDATA** surface) {
  if (!lpDTCon || !surface) return 0;
  // Only the caller's pointer changes, and only for BackBufferSD itself. The result 1 tells that a
  // redirection took place.
  if (lpDTCon->bVirtualBackBuffer && *surface == &BackBufferSD) {
    *surface = &VirBackBufferSD;
    return 1;
  }
  return 0;
}

void DDCopyVirtualBackBuffer(DDSURFACEDATA* backBuffer, DDSURFACEDATA* virtualBackBuffer) {
  if (!lpDTCon || !backBuffer || !virtualBackBuffer) return;
  // The flag is raised just for this one draw, so drawing code can tell the copy from ordinary
  // drawing to the back buffer.
  lpDTCon->bVirtualCopy = 1;
  DDSetAlphaOp(D3DTOP_DISABLE);
  DDDrawTexturedQuad(backBuffer, 0, 0, virtualBackBuffer->nWidth, virtualBackBuffer->nHeight, virtualBackBuffer, 0, 0,
                     virtualBackBuffer->nWidth, virtualBackBuffer->nHeight, 0);
  // Puts back the default alpha operation, not the one in force before the call, so a caller with
  // its own setting has to set it again.
  DDResetAlphaOp();
  lpDTCon->bVirtualCopy = 0;
}

void DDSelectMirror(DDSURFACEDATA** surface) {
  if (!lpDTCon || !surface || !*surface) return;
  // Follows one step only: an owner that is itself a mirror is not resolved further.
  if ((*surface)->lpMirrorOwner) *surface = (*surface)->lpMirrorOwner;
}

int DDIsFullScreenBackBuffer(const DDSURFACEDATA* lpSD) {
  // Compares the record's address, so the virtual back buffer gives 0. After DDRedirectBackBuffer
  // the answer can therefore differ from the one before it.
  return lpSD == &BackBufferSD && g_DDDisplay.bWindowed == 0 ? 1 : 0;
}

void DDSetVertexColor(D3DCOLOR color) {
  // This setter and those below change only the context, not the device, and do nothing without
  // Direct3D. A value stays in force for later draws until it is reset.
  if (lpDTCon) lpDTCon->VertexColor = color;
}
void DDResetVertexColor() { DDSetVertexColor(0xFFFFFFFF); }
void DDSetColorOp(D3DTEXTUREOP op) {
  if (lpDTCon) lpDTCon->ColorOp = op;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }
void DDSetAlphaOp(D3DTEXTUREOP op) {
  if (lpDTCon) lpDTCon->AlphaOp = op;
}
// The default is SELECTARG1, unlike the colour operation's MODULATE. CreateDevice calls this, so
// it replaces the value CreateDirect3DContext put in.
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }

void DDFitTextureSize(int* width, int* height) {
  // Without Direct3D the size is left as it is, since the limits of the card's textures do not
  // apply.
  if (!lpDTCon || !width || !height) return;
  pixel::FitTextureSize(width, height, lpDTCon->bTexturePow2 != 0, lpDTCon->bTextureSquareOnly != 0);
}

int DDCheckTextureSize(unsigned width, unsigned height) {
  if (!lpDTCon) return 1;
  int ok = 1;
  // A size equal to the limit passes. Width and height are tested separately, so a picture too
  // large both ways logs both messages.
  if (width > lpDTCon->Caps.MaxTextureWidth) {
    ReportLogEC("このビデオカードでは横幅%dを超える画像はサポートされていません！",
                static_cast<int>(lpDTCon->Caps.MaxTextureWidth));
    ok = 0;
  }
  if (height > lpDTCon->Caps.MaxTextureHeight) {
    ReportLogEC("このビデオカードでは縦幅%dを超える画像はサポートされていません！",
                static_cast<int>(lpDTCon->Caps.MaxTextureHeight));
    ok = 0;
  }
  return ok;
}

int DDDialogMode(int on) {
  // A window already shows dialogs above its picture, so there is nothing to switch.
  if (g_DDDisplay.bWindowed) return 1;
  if (lpDTCon && lpDevice) {
    if (on) {
      // SetDialogBoxMode is refused while a scene is open. The next DDBeginScene opens a new one.
      DDEndScene();
      if (lpDevice->SetDialogBoxMode(TRUE) != D3D_OK) {
        ErrorLog("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
        return 0;
      }
      ShowCursorAlways();
      return 1;
    }
    HideCursor();
    if (lpDevice->SetDialogBoxMode(FALSE) != D3D_OK) return 0;
    return 1;
  }
  if (lpDDCon && lpDD) {
    if (on) {
      // Brings the surface GDI draws on to the front; with another buffer of the flipping chain
      // showing, the box would be open but unseen.
      if (FAILED(lpDD->FlipToGDISurface())) return 0;
      ShowCursorAlways();
      return 1;
    }
    HideCursor();
    return 1;
  }
  return 1;
}

int DDMesBox(const char* text, const char* caption, UINT type) {
  // If dialogs cannot be shown, the text goes to the error log and 0 is returned, so that no
  // unseen box blocks the program.
  if (!DDDialogMode(1)) {
    ErrorLog("DDMesBox 失敗! %s, %s", text ? text : "", caption ? caption : "");
    return 0;
  }
  int answer = 0;
  // When AnswerBox supplies the answer no real box opens. The button pressed is not passed on: 1
  // only means that the box was dealt with.
  if (!AnswerBox(text, caption, type, answer)) MessageBoxA(g_DDDisplay.hWnd, text, caption, type);
  DDDialogMode(0);
  return 1;
}
