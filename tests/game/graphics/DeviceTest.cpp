// The display device in both modes: set-up and its refusals, presentation, the virtual back
// buffer, texture size rules, the transparent colour forms, the display report and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DisplayFixture.h"
#include "foundation/DialogSeam.h"
#include "foundation/FileDialogs.h"
#include "foundation/FrameTiming.h"
#include "foundation/MessageBoxes.h"
#include "game/graphics/Palette.h"
#include "game/graphics/SurfaceLock.h"

namespace {

using test::DisplayTest;

// Searching with rfind from position 0 can match only at the very start of a line, so a prefix
// found further in does not count. An empty list gives false.
bool StartsWithAny(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The two refusals differ in their trace: a depth of 24 leaves the report empty, while driver
// version 8 writes a line that ends with that number.
TEST_F(DisplayTest, Direct3DRefusesOtherDepthsQuietlyAndOldDrivers) {
  SetDDIVersionOverride(99999);  // the version could not be read: accepted
  EXPECT_FALSE(OpenDirect3D(24));
  EXPECT_TRUE(ReportLines().empty()) << "no line about the format";
  EXPECT_EQ(0, g_DDDisplay.bInitialised);
  DDReleaseAll();

  SetDDIVersionOverride(8);
  EXPECT_FALSE(OpenDirect3D(32));
  EXPECT_TRUE(ReportHas("ビデオカードのドライバがDirectX9をサポートしていません！ 8"));
  EXPECT_EQ(nullptr, lpDTCon);
  EXPECT_EQ(nullptr, lpDevice);
}

TEST(DisplayCodes, SetUpAndSurfaceResultsAreNamed) {
  test::TempDir dir;
  std::string ec = dir.File("EC.txt");
  InitErrorLog(1, ec.c_str());
  // The range runs past both ends of the named codes. The two functions judge differently: code 1
  // fails DDErrorText but passes DDCheckResult, codes 8 and 9 do the reverse, and only 4 is turned
  // down by both.
  for (int code = -3; code <= 13; ++code) {
    const bool failure = (code >= 1 && code <= 7) || (code >= 10 && code <= 12);
    EXPECT_EQ(!failure, DDErrorText(code)) << code;
    EXPECT_EQ(!(code == 4 || code == 8 || code == 9), DDCheckResult(code)) << code;
  }
  InitErrorLog(0, "");
  std::vector<std::string> lines = test::ReadLines(ec);
  // at() throws on an empty log, so a run that wrote nothing fails here instead of reading past
  // the vector.
  EXPECT_EQ("CREATEEX_ERR", lines.at(0));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "SETCLIPPER_ERR"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "LOADIMAGE_ERR"));
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "SETCOLORKEY_ERR"));
}

TEST_F(DisplayTest, TextureSizesFollowTheDeviceLimits) {
  // The size rules need no device, just the two limits and the two flags of a context, so the test
  // builds one by hand.
  lpDTCon = new DTCON();
  lpDTCon->Caps.MaxTextureWidth = 1024;
  lpDTCon->Caps.MaxTextureHeight = 1024;
  // Each row holds the two flags, the size asked for and the size expected. With pow2 set, 640x480
  // rounds up to 1024x512; with square also set, both sides take the larger one, 1024x1024. Sizes
  // that are already powers of two stay, and with both flags off nothing changes.
  struct Case {
    int pow2, square, w, h, ew, eh;
  } cases[] = {{1, 0, 640, 480, 1024, 512}, {1, 1, 640, 480, 1024, 1024}, {1, 0, 512, 256, 512, 256},
               {1, 1, 512, 256, 512, 512},  {0, 0, 640, 480, 640, 480}};
  for (const Case& c : cases) {
    lpDTCon->bTexturePow2 = c.pow2;
    lpDTCon->bTextureSquareOnly = c.square;
    // DDFitTextureSize writes its result through the pointers, so it works on copies and the const
    // row stays intact.
    int w = c.w, h = c.h;
    DDFitTextureSize(&w, &h);
    EXPECT_EQ(c.ew, w);
    EXPECT_EQ(c.eh, h);
  }
  // The limit itself is still allowed. At 2048x4096 both sides are reported, so a width that is
  // too large does not end the check before the height.
  EXPECT_EQ(1, DDCheckTextureSize(1024, 1024));
  EXPECT_TRUE(ReportLines().empty());
  EXPECT_EQ(0, DDCheckTextureSize(2048, 4096));
  EXPECT_EQ((std::vector<std::string>{"このビデオカードでは横幅1024を超える画像はサポートされていません！",
                                      "このビデオカードでは縦幅1024を超える画像はサポートされていません！"}),
            ReportLines());
  // Read as signed, this width would be -1 and slip under the limit of 1024.
  EXPECT_EQ(0, DDCheckTextureSize(0xFFFFFFFFu, 10)) << "compared unsigned";
}

TEST_F(DisplayTest, Direct3DOpensAWindowedDisplay) {
  EXPECT_NE(0, GetDDIVersion()) << "COM is available";
  ASSERT_TRUE(OpenDirect3D());
  std::vector<std::string> lines = ReportLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_TRUE(lines[0] == "Device HAL-HARD" || lines[0] == "Device HAL-SOFT") << lines[0];
  EXPECT_EQ("X8R8G8B8", lines[1]);
  EXPECT_EQ(1, g_DDDisplay.bInitialised);
  // The report names the display format, which has no alpha, while the surfaces carry alpha; hence
  // the alpha maximum of 255 below, with red 16 bits up.
  EXPECT_EQ(D3DFMT_A8R8G8B8, lpDTCon->SurfaceFormat);
  EXPECT_EQ(16u, g_DDDisplay.SurfaceFormat.dwRShift);
  EXPECT_EQ(255u, g_DDDisplay.SurfaceFormat.dwAMax);
  EXPECT_EQ(TRUE, lpDTCon->PresentParams.Windowed);
  EXPECT_EQ(D3DTOP_SELECTARG1, lpDTCon->AlphaOp);
  EXPECT_EQ(D3DTOP_MODULATE, lpDTCon->ColorOp);
  EXPECT_EQ(0xFFFFFFFFu, lpDTCon->VertexColor);

  EXPECT_STREQ("BackBuffer", BackBufferSD.szSurfaceType);
  // Batch indices follow the order of creation: back buffer 0, virtual back buffer 1, work surface
  // 2. The counter then stands at 3, one past the last index.
  EXPECT_EQ(0, BackBufferSD.lpDT->nBatchIndex);
  EXPECT_NE(nullptr, BackBufferSD.lpDT->lpSurface);
  EXPECT_STREQ("VirBackBuffer", VirBackBufferSD.szSurfaceType);
  EXPECT_STREQ("WorkSD", WorkSD.szSurfaceType);
  EXPECT_EQ(1, VirBackBufferSD.lpDT->nBatchIndex);
  EXPECT_EQ(2, WorkSD.lpDT->nBatchIndex);
  EXPECT_EQ(3, lpDTCon->nTextureCounter);
  // The back buffer has a batch index but is not in the registry, which lists just the two
  // surfaces here, in that order.
  EXPECT_EQ((std::vector<DDSURFACEDATA*>{&VirBackBufferSD, &WorkSD}), DDSurfaceRegistry());
  EXPECT_EQ(&VirBackBufferSD, lpDTCon->lpRestingTarget);

  EXPECT_EQ(1, DDBeginScene());
  // A second call while the scene is open still reports success, so callers need not track whether
  // it was begun. DDPresent then closes it.
  EXPECT_EQ(1, DDBeginScene()) << "one scene a frame";
  EXPECT_EQ(1, DDPresent(60, 0, nullptr));
  EXPECT_EQ(0, lpDTCon->bSceneOpen);

  // The foundation paces frames while a Direct3D device exists.
  ResetFrameTiming();
  EXPECT_EQ(1, PaceFrame(60, 0, nullptr));
  EXPECT_EQ(0, PaceFrame(60, 0, nullptr)) << "the next frame is not due yet";

  // Boxes of a windowed display are plain boxes.
  cScopedBoxAnswerer boxes;
  EXPECT_EQ(1, DDDialogMode(1));
  EXPECT_EQ(1, DDMesBox("text", "caption", MB_OK));
  EXPECT_EQ(IDOK, MesBox("plain", "caption", MB_OK));
  EXPECT_EQ(2, boxes.Count());
  // The save dialog asks no overwrite question over the Direct3D display.
  EXPECT_EQ(0u, SaveFileDialogFlags() & OFN_OVERWRITEPROMPT);

  DDReleaseAll();
  EXPECT_EQ(nullptr, lpDTCon);
  EXPECT_EQ(nullptr, lpDevice);
  EXPECT_TRUE(DDSurfaceRegistry().empty());
  DDReleaseAll();  // nothing left: no effect
  // The last paced call returned 0, and no ResetFrameTiming comes between, so this 1 is due to the
  // missing device.
  EXPECT_EQ(1, PaceFrame(60, 0, nullptr)) << "no device, no pacing";
  EXPECT_NE(0u, SaveFileDialogFlags() & OFN_OVERWRITEPROMPT);
}

TEST_F(DisplayTest, Direct3DSetUpAgainReleasesTheDisplayBefore) {
  // From a DirectDraw display and from a Direct3D one: nothing of the old display stays behind.
  ASSERT_TRUE(OpenDirectDraw());
  ASSERT_TRUE(OpenDirect3D());
  EXPECT_EQ(nullptr, lpDD);
  EXPECT_EQ(nullptr, lpDDCon);
  EXPECT_EQ(nullptr, PrimarySD.lpDD);
  IDirect3D9* d3d = lpD3D;
  IDirect3DDevice9* device = lpDevice;
  // The extra references keep the old objects alive through the next set-up, so that they can
  // still be called and their counts read.
  d3d->AddRef();
  device->AddRef();
  ASSERT_TRUE(OpenDirect3D());
  EXPECT_NE(nullptr, lpDevice);
  // Release returns the references that remain, so 0 means the set-up gave up its own. The device
  // goes first because it holds a reference to the Direct3D object, which would otherwise not
  // reach 0.
  EXPECT_EQ(0u, device->Release()) << "the first device was released, ours was its last reference";
  EXPECT_EQ(0u, d3d->Release());
  EXPECT_EQ((std::vector<DDSURFACEDATA*>{&VirBackBufferSD, &WorkSD}), DDSurfaceRegistry());
  // The counter starts over with a new set-up; had it carried on, it would be 6.
  EXPECT_EQ(3, lpDTCon->nTextureCounter);
  EXPECT_EQ(1, DDPresent(60, 0, nullptr));
}

TEST_F(DisplayTest, VirtualBackBufferTakesTheDrawingAndIsCopiedBack) {
  ASSERT_TRUE(OpenDirect3D());
  // The function takes the address of this pointer so that it can swap the target. While
  // redirection is off it returns 0.
  DDSURFACEDATA* target = &BackBufferSD;
  EXPECT_EQ(0, DDRedirectBackBuffer(&target));
  DDUseVirtualBackBuffer(1);
  // Use of the virtual buffer turns the resting target round: after set-up it is the virtual back
  // buffer, now it is the real one.
  EXPECT_EQ(&BackBufferSD, lpDTCon->lpRestingTarget);
  EXPECT_EQ(1, DDRedirectBackBuffer(&target));
  EXPECT_EQ(&VirBackBufferSD, target) << "drawing aimed at the back buffer lands in the virtual one";

  ASSERT_EQ(1, DDSetRenderTarget(0, &VirBackBufferSD));
  // The virtual buffer is filled with 336699 and the real one with black, so that colour can reach
  // the real buffer only through the copy.
  lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
  // Setting the target on the device itself keeps the redirection out of it, so the black lands in
  // the real back buffer.
  lpDevice->SetRenderTarget(0, BackBufferSD.lpDT->lpSurface);
  lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DDUseVirtualBackBuffer(0);
  DDEndScene();
  EXPECT_EQ(D3DTOP_SELECTARG1, lpDTCon->AlphaOp) << "reset after the copy";
  cSurfaceLock lock;
  ASSERT_TRUE(DDLockSurface(lock, &BackBufferSD));
  EXPECT_EQ(&BackBufferSD, lock.m_lpSD);
  const uint32_t* bits = static_cast<const uint32_t*>(lock.m_lpBits);
  EXPECT_EQ(0x336699u, bits[0] & 0xFFFFFF);
  // The pitch is used here as a count of 32-bit pixels, not bytes. Row 479, column 639 is the last
  // pixel of 640x480, so both ends of the picture are checked; the mask drops the alpha byte.
  EXPECT_EQ(0x336699u, bits[479 * lock.m_nPitch + 639] & 0xFFFFFF);
}

TEST_F(DisplayTest, PresentReportsALostDevice) {
  ASSERT_TRUE(OpenDirect3D());
  // The loss is simulated, so the failure path of DDPresent runs without a real one; the caller
  // learns of it by the result 0.
  DDSimulateDeviceLoss(1);
  EXPECT_EQ(0, DDPresent(60, 0, nullptr));
  EXPECT_FALSE(IsIconic(m_Window.m_hWnd)) << "a window is not minimised";
}

TEST_F(DisplayTest, DirectDrawOpensAWindowedDisplay) {
  // A changed display mode is restored and the previous objects released on a new set-up.
  ASSERT_TRUE(OpenDirectDraw());
  ASSERT_TRUE(OpenDirectDraw());
  EXPECT_EQ(1, g_DDDisplay.bInitialised);
  // The contexts tell the modes apart: DirectDraw leaves lpDDCon set and lpDTCon null.
  EXPECT_NE(nullptr, lpDDCon);
  EXPECT_EQ(nullptr, lpDTCon);
  ASSERT_NE(nullptr, PrimarySD.lpDD);
  EXPECT_NE(nullptr, PrimarySD.lpDD->lpSurface);
  EXPECT_NE(nullptr, lpDDClipper);
  EXPECT_NE(nullptr, lpDDPalette);
  EXPECT_EQ(640, BackBufferSD.nWidth);
  EXPECT_EQ(480, BackBufferSD.nHeight);
  EXPECT_EQ(1, DDWorkSD.nMemoryKind);
  EXPECT_EQ(1, BackBufferSD.nMemoryKind) << "the windowed back buffer is drawn by the processor";
  DDSCAPS2 caps = {};
  // The memory kind above is the program's own record; GetCaps asks the surface itself. DDSCAPS2
  // has no size field to fill in, so a zeroed structure is enough.
  ASSERT_EQ(DD_OK, BackBufferSD.lpDD->lpSurface->GetCaps(&caps));
  EXPECT_NE(0u, caps.dwCaps & DDSCAPS_SYSTEMMEMORY);
  // A windowed display shares the depth of the desktop, so this test needs a desktop of 32 bits.
  EXPECT_EQ(32, g_DDDisplay.nDesktopBpp);
  const DDPIXELFMT& f = g_DDDisplay.SurfaceFormat;
  EXPECT_EQ(16u, f.dwRShift);
  EXPECT_EQ(8u, f.dwGShift);
  EXPECT_EQ(0u, f.dwBShift);
  EXPECT_EQ(255u, f.dwGMax);
  EXPECT_EQ(0u, f.dwAMax) << "alpha stays 0";
  RECT client = {};
  GetClientRect(m_Window.m_hWnd, &client);
  POINT corner = {0, 0};
  // GetClientRect gives a rectangle that starts at 0,0, whereas rcClient is kept in screen
  // coordinates. With the corner at y = 100, the bottom must be 580.
  ClientToScreen(m_Window.m_hWnd, &corner);
  EXPECT_EQ(corner.x, g_DDDisplay.rcClient.left);
  EXPECT_EQ(corner.y + 480, g_DDDisplay.rcClient.bottom);

  std::string ec = EnableErrorLog();
  EXPECT_EQ(1, DDPresent(60, 0, nullptr)) << "the caller presents in DirectDraw mode";
  EXPECT_EQ(1, DDRestoreSurface());
  EXPECT_TRUE(DDRestore());
  EXPECT_EQ(1, PaceFrame(60, 0, nullptr));
  EXPECT_EQ(1, PaceFrame(60, 0, nullptr)) << "no pacing without a Direct3D device";
  InitErrorLog(0, "");
  // The whole list is compared in order, so any further line written by the calls since the log
  // was opened would fail the test.
  EXPECT_EQ((std::vector<std::string>{"Restore In", "DDではDDRestoreSurfaceは未対応"}), test::ReadLines(ec));

  cScopedBoxAnswerer boxes;
  DDReleaseAll();
  EXPECT_EQ(0, boxes.Count()) << "everything was released";
  EXPECT_EQ(nullptr, lpDD);
  EXPECT_EQ(nullptr, PrimarySD.lpDD);
}

TEST_F(DisplayTest, ADirectDrawObjectStillReferencedIsReported) {
  ASSERT_TRUE(OpenDirectDraw());
  // This stands for a reference somebody forgot to give back. DDReleaseAll still clears lpDD, so
  // the copy is the only way left to release the object at the end.
  IDirectDraw7* kept = lpDD;
  kept->AddRef();
  cScopedBoxAnswerer boxes;
  DDReleaseAll();
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ("解放漏れがあります", boxes.LastText());
  EXPECT_EQ("DirectDraw", boxes.LastCaption());
  EXPECT_EQ(nullptr, lpDD);
  kept->Release();
}

TEST_F(DisplayTest, DisplayReportDescribesBothModes) {
  ASSERT_TRUE(OpenDirect3D());
  // Set-up writes to the same report, so the lines already there are counted and cut off before
  // the display report is checked.
  const size_t before = ReportLines().size();
  ASSERT_EQ(1, WriteDisplayReport(1));
  std::vector<std::string> lines = ReportLines();
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ("Mode : Window", lines[0]);
  EXPECT_EQ("Bpp : 32", lines[1]);
  EXPECT_TRUE(StartsWithAny(lines, "TextureMem : "));
  EXPECT_TRUE(StartsWithAny(lines, "---デバイス0"));
  EXPECT_TRUE(StartsWithAny(lines, "Driver : "));
  EXPECT_TRUE(StartsWithAny(lines, "TextureMaxSize : ("));
  EXPECT_TRUE(StartsWithAny(lines, "TextureMaxBlend : ("));
  EXPECT_TRUE(StartsWithAny(lines, "AU-SU"));
  EXPECT_TRUE(StartsWithAny(lines, "WR-SU"));
  EXPECT_TRUE(StartsWithAny(lines, "\t")) << "the capabilities, eight a line";
  DDReleaseAll();

  // The report is started afresh for the second mode. Its five lines can then be read from index
  // 0, which also shows that DirectDraw set-up adds none of its own.
  ASSERT_TRUE(InitReportLog(m_Report.c_str()));
  ASSERT_TRUE(OpenDirectDraw());
  ASSERT_EQ(1, WriteDisplayReport(1));
  lines = ReportLines();
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("Mode : Window", lines[0]);
  EXPECT_EQ("Bpp : 32", lines[1]);
  EXPECT_EQ(0u, lines[2].rfind("VRAM Total : ", 0));
  EXPECT_EQ(0u, lines[3].rfind("VRAM Free : ", 0));
  EXPECT_EQ(0u, lines[4].rfind("RR : ", 0));
  // With -1 as the start value, a call that left the numbers unset would pass the first comparison
  // but fail the second.
  int freeMB = -1, totalMB = -1;
  GetVideoMemoryMB(&freeMB, &totalMB);
  EXPECT_GE(totalMB, freeMB);
  EXPECT_GE(freeMB, 0);
}

TEST_F(DisplayTest, TransparentColourFormsOfEveryDepth) {
  // Direct3D, 32 bits.
  lpDTCon = new DTCON();
  g_DDDisplay.nBpp = 32;
  // A leftover value makes the reset visible: at 32 bits DDSetTransmit sets this key to 0, at 16
  // bits it leaves it alone.
  g_DDDisplay.dwTransmit = 123;
  DDSetTransmit(255, 0, 128);
  // Opaque alpha FF comes first, then red 255 as FF, green 0 as 00 and blue 128 as 80.
  EXPECT_EQ(0xFFFF0080u, lpDTCon->dwTransmitBack32);
  EXPECT_EQ(0u, lpDTCon->dwTransmitSurface32);
  EXPECT_EQ(0u, lpDTCon->wTransmitBack16);
  EXPECT_EQ(0u, g_DDDisplay.dwTransmit);
  EXPECT_EQ(128, lpDTCon->rgbTransmit.rgbtBlue);

  // Direct3D, 16 bits: channel values, the u16 back-buffer form with the alpha bit.
  g_DDDisplay.nBpp = 16;
  g_DDDisplay.SurfaceFormat = pixel::kA1R5G5B5;
  g_DDDisplay.dwTransmit = 0x7C1F;
  DDSetTransmit(31, 0, 31);
  EXPECT_EQ(0xFF1F001Fu, lpDTCon->dwTransmitBack32) << "5-bit values in the colour bytes";
  // Red 31 shifted by 10 plus blue 31 is 0x7C1F; the alpha bit 0x8000 makes it 0xFC1F.
  EXPECT_EQ(0x8000 | (31 << 10) | 31, lpDTCon->wTransmitBack16);
  EXPECT_EQ(0, lpDTCon->wTransmit_16);
  EXPECT_EQ(0x7C1Fu, g_DDDisplay.dwTransmit) << "the key pixel's value stays";
  // The context must be gone and its pointer null before the DirectDraw cases, because
  // DDSetTransmit serves both modes.
  delete lpDTCon;
  lpDTCon = nullptr;

  // DirectDraw, 32 bits.
  lpDDCon = new DDCON();
  g_DDDisplay.nBpp = 32;
  DDSetTransmit(1, 2, 3);
  EXPECT_EQ(0x010203u, g_DDDisplay.dwTransmit);
  EXPECT_EQ(1, lpDDCon->rgbTransmit.rgbtRed);

  // DirectDraw, 16 bits: converted with * max / 255, with its lines.
  g_DDDisplay.nBpp = 16;
  g_DDDisplay.SurfaceFormat = pixel::kR5G6B5;
  std::string ec = EnableErrorLog();
  {
    // The 16-bit conversion shows a box, so the answerer must be in place before the call.
    cScopedBoxAnswerer boxes;
    DDSetTransmit(255, 0, 255);
    EXPECT_EQ("Tr 63519 RGB32(255,0,255) -> RGB16(255,0,255)", boxes.LastText());
  }
  InitErrorLog(0, "");
  // 255 * 31 / 255 is 31 for red and blue. Red shifted by 11 gives 63488, and blue adds 31: 63519,
  // the number in the box text.
  EXPECT_EQ((31u << 11) | 31u, g_DDDisplay.dwTransmit);
  EXPECT_EQ("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！", test::ReadLines(ec).back());

  // DirectDraw, 8 bits: the palette index stays, and so does the palette.
  g_DDDisplay.nBpp = 8;
  const PALETTEENTRY first = BasePalette[0];
  DDSetTransmit(9, 9, 9);
  // The value is still the one from the 16-bit step, which shows that 9, 9, 9 was not converted
  // into a new key.
  EXPECT_EQ((31u << 11) | 31u, g_DDDisplay.dwTransmit);
  EXPECT_EQ(0, memcmp(&first, &BasePalette[0], sizeof first));
}

}  // namespace
