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

class cChara;
class cEdCommand;
class cEdFlow;
class cEdKeyCond;
class cPlayStateVisitor;

// One command of a running flow.
class cRunningCommand {
 public:
  cEdCommand* m_pCommand = nullptr;
  int32_t m_bDone = 0;
  int32_t m_nDuration = 0;   // logic steps, fixed when built
  int32_t m_nRemaining = 0;  // logic steps left; 0 = not started in this run
  // Working fields of the command kinds.
  uint8_t m_cDirMode = 0;
  int32_t m_nTargetX = 0;
  int32_t m_nTargetY = 0;
  double m_dSpeed = 0;
  int32_t m_nAngle = 0;
  int32_t m_nParamA = 0;
  int32_t m_nParamB = 0;
  int32_t m_nParamC = 0;
  std::list<std::pair<double, double>> m_Trail;
  double m_dMoveX = 0;
  double m_dMoveY = 0;
  int32_t m_nFacingCode = 0;
  int32_t m_nSteps = 0;
  int32_t m_bStarted = 0;
  double m_dPhaseX = 0;
  double m_dPhaseY = 0;
  double m_dSpeedLimit = 0;
  int32_t m_nLastFacing = 0;

  // A new run of the command: its full duration, not done, the kind's step state cleared.
  void Reset();
  // One execution through the executor table for the scene's current character; 1 when the
  // command has finished (a remaining time of 0 or 1 executes exactly once).
  int Run();
  void Visit(cPlayStateVisitor& visitor) const;
};

// When a command's animation starts within its flow, and how long it holds.
struct cCommandAnimeCue {
  int32_t m_nFrame = 0;     // the flow's m_nElapsed at which the animation starts
  int16_t m_nAnime = 0;     // animation database entry
  int16_t m_nSkip = 0;      // ticks already passed when it starts
  int16_t m_nLead = 0;      // ticks before its "コマンドを実行する" frame, less m_nSkip
  int16_t m_nCmdTicks = 0;  // the command's time x 6
  int32_t m_bHold = 1;      // the command frame is held for the command's time
};

// One flow of a character while the stage plays.
class cRunningFlow {
 public:
  int32_t m_nIndex = 0;
  int32_t m_nSerial = 0;
  cEdFlow* m_pFlow = nullptr;
  int32_t m_bCondLatched = 0;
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
};
