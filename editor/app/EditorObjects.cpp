// The editor's one set of program-wide objects and the global references through which the
// rest of the program reaches them (the order is the member order of cEditorObjects).
#include "editor/app/EditorObjects.h"

namespace {
cEditorObjects s_EditorObjects;
}  // namespace

// Each reference is bound at compile time (the address of a member of a static object), so it
// is valid before any object is built.
cAppWindow& g_AppWindow = s_EditorObjects.m_AppWindow.m_Object;
cModelessManager& g_ModelessManager = s_EditorObjects.m_ModelessManager.m_Object;
cEditConfig& g_EditConfig = s_EditorObjects.m_EditConfig.m_Object;
cFileState& g_EditConfigFile = s_EditorObjects.m_EditConfigFile.m_Object;
std::vector<cEdVarName>& g_VarNames = s_EditorObjects.m_VarNames.m_Object;
cEdDatabase& g_Database = s_EditorObjects.m_Database.m_Object;
cEdSystemData& g_SystemData = s_EditorObjects.m_SystemData.m_Object;
cEdCommonPalette& g_CommonPalette = s_EditorObjects.m_CommonPalette.m_Object;
cEdPrjOption& g_PrjOption = s_EditorObjects.m_PrjOption.m_Object;
cEdWorldMap& g_WorldMap = s_EditorObjects.m_WorldMap.m_Object;
cEdStage& g_Stage = s_EditorObjects.m_Stage.m_Object;
cStageDocument& g_StageDocument = s_EditorObjects.m_StageDocument.m_Object;
cEditingContext& g_EditingContext = s_EditorObjects.m_EditingContext.m_Object;
cBgmManager& g_BgmManager = s_EditorObjects.m_BgmManager.m_Object;
MCISOUNDDATA& g_SoundPreview = s_EditorObjects.m_SoundPreview.m_Object;
cEditorBitmaps& g_EditorBitmaps = s_EditorObjects.m_EditorBitmaps.m_Object;
cAnime& g_PreviewAnime = s_EditorObjects.m_PreviewAnime.m_Object;
cAreaSelection& g_AreaSelection = s_EditorObjects.m_AreaSelection.m_Object;
