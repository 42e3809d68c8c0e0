#include "game/graphics/Surface.h"
#include "editor/model/EditConfig.h"
