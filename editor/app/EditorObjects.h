// The editor's program-wide objects: built before the program's entry in one fixed order and
// destroyed in the reverse order after it returns. cEditorObjects below holds them all as its
// members in that order; the program's one instance of it lives in EditorObjects.cpp, which also
// defines the global references (declared in the headers of their kinds) every other source
// uses. The records refer to some of them, so EditorObjects.cpp belongs to the editor program
// and its tests (the editor_objects library), never to the records' own library.
#pragma once

#include <vector>

#include "editor/app/AppWindow.h"
#include "editor/app/AreaSelection.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/SoundPreview.h"
#include "editor/model/EditConfig.h"
#include "editor/model/VarNames.h"
#include "editor/stage/StageDocument.h"
#include "editor/stage/StageEditingContext.h"
#include "foundation/Anime.h"
#include "foundation/BgmManager.h"
#include "foundation/ButtonLog.h"
#include "foundation/ModelessManager.h"
#include "foundation/ProgramObjects.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/PrjOption.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

// Every object in the order in which it is built. A new object is one member more, at its place
// in this order, plus its global reference in EditorObjects.cpp.
struct cEditorObjects {
  // The records below start registered for the current format; the editor keeps carriage
  // returns.
  cProgramStep m_RecordFormat{"record format", [] { SetRecordVersion(kRecordVersion, 0); }};

  cProgramObject<cAppWindow> m_AppWindow{"g_AppWindow"};
  cProgramObject<cModelessManager> m_ModelessManager{"g_ModelessManager"};
  // The thread's mouse-button history, from which each window reads its own clicks.
  cProgramObject<cButtonLog> m_ButtonLog{"button history kept"};
  cProgramObject<cEditConfig> m_EditConfig{"g_EditConfig"};
  cProgramObject<cFileState> m_EditConfigFile{"g_EditConfigFile"};
  cProgramObject<std::vector<cEdVarName>> m_VarNames{"g_VarNames"};
  cProgramObject<cEdDatabase> m_Database{"g_Database"};
  cProgramObject<cEdSystemData> m_SystemData{"g_SystemData"};
  cProgramObject<cEdCommonPalette> m_CommonPalette{"g_CommonPalette"};
  cProgramObject<cEdPrjOption> m_PrjOption{"g_PrjOption"};
  cProgramObject<cEdWorldMap> m_WorldMap{"g_WorldMap"};
  cProgramObject<cEdStage> m_Stage{"g_Stage"};
  cProgramObject<cStageDocument> m_StageDocument{"g_StageDocument"};
  // The data pages' and behaviour dialogs' way to the document and the stage editor window.
  cProgramObject<cStageEditingContext> m_EditingContext{"g_EditingContext"};
  // The records inherit from the project's common palette and from the current stage's palette
  // (registered while these objects live).
  cProgramObject<cScopedPaletteLists> m_CommonPaletteLists{"common palette registered", kPaletteCommon,
                                                           m_CommonPalette.m_Object.PaletteLists()};
  cProgramObject<cScopedPaletteLists> m_StagePaletteLists{"stage palette registered", kPaletteStage,
                                                          m_Stage.m_Object.PaletteLists()};
  cProgramObject<cBgmManager> m_BgmManager{"g_BgmManager"};
  cProgramObject<MCISOUNDDATA> m_SoundPreview{"g_SoundPreview"};
  cProgramObject<cEditorBitmaps> m_EditorBitmaps{"g_EditorBitmaps"};
  cProgramObject<cAnime> m_PreviewAnime{"g_PreviewAnime"};
  cProgramObject<cAreaSelection> m_AreaSelection{"g_AreaSelection"};
};
