// The editor's project objects, built in this order before the program starts and destroyed in
// the reverse order at its end. Defined in one place so that the order really holds (the game
// defines its own set with the game's other objects). Compiled into the editor's build only.
#include "editor/model/Database.h"
#include "editor/model/PaletteFiles.h"
#include "editor/model/Stage.h"
#include "editor/model/SystemData.h"
#include "editor/model/WorldMap.h"

namespace {
// The records below start registered for the current format.
const bool s_RecordFormat = (SetRecordVersion(kRecordVersion, g_bStripCR), true);
}  // namespace

cEdDatabase g_Database;
cEdSystemData g_SystemData;
cEdCommonPalette g_CommonPalette;
cEdWorldMap g_WorldMap;
cEdStage g_Stage;

namespace {
// The records inherit from the project's common palette and from the current stage's palette.
const bool s_PalettesRegistered = (SetPaletteLists(kPaletteCommon, g_CommonPalette.PaletteLists()),
                                   SetPaletteLists(kPaletteStage, g_Stage.PaletteLists()), true);
}  // namespace
