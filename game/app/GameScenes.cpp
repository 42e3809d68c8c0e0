#include "game/app/GameScenes.h"

#include "game/app/FrameDriver.h"
#include "game/app/OptionsScene.h"
#include "game/app/TitleScene.h"
#include "game/runtime/StageScene.h"

void RegisterGameScenes() {
  RegisterSceneConstructor(kSceneTitle, []() -> cScene* { return new cTitleScene; });
  RegisterSceneConstructor(kSceneStage, []() -> cScene* { return new cStageScene; });
  RegisterSceneConstructor(kSceneOptions, []() -> cScene* { return new cOptionsScene; });
}
