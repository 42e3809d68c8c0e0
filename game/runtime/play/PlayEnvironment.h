// What the play needs to know of the program around it: the mode being played, the game kind,
// whether the editor started this run as a test play, the frame rate the frame driver keeps and
// the seed of a new attempt. The game program installs its frame driver's view; until then (and
// in the runtime's tests) a plain set of values answers.
#pragma once

#include <cstdint>
#include <vector>

class cInputState;

// Play modes as the title menu numbers them; 4 plays a replay.
constexpr int kPlayModeReplay = 4;

class cPlayEnvironment {
 public:
  virtual ~cPlayEnvironment() = default;
  virtual int PlayMode() const = 0;
  virtual int GameKind() const = 0;
  // Started by the editor for a test play (both the launched-by-editor and the test-play flag).
  virtual int IsEditorTestPlay() const = 0;
  virtual void SetFrameRate(int framesPerSecond) = 0;

  // The scene's view of the frame driver and the program: the single-stage test-play flag, the
  // launched-by-editor flag, the ranking switch of the mode, the scene that ran before, the fade
  // speed and the scene to switch to after the fade-out.
  virtual int IsTestPlay() const { return 0; }
  virtual int IsLaunchedByEditor() const { return 0; }
  virtual int RankingOn() const { return 0; }
  virtual int PreviousScene() const { return -1; }
  virtual int FadeSpeed() const { return 16; }
  virtual int RequestedScene() const { return -1; }
  virtual void RequestScene(int /*scene*/) {}
  // The fade-out is over: frame rate 60, the requested scene becomes the current one, the stage
  // scene (4) the previous one.
  virtual void LeaveStage() {}
  // The free mode's restart of the stage file (0 when it cannot be loaded).
  virtual int RestartStageFile() { return 1; }
  // The nested frames of the pause and ranking loops: pacing (the frame's start), lost surfaces (0
  // when they cannot be restored), the input poll, the present (the frame's end, which shows the
  // frame rate as every frame of the game does), and the application-active flag.
  virtual void WaitForFrame() {}
  virtual int RestoreLostSurfaces() { return 1; }
  virtual void PollInput(std::vector<cInputState>& states);
  virtual void Present() {}
  virtual int IsActive() const { return 1; }
  // System.ini's DD_VideoStretch (which copies of the sheets the overlays draw from).
  virtual int VideoStretch() const { return 0; }
  // One step of the palette animation (once per drawn stage frame).
  virtual void AnimatePalette() {}
  // The stage-clear result panel (the game program's ranking panels).
  virtual void DrawResultPanel(int /*x*/, int /*y*/, const std::vector<int>& /*positions*/) {}
  // One genre of the ranking table with a place highlighted (the game program's ranking panels).
  virtual void DrawRankingTable(int /*x*/, int /*y*/, int /*genre*/, int /*highlight*/) {}
  // The seed of a new attempt whose keys are kept for a replay: the clock's (timeGetTime).
  virtual int32_t NewAttemptSeed();
};

// The values a test sets directly.
class cPlayValues : public cPlayEnvironment {
 public:
  int PlayMode() const override { return m_nPlayMode; }
  int GameKind() const override { return m_nGameKind; }
  int IsEditorTestPlay() const override { return m_bEditorTestPlay; }
  void SetFrameRate(int framesPerSecond) override { m_nFrameRate = framesPerSecond; }

  int m_nPlayMode = 3;
  int m_nGameKind = 2;
  int m_bEditorTestPlay = 0;
  int m_nFrameRate = 60;

  int IsTestPlay() const override { return m_bTestPlay; }
  int IsLaunchedByEditor() const override { return m_bLaunchedByEditor; }
  int RankingOn() const override { return m_bRanking; }
  int PreviousScene() const override { return m_nPreviousScene; }
  int RequestedScene() const override { return m_nRequestedScene; }
  void RequestScene(int scene) override { m_nRequestedScene = scene; }
  void LeaveStage() override {
    m_nFrameRate = 60;
    m_nCurrentScene = m_nRequestedScene;
    m_nPreviousScene = 4;
    ++m_nStageLeft;
  }
  int RestartStageFile() override {
    ++m_nRestarts;
    return m_bRestartWorks;
  }

  int m_bTestPlay = 0;
  int m_bLaunchedByEditor = 0;
  int m_bRanking = 0;
  int m_nPreviousScene = -1;
  int m_nRequestedScene = -1;
  int m_nCurrentScene = 4;
  int m_nStageLeft = 0;
  int m_nRestarts = 0;
  int m_bRestartWorks = 1;
};

// The installed environment (a cPlayValues of the runtime's own while none is installed).
cPlayEnvironment& PlayEnvironment();
// Installs an environment; null puts the runtime's own values back.
void SetPlayEnvironment(cPlayEnvironment* environment);
