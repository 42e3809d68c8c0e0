// The parts of the play that the frame calls and that are built beside it: until each lands,
// the smallest form the frame can run with. Each definition leaves this file for its part's own
// file when that part is built.
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/runtime/GraphicLookup.h"
#include "game/runtime/Hero.h"
#include "game/runtime/NpcChara.h"
#include "game/runtime/StageScene.h"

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

// The character drawing: until it is built, the graphic's current cell with the colour key, a
// death shown as 30 frames of blinking, no gauges.
namespace {
constexpr int kStandInDeathFrames = 30;
int StandInPattern(cChara& chara, int still) {
  const int pattern = still ? chara.m_Anime.GetPattern() : chara.m_Anime.Step();
  return pattern < 0 ? 0 : pattern;
}
}  // namespace

void DrawCharaBody(cChara& chara, int still) {
  const int pattern = StandInPattern(chara, still);
  cGraphicSource src;
  LookupGraphicSource(src, 1, chara.m_Record.m_cGraphicSource, chara.m_nGraphic, pattern, &chara, 0);
  if (src.m_pThisFacing)
    DDBlt(&BackBufferSD, chara.m_rcScreen[0], chara.m_rcScreen[1], chara.m_nGfxWidth, chara.m_nGfxHeight,
          src.m_pThisFacing, src.m_nSrcX, src.m_nSrcY, 1);
}
int DrawCharaDying(cChara& chara, int still) {
  if (!still) ++chara.m_nDyingWait;
  if (chara.m_nDyingWait >= kStandInDeathFrames) return 1;
  if ((chara.m_nDyingWait / 4) % 2 == 0) DrawCharaBody(chara, 1);
  return 0;
}
void DrawCharaGauges(cChara& /*chara*/) {}
void AdvanceCharaHidden(cChara& chara, int still) { StandInPattern(chara, still); }
