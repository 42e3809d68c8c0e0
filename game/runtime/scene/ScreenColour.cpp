/*
 * Start loads a change into the state, Frame turns that state into a blend level, Draw paints the
 * level and Advance steps the counter through NextFrame. Draw has to come before Advance in a
 * frame: both work from the same counter, so the level Advance stores is the one just drawn. That
 * stored level is where a later restore begins.
 */
#include "game/runtime/scene/ScreenColour.h"

#include <windows.h>

#include "foundation/CheckedAt.h"
#include "game/graphics/BlendBlit.h"
#include "game/graphics/ColourWash.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"
#include "game/model/GameObjectRefs.h"

namespace {

int32_t ParamAt(const std::vector<int32_t>& params, int index) { return CheckedAt(params, index); }

}  // namespace

void cScreenColour::Start(const std::vector<int32_t>& params, int direct3D, int palette8) {
  const int restore = ParamAt(params, 4);
  if (restore) {
    if (direct3D && !m_bActive) return;
    if (!direct3D && palette8 && !m_bApplied) return;
  }
  // Saved before the parameters overwrite them; a restore puts them back below, so it fades out
  // the old colour and ignores its own R, G, B and percent.
  m_byOldR = m_byR;
  m_byOldG = m_byG;
  m_byOldB = m_byB;
  m_nOldPercent = m_nPercent;
  m_nOldLevel = m_nLevel;

  m_byR = static_cast<uint8_t>(ParamAt(params, 0));
  m_byG = static_cast<uint8_t>(ParamAt(params, 1));
  m_byB = static_cast<uint8_t>(ParamAt(params, 2));
  m_nPercent = ParamAt(params, 3);
  m_bRestore = restore;
  // Tenths of a second at 60 frames a second: 5 gives 30 frames.
  m_nFrames = ParamAt(params, 5) * 6;
  m_bFlash = ParamAt(params, 6);
  m_nFlashCount = ParamAt(params, 7);
  m_bActive = 1;
  m_nCounter = 0;
  m_nFlashDone = 0;
  if (!restore) {
    m_nLevel = 0;
    m_bApplied = 1;
  } else {
    m_byR = m_byOldR;
    m_byG = m_byOldG;
    m_byB = m_byOldB;
    m_nPercent = m_nOldPercent;
    m_nLevel = m_nOldLevel;
  }
}

void cScreenColour::Start(const std::vector<int32_t>& params) {
  Start(params, lpDTCon != nullptr, lpDTCon == nullptr && g_DDDisplay.nBpp == 8);
}

cScreenColourFrame cScreenColour::Frame() const {
  cScreenColourFrame frame;
  if (!m_bActive) return frame;
  // A time of zero counts as complete at once, which also avoids dividing by zero.
  const double t = m_nFrames == 0 ? 1.0 : static_cast<double>(m_nCounter) / m_nFrames;
  frame.m_bDraw = 1;
  frame.m_byR = m_byR;
  frame.m_byG = m_byG;
  frame.m_byB = m_byB;
  if (m_bFlash) {
    if (m_nCounter < m_nFrames) {
      // Halfway to 50 percent: 255 - 0.5 * 50 * 2.55 = 191.25, cut to 191.
      frame.m_nLevel = static_cast<int>(255 - t * m_nPercent * 2.55);
    } else {
      frame.m_nLevel = 255;
      frame.m_bUnblended = 1;
    }
  } else if (m_bRestore) {
    // Climbs from the saved level to 255: from 55, halfway gives 155.
    frame.m_nLevel = static_cast<int>(t * (255 - m_nOldLevel) + m_nOldLevel);
  } else {
    frame.m_nLevel = static_cast<int>(255 - t * m_nPercent * 2.55);
  }
  return frame;
}

cScreenColourFrame cScreenColour::NextFrame(int still) {
  const cScreenColourFrame frame = Frame();
  if (!m_bActive) return frame;
  if (m_bFlash) {
    if (m_nCounter >= m_nFrames && !still) {
      m_nCounter = 0;
      ++m_nFlashDone;
      // Tested after the count goes up, so a count of 0 still flashes once.
      if (m_nFlashDone >= m_nFlashCount) m_bActive = 0;
    }
  } else if (m_bRestore) {
    if (!still && m_nCounter >= m_nFrames) m_bActive = 0;
  } else {
    // A finished change with a percent above 0 stays active, which keeps the colour on the screen
    // until another Start.
    if (!still && m_nCounter >= m_nFrames && m_nPercent == 0) m_bActive = 0;
  }
  // The unblended frame has just reset the counter; stepping here too would skip the next flash's
  // first level.
  if (!still && m_nCounter < m_nFrames && (frame.m_bUnblended == 0)) ++m_nCounter;
  m_nLevel = frame.m_nLevel;
  return frame;
}

void cScreenColour::Draw(int still) const {
  if (!m_bActive) return;
  if (lpDTCon) {
    const cScreenColourFrame frame = Frame();
    if (!frame.m_bDraw) return;
    if (lpDTCon->bVirtualBackBuffer) {
      DDSURFACEDATA* work = &g_SysSurfaces[kSysScreenWork];
      DDClear(work, D3DCOLOR_XRGB(frame.m_byR, frame.m_byG, frame.m_byB));
      DDBltAlpha(&BackBufferSD, 0, 0, 640, 480, work, 0, 0, 0, BlendTable, frame.m_nLevel);
    } else {
      DDChangeColorRect(&BackBufferSD, 0, 0, 640, 480, frame.m_nLevel, frame.m_byR, frame.m_byG, frame.m_byB);
    }
    return;
  }
  if (still || g_DDDisplay.nBpp != 8) return;
  const cScreenColourFrame frame = Frame();
  if (!frame.m_bDraw) return;
  PALETTEENTRY blended[256];
  if (frame.m_bUnblended) {
    for (int i = 0; i < 256; ++i) blended[i] = WorkPalette[i];
  } else {
    // Blended from WorkPalette each time, not from the last result, so tints do not build up.
    BlendPalette(blended, 0, 255, frame.m_nLevel, frame.m_byR, frame.m_byG, frame.m_byB, WorkPalette);
  }
  if (lpDDPalette) lpDDPalette->SetEntries(0, 0, 256, blended);
}

void cScreenColour::Advance(int still) {
  if (!m_bActive) return;
  if (lpDTCon) {
    NextFrame(still);
    return;
  }
  if (still) return;
  if (g_DDDisplay.nBpp != 8) {
    m_bActive = 0;
    return;
  }
  NextFrame(still);
}
