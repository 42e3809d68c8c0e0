/*
 * Stops a running flow and hands the state of flows, their commands and their command animations
 * to a play-state visitor. Stop is the one method here that changes anything; the Visit methods
 * are const and only read. A flow visits its commands in turn, each in a scope with its index, so
 * equal field names of two commands stay apart.
 */
#include "game/runtime/RunningFlow.h"

#include "editor/model/Flow.h"
#include "foundation/CheckedAt.h"
#include "game/runtime/Chara.h"
#include "game/runtime/PlayStateHash.h"
#include "game/runtime/StageObject.h"

int cRunningFlow::Stop(cChara& chara) {
  // A flow that is already stopped returns here, so its group is not flagged a second time.
  if (!m_bRunning) return 0;
  m_bRunning = 0;
  for (cRunningCommand& cmd : m_Commands) cmd.m_nRemaining = 0;
  // Group 0 stands for no group, and a flow without a record is treated the same way: it stops
  // without flagging the character.
  const int group = m_pFlow ? m_pFlow->m_cGroup : 0;
  if (group != 0) {
    CheckedAt(chara.m_GroupEnded, group) = 1;
    chara.m_bGroupEndPending = 1;
  }
  return 1;
}

void cRunningCommand::Visit(cPlayStateVisitor& v) const {
  v.Int("m_bDone", m_bDone);
  v.Int("m_nDuration", m_nDuration);
  v.Int("m_nRemaining", m_nRemaining);
  v.Int("m_cDirMode", m_cDirMode);
  v.Int("m_nTargetX", m_nTargetX);
  v.Int("m_nTargetY", m_nTargetY);
  v.Real("m_dSpeed", m_dSpeed);
  v.Int("m_nAngle", m_nAngle);
  v.Int("m_nParamA", m_nParamA);
  v.Int("m_nParamB", m_nParamB);
  v.Int("m_nParamC", m_nParamC);
  // The length goes ahead of the points, so an empty trail still leaves a value.
  v.Int("m_Trail.size", static_cast<int64_t>(m_Trail.size()));
  for (const auto& point : m_Trail) {
    v.Real("m_Trail.x", point.first);
    v.Real("m_Trail.y", point.second);
  }
  v.Real("m_dMoveX", m_dMoveX);
  v.Real("m_dMoveY", m_dMoveY);
  v.Int("m_nFacingCode", m_nFacingCode);
  v.Int("m_nSteps", m_nSteps);
  v.Int("m_bStarted", m_bStarted);
  v.Real("m_dPhaseX", m_dPhaseX);
  v.Real("m_dPhaseY", m_dPhaseY);
  v.Real("m_dSpeedLimit", m_dSpeedLimit);
  v.Int("m_nLastFacing", m_nLastFacing);
}

void cRunningFlow::Visit(cPlayStateVisitor& v) const {
  v.Int("m_nIndex", m_nIndex);
  v.Int("m_nSerial", m_nSerial);
  v.Int("m_bCondLatched", m_bCondLatched);
  v.Int("m_bKeyLatched", m_bKeyLatched);
  for (size_t i = 0; i < m_Commands.size(); ++i) {
    cVisitScope scope(v, "m_Commands", static_cast<int>(i));
    m_Commands[i].Visit(v);
  }
  // Of the cues only their number is visited, not their frames or animations.
  v.Int("m_AnimeCues.size", static_cast<int64_t>(m_AnimeCues.size()));
  v.Int("m_bRunning", m_bRunning);
  v.Int("m_bPaused", m_bPaused);
  v.Int("m_bHalted", m_bHalted);
  v.Int("m_bRemovePending", m_bRemovePending);
  v.Int("m_nCursor", m_nCursor);
  v.Int("m_nElapsed", m_nElapsed);
  v.Int("m_nInputDir", m_nInputDir);
  v.Int("m_bFiredThisFrame", m_bFiredThisFrame);
  v.Int("m_bStartedThisFrame", m_bStartedThisFrame);
  v.Int("m_bMessageOpen", m_bMessageOpen);
  v.Int("m_bBreak", m_bBreak);
}

void cCommandAnime::Visit(cPlayStateVisitor& v) const {
  VisitAnime(v, "m_Anime", m_Anime);
  v.Int("m_bHold", m_bHold);
  v.Int("m_nLead", m_nLead);
  v.Int("m_nCmdTicks", m_nCmdTicks);
  v.Int("m_nFlowSerial", m_nFlowSerial);
  v.Int("m_bEnding", m_bEnding);
}
