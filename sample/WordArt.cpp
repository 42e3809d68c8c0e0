// bmp\Word.bmp, 320 x 192: the banner words of the stage and two rows of digits, drawn through
// GDI. Rows of 32 pixels: "STAGE" with the 16-pixel stage digits beside it, "READY", the replay
// word, "CLEAR！", "GAMEOVER", and the 32-pixel digits of the time limit at y 160.
#include "sample/ColourTable.h"
#include "sample/GdiText.h"
#include "sample/IndexedBitmap.h"
#include "sample/SampleFiles.h"

namespace sample {

void WriteWordBitmap() {
  cIndexedBitmap b(320, 192);
  TextStyle word;
  word.height = 28;
  word.bold = true;
  word.colour = Shade(kYellow, 14);
  word.shade = Shade(kOrange, 10);
  word.outline = kBlack;
  DrawGdiTextCentred(b, 0, 0, 160, 32, "STAGE", word);
  DrawGdiTextCentred(b, 0, 32, 320, 32, "READY", word);
  DrawGdiTextCentred(b, 0, 64, 320, 32, "REPLAY", word);
  DrawGdiTextCentred(b, 0, 96, 320, 32, "CLEAR！", word);
  DrawGdiTextCentred(b, 0, 128, 320, 32, "GAMEOVER", word);
  TextStyle digit = word;
  digit.colour = kWhite;
  digit.shade = Shade(kSky, 12);
  for (int d = 0; d < 10; ++d) {
    const std::string text(1, static_cast<char>('0' + d));
    DrawGdiTextCentred(b, 160 + 16 * d, 0, 16, 32, text, digit);
    DrawGdiTextCentred(b, 32 * d, 160, 32, 32, text, digit);
  }
  b.Save("bmp\\Word.bmp");
}

}  // namespace sample
