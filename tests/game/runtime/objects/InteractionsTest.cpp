// What happens when run-time objects touch one another: shots and bodies, block characters,
// items, damage and death, and how a character, its bars and its death are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "FlowFixture.h"
#include "RecordingRequestSink.h"
#include "StageFixture.h"
#include "game/app/GameObjects.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SaveData.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Command.h"
#include "model/EffectRecords.h"
#include "model/CommandVocabulary.h"
#include "model/Condition.h"
#include "model/Flow.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

using test::FlowFixture;

struct cWalkedShot;
struct cWalkedChara;

class InteractionsTest : public test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    m_pScene->m_Objects.m_ShotsByFaction.resize(kFactions);
    SetRequestSink(&m_Sink);
    m_Saved = g_Stage;
    m_nSavedDeathFx = g_SystemData.m_bStatusDeathEffect;
    g_Stage.m_bNoDamageOffScreen = 0;
    g_Stage.m_nShotPrecision = 0;
    g_Stage.m_nHeroDamageGuard = g_Stage.m_nEnemyDamageGuard = 0;
    g_Stage.m_nHeroSameCharaGuard = g_Stage.m_nEnemySameCharaGuard = 30;
    g_Stage.m_nFrameRate = 60;
    g_PlayState.m_nScore = 0;
    StageObjects().AddHero();
    cHero& hero = StageObjects().m_Heroes[0];
    hero.m_nSerial = 1;
    hero.m_nFaction = 0;
    hero.m_nOperation = kOperatedByPlayer;
    hero.m_Record.m_nHP = hero.m_nHp = 10;
    hero.m_Record.m_cGiant = 1;
    ClearRecord(hero);
    hero.m_bAppeared = hero.m_bOnScreen = 1;
    hero.m_ItemArea.Set(0, 0, 32, 32);
    SetBody(hero, 32, 32);
    Place(hero, 1000, 400);
    StageObjects().List(hero);
  }
  // A display object of `kind` counting down `frames` while play is held, made as an icon (no
  // window to make); `posKind` 1 places it over `owner`.
  void AddShown(int kind, int posKind, int frames, cCharaHandle owner) {
    cDisplayObject d(kDisplayItemIcon, "", 0, 0, 0, posKind, 0, 0, 0, 0, 0, 0, kDisplayTimed, frames, 1, owner, 1, 0, 0,
                     0, 0, 0, 0);
    d.m_nKind = kind;
    m_pScene->m_Objects.m_Display.push_back(d);
  }
  void TearDown() override {
    g_Stage = m_Saved;
    g_SystemData.m_bStatusDeathEffect = m_nSavedDeathFx;
    SetRequestSink(nullptr);
    StageFixture::TearDown();
  }

  // No body power, impact, defence, score, invincibility or effects.
  static void ClearRecord(cChara& c) {
    c.m_Record.m_cInvincible = 0;
    c.m_Record.m_nBodyPower = 0;
    c.m_Record.m_cBodyImpact = 0;
    c.m_Record.m_sBodyEffect = 0;
    c.m_Record.m_nDefence = 0;
    c.m_Record.m_cImpactResist = 0;
    c.m_Record.m_nScore = 0;
    c.m_Record.m_sDeathEffect = 0;
    c.m_Record.m_bTransparent = 0;
    c.m_Record.m_cMarkDisplay = 0;
    c.m_Record.m_cFlying = 0;
    c.m_Record.m_sGraphicShift = 0;
  }
  static void SetBody(cChara& c, int w, int h) {
    const int body[4] = {0, 0, w, h};
    for (int i = 0; i < 4; ++i) c.m_rcBody[i] = c.m_rcBodyBase[i] = body[i];
    c.m_ShotArea.Set(0, 0, w, h);
  }

  // A computer-operated character of `faction` whose hit box starts at (x, y).
  cNpcChara& AddChara(int faction, double x, double y, int w = 32, int h = 32, bool block = false) {
    cNpcChara c;
    c.m_nSerial = ++m_nSerial;
    c.m_nFaction = faction;
    c.m_nOperation = kOperatedByComputer;
    c.m_Record.m_nHP = c.m_nHp = 10;
    c.m_Record.m_cBlock = block ? 1 : 0;
    c.m_Record.m_cGiant = 1;
    ClearRecord(c);
    c.m_bAppeared = c.m_bOnScreen = 1;
    SetBody(c, w, h);
    cNpcChara& placed = StageObjects().AddChara(c);
    Place(placed, x, y, w, h);
    placed.SavePosition();
    // On the screen without an appearance walk: noted for the drawing as the walk would note it.
    m_pScene->m_SubStepCharas.NoteShown(placed);
    return placed;
  }

  // A shot of `faction` whose hit box starts at (x, y); `vanishValue` 1-byte: with `vanishByShot`,
  // "ショットに当たると消滅" and its "消滅値".
  cShotObject& AddShot(int faction, double x, double y, int power = 1, int w = 16, int h = 16, int vanishByShot = 0,
                       int vanishValue = 0) {
    cShotObject s;
    s.m_nFaction = faction;
    s.m_nShotId = ++m_nSerial;
    s.m_bAppeared = s.m_bOnScreen = 1;
    s.m_dX = x;
    s.m_dY = y;
    s.m_dRight = x + w - 1;
    s.m_dBottom = y + h - 1;
    s.m_rcHit.rc = cHitRect{x, y, x + w - 1, y + h - 1};
    cEdShot& detail = s.OwnDetail();
    detail.m_nPower = power;
    detail.m_cImpact = 0;
    detail.m_cItemSource = 0;
    detail.m_sEffect = 0;
    detail.m_cPassCharas = detail.m_cPassBlockCharas = 0;
    detail.m_cVanishByShot = static_cast<char>(vanishByShot);
    detail.m_cVanishValue = static_cast<char>(vanishValue);
    return StageObjects().AddShot(s);
  }

  // The character starts a long flow for each of `triggers`; Fired tells which started.
  static void Watch(cChara& c, std::initializer_list<int> triggers) {
    c.m_Record.m_vFlow.clear();
    for (int t : triggers) c.m_Record.m_vFlow.push_back(FlowFixture::Flow(t, {FlowFixture::Command(kMoveWait, 100)}));
    c.BuildFlows(c.m_Record.m_vFlow, 0, 0, 0);
  }
  static std::vector<int> Fired(cChara& c) {
    std::vector<int> fired;
    for (cRunningFlow& f : c.m_RunningFlows) {
      if (f.m_bRunning) fired.push_back(f.m_pFlow->m_cTrigger);
      f.m_bRunning = f.m_bFiredThisFrame = f.m_bStartedThisFrame = 0;
    }
    return fired;
  }
  std::vector<int> Sounds() { return m_Sink.TakeSounds(); }
  // Every object but the hero leaves the stage.
  void ClearStage() {
    cStageObjects& objects = StageObjects();
    for (auto it = objects.m_Charas.begin(); it != objects.m_Charas.end();) it = objects.RemoveChara(it);
    for (auto it = objects.m_Items.begin(); it != objects.m_Items.end();) it = objects.RemoveItem(it);
    for (auto it = objects.m_Shots.begin(); it != objects.m_Shots.end();) it = objects.RemoveShot(it);
    m_Sink.Clear();
  }
  size_t ShotCount() const { return m_pScene->m_Objects.m_Shots.size(); }
  // The hit pass over the hero (the first of `charas`, of faction 0, at (1000, 400)), the other
  // characters of `charas` placed in order (list order within each list; the ones that rest filed
  // so) and `shots`: what it leaves is what the walk of every shot against every list leaves,
  // followed by the walk of every pair of shots over the shots left (the pass of shots against
  // shots comes after), walking each shot once. Returns the hits each character took.
  std::vector<int> ExpectTheWalksOfShots(std::vector<cWalkedChara> charas, std::vector<cWalkedShot> shots,
                                         const std::string& what);

  // An item of acquire `type` whose 32x32 box starts at (x, 400).
  static cItemObject& AddItem(int type, int graphic, double x) {
    cItemObject item;
    item.m_nSerial = static_cast<int>(StageObjects().m_Items.size()) + 100;
    item.m_Item.m_cAcquire = static_cast<char>(type);
    item.m_Item.m_sGraphic = static_cast<int16_t>(graphic);
    item.m_nGraphic = graphic;
    item.m_Item.m_sSound = 2;
    item.m_bAppeared = 1;
    item.m_nHitWidth = item.m_nHitHeight = 32;
    item.m_dX = x;
    item.m_dY = 400;
    item.m_dRight = x + 31;
    item.m_dBottom = 431;
    return StageObjects().AddItem(item);
  }

  bench::cRecordingRequestSink m_Sink;
  cEdStage m_Saved;
  int m_nSavedDeathFx = 0;
  int m_nSerial = 10;
};

const std::vector<int> kNone;

TEST_F(InteractionsTest, ShotsAndBodies) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"a plain shot hurts both characters of one list and goes after it",
       [this] {
         cNpcChara& a = AddChara(1, 400, 400);
         cNpcChara& b = AddChara(1, 410, 400);
         AddShot(0, 412, 405);
         EXPECT_EQ(0, m_pScene->CheckHits());
         EXPECT_EQ(9, a.m_nHp);
         EXPECT_EQ(9, b.m_nHp);
         EXPECT_EQ(0u, ShotCount());
         EXPECT_EQ((std::vector<int>{7, 7}), Sounds());
       }},
      {"a sword hurts each character once in its life",
       [this] {
         cNpcChara& a = AddChara(1, 400, 400);
         cShotObject& sword = AddShot(0, 405, 405);
         sword.m_nKind = kSwordCommandKind;
         m_pScene->CheckHits();
         a.CountDownImmunity();
         m_pScene->CheckHits();
         EXPECT_EQ(9, a.m_nHp);
         EXPECT_EQ(1u, ShotCount());
       }},
      {"a harmless shot fires trigger 7 on every sub-step and is never used up",
       [this] {
         cNpcChara& a = AddChara(1, 400, 400);
         Watch(a, {kTriggerHitShot});
         AddShot(0, 405, 405, 0);
         for (int i = 0; i < 2; ++i) {
           m_pScene->CheckHits();
           EXPECT_EQ(std::vector<int>{kTriggerHitShot}, Fired(a));
         }
         EXPECT_EQ(10, a.m_nHp);
         EXPECT_EQ(1u, ShotCount());
         EXPECT_EQ(kNone, Sounds());
       }},
      {"an invincible character lets the shot through; 無敵 2 is not even touched",
       [this] {
         cNpcChara& a = AddChara(1, 400, 400);
         cNpcChara& b = AddChara(2, 400, 400);
         Watch(a, {kTriggerHitShot});
         Watch(b, {kTriggerHitShot});
         a.m_nInvincible = 5;
         b.m_Record.m_cInvincible = 2;
         AddShot(0, 405, 405);
         m_pScene->CheckHits();
         EXPECT_EQ(std::vector<int>{kTriggerHitShot}, Fired(a));
         EXPECT_EQ(kNone, Fired(b));
         EXPECT_EQ(10, a.m_nHp);
         EXPECT_EQ(1u, ShotCount());
       }},
      {"nothing is hit on unscheduled sub-steps",
       [this] {
         g_Stage.m_nShotPrecision = 1;
         m_pScene->m_vbShotHitSteps = {1, 0};
         cNpcChara& a = AddChara(1, 400, 400);
         AddShot(0, 405, 405);
         m_pScene->m_nSubStep = 2;
         m_pScene->CheckHits();
         EXPECT_EQ(10, a.m_nHp);
         m_pScene->m_nSubStep = 1;
         m_pScene->CheckHits();
         EXPECT_EQ(9, a.m_nHp);
         g_Stage.m_nShotPrecision = 0;
       }},
      {"shots against shots by their vanish values",
       [this] {
         struct Pair {
           int pSwitch, pValue, oSwitch, oValue, pFaction, oFaction;
           bool pLeft, oLeft;
         };
         for (const Pair& p : {Pair{1, 3, 1, 3, 0, 1, false, false}, Pair{1, 3, 1, 5, 0, 1, false, true},
                               Pair{1, 5, 1, 3, 0, 1, true, false}, Pair{1, 9, 0, 0, 0, 1, false, true},
                               Pair{0, 0, 1, -9, 0, 1, true, false}, Pair{1, 3, 1, 3, 2, 2, true, true}}) {
           ClearStage();
           cShotObject& a = AddShot(p.pFaction, 400, 400, 1, 16, 16, p.pSwitch, p.pValue);
           cShotObject& b = AddShot(p.oFaction, 405, 405, 1, 16, 16, p.oSwitch, p.oValue);
           const int aId = a.m_nShotId, bId = b.m_nShotId;
           m_pScene->CheckHits();
           bool aLeft = false, bLeft = false;
           for (const cShotObject& s : m_pScene->m_Objects.m_Shots) {
             aLeft = aLeft || s.m_nShotId == aId;
             bLeft = bLeft || s.m_nShotId == bId;
           }
           EXPECT_EQ(p.pLeft, aLeft) << p.pValue << " against " << p.oValue;
           EXPECT_EQ(p.oLeft, bLeft) << p.pValue << " against " << p.oValue;
         }
       }},
      {"shots that vanish on a shot's touch in one list alone vanish, whichever of the eight it is",
       [this] {
         for (int list = 0; list < kFactions; ++list) {
           ClearStage();
           const int64_t vanishing = AddShot(list, 400, 400, 1, 16, 16, 1, 0).m_nShotId;
           for (int other = 0; other < kFactions; ++other)
             if (other != list) AddShot(other, 405, 405);
           m_pScene->CheckHits();
           std::vector<int> left;
           for (const cShotObject& s : m_pScene->m_Objects.m_Shots)
             left.push_back(s.m_nShotId == vanishing ? list : s.m_nFaction);
           std::vector<int> others;
           for (int other = 0; other < kFactions; ++other)
             if (other != list) others.push_back(other);
           EXPECT_EQ(others, left) << "vanishing in list " << list << " only";
         }
       }},
      {"a body that only pushes pushes the other faction's and fires its trigger 2, not 1",
       [this] {
         for (const bool pusherFirst : {true, false}) {
           SCOPED_TRACE(pusherFirst ? "the pusher's list before the other's" : "the pusher's list after the other's");
           ClearStage();
           cNpcChara& pusher = AddChara(pusherFirst ? 1 : 2, 380, 400);
           cNpcChara& pushed = AddChara(pusherFirst ? 2 : 1, 400, 400);
           pusher.m_Record.m_cBodyImpact = 3;
           pusher.m_dVX = 2;
           Watch(pushed, {kTriggerDamaged, kTriggerImpact});
           EXPECT_EQ(0, m_pScene->CheckHits());
           EXPECT_EQ(std::vector<int>{kTriggerImpact}, Fired(pushed));
           EXPECT_GT(pushed.m_dImpulseX, 0) << "pushed along the pusher's walk";
           EXPECT_EQ(0, pushed.m_dImpulseY);
           EXPECT_EQ(10, pushed.m_nHp);
           EXPECT_TRUE(pushed.IsImmuneTo(pusher.m_nSerial));
           EXPECT_EQ(0, pusher.m_dImpulseX) << "the pushed one has no impact";
           EXPECT_EQ((std::vector<int>{7}), Sounds());
         }
       }},
      {"bodies without power or impact only fire trigger 4 on both, without sound",
       [this] {
         cNpcChara& a = AddChara(1, 400, 400);
         cNpcChara& b = AddChara(2, 410, 400);
         Watch(a, {kTriggerHitChara});
         Watch(b, {kTriggerHitChara});
         m_pScene->CheckHits();
         EXPECT_EQ(std::vector<int>{kTriggerHitChara}, Fired(a));
         EXPECT_EQ(std::vector<int>{kTriggerHitChara}, Fired(b));
         EXPECT_EQ(kNone, Sounds());
       }},
      {"one faction never meets itself",
       [this] {
         cNpcChara& a = AddChara(1, 400, 400);
         cNpcChara& b = AddChara(1, 410, 400);
         a.m_Record.m_nBodyPower = b.m_Record.m_nBodyPower = 5;
         AddShot(3, 2000, 400);
         m_pScene->CheckHits();
         EXPECT_EQ(10, a.m_nHp);
         EXPECT_EQ(10, b.m_nHp);
       }},
      {"block characters take shots but no body contact",
       [this] {
         cNpcChara& block = AddChara(1, 400, 400, 32, 32, true);
         cNpcChara& other = AddChara(2, 410, 400);
         Watch(other, {kTriggerHitChara});
         block.m_Record.m_nBodyPower = other.m_Record.m_nBodyPower = 5;
         m_pScene->CheckHits();
         EXPECT_EQ(kNone, Fired(other));
         EXPECT_EQ(10, block.m_nHp);
         cShotObject& piercing = AddShot(0, 400, 400);
         piercing.OwnDetail().m_cPassCharas = 1;  // not the block characters' switch
         m_pScene->CheckHits();
         EXPECT_EQ(9, block.m_nHp);
         EXPECT_EQ(0u, ShotCount());
       }},
      {"a body hit protects against that attacker for the same-character time only",
       [this] {
         SetSubSteps(2);
         cNpcChara& victim = AddChara(1, 400, 400);
         cNpcChara& a = AddChara(2, 410, 400);
         a.m_Record.m_nBodyPower = 1;
         m_pScene->CheckHits();
         EXPECT_EQ(9, victim.m_nHp);
         EXPECT_EQ((std::vector<int>{7}), Sounds());
         for (int i = 0; i < 59; ++i) victim.CountDownImmunity();
         m_pScene->CheckHits();
         EXPECT_EQ(9, victim.m_nHp) << "still immune to the same attacker";
         EXPECT_FALSE(victim.IsImmuneTo(99)) << "but not to another";
         victim.CountDownImmunity();
         m_pScene->CheckHits();
         EXPECT_EQ(8, victim.m_nHp);
         SetSubSteps(1);
       }},
      {"shots meet only the continuous immunity",
       [this] {
         cNpcChara& victim = AddChara(1, 400, 400);
         AddShot(0, 405, 405);
         m_pScene->CheckHits();
         victim.CountDownImmunity();
         AddShot(0, 405, 405);
         m_pScene->CheckHits();
         EXPECT_EQ(8, victim.m_nHp);
         g_Stage.m_nEnemyDamageGuard = 5;
         AddShot(0, 405, 405);
         m_pScene->CheckHits();
         victim.CountDownImmunity();
         AddShot(0, 405, 405);
         m_pScene->CheckHits();
         EXPECT_EQ(7, victim.m_nHp);
         EXPECT_EQ(1u, ShotCount()) << "the shot passes an invincible character unused";
         g_Stage.m_nEnemyDamageGuard = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearStage();
    c.run();
  }
}

// A shot in the walk of every pair below.
struct cPairShot {
  int faction;
  double x, y, right, bottom;
  int vanishByShot, vanishValue;
  int64_t id = 0;
  bool left = true;
};

// What the pass of shots against shots leaves when it meets every pair of two factions' shots:
// list j against each list k after it, each shot of j in turn against the shots of k still there,
// one of k vanishing at once, one of j after its walk of list k.
void WalkEveryPair(std::vector<cPairShot>& shots) {
  const auto touch = [](const cPairShot& a, const cPairShot& b) {
    return a.x <= b.right && a.right >= b.x && a.y <= b.bottom && a.bottom >= b.y;
  };
  for (int j = 0; j < kFactions; ++j)
    for (int k = j + 1; k < kFactions; ++k)
      for (cPairShot& p : shots) {
        if (p.faction != j || !p.left) continue;
        bool pVanishes = false;
        for (cPairShot& o : shots) {
          if (o.faction != k || !o.left || (!p.vanishByShot && !o.vanishByShot) || !touch(p, o)) continue;
          if (p.vanishByShot && o.vanishByShot) {
            pVanishes = pVanishes || o.vanishValue >= p.vanishValue;
            o.left = o.vanishValue > p.vanishValue;
          } else {
            pVanishes = pVanishes || p.vanishByShot;
            o.left = !o.vanishByShot;
          }
        }
        if (pVanishes) p.left = false;
      }
}

// Crowds of shots of all eight factions crossing one another, of every size (giant ones, swords of
// no width, tall ones), some vanishing on a shot's touch with values that often tie: the pass
// leaves exactly what a walk of every pair leaves.
TEST_F(InteractionsTest, ShotsAgainstShotsLeaveWhatAWalkOfEveryPairLeaves) {
  struct Case {
    int shots, vanishingPercent;
    double spread;
  };
  for (const Case c : {Case{60, 50, 100}, Case{400, 20, 300}, Case{400, 90, 200}, Case{600, 3, 600}}) {
    ClearStage();
    std::mt19937 random(static_cast<unsigned>(c.shots + c.vanishingPercent));
    std::vector<cPairShot> shots;
    for (int n = 0; n < c.shots; ++n) {
      const double x = static_cast<double>(random() % static_cast<unsigned>(c.spread));
      const double y = static_cast<double>(random() % static_cast<unsigned>(c.spread));
      const int kind = static_cast<int>(random() % 10);
      const int w = kind == 0 ? 96 : kind == 1 ? 0 : kind == 2 ? 2 : 16, h = kind == 2 ? 200 : kind == 0 ? 96 : 16;
      const int vanishing = static_cast<int>(random() % 100) < c.vanishingPercent ? 1 : 0;
      cPairShot shot{static_cast<int>(random() % kFactions), x, y, x + w - 1, y + h - 1, vanishing,
                     static_cast<int>(random() % 5) - 2};
      shot.id = AddShot(shot.faction, x, y, 1, w, h, shot.vanishByShot, shot.vanishValue).m_nShotId;
      shots.push_back(shot);
    }
    WalkEveryPair(shots);
    m_pScene->CheckHits();
    std::vector<int64_t> expected, left;
    for (const cPairShot& shot : shots)
      if (shot.left) expected.push_back(shot.id);
    for (const cShotObject& shot : m_pScene->m_Objects.m_Shots) left.push_back(shot.m_nShotId);
    EXPECT_EQ(expected, left) << c.shots << " shots, " << c.vanishingPercent << "% vanishing";
    EXPECT_LT(left.size(), shots.size()) << "some vanish";
  }
}

// What the pass of shots against characters does when it meets every shot of list t against the
// characters of each other list u in turn (t ascending, u ascending, the shots of t and then the
// characters of u in list order): the hits each character takes and the shots left. A shot that
// does not pierce hits every character of u it touches, then ends.
struct cWalkedShot {
  int faction;
  double x, y, w;
  bool pierces;
  int vanishByShot = 0, vanishValue = 0;
  int64_t id = 0;
  bool left = true;
  std::vector<size_t> hit;  // the characters it hit, for a piercing one
};
struct cWalkedChara {
  int faction;
  double x, y;
  bool rests = false;  // filed at rest before the pass
  int hits = 0;
};
void WalkEveryShotAgainstEveryList(std::vector<cWalkedShot>& shots, std::vector<cWalkedChara>& charas) {
  for (int t = 0; t < kFactions; ++t)
    for (int u = 0; u < kFactions; ++u) {
      if (u == t) continue;
      for (cWalkedShot& s : shots) {
        if (s.faction != t || !s.left) continue;
        bool ends = false;
        for (size_t n = 0; n < charas.size(); ++n) {
          cWalkedChara& c = charas[n];
          const bool touches = c.x <= s.x + s.w - 1 && c.x + 31 >= s.x && c.y <= s.y + 15 && c.y + 31 >= s.y;
          if (c.faction != u || !touches || std::count(s.hit.begin(), s.hit.end(), n) > 0) continue;
          ++c.hits;
          if (s.pierces)
            s.hit.push_back(n);
          else
            ends = true;
        }
        if (ends) s.left = false;
      }
    }
}

// Shots of all eight factions (the hero's list among them, some vanishing on a shot's touch) over
// characters of all eight, crowded and apart, piercing and not, of every width: the pass leaves
// what the walk of every shot against every list leaves (the hits each character took, the shots
// left), walking each shot once.
TEST_F(InteractionsTest, ShotsAgainstCharactersHitWhatAWalkOfEveryListPairHitsWalkingEachShotOnce) {
  g_Stage.m_nEnemyDamageGuard = g_Stage.m_nHeroDamageGuard = 0;
  struct Case {
    int shots, charas;
    double spread;
  };
  for (const Case c : {Case{40, 10, 200}, Case{300, 40, 400}, Case{300, 5, 1000}, Case{600, 60, 250}}) {
    std::mt19937 random(static_cast<unsigned>(c.shots * 7 + c.charas));
    const auto place = [&](double spread) { return 100 + static_cast<double>(random() % static_cast<unsigned>(spread)); };
    std::vector<cWalkedChara> charas{{0, 1000, 400}};
    for (int n = 0; n < c.charas; ++n) {
      const double x = place(c.spread), y = place(std::min(c.spread, 300.0));
      charas.push_back({static_cast<int>(random() % kFactions), x, y});
    }
    // One character of each list far away: each list's pass meets them too.
    for (int faction = 0; faction < kFactions; ++faction) charas.push_back({faction, 20, 20});
    std::vector<cWalkedShot> shots;
    for (int n = 0; n < c.shots; ++n) {
      const int kind = static_cast<int>(random() % 10);
      const double x = place(c.spread), y = place(std::min(c.spread, 300.0));
      const bool pierces = random() % 3 == 0;
      const int vanishing = random() % 4 == 0 ? 1 : 0;
      shots.push_back({static_cast<int>(random() % kFactions), x, y, kind == 0 ? 96.0 : kind == 1 ? 0.0 : 16.0, pierces,
                       vanishing, static_cast<int>(random() % 5) - 2});
    }
    const std::vector<int> hits =
        ExpectTheWalksOfShots(charas, shots, std::to_string(c.shots) + " shots over " + std::to_string(c.charas));
    EXPECT_GT(std::count_if(hits.begin(), hits.end(), [](int h) { return h > 0; }), c.charas / 4) << "many are hit";
  }
}

// A character whose shot area meets only the last column or row of pixels of the outermost shot
// of a cluster (its last on the right or at the bottom, its first on the left or at the top: the
// edge of the rectangle that holds every shot of the list) is hit by that shot, with the
// character's list met one character at a time, with the characters found before it in a grid
// of the shots, by the rectangle that holds the areas of many, and at rest. The shots are the
// eighth faction's, some vanishing on a shot's touch.
TEST_F(InteractionsTest, ACharacterMeetingOnlyTheEdgePixelOfTheOutermostShotIsHit) {
  g_Stage.m_nEnemyDamageGuard = g_Stage.m_nHeroDamageGuard = 0;
  // A cluster of shots of 16 x 16 from (400, 400) to (480, 440), 20 apart: the outermost ones
  // end at 495 on the right and 455 at the bottom.
  std::vector<cWalkedShot> cluster;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column)
      cluster.push_back({7, 400.0 + 20 * column, 400.0 + 20 * row, 16, false, (row + column) % 2, 0});
  struct cEdge {
    const char* name;
    double x, y;            // the character's hit box, 32 x 32
    double apartX, apartY;  // where the many far away start, beyond the edge (10 a row, 4 rows)
  } const edges[] = {
      {"its left column on the shots' last", 495, 410, 1200, 100},
      {"its top row on the shots' last", 480, 455, 400, 700},
      {"its right column on the shots' first", 400 - 31, 430, 0, 100},
      {"its bottom row on the shots' first", 470, 400 - 31, 1200, 0},
  };
  struct cWay {
    const char* name;
    int before;  // characters of the same list before it that touch the shots (a grid past four)
    int apart;   // characters of the same list far away (many: the rectangle of all is met)
    bool rests;
  } const ways[] = {
      {"alone", 0, 0, false}, {"after six in the shots", 6, 0, false}, {"among many", 0, 40, false},
      {"at rest", 0, 0, true},
  };
  for (const cEdge& edge : edges)
    for (const cWay& way : ways) {
      const std::string what = std::string(edge.name) + ", " + way.name;
      // A list of its own for each edge: the rectangle that holds a list's resting areas only
      // grows while the stage lasts.
      const int faction = 1 + static_cast<int>(&edge - edges);
      std::vector<cWalkedChara> charas{{0, 1000, 400}};
      // The ones before it meet the middle shots only.
      for (int n = 0; n < way.before; ++n) charas.push_back({faction, 420.0 + 20 * (n % 2), 405});
      for (int n = 0; n < way.apart; ++n)
        charas.push_back({faction, edge.apartX + 32 * (n % 10), edge.apartY + 40 * (n / 10)});
      const size_t edgeAt = charas.size();
      charas.push_back({faction, edge.x, edge.y, way.rests});
      const std::vector<int> hits = ExpectTheWalksOfShots(charas, cluster, what);
      EXPECT_GT(hits[edgeAt], 0) << what;
    }
}

std::vector<int> InteractionsTest::ExpectTheWalksOfShots(std::vector<cWalkedChara> charas,
                                                         std::vector<cWalkedShot> shots, const std::string& what) {
  ClearStage();
  StageObjects().ReleaseRemoved();  // the gaps the last case left in the shots' orders close
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_Record.m_nHP = hero.m_nHp = 1000000;
  std::vector<cChara*> placed{&hero};
  for (size_t n = 1; n < charas.size(); ++n) {
    cNpcChara& made = AddChara(charas[n].faction, charas[n].x, charas[n].y);
    made.m_Record.m_nHP = made.m_nHp = 1000000;
    placed.push_back(&made);
  }
  cStageObjects& objects = StageObjects();
  for (size_t n = 1; n < charas.size(); ++n)
    if (charas[n].rests) {
      EXPECT_TRUE(objects.m_Resting.Rest(*objects.FindNpc(placed[n]->m_Self))) << what;
    }
  for (cWalkedShot& shot : shots) {
    cShotObject& made = AddShot(shot.faction, shot.x, shot.y, 1, static_cast<int>(shot.w), 16, shot.vanishByShot,
                                shot.vanishValue);
    made.OwnDetail().m_cPassCharas = shot.pierces ? 1 : 0;
    shot.id = made.m_nShotId;
  }
  std::vector<int> hp;
  for (cChara* chara : placed) hp.push_back(chara->m_nHp);
  WalkEveryShotAgainstEveryList(shots, charas);
  std::vector<cPairShot> pairs;
  for (const cWalkedShot& shot : shots)
    if (shot.left)
      pairs.push_back({shot.faction, shot.x, shot.y, shot.x + shot.w - 1, shot.y + 15, shot.vanishByShot,
                       shot.vanishValue, shot.id});
  WalkEveryPair(pairs);
  EXPECT_EQ(0, m_pScene->CheckHits()) << what;
  std::vector<int64_t> expected, left;
  for (const cPairShot& shot : pairs)
    if (shot.left) expected.push_back(shot.id);
  for (const cShotObject& shot : objects.m_Shots) left.push_back(shot.m_nShotId);
  EXPECT_EQ(expected, left) << what;
  EXPECT_LT(left.size(), shots.size()) << what << ": some end";
  std::vector<int> hits, expectedHits;
  for (size_t n = 0; n < placed.size(); ++n) {
    // A resting character hit is woken and looked up again.
    const cChara* chara = n == 0 ? placed[n] : objects.Find(placed[n]->m_Self);
    hits.push_back(hp[n] - (chara ? chara->m_nHp : 0));
    expectedHits.push_back(charas[n].hits);
  }
  EXPECT_EQ(expectedHits, hits) << what;
  EXPECT_EQ(shots.size(), objects.m_HitIndexes.m_nShotsWalked) << what << ": each shot once, whatever the lists";
  return hits;
}

TEST_F(InteractionsTest, Damage) {
  struct Case {
    int power, impact, defence, invincible, hpBefore;
    int hpAfter;
    std::vector<int> triggers;
    bool pushed;
  };
  const Case cases[] = {
      {10, 2, 15, 0, 10, 10, {kTriggerDamaged, kTriggerImpact}, true},
      {10, 0, 15, 0, 10, 10, {kTriggerDamaged}, false},
      {0, 3, 0, 0, 10, 10, {kTriggerImpact}, true},
      {-20, 0, 0, 1, 5, 10, {kTriggerDamaged}, false},
      {7, 0, 2, 0, 10, 5, {kTriggerDamaged}, false},
      {7, 0, 0, 1, 10, 10, {kTriggerDamaged}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.power << " against " << c.defence);
    ClearStage();
    cNpcChara& target = AddChara(1, 400, 400);
    cNpcChara& attacker = AddChara(2, 380, 400);
    Watch(target, {kTriggerDamaged, kTriggerImpact});
    target.m_Record.m_nDefence = c.defence;
    target.m_Record.m_cInvincible = static_cast<char>(c.invincible);
    target.m_nHp = c.hpBefore;
    attacker.m_Record.m_nBodyPower = c.power;
    attacker.m_Record.m_cBodyImpact = static_cast<char>(c.impact);
    attacker.m_dVX = 1;
    EXPECT_EQ(0, target.TakeHitFromChara(attacker));
    EXPECT_EQ(c.hpAfter, target.m_nHp);
    std::vector<int> fired = Fired(target);
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(c.triggers, fired);
    EXPECT_EQ(c.pushed, target.m_dImpulseX > 0);
  }
}

// What the state hash reads of a character's target: the serial of the one it names, 0 for none.
int64_t HashedTarget(const cChara& c) {
  struct cTargetReader : cPlayStateVisitor {
    int64_t target = -1;
    void Int(const char* name, int64_t value) override {
      if (std::string(name) == "m_Target") target = value;
    }
    void Real(const char*, double) override {}
  } reader;
  c.Visit(reader);
  return reader.target;
}

// A death lets go of the characters that target the one that dies and of the shots homing on it,
// without a write to any of them; one that targets it while it plays its death, and a shot fired
// at it then, name it until it leaves the stage; a shot fired after the death from a target taken
// before it names nothing.
TEST_F(InteractionsTest, ADeathLetsGoOfWhoFollowedItAndNotOfWhoFollowsItAfter) {
  g_SystemData.m_bStatusDeathEffect = 1;  // the one that dies stays for its death's animation
  cNpcChara& dying = AddChara(1, 400, 400);
  cNpcChara& before = AddChara(2, 600, 400);
  cNpcChara& after = AddChara(2, 700, 400);
  before.SetTarget(&dying);
  cShotObject& homing = AddShot(2, 800, 400);
  homing.m_HomingTarget = before.m_Target;
  const cFollowHandle taken = before.m_Target;
  ASSERT_EQ(&dying, before.Target());
  ASSERT_EQ(dying.m_nSerial, HashedTarget(before));

  EXPECT_EQ(0, m_pScene->DefeatChara(dying));
  ASSERT_EQ(1, dying.m_bDying);
  ASSERT_EQ(&dying, StageObjects().Find(dying.m_Self)) << "it plays its death on the stage";
  EXPECT_EQ(nullptr, before.Target());
  EXPECT_EQ(nullptr, homing.HomingTarget());
  EXPECT_EQ(0, HashedTarget(before));
  EXPECT_TRUE(taken.m_Handle == before.m_Target.m_Handle) << "the death wrote nothing to its follower";

  after.SetTarget(&dying);
  EXPECT_EQ(&dying, after.Target());
  EXPECT_EQ(dying.m_nSerial, HashedTarget(after));
  cShotObject& firedAfter = AddShot(2, 800, 400);
  firedAfter.m_HomingTarget = after.m_Target;
  cShotObject& firedFromBefore = AddShot(2, 800, 400);
  firedFromBefore.m_HomingTarget = taken;
  EXPECT_EQ(&dying, firedAfter.HomingTarget());
  EXPECT_EQ(nullptr, firedFromBefore.HomingTarget());

  StageObjects().RemoveChara(dying);
  EXPECT_EQ(nullptr, after.Target());
  EXPECT_EQ(nullptr, firedAfter.HomingTarget());
}

TEST_F(InteractionsTest, DeathsGiveTheScoreAndTheCarriedItemAndMayClearTheStage) {
  cEdCommand clear;
  clear.m_cTable = kTableFlow;
  clear.m_cKind = kFlowCmdStageClear;
  clear.m_vnParam = {0, 0, 0, 0, 0};
  const auto carrying = [&](cNpcChara& c, bool clears) {
    c.m_DropItem.m_Item.m_sGraphic = 3;
    c.m_DropItem.m_nGraphic = 3;
    c.m_DropItem.m_bAppeared = 1;
    c.m_DropItem.m_Item.m_cAcquire = kAcquireOnce;
    c.m_DropItem.m_Item.m_vCommand.clear();
    if (clears) c.m_DropItem.m_Item.m_vCommand.push_back(clear);
  };

  // A shot kills an enemy: its score, sound 9, its death; the one who followed it lets go.
  cNpcChara& enemy = AddChara(1, 400, 400);
  cNpcChara& follower = AddChara(1, 600, 400);
  enemy.m_Record.m_nScore = 150;
  enemy.m_nHp = 1;
  follower.SetTarget(&enemy);
  AddShot(0, 405, 405);
  EXPECT_EQ(0, m_pScene->CheckHits());
  EXPECT_EQ(1, enemy.m_bDying);
  EXPECT_EQ(150, g_PlayState.m_nScore);
  EXPECT_EQ(nullptr, follower.Target());
  EXPECT_EQ((std::vector<int>{9}), Sounds());
  EXPECT_EQ(0, m_pScene->DefeatChara(enemy)) << "a death happens once";
  EXPECT_EQ(150, g_PlayState.m_nScore);

  // Its carried item goes to the hero; one that clears the stage leaves it attached.
  ClearStage();
  cNpcChara& carrier = AddChara(1, 400, 400);
  cNpcChara& watcher = AddChara(1, 600, 400);
  carrying(carrier, true);
  carrier.m_nHp = 1;
  watcher.SetTarget(&carrier);
  AddShot(0, 405, 405);
  m_pScene->m_nEndRequest = 0;
  EXPECT_EQ(1, m_pScene->CheckHits());
  EXPECT_EQ(0, carrier.m_bDying);
  EXPECT_EQ(&carrier, watcher.Target());

  // The hero's loss ends the pass with 2.
  ClearStage();
  m_pScene->m_nEndRequest = 0;
  cNpcChara& biter = AddChara(1, 1000, 400);
  biter.m_Record.m_nBodyPower = 50;
  EXPECT_EQ(2, m_pScene->CheckHits());
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_nHp);
  StageObjects().m_Heroes[0].m_nHp = 10;
  StageObjects().m_Heroes[0].m_lstImmunity.clear();

  // A death by status operation that clears the stage stops the frame's logic, the death
  // effect switch on or off; without a clear the switch decides whether it stays to die.
  for (int fx : {0, 1}) {
    SCOPED_TRACE(fx);
    g_SystemData.m_bStatusDeathEffect = fx;
    ClearStage();
    m_pScene->m_nEndRequest = 0;
    m_pScene->m_nState = kStagePlay;
    cNpcChara& dead = AddChara(1, 400, 400);
    carrying(dead, true);
    dead.m_nHp = 0;
    EXPECT_EQ(1, m_pScene->RunDeathSweep());
    EXPECT_TRUE(StageObjects().m_Charas.empty());
    EXPECT_EQ(kStageClear, m_pScene->m_nState);

    ClearStage();
    m_pScene->m_nEndRequest = 0;
    cNpcChara& plain = AddChara(1, 400, 400);
    plain.m_nHp = 0;
    EXPECT_EQ(0, m_pScene->RunDeathSweep());
    EXPECT_EQ(fx ? 1u : 0u, StageObjects().m_Charas.size());
    EXPECT_EQ(fx ? std::vector<int>{9} : kNone, Sounds());
    EXPECT_EQ(0, m_pScene->RunDeathSweep()) << "a dying character is swept once";
    EXPECT_EQ(kNone, Sounds());
  }
}

// The game wait's loop as the play runs it: each of its frames draws the stage still, and what
// the drawing showed to its end leaves.
int s_nWaitFrames = 0;
int DrawingWait(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);
  cDrawRecording recording;
  scene.DrawFrame(0, 1, 0, 1);
  ++s_nWaitFrames;
  return 1;
}

// A three-way shot: the first shot defeats a 1-HP minion, the second a boss whose death flow
// starts with a game wait. The wait's drawing ends the minion's death and takes it off the
// stage while the pass still has it in its index; the third shot finds it no more (nor the
// boss, which is dying), and the pass goes on as if the minion had been gone.
TEST_F(InteractionsTest, AWaitInADeathFlowDuringTheHitPassEndsADeathTheRestOfThePassNoLongerMeets) {
  g_SystemData.m_bStatusDeathEffect = 1;
  SetPauseLoopProc(DrawingWait);
  s_nWaitFrames = 0;
  cNpcChara& minion = AddChara(1, 400, 400);
  minion.m_nHp = 1;
  minion.m_Record.m_nScore = 10;
  cNpcChara& boss = AddChara(1, 420, 400, 64, 64);
  boss.m_nHp = 1;
  boss.m_Record.m_nScore = 100;
  boss.m_Record.m_vFlow = {FlowFixture::Flow(kTriggerDeath, {FlowFixture::ItemCommand(kFlowCmdGameWait, {1})})};
  boss.BuildFlows(boss.m_Record.m_vFlow, 0, 0, 0);
  const cCharaHandle minionHandle = minion.m_Self, bossHandle = boss.m_Self;
  // The first shot touches the minion only; the other two touch the minion and the boss.
  AddShot(0, 395, 405);
  AddShot(0, 415, 405);
  AddShot(0, 415, 405);
  EXPECT_EQ(0, m_pScene->CheckHits());
  SetPauseLoopProc(nullptr);
  EXPECT_EQ(1, s_nWaitFrames) << "the boss's death flow waited";
  EXPECT_EQ(nullptr, StageObjects().Resolve(minionHandle)) << "the wait's drawing ended the minion's death";
  ASSERT_NE(nullptr, StageObjects().Resolve(bossHandle));
  EXPECT_EQ(1, StageObjects().Resolve(bossHandle)->m_bDying);
  EXPECT_EQ(110, g_PlayState.m_nScore) << "each death counted once";
  EXPECT_EQ(1u, ShotCount()) << "the third shot met nobody";
  EXPECT_EQ(1u, StageObjects().m_CharaByFaction[1].size()) << "the minion left its faction's list after the pass";
  StageObjects().ReleaseRemoved();
}

// The drawing and the advance after it remove nothing: the death shown to its end, the effect
// whose animation ended, the timed display object run out and the message whose owner has just
// gone are marked by the advance; they leave in RemoveEnded right after. The character resolves
// to nothing from the advance on, so the message that follows it ends in the same frame, as when
// the drawing removed it.
TEST_F(InteractionsTest, TheDrawingMarksWhatEndsAndItLeavesRightAfter) {
  cNpcChara& dying = AddChara(1, 400, 400);
  dying.m_bDying = 1;  // no death effect: its death ends with its first drawing
  cNpcChara& standing = AddChara(1, 600, 400);
  const cCharaHandle dyingHandle = dying.m_Self, standingHandle = standing.m_Self;
  const std::vector<cEdEffect> effects = g_Database.m_vEffect;
  g_Database.m_vEffect.assign(2, cEdEffect());  // effect 1 has no frames: it ends when drawn
  cEffectInstance effect;
  effect.m_nEffect = 1;
  m_pScene->m_Objects.m_Effects.push_back(effect);
  // Icons counting down while play is held (made as icons: no window to make), one of them a
  // message above the dying character.
  AddShown(kDisplayMessage, 1, 50, dyingHandle);
  AddShown(kDisplayItemIcon, 0, 0, cCharaHandle());  // its last frame
  AddShown(kDisplayItemIcon, 0, 50, cCharaHandle());

  {
    cDrawRecording recording;
    m_pScene->Draw(0, 1, 0, 1);
  }
  EXPECT_EQ(&dying, StageObjects().Resolve(dyingHandle)) << "the drawing marks nothing";
  for (const cDisplayObject& shown : StageObjects().m_Display) EXPECT_FALSE(shown.m_bEnded);
  m_pScene->AdvanceDrawnState(0, 1);
  EXPECT_EQ(2u, StageObjects().m_Charas.size()) << "the advance removes nothing";
  EXPECT_EQ(1u, StageObjects().m_Effects.size());
  EXPECT_EQ(3u, StageObjects().m_Display.size());
  EXPECT_EQ(nullptr, StageObjects().Resolve(dyingHandle)) << "a character whose death ended is gone to handles";
  EXPECT_EQ(&standing, StageObjects().Resolve(standingHandle));
  std::vector<bool> ended;
  for (const cDisplayObject& shown : StageObjects().m_Display) ended.push_back(shown.m_bEnded);
  EXPECT_EQ((std::vector<bool>{true, true, false}), ended) << "the message whose owner went ends in the same frame";

  m_pScene->RemoveEnded();
  ASSERT_EQ(1u, StageObjects().m_Charas.size());
  EXPECT_EQ(&standing, &StageObjects().m_Charas.front());
  EXPECT_EQ(1u, StageObjects().m_CharaByFaction[1].size());
  EXPECT_TRUE(StageObjects().m_Effects.empty());
  ASSERT_EQ(1u, StageObjects().m_Display.size());
  EXPECT_EQ(49, StageObjects().m_Display.front().m_nFrames);
  EXPECT_EQ(kDisplayItemIcon, StageObjects().m_Display.front().m_nKind);
  m_pScene->RemoveEnded();  // nothing more to remove
  EXPECT_EQ(1u, StageObjects().m_Charas.size());
  StageObjects().ReleaseRemoved();
  m_pScene->m_Objects.m_Display.clear();
  g_Database.m_vEffect = effects;
}

// What a wait does while a walk that runs flows stands at an object: here it takes that object
// off the stage (as a wait's drawing that ends a death does).
std::function<void()> s_InWait;
int WaitDoing(cStagePlay&) {
  if (s_InWait) s_InWait();
  return 1;
}

// The death sweep and the pick-up run flows that may wait; a wait that takes off the stage the
// object the walk stands at leaves the walk at the next one, which is handled as before.
TEST_F(InteractionsTest, AWalkGoesOnWhenAWaitTakesOffTheObjectItStandsAt) {
  g_SystemData.m_bStatusDeathEffect = 1;
  SetPauseLoopProc(WaitDoing);
  const std::vector<cEdCommand> wait = {FlowFixture::ItemCommand(kFlowCmdGameWait, {1})};

  // The death sweep: the first character's death flow waits, and the wait takes it away.
  cNpcChara& first = AddChara(1, 400, 400);
  first.m_nHp = 0;
  first.m_Record.m_nScore = 10;
  first.m_Record.m_vFlow = {FlowFixture::Flow(kTriggerDeath, {wait[0]})};
  first.BuildFlows(first.m_Record.m_vFlow, 0, 0, 0);
  cNpcChara& second = AddChara(1, 600, 400);
  second.m_nHp = 0;
  second.m_Record.m_nScore = 100;
  const cCharaHandle firstHandle = first.m_Self, secondHandle = second.m_Self;
  s_InWait = [&first] { StageObjects().RemoveChara(first); };
  EXPECT_EQ(0, m_pScene->RunDeathSweep());
  EXPECT_EQ(nullptr, StageObjects().Resolve(firstHandle));
  ASSERT_NE(nullptr, StageObjects().Resolve(secondHandle)) << "dying with its death effect";
  EXPECT_EQ(1, StageObjects().Resolve(secondHandle)->m_bDying) << "the walk went on to the next";
  EXPECT_EQ(110, g_PlayState.m_nScore);
  EXPECT_EQ(1u, StageObjects().m_Charas.size());
  ClearStage();

  // The pick-up: the first item's commands wait, and the wait takes it away; the second, taken
  // once, goes as well.
  Place(StageObjects().m_Heroes[0], 1000, 400);
  AddItem(kAcquireOnce, 3, 1000).m_Item.m_vCommand = wait;
  AddItem(kAcquireOnce, 3, 1000);
  s_InWait = [] { StageObjects().RemoveItem(StageObjects().m_Items.begin()); };
  EXPECT_EQ(0, m_pScene->TouchItems());
  EXPECT_TRUE(StageObjects().m_Items.empty());
  EXPECT_EQ(2u, Sounds().size()) << "both were picked up";

  s_InWait = nullptr;
  SetPauseLoopProc(nullptr);
  StageObjects().ReleaseRemoved();
}

TEST_F(InteractionsTest, BlockCharacters) {
  // A walker standing on the map with a block character coming down on its head is crushed.
  PutBlock(12, 13, 1);
  cNpcChara& walker = AddChara(1, 384, 384);
  cNpcChara& falling = AddChara(2, 384, 354, 32, 32, true);
  falling.m_rcStepStart = cHitRect{384, 352, 415, 383};
  falling.m_dVY = 2;
  walker.LRUD[kContactDown] = 1;  // from the map, as CollideY leaves it
  EXPECT_EQ(2, m_pScene->CollideBlockCharas(walker));

  // One pushing it into a map wall crushes it.
  ClearStage();
  StageObjects().m_BlockMap.Clear();
  StageObjects().m_BlockMap.Reset(35 << kPitchShift);
  PutBlock(13, 12, 1);
  cNpcChara& pinned = AddChara(1, 384, 384);
  cNpcChara& pusher = AddChara(2, 360, 384, 32, 32, true);
  pusher.m_dVX = 1;
  pinned.LRUD[kContactRight] = 1;  // from the map wall, as CollideX leaves it
  EXPECT_EQ(2, m_pScene->CollideBlockCharas(pinned));

  // Two closing in on a character in the air push nothing sideways.
  ClearStage();
  cNpcChara& between = AddChara(1, 384, 384);
  AddChara(2, 360, 384, 32, 16, true);
  AddChara(2, 408, 384, 32, 16, true);
  EXPECT_EQ(0, m_pScene->CollideBlockCharas(between));
  EXPECT_EQ(384, between.m_dX);
  EXPECT_EQ(0, between.LRUD[kContactLeft]);
  EXPECT_EQ(0, between.LRUD[kContactRight]);

  // Landing starts a ride (triggers 16 and 17 on the ridden one for the hero) that carries the
  // rider along; a gap of 5 pixels keeps it, 6 ends it.
  ClearStage();
  cNpcChara& lift = AddChara(2, 1000, 432, 64, 32, true);
  Watch(lift, {kTriggerRiddenByHero, kTriggerRiddenByChara});
  cHero& hero = StageObjects().m_Heroes[0];
  Place(hero, 1010, 402);
  hero.m_rcStepStart = cHitRect{1010, 390, 1041, 421};
  hero.m_dVY = 3;
  EXPECT_EQ(0, m_pScene->CollideBlockCharas(hero));
  EXPECT_EQ(1, hero.m_bRiding);
  EXPECT_EQ(&lift, hero.RiddenChara());
  EXPECT_EQ(400, hero.m_dY);
  EXPECT_EQ((std::vector<int>{kTriggerRiddenByHero, kTriggerRiddenByChara}), Fired(lift));
  for (int step = 0; step < 3; ++step) {
    hero.m_dVX = 1;
    lift.m_dX += 2;
    lift.ClampX();
    const double before = hero.m_dX;
    m_pScene->RideMove(hero);
    EXPECT_EQ(3, hero.m_dVX);
    hero.m_dX += hero.m_dVX;
    hero.ClampX();
    hero.SavePosition();
    EXPECT_EQ(0, m_pScene->CollideBlockCharas(hero));
    EXPECT_EQ(before + 3, hero.m_dX);
    EXPECT_EQ(lift.m_dX, hero.m_rcRideBox.left);
  }
  for (int gap : {5, 6}) {
    SCOPED_TRACE(gap);
    hero.m_bRiding = 1;
    Place(hero, lift.m_dX, lift.m_dY - 31 - gap);  // `gap` from its bottom to the lift's top
    m_pScene->CollideBlockCharas(hero);
    EXPECT_EQ(gap <= 5 ? 1 : 0, hero.m_bRiding);
  }

  // Nothing stands on the hero, whatever its record says.
  ClearStage();
  hero.m_Record.m_cBlock = 1;
  hero.m_bRiding = 0;
  Place(hero, 1000, 432);
  cNpcChara& onHero = AddChara(1, 1000, 402);
  onHero.m_rcStepStart = cHitRect{1000, 390, 1031, 421};
  onHero.m_dVY = 3;
  EXPECT_EQ(0, m_pScene->CollideBlockCharas(onHero));
  EXPECT_EQ(0, onHero.m_bRiding);
  EXPECT_EQ(402, onHero.m_dY);
}

TEST_F(InteractionsTest, Items) {
  cHero& hero = StageObjects().m_Heroes[0];
  const auto addItem = [this](int type, int graphic, double x) -> cItemObject& { return AddItem(type, graphic, x); };
  Watch(hero, {kTriggerHitItem});
  addItem(kAcquireAlways, 3, 1000);
  const auto touches = [&](double x) {
    Place(hero, x, 400);
    EXPECT_EQ(0, m_pScene->TouchItems());
    return Sounds().size();
  };
  EXPECT_EQ(1u, touches(1000));
  EXPECT_EQ(std::vector<int>{kTriggerHitItem}, Fired(hero));
  EXPECT_EQ(0u, touches(1005)) << "once per contact";
  EXPECT_EQ(std::vector<int>{kTriggerHitItem}, Fired(hero)) << "the trigger on every sub-step";
  EXPECT_EQ(0u, touches(1200));
  EXPECT_EQ(1u, touches(1000)) << "again after leaving";
  EXPECT_EQ(1u, StageObjects().m_Items.size());

  StageObjects().RemoveItem(StageObjects().m_Items.begin());
  addItem(kAcquireOnce, 0, 1000);  // nothing to take, yet it goes
  EXPECT_EQ(0u, touches(1000));
  EXPECT_TRUE(StageObjects().m_Items.empty());
}

// The drawing changes nothing of the play, in play and held alike, even of a busy scene: a
// character mid-animation with a command animation about to end, its bar shown and an item
// carried, a dying one whose death ends with the frame, a hidden one that acts, an item and a
// shot mid-animation, a block whose latching condition draws from the play's generator, an
// effect and a display object whose time runs out, a message over the dying one, the screen
// colour changing. The frame's advance after it changes what the drawing showed.
TEST_F(InteractionsTest, DrawingChangesNoPlayState) {
  const std::vector<cEdEffect> effects = g_Database.m_vEffect;
  g_Database.m_vEffect.assign(2, cEdEffect());  // effect 1 has no frames: it ends with the frame
  const auto loop = [](std::initializer_list<AnimeStep> steps) {
    return std::vector<AnimeStepList>{AnimeStepList(steps)};
  };
  cNpcChara& busy = AddChara(1, 400, 400);
  busy.m_Record.m_cGraphicSource = 1;
  busy.m_nGraphic = 1;
  busy.m_nGfxWidth = busy.m_nGfxHeight = busy.m_nBaseGfxWidth = busy.m_nBaseGfxHeight = 32;
  busy.m_Anime.Build(loop({{1, 2, 0}, {2, 2, 0}, {kAnimeLoop, 0, 0}}));
  busy.m_Anime.Step();
  cCommandAnime ending;
  ending.m_Anime.Build(loop({{3, 1, 0}, {kAnimeEnd, 0, 0}}));
  ending.m_nLead = 1;
  busy.m_CommandAnimes = {ending};
  busy.m_nHp = 5;
  busy.NotifyHpChange(-5);
  busy.m_DropItem.m_Item.m_sGraphic = 1;
  cNpcChara& dying = AddChara(1, 480, 400);
  dying.m_bDying = 1;
  cNpcChara& hidden = AddChara(1, 2000, 400);
  hidden.m_bOnScreen = 0;
  hidden.m_bActive = 1;
  hidden.m_Anime.Build(loop({{1, 1, 0}, {2, 1, 0}, {kAnimeLoop, 0, 0}}));
  cItemObject& item = AddItem(kAcquireOnce, 1, 560);
  item.m_bOnScreen = 1;
  item.m_Anime.Build(loop({{0, 1, 0}, {1, 1, 0}, {kAnimeLoop, 0, 0}}));
  cShotObject& shot = AddShot(0, 600, 400);
  shot.m_Anime.Build(loop({{0, 1, 0}, {1, 1, 0}, {kAnimeLoop, 0, 0}}));

  cEdCond chance;
  chance.m_cKind = kCondStatus;
  chance.m_cOperandType = 1;  // stage variable 1 against a random value
  chance.m_cVarScope = 1;
  chance.m_sNumber = 1;
  chance.m_cSource = 1;
  chance.m_nRandMin = 0;
  chance.m_nRandMax = 10;
  chance.m_cCompare = 0;
  cEdBlock block;
  block.m_sGraphic = 1;
  block.m_bOnceTrue = 1;
  block.m_vCond = {chance, chance};
  block.m_cJudge = 0;
  // The back layer's blocks are asked as the objects are placed, the front layer's after the
  // objects' frame: the drawing asks the front ones again.
  for (int col = 10; col < 20; ++col) {
    block.m_bFront = col >= 15 ? 1 : 0;
    StageObjects().m_BlockMap.SetBlock(CellIndex(col, 12), block);
  }
  m_pScene->m_vnStageVar.assign(kStageVars + 1, 0);

  cEffectInstance effect;
  effect.m_nEffect = 1;
  m_pScene->m_Objects.m_Effects.push_back(effect);
  AddShown(kDisplayMessage, 1, 50, dying.m_Self);
  AddShown(kDisplayItemIcon, 0, 0, cCharaHandle());
  AddShown(kDisplayItemIcon, 0, 50, cCharaHandle());
  m_pScene->m_ScreenColour.Start({255, 0, 0, 50, 0, 10, 0, 0}, 1, 0);
  m_pScene->PrepareDrawing(1, 0);
  g_PlayRandom.Seed(12345);

  const uint64_t before = HashPlayState();
  const cPlayStateDump fields = DumpPlayState();
  for (const auto& [playing, still] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
    SCOPED_TRACE(still ? "held" : "in play");
    {
      cDrawRecording recording;
      m_pScene->Draw(playing, still, 1, 1);
      EXPECT_FALSE(recording.m_vCalls.empty());
    }
    EXPECT_EQ("", FirstDifference(fields, DumpPlayState()));
    EXPECT_EQ(before, HashPlayState());
  }
  EXPECT_EQ(12345u, g_PlayRandom.State()) << "the blocks' conditions were asked with the generator put back";

  m_pScene->AdvanceDrawnState(1, 0);
  EXPECT_NE(before, HashPlayState()) << "the frame's advance steps what the drawing showed";
  EXPECT_NE(12345u, g_PlayRandom.State()) << "the advance asks the blocks' conditions";
  EXPECT_EQ(nullptr, StageObjects().Resolve(dying.m_Self));
  m_pScene->RemoveEnded();
  g_Database.m_vEffect = effects;
}

// With the stage's Z switch the shots are drawn layer by layer, and in a layer in the order they
// were fired; a shot off the screen, or of no layer, is not drawn.
TEST_F(InteractionsTest, WithTheZSwitchShotsAreDrawnLayerByLayerInTheOrderTheyWereFired) {
  g_Stage.m_bZ = 1;
  const std::vector<int> layers = {3, 0, 7, 3, 1, 0, 9, 5, 3, -1, 2, 7, 0};
  std::vector<int> expected;
  for (int z = 0; z < 8; ++z)
    for (size_t n = 0; n < layers.size(); ++n)
      if (layers[n] == z) expected.push_back(static_cast<int>(n));
  for (size_t n = 0; n < layers.size(); ++n) {
    const double x = m_pScene->m_ScrollX.m_dPos + 40 + 20.0 * static_cast<double>(n);
    AddShot(1, x, m_pScene->m_ScrollY.m_dPos + 200).OwnDetail().m_cZ = static_cast<char>(layers[n]);
    if (n % 4 == 0) AddShot(1, 9000, 400).OwnDetail().m_cZ = static_cast<char>(layers[n]);  // off the screen
  }
  m_pScene->PrepareDrawing(1, 0);
  std::vector<int> xs;
  {
    cDrawRecording recording;
    m_pScene->Draw(1, 1, 0, 0);
    for (const cDrawCall& blit : recording.Calls(cDrawCall::Kind::Blit))
      for (int sheet : {int{kSysShot}, kSysShot + 1, kSysShot + kSysSecondCopies - kSysCharacter,
                        kSysShot + 1 + kSysSecondCopies - kSysCharacter})
        if (blit.source == &g_SysSurfaces[sheet]) xs.push_back(blit.x);
  }
  // Each shot by its place: the shots on the screen lie left to right in the order they were fired.
  std::vector<int> sorted = xs, drawn;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> fired = expected;
  std::sort(fired.begin(), fired.end());
  ASSERT_EQ(fired.size(), xs.size());
  for (int x : xs)
    drawn.push_back(fired[static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin())]);
  EXPECT_EQ(expected, drawn);
}

// The drawing visits only the characters noted for it. One that dies off the screen and idle
// after the frame's last appearance walk is noted by its death: its death ends with that frame,
// as it would on the screen.
TEST_F(InteractionsTest, ACharacterDyingOffTheScreenAfterTheWalkEndsWithTheFrame) {
  cNpcChara& off = AddChara(1, 4000, 400);
  cNpcChara& idle = AddChara(1, 4100, 400);
  off.m_bOnScreen = idle.m_bOnScreen = 0;
  m_pScene->m_SubStepCharas.BeginShown();  // the walk met both off the screen and idle
  const cCharaHandle dies = off.m_Self, stays = idle.m_Self;
  off.Die();
  m_pScene->DrawFrame(1, 0, 0, 0);
  EXPECT_EQ(nullptr, StageObjects().Resolve(dies));
  EXPECT_EQ(&idle, StageObjects().Resolve(stays));
}

// The drawing's walks meet the characters through the lists its placing makes: by Z layer with the
// stage's Z switch, and in the drawing itself only the dying ones and those on the screen. They
// draw what a walk of the whole list draws, in its order, with the switch and without: characters
// of two layers between the hero's and the shots', one on the screen only where the placing puts
// it, one dying off the screen, one acting off the screen, an idle one and one of no layer.
TEST_F(InteractionsTest, TheDrawingsListsDrawWhatAWalkOfTheWholeListDraws) {
  const double left = m_pScene->m_ScrollX.m_dPos, top = m_pScene->m_ScrollY.m_dPos;
  const auto drawn = [&](double x, double y, int z) -> cNpcChara& {
    cNpcChara& c = AddChara(1, x, y);
    c.m_Record.m_cZ = static_cast<char>(z);
    c.m_Record.m_cGraphicSource = 1;
    c.m_nGraphic = 1;
    c.m_nGfxWidth = c.m_nGfxHeight = c.m_nBaseGfxWidth = c.m_nBaseGfxHeight = 32;
    return c;
  };
  StageObjects().m_Heroes[0].m_Record.m_cZ = 3;
  cNpcChara& front = drawn(left + 40, top + 100, 5);
  cNpcChara& back = drawn(left + 80, top + 140, 2);
  cNpcChara& moved = drawn(left + 120, top + 180, 5);
  cNpcChara& dying = drawn(left + 3000, top + 220, 2);
  dying.m_bOnScreen = 0;
  dying.m_bDying = 1;
  dying.m_EffectState.m_nEffect = 1;  // no record: drawn plain while it dies
  cNpcChara& acting = drawn(left + 3100, top + 260, 2);
  acting.m_bOnScreen = 0;
  acting.m_bActive = 1;
  cNpcChara& idle = drawn(left + 3200, top + 300, 5);
  idle.m_bOnScreen = 0;
  cNpcChara& layerless = drawn(left + 160, top + 340, 9);
  for (int z : {5, 2, 0}) AddShot(1, left + 200 + 20 * z, top + 120).OwnDetail().m_cZ = static_cast<char>(z);

  using cBlit = std::tuple<const DDSURFACEDATA*, int, int, int, int, int, int>;
  const auto draw = [&] {
    cDrawRecording recording;
    m_pScene->Draw(1, 1, 0, 0);
    std::vector<cBlit> blits;
    for (const cDrawCall& b : recording.Calls(cDrawCall::Kind::Blit))
      blits.emplace_back(b.source, b.x, b.y, b.w, b.h, b.sx, b.sy);
    return blits;
  };
  // The place of the first blit where the character stands on the screen (-1: none).
  const auto placeOf = [](const std::vector<cBlit>& blits, const cNpcChara& c) {
    int32_t rc[4];
    c.ScreenRect(rc);
    for (size_t i = 0; i < blits.size(); ++i)
      if (std::get<1>(blits[i]) == rc[0] && std::get<2>(blits[i]) == rc[1]) return static_cast<int>(i);
    return -1;
  };
  for (const int zSwitch : {1, 0}) {
    SCOPED_TRACE(zSwitch ? "Z switch" : "no Z switch");
    g_Stage.m_bZ = zSwitch;
    for (int32_t& edge : moved.m_rcScreen) edge = -1000;  // as it stood before the frame's moves
    m_pScene->PrepareDrawing(1, 0);
    ASSERT_TRUE(m_pScene->m_SubStepCharas.DrawnMade());
    const std::vector<cBlit> listed = draw();
    m_pScene->m_SubStepCharas.UnmakeDrawn();
    EXPECT_EQ(draw(), listed) << "the walk of the whole list";
    EXPECT_EQ(static_cast<int>(moved.m_dX - left), moved.m_rcScreen[0]) << "placed before it is drawn";
    for (const cNpcChara* c : {&front, &back, &moved, &dying}) EXPECT_NE(-1, placeOf(listed, *c)) << c->m_dX - left;
    for (const cNpcChara* c : {&acting, &idle}) EXPECT_EQ(-1, placeOf(listed, *c)) << c->m_dX - left;
    EXPECT_EQ(zSwitch == 0, placeOf(listed, layerless) != -1) << "of no layer";
    EXPECT_EQ(zSwitch != 0, placeOf(listed, back) < placeOf(listed, front)) << "layer 2 before layer 5";
  }
}

// The frame's advance places the characters again unless the drawing's placing placed them in the
// same frame: without it (as after a miss that set the stage up again) a character that moved is
// placed where it now stands, an acting one off the screen and a dying one alike.
TEST_F(InteractionsTest, TheFramesAdvanceWithoutTheDrawingsPlacingPlacesTheCharacters) {
  const double left = m_pScene->m_ScrollX.m_dPos;
  cNpcChara& acting = AddChara(1, left + 3000, 400);
  acting.m_bOnScreen = 0;
  acting.m_bActive = 1;
  cNpcChara& dying = AddChara(1, left + 3100, 400);
  dying.m_bOnScreen = 0;
  dying.m_bDying = 1;
  dying.m_EffectState.m_nEffect = 1;
  m_pScene->PrepareDrawing(1, 0);
  m_pScene->AdvanceDrawnState(1, 0);
  for (cNpcChara* c : {&acting, &dying}) {
    Place(*c, c->m_dX + 64, 400);
    for (int32_t& edge : c->m_rcScreen) edge = -1000;
  }
  m_pScene->AdvanceDrawnState(1, 0);
  for (const cNpcChara* c : {&acting, &dying}) {
    int32_t placed[4];
    c->ScreenRect(placed);
    EXPECT_EQ(std::vector<int32_t>(placed, placed + 4), std::vector<int32_t>(c->m_rcScreen, c->m_rcScreen + 4));
  }
}

TEST_F(InteractionsTest, Drawing) {
  DDSURFACEDATA* target = &g_SysSurfaces[kSysStageBack];

  // Held command animations: the one whose command came last among those that came.
  cNpcChara& c = AddChara(1, 400, 400);
  const auto anime = [](int pattern, int lead) {
    cCommandAnime a;
    a.m_Anime.Build(std::vector<AnimeStepList>{{{pattern, 10, 0}, {kAnimeHold, 0, 0}}});
    a.m_nLead = lead;
    a.m_bHold = 1;
    return a;
  };
  c.m_CommandAnimes = {anime(5, -3), anime(6, -1)};
  EXPECT_EQ(6, c.SelectPattern(1));
  c.m_CommandAnimes = {anime(6, -1), anime(5, -3)};
  EXPECT_EQ(5, c.SelectPattern(1));
  c.m_CommandAnimes.clear();

  // The character at its screen rectangle, its mark read column by column.
  c.m_Record.m_cGraphicSource = 1;
  c.m_nGraphic = 1;
  c.m_nGfxWidth = c.m_nGfxHeight = c.m_nBaseGfxWidth = c.m_nBaseGfxHeight = 32;
  c.m_Record.m_cMarkDisplay = 1;
  c.m_Record.m_sMark = 17;
  {
    cDrawRecording recording;
    c.Draw(target, 1);
    const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
    ASSERT_EQ(2u, blits.size());
    const int x = static_cast<int>(400 - m_pScene->m_ScrollX.m_dPos), y = static_cast<int>(400 - m_pScene->m_ScrollY.m_dPos);
    EXPECT_EQ(x, blits[0].x);
    EXPECT_EQ(y, blits[0].y);
    EXPECT_EQ(&g_SysSurfaces[kSysMark], blits[1].source);
    EXPECT_EQ(x, blits[1].x);
    EXPECT_EQ(y, blits[1].y);
    EXPECT_EQ(1 * 32, blits[1].sx) << "15 marks a column, as for blocks and items";
    EXPECT_EQ(2 * 32, blits[1].sy);
  }

  // A gauge armed for -25 of 50: its loss part shrinks over 60 frames, the bar goes after 120.
  c.m_Record.m_nHP = 50;
  c.m_nHp = 25;
  c.NotifyHpChange(-25);
  std::vector<int> losses;
  int drawnFrames = 0;
  for (int frame = 0; frame < 130; ++frame) {
    cDrawRecording recording;
    c.DrawHpGauge(target);
    c.AdvanceGauges();
    const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
    if (!blits.empty()) ++drawnFrames;
    losses.push_back(blits.size() >= 3 ? blits[2].w : 0);
    if (frame == 0) {
      ASSERT_EQ(3u, blits.size());
      EXPECT_EQ(50, blits[0].w);
      EXPECT_EQ(25, blits[1].w);
    }
  }
  EXPECT_EQ(25, losses[0]);
  EXPECT_GT(losses[30], 0);
  EXPECT_LT(losses[30], 25);
  EXPECT_EQ(0, losses[60]);
  EXPECT_EQ(120, drawnFrames);

  // A dying hero ends 61 frames after its death effect at 60 frames a second; paused frames do
  // not count.
  cHero& hero = StageObjects().m_Heroes[0];
  hero.m_bDying = 1;
  hero.m_EffectState.m_nEffect = 0;
  int frames = 0, result = 0;
  while (!result && frames < 200) {
    hero.DrawDying(target);
    EXPECT_EQ(0, hero.AdvanceDying(1));
    hero.DrawDying(target);
    result = hero.AdvanceDying(0);
    ++frames;
  }
  EXPECT_EQ(61, frames);
  // A dying enemy without a death effect may go at once.
  c.m_bDying = 1;
  c.DrawDying(target);
  EXPECT_EQ(1, c.AdvanceDying(0));
}

}  // namespace
