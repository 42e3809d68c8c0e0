#pragma once

#include "game/runtime/play/PlayFields.h"
