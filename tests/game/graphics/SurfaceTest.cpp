// Surfaces in both modes: blank surfaces, bitmaps with the transparent colour, mirrored sheets,
// the system-bitmap table, palettes, containers and the recovery after a lost device.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <vector>

#include "BitmapWriter.h"
#include "DisplayFixture.h"
#include "SurfacePixels.h"
#include "foundation/DialogSeam.h"
#include "game/graphics/BitmapFile.h"
#include "game/graphics/Palette.h"
#include "game/graphics/Quad.h"
#include "game/graphics/Surface.h"
#include "game/graphics/SurfaceLock.h"

namespace {

using test::DisplayTest;

using test::AsTexture;
using test::ClearTarget;
using test::kKey;
using test::kSprite;
using test::ReadPixels;

// Drives the surface functions on an opened display, first in Direct3D mode and further down in
// DirectDraw mode. The tests write small bitmaps to disk, create or load surfaces, draw or copy,
// and read the pixels back through a lock to compare them with values worked out by hand. The
// expected pictures rest on the transparent colour, which both fixtures set to kKey before a
// bitmap is loaded. In Direct3D mode the surface registry is shared state: it holds two work
// surfaces of the display before a test adds its own, so the expected counts start from two.
class Direct3DSurfaceTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(OpenDirect3D());
    // Must come before any load: these three bytes are kKey, and pixels of this colour in a file
    // become transparent black in the texture.
    DDSetTransmit(0xFF, 0x00, 0xFF);
    m_Sprite = m_Dir.File("sprite.bmp");
    ASSERT_TRUE(test::WriteBmp24(m_Sprite, 4, 3, kSprite));
  }
  std::string m_Sprite;
};

TEST_F(Direct3DSurfaceTest, BlankSurfacesAreRenderTargetsFilledWithTheOpaqueKeyColour) {
  DDSURFACEDATA blank = {};
  // DDCreateSurface reports success with a nonzero value, whereas DDCreateSurfaceFromFile returns
  // 0 for success, hence the different assertions in these tests.
  ASSERT_TRUE(DDCreateSurface(&blank, 100, 50, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  EXPECT_STREQ("OffScreen", blank.szSurfaceType);
  EXPECT_STREQ("E", blank.szFileName);
  EXPECT_EQ(100, blank.nWidth);
  EXPECT_EQ(50, blank.nHeight);
  EXPECT_EQ(1, blank.lpDT->bRenderTarget);
  EXPECT_EQ(1, blank.lpDT->bColorKey);
  EXPECT_EQ(3, blank.lpDT->nBatchIndex);
  EXPECT_NE(nullptr, blank.lpDT->lpSystemSurface);
  std::vector<uint32_t> pixels = ReadPixels(&blank);
  ASSERT_EQ(5000u, pixels.size());
  // The fill is the key colour with full alpha, so a blank surface is opaque here, unlike the key
  // pixels of a loaded bitmap, which have alpha 0.
  EXPECT_EQ(5000, std::count(pixels.begin(), pixels.end(), 0xFF000000u | kKey));

  // With power-of-two textures only the texture size is rounded up, 100 to 128 and 50 to 64;
  // nWidth and nHeight keep the requested size. The record also reports the render-target memory
  // type although the other one was asked for.
  lpDTCon->bTexturePow2 = 1;
  DDSURFACEDATA fitted = {};
  ASSERT_TRUE(DDCreateSurface(&fitted, 100, 50, 0, 0, DTMEMORYTYPE_VIDEO_NORT, 0, 0));
  EXPECT_EQ(100, fitted.nWidth);
  EXPECT_EQ(50, fitted.nHeight);
  EXPECT_EQ(128, fitted.nTexWidth);
  EXPECT_EQ(64, fitted.nTexHeight);
  EXPECT_EQ(DTMEMORYTYPE_VIDEO_RT, fitted.lpDT->nMemoryType);

  DDSURFACEDATA system = {};
  // A surface in system memory is no render target and therefore has no separate system copy, in
  // contrast to the first one.
  ASSERT_TRUE(DDCreateSurface(&system, 8, 8, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
  EXPECT_EQ(0, system.lpDT->bRenderTarget);
  EXPECT_EQ(nullptr, system.lpDT->lpSystemSurface);

  // Two work surfaces of the display plus the three made above.
  EXPECT_EQ(5u, DDSurfaceRegistry().size());
  DDReleaseSurface(&blank);
  DDReleaseSurface(&fitted);
  DDReleaseSurface(&system);
  DDReleaseSurface(&system);  // already empty: no effect
  EXPECT_EQ(nullptr, blank.lpDT);
  EXPECT_EQ(2u, DDSurfaceRegistry().size());
}

TEST_F(Direct3DSurfaceTest, BitmapWithKeyColourIsBlittedTransparently) {
  DDSURFACEDATA sprite = {};
  // The third argument is the colour key flag. It is 0 here to show that a file texture gets its
  // transparent pixels without it; the next test passes 1 and expects the same picture.
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sprite, m_Sprite.c_str(), 0, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  EXPECT_STREQ("OffScreenFromFile", sprite.szSurfaceType);
  EXPECT_EQ(m_Sprite, sprite.szFileName);
  EXPECT_EQ(4, sprite.nWidth);
  EXPECT_EQ(3, sprite.nHeight);
  EXPECT_EQ(0, sprite.lpDT->bRenderTarget);
  EXPECT_EQ(AsTexture(kSprite), ReadPixels(&sprite)) << "key pixels are transparent black whatever the flag says";

  DDSURFACEDATA target = {};
  ASSERT_TRUE(DDCreateSurface(&target, 8, 6, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  // The grey 0x202020 occurs nowhere in the sprite, so a target pixel that still has it was
  // certainly not written by the quad.
  ClearTarget(&target, 0xFF202020);
  // The final 1 asks for a transparent draw; the next test passes 0 for an opaque copy.
  ASSERT_EQ(1, DDDrawTexturedQuad(&target, 2, 1, 4, 3, &sprite, 0, 0, 4, 3, 1));
  DDEndScene();
  std::vector<uint32_t> pixels = ReadPixels(&target);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      // Maps a target pixel back to the sprite drawn at (2,1). Target (3,1) gives index 0 * 4 + 1
      // = 1, red, and is expected as 0xFFFF0000; target (2,1) gives index 0, a key pixel, and
      // keeps the background. Pixels outside the quad are treated as key pixels too.
      const uint32_t source = inside ? kSprite[static_cast<size_t>((y - 1) * 4 + x - 2)] : kKey;
      const uint32_t expected = (!inside || source == kKey) ? 0xFF202020u : 0xFF000000u | source;
      EXPECT_EQ(expected, pixels[static_cast<size_t>(y * 8 + x)]) << x << "," << y;
    }
  }
  DDReleaseSurface(&sprite);
  DDReleaseSurface(&target);
}

TEST_F(Direct3DSurfaceTest, OpaqueCopyOfAKeyedSourceWritesTheTransparentPixels) {
  DDSURFACEDATA sprite = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sprite, m_Sprite.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  DDSURFACEDATA target = {};
  // The new target is full of opaque key colour, so finding 0x00000000 at the key positions
  // afterwards proves that the opaque copy wrote them, alpha included.
  ASSERT_TRUE(DDCreateSurface(&target, 4, 3, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  ASSERT_EQ(1, DDDrawTexturedQuad(&target, 0, 0, 4, 3, &sprite, 0, 0, 4, 3, 0));
  DDEndScene();
  EXPECT_EQ(AsTexture(kSprite), ReadPixels(&target));
  DDReleaseSurface(&sprite);
  DDReleaseSurface(&target);

  // Memory type 2 is not available for files: a managed texture with a line about it.
  std::string ec = EnableErrorLog();
  // The record was released just above and is used again for this load.
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sprite, m_Sprite.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_NORT, 0, 0, 0, 0, 0));
  InitErrorLog(0, "");
  EXPECT_EQ(DTMEMORYTYPE_VIDEO_RT, sprite.lpDT->nMemoryType);
  EXPECT_EQ(D3DPOOL_MANAGED, sprite.lpDT->Desc.Pool);
  EXPECT_EQ(0, sprite.lpDT->bRenderTarget);
  EXPECT_NE(std::string::npos, test::ReadLines(ec).back().find("DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"));
  DDReleaseSurface(&sprite);
}

TEST_F(Direct3DSurfaceTest, MirroredSheetsFlipEachCellInPlace) {
  // 5 x 2 in cells of 2: the partial fifth column keeps its picture.
  const std::vector<uint32_t> sheet = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005,
                                       0x000006, 0x000007, 0x000008, 0x000009, 0x00000A};
  std::string path = m_Dir.File("sheet.bmp");
  ASSERT_TRUE(test::WriteBmp24(path, 5, 2, sheet));
  DDSURFACEDATA mirrored = {};
  // The 2 is the mirror cell width and the 0 after it the cell height. A width alone flips left to
  // right within each full cell.
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&mirrored, path.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 2, 0, 0));
  EXPECT_EQ(2, mirrored.nMirrorCellW);
  // Row 0 is 1 2 | 3 4 | 5 and becomes 2 1 | 4 3 | 5; row 1 is 6 7 | 8 9 | 10 and becomes 7 6 | 9
  // 8 | 10. Only 5 / 2 = 2 full cells fit in a row.
  EXPECT_EQ(AsTexture({2, 1, 4, 3, 5, 7, 6, 9, 8, 10}), ReadPixels(&mirrored));
  EXPECT_EQ(3u, DDSurfaceRegistry().size()) << "the unmirrored copy is gone again";

  DDSURFACEDATA heightOnly = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&heightOnly, path.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 1, 0));
  EXPECT_EQ(AsTexture(sheet), ReadPixels(&heightOnly)) << "a cell height alone mirrors nothing";

  // A mirror record shares its owner's texture.
  DDSURFACEDATA record = {};
  // The 1 after the memory type makes a mirror record: it has a size but no texture of its own,
  // and needs lpMirrorOwner set before it can be resolved.
  ASSERT_TRUE(DDCreateSurface(&record, 5, 2, 1, 0, DTMEMORYTYPE_VIDEO_RT, 1, 0));
  EXPECT_EQ(nullptr, record.lpDT->lpTexture);
  record.lpMirrorOwner = &mirrored;
  DDSURFACEDATA* selected = &record;
  // Redirects the caller's pointer from the record to its owner; the record itself is not changed.
  DDSelectMirror(&selected);
  EXPECT_EQ(&mirrored, selected);
  // The two work surfaces, mirrored and heightOnly make four.
  EXPECT_EQ(4u, DDSurfaceRegistry().size()) << "a record without texture is not registered";
  DDReleaseSurface(&record);
  EXPECT_NE(nullptr, mirrored.lpDT->lpTexture) << "releasing the mirror record leaves the owner";
  DDReleaseSurface(&mirrored);
  DDReleaseSurface(&heightOnly);
}

TEST_F(Direct3DSurfaceTest, ALostDeviceRestoresEverySurface) {
  std::string sheetPath = m_Dir.File("sheet.bmp");
  ASSERT_TRUE(test::WriteBmp24(sheetPath, 4, 1, {1, 2, 3, 4}));
  DDSURFACEDATA sprite = {}, sheet = {}, blank = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sprite, m_Sprite.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sheet, sheetPath.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 2, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&blank, 6, 6, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  // A copy on purpose: DDSurfaceRegistry returns a reference to the live list, which would compare
  // equal to itself after the restore.
  const std::vector<DDSURFACEDATA*> registry = DDSurfaceRegistry();
  const int batch = sprite.lpDT->nBatchIndex;
  {
    // Draw over the loaded picture and the blank surface.
    cSurfaceLock lock;
    // The lock lives only in this block, so it is given up before the sprite is read back below.
    ASSERT_TRUE(DDLockSurface(lock, &sprite));
    // Pixel (1,0) turns from red to green. The sprite now differs from its file, so the later
    // match can only come from a reload and not from contents that survived.
    static_cast<uint32_t*>(lock.m_lpBits)[1] = 0xFF00FF00;
  }
  ClearTarget(&blank, 0xFF0000FF);
  ASSERT_NE(AsTexture(kSprite), ReadPixels(&sprite));

  std::string ec = EnableErrorLog();
  // The restore is first tried on a working device, where it has to refuse and log the failure
  // line looked for at the end.
  EXPECT_EQ(0, DDRestoreSurface()) << "a device that was not lost cannot be reset";
  DDSimulateDeviceLoss(1);
  // While the device is lost, presenting fails; it succeeds again only after the restore.
  EXPECT_EQ(0, DDPresent(60, 0, nullptr));
  ASSERT_EQ(1, DDRestoreSurface());
  InitErrorLog(0, "");

  EXPECT_EQ(registry, DDSurfaceRegistry()) << "same surfaces, same order";
  EXPECT_EQ(batch, sprite.lpDT->nBatchIndex);
  EXPECT_EQ(AsTexture(kSprite), ReadPixels(&sprite)) << "reloaded from its file";
  // bLost tells whether the contents need drawing again. Surfaces with a file get their picture
  // back and have it cleared, while blank ones keep it set because what was drawn on them is gone.
  EXPECT_EQ(0, sprite.bLost);
  // The file holds 1 2 3 4; cells of 2 give 2 1 4 3. Reloading alone would leave the picture
  // unmirrored, so the restore has to repeat the flip.
  EXPECT_EQ(AsTexture({2, 1, 4, 3}), ReadPixels(&sheet)) << "mirrored again";
  EXPECT_EQ(1, blank.bLost) << "blank surfaces come back cleared";
  // 6 x 6 = 36 pixels, filled as on creation; the blue from ClearTarget is gone.
  EXPECT_EQ(std::vector<uint32_t>(36, 0xFF000000u | kKey), ReadPixels(&blank));
  EXPECT_EQ(1, VirBackBufferSD.bLost);
  EXPECT_EQ(1, DDPresent(60, 0, nullptr)) << "the device works again";

  std::vector<std::string> lines = test::ReadLines(ec);
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "復旧失敗…リセット可能な状態ではありません…"));
  // The last line comes from the second, successful restore, the failure line above from the
  // first.
  EXPECT_EQ("Restore Out", lines.back());
  DDReleaseSurface(&sprite);
  DDReleaseSurface(&sheet);
  DDReleaseSurface(&blank);
}

TEST_F(Direct3DSurfaceTest, SurfaceContainersKeepTheRegistryRight) {
  std::vector<DDSURFACEDATA> vector;
  std::vector<DDSURFACEDEF> vectorDefs;
  // Twenty additions make the vector reallocate several times, which moves the records while the
  // registry holds their addresses.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(DDCreateSurfaceInVector(vector, vectorDefs, 4, 4, 1, 0, 0, 0));
  ASSERT_EQ(20u, vectorDefs.size());
  EXPECT_EQ(1, vectorDefs[5].bColorKey);
  // A reference this time, so the checks below see the live registry after every change.
  const std::vector<DDSURFACEDATA*>& registry = DDSurfaceRegistry();
  // Records leave from the middle (the later ones move down) and the vector grows again.
  for (int gone : {3, 7, 0}) {
    // The surface is released before its record is erased, and the definition goes at the same
    // index so that both vectors stay parallel. The indices count in the already shortened vector:
    // after 3 has left, 7 names the record that was at 8.
    DDReleaseSurface(&vector[static_cast<size_t>(gone)]);
    vector.erase(vector.begin() + gone);
    vectorDefs.erase(vectorDefs.begin() + gone);
  }
  // Asks for the spare capacity to be dropped, so that the additions below are likely to
  // reallocate and move the records once more.
  vector.shrink_to_fit();
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(DDCreateSurfaceInVector(vector, vectorDefs, 6, 2, 0, 0, 0, 0));
  // 20 - 3 + 9 = 26 records, hence 28 registry entries with the two work surfaces.
  ASSERT_EQ(26u, vector.size());
  EXPECT_EQ(2u + vector.size(), registry.size()) << "the display's two work surfaces and every record, once";
  for (DDSURFACEDATA& sd : vector)
    EXPECT_NE(registry.end(), std::find(registry.begin(), registry.end(), &sd)) << "records that moved are followed";
  DDSimulateDeviceLoss(1);
  EXPECT_EQ(1, DDRestoreSurface());
  // All of these are blank surfaces, so they stay marked as lost although their textures exist
  // again.
  for (DDSURFACEDATA& sd : vector) {
    EXPECT_EQ(1, sd.bLost);
    ASSERT_NE(nullptr, sd.lpDT);
    EXPECT_NE(nullptr, sd.lpDT->lpTexture) << "every surface made again";
  }
  // The last record is one of the 6 x 2 surfaces, 12 pixels.
  EXPECT_EQ(std::vector<uint32_t>(12, 0xFF000000u | kKey), ReadPixels(&vector.back()));
  DDReleaseSurfaceVector(vector);
  EXPECT_EQ(2u, registry.size());
  {
    // A move hands the device objects and the registry place over.
    std::vector<DDSURFACEDATA> dropped(1);
    ASSERT_TRUE(DDCreateSurface(&dropped[0], 4, 4, 0, 0, 0, 0, 0));
    // After the move the registry must name the new address. The emptied record is destroyed at
    // the end of the block together with the vector, and its null lpDT keeps the shared objects
    // from being given up there.
    DDSURFACEDATA taken = std::move(dropped[0]);
    EXPECT_EQ(nullptr, dropped[0].lpDT) << "a move leaves nothing to release twice";
    EXPECT_EQ(&taken, registry.back());
    DDReleaseSurface(&taken);
  }
  EXPECT_EQ(2u, registry.size());

  std::list<DDSURFACEDATA> list;
  std::list<DDSURFACEDEF> listDefs;
  ASSERT_TRUE(DDCreateSurfaceInList(list, listDefs, 4, 4, 0, 0, 0, 0));
  // Size and memory type differ from the first entry, so the checks can tell which surface and
  // which definition are left after the deletion.
  ASSERT_TRUE(DDCreateSurfaceInList(list, listDefs, 8, 8, 1, 1, 1, 0));
  DDSURFACEDATA stranger = {};
  // A surface that is not an element of the list gives 0 and changes neither list.
  EXPECT_EQ(0, DDDeleteSurfaceFromList(list, listDefs, &stranger));
  EXPECT_EQ(2u, list.size());
  EXPECT_EQ(1, DDDeleteSurfaceFromList(list, listDefs, &list.front()));
  ASSERT_EQ(1u, list.size());
  ASSERT_EQ(1u, listDefs.size());
  EXPECT_EQ(8, list.front().nWidth);
  EXPECT_EQ(1, listDefs.front().nMemoryType) << "the definition at the same place went";
  DDReleaseSurfaceList(list);
}

TEST_F(Direct3DSurfaceTest, PaletteBitmapGivesThePaletteAndTheKeyColour) {
  // The palette bitmap: a 16-colour table; entry 0 is the key colour at the top-left; the colour
  // block below row 8 names entries 0-15 and leaves the rest transparent.
  std::vector<uint32_t> table = {kKey};
  // Entry 5, for example, is red 5 * 16 = 80, green 255 - 5 = 250 and blue 5, the values checked
  // below.
  for (uint32_t i = 1; i < 16; ++i) table.push_back((i * 16) << 16 | (255 - i) << 8 | i);
  std::vector<uint8_t> indices(16 * 24, 0);
  // Pixel n of row 8 names entry n. The loop starts at 1 because the zero fill already gives entry
  // 0, which is the key colour.
  for (int n = 1; n < 16; ++n) indices[static_cast<size_t>(8 * 16 + n)] = static_cast<uint8_t>(n);
  std::string path = m_Dir.File("Palette.bmp");
  ASSERT_TRUE(test::WriteBmp8(path, 16, 24, table, indices));
  EXPECT_EQ(16, cBitmapFile(path.c_str()).ColourTable(nullptr, 0)) << "a table of 16 entries";

  PALETTEENTRY palette[256];
  // A marker for entries that were not touched: the red values in the table are 255 or multiples
  // of 16, so a 7 cannot come from the file.
  for (PALETTEENTRY& e : palette) e = {7, 7, 7, 7};
  ASSERT_TRUE(DDLoadPaletteFromFile(palette, path.c_str(), 0));
  EXPECT_EQ(255, palette[0].peRed) << "from the colour table";
  EXPECT_EQ(255, palette[0].peBlue);
  EXPECT_EQ(0xFF, palette[0].peFlags);
  EXPECT_EQ(5 * 16, palette[5].peRed);
  EXPECT_EQ(250, palette[5].peGreen);
  EXPECT_EQ(5, palette[5].peBlue);
  for (int i = 16; i < 256; ++i) EXPECT_EQ(7, palette[i].peRed) << "read only as far as the table: " << i;

  PALETTEENTRY kept[256];
  for (PALETTEENTRY& e : kept) e = {7, 7, 7, 7};
  std::string small = m_Dir.File("small.bmp");
  // With a height of 8 the rows end at 7, so there is no row 8 for the colour block to start in,
  // and the load must refuse the file without changing the caller's palette.
  ASSERT_TRUE(test::WriteBmp8(small, 16, 8, table, std::vector<uint8_t>(16 * 8, 3)));
  EXPECT_FALSE(DDLoadPaletteFromFile(kept, small.c_str(), 0));
  EXPECT_FALSE(DDLoadPaletteFromFile(kept, m_Dir.File("missing.bmp").c_str(), 0));
  for (const PALETTEENTRY& e : kept) ASSERT_EQ(7, e.peRed) << "unchanged";
  EXPECT_TRUE(ReportHas("DDLoadPaletteFromFile Err " + small));

  // The transparent colour comes from the top-left pixel.
  std::string corner = m_Dir.File("corner.bmp");
  // Channel values that all differ show a swap of red and blue: 0x0A is red, 0x14 green and 0x1E
  // blue, and the 32-bit form adds full alpha.
  ASSERT_TRUE(test::WriteBmp24(corner, 2, 1, {0x0A141E, 0xFFFFFF}));
  ASSERT_EQ(1, DDSetTransmitFromFile(corner.c_str()));
  EXPECT_EQ(0x0A, lpDTCon->rgbTransmit.rgbtRed);
  EXPECT_EQ(0x1E, lpDTCon->rgbTransmit.rgbtBlue);
  EXPECT_EQ(0xFF0A141Eu, lpDTCon->dwTransmitBack32);
  EXPECT_EQ(0, DDSetTransmitFromFile(m_Dir.File("missing.bmp").c_str()));
}

TEST_F(Direct3DSurfaceTest, SystemBitmapTableIsLoadedByIndex) {
  std::string missing = m_Dir.File("missing.bmp");
  DDSURFACEDEF defs[4] = {};
  // Four kinds of table entry: a keyed bitmap with an index map, a blank surface, a missing file
  // that is optional and a missing file that is required.
  CopyInto(defs[0].szFileName, sizeof defs[0].szFileName, m_Sprite.c_str());
  defs[0].bColorKey = 1;
  defs[0].bIndexMap = 1;
  // The name E stands for a blank surface instead of a file, so the size has to come from the
  // definition.
  CopyInto(defs[1].szFileName, sizeof defs[1].szFileName, "E");
  defs[1].nWidth = 32;
  defs[1].nHeight = 16;
  CopyInto(defs[2].szFileName, sizeof defs[2].szFileName, missing.c_str());
  defs[2].bOptional = 1;
  CopyInto(defs[3].szFileName, sizeof defs[3].szFileName, missing.c_str());
  DDSURFACEDATA surfaces[4] = {};
  // The display is pointed at the local arrays so that the loader finds the definitions and
  // DDReleaseAll reaches the surfaces. Both happen while the arrays are still in scope.
  g_DDDisplay.lpSurfaces = surfaces;
  g_DDDisplay.lpSurfaceDefs = defs;
  g_DDDisplay.nCount = 4;
  // Set before loading, because the index map is made from the palette at that time. Sprite pixel
  // 1 is 0xFF0000 and so maps to entry 9.
  BasePalette[9] = {0xFF, 0x00, 0x00, 0};

  // Indices into the table, not a range: entry 3 is left out here and loaded alone further down.
  const int first[] = {0, 1, 2};
  cScopedBoxAnswerer boxes;
  ASSERT_TRUE(DDLoadSurfaces(surfaces, first, 3));
  EXPECT_EQ(0, boxes.Count()) << "an optional bitmap may be missing";
  EXPECT_EQ(32, surfaces[1].nWidth);
  ASSERT_NE(nullptr, surfaces[0].lpDT->lpIndexMap);
  EXPECT_EQ(9, surfaces[0].lpDT->lpIndexMap[1]) << "pure red is palette entry 9";
  ASSERT_TRUE(DDLoadSurfaces(surfaces, first, 1)) << "loading again releases first";

  const int last[] = {3};
  // The same missing file as entry 2 but without bOptional: now the load fails and a message box
  // names the file.
  EXPECT_FALSE(DDLoadSurfaces(surfaces, last, 1));
  EXPECT_EQ(missing + " の読み込みに失敗！", boxes.LastText());
  // Called while the display still refers to the local table, so that its surfaces are released
  // too.
  DDReleaseAll();
  EXPECT_EQ(nullptr, surfaces[0].lpDT) << "the table's surfaces are released with the display";
}

// Uses the same sprite and key colour in DirectDraw mode. Here key pixels stay in the surface as
// 0xFF00FF and are left out only when blitting, so pictures are compared with kSprite itself, with
// the top byte masked off.
class DirectDrawSurfaceTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(OpenDirectDraw());
    DDSetTransmit(0xFF, 0x00, 0xFF);
    m_Sprite = m_Dir.File("sprite.bmp");
    ASSERT_TRUE(test::WriteBmp24(m_Sprite, 4, 3, kSprite));
  }
  std::string m_Sprite;
};

TEST_F(DirectDrawSurfaceTest, BitmapWithKeyColourIsBlittedTransparently) {
  // Has to be set before the surface is created, since the fill takes palette entry 0: 0x20, 0x30,
  // 0x40 gives 0x203040.
  BasePalette[0] = {0x20, 0x30, 0x40, 0};
  DDSURFACEDATA blank = {};
  ASSERT_TRUE(DDCreateSurface(&blank, 3, 2, 0, 1, 0, 0, 0));
  EXPECT_EQ(std::vector<uint32_t>(6, 0x203040), ReadPixels(&blank, 0xFFFFFF)) << "filled with palette colour 0";
  EXPECT_STREQ("", blank.szFileName);

  DDSURFACEDATA sprite = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&sprite, m_Sprite.c_str(), 1, 32, 1, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(m_Sprite, sprite.szFileName);
  EXPECT_EQ(4, sprite.nWidth);
  EXPECT_EQ(3, sprite.nTexHeight);
  EXPECT_EQ(kSprite, ReadPixels(&sprite, 0xFFFFFF));

  DDBLTFX fx = {};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 0x202020;
  ASSERT_EQ(DD_OK, BackBufferSD.lpDD->lpSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
  RECT source = {0, 0, 4, 3};
  // Copies the whole sprite to (2,1) and skips the pixels that match the key stored with the
  // source surface, which the load must have set.
  ASSERT_EQ(DD_OK, BackBufferSD.lpDD->lpSurface->BltFast(2, 1, sprite.lpDD->lpSurface, &source,
                                                           DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
  std::vector<uint32_t> screen = ReadPixels(&BackBufferSD, 0xFFFFFF);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      const uint32_t source = inside ? kSprite[static_cast<size_t>((y - 1) * 4 + x - 2)] : kKey;
      // The back buffer is read with 640 pixels to a row. Screen (3,1) is index 643 and shows
      // sprite pixel 1, red; only the corner around the sprite is compared.
      EXPECT_EQ(source == kKey ? 0x202020u : source, screen[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
    }
  }
  EXPECT_TRUE(DDRestore()) << "nothing lost";
  EXPECT_TRUE(DDReloadBitmap(&sprite, 32));
  EXPECT_EQ(kSprite, ReadPixels(&sprite, 0xFFFFFF));
  int tooLarge = 0;
  // The limits are inclusive: the 4 x 3 bitmap is too wide for 3 x 10 but fits 4 x 3. A missing
  // file also gives 0, so that result does not prove that the file exists.
  EXPECT_EQ(1, CheckBitmapSize(&tooLarge, m_Sprite.c_str(), 3, 10));
  EXPECT_EQ(1, tooLarge);
  EXPECT_EQ(0, CheckBitmapSize(&tooLarge, m_Sprite.c_str(), 4, 3));
  EXPECT_EQ(0, CheckBitmapSize(&tooLarge, m_Dir.File("missing.bmp").c_str(), 4, 3));
  EXPECT_EQ(LOADIMAGE_ERR, DDCreateSurfaceFromFile(&blank, m_Dir.File("missing.bmp").c_str(), 1, 32, 1, 0, 0, 0, 0, 0, 0));
  DDReleaseSurface(&sprite);
  DDReleaseSurface(&blank);
}

TEST_F(DirectDrawSurfaceTest, MirroredCopiesAreRealSurfaces) {
  const std::vector<uint32_t> sheet = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string path = m_Dir.File("sheet.bmp");
  ASSERT_TRUE(test::WriteBmp24(path, 4, 2, sheet));
  DDSURFACEDATA mirrored = {};
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&mirrored, path.c_str(), 1, 32, 1, 0, 0, 0, 2, 0, 0));
  // Cells of 2 turn the rows 1 2 3 4 and 5 6 7 8 into 2 1 4 3 and 6 5 8 7.
  EXPECT_EQ((std::vector<uint32_t>{2, 1, 4, 3, 6, 5, 8, 7}), ReadPixels(&mirrored, 0xFFFFFF));
  DDSURFACEDATA both = {};
  // A cell of 4 x 2 covers the whole sheet, and with both sizes given it is flipped in both
  // directions, which reverses the order of all eight pixels.
  ASSERT_EQ(0, DDCreateSurfaceFromFile(&both, path.c_str(), 1, 32, 1, 0, 0, 0, 4, 2, 0));
  EXPECT_EQ((std::vector<uint32_t>{8, 7, 6, 5, 4, 3, 2, 1}), ReadPixels(&both, 0xFFFFFF));
  EXPECT_TRUE(CreateMirror(&both, &mirrored, 2, 0)) << "nothing to do in DirectDraw mode";
  DDReleaseSurface(&mirrored);
  DDReleaseSurface(&both);
}

TEST_F(DirectDrawSurfaceTest, EightBitCopyOfABitmapOfAnotherSizeCopiesNothing) {
  DDSURFACEDATA surface = {};
  ASSERT_TRUE(DDCreateSurface(&surface, 3, 2, 0, 1, 0, 0, 0));
  std::string ec = EnableErrorLog();
  // Only the copy runs with this depth. It is put back to 32 before the surface is read, because
  // ReadPixels takes the pixels as 32-bit values.
  g_DDDisplay.nBpp = 8;  // the paths of an 8-bit display, on this display's surface
  // The result is true although nothing is copied; the mismatch of 3 x 2 against 4 x 3 shows only
  // in the log.
  EXPECT_TRUE(CopyBitmap(&surface, m_Sprite.c_str(), 8, 0, 0, 0));
  g_DDDisplay.nBpp = 32;
  InitErrorLog(0, "");
  EXPECT_EQ("CopyBitmap Err " + m_Sprite + " Surface(3,2) Bmp(4,3)", test::ReadLines(ec).back());
  EXPECT_EQ(3, surface.nWidth) << "the record keeps the size of its surface";
  EXPECT_EQ(2, surface.nHeight);
  // ReadPixels returns an empty vector when it cannot lock, so six pixels mean that the copy gave
  // up its own lock on the early way out.
  EXPECT_EQ(6u, ReadPixels(&surface).size()) << "the surface was unlocked again";
  DDReleaseSurface(&surface);
}

}  // namespace
