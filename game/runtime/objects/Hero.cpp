/*
 * Runs a player's character on the stage: it builds the hero from its record, lays out the hit
 * areas, moves hero and camera, runs the flows and the jump, and draws the result. SetFlightMode
 * sets unscaled sizes and offsets from the hit box corner, ScaleHitAreas multiplies them, and
 * UpdateHitAreasX and UpdateHitAreasY turn them into stage positions. UpdateFlows clears the flags
 * of the last pass, runs the commands, Jump among them, and then reads what they set. Drawing
 * relies on the rectangle stored by UpdateScreenRect, so that has to be current first.
 */
#include "game/runtime/objects/Hero.h"

#include <algorithm>
#include <cmath>

#include "foundation/CheckedAt.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/model/SystemBitmaps.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Block.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

// A stage setting of 0 or less stands for the whole cell.
int OrWhole(int size) { return size > 0 ? size : kCellPixels; }

// A command with fewer parameters than asked for reads as 0 instead of reaching past the end of
// its list.
int Param(const cEdCommand& command, int index) {
  return index < static_cast<int>(command.m_vnParam.size()) ? command.m_vnParam[static_cast<size_t>(index)] : 0;
}

// The camera on one axis: the hero's hit box centred in the view, inside the scroll limits.
void FollowHero(cScrollAxis& axis, double pos, int hitSize) {
  if (axis.m_bAutoScroll) return;
  // With a view of 640 and a hit box of 32, a hero at 1000 puts the camera at 1000 - (320 - 16) =
  // 696, before the limits apply.
  axis.m_dPos = pos - (axis.m_nView / 2 - hitSize / 2);
  axis.Clamp();
}

}  // namespace

// The pointer leads into the stage's vector of heroes, so adding or removing a hero can invalidate
// it; fetch it again instead of keeping it.
cHero* FirstPlayer() {
  if (!g_pStagePlay) return nullptr;
  std::vector<cHero>& heroes = StageObjects().m_Heroes;
  return heroes.empty() ? nullptr : &heroes[P1];
}

cHero::cHero(const cHero& other) : cChara(other) { Assign(other); }

cHero& cHero::operator=(const cHero& other) {
  if (this != &other) {
    CopyFrom(other);
    Assign(other);
  }
  return *this;
}

// Takes any character: the shared part is copied first, and the hero's own fields follow only when
// the source really is a hero. Otherwise they keep their values.
void cHero::Assign(const cChara& other) {
  cChara::Assign(other);
  if (const auto* o = dynamic_cast<const cHero*>(&other)) CopyFields(*this, *o);
}

void cHero::Init(int serial, const cEdChara& record, double x, double y, int cloneIndex) {
  // The size is corrected on a copy, so the caller's record stays as it is; a size of 0 counts as
  // 1.
  cEdChara copy = record;
  if (copy.m_cGiant == 0) copy.m_cGiant = 1;
  cChara::Init(&copy, x, y, cloneIndex);
  cStageObject::Init(serial, m_Record.m_cOperation, m_Record.m_cPlayer, m_Record.m_cFaction, m_Record.m_sGraphic,
                     nullptr, 0, 0, 0, kCellPixels, kCellPixels, kCellPixels, kCellPixels,
                     m_Record.m_cFaceRight != 0, m_Record.m_cFlying, cloneIndex);
  m_bScrollSync = m_Record.m_bAutoScrollSync;
  m_pInput = g_InputStates.empty() ? nullptr : &CheckedAt(g_InputStates, m_Record.m_cPlayer);
  // No rescale here: the areas are laid out at size 1, and SetScale below receives the record's
  // size.
  SetFlightMode(m_Record.m_cFlying, 0);
  m_nCrushGrace = 0;
  SetScale(m_Record.m_cGiant, 1);
  m_bFacingRight = m_Record.m_cFaceRight != 0;
  m_nLastFacing = m_bFacingRight;
  m_nRiseCount = 0;
  m_bCanJump = 1;
  m_bJumpDone = 0;
  m_lstTouchingItems.clear();
  m_vQueuedCommands.clear();
  m_nFrameCounter = 0;
  m_pPrevStandCell = nullptr;
  m_nActionKind = m_nActionTimer = m_nItemCooldown = m_bNoJump = m_bJumpReady = 0;
  m_bDirInputBlocked = m_bButtonInputBlocked = 0;
  m_dActionValue = 0;
  // The display list holds copies of the sizes, so the one built in SetFlightMode is rebuilt after
  // SetScale.
  BuildHitDisplay();
  BuildFlows(m_Record.m_vFlow, m_Record.m_cFaceRight, 0, 0);
}

void cHero::SetFlightMode(int mode, int rescale) {
  // Both old values are read before the mode changes; the grace and the stop below depend on the
  // comparison.
  const int old = m_Record.m_cFlying;
  const int wasFlying = m_bFlying;
  m_Record.m_cFlying = static_cast<char>(mode);
  cStageObject::SetFlightMode(mode);
  // The hit box changes size: two frames in which a squeeze does not kill the hero.
  if (old != mode) m_nCrushGrace = 2;
  if (wasFlying && !m_bFlying) m_dVX = m_dVY = m_dPushX = m_dPushY = 0;

  const cEdStage& s = g_Stage;
  const bool flying = m_bFlying != 0;
  const int w = OrWhole(flying ? s.m_nHeroFlyBlockW : s.m_nHeroWalkBlockW);
  const int h = OrWhole(flying ? s.m_nHeroFlyBlockH : s.m_nHeroWalkBlockH);
  const int pos = flying ? s.m_nHeroFlyBlockPos : s.m_nHeroWalkBlockPos;
  m_nBaseHitWidth = w;
  m_nBaseHitHeight = h;
  m_nBaseGfxOffsetX = (kCellPixels - w) / 2;
  // In a 32-pixel cell a box 28 high gets offset 4 when it stands on the cell's bottom, and 2 when
  // it is centred.
  m_nBaseGfxOffsetY = pos ? kCellPixels - h : (kCellPixels - h) / 2;
  m_nBaseGfxWidth = m_nBaseGfxHeight = kCellPixels;

  switch (m_Record.m_cBodyHitRange) {
    case 1:
      SetBodyHitArea(0, OrWhole(s.m_nHeroShotW), OrWhole(s.m_nHeroShotH));
      break;
    case 2:
      SetBodyHitArea(0, OrWhole(s.m_nHeroShotCharaW), OrWhole(s.m_nHeroShotCharaH));
      break;
    case 3: {
      // Areas are measured from the hit box corner, so the whole cell starts at minus the graphic
      // offset.
      const int32_t whole[4] = {-m_nBaseGfxOffsetX, -m_nBaseGfxOffsetY, kCellPixels, kCellPixels};
      for (int i = 0; i < 4; ++i) m_rcBody[i] = m_rcBodyBase[i] = whole[i];
      break;
    }
    default:
      SetBodyHitArea(flying ? s.m_nHeroFlyCharaPos : s.m_nHeroWalkCharaPos,
                     OrWhole(flying ? s.m_nHeroFlyCharaW : s.m_nHeroWalkCharaW),
                     OrWhole(flying ? s.m_nHeroFlyCharaH : s.m_nHeroWalkCharaH));
      break;
  }
  const int sw = OrWhole(s.m_nHeroShotW), sh = OrWhole(s.m_nHeroShotH);
  // The area is centred on the cell's middle, 16, and then made relative to the hit box: with
  // offset 6 and a width of 8 it starts at 16 - 6 - 4 = 6.
  m_ShotArea.Set(16 - m_nBaseGfxOffsetX - sw / 2, 16 - m_nBaseGfxOffsetY - sh / 2, sw, sh);
  const int iw = OrWhole(s.m_nHeroItemW), ih = OrWhole(s.m_nHeroItemH);
  m_ItemArea.Set(16 - m_nBaseGfxOffsetX - iw / 2, 16 - m_nBaseGfxOffsetY - ih / 2, iw, ih);

  const int scale = rescale && m_Record.m_cGiant > 0 ? m_Record.m_cGiant : 1;
  m_nHitWidth = w * scale;
  m_nHitHeight = h * scale;
  m_nGfxOffsetX = m_nBaseGfxOffsetX * scale;
  m_nGfxOffsetY = m_nBaseGfxOffsetY * scale;
  m_nGfxWidth = m_nGfxHeight = kCellPixels * scale;
  // Has to come after the base areas are set and before BuildHitDisplay, which copies the scaled
  // values.
  ScaleHitAreas(scale);
  BuildHitDisplay();
}

void cHero::BuildHitDisplay() {
  const cEdStage& s = g_Stage;
  auto entry = [](int kind, int mode, int colour, int x, int y, int w, int h) {
    cHitAreaDisplay d;
    d.m_nKind = kind;
    d.m_nMode = mode;
    // Four consecutive colour indexes for each choice: choice 3 starts at 220, and the blinking in
    // Draw adds 0 to 3.
    d.m_nColour = 208 + 4 * colour;
    d.m_nX = x;
    d.m_nY = y;
    d.m_nWidth = w;
    d.m_nHeight = h;
    return d;
  };
  m_HitDisplay = {
      entry(0, s.m_nHeroBlockBoxShow, s.m_nHeroBlockBoxColour, 0, 0, m_nHitWidth, m_nHitHeight),
      entry(2, s.m_nHeroItemBoxShow, s.m_nHeroItemBoxColour, m_ItemArea.offset[0], m_ItemArea.offset[1],
            m_ItemArea.offset[2], m_ItemArea.offset[3]),
      entry(1, s.m_nHeroCharaBoxShow, s.m_nHeroCharaBoxColour, m_rcBody[0], m_rcBody[1], m_rcBody[2], m_rcBody[3]),
      entry(3, s.m_nHeroShotBoxShow, s.m_nHeroShotBoxColour, m_ShotArea.offset[0], m_ShotArea.offset[1],
            m_ShotArea.offset[2], m_ShotArea.offset[3])};
  // Larger areas come first, so Draw paints the smaller ones over them. Areas of equal size keep
  // the order of the list above.
  std::stable_sort(m_HitDisplay.begin(), m_HitDisplay.end(), [](const cHitAreaDisplay& a, const cHitAreaDisplay& b) {
    return a.m_nWidth * a.m_nHeight > b.m_nWidth * b.m_nHeight;
  });
}

void cHero::ScaleHitAreas(int scale) {
  // Computed from the base values, so scaling twice does not multiply the body area twice.
  for (int i = 0; i < 4; ++i) m_rcBody[i] = scale * m_rcBodyBase[i];
  m_ShotArea.Scale(scale);
  m_ItemArea.Scale(scale);
}

void cHero::UpdateHitAreasX() {
  m_HitBody.left = static_cast<int>(m_dX) + m_rcBody[0];
  // Right edges are inclusive: at position 100 an offset of 6 and a width of 20 cover 106 to 125.
  m_HitBody.right = m_HitBody.left + m_rcBody[2] - 1;
  m_ShotArea.UpdateX(m_dX);
  m_ItemArea.UpdateX(m_dX);
  // Reported only after the new edges are in place, so the stage's objects do not work from old
  // ones.
  if (g_pStagePlay) g_pStagePlay->m_Objects.AreasMoved(m_Self);
}

void cHero::UpdateHitAreasY() {
  m_HitBody.top = static_cast<int>(m_dY) + m_rcBody[1];
  m_HitBody.bottom = m_HitBody.top + m_rcBody[3] - 1;
  m_ShotArea.UpdateY(m_dY);
  m_ItemArea.UpdateY(m_dY);
  if (g_pStagePlay) g_pStagePlay->m_Objects.AreasMoved(m_Self);
}

int cHero::ClampX() {
  FollowHero(AxisX(), m_dX, m_nHitWidth);
  return ConfineX(m_bFlying ? 0 : 1);
}

int cHero::ClampY() {
  FollowHero(AxisY(), m_dY, m_nHitHeight);
  return ConfineY(m_bFlying ? 0 : 1);
}

void cHero::UpdateScreenRect() { ScreenRect(m_rcScreen); }

void cHero::ScreenRect(int32_t out[4]) const {
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  // On an auto-scrolling axis hero and camera are cut to whole pixels separately: 100.6 and 50.7
  // give 50. Otherwise the difference is cut, which gives 49.
  if (ax.m_bAutoScroll)
    out[0] = static_cast<int>(m_dX) - static_cast<int>(ax.m_dPos) - m_nGfxOffsetX;
  else
    out[0] = static_cast<int>(m_dX - ax.m_dPos - m_nGfxOffsetX);
  if (ay.m_bAutoScroll)
    out[1] = static_cast<int>(m_dY) - static_cast<int>(ay.m_dPos) - m_nGfxOffsetY;
  else
    out[1] = static_cast<int>(m_dY - ay.m_dPos - m_nGfxOffsetY);
  out[2] = out[0] + m_nGfxWidth - 1;
  out[3] = out[1] + m_nGfxHeight - 1;
}

int cHero::MoveX() {
  // An impulse replaces the velocity and leaves out friction and push for this step; a push is
  // added to the velocity the commands have set.
  if (m_dImpulseX != 0) {
    m_dVX = m_dImpulseX;
  } else if (m_dPushX != 0) {
    ApplyFriction(m_dPushX, m_bFrictionX);
    // Standing on a speed block also takes its factor off the carried speed, down to a standstill.
    if (m_nActionKind == kBlockActionSpeed && m_pStandCell && m_pStandCell->Block().m_cAction == kBlockActionSpeed &&
        m_pStandCell->GetHitKind(m_nFaction) != kBlockPass)
      SlowTowardsZero(m_dPushX, m_dActionValue);
    m_dVX += m_dPushX;
  }
  // Applied after the push is added, so the sum is what gets limited. A limit of 0 means none.
  const double limit = SpeedLimitPerSubStep();
  if (limit > 0) m_dVX = std::max(-limit, std::min(limit, m_dVX));
  m_dX += m_dVX;
  ClampX();
  return 0;
}

int cHero::MoveY() {
  cChara::ApplyGravity();
  // Vertical push counts only in flight; on foot the vertical speed is left to gravity and the
  // jump.
  if (m_bFlying && m_dPushY != 0) {
    ApplyFriction(m_dPushY, m_bFrictionY);
    m_dVY += m_dPushY;
  }
  const int code = StepY(m_bFlying ? 0 : 2);
  ClampY();
  // On foot, contact with the world's bottom or the area below it is returned as 7; a flying hero
  // returns the contact code itself.
  if (!m_bFlying && (code == kContactWorldBottom || code == kContactBelowArea)) return 7;
  return code;
}

int cHero::UpdateFlows(int dying) {
  cStagePlay* scene = g_pStagePlay;
  if (scene) {
    scene->m_pCurChara = this;
    scene->m_bDeathSweep = 0;
  }
  if (scene) {
    const cScrollAxis& ax = scene->m_ScrollX;
    const cScrollAxis& ay = scene->m_ScrollY;
    const double sx = ax.m_bAutoScroll ? ax.m_dAutoSpeed : 0;
    const double sy = ay.m_bAutoScroll ? ay.m_dAutoSpeed : 0;
    // The base speed before commands run: an axis that does not auto-scroll contributes 0. In
    // compatibility mode a flying hero takes the scroll speed whatever its record says, and a
    // walker takes none. A walker's vertical speed is left alone in every branch, so a fall or
    // jump carries on from pass to pass.
    if (g_SystemData.m_bCompatAutoScroll) {
      if (m_bFlying) {
        m_dVX = sx;
        m_dVY = sy;
      } else {
        m_dVX = 0;
      }
    } else if (m_Record.m_bAutoScrollSync) {
      m_dVX = sx;
      if (m_bFlying) m_dVY = sy;
    } else {
      m_dVX = 0;
      if (m_bFlying) m_dVY = 0;
    }
  }
  // Cleared before the pass, so that what is found in these flags afterwards was set by this pass.
  m_bFrictionX = m_bFrictionY = 1;
  m_bMovedByCommand = 0;
  m_bJumpDone = 0;
  if (m_nCrushGrace > 0) --m_nCrushGrace;
  m_bDirInputBlocked = m_bButtonInputBlocked = 0;

  const int died = RunFlowPass(dying);
  // What the item commands of the pass left for after it (a change of the hero's flows).
  std::vector<cEdCommand> queued;
  // Emptying the member first means that a command queued while these are applied waits for the
  // next pass and cannot disturb the loop.
  queued.swap(m_vQueuedCommands);
  for (const cEdCommand& command : queued) g_pStagePlay->ChangeCharaFlows(*this, command, 1);
  if (scene) {
    scene->m_pCurChara = nullptr;
    scene->m_pCurFlow = nullptr;
    scene->m_pCurCommand = nullptr;
  }
  ++m_nFrameCounter;
  if (!m_bMovedByCommand && m_dPushX == 0 && m_dPushY == 0) m_Anime.Change(m_bFlying ? 2 : 0, 0);
  // No jump command ran in this pass, so the count of held steps starts afresh and a new jump is
  // allowed.
  if (!m_bJumpDone) {
    m_nRiseCount = 0;
    m_bCanJump = 1;
    m_bJumpActive = 0;
  }
  if (died) return 1;
  return m_nHp <= 0 ? 1 : 0;
}

// The jump command calls this at every step of its run. m_bJumpActive marks a jump ended at a
// ceiling (or by a block), m_bImpacted an impact: both keep a new jump from starting.
void cHero::Jump(cRunningCommand* cmd) {
  // With m_bJumpDone set below, only the first jump command of a pass takes effect.
  if (!cmd || !cmd->m_pCommand || m_bFlying || m_bJumpDone) return;
  m_bJumpDone = 1;
  const cEdCommand& command = *cmd->m_pCommand;
  const int mode = Param(command, 0);
  cStagePlay* scene = g_pStagePlay;
  cRunningFlow* flow = scene ? scene->m_pCurFlow : nullptr;
  // Only a key or speed jump in a flow with key conditions depends on the key; any other jump
  // counts as held throughout. The last condition decides, and without an input state it counts as
  // released.
  const bool keyed = (mode == kJumpByKey || mode == kJumpBySpeed) && flow && !flow->m_KeyConds.empty();
  const bool held = !keyed || (m_pInput && flow->m_KeyConds.back() &&
                               scene->KeysMatchNow(*m_pInput, *flow->m_KeyConds.back()));

  if (mode == kJumpBySpeed) {
    // Parameters are tenths of a pixel per frame, while the push is per sub-step: 40 with 4
    // sub-steps becomes 1.0.
    const double n10 = SubStepsD() * 10;
    const double s = std::fabs(m_dPushX);
    const double maxSpeed = Param(command, 1) / n10;
    const double minSpeed = Param(command, 3) / n10;
    const double maxHeight = Param(command, 2), minHeight = Param(command, 4);
    double height = maxHeight;
    // Heights 4 and 2 with a top speed of 1.0 give 3 at speed 0.5. A top speed of 0 never reaches
    // the division, as s is not below it.
    if (s < maxSpeed) height = s > minSpeed ? (maxHeight - minHeight) * s / maxSpeed + minHeight : minHeight;
    cmd->m_dSpeed = TakeOffVelocity(height * 16);
  }

  const bool rising = m_bAirborne && m_dVY < 0;
  if ((keyed && !held) || m_bJumpCut) {
    // Letting go early cuts the rise once: a speed of -10 becomes -3. The cut flag then keeps
    // later steps in this branch until the landing below clears it.
    if (m_nRiseCount > 0 && m_nRiseCount < cmd->m_nDuration && rising && !m_bJumpActive && !m_bImpacted &&
        !m_bJumpCut) {
      m_bRiding = 0;
      m_dVY *= 0.3;
      m_bJumpCut = 1;
    }
    m_nRiseCount = 0;
    m_bCanJump = 1;
    m_bJumpActive = 0;
  } else {
    ++m_nRiseCount;
    // The key has been held for the full duration, so no new jump may start until a release or a
    // landing allows it again.
    if (m_nRiseCount >= cmd->m_nDuration && (rising || m_bRiding) && m_bCanJump) {
      // The key press must be fresh, at most SubSteps() held steps old. A key held since earlier
      // in the air therefore does not start another jump on landing.
      m_bCanJump = 0;
    } else if ((!m_bAirborne || m_bRiding) && m_nRiseCount <= SubSteps() && m_bCanJump && !m_bJumpActive &&
               !m_bImpacted && !m_bNoJump && !cmd->m_bStarted) {
      // Up is negative; the absolute value makes the sign of the stored speed irrelevant.
      double v = -std::fabs(cmd->m_dSpeed);
      bool start = true;
      if (m_bRiding) {
        // From a ride the jump starts only in the frame's last sub-step.
        start = !scene || scene->m_nSubStep >= SubSteps();
        v *= 1.02;
      }
      if (start) {
        if (m_bRiding) m_bRiding = 0;
        m_bAirborne = 1;
        m_bJumpStarted = 1;
        cmd->m_bStarted = 1;
        m_dVY = v;
        if (!(command.m_bSoundOnScreenOnly && !m_bOnScreen))
          PlaySystemSoundOffset(static_cast<uint16_t>(command.m_sSound));
      }
    }
  }
  // Landed: the jump is over (a cut left by a ceiling goes too); a released key ends the command.
  if (!m_bAirborne && m_dVY >= 0 && (cmd->m_bStarted || m_bJumpCut)) {
    m_nRiseCount = 0;
    m_bCanJump = 1;
    m_bJumpCut = 0;
    if (cmd->m_bStarted && keyed && !held) cmd->m_nRemaining = 0;
  }
}

int cHero::RunItemCommands(const std::vector<cEdCommand>& commands) {
  return g_pStagePlay->RunCharaItemCommands(*this, commands);
}

// The obtained item rises above the hero as a timed display object.
void cHero::ShowItemGain(int kind, int number, int pattern) {
  if (g_pStagePlay) g_pStagePlay->ShowTakenItemIcon(kind, number, pattern);
}

// The character, then the hit areas the stage shows. The 8-bit palette's own animation makes
// the areas blink; otherwise they step through four colours.
void cHero::Draw(DDSURFACEDATA* target, int paused) const {
  cChara::Draw(target, paused);
  const bool paletteBlinks = lpDDCon && g_DDDisplay.nBpp == 8 && g_SystemData.m_bColorAnimation;
  for (const cHitAreaDisplay& d : m_HitDisplay) {
    if (d.m_nMode == 0) continue;
    // The stored rectangle starts at the graphic's corner. Adding the graphic offset gives the hit
    // box corner, from which the areas are measured.
    const int x = d.m_nX + m_nGfxOffsetX + m_rcScreen[0];
    const int y = d.m_nY + m_nGfxOffsetY + m_rcScreen[1];
    // The blink counter runs from 0 to 31, so each of the four colours lasts 8 advances: 212 steps
    // through to 215.
    const uint32_t colour = static_cast<uint32_t>(paletteBlinks ? d.m_nColour : d.m_nColour + d.m_nBlink / 8);
    if (d.m_nMode == 1) {
      DDFillRect(target, x, y, d.m_nWidth, d.m_nHeight, colour);
    } else {
      DDFillRect(target, x, y, d.m_nWidth, 1, colour);
      DDFillRect(target, x, y + d.m_nHeight - 1, d.m_nWidth, 1, colour);
      DDFillRect(target, x, y, 1, d.m_nHeight, colour);
      DDFillRect(target, x + d.m_nWidth - 1, y, 1, d.m_nHeight, colour);
    }
  }
}

void cHero::AdvanceDrawn(int paused) {
  cChara::AdvanceDrawn(paused);
  // The shown areas step through their colours also while play is held.
  for (cHitAreaDisplay& d : m_HitDisplay)
    if (d.m_nMode != 0) d.m_nBlink = (d.m_nBlink + 1) & 31;
}

// The sight mask (built by the stage scene, twice the screen plus the diameter, its hole in the
// middle) copied over the whole screen so that the hole sits on the hero's graphic centre. The
// kinds "ahead" put the hole forward in the facing direction, so that the hero stands at its
// rear edge: the centre moves by the range less half the graphic width.
void cHero::DrawViewMask(DDSURFACEDATA* target) const {
  const int kind = m_Record.m_cSight;
  if (kind == kSightWholeScreen) return;
  DDSURFACEDATA* mask = &g_SysSurfaces[kSysSightWork];
  // Also keeps the clamps below valid, since their upper bound would be negative for a mask
  // smaller than the view.
  if (mask->nWidth < kViewWidth || mask->nHeight < kViewHeight) return;
  int centreX = m_rcScreen[0] + m_nGfxWidth / 2;
  const int centreY = m_rcScreen[1] + m_nGfxHeight / 2;
  if (kind == kSightCircleAhead || kind == kSightSquareAhead) {
    // A range of 100 and a graphic 32 wide move the centre by 84, leaving the hole's rear edge 16
    // behind the hero's middle.
    const int ahead = m_nViewRange - m_nGfxWidth / 2;
    centreX += m_bFacingRight ? ahead : -ahead;
  }
  // With a mask 1000 wide and the centre at 300, copying starts at column 200, so the mask's
  // middle lands on 300. The clamp keeps the copied area inside the mask when the hero is near or
  // beyond the screen's edge.
  const int sx = std::clamp(mask->nWidth / 2 - centreX, 0, mask->nWidth - kViewWidth);
  const int sy = std::clamp(mask->nHeight / 2 - centreY, 0, mask->nHeight - kViewHeight);
  DDBlt(target, 0, 0, kViewWidth, kViewHeight, mask, sx, sy, 1);
}

int cHero::IsNotTouching(int itemSerial) const {
  return std::find(m_lstTouchingItems.begin(), m_lstTouchingItems.end(), itemSerial) == m_lstTouchingItems.end();
}

// Drops each entry with this serial and does nothing when there is none.
void cHero::RemoveTouching(int itemSerial) { m_lstTouchingItems.remove(itemSerial); }

void cHero::Visit(cPlayStateVisitor& v) const {
  cChara::Visit(v);
  VisitFields(v, *this);
}
