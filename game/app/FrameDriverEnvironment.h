// The play's view of the frame driver and the program around it, which RegisterGameScenes
// installs: the frame driver's mode, kind, frame rate and scenes, the program's flags, its nested
// frames and panels. The seed of a new attempt is the clock's, as the base class gives it.
#pragma once

#include <vector>

#include "game/runtime/play/PlayEnvironment.h"

class cFrameDriverEnvironment : public cPlayEnvironment {
 public:
  int PlayMode() const override;
  int GameKind() const override;
  int IsEditorTestPlay() const override;
  void SetFrameRate(int framesPerSecond) override;
  int IsTestPlay() const override;
  int IsLaunchedByEditor() const override;
  int RankingOn() const override;
  int PreviousScene() const override;
  int FadeSpeed() const override;
  int RequestedScene() const override;
  void RequestScene(int scene) override;
  void LeaveStage() override;
  int RestartStageFile() override;
  void WaitForFrame() override;
  int RestoreLostSurfaces() override;
  void PollInput(std::vector<cInputState>& states) override;
  void Present() override;
  int IsActive() const override;
  int VideoStretch() const override;
  void AnimatePalette() override;
  void DrawResultPanel(int x, int y, const std::vector<int>& positions) override;
  void DrawRankingTable(int x, int y, int genre, int highlight) override;
};
