#pragma once

#include "game/runtime/objects/Chara.h"
