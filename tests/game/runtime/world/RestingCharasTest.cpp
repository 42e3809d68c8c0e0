// The characters that rest: the walks of a sub-step pass over them, and what reaches one of them
// (a shot, a character of another faction, the screen, a vanish line) wakes it in time, so that a
// play with resting characters is the play of a walk of every character, frame by frame.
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

using bench::cKeyStep;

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
  bool Open() {
    if (!m_Sample.Open()) return false;
    m_Input = g_InputStates;
    m_State = g_PlayState;
    return true;
  }
  bench::cPlayBench& Play() { return m_Sample.Play(); }

  // The stage `make` fills played for `frames` frames from its set-up, the keys `held` held all
  // the time, with resting characters or every character kept awake: the hash of each frame, or
  // with `hashEvery` above 1 only of every `hashEvery`-th frame and of the last (the game takes
  // no hash between frames, and the hash brings every resting countdown up to date: a countdown
  // that a wake leaves behind shows only where no hash brought it up to date before);
  // `woken` tells what became of resting characters.
  std::vector<uint64_t> Attempt(const std::function<void()>& make, const std::vector<int>& held, int frames,
                                bool resting, cWoken& woken, int hashEvery = 1) {
    cRestingCheck::KeepEveryoneAwake(!resting);
    // Every attempt from the scene's own seed (no replay keys: no seed from the clock).
    g_SystemData.m_bReplaySaveKeys = 0;
    g_InputStates = m_Input;
    g_PlayState = m_State;
    make();
    m_pScene = std::make_unique<cStageScene>();
    g_pStageScene = m_pScene.get();
    EXPECT_TRUE(bench::PrepareBenchScene(*m_pScene));
    m_pScene->SetStage(0, 1);
    m_pScene->m_nState = kStagePlay;
    bench::cPlayBench& play = m_Sample.Play();
    play.Keys().Clear();
    if (!held.empty()) {
      cKeyStep keys;
      keys.keys = held;
      play.Keys().Add(keys, frames);
    }
    std::map<int64_t, cSeen> seen;
    std::vector<int64_t> countingItems;
    play.SetFrame([this, &seen, &countingItems, &woken] {
      m_pScene->Run();
      Observe(seen, woken);
      ObserveItems(countingItems, woken);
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
    woken.mostResting = std::max(woken.mostResting, objects.Resting().Filed());
    woken.mostItemsResting = std::max(woken.mostItemsResting, objects.RestingItems().Filed());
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
  std::vector<cInputState> m_Input;
  cSaveData m_State;
};

cEdChara Placed(int entry, int x, int y) {
  cEdChara chara = g_CommonPalette.m_vChara.at(static_cast<size_t>(entry));
  chara.m_sX = static_cast<int16_t>(x);
  chara.m_sY = static_cast<int16_t>(y);
  chara.m_nHeldItem = -1;
  return chara;
}

// A stage of `width` x `height` cells with ground on its last row, the hero at its left on the
// ground, nothing vanishing off the screen, hits guarding an enemy for a while.
void Ground(int width, int height = 15) {
  g_Stage.m_nWidth = width;
  g_Stage.m_nHeight = height;
  g_Stage.m_nHitLevel = 4;
  g_Stage.m_bTimeLimit = 0;
  g_Stage.m_nScrollModeX = g_Stage.m_nScrollModeY = 0;
  g_Stage.m_bNoDamageOffScreen = 0;
  // A hit leaves an enemy guarded for a while: its start counts the guard down.
  g_Stage.m_nEnemyDamageGuard = g_Stage.m_nEnemySameCharaGuard = 20;
  g_Stage.m_vBlock.clear();
  g_Stage.m_vChara.clear();
  g_Stage.m_vItem.clear();
  for (cEdStageVanish& vanish : g_Stage.m_Vanish) vanish.m_bLeft = vanish.m_bRight = vanish.m_bTop = vanish.m_bBottom = 0;
  for (int x = 0; x < width; ++x) {
    cEdBlock ground = g_CommonPalette.m_vBlock.at(sample::kBlockGround);
    ground.m_sX = static_cast<int16_t>(x);
    ground.m_sY = static_cast<int16_t>(height - 1);
    g_Stage.m_vBlock.push_back(ground);
  }
  g_Stage.m_vChara.push_back(Placed(sample::kCharaHero, 2, height - 2));
}

// The hero (the stage's first character) moved to cell (x, y).
void HeroAt(int x, int y) {
  g_Stage.m_vChara[0].m_sX = static_cast<int16_t>(x);
  g_Stage.m_vChara[0].m_sY = static_cast<int16_t>(y);
}

// Vanish setting `kind` (kVanishEnemy, ...) takes away what lies `margin` cells beyond the
// screen's side `side` (and what touches the world's edge).
enum Side { kLeftSide, kRightSide, kTopSide, kBottomSide };
void VanishBeyond(int kind, Side side, int margin) {
  cEdStageVanish& v = g_Stage.m_Vanish[static_cast<size_t>(kind)];
  (side == kLeftSide ? v.m_bLeft : side == kRightSide ? v.m_bRight : side == kTopSide ? v.m_bTop : v.m_bBottom) = 1;
  (side == kLeftSide     ? v.m_nLeftMargin
   : side == kRightSide  ? v.m_nRightMargin
   : side == kTopSide    ? v.m_nTopMargin
                         : v.m_nBottomMargin) = margin;
}

// The sample's kinds of character on every other column from `x0` to `x1`, five rows from `y0`,
// of faction `faction` (with `hp` HP, when given: they then outlive a hit), each changed by
// `change` when one is given.
void Pile(int x0, int x1, int faction, int hp = 0, int y0 = 9, const std::function<void(cEdChara&)>& change = {}) {
  const int kinds[] = {sample::kCharaWalker, sample::kCharaFlier, sample::kCharaTurret, sample::kCharaMover};
  int n = 0;
  for (int x = x0; x <= x1; x += 2) {
    for (int y = y0; y < y0 + 5; ++y) {
      cEdChara chara = Placed(kinds[n++ % 4], x, y);
      chara.m_cFaction = static_cast<char>(faction);
      if (hp) chara.m_nHP = hp;
      if (change) change(chara);
      g_Stage.m_vChara.push_back(chara);
    }
  }
}

// A pile member that stays where it is placed until it acts: in the air it does not fall.
void Hovering(cEdChara& chara) { chara.m_cFlying = kFlightPass; }

// A "常時" flow of a wait of `tenths` tenths of a second and then `command`.
cEdFlow AfterAWait(int tenths, const cEdCommand& command) {
  cEdCommand wait;
  wait.m_cTable = kTableMove;
  wait.m_cKind = kMoveWait;
  wait.m_sTime = static_cast<int16_t>(tenths);
  cEdFlow flow;
  flow.m_cTrigger = kTriggerAlways;
  flow.m_vCommand = {wait, command};
  return flow;
}

// The hero warps to stage cell (x, y) (ワープ, 目標座標で指定, a cell of the stage).
cEdCommand WarpTo(int x, int y) {
  cEdCommand warp;
  warp.m_cTable = kTableMove;
  warp.m_cKind = kMoveWarp;
  CreateMove(warp.m_pMove);
  warp.m_pMove->m_cSetupType = 2;
  warp.m_pMove->m_cTargetType = 1;
  warp.m_pMove->m_sTargetX = static_cast<int16_t>(x);
  warp.m_pMove->m_sTargetY = static_cast<int16_t>(y);
  return warp;
}

// ステータスの操作: stage variable `index` = `value`.
cEdCommand SetStageVariable(int index, int value) {
  cEdCommand set;
  set.m_cTable = kTableMove;
  set.m_cKind = kMoveStatus;
  set.m_vnParam = {1, 1, index, 0, 0, 0, 0, value};
  set.m_vnParam.resize(18, 0);
  return set;
}

// Flying turrets on three edges of the world (in the stage's margin, placed from the stage's
// edge cells with offsets: a character stands half a pixel off the world's left edge at best),
// off the screen and out of their range, that appear once stage variable 0 is 1: they come to
// rest touching the edge in the walk that lets them appear.
constexpr int kEdgeCharas = 30;
void OnTheWorldsEdges(int width, int height) {
  cEdCond appear;
  appear.m_cKind = kCondStageVar;
  appear.m_sNumber = 0;
  appear.m_nValue = 1;
  appear.m_cCompare = 0;
  cEdChara turret = g_CommonPalette.m_vChara.at(sample::kCharaTurret);
  Hovering(turret);
  const cHitBoxShape box = cNpcChara::HitBox(turret);
  const int worldRight = (width + 2 * kMarginCells) * 32 - 1, worldBottom = (height + 2 * kMarginCells) * 32 - 1;
  const auto edge = [&](int x, int y, int dx, int dy) {
    cEdChara chara = Placed(sample::kCharaTurret, x, y);
    chara.m_cFaction = 0;
    Hovering(chara);
    chara.m_sOffsetX = static_cast<int16_t>(dx);
    chara.m_sOffsetY = static_cast<int16_t>(dy);
    chara.m_vCond = {appear};
    chara.m_bOnceTrue = 1;
    g_Stage.m_vChara.push_back(chara);
  };
  const int top = -(kMarginCells * 32 + box.offsetY);
  const int bottom = worldBottom - ((height - 1 + kMarginCells) * 32 + box.offsetY + box.height - 1);
  // Its right edge half a pixel short of the world's width.
  const int right = worldRight - ((width - 1 + kMarginCells) * 32 + box.offsetX + box.width - 1);
  for (int i = 0; i < kEdgeCharas / 3; ++i) {
    edge(width - 1, 1 + i, right, 0);
    edge(4 + 2 * i, 0, 0, top);
    edge(4 + 2 * i, height - 1, 0, bottom);
  }
}

// The characters that touch an edge of the world.
int OnAnEdge() {
  int n = 0;
  for (const cNpcChara& c : StageObjects().m_Charas)
    if (c.m_dX <= 0 || c.m_dY <= 0 || c.m_dRight >= AxisX().m_nWorldSize - 1 || c.m_dBottom >= AxisY().m_nWorldSize - 1)
      ++n;
  return n;
}

// The sample's coins on every other column from `x0` to `x1`, rows 9 to 13, taken once or
// (`always`) each time the hero touches them anew; with `coinToss` each appears only while a
// random 0 or 1 equals common variable 0 (asked every sub-step, a draw from the play's generator).
void Coins(int x0, int x1, bool always = false, bool coinToss = false) {
  cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
  if (always) coin.m_cAcquire = kAcquireAlways;
  if (coinToss) coin.m_vCond = bench::CoinTossBlocks(1, 0, 0, 0).front().m_vCond;
  for (int x = x0; x <= x1; x += 2) {
    for (int y = 9; y <= 13; ++y) {
      coin.m_sX = static_cast<int16_t>(x);
      coin.m_sY = static_cast<int16_t>(y);
      g_Stage.m_vItem.push_back(coin);
    }
  }
}

// A character that acts wherever it stands ("全範囲").
cEdChara Everywhere(cEdChara chara) {
  chara.m_cActionRange = 3;
  return chara;
}

// A turret of the hero's faction at (x, y) that fires bursts of shots that hurt and live long
// enough to fly far off the screen.
cEdChara ShootingTurret(int x, int y) {
  cEdShot shot;
  shot.m_cCount = 24;
  shot.m_cFormation = 4;  // the burst, all round the turret
  shot.m_sSpeed = 60;
  shot.m_bUseLifetime = 1;
  shot.m_sLifetime = 30;
  shot.m_nPower = 1;
  shot.m_bFactionAsUser = 1;
  cEdChara turret = Everywhere(Placed(sample::kCharaTurret, x, y));
  turret.m_cFaction = 0;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::RepeatedFiringFlow(kShotCommandKind, shot)};
  return turret;
}

// A walker of faction `faction` that acts wherever it stands and hurts what it touches (placed in
// a column the pile leaves free, it walks into the pile's characters either way).
cEdChara Intruder(int x, int faction) {
  cEdChara walker = Everywhere(Placed(sample::kCharaWalker, x, 13));
  walker.m_cFaction = static_cast<char>(faction);
  walker.m_nBodyPower = 1;
  walker.m_nHP = 1000;
  return walker;
}

// A block character of faction 1 at column `x` on the ground whose flow starts when a character
// rides it ("キャラに乗られている時"), and a walker that acts wherever it stands dropped onto it:
// the landing fires the flow of the block character, which stands off the screen, out of its
// range (found by the walker through the block characters' own index, not by a handle).
void RiddenBlockCharacter(int x) {
  cEdCommand wait;
  wait.m_cTable = kTableMove;
  wait.m_cKind = kMoveWait;
  wait.m_sTime = 10;
  cEdFlow ridden;
  ridden.m_cTrigger = kTriggerRiddenByChara;
  ridden.m_vCommand = {wait};
  cEdChara block = Placed(sample::kCharaTurret, x, 13);
  block.m_cFaction = 1;
  block.m_cBlock = 1;
  block.m_vFlow = {ridden};
  g_Stage.m_vChara.push_back(block);
  cEdChara walker = Everywhere(Placed(sample::kCharaWalker, x, 9));
  walker.m_cFaction = 1;
  g_Stage.m_vChara.push_back(walker);
}

// A turret at (x, 13) that summons a copy of itself (stage palette entry 1) onto its own place
// every 0.1 s: the copies double with each firing, all on the screen and acting, up to the bound
// on acting characters.
void SummonChain(int x) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = 1;
  cEdChara turret = Placed(sample::kCharaTurret, x, 13);
  turret.m_vFlow = {bench::RepeatedFiringFlow(kMoveSummonChara, d)};
  g_Stage.m_vPaletteChara = {turret, turret};
  g_Stage.m_vChara.push_back(turret);
}

// A turret of the hero's faction at (x, 6), acting wherever it stands, that every 0.1 s summons
// `count` of stage palette entry 1 (a character with `kind` kMoveSummonChara, an item with
// kMoveSummonItem) 30 cells to its right, off the screen, with a life time of `tenths` tenths of
// a second ("使用時間").
cEdChara LifeTimeSummoner(int x, int kind, int count, int tenths) {
  cEdShot d;
  d.m_cCount = static_cast<char>(count);
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_sOffsetX = 30 * 32;
  d.m_bMirrorX = 0;
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = 1;
  d.m_bUseRange = 1;
  d.m_sRange = static_cast<int16_t>(tenths);
  cEdChara turret = Everywhere(Placed(sample::kCharaTurret, x, 6));
  turret.m_cFaction = 0;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::RepeatedFiringFlow(kind, d)};
  return turret;
}

const std::vector<int> kRight = {VK_RIGHT}, kLeft = {VK_LEFT}, kStill = {};

// Resting characters left the stage.
bool LeftBehind(const cWoken& w) { return w.left > 0; }

// A stage 90 cells wide and `height` tall for the hero to run right past a pile of his faction
// from row `row`, each changed by `change`, with the left line of vanish setting `kind`.
std::function<void()> PastAPile(int height, int row, int kind, std::function<void(cEdChara&)> change) {
  return [=] {
    Ground(90, height);
    Pile(12, 44, 0, 0, row, change);
    VanishBeyond(kind, kLeftSide, 1);
  };
}

// A turret of the hero's faction at (x, y) that acts wherever it stands and runs `commands` every
// frame.
cEdChara Running(int x, int y, std::vector<cEdCommand> commands) {
  cEdChara turret = Everywhere(Placed(sample::kCharaTurret, x, y));
  turret.m_cFaction = 0;
  turret.m_cFlying = kFlightPass;
  turret.m_vFlow = {bench::AlwaysFlow(std::move(commands))};
  return turret;
}

// A turret at (x, 6) that summons a brick every frame 20 cells to its right and 4 down (into
// the pile's row 10), the summon undone when an enemy stands there with `failIfEnemy`.
cEdChara BlockSummoner(int x, bool failIfEnemy) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_sOffsetX = 20 * 32;
  d.m_sOffsetY = 4 * 32;
  d.m_bMirrorX = 0;
  d.m_cBlockSummonType = 0;  // summon
  d.m_bFailIfEnemy = failIfEnemy ? 1 : 0;
  d.m_cSummonPalette = 0;
  d.m_sSummonIndex = sample::kBlockBrick;
  cEdCommand summon = bench::MoveCommand(kMoveSummonBlock);
  summon.m_pShot = std::make_shared<cEdShot>(d);
  return Running(x, 6, {summon});
}

// "ターゲットの設定": the nearest character of `faction` (of every faction with `all`), in `range`
// (0 the ones on the screen first, 1 all, 2 the screen only), itself left out.
cEdCommand NearestTarget(int faction, int all, int range) {
  return bench::MoveCommand(kMoveSetTarget, {2, faction, all, range, 1});
}

// "ターゲットの設定": the first character of `faction` (of every faction with `all`) whose
// character ID is `id`, itself left out.
cEdCommand TargetById(int faction, int all, int id) {
  return bench::MoveCommand(kMoveSetTarget, {3, faction, all, 0, 1, 0, 0, 0, 1, id});
}

// A condition that the character's target is there (ステータス条件2 of the target: "飛行" not 99),
// which reads the target each time it is asked.
cEdCond TargetIsThere() {
  cEdCond cond;
  cond.m_cKind = kCondState;
  cond.m_cSubject = 1;
  cond.m_cIndex = 3;
  cond.m_cCompare = 1;
  cond.m_sNumber = 99;
  return cond;
}

// A flying turret of faction 0 that acts wherever it stands, takes the first character of ID 7
// as its target every frame, and appears while its target is there or stage variable 0 is 0: its
// appearance asks for its target first in every walk.
cEdChara TargetReader(int x, int y) {
  cEdChara reader = Running(x, y, {TargetById(0, 1, 7)});
  reader.m_vCond = {TargetIsThere(), bench::VariableEquals(0, 0)};
  reader.m_cJudge = kJudgeAny;
  return reader;
}

// A turret of the hero's faction at (x, y) that acts wherever it stands and, after `tenths`
// tenths of a second, summons stage palette entry `entry` once onto its own place.
cEdChara SummonsOnceAfter(int x, int y, int tenths, int entry) {
  cEdShot d;
  d.m_cCount = 1;
  d.m_cFormation = 4;  // the burst: from the user's centre
  d.m_cSummonPalette = 1;
  d.m_sSummonIndex = static_cast<int16_t>(entry);
  cEdCommand summon = bench::MoveCommand(kMoveSummonChara);
  summon.m_pShot = std::make_shared<cEdShot>(d);
  cEdCommand stay = bench::MoveCommand(kMoveWait);
  stay.m_sTime = 9999;
  cEdChara turret = Running(x, y, {});
  turret.m_vFlow = {AfterAWait(tenths, summon)};
  turret.m_vFlow[0].m_vCommand.push_back(stay);
  return turret;
}

// "ステータスの操作": the system's score raised by `points`.
cEdCommand RaiseScore(int points) {
  return bench::MoveCommand(kMoveStatus, {0, 0, 0, 2, kSysFieldScore, kStatusOpAdd, 0, points});
}

// "ステータスの操作": character variable `index` of `subject` (0 itself, 1 its target) raised by
// `value` (set to it with `set`).
cEdCommand ChangeCharaVariable(int subject, int index, int value, bool set = false) {
  return bench::MoveCommand(kMoveStatus,
                            {0, 0, index, subject, kFieldCharaVar, set ? kStatusOpSet : kStatusOpAdd, 0, value});
}

// "ステータス条件": status `field` of `subject` (0 the holder, 2 the system) compared by
// `compare` (CompareByOperator) with `value`.
cEdCond StatusIs(int subject, int field, int compare, int value) {
  cEdCond cond;
  cond.m_cKind = kCondStatus;
  cond.m_cSubject = static_cast<char>(subject);
  cond.m_cIndex = static_cast<char>(field);
  cond.m_cCompare = static_cast<char>(compare);
  cond.m_nValue = value;
  return cond;
}

// "ステータス条件2" of the system: its horizontal scroll mode is `mode`.
cEdCond ScrollModeXIs(int mode) {
  cEdCond cond;
  cond.m_cKind = kCondState;
  cond.m_cSubject = 2;
  cond.m_cIndex = 0;
  cond.m_sNumber = static_cast<int16_t>(mode);
  return cond;
}

// "キャラ変数条件": the holder's (an item's: the hero's) variable `index` equals `value`.
cEdCond CharaVariableIs(int index, int value) {
  cEdCond cond = bench::VariableEquals(index, value);
  cond.m_cKind = kCondCharaVar;
  return cond;
}

// A flow of "キャラに当たった時" that raises stage variable 3 (a contact starts it; it runs while its
// character acts).
cEdFlow WhenTouchingACharacter() {
  cEdFlow flow;
  flow.m_cTrigger = kTriggerHitChara;
  flow.m_vCommand = {bench::MoveCommand(kMoveStatus, {1, 1, 3, 0, 0, kStatusOpAdd, 0, 1})};
  return flow;
}

// Giants of factions 1 and 2 in a checkerboard off the screen, their bodies over their
// neighbours', whose contact changes nothing (no body power or impact, no flow); the ones from
// column `changing` on changed by `change`.
void Giants(int changing = INT_MAX, const std::function<void(cEdChara&)>& change = {}) {
  int n = 0;
  Pile(30, 80, 1, 0, 4, [&n, changing, &change](cEdChara& c) {
    Hovering(c);
    c.m_cGiant = 3;
    c.m_cFaction = static_cast<char>(1 + n++ % 2);
    c.m_nBodyPower = 0;
    c.m_cBodyImpact = 0;
    c.m_vFlow.clear();
    if (c.m_sX >= changing && change) change(c);
  });
}

// A pile member that neither hurts nor is hurt by a body it touches.
void Harmless(cEdChara& chara) {
  Hovering(chara);
  chara.m_nBodyPower = 0;
  chara.m_cBodyImpact = 0;
}

// A stage where a turret summons harmless walkers of the hero's faction with the flows `flows`,
// 50 every 0.1 s, onto a resting pile of faction 1 off the screen.
std::function<void()> SummonsOntoAPile(std::vector<cEdFlow> flows) {
  return [flows] {
    Ground(100);
    Pile(40, 60, 1, 0, 9, Harmless);
    cEdChara summoned = Placed(sample::kCharaWalker, 0, 0);
    Harmless(summoned);
    summoned.m_cFaction = 0;
    summoned.m_vFlow = flows;
    g_Stage.m_vPaletteChara = {summoned, summoned};
    cEdChara summoner = LifeTimeSummoner(10, kMoveSummonChara, 50, 0);
    cEdShot& detail = *summoner.m_vFlow[0].m_vCommand[0].m_pShot;
    detail.m_bUseRange = 0;
    detail.m_sOffsetY = 3 * 32;
    g_Stage.m_vChara.push_back(summoner);
  };
}

struct cRestCase {
  const char* name;
  std::function<void()> make;
  std::vector<int> held;  // the keys held
  int frames;
  // What must have become of resting characters.
  std::function<bool(const cWoken&)> happened;
};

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
        EXPECT_EQ(!wantList.empty(), index.BodyOfOtherListTouches(1 - list, box)) << "list " << list;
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

// What a condition list reads of its holder decides how its resting holders wait: a list every
// holder answers alike is a gate judged once a walk, one of the holder's own state alone needs
// none, and one that reads more (the target, a distance, a random number, the holder beside what
// all read) keeps its holders awake. An item's conditions read the first player: all but a random
// number is alike for every item.
TEST(RestingHoldersTest, AListIsSharedOwnOrMoreByWhatItReads) {
  using R = cRestingHolders;
  cEdCond random = StatusIs(0, kFieldHp, 2, 0);
  random.m_cSource = 1;
  cEdCond targetsHp = StatusIs(0, kFieldHp, 2, 0);
  targetsHp.m_cSource = 2;
  targetsHp.m_cRightSubject = 1;
  targetsHp.m_cRightIndex = kFieldHp;
  cEdCond systemsScore = StatusIs(0, kFieldHp, 2, 0);
  systemsScore.m_cSource = 2;
  systemsScore.m_cRightSubject = 2;
  systemsScore.m_cRightIndex = kSysFieldScore;
  cEdCond variableOperand = StatusIs(0, 0, 0, 5);
  variableOperand.m_cOperandType = 1;
  cEdCond ownFacing;
  ownFacing.m_cKind = kCondSituation;
  ownFacing.m_cIndex = 1;
  cEdCond targetsFacing = ownFacing;
  targetsFacing.m_cSubject = 1;
  cEdCond distance;
  distance.m_cKind = kCondDistance;
  distance.m_nValue = 5;
  struct cCase {
    const char* name;
    std::vector<cEdCond> list;
    R::Reads chara, item;
  };
  const cCase cases[] = {
      {"nothing", {}, R::kReadsShared, R::kReadsShared},
      {"a stage and a common variable", {bench::VariableEquals(1, 0), bench::VariableEquals(2, 0, true)}, R::kReadsShared,
       R::kReadsShared},
      {"the system's score", {StatusIs(2, kSysFieldScore, 2, 0)}, R::kReadsShared, R::kReadsShared},
      {"the scroll mode", {ScrollModeXIs(0)}, R::kReadsShared, R::kReadsShared},
      {"a variable as the left operand", {variableOperand}, R::kReadsShared, R::kReadsShared},
      {"its own variable", {CharaVariableIs(0, 0)}, R::kReadsOwn, R::kReadsShared},
      {"its own HP and facing", {StatusIs(0, kFieldHp, 2, 3), ownFacing}, R::kReadsOwn, R::kReadsShared},
      {"its own HP against the system's score", {systemsScore}, R::kReadsMore, R::kReadsShared},
      {"its own variable and a stage variable", {CharaVariableIs(0, 0), bench::VariableEquals(1, 0)}, R::kReadsMore,
       R::kReadsShared},
      {"its own HP against its target's", {targetsHp}, R::kReadsMore, R::kReadsShared},
      {"its target's facing", {targetsFacing}, R::kReadsMore, R::kReadsShared},
      {"its distance to the hero", {distance}, R::kReadsMore, R::kReadsShared},
      {"a random number", {random}, R::kReadsMore, R::kReadsMore},
      {"a stage variable and a random number", {bench::VariableEquals(1, 0), random}, R::kReadsMore, R::kReadsMore},
  };
  cRestingHolders holders;
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.chara, R::ReadsOf(c.list, false));
    EXPECT_EQ(c.item, R::ReadsOf(c.list, true));
    // A gate for a shared list that asks something, the same for the same list, apart by holder kind.
    for (const bool item : {false, true}) {
      const bool gated = !c.list.empty() && (item ? c.item : c.chara) == R::kReadsShared;
      const int32_t gate = holders.GateOf(c.list, kJudgeAll, item);
      EXPECT_EQ(gated, gate >= 0) << (item ? "item" : "character");
      EXPECT_EQ(gate, holders.GateOf(c.list, kJudgeAll, item));
      if (gated) {
        EXPECT_NE(gate, holders.GateOf(c.list, kJudgeAny, item));
        EXPECT_NE(gate, holders.GateOf(c.list, kJudgeAll, !item));
      }
    }
  }
}

// A stage with resting characters plays as it plays with every character walked: the same state
// in every frame, whatever reaches them.
TEST(RestingCharasTest, APlayWithRestingCharactersIsThePlayOfAWalkOfEveryCharacter) {
  cRestingPlay play;
  ASSERT_TRUE(play.Open()) << play.Play().Failure();
  const cRestCase cases[] = {
      {"the screen scrolls over a pile",
       [] {
         Ground(90);
         Pile(24, 84, 1);
       },
       kRight, 420,
       [](const cWoken& w) { return w.cameIntoPlay > 0; }},
      {"shots fly into a pile off the screen",
       [] {
         Ground(70);
         Pile(30, 60, 1, 5);
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
       },
       kStill, 240, [](const cWoken& w) { return w.hurt > 0; }},
      {"a character of a later faction walks into a pile",
       [] {
         Ground(70);
         Pile(34, 56, 1, 5);
         g_Stage.m_vChara.push_back(Intruder(45, 2));
       },
       kStill, 300, [](const cWoken& w) { return w.hurt > 0; }},
      {"a character of an earlier faction walks into a pile",
       [] {
         Ground(70);
         Pile(34, 56, 3, 5);
         g_Stage.m_vChara.push_back(Intruder(45, 2));
       },
       kStill, 300, [](const cWoken& w) { return w.hurt > 0; }},
      {"a pile left behind beyond the left vanish line",
       [] {
         Ground(90);
         Pile(24, 84, 0);  // of the hero's faction: the hero runs through it unharmed
         VanishBeyond(kVanishEnemy, kLeftSide, 1);
       },
       kRight, 420, LeftBehind},
      {"a pile left behind beyond the right vanish line",
       [] {
         Ground(90);
         HeroAt(87, 13);
         Pile(46, 84, 0, 0, 4, Hovering);
         VanishBeyond(kVanishEnemy, kRightSide, 1);
       },
       kLeft, 420, LeftBehind},
      {"the hero falls down a stage taller than the screen, a pile left beyond the top vanish line",
       [] {
         Ground(40, 60);
         HeroAt(2, 1);
         Pile(6, 36, 0, 0, 2, Hovering);
         VanishBeyond(kVanishEnemy, kTopSide, 1);
       },
       kStill, 240, LeftBehind},
      {"the hero warps up a stage taller than the screen, a pile left beyond the bottom vanish line",
       [] {
         Ground(50, 60);
         Pile(6, 46, 0, 0, 52, Hovering);
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(10, WarpTo(2, 1)));
         VanishBeyond(kVanishEnemy, kBottomSide, 1);
       },
       kStill, 120, LeftBehind},
      {"block characters left behind beyond their left vanish line",
       PastAPile(15, 3, kVanishEnemyBlock,
                 [](cEdChara& c) {
                   Hovering(c);
                   c.m_cBlock = 1;
                 }),
       kRight, 360, LeftBehind},
      {"characters in range by their X alone left behind beyond the left vanish line",
       PastAPile(15, 9, kVanishEnemy, [](cEdChara& c) { c.m_cActionRange = 1; }), kRight, 360, LeftBehind},
      {"characters in range by their Y alone, high over the screen, left behind beyond the left vanish line",
       PastAPile(45, 2, kVanishEnemy,
                 [](cEdChara& c) {
                   Hovering(c);
                   c.m_cActionRange = 2;
                 }),
       kRight, 360, LeftBehind},
      {"characters come to rest on the world's edges",
       [] {
         Ground(40);
         Pile(26, 36, 0);
         OnTheWorldsEdges(40, 15);
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(3, SetStageVariable(0, 1)));
         VanishBeyond(kVanishEnemy, kTopSide, 99);  // a line that takes none away: the edges alone do
       },
       kStill, 60,
       [](const cWoken&) {
         return OnAnEdge() == 0 && StageObjects().CharasAlive() == g_Stage.m_vChara.size() - 1 - kEdgeCharas;
       }},
      {"a character lands on a resting block character",
       [] {
         Ground(70);
         Pile(24, 34, 1);
         Pile(56, 66, 1);
         RiddenBlockCharacter(45);
       },
       kStill, 120, [](const cWoken& w) { return w.stirred > 0; }},
      // The nearest of faction 1 rests far beyond a pile of faction 2, and the last turret makes
      // the one it finds vanish ("ステータスの操作2" of the target: 消滅), so the next search
      // finds another.
      {"turrets search for the nearest of a pile every frame",
       [] {
         Ground(90);
         Pile(24, 44, 2);
         Pile(64, 84, 1);
         g_Stage.m_vChara.push_back(Running(4, 6, {NearestTarget(1, 0, 0)}));
         g_Stage.m_vChara.push_back(Running(8, 6, {NearestTarget(1, 0, 1)}));
         g_Stage.m_vChara.push_back(Running(12, 6, {NearestTarget(0, 1, 1)}));
         g_Stage.m_vChara.push_back(Running(16, 6, {NearestTarget(1, 0, 1), bench::MoveCommand(kMoveStatus2, {1, 0, 0})}));
       },
       kRight, 240, [](const cWoken& w) { return w.left > 0; }},
      // The first of ID 3 rests in the pile of faction 1, and the last turret makes the one it
      // finds vanish, so the next search finds another; nobody has ID 99.
      {"turrets search for the first of a character ID every frame",
       [] {
         Ground(90);
         Pile(24, 44, 2);
         Pile(64, 84, 1, 0, 9, [](cEdChara& c) { c.m_cCharaId = 3; });
         g_Stage.m_vChara.push_back(Running(4, 6, {TargetById(1, 0, 3)}));
         g_Stage.m_vChara.push_back(Running(8, 6, {TargetById(0, 1, 99)}));
         g_Stage.m_vChara.push_back(Running(12, 6, {TargetById(0, 1, 3), bench::MoveCommand(kMoveStatus2, {1, 0, 0})}));
       },
       kStill, 120, [](const cWoken& w) { return w.left > 0; }},
      {"shots home on the nearest of a pile",
       [] {
         Ground(70);
         Pile(30, 60, 1, 5);
         cEdChara turret = ShootingTurret(18, 6);
         cEdShot& shot = *turret.m_vFlow[0].m_vCommand[0].m_pShot;
         shot.m_cTrajectory = static_cast<char>(kTrajHomeNearest);
         shot.m_sTrajectoryParam[1] = 999;  // homing for its whole life
         shot.m_sTrajectoryParam[2] = 1;    // on faction 1
         g_Stage.m_vChara.push_back(turret);
       },
       kStill, 240, [](const cWoken& w) { return w.hurt > 0; }},
      // The death sweep after a command took the HP of another character ("ステータスの
      //操作" of the target: its HP, field 1, set to 0).
      {"a command takes the HP of the nearest of a pile every frame",
       [] {
         Ground(70);
         Pile(30, 60, 1);
         g_Stage.m_vChara.push_back(
             Running(4, 6, {NearestTarget(1, 0, 1), bench::MoveCommand(kMoveStatus, {0, 0, 0, 1, 1, 0, 0, 0})}));
       },
       kStill, 240, [](const cWoken& w) { return w.left > 0; }},
      // A block summoned into a cell gives the characters in it their crush grace, or is undone
      // by one of them: the resting ones are found there.
      {"blocks are summoned into the cells of a resting pile",
       [] {
         Ground(70);
         Pile(24, 44, 1);
         g_Stage.m_vChara.push_back(BlockSummoner(14, false));
         g_Stage.m_vChara.push_back(BlockSummoner(16, true));
       },
       kStill, 60,
       [](const cWoken&) {
         const auto brick = [](int x, int y) {
           const int index = (x + kMarginCells) + ((y + kMarginCells) << g_pStageScene->m_ScrollX.m_nPitchShift);
           return StageObjects().m_BlockMap.Cell(index).Block().m_sGraphic != 0;
         };
         return brick(34, 10) && !brick(36, 10);
       }},
      // The items rest as the characters do: the hero runs through coins (taken once), coins
      // he touches anew each time, coins that appear on a coin toss and coins left behind
      // beyond the vanish line.
      {"the hero runs through piles of coins",
       [] {
         Ground(100);
         Pile(74, 96, 1);
         Coins(24, 36);
         Coins(38, 50, true);
         Coins(52, 64, false, true);
         cEdStageVanish& items = g_Stage.m_Vanish[kVanishItem];
         items.m_bLeft = 1;
         items.m_nLeftMargin = 2;
       },
       kRight, 420,
       [](const cWoken& w) { return w.mostItemsResting > 50 && w.fewestItems < 140 && StageObjects().ItemsAlive() < 100; }},
      // A character whose only pending change is a countdown rests, and is woken for the start
      // that ends it: summons with a life time off the screen, which run out resting; summoned
      // items likewise; a pile whose hits leave each one invincible for a while, hit again once
      // its guard ends; a pile that a walker of another faction walks through, each one immune
      // to the walker for longer than its guard.
      {"summons with a life time rest off the screen until it runs out",
       [] {
         Ground(90);
         cEdChara walker = Placed(sample::kCharaWalker, 0, 0);
         walker.m_cCloneCount = 9;
         g_Stage.m_vPaletteChara = {walker, walker};
         g_Stage.m_vChara.push_back(LifeTimeSummoner(10, kMoveSummonChara, 1, 20));
       },
       kStill, 240, [](const cWoken& w) { return w.mostLifeResting > 50 && w.left > 50; }},
      {"summoned items with a life time rest off the screen until it runs out",
       [] {
         Ground(90);
         Pile(40, 60, 1);
         const cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
         g_Stage.m_vPaletteItem = {coin, coin};
         g_Stage.m_vChara.push_back(LifeTimeSummoner(10, kMoveSummonItem, 10, 20));
       },
       kStill, 240, [](const cWoken& w) { return w.mostItemLifeResting > 50 && w.itemsRanOut > 50; }},
      {"a pile hit by shots rests invincible until its guard ends",
       [] {
         Ground(70);
         g_Stage.m_nEnemyDamageGuard = 4;
         Pile(30, 60, 1, 50);
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
       },
       kStill, 240, [](const cWoken& w) { return w.mostInvincibleResting > 0 && w.hurt > 0; }},
      {"a walker of another faction walks through a pile that rests immune to it",
       [] {
         Ground(70);
         g_Stage.m_nEnemyDamageGuard = 1;
         g_Stage.m_nEnemySameCharaGuard = 30;
         Pile(34, 56, 1, 50);
         g_Stage.m_vChara.push_back(Intruder(45, 2));
       },
       kStill, 300, [](const cWoken& w) { return w.mostImmuneResting > 0 && w.hurt > 0; }},
      // The bound counts the characters that act, not the ones walked: with every character
      // kept awake the pile would count too, and the chain would stop short.
      {"a summon chain meets the acting bound beside a resting pile",
       [] {
         Ground(100);
         Pile(40, 96, 1);
         SummonChain(10);
       },
       kStill, 90,
       [](const cWoken&) {
         return StageObjects().AwakeSummoned() == kAwakeBound && StageObjects().CharasAlive() > kAwakeBound + 100;
       }},
      // Characters and items whose appearance reads only stage and common variables rest, each
      // list judged once a walk: the hero's flows set stage variable 1 every second and take it
      // back every 1.5 s, and the piles' conditions (all or any of them, some holding once) turn
      // with it.
      {"piles whose appearance reads a stage variable that the hero's flows turn",
       [] {
         Ground(90);
         Pile(24, 44, 1, 0, 9, [](cEdChara& c) { c.m_vCond = {bench::VariableEquals(1, 0)}; });
         Pile(46, 60, 1, 0, 9, [](cEdChara& c) {
           c.m_vCond = {bench::VariableEquals(1, 1), bench::VariableEquals(3, 5, true)};
           c.m_cJudge = kJudgeAny;
         });
         Pile(62, 84, 1, 0, 9, [](cEdChara& c) {
           c.m_vCond = {bench::VariableEquals(1, 1)};
           c.m_bOnceTrue = 1;
         });
         Coins(24, 50);
         for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) {
           g_Stage.m_vItem[n].m_vCond = {bench::VariableEquals(1, n % 2 ? 0 : 1)};
           g_Stage.m_vItem[n].m_bOnceTrue = n % 3 == 0 ? 1 : 0;
         }
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(10, SetStageVariable(1, 1)));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(15, SetStageVariable(1, 0)));
       },
       kStill, 300, [](const cWoken& w) { return w.turned > 50 && w.mostItemsResting > 50; }},
      // A group's resting members act once one of them comes within its range: the hero runs
      // right onto the left pile, which the stage lists after the right one. Each member's flow
      // folds its character ID into stage variable 2 (S2 = S2 * 3 % 99991 + ID), so the members act in
      // list order or the play parts.
      {"a group resting off the screen joins a member the screen reaches",
       [] {
         Ground(90);
         int n = 0;
         const auto grouped = [&n](cEdChara& c) {
           c.m_bGroup = 1;
           c.m_sGroup = 3;
           c.m_cCharaId = static_cast<char>(1 + n++ % 90);
           cEdCommand fold = bench::MoveCommand(kMoveCode);
           fold.m_strText = "S2 = S2 * 3 % 99991 + my.cid";
           c.m_vFlow = {bench::AlwaysFlow({fold})};
         };
         Pile(60, 84, 1, 0, 9, grouped);
         Pile(20, 40, 1, 0, 9, grouped);
       },
       kRight, 240,
       [](const cWoken& w) { return w.stirred > 50 && w.cameIntoPlay > 0 && g_pStagePlay->m_vnStageVar.at(2) != 0; }},
      // A resting character woken during the appearance walk by another's appearance condition
      // that reads it as its target: it counts its life time in that start too. Summons of
      // character ID 7 with a life time of 2.0 s land off the screen; a reader placed before
      // them and one summoned after the first few read the first of them every walk.
      {"summons with a life time of 2.0 s read every walk by another's appearance conditions",
       [] {
         Ground(90);
         cEdChara target = Placed(sample::kCharaWalker, 0, 0);
         Hovering(target);
         target.m_cCharaId = 7;
         target.m_cFaction = 1;
         g_Stage.m_vPaletteChara = {target, target, TargetReader(0, 0)};
         Pile(50, 84, 2);
         g_Stage.m_vChara.push_back(TargetReader(6, 4));
         g_Stage.m_vChara.push_back(LifeTimeSummoner(10, kMoveSummonChara, 1, 20));
         g_Stage.m_vChara.push_back(SummonsOnceAfter(14, 4, 5, 2));
       },
       kStill, 240, [](const cWoken& w) { return w.mostLifeResting > 5 && w.left > 5 && w.stirred > 5; }},
      // Summoned items with a life time of 4.0 s on the hero's row off the screen: the screen
      // reaches them as he runs right, and he touches them (taken anew each time: they stay).
      {"summoned items with a life time reached by the screen and touched by the hero",
       [] {
         Ground(90);
         Pile(40, 84, 0, 0, 2, Hovering);
         cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
         coin.m_cAcquire = kAcquireAlways;
         g_Stage.m_vPaletteItem = {coin, coin};
         cEdChara summoner = LifeTimeSummoner(4, kMoveSummonItem, 3, 40);
         cEdShot& detail = *summoner.m_vFlow[0].m_vCommand[0].m_pShot;
         detail.m_sOffsetX = 20 * 32;
         detail.m_sOffsetY = 7 * 32;
         g_Stage.m_vChara.push_back(summoner);
       },
       kRight, 360, [](const cWoken& w) { return w.mostItemLifeResting > 20 && w.fewestItems > 0; }},
      // A summoned character that lands on the resting body of a character of another faction
      // list is met by the hit pass: it stays awake and counts against the bound on awake summons.
      {"summons land on a resting pile of another faction",
       SummonsOntoAPile({WhenTouchingACharacter()}),
       kStill, 180,
       [](const cWoken&) {
         return StageObjects().AwakeSummoned() == kAwakeBound &&
                StageObjects().CharasAlive() < g_Stage.m_vChara.size() + kAwakeBound + 100;
       }},
      // The same summons whose contact with the pile changes nothing (no flow of "キャラに当たった
      // 時", neither body hurts): the hit pass passes the pairs over, and they rest beyond the
      // bound on awake summons, up to the stage's cells.
      {"summons land on a resting pile of another faction, their contact changing nothing",
       SummonsOntoAPile({}),
       kStill, 180,
       [](const cWoken&) {
         return StageObjects().AwakeSummoned() < kAwakeBound &&
                StageObjects().CharasAlive() > g_Stage.m_vChara.size() + kAwakeBound + 100;
       }},
      // Giants of two factions overlapping off the screen, damage everywhere, whose contact
      // changes nothing: they rest touching. The ones from column 70 on have a contact that
      // changes something (a body that pushes without hurting, a flow of "キャラに当たった時"):
      // the hit pass meets them and the ones they touch, which stay awake.
      {"giants of two factions overlapping off the screen, their contact changing nothing",
       [] {
         Ground(90);
         Giants();
       },
       kStill, 60, [](const cWoken& w) { return w.mostResting + 10 > StageObjects().CharasAlive(); }},
      {"giants whose contact changes nothing beside giants whose bodies push without hurting",
       [] {
         Ground(90);
         Giants(70, [](cEdChara& c) { c.m_cBodyImpact = 2; });
       },
       kStill, 120,
       [](const cWoken& w) {
         return w.mostResting > 80 && StageObjects().Resting().Filed() + 10 < StageObjects().CharasAlive();
       }},
      {"giants whose contact changes nothing beside giants with a flow of touching a character",
       [] {
         Ground(90);
         Giants(70, [](cEdChara& c) { c.m_vFlow = {WhenTouchingACharacter()}; });
       },
       kStill, 120,
       [](const cWoken& w) {
         return w.mostResting > 80 && StageObjects().Resting().Filed() + 10 < StageObjects().CharasAlive();
       }},
      // A pile whose appearance reads a stage variable that holds false rests not appearing: no
      // shot, walker or search for the nearest meets it, until the hero's flow sets the variable
      // and it appears, to be shot, walked into and searched for.
      {"a pile that does not appear by a stage variable, until the hero's flow sets it",
       [] {
         Ground(90);
         Pile(24, 60, 1, 5, 9, [](cEdChara& c) { c.m_vCond = {bench::VariableEquals(1, 1)}; });
         g_Stage.m_vChara.push_back(Intruder(45, 2));
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
         g_Stage.m_vChara.push_back(Running(4, 6, {NearestTarget(1, 0, 1)}));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(25, SetStageVariable(1, 1)));
       },
       kStill, 240, [](const cWoken& w) { return w.mostHiddenResting > 50 && w.hurt > 0; }},
      // Piles whose appearance reads the system (its score, its horizontal scroll mode) and coins
      // whose appearance reads the hero's variable: the hero's flows raise the score every second
      // and his variable every 0.7 s, and the lists' answers turn with them.
      {"piles whose appearance reads the system and coins that read the hero, turned by the hero's flows",
       [] {
         Ground(90);
         Pile(24, 44, 1, 0, 9, [](cEdChara& c) { c.m_vCond = {StatusIs(2, kSysFieldScore, 2, 30)}; });
         Pile(46, 60, 1, 0, 9, [](cEdChara& c) {
           c.m_vCond = {ScrollModeXIs(0), StatusIs(2, kSysFieldScore, 5, 50)};
         });
         Coins(62, 84);
         for (size_t n = 0; n < g_Stage.m_vItem.size(); ++n) g_Stage.m_vItem[n].m_vCond = {CharaVariableIs(0, n % 3)};
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(10, RaiseScore(10)));
         g_Stage.m_vChara[0].m_vFlow.push_back(AfterAWait(7, ChangeCharaVariable(0, 0, 1)));
       },
       kStill, 300, [](const cWoken& w) { return w.turned > 50 && w.mostItemsResting > 50; }},
      // A pile whose appearance reads its own variable and HP: a turret sets the variable of the
      // nearest of the pile every 0.8 s, and shots take their HP; each one changed is woken
      // (through its handle, by the hit) and rests again not appearing.
      {"a pile whose appearance reads its own variable and HP, changed by another's command and by shots",
       [] {
         Ground(90);
         Pile(30, 60, 1, 5, 9, [](cEdChara& c) { c.m_vCond = {CharaVariableIs(0, 0), StatusIs(0, kFieldHp, 2, 3)}; });
         g_Stage.m_vChara.push_back(ShootingTurret(18, 6));
         cEdChara setter = Running(4, 6, {});
         setter.m_vFlow = {AfterAWait(8, NearestTarget(1, 0, 1))};
         setter.m_vFlow[0].m_vCommand.push_back(ChangeCharaVariable(1, 0, 1, true));
         g_Stage.m_vChara.push_back(setter);
       },
       kStill, 240, [](const cWoken& w) { return w.mostHiddenResting > 5 && w.hurt > 0; }},
      // Giants of two factions in a checkerboard, their bodies over their neighbours', off the
      // screen, with "画面外ではダメージを受けない" on: no body off the screen meets another, so
      // they rest.
      {"giants of two factions overlapping off the screen, no damage off the screen",
       [] {
         Ground(90);
         g_Stage.m_bNoDamageOffScreen = 1;
         int n = 0;
         Pile(30, 80, 1, 0, 4, [&n](cEdChara& c) {
           Hovering(c);
           c.m_cGiant = 3;
           c.m_cFaction = static_cast<char>(1 + n++ % 2);
         });
       },
       kStill, 60, [](const cWoken& w) { return w.mostResting + 10 > StageObjects().CharasAlive(); }},
  };
  constexpr int kHashEvery = 30;
  for (const cRestCase& c : cases) {
    SCOPED_TRACE(c.name);
    cWoken woken, walked, sparse;
    const std::vector<uint64_t> resting = play.Attempt(c.make, c.held, c.frames, true, woken);
    const std::vector<uint64_t> everyone = play.Attempt(c.make, c.held, c.frames, false, walked);
    ASSERT_EQ(everyone.size(), resting.size());
    for (size_t frame = 0; frame < resting.size(); ++frame)
      ASSERT_EQ(everyone[frame], resting[frame]) << "frame " << frame + 1;
    // Again with the hash taken only every 30 frames and after the last, as the game takes none.
    const std::vector<uint64_t> seldom = play.Attempt(c.make, c.held, c.frames, true, sparse, kHashEvery);
    for (size_t n = 0; n < seldom.size(); ++n) {
      const size_t frame = std::min((n + 1) * kHashEvery, resting.size());
      ASSERT_EQ(everyone[frame - 1], seldom[n]) << "frame " << frame << ", hashed every " << kHashEvery;
    }
    EXPECT_GT(woken.mostResting, 50u) << "the pile rested";
    EXPECT_EQ(0u, walked.mostResting);
    EXPECT_TRUE(c.happened(woken)) << "came into play " << woken.cameIntoPlay << ", hurt " << woken.hurt
                                   << ", stirred " << woken.stirred << ", turned " << woken.turned
                                   << ", resting at most " << woken.mostResting << ", not appearing "
                                   << woken.mostHiddenResting
                                   << ", left " << woken.left << ", items resting at most "
                                   << woken.mostItemsResting << ", items at the fewest " << woken.fewestItems
                                   << ", resting with a life time " << woken.mostLifeResting << ", invincible "
                                   << woken.mostInvincibleResting << ", immune " << woken.mostImmuneResting
                                   << ", items with a life time " << woken.mostItemLifeResting << ", ran out "
                                   << woken.itemsRanOut;
    EXPECT_EQ(0u, walked.mostItemsResting);
  }
}

// A character placed far off the screen, on a stage played until it rests (its start has saved
// its box and the first frame has cleared its flags).
class RestingOnStageTest : public test::StageSetupFixture {
 protected:
  // The stage g_Stage holds set up in a new scene, in play.
  void PlayNewScene() {
    m_pScene = std::make_unique<cStageScene>();
    g_pStageScene = m_pScene.get();
    Set();
    m_pScene->m_nState = kStagePlay;
  }
  cNpcChara& StartResting() {
    g_Stage.m_vChara.push_back(Chara(35, 5, kOperatedByComputer));
    Set();
    m_pScene->m_nState = kStagePlay;
    cNpcChara& npc = StageObjects().m_Charas.front();
    for (int frame = 0; frame < 3 && !StageObjects().IsResting(npc.m_Self); ++frame) m_pScene->PlayFrame();
    return npc;
  }
};

// A character far off the screen rests after the first walk. Read through its handle it stays at
// rest; reached through it to be changed, it wakes, and the next walk visits it and files it
// again as it then stands.
TEST_F(RestingOnStageTest, AHandleResolvedForChangeWakesARestingCharacterAndOneReadDoesNot) {
  const cCharaHandle handle = StartResting().m_Self;
  cStageObjects& objects = StageObjects();
  ASSERT_TRUE(objects.IsResting(handle));
  const cRestingCharas::cEntry* entry = objects.Resting().EntryOf(handle.m_nSlot);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(static_cast<int32_t>(objects.m_Charas.front().m_dX), entry->box[0]);

  ASSERT_NE(nullptr, objects.Find(handle));
  EXPECT_TRUE(objects.IsResting(handle));
  EXPECT_TRUE(objects.Stirred().empty());

  cChara* chara = objects.Resolve(handle);
  ASSERT_NE(nullptr, chara);
  EXPECT_FALSE(objects.IsResting(handle));
  EXPECT_EQ(std::vector<cCharaHandle>{handle}, objects.Stirred());
  chara->m_dY -= 64;
  chara->ConfineY(2);
  // Its start saves its moved box in the first sub-step; it rests again from the next.
  m_pScene->PlayFrame();
  m_pScene->PlayFrame();
  ASSERT_TRUE(objects.IsResting(handle));
  EXPECT_EQ(static_cast<int32_t>(chara->m_dY), objects.Resting().EntryOf(handle.m_nSlot)->box[1]);
}

// A countdown is no reason to stay awake: a character far off the screen given a life time, an
// invincibility or an immunity of three frames' starts rests on, its count read brought up to
// date by the state hash, and is woken for the start that ends it, in the frame a walk of every
// character ends it.
TEST_F(RestingOnStageTest, ACharacterCountingDownRestsAndIsWokenForTheStartThatEndsIt) {
  struct cCountdownCase {
    const char* name;
    std::function<void(cNpcChara&, int)> start;        // given `n` starts
    std::function<int(const cNpcChara&)> left;          // what is left of it
    int endFrame;                                       // the frame whose start ends it
  };
  const cCountdownCase cases[] = {
      {"life time", [](cNpcChara& c, int n) { c.m_nLifeTime = n; }, [](const cNpcChara& c) { return c.m_nLifeTime; },
       4},
      {"invincibility", [](cNpcChara& c, int n) { c.m_nInvincible = n; },
       [](const cNpcChara& c) { return c.m_nInvincible; }, 3},
      {"immunity", [](cNpcChara& c, int n) { c.m_lstImmunity.push_back(cImmunity{77, n}); },
       [](const cNpcChara& c) { return c.m_lstImmunity.empty() ? 0 : c.m_lstImmunity.front().m_nCountdown; }, 3},
  };
  const auto placed = g_Stage.m_vChara;
  for (const cCountdownCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vChara = placed;
    const cCharaHandle handle = StartResting().m_Self;
    cStageObjects& objects = StageObjects();
    ASSERT_TRUE(objects.IsResting(handle));
    const int n = 3 * SubSteps();
    c.start(*objects.ResolveNpc(handle), n);
    for (int frame = 1; frame < c.endFrame; ++frame) {
      m_pScene->PlayFrame();
      const cNpcChara* chara = objects.FindNpc(handle);
      ASSERT_NE(nullptr, chara) << "frame " << frame;
      EXPECT_TRUE(objects.IsResting(handle)) << "frame " << frame;
      HashPlayState();
      EXPECT_EQ(n - frame * SubSteps(), c.left(*chara)) << "frame " << frame;
    }
    m_pScene->PlayFrame();
    const cNpcChara* chara = objects.FindNpc(handle);
    if (c.endFrame == 4) {
      EXPECT_EQ(nullptr, chara) << "its life time ran out";
    } else {
      ASSERT_NE(nullptr, chara);
      EXPECT_FALSE(objects.IsResting(handle)) << "woken for the start that ends it";
      EXPECT_EQ(0, c.left(*chara));
      EXPECT_FALSE(chara->IsImmuneTo(77));
    }
  }
}

// A command a character runs on its target, and what it made of the target (null: it left).
struct cTargetCase {
  const char* name;
  cEdCommand command;
  std::function<bool(const cNpcChara* target, const cNpcChara& actor)> done;
};

cEdCommand MoveKind(int kind, std::vector<int32_t> params) {
  cEdCommand command;
  command.m_cTable = kTableMove;
  command.m_cKind = static_cast<char>(kind);
  command.m_vnParam = std::move(params);
  command.m_vnParam.resize(static_cast<size_t>(std::max(CommandParamCount(kTableMove, kind), 0)), 0);
  return command;
}

// ステータスの操作 on the target's character field `field` with operator `op` and constant `value`.
cEdCommand OnTargetsField(int field, int op, int value) { return MoveKind(kMoveStatus, {0, 0, 0, 1, field, op, 0, value}); }

// Every command that reaches its character's target, run on a resting one far off the screen:
// the target is woken before it changes, so that no walk passes over a character changed behind
// its back (the check of the tests, RestingCheckOn.cpp, reports one when the screen reaches it,
// when it is woken later or at the end here), and the next walk visits it.
TEST_F(RestingOnStageTest, EveryCommandThatReachesARestingTargetWakesItFirst) {
  cEdCommand code = MoveKind(kMoveCode, {});
  code.m_strText = "tg.hp = 1";
  cEdCommand warp = MoveKind(kMoveWarp, {});
  CreateMove(warp.m_pMove);
  warp.m_pMove->m_cSetupType = 1;  // ターゲットからの方向と距離で指定: in front of it
  warp.m_pMove->m_sDistance = 2;
  const cTargetCase cases[] = {
      {"its HP lowered", OnTargetsField(1, 2, 3), [](const cNpcChara* t, const cNpcChara&) { return t && t->m_nHp == 7; }},
      {"its HP taken", OnTargetsField(1, 0, 0), [](const cNpcChara* t, const cNpcChara&) { return !t || t->m_bDying; }},
      {"its Z (the layer it is drawn in)", OnTargetsField(6, 0, 7),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_cZ == 7; }},
      {"its mark number", OnTargetsField(7, 0, 5),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_sMark == 5; }},
      {"状態変化2: it vanishes", MoveKind(kMoveStatus2, {1, 0, 0}), [](const cNpcChara* t, const cNpcChara&) { return !t; }},
      {"状態変化2: it grows (its box and position)", MoveKind(kMoveStatus2, {1, 5, 3}),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_cGiant == 3; }},
      {"状態変化2: it turns transparent (its graphic)", MoveKind(kMoveStatus2, {1, 1, 1}),
       [](const cNpcChara* t, const cNpcChara&) { return t && t->m_Record.m_bTransparent == 1; }},
      {"コードの実行: its HP", code, [](const cNpcChara* t, const cNpcChara&) { return t && t->m_nHp == 1; }},
      {"ワープ beside it (its position read)", warp,
       [](const cNpcChara* t, const cNpcChara& a) { return t && std::abs(a.m_dX - t->m_dX) < 4 * 32; }},
  };
  for (const cTargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A character on the screen takes the resting one (キャラID 7) as its target, and half a
    // second later runs the command on it.
    cEdCommand target = MoveKind(kMoveSetTarget, {3, 0, 1, 0, 1, 0, 0, 0, 1, 7});
    cEdCommand wait = MoveKind(kMoveWait, {});
    wait.m_sTime = 5;
    cEdCommand stay = wait;
    stay.m_sTime = 999;
    cEdFlow flow;
    flow.m_cTrigger = kTriggerAlways;
    flow.m_vCommand = {target, wait, c.command, stay};
    g_Stage.m_vChara.clear();
    AddHero(2, 5);
    cEdChara actor = Chara(8, 5, kOperatedByComputer);
    actor.m_cActionRange = 3;
    actor.m_cFlying = kFlightPass;
    actor.m_vFlow = {flow};
    g_Stage.m_vChara.push_back(actor);
    cEdChara resting = Chara(35, 5, kOperatedByComputer);
    resting.m_cCharaId = 7;
    resting.m_cFaction = 2;
    resting.m_cFlying = kFlightPass;
    g_Stage.m_vChara.push_back(resting);
    PlayNewScene();
    cStageObjects& objects = StageObjects();
    const cCharaHandle restingOne = objects.m_Charas.back().m_Self, acting = objects.m_Charas.front().m_Self;
    const size_t faults = cRestingCheck::Faults();
    bool rested = false;
    for (int frame = 0; frame < 45; ++frame) {
      m_pScene->PlayFrame();
      rested = rested || objects.IsResting(restingOne);
    }
    EXPECT_TRUE(rested);
    for (const cNpcChara& chara : objects.m_Charas)
      if (objects.IsResting(chara.m_Self)) cRestingCheck::CheckUnchanged(chara);
    EXPECT_EQ(faults, cRestingCheck::Faults()) << "the target changed while it rested";
    const cNpcChara* actorNow = objects.FindNpc(acting);
    ASSERT_NE(nullptr, actorNow);
    EXPECT_TRUE(c.done(objects.FindNpc(restingOne), *actorNow));
  }
}

// The four vanish lines and the world's far edges, each at the last pixel of a box that stays
// and the first that goes, for a character resting off the screen: its own test and the resting
// index's say the same, and the rows place each line from the screen, the margin and the world
// alone, so a line one pixel off fails its row.
TEST_F(RestingOnStageTest, TheVanishLinesAndTheWorldsFarEdgesTakeTheFirstPixelBeyondThem) {
  g_Stage.m_nWidth = 90;
  g_Stage.m_nHeight = 60;
  g_Stage.m_vChara[0].m_sX = 45;  // the hero, and so the screen, in the middle of the stage
  g_Stage.m_vChara[0].m_sY = 30;
  g_Stage.m_vChara[0].m_cFlying = kFlightPass;  // and still
  cEdChara offScreen = Chara(85, 55, kOperatedByComputer);
  offScreen.m_cFlying = kFlightPass;  // stays where it is put
  g_Stage.m_vChara.push_back(offScreen);
  Set();
  m_pScene->m_nState = kStagePlay;
  m_pScene->PlayFrame();
  cStageObjects& objects = StageObjects();
  const cCharaHandle handle = objects.m_Charas.front().m_Self;
  // The screen may stand between two pixels: a line lies at the whole pixel its place truncates to.
  const double sx = AxisX().m_dPos, sy = AxisY().m_dPos;
  const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
  const int worldW = AxisX().m_nWorldSize, worldH = AxisY().m_nWorldSize;
  constexpr int kMargin = 8;
  cEdStageVanish lines, edgesOnly;
  lines.m_bLeft = lines.m_bRight = lines.m_bTop = lines.m_bBottom = 1;
  lines.m_nLeftMargin = lines.m_nRightMargin = lines.m_nTopMargin = lines.m_nBottomMargin = kMargin;
  // The box's side placed at `at`; the other axis on the screen's middle.
  enum Placed { kRightAt, kLeftAt, kBottomAt, kTopAt };
  struct cLineRow {
    const char* line;
    const cEdStageVanish* setting;
    Placed placed;
    int at;
    bool goes;
  };
  const int left = static_cast<int>(sx - 32 * kMargin), right = static_cast<int>(sx + kViewWidth + 32 * kMargin);
  const int top = static_cast<int>(sy - 32 * kMargin), bottom = static_cast<int>(sy + kViewHeight + 32 * kMargin);
  const cLineRow rows[] = {
      {"left line", &lines, kRightAt, left + 1, false},
      {"left line", &lines, kRightAt, left, true},
      {"right line", &lines, kLeftAt, right - 1, false},
      {"right line", &lines, kLeftAt, right, true},
      {"top line", &lines, kBottomAt, top + 1, false},
      {"top line", &lines, kBottomAt, top, true},
      {"bottom line", &lines, kTopAt, bottom - 1, false},
      {"bottom line", &lines, kTopAt, bottom, true},
      {"the world's right edge", &edgesOnly, kRightAt, worldW - 2, false},
      {"the world's right edge", &edgesOnly, kRightAt, worldW - 1, true},
      {"the world's bottom edge", &edgesOnly, kBottomAt, worldH - 2, false},
      {"the world's bottom edge", &edgesOnly, kBottomAt, worldH - 1, true},
  };
  for (const cLineRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.line << " at " << row.at << (row.goes ? ": goes" : ": stays"));
    cChara* chara = objects.Resolve(handle);
    ASSERT_NE(nullptr, chara);
    const int w = static_cast<int>(chara->m_dRight - chara->m_dX), h = static_cast<int>(chara->m_dBottom - chara->m_dY);
    const bool horizontal = row.placed == kRightAt || row.placed == kLeftAt;
    chara->m_dX = horizontal ? (row.placed == kRightAt ? row.at - w : row.at) : x0 + kViewWidth / 2;
    chara->m_dY = horizontal ? y0 + kViewHeight / 2 : (row.placed == kBottomAt ? row.at - h : row.at);
    chara->ConfineX(2);
    chara->ConfineY(2);
    const int placed = static_cast<int>(row.placed == kRightAt    ? chara->m_dRight
                                        : row.placed == kLeftAt   ? chara->m_dX
                                        : row.placed == kBottomAt ? chara->m_dBottom
                                                                  : chara->m_dY);
    ASSERT_EQ(row.at, placed);
    for (int frame = 0; frame < 3 && !objects.IsResting(handle); ++frame) m_pScene->PlayFrame();
    ASSERT_TRUE(objects.IsResting(handle));
    ASSERT_EQ(sx, AxisX().m_dPos);
    ASSERT_EQ(sy, AxisY().m_dPos);
    const cNpcChara& resting = *objects.FindNpc(handle);
    EXPECT_EQ(row.goes, resting.ShouldVanish(*row.setting) == 1) << "the character's own test";
    std::vector<cCharaHandle> beyond;
    objects.Resting().Beyond(VanishLines(*row.setting), false, beyond);
    EXPECT_EQ(row.goes, std::find(beyond.begin(), beyond.end(), handle) != beyond.end()) << "the resting index";
  }
}

// Two characters of different faction lists whose bodies overlap far off the screen: both rest
// where the hit pass never meets the pair ("画面外ではダメージを受けない" on: no body off the
// screen meets another; a block character's body meets none) or where their contact changes
// nothing (neither body hurts, neither has a flow of "キャラに当たった時"), else one stays awake
// for the hit pass to meet them. Each case the other way round as well (the block character, the
// contact's effect on the first).
TEST_F(RestingOnStageTest, OverlappingBodiesOfTwoListsRestWhereTheHitPassNeverMeetsThem) {
  struct cOverlapCase {
    const char* name;
    int noDamageOffScreen;
    int block;  // which of the two is a block character: 0 none, 1 the first, 2 the second
    int effect;  // what the contact does: 0 nothing, 1 body power, 2 impact, 3 a flow; 10 more on the second
    bool bothRest;
  };
  const cOverlapCase cases[] = {
      {"damage everywhere, a contact that changes nothing", 0, 0, 0, true},
      {"damage everywhere, the first's body power", 0, 0, 1, false},
      {"damage everywhere, the second's body power", 0, 0, 11, false},
      {"damage everywhere, the first's impact", 0, 0, 2, false},
      {"damage everywhere, the second's impact", 0, 0, 12, false},
      {"damage everywhere, the first's flow of touching a character", 0, 0, 3, false},
      {"damage everywhere, the second's flow of touching a character", 0, 0, 13, false},
      {"no damage off the screen", 1, 0, 1, true},
      {"the first a block character", 0, 1, 1, true},
      {"the second a block character", 0, 2, 1, true},
  };
  const auto placed = g_Stage.m_vChara;
  for (const cOverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_Stage.m_vChara = placed;
    g_Stage.m_bNoDamageOffScreen = c.noDamageOffScreen;
    for (int n = 1; n <= 2; ++n) {
      cEdChara chara = Chara(35, 5, kOperatedByComputer);
      chara.m_cFlying = kFlightPass;
      chara.m_cFaction = static_cast<char>(n);
      chara.m_cBlock = static_cast<char>(c.block == n ? 1 : 0);
      chara.m_nBodyPower = 0;
      chara.m_cBodyImpact = 0;
      chara.m_vFlow.clear();
      if (c.effect / 10 + 1 == n) {
        if (c.effect % 10 == 1) chara.m_nBodyPower = 1;
        if (c.effect % 10 == 2) chara.m_cBodyImpact = 2;
        if (c.effect % 10 == 3) chara.m_vFlow = {WhenTouchingACharacter()};
      }
      g_Stage.m_vChara.push_back(chara);
    }
    PlayNewScene();
    for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
    const cStageObjects& objects = StageObjects();
    ASSERT_EQ(2u, objects.CharasAlive());
    const cNpcChara& first = objects.m_Charas.front();
    const cNpcChara& second = objects.m_Charas.back();
    ASSERT_TRUE(first.m_HitBody.Overlaps(second.m_HitBody));
    EXPECT_EQ(c.bothRest, objects.Resting().Filed() == 2) << objects.Resting().Filed() << " rest";
  }
}

// A summoned character whose body the hit pass meets (a character of another faction list under
// it, off the screen, damage everywhere) counts against the bound on awake summons, and no longer
// once the other has gone: as it does with every character kept awake, frame by frame.
TEST_F(RestingOnStageTest, ASummonedCharacterCountsAsAwakeWhileTheHitPassMeetsItsBody) {
  g_Stage.m_bNoDamageOffScreen = 0;
  for (int n = 1; n <= 2; ++n) {
    cEdChara chara = Chara(35, 5, kOperatedByComputer);
    chara.m_cFlying = kFlightPass;
    chara.m_cFaction = static_cast<char>(n);
    chara.m_cBodyImpact = 1;  // a contact that changes something: the hit pass meets the pair
    g_Stage.m_vChara.push_back(chara);
  }
  std::vector<size_t> counts[2];
  for (const bool resting : {true, false}) {
    SCOPED_TRACE(resting ? "resting" : "every character awake");
    cRestingCheck::KeepEveryoneAwake(!resting);
    PlayNewScene();
    cStageObjects& objects = StageObjects();
    const cCharaHandle summoned = objects.m_Charas.front().m_Self, under = objects.m_Charas.back().m_Self;
    objects.Summoned(*objects.FindNpc(summoned));
    for (int frame = 0; frame < 8; ++frame) {
      // The one under it flies off after the fourth frame.
      if (frame == 4) {
        cNpcChara* other = objects.ResolveNpc(under);
        other->m_dY -= 160;
        other->ConfineY(2);
      }
      m_pScene->PlayFrame();
      counts[resting ? 0 : 1].push_back(objects.AwakeSummoned());
    }
    cRestingCheck::KeepEveryoneAwake(false);
  }
  EXPECT_EQ(counts[1], counts[0]);
  EXPECT_EQ(1u, counts[0][2]) << "met: awake";
  EXPECT_EQ(0u, counts[0].back()) << "met no more: resting";
}

// Only a character the index files rests: one that cannot be filed (here a character a test
// keeps, registered but in no faction list) stays awake, else every walk would pass it over.
TEST_F(RestingOnStageTest, OnlyAFiledCharacterRests) {
  StartResting();
  cStageObjects& objects = StageObjects();
  cNpcChara kept;
  objects.Register(kept);
  ASSERT_EQ(-1, objects.FactionListOf(kept.m_Self));
  EXPECT_FALSE(objects.Rest(kept));
  EXPECT_FALSE(objects.IsResting(kept.m_Self));
  EXPECT_FALSE(objects.Resting().IsFiled(kept.m_Self.m_nSlot));
  objects.Unregister(kept);
}

// A block summoned into the cell of a resting character gives it its grace from being crushed:
// the summon, which meets it without a handle, wakes it first.
TEST_F(RestingOnStageTest, ABlockSummonedOntoARestingCharacterWakesItFirst) {
  cNpcChara& npc = StartResting();
  ASSERT_TRUE(StageObjects().IsResting(npc.m_Self));
  const size_t faults = cRestingCheck::Faults();
  cEdShot detail;
  cEdBlock block;
  block.m_sGraphic = 9;
  block.m_cType = kBlockSolid;
  m_pScene->SummonBlock(npc.m_dX, npc.m_dY, detail, block);
  EXPECT_EQ(2, npc.m_nCrushGrace);
  EXPECT_FALSE(StageObjects().IsResting(npc.m_Self));
  for (int frame = 0; frame < 3; ++frame) m_pScene->PlayFrame();
  for (const cNpcChara& chara : StageObjects().m_Charas)
    if (StageObjects().IsResting(chara.m_Self)) cRestingCheck::CheckUnchanged(chara);
  EXPECT_EQ(faults, cRestingCheck::Faults()) << "changed while it rested";
}

// A character without HP, or flagged dead, that no sweep has met yet stays awake: the death
// sweep, which looks only at the characters that do not rest, meets it whenever it runs.
TEST_F(RestingOnStageTest, ACharacterWithoutHpOrFlaggedDeadStaysAwakeForTheDeathSweep) {
  for (const bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "flagged dead" : "without HP");
    cNpcChara& npc = StartResting();
    ASSERT_TRUE(StageObjects().IsResting(npc.m_Self));
    const cCharaHandle handle = npc.m_Self;
    cNpcChara* reached = StageObjects().ResolveNpc(handle);
    if (dead)
      reached->m_bDead = 1;
    else
      reached->m_nHp = 0;
    m_pScene->PlayFrame();
    m_pScene->PlayFrame();
    ASSERT_NE(nullptr, StageObjects().FindNpc(handle));
    EXPECT_FALSE(StageObjects().IsResting(handle));
    EXPECT_EQ(0, m_pScene->RunDeathSweep());
    const cNpcChara* swept = StageObjects().FindNpc(handle);
    EXPECT_TRUE(!swept || swept->m_bDying) << "the sweep met it";
  }
}

// At the start of a frame's logic the block characters' boxes are taken again where they may have
// changed: a block character that does not rest, moved between two frames (as a test moves one),
// is found where it went while another character rests.
TEST_F(RestingOnStageTest, ABlockCharacterThatDoesNotRestIsFoundWhereItWentBetweenTwoFrames) {
  cEdChara block = Chara(30, 10, kOperatedByComputer);
  block.m_cBlock = 1;
  block.m_cFlying = kFlightPass;
  g_Stage.m_vChara.push_back(Chara(35, 5, kOperatedByComputer));
  g_Stage.m_vChara.push_back(block);
  Set();
  m_pScene->m_nState = kStagePlay;
  cStageObjects& objects = StageObjects();
  for (int frame = 0; frame < 3 && !objects.IsResting(objects.m_Charas.front().m_Self); ++frame) m_pScene->PlayFrame();
  ASSERT_TRUE(objects.IsResting(objects.m_Charas.front().m_Self));
  cNpcChara& moving = objects.m_Charas.back();
  ASSERT_TRUE(moving.m_Record.m_cBlock);
  // An appearance condition on its distance to the hero (beyond one cell) keeps it from resting.
  cEdCond beyond;
  beyond.m_cKind = kCondDistance;
  beyond.m_cSubject = 0;
  beyond.m_nValue = 1;
  beyond.m_cCompare = 1;
  objects.ResolveNpc(moving.m_Self)->m_Record.m_vCond = {beyond};
  m_pScene->PlayFrame();
  ASSERT_FALSE(objects.IsResting(moving.m_Self));
  const cHitRect before{moving.m_dX, moving.m_dY, moving.m_dRight, moving.m_dBottom};
  moving.m_dX += 128;
  moving.m_dRight += 128;
  const cHitRect after{moving.m_dX, moving.m_dY, moving.m_dRight, moving.m_dBottom};
  const cStageObjects::cBlockCharaFrame frame(objects);
  EXPECT_EQ(std::vector<cNpcChara*>{&moving}, objects.BlockCharasTouching(after));
  EXPECT_TRUE(objects.BlockCharasTouching(before).empty());
}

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
  ASSERT_GT(objects.Resting().FiledIn(1), 300u);
  // Two resting characters woken (as a handle resolved for change wakes them) and moved on the
  // screen: the index's entries of them no longer stand.
  int moved = 0;
  for (cNpcChara& c : objects.m_Charas) {
    if (!objects.IsResting(c.m_Self) || c.m_dX < 40 * 32.0 || moved == 2) continue;
    objects.Resolve(c.m_Self)->m_rcScreen[0] -= 900 + 300 * moved++;
  }
  ASSERT_EQ(2, moved);
  const size_t stirred = objects.Stirred().size();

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
  EXPECT_EQ(stirred, objects.Stirred().size()) << "a search wakes nobody";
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
  ASSERT_GT(objects.Resting().Filed(), 150u);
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
    const size_t stirred = objects.Stirred().size();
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
    EXPECT_EQ(stirred, objects.Stirred().size()) << "a search wakes nobody";
  }
}

// The check of the tests finds a change that reached a resting character without waking it: the
// character moved onto the screen behind the walk's back is passed over within its range.
TEST_F(RestingOnStageTest, TheCheckFindsAChangeThatDidNotWakeARestingCharacter) {
  cNpcChara& npc = StartResting();
  ASSERT_TRUE(StageObjects().IsResting(npc.m_Self));
  static std::vector<std::string> reports;
  reports.clear();
  const cRestingCheck::Report installed = cRestingCheck::Installed();
  cRestingCheck::Install([](const char* what) { reports.push_back(what); });
  npc.m_dX = 10 * 32.0 + kMarginCells * 32;
  npc.ConfineX(2);
  m_pScene->PlayFrame();
  cRestingCheck::Install(installed);
  bool inRange = false;
  for (const std::string& report : reports) inRange = inRange || report.find("within its action range") != std::string::npos;
  EXPECT_TRUE(inRange) << (reports.empty() ? std::string("no report") : reports.front());
}

}  // namespace
