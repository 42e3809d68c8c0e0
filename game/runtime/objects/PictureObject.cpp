/*
 * Holds one shown picture and turns it into a keyed blit for each frame. Setup fills the state,
 * Draw reads it through const methods, and Advance then counts the display time and latches the
 * position. Drawing comes before advancing, since both judge the end of the time from the same
 * frame count.
 */
#include "game/runtime/objects/PictureObject.h"

#include <utility>

#include "game/graphics/Surface.h"
#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/KeyedBlits.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/StagePlay.h"

void cPictureObject::Setup(int picture, double x, double y, int width, int height, int followScreen, int front,
                           int scalePercent, int timeKind, int frames, int pause, int useId, int id) {
  m_nPicture = static_cast<int16_t>(picture);
  m_dX = x;
  m_dY = y;
  m_nWidth = width;
  m_nHeight = height;
  m_bFollowScreen = followScreen;
  m_bFront = front;
  m_bStretch = scalePercent != 100;
  m_nTimeKind = timeKind;
  m_nFrames = frames;
  m_bPause = pause;
  m_bUseId = useId;
  m_nId = id;
  m_bLatched = 0;
}

void cPictureObject::ScreenPosition(double scrollX, double scrollY, int* x, int* y) const {
  if (m_bFollowScreen && m_bLatched) {
    *x = m_nLatchX;
    *y = m_nLatchY;
    return;
  }
  *x = static_cast<int>(m_dX) - static_cast<int>(scrollX);
  *y = static_cast<int>(m_dY) - static_cast<int>(scrollY);
}

// The const overload does the computing; without as_const this method would call itself forever.
// The first position found is kept for a picture that follows the screen, so later scrolling does
// not move it.
void cPictureObject::ScreenPosition(double scrollX, double scrollY, int* x, int* y) {
  std::as_const(*this).ScreenPosition(scrollX, scrollY, x, y);
  if (m_bFollowScreen && !m_bLatched) {
    m_bLatched = 1;
    m_nLatchX = *x;
    m_nLatchY = *y;
  }
}

namespace {

double ScrollPos(int axis) {
  if (!g_pStagePlay) return 0;
  return axis == 0 ? g_pStagePlay->m_ScrollX.m_dPos : g_pStagePlay->m_ScrollY.m_dPos;
}

}  // namespace

// Looks one count ahead without changing it, matching the decrement in Advance: a count of 1 still
// draws, a count of 0 does not. With m_bPause set, the time runs on even during a hold.
bool cPictureObject::RunsOut(int hold) const {
  return m_nTimeKind == kDisplayTimed && (m_bPause || !hold) && m_nFrames - 1 < 0;
}

int cPictureObject::Advance(int hold) {
  if (m_nTimeKind == kDisplayTimed && (m_bPause || !hold) && --m_nFrames < 0) return 1;
  // The coordinates are discarded; the call is made for the latch.
  int x = 0, y = 0;
  ScreenPosition(ScrollPos(0), ScrollPos(1), &x, &y);
  return 0;
}

bool cPictureObject::Blit(int hold, cKeyedBlit* blit) const {
  if (RunsOut(hold) || !m_lpSurface) return false;
  *blit = cKeyedBlit();
  ScreenPosition(ScrollPos(0), ScrollPos(1), &blit->x, &blit->y);
  blit->source = m_lpSurface;
  blit->width = m_nWidth;
  blit->height = m_nHeight;
  if (m_bStretch) {
    blit->sourceW = m_lpSurface->nWidth;
    blit->sourceH = m_lpSurface->nHeight;
    blit->stretch = true;
  }
  return true;
}

void cPictureObject::Draw(DDSURFACEDATA* target, int hold) const {
  cKeyedBlit blit;
  if (Blit(hold, &blit)) DrawKeyedBlit(target, blit);
}

void cPictureObject::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }
