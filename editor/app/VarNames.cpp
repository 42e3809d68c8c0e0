/*
 * Defines the relative path under which the common variable names are saved.
 */
#include "editor/app/VarNames.h"

const char* const kVarNamesFile = "data\\GValInfo.dat";
