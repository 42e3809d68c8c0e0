// The flow, target and state commands, run by the flow runner where the running flow matters.
#include "game/runtime/behaviour/StateCommands.h"

#include <gtest/gtest.h>

#include <vector>

#include "StatusFixture.h"
#include "game/model/AnimeTables.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Stage.h"

namespace {

class StateCommandsTest : public test::StatusFixture {
 protected:
  static cEdCommand Params(int kind, std::vector<int32_t> params, bool parallel = false) {
    cEdCommand command = Command(kind, 0, parallel);
    command.m_vnParam = std::move(params);
    return command;
  }
  static cEdCommand Code(const char* text, bool parallel = false) {
    cEdCommand command = Command(kMoveCode, 0, parallel);
    command.m_strText = text;
    return command;
  }
  static cEdFlow WithId(cEdFlow flow, int id) {
    flow.m_cId = static_cast<char>(id);
    return flow;
  }
  // Starts flow `f` as the flow-operation command does and runs one flow pass.
  void StartAndPass(int f) {
    m_pScene->m_pCurChara = &m_Chara;
    ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[static_cast<size_t>(f)], kFlowOpStart);
    m_pScene->m_pCurChara = nullptr;
    m_Chara.UpdateFlows(0);
  }
  // A character of faction `faction` whose graphic centre is at (x, y) on the screen, in its
  // faction's list when `listed`.
  static void Show(test::cWorldChara& c, int faction, int x, int y, int onScreen, bool listed = true) {
    c.m_nFaction = faction;
    c.m_nGfxWidth = c.m_nGfxHeight = 32;
    c.m_rcScreen[0] = x - 16;
    c.m_rcScreen[1] = y - 16;
    c.m_bAppeared = 1;
    c.m_bOnScreen = onScreen;
    StageObjects().Register(c);
    if (listed) StageObjects().List(c);
  }
  static cEdCommand Target(int mode, int faction, int all, int range) {
    return Params(kMoveSetTarget, {mode, faction, all, range, 0, 0, 0, 0, 0, 0});
  }
};

// "このフロー以外全て" "開始" starts every other flow, idle ones included, without their triggers.
TEST_F(StateCommandsTest, StartAllOtherFlows) {
  Build({Flow(kTriggerNone, {Params(kMoveFlowOp, {kFlowOpStart, 1, 0}), Command(kMoveWait, 5)}),
         Flow(kTriggerNone, {Command(kMoveWait, 5)}), Flow(kTriggerDeath, {Command(kMoveWait, 5)})});
  StartAndPass(0);
  EXPECT_EQ(0b111, RunningBits());
}

// "IDで指定" also reaches the running flow itself when its ID matches, and its step ends after
// the command; a resume does not end it.
TEST_F(StateCommandsTest, OperationByIdIncludesTheFlowItself) {
  const int kA = 1;
  Build({WithId(Flow(kTriggerNone, {Params(kMoveFlowOp, {kFlowOpPause, 2, kA}, true), Code("C1 = C1 + 1", true),
                                    Command(kMoveWait, 5)}),
                kA),
         WithId(Flow(kTriggerNone, {Command(kMoveWait, 5)}), kA), WithId(Flow(kTriggerNone, {Command(kMoveWait, 5)}), 2)});
  StartAndPass(1);
  StartAndPass(0);
  EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_bPaused);
  EXPECT_EQ(1, m_Chara.m_RunningFlows[1].m_bPaused);
  EXPECT_EQ(0, m_Chara.m_RunningFlows[2].m_bPaused);
  EXPECT_EQ(0, C(1));  // the step ended before the code

  ResetState();
  Build({WithId(Flow(kTriggerNone, {Params(kMoveFlowOp, {kFlowOpResume, 2, kA}, true), Code("C1 = C1 + 1", true),
                                    Command(kMoveWait, 5)}),
                kA)});
  StartAndPass(0);
  EXPECT_EQ(1, C(1));

  // "このフロー": the flow itself ends.
  Build({Flow(kTriggerNone, {Params(kMoveFlowOp, {kFlowOpEnd, 0, 0}, true), Code("C1 = 9", true)})});
  StartAndPass(0);
  EXPECT_EQ(0, RunningBits());
  EXPECT_EQ(1, C(1));
}

TEST_F(StateCommandsTest, TargetSearch) {
  test::cWorldChara near0, far1, near2;
  // "画面内のみ" with nobody on the screen: no target.
  m_Chara.SetTarget(&m_Target);
  Show(m_Chara, 0, 100, 100, 1, false);
  Show(near2, 2, 110, 100, 0);
  ExecTarget(m_Chara, Target(2, 2, 0, 2));
  EXPECT_EQ(nullptr, m_Chara.Target());

  // "全勢力": the nearest over all factions, the on-screen ones first within each faction and
  // again over the candidates.
  Show(near0, 0, 150, 100, 0);
  Show(far1, 1, 400, 100, 1);
  ExecTarget(m_Chara, Target(2, 0, 1, 1));
  EXPECT_EQ(&near2, m_Chara.Target());
  ExecTarget(m_Chara, Target(2, 0, 1, 0));
  EXPECT_EQ(&far1, m_Chara.Target());
  // Without it, the faction's own list.
  ExecTarget(m_Chara, Target(2, 0, 0, 1));
  EXPECT_EQ(&near0, m_Chara.Target());
  // The first of a faction by "キャラID", over all factions.
  far1.m_Record.m_cCharaId = 7;
  NoteCharaIdChange(far1);  // as the status operations tell of a change of the ID
  ExecTarget(m_Chara, Params(kMoveSetTarget, {3, 0, 1, 0, 0, 0, 0, 0, 1, 7}));
  EXPECT_EQ(&far1, m_Chara.Target());
  ExecTarget(m_Chara, Target(0, 0, 0, 0));
  EXPECT_EQ(&StageObjects().m_Heroes[0], m_Chara.Target());
  ExecTarget(m_Chara, Target(1, 0, 0, 0));
  EXPECT_EQ(&m_Chara, m_Chara.Target());
  ExecTarget(m_Chara, Target(9, 0, 0, 0));  // an unknown mode keeps the target
  EXPECT_EQ(&m_Chara, m_Chara.Target());
  // Characters that leave the stage are targets no more.
  StageObjects().Unregister(m_Chara);
  EXPECT_EQ(nullptr, m_Chara.Target());
  StageObjects().Register(m_Chara);
}

TEST_F(StateCommandsTest, StateChanges) {
  // "消滅": the hero's HP goes to 0; another computer-operated character is dead; the death
  // sweep follows for anyone but the acting character.
  m_Chara.SetTarget(&StageObjects().m_Heroes[0]);
  ExecStatus2(m_Chara, Params(kMoveStatus2, {1, 0, 0}));
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_nHp);
  EXPECT_EQ(0, StageObjects().m_Heroes[0].m_bDead);
  EXPECT_EQ(1, m_pScene->m_bDeathSweep);
  ResetState();
  ExecStatus2(m_Chara, Params(kMoveStatus2, {1, 0, 0}));
  EXPECT_EQ(1, m_Target.m_bDead);
  EXPECT_EQ(1, m_pScene->m_bDeathSweep);
  ResetState();
  ExecStatus2(m_Chara, Params(kMoveStatus2, {0, 0, 0}));
  EXPECT_EQ(1, m_Chara.m_bDead);
  EXPECT_EQ(0, m_pScene->m_bDeathSweep);

  // "飛行": only the hero.
  ResetState();
  ExecStatus2(m_Chara, Params(kMoveStatus2, {0, 3, kFlightPass}));
  EXPECT_EQ(kFlightWalking, m_Chara.m_Record.m_cFlying);
  EXPECT_EQ(kFlightWalking, StageObjects().m_Heroes[0].m_Record.m_cFlying);
  ExecStatus2(StageObjects().m_Heroes[0], Params(kMoveStatus2, {0, 3, kFlightPass}));
  EXPECT_EQ(kFlightPass, StageObjects().m_Heroes[0].m_Record.m_cFlying);
  EXPECT_EQ(1, StageObjects().m_Heroes[0].m_bFlying);

  // Record flags, the giant scale, the scroll sync and the scroll modes.
  ExecStatus2(m_Chara, Params(kMoveStatus2, {1, 1, 1}));
  ExecStatus2(m_Chara, Params(kMoveStatus2, {1, 2, 1}));
  ExecStatus2(m_Chara, Params(kMoveStatus2, {1, 4, 2}));
  EXPECT_EQ(1, m_Target.m_Record.m_bTransparent);
  EXPECT_EQ(1, m_Target.m_Record.m_cFixedFacing);
  EXPECT_EQ(2, m_Target.m_Record.m_cInvincible);
  m_Chara.m_nBaseHitWidth = 32;
  m_Chara.m_Record.m_cGiant = 1;
  ExecStatus2(m_Chara, Params(kMoveStatus2, {0, 5, 2}));
  EXPECT_EQ(2, m_Chara.m_Record.m_cGiant);
  EXPECT_EQ(64, m_Chara.m_nHitWidth);
  // On the hero the hit-area display follows the new size.
  StageObjects().m_Heroes[0].m_nBaseHitWidth = 32;
  StageObjects().m_Heroes[0].m_Record.m_cGiant = 1;
  StageObjects().m_Heroes[0].m_HitDisplay.clear();
  ExecStatus2(StageObjects().m_Heroes[0], Params(kMoveStatus2, {0, 5, 2}));
  ASSERT_FALSE(StageObjects().m_Heroes[0].m_HitDisplay.empty());
  bool blockBoxFollows = false;
  for (const cHitAreaDisplay& d : StageObjects().m_Heroes[0].m_HitDisplay)
    blockBoxFollows = blockBoxFollows || (d.m_nKind == 0 && d.m_nWidth == StageObjects().m_Heroes[0].m_nHitWidth);
  EXPECT_TRUE(blockBoxFollows);
  ExecStatus2(m_Chara, Params(kMoveStatus2, {0, 6, 0x101}));
  EXPECT_EQ(1, m_Chara.m_Record.m_bAutoScrollSync);
  EXPECT_EQ(1, m_Chara.m_bScrollSync);
  g_Stage.m_nAutoScrollSpeedX = 100;
  ExecStatus2(m_Chara, Params(kMoveStatus2, {2, 0, 1}));
  EXPECT_EQ(1, g_Stage.m_nScrollModeX);
  EXPECT_EQ(1, m_pScene->m_ScrollX.m_bAutoScroll);
  EXPECT_DOUBLE_EQ(10.0, m_pScene->m_ScrollX.m_dAutoSpeed);
  ExecStatus2(m_Chara, Params(kMoveStatus2, {2, 0, 0}));
  EXPECT_EQ(0, m_pScene->m_ScrollX.m_bAutoScroll);
}

TEST_F(StateCommandsTest, GraphicAnimationsAndCode) {
  ExecGraphic(m_Chara, Params(kMoveGraphic, {3, 17, -5}));
  EXPECT_EQ(3, m_Chara.m_Record.m_cGraphicSource);
  EXPECT_EQ(17, m_Chara.m_nGraphic);
  EXPECT_EQ(17, m_Chara.m_Record.m_sGraphic);
  EXPECT_EQ(-5, m_Chara.m_Record.m_sGraphicShift);

  const std::vector<AnimeStepList> saved = g_AnimeStepLists;
  g_AnimeStepLists.assign(3, AnimeStepList{{1, 6, 0}, {kAnimeHold, 0, 0}});
  g_AnimeStepLists[2] = AnimeStepList{{5, 4, 1}, {6, 4, 0}, {kAnimeLoop, 0, 0}};
  // The animation runs at the front, with the running flow's serial, from its first step.
  Build({Flow(kTriggerNone, {Params(kMoveAnime, {1}), Params(kMoveAnime, {2}), Command(kMoveWait, 5)})});
  StartAndPass(0);
  m_Chara.UpdateFlows(0);
  ASSERT_EQ(2u, m_Chara.m_CommandAnimes.size());
  const cCommandAnime& front = m_Chara.m_CommandAnimes.front();
  EXPECT_EQ(m_Chara.m_RunningFlows[0].m_nSerial, front.m_nFlowSerial);
  EXPECT_EQ(5, front.m_Anime.Tables()[0][0].m_nPattern);
  EXPECT_EQ(4, front.m_Anime.Tables()[0][0].m_nDuration);  // not lengthened
  EXPECT_EQ(0, front.m_bHold);
  EXPECT_EQ(0, front.m_Anime.Tick());
  g_AnimeStepLists = saved;

  ExecCode(m_Chara, Code("my.v2 = 8"));
  EXPECT_EQ(8, m_Chara.m_vnVar[2]);
}

// A flow that runs アニメの実行 again and again keeps one animation of each table in the
// character's list, the last one run at the front and shown; another flow's stays beside them,
// and each flow's end takes its own.
TEST_F(StateCommandsTest, AnAnimationRunAgainByItsFlowTakesThePlaceOfTheOneBefore) {
  const std::vector<AnimeStepList> saved = g_AnimeStepLists;
  g_AnimeStepLists.assign(3, AnimeStepList{{1, 60, 0}, {kAnimeEnd, 0, 0}});
  g_AnimeStepLists[2] = AnimeStepList{{5, 4, 0}, {6, 4, 0}, {kAnimeLoop, 0, 0}};
  Build({Flow(kTriggerNone, {Command(kMoveWait, 5)}), Flow(kTriggerNone, {Command(kMoveWait, 5)})});
  const int first = m_Chara.m_RunningFlows[0].m_nSerial, second = m_Chara.m_RunningFlows[1].m_nSerial;
  m_pScene->m_pCurFlow = &m_Chara.m_RunningFlows[0];
  for (int run = 0; run < 100; ++run) {
    ExecAnime(m_Chara, Params(kMoveAnime, {1}));
    ExecAnime(m_Chara, Params(kMoveAnime, {2}));
    m_Chara.SelectPattern(0);  // a frame of the drawing
  }
  EXPECT_EQ(2u, m_Chara.m_CommandAnimes.size());
  EXPECT_EQ(5, m_Chara.PatternAfter(1)) << "the last one run shows, from its first step";
  m_pScene->m_pCurFlow = &m_Chara.m_RunningFlows[1];
  ExecAnime(m_Chara, Params(kMoveAnime, {1}));
  m_pScene->m_pCurFlow = nullptr;
  ASSERT_EQ(3u, m_Chara.m_CommandAnimes.size());
  EXPECT_EQ(second, m_Chara.m_CommandAnimes.front().m_nFlowSerial);
  EXPECT_EQ(1, m_Chara.PatternAfter(1));
  m_Chara.RemoveCommandAnimes(second);
  EXPECT_EQ(5, m_Chara.PatternAfter(1));
  m_Chara.RemoveCommandAnimes(first);
  EXPECT_TRUE(m_Chara.m_CommandAnimes.empty());
  g_AnimeStepLists = saved;
}

// The executor table runs the status operation and the code commands of a flow.
TEST_F(StateCommandsTest, ExecutorTableEntries) {
  Build({Flow(kTriggerNone, {Params(kMoveStatus, {1, 0, 4, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                             Code("C5 = C4 * 2"), Params(kMoveStatus2, {0, 1, 1}), Params(kMoveSetTarget, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})})});
  StartAndPass(0);
  for (int i = 0; i < 4; ++i) m_Chara.UpdateFlows(0);
  EXPECT_EQ(12, C(4));
  EXPECT_EQ(24, C(5));
  EXPECT_EQ(1, m_Chara.m_Record.m_bTransparent);
  EXPECT_EQ(&StageObjects().m_Heroes[0], m_Chara.Target());
}

}  // namespace
