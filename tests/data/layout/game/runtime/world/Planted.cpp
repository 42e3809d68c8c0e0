#include "game/runtime/scene/StageScene.h"
#include "game/runtime/scene/SubStepCharas.h"
#include "game/runtime/play/PlayFields.h"
