// The commands run every frame. Each row is a stage of its own: 40 x 15 cells of the sample's
// first stage (its backgrounds, 10 sub-steps, no time limit) with the hero on the floor and
// thirty flying turrets over it, each with one "常時" flow of one command of the row's kind (no
// run time: the flow runs it and starts again). The item rows give the turrets a flow of
// "アイテムの取得" of the stage palette's item 1, whose one command is of the row's kind: the hero
// takes it thirty times each time the flows run. Some rows are the forms of a kind that cost
// most: a picture or message with an ID and without, until the stage ends or for 0.1 s; an
// effect or animation whose frames each last 99.9 s (and a movement command carrying such an
// animation); a toggling block summon; a chain of items each taking the next twice; a flow
// change of a flow that holds 999 flows. The last movement rows run several kinds in a flow that
// ends and starts again: a sound, an effect, a message and a picture in one flow, the same in a
// flow of a frame's length, and two flows a turret flipping a stage variable under conditions.
// The stage clear is left out: it ends the stage at its first run. The game's fonts and the
// stage's system surfaces are made as the game makes them, so that the messages render their
// texts and the frame draws what the game draws; each frame is the game's, its sounds handed to
// the game's main window served on a thread of its own, ended as the frame driver ends it (the
// frame rate's box and the present, unpaced).
#include "bench/FlowCommandBench.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "PlayBench.h"
#include "bench/BenchWindow.h"
#include "bench/ServedMainWindow.h"
#include "game/app/FrameDriver.h"
#include "foundation/PassTimers.h"
#include "game/app/SystemIni.h"
#include "game/graphics/Display.h"
#include "game/graphics/DrawRecording.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Font.h"
#include "game/graphics/Quad.h"
#include "game/model/AnimeTables.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/scene/PlayStateWalk.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/scene/StageScene.h"
#include "model/CommandVocabulary.h"
#include "model/Database.h"
#include "model/Flow.h"
#include "model/Move.h"
#include "model/PaletteFiles.h"
#include "model/Shot.h"
#include "model/Stage.h"
#include "model/StageFile.h"
#include "model/SystemData.h"
#include "sample/SampleContent.h"

namespace bench {
namespace {

constexpr int kTurrets = 30;
constexpr int kWarmUpFrames = 30;
constexpr int kStageWidth = 40, kStageHeight = 15;
constexpr double kFrameGoalMs = 16.7;
// The growth of the process's committed memory over the second half of a row that still counts
// as flat: what the allocator's own keeping may add.
constexpr double kFlatMemoryMB = 2.0;

// The game's fonts as its start-up makes them (System.ini's defaults): the messages render
// their texts with them, the status bar its figures.
class cBenchFonts {
 public:
  cBenchFonts() {
    SetIniDefaults(g_IniSettings, g_SystemData.m_vIniKeys);
    FillFontDefs(g_FontDefs);
    for (FONTDEF& def : g_FontDefs)
      if (def.bCache == 2) def.bCache = lpDTCon ? g_IniSettings.D3D_FontCache : g_IniSettings.DD_FontCache;
    if (!CreateFonts(g_Fonts, g_FontDefs, kGameFonts) ||
        !CreateDigitSheets(g_DigitSheets, g_DigitSheetInfo, kGameFonts, g_Fonts, g_FontDefs))
      printf("the fonts could not be made\n");
  }
  ~cBenchFonts() {
    for (cFont& font : g_Fonts) font.Release();
    for (DDSURFACEDATA& sheet : g_DigitSheets) DDReleaseSurface(&sheet);
  }
  cBenchFonts(const cBenchFonts&) = delete;
  cBenchFonts& operator=(const cBenchFonts&) = delete;
};

// A scene of the stage g_Stage holds, set up with the surfaces its start-up loads (the system
// surfaces of the stage with its backgrounds, and the per-stage ones), in play, every character
// acting, no key held; each frame it runs keeps its time from its start to the next one's in
// `times` and drops the requests it made (the sounds and music, kept by nobody). With
// `asTheGame` the frame is the game's instead: its requests go to the game's main window served
// on a thread of its own, and it ends as the frame driver ends it, with the frame rate's box
// (ShowFps=1) and the present (unpaced: frame rate 0).
void StartScene(cPlayBench& play, cStageScene& scene, std::vector<double>& times, bool asTheGame = false) {
  g_pStageScene = &scene;
  PrepareBenchScene(scene);
  FillBackgroundSlots();
  const std::vector<int> list = StageSurfaceList(0);
  if (!DDLoadSurfaces(g_SysSurfaces, list.data(), static_cast<int>(list.size())))
    printf("the stage's system surfaces could not be loaded\n");
  scene.SetStage(0, 1);
  scene.m_nState = kStagePlay;
  for (cNpcChara& c : StageObjects().m_Charas) c.m_bSkipRangeX = c.m_bSkipRangeY = 1;
  play.Keys().Clear();
  play.SetFrame(
      [&play, &scene, &times, asTheGame, last = 0.0]() mutable {
        const double start = Now();
        if (last > 0) times.push_back(start - last);
        last = start;
        if (asTheGame) g_FrameDriver.BeginFrame();
        scene.Run();
        play.Requests().Clear();
        if (asTheGame) g_FrameDriver.EndFrame();
      },
      asTheGame);
}

cEdCommand Command(int table, int kind, std::vector<int32_t> params) {
  cEdCommand command;
  command.m_cTable = static_cast<char>(table);
  command.m_cKind = static_cast<char>(kind);
  params.resize(std::max<size_t>(params.size(), static_cast<size_t>(CommandParamCount(table, kind))), 0);
  command.m_vnParam = std::move(params);
  return command;
}

cEdFlow Always(const cEdCommand& command) {
  cEdFlow flow;
  flow.m_cTrigger = kTriggerAlways;
  flow.m_vCommand = {command};
  return flow;
}

cEdCommand WithMove(cEdCommand command, int direction, int speed, int extra) {
  CreateMove(command.m_pMove);
  command.m_pMove->m_cDirection = static_cast<char>(direction);
  command.m_pMove->m_sSpeed = static_cast<int16_t>(speed);
  command.m_pMove->m_sExtraA = static_cast<int16_t>(extra);
  return command;
}

// A firing detail: one of something, 0.1 s of life for a shot, 1 s for a summon.
cEdCommand WithShot(cEdCommand command, int summonIndex) {
  CreateShot(command.m_pShot);
  cEdShot& shot = *command.m_pShot;
  shot.m_cCount = 1;
  shot.m_sGraphic = 1;
  shot.m_sSpeed = 20;
  shot.m_cSize = 1;
  shot.m_bFactionAsUser = 1;
  shot.m_bUseLifetime = 1;
  shot.m_sLifetime = 1;
  shot.m_bUseRange = 1;
  shot.m_sRange = 10;
  shot.m_sOffsetY = 64;  // summons two rows below the turret
  shot.m_cTrajectory = static_cast<char>(sample::kSwordBlade);
  shot.m_sSummonIndex = static_cast<int16_t>(summonIndex);
  return command;
}

// A row: its name and what the turrets' flow runs; the stage palette's item 1 holds `item`'s
// commands when the flow takes it. `prepare` changes the project for the row and `restore`
// puts it back.
struct cKindRow {
  std::string name;
  std::vector<cEdFlow> flows;  // of the turrets, `flowsEach` to a turret in turn
  std::vector<cEdItem> paletteItems;  // the stage palette's items from entry 1
  std::function<void()> prepare;
  std::function<void()> restore;
  size_t flowsEach = 1;
};

// A row of `command` while the frames of database entry `record` (an animation or an effect) are
// each shown 99.9 s: what the command starts lives for minutes. The frames and their step tables
// are put back after the row.
template <class Record>
cKindRow LongFramesRow(const char* name, const cEdCommand& command, Record& record,
                       void (*build)(std::vector<AnimeStepList>&), std::vector<AnimeStepList>& steps) {
  auto saved = std::make_shared<decltype(record.m_vFrames)>();
  return {name, {Always(command)}, {},
          [&record, saved, build, &steps] {
            *saved = record.m_vFrames;
            for (auto& frame : record.m_vFrames) frame.m_nTime = 999;
            build(steps);
          },
          [&record, saved, build, &steps] {
            record.m_vFrames = *saved;
            build(steps);
          }};
}

cEdCommand WithAnime(cEdCommand command, int anime) {
  command.m_sAnime = static_cast<int16_t>(anime);
  return command;
}

// What one run of a flow of the restarting rows shows, as turret `k`'s: a sound, an effect, a
// message and a picture, both with ID k, until the stage ends.
std::vector<cEdCommand> ShowingCommands(int k) {
  auto move = [](int kind, std::vector<int32_t> params) { return Command(kTableMove, kind, std::move(params)); };
  cEdCommand message = move(kMoveMessage, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, k, 1, 0, 1});
  message.m_strText = "メッセージ" + std::to_string(k);
  return {move(kMoveSound, {sample::kSoundCoin}), move(kMoveEffect, {sample::kEffectSpark, 1, 0, 0, 0, 0, 100, 0}),
          message, move(kMovePicture, {sample::kPictureSign, 0, 0, 0, 0, 0, 0, 100, 1, 1, 0, 0, 1, k})};
}

// Flows that end and start again with several kinds in a run: the four showing commands in one
// flow (a run of four logic steps); the same with six waits of 0 s more, a run of ten steps, so
// that the flow starts again every frame; and the flip: two flows a turret under a condition on
// stage variable 1, one setting it to 1 when it is 0 and the other to 0 when it is 1, each run
// showing the four.
std::vector<cKindRow> RestartingFlowRows() {
  std::vector<cKindRow> rows;
  rows.push_back({"restarting: 効果音, エフェクト, メッセージ (ID), ピクチャー (ID)", {}, {}, {}, {}});
  rows.push_back({"restarting every frame: the same and 6 ウエイト (0 s)", {}, {}, {}, {}});
  rows.push_back({"the flip: 2 flows flipping S1, each run the same four", {}, {}, {}, {}, 2});
  for (int k = 0; k < kTurrets; ++k) {
    cEdFlow flow;
    flow.m_cTrigger = kTriggerAlways;
    flow.m_vCommand = ShowingCommands(k);
    rows[0].flows.push_back(flow);
    flow.m_vCommand.insert(flow.m_vCommand.end(), 6, Command(kTableMove, kMoveWait, {}));
    rows[1].flows.push_back(flow);
    for (int value = 0; value < 2; ++value) {
      cEdCond turn;
      turn.m_cKind = kCondStageVar;
      turn.m_sNumber = 1;
      turn.m_cCompare = 0;  // "である"
      turn.m_nValue = value;
      cEdCommand set = Command(kTableMove, kMoveCode, {});
      set.m_strText = value == 0 ? "S1 = 1" : "S1 = 0";
      cEdFlow flip;
      flip.m_cTrigger = kTriggerAlways;
      flip.m_vCond = {turn};
      flip.m_vCommand = ShowingCommands(k);
      flip.m_vCommand.insert(flip.m_vCommand.begin(), set);
      rows[2].flows.push_back(flip);
    }
  }
  return rows;
}

// The kinds of the movement table, one row each (several for the forms that cost most).
std::vector<cKindRow> FlowCommandRows() {
  std::vector<cKindRow> rows;
  auto row = [&rows](const char* name, const cEdCommand& command) { rows.push_back({name, {Always(command)}, {}, {}, {}}); };
  auto move = [](int kind, std::vector<int32_t> params = {}) { return Command(kTableMove, kind, std::move(params)); };
  row("ウエイト", move(kMoveWait));
  row("直線移動", WithMove(move(kMoveLine), 2, 10, 0));
  row("地上折り返し移動", WithMove(move(kMoveGroundTurn), 2, 10, 0));
  row("円移動", WithMove(move(kMoveCircle), 0, 10, 2));
  row("突撃移動", WithMove(move(kMoveCharge), 2, 10, 0));
  row("誘導移動", WithMove(move(kMoveHoming), 2, 10, 0));
  row("画面外回避移動", WithMove(move(kMoveDodge), 2, 10, 0));
  row("移動の無効化", move(kMoveDisable));
  row("向き変更", move(kMoveFacing));
  row("ジャンプ", WithMove(move(kMoveJump), 0, 10, 0));
  row("ショット", WithShot(move(kMoveShot), 0));
  row("ソード", WithShot(move(kMoveSword), 0));
  row("ブロック召喚", WithShot(move(kMoveSummonBlock), sample::kBlockBrick));
  {
    cEdCommand toggle = WithShot(move(kMoveSummonBlock), sample::kBlockBrick);
    toggle.m_pShot->m_cBlockSummonType = 2;
    row("ブロック召喚 (反転)", toggle);
  }
  row("キャラ召喚 (a walker living 1 s)", WithShot(move(kMoveSummonChara), sample::kCharaWalker));
  row("アイテム召喚 (a coin living 1 s)", WithShot(move(kMoveSummonItem), sample::kPaletteCoin));
  row("フローの操作 (開始 of itself)", move(kMoveFlowOp, {0, 0, 0}));
  row("ゲームウエイト (0 s)", move(kMoveGameWait, {0}));
  for (const bool id : {true, false}) {
    for (const bool timed : {false, true}) {
      // 画面中央, ステージ終了まで表示 or 0.1 s, a window.
      cEdCommand message = move(kMoveMessage, {0, 0, 0, 0, 0, 0, timed ? 2 : 1, 1, 0, 0, 0, 0, id ? 1 : 0, 0, 1, 0, 1});
      message.m_strText = "メッセージ";
      rows.push_back({std::string("メッセージ") + (id ? " (ID)" : "") + (timed ? " (0.1 s)" : " (until the end)"),
                      {}, {}, {}, {}});
      for (int k = 0; k < kTurrets; ++k) {
        message.m_vnParam[13] = k;
        message.m_strText = "メッセージ" + std::to_string(k);
        rows.back().flows.push_back(Always(message));
      }
    }
  }
  row("ワープ", WithMove(move(kMoveWarp), 0, 0, 0));
  row("ターゲットの設定 (最も近いキャラ, 全勢力)", move(kMoveSetTarget, {2, 0, 1, 0, 1}));
  row("ステータスの操作 (score + 10)", move(kMoveStatus, {0, 0, 0, 2, 3, 1, 0, 10}));
  row("ステータスの操作2 (透明)", move(kMoveStatus2, {0, 1, 0}));
  row("アイテムの取得 (the coin)", move(kMoveGetItem, {0, sample::kPaletteCoin}));
  row("グラフィックの変更", move(kMoveGraphic, {1, sample::kGfxTurret, 0}));
  row("基本アニメセットの変更", move(kMoveAnimeSet, {sample::kSetStill}));
  row("アニメの実行", move(kMoveAnime, {sample::kAnimeShotPose}));
  row("アニメの実行 (entry 0)", move(kMoveAnime, {0}));
  rows.push_back(LongFramesRow("アニメの実行 (frames of 99.9 s)", move(kMoveAnime, {sample::kAnimeShotPose}),
                               g_Database.m_vAnime.at(sample::kAnimeShotPose), BuildAnimeStepLists, g_AnimeStepLists));
  row("エフェクトの実行", move(kMoveEffect, {sample::kEffectSpark, 1, 0, 0, 0, 0, 100, 0}));
  // The spark's frames each shown 99.9 s: every instance lives for minutes.
  rows.push_back(LongFramesRow("エフェクトの実行 (frames of 99.9 s)",
                               move(kMoveEffect, {sample::kEffectSpark, 1, 0, 0, 0, 0, 100, 0}),
                               g_Database.m_vEffect.at(sample::kEffectSpark), BuildEffectStepLists, g_EffectStepLists));
  row("キャラエフェクトの実行", move(kMoveCharaEffect, {sample::kCharaEffectBlink, 0, 0}));
  row("画面エフェクトの実行", move(kMoveScrEffect, {sample::kScrEffectShake, 0, 0}));
  for (const bool id : {true, false}) {
    // 画面中央, 100 %, ステージ終了まで表示, no pause.
    rows.push_back({std::string("ピクチャーの表示") + (id ? " (ID)" : ""), {}, {}, {}, {}});
    for (int k = 0; k < kTurrets; ++k)
      rows.back().flows.push_back(
          Always(move(kMovePicture, {sample::kPictureSign, 0, 0, 0, 0, 0, 0, 100, 1, 1, 0, 0, id ? 1 : 0, k})));
  }
  {
    // The command's own animation, its first frame the one of "コマンドを実行する": it starts with
    // each run of the flow and plays for minutes.
    cEdAnime& pose = g_Database.m_vAnime.at(sample::kAnimeShotPose);
    cKindRow carried = LongFramesRow("直線移動 with an animation (frames of 99.9 s)",
                                     WithAnime(WithMove(move(kMoveLine), 2, 10, 0), sample::kAnimeShotPose), pose,
                                     BuildAnimeStepLists, g_AnimeStepLists);
    carried.prepare = [&pose, lengthen = carried.prepare] {
      lengthen();
      pose.m_vFrames.at(0).m_bRunCommand = 1;
      BuildAnimeStepLists(g_AnimeStepLists);
    };
    rows.push_back(carried);
  }
  row("画面の色を変更", move(kMoveScreenColor, {255, 0, 0, 50, 0, 10, 0, 1}));
  row("背景の変更 (反転)", move(kMoveBackground, {1, 2}));
  row("効果音の再生", move(kMoveSound, {sample::kSoundCoin}));
  row("BGMの再生", move(kMoveBgm, {sample::kBgmStage, 1}));
  cEdCommand code = move(kMoveCode);
  code.m_strText = "hp = hp + 0";
  row("コードの実行", code);
  for (cKindRow& restarting : RestartingFlowRows()) rows.push_back(std::move(restarting));
  return rows;
}

// The kinds of the items' table: the turrets take the stage palette's item 1, which runs one
// command of the kind.
std::vector<cKindRow> ItemCommandRows() {
  std::vector<cKindRow> rows;
  const cEdFlow take = Always(Command(kTableMove, kMoveGetItem, {1, 1}));
  const cEdItem coin = g_CommonPalette.m_vItem.at(sample::kPaletteCoin);
  auto row = [&](const std::string& name, std::vector<cEdCommand> commands) {
    cEdItem item = coin;
    item.m_cInheritSource = 0;
    item.m_vCommand = std::move(commands);
    rows.push_back({"item: " + name, {take}, {item}, {}, {}});
  };
  // The flow kinds that mirror a movement kind, with that row's parameters.
  const struct {
    int kind;
    const char* name;
    std::vector<int32_t> params;
    const char* text;
  } kinds[] = {
      {kFlowCmdGameWait, "ゲームウエイト (0 s)", {0}, ""},
      {kFlowCmdMessage, "メッセージ (until the end)", {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1}, "メッセージ"},
      {kFlowCmdWarp, "ワープ", {}, ""},
      {kFlowCmdSetTarget, "ターゲットの設定", {2, 0, 1, 0, 1}, ""},
      {kFlowCmdStatus, "ステータスの操作 (score + 10)", {0, 0, 0, 2, 3, 1, 0, 10}, ""},
      {kFlowCmdStatus2, "ステータスの操作2 (向き固定)", {0, 2, 0}, ""},
      {kFlowCmdGetItem, "アイテムの取得 (the coin)", {0, sample::kPaletteCoin}, ""},
      {kFlowCmdGraphic, "グラフィックの変更", {1, sample::kGfxHero, 0}, ""},
      {kFlowCmdAnimeSet, "基本アニメセットの変更", {sample::kSetHero}, ""},
      {kFlowCmdAnime, "アニメの実行", {sample::kAnimeShotPose}, ""},
      {kFlowCmdEffect, "エフェクトの実行", {sample::kEffectSpark, 2, 0, 0, 0, 0, 100, 0}, ""},
      {kFlowCmdCharaEffect, "キャラエフェクトの実行", {sample::kCharaEffectBlink, 0, 0}, ""},
      {kFlowCmdScrEffect, "画面エフェクトの実行", {sample::kScrEffectShake, 0, 0}, ""},
      {kFlowCmdPicture, "ピクチャーの表示", {sample::kPictureSign, 0, 0, 0, 0, 0, 0, 100, 1, 1, 0, 0, 0, 0}, ""},
      {kFlowCmdScreenColor, "画面の色を変更", {255, 0, 0, 50, 0, 10, 0, 1}, ""},
      {kFlowCmdBackground, "背景の変更 (反転)", {1, 2}, ""},
      {kFlowCmdSound, "効果音の再生", {sample::kSoundCoin}, ""},
      {kFlowCmdBgm, "BGMの再生", {sample::kBgmStage, 1}, ""},
      {kFlowCmdCode, "コードの実行", {}, "hp = hp + 0"},
  };
  for (const auto& k : kinds) {
    cEdCommand command = Command(kTableFlow, k.kind, k.params);
    command.m_strText = k.text;
    if (k.kind == kFlowCmdWarp) command = WithMove(command, 0, 0, 0);
    row(k.name, {command});
  }
  // The flow change: all the hero's flows replaced by one flow of a wait.
  cEdCommand change = Command(kTableFlow, kFlowCmdChangeFlow, {1, 0});
  change.m_vFlow = {Always(Command(kTableMove, kMoveWait, {}))};
  row("フローの変更 (変更 of all for one flow)", {change});
  // The same with a flow that holds 999 flows in a command of its own: a change copies all of
  // them.
  cEdFlow holding = Always(Command(kTableMove, kMoveWait, {}));
  holding.m_vCommand[0].m_vFlow.assign(999, Always(Command(kTableMove, kMoveWait, {})));
  change.m_vFlow = {holding};
  row("フローの変更 (a flow holding 999 flows)", {change});
  // Items 1 to 10 of the stage palette, each taking the next twice: 1 023 takes a run.
  rows.push_back({"item: アイテムの取得 (10 items, each taking the next twice)", {take}, {}, {}, {}});
  for (int e = 1; e <= 10; ++e) {
    cEdItem item = coin;
    item.m_cInheritSource = 0;
    item.m_vCommand.clear();
    if (e < 10) item.m_vCommand.assign(2, Command(kTableFlow, kFlowCmdGetItem, {1, e + 1}));
    rows.back().paletteItems.push_back(item);
  }
  return rows;
}

// The row's stage in g_Stage: the floor, the hero at its left, the turrets over it.
// The rest of the settings are the sample's first stage's (its backgrounds, 10 sub-steps), its
// time limit off.
void MakeRowStage(const cKindRow& row) {
  g_Stage.m_nWidth = kStageWidth;
  g_Stage.m_nHeight = kStageHeight;
  g_Stage.m_bTimeLimit = 0;
  g_Stage.m_vBlock.clear();
  g_Stage.m_vChara.clear();
  g_Stage.m_vItem.clear();
  for (int x = 0; x < kStageWidth; ++x) {
    cEdBlock ground = g_CommonPalette.m_vBlock.at(sample::kBlockGround);
    ground.m_sX = static_cast<int16_t>(x);
    ground.m_sY = kStageHeight - 1;
    g_Stage.m_vBlock.push_back(ground);
  }
  g_Stage.m_vPaletteItem.assign(1, cEdItem());
  g_Stage.m_vPaletteItem.insert(g_Stage.m_vPaletteItem.end(), row.paletteItems.begin(), row.paletteItems.end());
  for (int k = 0; k < kTurrets; ++k) {
    cEdChara turret = g_CommonPalette.m_vChara.at(sample::kCharaTurret);
    turret.m_sX = static_cast<int16_t>(4 + k % 15);
    turret.m_sY = static_cast<int16_t>(kStageHeight - 6 + 2 * (k / 15));
    turret.m_nHeldItem = -1;
    turret.m_cFlying = kFlightPass;
    turret.m_vFlow.clear();
    for (size_t f = 0; f < row.flowsEach; ++f)
      turret.m_vFlow.push_back(row.flows.at((static_cast<size_t>(k) * row.flowsEach + f) % row.flows.size()));
    g_Stage.m_vChara.push_back(turret);
  }
  cEdChara hero = g_CommonPalette.m_vChara.at(sample::kCharaHero);
  hero.m_sX = 2;
  hero.m_sY = kStageHeight - 2;
  g_Stage.m_vChara.push_back(hero);
}

// Built with the pass timers: the time of each timed pass a frame since the last call (`frames`
// frames), under `label`; without a label the count only starts again.
void PrintPasses(const char* label, int frames) {
#ifdef TARVIX_PASS_TIMERS
  const std::vector<pass_timers::cPassTime> passes = pass_timers::Take();
  if (!label || frames <= 0) return;
  printf("  %s, the timed passes (ms a frame, calls a frame):\n", label);
  for (const pass_timers::cPassTime& t : passes)
    if (t.calls > 0) printf("  %-48s %10.2f %10.1f\n", t.name.c_str(), t.ms / frames, static_cast<double>(t.calls) / frames);
#else
  (void)label;
  (void)frames;
#endif
}

struct cRowFigures {
  double mean = 0, p95 = 0, worst = 0;
  double startMB = 0, halfMB = 0, endMB = 0;
  size_t charas = 0, shown = 0, effects = 0, pictures = 0, animes = 0;
};

double Rank(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Plays the stage g_Stage holds for `frames` frames after the warm-up, every frame's time taken
// from its start to the next one's; the memory at the start, after half the frames and at the
// end.
cRowFigures PlayTimed(cPlayBench& play, int frames, const char* label) {
  cRowFigures figures;
  cStageScene scene;
  std::vector<double> intervals;
  StartScene(play, scene, intervals, true);
  play.Step(kWarmUpFrames);
  intervals.clear();
  figures.startMB = CommittedMB();
  PrintPasses(nullptr, 0);
  play.Step(frames / 2);
  figures.halfMB = CommittedMB();
  play.Step(frames - frames / 2);
  figures.endMB = CommittedMB();
  PrintPasses(label, frames);
  play.SetFrame(nullptr);
  figures.mean = Mean(intervals);
  figures.p95 = Rank(intervals, 0.95);
  figures.worst = Rank(intervals, 1.0);
  figures.charas = StageObjects().CharasAlive();
  figures.shown = StageObjects().m_Display.size();
  figures.effects = StageObjects().m_Effects.size();
  figures.pictures = StageObjects().m_Pictures.size();
  for (const cNpcChara& c : StageObjects().m_Charas) figures.animes += c.m_CommandAnimes.size();
  g_pStageScene = nullptr;
  return figures;
}

// The end of a case played on a stage of its own: the frames hand nothing to it any more, the
// play's hashes are kept again and the stage it replaced is back.
void EndStage(cPlayBench& play, const cEdStage& savedStage) {
  play.SetFrame(nullptr);
  g_pStageScene = nullptr;
  play.KeepHashes(true);
  g_Stage = savedStage;
}

}  // namespace

double CommittedMB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.PagefileUsage) / 1048576.0;
}

void MeasureCommandKinds(cPlayBench& play, int frames, const GoalSink& goal) {
  const cEdStage savedStage = g_Stage;
  g_SystemData.m_bReplaySaveKeys = 0;
  play.KeepHashes(false);
  const cBenchFonts fonts;
  // Each row's frame is the game's: its sounds handed to the main window, the frame rate's box.
  const cServedMainWindow served(play);
  if (!served.Open()) printf("the main window could not be made\n");
  g_IniSettings.ShowFps = 1;
  g_FrameDriver.m_nFrameRate = 0;
  std::vector<cKindRow> rows = FlowCommandRows();
  for (cKindRow& row : ItemCommandRows()) rows.push_back(std::move(row));
  printf("\nEach command kind run every frame by %d characters, %d frames after %d of warm-up; a frame from its "
         "start to the next (ms); committed memory (MB)\n",
         kTurrets, frames, kWarmUpFrames);
  printf("%-56s %8s %8s %8s %8s %8s %8s %7s %6s %6s %6s %6s\n", "kind", "mean", "p95", "worst", "MB start",
         "MB half", "MB end", "charas", "shown", "effect", "pict", "anime");
  fflush(stdout);
  // TARVIX_BENCH_ROWS: only the rows whose names hold one of its texts (separated by '|').
  const char* only = getenv("TARVIX_BENCH_ROWS");
  const auto chosen = [only](const std::string& name) {
    if (!only || !*only) return true;
    const std::string texts = only;
    for (size_t from = 0; from <= texts.size();) {
      const size_t to = std::min(texts.find('|', from), texts.size());
      if (to > from && name.find(texts.substr(from, to - from)) != std::string::npos) return true;
      from = to + 1;
    }
    return false;
  };
  for (const cKindRow& row : rows) {
    if (!chosen(row.name)) continue;
    if (row.prepare) row.prepare();
    MakeRowStage(row);
    // TARVIX_BENCH_STAGES: a folder the rows' stages are written into (row N as N.stgq_677), to
    // be played in the game.
    if (const char* folder = getenv("TARVIX_BENCH_STAGES"); folder && *folder)
      g_Stage.Save((std::string(folder) + "\\" + std::to_string(&row - rows.data()) + ".stgq_677").c_str());
    const cRowFigures f = PlayTimed(play, frames, row.name.c_str());
    if (row.restore) row.restore();
    printf("%-56s %8.2f %8.2f %8.2f %8.1f %8.1f %8.1f %7zu %6zu %6zu %6zu %6zu\n", row.name.c_str(), f.mean, f.p95,
           f.worst, f.startMB, f.halfMB, f.endMB, f.charas, f.shown, f.effects, f.pictures, f.animes);
    fflush(stdout);
    goal(row.name + ", mean", f.mean, kFrameGoalMs);
    goal(row.name + ", MB grown in the 2nd half", f.endMB - f.halfMB, kFlatMemoryMB);
  }
  g_IniSettings.ShowFps = 0;
  g_FrameDriver.m_nFrameRate = 60;
  play.KeepHashes(true);
  g_Stage = savedStage;
}

void MeasureSummonChain(cPlayBench& play, int frames, const GoalSink& goal) {
  const cEdStage savedStage = g_Stage;
  g_SystemData.m_bReplaySaveKeys = 0;
  play.KeepHashes(false);
  const cBenchFonts fonts;
  // Stage palette characters 1 and 2: turrets whose flow summons the other one where it stands.
  cEdChara a = g_CommonPalette.m_vChara.at(sample::kCharaTurret);
  a.m_cInheritSource = 0;
  a.m_nHeldItem = -1;
  a.m_cFlying = kFlightPass;
  cEdCommand summon = WithShot(Command(kTableMove, kMoveSummonChara, {}), 2);
  summon.m_pShot->m_cSummonPalette = 1;
  summon.m_pShot->m_bUseRange = 0;
  summon.m_pShot->m_sOffsetY = 0;
  a.m_vFlow = {Always(summon)};
  cEdChara b = a;
  b.m_vFlow[0].m_vCommand[0].m_pShot->m_sSummonIndex = 1;
  cKindRow row{"chain", {a.m_vFlow[0]}, {}, {}, {}};
  MakeRowStage(row);
  g_Stage.m_nWidth = g_Stage.m_nHeight = 512;
  g_Stage.m_vPaletteChara = {cEdChara(), a, b};
  cStageScene scene;
  std::vector<double> times;
  StartScene(play, scene, times);
  printf("\n512 x 512, %d turrets whose \"常時\" flow summons the other kind (bounds: %zu characters, %zu awake summons); "
         "times in ms\n",
         kTurrets, StageObjects().StageBound(), kAwakeBound);
  printf("%8s %10s %10s %10s %10s\n", "frame", "charas", "frame ms", "MB", "seconds");
  fflush(stdout);
  const double begin = Now();
  int frame = 0;
  double growthWorst = 0;
  // The growth: until a bound is reached (or 3 000 frames).
  while (!StageObjects().NoRoomForChara() && frame < 3000) {
    play.Step(1);
    ++frame;
    if (!times.empty()) growthWorst = std::max(growthWorst, times.back());
    if (frame % 6 == 0)
      printf("%8d %10zu %10.2f %10.1f %10.1f\n", frame, StageObjects().CharasAlive(), times.empty() ? 0.0 : times.back(),
             CommittedMB(), (Now() - begin) / 1000);
    fflush(stdout);
  }
  times.clear();
  const double startMB = CommittedMB();
  PrintPasses(nullptr, 0);
  play.Step(frames / 2);
  const double halfMB = CommittedMB();
  play.Step(frames - frames / 2);
  const double endMB = CommittedMB();
  PrintPasses("at the bound", frames);
  printf("at the bound, %d frames: %zu characters, %zu awake summons, a frame mean %.2f ms, p95 %.2f, worst %.2f; private "
         "memory %.1f -> %.1f -> %.1f MB; the growth's worst frame %.2f ms, %d frames\n",
         frames, StageObjects().CharasAlive(), StageObjects().AwakeSummoned(), Mean(times), Rank(times, 0.95),
         Rank(times, 1.0), startMB, halfMB, endMB, growthWorst, frame);
  fflush(stdout);
  goal("summon chain on 512 x 512 at its bound, mean", Mean(times), kFrameGoalMs);
  goal("summon chain on 512 x 512 at its bound, MB grown in the 2nd half", endMB - halfMB, kFlatMemoryMB);
  EndStage(play, savedStage);
}

namespace {

// The storm's shot: ten aimed at the hero (speed 40, a spread of 10 degrees each, power 1, the
// spark as the hit effect), vanishing on a shot's touch when `vanishByShot`.
cEdCommand StormShot(bool vanishByShot) {
  cEdCommand fire = WithShot(Command(kTableMove, kMoveShot, {}), 0);
  cEdShot& shot = *fire.m_pShot;
  shot.m_bUseLifetime = 0;
  shot.m_bUseRange = 0;
  shot.m_sOffsetY = 0;
  shot.m_cTrajectory = 0;
  shot.m_sSpeed = 40;
  shot.m_bAimAtObject = 1;
  shot.m_cAimObject = 1;  // the hero
  shot.m_sSpreadAngle = 10;
  shot.m_cCloneCount = 9;  // ten shots a run, each with a spread of its own
  shot.m_nPower = 1;
  shot.m_sEffect = sample::kEffectSpark;
  shot.m_cVanishByShot = vanishByShot ? 1 : 0;
  return fire;
}

// The storm's stage: the turrets of `row` beside the hero (six columns of five from two cells to
// his right, each running its row flow in turn), the hero's HP 999 999, the shots that miss him
// leaving at the screen's edges, so that the storm keeps its size. With `twoFactions` every
// second turret is of faction 2 (the others of the enemy's, 1), and the turrets are not hit by
// shots ("無敵" 2), so that the two factions' shots cross without ending the turrets.
void MakeStormStage(const cKindRow& row, bool twoFactions) {
  MakeRowStage(row);
  g_Stage.m_vChara[g_Stage.m_vChara.size() - 1].m_nHP = 999999;  // the hero, placed last
  for (int k = 0; k < kTurrets; ++k) {
    cEdChara& turret = g_Stage.m_vChara[static_cast<size_t>(k)];
    turret.m_sX = static_cast<int16_t>(4 + k % 6);
    turret.m_sY = static_cast<int16_t>(kStageHeight - 7 + k / 6);
    if (twoFactions) {
      turret.m_cFaction = static_cast<char>(k % 2 == 0 ? 1 : 2);
      turret.m_cInvincible = 2;
    }
  }
  cEdStageVanish& vanish = g_Stage.m_Vanish[kVanishEnemyShot];
  vanish.m_bLeft = vanish.m_bRight = vanish.m_bTop = vanish.m_bBottom = 1;
  vanish.m_nLeftMargin = vanish.m_nRightMargin = vanish.m_nTopMargin = vanish.m_nBottomMargin = 0;
}

// Plays the storm's stage g_Stage holds, `frames` frames after the warm-up, then draws its last
// frame again `drawFrames` times as it stands: the drawing alone with its present.
void PlayStorm(cPlayBench& play, int frames, int drawFrames, const std::string& name, const std::string& what,
               const GoalSink& goal) {
  cStageScene scene;
  std::vector<double> times;
  StartScene(play, scene, times);
  play.Step(kWarmUpFrames);
  times.clear();
  const double startMB = CommittedMB();
  const int32_t firedBefore = scene.m_nNextShotId;
  size_t alive = 0, effects = 0;
  PrintPasses(nullptr, 0);
  double halfMB = startMB;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == frames / 2) {
      PrintPasses(nullptr, 0);
      halfMB = CommittedMB();
    }
    play.Step(1);
    alive += StageObjects().ShotsAlive();
    effects += StageObjects().m_Effects.size();
  }
  const double endMB = CommittedMB();
  PrintPasses((name + ", the second half").c_str(), frames - frames / 2);
  const unsigned long long hash = HashPlayState();
  size_t onScreen = 0;
  for (const cShotObject& shot : StageObjects().m_Shots) onScreen += shot.IsOnScreen() ? 1 : 0;
  std::vector<double> draws;
  play.SetFrame([&draws, &scene, last = 0.0]() mutable {
    const double start = Now();
    if (last > 0) draws.push_back(start - last);
    last = start;
    scene.Draw(1, 1, 0, 0);
  });
  PrintPasses(nullptr, 0);
  play.Step(drawFrames);
  PrintPasses((name + ", the last frame drawn again").c_str(), drawFrames);
  const double n = frames > 0 ? frames : 1;
  printf("\n%s, %d frames after %d: a frame mean %.2f ms, p95 %.2f, worst %.2f (from one frame's start to the "
         "next); %.0f shots fired a frame, %.0f alive and %.0f effects shown on average, the hero's HP %d; "
         "committed memory %.1f -> %.1f -> %.1f MB; the play's hash at the end %016llx. The last frame drawn "
         "again %d times as it stands (%zu shots on the screen, %zu effects): %.2f ms a frame, p95 %.2f\n",
         what.c_str(), frames, kWarmUpFrames, Mean(times), Rank(times, 0.95), Rank(times, 1.0),
         (scene.m_nNextShotId - firedBefore) / n, static_cast<double>(alive) / n, static_cast<double>(effects) / n,
         StageObjects().m_Heroes.empty() ? 0 : StageObjects().m_Heroes[0].m_nHp, startMB, halfMB, endMB, hash,
         drawFrames, onScreen, StageObjects().m_Effects.size(), Mean(draws), Rank(draws, 0.95));
  fflush(stdout);
  goal(what + ", mean", Mean(times), kFrameGoalMs);
  goal(what + ", MB grown in the 2nd half", endMB - halfMB, kFlatMemoryMB);
  play.SetFrame(nullptr);
  g_pStageScene = nullptr;
}

// The device's own rate beside a frame's drawing: the quads of the frame's copies (where each
// goes and its size), drawn from one sheet in one draw call after a clear, as blit_bench's raw
// row draws. Made from the copies a drawing of the scene recorded.
class cRawQuads {
 public:
  cRawQuads(const std::vector<cDrawCall>& blits, DDSURFACEDATA* sheet) : m_pSheet(sheet) {
    for (const cDrawCall& b : blits)
      if (b.w > 0 && b.h > 0) Add(b.x, b.y, b.w, b.h);
  }
  // blit_bench's frame: `count` sprites of 32 x 32 scattered over the screen.
  cRawQuads(int count, DDSURFACEDATA* sheet) : m_pSheet(sheet) {
    for (int i = 0; i < count; ++i) Add((i * 7919) % (640 - 32), (i * 104729) % (480 - 32), 32, 32);
  }
  size_t Quads() const { return m_vVertices.size() / 4; }
  void Draw() {
    DDClear(&BackBufferSD, 0xFF000000u);
    if (Quads() == 0 || Quads() > 16384 || !lpDevice || !m_pSheet->lpDT || !DDBeginScene() ||
        !DDSetRenderTarget(0, &BackBufferSD))
      return;
    DDApplyQuadStates(DDContextQuadStates());
    lpDevice->SetTexture(0, m_pSheet->lpDT->lpTexture);
    lpDevice->SetFVF(kQuadFVF);
    lpDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_vVertices.size()),
                                     static_cast<UINT>(Quads() * 2), m_vnIndices.data(), D3DFMT_INDEX16,
                                     m_vVertices.data(), sizeof(DDQUADVERTEX));
    DDSetRestingTarget();
  }

 private:
  void Add(int x, int y, int w, int h) {
    const WORD v = static_cast<WORD>(m_vVertices.size());
    m_vVertices.resize(m_vVertices.size() + 4);
    DDMakeQuad(&m_vVertices[m_vVertices.size() - 4], x, y, w, h, 0, 0, std::min(w, m_pSheet->nWidth),
               std::min(h, m_pSheet->nHeight), m_pSheet->nTexWidth, m_pSheet->nTexHeight, 0xFFFFFFFF);
    for (WORD k : {0, 1, 2, 2, 1, 3}) m_vnIndices.push_back(static_cast<WORD>(v + k));
  }

  DDSURFACEDATA* m_pSheet;
  std::vector<DDQUADVERTEX> m_vVertices;
  std::vector<WORD> m_vnIndices;
};

// Waits until the device has done all it was given (the frame before and its present), as
// blit_bench's frames do: each frame's time then holds its own drawing, which the device would
// otherwise finish during the frames after it.
class cDeviceWait {
 public:
  cDeviceWait() {
    if (lpDevice) lpDevice->CreateQuery(D3DQUERYTYPE_EVENT, &m_pQuery);
  }
  ~cDeviceWait() {
    if (m_pQuery) m_pQuery->Release();
  }
  cDeviceWait(const cDeviceWait&) = delete;
  cDeviceWait& operator=(const cDeviceWait&) = delete;
  void Wait() {
    if (!m_pQuery) return;
    m_pQuery->Issue(D3DISSUE_END);
    while (m_pQuery->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
    }
  }

 private:
  IDirect3DQuery9* m_pQuery = nullptr;
};

// The storm with one character of each faction other than the turrets' and the hero's parked far
// away (no flows, at the stage's far end): the pass of shots against characters meets their lists
// too. The logic alone (the frames played by a scene without their drawing), then the
// last frame drawn again as it stands, in turn frame by frame with the device's raw rate for the
// same quads (cRawQuads) and blit_bench's raw frame; each from its start to the end of the
// device's work on it, the present included.
void PlayParkedStorm(cPlayBench& play, int frames, int drawFrames, const GoalSink& goal) {
  MakeStormStage(cKindRow{"storm", {Always(StormShot(false))}, {}, {}, {}}, false);
  // The hero stays the last placed.
  std::vector<cEdChara> placed;
  for (size_t n = 0; n < g_Stage.m_vChara.size(); ++n) placed.push_back(g_Stage.m_vChara[n]);
  const cEdChara hero = placed.back();
  placed.pop_back();
  const int turrets = placed[0].m_cFaction;
  int parked = 0;
  for (int faction = 0; faction < kFactions; ++faction) {
    if (faction == turrets || faction == hero.m_cFaction) continue;
    cEdChara c = placed[0];
    c.m_vFlow.clear();
    c.m_cFaction = static_cast<char>(faction);
    c.m_sX = static_cast<int16_t>(kStageWidth - 1 - parked);
    c.m_sY = 1;
    placed.push_back(c);
    ++parked;
  }
  placed.push_back(hero);
  g_Stage.m_vChara.clear();
  for (const cEdChara& c : placed) g_Stage.m_vChara.push_back(c);
  // TARVIX_STORM_STAGE names a file the stage is written to as well, to be played in the game.
  if (const char* path = getenv("TARVIX_STORM_STAGE")) {
    cEdStage written = g_Stage;
    if (!SaveStageFile(written, path)) printf("the stage could not be written to %s\n", path);
  }
  cStageScene scene(cStageScene::FrameDrawing::kLogicAlone);
  std::vector<double> times, logic;
  StartScene(play, scene, times);
  play.SetFrame([&play, &scene, &logic]() {
    const double start = Now();
    scene.Run();
    logic.push_back(Now() - start);
    play.Requests().Clear();
  });
  play.Step(kWarmUpFrames);
  logic.clear();
  PrintPasses(nullptr, 0);
  play.Step(frames);
  PrintPasses("the storm beside the parked characters, its logic alone", frames);
  const unsigned long long hash = HashPlayState();
  std::vector<cDrawCall> blits;
  {
    const cDrawRecording recording;
    scene.Draw(1, 1, 0, 0);
    blits = recording.Calls(cDrawCall::Kind::Blit);
  }
  cRawQuads raw(blits, &g_SysSurfaces[kSysShot]), scattered(1000, &g_SysSurfaces[kSysShot]);
  // In turn: the scene's drawing, the same quads raw, blit_bench's raw frame; each from its start
  // to the end of the device's work on it.
  std::vector<double> kinds[3];
  cDeviceWait device;
  play.SetFrame([&, turn = 0, last = 0.0]() mutable {
    device.Wait();
    const double start = Now();
    if (last > 0) kinds[(turn + 2) % 3].push_back(start - last);
    last = start;
    switch (turn++ % 3) {
      case 0: scene.Draw(1, 1, 0, 0); break;
      case 1: raw.Draw(); break;
      default: scattered.Draw(); break;
    }
  });
  PrintPasses(nullptr, 0);
  play.Step(3 * drawFrames + 1);
  PrintPasses("the storm beside the parked characters, its last frame drawn again and the raw frames", 3 * drawFrames);
  const std::vector<double>&draws = kinds[0], &raws = kinds[1];
  const double quads = static_cast<double>(raw.Quads());
  const double drawRate = quads / Mean(draws), rawRate = quads / Mean(raws);
  const double scatteredRate = static_cast<double>(scattered.Quads()) / Mean(kinds[2]);
  size_t onScreen = 0;
  for (const cShotObject& shot : StageObjects().m_Shots) onScreen += shot.IsOnScreen() ? 1 : 0;
  printf("\nthe storm beside %d characters parked far away, one of each other faction, %d frames after %d: its "
         "logic alone (the frame without its drawing) mean %.2f ms, p95 %.2f, worst %.2f; %zu shots alive, the play's "
         "hash at the end %016llx. Its last frame drawn again %d times in turn with the same %zu quads drawn raw "
         "(%zu shots on the screen, %zu effects): drawing %.2f ms a frame (%.1f sprites/ms), raw %.2f ms (%.1f "
         "sprites/ms), %.0f %% of the raw rate; blit_bench's raw frame of 1 000 scattered sprites of 32 x 32 beside them "
         "%.2f ms (%.1f sprites/ms)\n",
         parked, frames, kWarmUpFrames, Mean(logic), Rank(logic, 0.95), Rank(logic, 1.0), StageObjects().ShotsAlive(),
         hash, drawFrames, raw.Quads(), onScreen, StageObjects().m_Effects.size(), Mean(draws), drawRate, Mean(raws),
         rawRate, 100.0 * drawRate / rawRate, Mean(kinds[2]), scatteredRate);
  fflush(stdout);
  goal("the storm beside parked characters, its logic alone, mean", Mean(logic), kFrameGoalMs);
  goal("the storm's drawing alone, ms a frame against 80 % of the raw rate's", Mean(draws), Mean(raws) / 0.8);
  play.SetFrame(nullptr);
  g_pStageScene = nullptr;
}

}  // namespace

void MeasureShotStorm(cPlayBench& play, int frames, const GoalSink& goal) {
  const cEdStage savedStage = g_Stage;
  g_SystemData.m_bReplaySaveKeys = 0;
  play.KeepHashes(false);
  const cBenchFonts fonts;
  constexpr int kDrawFrames = 60;
  MakeStormStage(cKindRow{"storm", {Always(StormShot(false))}, {}, {}, {}}, false);
  PlayStorm(play, std::min(frames, 600), kDrawFrames, "storm", "300 shots a frame at the hero from 30 turrets", goal);
  // Two factions: the pass of shots against shots meets every pair of their shots that touch.
  MakeStormStage(cKindRow{"crossfire", {Always(StormShot(false)), Always(StormShot(true))}, {}, {}, {}}, true);
  PlayStorm(play, std::min(frames, 120), kDrawFrames, "crossfire",
            "300 shots a frame at the hero from 30 turrets of two factions, one's vanishing on shots", goal);
  PlayParkedStorm(play, std::min(frames, 300), kDrawFrames, goal);
  EndStage(play, savedStage);
}

}  // namespace bench
