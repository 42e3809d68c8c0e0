// The sheets of the system bitmap table: block chips, the eight character sheets, shots, items
// and their small icons, and marks. Everything is drawn from simple shapes with texture and a
// black outline; characters face left (the game mirrors them).
#include <string>

#include "sample/ColourTable.h"
#include "sample/IndexedBitmap.h"
#include "sample/SampleContent.h"
#include "sample/SampleFiles.h"
#include "sample/SheetLayout.h"

namespace sample {

namespace {

// --- Block chips -------------------------------------------------------------------------------

void DrawChip(cIndexedBitmap& b, int chip, int x, int y) {
  // x and y are the chip's top left pixel on the sheet. Later shapes overwrite earlier ones, so
  // each case paints from back to front; a chip without a case leaves its cell as it was.
  switch (chip) {
    case kChipGround:
      b.Texture(x, y, 32, 32, kBrown, 5, 8, chip);
      b.Texture(x, y, 32, 9, kGreen, 7, 10, chip + 50);
      // Grass tips hang below the 9-row turf at every fourth pixel, alternating between rows 9 and
      // 10: x + 1 on row 9, x + 5 on row 10, and so on.
      for (int i = 0; i < 32; i += 4) b.Set(x + i + 1, y + 9 + (i / 4) % 2, Shade(kGreen, 6));
      b.Bevel(x, y, 32, 32, Shade(kGreen, 12), Shade(kBrown, 3));
      break;
    case kChipDirt:
      b.Texture(x, y, 32, 32, kBrown, 4, 7, chip);
      // The remainder 0-23 plus 3 starts a pebble at 3-26, so its 3 x 2 pixels end by column 28
      // and row 27, inside the chip.
      for (int i = 0; i < 6; ++i) b.FillRect(x + 3 + (Grain(i, chip, 1) % 24), y + 3 + (Grain(chip, i, 2) % 24), 3, 2, Shade(kBrown, 9));
      break;
    case kChipBrick:
    case kChipStone: {
      const int ramp = chip == kChipBrick ? kRed : kGrey;
      b.Texture(x, y, 32, 32, ramp, 6, 8, chip);
      // Four courses of 8 rows: 7 of brick and one of mortar. Upright joints stand at 0 and 16 in
      // even courses and at 8 and 24 in odd ones; the 16-pixel spacing divides 32, so the bond
      // carries on across neighbouring chips.
      for (int row = 0; row < 4; ++row) {
        b.FillRect(x, y + row * 8 + 7, 32, 1, Shade(ramp, 3));
        const int shift = row % 2 ? 8 : 0;
        for (int k = shift; k < 32; k += 16) b.FillRect(x + k, y + row * 8, 1, 7, Shade(ramp, 3));
      }
      b.Bevel(x, y, 32, 32, Shade(ramp, 11), Shade(ramp, 2));
      break;
    }
    case kChipPlatform:
      // Only the top 12 rows are painted; the 20 below keep the bitmap's transparent index.
      b.Texture(x, y, 32, 12, kBrown, 8, 10, chip);
      b.Bevel(x, y, 32, 12, Shade(kBrown, 13), Shade(kBrown, 4));
      for (int k = 4; k < 32; k += 8) b.Set(x + k, y + 5, Shade(kBrown, 3));
      break;
    case kChipSpike:
      b.FillRect(x, y + 26, 32, 6, Shade(kGrey, 5));
      for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 21; ++j) {
          // The spike widens downwards in whole steps: half is 0 for j 0-5, 1 from 6, 2 from 11
          // and 3 from 16. The last row is thus 7 pixels wide, which leaves one free column in the
          // 8-pixel pitch, and it ends at y + 25, right above the base.
          const int half = j * 4 / 21;
          b.FillRect(x + k * 8 + 4 - half, y + 5 + j, 2 * half + 1, 1, Shade(kGrey, 13 - j / 3));
        }
      }
      b.Outline(x, y, 32, 32, kBlack);
      break;
    case kChipSpring:
      b.FillRect(x + 2, y + 4, 28, 5, Shade(kRed, 9));
      // Four slanted coils, each falling 2 pixels; the last runs from y + 22 to y + 24, so the
      // coils stay between the two plates.
      for (int k = 0; k < 4; ++k) b.Line(x + 6, y + 10 + k * 4, x + 26, y + 12 + k * 4, Shade(kGrey, 12));
      b.FillRect(x + 2, y + 27, 28, 5, Shade(kGrey, 6));
      b.Outline(x, y, 32, 32, kBlack);
      break;
    case kChipConveyorLeft:
    case kChipConveyorRight: {
      b.Texture(x, y, 32, 32, kGrey, 4, 6, chip);
      b.FillRect(x, y, 32, 8, Shade(kYellow, 8));
      for (int k = 0; k < 4; ++k) {
        const int ax = x + 4 + k * 8;
        const int dir = chip == kChipConveyorLeft ? -1 : 1;
        b.Line(ax, y + 4, ax + 3 * dir, y + 1, kBlack);
        b.Line(ax, y + 4, ax + 3 * dir, y + 7, kBlack);
      }
      for (int k = 0; k < 3; ++k) b.FillEllipse(x + 2 + k * 10, y + 16, 8, 8, Shade(kGrey, 10));
      b.Bevel(x, y, 32, 32, Shade(kGrey, 12), Shade(kGrey, 1));
      break;
    }
    case kChipItemBlock:
    case kChipUsedBlock: {
      // Both blocks share one drawing and differ in ramp and question mark, so the block keeps its
      // shape when one chip replaces the other.
      const int ramp = chip == kChipItemBlock ? kYellow : kBrown;
      b.Texture(x, y, 32, 32, ramp, 8, 9, chip);
      b.Bevel(x, y, 32, 32, Shade(ramp, 13), Shade(ramp, 3));
      // Studs at 3 and 28 on both axes, the same distance from opposite edges of the 32-pixel
      // chip.
      for (int c : {0, 1}) b.Set(x + 3 + 25 * c, y + 3, Shade(ramp, 3)), b.Set(x + 3 + 25 * c, y + 28, Shade(ramp, 3));
      if (chip == kChipItemBlock) {
        // A question mark.
        b.FillRect(x + 11, y + 7, 10, 3, Shade(kOrange, 4));
        b.FillRect(x + 19, y + 9, 3, 6, Shade(kOrange, 4));
        b.FillRect(x + 15, y + 14, 5, 3, Shade(kOrange, 4));
        b.FillRect(x + 15, y + 16, 3, 4, Shade(kOrange, 4));
        b.FillRect(x + 15, y + 22, 3, 3, Shade(kOrange, 4));
      }
      break;
    }
    default: break;
  }
}

// --- Characters (32 x 32, facing left) -----------------------------------------------------------

void Eye(cIndexedBitmap& b, int x, int y) {
  // The pupil sits against the left side of the white, so the eye looks the way the characters
  // face.
  b.FillRect(x, y, 3, 4, kWhite);
  b.FillRect(x, y + 1, 2, 2, kBlack);
}

// Paints from back to front: legs, tunic, head, then arms. The pattern picks the tunic's ramp and
// the pose of legs and arms; the head is common to all patterns.
void DrawHero(cIndexedBitmap& b, int x, int y, int pattern) {
  const int tunic = pattern == kHeroDamage ? kRed : kBlue;
  // Turns the walk patterns 2-5 into steps 0-3. Any other pattern gives -1, which matches none of
  // the step tests below and so yields the neutral pose.
  const int step = pattern >= kHeroWalk && pattern < kHeroWalk + 4 ? pattern - kHeroWalk : -1;
  // Legs.
  if (pattern == kHeroJump) {
    // Shorter legs that end at rows 27 and 26 instead of 31, so the feet are off the ground line.
    b.FillRect(x + 11, y + 23, 4, 5, Shade(kBrown, 5));
    b.FillRect(x + 17, y + 22, 4, 5, Shade(kBrown, 5));
  } else {
    // The legs move in opposite directions. Step 0 puts them at x + 9 and x + 20, spread wide;
    // step 2 at x + 15 and x + 14, crossed; steps 1 and 3 leave them at x + 12 and x + 17.
    const int swing = step == 0 ? -3 : step == 2 ? 3 : 0;
    b.FillRect(x + 12 + swing, y + 24, 4, 8, Shade(kBrown, 5));
    b.FillRect(x + 17 - swing, y + 24, 4, 8, Shade(kBrown, 4));
  }
  // Tunic and belt.
  b.Texture(x + 10, y + 14, 13, 11, tunic, 7, 9, 3);
  b.FillRect(x + 10, y + 21, 13, 2, Shade(kBrown, 3));
  // Head, hair and eye.
  b.FillEllipse(x + 9, y + 2, 14, 14, Shade(kSkin, 11));
  b.FillRect(x + 10, y + 2, 13, 4, Shade(kBrown, 6));
  // Hair at the back of the head, on the right because the hero faces left.
  b.FillRect(x + 19, y + 5, 4, 6, Shade(kBrown, 6));
  Eye(b, x + 11, y + 8);
  // Arms: forward for the shot (with the muzzle), up for the sword.
  if (pattern == kHeroShot) {
    b.FillRect(x + 3, y + 16, 9, 3, Shade(kSkin, 10));
    b.FillRect(x + 1, y + 15, 4, 4, Shade(kGrey, 5));
  } else if (pattern == kHeroSword) {
    b.FillRect(x + 8, y + 9, 3, 8, Shade(kSkin, 10));
  } else {
    // The arm swings on steps 1 and 3, between the leg movements: its left edge is x + 16, x + 20,
    // or x + 18 at rest.
    b.FillRect(x + 18 + (step == 1 ? -2 : step == 3 ? 2 : 0), y + 15, 3, 8, Shade(kSkin, 10));
  }
  if (pattern == kHeroStand + 1) b.FillRect(x + 11, y + 9, 3, 1, Shade(kSkin, 9));  // a blink
}

void DrawWalker(cIndexedBitmap& b, int x, int y, int pattern) {
  // Only the parity of the pattern counts, so patterns 2 and 3 repeat the poses of 0 and 1. The
  // feet take turns being one pixel up, and the body sinks by one pixel on odd patterns.
  const int lift = pattern % 2;
  b.FillEllipse(x + 7, y + 24 - lift, 8, 7, Shade(kBrown, 4));
  b.FillEllipse(x + 17, y + 24 - (1 - lift), 8, 7, Shade(kBrown, 4));
  b.FillEllipse(x + 3, y + 6 + lift, 26, 21, Shade(kOrange, 8));
  // The body's 21 rows are split into 10 lighter and 11 darker ones, which lights it from above.
  b.Speckle(x + 3, y + 6 + lift, 26, 10, kOrange, 9, 10, 7);
  b.Speckle(x + 3, y + 16 + lift, 26, 11, kOrange, 7, 8, 8);
  // The spots depend on k alone and ignore lift, so they keep their place in the cell while the
  // body bobs. They come before the eyes, which may cover them.
  for (int k = 0; k < 5; ++k) b.Set(x + 8 + (Grain(k, 1, 3) % 16), y + 12 + (Grain(k, 2, 3) % 10), Shade(kOrange, 5));
  Eye(b, x + 7, y + 12 + lift);
  Eye(b, x + 13, y + 12 + lift);
}

void DrawFlier(cIndexedBitmap& b, int x, int y, int pattern) {
  const bool up = pattern % 2 == 0;
  b.FillEllipse(x + 8, y + 10, 18, 16, Shade(kPurple, 8));
  b.Speckle(x + 8, y + 10, 18, 16, kPurple, 7, 9, 5);
  // The wing is ten one-pixel columns stepping a row every second column: raised it climbs from y
  // + 10 to y + 6, lowered it drops from y + 14 to y + 18. It trails to the right, behind the
  // left-facing body.
  for (int i = 0; i < 10; ++i) {
    const int wy = up ? y + 10 - i / 2 : y + 14 + i / 2;
    b.FillRect(x + 16 + i, wy, 1, 4, Shade(kPurple, 11));
  }
  Eye(b, x + 10, y + 14);
  b.FillRect(x + 6, y + 19, 3, 2, Shade(kYellow, 10));
}

void DrawTurret(cIndexedBitmap& b, int x, int y, int pattern) {
  b.Texture(x + 4, y + 16, 24, 16, kGrey, 6, 8, 9);
  b.Bevel(x + 4, y + 16, 24, 16, Shade(kGrey, 11), Shade(kGrey, 3));
  b.FillEllipse(x + 8, y + 6, 18, 16, Shade(kGrey, 9));
  b.FillRect(x + 1, y + 11, 10, 5, Shade(kGrey, 4));
  // The lamp is the one part that changes with the pattern: dim on even, bright on odd.
  b.FillRect(x + 14, y + 11, 4, 3, pattern % 2 ? Shade(kRed, 12) : Shade(kRed, 8));
}

// Takes no pattern, so both columns that PatternCount asks for get the same drawing. The rows
// below the 14 of the slab stay transparent.
void DrawMover(cIndexedBitmap& b, int x, int y) {
  b.Texture(x, y, 32, 14, kTeal, 7, 9, 11);
  b.Bevel(x, y, 32, 14, Shade(kTeal, 13), Shade(kTeal, 3));
  for (int k = 4; k < 32; k += 8) b.FillRect(x + k, y + 5, 3, 3, Shade(kTeal, 4));
}

void DrawSign(cIndexedBitmap& b, int x, int y) {
  b.FillRect(x + 14, y + 16, 4, 16, Shade(kBrown, 5));
  b.Texture(x + 3, y + 3, 26, 15, kBrown, 9, 11, 13);
  b.Bevel(x + 3, y + 3, 26, 15, Shade(kBrown, 13), Shade(kBrown, 4));
  // Three lines of mock writing, 18, 14 and 18 pixels long.
  for (int k = 0; k < 3; ++k) b.FillRect(x + 7, y + 6 + k * 4, 18 - 4 * (k % 2), 1, Shade(kBrown, 3));
}

void DrawCharacter(cIndexedBitmap& b, int graphic, int pattern, int x, int y) {
  switch (graphic) {
    case kGfxHero: DrawHero(b, x, y, pattern); break;
    case kGfxWalker: DrawWalker(b, x, y, pattern); break;
    case kGfxFlier: DrawFlier(b, x, y, pattern); break;
    case kGfxTurret: DrawTurret(b, x, y, pattern); break;
    case kGfxMover: DrawMover(b, x, y); break;
    case kGfxSign: DrawSign(b, x, y); break;
    // Returns before the outline, so an unknown graphic leaves its cell untouched.
    default: return;
  }
  // The outline comes last, once the whole figure is in the cell, so that it follows the finished
  // shape.
  b.Outline(x, y, 32, 32, kBlack);
}

// Patterns drawn per graphic.
int PatternCount(int graphic) { return graphic == kGfxHero ? kHeroDamage + 1 : graphic == kGfxWalker ? 4 : 2; }

// --- Shots, items, marks ---------------------------------------------------------------------------

void DrawShot(cIndexedBitmap& b, int shot, int pattern, int x, int y) {
  // The second pattern shifts the glow by 2, which makes the shot flicker: the fire's outer shade
  // goes from 9 to 11 while its core stays the same.
  const int glow = pattern ? 2 : 0;
  switch (shot) {
    case kShotHero:
      b.FillEllipse(x + 2, y + 5, 12, 6, Bright(1, glow));
      b.FillEllipse(x + 4, y + 6, 6, 4, kWhite);
      break;
    case kShotEnemy:
      b.FillEllipse(x + 4, y + 4, 8, 8, Bright(5, glow));
      b.Set(x + 6, y + 6, kWhite);
      break;
    case kShotFire:
      b.FillEllipse(x + 1, y + 3, 14, 10, Shade(kRed, 9 + glow));
      b.FillEllipse(x + 3, y + 5, 8, 6, Shade(kOrange, 12));
      b.FillEllipse(x + 4, y + 6, 4, 4, Shade(kYellow, 14));
      break;
    default: return;
  }
  b.Outline(x, y, 16, 16, kBlack);
}

void DrawItem(cIndexedBitmap& b, int item, int pattern, int x, int y, int size) {
  // Coordinates below are in sixteenths of the cell times s, so one drawing serves both sheets.
  // Pass 16 or 32: under 16, s would be 0 and the shapes would vanish.
  const int s = size / 16;  // 2 for the sheet, 1 for the small icons
  switch (item) {
    case kItemCoin: {
      // The coin turns by narrowing about its centre: on the sheet 24 pixels wide from x + 4, then
      // 12 from x + 10.
      const int w = pattern ? 6 * s : 12 * s;
      b.FillEllipse(x + (size - w) / 2, y + 2 * s, w, 12 * s, Shade(kYellow, 10));
      b.FillEllipse(x + (size - w) / 2 + s, y + 3 * s, w - 2 * s, 10 * s, Shade(kYellow, 12));
      b.FillRect(x + size / 2 - s / 2, y + 5 * s, s, 6 * s, Shade(kOrange, 8));
      break;
    }
    case kItem1Up:
      b.FillEllipse(x + 2 * s, y + 2 * s, 12 * s, 10 * s, Shade(kGreen, pattern ? 11 : 9));
      b.FillRect(x + 4 * s, y + 10 * s, 8 * s, 4 * s, Shade(kSkin, 13));
      for (int k = 0; k < 3; ++k) b.FillEllipse(x + (3 + 4 * k) * s, y + 4 * s, 2 * s, 2 * s, kWhite);
      break;
    case kItemHeart:
      b.FillEllipse(x + 2 * s, y + 3 * s, 7 * s, 6 * s, Shade(kPink, pattern ? 11 : 9));
      b.FillEllipse(x + 7 * s, y + 3 * s, 7 * s, 6 * s, Shade(kPink, pattern ? 11 : 9));
      // The lower part narrows from both sides by 6 pixels in 10 rows. At size 32 it starts 24
      // wide and ends 12 wide at j = 11, where the inset is 66 / 10 = 6.
      for (int j = 0; j < 6 * s; ++j) b.FillRect(x + 2 * s + j * 6 / 10, y + 6 * s + j, 12 * s - 2 * (j * 6 / 10), 1, Shade(kPink, pattern ? 11 : 9));
      b.Set(x + 5 * s, y + 5 * s, kWhite);
      break;
    case kItemGoal:
      b.FillRect(x + 3 * s, y + s, s, 14 * s, Shade(kGrey, 11));
      // The flag drops by one unit in the second pattern. The stripe drawn next stays on units
      // 3-4, which lie inside the flag in both positions.
      b.FillRect(x + 4 * s, y + (pattern ? 2 : 1) * s, 9 * s, 6 * s, Shade(kRed, 9));
      b.Texture(x + 5 * s, y + 3 * s, 5 * s, 2 * s, kRed, 10, 12, 21);
      b.FillRect(x + s, y + 14 * s, 6 * s, 2 * s, Shade(kGrey, 6));
      break;
    default: return;
  }
  b.Outline(x, y, size, size, kBlack);
}

void DrawMark(cIndexedBitmap& b, int mark, int x, int y) {
  // A badge with a small glyph: arrows, an exclamation and numbers in dots.
  b.FillEllipse(x + 20, y + 1, 11, 11, Bright(mark % kBrightGroups, 1));
  // Centre of the 11-pixel badge, which fills columns 20-30 and rows 1-11 in the cell's upper
  // right; the glyphs are placed around it.
  const int cx = x + 25, cy = y + 6;
  // The glyph repeats every four marks: 4, 8 and 12 get the exclamation, 1, 5 and 9 an arrow to
  // the right, 2, 6 and 10 one to the left, and 3, 7 and 11 dots.
  switch (mark % 4) {
    case 0: b.FillRect(cx - 1, cy - 3, 2, 4, kWhite), b.FillRect(cx - 1, cy + 2, 2, 2, kWhite); break;
    case 1: b.Line(cx - 3, cy, cx + 3, cy, kWhite), b.Line(cx + 3, cy, cx, cy - 3, kWhite), b.Line(cx + 3, cy, cx, cy + 3, kWhite); break;
    case 2: b.Line(cx - 3, cy, cx + 3, cy, kWhite), b.Line(cx - 3, cy, cx, cy - 3, kWhite), b.Line(cx - 3, cy, cx, cy + 3, kWhite); break;
    default:
      // mark / 4 + 1 dots, at most three so they fit the badge: mark 3 has one, 7 two and 11
      // three.
      for (int k = 0; k <= mark / 4 && k < 3; ++k) b.FillRect(cx - 3 + 3 * k, cy - 1, 2, 2, kWhite);
      break;
  }
  b.Outline(x, y, 32, 32, kBlack);
}

}  // namespace

// Builds each sheet in memory, fills its cells through the Draw functions and saves it. Positions
// come from the SheetLayout.h helpers, so art and cell grid are tied together there.
void WriteSheetBitmaps() {
  cIndexedBitmap blocks(kBlockSheetWidth, kBlockSheetHeight);
  // Starts at 1 because chip 0 is empty. An enumerator added before kBlockChips joins the loop by
  // itself, but its cell stays blank until DrawChip has a case for it.
  for (int chip = 1; chip < kBlockChips; ++chip) DrawChip(blocks, chip, BlockChipX(chip), BlockChipY(chip));
  blocks.Save("bmp\\Block.bmp");

  // Every sheet exists (the editor reads all eight); the sample's characters are on the first.
  for (int sheet = 0; sheet < kCharaSheets; ++sheet) {
    // A new bitmap for each sheet, so a sheet with no graphics of its own is saved blank.
    cIndexedBitmap chara(kCharaSheetWidth, kCharaSheetHeight);
    for (int g = 1; g < kCharaGraphics; ++g) {
      if (CharaSheet(g) != sheet) continue;
      for (int p = 0; p < PatternCount(g); ++p) DrawCharacter(chara, g, p, CharaPatternX(p), CharaRowY(g));
    }
    // Sheets count from 0 and file names from 1: sheet 0 becomes Character1.bmp.
    chara.Save("bmp\\Character" + std::to_string(sheet + 1) + ".bmp");
  }

  cIndexedBitmap shots(kShotSheetWidth, kShotSheetHeight);
  for (int s = 1; s < kShotGraphics; ++s)
    for (int p = 0; p < 2; ++p) DrawShot(shots, s, p, ShotCellX(s, p), ShotCellY(s));
  shots.Save("bmp\\Shot.bmp");

  // Both item sheets are filled in one loop with the same item and pattern, so the small icons
  // keep in step with the large ones.
  cIndexedBitmap items(kItemSheetWidth, kItemSheetHeight);
  cIndexedBitmap mini(kItemMiniWidth, kItemMiniHeight);
  for (int i = 1; i < kItemGraphics; ++i) {
    for (int p = 0; p < 2; ++p) {
      DrawItem(items, i, p, ItemCellX(i, p), ItemCellY(i), 32);
      DrawItem(mini, i, p, ItemMiniX(i, p), ItemMiniY(i), 16);
    }
  }
  items.Save("bmp\\Item.bmp");
  mini.Save("bmp\\Item_Mini.bmp");

  cIndexedBitmap marks(kMarkSheetWidth, kMarkSheetHeight);
  // The bound is inclusive because kMarks is the last mark's number, unlike the enum ends above,
  // which are one past the last.
  for (int m = 1; m <= kMarks; ++m) DrawMark(marks, m, MarkCellX(m), MarkCellY(m));
  marks.Save("bmp\\Mark.bmp");
}

}  // namespace sample
