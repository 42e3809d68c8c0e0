// The stage select scene (scene 3): challenge mode's menu. The challenge worlds are listed as
// numbered rows (world n plays the stage group of data\stgq\cNN-1), cleared worlds carry a sign
// and their best total; the total score and, on request, the ranking of the world under the
// cursor are shown. Deciding on a row starts the first stage of its world.
#pragma once

#include "game/app/FrontEndScene.h"

struct DDSURFACEDATA;

// The states of the stage select scene.
enum StageSelectState { kStageSelectFadeIn = 0, kStageSelectChooseWorld = 1, kStageSelectFadeOut = 2 };

// The most rows the list shows at once.
constexpr int kStageSelectRows = 10;

class cStageSelectScene : public cFrontEndScene {
 public:
  cStageSelectScene();
  // Releases the scene's system surfaces and its screen surface.
  ~cStageSelectScene() override;
  cStageSelectScene(const cStageSelectScene&) = delete;
  cStageSelectScene& operator=(const cStageSelectScene&) = delete;

  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  // The state handler of the list.
  void ChooseWorld();

  // The number of worlds listed (every challenge world with the System data's all-worlds flag,
  // else the worlds opened so far) and the rows shown from the first row on.
  void UpdateCounts();
  // The play state's stage base of world `worldNumber` (1-based) and, while the game kind keeps
  // rankings, that world's ranking.
  void PrepareWorld(int worldNumber);
  // The screen surface (the only one of g_SceneSurfaces) made anew and rendered.
  void BuildScreen();
  // The whole screen: window box, heading, total score, column heading, the rows, the ranking.
  void RenderScreen(DDSURFACEDATA* surface);
  // The screen surface (rendered again when it was re-created) and the palette step.
  void DrawScreen();

  int m_nFirstRow = 0;    // the world on the top row
  int m_nWorldCount = 0;  // worlds listed
  int m_nRowsShown = 0;   // rows on screen: 10, or fewer near the end of the list
};

// The stage file of challenge world `worldNumber` as the list names it: the challenge prefix of
// the path table, the number in two digits, "-1." and the stage file stem (data\stgq\c01-1.stgq).
void FormatChallengeStageFile(char* out, int size, int worldNumber);
