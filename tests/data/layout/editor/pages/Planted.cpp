#include "editor/pages/Planted.h"
#include "editor/behaviour/CondHost.h"
#include "editor/stage/StageDocument.h"
#include "model/Stage.h"
