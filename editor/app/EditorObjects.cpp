// The editor's one set of program-wide objects and the global references through which the
// rest of the program reaches them (the order is the member order of cEditorObjects).
#include "editor/app/EditorObjects.h"

namespace {
cEditorObjects s_EditorObjects;
}  // namespace

// Each reference is bound at compile time (the address of a member of a static object), so it
// is valid before any object is built.
cEditConfig& g_EditConfig = s_EditorObjects.m_EditConfig.m_Object;
std::vector<cEdVarName>& g_VarNames = s_EditorObjects.m_VarNames.m_Object;
cEdDatabase& g_Database = s_EditorObjects.m_Database.m_Object;
cEdSystemData& g_SystemData = s_EditorObjects.m_SystemData.m_Object;
cEdCommonPalette& g_CommonPalette = s_EditorObjects.m_CommonPalette.m_Object;
cEdPrjOption& g_PrjOption = s_EditorObjects.m_PrjOption.m_Object;
cEdWorldMap& g_WorldMap = s_EditorObjects.m_WorldMap.m_Object;
cEdStage& g_Stage = s_EditorObjects.m_Stage.m_Object;
