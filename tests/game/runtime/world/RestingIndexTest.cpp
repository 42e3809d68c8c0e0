// The index of the resting characters answers what a look at every entry filed answers.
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

// The index answers what a look at every entry filed answers, however its entries came and went:
// many to one square and to its neighbours, in two lists, more than a block of them, taken out
// first, last and between and filed again in the room they left, and after Clear.
TEST(RestingCharasTest, TheIndexAnswersAsEveryFiledEntryLookedAtDoes) {
  cRestingCharas index(false);
  std::map<int32_t, cRestingCharas::cEntry> filed;  // by slot
  const auto file = [&](int32_t slot, int32_t list, int32_t x, int32_t y) {
    cRestingCharas::cEntry e;
    e.handle = cCharaHandle{slot, 1000 + slot};
    e.list = list;
    e.body = cContactSide{1, 0};
    const int32_t box[4] = {x, y, x + 20, y + 30};
    std::copy(box, box + 4, e.box);
    for (auto& area : e.area) std::copy(box, box + 4, area);
    ASSERT_TRUE(index.File(e));
    filed[slot] = e;
  };
  const auto unfile = [&](int32_t slot) {
    index.Unfile(slot);
    filed.erase(slot);
  };
  const auto sorted = [](std::vector<cCharaHandle> v) {
    std::sort(v.begin(), v.end(), [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSlot < b.m_nSlot; });
    return v;
  };
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(filed.size(), index.Filed());
    for (int32_t slot = 0; slot < 700; ++slot) {
      const cRestingCharas::cEntry* entry = index.EntryOf(slot);
      const auto it = filed.find(slot);
      ASSERT_EQ(it != filed.end(), entry != nullptr) << "slot " << slot;
      if (entry) {
        EXPECT_TRUE(entry->SameAs(it->second)) << "slot " << slot;
      }
    }
    const cHitRect boxes[] = {{0, 0, 127, 127}, {100, 100, 300, 140}, {250, 0, 260, 600}, {-50, -50, 5000, 5000}};
    for (const cHitRect& box : boxes) {
      std::vector<cCharaHandle> all, want;
      index.BoxesTouching(box, all);
      for (const auto& [slot, e] : filed)
        if (e.box[0] <= box.right && e.box[2] >= box.left && e.box[1] <= box.bottom && e.box[3] >= box.top)
          want.push_back(e.handle);
      EXPECT_EQ(sorted(want), sorted(all));
      for (int list = 0; list < 2; ++list) {
        std::vector<cCharaHandle> got, wantList;
        index.Touching(list, cRestingCharas::kBodyArea, box, UINT64_MAX, got);
        for (const cCharaHandle& h : want)
          if (filed[h.m_nSlot].list == list) wantList.push_back(h);
        EXPECT_EQ(sorted(wantList), sorted(got)) << "list " << list;
        EXPECT_EQ(!wantList.empty(), index.BodyOfOtherListTouches(1 - list, box, cContactSide{1, 1})) << "list " << list;
      }
    }
  };
  // 600 entries in the squares around (128, 128), the two lists in turn.
  for (int32_t slot = 0; slot < 600; ++slot) file(slot, slot % 2, 100 + (slot * 7) % 90, 100 + (slot * 13) % 80);
  check("filed");
  for (int32_t slot = 0; slot < 600; slot += 3) unfile(slot);  // first, last and between in each chain
  unfile(599);
  check("every third taken out");
  for (int32_t slot = 451; slot > 400; --slot)
    if (slot % 3 != 0) unfile(slot);  // each the first of its chain, the newest first
  check("a run taken out");
  for (int32_t slot = 600; slot < 700; ++slot) file(slot, slot % 2, 400 + slot % 5, 100);
  for (int32_t slot = 0; slot < 300; slot += 3) file(slot, 1, 240, 20);  // in the room left
  check("filed again");
  index.Clear();
  filed.clear();
  check("cleared");
  for (int32_t slot = 0; slot < 50; ++slot) file(slot, 0, 130, 130);
  check("filed after the clear");
}

}  // namespace
