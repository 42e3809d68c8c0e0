// The objects the stage scene keeps that the parts of the play still to come define in full:
// until each has its own file, the smallest form the scene can hold and destroy. Each class
// leaves this file for its own when its part is built.
#pragma once

#include <cstdint>

#include "game/model/EffectState.h"
#include "game/runtime/scene/ScreenColour.h"

class cChara;           // characters, the hero among them (held by pointer only)
class cRunningFlow;     // a character's running flow (pointer only)
class cRunningCommand;  // a running command of a flow (pointer only)
class cEdCommand;

