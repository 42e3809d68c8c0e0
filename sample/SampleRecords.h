// The sample project's records, filled through the record classes: the databases, the system
// data, the common palette, the stages, the world map and the project options.
#pragma once

#include <string>
#include <vector>

#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/VarName.h"
#include "model/WorldMap.h"

namespace sample {

void FillDatabase(cEdDatabase& db);
void FillSystemData(cEdSystemData& system);
// Needs the databases in g_Database (the records check their references against them).
void FillCommonPalette(cEdCommonPalette& palette);
// Stage `index` (0-2) of the sample, or with -1 the project's default stage for new stages;
// needs the common palette registered (the placed records inherit from it).
void FillStage(cEdStage& stage, int index);
void FillWorldMap(cEdWorldMap& map);
std::vector<cEdVarName> CommonVarNames();

}  // namespace sample
