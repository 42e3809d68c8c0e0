#include "editor/app/EditorObjects.h"
#include "game/app/GameObjects.h"
