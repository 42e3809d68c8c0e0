// default\: the project's data as a new installation copies it to data\ on its first start.
#include <cstring>
#include <string>

#include "model/StageFile.h"
#include "sample/OutputFiles.h"
#include "sample/SampleContent.h"
#include "sample/SampleFiles.h"
#include "sample/SampleRecords.h"

namespace sample {

namespace {

// The twin in default\ of a file of data\.
std::string DefaultPath(const char* dataPath) {
  Require(std::strncmp(dataPath, "data\\", 5) == 0, std::string("not a data file: ") + dataPath);
  return std::string("default\\") + (dataPath + 5);
}

void SaveRecord(cRecord& record, const std::string& path) {
  const size_t slash = path.rfind('\\');
  MakeFolders(path.substr(0, slash));
  Require(record.Save(path) == 1, "cannot write " + path);
}

template <class T>
void SaveList(std::vector<T>& list, const std::string& path) {
  MakeFolders(path.substr(0, path.rfind('\\')));
  FILE* f = OpenDataFileWrite(path.c_str());
  Require(f != nullptr, "cannot write " + path);
  WriteRecords(f, list);
  Require(CloseDataFile(f) == 1, "cannot write " + path);
}

std::string StagePath(const std::string& name) {
  return DefaultPath(kStageFolder) + name + "." + StageFileExtension();
}

}  // namespace

void WriteDefaultData() {
  // The records check their references against the program's databases and palettes: the
  // sample's own are put in place first.
  FillDatabase(g_Database);
  g_Database.ForEachList([](auto& list, const char* path) { SaveList(list, DefaultPath(path)); });

  FillSystemData(g_SystemData);
  SaveRecord(g_SystemData, DefaultPath(kSystemDataFile));

  g_PrjOption.SetDefault();
  SaveRecord(g_PrjOption, DefaultPath(kPrjOptionFile));

  std::vector<cEdVarName> names = CommonVarNames();
  SaveList(names, DefaultPath("data\\GValInfo.dat"));

  FillCommonPalette(g_CommonPalette);
  SaveRecord(g_CommonPalette, DefaultPath(kCommonPaletteFile));

  FillWorldMap(g_WorldMap);
  SaveRecord(g_WorldMap, DefaultPath(kWorldMapFile));

  FillStage(g_Stage, -1);
  SaveRecord(g_Stage, StagePath("Default"));
  for (int i = 0; i < kStages; ++i) {
    FillStage(g_Stage, i);
    SaveRecord(g_Stage, StagePath(kStageNames[i]));
    // The challenge mode's world i + 1 plays the same stage.
    char challenge[16];
    std::snprintf(challenge, sizeof challenge, "c%02d-1", i + 1);
    SaveRecord(g_Stage, StagePath(challenge));
  }
}

void WriteSystemIni() {
  WriteOutputFile("System.ini", std::string("Direct3D=1\nWindowMode=1\nBpp=32\nVSync=0\nExit\n"));
}

}  // namespace sample
