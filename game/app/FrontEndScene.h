// The base of the front-end scenes (title, world map, stage select, options): each frame player
// 1's cursor keys repeat as menus want them and the scene's buttons act once per press, then the
// scene runs as every scene does (Init when pending, then the current state's handler).
#pragma once

#include <vector>

#include "game/runtime/scene/Scene.h"

struct DDSURFACEDATA;
struct cEdMenuItem;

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

// A state handler of a scene's table that calls a member function of the scene's class.
template <class S, void (S::*handler)()>
void MemberStateHandler(cScene& scene) {
  (static_cast<S&>(scene).*handler)();
}

// The rows of a menu of the System data: the indexes of its shown entries in order, at most
// `maxRows`; entry 0 alone when none is shown. The number of rows.
int ShownMenuRows(const std::vector<cEdMenuItem>& menu, int* rows, int maxRows);

// Releases the menu screens' extra surfaces (g_SceneSurfaces) and empties their lists.
void ReleaseSceneSurfaces();
// The extra surfaces made anew as one blank w x h surface (with a colour key when `colourKey`);
// null, after asking the main window to close, when it cannot be made.
DDSURFACEDATA* CreateSceneSurface(int w, int h, int colourKey);
