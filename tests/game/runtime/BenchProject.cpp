#include "BenchProject.h"

#include <windows.h>

#include "editor/model/Database.h"
#include "editor/model/PaletteFiles.h"
#include "editor/model/Stage.h"
#include "editor/model/SystemData.h"
#include "editor/model/WorldMap.h"
#include "game/model/ProjectPaths.h"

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

bool CopyFolder(const std::string& from, const std::string& to) {
  if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((from + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = ok && CopyFolder(from + "\\" + name, to + "\\" + name);
    } else {
      ok = ok && CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    }
  } while (ok && FindNextFileA(h, &found));
  FindClose(h);
  return ok;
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
  return written && MoveFileA("data", "default");
}

std::string cFixtureProject::StagePath() const { return kFixtureStage; }

bool cFolderProject::Fill() { return CopyFolder(m_DefaultFolder, "default"); }

}  // namespace bench
