// Planted among the objects room's files by the check of the rooms' link direction
// (tests/game/runtime/CMakeLists.txt), never linked: a call up into behaviour/ and one up into
// the scene, which tools/check-links must both name.
#include "game/runtime/behaviour/CommandDispatch.h"
#include "game/runtime/scene/PlayStateWalk.h"

int PlantedUpwardCalls(cChara& chara, cRunningCommand& cmd) {
  return DispatchCommand(chara, cmd) + static_cast<int>(HashPlayState());
}
