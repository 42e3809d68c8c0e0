/*
 * Defines the launch flag, which stays 0 unless start-up code sets it.
 */
#include "model/BuildFlavour.h"

int g_bLaunchedByEditor = 0;
