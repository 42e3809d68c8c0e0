// Opening and closing the block, character and item data windows.
//
// A data window is held in a slot of its opener's: the stage palette window of its kind for a
// placed record or a stage palette entry, the common palette window of its kind for a common
// palette entry, the project options for a default record. The opener hands that slot over; the
// modeless manager deletes a finished window through it and empties it.
#pragma once

class cModelessManager;
class cModelessSheet;
class cWindow;

// Opens the data window of `kind` on what the editing context names (its DataWindowMode and the
// edited record of the kind): every other registered window is disabled, the window still held
// in `slot` is deleted, a new one is made into the slot and created. 1 when it is open; 0 for a
// kind that has no window.
int OpenRecordDataWindow(int kind, cWindow* opener, cModelessManager* manager, cModelessSheet** slot);

// The first page of a data window has gone: the stage editor's closing steps of the kind, or,
// without a stage editor, the registered windows enabled again.
void NotifyDataWindowClosed(int kind, cModelessManager* manager);
