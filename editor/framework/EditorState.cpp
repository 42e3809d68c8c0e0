/*
 * Gives the editor's shared run flags their start values, zero.
 */
#include "editor/framework/EditorState.h"

int g_bStartupComplete = 0;
int g_nApplicationActive = 0;
int g_nFocusRestoreRequest = 0;
int g_nActiveEditorKind = 0;
int g_bTestPlayBusy = 0;
cIdleAnimation g_IdleAnimation;
