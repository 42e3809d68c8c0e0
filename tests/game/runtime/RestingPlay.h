// The play of a stage made in g_Stage with resting characters and with every character kept
// awake, frame by frame, what became of the characters that rested, and the conditions and
// flows the tests of the resting characters build their stages of.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "PlayBench.h"
#include "SampleBench.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/scene/StageScene.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/SystemData.h"

namespace test {

// What became of the characters that rested, seen at the end of each frame: the ones that came
// on the screen or acted, the ones that lost HP, the ones that left the stage, right after a
// frame that ended with them resting.
struct cWoken {
  int cameIntoPlay = 0;
  int hurt = 0;
  int left = 0;
  int stirred = 0;  // rested no more, whatever woke them
  int turned = 0;   // rested at the ends of two frames, appearing at one and not at the other
  int moved = 0;    // rested at the end of a frame and stood elsewhere at the end of the next
  size_t mostResting = 0;
  size_t mostHiddenResting = 0;  // the most resting at the end of a frame that do not appear
  size_t mostItemsResting = 0;
  size_t fewestItems = SIZE_MAX;
  // The most resting at the end of a frame with a life time, invincibility or an immunity
  // counting down, the most resting items with a life time, and the items that left the stage
  // right after a frame that ended with them resting with one.
  size_t mostLifeResting = 0;
  size_t mostInvincibleResting = 0;
  size_t mostImmuneResting = 0;
  size_t mostItemLifeResting = 0;
  int itemsRanOut = 0;
};

// The characters' state at the end of a frame, by serial.
struct cSeen {
  bool resting = false;
  int hp = 0;
  bool appeared = false;
  double x = 0, y = 0;
};

class cRestingPlay {
 public:
  bool Open() { return m_Sample.Open(); }
  bench::cPlayBench& Play() { return m_Sample.Play(); }

  // The stage `make` fills played for `frames` frames from its set-up, the keys `held` held all
  // the time, with resting characters or every character kept awake: the hash of each frame, or
  // with `hashEvery` above 1 only of every `hashEvery`-th frame and of the last (the game takes
  // no hash between frames, and the hash brings every resting countdown up to date: a countdown
  // that a wake leaves behind shows only where no hash brought it up to date before);
  // `woken` tells what became of resting characters.
  // With `dumps`, the play state's fields after each frame are kept there as well.
  std::vector<uint64_t> Attempt(const std::function<void()>& make, const std::vector<int>& held, int frames,
                                bool resting, cWoken& woken, int hashEvery = 1,
                                std::vector<cPlayStateDump>* dumps = nullptr) {
    cRestingCheck::KeepEveryoneAwake(!resting);
    // Every attempt from the scene's own seed (no replay keys: no seed from the clock).
    g_SystemData.m_bReplaySaveKeys = 0;
    m_Sample.ToStart();
    make();
    m_pScene = std::make_unique<cStageScene>();
    g_pStageScene = m_pScene.get();
    EXPECT_TRUE(bench::PrepareBenchScene(*m_pScene));
    bench::SetUpMadeStage(*m_pScene);
    m_pScene->m_nState = kStagePlay;
    bench::cPlayBench& play = m_Sample.Play();
    play.Keys().Clear();
    if (!held.empty()) {
      bench::cKeyStep keys;
      keys.keys = held;
      play.Keys().Add(keys, frames);
    }
    std::map<int64_t, cSeen> seen;
    std::vector<int64_t> countingItems;
    play.SetFrame([this, &seen, &countingItems, &woken, dumps] {
      m_pScene->Run();
      Observe(seen, woken);
      ObserveItems(countingItems, woken);
      if (dumps) dumps->push_back(DumpPlayState());
    });

    if (hashEvery > 1) {
      std::vector<uint64_t> hashes;
      play.KeepHashes(false);
      for (int done = 0; done < frames; done += hashEvery) {
        play.Step(std::min(hashEvery, frames - done));
        hashes.push_back(HashPlayState());
      }
      play.KeepHashes(true);
      cRestingCheck::KeepEveryoneAwake(false);
      return hashes;
    }
    const size_t start = play.Hashes().size();
    play.Step(frames);
    cRestingCheck::KeepEveryoneAwake(false);
    return std::vector<uint64_t>(play.Hashes().begin() + static_cast<std::ptrdiff_t>(start), play.Hashes().end());
  }

 private:
  static void Observe(std::map<int64_t, cSeen>& seen, cWoken& woken) {
    const cStageObjects& objects = StageObjects();
    woken.mostResting = std::max(woken.mostResting, objects.m_Resting.Charas().Filed());
    woken.mostItemsResting = std::max(woken.mostItemsResting, objects.m_Resting.Items().Filed());
    woken.fewestItems = std::min(woken.fewestItems, objects.ItemsAlive());
    std::map<int64_t, cSeen> now;
    size_t life = 0, invincible = 0, immune = 0, hidden = 0;
    for (const cNpcChara& c : objects.m_Charas) {
      if (objects.IsResting(c.m_Self)) {
        life += c.m_nLifeTime != INT_MAX ? 1 : 0;
        invincible += c.IsInvincible() ? 1 : 0;
        immune += c.m_lstImmunity.empty() ? 0 : 1;
        hidden += c.m_bAppeared ? 0 : 1;
      }
      now[c.m_Self.m_nSerial] = cSeen{objects.IsResting(c.m_Self), c.m_nHp, c.m_bAppeared != 0, c.m_dX, c.m_dY};
      const auto before = seen.find(c.m_Self.m_nSerial);
      if (before == seen.end() || !before->second.resting) continue;
      if (!objects.IsResting(c.m_Self)) ++woken.stirred;
      if (objects.IsResting(c.m_Self) && before->second.appeared != (c.m_bAppeared != 0)) ++woken.turned;
      if (c.m_bActive || c.m_bOnScreen) ++woken.cameIntoPlay;
      if (c.m_nHp < before->second.hp || c.m_bDying) ++woken.hurt;
      if (c.m_dX != before->second.x || c.m_dY != before->second.y) ++woken.moved;
    }
    for (const auto& [serial, state] : seen)
      if (state.resting && now.find(serial) == now.end()) ++woken.left;
    seen.swap(now);
    woken.mostLifeResting = std::max(woken.mostLifeResting, life);
    woken.mostHiddenResting = std::max(woken.mostHiddenResting, hidden);
    woken.mostInvincibleResting = std::max(woken.mostInvincibleResting, invincible);
    woken.mostImmuneResting = std::max(woken.mostImmuneResting, immune);
  }

  // The items that rest with a life time at the end of a frame, by serial (sorted).
  static void ObserveItems(std::vector<int64_t>& counting, cWoken& woken) {
    const cStageObjects& objects = StageObjects();
    std::vector<int64_t> now;
    for (const cItemObject& item : objects.m_Items)
      if (objects.IsItemResting(item.m_Self) && item.m_nLifeTime != INT_MAX) now.push_back(item.m_Self.m_nSerial);
    std::vector<int64_t> present;
    for (const cItemObject& item : objects.m_Items) present.push_back(item.m_Self.m_nSerial);
    std::sort(present.begin(), present.end());
    for (int64_t serial : counting)
      if (!std::binary_search(present.begin(), present.end(), serial)) ++woken.itemsRanOut;
    woken.mostItemLifeResting = std::max(woken.mostItemLifeResting, now.size());
    counting.swap(now);
  }

  test::cSampleBench m_Sample;
  std::unique_ptr<cStageScene> m_pScene;
};

// "ステータス条件": status `field` of `subject` (0 the holder, 2 the system) compared by
// `compare` (CompareByOperator) with `value`.
inline cEdCond StatusIs(int subject, int field, int compare, int value) {
  cEdCond cond;
  cond.m_cKind = kCondStatus;
  cond.m_cSubject = static_cast<char>(subject);
  cond.m_cIndex = static_cast<char>(field);
  cond.m_cCompare = static_cast<char>(compare);
  cond.m_nValue = value;
  return cond;
}

// "ステータス条件" of the holder: its HP against a random number from `low` to `high` by
// `compare`, each asking a draw from the play's generator.
inline cEdCond HpAgainstRandom(int compare, int low, int high) {
  cEdCond cond = StatusIs(0, kFieldHp, compare, 0);
  cond.m_cSource = 1;
  cond.m_nRandMin = low;
  cond.m_nRandMax = high;
  return cond;
}

// "ステータス条件2" of the system: its horizontal scroll mode is `mode`.
inline cEdCond ScrollModeXIs(int mode) {
  cEdCond cond;
  cond.m_cKind = kCondState;
  cond.m_cSubject = 2;
  cond.m_cIndex = 0;
  cond.m_sNumber = static_cast<int16_t>(mode);
  return cond;
}

// "キャラ変数条件": the holder's (an item's: the hero's) variable `index` equals `value`.
inline cEdCond CharaVariableIs(int index, int value) {
  cEdCond cond = bench::VariableEquals(index, value);
  cond.m_cKind = kCondCharaVar;
  return cond;
}

// A flow of "キャラに当たった時" that raises stage variable 3 (a contact starts it; it runs while its
// character acts).
inline cEdFlow WhenTouchingACharacter() {
  cEdFlow flow;
  flow.m_cTrigger = kTriggerHitChara;
  flow.m_vCommand = {bench::MoveCommand(kMoveStatus, {1, 1, 3, 0, 0, kStatusOpAdd, 0, 1})};
  return flow;
}

}  // namespace test
