/*
 * Forwards the play's requests to the global frame driver, the program's flags and the drawing
 * code, and holds no state of its own. A nested frame goes through WaitForFrame,
 * RestoreLostSurfaces, PollInput, drawing and Present, in the same order as Step. The panels draw
 * to the back buffer, so they have to be called before Present to show in that frame.
 */
#include "game/app/FrameDriverEnvironment.h"

#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/RankingPanel.h"
#include "game/app/ScenePalette.h"
#include "game/app/StageFileStart.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/model/StageLoading.h"

int cFrameDriverEnvironment::PlayMode() const { return g_FrameDriver.m_nPlayMode; }
int cFrameDriverEnvironment::GameKind() const { return g_FrameDriver.m_nGameKind; }
int cFrameDriverEnvironment::IsEditorTestPlay() const { return g_bLaunchedByEditor && g_bStageTestPlay; }
void cFrameDriverEnvironment::SetFrameRate(int framesPerSecond) { g_FrameDriver.m_nFrameRate = framesPerSecond; }
int cFrameDriverEnvironment::IsTestPlay() const { return g_bStageTestPlay; }
int cFrameDriverEnvironment::IsLaunchedByEditor() const { return g_bLaunchedByEditor; }
int cFrameDriverEnvironment::RankingOn() const { return g_FrameDriver.m_bRanking; }
int cFrameDriverEnvironment::PreviousScene() const { return g_FrameDriver.m_nPreviousScene; }
int cFrameDriverEnvironment::FadeSpeed() const { return g_FrameDriver.m_nFadeSpeed; }
int cFrameDriverEnvironment::RequestedScene() const { return g_FrameDriver.m_nRequestedScene; }
// Only records the wish; the stage goes on running until LeaveStage copies it into the current
// scene.
void cFrameDriverEnvironment::RequestScene(int scene) { g_FrameDriver.m_nRequestedScene = scene; }

// The stage object still exists when this returns; the next Step deletes it in SwitchScene. The
// rate goes back to 60 because a stage may have set another, and the requested scene has to be set
// before this call.
void cFrameDriverEnvironment::LeaveStage() {
  g_FrameDriver.m_nFrameRate = 60;
  g_FrameDriver.m_nCurrentScene = g_FrameDriver.m_nRequestedScene;
  g_FrameDriver.m_nPreviousScene = kSceneStage;
}

int cFrameDriverEnvironment::RestartStageFile() { return StartStageFile(g_StagePath.c_str(), 0); }
// Calls BeginFrame and not just the global WaitForFrame, so the work timer restarts for nested
// frames too.
void cFrameDriverEnvironment::WaitForFrame() { g_FrameDriver.BeginFrame(); }
// Without a DirectDraw connection there is nothing to restore, which counts as success, as in
// Step.
int cFrameDriverEnvironment::RestoreLostSurfaces() { return lpDDCon ? g_FrameDriver.RestoreLostSurfaces() : 1; }
void cFrameDriverEnvironment::PollInput(std::vector<cInputState>& states) { g_FrameDriver.PollInput(states); }
// Goes through EndFrame, so nested frames are counted and show the rate before the present.
void cFrameDriverEnvironment::Present() { g_FrameDriver.EndFrame(); }
int cFrameDriverEnvironment::IsActive() const { return g_bActive; }
int cFrameDriverEnvironment::VideoStretch() const { return g_IniSettings.DD_VideoStretch; }
// The leading :: picks the global function; without it the method would call itself without end.
void cFrameDriverEnvironment::AnimatePalette() { ::AnimatePalette(); }

void cFrameDriverEnvironment::DrawResultPanel(int x, int y, const std::vector<int>& positions) {
  ::DrawResultPanel(&BackBufferSD, x, y, positions);
}

void cFrameDriverEnvironment::DrawRankingTable(int x, int y, int genre, int highlight) {
  g_RankingTable.Draw(&BackBufferSD, x, y, genre, highlight);
}
