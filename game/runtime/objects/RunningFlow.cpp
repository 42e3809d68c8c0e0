/*
 * Runs the command lists of a character. RunFlowPass makes the character current in g_pStagePlay,
 * starts the command animations that are due and steps each running flow; Step runs the commands
 * up to the cursor, and each Run hands its command to the scene. Commands can act back on flows
 * through ApplyFlowOperation, which sets a break mark that Step reads. Flow removals and the
 * release of ended groups are only flagged on the way and carried out after the loop.
 */
#include "game/runtime/objects/RunningFlow.h"

#include "foundation/CheckedAt.h"
#include "game/model/AnimeTables.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/StageObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Flow.h"
#include "model/Move.h"

namespace {

// A parameter list shorter than expected reads as 0 past its end.
int Param(const cEdCommand& command, size_t i) { return i < command.m_vnParam.size() ? command.m_vnParam[i] : 0; }

// A message shown until the advance key is pressed.
bool IsKeyWaitMessage(const cRunningCommand& cmd) {
  return cmd.Kind() == kMoveMessage && Param(*cmd.m_pCommand, 15) == 0 && Param(*cmd.m_pCommand, 6) == 0;
}

// Flags the flow's group of `chara` as ended, for the end of the character's flow pass.
void FlagGroupEnded(const cEdFlow* record, cChara& chara) {
  const int group = record ? record->m_cGroup : 0;
  if (group == 0) return;
  // The group stays busy for the rest of the pass; RunFlowPass releases it once the flows have
  // been stepped.
  CheckedAt(chara.m_GroupEnded, group) = 1;
  chara.m_bGroupEndPending = 1;
}

}  // namespace

// Copies the facts of the record into the running command, so a later change to the record does
// not reach these copies until the command is set again. Each move fact is one bit of
// m_nMoveFacts, which stays 0 for a command without a move.
void cRunningCommand::SetCommand(cEdCommand* command) {
  m_pCommand = command;
  m_pFactsOf = command;
  m_nKind = static_cast<int8_t>(KindOfRecord());
  m_bParallel = ParallelOfRecord() ? 1 : 0;
  m_pMove = MoveOfRecord();
  m_nMoveFacts = 0;
  if (m_pMove)
    for (const MoveFact fact : {kKeepFacing, kInertia, kNoMoveAnime, kReverseOnTurn, kNoHorizontal, kNoVertical})
      if (MoveFactOf(*m_pMove, fact)) m_nMoveFacts = static_cast<uint8_t>(m_nMoveFacts | fact);
}

int cRunningCommand::KindOfRecord() const { return m_pCommand ? m_pCommand->MovementKind() : 0; }

bool cRunningCommand::ParallelOfRecord() const { return m_pCommand && m_pCommand->m_cParallel; }

const cEdMove* cRunningCommand::MoveOfRecord() const { return m_pCommand ? m_pCommand->GetMove() : nullptr; }

bool cRunningCommand::MoveFactOf(const cEdMove& move, MoveFact fact) {
  switch (fact) {
    case kKeepFacing: return move.m_bKeepFacing != 0;
    case kInertia: return move.m_bInertia != 0;
    case kNoMoveAnime: return move.m_bNoMoveAnime != 0;
    case kReverseOnTurn: return move.m_bReverseOnTurn != 0;
    case kNoHorizontal: return move.m_bNoHorizontal != 0;
    case kNoVertical: return move.m_bNoVertical != 0;
  }
  return false;
}

void cRunningCommand::Reset() {
  m_nRemaining = m_nDuration;
  m_bDone = 0;
  m_nSteps = 0;
  m_bStarted = 0;
  m_dPhaseX = 0;
  m_dPhaseY = 0;
}

// Returns 1 on the call that uses up the duration: a duration of 3 gives 0, 0, 1, while 0 and 1
// both finish on the first call.
int cRunningCommand::Run() {
  cStagePlay* scene = g_pStagePlay;
  if (scene) scene->m_pCurCommand = this;
  if (scene && scene->m_pCurChara) scene->RunCharaCommand(*scene->m_pCurChara, *this);
  if (--m_nRemaining > 0) return 0;
  // Step resets a command only when its count is exactly 0, so the -1 left by a duration of 0 must
  // not remain.
  m_nRemaining = 0;
  return 1;
}

int cRunningFlow::Trigger() const { return m_pFlow ? m_nTrigger : static_cast<int>(kTriggerNone); }

// The commands' remaining counts are not touched here; Stop has zeroed them, which makes Step
// reset each command when it comes to it.
void cRunningFlow::Start() {
  m_bRunning = 1;
  m_nCursor = 0;
  m_nElapsed = 0;
  m_bMessageOpen = 0;
  for (cRunningCommand& cmd : m_Commands) cmd.m_bDone = 0;
  m_bLastDone = 0;
  m_bStartedThisFrame = 1;
  cStagePlay* scene = g_pStagePlay;
  cChara* chara = scene ? scene->m_pCurChara : nullptr;
  const int group = m_pFlow ? m_nGroup : 0;
  if (Trigger() == kTriggerAlways && group != 0 && chara) {
    CheckedAt(chara->m_GroupBusy, group) = 1;
    CheckedAt(chara->m_GroupStartedThisFrame, group) = 1;
  }
  if (m_Commands.empty() || Trigger() != kTriggerBeforeStage) return;
  // Before the stage starts only the parallel commands that are not movements run, once each.
  if (scene) scene->m_pCurFlow = this;
  m_bBreak = 0;
  for (cRunningCommand& cmd : m_Commands) {
    if (cmd.Kind() < kMoveFlowOp || !cmd.Parallel()) continue;
    cmd.Run();
    if (m_bBreak) break;
    cmd.m_bDone = 1;
    if (&cmd == &m_Commands.back()) m_bLastDone = 1;
  }
  if (chara) Stop(*chara);
}

// A flow that is not running returns 0 early, so its group is not flagged as ended a second time.
int cRunningFlow::Stop(cChara& chara) {
  if (!m_bRunning) return 0;
  m_bRunning = 0;
  for (cRunningCommand& cmd : m_Commands) cmd.m_nRemaining = 0;
  FlagGroupEnded(m_pFlow, chara);
  return 1;
}

// Unlike Stop, this leaves m_bRunning set: the flow still counts as running, but RunFlowPass
// passes over it.
void cRunningFlow::Halt(cChara& chara) {
  m_bHalted = 1;
  if (!m_bRunning) return;
  for (cRunningCommand& cmd : m_Commands) cmd.m_nRemaining = 0;
  FlagGroupEnded(m_pFlow, chara);
}

// Runs the unfinished commands up to the cursor and returns 1 when the flow is over. A parallel
// command moves the cursor on at once, so its successor starts in the same step; any other holds
// it until done. With a long parallel A, then B lasting 2 steps, then C: step 1 runs A and B, step
// 2 runs A and finishes B, and step 3 runs A and C.
int cRunningFlow::Step() {
  if (g_pStagePlay) g_pStagePlay->m_pCurFlow = this;
  m_bBreak = 0;
  const int last = static_cast<int>(m_Commands.size()) - 1;
  // The loop's bounds keep i within the commands, which no command adds or removes.
  for (int i = 0; i <= m_nCursor && i <= last; ++i) {
    cRunningCommand& cmd = m_Commands[static_cast<size_t>(i)];
    if (cmd.m_bDone) continue;
    const bool parallel = cmd.Parallel();
    if (cmd.m_nRemaining == 0) {
      cmd.Reset();
      // The next command in sequence closes a message left open by a key wait, unless it is such a
      // message itself.
      if (!parallel && !IsKeyWaitMessage(cmd)) m_bMessageOpen = 0;
    }
    if (parallel) {
      if (cmd.Run()) {
        cmd.m_bDone = 1;
        // The end of the last command ends the flow, even if earlier parallel commands are still
        // running.
        if (i == last) return m_bLastDone = 1;
      }
      if (i == m_nCursor) m_nCursor = i + 1;
      if (m_bBreak) return 0;
      continue;
    }
    if (!cmd.Run()) {
      if (m_bBreak) return 0;
      continue;
    }
    cmd.m_bDone = 1;
    if (IsKeyWaitMessage(cmd)) m_bMessageOpen = 1;
    if (i == last) return m_bLastDone = 1;
    ++m_nCursor;
    // The following command waits for the next step, even though the cursor already points at it.
    break;
  }
  if (last < 0 || m_bLastDone) return 1;
  // Counts the steps that neither broke off nor ended the flow; StartCommandAnimations matches its
  // cues against this number.
  ++m_nElapsed;
  return 0;
}

void cFlowTriggerSet::Take(const std::vector<cRunningFlow>& flows) {
  m_nBits = 0;
  // Triggers outside the bit range are left out, as shifting by them would be undefined. Trigger 3
  // sets the value 8.
  for (const cRunningFlow& flow : flows)
    if (flow.m_nTrigger >= 0 && flow.m_nTrigger < kBits) m_nBits |= 1u << flow.m_nTrigger;
}

void cRunningCommand::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }

void cRunningFlow::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }

void cCommandAnime::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }

void ApplyFlowOperation(cChara& chara, cRunningFlow& flow, int operation) {
  switch (operation) {
    case kFlowOpStart:
      // Stopping first zeroes the remaining counts, so the restarted commands get their full
      // durations again.
      flow.Stop(chara);
      chara.RemoveCommandAnimes(flow.m_nSerial);
      flow.Start();
      flow.m_bBreak = 1;
      break;
    case kFlowOpEnd:
      flow.Stop(chara);
      chara.RemoveCommandAnimes(flow.m_nSerial);
      flow.m_bBreak = 1;
      break;
    case kFlowOpPause:
      flow.Pause();
      chara.EndCommandAnimes(flow.m_nSerial);
      flow.m_bBreak = 1;
      break;
    case kFlowOpResume:
      flow.Resume();
      chara.ResumeCommandAnimes(flow.m_nSerial);
      break;
    case kFlowOpDelete:
      // Only marked here: erasing the flow now would shift the list that RunFlowPass is walking.
      chara.m_bFlowRemovePending = 1;
      flow.m_bRemovePending = 1;
      flow.m_bBreak = 1;
      break;
    case kFlowOpHalt:
      flow.Halt(chara);
      chara.RemoveCommandAnimes(flow.m_nSerial);
      flow.m_bBreak = 1;
      break;
    default:
      break;
  }
}

// Returns 1 when the character died during the pass. With `dying` set, only the flows with the
// death trigger are stepped.
int cChara::RunFlowPass(int dying) {
  cStagePlay* scene = g_pStagePlay;
  if (scene) scene->m_pCurChara = this;
  // Must come before the stepping, which raises m_nElapsed: a cue for frame 0 would otherwise be
  // missed.
  StartCommandAnimations();
  int died = 0;
  for (size_t i = 0; i < m_RunningFlows.size(); ++i) {
    cRunningFlow& flow = m_RunningFlows[i];
    if (!flow.m_bRunning) continue;
    if (flow.m_Commands.empty()) {
      flow.Stop(*this);
      continue;
    }
    const int trigger = flow.Trigger();
    if (flow.m_bPaused || flow.m_bHalted || (dying && trigger != kTriggerDeath)) continue;
    if (flow.Step()) CheckedAt(m_RunningFlows, static_cast<int>(i)).Stop(*this);
    // The kind is asked only of a character flagged dead: a cast in every character's pass of
    // every sub-step costs more than many a command.
    const bool deadNpc = m_bDead && dynamic_cast<const cHero*>(this) == nullptr;
    // A dead character other than the hero ends the pass at once. Otherwise HP of 0 ends it,
    // except after a death flow or in a dying pass, where HP is expected to be gone.
    if (deadNpc || (!dying && trigger != kTriggerDeath && m_nHp <= 0)) {
      died = 1;
      break;
    }
  }
  if (scene) {
    scene->m_pCurChara = nullptr;
    scene->m_pCurFlow = nullptr;
    scene->m_pCurCommand = nullptr;
  }
  if (m_bFlowRemovePending) {
    // Goes backwards so that a removal does not shift the flows still to be looked at.
    for (size_t i = m_RunningFlows.size(); i-- > 0;)
      if (m_RunningFlows[i].m_bRemovePending) RemoveFlow(static_cast<int>(i));
    m_bFlowRemovePending = 0;
  }
  if (m_bGroupEndPending) {
    for (int g = 0; g < kFlowGroups; ++g) {
      if (!CheckedAt(m_GroupEnded, g)) continue;
      CheckedAt(m_GroupBusy, g) = 0;
      CheckedAt(m_GroupEnded, g) = 0;
    }
    m_bGroupEndPending = 0;
  }
  return died;
}

void cChara::ClearFlowFrameFlags() {
  for (cRunningFlow& flow : m_RunningFlows) {
    flow.m_bFiredThisFrame = 0;
    flow.m_bStartedThisFrame = 0;
  }
  m_GroupStartedThisFrame.assign(kFlowGroups, 0);
}

void cChara::StartCommandAnimations() {
  for (const cRunningFlow& flow : m_RunningFlows) {
    if (!flow.m_bRunning || flow.m_bPaused) continue;
    for (const cCommandAnimeCue& cue : flow.m_AnimeCues) {
      if (cue.m_nFrame != flow.m_nElapsed) continue;
      cCommandAnime anime;
      anime.m_bHold = 1;
      anime.m_nLead = cue.m_nLead;
      anime.m_nCmdTicks = cue.m_nCmdTicks;
      anime.m_nFlowSerial = flow.m_nSerial;
      anime.m_bEnding = 0;
      // The held frame is lengthened in the copy: the skipped ticks only pass the frames before it.
      AnimeStepList steps = CheckedAt(g_AnimeStepLists, cue.m_nAnime);
      // The first locked step before the end mark, a negative pattern, is stretched to last the
      // command: a duration of 1 with 4 command ticks becomes 4.
      if (cue.m_nCmdTicks >= 2 && cue.m_bHold == 1) {
        for (AnimeStep& step : steps) {
          if (step.m_nPattern < 0) break;
          if (!step.m_bLocked) continue;
          step.m_nDuration += cue.m_nCmdTicks - 1;
          break;
        }
      }
      anime.m_Anime.Build(std::vector<AnimeStepList>{steps});
      anime.m_Anime.Set(0, 1);
      // Steps the new animation past its skipped ticks, so that it enters the list already at the
      // right place.
      for (int t = 0; t < cue.m_nSkip; ++t) anime.m_Anime.Step();
      AddCommandAnime(anime);
    }
  }
}
