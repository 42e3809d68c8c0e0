// A seam header of the world that pulls in a header the world may not include.
#pragma once

#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/play/PlayFields.h"
