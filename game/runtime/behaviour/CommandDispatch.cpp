#include "game/runtime/behaviour/CommandDispatch.h"

#include "game/runtime/objects/Chara.h"
#include "game/runtime/behaviour/FiringCommands.h"
#include "game/runtime/behaviour/MoveCommands.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/behaviour/StageCommands.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/behaviour/StateCommands.h"
#include "game/runtime/behaviour/StatusOperations.h"
#include "model/Command.h"

namespace {

// The waits, and the kinds whose executors come with their own parts of the runtime.
int ExecNothing(cChara& /*chara*/, cRunningCommand& /*cmd*/) { return 0; }

// The stage clear's result is the scene's end request.
int ExecStageClearRequest(cChara& chara, cRunningCommand& cmd) {
  const int result = ExecStageClear(chara, cmd);
  if (g_pStagePlay) g_pStagePlay->m_nEndRequest = result;
  return result;
}

}  // namespace

const CommandExecutor CommandExecutorTable[kMoveKindCount] = {
    ExecNothing,  // 0
    ExecNothing,  // 1 ウエイト
    ExecLineMove,  // 2 直線移動
    ExecGroundTurnMove,  // 3 地上折り返し移動
    ExecCircleMove,  // 4 円移動
    ExecRushMove,  // 5 突撃移動
    ExecHomingMove,  // 6 誘導移動
    ExecAvoidMove,  // 7 画面外回避移動
    ExecStopMove,  // 8 移動の無効化
    ExecTurn,  // 9 向き変更
    ExecJump,  // 10 ジャンプ
    ExecShot,  // 11 ショット
    ExecSword,  // 12 ソード
    ExecBlockSummon,  // 13 ブロック召喚
    ExecCharaSummon,  // 14 キャラ召喚
    ExecItemSummon,  // 15 アイテム召喚
    ExecFlowOperation,  // 16 フローの操作
    ExecStageClearRequest,  // 17 ステージクリア
    ExecGameWait,  // 18 ゲームウエイト
    ExecFlowMessage,  // 19 メッセージ
    ExecWarp,  // 20 ワープ
    ExecTarget,  // 21 ターゲットの設定
    OperateStatus,  // 22 ステータスの操作
    ExecStatus2,  // 23 ステータスの操作2
    ExecItemGet,  // 24 アイテムの取得
    ExecGraphic,  // 25 グラフィックの変更
    ExecBasicAnimeSet,  // 26 基本アニメセットの変更
    ExecAnime,  // 27 アニメの実行
    ExecEffect,  // 28 エフェクトの実行
    ExecCharaEffect,  // 29 キャラエフェクトの実行
    ExecScreenEffect,  // 30 画面エフェクトの実行
    ExecPicture,  // 31 ピクチャーの表示
    ExecScreenColour,  // 32 画面の色を変更
    ExecBackground,  // 33 背景の変更
    ExecSound,  // 34 効果音の再生
    ExecBgm,  // 35 BGMの再生
    ExecCode,  // 36 コードの実行
};

// Kinds 2-7 and 10 prepare their commands (3 and 7 share one routine).
const CommandSetup CommandSetupTable[kMoveKindCount] = {
    nullptr, nullptr, PrepareLineMove, PrepareTimeSpeedDistance, PrepareCircleMove, PrepareRushMove,
    PrepareHomingMove, PrepareTimeSpeedDistance, nullptr, nullptr, PrepareJump,
};

int DispatchCommand(cChara& chara, cRunningCommand& cmd) {
  const int kind = cmd.Kind();
  if (kind < 0 || kind >= kMoveKindCount) return 0;
  return CommandExecutorTable[kind](chara, cmd);
}

void SetupCommand(cChara& chara, cRunningCommand& cmd, int mirror) {
  const int kind = cmd.Kind();
  if (kind < 0 || kind >= kMoveKindCount || !CommandSetupTable[kind]) return;
  CommandSetupTable[kind](chara, cmd, mirror);
}
