// The common palette of the sample: the blocks of every stage, the hero and the other
// characters with their flows, and the items.
#include <string>

#include "model/GraphicSource.h"
#include "sample/BehaviourBuilders.h"
#include "sample/SampleContent.h"
#include "sample/SampleRecords.h"

namespace sample {

namespace {

cEdBlock Block(const char* name, int chip, int type = kBlockSolid, int action = kBlockActionNone, int param = 0) {
  cEdBlock b;
  b.m_strName = name;
  b.m_sGraphic = static_cast<int16_t>(chip);
  b.m_cType = static_cast<char>(type);
  b.m_cAction = static_cast<char>(action);
  b.m_nActionParam = param;
  return b;
}

cEdChara Chara(const char* name, int graphic, int animeSet, int hp) {
  cEdChara c;
  c.m_strName = name;
  c.m_sGraphic = static_cast<int16_t>(graphic);
  c.m_sAnimeSet = static_cast<int16_t>(animeSet);
  c.m_nHP = hp;
  c.m_sDeathEffect = kCharaEffectBurst;
  return c;
}

// The hero: walks with the arrows, jumps as high as Z is held, shoots with X, swings the sword
// with C and blinks when hurt. A second and a half after the boss has fallen, the world is
// cleared.
cEdChara Hero() {
  cEdChara c = Chara("主人公", kGfxHero, kSetHero, 3);
  c.m_cOperation = kOperatedByPlayer;
  c.m_cFaction = 0;
  c.m_cFixedFacing = 0;
  c.m_nBodyPower = 0;

  cEdFlow walk = MakeFlow("歩く", kTriggerAlways, {LineMove(12 /* 入力方向 */, 30, 1)});
  walk.m_vKeyCond = {KeysPressed({kKeyLeft, kKeyRight}, true)};
  walk.m_bHoldRepeat = 1;

  cEdCommand jumpCommand = MoveCommand(kMoveJump, {1 /* キーで調節 */, 0, 4, 0, 1}, 1);
  jumpCommand.m_sSound = kSoundJump;
  cEdFlow jump = MakeFlow("ジャンプ", kTriggerAlways, {jumpCommand});
  jump.m_vKeyCond = {KeysPressed({kKeyZ}, false)};
  jump.m_vCond = {Situation(2 /* ブロックに乗っている */)};

  cEdCommand shot = ShotCommand(kMoveShot, kShotHero, 80, 1);
  shot.m_sSound = kSoundShot;
  shot.m_sAnime = kAnimeShotPose;
  shot.m_pShot->m_bUseRange = 1;
  shot.m_pShot->m_sRange = 12;
  cEdFlow fire = MakeFlow("ショット", kTriggerAlways, {shot, MoveCommand(kMoveWait, {}, 2)});
  fire.m_vKeyCond = {KeysPressed({kKeyX}, false)};

  cEdCommand sword = ShotCommand(kMoveSword, 0, 0, 2);
  sword.m_pShot->m_cTrajectory = kSwordBlade;
  sword.m_sSound = kSoundSword;
  sword.m_sAnime = kAnimeSwordPose;
  cEdFlow swing = MakeFlow("ソード", kTriggerAlways, {sword});
  swing.m_vKeyCond = {KeysPressed({kKeyC}, false)};

  cEdFlow hurt = MakeFlow("ダメージで点滅", kTriggerDamaged, {MoveCommand(kMoveCharaEffect, {kCharaEffectBlink, 0, 0})});

  cEdFlow cleared = MakeFlow("魔王を倒したらクリア", kTriggerAlways,
                             {MoveCommand(kMoveWait, {}, 15), MoveCommand(kMoveStageClear, {2 /* ワールドクリア */})});
  cleared.m_vCond = {VarEquals(kCondStageVar, kVarBossDefeated, 1)};
  c.m_vFlow = {walk, jump, fire, swing, hurt, cleared};
  return c;
}

// Walks along the ground, turning at walls and edges; touching it hurts with a spark.
cEdChara Walker() {
  cEdChara c = Chara("トコトコ", kGfxWalker, kSetWalker, 2);
  c.m_cFixedFacing = 0;
  c.m_nBodyPower = 1;
  c.m_sBodyEffect = kEffectSpark;
  c.m_nScore = 100;
  cEdCommand turn = MoveCommand(kMoveGroundTurn, {}, 10);
  CreateMove(turn.m_pMove);
  turn.m_pMove->m_sSpeed = 10;
  c.m_vFlow = {MakeFlow("歩き回る", kTriggerAlways, {turn})};
  return c;
}

// Flies in circles through the blocks.
cEdChara Flier() {
  cEdChara c = Chara("パタパタ", kGfxFlier, kSetFlier, 1);
  c.m_cFlying = 1;
  c.m_nBodyPower = 1;
  c.m_nScore = 200;
  cEdCommand circle = MoveCommand(kMoveCircle, {}, 40);
  CreateMove(circle.m_pMove);
  circle.m_pMove->m_sExtraA = 2;       // radius (hbl)
  circle.m_pMove->m_sSpeed = 90;       // tenths of a degree per frame
  circle.m_pMove->m_sAngle = 0;        // start angle
  circle.m_pMove->m_sDistance = 360;   // end angle
  c.m_vFlow = {MakeFlow("旋回", kTriggerAlways, {circle})};
  return c;
}

// Fires at the hero every second and a half, each shot turned by a random angle.
cEdChara Turret() {
  cEdChara c = Chara("ホウダイ", kGfxTurret, kSetStill, 4);
  c.m_nBodyPower = 1;
  c.m_nScore = 300;
  cEdCommand shot = ShotCommand(kMoveShot, kShotEnemy, 30, 1);
  shot.m_pShot->m_cAimObject = 1;  // the hero
  shot.m_pShot->m_bAimAtObject = 1;
  shot.m_pShot->m_sSpreadAngle = 15;
  shot.m_sSound = kSoundShot;
  shot.m_bSoundOnScreenOnly = 1;
  c.m_vFlow = {MakeFlow("ねらい撃ち", kTriggerAlways, {MoveCommand(kMoveWait, {}, 15), shot})};
  return c;
}

// A block that rides left and right: the hero can stand on it.
cEdChara Mover() {
  cEdChara c = Chara("動く床", kGfxMover, kSetStill, 1);
  c.m_cBlock = 1;
  c.m_cFlying = 2;      // flies, stopped by blocks
  c.m_cInvincible = 2;  // shots pass
  c.m_cFaction = 0;
  c.m_sDeathEffect = 0;
  c.m_vFlow = {MakeFlow("往復", kTriggerAlways, {LineMove(3 /* 右 */, 10, 30), LineMove(2 /* 左 */, 10, 30)})};
  return c;
}

// The boss: every second it draws a random action in its first character variable: jump, a
// spread of fireballs that spark where they hit, or a charge toward the hero's side that takes it
// back to where it started. Defeated, it bursts while the screen shakes, and the hero's flow
// clears the world once it has gone.
cEdChara Boss() {
  cEdChara c = Chara("魔王", kExcBoss, kSetBoss, 20);
  c.m_cGraphicSource = kGraphicCharaExc;
  c.m_cFixedFacing = 1;  // facing the way the hero comes: a charge never runs off the stage's end
  c.m_nBodyPower = 2;
  c.m_sBodyEffect = kEffectExplosion;
  c.m_nScore = 5000;

  cEdFlow choose = MakeFlow("行動を決める", kTriggerAlways,
                            {MoveCommand(kMoveWait, {}, 10), CodeCommand(kTableMove, "my.v1 = rand(1,3)")});
  choose.m_vCond = {VarEquals(kCondCharaVar, 1, 0)};

  cEdCommand leap = MoveCommand(kMoveJump, {0, 0, 3, 0, 3}, 1);
  leap.m_sSound = kSoundJump;
  cEdFlow jump = MakeFlow("ジャンプ", kTriggerAlways, {leap, MoveCommand(kMoveWait, {}, 8), CodeCommand(kTableMove, "my.v1 = 0")});
  jump.m_vCond = {VarEquals(kCondCharaVar, 1, 1)};

  cEdCommand fire = ShotCommand(kMoveShot, kShotFire, 40, 1);
  fire.m_pShot->m_cCount = 3;
  fire.m_pShot->m_cAimObject = 1;
  fire.m_pShot->m_bAimAtObject = 1;
  fire.m_pShot->m_sSpreadAngle = 20;
  fire.m_pShot->m_sEffect = kEffectSpark;  // sparks where a fireball hits
  fire.m_sSound = kSoundExplosion;
  cEdFlow spread = MakeFlow("火の玉", kTriggerAlways, {fire, MoveCommand(kMoveWait, {}, 5), CodeCommand(kTableMove, "my.v1 = 0")});
  spread.m_vCond = {VarEquals(kCondCharaVar, 1, 2)};

  cEdFlow charge = MakeFlow("突進", kTriggerAlways, {LineMove(0 /* 前 */, 50, 8), LineMove(1 /* 後 */, 50, 8),
                                                    CodeCommand(kTableMove, "my.v1 = 0")});
  charge.m_vCond = {VarEquals(kCondCharaVar, 1, 3)};

  // A death flow gets one step (when the character dies): the shake runs parallel so that the
  // stage variable is set in that step. The flow does not clear the stage itself: a clear in its
  // death would end the stage at once, with the boss standing, before its burst.
  cEdCommand shake = MoveCommand(kMoveScrEffect, {kScrEffectShake, 0, 0});
  shake.m_cParallel = 1;
  cEdFlow defeated = MakeFlow("撃破", kTriggerDeath, {shake, CodeCommand(kTableMove, "S" + std::to_string(kVarBossDefeated) + " = 1")});
  c.m_vFlow = {choose, jump, spread, charge, defeated};
  return c;
}

// A sign that speaks once when the hero comes near: a message with the coins taken (#S1.),
// its picture and a circle screen effect.
cEdChara Sign() {
  cEdChara c = Chara("看板", kGfxSign, kSetStill, 1);
  c.m_cFaction = 0;
  c.m_cInvincible = 2;
  c.m_sDeathEffect = 0;
  cEdCommand message = MoveCommand(kMoveMessage, {1 /* 自分の上 */, 0, 0, 0, 0, 1, 2 /* 時間で指定 */, 40, 0,
                                                  1 /* #S1. */, 0, 1 /* 自動で更新 */, 0, 0, 1 /* ウインドウ */, 0, 10});
  message.m_strText = "コインを集めてゴールへ！\n集めたコイン：#S1.";
  cEdCommand picture = MoveCommand(kMovePicture, {kPictureSign, 0 /* 画面中央 */, 0, 0, 0, -120, 1, 100,
                                                  2 /* 時間で指定 */, 30, 0, 1});
  cEdFlow speak = MakeFlow("話す", kTriggerAlways,
                           {CodeCommand(kTableMove, "S2 = 1"), MoveCommand(kMoveScrEffect, {kScrEffectCircle, 0, 0}),
                            picture, message});
  speak.m_vCond = {VarEquals(kCondStageVar, kVarSignShown, 0), HeroWithin(2)};
  c.m_vFlow = {speak};
  return c;
}

cEdItem Item(const char* name, int graphic, int sound, std::initializer_list<cEdCommand> commands) {
  cEdItem i;
  i.m_strName = name;
  i.m_sGraphic = static_cast<int16_t>(graphic);
  i.m_sSound = static_cast<int16_t>(sound);
  i.m_cAcquire = kAcquireOnce;
  i.m_vCommand.assign(commands.begin(), commands.end());
  return i;
}

}  // namespace

void FillCommonPalette(cEdCommonPalette& palette) {
  palette.SetDefault();
  palette.m_vBlock.resize(1);
  palette.m_vBlock.push_back(Block("地面", kChipGround));
  palette.m_vBlock.push_back(Block("土", kChipDirt));
  palette.m_vBlock.push_back(Block("レンガ", kChipBrick));
  palette.m_vBlock.push_back(Block("足場", kChipPlatform));
  palette.m_vBlock.push_back(Block("トゲ", kChipSpike, kBlockDeadly));
  palette.m_vBlock.push_back(Block("バネ", kChipSpring, kBlockSolid, kBlockActionJump, 6));
  palette.m_vBlock.push_back(Block("ベルト（左）", kChipConveyorLeft, kBlockSolid, kBlockActionLeft, 15));
  palette.m_vBlock.push_back(Block("ベルト（右）", kChipConveyorRight, kBlockSolid, kBlockActionRight, 15));
  cEdBlock itemBlock = Block("コインブロック", kChipItemBlock);
  itemBlock.m_cItemSource = kPaletteCommon;
  itemBlock.m_sItemIndex = kPaletteCoin;
  palette.m_vBlock.push_back(itemBlock);
  palette.m_vBlock.push_back(Block("石", kChipStone));

  palette.m_vChara.resize(1);
  palette.m_vChara.push_back(Hero());
  palette.m_vChara.push_back(Walker());
  palette.m_vChara.push_back(Flier());
  palette.m_vChara.push_back(Turret());
  palette.m_vChara.push_back(Mover());
  palette.m_vChara.push_back(Boss());
  palette.m_vChara.push_back(Sign());

  palette.m_vItem.resize(1);
  palette.m_vItem.push_back(Item("コイン", kItemCoin, kSoundCoin,
                                 {AddStatus(kTableFlow, 2, 3 /* スコア */, 10), CodeCommand(kTableFlow, "S1 = S1 + 1")}));
  palette.m_vItem.push_back(Item("1UP", kItem1Up, kSoundOneUp, {AddStatus(kTableFlow, 2, 4 /* 残り人数 */, 1)}));
  palette.m_vItem.push_back(Item("ハート", kItemHeart, kSoundHeal, {AddStatus(kTableFlow, 0, 1 /* HP */, 1)}));
  palette.m_vItem.push_back(Item("ゴール", kItemGoal, 0, {ItemCommand(kFlowCmdStageClear, {2 /* ワールドクリア */})}));
}

}  // namespace sample
