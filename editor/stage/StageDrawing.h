// What the pens and the area selection of the stage editor write into the open stage (g_Stage)
// from the pen pattern of the stage document (g_StageDocument), without a window. `all` stands
// for Shift held: all three layers instead of the edit layer alone. Cells outside the stage are
// skipped at every step; pattern indices are checked against each pattern buffer's size.
#pragma once

namespace stage_drawing {

// The record of pattern element k into the cell: the edit layer, or with `all` each layer whose
// pattern holds element k. Characters go through the stage's SetCharaAt (one player character).
void PutCell(int cell, int k, bool all);
// The normal pen: the whole pattern with its top-left element at (x, y), cut at the stage edges.
void Stamp(int x, int y, bool all);
// The straight-line pen: at most 200 cells from the start cell to the end cell, the pattern's
// first row cycled along the line.
void Line(int startX, int startY, int endX, int endY, bool all);
// The rectangle pen: the rectangle between two corner cells, the pattern tiled from its top-left.
void Rect(int x0, int y0, int x1, int y1, bool all);
// The fill of the edit layer from (x, y): every 4-connected cell equal to the start cell takes
// the pattern element aligned to the start cell (offset (dx, dy) takes (dx mod W, dy mod H)).
// Two empty cells count as equal whatever else they hold. On the character layer one player
// character is kept afterwards. False when the visited map cannot be had (nothing changed).
bool Fill(int x, int y);

// The area from (x0, y0) to (x1, y1), corners in any order:
// copied into the pattern (its size the area's; cells beyond the stage edge stay default);
void CopyArea(int x0, int y0, int x1, int y1, bool all);
// emptied;
void ClearArea(int x0, int y0, int x1, int y1, bool all);
// the facing of its characters reversed where it is not inherited (with `all` or on the
// character layer only).
void ReverseFacing(int x0, int y0, int x1, int y1, bool all);

// The layer whose record of cell (x, y) a data window opens on: the edit layer when occupied,
// else the first occupied one of the other two in the search order (from blocks: characters,
// items; from characters: items, blocks; from items: characters, blocks); -1 when all are
// empty or the cell lies outside the stage.
int LayerToEdit(int x, int y, int editLayer);

}  // namespace stage_drawing
