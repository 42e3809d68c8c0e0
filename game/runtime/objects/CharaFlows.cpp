// A character's running flows: building them with the character or when flows are added during
// play, removing them, and keeping every running flow's pointers on its own flow record.
#include <algorithm>

#include "foundation/CheckedAt.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/play/ObjectNumbers.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Database.h"

namespace {

// The schedule of the command animations of one flow, from its built commands.
void BuildAnimeSchedule(cRunningFlow& flow) {
  // T is the start of the current command in sub-steps. Parallel commands get a cue too but do not
  // advance T, as the next command starts together with them.
  const int n = SubSteps();
  int T = 0;
  const std::vector<cRunningCommand>& cmds = flow.m_Commands;
  for (size_t j = 0; j < cmds.size(); ++j) {
    const cEdCommand& command = *cmds[j].m_pCommand;
    if (command.m_sAnime != 0) {
      const cEdAnime& anime = CheckedAt(g_Database.m_vAnime, command.m_sAnime);
      int lead = 0;
      for (const cEdAnimeFrame& frame : anime.m_vFrames) {
        // The lead is the time of the frames before the first one marked to run the command; with
        // no marked frame it is the length of the whole animation.
        if (frame.m_bRunCommand) break;
        lead += frame.m_nTime;
      }
      const int leadTicks = lead * 6;
      int need = n * leadTicks;
      cCommandAnimeCue cue;
      cue.m_nAnime = command.m_sAnime;
      cue.m_nCmdTicks = static_cast<int16_t>(command.m_sTime * 6);
      const int kind = command.MovementKind();
      cue.m_bHold = kind == kMoveSword || kind == kMoveJump ? 0 : 1;
      bool placed = false;
      // Walks back over the earlier non-parallel commands until their durations cover the lead, so
      // that the marked frame falls where the command starts.
      for (int k = static_cast<int>(j) - 1; k >= 0; --k) {
        if (cmds[static_cast<size_t>(k)].m_pCommand->m_cParallel) continue;
        need -= cmds[static_cast<size_t>(k)].m_nDuration;
        if (need <= 0) {
          cue.m_nFrame = T - n * leadTicks;
          cue.m_nSkip = 0;
          cue.m_nLead = static_cast<int16_t>(leadTicks);
          placed = true;
          break;
        }
      }
      if (!placed) {
        // The animation would have to start before the flow: it starts with the flow, part played.
        const int skip = std::min(need / n, leadTicks);
        cue.m_nFrame = 0;
        cue.m_nSkip = static_cast<int16_t>(skip);
        cue.m_nLead = static_cast<int16_t>(leadTicks - skip);
      }
      flow.m_AnimeCues.push_back(cue);
    }
    if (!command.m_cParallel) T += cmds[j].m_nDuration;
  }
}

// Points the running flow's key conditions and commands at `record`'s.
void PointAt(cRunningFlow& flow, cEdFlow& record) {
  flow.m_pFlow = &record;
  flow.m_nTrigger = record.m_cTrigger;
  flow.m_nGroup = record.m_cGroup;
  flow.m_KeyConds.resize(record.m_vKeyCond.size());
  for (size_t i = 0; i < record.m_vKeyCond.size(); ++i) flow.m_KeyConds[i] = &record.m_vKeyCond[i];
  // The command list is not resized here, so the caller must size it first; commands past the
  // shorter list keep the pointer they have.
  for (size_t i = 0; i < flow.m_Commands.size() && i < record.m_vCommand.size(); ++i)
    flow.m_Commands[i].SetCommand(&record.m_vCommand[i]);
}

}  // namespace

// Without `add`, `flows` gives only the count and the records are read from m_Record.m_vFlow,
// which must already hold them. With `add`, the records are inserted there first.
int cChara::BuildFlows(std::vector<cEdFlow>& flows, int mirror, int add, int position) {
  const int count = static_cast<int>(flows.size());
  int first = 0;
  if (!add) {
    m_RunningFlows.clear();
    m_RunningFlows.resize(flows.size());
  } else {
    const std::vector<cEdFlow> copies = flows;  // `flows` may be the record's own list
    std::vector<cEdFlow>& records = m_Record.m_vFlow;
    // A position that is negative or past the last record appends: with 3 records, 1 inserts
    // before the second and -1 gives 3.
    first = position >= 0 && position < static_cast<int>(records.size()) ? position : static_cast<int>(records.size());
    records.insert(records.begin() + first, copies.begin(), copies.end());
    m_RunningFlows.insert(m_RunningFlows.begin() + first, flows.size(), cRunningFlow());
  }

  const int n = SubSteps();
  for (int j = 0; j < count; ++j) {
    const int k = first + j;
    cRunningFlow& flow = CheckedAt(m_RunningFlows, k);
    cEdFlow& record = CheckedAt(m_Record.m_vFlow, k);
    flow = cRunningFlow();
    flow.m_nIndex = k;
    flow.m_nSerial = m_nNextFlowSerial;
    AdvanceObjectNumber(m_nNextFlowSerial);
    flow.m_Commands.resize(record.m_vCommand.size());
    PointAt(flow, record);
    for (cRunningCommand& cmd : flow.m_Commands) {
      const cEdCommand& command = *cmd.m_pCommand;
      // Clones add their share per index: time 5, clone time 1 and clone index 2 with n = 2 give 7
      // * 2 * 6 = 84 sub-steps.
      cmd.m_nDuration = (command.m_sTime + m_sCloneIndex * command.m_sTimeClone) * n * 6;
      if (const cEdMove* move = command.GetMove()) {
        cmd.m_dSpeed = (move->m_sSpeed + m_sCloneIndex * move->m_sSpeedClone) * 0.1 / SubStepsD();
        if (move->m_bInertia) cmd.m_dSpeedLimit = move->m_sMaxSpeed * 0.1 / SubStepsD();
        cmd.m_cDirMode = static_cast<uint8_t>(move->m_cDirection);
      }
      g_pStagePlay->SetUpCharaCommand(*this, cmd, mirror);
    }
    if (add && !record.m_bHoldRepeat) flow.m_bKeyLatched = 1;
  }
  // Inserting records shifts or reallocates the list, so the older flows' pointers and indexes
  // must be renewed too, not just those of the new flows.
  if (add) RebuildFlowPointers();
  m_FlowTriggers.Take(m_RunningFlows);
  // Needs the durations set above, and appends cues, so it must run once per freshly reset flow.
  for (int j = 0; j < count; ++j) BuildAnimeSchedule(CheckedAt(m_RunningFlows, first + j));
  return count;
}

void cChara::RemoveFlow(int index) {
  cRunningFlow& flow = CheckedAt(m_RunningFlows, index);
  // Stopping and reading the serial come before the erase, after which `flow` no longer refers to
  // this flow.
  flow.Stop(*this);
  RemoveCommandAnimes(flow.m_nSerial);
  if (index >= 0 && index < static_cast<int>(m_RunningFlows.size())) {
    m_RunningFlows.erase(m_RunningFlows.begin() + index);
    if (index < static_cast<int>(m_Record.m_vFlow.size())) m_Record.m_vFlow.erase(m_Record.m_vFlow.begin() + index);
  }
  RebuildFlowPointers();
}

// Id 0 removes every flow and returns 0; another id returns the index where the first match stood,
// or -1 when none matched.
int cChara::RemoveFlows(int id) {
  if (id == 0) {
    for (cRunningFlow& flow : m_RunningFlows) flow.Stop(*this);
    m_RunningFlows.clear();
    m_Record.m_vFlow.clear();
    m_CommandAnimes.clear();
    m_FlowTriggers.Take(m_RunningFlows);
    return 0;
  }
  int first = -1;
  for (size_t i = 0; i < m_RunningFlows.size();) {
    const cEdFlow* record = m_RunningFlows[i].m_pFlow;
    if (record && record->m_cId != 0 && record->m_cId == id) {
      if (first < 0) first = static_cast<int>(i);
      // The next flow moves into place i, so i stays. With ids 3, 5, 5, 2 and id 5, both removals
      // happen at index 1.
      RemoveFlow(static_cast<int>(i));
    } else {
      ++i;
    }
  }
  return first;
}

// The copied flows still point at the records they were built on; the rebuild turns them to this
// character's records, which must match them in number and order.
void cChara::SetFlowsAndRebuild(const std::vector<cRunningFlow>& runningFlows) {
  m_RunningFlows = runningFlows;
  RebuildFlowPointers();
}

// Running flow i belongs to record i. Call this after any change that moves either list; it does
// not recompute the animation cues.
void cChara::RebuildFlowPointers() {
  for (size_t i = 0; i < m_RunningFlows.size(); ++i) {
    cRunningFlow& flow = m_RunningFlows[i];
    flow.m_nIndex = static_cast<int>(i);
    PointAt(flow, CheckedAt(m_Record.m_vFlow, static_cast<int>(i)));
  }
  m_FlowTriggers.Take(m_RunningFlows);
}

