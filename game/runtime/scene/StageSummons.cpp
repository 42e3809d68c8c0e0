// The summons of the commands: a character, an item or a block put onto the stage during play.
#include <algorithm>
#include <list>
#include <vector>

#include "foundation/CheckedAt.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/ObjectNumbers.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Inheritance.h"
#include "model/Shot.h"
#include "model/SystemData.h"

namespace {

enum BlockSummonKind { kSummonBlock = 0, kEraseBlock = 1, kToggleBlock = 2 };

// The block a cell holds and whether it is there now (its conditions hold).
bool HoldsBlock(cMapCell& cell) { return cell.Block().m_sGraphic != 0 && CheckBlockCondition(cell); }

// The empty block of the common palette (entry 0).
cEdBlock EmptyPaletteBlock() {
  const cPaletteLists& lists = GetPaletteLists(kPaletteCommon);
  if (lists.blocks && !lists.blocks->empty()) return CheckedAt(*lists.blocks, 0);
  cEdBlock block;
  block.m_sGraphic = 0;
  return block;
}

void PutBlock(int index, const cEdBlock& block, uint8_t latch) {
  StageObjects().ChangeBlock(index, block);
  StageObjects().m_BlockMap.Cell(index).m_bLatched = latch;
}

// The characters in the cell the new block now fills get their crush grace; 1 when one of them
// is protected by a fail switch of the summon. Of the characters, in list order, the ones that do
// not rest and the resting ones whose box the index finds in the cell are looked at (a resting
// one found is woken: it changes).
int FlagCharasInCell(int index, int cx, int cy, const cEdShot& detail) {
  const double left = cx * 32.0, top = cy * 32.0, right = left + 31.9, bottom = top + 31.9;
  cStageObjects& objects = StageObjects();
  auto inCell = [&](const cChara& chara) {
    return chara.m_dX <= right && chara.m_dRight >= left && chara.m_dY <= bottom && chara.m_dBottom >= top &&
           objects.m_BlockMap.Cell(index).GetHitKind(chara.m_nFaction) != kBlockPass;
  };
  for (cHero& hero : objects.m_Heroes) {
    if (hero.m_bDead || !inCell(hero)) continue;
    hero.m_nCrushGrace = 2;
    if (detail.m_bFailIfHero) return 1;
  }
  std::vector<cCharaHandle> candidates;
  objects.m_Resting.Charas().BoxesTouching(cHitRect{left, top, right, bottom}, candidates);
  objects.m_Resting.NotResting(candidates);
  for (const cCharaHandle& handle : candidates) {
    const cNpcChara* seen = objects.FindNpc(handle);
    if (!seen || seen->m_bDead || !seen->m_bAppeared || !inCell(*seen)) continue;
    objects.ResolveNpc(handle)->m_nCrushGrace = 2;
    if (detail.m_bFailIfEnemy) return 1;
  }
  return 0;
}

// Puts `block` into the cell; with a fail switch a protected character puts the cell back.
// 1 when the summon was undone.
int SummonInto(int index, int cx, int cy, const cEdShot& detail, const cEdBlock& block) {
  if (!detail.m_bFailIfHero && !detail.m_bFailIfEnemy) {
    PutBlock(index, block, 0);
    FlagCharasInCell(index, cx, cy, detail);
    return 0;
  }
  const cEdBlock saved = StageObjects().m_BlockMap.Cell(index).Block();
  const uint8_t savedLatch = StageObjects().m_BlockMap.Cell(index).m_bLatched;
  PutBlock(index, block, 0);
  if (!FlagCharasInCell(index, cx, cy, detail)) return 0;
  PutBlock(index, saved, savedLatch);
  return 1;
}

}  // namespace

bool cStageScene::SummonChara(double x, double y, int faction, int facing, const cEdShot& detail,
                              const cEdChara& record, int32_t& idCounter) {
  faction = m_Objects.SummonedFaction(faction);
  const cHitBoxShape box = cNpcChara::HitBox(record);
  for (int i = 0; i <= record.m_cCloneCount; ++i) {
    if (!m_Objects.RoomForChara()) return false;
    // A place outside the world is found before the record is copied and set up (a formation
    // that misses tries thousands a firing); the attempt counts all the same.
    const double left = x + box.offsetX + record.GetOffsetX(i, facing);
    const double top = y + box.offsetY + record.GetOffsetY(i, facing);
    if (!cStageObject::BoxInsideWorld(left, top, left + box.width - 1, top + box.height - 1)) {
      m_Objects.MissedChara();
      continue;
    }
    cEdChara copy = record;
    copy.m_cFaceRight = static_cast<char>(facing);
    copy.m_cFaction = static_cast<char>(faction);
    if (detail.m_bScoreZero) copy.m_nScore = 0;
    std::list<cNpcChara> made(1);
    cNpcChara& chara = made.front();
    chara.Init(idCounter, copy, nullptr, x + 336, y + 336, i);
    chara.m_dX = left;
    chara.m_dY = top;
    chara.m_dRight = chara.m_dX + chara.m_nHitWidth - 1;
    chara.m_dBottom = chara.m_dY + chara.m_nHitHeight - 1;
    // In a block it is not made either.
    cNpcChara* added = AppendInsideWorld(m_Objects, made, true);
    if (!added) {
      m_Objects.MissedChara();
      continue;
    }
    if (detail.m_bUseRange) added->m_nLifeTime = detail.m_sRange * SubSteps() * 6;
    m_Objects.Summoned(*added);
    AdvanceObjectNumber(idCounter);
  }
  return true;
}

bool cStageScene::SummonItem(double x, double y, const cEdShot& detail, const cEdItem& record,
                             int32_t& idCounter) {
  if (!m_Objects.RoomForItem()) return false;
  // A summoned item keeps scale 1; outside the world it is not made, as for the characters.
  const cHitBoxShape box = cItemObject::BaseHitBox();
  const double left = x + box.offsetX + record.m_sOffsetX, top = y + box.offsetY + record.m_sOffsetY;
  if (!cStageObject::BoxInsideWorld(left, top, left + box.width - 1, top + box.height - 1)) {
    m_Objects.MissedItem();
    return true;
  }
  std::list<cItemObject> made(1);
  cItemObject& item = made.front();
  item.Init(record, idCounter, 1);
  item.m_dX = left;
  item.m_dY = top;
  item.m_dRight = item.m_dX + item.m_nHitWidth - 1;
  item.m_dBottom = item.m_dY + item.m_nHitHeight - 1;
  if (detail.m_bUseRange) item.m_nLifeTime = detail.m_sRange * SubSteps() * 6;
  if (AppendInsideWorld(m_Objects, made, idCounter))
    m_Objects.SummonedItem(m_Objects.m_Items.back());
  else
    m_Objects.MissedItem();
  return true;
}

int cStageScene::SummonBlock(double x, double y, const cEdShot& detail, const cEdBlock& record) {
  // A summon whose cell lies outside the world (offsets reach 640 dots past any edge) does
  // nothing.
  const double sx = x + 16.5, sy = y + 16.5;
  if (!(sx > -1.0 && sx < m_ScrollX.m_nCells * 32.0 && sy > -1.0 && sy < m_ScrollY.m_nCells * 32.0)) return 0;
  const int cx = static_cast<int>(sx) >> 5;
  const int cy = static_cast<int>(sy) >> 5;
  const int index = cx + (cy << m_ScrollX.m_nPitchShift);
  cMapCell& cell = m_Objects.m_BlockMap.Cell(index);

  if (g_SystemData.m_bCompatBlockSummon) {
    if (cell.Block().m_bSummonLock) return 0;
  } else if (cell.Block().m_sGraphic != 0 && CheckBlockCondition(cell) && cell.Block().m_bSummonLock) {
    return 0;
  }

  switch (detail.m_cBlockSummonType) {
    case kEraseBlock:
      PutBlock(index, EmptyPaletteBlock(), 0);
      break;
    case kSummonBlock:
      SummonInto(index, cx, cy, detail, record);
      break;
    case kToggleBlock:
      if (std::find(m_vnToggledCells.begin(), m_vnToggledCells.end(), index) != m_vnToggledCells.end()) break;
      if (HoldsBlock(cell)) {
        PutBlock(index, EmptyPaletteBlock(), 0);
      } else if (SummonInto(index, cx, cy, detail, record)) {
        return 0;
      }
      m_vnToggledCells.push_back(index);
      break;
    default:
      break;
  }
  return 0;
}
