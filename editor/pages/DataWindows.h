// Opening and closing the block, character and item data windows.
//
// A data window is held in the slot of its opener's owner: the stage palette window of its kind
// for a placed record or a stage palette entry, the common palette window of its kind for a
// common palette entry, the project options for a default record. Where that window does not
// exist (no palette windows yet) a slot of this file holds it; the modeless manager deletes a
// finished window through the slot and empties it.
#pragma once

class cModelessManager;
class cModelessSheet;
class cWindow;

// The slot that holds the data window of a record kind (0 blocks, 1 characters, 2 items) for a
// DataWindowMode.
cModelessSheet** DataWindowOwnerSlot(int kind, int mode);
// The project options' slot of the windows on its default records (mode 3); null takes it off.
void SetDefaultRecordWindowSlot(int kind, cModelessSheet** slot);

// Opens the data window of `kind` on what the stage document names (its DataWindowMode, the
// record pointer of the kind and, in modes 1 and 2, the selected entry): every other registered
// window is disabled, the window still held in the slot is deleted, a new one is made and
// created. 1 when it is open; 0 for a kind that has no window.
int OpenRecordDataWindow(int kind, cWindow* opener, cModelessManager* manager);

// The first page of a data window has gone: the stage editor's closing steps of the kind, or,
// without a stage editor, the registered windows enabled again.
void NotifyDataWindowClosed(int kind, cModelessManager* manager);

// The stage editor's and the palette windows' openers call OpenRecordDataWindow from now on.
void InstallDataWindowOpeners();
