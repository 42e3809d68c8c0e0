// The parts of the play that the frame calls and that are built beside it: until each lands,
// the smallest form the frame can run with. Each definition leaves this file for its part's own
// file when that part is built.
#include "game/runtime/Hero.h"
#include "game/runtime/NpcChara.h"
#include "game/runtime/StageScene.h"

// The pause key and the pause menu.
int cStageScene::CheckPauseKey() { return 0; }

// The F1 and F2 replay saves.
int cStageScene::HandleReplaySaveKeys() { return 0; }

// The deaths: a computer-operated character's (the result of its death, 1 when it cleared the
// stage) and the hero's. Until they are built the character is only marked dying.
int cStageScene::KillChara(cNpcChara& chara) {
  chara.m_bDying = 1;
  return 0;
}
int cStageScene::KillHero() {
  if (cHero* hero = FirstPlayer()) hero->m_bDying = 1;
  return 0;
}

// The hits and the block characters: nothing touches anything yet.
int cStageScene::RunDeathSweep() {
  m_bDeathSweep = 0;
  return 0;
}
int cStageScene::CollideBlockCharas(cChara& /*chara*/) { return 0; }
void cStageScene::RideMove(cChara& /*chara*/) {}
void cStageScene::CountDownImmunity(cChara& /*chara*/) {}
int cStageScene::CheckHits() { return 0; }
int cStageScene::TouchItems() { return 0; }

// The stage's result and its drawing.
void cStageScene::OnStageClear() {}
void cStageScene::Draw(int /*play*/, int /*still*/, int /*objects*/, int /*overlays*/) {}
