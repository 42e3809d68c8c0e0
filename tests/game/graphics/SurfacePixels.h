// Pictures for the surface and blit tests: a small keyed sprite and read-back of a surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/graphics/Display.h"
#include "game/graphics/SurfaceLock.h"

namespace test {

constexpr uint32_t kKey = 0xFF00FF;  // the transparent colour of these tests

// A 4 x 3 picture: key pixels at (0,0), (0,1), (1,1) and (3,2).
inline const std::vector<uint32_t> kSprite = {kKey,     0xFF0000, 0x00FF00, 0x0000FF,  //
                                              kKey,     kKey,     0xFFFFFF, 0x123456,  //
                                              0x010203, 0x808080, 0xFEDCBA, kKey};

// The picture of a surface as 0xAARRGGBB values (DirectDraw surfaces have no alpha: masked off).
inline std::vector<uint32_t> ReadPixels(DDSURFACEDATA* sd, uint32_t mask = 0xFFFFFFFF) {
  std::vector<uint32_t> out;
  cSurfaceLock lock;
  if (!DDLockSurface(lock, sd)) return out;
  const uint32_t* bits = static_cast<const uint32_t*>(lock.m_lpBits);
  for (int y = 0; y < lock.m_lpSD->nHeight; ++y)
    for (int x = 0; x < lock.m_lpSD->nWidth; ++x) out.push_back(bits[y * lock.m_nPitch + x] & mask);
  return out;
}

// Writes a picture (0xAARRGGBB values, rows of the surface's width) into a 32-bit surface.
inline bool WritePixels(DDSURFACEDATA* sd, const std::vector<uint32_t>& picture) {
  cSurfaceLock lock;
  if (!DDLockSurface(lock, sd)) return false;
  uint32_t* bits = static_cast<uint32_t*>(lock.m_lpBits);
  const int w = lock.m_lpSD->nWidth;
  for (size_t i = 0; i < picture.size(); ++i)
    bits[static_cast<int>(i) / w * lock.m_nPitch + static_cast<int>(i) % w] = picture[i];
  return true;
}

// The sprite as a file texture shows it: key pixels transparent black, the others opaque.
inline std::vector<uint32_t> AsTexture(const std::vector<uint32_t>& picture) {
  std::vector<uint32_t> out;
  for (uint32_t p : picture) out.push_back(p == kKey ? 0u : 0xFF000000u | p);
  return out;
}

// Red, green and blue each within `tolerance` of the expected ones (the device may round; its
// blending changes the alpha too).
inline ::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance = 2) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int e = static_cast<int>((expected >> shift) & 255), a = static_cast<int>((actual >> shift) & 255);
    if (std::abs(e - a) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "expected " << expected << ", got " << actual;
  }
  return ::testing::AssertionSuccess();
}

inline void ClearTarget(DDSURFACEDATA* sd, D3DCOLOR colour) {
  ASSERT_EQ(1, DDSetRenderTarget(0, sd));
  lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
  DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
}

}  // namespace test
