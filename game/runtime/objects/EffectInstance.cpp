/*
 * Places an effect on the stage, steps its frame animation and works out the blit that shows it.
 * The public constructor and HitSpark both end in StartAnime. In each frame Draw goes through Blit
 * and Advance follows it. Both use the same hold test, and Blit peeks at the step that Advance is
 * about to take, so drawing after the tick would show the wrong frame.
 */
#include "game/runtime/objects/EffectInstance.h"

#include <algorithm>

#include "game/graphics/Display.h"
#include "game/model/AnimeTables.h"
#include "game/model/GameObjectRefs.h"
#include "game/runtime/objects/KeyedBlits.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/StageObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Database.h"

namespace {

const cEdEffect& EffectRecord(int n) { return CheckedAt(g_Database.m_vEffect, n); }

// The jitter of a hit spark: -4j..4j from the play's generator.
int Jitter(int j) { return g_PlayRandom.Next() % (8 * j + 1) - 4 * j; }

}  // namespace

cEffectInstance::cEffectInstance(int n, double x, double y, int width, int height, int pause)
    : m_nEffect(static_cast<int16_t>(n)), m_dX(x), m_dY(y), m_nWidth(width), m_nHeight(height), m_bPause(pause) {
  m_bStretch = width != EffectRecord(n).m_nCellWidth;
  StartAnime(n);
}

cEffectInstance cEffectInstance::HitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale) {
  cEffectInstance spark;
  spark.m_Anime.Clear();
  spark.m_bPause = 0;
  spark.m_nEffect = static_cast<int16_t>(n);
  const cEdEffect& effect = EffectRecord(n);
  int j = 1;
  if (effect.m_bEnlarge && scale > 1) {
    spark.m_nWidth = scale * effect.m_nCellWidth;
    spark.m_nHeight = scale * effect.m_nCellHeight;
    spark.m_bStretch = 1;
    j = scale;
  } else {
    spark.m_nWidth = effect.m_nCellWidth;
    spark.m_nHeight = effect.m_nCellHeight;
    spark.m_bStretch = 0;
  }
  cSparkRect o{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Rectangles that do not overlap become a zero rectangle, which centres the spark on the stage
  // origin. Edges are inclusive, so left equal to right still counts as one pixel of overlap.
  if (o.left > o.right || o.top > o.bottom) o = cSparkRect{};
  // An overlap from 100 to 109 is 10 wide, so its middle is 105; a spark 32 wide then starts at
  // 89.
  spark.m_dX = o.left + (static_cast<int>(o.right - o.left + 1) >> 1) - spark.m_nWidth / 2;
  spark.m_dY = o.top + (static_cast<int>(o.bottom - o.top + 1) >> 1) - spark.m_nHeight / 2;
  // Two draws from the play's shared generator, x before y: changing their number or order changes
  // the random results that follow.
  spark.m_dX += Jitter(j);
  spark.m_dY += Jitter(j);
  spark.StartAnime(n);
  return spark;
}

void cEffectInstance::StartAnime(int n) {
  m_Anime.Build(std::vector<AnimeStepList>{CheckedAt(g_EffectStepLists, n)});
  m_Anime.Set(0, 1);
}

int cEffectInstance::Advance(int hold) {
  // An effect without frames has no animation to wait for, so it reports its end at once, even
  // while held.
  if (EffectRecord(m_nEffect).m_vFrames.empty()) return 1;
  // While held the test stops before Step, so the animation keeps its place and cannot end.
  return (m_bPause || !hold) && m_Anime.Step() == kAnimeEnd;
}

bool cEffectInstance::Blit(int hold, cKeyedBlit* blit) const {
  const cEdEffect& effect = EffectRecord(m_nEffect);
  if (effect.m_vFrames.empty()) return false;
  const int pattern = m_bPause || !hold ? m_Anime.PeekStep() : m_Anime.GetPattern();
  if (pattern < 0) return false;  // the end mark among them
  double scrollX = 0, scrollY = 0;
  bool videoStretch = false;
  if (g_pStagePlay) {
    scrollX = g_pStagePlay->m_ScrollX.m_dPos;
    scrollY = g_pStagePlay->m_ScrollY.m_dPos;
    videoStretch = lpDDCon && g_pStagePlay->m_Overlay.m_bFirstCopies;
  }
  *blit = cKeyedBlit();
  blit->x = static_cast<int>(m_dX - scrollX);
  blit->y = static_cast<int>(m_dY - scrollY);
  blit->width = m_nWidth;
  blit->height = m_nHeight;
  // Two neighbouring surfaces for each effect: effect 1 has 0 and 1, effect 3 has 4 and 5.
  const int first = 2 * m_nEffect - 2;
  if (m_bStretch) {
    blit->source = &CheckedAt(g_EffectSurfaces, videoStretch ? first : first + 1);
    blit->sourceX = pattern * effect.m_nCellWidth;
    blit->sourceW = effect.m_nCellWidth;
    blit->sourceH = effect.m_nCellHeight;
    blit->stretch = true;
  } else {
    blit->source = &CheckedAt(g_EffectSurfaces, first);
    blit->sourceX = pattern * m_nWidth;
  }
  return true;
}

void cEffectInstance::Draw(DDSURFACEDATA* target, int hold) const {
  cKeyedBlit blit;
  if (Blit(hold, &blit)) DrawKeyedBlit(target, blit);
}

void cEffectInstance::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }
