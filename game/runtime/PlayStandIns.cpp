// The parts of the play that the frame calls and that are built beside it: until each lands,
// the smallest form the frame can run with. Each definition leaves this file for its part's own
// file when that part is built.
#include "game/runtime/StageScene.h"

// The F1 and F2 replay saves.
int cStageScene::HandleReplaySaveKeys() { return 0; }
