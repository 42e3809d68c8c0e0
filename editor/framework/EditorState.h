// Flags of the editor's run that its windows share (EditorState.cpp).
#pragma once

// 1 once the start-up has finished.
extern int g_bStartupComplete;
// The last wParam of WM_ACTIVATEAPP: idle work runs only while it is set.
extern int g_nApplicationActive;
// Set when the editor is restored; the next idle pass gives the focus back.
extern int g_nFocusRestoreRequest;
// 0 while the stage editor window is the active editor, 1 while the world-map editor is: the
// world-map mode flag, set from the opening of the world map window until it or the stage
// settings sheet reports its closing.
extern int g_nActiveEditorKind;
// Set while a test play runs (a second one is not started, and no undo step is recorded; the
// undo history is released meanwhile).
extern int g_bTestPlayBusy;

// The database window's part of the idle work, set while that window exists: whether it wants
// 60 frames a second now (an animated page is current), and its animation step.
struct cIdleAnimation {
  int (*wantsFrames)() = nullptr;
  void (*animate)(int tick) = nullptr;
};
extern cIdleAnimation g_IdleAnimation;

class cModelessManager;
class cBgmManager;
class cAnime;
// The editor's registry of windows and modeless dialogs, its preview music and the animation
// preview of the animation pages: program-wide objects (EditorObjects.cpp).
extern cModelessManager& g_ModelessManager;
extern cBgmManager& g_BgmManager;
extern cAnime& g_PreviewAnime;
