/*
 * Saves a default project record by record and gives up at the first save that does not return 1;
 * the folders come first because the saves write into them.
 */
#include "NewProjectFixture.h"

#include "game/app/GameObjects.h"
#include "model/ProjectPaths.h"

namespace test {

bool WriteNewProject(const char* gameTitle) {
  CreateProjectFolders();
  g_Database.SetDefault();
  if (g_Database.SaveAll() != 1) return false;
  cEdSystemData system;
  system.m_strGameTitle = gameTitle;
  cEdWorldMap map;
  map.SetSize(30, 20);
  return system.Save(g_PathTable[kPathSystemData]) == 1 &&
         cEdCommonPalette().Save(g_PathTable[kPathCommonPalette]) == 1 && map.Save(g_PathTable[kPathWorldMap]) == 1;
}

}  // namespace test
