// The items that rest: the hero takes one his item area reaches, one he touches stays awake, and an
// item's warp lands him among them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "SampleBench.h"
#include "StageSetupFixture.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/behaviour/Expression.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/world/RestingHolders.h"
#include "game/runtime/world/ScreenLines.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/scene/StageScene.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/SystemData.h"
#include "sample/SampleContent.h"


namespace {

// An item placed far off the screen, rested by the set-up's walk, and the hero's item area put on
// it (as a warp would put the hero there before the screen follows).
class RestingItemTest : public test::StageSetupFixture {
 protected:
  const cItemObject& Placed(int acquire) {
    cEdItem item = Item(35, 5);
    item.m_cAcquire = static_cast<char>(acquire);
    g_Stage.m_vItem.push_back(item);
    Set();
    const cItemObject& placed = StageObjects().m_Items.front();
    EXPECT_TRUE(StageObjects().IsItemResting(placed.m_Self));
    return placed;
  }
  static void TouchWithItemArea(const cItemObject& item) {
    StageObjects().m_Heroes[0].m_ItemArea.rc = cHitRect{item.m_dX, item.m_dY, item.m_dRight, item.m_dBottom};
  }
  static void LetGoWithItemArea() { StageObjects().m_Heroes[0].m_ItemArea.rc = cHitRect{0, 0, 1, 1}; }
};

// The touch pass meets a resting item the hero's item area reaches: it is taken.
TEST_F(RestingItemTest, TheHeroTakesARestingItemHisItemAreaReaches) {
  const cItemHandle handle = Placed(kAcquireOnce).m_Self;
  TouchWithItemArea(*StageObjects().FindItem(handle));
  m_pScene->TouchItems();
  EXPECT_EQ(nullptr, StageObjects().FindItem(handle));
}

// An item the hero touches anew each time stays awake while the hero touches it, off the screen
// too, so that the touch pass meets it when he lets go.
TEST_F(RestingItemTest, AnItemTheHeroTouchesStaysAwakeUntilHeLetsGo) {
  const cItemObject& item = Placed(kAcquireAlways);
  const cItemHandle handle = item.m_Self;
  const cHero& hero = StageObjects().m_Heroes[0];
  TouchWithItemArea(item);
  m_pScene->TouchItems();
  ASSERT_FALSE(hero.IsNotTouching(item.m_nSerial));
  m_pScene->UpdateAppearance();
  EXPECT_FALSE(StageObjects().IsItemResting(handle));
  LetGoWithItemArea();
  m_pScene->TouchItems();
  EXPECT_TRUE(hero.IsNotTouching(item.m_nSerial));
  m_pScene->UpdateAppearance();
  EXPECT_TRUE(StageObjects().IsItemResting(handle));
}

// The touch pass meets the resting items where an item's warp takes the hero: the item there,
// later in list order, is taken in the same pass.
TEST_F(RestingItemTest, AnItemsWarpTakesTheHeroToTheRestingItemsWhereHeLands) {
  cEdCommand warp;
  warp.m_cTable = kTableFlow;
  warp.m_cKind = kFlowCmdWarp;
  CreateMove(warp.m_pMove);
  warp.m_pMove->m_cSetupType = 0;  // a direction and a distance
  warp.m_pMove->m_cDirection = kDirCodeRight;
  warp.m_pMove->m_sDistance = 20;  // 20 x 16 dots: 10 cells
  cEdItem first = Item(25, 5), second = Item(35, 5);
  first.m_vCommand = {warp};
  g_Stage.m_vItem.push_back(first);
  g_Stage.m_vItem.push_back(second);
  Set();
  cStageObjects& objects = StageObjects();
  const cItemHandle a = objects.m_Items.front().m_Self, b = objects.m_Items.back().m_Self;
  ASSERT_TRUE(objects.IsItemResting(a) && objects.IsItemResting(b));
  cHero& hero = objects.m_Heroes[0];
  hero.m_dX += objects.FindItem(a)->m_dX - hero.m_dX;
  hero.ClampX();
  m_pScene->TouchItems();
  EXPECT_EQ(nullptr, objects.FindItem(a));
  EXPECT_EQ(nullptr, objects.FindItem(b)) << "the hero landed on it";
}

}  // namespace
