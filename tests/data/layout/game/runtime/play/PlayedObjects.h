// A header of a lower room that pulls in a header of a higher one.
#pragma once

#include "game/runtime/play/PlayFields.h"
#include "game/runtime/objects/CharaSearch.h"
