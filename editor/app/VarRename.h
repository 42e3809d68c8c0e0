// Renaming a common variable from a picker: the text box asks for the new name next to the
// picker's button and the names are written to data\GValInfo.dat at once, whatever the dialog
// that holds the picker does afterwards.
#pragma once

class cControl;
class cModelessManager;
class cWindow;

// Asks for the name of common variable `index` (1 … count - 1; at most 12 bytes, "変数名の入力")
// on `anchor`. On OK the name is stored and the names are saved; a failed save is reported.
// 1 when the name was changed; 0 when cancelled, and 0 with a beep for index 0 or beyond the
// names.
int RenameCommonVariable(cWindow* parent, cModelessManager* manager, int index, const cControl* anchor);
