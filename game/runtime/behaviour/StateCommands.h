// The commands that act on the character itself, its flows, its target or its record: flow
// operations, target setting, the state changes ("ステータスの操作2"), item giving, graphic,
// animation set, animation and code. Each runs once when its flow reaches it.
//
// Every command has two forms: the executor of the flow command table (the character that runs
// the flow and its running command) and the form on the command record alone, which the item
// commands of the same names call with the hero.
#pragma once

#include "game/runtime/objects/RunningFlow.h"

class cChara;
class cEdCommand;

// An executor made of the record form: `run` on the running command's record; no result.
template <void (*run)(cChara&, const cEdCommand&)>
int RunOnRecord(cChara& chara, cRunningCommand& cmd) {
  if (cmd.m_pCommand) run(chara, *cmd.m_pCommand);
  return 0;
}

// "フローの操作" (kind 16): an operation on this flow, on all others, or on the flows of an ID.
void ExecFlowOperation(cChara& chara, const cEdCommand& command);
int ExecFlowOperation(cChara& chara, cRunningCommand& cmd);
// "ターゲットの設定" (kind 21).
void ExecTarget(cChara& chara, const cEdCommand& command);
int ExecTarget(cChara& chara, cRunningCommand& cmd);
// "ステータスの操作2" (kind 23).
void ExecStatus2(cChara& chara, const cEdCommand& command);
int ExecStatus2(cChara& chara, cRunningCommand& cmd);
// "アイテムの取得" (kind 24): the item's commands run for the hero; their end request (stage
// clear, the hero's death) becomes the scene's.
void ExecItemGet(cChara& chara, const cEdCommand& command);
int ExecItemGet(cChara& chara, cRunningCommand& cmd);
// "グラフィックの変更" (kind 25).
void ExecGraphic(cChara& chara, const cEdCommand& command);
int ExecGraphic(cChara& chara, cRunningCommand& cmd);
// "基本アニメセットの変更" (kind 26).
void ExecBasicAnimeSet(cChara& chara, const cEdCommand& command);
int ExecBasicAnimeSet(cChara& chara, cRunningCommand& cmd);
// "アニメの実行" (kind 27): the animation at the front of the command animations, forced.
void ExecAnime(cChara& chara, const cEdCommand& command);
int ExecAnime(cChara& chara, cRunningCommand& cmd);
// "コードの実行" (kind 36).
void ExecCode(cChara& chara, const cEdCommand& command);
int ExecCode(cChara& chara, cRunningCommand& cmd);
