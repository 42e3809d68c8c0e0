// The base of the front-end scenes (title, world map, stage select, options): each frame player
// 1's cursor keys repeat as menus want them and the scene's buttons act once per press, then the
// scene runs as every scene does (Init when pending, then the current state's handler).
#pragma once

#include <vector>

#include "game/runtime/Scene.h"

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
