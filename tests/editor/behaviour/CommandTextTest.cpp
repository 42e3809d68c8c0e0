// The one-line texts of commands, compared byte for byte (the literals are Shift-JIS).
#include <windows.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "CommandTextFixture.h"
#include "foundation/MainWindow.h"
#include "editor/behaviour/CommandText.h"
#include "foundation/CheckedAt.h"

namespace command_text_test {
namespace {

// One command with the whole line expected for it; the first field is a label that is printed when
// the comparison fails.
struct LineCase {
  const char* what;
  cEdCommand command;
  std::string expected;
};

// The renderer table is chosen here and not taken from the command, so the caller must pass a
// command of the move table to get the matching name.
std::string MoveLine(const cEdCommand& command) {
  std::string out;
  CommandListText(out, command, MoveCommandRenderers);
  return out;
}

std::string FlowLine(const cEdCommand& command) {
  std::string out;
  CommandListText(out, command, FlowCommandRenderers);
  return out;
}

// A straight-type move aimed by direction and timed by speed and distance.
Cmd SpeedDistance(int kind, int speed, int distance, int unit) {
  // Move returns a reference to the temporary builder, and returning by value copies it before the
  // temporary ends. The lambda captures by value and runs at once inside Move.
  return Cmd(kind).Move([=](cEdMove& m) {
    m.m_cSetupType = 0;
    m.m_cDirection = 0;
    m.m_sAngle = 0;
    m.m_cTimingType = 2;
    m.m_sSpeed = static_cast<int16_t>(speed);
    m.m_sDistance = static_cast<int16_t>(distance);
    m.m_cDistanceUnit = static_cast<char>(unit);
  });
}

Cmd Circle(int timing, int speed, int start, int end) {
  return Cmd(kMoveCircle).Move([=](cEdMove& m) {
    m.m_cTimingType = static_cast<char>(timing);
    m.m_sSpeed = static_cast<int16_t>(speed);
    // The detail has no separate end angle: a circle starts at m_sAngle and ends at m_sDistance.
    m.m_sAngle = static_cast<int16_t>(start);
    m.m_sDistance = static_cast<int16_t>(end);
  });
}

// A line move by target coordinates (3, -2) with the given "used" flags.
Cmd Target(int kind, int useX, int useY) {
  return Cmd(kind).Move([=](cEdMove& m) {
    m.m_cSetupType = 1;
    m.m_bUseTargetX = static_cast<uint8_t>(useX);
    m.m_bUseTargetY = static_cast<uint8_t>(useY);
    // Both coordinates are set whatever the flags say, so a dash in the expected line, as in
    // (3,-), must come from the flag and not from a missing value.
    m.m_sTargetX = 3;
    m.m_sTargetY = -2;
    m.m_cTimingType = 0;
    m.m_sSpeed = 10;
  });
}

Cmd Summon(int kind, int mode, int palette, int index) {
  return Cmd(kind).Shot([=](cEdShot& s) {
    // Mode 0 summons, 1 erases, 2 does either, and another value prints nothing after the kind.
    // The mode matters for blocks; the character and item cases leave it at 0.
    s.m_cBlockSummonType = static_cast<char>(mode);
    s.m_cSummonPalette = static_cast<char>(palette);
    s.m_sSummonIndex = static_cast<int16_t>(index);
  });
}

Cmd Warp(int setup, int direction, int distance, int coordType, int x, int y) {
  return Cmd(kMoveWarp).Move([=](cEdMove& m) {
    m.m_cSetupType = static_cast<char>(setup);
    m.m_cDirection = static_cast<char>(direction);
    m.m_sDistance = static_cast<int16_t>(distance);
    m.m_cTargetType = static_cast<char>(coordType);
    m.m_sTargetX = static_cast<int16_t>(x);
    m.m_sTargetY = static_cast<int16_t>(y);
  });
}

// Status operation: "自分 の HP を ＋ 10" unless changed.
Cmd Status() { return Cmd(kMoveStatus).P(0, 0).P(3, 0).P(4, 1).P(5, 1).P(6, 0).P(7, 10); }

// Every movement kind 1-36 and the flow change, with the cases where a line reads otherwise.
std::vector<LineCase> LineCases() {
  // A text this long would show a cut by a fixed-size buffer somewhere on the way to the line.
  const std::string longText(5000, 'x');
  // A question mark after the time marks an estimate. Speed 20 over distance 4 is 4 * 16 = 64
  // dots, 64 / 2.0 / 6.0 = 5.33, shown as 5.3?; the same 4 in dots gives 0.3?. A circle of 360
  // degrees at speed 10 takes 360 / 10 * 10 / 6 = 60. Messages and pictures choose the prefix by
  // their duration setting: one that lasts until the stage ends reads P-∞ without the parallel
  // flag.
  return {
      {"parallel wait", Cmd(kMoveWait).Time(30).Parallel(), "P-30 ◆ ウエイト ◆"},
      {"wait", Cmd(kMoveWait).Time(30), "30 ◆ ウエイト ◆"},
      {"parallel flag other than 1", Cmd(kMoveWait).Time(30).Parallel(2), "30 ◆ ウエイト ◆"},
      {"negative time", Cmd(kMoveWait).Time(-5), "-5 ◆ ウエイト ◆"},

      {"line by speed and distance", SpeedDistance(kMoveLine, 20, 4, 0), "5.3? ◆ 直線移動 ◆ 前 速20 距4"},
      {"parallel line estimate", SpeedDistance(kMoveLine, 20, 4, 0).Parallel(), "P-5.3? ◆ 直線移動 ◆ 前 速20 距4"},
      {"line distance in dots", SpeedDistance(kMoveLine, 20, 4, 1), "0.3? ◆ 直線移動 ◆ 前 速20 距4dot"},
      {"line speed 0", SpeedDistance(kMoveLine, 0, 4, 0), "0.0? ◆ 直線移動 ◆ 前 速0 距4"},
      {"line angle -45, time and speed",
       Cmd(kMoveLine).Time(12).Move([](cEdMove& m) {
         m.m_cSetupType = 0;
         m.m_cDirection = 0;
         // A non-zero angle follows the direction's name directly with its sign, giving 前-45; an
         // angle of 0 adds nothing.
         m.m_sAngle = -45;
         m.m_cTimingType = 0;
         m.m_sSpeed = 30;
       }),
       "12 ◆ 直線移動 ◆ 前-45 時12 速30"},
      {"line time and distance in dots",
       Cmd(kMoveLine).Time(12).Move([](cEdMove& m) {
         m.m_cSetupType = 0;
         m.m_cDirection = 3;
         m.m_sAngle = 30;
         // Timing 1 prints time and distance, timing 0 time and speed, and timing 2 speed and
         // distance with an estimated time in front.
         m.m_cTimingType = 1;
         m.m_sDistance = 5;
         m.m_cDistanceUnit = 1;
       }),
       "12 ◆ 直線移動 ◆ 右30 時12 距5dot"},
      {"line target X and Y", Target(kMoveLine, 1, 1), "0 ◆ 直線移動 ◆ 目標(3,-2) 時0 速10"},
      {"line target X", Target(kMoveLine, 1, 0), "0 ◆ 直線移動 ◆ 目標(3,-) 時0 速10"},
      {"line target Y", Target(kMoveLine, 0, 1), "0 ◆ 直線移動 ◆ 目標(-,-2) 時0 速10"},
      {"line no target", Target(kMoveLine, 0, 0), "0 ◆ 直線移動 ◆ 目標(-,-) 時0 速10"},
      {"line other set-up and timing",
       Cmd(kMoveLine).Time(7).Move([](cEdMove& m) {
         // Value 5 is no known set-up or timing, so both parts are left out and the line ends
         // after the kind's name.
         m.m_cSetupType = 5;
         m.m_cTimingType = 5;
       }),
       "7 ◆ 直線移動 ◆"},

      {"ground turn",
       Cmd(kMoveGroundTurn).Time(20).Move([](cEdMove& m) {
         m.m_cTimingType = 0;
         m.m_sSpeed = 15;
       }),
       "20 ◆ 地上折り返し移動 ◆ 時20 速15"},
      {"circle by speed", Circle(1, 10, 0, 360), "60.0? ◆ 円移動 ◆ 速10 角0～360"},
      {"circle reversed", Circle(1, 10, 360, 0), "-60.0? ◆ 円移動 ◆ 速10 角360～0"},
      {"circle speed 0", Circle(1, 0, 0, 90).Parallel(), "P-0.0? ◆ 円移動 ◆ 速0 角0～90"},
      {"circle by time", Circle(0, 10, 0, 360).Time(40), "40 ◆ 円移動 ◆ 時40 角0～360"},
      {"circle other timing", Circle(3, 10, 0, 180).Time(40), "40 ◆ 円移動 ◆ 角0～180"},
      {"charge",
       Cmd(kMoveCharge).Time(10).Move([](cEdMove& m) {
         m.m_cTimingType = 1;
         m.m_sDistance = 8;
       }),
       "10 ◆ 突撃移動 ◆ 時10 距8"},
      {"homing estimate", SpeedDistance(kMoveHoming, 40, 3, 0).Parallel(), "P-2.0? ◆ 誘導移動 ◆ 速40 距3"},
      {"avoid move shows both targets", Target(kMoveDodge, 0, 0), "0 ◆ 画面外回避移動 ◆ 目標(3,-2) 時0 速10"},
      {"avoid move by direction", SpeedDistance(kMoveDodge, 20, 4, 0), "5.3? ◆ 画面外回避移動 ◆ 前 速20 距4"},
      {"movement off", Cmd(kMoveDisable).Time(50), "50 ◆ 移動の無効化 ◆"},
      {"facing", Cmd(kMoveFacing).P(0, 2), "0 ◆ 向き変更 ◆ ターゲットがいる方を向く"},

      {"jump", Cmd(kMoveJump).P(0, 0).P(2, 5), "? ◆ ジャンプ ◆ 高さ5"},
      {"jump adjustable", Cmd(kMoveJump).P(0, 1).P(2, 6), "? ◆ ジャンプ ◆ 高さ6"},
      {"parallel jump by inertia", Cmd(kMoveJump).Parallel().P(0, 2).P(2, 8).P(4, 3), "P-? ◆ ジャンプ ◆ 高さ3～8"},
      {"jump other type", Cmd(kMoveJump).P(0, 3), "? ◆ ジャンプ ◆"},

      {"shot",
       Cmd(kMoveShot).Time(5).Shot([](cEdShot& s) {
         s.m_cFormation = 2;
         s.m_cCount = 3;
         // The clone count goes in brackets after the count, 数3(1), and an angle offset of 0 is
         // not printed after the direction.
         s.m_cCloneCount = 1;
         s.m_cDirection = 2;
         s.m_sAngleOffset = 0;
         s.m_sSpeed = 50;
         s.m_nPower = 10;
         s.m_cTrajectory = 1;
       }),
       "5 ◆ ショット ◆ 拡散 数3(1) 左 速50 威10 主人公を狙う"},
      {"shot with angle",
       Cmd(kMoveShot).Shot([](cEdShot& s) {
         s.m_cFormation = 0;
         s.m_cCount = 1;
         s.m_cCloneCount = 0;
         s.m_cDirection = 0;
         s.m_sAngleOffset = -30;
         s.m_sSpeed = 80;
         // The power is printed in full, so seven digits have to come through uncut.
         s.m_nPower = 1000000;
         s.m_cTrajectory = 9;
       }),
       "0 ◆ ショット ◆ 直進A 数1(0) 前-30 速80 威1000000 落下"},
      {"sword",
       Cmd(kMoveSword).Time(8).Shot([](cEdShot& s) {
         // For a sword this field is the index into the sword types and not a flight path: 1 picks
         // ロングソード, the second entry of the fixture's list.
         s.m_cTrajectory = 1;
         s.m_nPower = 25;
       }),
       "8 ◆ ソード ◆ ロングソード 威25"},

      {"block summon past the palette", Summon(kMoveSummonBlock, 0, 0, 12), "0 ◆ ブロック召喚 ◆ 「012 」"},
      {"block summon", Summon(kMoveSummonBlock, 0, 0, 3), "0 ◆ ブロック召喚 ◆ 「003 ブロック3」"},
      {"block summon or erase", Summon(kMoveSummonBlock, 2, 1, 1), "0 ◆ ブロック召喚 ◆ 「001 ステージブロック1」"},
      {"block erase", Summon(kMoveSummonBlock, 1, 0, 3), "0 ◆ ブロック召喚 ◆ ブロックを消す"},
      {"block summon other mode", Summon(kMoveSummonBlock, 3, 0, 3), "0 ◆ ブロック召喚 ◆"},
      {"character summon", Summon(kMoveSummonChara, 0, 1, 2).Time(4), "4 ◆ キャラ召喚 ◆ 「002 ステージキャラ2」"},
      {"character summon other palette", Summon(kMoveSummonChara, 0, 2, 2), "0 ◆ キャラ召喚 ◆ 「002 」"},
      {"item summon", Summon(kMoveSummonItem, 0, 0, 1), "0 ◆ アイテム召喚 ◆ 「001 コモンアイテム1」"},
      {"item summon negative index", Summon(kMoveSummonItem, 0, 0, -1), "0 ◆ アイテム召喚 ◆ 「-01 」"},

      {"flow operation by id", Cmd(kMoveFlowOp).Time(9).P(0, 1).P(1, 2).P(2, 3), "0 ◆ フローの操作 ◆ 終了 IDで指定(C)"},
      {"flow operation", Cmd(kMoveFlowOp).P(0, 0).P(1, 0), "0 ◆ フローの操作 ◆ 開始 このフロー"},
      {"stage clear ignores time", Cmd(kMoveStageClear).Time(30), "0 ◆ ステージクリア ◆"},
      {"game wait", Cmd(kMoveGameWait).Parallel().P(0, 25), "P-25 ◆ ゲームウエイト ◆"},

      {"message until the key, parallel", Cmd(kMoveMessage).Parallel().P(6, 0).Text("こんにちは"),
       "? ◆ メッセージ ◆ こんにちは"},
      {"message until the stage ends", Cmd(kMoveMessage).P(6, 1).Text("A"), "P-∞ ◆ メッセージ ◆ A"},
      {"timed message", Cmd(kMoveMessage).P(6, 2).P(7, 40).Text("A"), "40 ◆ メッセージ ◆ A"},
      {"timed parallel message", Cmd(kMoveMessage).Parallel().P(6, 2).P(7, 40).Text("A"), "P-40 ◆ メッセージ ◆ A"},
      {"message other duration", Cmd(kMoveMessage).P(6, 3).Text("A"), " ◆ メッセージ ◆ A"},
      {"message erase", Cmd(kMoveMessage).P(15, 1).P(6, 2).P(7, 40).Text("A"), "P-0 ◆ メッセージ ◆ メッセージの消去"},
      {"long message kept whole", Cmd(kMoveMessage).P(6, 1).Text(longText), "P-∞ ◆ メッセージ ◆ " + longText},
      {"message of two lines on one line", Cmd(kMoveMessage).P(6, 1).Text("こんにちは、旅人よ！\r\nコインを取ったね。"),
       "P-∞ ◆ メッセージ ◆ こんにちは、旅人よ！ コインを取ったね。"},
      {"message breaks of every kind and a tab", Cmd(kMoveMessage).P(6, 1).Text("A\r\n\r\nB\nC\rD\tE"),
       "P-∞ ◆ メッセージ ◆ A  B C D E"},

      {"warp by direction", Warp(0, 3, 7, 0, 0, 0), "0 ◆ ワープ ◆ 方向と距離で指定 右 距7"},
      {"warp from the target", Warp(1, 12, 2, 0, 0, 0), "0 ◆ ワープ ◆ ターゲットからの方向と距離で指定 入力方向 距2"},
      {"warp to coordinates", Warp(2, 0, 0, 1, 4, -3), "0 ◆ ワープ ◆ 目標座標で指定 絶対座標 (4,-3)"},
      {"set target", Cmd(kMoveSetTarget).P(0, 2), "0 ◆ ターゲットの設定 ◆ 最も近いキャラ"},

      {"status of self plus a constant", Status(), "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ 10"},
      {"common variable set to a random range", Status().P(0, 1).P(1, 0).P(2, 3).P(5, 0).P(6, 1).P(8, 1).P(9, 6),
       "0 ◆ ステータスの操作 ◆ 「003 コモン3」を ＝ 1～6"},
      {"character variable minus a stage variable in percent",
       Status().P(3, 1).P(4, 0).P(2, 1).P(5, 2).P(6, 3).P(10, 1).P(11, 2).P(14, 1),
       "0 ◆ ステータスの操作 ◆ ターゲット の 「1 キャラ変数-1」を － 「002 ステージ2」%"},
      {"system status times a status", Status().P(3, 2).P(4, 3).P(5, 3).P(6, 2).P(12, 0).P(13, 2),
       "0 ◆ ステータスの操作 ◆ スコア を × 自分 の SP"},
      {"status by a character variable", Status().P(6, 2).P(12, 1).P(13, 0).P(11, 8),
       "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ ターゲット の 「8 キャラ変数-8」"},
      {"status by a system status", Status().P(6, 2).P(12, 2).P(13, 0), "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ 時間"},
      {"other sides", Status().P(0, 2).P(6, 4), "0 ◆ ステータスの操作 ◆ ＋"},

      {"state", Cmd(kMoveStatus2).P(0, 0).P(1, 1).P(2, 1), "0 ◆ ステータスの操作2 ◆ 自分 の 透明 を ON にする"},
      {"giant state starts at 1", Cmd(kMoveStatus2).P(0, 1).P(1, 5).P(2, 1),
       "0 ◆ ステータスの操作2 ◆ ターゲット の 巨大化 を しない にする"},
      {"giant state x9", Cmd(kMoveStatus2).P(0, 1).P(1, 5).P(2, 3), "0 ◆ ステータスの操作2 ◆ ターゲット の 巨大化 を ×9 にする"},
      {"system state", Cmd(kMoveStatus2).P(0, 2).P(1, 0).P(2, 1),
       "0 ◆ ステータスの操作2 ◆ 横スクロール を オートスクロール にする"},
      {"other owner", Cmd(kMoveStatus2).P(0, 3), "0 ◆ ステータスの操作2 ◆"},

      {"item from the common palette", Cmd(kMoveGetItem).Time(3).P(0, 0).P(1, 1), "3 ◆ アイテムの取得 ◆ 「001 コモンアイテム1」"},
      {"item from the stage palette", Cmd(kMoveGetItem).P(0, 1).P(1, 2), "0 ◆ アイテムの取得 ◆ 「002 ステージアイテム2」"},
      {"item past the palette", Cmd(kMoveGetItem).P(0, 1).P(1, 3), "0 ◆ アイテムの取得 ◆ 「003 」"},
      {"item of another palette", Cmd(kMoveGetItem).P(0, 2).P(1, 1), "0 ◆ アイテムの取得 ◆ 「001 」"},

      {"graphic change", Cmd(kMoveGraphic).Time(5), "0 ◆ グラフィックの変更 ◆"},
      {"animation set", Cmd(kMoveAnimeSet).P(0, 1), "0 ◆ 基本アニメセットの変更 ◆ セットB"},
      {"anime time", Cmd(kMoveAnime).P(0, 1), "12 ◆ アニメの実行 ◆ 歩く"},
      {"anime time held at 9999", Cmd(kMoveAnime).Parallel().P(0, 2), "P-9999 ◆ アニメの実行 ◆ 長い"},

      {"effect", Cmd(kMoveEffect).P(0, 1), "30 ◆ エフェクトの実行 ◆ 爆発"},
      {"effect time in 16 bits", Cmd(kMoveEffect).P(0, 2), "-25576 ◆ エフェクトの実行 ◆ 長時間"},
      {"effect erase", Cmd(kMoveEffect).P(0, 0), "P-0 ◆ エフェクトの実行 ◆ エフェクトの消去"},
      {"parallel effect erase", Cmd(kMoveEffect).Parallel().P(0, 0), "P-0 ◆ エフェクトの実行 ◆ エフェクトの消去"},

      {"character effect there and back", Cmd(kMoveCharaEffect).P(0, 1).P(1, 2),
       "30 ◆ キャラエフェクトの実行 ◆ 揺れ 往復実行"},
      {"character effect looped", Cmd(kMoveCharaEffect).P(0, 1).P(2, 1), "15 ◆ キャラエフェクトの実行 ◆ 揺れ ループ実行"},
      {"character effect reversed", Cmd(kMoveCharaEffect).P(0, 1).P(1, 1), "15 ◆ キャラエフェクトの実行 ◆ 揺れ 反転実行"},
      {"no character effect", Cmd(kMoveCharaEffect).P(0, 0).P(1, 2), "0 ◆ キャラエフェクトの実行 ◆ なし"},
      {"screen effect", Cmd(kMoveScrEffect).Parallel().P(0, 1).P(1, 2).P(2, 1),
       "P-40 ◆ 画面エフェクトの実行 ◆ 波 往復実行 ループ実行"},

      {"picture until the key", Cmd(kMovePicture).Parallel().P(0, 1).P(8, 0), "? ◆ ピクチャーの表示 ◆ 絵1"},
      {"picture until the stage ends", Cmd(kMovePicture).P(0, 1).P(8, 1), "P-∞ ◆ ピクチャーの表示 ◆ 絵1"},
      {"timed picture", Cmd(kMovePicture).Parallel().P(0, 1).P(8, 2).P(9, 25), "P-25 ◆ ピクチャーの表示 ◆ 絵1"},
      {"picture erase", Cmd(kMovePicture).P(0, 0).P(8, 2).P(9, 25), "P-0 ◆ ピクチャーの表示 ◆ ピクチャーの消去"},

      {"screen colour", Cmd(kMoveScreenColor).P(0, 255).P(1, 128).P(2, 0).P(3, 50).P(5, 10),
       "10 ◆ 画面の色を変更 ◆ R255 G128 B0 50%"},
      {"screen colour flashing", Cmd(kMoveScreenColor).P(0, 255).P(1, 128).P(2, 0).P(3, 50).P(5, 10).P(6, 1).P(7, 3),
       "30 ◆ 画面の色を変更 ◆ R255 G128 B0 50% 瞬間表示 × 3"},
      {"screen colour back", Cmd(kMoveScreenColor).P(4, 1).P(5, 10), "10 ◆ 画面の色を変更 ◆ 元に戻す"},

      {"background", Cmd(kMoveBackground).P(0, 2).P(1, 2), "0 ◆ 背景の変更 ◆ 2番 を 反転(表示⇔非表示)"},
      {"sound", Cmd(kMoveSound).P(0, 1), "0 ◆ 効果音の再生 ◆ ジャンプ音"},
      {"music", Cmd(kMoveBgm).P(0, 1), "0 ◆ BGMの再生 ◆ 曲1"},
      {"code", Cmd(kMoveCode).Text("V[1]=2"), "0 ◆ コードの実行 ◆ V[1]=2"},
      {"code with a control character", Cmd(kMoveCode).Text("V[1]=2\x1b"), "0 ◆ コードの実行 ◆ V[1]=2 "},
  };
}

TEST_F(CommandTextTest, LinesOfEveryKind) {
  std::set<int> kinds;
  for (const LineCase& c : LineCases()) {
    EXPECT_EQ(MoveLine(c.command), c.expected) << c.what;
    kinds.insert(c.command.m_cKind);
  }
  // Every kind from 1 up needs at least one case, so a kind added to the table fails here until it
  // gets a line.
  for (int kind = 1; kind < kMoveKindCount; ++kind) EXPECT_TRUE(kinds.count(kind)) << "no line for kind " << kind;
}

TEST_F(CommandTextTest, FlowTableRendersTheSharedKindsAsTheMoveTable) {
  // The flow change prints 0 although the command's time is 20, while the parallel flag still adds
  // its prefix.
  EXPECT_EQ(FlowLine(Cmd(kFlowCmdChangeFlow, kTableFlow).Time(20)), "0 ◆ フローの変更 ◆");
  EXPECT_EQ(FlowLine(Cmd(kFlowCmdChangeFlow, kTableFlow).Time(20).Parallel()), "P-0 ◆ フローの変更 ◆");
  int shared = 0;
  for (const LineCase& c : LineCases()) {
    // Kinds below the stage clear exist in the move table alone, so they have no flow command to
    // compare with.
    if (c.command.m_cKind < kMoveStageClear) continue;
    cEdCommand flow = c.command;
    flow.m_cTable = kTableFlow;
    // A shared kind has the same renderer in both tables at numbers that differ by a fixed offset.
    // Table and kind must change together, because the name is looked up by both.
    flow.m_cKind = static_cast<char>(c.command.m_cKind - kFlowKindOffset);
    EXPECT_EQ(FlowLine(flow), c.expected) << c.what;
    ++shared;
  }
  // This keeps the test from passing on an empty loop if the skip above ever took in too many
  // cases.
  EXPECT_GT(shared, 20);
  // The tables must hold the same function pointers here, which also covers text paths that no
  // line case takes.
  for (int kind = kFlowCmdStageClear; kind < kFlowKindCount; ++kind)
    EXPECT_EQ(FlowCommandRenderers[kind], MoveCommandRenderers[kind + kFlowKindOffset]) << kind;
}

TEST_F(CommandTextTest, EmptyKindsLeaveTheLineEmpty) {
  EXPECT_EQ(MoveCommandRenderers[0], nullptr);
  EXPECT_EQ(FlowCommandRenderers[0], nullptr);
  // The string starts with old text because the call has to clear it even when the kind has no
  // renderer; otherwise a list would show the previous row's text again.
  std::string out = "old text";
  CommandListText(out, Cmd(kMoveNone), MoveCommandRenderers);
  EXPECT_EQ(out, "");
  out = "old text";
  CommandListText(out, Cmd(kMoveWait).Time(1), FlowCommandRenderers);  // a move kind in the item's list
  // The renderer comes from the flow table, where kind 1 is the flow change and prints time 0
  // instead of 1. The name comes from the command's own table, where kind 1 is the wait.
  EXPECT_EQ(out, "0 ◆ ウエイト ◆") << "kind 1 of the flow table";
  // These are the first number past the table, one far past it and one below it; each must give an
  // empty line and not read outside the array.
  for (int kind : {static_cast<int>(kMoveKindCount), 100, -1}) {
    out = "old text";
    CommandListText(out, Cmd(kind), MoveCommandRenderers);
    EXPECT_EQ(out, "") << kind;
  }
}

TEST_F(CommandTextTest, BuildingBlocks) {
  // The leading mark stays in the result, which shows that these functions append and do not
  // replace what is there.
  std::string out = "<";
  AppendSeparator(out);
  // The expected symbol is spelled as bytes, so this check does not depend on how the source
  // file's characters are read.
  EXPECT_EQ(out, "< \x81\x9F");

  out = "<";
  AppendKindName(out, Cmd(kFlowCmdChangeFlow, kTableFlow));
  EXPECT_EQ(out, "< ◆ フローの変更");
  // The same kind number is used with the other table: number 1 gives the flow change in one and
  // the wait in the other.
  out.clear();
  AppendKindName(out, Cmd(kFlowCmdChangeFlow, kTableMove));
  EXPECT_EQ(out, " ◆ ウエイト");

  struct TimeCase {
    int value;
    int parallel;
    const char* expected;
  } times[] = {{30, 1, "P-30"}, {30, 0, "30"}, {-7, 1, "P--7"}, {70000, 0, "4464"}, {32768, 0, "-32768"}};
  // The time printed is the argument and not the command's own, which is 0 here. It is cut to 16
  // bits first: 70000 - 65536 = 4464, and 32768 turns into -32768. A negative parallel time keeps
  // its minus after the prefix, P--7.
  for (const TimeCase& t : times) {
    out = "<";
    AppendTimeText(out, Cmd(kMoveWait).Parallel(t.parallel), t.value);
    EXPECT_EQ(out, std::string("<") + t.expected) << t.value;
  }

  out = "<";
  // The arguments after the command work like those of printf, so format and values must match in
  // type; the parallel prefix goes before the formatted text.
  AppendParallelText(out, Cmd(kMoveWait).Parallel(), "%0.1lf?", 5.333);
  EXPECT_EQ(out, "<P-5.3?");
  // Formatting must size its buffer to the result; a name of 3000 characters comes back whole.
  const std::string name(3000, 'n');
  out.clear();
  AppendParallelText(out, Cmd(kMoveWait), "[%s]", name.c_str());
  EXPECT_EQ(out, "[" + name + "]");

  struct MoveEstimate {
    int speed, distance, unit;
    double expected;
  } moves[] = {{20, 4, 0, 64 / 2.0 / 6.0}, {20, 4, 1, 4 / 2.0 / 6.0}, {0, 4, 0, 0.0}, {-10, 3, 0, -8.0}};
  // Speed counts in tenths, so -10 over 3 units is 48 / -1.0 / 6.0 = -8. A negative speed keeps
  // its sign, and speed 0 gives 0.0 in place of a division by zero.
  for (const MoveEstimate& m : moves)
    EXPECT_DOUBLE_EQ(EstimateMoveTime(m.speed, m.distance, m.unit), m.expected) << m.speed << " " << m.distance;
  // The end angle is the first argument and the start angle the second, so swapping them gives
  // -60. At speed 30, 100 degrees take 100 / 30 * 10 / 6, about 5.6.
  EXPECT_DOUBLE_EQ(EstimateCircleTime(360, 0, 10), 60.0);
  EXPECT_DOUBLE_EQ(EstimateCircleTime(0, 360, 10), -60.0);
  EXPECT_DOUBLE_EQ(EstimateCircleTime(100, 0, 30), 100.0 / 30 * 10.0 / 6.0);
  EXPECT_DOUBLE_EQ(EstimateCircleTime(360, 0, 0), 0.0);
}

TEST_F(CommandTextTest, RenderersAppendAndChangeNothing) {
  for (const LineCase& c : LineCases()) {
    const cEdCommand before = c.command;
    std::string out = "前の行|";
    // The renderer is called straight from the table, without CommandListText, which clears the
    // string. The text already there must therefore survive in front of the line.
    MoveCommandRenderers[static_cast<int>(c.command.m_cKind)](out, c.command);
    EXPECT_EQ(out, "前の行|" + c.expected) << c.what;
    EXPECT_TRUE(before == c.command) << c.what;
  }
}

// Damaged commands: a line comes back for every kind and nothing closes the editor.
class DamagedCommandTextTest : public CommandTextTest {
 protected:
  void SetUp() override {
    CommandTextTest::SetUp();
    m_hPrevious = g_hMainWnd;
    m_PreviousClose = g_BadIndexClose;
    g_hMainWnd = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_BadIndexClose = BadIndexClose::Destroy;
  }
  // The window may already be gone if a test failed, hence the check before destroying it. The
  // globals go back before the base empties the lists.
  void TearDown() override {
    if (IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
    g_hMainWnd = m_hPrevious;
    g_BadIndexClose = m_PreviousClose;
    CommandTextTest::TearDown();
  }
  // The editor's window still exists and no close is waiting for it.
  void ExpectEditorOpen() {
    EXPECT_TRUE(IsWindow(g_hMainWnd));
    // Both forms of closing are looked for: a destroyed window above and a waiting WM_CLOSE here.
    // The filter lets just that message through, and PM_NOREMOVE leaves it in the queue.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
  }

 private:
  HWND m_hPrevious = nullptr;
  BadIndexClose m_PreviousClose = BadIndexClose::Post;
};

TEST_F(DamagedCommandTextTest, NamedCases) {
  // A number with no entry leaves its own part of the line empty and the rest intact: status 99
  // gives two spaces where the name would be, followed by the operator and the 10. Variables and
  // palette entries still show their number, as in 「099 」. A parameter that is absent reads as 0,
  // which is why the status command without parameters ends in ＝ 0.
  const LineCase cases[] = {
      {"label index 200", Cmd(kMoveFacing).P(0, 200), "0 ◆ 向き変更 ◆ "},
      {"negative label index", Cmd(kMoveSetTarget).P(0, -1), "0 ◆ ターゲットの設定 ◆ "},
      {"status index 99", Status().P(4, 99), "0 ◆ ステータスの操作 ◆ 自分 の  を ＋ 10"},
      {"character variable 0", Status().P(4, 0).P(2, 0), "0 ◆ ステータスの操作 ◆ 自分 の 「」を ＋ 10"},
      {"operator 200", Status().P(5, 200), "0 ◆ ステータスの操作 ◆ 自分 の HP を  10"},
      {"variable past the names", Status().P(0, 1).P(1, 1).P(2, 99), "0 ◆ ステータスの操作 ◆ 「099 」を ＋ 10"},
      {"variable of a third table", Status().P(0, 1).P(1, 5).P(2, 1), "0 ◆ ステータスの操作 ◆ 「001 」を ＋ 10"},
      {"state value below the giant's first", Cmd(kMoveStatus2).P(0, 0).P(1, 5).P(2, 0),
       "0 ◆ ステータスの操作2 ◆ 自分 の 巨大化 を  にする"},
      {"state index 99", Cmd(kMoveStatus2).P(0, 0).P(1, 99).P(2, INT_MIN), "0 ◆ ステータスの操作2 ◆ 自分 の  を  にする"},
      {"no parameters", Cmd(kMoveStatus).NoParams(), "0 ◆ ステータスの操作 ◆ 自分 の 「」を ＝ 0"},
      {"short parameters", Cmd(kMoveMessage).NoParams().P(6, 1).Text("A"), "P-∞ ◆ メッセージ ◆ A"},
      {"anime past the list", Cmd(kMoveAnime).P(0, 3), "0 ◆ アニメの実行 ◆ "},
      {"effect past the list", Cmd(kMoveEffect).P(0, 30), "0 ◆ エフェクトの実行 ◆ "},
      {"character effect past the list", Cmd(kMoveCharaEffect).P(0, 7).P(1, 2),
       "0 ◆ キャラエフェクトの実行 ◆  往復実行"},
      {"sound past the list", Cmd(kMoveSound).P(0, -3), "0 ◆ 効果音の再生 ◆ "},
      {"sword past the list",
       Cmd(kMoveSword).Shot([](cEdShot& s) {
         // The fixture has two sword types, so 50 is past the list: the name is left empty and the
         // power is still printed.
         s.m_cTrajectory = 50;
         s.m_nPower = 0;
       }),
       "0 ◆ ソード ◆  威0"},
      {"line move without its detail", Cmd(kMoveLine).Time(5), "5 ◆ 直線移動 ◆"},
      {"shot without its detail", Cmd(kMoveShot).Time(5), "5 ◆ ショット ◆"},
      {"colour with a huge flash count", Cmd(kMoveScreenColor).P(4, 1).P(5, 65536).P(6, 1).P(7, 65536),
       "0 ◆ 画面の色を変更 ◆ 元に戻す"},
  };
  // In the flash case 65536 * 65536 is 2 to the 32nd, whose low 16 bits are all 0, in line with
  // the expected time of 0.
  for (const LineCase& c : cases) EXPECT_EQ(MoveLine(c.command), c.expected) << c.what;
  // One check after all cases is enough: a destroyed window stays destroyed, and a posted close
  // stays queued because nothing here takes messages out.
  ExpectEditorOpen();
}

TEST_F(DamagedCommandTextTest, EveryKindWithBadNumbers) {
  // The values also differ once they are cut down. INT_MIN becomes 0 and INT_MAX becomes -1 in
  // both the char and the 16-bit fields, while 200 turns negative in a signed char but stays 200
  // in 16 bits.
  const int fills[] = {0, 200, -1, INT_MIN, INT_MAX};
  for (int table : {kTableMove, kTableFlow}) {
    const int kinds = table == kTableMove ? static_cast<int>(kMoveKindCount) : static_cast<int>(kFlowKindCount);
    for (int kind = 1; kind < kinds; ++kind) {
      for (int fill : fills) {
        // Each kind is tried without any detail and with both, so a renderer meets a null pointer
        // as well as a detail full of bad numbers.
        for (bool details : {false, true}) {
          Cmd cmd(kind, table);
          cmd.NoParams().Time(fill).Parallel(fill);
          // With fill 0 the list stays empty, which covers commands whose parameters are missing
          // altogether. Otherwise 18 are set, one more than the 17 of the message.
          if (fill != 0)
            for (int p = 0; p < 18; ++p) cmd.P(p, fill);
          if (details) {
            const char b = static_cast<char>(fill);
            const int16_t s = static_cast<int16_t>(fill);
            cmd.Move([=](cEdMove& m) {
              // All the choice fields get the same bad value at once, so several lookups in one
              // line can fail together.
              m.m_cSetupType = m.m_cDirection = m.m_cTimingType = m.m_cTargetType = m.m_cDistanceUnit = b;
              m.m_sAngle = m.m_sSpeed = m.m_sDistance = m.m_sTargetX = m.m_sTargetY = s;
            });
            cmd.Shot([=](cEdShot& sh) {
              sh.m_cFormation = sh.m_cDirection = sh.m_cTrajectory = sh.m_cSummonPalette = sh.m_cBlockSummonType = b;
              sh.m_sSummonIndex = sh.m_sAngleOffset = s;
            });
          }
          const std::string line = table == kTableMove ? MoveLine(cmd) : FlowLine(cmd);
          const std::string name = CommandKindName(table, kind);
          // What follows the name varies with the bad numbers, so the check asks just for the
          // kind's name between its separators. That still proves the renderer ran to that point
          // and the line was returned.
          EXPECT_NE(line.find(" ◆ " + name + " ◆"), std::string::npos) << table << " " << kind << " " << fill;
        }
      }
    }
  }
  ExpectEditorOpen();
}

}  // namespace
}  // namespace command_text_test
