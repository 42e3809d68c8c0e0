// How a character is drawn each frame: the animation pattern (its basic animation or one of the
// command animations of its flows), the frame shift of its sheet, the renderer of its running
// character effect, the mark above it, its drawing while it dies, and the HP and SP bars shown
// for two seconds after a change.
#include <climits>
#include <cstdint>

#include "foundation/CheckedAt.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Surface.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/CharaDrawing.h"
#include "game/runtime/objects/CharaEffectRenderers.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Database.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr int kMarksPerColumn = 15;
constexpr int kMarkCell = 32;
constexpr int kGaugeWidth = 50;
constexpr int kGaugeShrinkFrames = 60;

InvincibleColourFn g_InvincibleColour = nullptr;

// The screen rectangle as the character's kind computes it, held at the fixed screen position
// of a warp to screen coordinates.
void LockedScreenRect(const cChara& c, int32_t rc[4]) {
  if (const auto* hero = dynamic_cast<const cHero*>(&c))
    hero->ScreenRect(rc);
  else
    c.cStageObject::ScreenRect(rc);
  if (c.m_bScreenLockX) {
    rc[0] = c.m_nScreenLockX;
    rc[2] = c.m_nScreenLockX + c.m_nGfxWidth - 1;
  }
  if (c.m_bScreenLockY) {
    rc[1] = c.m_nScreenLockY;
    rc[3] = c.m_nScreenLockY + c.m_nGfxHeight - 1;
  }
}

// The graphic of `pattern` drawn at (x, y).
void BuildSource(const cChara& c, cCharaEffectSource& source, int pattern, int x, int y) {
  const int shift = c.GetFrameShift(source);
  LookupGraphicSource(source.m_Graphic, 1, c.m_Record.m_cGraphicSource, c.m_nGraphic, pattern, &c, shift);
  source.m_nX = x;
  source.m_nY = y;
}

// The bar is in danger at or below the status item's threshold (a value, or a percentage of the
// maximum).
bool InDanger(int value, int maximum, int item) {
  if (g_SystemData.m_vStatusItems.empty()) return false;
  const cEdStatusItem& status = CheckedAt(g_SystemData.m_vStatusItems, item);
  if (status.m_bBarPercent) return static_cast<int64_t>(value) * 100 <= static_cast<int64_t>(maximum) * status.m_nBarThreshold;
  return value <= status.m_nBarThreshold;
}

}  // namespace

void SetInvincibleColourSource(InvincibleColourFn fn) { g_InvincibleColour = fn; }

int cChara::SelectPattern(int paused) {
  const int pattern = PatternAfter(paused);
  if (paused) return pattern;
  m_Anime.Step();
  for (auto it = m_CommandAnimes.begin(); it != m_CommandAnimes.end();) {
    if (it->m_bEnding) {
      ++it;
    } else if (it->m_Anime.Step() == kAnimeEnd) {
      it = m_CommandAnimes.erase(it);
    } else {
      --it->m_nLead;
      ++it;
    }
  }
  return pattern;
}

int cChara::PatternAfter(int paused) const {
  const int base = paused ? m_Anime.GetPattern() : m_Anime.PeekStep();
  // A held animation whose command has come stays in front; of those, the one whose command
  // came last. An animation that ends with the tick has left, and so has one that stands at its
  // end already while the frame is held (one whose start skipped all its frames: the next tick
  // takes it away, and a clear or a pause holds every frame after it); one that is ending is not
  // chosen.
  int best = INT_MAX;
  int chosen = 0;
  bool hasChosen = false, found = false;
  for (const cCommandAnime& a : m_CommandAnimes) {
    if (a.m_bEnding) continue;
    const int pattern = paused ? a.m_Anime.GetPattern() : a.m_Anime.PeekStep();
    if (pattern == kAnimeEnd) continue;
    const int c = paused ? a.m_nLead : a.m_nLead - 1;
    if (found) {
      if (c <= 0 && best <= 0 && c > best) {
        chosen = pattern;
        best = c;
      }
    } else if (a.m_bHold) {
      if (c <= 0 && best <= 0) {
        chosen = pattern;
        hasChosen = true;
        best = c;
        found = true;
      } else if (c < best) {
        chosen = pattern;
        hasChosen = true;
        best = c;
      }
    } else if (!hasChosen) {
      chosen = pattern;
      hasChosen = true;
      best = INT_MAX;
    }
  }
  return hasChosen ? chosen : base;
}

int cChara::GetFrameShift(cCharaEffectSource& source) const {
  int shift = m_Record.m_sGraphicShift;
  const cEdAnimeSet* set = nullptr;
  if (!g_Database.m_vAnimeSet.empty()) set = &CheckedAt(g_Database.m_vAnimeSet, m_Record.m_sAnimeSet);
  if (set) {
    if (m_Record.m_cFlying) shift += set->m_nFlyShift;
    if (m_Record.m_cBlock) shift += set->m_nBlockShift;
    if (m_Record.m_cInvincible) shift += set->m_nInvincibleShift;
  }
  source.m_bColoured = 0;
  source.m_naColour[0] = source.m_naColour[1] = 0;
  if (m_Record.m_cInvincible && lpDTCon && g_SystemData.m_bInvincibleEffect && m_Record.m_cInvincibleEffect != 0 &&
      g_InvincibleColour && g_InvincibleColour(m_Record.m_cInvincibleEffect, source.m_naColour))
    source.m_bColoured = 1;
  return shift;
}

void cChara::PlaceOnScreen() { LockedScreenRect(*this, m_rcScreen); }

void cChara::Draw(DDSURFACEDATA* target, int paused) const {
  if (m_Record.m_bTransparent) return;
  int32_t rc[4];
  LockedScreenRect(*this, rc);
  cCharaEffectSource source;
  BuildSource(*this, source, PatternAfter(paused), rc[0], rc[1]);
  DrawCharaEffect(*this, target, source);
  if (m_Record.m_cMarkDisplay != 1) return;
  const int mark = m_Record.m_sMark;
  // The mark sheet is read column by column, as for blocks and items and as the editor shows it.
  const int mx = (mark / kMarksPerColumn) * kMarkCell, my = (mark % kMarksPerColumn) * kMarkCell;
  const int giant = static_cast<signed char>(m_Record.m_cGiant);
  if (giant > 1) {
    DDSURFACEDATA* sheet = g_pStagePlay && g_pStagePlay->m_Overlay.m_pMark ? g_pStagePlay->m_Overlay.m_pMark
                                                                             : &g_SysSurfaces[kSysMark];
    DDBltStretch(target, rc[0], rc[1], m_nGfxWidth, m_nGfxHeight, sheet, mx, my, kMarkCell, kMarkCell, 1);
  } else {
    DDBlt(target, rc[0], rc[1], kMarkCell, kMarkCell, &g_SysSurfaces[kSysMark], mx, my, 1);
  }
}

void cChara::AdvanceDrawn(int paused) {
  SelectPattern(paused);
  if (!m_Record.m_bTransparent) PlaceOnScreen();
  AdvanceEffect(paused);
}

void cChara::AdvanceEffect(int paused) { AdvanceCharaEffect(*this, paused); }

void cChara::DrawDying(DDSURFACEDATA* target) const {
  if (m_EffectState.m_nEffect == 0) return;
  cCharaEffectSource source;
  BuildSource(*this, source, 0, m_rcScreen[0], m_rcScreen[1]);
  DrawCharaEffect(*this, target, source);
}

int cChara::AdvanceDying(int paused) {
  if (m_EffectState.m_nEffect != 0) {
    const int finished = AdvanceCharaEffect(*this, paused);
    return m_nOperation != kOperatedByPlayer ? finished : 0;
  }
  if (m_nOperation != kOperatedByPlayer) return 1;
  // The hero waits a second after its death effect before its miss is handled.
  if (paused) return 0;
  ++m_nDyingWait;
  const int rate = g_Stage.m_nFrameRate > 0 ? g_Stage.m_nFrameRate : 60;
  return m_nDyingWait > rate;
}

void cChara::DrawGauge(DDSURFACEDATA* target, const cGaugeState& gauge, int kind) const {
  if (gauge.m_nTimer <= 0 || m_bDying) return;
  DDSURFACEDATA* sheet = &g_SysSurfaces[kSysAccessory];
  const bool tall = sheet->nHeight > 208;
  const int top = tall ? 208 : 128, step = tall ? 2 : 16;
  const int sx = kind == 0 ? 0 : 64;
  const int x = m_rcScreen[0] + m_nGfxWidth / 2 - kGaugeWidth / 2;
  const int y = m_rcScreen[1] - (kind == 0 ? 3 : 7);
  const int value = kind == 0 ? m_nHp : m_nSp;
  const int maximum = kind == 0 ? m_Record.m_nHP : m_Record.m_nSP;
  DDBlt(target, x, y, kGaugeWidth, 2, sheet, sx, top, 1);
  const int barRow = InDanger(value, maximum, kind == 0 ? kStatusHp : kStatusSp) ? 2 : 1;
  if (gauge.m_nLength > 0) DDBlt(target, x, y, gauge.m_nLength, 2, sheet, sx, top + barRow * step, 1);
  if (gauge.m_dDelta < 0) {
    const int loss = static_cast<int>(-gauge.m_dDelta);
    if (loss > 0) DDBlt(target, x + gauge.m_nLength, y, loss, 2, sheet, sx, top + 3 * step, 1);
  } else if (gauge.m_dDelta > 0) {
    const int gain = static_cast<int>(gauge.m_dDelta);
    if (gain > 0) DDBlt(target, x + gauge.m_nLength - gain, y, gain, 2, sheet, sx, top + 4 * step, 1);
  }
}

void cChara::AdvanceGauges() {
  // A bar counts only while it is shown.
  if (m_bDying) return;
  for (cGaugeState* gauge : {&m_HpGauge, &m_SpGauge}) {
    if (gauge->m_nTimer <= 0) continue;
    --gauge->m_nTimer;
    if (gauge->m_nTimer >= kGaugeShrinkFrames)
      gauge->m_dDelta -= gauge->m_dStep;
    else
      gauge->m_dDelta = 0;
  }
}
