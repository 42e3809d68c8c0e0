// The record drawers every editor window shares (the stage view, the palette windows, the data
// pages and the command dialogs' previews): a record's graphic drawn from the editor's bitmaps
// (EditorBitmaps.h) as a 32 x 32 icon at (x, y) or, with `mini`, as a 16 x 16 one in the cell's
// top-right quarter.
#pragma once

class cDibBitmap;
class cEdBlock;
class cEdChara;
class cEdItem;

// Pixels of a stage cell in every editor view.
constexpr int kViewCellPixels = 32;

// A graphic of kind 0 block, 1 character sheets, 2 items, 3 shots, 4 dedicated bitmaps (its
// GraphicSource) for a record of kind 0 block, 1 character, 2 item; a character's own state and
// facing choose its frame and sheet. Graphic 0 draws nothing; the overlay chip after it when
// `overlay` is set.
void DrawGraphic(cDibBitmap* bitmap, int x, int y, int recordKind, int graphicKind, int graphic, int frame,
                 const cEdChara* chara, int overlay, int chip, int mini);
void DrawBlockIcon(cDibBitmap* bitmap, int x, int y, const cEdBlock* block, int mini);
void DrawCharaIcon(cDibBitmap* bitmap, int x, int y, const cEdChara* chara, int mini);
void DrawItemIcon(cDibBitmap* bitmap, int x, int y, const cEdItem* item, int mini);
// Chip `chip` of the marks bitmap.
void DrawOverlay(cDibBitmap* bitmap, int x, int y, int chip, int mini);
