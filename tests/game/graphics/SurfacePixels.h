// Pictures for the surface and blit tests: a small keyed sprite and read-back of a surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// The sprite as a file texture shows it: key pixels transparent black, the others opaque.
inline std::vector<uint32_t> AsTexture(const std::vector<uint32_t>& picture) {
  std::vector<uint32_t> out;
  for (uint32_t p : picture) out.push_back(p == kKey ? 0u : 0xFF000000u | p);
  return out;
}

inline void ClearTarget(DDSURFACEDATA* sd, D3DCOLOR colour) {
  ASSERT_EQ(1, DDSetRenderTarget(0, sd));
  lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
  DDSetRenderTarget(0, lpDTCon->lpRestingTarget);
}

}  // namespace test
