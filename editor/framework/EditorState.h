// Flags of the editor's run that its windows share.
#pragma once

// 1 once the start-up has finished.
extern int g_bStartupComplete;
// The last wParam of WM_ACTIVATEAPP: idle work runs only while it is set.
extern int g_nApplicationActive;
// Set when the editor is restored; the next idle pass gives the focus back.
extern int g_nFocusRestoreRequest;
// 0 while the stage editor window is the active editor, 1 while the world-map editor is: the
// world-map mode flag of the stage editor window (defined in editor/stage/StageEditorWindow.cpp).
extern int g_nActiveEditorKind;
// Set while a test play runs (a second one is not started, and no undo step is recorded;
// defined in editor/stage/StageDocument.cpp).
extern int g_bTestPlayBusy;

class cModelessManager;
class cBgmManager;
class cAnime;
// The editor's registry of windows and modeless dialogs, its preview music and the animation
// preview of the animation pages: program-wide objects (EditorObjects.cpp).
extern cModelessManager& g_ModelessManager;
extern cBgmManager& g_BgmManager;
extern cAnime& g_PreviewAnime;
