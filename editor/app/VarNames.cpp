#include "editor/app/VarNames.h"

std::vector<cEdVarName> g_VarNames;
const char* const kVarNamesFile = "data\\GValInfo.dat";
