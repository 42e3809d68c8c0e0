// The steps the editor's small modal dialogs share: OK (1000) and Cancel (1001) and their
// closing.
#pragma once

#include <windows.h>

class cDialog;

// OK (1000) stores every control of the dialog and ends it with 1; Cancel (1001, Escape) ends
// it with 0. 1 when the command was one of them.
int EndOnOkCancel(cDialog& dialog, WPARAM wParam);
// The messages of such a dialog: the dialog's own procedure; closing ends with 0.
LRESULT ModalDialogMessage(cDialog& dialog, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
