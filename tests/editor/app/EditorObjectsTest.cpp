// The editor's program-wide objects: built in their fixed order with the record format set
// first, destroyed in the reverse order, and the palettes they register given back when they go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramObjectsOrder.h"
#include "editor/app/EditorObjects.h"

namespace {

const std::vector<std::string> kEditorOrder = {
    "record format",   "g_AppWindow",     "g_ModelessManager", "button history kept", "g_EditConfig", "g_EditConfigFile",
    "g_VarNames",      "g_Database",      "g_SystemData",      "g_CommonPalette",
    "g_PrjOption",     "g_WorldMap",      "g_Stage",           "g_StageDocument",
    "g_EditingContext", "common palette registered", "stage palette registered", "g_BgmManager",
    "g_SoundPreview",  "g_EditorBitmaps", "g_PreviewAnime",    "g_AreaSelection"};

TEST(EditorObjectsTest, BuiltInOrderAfterTheRecordFormatAndDestroyedInReverse) {
  test::ProgramObjectsOrder order(0);
  auto objects = std::make_unique<cEditorObjects>();
  order.ExpectBuilt(kEditorOrder, 0);
  EXPECT_TRUE(order.Names(false).empty());
  EXPECT_EQ(&objects->m_CommonPalette.m_Object.m_vChara, GetPaletteLists(kPaletteCommon).charas);
  EXPECT_EQ(&objects->m_Stage.m_Object.m_vPaletteBlock, GetPaletteLists(kPaletteStage).blocks);

  objects.reset();
  order.ExpectDestroyed(kEditorOrder);
  EXPECT_EQ(&g_CommonPalette.m_vChara, GetPaletteLists(kPaletteCommon).charas);
  EXPECT_EQ(&g_Stage.m_vPaletteBlock, GetPaletteLists(kPaletteStage).blocks);
}

}  // namespace
