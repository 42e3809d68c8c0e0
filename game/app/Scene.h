// The scene base: title, world map, story menu, stage select, stage play and options are scenes.
// A scene's Run is called once per frame while it is current; it runs Init once, then the
// handler of its state: handler 0 fades in, the last one fades out and switches to the requested
// scene.
#pragma once

#include <vector>

enum SceneId { kSceneTitle = 0, kSceneWorldMap = 1, kSceneStoryMenu = 2, kSceneStageSelect = 3, kSceneStage = 4,
               kSceneOptions = 5, kScenes = 6 };

class cScene {
 public:
  using Handler = void (*)(cScene* scene);

  cScene() = default;
  virtual ~cScene() = default;
  cScene(const cScene&) = delete;
  cScene& operator=(const cScene&) = delete;

  virtual void Run() {}
  virtual void Init() {}
  virtual void FadeIn() {}
  virtual void FadeOut() {}

  // The shared first and last handlers of every table.
  static void FadeInHandler(cScene* scene) { scene->FadeIn(); }
  static void FadeOutHandler(cScene* scene) { scene->FadeOut(); }

  // Step 2 of the scene cycle: Init when the state index is -1 (then 0), then the handler at the
  // state index (none when the index is outside the table).
  void RunHandlers();

  int m_nState = -1;    // index into the handler table; -1: Init has not run yet
  int m_nSubStep = 0;   // free for the handlers
  std::vector<Handler> m_Handlers;
};

// Scenes are made by the constructor registered for their id (each scene registers its own);
// an id without one runs nothing.
using SceneConstructor = cScene* (*)();
void RegisterSceneConstructor(int id, SceneConstructor constructor);
SceneConstructor FindSceneConstructor(int id);
