// Characters: creation from a record, the running flows with their serials and pointers, the
// durations of clones, the command animations, the scale re-anchoring, the graphic lookup and
// the state hash over characters and the block map.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "StageFixture.h"
#include "game/app/GameObjects.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "model/Database.h"

namespace {

using CharaTest = test::StageFixture;

// A flow with id `id` and two commands of 10 tenths (+5 per clone value).
cEdFlow Flow(int id) {
  // One key condition and two commands are enough for ExpectPointers to check both inner pointer
  // lists, the commands at more than one position.
  cEdFlow flow;
  flow.m_cId = static_cast<char>(id);
  flow.m_vKeyCond.resize(1);
  flow.m_vCommand.resize(2);
  for (cEdCommand& cmd : flow.m_vCommand) {
    cmd.m_sTime = 10;
    cmd.m_sTimeClone = 5;
  }
  return flow;
}

// The figures are the ones InitTakesTheRecordsValues reads back: a sight range of 4 becomes a view
// range of 64, and an inertia stop of 50 becomes a friction of 0.005 at 10 sub-steps. The ids
// become the flows in the order given, and an empty list leaves the character without flows.
cEdChara Record(std::initializer_list<int> ids) {
  cEdChara record;
  record.m_sGraphic = 1;
  record.m_nHP = 30;
  record.m_cSightRange = 4;
  record.m_sInertiaStop = 50;
  record.m_sAnimeSet = 0;
  for (int id : ids) record.m_vFlow.push_back(Flow(id));
  return record;
}

// The running flows point at the character's own flow records, in order.
void ExpectPointers(const cChara& c) {
  // The checks compare addresses and not contents, since a pointer into another character's record
  // could lead to an equal flow and still be wrong. The size assertions come before the indexing;
  // when one fails it leaves only this helper, and the calling test goes on.
  ASSERT_EQ(c.m_Record.m_vFlow.size(), c.m_RunningFlows.size());
  for (size_t i = 0; i < c.m_RunningFlows.size(); ++i) {
    const cRunningFlow& flow = c.m_RunningFlows[i];
    const cEdFlow& record = c.m_Record.m_vFlow[i];
    EXPECT_EQ(static_cast<int>(i), flow.m_nIndex);
    EXPECT_EQ(&record, flow.m_pFlow);
    ASSERT_EQ(record.m_vKeyCond.size(), flow.m_KeyConds.size());
    for (size_t k = 0; k < flow.m_KeyConds.size(); ++k) EXPECT_EQ(&record.m_vKeyCond[k], flow.m_KeyConds[k]);
    ASSERT_EQ(record.m_vCommand.size(), flow.m_Commands.size());
    for (size_t k = 0; k < flow.m_Commands.size(); ++k) EXPECT_EQ(&record.m_vCommand[k], flow.m_Commands[k].m_pCommand);
  }
}

// Serials are listed in running order, so one comparison shows both which flows are left and where
// new ones were put.
std::vector<int> Serials(const cChara& c) {
  std::vector<int> serials;
  for (const cRunningFlow& flow : c.m_RunningFlows) serials.push_back(flow.m_nSerial);
  return serials;
}

// The hero is added before Init because Init takes its target from the hero list. The target is
// then cleared and Init called again, which shows that the second call sets it anew and does not
// rely on the first.
TEST_F(CharaTest, InitTakesTheRecordsValues) {
  SetSubSteps(10);
  const cEdChara record = Record({});
  StageObjects().AddHero();
  cChara c;
  c.Init(&record, 100, 200, 2);
  EXPECT_EQ(30, c.m_nHp);
  EXPECT_EQ(64, c.m_nViewRange);
  EXPECT_DOUBLE_EQ(0.005, c.m_dFriction);
  EXPECT_EQ(2, c.m_sCloneIndex);
  EXPECT_EQ(&StageObjects().m_Heroes[0], c.Target());
  c.SetTarget(nullptr);
  c.Init(&record, 100, 200, 2);
  EXPECT_EQ(&StageObjects().m_Heroes[0], c.Target()) << "each set-up targets the hero again";
  EXPECT_EQ(9u, c.m_vnVar.size());
  EXPECT_EQ(1, c.m_bAirborne);
}

// A serial stays with its flow while the flow's index shifts, so whatever remembers a serial, such
// as a command animation, cannot end up at a later flow. The record's flows and the running flows
// have to change together, which ExpectPointers checks after each step.
TEST_F(CharaTest, SerialsAreNeverReusedAndPointersFollowEveryChange) {
  cChara c;
  c.m_Record = Record({1, 5, 2});
  EXPECT_EQ(3, c.BuildFlows(c.m_Record.m_vFlow, 0, 0, -1));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), Serials(c));
  ExpectPointers(c);

  std::vector<cEdFlow> added = {Flow(5), Flow(7)};
  added[1].m_bHoldRepeat = 1;
  EXPECT_EQ(2, c.BuildFlows(added, 0, 1, 1));  // in the middle
  EXPECT_EQ((std::vector<int>{0, 3, 4, 1, 2}), Serials(c));
  // Of the two flows just added, the one without hold-repeat starts latched and the one with it
  // does not.
  EXPECT_EQ(1, c.m_RunningFlows[1].m_bKeyLatched);
  EXPECT_EQ(0, c.m_RunningFlows[2].m_bKeyLatched);
  ExpectPointers(c);

  // Ids now run 1, 5, 7, 5, 2, so two flows leave, serials 3 and 1. The result 1 is therefore no
  // count; it fits the index of the first one removed, and -1 means that no flow had the id.
  EXPECT_EQ(1, c.RemoveFlows(5));
  EXPECT_EQ((std::vector<int>{0, 4, 2}), Serials(c));
  ExpectPointers(c);
  EXPECT_EQ(-1, c.RemoveFlows(5));
  EXPECT_EQ(-1, c.RemoveFlows(9));

  // Only three flows are left, yet the new ones get 5 and 6: numbering goes on from the highest
  // serial ever given, not from the length of the list.
  c.BuildFlows(added, 0, 1, 99);  // past the end: appended
  EXPECT_EQ((std::vector<int>{0, 4, 2, 5, 6}), Serials(c));
  ExpectPointers(c);

  // A copy keeps its own pointers.
  cChara copy(c);
  // A plain member-by-member copy would leave these pointers in the record of c, so construction
  // and assignment both have to aim them at the new object's own flows.
  ExpectPointers(copy);
  cChara assigned;
  assigned = c;
  ExpectPointers(assigned);

  // No flow here has id 0; as an argument it removes every flow, from the record as well as from
  // the running list.
  EXPECT_EQ(0, c.RemoveFlows(0));
  EXPECT_TRUE(c.m_RunningFlows.empty() && c.m_Record.m_vFlow.empty());
}

// The three clone values give 120, 180 and 240 sub-steps, so the extra time is added once per
// clone value and not just once for any clone.
TEST_F(CharaTest, CloneValuesLengthenTheirCommands) {
  SetSubSteps(2);
  const cEdChara record = Record({1});
  for (int clone : {0, 1, 2}) {
    cChara c;
    c.Init(&record, 0, 0, clone);
    c.BuildFlows(c.m_Record.m_vFlow, 0, 0, -1);
    // 10, 15 and 20 tenths of a second, 6 frames a tenth, 2 sub-steps a frame.
    EXPECT_EQ((10 + 5 * clone) * 6 * 2, c.m_RunningFlows[0].m_Commands[0].m_nDuration);
  }
}

// Removing a running flow also has to end its group and drop its animations, or both would outlive
// it. Of the three animations only the one with serial 1 stays.
TEST_F(CharaTest, StoppingARemovedFlowReleasesItsGroupAndAnimations) {
  cChara c;
  c.m_Record = Record({1, 2});
  c.m_Record.m_vFlow[0].m_cGroup = 3;
  c.BuildFlows(c.m_Record.m_vFlow, 0, 0, -1);
  c.m_RunningFlows[0].m_bRunning = 1;
  cCommandAnime mine, other;
  mine.m_nFlowSerial = 0;
  other.m_nFlowSerial = 1;
  c.m_CommandAnimes = {mine, other, mine};
  c.RemoveFlow(0);
  EXPECT_EQ(1, c.m_GroupEnded[3]);
  EXPECT_EQ(1, c.m_bGroupEndPending);
  ASSERT_EQ(1u, c.m_CommandAnimes.size());
  ExpectPointers(c);

  // Ending: removed when nothing is left to play, else marked.
  cCommandAnime spent, playing;
  // The remaining flow has moved to index 0 but still has serial 1, and it is the serial that
  // EndCommandAnimes and ResumeCommandAnimes are given.
  spent.m_nFlowSerial = playing.m_nFlowSerial = 1;
  spent.m_nLead = -5;
  spent.m_nCmdTicks = 3;
  playing.m_nLead = 2;
  c.m_CommandAnimes = {spent, playing};
  c.EndCommandAnimes(1);
  ASSERT_EQ(1u, c.m_CommandAnimes.size());
  EXPECT_EQ(1, c.m_CommandAnimes.front().m_bEnding);
  c.ResumeCommandAnimes(1);
  EXPECT_EQ(0, c.m_CommandAnimes.front().m_bEnding);
}

// Both rules put x at 490, so only y tells them apart: 500 - 28 = 472 by the old rule, 500 - 32 +
// 6 = 474 by the graphic.
TEST_F(CharaTest, GrowingReanchorsByTheGraphicOrTheOldRule) {
  for (int old : {0, 1}) {
    g_SystemData.m_bCompatGiantFly = old;
    test::cWorldChara c;
    c.Init(1, 1, 0, 1, 1, nullptr, 0, 6, 6, 20, 28, 32, 32, 0, 0, 0);
    c.m_dX = 500;
    c.m_dY = 500;
    c.SetScale(2, 1);
    EXPECT_EQ(490, c.m_dX);
    EXPECT_EQ(old ? 500 - 28 : 500 - 32 + 6, c.m_dY) << old;
  }
}

TEST_F(CharaTest, AHomingMoveThatArrivesPutsTheCentreOnTheTargetAndStops) {
  test::cWorldChara c;
  Place(c, 500, 500);
  c.m_nGfxWidth = c.m_nGfxHeight = 32;
  c.UpdateScreenRect();  // screen centre (196, 196)
  cEdCommand command;
  // The move has to be created before its fields can be set through the pointer.
  CreateMove(command.m_pMove);
  command.m_pMove->m_bUntilTarget = 1;
  cRunningCommand cmd;
  cmd.m_pCommand = &command;
  cmd.m_dSpeed = 5;
  // The target is 2 right and 3 down of the centre, about 3.6 away and so within the speed of 5.
  // The character moves by exactly that offset, and the velocity is cleared so that it does not
  // overshoot.
  c.HomingStep(&cmd, &c, 198, 199, 0, 1);
  EXPECT_EQ(502, c.m_dX);
  EXPECT_EQ(503, c.m_dY);
  EXPECT_EQ(0, cmd.m_dMoveX);
  EXPECT_EQ(0, cmd.m_dMoveY);
  // Far from the target: the velocity aims at it.
  c.UpdateScreenRect();
  // The screen rectangle was taken again after the arrival, so the centre is now (198, 199). The
  // offset (30, 40) is 50 long, and scaled to speed 5 it gives (3, 4).
  c.HomingStep(&cmd, &c, 198 + 30, 199 + 40, 0, 1);
  EXPECT_DOUBLE_EQ(3, cmd.m_dMoveX);
  EXPECT_DOUBLE_EQ(4, cmd.m_dMoveY);
  EXPECT_EQ(2, cmd.m_nFacingCode);
}

TEST_F(CharaTest, TheGraphicLookupFindsEachKindAndFallsBackToCharacter1) {
  // Character1 and its mirror loaded (640 x 480), the other sheets not (whatever sizes earlier
  // tests of the program left them with; given back at the end).
  std::vector<std::pair<int, int>> sizes;
  for (DDSURFACEDATA& sheet : g_SysSurfaces) {
    sizes.emplace_back(sheet.nWidth, sheet.nHeight);
    sheet.nWidth = sheet.nHeight = 0;
  }
  for (int i : {static_cast<int>(kSysCharacter), kSysCharacter + 1}) {
    g_SysSurfaces[i].nWidth = 640;
    g_SysSurfaces[i].nHeight = 480;
  }
  // The cases reach up to index 7, so eight surfaces are needed.
  g_CharaExcSurfaces.resize(8);
  // Fresh entries: a project opened by an earlier test may have left large ones.
  const std::vector<cEdCharaExcBmp> bitmaps = g_Database.m_vCharaExcBmp;
  g_Database.m_vCharaExcBmp.assign(3, cEdCharaExcBmp());
  // This entry is behind the last case, which expects large cells and a scale of 2.
  g_Database.m_vCharaExcBmp[2].m_bGiant = 1;
  g_Database.m_vCharaExcBmp[2].m_nGiantSize = 2;
  cChara right;
  right.m_bFacingRight = 1;
  // The first five fields are arguments of the lookup, the rest what it should give. Cells are 32
  // pixels: for kind 1, n = 3 gives y 96. In mode 1, b = 2 with extra 1 gives x 96, while b = 25
  // would give 800, past the 640 wide sheet, and falls back to (0, 0). In mode 0 the same b = 25
  // gives 160.
  struct Case {
    int mode, kind, n, b, extra;
    bool facingRight;
    DDSURFACEDATA* thisFacing;
    DDSURFACEDATA* otherFacing;
    int x, y, large, scale;
  } cases[] = {
      {0, 0, 17, 0, 0, false, &g_SysSurfaces[kSysBlock + 1], &g_SysSurfaces[kSysBlock + 1], 32, 64, 0, 1},
      {1, 1, 3, 2, 1, true, &g_SysSurfaces[23], &g_SysSurfaces[22], 96, 96, 0, 1},
      {0, 1, 3, 21, 0, false, &g_SysSurfaces[23], &g_SysSurfaces[23], 32, 96, 0, 1},
      {0, 1, 3, 25, 0, false, &g_SysSurfaces[23], &g_SysSurfaces[23], 160, 96, 0, 1},
      {1, 1, 3, 25, 0, true, &g_SysSurfaces[23], &g_SysSurfaces[22], 0, 0, 0, 1},  // x 800: beyond
      {1, 1, 16, 0, 0, false, &g_SysSurfaces[22], &g_SysSurfaces[23], 0, 0, 0, 1},  // sheet not loaded
      {2, 2, 16, 0, 1, false, &g_SysSurfaces[kSysItem + 1], &g_SysSurfaces[kSysItem + 1], 96, 32, 0, 1},
      {0, 3, 31, 0, 0, false, &g_SysSurfaces[kSysShotWork], &g_SysSurfaces[kSysShotWork], 64, 32, 0, 1},
      {1, 4, 1, 17, 0, true, &g_CharaExcSurfaces[3], &g_CharaExcSurfaces[2], 32, 32, 0, 1},
      {0, 4, 2, 9, 0, false, &g_CharaExcSurfaces[6], &g_CharaExcSurfaces[7], 64, 64, 1, 2},
  };
  for (const Case& c : cases) {
    cGraphicSource out;
    // Without a character the lookup is expected to answer as for one that does not face right.
    LookupGraphicSource(out, c.mode, c.kind, c.n, c.b, c.facingRight ? &right : nullptr, c.extra);
    EXPECT_EQ(c.thisFacing, out.m_pThisFacing) << c.kind << " " << c.n;
    EXPECT_EQ(c.otherFacing, out.m_pOtherFacing) << c.kind << " " << c.n;
    EXPECT_EQ(c.x, out.m_nSrcX) << c.kind << " " << c.n;
    EXPECT_EQ(c.y, out.m_nSrcY) << c.kind << " " << c.n;
    EXPECT_EQ(c.large, out.m_bLargeCells);
    EXPECT_EQ(c.scale, out.m_nCellScale);
  }
  // Stretching in video memory under DirectDraw draws from the first copies.
  EXPECT_TRUE(UsesFirstCopies(0, 1));
  EXPECT_FALSE(UsesFirstCopies(1, 1));
  EXPECT_FALSE(UsesFirstCopies(0, 0));
  // The same query gave surface 23 in the cases above; with the flag set it gives surface 5.
  m_pScene->m_Overlay.m_bFirstCopies = 1;
  cGraphicSource out;
  LookupGraphicSource(out, 1, 1, 3, 2, &right, 0);
  EXPECT_EQ(&g_SysSurfaces[5], out.m_pThisFacing);

  // The sizes were saved in index order, so they go back by index. The checks above are all
  // EXPECTs, which do not leave the test when they fail, so this is reached even then.
  for (size_t i = 0; i < sizes.size(); ++i) std::tie(g_SysSurfaces[i].nWidth, g_SysSurfaces[i].nHeight) = sizes[i];
  g_CharaExcSurfaces.clear();
  g_Database.m_vCharaExcBmp = bitmaps;
}

// Each step changes one thing and compares with the hash just before it, so a failure points at
// the field that is not covered.
TEST_F(CharaTest, TheStateHashCoversTheHeroesAndTheBlockMap) {
  StageObjects().AddHero();
  const uint64_t before = HashPlayState();
  StageObjects().m_Heroes[0].m_dImpulseX = 0.5;
  const uint64_t impulse = HashPlayState();
  EXPECT_NE(before, impulse);
  StageObjects().m_Heroes[0].m_nItemCooldown = 3;
  EXPECT_NE(impulse, HashPlayState());

  g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);  // before the hash: the variables are hashed too
  const uint64_t map = HashPlayState();
  cEdBlock block;
  block.m_sGraphic = 4;
  block.m_vCond.resize(1);
  block.m_vCond[0].m_cKind = kCondCommonVar;  // common variable 0 = 0
  StageObjects().m_BlockMap.SetBlock(CellIndex(5, 5), block);
  EXPECT_EQ(map, HashPlayState());  // the stage's own blocks are the stage's
  // The call is made for its side effect: asking for the hit kind evaluates the condition, which
  // holds, and the cell remembers it. That is play state, so the hash must change.
  StageObjects().m_BlockMap.Cell(CellIndex(5, 5)).GetHitKind(1);
  const uint64_t latched = HashPlayState();
  EXPECT_NE(map, latched);
  block.m_sGraphic = 6;
  StageObjects().m_BlockMap.ChangeBlock(CellIndex(6, 5), block);
  EXPECT_NE(latched, HashPlayState());
  const cPlayStateDump dump = DumpPlayState();
  bool named = false;
  // The dump names its fields by path, so a differing hash can be traced to a member; the changed
  // block has to appear there as the first changed entry.
  for (const cPlayStateField& field : dump)
    named = named || field.name == "scene.m_Objects.m_BlockMap.m_vnChanged[0].m_sGraphic";
  EXPECT_TRUE(named);
}

}  // namespace
