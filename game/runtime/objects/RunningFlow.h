// The running state of a character's flows: one cRunningFlow per flow record of the character,
// one cRunningCommand per command of the flow, the schedule of the command animations a flow
// starts in step with its commands, and the command animations themselves. The character
// builds and removes them (Chara.h); the flow runner steps them.
#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "foundation/Anime.h"
#include "game/runtime/play/PlayFields.h"

class cChara;
class cEdCommand;
class cEdFlow;
class cEdKeyCond;
class cEdMove;
class cPlayStateVisitor;

// One command of a running flow.
class cRunningCommand {
 public:
  // What the steps read of the command's records, kept beside its own state: the records lie
  // far apart in memory, and every step of every character asks them the same.
  enum MoveFact : uint8_t {
    kKeepFacing = 1,
    kInertia = 2,
    kNoMoveAnime = 4,
    kReverseOnTurn = 8,
    kNoHorizontal = 16,
    kNoVertical = 32,
  };

  cEdCommand* m_pCommand = nullptr;
  // The record the facts below were taken from (SetCommand); one that differs from m_pCommand
  // leaves them unused, and the record is asked.
  const cEdCommand* m_pFactsOf = nullptr;
  const cEdMove* m_pMove = nullptr;  // the command's move, or null
  int32_t m_bDone = 0;
  int32_t m_nDuration = 0;   // logic steps, fixed when built
  int32_t m_nRemaining = 0;  // logic steps left; 0 = not started in this run
  // Working fields of the command kinds.
  uint8_t m_cDirMode = 0;
  int8_t m_nKind = 0;         // the command's movement kind (MovementKind; 0 without a command)
  uint8_t m_bParallel = 0;    // the command runs in parallel with the following ones
  uint8_t m_nMoveFacts = 0;   // MoveFact bits of the command's move
  double m_dSpeed = 0;
  int32_t m_nTargetX = 0;
  int32_t m_nTargetY = 0;
  int32_t m_nAngle = 0;
  int32_t m_nParamA = 0;
  int32_t m_nParamB = 0;
  int32_t m_nParamC = 0;
  double m_dMoveX = 0;
  double m_dMoveY = 0;
  int32_t m_nFacingCode = 0;
  int32_t m_nSteps = 0;
  int32_t m_bStarted = 0;
  int32_t m_nLastFacing = 0;
  double m_dPhaseX = 0;
  double m_dPhaseY = 0;
  double m_dSpeedLimit = 0;
  std::list<std::pair<double, double>> m_Trail;

  // Points the command at its record and takes the facts its steps read of it and its move.
  void SetCommand(cEdCommand* command);
  // The command's movement kind, whether it runs in parallel, its move (null without one), and
  // whether its move has a MoveFact (false without a move): from the facts where they were
  // taken from the command pointed at, else from the records.
  int Kind() const { return m_pFactsOf == m_pCommand ? m_nKind : KindOfRecord(); }
  bool Parallel() const { return m_pFactsOf == m_pCommand ? m_bParallel != 0 : ParallelOfRecord(); }
  const cEdMove* Move() const { return m_pFactsOf == m_pCommand ? m_pMove : MoveOfRecord(); }
  // The fact of `move`, which is this command's (from the facts) or another (from it).
  bool MoveHas(const cEdMove& move, MoveFact fact) const {
    return m_pFactsOf == m_pCommand && &move == m_pMove ? (m_nMoveFacts & fact) != 0 : MoveFactOf(move, fact);
  }
  static bool MoveFactOf(const cEdMove& move, MoveFact fact);

  // A new run of the command: its full duration, not done, the kind's step state cleared.
  void Reset();
  // One execution through the executor table for the scene's current character; 1 when the
  // command has finished (a remaining time of 0 or 1 executes exactly once).
  int Run();
  void Visit(cPlayStateVisitor& visitor) const;

 private:
  int KindOfRecord() const;
  bool ParallelOfRecord() const;
  const cEdMove* MoveOfRecord() const;

 public:
  // The play fields (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_pCommand", &cRunningCommand::m_pCommand);  // into the record: set again from the flow's place
    f(kNotPlay, "m_pFactsOf", &cRunningCommand::m_pFactsOf);  // the facts of the record, taken with m_pCommand
    f(kNotPlay, "m_pMove", &cRunningCommand::m_pMove);        // the record's, taken with m_pCommand
    f(kPlay, "m_bDone", &cRunningCommand::m_bDone);
    f(kPlay, "m_nDuration", &cRunningCommand::m_nDuration);
    f(kPlay, "m_nRemaining", &cRunningCommand::m_nRemaining);
    f(kPlay, "m_cDirMode", &cRunningCommand::m_cDirMode);
    f(kNotPlay, "m_nKind", &cRunningCommand::m_nKind);            // the record's, taken with m_pCommand
    f(kNotPlay, "m_bParallel", &cRunningCommand::m_bParallel);    // the record's, taken with m_pCommand
    f(kNotPlay, "m_nMoveFacts", &cRunningCommand::m_nMoveFacts);  // the move's, taken with m_pCommand
    f(kPlay, "m_nTargetX", &cRunningCommand::m_nTargetX);
    f(kPlay, "m_nTargetY", &cRunningCommand::m_nTargetY);
    f(kPlay, "m_dSpeed", &cRunningCommand::m_dSpeed);
    f(kPlay, "m_nAngle", &cRunningCommand::m_nAngle);
    f(kPlay, "m_nParamA", &cRunningCommand::m_nParamA);
    f(kPlay, "m_nParamB", &cRunningCommand::m_nParamB);
    f(kPlay, "m_nParamC", &cRunningCommand::m_nParamC);
    f(kPlay, "m_Trail", &cRunningCommand::m_Trail);
    f(kPlay, "m_dMoveX", &cRunningCommand::m_dMoveX);
    f(kPlay, "m_dMoveY", &cRunningCommand::m_dMoveY);
    f(kPlay, "m_nFacingCode", &cRunningCommand::m_nFacingCode);
    f(kPlay, "m_nSteps", &cRunningCommand::m_nSteps);
    f(kPlay, "m_bStarted", &cRunningCommand::m_bStarted);
    f(kPlay, "m_dPhaseX", &cRunningCommand::m_dPhaseX);
    f(kPlay, "m_dPhaseY", &cRunningCommand::m_dPhaseY);
    f(kPlay, "m_dSpeedLimit", &cRunningCommand::m_dSpeedLimit);
    f(kPlay, "m_nLastFacing", &cRunningCommand::m_nLastFacing);
  }
};

// When a command's animation starts within its flow, and how long it holds.
struct cCommandAnimeCue {
  int32_t m_nFrame = 0;     // the flow's m_nElapsed at which the animation starts
  int16_t m_nAnime = 0;     // animation database entry
  int16_t m_nSkip = 0;      // ticks already passed when it starts
  int16_t m_nLead = 0;      // ticks before its "コマンドを実行する" frame, less m_nSkip
  int16_t m_nCmdTicks = 0;  // the command's time x 6
  int32_t m_bHold = 1;      // the command frame is held for the command's time

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nFrame", &cCommandAnimeCue::m_nFrame);
    f(kPlay, "m_nAnime", &cCommandAnimeCue::m_nAnime);
    f(kPlay, "m_nSkip", &cCommandAnimeCue::m_nSkip);
    f(kPlay, "m_nLead", &cCommandAnimeCue::m_nLead);
    f(kPlay, "m_nCmdTicks", &cCommandAnimeCue::m_nCmdTicks);
    f(kPlay, "m_bHold", &cCommandAnimeCue::m_bHold);
  }
};

// One flow of a character while the stage plays.
class cRunningFlow {
 public:
  int32_t m_nIndex = 0;
  int32_t m_nSerial = 0;
  cEdFlow* m_pFlow = nullptr;
  int32_t m_nTrigger = -1;  // the record's trigger and group, kept beside it
  int32_t m_nGroup = 0;
  int32_t m_bCondLatched = 0;
  // The last command's m_bDone, kept with it wherever it is set: a step ends by asking it, and the
  // last command lies apart from the ones that run before it.
  int32_t m_bLastDone = 0;
  std::vector<cEdKeyCond*> m_KeyConds;
  int32_t m_bKeyLatched = 0;
  std::vector<cRunningCommand> m_Commands;
  std::vector<cCommandAnimeCue> m_AnimeCues;
  int32_t m_bRunning = 0;
  int32_t m_bPaused = 0;
  int32_t m_bHalted = 0;
  int32_t m_bRemovePending = 0;
  int32_t m_nCursor = 0;
  int32_t m_nElapsed = 0;
  int32_t m_nInputDir = 0;
  int32_t m_bFiredThisFrame = 0;
  int32_t m_bStartedThisFrame = 0;
  int32_t m_bMessageOpen = 0;
  int32_t m_bBreak = 0;

  // Starts the flow for the scene's current character; a stage-start flow runs its parallel
  // commands of kind 16 and above once each and stops again at once.
  void Start();
  // Stops the flow of `chara`: every command's remaining time cleared, the flow's group flagged
  // as ended for the end of the character's flow pass. 0 when it was not running.
  int Stop(cChara& chara);
  // One logic step of a running flow; 1 when the flow has finished.
  int Step();
  void Pause() { m_bPaused = 1; }
  void Resume() { m_bPaused = 0; }
  // Stopped for good: never steps or fires again.
  void Halt(cChara& chara);
  // The trigger of the flow's record.
  int Trigger() const;
  void Visit(cPlayStateVisitor& visitor) const;

  // The play fields (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nIndex", &cRunningFlow::m_nIndex);
    f(kPlay, "m_nSerial", &cRunningFlow::m_nSerial);
    f(kNotPlay, "m_pFlow", &cRunningFlow::m_pFlow);  // into the record: set again from m_nIndex
    f(kNotPlay, "m_nTrigger", &cRunningFlow::m_nTrigger);  // the record's, set with m_pFlow
    f(kNotPlay, "m_nGroup", &cRunningFlow::m_nGroup);      // the record's, set with m_pFlow
    f(kPlay, "m_bCondLatched", &cRunningFlow::m_bCondLatched);
    f(kNotPlay, "m_bLastDone", &cRunningFlow::m_bLastDone);  // the last command's m_bDone, kept with it
    f(kNotPlay, "m_KeyConds", &cRunningFlow::m_KeyConds);  // into the record, with the flow
    f(kPlay, "m_bKeyLatched", &cRunningFlow::m_bKeyLatched);
    f(kPlay, "m_Commands", &cRunningFlow::m_Commands);
    f(kPlay, "m_AnimeCues", &cRunningFlow::m_AnimeCues);
    f(kPlay, "m_bRunning", &cRunningFlow::m_bRunning);
    f(kPlay, "m_bPaused", &cRunningFlow::m_bPaused);
    f(kPlay, "m_bHalted", &cRunningFlow::m_bHalted);
    f(kPlay, "m_bRemovePending", &cRunningFlow::m_bRemovePending);
    f(kPlay, "m_nCursor", &cRunningFlow::m_nCursor);
    f(kPlay, "m_nElapsed", &cRunningFlow::m_nElapsed);
    f(kPlay, "m_nInputDir", &cRunningFlow::m_nInputDir);
    f(kPlay, "m_bFiredThisFrame", &cRunningFlow::m_bFiredThisFrame);
    f(kPlay, "m_bStartedThisFrame", &cRunningFlow::m_bStartedThisFrame);
    f(kPlay, "m_bMessageOpen", &cRunningFlow::m_bMessageOpen);
    f(kPlay, "m_bBreak", &cRunningFlow::m_bBreak);
  }
};

// The triggers a character's running flows have, taken from them wherever they change: firing a
// trigger that none of them has is over at once.
class cFlowTriggerSet {
 public:
  void Take(const std::vector<cRunningFlow>& flows);
  // False only when no flow has `trigger`.
  bool MayHave(int trigger) const {
    return trigger < 0 || trigger >= kBits || (m_nBits >> trigger & 1u) != 0;
  }

 private:
  static constexpr int kBits = 32;
  uint32_t m_nBits = 0;  // bit t: a flow has trigger t
};

// The operations of the flow-operation command on a flow `flow` of `chara` ("開始", "終了",
// "一時停止", "再開", "削除", "永久停止"). Each but the resume ends the target's current step.
enum FlowOperation { kFlowOpStart = 0, kFlowOpEnd, kFlowOpPause, kFlowOpResume, kFlowOpDelete, kFlowOpHalt };
void ApplyFlowOperation(cChara& chara, cRunningFlow& flow, int operation);

// An animation started by a command of a running flow.
class cCommandAnime {
 public:
  cAnime m_Anime;
  int32_t m_bHold = 1;
  int32_t m_nLead = 0;      // counted down once per drawn frame; may go negative
  int32_t m_nCmdTicks = 0;
  int32_t m_nFlowSerial = 0;
  int32_t m_bEnding = 0;

  void Visit(cPlayStateVisitor& visitor) const;

  // Every member is play state (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_Anime", &cCommandAnime::m_Anime);
    f(kPlay, "m_bHold", &cCommandAnime::m_bHold);
    f(kPlay, "m_nLead", &cCommandAnime::m_nLead);
    f(kPlay, "m_nCmdTicks", &cCommandAnime::m_nCmdTicks);
    f(kPlay, "m_nFlowSerial", &cCommandAnime::m_nFlowSerial);
    f(kPlay, "m_bEnding", &cCommandAnime::m_bEnding);
  }
};
