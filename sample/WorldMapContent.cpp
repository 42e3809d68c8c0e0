// The sample's world map: an island cut by two rivers. A road leads from the start to world 1;
// clearing a world builds the bridge over the next river and opens the next world; the third
// world returns to the title once cleared.
#include <string>

#include "model/StageFile.h"
#include "sample/ColourTable.h"
#include "sample/SampleContent.h"
#include "sample/SampleRecords.h"

namespace sample {

namespace {

// Chip kinds (and their pictures in WorldMapChip.bmp): 0-4 impassable, 5-9 passable.
enum MapChip { kSea, kMountain, kForest, kRock, kWall, kGrass, kRoad, kSand, kBridge, kFlowers, kMapChips };
const char* const kChipNames[kMapChips] = {"海", "山", "森", "岩", "城壁", "草原", "道", "砂浜", "橋", "花畑"};
// Event pictures (rows of WorldEvent.bmp).
enum EventPicture { kPictureWorld, kPictureBridge, kPictureCastle };

cEdWorldEvent Event(const char* name, int type, int picture) {
  cEdWorldEvent e;
  e.m_strName = name;
  e.m_vPages.assign(1, cEdWorldEventPage());
  e.m_vPages[0].m_nType = type;
  e.m_vPages[0].m_nGraphic = picture;
  return e;
}

}  // namespace

void FillWorldMap(cEdWorldMap& map) {
  map.SetDefault();
  map.m_strName = "サンプルワールド";
  map.m_nBackColor = Shade(kBlue, 3);
  for (int i = 0; i < kMapChips; ++i) {
    cEdMapChip& chip = map.m_vChips[static_cast<size_t>(i)];
    chip.m_nGraphic = i;
    chip.m_bImpassable = i < kGrass ? 1 : 0;
    chip.m_strName = kChipNames[i];
  }
  map.SetSize(20, 15);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 20; ++x) {
      int chip = kSea;
      if (x >= 2 && x <= 17 && y >= 4 && y <= 10) chip = (y == 4 || y == 10) ? (x % 3 == 0 ? kForest : kMountain) : kGrass;
      if (chip == kGrass && (y == 5 || y == 9) && x % 4 == 1) chip = kFlowers;
      if (chip == kGrass && y == 7) chip = kRoad;
      if (x == 2 && y >= 5 && y <= 9) chip = kSand;
      if ((x == 7 || x == 12) && y >= 4 && y <= 10) chip = kSea;  // the rivers
      if (x == 17 && y >= 5 && y <= 9) chip = kWall;
      map.ChipAt(x, y) = chip;
    }
  }
  map.m_nStartX = 3;
  map.m_nStartY = 7;

  const int worldX[kStages] = {5, 10, 15};
  for (int w = 0; w < kStages; ++w) {
    cEdWorldEvent world = Event(kWorldNames[w], kWorldEventWorld, w == kStages - 1 ? kPictureCastle : kPictureWorld);
    cEdWorldEventPage& page = world.m_vPages[0];
    page.m_nWorld = w + 1;
    page.m_nNeedWorld = w;  // world 1 always; each next one once the one before is cleared
    page.m_bReplayable = 1;
    page.m_strWorldName = kWorldNames[w];
    page.m_strStage = std::string(kStageFolder) + kStageNames[w] + "." + StageFileExtension();
    page.m_nGameClear = w == kStages - 1 ? kGameClearToTitle : kGameClearNone;
    map.PlaceEvent(world, worldX[w], 7);
  }
  // The bridges over the rivers, built when the world before them is cleared.
  const int bridgeX[2] = {7, 12};
  for (int b = 0; b < 2; ++b) {
    cEdWorldEvent bridge = Event("橋", kWorldEventRoad, kPictureBridge);
    bridge.m_vPages[0].m_nNeedWorld = b + 1;
    map.PlaceEvent(bridge, bridgeX[b], 7);
  }
}

std::vector<cEdVarName> CommonVarNames() {
  std::vector<cEdVarName> names(256);
  names[1].m_strName = "総コイン数";
  return names;
}

}  // namespace sample
