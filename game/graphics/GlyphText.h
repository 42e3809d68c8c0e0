// Text drawn from a glyph sheet: a picture of 16 character cells a row, the cell of byte b at
// column b & 15, row b >> 4, with the half-width katakana moved into the rows the control
// characters leave free (0xA6-0xBF ten rows up, 0xC0-0xDD four rows up).
#pragma once

struct DDSURFACEDATA;

// Draws `text` in cells of charW x charH from (x, y) with the sheet's transparent colour left out.
// A line feed starts the next line at x; a line as wide as the display goes on on the next.
// Direct3D: the sprite batch's result (1 when drawn); DirectDraw: 0.
int DDDrawText(DDSURFACEDATA* dst, int x, int y, int charW, int charH, DDSURFACEDATA* glyphSheet, const char* text);
// printf-style DDDrawText; the formatted text is cut at 255 characters.
int DDDrawTextF(DDSURFACEDATA* dst, int x, int y, int charW, int charH, DDSURFACEDATA* glyphSheet, const char* format,
                ...) __attribute__((format(printf, 7, 8)));
// The frame pacing's on-screen figures: text onto the back buffer.
void DDDrawTextOnBackBuffer(int x, int y, int charW, int charH, DDSURFACEDATA* glyphSheet, const char* text);
