#include "editor/framework/EditingContext.h"
#include "editor/pages/RecordPage.h"
#include <vector>
