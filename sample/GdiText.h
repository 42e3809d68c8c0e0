// Text drawn into a sample bitmap through GDI, in a Japanese face (the IPA fonts stand in for the
// Windows faces under Wine). Rendering is without anti-aliasing, so the result is palette
// colours only and the same on every run.
#pragma once

#include <string>

#include "sample/IndexedBitmap.h"

namespace sample {

struct TextStyle {
  int height;        // character height in pixels
  bool bold;
  int colour;        // palette index of the letters
  int shade = -1;    // palette index of the lower half of the letters; -1: the same colour
  int outline = -1;  // palette index of a one-pixel outline; -1: none
  const char* face = "ＭＳ ゴシック";
};

// Draws `text` (Shift-JIS) with its top-left corner at (x, y). The text's width in pixels.
int DrawGdiText(cIndexedBitmap& bitmap, int x, int y, const std::string& text, const TextStyle& style);
// Draws `text` centred in the box (x, y, w, h).
void DrawGdiTextCentred(cIndexedBitmap& bitmap, int x, int y, int w, int h, const std::string& text,
                        const TextStyle& style);

}  // namespace sample
