#include "game/app/StageFileStart.h"

#include "game/model/GameObjects.h"
#include "game/model/StageLoading.h"

int StartStageFile(const char* path, int) { return StartStageFromFile(path, 0, &g_StageSettings); }
