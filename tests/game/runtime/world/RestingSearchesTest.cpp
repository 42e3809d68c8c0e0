// The searches for a character of a faction list while most of the list rests: the nearest and the
// first by ID are the ones a walk of the list finds.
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
#include "RestingPlay.h"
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
#include "world/RestingOnStage.h"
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

using test::MoveKind;
using test::RestingOnStageTest;

// The search for the nearest character of a faction list finds what a walk of the whole list
// finds, ties to the first in list order, in every mode and with every filter (alone and
// together, by IDs that are there, far or nowhere), while most of the list rests off the screen:
// a few characters on the screen, a pile with four stacked on one cell and one far beyond the
// squares' reach, two far ones of IDs of their own (a block character, one of "無敵" 2), and two
// resting ones woken and moved. The searches wake nobody.
TEST_F(RestingOnStageTest, TheNearestOfAListIsTheOneAWalkOfTheListFinds) {
  g_Stage.m_nWidth = 512;
  const auto add = [](int x, int y, int n) {
    cEdChara c = Chara(x, y, kOperatedByComputer);
    c.m_cCharaId = static_cast<char>(n % 3);
    c.m_cInvincible = static_cast<char>(n % 5 == 1 ? 1 : n % 5 == 2 ? 2 : 0);
    c.m_cBlock = static_cast<char>(n % 7 == 3 ? 1 : 0);
    g_Stage.m_vChara.push_back(c);
  };
  int n = 0;
  for (const auto& at : {std::pair<int, int>{5, 3}, {10, 8}, {15, 2}}) add(at.first, at.second, n++);
  for (int x = 30; x < 512; x += 7)
    for (int y = 1; y < 14; y += 3) add(x, y, n++);
  for (int k = 0; k < 4; ++k) add(61, 7, n++);
  // The far ones: ID 7 a block character, ID 8 of "無敵" 2.
  for (const int id : {7, 8}) {
    cEdChara c = Chara(id == 7 ? 509 : 505, id == 7 ? 13 : 1, kOperatedByComputer);
    c.m_cCharaId = static_cast<char>(id);
    c.m_cInvincible = static_cast<char>(id == 8 ? 2 : 0);
    c.m_cBlock = static_cast<char>(id == 7 ? 1 : 0);
    g_Stage.m_vChara.push_back(c);
  }
  Set();
  m_pScene->m_nState = kStagePlay;
  for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
  cStageObjects& objects = StageObjects();
  ASSERT_GT(objects.m_Resting.Charas().FiledIn(1), 300u);
  // Two resting characters woken (as a handle resolved for change wakes them) and moved on the
  // screen: the index's entries of them no longer stand.
  int moved = 0;
  for (cNpcChara& c : objects.m_Charas) {
    if (!objects.IsResting(c.m_Self) || c.m_dX < 40 * 32.0 || moved == 2) continue;
    objects.Resolve(c.m_Self)->m_rcScreen[0] -= 900 + 300 * moved++;
  }
  ASSERT_EQ(2, moved);
  const size_t stirred = objects.m_Resting.Stirred().size();

  // The points: every centre, the middle between each two in list order (as near to both), and
  // points far off every side.
  std::vector<std::pair<double, double>> points = {{-100000, 240}, {100000, 240}, {320, -100000}, {320, 100000}};
  const cChara* last = nullptr;
  for (const cCharaHandle& handle : objects.m_CharaByFaction[1]) {
    const cChara* c = objects.Find(handle);
    points.push_back({c->ScreenCentreX(), c->ScreenCentreY()});
    if (last)
      points.push_back({(c->ScreenCentreX() + last->ScreenCentreX()) / 2, (c->ScreenCentreY() + last->ScreenCentreY()) / 2});
    last = c;
  }
  const auto serial = objects.m_Charas.back().m_nSerial;
  const cCharaFilter filters[] = {{},
                                  {1, 2, 0, 0, 0, 0, 0},
                                  {0, 0, 1, 0, 0, 0, serial},
                                  {0, 0, 0, 1, 0, 0, 0},
                                  {0, 0, 0, 0, 1, 1, 0},
                                  {1, 9, 0, 0, 0, 0, 0},
                                  {0, 0, 0, 0, 1, 0, 0},
                                  {0, 0, 0, 0, 0, 1, 0},
                                  {0, 0, 1, 1, 1, 1, serial},
                                  {1, 0, 0, 1, 0, 0, 0},
                                  {1, 1, 0, 0, 1, 0, 0},
                                  {1, 2, 0, 0, 0, 1, 0},
                                  {1, 7, 0, 0, 0, 0, 0},
                                  {1, 7, 0, 0, 1, 0, 0},
                                  {1, 7, 0, 0, 0, 1, 0},
                                  {1, 8, 0, 1, 0, 1, 0},
                                  {1, 8, 0, 0, 1, 0, 0},
                                  {1, 8, 1, 0, 0, 0, serial},
                                  {1, -1, 0, 0, 0, 0, 0},
                                  {1, 300, 0, 0, 0, 0, 0}};
  int compared = 0, answered = 0;
  for (const auto& point : points) {
    for (int mode = -1; mode <= 3; ++mode) {
      for (const cCharaFilter& f : filters) {
        const cChara* walked = FindNearestCharaEx(point.first, point.second, objects.m_CharaByFaction[1], mode, f.byId, f.id,
                                                  f.excludeSerial, f.excludeInvincible1, f.excludeInvincible2,
                                                  f.excludeBlockCharas, f.serial);
        const cChara* found = FindNearestOfList(objects, 1, point.first, point.second, mode, f);
        ASSERT_EQ(walked, found) << "at (" << point.first << ", " << point.second << "), mode " << mode << ", filter "
                                 << (&f - filters);
        ++compared;
        answered += walked ? 1 : 0;
      }
    }
  }
  EXPECT_GT(answered, compared / 4);
  EXPECT_EQ(stirred, objects.m_Resting.Stirred().size()) << "a search wakes nobody";
}

// The search for the first character of a faction list, by character ID and not, finds what a walk
// of the whole list finds (list order, every combination of the filters) while most of the lists
// rest off the screen, as characters change their ID (ステータスの操作, コードの実行: one taken
// earlier in the list than the others of its new ID), come, die and leave. The searches wake
// nobody.
TEST_F(RestingOnStageTest, TheFirstOfAListByIdIsTheOneAWalkOfTheListFinds) {
  g_Stage.m_nWidth = 512;
  int n = 0;
  for (int x = 30; x < 512; x += 9) {
    for (int y = 1; y < 14; y += 4, ++n) {
      cEdChara c = Chara(x, y, kOperatedByComputer);
      c.m_cFaction = static_cast<char>(1 + n % 3);
      c.m_cCharaId = static_cast<char>(n % 4);
      c.m_cInvincible = static_cast<char>(n % 5 == 1 ? 1 : n % 5 == 2 ? 2 : 0);
      c.m_cBlock = static_cast<char>(n % 7 == 3 ? 1 : 0);
      g_Stage.m_vChara.push_back(c);
    }
  }
  Set();
  m_pScene->m_nState = kStagePlay;
  for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
  cStageObjects& objects = StageObjects();
  ASSERT_GT(objects.m_Resting.Charas().Filed(), 150u);
  // The `k`th character of faction list `list` whose ID is `id`, woken to be changed.
  const auto nth = [&objects](int list, int id, int k) -> cChara* {
    for (const cCharaHandle& handle : objects.m_CharaByFaction[static_cast<size_t>(list)]) {
      const cChara* c = objects.Find(handle);
      if (c && c->m_Record.m_cCharaId == id && k-- == 0) return objects.Resolve(handle);
    }
    return nullptr;
  };
  const auto npc = [&objects](cChara* c) { return objects.ResolveNpc(c->m_Self); };
  struct cChange {
    const char* name;
    std::function<void()> change;
  };
  const cChange changes[] = {
      {"as placed", [] {}},
      {"the tenth of ID 1 in list 2 given ID 5 by ステータスの操作",
       [&] { OperateStatus(*nth(2, 1, 10), MoveKind(kMoveStatus, {0, 0, 0, 0, kFieldCharaId, 0, 0, 5})); }},
      {"the first of ID 0 in list 1 given ID 2 by コードの実行", [&] { ExecuteCode("my.cid = 2", *nth(1, 0, 0)); }},
      {"the third of ID 3 in list 3 given ID 0, and back to 3",
       [&] {
         cChara* c = nth(3, 3, 2);
         ExecuteCode("my.cid = 0", *c);
         ExecuteCode("my.cid = 3", *c);
       }},
      {"a character of ID 6 comes to list 3",
       [&] {
         cNpcChara copy = objects.m_Charas.front();
         copy.m_nFaction = 3;
         copy.m_Record.m_cCharaId = 6;
         objects.AddChara(copy);
       }},
      {"the first of ID 1 in list 2 dies", [&] { nth(2, 1, 0)->m_bDead = 1; }},
      {"the first of ID 2 in list 3 leaves", [&] { objects.RemoveChara(*npc(nth(3, 2, 0))); }},
      {"the first of ID 3 in list 1 is to leave", [&] { objects.RequestRemoval(*npc(nth(1, 3, 0))); }},
  };
  const int ids[] = {-1, 0, 1, 2, 3, 5, 6, 99, 300};
  for (const cChange& c : changes) {
    SCOPED_TRACE(c.name);
    c.change();
    const size_t stirred = objects.m_Resting.Stirred().size();
    int found = 0;
    for (int list = 0; list < kFactions; ++list) {
      auto& walked = objects.m_CharaByFaction[static_cast<size_t>(list)];
      for (const int id : ids) {
        for (const int byId : {0, 1}) {
          const cChara* first = FindFirstChara(walked, byId, id, 0, 0, 0, 0, 0);
          const int serial = first ? first->m_nSerial : 0;
          // Every combination of the filters (itself, "無敵" 1, "無敵" 2, the block characters).
          for (int bits = 0; bits < 16; ++bits) {
            const cCharaFilter f{byId, id, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1, serial};
            const cChara* walk = FindFirstChara(walked, f.byId, f.id, f.excludeSerial, f.excludeInvincible1,
                                                f.excludeInvincible2, f.excludeBlockCharas, f.serial);
            ASSERT_EQ(walk, FindFirstOfList(objects, list, f))
                << "list " << list << ", ID " << id << " (by ID " << byId << "), filters " << bits;
            found += walk ? 1 : 0;
          }
        }
      }
    }
    EXPECT_GT(found, 100);
    EXPECT_EQ(stirred, objects.m_Resting.Stirred().size()) << "a search wakes nobody";
  }
}

}  // namespace
