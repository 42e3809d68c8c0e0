// The names of the project's common variables (data\GValInfo.dat). Entry 0 is kept in the file
// but never offered; the variable pickers label entries 1 to count - 1.
#pragma once

#include <vector>

#include "model/VarName.h"

// The project's common variable names, one of the editor's program-wide objects
// (EditorObjects.cpp).
extern std::vector<cEdVarName>& g_VarNames;

// Where the names are kept, relative to the project folder.
extern const char* const kVarNamesFile;
