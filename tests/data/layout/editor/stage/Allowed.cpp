#include "editor/pages/DataWindows.h"
#include "editor/framework/SafeDelete.h"
#include "resources/EditorIds.h"
