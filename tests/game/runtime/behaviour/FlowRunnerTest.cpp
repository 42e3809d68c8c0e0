// The flow runner: stepping parallel and sequential commands, stage-start flows, groups, the
// flow operations, the end of the pass on death and the command animations' start.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "game/model/AnimeTables.h"
#include "game/model/SaveData.h"
#include "game/runtime/behaviour/FireTrigger.h"

namespace {

using FlowRunnerTest = test::FlowFixture;
using test::FlowFixture;

// Remaining steps of each command of flow `f`.
std::vector<int> Remaining(const cChara& c, int f) {
  std::vector<int> out;
  for (const cRunningCommand& cmd : c.m_RunningFlows[static_cast<size_t>(f)].m_Commands) out.push_back(cmd.m_nRemaining);
  return out;
}

// Starts flow `f` of the character as the flow-operation command does.
void StartFlow(cChara& c, int f) {
  g_pStageScene->m_pCurChara = &c;
  ApplyFlowOperation(c, c.m_RunningFlows[static_cast<size_t>(f)], kFlowOpStart);
  g_pStageScene->m_pCurChara = nullptr;
}

TEST_F(FlowRunnerTest, ParallelCommandsStartWithTheNextSequentialOne) {
  // A, B parallel (12 steps), C (6 steps), D (6 steps).
  Build({Flow(kTriggerNone, {Command(kMoveWait, 2, true), Command(kMoveWait, 2, true), Command(kMoveWait, 1),
                             Command(kMoveWait, 1)})});
  StartFlow(m_Chara, 0);
  m_Chara.UpdateFlows(0);
  EXPECT_EQ((std::vector<int>{11, 11, 5, 0}), Remaining(m_Chara, 0));
  for (int i = 0; i < 5; ++i) m_Chara.UpdateFlows(0);
  EXPECT_EQ((std::vector<int>{6, 6, 0, 0}), Remaining(m_Chara, 0));  // C finished in step 6
  EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_Commands[2].m_bDone);
  m_Chara.UpdateFlows(0);
  EXPECT_EQ((std::vector<int>{5, 5, 0, 5}), Remaining(m_Chara, 0));
  for (int i = 0; i < 5; ++i) m_Chara.UpdateFlows(0);
  EXPECT_EQ(0, m_Chara.m_RunningFlows[0].m_bRunning);  // D, the last, finished
}

TEST_F(FlowRunnerTest, ALastParallelCommandEndsTheFlow) {
  Build({Flow(kTriggerNone, {Command(kMoveWait, 5, true), Command(kMoveWait, 1, true)})});
  StartFlow(m_Chara, 0);
  for (int i = 0; i < 6; ++i) m_Chara.UpdateFlows(0);
  const cRunningFlow& flow = m_Chara.m_RunningFlows[0];
  EXPECT_EQ(0, flow.m_bRunning);
  EXPECT_EQ(0, flow.m_Commands[0].m_bDone);
  m_Chara.UpdateFlows(0);
  EXPECT_EQ((std::vector<int>{0, 0}), Remaining(m_Chara, 0));
}

// A flow that has run to its end runs its whole length again when started again, however it
// ended: by its last command in sequence, by a last parallel command, or stopped by an operation
// before it.
TEST_F(FlowRunnerTest, AFlowStartedAgainRunsItsWholeLengthAgain) {
  const struct Case {
    const char* name;
    bool lastParallel;
    bool endEarly;
  } cases[] = {{"in sequence", false, false}, {"parallel last", true, false}, {"ended by an operation", false, true}};
  for (const Case& c : cases) {
    // 12 steps: 6 of the first command, then 6 of the last; in parallel, the flow ends with the
    // last after 6, the first (12 steps) unfinished.
    Build({Flow(kTriggerNone, {Command(kMoveWait, c.lastParallel ? 2 : 1, c.lastParallel), Command(kMoveWait, 1, c.lastParallel)})});
    const int length = c.lastParallel ? 6 : 12;
    for (int run = 0; run < 3; ++run) {
      StartFlow(m_Chara, 0);
      if (run == 1 && c.endEarly) {
        m_Chara.UpdateFlows(0);
        ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[0], kFlowOpEnd);
        StartFlow(m_Chara, 0);
      }
      int steps = 0;
      while (m_Chara.m_RunningFlows[0].m_bRunning && steps < 100) {
        m_Chara.UpdateFlows(0);
        ++steps;
      }
      EXPECT_EQ(length, steps) << c.name << ", run " << run;
    }
  }
}

// A running command answers what its command record and the record's move say (kind, parallel,
// move, the move's switches), and follows its record wherever it is pointed, also without
// SetCommand; a move other than its command's answers for itself.
TEST_F(FlowRunnerTest, ARunningCommandAnswersForItsRecords) {
  using Fact = cRunningCommand::MoveFact;
  const Fact facts[] = {cRunningCommand::kKeepFacing,   cRunningCommand::kInertia,       cRunningCommand::kNoMoveAnime,
                        cRunningCommand::kReverseOnTurn, cRunningCommand::kNoHorizontal, cRunningCommand::kNoVertical};
  std::vector<cEdCommand> commands;
  commands.push_back(Command(kMoveWait, 1));
  commands.push_back(ItemCommand(kFlowCmdStageClear, {0}));
  commands.push_back(Command(kMoveSound, 0, true));
  cEdCommand odd = Command(kMoveWait, 1);
  odd.m_cKind = 99;  // outside the table
  commands.push_back(odd);
  for (int bits = 0; bits < 64; bits += 9) {
    cEdCommand line = Command(kMoveLine, 1, bits % 2 != 0);
    CreateMove(line.m_pMove);
    cEdMove& move = *line.m_pMove;
    move.m_bKeepFacing = bits & 1 ? 2 : 0;  // any value that is not 0 is on
    move.m_bInertia = bits & 2 ? 1 : 0;
    move.m_bNoMoveAnime = bits & 4 ? 1 : 0;
    move.m_bReverseOnTurn = bits & 8 ? 1 : 0;
    move.m_bNoHorizontal = bits & 16 ? 1 : 0;
    move.m_bNoVertical = bits & 32 ? 1 : 0;
    commands.push_back(line);
  }
  cEdMove other;
  other.m_bKeepFacing = other.m_bNoVertical = 1;
  auto expectAnswersFor = [&](const cRunningCommand& rc, const cEdCommand& command, const std::string& how) {
    EXPECT_EQ(command.MovementKind(), rc.Kind()) << how;
    EXPECT_EQ(command.m_cParallel != 0, rc.Parallel()) << how;
    EXPECT_EQ(command.GetMove(), rc.Move()) << how;
    for (const Fact fact : facts) {
      if (const cEdMove* move = command.GetMove()) {
        EXPECT_EQ(cRunningCommand::MoveFactOf(*move, fact), rc.MoveHas(*move, fact)) << how << fact;
      }
      EXPECT_EQ(cRunningCommand::MoveFactOf(other, fact), rc.MoveHas(other, fact)) << how << fact;
    }
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    cRunningCommand rc;
    rc.SetCommand(&commands[i]);
    expectAnswersFor(rc, commands[i], "set " + std::to_string(i) + " ");
    cRunningCommand copy = rc;
    copy.m_pCommand = &commands[(i + 1) % commands.size()];
    expectAnswersFor(copy, commands[(i + 1) % commands.size()], "pointed " + std::to_string(i) + " ");
  }
  const cRunningCommand none;
  EXPECT_EQ(0, none.Kind());
  EXPECT_FALSE(none.Parallel());
  EXPECT_EQ(nullptr, none.Move());
}

TEST_F(FlowRunnerTest, DurationZeroRunsOnceAndAnEmptyFlowReleasesItsGroup) {
  Build({Flow(kTriggerNone, {Command(kMoveWait, 0), Command(kMoveWait, 0)}), Flow(kTriggerAlways, {}, 2)});
  StartFlow(m_Chara, 0);
  m_Chara.UpdateFlows(0);
  EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_Commands[0].m_bDone);
  EXPECT_EQ(0, m_Chara.m_RunningFlows[0].m_Commands[1].m_bDone);
  EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_nCursor);
  m_Chara.UpdateFlows(0);
  EXPECT_EQ(0, m_Chara.m_RunningFlows[0].m_bRunning);
  // The empty 常時 flow starts, is stopped in the same pass and its group is free again.
  EXPECT_EQ(1, Frame());
  EXPECT_EQ(0, m_Chara.m_RunningFlows[1].m_bRunning);
  EXPECT_EQ(0, m_Chara.m_GroupBusy[2]);
}

TEST_F(FlowRunnerTest, AStageStartFlowRunsOnlyItsParallelNonMovementCommands) {
  Build({Flow(kTriggerBeforeStage, {Command(kMoveLine, 1, true), Command(kMoveSound, 1), Command(kMoveSound, 2, true),
                                   Command(kMoveWait, 1, true), Command(kMoveBgm, 0, true)})});
  FireTrigger(m_Chara, kTriggerBeforeStage);
  const cRunningFlow& flow = m_Chara.m_RunningFlows[0];
  EXPECT_EQ(0, flow.m_bRunning);
  std::vector<int> done;
  for (const cRunningCommand& cmd : flow.m_Commands) done.push_back(cmd.m_bDone);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 1}), done);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), Remaining(m_Chara, 0));
}

TEST_F(FlowRunnerTest, TwoAlwaysFlowsOfOneGroup) {
  g_PlayState.m_vnCommonVar.assign(kCommonVars, 0);
  cEdFlow first = Flow(kTriggerAlways, {Command(kMoveWait, 1)}, 1);
  cEdCond cond;
  cond.m_cKind = kCondCommonVar;
  cond.m_sNumber = 0;
  cond.m_nValue = 0;
  first.m_vCond.push_back(cond);
  Build({first, Flow(kTriggerAlways, {Command(kMoveWait, 0)}, 1)});
  std::vector<int> starts;
  std::vector<int> running;
  for (int frame = 0; frame < 8; ++frame) {
    if (frame == 2) g_PlayState.m_vnCommonVar[0] = 1;  // the first will not start again
    starts.push_back(Frame());
    running.push_back(RunningBits());
  }
  // The first runs for six frames; the second fires in the frame after the group is released
  // (and finishes at once, every frame).
  EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0, 1, 1}), starts);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0}), running);
  EXPECT_EQ(0, m_Chara.m_GroupBusy[1]);
  m_Chara.ClearFlowFrameFlags();
  Input(0, 0);
  FireTrigger(m_Chara, kTriggerAlways);
  EXPECT_EQ(2, RunningBits());
}

TEST_F(FlowRunnerTest, APausedFlowResumesOnItsCommand) {
  Build({Flow(kTriggerAlways, {Command(kMoveWait, 1), Command(kMoveWait, 1)})});
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ((std::vector<int>{0, 4}), Remaining(m_Chara, 0));
  ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[0], kFlowOpPause);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, Frame());
  EXPECT_EQ((std::vector<int>{0, 4}), Remaining(m_Chara, 0));
  ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[0], kFlowOpResume);
  Frame();
  EXPECT_EQ((std::vector<int>{0, 3}), Remaining(m_Chara, 0));
  EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_nCursor);
}

TEST_F(FlowRunnerTest, HpAtZeroEndsThePass) {
  Build({Flow(kTriggerNone, {Command(kMoveWait, 1)}), Flow(kTriggerNone, {Command(kMoveWait, 1)}),
         Flow(kTriggerDeath, {Command(kMoveWait, 1)})});
  for (int f = 0; f < 3; ++f) StartFlow(m_Chara, f);
  m_Chara.m_nHp = 0;
  EXPECT_EQ(1, m_Chara.UpdateFlows(0));
  EXPECT_EQ(5, Remaining(m_Chara, 0)[0]);
  EXPECT_EQ(0, Remaining(m_Chara, 1)[0]);
  // Dying: only the death flow steps, and the pass goes on.
  EXPECT_EQ(0, m_Chara.UpdateFlows(1));
  EXPECT_EQ(5, Remaining(m_Chara, 0)[0]);
  EXPECT_EQ(5, Remaining(m_Chara, 2)[0]);
}

TEST_F(FlowRunnerTest, DeleteAndHaltOperations) {
  Build({Flow(kTriggerAlways, {Command(kMoveWait, 1)}, 3), Flow(kTriggerAlways, {Command(kMoveWait, 1)}),
         Flow(kTriggerAlways, {Command(kMoveWait, 1)})});
  Frame();
  ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[0], kFlowOpHalt);
  ApplyFlowOperation(m_Chara, m_Chara.m_RunningFlows[1], kFlowOpDelete);
  EXPECT_EQ(1, m_Chara.m_RunningFlows[0].m_bRunning);  // halted, not stopped
  Frame();
  ASSERT_EQ(2u, m_Chara.m_RunningFlows.size());  // deleted at the end of the pass
  EXPECT_EQ(4, Remaining(m_Chara, 1)[0]);
  EXPECT_EQ(0, Remaining(m_Chara, 0)[0]);
  EXPECT_EQ(0, m_Chara.m_GroupBusy[3]);
}

TEST_F(FlowRunnerTest, CommandAnimationsStartOnTheirCue) {
  const std::vector<AnimeStepList> saved = g_AnimeStepLists;
  g_AnimeStepLists.assign(2, AnimeStepList{{1, 6, 0}, {2, 6, 1}, {3, 6, 0}, {kAnimeHold, 0, 0}});
  Build({Flow(kTriggerNone, {Command(kMoveWait, 2)})});
  struct Case {
    int skip, cmdTicks, hold, tick, heldDuration;
  } cases[] = {{0, 12, 1, 0, 17}, {3, 12, 1, 3, 17}, {0, 12, 0, 0, 6}, {0, 1, 1, 0, 6}};
  for (const Case& c : cases) {
    cCommandAnimeCue cue;
    cue.m_nFrame = 0;
    cue.m_nAnime = 1;
    cue.m_nSkip = static_cast<int16_t>(c.skip);
    cue.m_nLead = static_cast<int16_t>(6 - c.skip);
    cue.m_nCmdTicks = static_cast<int16_t>(c.cmdTicks);
    cue.m_bHold = c.hold;
    m_Chara.m_RunningFlows[0].m_AnimeCues = {cue};
    m_Chara.m_CommandAnimes.clear();
    StartFlow(m_Chara, 0);
    m_Chara.UpdateFlows(0);
    ASSERT_EQ(1u, m_Chara.m_CommandAnimes.size());
    const cCommandAnime& a = m_Chara.m_CommandAnimes.front();
    EXPECT_EQ(c.tick, a.m_Anime.Tick()) << c.skip;
    EXPECT_EQ(c.heldDuration, a.m_Anime.Tables()[0][1].m_nDuration) << c.hold << " " << c.cmdTicks;
    EXPECT_EQ(6 - c.skip, a.m_nLead);
    EXPECT_EQ(m_Chara.m_RunningFlows[0].m_nSerial, a.m_nFlowSerial);
    // Not again once the flow has moved on.
    m_Chara.UpdateFlows(0);
    EXPECT_EQ(1u, m_Chara.m_CommandAnimes.size());
  }
  g_AnimeStepLists = saved;
}

// A flow that ends and starts again starts its command's animation again with each run. The
// character keeps only the ones that can still be shown, and shows what it would show with every
// one kept: a list that keeps them all, stepped beside it, gives the same pattern every frame.
TEST_F(FlowRunnerTest, ACommandAnimationStartedAgainKeepsOnlyWhatCanStillBeShown) {
  const std::vector<AnimeStepList> saved = g_AnimeStepLists;
  // Six ticks before the command's frame, the command's frame, then a long one.
  g_AnimeStepLists.assign(2, AnimeStepList{{1, 3, 0}, {2, 3, 0}, {3, 4, 1}, {4, 600, 1}, {kAnimeEnd, 0, 0}});
  const struct Case {
    int subSteps, time, lead;
  } cases[] = {
      {1, 0, 0},   // a run a frame, the animation starting at its command's frame
      {10, 0, 0},  // ten logic steps a frame
      {1, 1, 6},   // runs of 6 frames, the command's frame 6 frames in: the one before plays on meanwhile
      {1, 1, 3},
      {2, 2, 6},
  };
  for (const Case& c : cases) {
    SetSubSteps(c.subSteps);
    Build({Flow(kTriggerAlways, {Command(kMoveWait, c.time)})});
    cCommandAnimeCue cue;
    cue.m_nAnime = 1;
    cue.m_nSkip = static_cast<int16_t>(6 - c.lead);
    cue.m_nLead = static_cast<int16_t>(c.lead);
    cue.m_nCmdTicks = static_cast<int16_t>(c.time * 6);
    m_Chara.m_RunningFlows[0].m_AnimeCues = {cue};
    m_Chara.m_CommandAnimes.clear();
    cChara pile;  // every animation started, kept as they were before the rule
    pile.m_Anime = m_Chara.m_Anime;
    size_t most = 0, started = 0;
    for (int frame = 0; frame < 300; ++frame) {
      Frame(0, 0, 0);
      for (int s = 0; s < c.subSteps; ++s) {
        const cCommandAnime* before = m_Chara.m_CommandAnimes.empty() ? nullptr : &m_Chara.m_CommandAnimes.back();
        SubStep();
        if (!m_Chara.m_CommandAnimes.empty() && &m_Chara.m_CommandAnimes.back() != before) {
          pile.m_CommandAnimes.push_back(m_Chara.m_CommandAnimes.back());
          ++started;
        }
        most = std::max(most, m_Chara.m_CommandAnimes.size());
      }
      const int shown = m_Chara.SelectPattern(0);
      ASSERT_EQ(pile.SelectPattern(0), shown) << "frame " << frame << ", case " << c.subSteps << " " << c.time << " " << c.lead;
      ASSERT_EQ(pile.PatternAfter(1), m_Chara.PatternAfter(1)) << frame;
    }
    EXPECT_GE(started, 20u) << c.time;
    EXPECT_GE(pile.m_CommandAnimes.size(), 20u) << c.time;
    EXPECT_LE(most, 3u) << "case " << c.subSteps << " " << c.time << " " << c.lead;
  }
  g_AnimeStepLists = saved;
}

// The command animations of several flows of one character, interleaved in its list as their flows
// start them again, paused (ended), resumed, stopped while paused and started again, and removed,
// with an animation of "アニメの実行" now and then: the character keeps fewer of them and shows,
// every frame, drawn or held, what it would show with every one kept. Flows started again every
// frame keep a few each, not one a run, however they interleave.
TEST_F(FlowRunnerTest, InterleavedCommandAnimationsShowWhatKeepingEveryOneShows) {
  const std::vector<AnimeStepList> saved = g_AnimeStepLists;
  g_AnimeStepLists = {
      {{0, 0, 1}, {kAnimeLoop, 0, 1}},
      {{1, 600, 1}, {2, 600, 1}, {kAnimeEnd, 0, 0}},            // the command's frame first, long
      {{3, 6, 0}, {4, 12, 1}, {kAnimeEnd, 0, 0}},               // 6 ticks before it, short
      {{5, 3, 0}, {6, 5, 1}, {kAnimeLoop, 0, 0}},               // 3 ticks before it, looping
      {{7, 4, 1}, {8, 4, 1}, {kAnimeEnd, 0, 0}},                // at once, shorter than a run
      {{9, 2, 0}, {10, 2, 0}, {11, 30, 1}, {kAnimeHold, 0, 0}}  // 4 ticks before it, held
  };
  const int leadTicks[] = {0, 0, 6, 3, 0, 4};
  const auto cueOf = [&leadTicks](int anime, int skip, int cmdTicks, int hold) {
    cCommandAnimeCue cue;
    cue.m_nAnime = static_cast<int16_t>(anime);
    cue.m_nSkip = static_cast<int16_t>(std::min(skip, leadTicks[anime]));
    cue.m_nLead = static_cast<int16_t>(leadTicks[anime] - cue.m_nSkip);
    cue.m_nCmdTicks = static_cast<int16_t>(cmdTicks);
    cue.m_bHold = hold;
    return cue;
  };
  constexpr int kFlows = 3;
  // What every flow does each frame, and what happens to the flows (all in a case's own draws).
  struct Case {
    unsigned seed;
    int restartEvery[kFlows];  // 0: at random
    bool events;               // pauses, resumes, removals and アニメの実行
  };
  std::vector<Case> cases = {{1, {1, 1, 1}, false}, {2, {1, 2, 3}, false}, {3, {1, 1, 1}, true}};
  for (unsigned seed = 10; seed < 130; ++seed) cases.push_back({seed, {0, 0, 0}, true});
  std::vector<std::string> differences;
  for (const Case& c : cases) {
    std::mt19937 draw(c.seed);
    const auto chance = [&draw](int percent) { return static_cast<int>(draw() % 100) < percent; };
    m_Chara.m_CommandAnimes.clear();
    m_Chara.m_RunningFlows.assign(kFlows, cRunningFlow());
    cChara pile;  // every animation started, kept as they were before the rule
    for (int f = 0; f < kFlows; ++f) {
      cRunningFlow& flow = m_Chara.m_RunningFlows[static_cast<size_t>(f)];
      flow.m_nSerial = 11 + f;
      flow.m_bRunning = 1;
      const bool regular = c.restartEvery[0] != 0;
      const int anime = regular ? 1 + f % 2 * 3 : 1 + static_cast<int>(draw() % 5);
      flow.m_AnimeCues = {cueOf(anime, regular ? 0 : static_cast<int>(draw() % 4), regular ? 6 : 6 * (draw() % 3), 1)};
      if (!regular && chance(30)) flow.m_AnimeCues.push_back(cueOf(1 + static_cast<int>(draw() % 5), 0, 6, 0));
    }
    size_t most = 0, piled = 0;
    for (int frame = 0; frame < 400; ++frame) {
      for (int f = 0; f < kFlows; ++f) {
        const int every = c.restartEvery[f];
        m_Chara.m_RunningFlows[static_cast<size_t>(f)].m_nElapsed = (every ? frame % every == 0 : chance(40)) ? 0 : 1;
      }
      cChara started;  // what the flows start, alone
      started.m_RunningFlows = m_Chara.m_RunningFlows;
      started.StartCommandAnimations();
      m_Chara.StartCommandAnimations();
      pile.m_CommandAnimes.insert(pile.m_CommandAnimes.end(), started.m_CommandAnimes.begin(),
                                  started.m_CommandAnimes.end());
      if (c.events) {
        cRunningFlow& flow = m_Chara.m_RunningFlows[draw() % kFlows];
        const int event = static_cast<int>(draw() % 100);
        if (event < 4 && !flow.m_bPaused) {
          flow.m_bPaused = 1;
          m_Chara.EndCommandAnimes(flow.m_nSerial);
          pile.EndCommandAnimes(flow.m_nSerial);
        } else if (event < 12 && flow.m_bPaused) {
          flow.m_bPaused = 0;
          if (event < 10) {  // resumed; otherwise stopped while paused, to start again later
            m_Chara.ResumeCommandAnimes(flow.m_nSerial);
            pile.ResumeCommandAnimes(flow.m_nSerial);
          }
        } else if (event < 13) {
          m_Chara.RemoveCommandAnimes(flow.m_nSerial);
          pile.RemoveCommandAnimes(flow.m_nSerial);
        } else if (event < 16) {
          cCommandAnime anime;  // as アニメの実行 starts one
          anime.m_bHold = 0;
          anime.m_nFlowSerial = flow.m_nSerial;
          anime.m_Anime.Build(std::vector<AnimeStepList>{g_AnimeStepLists[2 + draw() % 2]});
          anime.m_Anime.Set(0, 1);
          m_Chara.AddCommandAnime(anime);
          pile.AddCommandAnime(anime);
        }
      }
      most = std::max(most, m_Chara.m_CommandAnimes.size());
      piled = std::max(piled, pile.m_CommandAnimes.size());
      const int held = chance(10) ? 1 : 0;
      const int shown = m_Chara.SelectPattern(held), expected = pile.SelectPattern(held);
      if (shown != expected) {
        differences.push_back("case " + std::to_string(c.seed) + ", frame " + std::to_string(frame) + ": " +
                              std::to_string(shown) + " for " + std::to_string(expected));
        break;
      }
    }
    if (c.restartEvery[0] == 1 && !c.events) {
      EXPECT_GE(piled, 300u) << c.seed;
      EXPECT_LE(most, 5u * kFlows) << c.seed;
    }
  }
  EXPECT_EQ(std::vector<std::string>{}, differences);
  m_Chara.m_RunningFlows.clear();
  m_Chara.m_CommandAnimes.clear();
  g_AnimeStepLists = saved;
}

}  // namespace
