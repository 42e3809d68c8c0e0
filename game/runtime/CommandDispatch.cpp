#include "game/runtime/CommandDispatch.h"

#include "editor/model/Command.h"
#include "game/runtime/Chara.h"
#include "game/runtime/MoveCommands.h"
#include "game/runtime/RunningFlow.h"
#include "game/runtime/StageCommands.h"
#include "game/runtime/StageScene.h"

namespace {

// The waits, and the kinds whose executors come with their own parts of the runtime.
int ExecNothing(cChara& /*chara*/, cRunningCommand& /*cmd*/) { return 0; }

// The stage clear's result is the scene's end request.
int ExecStageClearRequest(cChara& chara, cRunningCommand& cmd) {
  const int result = ExecStageClear(chara, cmd);
  if (g_pStageScene) g_pStageScene->m_nEndRequest = result;
  return result;
}

}  // namespace

const CommandExecutor CommandExecutorTable[kMoveKindCount] = {
    ExecNothing,  // 0
    ExecNothing,  // 1 ウエイト
    ExecNothing,  // 2 直線移動
    ExecNothing,  // 3 地上折り返し移動
    ExecNothing,  // 4 円移動
    ExecNothing,  // 5 突撃移動
    ExecNothing,  // 6 誘導移動
    ExecNothing,  // 7 画面外回避移動
    ExecNothing,  // 8 移動の無効化
    ExecNothing,  // 9 向き変更
    ExecNothing,  // 10 ジャンプ
    ExecNothing,  // 11 ショット
    ExecNothing,  // 12 ソード
    ExecNothing,  // 13 ブロック召喚
    ExecNothing,  // 14 キャラ召喚
    ExecNothing,  // 15 アイテム召喚
    ExecNothing,  // 16 フローの操作
    ExecStageClearRequest,  // 17 ステージクリア
    ExecNothing,  // 18 ゲームウエイト
    ExecNothing,  // 19 メッセージ
    ExecNothing,  // 20 ワープ
    ExecNothing,  // 21 ターゲットの設定
    ExecNothing,  // 22 ステータスの操作
    ExecNothing,  // 23 ステータスの操作2
    ExecNothing,  // 24 アイテムの取得
    ExecNothing,  // 25 グラフィックの変更
    ExecNothing,  // 26 基本アニメセットの変更
    ExecNothing,  // 27 アニメの実行
    ExecNothing,  // 28 エフェクトの実行
    ExecNothing,  // 29 キャラエフェクトの実行
    ExecNothing,  // 30 画面エフェクトの実行
    ExecNothing,  // 31 ピクチャーの表示
    ExecNothing,  // 32 画面の色を変更
    ExecBackground,  // 33 背景の変更
    ExecSound,  // 34 効果音の再生
    ExecBgm,  // 35 BGMの再生
    ExecNothing,  // 36 コードの実行
};

// Kinds 2-7 and 10 prepare their commands (3 and 7 share one routine); the jump's comes with
// the characters' jumps.
const CommandSetup CommandSetupTable[kMoveKindCount] = {
    nullptr, nullptr, PrepareLineMove, PrepareTimeSpeedDistance, PrepareCircleMove, PrepareRushMove,
    PrepareHomingMove, PrepareTimeSpeedDistance,
};

int DispatchCommand(cChara& chara, cRunningCommand& cmd) {
  const int kind = cmd.m_pCommand ? cmd.m_pCommand->MovementKind() : 0;
  if (kind < 0 || kind >= kMoveKindCount) return 0;
  return CommandExecutorTable[kind](chara, cmd);
}

void SetupCommand(cChara& chara, cRunningCommand& cmd, int mirror) {
  const int kind = cmd.m_pCommand ? cmd.m_pCommand->MovementKind() : 0;
  if (kind < 0 || kind >= kMoveKindCount || !CommandSetupTable[kind]) return;
  CommandSetupTable[kind](chara, cmd, mirror);
}
