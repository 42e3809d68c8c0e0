#include "game/runtime/behaviour/ItemCommands.h"

#include "foundation/ReportLog.h"
#include "game/runtime/behaviour/AcquireItem.h"
#include "game/runtime/behaviour/CommandDispatch.h"
#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/behaviour/StageCommands.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Flow.h"

namespace {

enum FlowChange { kFlowAdd = 0, kFlowReplace = 1, kFlowDelete = 2 };

int Param(const cEdCommand& command, int index) {
  return index < static_cast<int>(command.m_vnParam.size()) ? command.m_vnParam[static_cast<size_t>(index)] : 0;
}

// A command of an item runs once, as a flow's command of the same name does.
int RunAsFlowCommand(cChara& chara, const cEdCommand& command, int moveKind) {
  cRunningCommand running;
  running.SetCommand(const_cast<cEdCommand*>(&command));
  return CommandExecutorTable[moveKind](chara, running);
}

int ItemNothing(cChara& /*chara*/, const cEdCommand& /*command*/) { return 0; }

int ItemChangeFlows(cChara& chara, const cEdCommand& command) {
  ChangeHeroFlows(chara, command, 0);
  return 0;
}

int ItemStageClear(cChara& chara, const cEdCommand& command) {
  cRunningCommand running;
  running.SetCommand(const_cast<cEdCommand*>(&command));
  return ExecStageClear(chara, running);
}

// Only an item's first message opens with the animation.
int ItemMessage(cChara& chara, const cEdCommand& command) {
  cRunningCommand running;
  running.SetCommand(const_cast<cEdCommand*>(&command));
  return ExecItemMessage(chara, running);
}

// The commands of an item for `chara` as they stand, in order (RunItemCommands).
int RunCommands(cChara& chara, const std::vector<cEdCommand>& commands) {
  if (g_pStagePlay) g_pStagePlay->m_bItemCommand = 0;
  for (const cEdCommand& command : commands) {
    const int kind = command.m_cKind;
    if (command.m_cTable != kTableFlow || kind < 0 || kind >= kFlowKindCount) continue;
    const int result = ItemCommandTable[kind](chara, command);
    if (chara.m_nHp < 1) return 2;
    if (result != 0) return result;
  }
  return chara.m_nHp < 1 ? 2 : 0;
}

// `chara` takes an item of `record` shown as graphic `graphic`: its display above the hero, its
// sound and its commands. An item object's commands run from a copy of their own; a palette's
// record, which nothing changes during play, runs them as they stand (an item taken by a flow
// every logic step, its flow change holding hundreds of flows, is not copied for each take).
int TakeItem(const cEdItem& record, int graphic, cChara& chara, bool paletteRecord) {
  const cItemAcquisition acquisition;
  if (record.m_bShowAbove && (!g_pStagePlay || g_pStagePlay->m_Objects.RoomForItemIcon()))
    if (cHero* hero = dynamic_cast<cHero*>(&chara)) hero->ShowItemGain(record.m_cGraphicSource, graphic, record.m_sFrame);
  PlaySystemSoundOffset(static_cast<uint16_t>(record.m_sSound));
  return paletteRecord ? RunCommands(chara, record.m_vCommand) : RunItemCommands(chara, record.m_vCommand);
}

// Whether a change refused by a bound on flows is the first of the stage attempt, which writes
// the report-log line.
bool FirstFlowRefusal(cStagePlay* scene) {
  if (!scene || scene->m_bFlowBoundReported) return false;
  scene->m_bFlowBoundReported = true;
  return true;
}

// The frame's flow changes may add `count` flows more: they are counted (false when they would
// pass kMaxFlowsAddedInFrame, and nothing is counted).
bool SpendFrameFlows(cStagePlay* scene, int count) {
  if (!scene) return true;
  if (scene->m_nFlowsAddedFrame != scene->m_nFrame) {
    scene->m_nFlowsAddedFrame = scene->m_nFrame;
    scene->m_nFlowsAdded = 0;
  }
  if (count > kMaxFlowsAddedInFrame - scene->m_nFlowsAdded) {
    if (FirstFlowRefusal(scene))
      ReportLog("一つのフレームのフローの変更で追加されるフローが上限の %d 個を超えるため、フローの変更が行われませんでした。"
                "この試行では、上限を超えるフローの変更は行われません",
                kMaxFlowsAddedInFrame);
    return false;
  }
  scene->m_nFlowsAdded += count;
  return true;
}

// The flows of `flows` with every flow nested in their commands, at every depth: what a change
// copies (a command may hold flows of its own, 32 levels deep, and a change copies each of them
// three times over). Counting stops past `limit`.
int NestedFlowCount(const std::vector<cEdFlow>& flows, int limit) {
  int n = 0;
  for (const cEdFlow& flow : flows) {
    if (++n > limit) return n;
    for (const cEdCommand& command : flow.m_vCommand)
      if (!command.m_vFlow.empty() && (n += NestedFlowCount(command.m_vFlow, limit - n)) > limit) return n;
  }
  return n;
}

// The running flows "変更" with flow ID `id` removes (ID 0: all of them).
int FlowsWithId(const cChara& chara, int id) {
  if (id == 0) return static_cast<int>(chara.m_RunningFlows.size());
  int n = 0;
  for (const cRunningFlow& flow : chara.m_RunningFlows)
    if (flow.m_pFlow && flow.m_pFlow->m_cId != 0 && flow.m_pFlow->m_cId == id) ++n;
  return n;
}

template <int kFlowKind>
int ItemFlowCommand(cChara& chara, const cEdCommand& command) {
  RunAsFlowCommand(chara, command, kFlowKind + kFlowKindOffset);
  return 0;
}

}  // namespace

const ItemCommand ItemCommandTable[kFlowKindCount] = {
    ItemNothing,                               // 0
    ItemChangeFlows,                           // 1 フローの変更
    ItemStageClear,                            // 2 ステージクリア
    ItemFlowCommand<kFlowCmdGameWait>,         // 3 ゲームウエイト
    ItemMessage,                               // 4 メッセージ
    ItemFlowCommand<kFlowCmdWarp>,             // 5 ワープ
    ItemFlowCommand<kFlowCmdSetTarget>,        // 6 ターゲットの設定
    ItemFlowCommand<kFlowCmdStatus>,           // 7 ステータスの操作
    ItemFlowCommand<kFlowCmdStatus2>,          // 8 ステータスの操作2
    ItemFlowCommand<kFlowCmdGetItem>,          // 9 アイテムの取得
    ItemFlowCommand<kFlowCmdGraphic>,          // 10 グラフィックの変更
    ItemFlowCommand<kFlowCmdAnimeSet>,         // 11 基本アニメセットの変更
    ItemFlowCommand<kFlowCmdAnime>,            // 12 アニメの実行
    ItemFlowCommand<kFlowCmdEffect>,           // 13 エフェクトの実行
    ItemFlowCommand<kFlowCmdCharaEffect>,      // 14 キャラエフェクトの実行
    ItemFlowCommand<kFlowCmdScrEffect>,        // 15 画面エフェクトの実行
    ItemFlowCommand<kFlowCmdPicture>,          // 16 ピクチャーの表示
    ItemFlowCommand<kFlowCmdScreenColor>,      // 17 画面の色を変更
    ItemFlowCommand<kFlowCmdBackground>,       // 18 背景の変更
    ItemFlowCommand<kFlowCmdSound>,            // 19 効果音の再生
    ItemFlowCommand<kFlowCmdBgm>,              // 20 BGMの再生
    ItemFlowCommand<kFlowCmdCode>,             // 21 コードの実行
};

int ChangeHeroFlows(cChara& chara, const cEdCommand& command, int deferred) {
  const int operation = Param(command, 0);
  const int adding = operation == kFlowAdd || operation == kFlowReplace ? static_cast<int>(command.m_vFlow.size()) : 0;
  cStagePlay* scene = g_pStagePlay;
  // Counted when issued, with the flows nested in them: a change queued for after the pass is no
  // longer copied past the bound.
  if (!deferred && adding > 0 && !SpendFrameFlows(scene, NestedFlowCount(command.m_vFlow, kMaxFlowsAddedInFrame)))
    return 0;
  cHero* hero = FirstPlayer();
  if (!deferred && hero && scene && scene->m_pCurChara == hero) {
    // The hero's flow list is being iterated: the change waits for the end of its pass.
    hero->m_vQueuedCommands.push_back(command);
    return 0;
  }
  if (adding > 0) {
    const int removed = operation == kFlowReplace ? FlowsWithId(chara, Param(command, 1)) : 0;
    if (static_cast<int>(chara.m_RunningFlows.size()) - removed + adding > kMaxHeldFlows) {
      if (FirstFlowRefusal(scene))
        ReportLog("キャラのフローが上限の %d 個を超えるため、フローの変更が行われませんでした。この試行では、"
                  "上限を超えるフローの変更は行われません",
                  kMaxHeldFlows);
      return 0;
    }
  }
  std::vector<cEdFlow> flows = command.m_vFlow;
  const int faceRight = chara.m_Record.m_cFaceRight;
  switch (operation) {
    case kFlowAdd:
      chara.BuildFlows(flows, faceRight, 1, -1);
      break;
    case kFlowReplace:
      chara.BuildFlows(flows, faceRight, 1, chara.RemoveFlows(Param(command, 1)));
      break;
    case kFlowDelete:
      chara.RemoveFlows(Param(command, 1));
      break;
    default:
      break;
  }
  return 0;
}

int RunItemCommands(cChara& chara, const std::vector<cEdCommand>& commands) {
  // The commands may change what the item's record holds: they run from a copy.
  const std::vector<cEdCommand> list = commands;
  return RunCommands(chara, list);
}

int AcquireItem(cItemObject* item, cChara& chara) {
  if (!item || item->m_nGraphic == 0 || item->m_Item.m_cAcquire == kAcquireNever || !item->m_bAppeared) return 0;
  return TakeItem(item->m_Item, item->m_nGraphic, chara, false);
}

int AcquireItemRecord(const cEdItem& record, cChara& chara) {
  if (record.m_sGraphic == 0 || record.m_cAcquire == kAcquireNever) return 0;
  return TakeItem(record, record.m_sGraphic, chara, true);
}
