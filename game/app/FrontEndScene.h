// The base of the front-end scenes (title, world map, stage select, options): each frame player
// 1's cursor keys repeat as menus want them and the scene's buttons act once per press, then the
// scene runs as every scene does (Init when pending, then the current state's handler).
#pragma once

#include "game/runtime/Scene.h"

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
