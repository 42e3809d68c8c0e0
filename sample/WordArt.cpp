// bmp\Word.bmp, 320 x 192: the banner words of the stage and two rows of digits, drawn through
// GDI where the stage scene cuts them: "STAGE" (0, 0, 128 x 32) and "READY" (160, 0, 80 x 32),
// the replay word (0, 32, 128 x 32), "CLEAR！" (0, 64, 128 x 32), "GAMEOVER" (0, 96, 144 x 32),
// the 32 x 32 digits of the stage number at y 128 and those of the time limit at y 160.
#include <string>

#include "sample/ColourTable.h"
#include "sample/GdiText.h"
#include "sample/IndexedBitmap.h"
#include "sample/SampleFiles.h"

namespace sample {

void WriteWordBitmap() {
  cIndexedBitmap b(320, 192);
  const TextStyle word{28, true, Shade(kYellow, 14), Shade(kOrange, 10), kBlack};
  DrawGdiTextCentred(b, 0, 0, 128, 32, "STAGE", word);
  DrawGdiTextCentred(b, 160, 0, 80, 32, "READY", word);
  DrawGdiTextCentred(b, 0, 32, 128, 32, "REPLAY", word);
  DrawGdiTextCentred(b, 0, 64, 128, 32, "CLEAR！", word);
  DrawGdiTextCentred(b, 0, 96, 144, 32, "GAMEOVER", word);
  TextStyle digit = word;
  for (int row = 0; row < 2; ++row) {
    digit.colour = row ? kWhite : Shade(kYellow, 14);
    digit.shade = row ? Shade(kSky, 12) : Shade(kOrange, 10);
    for (int d = 0; d < 10; ++d) DrawGdiTextCentred(b, 32 * d, 128 + 32 * row, 32, 32, std::string(1, static_cast<char>('0' + d)), digit);
  }
  b.Save("bmp\\Word.bmp");
}

}  // namespace sample
