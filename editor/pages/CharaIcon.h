// The 32-pixel icon of a character record as the editor's previews show it: the record's
// graphic (kind, number, frame, facing) from the editor's bitmaps.
#pragma once

class cDibBitmap;
class cEdChara;

// Draws the character's graphic at x, y (a 16-pixel icon with `mini`). Graphic number 0 draws
// nothing, and so does a sheet or a dedicated bitmap that is not loaded. Characters take the
// frame along their sheet's row; items alternate between their two cells; blocks and shots
// show their one cell; a dedicated bitmap takes the frame along its strip, a giant one scaled
// into the icon.
void DrawCharaIcon(cDibBitmap& target, int x, int y, const cEdChara& chara, int mini);
