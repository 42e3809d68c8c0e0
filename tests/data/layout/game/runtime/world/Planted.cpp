#include "game/runtime/play/PlayedObjects.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/play/PlayFields.h"
