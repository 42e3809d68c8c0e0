// A character taking a palette item (a block's item, the item command): its sound, display and
// item commands. The result is that of the item's commands (1: the stage is cleared, 2: the hero
// died).
#pragma once

class cChara;

// The palette item (source 1 the common palette, 2 the stage palette; index) made into a
// temporary item that has appeared, and taken by `chara`; 0 when there is no such item. An item
// whose commands are running (it is taken again from its own commands, directly or through other
// items) is not taken again, nor is one past 256 get-items nested in each other's commands: 0,
// and the first such get-item of a stage attempt writes a report-log line.
int AcquirePaletteItem(int source, int index, cChara& chara);
