#include "game/app/GameScenes.h"

#include "game/app/FrameDriver.h"
#include "game/app/StageSelectScene.h"
#include "game/app/TitleScene.h"
#include "game/runtime/StageScene.h"

void RegisterGameScenes() {
  RegisterSceneConstructor(kSceneTitle, []() -> cScene* { return new cTitleScene; });
  RegisterSceneConstructor(kSceneStageSelect, []() -> cScene* { return new cStageSelectScene; });
  RegisterSceneConstructor(kSceneStage, []() -> cScene* { return new cStageScene; });
}
