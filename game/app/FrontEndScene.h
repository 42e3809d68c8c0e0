// The base of the front-end scenes (title, world map, stage select, options): each frame player
// 1's cursor keys repeat as menus want them and the scene's buttons act once per press, then the
// scene runs as every scene does (Init when pending, then the current state's handler).
#pragma once

#include "game/runtime/Scene.h"

struct DDSURFACEDATA;

// The buttons a front-end scene latches: decide and cancel (title, options), or the first four
// (world map and stage select, whose third and fourth buttons show the rankings).
constexpr int kLatchDecideCancel = 3;
constexpr int kLatchFourButtons = 15;

class cFrontEndScene : public cScene {
 public:
  explicit cFrontEndScene(int buttonMask) : m_nButtonMask(buttonMask) {}
  void Run() override;

 private:
  int m_nButtonMask;
};

// One step of the fade from black at the frame driver's fade speed; true once it is complete.
bool FadeInStep();
// One step of the fade to black; once it is complete the back buffer is cleared to colour 16,
// the menu cursor reset and the frame driver switched from scene `ownId` to the requested one.
void FadeOutToRequestedScene(int ownId);

// The front-end scenes' work surfaces (g_SceneSurfaces with their definitions) released and
// emptied.
void ReleaseSceneSurfaces();
// The work surfaces made anew as one blank w x h surface (with a colour key when `colourKey`);
// null, after asking the main window to close, when it cannot be made.
DDSURFACEDATA* CreateSceneSurface(int w, int h, int colourKey);
