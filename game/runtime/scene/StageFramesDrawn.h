// Whether a frame of the stage's play draws into the back buffer (cStageScene::DrawFrame). Off,
// a frame advances all the rest as it would after its drawing, and the play is the same (the
// drawing changes no play state): a bench times the logic alone so. On in the programs.
#pragma once

extern bool g_bStageFramesDrawn;
