/*
 * Sets up a stage character from its record and carries it through a frame. The range tests come
 * first and mark groups, then the activity decision reads those marks, and an acting character
 * runs its commands in UpdateFlows. The commands leave velocities, pushes and impulses that MoveX
 * and MoveY turn into steps, whose contact codes tell MoveAmongBlocks whether the character is
 * removed or crushed. Body and shot areas are kept relative to the position and worked out again
 * for each axis. The item icon has its own counter, which drawing reads and AdvanceItemIcon moves
 * on.
 */
#include "game/runtime/objects/NpcChara.h"

#include <cmath>

#include "foundation/CheckedAt.h"
#include "game/runtime/objects/Collision.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/RunningFlow.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Command.h"
#include "model/Stage.h"

namespace {

int OrWhole(int size) { return size > 0 ? size : kCellPixels; }

// The offset of a w x h area inside the 32-pixel cell: centred, or standing on the cell's bottom.
int CentredX(int w) { return (kCellPixels - w) / 2; }
// A height of 24 gives an offset of 8 when standing on the bottom and 4 when centred.
int PlacedY(int h, int bottomAligned) { return bottomAligned ? kCellPixels - h : (kCellPixels - h) / 2; }

}  // namespace

cNpcChara::cNpcChara(const cNpcChara& other) : cChara(other) { CopyFields(*this, other); }

cNpcChara& cNpcChara::operator=(const cNpcChara& other) {
  if (this != &other) {
    CopyFrom(other);
    Assign(other);
  }
  return *this;
}

// The other character may be of another class; then just the common part is taken over and the
// fields of this class keep their values.
void cNpcChara::Assign(const cChara& other) {
  cChara::Assign(other);
  if (const auto* npc = dynamic_cast<const cNpcChara*>(&other)) CopyFields(*this, *npc);
}

void cNpcChara::Init(int serial, const cEdChara& record, const cItemObject* heldItem, double x, double y,
                     int cloneIndex) {
  cChara::Init(&record, x, y, cloneIndex);
  // The scale is a factor, so a 0 left in the record would shrink the hit box and areas to nothing
  // in SetScale below.
  if (m_Record.m_cGiant == 0) m_Record.m_cGiant = 1;

  const bool block = m_Record.m_cBlock != 0;
  const bool flying = m_Record.m_cFlying != 0;
  const cHitBoxShape box = BaseHitBox(m_Record);
  cStageObject::Init(serial, m_Record.m_cOperation, m_Record.m_cPlayer, m_Record.m_cFaction, m_Record.m_sGraphic,
                     nullptr, 0, box.offsetX, box.offsetY, box.width, box.height, kCellPixels, kCellPixels,
                     m_Record.m_cFaceRight != 0, m_Record.m_cFlying, cloneIndex);
  m_bScrollSync = m_Record.m_bAutoScrollSync;

  // The body area and the area shots hit.
  if (block || m_Record.m_cBodyHitRange == 3) {
    // Areas are left, top, width and height counted from the character's position, so taking off
    // the graphic offset leads back to the corner of the cell.
    const int32_t whole[4] = {-m_nBaseGfxOffsetX, -m_nBaseGfxOffsetY, kCellPixels, kCellPixels};
    for (int i = 0; i < 4; ++i) m_rcBody[i] = m_rcBodyBase[i] = whole[i];
  } else if (m_Record.m_cBodyHitRange == 1) {
    SetBodyHitArea(0, OrWhole(g_Stage.m_nEnemyShotW), OrWhole(g_Stage.m_nEnemyShotH));
  } else if (m_Record.m_cBodyHitRange == 2) {
    SetBodyHitArea(0, OrWhole(g_Stage.m_nEnemyShotCharaW), OrWhole(g_Stage.m_nEnemyShotCharaH));
  } else {
    SetBodyHitArea(flying ? g_Stage.m_nEnemyFlyCharaPos : g_Stage.m_nEnemyWalkCharaPos,
                   OrWhole(flying ? g_Stage.m_nEnemyFlyCharaW : g_Stage.m_nEnemyWalkCharaW),
                   OrWhole(flying ? g_Stage.m_nEnemyFlyCharaH : g_Stage.m_nEnemyWalkCharaH));
  }
  const int sw = OrWhole(g_Stage.m_nEnemyShotW), sh = OrWhole(g_Stage.m_nEnemyShotH);
  // The 16 is the middle of the cell: with a graphic offset of 4 and a width of 20 the area starts
  // at 16 - 4 - 10 = 2 from the position, which is pixel 6 of the cell and leaves 6 on either
  // side.
  m_ShotArea.Set(16 - m_nBaseGfxOffsetX - sw / 2, 16 - m_nBaseGfxOffsetY - sh / 2, sw, sh);
  SetScale(m_Record.m_cGiant, 1);

  if (heldItem) {
    m_DropItem = *heldItem;
  } else {
    // Without a given item the old one is wiped, so that a character set up again does not drop
    // what it carried before.
    m_DropItem = cItemObject();
    m_DropItem.m_Item.m_sGraphic = 0;
  }
  m_nItemBlink = 0;
  m_bInRange = m_bHasActed = m_bActive = m_nReserved = 0;

  const int range = m_Record.m_cActionRange;
  // Range 1 leaves out the vertical test, 2 the horizontal one, 3 both; other values test both
  // axes.
  m_bSkipRangeX = range == 2 || range == 3;
  m_bSkipRangeY = range == 1 || range == 3;

  m_Anime.Set(flying ? 0 : 1, 1);
  BuildFlows(m_Record.m_vFlow, m_Record.m_cFaceRight, 0, 0);
}

cHitBoxShape cNpcChara::BaseHitBox(const cEdChara& record) {
  if (record.m_cBlock != 0) return {0, 0, kCellPixels, kCellPixels};
  const bool flying = record.m_cFlying != 0;
  const int w = OrWhole(flying ? g_Stage.m_nEnemyFlyBlockW : g_Stage.m_nEnemyWalkBlockW);
  const int h = OrWhole(flying ? g_Stage.m_nEnemyFlyBlockH : g_Stage.m_nEnemyWalkBlockH);
  return {CentredX(w), PlacedY(h, flying ? g_Stage.m_nEnemyFlyBlockPos : g_Stage.m_nEnemyWalkBlockPos), w, h};
}

// Gives the box from the record alone, without making a character. A box 24 wide at offset 4
// becomes 48 wide at offset 8 for a giant of 2.
cHitBoxShape cNpcChara::HitBox(const cEdChara& record) {
  // As Init scales it (SetScale from 1; a giant of 0 is 1).
  const int scale = record.m_cGiant == 0 ? 1 : record.m_cGiant;
  const cHitBoxShape base = BaseHitBox(record);
  return {base.offsetX * scale, base.offsetY * scale, base.width * scale, base.height * scale};
}

// The body area is multiplied from its unscaled base, so a second call does not scale it twice. A
// block takes its areas from the hit size instead, which must already be the scaled one.
void cNpcChara::ScaleHitAreas(int scale) {
  if (m_Record.m_cBlock) {
    const int32_t box[4] = {0, 0, m_nHitWidth, m_nHitHeight};
    for (int i = 0; i < 4; ++i) m_rcBody[i] = box[i];
    m_ShotArea.Set(0, 0, m_nHitWidth, m_nHitHeight);
    return;
  }
  for (int i = 0; i < 4; ++i) m_rcBody[i] = scale * m_rcBodyBase[i];
  m_ShotArea.Scale(scale);
}

void cNpcChara::UpdateHitAreasX() {
  m_HitBody.left = static_cast<int>(m_dX) + m_rcBody[0];
  // The right edge is the last pixel inside: a left of 100 and a width of 32 give 131.
  m_HitBody.right = m_HitBody.left + m_rcBody[2] - 1;
  m_ShotArea.UpdateX(m_dX);
  if (g_pStagePlay) g_pStagePlay->m_Objects.AreasMoved(m_Self);
}

void cNpcChara::UpdateHitAreasY() {
  m_HitBody.top = static_cast<int>(m_dY) + m_rcBody[1];
  m_HitBody.bottom = m_HitBody.top + m_rcBody[3] - 1;
  m_ShotArea.UpdateY(m_dY);
  if (g_pStagePlay) g_pStagePlay->m_Objects.AreasMoved(m_Self);
}

int cNpcChara::MoveX() {
  // An impulse replaces the velocity the commands set, and a push waits while it lasts; a push
  // alone is added to that velocity after friction has worn it down.
  if (m_dImpulseX != 0) {
    m_dVX = m_dImpulseX;
  } else if (m_dPushX != 0) {
    ApplyFriction(m_dPushX, m_bFrictionX);
    m_dVX += m_dPushX;
  }
  // The step's confinement holds the box in the world; a second one changes nothing unless the
  // first moved it there.
  const int code = StepX(2);
  if (code == kContactWorldEdge) ClampX();
  return code == kContactWorldEdge ? kContactBelowLimits : code;
}

int cNpcChara::MoveY() {
  cChara::ApplyGravity();
  // Only a flyer takes a vertical push; a walker's vertical speed is left to gravity and jumps.
  if (m_bFlying && m_dImpulseY == 0 && m_dPushY != 0) {
    ApplyFriction(m_dPushY, m_bFrictionY);
    m_dVY += m_dPushY;
  }
  const int code = StepY(2);
  if (code == kContactWorldEdge || code == kContactWorldBottom) ClampY();
  // MoveAmongBlocks removes a character on 8 and counts it as crushed on 7. A walker stopped at
  // the world edge is clamped too, but its code passes through unchanged.
  if (m_bFlying) return code == kContactWorldEdge || code == kContactWorldBottom ? 8 : code;
  return code == kContactWorldBottom || code == kContactBelowArea ? 7 : code;
}

void cNpcChara::Jump(cRunningCommand* cmd) {
  if (!cmd || !cmd->m_pCommand) return;
  if (m_bAirborne || m_bJumpCut || m_bImpacted || m_nAirSteps > 0) return;
  const cEdCommand& command = *cmd->m_pCommand;
  if (!(command.m_bSoundOnScreenOnly && !m_bOnScreen)) PlaySystemSoundOffset(static_cast<uint16_t>(command.m_sSound));
  // Up is negative, so a speed of 8 or of -8 both give -8.
  m_dVY = -std::fabs(cmd->m_dSpeed);
  m_bAirborne = 1;
  m_bJumpStarted = 1;
  m_bRiding = 0;
}

int cNpcChara::UpdateFlows(int dying) {
  cStagePlay* scene = g_pStagePlay;
  if (scene) {
    // The scene's current character is set just for the flow pass and cleared after it, so no
    // pointer to this one outlives the call.
    scene->m_pCurChara = this;
    scene->m_bDeathSweep = 0;
  }
  // The velocity of the frame starts from the scroll it follows (or from rest); commands set it
  // again. It starts so whatever the old auto-scroll switch says: a velocity kept from the last
  // frame would carry the character on after its command ended.
  if (scene) {
    const cScrollAxis& ax = scene->m_ScrollX;
    const cScrollAxis& ay = scene->m_ScrollY;
    const bool sync = m_Record.m_bAutoScrollSync != 0;
    m_dVX = sync && ax.m_bAutoScroll ? ax.m_dAutoSpeed : 0;
    // A walker keeps its vertical speed from frame to frame, or its jump and fall would start
    // afresh each time.
    if (m_bFlying) m_dVY = sync && ay.m_bAutoScroll ? ay.m_dAutoSpeed : 0;
  }
  // Friction is on unless an inertia command of this frame switches it off in ApplyMove, which it
  // does when it does not work against the push.
  m_bFrictionX = m_bFrictionY = 1;
  m_bMovedByCommand = 0;
  if (m_nCrushGrace > 0) --m_nCrushGrace;

  const int died = RunFlowPass(dying);
  if (scene) {
    scene->m_pCurChara = nullptr;
    scene->m_pCurFlow = nullptr;
    scene->m_pCurCommand = nullptr;
  }
  if (died) return 1;
  // ApplyMove sets the flag when it picks a moving animation; the resting one must not replace
  // that, nor show while a push still carries the character.
  if (!m_bMovedByCommand && m_dPushX == 0 && m_dPushY == 0) m_Anime.Change(m_bFlying ? 2 : 0, 0);
  return m_nHp <= 0 ? 1 : 0;
}

// Must have run for every character of a group before the marks are relied on, because one member
// in range lets the whole group act. Marks are set here but not cleared.
int cNpcChara::CheckActionRange(std::vector<uint8_t>& groups, bool onScreen) {
  if (onScreen || IsOnScreenAxes(m_bSkipRangeX, m_bSkipRangeY)) {
    m_bInRange = 1;
    if (m_Record.m_bGroup) CheckedAt(groups, m_Record.m_sGroup) = 1;
  } else {
    m_bInRange = 0;
  }
  return m_bInRange;
}

int cNpcChara::DecideActive(const std::vector<uint8_t>& groups) {
  if (!DecideActivity(groups)) return 0;
  UpdateScreenRect();
  return 1;
}

int cNpcChara::DecideActivity(const std::vector<uint8_t>& groups) {
  int acts = m_bInRange;
  if (!acts && m_Record.m_bGroup) acts = CheckedAt(const_cast<std::vector<uint8_t>&>(groups), m_Record.m_sGroup) != 0;
  // A walker that is in the air goes on until it lands.
  if (!acts && !m_bFlying && m_bAirborne && (m_bJumpCut || m_bHasActed)) acts = 1;
  m_bActive = acts;
  if (!acts) return 0;
  m_bHasActed = 1;
  // The flags stay set for later frames, so with this judgement a character that has acted once is
  // no longer tested on either axis.
  if (m_Record.m_cActionJudge == 1) m_bSkipRangeX = m_bSkipRangeY = 1;
  return 1;
}

int cNpcChara::StepItemBlink() {
  // The counter runs from 0 to 95, and the icon shows from 64 on, for 32 frames of each 96.
  if (++m_nItemBlink >= kItemBlinkCycle) m_nItemBlink = 0;
  return m_nItemBlink >= kItemBlinkShow;
}

bool cNpcChara::ShowsItemIcon() const {
  return !m_Record.m_bTransparent && m_DropItem.HasItem() && !m_DropItem.m_Item.m_bTransparent;
}

void cNpcChara::AdvanceItemIcon() {
  if (ShowsItemIcon()) StepItemBlink();
}

void cNpcChara::DrawItemIcon(DDSURFACEDATA* target) const {
  if (!ShowsItemIcon()) return;
  // Looks one frame ahead without storing it, so drawing agrees with the AdvanceItemIcon that
  // follows: a counter of 63 shows the icon, and 95 wraps to 0 and hides it.
  const int blink = m_nItemBlink + 1 >= kItemBlinkCycle ? 0 : m_nItemBlink + 1;
  if (blink < kItemBlinkShow) return;
  constexpr int kIconSheetWidth = 32, kIconHeight = 16;
  // The icon starts 8 pixels left of the graphic's middle and 8 above its top.
  DrawGraphicIcon(target, m_rcScreen[0] + m_nGfxWidth / 2 - kIconSheetWidth / 4, m_rcScreen[1] - kIconHeight / 2,
                  m_DropItem.m_Item.m_cGraphicSource, m_DropItem.m_nGraphic, 0);
}

int cNpcChara::OverlapsBox(double left, double top, double right, double bottom) const {
  return m_dX <= right && m_dRight >= left && m_dY <= bottom && m_dBottom >= top;
}

void cNpcChara::Visit(cPlayStateVisitor& v) const {
  cChara::Visit(v);
  VisitFields(v, *this);
}

cNpcChara* AppendInsideWorld(cStageObjects& objects, std::list<cNpcChara>& made, bool unblocked) {
  // The list must not be empty.
  cNpcChara& chara = made.front();
  if (!chara.IsInsideBounds(1)) return nullptr;
  chara.ConfineX(2);
  chara.ConfineY(2);
  // Tested after the confinement, so that the place checked is the one the character would really
  // take.
  if (unblocked && IsPlacementBlocked(chara)) return nullptr;
  cNpcChara& placed = objects.AdoptChara(made);
  placed.UpdateScreenRect();
  return &placed;
}
