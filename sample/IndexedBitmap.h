// An 8-bit picture over the shared colour table, with the drawing the sample art is made of,
// saved as a bottom-up BMP file with the whole 256-colour table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cIndexedBitmap {
 public:
  // Every pixel transparent (index 0).
  cIndexedBitmap(int width, int height);

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  uint8_t At(int x, int y) const;
  // Pixels outside the picture are ignored.
  void Set(int x, int y, int index);

  void Fill(int index);
  void FillRect(int x, int y, int w, int h, int index);
  void FrameRect(int x, int y, int w, int h, int index);
  void FillEllipse(int x, int y, int w, int h, int index);
  void Line(int x0, int y0, int x1, int y1, int index);
  // A rectangle of ramp shades from `low` to `high` chosen by a fixed hash of the position
  // (`seed` varies the grain): texture without randomness.
  void Texture(int x, int y, int w, int h, int ramp, int low, int high, int seed);
  // The same texture over the drawn pixels of the rectangle only (the transparent ones stay).
  void Speckle(int x, int y, int w, int h, int ramp, int low, int high, int seed);
  // Shades an area's pixels of one ramp lighter at the top left and darker at the bottom right.
  void Bevel(int x, int y, int w, int h, int light, int dark);
  // Every transparent pixel of the rectangle that touches a drawn pixel of it (4-neighbourhood)
  // takes `index`: the outline of the shapes drawn there.
  void Outline(int x, int y, int w, int h, int index);
  // Copies a rectangle of `source` mirrored left to right.
  void CopyMirrored(const cIndexedBitmap& source, int sx, int sy, int w, int h, int dx, int dy);
  void Copy(const cIndexedBitmap& source, int sx, int sy, int w, int h, int dx, int dy);

  // The file bytes: file header, info header, 256 colours, rows bottom-up padded to 4 bytes.
  std::vector<uint8_t> FileBytes() const;
  // Writes the file; exits the generator with a message when it cannot.
  void Save(const std::string& path) const;

 private:
  int m_nWidth;
  int m_nHeight;
  std::vector<uint8_t> m_Pixels;  // top-down
};

// A fixed hash of a position and a seed, 0..65535.
unsigned Grain(int x, int y, int seed);
