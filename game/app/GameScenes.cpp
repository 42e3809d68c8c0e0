/*
 * Installs the play's environment and gives the frame driver a function for each scene id that
 * builds the scene when called. WinMain runs it before InitGame, whose test play may already
 * select the stage scene by its id.
 */
#include "game/app/GameScenes.h"

#include "game/app/FrameDriver.h"
#include "game/app/FrameDriverEnvironment.h"
#include "game/app/OptionsScene.h"
#include "game/app/StageSelectScene.h"
#include "game/app/StoryMenuScene.h"
#include "game/app/TitleScene.h"
#include "game/app/WorldMapScene.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/scene/StageScene.h"

namespace {

cFrameDriverEnvironment s_Environment;

}  // namespace

void RegisterGameScenes() {
  SetPlayEnvironment(&s_Environment);
  // The stated return type matters: without it this lambda would return a cTitleScene*, and the
  // six would not share one signature.
  RegisterSceneConstructor(kSceneTitle, []() -> cScene* { return new cTitleScene; });
  RegisterSceneConstructor(kSceneWorldMap, []() -> cScene* { return new cWorldMapScene; });
  RegisterSceneConstructor(kSceneStoryMenu, []() -> cScene* { return new cStoryMenuScene; });
  RegisterSceneConstructor(kSceneStageSelect, []() -> cScene* { return new cStageSelectScene; });
  RegisterSceneConstructor(kSceneStage, []() -> cScene* { return new cStageScene; });
  RegisterSceneConstructor(kSceneOptions, []() -> cScene* { return new cOptionsScene; });
}
