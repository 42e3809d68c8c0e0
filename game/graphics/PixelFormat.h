// Pixel formats and the pixel arithmetic of the display layer, on plain buffers.
//
// Everything here works on memory the caller hands in (a locked surface or a test's buffer), so
// the 8- and 16-bit paths can be exercised on any display.
#pragma once

#include <windows.h>

#include <cstdint>

// Channel layout of a pixel: channel c of pixel p is (p >> shift) & max.
struct DDPIXELFMT {
  uint32_t dwRShift;
  uint32_t dwGShift;
  uint32_t dwBShift;
  uint32_t dwAShift;
  uint32_t dwRMax;
  uint32_t dwGMax;
  uint32_t dwBMax;
  uint32_t dwAMax;
};

namespace pixel {

constexpr DDPIXELFMT kA8R8G8B8 = {16, 8, 0, 24, 255, 255, 255, 255};
constexpr DDPIXELFMT kA1R5G5B5 = {10, 5, 0, 15, 31, 31, 31, 1};
constexpr DDPIXELFMT kR5G6B5 = {11, 5, 0, 16, 31, 63, 31, 0};

// Shift and maximum of red, green and blue from their masks; alpha is left as it is.
void FormatFromMasks(DDPIXELFMT* format, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

inline uint32_t Channel(uint32_t p, uint32_t shift, uint32_t max) { return (p >> shift) & max; }
// 8-bit components scaled to the channels (v * max / 255), packed at the shifts.
uint32_t PackComponents(const DDPIXELFMT& format, uint32_t red, uint32_t green, uint32_t blue);
// Channel values (already in 0..max) masked and packed at the shifts.
uint32_t PackChannels(const DDPIXELFMT& format, uint32_t red, uint32_t green, uint32_t blue);

// The smallest power of two not below v (0 and powers of two stay as they are).
uint32_t FitPowerOfTwo(uint32_t v);
// A texture size the device accepts: powers of two and/or square when it needs them.
void FitTextureSize(int* width, int* height, bool powerOfTwo, bool square);

// Position of pixel i after mirroring inside cells of size c (c = 0: unmirrored).
inline int MirroredIndex(int i, int c) { return c > 0 ? c * (i / c + 1) - i % c - 1 : i; }

// A 24- or 32-bit bitmap pixel as a 16-bit surface pixel: the key colour gives the transparent
// value; any other colour that happens to convert to it is moved one step off (blue +-1), so
// that only transparent pixels carry the key.
uint16_t BitmapPixelTo16(uint8_t red, uint8_t green, uint8_t blue, const RGBTRIPLE& key, const DDPIXELFMT& format,
                         uint32_t transparent);

// One pixel buffer: bits, row pitch in pixels, picture size.
struct PixelBuffer {
  void* bits;
  int pitch;
  int width;
  int height;
};

// The locked pixel copy: destination rectangle (x, y, w, h) from source rectangle (sx, sy, sw, sh);
// a negative sw or sh mirrors. Only pixels inside both pictures are touched. With `skipKeyed`
// transparent source pixels are left out (16 bits: bits 15 and 13 clear; 32 bits: alpha 0).
// `toR5G6B5` converts A1R5G5B5 pixels for a full-screen 16-bit back buffer.
void CopyPixels(const PixelBuffer& dst, int x, int y, int w, int h, const PixelBuffer& src, int sx, int sy, int sw,
                int sh, int bpp, bool skipKeyed, bool toR5G6B5);

// Keyed texels of a file texture (alpha 0) become transparent black, whatever colour the
// loader left in them. 16 bits: A1R5G5B5; 32 bits: A8R8G8B8. True when every texel is then
// opaque or transparent; false when some are partly transparent (a 32-bit file's own alpha).
bool ClearKeyedTexels(const PixelBuffer& texels, int bpp);

// How a surface's pixels are matched against the palette by BuildPaletteIndexMap.
enum class IndexMapMode {
  Direct3D16,     // channels scaled to 0..255; a keyed surface's 0 pixel is index 0
  DirectDraw16,   // the pixel equals the entry packed as channel values
  TrueColour,     // 24 and 32 bits: bytes 2, 1, 0 are red, green, blue
};
// For every pixel of the picture the index of the first palette entry of its colour (0 when
// none matches). `map` holds height * pitch bytes, rows `pitch` apart.
void BuildPaletteIndexMap(uint8_t* map, const PixelBuffer& pixels, int bytesPerPixel, IndexMapMode mode,
                          bool colourKeyed, const PALETTEENTRY* palette, const DDPIXELFMT& format);

// How the palette is read back from the palette image.
enum class PaletteReadMode { Direct3D, DirectDraw };
// The 256 colours of the 16 x 16 block at column 0, row 8 of a palette image. False, with the
// palette unchanged, when the picture is smaller than 16 x 24 or the depth is not 16 or 32.
bool ReadPaletteFromPixels(PALETTEENTRY* palette, const PixelBuffer& pixels, int bpp, PaletteReadMode mode,
                           const DDPIXELFMT& format);

}  // namespace pixel
