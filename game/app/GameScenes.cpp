#include "game/app/GameScenes.h"

#include "game/app/FrameDriver.h"
#include "game/app/OptionsScene.h"
#include "game/app/RankingPanel.h"
#include "game/app/ScenePalette.h"
#include "game/app/StageFileStart.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/model/StageLoading.h"
#include "game/app/StageSelectScene.h"
#include "game/app/StoryMenuScene.h"
#include "game/app/TitleScene.h"
#include "game/app/WorldMapScene.h"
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
  int IsTestPlay() const override { return g_bStageTestPlay; }
  int IsLaunchedByEditor() const override { return g_bLaunchedByEditor; }
  int RankingOn() const override { return g_FrameDriver.m_bRanking; }
  int PreviousScene() const override { return g_FrameDriver.m_nPreviousScene; }
  int FadeSpeed() const override { return g_FrameDriver.m_nFadeSpeed; }
  int RequestedScene() const override { return g_FrameDriver.m_nRequestedScene; }
  void RequestScene(int scene) override { g_FrameDriver.m_nRequestedScene = scene; }
  void LeaveStage() override {
    g_FrameDriver.m_nFrameRate = 60;
    g_FrameDriver.m_nCurrentScene = g_FrameDriver.m_nRequestedScene;
    g_FrameDriver.m_nPreviousScene = kSceneStage;
  }
  int RestartStageFile() override { return StartStageFile(g_StagePath.c_str(), 0); }
  void WaitForFrame() override { ::WaitForFrame(); }
  int RestoreLostSurfaces() override { return lpDDCon ? g_FrameDriver.RestoreLostSurfaces() : 1; }
  void PollInput(std::vector<cInputState>& states) override { g_FrameDriver.PollInput(states); }
  void Present() override { g_FrameDriver.Present(); }
  int IsActive() const override { return g_bActive; }
  int VideoStretch() const override { return g_IniSettings.DD_VideoStretch; }
  void AnimatePalette() override { ::AnimatePalette(); }
  void DrawResultPanel(int x, int y, const std::vector<int>& positions) override {
    ::DrawResultPanel(&BackBufferSD, x, y, positions);
  }
  void DrawRankingTable(int x, int y, int genre, int highlight) override {
    g_RankingTable.Draw(&BackBufferSD, x, y, genre, highlight);
  }
};

cFrameDriverEnvironment s_Environment;

}  // namespace

void RegisterGameScenes() {
  SetPlayEnvironment(&s_Environment);
  RegisterSceneConstructor(kSceneTitle, []() -> cScene* { return new cTitleScene; });
  RegisterSceneConstructor(kSceneWorldMap, []() -> cScene* { return new cWorldMapScene; });
  RegisterSceneConstructor(kSceneStoryMenu, []() -> cScene* { return new cStoryMenuScene; });
  RegisterSceneConstructor(kSceneStageSelect, []() -> cScene* { return new cStageSelectScene; });
  RegisterSceneConstructor(kSceneStage, []() -> cScene* { return new cStageScene; });
  RegisterSceneConstructor(kSceneOptions, []() -> cScene* { return new cOptionsScene; });
}
