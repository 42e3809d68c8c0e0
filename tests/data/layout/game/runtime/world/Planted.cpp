#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/play/PlayFields.h"
