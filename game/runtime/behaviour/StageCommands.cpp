/*
 * Runs commands that act on shared play state rather than on the character: the next stage number,
 * the world-map position, the loaded stage's backgrounds, and sound and music requests. Each
 * handler reads its numbers through Param, and only the stage clear returns 1; the others return
 * 0.
 */
#include "game/runtime/behaviour/StageCommands.h"

#include <algorithm>

#include "foundation/CheckedAt.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Stage.h"
#include "model/WorldMap.h"

namespace {

// Parameter `index` of the command through the checked access.
int Param(cRunningCommand& cmd, int index) {
  // Used for an empty parameter list: its single 0 makes parameter 0 read as 0, while higher
  // indexes reach CheckedAt out of range.
  static std::vector<int32_t> none(1, 0);
  if (!cmd.m_pCommand) return 0;
  std::vector<int32_t>& params = cmd.m_pCommand->m_vnParam.empty() ? none : cmd.m_pCommand->m_vnParam;
  return CheckedAt(params, index);
}

enum StageClearMove { kClearNextStage = 0, kClearStageNumber = 1, kClearWorld = 2 };

}  // namespace

int ExecStageClear(cChara& /*chara*/, cRunningCommand& cmd) {
  cStagePlay* scene = g_pStagePlay;
  const int move = Param(cmd, 0);
  const int next = move == kClearNextStage ? g_PlayState.m_nStageNo + 1 : move == kClearStageNumber ? Param(cmd, 1) : 0;
  if (scene) scene->m_nNextStageNo = next;
  if (Param(cmd, 2)) {
    // The min is applied first: with a width of 20 a request of 25 becomes 19, and a width of 0
    // gives -1, which max lifts to 0.
    g_PlayState.m_nMapX = std::max(0, std::min(Param(cmd, 3), g_WorldMap.m_nWidth - 1));
    g_PlayState.m_nMapY = std::max(0, std::min(Param(cmd, 4), g_WorldMap.m_nHeight - 1));
    g_PlayState.m_nMapDir = 0;
  }
  return 1;
}

int ExecBackground(cChara& /*chara*/, cRunningCommand& cmd) {
  const int n = Param(cmd, 0);
  if (n < 1 || n > static_cast<int>(g_Stage.m_vBack.size())) return 0;
  int32_t& shown = g_Stage.m_vBack[static_cast<size_t>(n - 1)].m_bShowAtStart;
  switch (Param(cmd, 1)) {
    case 0:
      shown = 1;
      break;
    case 1:
      shown = 0;
      break;
    case 2:
      shown ^= 1;
      break;
    default:
      break;
  }
  return 0;
}

int ExecSound(cChara& chara, cRunningCommand& cmd) {
  if (cmd.m_pCommand && cmd.m_pCommand->m_bSoundOnScreenOnly && !chara.m_bOnScreen) return 0;
  PlaySystemSoundOffset(static_cast<uint16_t>(Param(cmd, 0)));
  return 0;
}

int ExecBgm(cChara& /*chara*/, cRunningCommand& cmd) {
  PlayStageBgm(Param(cmd, 0), Param(cmd, 1));
  return 0;
}
