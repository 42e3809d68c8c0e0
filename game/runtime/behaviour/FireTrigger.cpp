#include "game/runtime/behaviour/FireTrigger.h"

#include "foundation/CheckedAt.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/behaviour/FlowConditions.h"
#include "game/runtime/behaviour/KeyConditions.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Flow.h"
#include "model/SystemData.h"

namespace {

// What every firing leaves behind: no character, flow or command is current.
void EndFiring(cStagePlay* scene) {
  if (!scene) return;
  scene->m_pCurChara = nullptr;
  scene->m_pCurFlow = nullptr;
  scene->m_pCurCommand = nullptr;
}

}  // namespace

void FireTrigger(cChara& chara, int trigger) {
  cStagePlay* scene = g_pStagePlay;
  // The cheap tests come first: this runs several times for every character in every logic
  // step, and most characters have no flow with most triggers.
  if (!chara.m_FlowTriggers.MayHave(trigger)) {
    EndFiring(scene);
    return;
  }
  if (scene) {
    // Its flows may start: a resting character is woken, however the firing reached it.
    scene->m_Objects.Wake(chara);
    scene->m_pCurChara = &chara;
  }
  const bool repeat = g_SystemData.m_bCompatFlowCheck != 0;
  for (size_t i = 0; i < chara.m_RunningFlows.size(); ++i) {
    cRunningFlow& flow = chara.m_RunningFlows[i];
    if (flow.m_nTrigger != trigger) continue;
    if (!repeat) {
      if (flow.m_bFiredThisFrame) continue;
      flow.m_bFiredThisFrame = 1;
    }
    if (flow.m_bRunning || flow.m_bPaused || flow.m_bHalted || flow.m_bStartedThisFrame) continue;
    const int group = flow.m_nGroup;
    if (trigger == kTriggerAlways && group != 0 &&
        (CheckedAt(chara.m_GroupBusy, group) || CheckedAt(chara.m_GroupStartedThisFrame, group)))
      continue;
    if (!CheckFlowConditions(flow, chara)) continue;
    if (!CheckKeyConditions(chara, flow)) continue;
    flow.m_nInputDir = CurrentDirectionIndex(chara, FlowInputState(chara));
    flow.Start();
  }
  EndFiring(scene);
}
