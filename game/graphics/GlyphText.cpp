/*
 * Draws text as one blit per character, at positions worked out by blit::LayoutGlyphText; the
 * other two functions only prepare arguments for DDDrawText.
 */
#include "game/graphics/GlyphText.h"

#include <cstdarg>

#include "foundation/ReportLog.h"
#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/BlitGeometry.h"
#include "game/graphics/Display.h"

int DDDrawText(DDSURFACEDATA* dst, int x, int y, int charW, int charH, DDSURFACEDATA* glyphSheet, const char* text) {
  if (lpDTCon) DDBatchBegin(0);
  // Lines wrap at the display's width, whatever the width of dst. With 8 x 16 cells, a glyph in
  // column 1, row 4 is copied from (8, 64).
  for (const blit::Glyph& g : blit::LayoutGlyphText(x, y, charW, charH, g_DDDisplay.nWidth, text))
    DDBlt(dst, g.x, g.y, charW, charH, glyphSheet, g.column * charW, g.row * charH, 1);
  return lpDTCon ? DDBatchFlush() : 0;
}

int DDDrawTextF(DDSURFACEDATA* dst, int x, int y, int charW, int charH, DDSURFACEDATA* glyphSheet, const char* format,
                ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // A null format draws as empty text.
  FormatIntoV(text, sizeof text, format ? format : "", args);
  va_end(args);
  return DDDrawText(dst, x, y, charW, charH, glyphSheet, text);
}

void DDDrawTextOnBackBuffer(int x, int y, int charW, int charH, DDSURFACEDATA* glyphSheet, const char* text) {
  DDDrawText(&BackBufferSD, x, y, charW, charH, glyphSheet, text);
}
