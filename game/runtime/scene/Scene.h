// The base of the game's scenes (title, world map, story menu, stage select, stage play,
// options): a state index into a table of handlers and a step counter the handlers use as
// their phase. The frame driver calls Run once a frame.
#pragma once

#include <vector>

class cScene {
 public:
  using Handler = void (*)(cScene& scene);

  virtual ~cScene() = default;
  // Runs Init when the state is -1 (then state 0), then the current state's handler.
  virtual void Run();
  virtual void Init() {}
  virtual void FadeIn() {}
  virtual void FadeOut() {}

  // The shared first and last handlers of every table.
  static void FadeInHandler(cScene& scene) { scene.FadeIn(); }
  static void FadeOutHandler(cScene& scene) { scene.FadeOut(); }

  int m_nState = -1;  // -1: Init has not run yet
  int m_nStep = 0;    // free for the handlers
  std::vector<Handler> m_Handlers;

 protected:
  // The handler of the current state (nothing for a state outside the table).
  void RunState();
};
