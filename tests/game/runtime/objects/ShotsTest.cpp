// Shots, swords, the firing loops, the six formations and the firing executors: where the
// objects of a firing start, how shots fly along their trajectories, and how often the commands
// fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FlowFixture.h"
#include "PlayBench.h"
#include "SampleBench.h"
#include "RecordingRequestSink.h"
#include "TestSupport.h"
#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/SurfacePixels.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/behaviour/CommandDispatch.h"
#include "game/runtime/behaviour/FiringCommands.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/objects/ShotFormations.h"
#include "game/runtime/objects/ShotObject.h"
#include "model/Database.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "model/SwordRecords.h"
#include "model/SystemData.h"
#include "sample/SampleContent.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The view at the stage's top-left corner: Sx = Sy = 320.
constexpr int kS = 320;

class ShotsTest : public test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    m_pScene->m_Objects.m_ShotsByFaction.assign(kFactions, {});
    SetRequestSink(&m_Sink);
    g_SystemData.m_bCompatThunder = 0;
    m_Command = Command(kShotCommandKind, 10);
    m_Command.m_pShot = std::make_shared<cEdShot>();
    m_Run.m_pCommand = &m_Command;
    cEdShot& d = Detail();
    d.m_cCount = 1;
    d.m_cCloneCount = 0;
    d.m_cFormation = 0;
    d.m_cDirection = 0;
    d.m_sSpeed = 10;
    d.m_cSize = 1;
    d.m_bUseRange = 0;
    d.m_bUseLifetime = 0;
    d.m_sAngleOffset = 0;
    d.m_sSpreadAngle = 0;
    d.m_bAimAtObject = 0;
    d.m_bMoveFiringPoint = 0;
    d.m_cTrajectory = 0;
    d.m_sOffsetX = d.m_sOffsetY = 0;
    d.m_bFactionAsUser = 1;
    PlaceUser(m_Chara, 200, 100, 0);
  }
  void TearDown() override {
    m_pScene->m_Objects.RemoveShots();
    StageObjects().m_Charas.clear();
    StageObjects().m_Items.clear();
    g_CommonPalette.m_vItem.clear();
    g_Database.m_vSwordType.clear();
    g_SystemData.m_bCompatThunder = 0;
    SetRequestSink(nullptr);
    FlowFixture::TearDown();
  }

  cEdShot& Detail() { return *m_Command.m_pShot; }

  // A character whose 32 x 32 graphic lies at (L, T) on the screen.
  static void PlaceUser(cChara& c, int L, int T, int facingRight) {
    c.m_nGfxWidth = c.m_nGfxHeight = c.m_nBaseGfxWidth = c.m_nBaseGfxHeight = 32;
    c.m_nGfxOffsetX = c.m_nGfxOffsetY = 0;
    c.m_nHitWidth = c.m_nHitHeight = 32;
    c.m_dX = kS + L;
    c.m_dY = kS + T;
    c.m_dRight = c.m_dX + 31;
    c.m_dBottom = c.m_dY + 31;
    c.m_bFacingRight = facingRight;
    c.UpdateScreenRect();
  }

  void Fire() { FireShots(m_pScene->m_Objects.m_Shots, m_Chara, m_Run, Detail()); }

  // The command becomes a summon of kind `kind` (13 blocks, 14 characters, 15 items) of entry 1
  // of the common palette: one object, straight ahead.
  void SummonCommand(int kind) {
    m_Command = Command(kind, 0);
    m_Command.m_pShot = std::make_shared<cEdShot>();
    m_Run.m_pCommand = &m_Command;
    Detail().m_cSummonPalette = 0;
    Detail().m_sSummonIndex = 1;
    Detail().m_cCount = 1;
    Detail().m_cFormation = 0;
    Detail().m_cDirection = 0;
  }

  std::vector<const cShotObject*> Shots() const {
    std::vector<const cShotObject*> out;
    for (const cShotObject& s : m_pScene->m_Objects.m_Shots) out.push_back(&s);
    return out;
  }
  std::vector<std::pair<int, int>> Boxes() const {
    std::vector<std::pair<int, int>> out;
    for (const cShotObject& s : m_pScene->m_Objects.m_Shots)
      out.emplace_back(static_cast<int>(s.m_dX), static_cast<int>(s.m_dY));
    return out;
  }
  // The angle of a shot's own velocity by the firing's convention (0 left, 90 up, 180 right).
  static double AngleOf(const cShotObject& s) {
    double a = std::atan2(-s.m_dShotVY, -s.m_dShotVX) * 180 / kPi;
    if (a < -1e-9) a += 360;
    return a;
  }
  void StepShots(int n) {
    for (int i = 0; i < n; ++i) UpdateShots();
  }

  bench::cRecordingRequestSink m_Sink;
  cEdCommand m_Command;
  cRunningCommand m_Run;
};

using BoxList = std::vector<std::pair<int, int>>;

// ---- formations ----

TEST_F(ShotsTest, StraightLinesStandBesideTheUser) {
  // 直進A to the left, three 16-pixel boxes 16 pixels apart, centred on the graphic's centre.
  Detail().m_cCount = 3;
  Detail().m_sFormationParam[0] = 1;
  Fire();
  const int cy = kS + 100 + 16;
  EXPECT_EQ(BoxList({{kS + 200 - 15, cy - 32 - 8}, {kS + 200 - 15, cy - 8}, {kS + 200 - 15, cy + 32 - 8}}), Boxes());
  for (const cShotObject* s : Shots()) {
    EXPECT_EQ(kS + 200, static_cast<int>(s->m_dX) + 15);  // rightmost column on the graphic's leftmost
    EXPECT_DOUBLE_EQ(-1.0, s->m_dShotVX);
  }

  // 直進B to the right: stacked upward from the foot, no centring.
  m_pScene->m_Objects.RemoveShots();
  m_Chara.m_bFacingRight = 1;
  Detail().m_cFormation = 1;
  Detail().m_cCount = 2;
  Detail().m_sFormationParam[0] = 0;
  Fire();
  const int XR = kS + 231 + 1, B = 131;
  EXPECT_EQ(BoxList({{XR, kS + B - 15}, {XR, kS + B - 31}}), Boxes());
}

TEST_F(ShotsTest, SpreadFansOutSymmetrically) {
  Detail().m_cFormation = 2;
  Detail().m_sFormationParam[0] = 30;
  const struct {
    int n;
    std::vector<double> angles;
  } cases[] = {{1, {0}}, {2, {345, 15}}, {3, {330, 0, 30}}};
  for (const auto& c : cases) {
    m_pScene->m_Objects.RemoveShots();
    Detail().m_cCount = static_cast<char>(c.n);
    Fire();
    const auto shots = Shots();
    ASSERT_EQ(c.angles.size(), shots.size()) << c.n;
    for (size_t j = 0; j < shots.size(); ++j) {
      EXPECT_NEAR(c.angles[j], AngleOf(*shots[j]), 1e-9) << c.n << " " << j;
      EXPECT_EQ(Boxes().front(), Boxes()[j]);  // all from one box
    }
  }
}

TEST_F(ShotsTest, BurstAndSurroundGoAroundTheCircle) {
  // 爆発: four shots from the box centred on the user: left, up, right, down.
  Detail().m_cFormation = 4;
  Detail().m_cCount = 4;
  Fire();
  const int x0 = kS + 200 + 16 - 8, y0 = kS + 100 + 16 - 8;
  EXPECT_EQ(BoxList(4, {x0, y0}), Boxes());
  const double expected[4] = {0, 90, 180, 270};
  auto shots = Shots();
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected[j], AngleOf(*shots[j]), 1e-9);

  // 包囲 around the user with r = 96: the boxes opposite their flight; trunc(-96 + 0.5) = -95.
  m_pScene->m_Objects.RemoveShots();
  Detail().m_cFormation = 5;
  Detail().m_sFormationParam[0] = 6;
  Detail().m_cAimObject = 2;
  Fire();
  EXPECT_EQ(BoxList({{x0 + 96, y0}, {x0, y0 + 96}, {x0 - 95, y0}, {x0, y0 - 95}}), Boxes());
  shots = Shots();
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected[j], AngleOf(*shots[j]), 1e-9);

  // 対象 "ターゲット" without a target: nothing.
  m_pScene->m_Objects.RemoveShots();
  Detail().m_cAimObject = 0;
  m_Chara.SetTarget(nullptr);
  Fire();
  EXPECT_TRUE(m_pScene->m_Objects.m_Shots.empty());
}

TEST_F(ShotsTest, ThunderEntersFromTheViewEdgeLinedUpOnTheTarget) {
  Detail().m_cFormation = 3;
  Detail().m_cDirection = 7;  // down
  Detail().m_cCount = 3;
  Detail().m_cAimObject = 2;
  Detail().m_sFormationParam[0] = 1;
  Detail().m_sFormationParam[1] = 1;
  const int x = kS + 200 + 16 - 8;
  const struct {
    int oldSwitch, lines;
    BoxList boxes;
  } cases[] = {
      {0, 1, {{x, kS}, {x, kS + 32}, {x, kS + 64}}},
      {1, 1, {{x, kS}, {x, kS + 16}, {x, kS + 32}}},
      // Two lines 32 pixels apart, 16 pixels either side of the target's centre line.
      {0, 2, {{x - 16, kS}, {x + 16, kS}, {x - 16, kS + 32}, {x + 16, kS + 32}, {x - 16, kS + 64}, {x + 16, kS + 64}}},
  };
  for (const auto& c : cases) {
    m_pScene->m_Objects.RemoveShots();
    g_SystemData.m_bCompatThunder = c.oldSwitch;
    Detail().m_sFormationParam[1] = static_cast<int16_t>(c.lines);
    Detail().m_sFormationParam[2] = 2;
    Fire();
    EXPECT_EQ(c.boxes, Boxes()) << c.oldSwitch << " " << c.lines;
    for (const cShotObject* s : Shots()) EXPECT_DOUBLE_EQ(1.0, s->m_dShotVY);
  }
}

// A 落雷 at the editor's maxima (127 lines of 999 rows, 21 clones: 2.7 million shots a firing)
// makes shots only up to the bound, stops there, takes no number for a shot it does not make,
// and the report log has one line for the attempt however often it fires.
TEST_F(ShotsTest, AFormationAtTheEditorsMaximaStopsAtTheShotBound) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  cStageObjects& objects = m_pScene->m_Objects;
  cEdShot& d = Detail();
  d.m_cFormation = 3;
  d.m_cDirection = 7;  // down
  d.m_cCount = 127;
  d.m_cAimObject = 2;
  d.m_sFormationParam[0] = 1;
  d.m_sFormationParam[1] = 999;
  d.m_sFormationParam[2] = 2;
  d.m_cCloneCount = 20;
  const int32_t firstId = m_pScene->m_nNextShotId;
  Fire();
  ASSERT_EQ(kShotBound, objects.ShotsAlive());
  EXPECT_EQ(firstId + static_cast<int32_t>(kShotBound), m_pScene->m_nNextShotId);
  // Made in the formation's order: the 999 lines side by side at the first step, then the next
  // step 32 pixels further down.
  const cShotObject& first = objects.m_Shots.front();
  const cShotObject& lastOfStep = *std::next(objects.m_Shots.begin(), 998);
  const cShotObject& nextStep = *std::next(objects.m_Shots.begin(), 999);
  EXPECT_EQ(first.m_dY, lastOfStep.m_dY);
  EXPECT_EQ(first.m_dX + 998 * 32, lastOfStep.m_dX);
  EXPECT_EQ(first.m_dX, nextStep.m_dX);
  EXPECT_EQ(first.m_dY + 32, nextStep.m_dY);
  Fire();
  EXPECT_EQ(kShotBound, objects.ShotsAlive());
  // A shot that leaves makes room for one more.
  objects.RemoveShot(objects.m_Shots.begin());
  Fire();
  EXPECT_EQ(kShotBound, objects.ShotsAlive());
  EXPECT_EQ(firstId + static_cast<int32_t>(kShotBound) + 1, m_pScene->m_nNextShotId);
  const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("ショットが上限の 38100 個に達しました")) << lines[0];
}

// Shots leave in constant time from wherever they are; what stays keeps its order in the shot
// list and in each faction's list (the orders the hits, the drawing and the play's hash walk),
// also when they leave while a pass holds the lists.
TEST_F(ShotsTest, ShotsLeaveFromAnyPlaceAndTheRestKeepTheirOrder) {
  cStageObjects& objects = m_pScene->m_Objects;
  const std::vector<int> gone = {0, 39, 20, 10, 11, 7, 14, 21, 28, 35};  // ends, middle, neighbours, every 7th
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "during a hold" : "no hold");
    objects.RemoveShots();
    std::vector<int> expected;
    for (int id = 0; id < 40; ++id) {
      cShotObject shot;
      shot.m_nShotId = id;
      shot.m_nFaction = id % 3;
      objects.AddShot(shot);
      if (std::find(gone.begin(), gone.end(), id) == gone.end()) expected.push_back(id);
    }
    {
      std::unique_ptr<cStageObjects::cListHold> hold;
      if (held) hold = std::make_unique<cStageObjects::cListHold>(objects);
      for (int id : gone) {
        auto it = std::find_if(objects.m_Shots.begin(), objects.m_Shots.end(),
                               [id](const cShotObject& shot) { return shot.m_nShotId == id; });
        ASSERT_NE(objects.m_Shots.end(), it) << id;
        const cShotHandle handle = it->m_Self;
        objects.RemoveShot(*it);
        EXPECT_EQ(nullptr, objects.Resolve(handle)) << id;
      }
    }
    std::vector<int> ids;
    for (const cShotObject& shot : objects.m_Shots) ids.push_back(shot.m_nShotId);
    EXPECT_EQ(expected, ids);
    EXPECT_EQ(expected.size(), objects.ShotsAlive());
    for (int faction = 0; faction < 3; ++faction) {
      std::vector<int> want, listed;
      for (int id : expected)
        if (id % 3 == faction) want.push_back(id);
      for (const cShotHandle& handle : objects.m_ShotsByFaction[static_cast<size_t>(faction)]) {
        const cShotObject* shot = objects.Resolve(handle);
        listed.push_back(shot ? shot->m_nShotId : -1);
      }
      EXPECT_EQ(want, listed) << "faction " << faction;
    }
  }
  objects.RemoveShots();
  EXPECT_TRUE(objects.m_Shots.empty());
  for (const auto& list : objects.m_ShotsByFaction) EXPECT_TRUE(list.empty());
}

TEST_F(ShotsTest, SummonsBySpreadOrBurstShareOneBox) {
  cEdItem item;
  item.m_sGraphic = 1;
  item.m_cGiant = 1;
  g_CommonPalette.m_vItem.assign(2, item);
  SummonCommand(15);
  Detail().m_cCount = 3;
  Detail().m_sFormationParam[0] = 30;
  for (int formation : {2, 4}) {
    for (auto it = StageObjects().m_Items.begin(); it != StageObjects().m_Items.end();) it = StageObjects().RemoveItem(it);
    Detail().m_cFormation = static_cast<char>(formation);
    FireItemSummons(m_Chara, m_Run, Detail());
    ASSERT_EQ(3u, StageObjects().m_Items.size()) << formation;
    for (const cItemObject& it : StageObjects().m_Items) {
      EXPECT_EQ(StageObjects().m_Items.front().m_dX, it.m_dX);
      EXPECT_EQ(StageObjects().m_Items.front().m_dY, it.m_dY);
    }
  }
}

TEST_F(ShotsTest, UnresolvedChoicesCreateNothing) {
  Detail().m_cDirection = 13;  // no direction the placements know
  Fire();
  EXPECT_TRUE(m_pScene->m_Objects.m_Shots.empty());

  // A character summon with a faction mode the editor does not give.
  cEdChara record;
  record.m_sGraphic = 1;
  record.m_nHP = 1;
  g_CommonPalette.m_vChara.assign(2, record);
  SummonCommand(14);
  Detail().m_cFactionMode = 3;
  FireCharaSummons(m_Chara, m_Run, Detail());
  EXPECT_TRUE(StageObjects().m_Charas.empty());
  g_CommonPalette.m_vChara.clear();
}

// A character summoned with a faction the play keeps no list for (the summon dialog offers 8 for
// "番号で指定"; a palette record or a user changed by hand may hold another) takes the nearest
// faction there is, and the play goes on: one report-log line for the attempt.
TEST_F(ShotsTest, ASummonedCharacterTakesTheNearestFactionThereIs) {
  test::TempDir dir;
  ASSERT_EQ(1, InitReportLog(dir.File("report.txt").c_str()));
  cEdChara record;
  record.m_sGraphic = 1;
  record.m_nHP = 1;
  g_CommonPalette.m_vChara.assign(2, record);
  SummonCommand(14);
  const char userFaction = m_Chara.m_Record.m_cFaction;
  struct Case {
    const char* what;
    int mode;         // "勢力": 0 the palette's, 1 the user's, 2 the number
    int faction;      // what that mode reads
    int summoned;
  } cases[] = {
      {"number 8, as the dialog offers", 2, 8, 7},
      {"number 7", 2, 7, 7},
      {"number 0", 2, 0, 0},
      {"number -1", 2, -1, 0},
      {"number 127", 2, 127, 7},
      {"the palette's 12", 0, 12, 7},
      {"the user's 9", 1, 9, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Detail().m_cFactionMode = static_cast<char>(c.mode);
    Detail().m_cFaction = static_cast<char>(c.mode == 2 ? c.faction : 3);
    g_CommonPalette.m_vChara[1].m_cFaction = static_cast<char>(c.mode == 0 ? c.faction : 3);
    m_Chara.m_Record.m_cFaction = static_cast<char>(c.mode == 1 ? c.faction : 3);
    const size_t before = StageObjects().m_Charas.size();
    FireCharaSummons(m_Chara, m_Run, Detail());
    ASSERT_EQ(before + 1, StageObjects().m_Charas.size());
    const cNpcChara& made = StageObjects().m_Charas.back();
    EXPECT_EQ(c.summoned, made.m_nFaction);
    EXPECT_EQ(c.summoned, made.m_Record.m_cFaction);
    EXPECT_EQ(c.summoned, StageObjects().FactionListOf(made.m_Self));
  }
  m_Chara.m_Record.m_cFaction = userFaction;
  g_CommonPalette.m_vChara.clear();
  const std::vector<std::string> lines = test::ReadLines(dir.File("report.txt"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("勢力 8 のキャラは召喚できません")) << lines[0];
}

// ---- the aim angle ----

TEST_F(ShotsTest, AimAngleTowardTheTarget) {
  cFiringState state;
  // No target: forward.
  m_Chara.SetTarget(nullptr);
  EXPECT_EQ(0, ComputeAimAngle(100, 100, m_Chara, Detail(), state));
  m_Chara.m_bFacingRight = 1;
  EXPECT_EQ(180, ComputeAimAngle(100, 100, m_Chara, Detail(), state));

  cNpcChara& target = StageObjects().AddChara(cNpcChara());
  PlaceUser(target, 100, 100, 0);
  m_Chara.SetTarget(&target);
  const double cy = kS + 116;
  EXPECT_EQ(360, ComputeAimAngle(kS + 300, cy, m_Chara, Detail(), state));  // straight left
  EXPECT_EQ(180, ComputeAimAngle(kS + 10, cy, m_Chara, Detail(), state));   // straight right
  EXPECT_EQ(270, ComputeAimAngle(kS + 116, kS + 10, m_Chara, Detail(), state));  // straight down

  // A target that scrolls with the screen on an auto-scrolling stage: the course crosses the
  // screen toward it, so the velocity less the scroll points at it.
  m_pScene->m_ScrollX.m_dAutoSpeed = 1;
  target.m_bScrollSync = 1;
  Detail().m_sSpeed = 30;
  state.m_dSpeed = 3;
  const double x = kS + 16, y = kS + 216;
  const int a = ComputeAimAngle(x, y, m_Chara, Detail(), state);
  const double vx = -state.m_dSpeed * std::cos(a * kPi / 180) - 1, vy = -state.m_dSpeed * std::sin(a * kPi / 180);
  const double toTarget = std::atan2(cy - y, kS + 116 - x), course = std::atan2(vy, vx);
  EXPECT_NEAR(toTarget, course, 0.05);
  EXPECT_NE(3.0, state.m_dSpeed);
  m_Chara.SetTarget(nullptr);
}

// ---- trajectories ----

class ShotFlightTest : public ShotsTest {
 protected:
  void SetUp() override {
    ShotsTest::SetUp();
    StageObjects().AddHero();
    PlaceUser(StageObjects().m_Heroes[0], 200, 300, 0);
  }
  // One shot fired to the left from the user, with trajectory `t`.
  cShotObject& FireOne(int t, int speed, int p0 = 0, int p1 = 0, int p2 = 0) {
    Detail().m_cTrajectory = static_cast<char>(t);
    Detail().m_sSpeed = static_cast<int16_t>(speed);
    Detail().m_sTrajectoryParam[0] = static_cast<int16_t>(p0);
    Detail().m_sTrajectoryParam[1] = static_cast<int16_t>(p1);
    Detail().m_sTrajectoryParam[2] = static_cast<int16_t>(p2);
    Fire();
    return m_pScene->m_Objects.m_Shots.back();
  }
  // The one blit a shot's drawing makes, with the stage drawing from the first or the second
  // copies of the sheets and the shot facing as given.
  cDrawCall OnlyBlit(cShotObject& shot, int firstCopies, int facingRight) {
    m_pScene->m_Overlay.m_bFirstCopies = firstCopies;
    shot.m_bFacingRight = facingRight;
    cDrawRecording recording;
    shot.Draw(&g_SysSurfaces[kSysStageBack], 1);
    const std::vector<cDrawCall> blits = recording.Calls(cDrawCall::Kind::Blit);
    EXPECT_EQ(1u, blits.size());
    return blits.empty() ? cDrawCall{} : blits[0];
  }
};

TEST_F(ShotFlightTest, AimTurnsOnceAtItsChangeStep) {
  // 軌道変更 0: the turn comes at the first sub-step, before the shot has moved.
  cShotObject& shot = FireOne(kTrajAimHero, 20);
  const double x = shot.m_dX, y = shot.m_dY;
  ASSERT_EQ(0, shot.Update());
  EXPECT_EQ(x, shot.m_dX);
  EXPECT_EQ(y, shot.m_dY);
  EXPECT_GT(shot.m_dShotVY, 1.0);  // toward the hero 200 pixels below
  EXPECT_EQ(1, shot.m_bDone);

  // A negative speed aims away when its change step is 0, and never otherwise.
  m_pScene->m_Objects.RemoveShots();
  cShotObject& away = FireOne(kTrajAimHero, -20);
  away.Update();
  EXPECT_LT(away.m_dShotVY, -1.0);
  m_pScene->m_Objects.RemoveShots();
  cShotObject& never = FireOne(kTrajAimHero, -20, 1);
  const double vx = never.m_dShotVX, vy = never.m_dShotVY;
  for (int i = 0; i < 200; ++i) never.Update();
  EXPECT_EQ(vx, never.m_dShotVX);
  EXPECT_EQ(vy, never.m_dShotVY);
}

TEST_F(ShotFlightTest, HomingTurnsOnlyInsideItsWindow) {
  // 誘導開始 2, 誘導終了 4 at 4 pixels a sub-step: sub-steps 8 to 15. The hero jumps between two
  // places so that every homing sub-step changes the velocity.
  cShotObject& shot = FireOne(kTrajHomeHero, 40, 2, 4);
  std::vector<int> turned;
  for (int k = 0; k < 30; ++k) {
    PlaceUser(StageObjects().m_Heroes[0], 200, k % 2 ? 300 : 0, 0);
    const double vx = shot.m_dShotVX, vy = shot.m_dShotVY;
    shot.Update();
    if (vx != shot.m_dShotVX || vy != shot.m_dShotVY) turned.push_back(k);
  }
  EXPECT_EQ(std::vector<int>({8, 9, 10, 11, 12, 13, 14, 15}), turned);

  // 誘導終了 0 never turns.
  m_pScene->m_Objects.RemoveShots();
  cShotObject& never = FireOne(kTrajHomeHero, 40, 0, 0);
  for (int k = 0; k < 30; ++k) never.Update();
  EXPECT_DOUBLE_EQ(-4.0, never.m_dShotVX);
  EXPECT_EQ(0.0, never.m_dShotVY);
}

TEST_F(ShotFlightTest, NearestRoutinesFlyAlike) {
  test::cWorldChara enemy;
  PlaceUser(enemy, 100, 250, 0);
  enemy.m_bAppeared = enemy.m_bOnScreen = 1;
  enemy.m_nFaction = 3;
  StageObjects().Register(enemy);
  StageObjects().List(enemy);
  FireOne(kTrajHomeNearest, 30, 0, 999, 3);
  FireOne(kTrajHomeNearestNext, 30, 0, 999, 3);
  StepShots(40);
  ASSERT_EQ(2u, m_pScene->m_Objects.m_Shots.size());
  EXPECT_EQ(m_pScene->m_Objects.m_Shots.front().m_dX, m_pScene->m_Objects.m_Shots.back().m_dX);
  EXPECT_EQ(m_pScene->m_Objects.m_Shots.front().m_dY, m_pScene->m_Objects.m_Shots.back().m_dY);
  EXPECT_GT(m_pScene->m_Objects.m_Shots.front().m_dY, kS + 110);  // it went down toward the enemy
  StageObjects().Unregister(enemy);
}

TEST_F(ShotFlightTest, WaveStartsUpwardEitherWay) {
  for (int right : {0, 1}) {
    m_pScene->m_Objects.RemoveShots();
    m_Chara.m_bFacingRight = right;
    cShotObject& shot = FireOne(kTrajWave, 20, 4, 4, 0);
    shot.Update();
    EXPECT_LT(shot.m_dShotVY, 0) << right;
    EXPECT_DOUBLE_EQ(right ? 2.0 : -2.0, shot.m_dShotVX);
  }
  // A wave speed of 0 flies without displacement.
  m_pScene->m_Objects.RemoveShots();
  m_Chara.m_bFacingRight = 0;
  cShotObject& flat = FireOne(kTrajWave, 20, 4, 0, 0);
  for (int i = 0; i < 10; ++i) flat.Update();
  EXPECT_EQ(0.0, flat.m_dShotVY);
  EXPECT_DOUBLE_EQ(-2.0, flat.m_dShotVX);
}

// A shot holds its command's detail without a copy of its own; the wave's first step scales its
// amplitude in a copy that becomes the shot's alone: the command and the other shots keep theirs,
// as if each shot had its own copy from the start.
TEST_F(ShotFlightTest, AShotsDetailIsTheCommandsUntilTheShotChangesIt) {
  cShotObject& first = FireOne(kTrajWave, 20, 4, 4, 0);
  cShotObject& second = FireOne(kTrajWave, 20, 4, 4, 0);
  EXPECT_EQ(m_Command.m_pShot.get(), &first.Detail());
  EXPECT_EQ(m_Command.m_pShot.get(), &second.Detail());
  first.Update();
  EXPECT_EQ(64, first.Detail().m_sTrajectoryParam[0]);
  EXPECT_EQ(4, Detail().m_sTrajectoryParam[0]);
  EXPECT_EQ(4, second.Detail().m_sTrajectoryParam[0]);
  second.Update();
  EXPECT_EQ(64, second.Detail().m_sTrajectoryParam[0]);
  EXPECT_EQ(64, first.Detail().m_sTrajectoryParam[0]);
  EXPECT_EQ(4, Detail().m_sTrajectoryParam[0]);
  EXPECT_NE(&first.Detail(), &second.Detail());
}

TEST_F(ShotFlightTest, SpeedZeroRangeAndTheStandingEnd) {
  // Speed 0 with 加速度: the acceleration has no direction; the shot stays.
  Detail().m_bUseAccel = 1;
  Detail().m_sAccel = 50;
  cShotObject& still = FireOne(kTrajStraight, 0);
  const double x = still.m_dX;
  StepShots(50);
  ASSERT_EQ(1u, m_pScene->m_Objects.m_Shots.size());
  EXPECT_EQ(x, m_pScene->m_Objects.m_Shots.front().m_dX);

  // With a range it is removed after a finite time: (16 x 2 - 16) / 0.1 = 160 sub-steps.
  m_pScene->m_Objects.RemoveShots();
  Detail().m_bUseAccel = 0;
  Detail().m_bUseRange = 1;
  Detail().m_sRange = 2;
  FireOne(kTrajStraight, 0);
  StepShots(159);
  EXPECT_EQ(1u, m_pScene->m_Objects.m_Shots.size());
  StepShots(1);
  EXPECT_TRUE(m_pScene->m_Objects.m_Shots.empty());
  EXPECT_TRUE(m_pScene->m_Objects.m_ShotsByFaction[0].empty());

  // "最後に消滅しない": at 2 pixels a frame the shot flies its 16 pixels, then stands.
  Detail().m_bNoVanishAtEnd = 1;
  cShotObject& stand = FireOne(kTrajStraight, 20);
  const double x0 = stand.m_dX;
  StepShots(100);
  ASSERT_EQ(1u, m_pScene->m_Objects.m_Shots.size());
  EXPECT_DOUBLE_EQ(x0 - 14, stand.m_dX);  // the last range step stands instead of moving
  EXPECT_EQ(0.0, stand.m_dShotVX);
}

TEST_F(ShotFlightTest, BlocksStopShotsUnlessTheyPierce) {
  // The shot's box (505, 428)-(520, 443) lies in cells 15-16 of row 13.
  PutBlock(15, 13, kBlockSolid);
  FireOne(kTrajStraight, 0);
  UpdateShots();
  EXPECT_TRUE(m_pScene->m_Objects.m_Shots.empty());
  Detail().m_cPassBlocks = 1;
  FireOne(kTrajStraight, 0);
  UpdateShots();
  EXPECT_EQ(1u, m_pScene->m_Objects.m_Shots.size());

  // A box 64 pixels wide, (457, 404)-(520, 467): only the probes every 32 pixels reach the block
  // in its middle; none of its corners touches it.
  m_pScene->m_Objects.RemoveShots();
  Detail().m_cPassBlocks = 0;
  Detail().m_cSize = 4;
  cShotObject& wide = FireOne(kTrajStraight, 0);
  EXPECT_EQ(457, static_cast<int>(wide.m_dX));
  EXPECT_EQ(404, static_cast<int>(wide.m_dY));
  EXPECT_EQ(1, wide.HitsBlock());
  PutBlock(15, 13, kBlockPass);
  EXPECT_EQ(0, wide.HitsBlock());
}

TEST_F(ShotFlightTest, HomingTargetLetsGoBothWays) {
  cStageObjects& objects = StageObjects();
  cNpcChara& target = objects.AddChara(cNpcChara());
  PlaceUser(target, 50, 50, 0);
  m_Chara.SetTarget(&target);
  cShotObject& shot = FireOne(kTrajHomeTarget, 20, 0, 999);
  ASSERT_EQ(&target, shot.HomingTarget());
  FireOne(kTrajStraight, 20);
  EXPECT_EQ(nullptr, objects.m_Shots.back().HomingTarget()) << "only the homing kinds keep the target";

  // A removed shot leaves the list and its faction's list; a removed character lets its shots go.
  objects.RemoveShot(std::prev(objects.m_Shots.end()));
  objects.RemoveShot(objects.m_Shots.begin());
  EXPECT_TRUE(objects.m_Shots.empty());
  for (const auto& list : objects.m_ShotsByFaction) EXPECT_TRUE(list.empty());
  cShotObject& again = FireOne(kTrajHomeTarget, 20, 0, 999);
  ASSERT_EQ(&target, again.HomingTarget());
  m_Chara.SetTarget(nullptr);
  objects.RemoveChara(target);
  EXPECT_EQ(nullptr, again.HomingTarget());
  StepShots(5);  // flies on with its last velocity
}

TEST_F(ShotFlightTest, ImpactAlongTheFlightOrTheSwordsFacing) {
  cShotObject& shot = FireOne(kTrajStraight, 20);
  shot.OwnDetail().m_cImpact = 4;
  shot.Update();
  test::cWorldChara hit;
  hit.ApplyImpact(shot);
  EXPECT_LT(hit.m_dImpulseX, 0);
  EXPECT_EQ(0.0, hit.m_dImpulseY);
  shot.m_nKind = kSwordCommandKind;
  shot.m_bFacingRight = 1;
  shot.m_dVY = 5;
  test::cWorldChara swept;
  swept.ApplyImpact(shot);
  EXPECT_GT(swept.m_dImpulseX, 0);
  EXPECT_EQ(0.0, swept.m_dImpulseY);
}

TEST_F(ShotFlightTest, DrawnFromTheShotSheetCellOfItsFacing) {
  // The shot sheet itself (16-pixel cells), never the stage's 32-pixel work sheets; the copy the
  // stage chose for drawing.
  Detail().m_sGraphic = 45;  // column pair 1, row 15
  Detail().m_bTransparent = 0;
  m_Chara.m_bFacingRight = 1;
  cShotObject& shot = FireOne(kTrajStraight, 20);
  constexpr int kSecond = kSysSecondCopies - kSysCharacter;
  const struct {
    int firstCopies;
    int facingRight;
    int surface;
  } cases[] = {
      {0, 1, kSysShot + 1 + kSecond},
      {0, 0, kSysShot + kSecond},
      {1, 1, kSysShot + 1},
      {1, 0, kSysShot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "first copies " << c.firstCopies << ", facing right " << c.facingRight);
    const cDrawCall blit = OnlyBlit(shot, c.firstCopies, c.facingRight);
    EXPECT_EQ(&g_SysSurfaces[c.surface], blit.source);
    EXPECT_EQ(static_cast<int>(shot.m_dX) - kS, blit.x);
    EXPECT_EQ(16, blit.w);
    EXPECT_EQ(32, blit.sx);
    EXPECT_EQ(15 * 16, blit.sy);
  }
  m_pScene->m_Overlay.m_bFirstCopies = 0;
  shot.OwnDetail().m_bTransparent = 1;
  cDrawRecording recording;
  shot.Draw(&g_SysSurfaces[kSysStageBack], 1);
  EXPECT_TRUE(recording.m_vCalls.empty());
}

TEST_F(ShotFlightTest, TheSwordIsDrawnFromItsOwnTypesSurfaces) {
  // Two sword types, four surfaces each (left, right, their second copies): type 1 draws from
  // entries 4-7, never from type 0's.
  cEdSwordType type;
  cEdSwordPos pos;
  pos.m_nSrcX = 32;
  pos.m_nWidth = 32;
  pos.m_nHeight = 24;
  pos.m_nTime = 5;
  type.m_vPositions.assign(1, pos);
  g_Database.m_vSwordType.assign(2, type);
  std::vector<DDSURFACEDATA> surfaces(8);
  g_SwordSurfaces.swap(surfaces);
  cShotObject& sword = FireOne(kTrajStraight, 0);
  sword.m_nKind = kSwordCommandKind;
  sword.OwnDetail().m_cTrajectory = 1;
  sword.OwnDetail().m_bTransparent = 0;
  const struct {
    int firstCopies;
    int facingRight;
    size_t surface;
  } cases[] = {{1, 0, 4}, {1, 1, 5}, {0, 0, 6}, {0, 1, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "first copies " << c.firstCopies << ", facing right " << c.facingRight);
    const cDrawCall blit = OnlyBlit(sword, c.firstCopies, c.facingRight);
    EXPECT_EQ(&g_SwordSurfaces[c.surface], blit.source);
    EXPECT_EQ(32, blit.sx);
    EXPECT_EQ(32, blit.w);
    EXPECT_EQ(24, blit.h);
  }
  m_pScene->m_Overlay.m_bFirstCopies = 0;
  g_SwordSurfaces.swap(surfaces);
}

// ---- a character's sword on the screen ----

// The sample on the bench's display, Direct3D or DirectDraw: a turret in the open swings the
// sample's sword (ロングソード, the hero's settings: Z 0, so its hilt lies behind the turret) as
// its flow runs. Each of the three positions is drawn, by pixels, where the sword type puts it
// beside the turret, facing either way and enlarged; a transparent sword draws nothing.
class SwordPixelsTest : public ::testing::TestWithParam<bench::BenchDisplay> {
 protected:
  struct cPicture {
    int changed = 0;                      // pixels the sword changes
    int box[4] = {INT_MAX, INT_MAX, -1, -1};  // where they lie
  };
  // What the sword changes in the frame the scene draws now: drawn with and without it.
  static cPicture SwordsPixels(cStageScene& scene, cShotObject& sword) {
    const auto frame = [&scene] {
      scene.Draw(1, 1, 0, 0);
      DDEndScene();
      return test::ReadPixels(&BackBufferSD, 0xFFFFFF);
    };
    const std::vector<uint32_t> with = frame();
    const uint8_t transparent = sword.Detail().m_bTransparent;
    sword.OwnDetail().m_bTransparent = 1;
    const std::vector<uint32_t> without = frame();
    sword.OwnDetail().m_bTransparent = transparent;
    cPicture p;
    for (size_t i = 0; i < with.size() && i < without.size(); ++i) {
      if (with[i] == without[i]) continue;
      const int x = static_cast<int>(i) % BackBufferSD.nWidth, y = static_cast<int>(i) / BackBufferSD.nWidth;
      ++p.changed;
      p.box[0] = std::min(p.box[0], x);
      p.box[1] = std::min(p.box[1], y);
      p.box[2] = std::max(p.box[2], x);
      p.box[3] = std::max(p.box[3], y);
    }
    return p;
  }
};

TEST_P(SwordPixelsTest, ACharactersSwordIsDrawnAtEachPositionOrNotAtAllWhenTransparent) {
  bench::cFolderProject project(test::cSampleBench::SampleFolder(), "data\\stgq\\stage1.stgq_677",
                                test::cSampleBench::SampleFolder() + "\\..\\bmp");
  bench::cPlayBench play(project, GetParam());
  ASSERT_TRUE(play.Open()) << play.Failure();
  cEdCommand sword;
  for (const cEdFlow& flow : g_CommonPalette.m_vChara.at(sample::kCharaHero).m_vFlow)
    for (const cEdCommand& command : flow.m_vCommand)
      if (command.m_cKind == kSwordCommandKind) sword = command;
  ASSERT_NE(nullptr, sword.GetShot());
  sword.m_sAnime = 0;  // the hero's pose has no cell of the turret's
  const cEdSwordType& type = g_Database.m_vSwordType.at(sample::kSwordBlade);
  const cEdStage stage = g_Stage;
  cStageScene scene;
  g_pStageScene = &scene;
  ASSERT_TRUE(bench::PrepareBenchScene(scene));
  FillBackgroundSlots();
  const std::vector<int> surfaces = StageSurfaceList(0);
  ASSERT_TRUE(DDLoadSurfaces(g_SysSurfaces, surfaces.data(), static_cast<int>(surfaces.size())));
  play.SetFrame([&] {
    scene.Run();
    play.Requests().Clear();
  });
  const struct {
    int facingRight, size, transparent;
  } cases[] = {{0, 1, 0}, {1, 2, 0}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing right " << c.facingRight << ", size " << c.size << ", transparent "
                                    << c.transparent);
    g_Stage = stage;
    g_Stage.m_bTimeLimit = 0;
    g_Stage.m_vChara.clear();
    g_Stage.m_vItem.clear();
    cEdChara turret = g_CommonPalette.m_vChara.at(sample::kCharaTurret);
    turret.m_sX = 10;
    turret.m_sY = 6;
    turret.m_nHeldItem = -1;
    turret.m_cFlying = kFlightPass;
    turret.m_cFaceRight = static_cast<char>(c.facingRight);
    cEdCommand swing = sword;
    swing.m_pShot = std::make_shared<cEdShot>(*sword.GetShot());
    swing.m_pShot->m_cSize = static_cast<char>(c.size);
    swing.m_pShot->m_bTransparent = static_cast<uint8_t>(c.transparent);
    cEdFlow flow;
    flow.m_cTrigger = kTriggerAlways;
    flow.m_vCommand = {swing};
    turret.m_vFlow = {flow};
    g_Stage.m_vChara.push_back(turret);
    cEdChara hero = g_CommonPalette.m_vChara.at(sample::kCharaHero);
    hero.m_sX = 2;
    hero.m_sY = 12;
    g_Stage.m_vChara.push_back(hero);
    scene.SetStage(0, 1);
    scene.m_nState = kStagePlay;
    std::vector<int> seen;
    for (int frame = 0; frame < 18; ++frame) {
      play.Step(1);
      ASSERT_EQ(1u, StageObjects().m_Shots.size());
      cShotObject& blade = StageObjects().m_Shots.front();
      ASSERT_TRUE(blade.IsSword());
      if (frame % 6 != 2) continue;  // once a position
      seen.push_back(blade.m_nSwordPos);
      const cEdSwordPos& pos = type.m_vPositions.at(static_cast<size_t>(blade.m_nSwordPos));
      const cChara& user = *blade.User();
      int32_t at[4], beside[4];
      blade.ScreenRect(at);
      user.ScreenRect(beside);
      // The position's offset from the turret's centre (mirrored when it faces right), enlarged.
      const int ox = c.facingRight && pos.m_bMirrorX ? -pos.m_nOffsetX : pos.m_nOffsetX;
      EXPECT_EQ((beside[0] + beside[2]) / 2 + ox * c.size, (at[0] + at[2]) / 2);
      EXPECT_EQ((beside[1] + beside[3]) / 2 + pos.m_nOffsetY * c.size, (at[1] + at[3]) / 2);
      const cPicture p = SwordsPixels(scene, blade);
      if (c.transparent) {
        EXPECT_EQ(0, p.changed);
        continue;
      }
      // A blade line of about 130 pixels a swing, four times that enlarged, the part behind the
      // turret's own picture hidden.
      EXPECT_GE(p.changed, 100 * c.size * c.size) << "position " << blade.m_nSwordPos;
      EXPECT_GE(p.box[0], at[0]);
      EXPECT_GE(p.box[1], at[1]);
      EXPECT_LE(p.box[2], at[2]);
      EXPECT_LE(p.box[3], at[3]);
      // The swing of the position's own cell: raised (taller than wide) or to the front (wider).
      const int w = p.box[2] - p.box[0], h = p.box[3] - p.box[1];
      if (pos.m_nDirection == kSwordUp)
        EXPECT_GT(h, w) << "position " << blade.m_nSwordPos;
      else
        EXPECT_GT(w, h) << "position " << blade.m_nSwordPos;
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2}), seen);
  }
  play.SetFrame(nullptr);
  g_pStageScene = nullptr;
  g_Stage = stage;
  EXPECT_EQ(0, play.CloseMessages());
}

INSTANTIATE_TEST_SUITE_P(Displays, SwordPixelsTest,
                         ::testing::Values(bench::BenchDisplay::Direct3D, bench::BenchDisplay::DirectDraw));

// ---- executors ----

TEST_F(ShotsTest, ExecutorsFireEveryTenthOfASecond) {
  SetSubSteps(2);
  // 1.0 s: 120 steps at two sub-steps a frame, a firing every 12.
  for (int i = 0; i < 120; ++i) DispatchCommand(m_Chara, m_Run);
  EXPECT_EQ(10u, m_pScene->m_Objects.m_Shots.size());
  // Run time 0: one step, one firing.
  m_pScene->m_Objects.RemoveShots();
  m_Run.m_nSteps = 0;
  DispatchCommand(m_Chara, m_Run);
  EXPECT_EQ(1u, m_pScene->m_Objects.m_Shots.size());

  // The sword: once per run, following its user.
  cEdSwordType type;
  cEdSwordPos pos;
  pos.m_nWidth = 40;
  pos.m_nHeight = 20;
  pos.m_nTime = 5;
  type.m_vPositions.assign(2, pos);
  g_Database.m_vSwordType.assign(1, type);
  cEdCommand sword = Command(kSwordCommandKind, 10);
  sword.m_pShot = std::make_shared<cEdShot>(Detail());
  sword.m_pShot->m_cTrajectory = 0;
  cRunningCommand run;
  run.m_pCommand = &sword;
  m_pScene->m_Objects.RemoveShots();
  for (int i = 0; i < 120; ++i) DispatchCommand(m_Chara, run);
  ASSERT_EQ(1u, m_pScene->m_Objects.m_Shots.size());
  const cShotObject& s = m_pScene->m_Objects.m_Shots.front();
  EXPECT_TRUE(s.IsSword());
  EXPECT_EQ(40, s.m_nHitWidth);
  EXPECT_EQ(nullptr, s.HomingTarget());
  SetSubSteps(1);
}

TEST_F(ShotsTest, AFlowFiresForItsCommandsRunTime) {
  // A 1.0 s shot command in a running flow: ten firings in its 60 steps.
  Build({Flow(kTriggerAlways, {m_Command})});
  for (int i = 0; i < 60; ++i) SubStep();
  EXPECT_EQ(10u, m_pScene->m_Objects.m_Shots.size());

  // Run time 0: one firing, then the wait.
  m_pScene->m_Objects.RemoveShots();
  cEdCommand once = m_Command;
  once.m_sTime = 0;
  Build({Flow(kTriggerAlways, {once, Command(1, 5)})});
  for (int i = 0; i < 20; ++i) SubStep();
  EXPECT_EQ(1u, m_pScene->m_Objects.m_Shots.size());
}

TEST_F(ShotsTest, FiringSoundAndSpread) {
  m_Command.m_sSound = 3;
  m_Command.m_bSoundOnScreenOnly = 1;
  m_Chara.m_bOnScreen = 0;
  DispatchCommand(m_Chara, m_Run);
  EXPECT_TRUE(m_Sink.Requests().empty());
  EXPECT_EQ(1u, m_pScene->m_Objects.m_Shots.size());  // fired all the same, silently
  m_Chara.m_bOnScreen = 1;
  m_Run.m_nSteps = 0;
  DispatchCommand(m_Chara, m_Run);
  ASSERT_EQ(1u, m_Sink.Requests().size());
  EXPECT_EQ(static_cast<WPARAM>(16 + 3), m_Sink.Requests()[0].wParam);

  // The same seed gives the same spread; the spread stays within ±分散角度.
  Detail().m_cCloneCount = 7;
  Detail().m_sSpreadAngle = 20;
  auto angles = [&] {
    m_pScene->m_Objects.RemoveShots();
    Fire();
    std::vector<double> out;
    for (const cShotObject* s : Shots()) out.push_back(AngleOf(*s));
    return out;
  };
  g_PlayRandom.Seed(77);
  const auto first = angles();
  g_PlayRandom.Seed(77);
  EXPECT_EQ(first, angles());
  ASSERT_EQ(8u, first.size());
  bool varied = false;
  for (double a : first) {
    const double off = a > 180 ? a - 360 : a;
    EXPECT_LE(std::fabs(off), 20.0 + 1e-9);
    varied = varied || std::fabs(off) > 1e-9;
  }
  EXPECT_TRUE(varied);
}

TEST_F(ShotsTest, MirroredFiringForAUserFacingRight) {
  Detail().m_cCloneCount = 2;
  Detail().m_sAngleOffset = 10;
  Detail().m_sAngleOffsetClone = 20;
  Detail().m_bReverseRotation = 1;
  Fire();
  std::vector<double> left;
  for (const cShotObject* s : Shots()) left.push_back(AngleOf(*s));
  EXPECT_NEAR(10, left[0], 1e-9);
  EXPECT_NEAR(30, left[1], 1e-9);
  EXPECT_NEAR(50, left[2], 1e-9);
  m_pScene->m_Objects.RemoveShots();
  m_Chara.m_bFacingRight = 1;
  Fire();
  const auto shots = Shots();
  ASSERT_EQ(3u, shots.size());
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(180 - left[i], AngleOf(*shots[i]), 1e-9);
}

}  // namespace
