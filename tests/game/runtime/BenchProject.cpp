/*
 * Makes a bench project's default folder in the current folder, either by saving the data model's
 * defaults or by copying an existing project. The fixture variant saves its files under data and
 * then renames that folder, so its stage path is valid again only after the first-run copy. A
 * failed step makes Fill return false, and what was already written stays.
 */
#include "BenchProject.h"

#include <windows.h>

#include "TestSupport.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/ProjectPaths.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "model/WorldMap.h"

namespace bench {
namespace {

constexpr const char* kFixtureStage = "data\\stgq\\Bench.stgq_677";

// The stage: the default settings at 20 x 15 and the player character.
bool WriteFixtureStage() {
  cEdStage stage;
  stage.SetDefault();
  stage.m_strName = "ベンチ";
  stage.m_nWidth = 20;
  stage.m_nHeight = 15;
  // The last column and row: 20 - 1 and 15 - 1.
  stage.m_nScrollMaxX = 19;
  stage.m_nScrollMaxY = 14;
  ReinitVector(stage.m_vVarName, 255);
  cEdChara hero;
  hero.m_cOperation = kOperatedByPlayer;
  hero.m_sGraphic = 1;
  hero.m_sX = 2;
  hero.m_sY = 10;
  stage.m_vChara.push_back(hero);
  return stage.Save(kFixtureStage) != 0;
}

}  // namespace

bool cFixtureProject::Fill() {
  // Written where the game reads them, then moved to default\ for the first-run copy.
  CreateProjectFolders();
  cEdDatabase database;
  database.SetDefault();
  cEdSystemData system;
  system.SetDefault();
  cEdCommonPalette palette;
  palette.SetDefault();
  cEdWorldMap map;
  map.SetDefault();
  const bool written = database.SaveAll() && system.Save(kSystemDataFile) && palette.Save(kCommonPaletteFile) &&
                       map.Save(kWorldMapFile) && WriteFixtureStage();
  // The rename fails when default already exists, so the current folder must not have one.
  return written && MoveFileA("data", "default");
}

std::string cFixtureProject::StagePath() const { return kFixtureStage; }

bool cFolderProject::Fill() {
  return test::CopyFolder(m_DefaultFolder, "default") && (m_BitmapFolder.empty() || test::CopyFolder(m_BitmapFolder, "bmp"));
}

}  // namespace bench
