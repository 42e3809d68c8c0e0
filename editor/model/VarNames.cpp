/*
 * Defines where the common variable names are stored.
 */
#include "editor/model/VarNames.h"

const char* const kVarNamesFile = "data\\GValInfo.dat";
