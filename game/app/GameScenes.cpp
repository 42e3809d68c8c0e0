#include "game/app/GameScenes.h"

#include "game/app/FrameDriver.h"
#include "game/app/OptionsScene.h"
#include "game/app/StageSelectScene.h"
#include "game/app/TitleScene.h"
#include "game/app/GameGlobals.h"
#include "game/runtime/PlayEnvironment.h"
#include "game/runtime/StageScene.h"

namespace {

// The play sees the frame driver's mode, kind and frame rate.
class cFrameDriverEnvironment : public cPlayEnvironment {
 public:
  int PlayMode() const override { return g_FrameDriver.m_nPlayMode; }
  int GameKind() const override { return g_FrameDriver.m_nGameKind; }
  int IsEditorTestPlay() const override { return g_bLaunchedByEditor && g_bStageTestPlay; }
  void SetFrameRate(int framesPerSecond) override { g_FrameDriver.m_nFrameRate = framesPerSecond; }
};

cFrameDriverEnvironment s_Environment;

}  // namespace

void RegisterGameScenes() {
  SetPlayEnvironment(&s_Environment);
  RegisterSceneConstructor(kSceneTitle, []() -> cScene* { return new cTitleScene; });
  RegisterSceneConstructor(kSceneStageSelect, []() -> cScene* { return new cStageSelectScene; });
  RegisterSceneConstructor(kSceneStage, []() -> cScene* { return new cStageScene; });
  RegisterSceneConstructor(kSceneOptions, []() -> cScene* { return new cOptionsScene; });
}
