// The conversion of 256-colour bitmaps onto the project's palette: each pixel becomes the
// nearest colour of bmp\plt\Palette2.bmp (with the transparent and line colour rules of the
// editor configuration) and the colour table becomes Palette2's with the line colours and the
// upper colours of the project palette.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The rules of the editor configuration for one conversion.
struct cConvertRules {
  int bTransparent = 1;
  int nTransparent = 0;  // input colour number that becomes 0
  int bReplaceLine = 0;
  int nLineIn = 1;
  int nLineOut = 15;
};
cConvertRules ConfiguredConvertRules();

// The output colour number of input colour number `pixel` whose colour is nearest to Palette2
// entry `nearest`: the transparent number 0, the line colour replaced, else the nearest entry
// with 1-15 and 208-254 made 16, 0 made 52 and 255 made 31.
int ConvertPixel(int pixel, int nearest, const cConvertRules& rules);
// Palette2 with entries 10 to 15 and 208 to 239 taken from the project palette.
void ComposeConvertPalette(RGBQUAD out[256], const RGBQUAD palette2[256], const RGBQUAD project[256]);

// Where the converted input goes: the input itself, or the output folder joined with the
// input's file name (also for an input without a folder).
std::string ConvertOutputPath(const std::string& input, const std::string& folder, int toInput);

// How the headers of a bitmap file describe what follows them.
enum class ConvertCheck { kOk, kNot256, kTruncated };
struct cConvertLayout {
  int width = 0;
  int height = 0;
  size_t stride = 0;  // bytes of a row
};
// The two headers (54 bytes), the colour table (1024) and the rows must be inside `size` bytes
// and describe an uncompressed 8-bit bitmap with a width and height above 0.
ConvertCheck CheckConvertHeaders(const uint8_t* file, size_t size, cConvertLayout& layout);

// Converts one file; a failure is reported in a box naming the file ("%s のロードに失敗！",
// "%s は256色ではありません！", "%s のオープンに失敗！") and gives 0. The output is written
// beside its place first and replaces it only when written whole, so a failed write leaves an
// existing file (the input itself when overwriting) as it was.
int ConvertBitmapPalette(const char* output, const char* input);
