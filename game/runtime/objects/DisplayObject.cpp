/*
 * Builds, places, draws and expires the stage's messages, rising icons and waits. Setup fills the
 * fields, puts the variables into the text, measures it, gets a window surface and renders into
 * it. After that each frame has two halves: Draw shows the object without changing its fields, and
 * Advance then stores the new countdown, text, latch and opening step. Draw therefore works out
 * the values Advance is about to store, and the two must count alike. Both find the corner through
 * CurrentView, Place and PlaceFree. Window surfaces pass from one message to another through the
 * stage's free list.
 */
#include "game/runtime/objects/DisplayObject.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/Text.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/DisplayReport.h"
#include "game/graphics/Fill.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/ExprLanguage.h"
#include "model/MessageTags.h"

namespace {

constexpr int kIconSize = 16;
// The message windows kept for reuse at most: the windows of a screen of messages.
constexpr size_t kMaxFreeWindows = 64;
// Draw opens the window by 0.1 of its size a step, so this count and that factor belong together.
constexpr int kOpeningFrames = 10;
constexpr int kIconRiseFrames = 30;

// Measuring and drawing both take the font from here; with different fonts the text would not fit
// its window.
cFont& MessageFont() { return g_Fonts[kFont16]; }

}  // namespace

// The sign goes in front of the padding and does not count as a digit: -5 with three digits gives
// "-005" zero filled and "-  5" otherwise. Zero with plus gives "+0". The magnitude is taken in 64
// bits because the lowest 32-bit value has no positive counterpart.
std::string FormatTagValue(int32_t value, int digits, bool zeroFill, bool plus) {
  const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  std::string number = std::to_string(magnitude);
  const int n = std::max(static_cast<int>(number.size()), digits);
  number.insert(0, static_cast<size_t>(n) - number.size(), zeroFill ? '0' : ' ');
  if (value < 0) return "-" + number;
  return plus ? "+" + number : number;
}

std::string SubstituteVariables(const std::string& source, const std::vector<int32_t>& common,
                                const std::vector<int32_t>& stage) {
  std::string out;
  size_t i = 0;
  cMessageTag tag;
  // The search goes on in the source behind each tag, so text that was put in is not searched for
  // tags again.
  while (FindMessageTag(source, i, tag)) {
    out.append(source, i, tag.m_nStart - i);
    const std::vector<int32_t>& table = tag.m_nTable == kExprCommonVariable ? common : stage;
    // A number past its table (S255) is no variable either: the tag stays as written.
    if (tag.IsVariable() && static_cast<size_t>(tag.m_nNumber) < table.size())
      out += FormatTagValue(table[static_cast<size_t>(tag.m_nNumber)], tag.m_nDigits, tag.m_bZeroFill, tag.m_bPlus);
    else
      out.append(source, tag.m_nStart, tag.m_nEnd - tag.m_nStart);
    i = tag.m_nEnd;
  }
  out.append(source, i, std::string::npos);
  return out;
}

SIZE MeasureMessage(const char* text) {
  SIZE size = MessageFont().MeasureText(text);
  // One pixel on each side: RenderText draws the text at (1, 1).
  size.cx += 2;
  size.cy += 2;
  return size;
}

cDisplayObject::cDisplayObject(int kind, const char* text, int iconKind, int iconNumber, int iconExtra, int posKind,
                               int cellX, int cellY, int offsetX, int offsetY, int keepOnScreen, int followScreen,
                               int timeKind, int frames, int pause, cCharaHandle owner, int noOpening, int variables,
                               int autoUpdate, int updateInterval, int window, int useId, int id) {
  Setup(kind, text, iconKind, iconNumber, iconExtra, posKind, cellX, cellY, offsetX, offsetY, keepOnScreen,
        followScreen, timeKind, frames, pause, owner, noOpening, variables, autoUpdate, updateInterval, window, useId,
        id, 0);
}

void cDisplayObject::Reset(int kind, const char* text, int iconKind, int iconNumber, int iconExtra, int posKind,
                           int cellX, int cellY, int offsetX, int offsetY, int keepOnScreen, int followScreen,
                           int timeKind, int frames, int pause, cCharaHandle owner, int noOpening, int variables,
                           int autoUpdate, int updateInterval, int window, int useId, int id) {
  Setup(kind, text, iconKind, iconNumber, iconExtra, posKind, cellX, cellY, offsetX, offsetY, keepOnScreen,
        followScreen, timeKind, frames, pause, owner, noOpening, variables, autoUpdate, updateInterval, window, useId,
        id, 1);
}

void cDisplayObject::Setup(int kind, const char* text, int iconKind, int iconNumber, int iconExtra, int posKind,
                           int cellX, int cellY, int offsetX, int offsetY, int keepOnScreen, int followScreen,
                           int timeKind, int frames, int pause, cCharaHandle owner, int noOpening, int variables,
                           int autoUpdate, int updateInterval, int window, int useId, int id, int keepWindow) {
  // A kept window of the same text keeps its size: a measure asks the font's device, dear when
  // thirty flows show their messages again every logic step.
  const std::string measured = keepWindow && kind == kDisplayMessage ? m_strText : std::string();
  m_nKind = kind;
  // A null text keeps the earlier text and source. The source keeps its tags, because m_strText is
  // overwritten with the substituted text and a later update has to start from the tags again.
  if (text) {
    m_strText = text;
    m_strSource = text;
  }
  m_nIconKind = iconKind;
  m_nIconNumber = iconNumber;
  m_nIconExtra = iconExtra;
  m_nPosKind = posKind;
  m_nCellX = cellX;
  m_nCellY = cellY;
  m_nOffsetX = offsetX;
  m_nOffsetY = offsetY;
  m_bKeepOnScreen = keepOnScreen;
  m_bFollowScreen = followScreen;
  m_nTimeKind = timeKind;
  m_nFrames = frames;
  m_bPause = pause;
  m_Owner = owner;
  m_bVariables = variables;
  m_bAutoUpdate = autoUpdate;
  m_nUpdateInterval = updateInterval;
  m_bWindow = window;
  m_bUseId = useId;
  m_nId = id;
  // Clearing the latch lets a message that is set again take its position anew at the next
  // Advance.
  m_bLatched = 0;
  m_dOpen = 0;
  m_bOpening = timeKind == kDisplayUntilKey && !noOpening;
  // Has to come before the measuring: the window is sized for the values, not for the tags.
  if (m_bVariables) SubstituteText();
  if (kind == kDisplayMessage) {
    if (!keepWindow || m_strText != measured) {
      const SIZE size = MeasureMessage(m_strText.c_str());
      m_nWidth = size.cx;
      m_nHeight = size.cy;
    }
    // A Reset goes on with the surface it has, so its text must need the same window size as
    // before.
    if (!keepWindow) CreateWindowSurface();
    // A surface taken from the free list, or kept by a Reset, may show this very text already;
    // then the rendering is saved.
    if (!WindowShowsText()) Render();
  } else if (kind == kDisplayItemIcon || kind == kDisplayExtraLife) {
    m_nWidth = kIconSize;
    m_nHeight = kIconSize;
  }
}

void cDisplayObject::SubstituteText() {
  // Without a stage the stage table is empty, so stage variable tags stay as written.
  static const std::vector<int32_t> kNone;
  m_strText = SubstituteVariables(m_strSource, g_PlayState.m_vnCommonVar,
                                  g_pStagePlay ? g_pStagePlay->m_vnStageVar : kNone);
}

bool cDisplayObject::CreateWindowSurface() {
  if (g_pStagePlay) {
    std::vector<cFreeWindow>& kept = StageObjects().m_FreeWindows;
    auto chosen = kept.end();
    // Searches from the window let go last. The first one of the right size is the fallback, but
    // the search goes on for one that also shows the same text with the same frame setting, as
    // that one needs no rendering.
    for (auto it = kept.end(); it != kept.begin();) {
      --it;
      if (it->m_nWidth != m_nWidth || it->m_nHeight != m_nHeight) continue;
      if (chosen == kept.end()) chosen = it;
      if (it->m_strShown == m_strText && it->m_nShownFrame == m_bWindow) {
        chosen = it;
        break;
      }
    }
    if (chosen != kept.end()) {
      // The entry leaves the free list with its surface, so no two objects share a window. What it
      // shows comes along, for WindowShowsText to judge.
      m_lpWindow = chosen->m_lpWindow;
      m_lpWindowDef = chosen->m_lpWindowDef;
      m_strInWindow = std::move(chosen->m_strShown);
      m_nInWindowFrame = chosen->m_nShownFrame;
      kept.erase(chosen);
      return true;
    }
  }
  // Nothing is known of a new surface's contents; -1 matches neither frame setting, so the text
  // gets rendered.
  m_strInWindow.clear();
  m_nInWindowFrame = -1;
  int memoryKind = 0;
  if (lpDDCon) {
    int freeMB = 0, totalMB = 0;
    GetVideoMemoryMB(&freeMB, &totalMB);
    // With 512 MB in all, 100 MB free gives 500 < 512 and so 1, while 110 MB free gives 0.
    memoryKind = freeMB * 5 < totalMB ? 1 : 0;  // under a fifth free: system memory
  }
  const bool made = DDCreateSurfaceInList(Off_Msg, Off_MsgDef, m_nWidth, m_nHeight, 1, memoryKind, 0, 0);
  // The entries exist even when the device refused the surface, so the object can release them.
  m_lpWindow = &Off_Msg.back();
  m_lpWindowDef = &Off_MsgDef.back();
  if (!made) RequestMainWindowClose();
  return made;
}

// The free list is ordered from the oldest to the newest. An entry is filed under the object's
// present width and height, so these must still be the surface's own when this is called. A second
// call does nothing, since the pointer is null by then.
void cDisplayObject::ReleaseWindow() {
  if (m_lpWindow) {
    std::vector<cFreeWindow>* kept = g_pStagePlay ? &StageObjects().m_FreeWindows : nullptr;
    if (kept && kept->size() >= kMaxFreeWindows) {
      // The one let go longest ago makes room.
      DDDeleteSurfaceFromList(Off_Msg, Off_MsgDef, kept->front().m_lpWindow);
      kept->erase(kept->begin());
    }
    if (kept)
      kept->push_back({m_lpWindow, m_lpWindowDef, m_nWidth, m_nHeight, std::move(m_strInWindow), m_nInWindowFrame});
    else
      DDDeleteSurfaceFromList(Off_Msg, Off_MsgDef, m_lpWindow);
  }
  m_lpWindow = nullptr;
  m_lpWindowDef = nullptr;
  m_strInWindow.clear();
  m_nInWindowFrame = -1;
}

bool cDisplayObject::WindowShowsText() const {
  return m_lpWindow && !m_lpWindow->bLost && m_nInWindowFrame == m_bWindow && m_strInWindow == m_strText;
}

void cDisplayObject::Render() {
  RenderText();
  if (!m_lpWindow) return;
  // Noted only when there is a surface, so that the record speaks of something really rendered.
  m_strInWindow = m_strText;
  m_nInWindowFrame = m_bWindow;
}

// Leaves the record of the window's contents alone, which lets the const Draw use it to restore a
// lost surface.
void cDisplayObject::RenderText() const {
  if (!m_lpWindow) return;
  cFont& font = MessageFont();
  if (m_bWindow)
    font.DrawWindow(m_lpWindow, 0, 0, m_nWidth, m_nHeight);
  else
    DDPalClear(m_lpWindow, 0);
  font.Draw(m_lpWindow, 1, 1, m_strText.c_str());
}

cPlacementView cDisplayObject::CurrentView() const {
  cPlacementView view;
  if (g_pStagePlay) {
    view.scrollX = g_pStagePlay->m_ScrollX.m_dPos;
    view.scrollY = g_pStagePlay->m_ScrollY.m_dPos;
    view.marginX = g_pStagePlay->m_ScrollX.m_nMarginCells;
    view.marginY = g_pStagePlay->m_ScrollY.m_nMarginCells;
  }
  if (m_nPosKind >= 1 && m_nPosKind <= 6 && g_pStagePlay) {
    // The owner is looked up by its handle every time; when it is not found, hasOwner stays false
    // and PlaceFree refuses the position.
    if (const cChara* owner = StageObjects().Find(m_Owner)) {
      view.hasOwner = true;
      view.ownerX = owner->m_dX;
      view.ownerY = owner->m_dY;
      view.gfxOffsetX = owner->m_nGfxOffsetX;
      view.gfxOffsetY = owner->m_nGfxOffsetY;
      view.gfxWidth = owner->m_nGfxWidth;
      view.gfxHeight = owner->m_nGfxHeight;
    }
  }
  return view;
}

bool cDisplayObject::PlaceFree(const cPlacementView& view, int* pl, int* pm) const {
  const int w = m_nWidth, h = m_nHeight;
  const int scrollX = static_cast<int>(view.scrollX), scrollY = static_cast<int>(view.scrollY);
  int l = m_nOffsetX, m = m_nOffsetY;
  if (m_nPosKind >= 1 && m_nPosKind <= 6) {
    if (!view.hasOwner) return false;
    const int ox = static_cast<int>(view.ownerX - scrollX), oy = static_cast<int>(view.ownerY - scrollY);
    // Centred on the owner's graphic: an owner at 200 on the screen with a graphic 32 wide and no
    // graphic offset puts a window 100 wide at 200 + 16 - 50 = 166.
    l = ox + view.gfxWidth / 2 - view.gfxOffsetX - w / 2 + m_nOffsetX;
    // Kinds 1 and 4 stand above the graphic, 2 and 5 one pixel below it, 3 and 6 at its middle.
    switch ((m_nPosKind - 1) % 3) {
      case 0: m = oy - view.gfxOffsetY - h + m_nOffsetY; break;
      case 1: m = oy - view.gfxOffsetY + view.gfxHeight + 1 + m_nOffsetY; break;
      default: m = oy + view.gfxHeight / 2 - view.gfxOffsetY - h / 2 + m_nOffsetY; break;
    }
  } else if (m_nPosKind == 0) {
    // Centred on the 640 x 480 screen: a width of 100 without offset gives 270.
    l = m_nOffsetX - w / 2 + 320;
    m = m_nOffsetY - h / 2 + 240;
  } else if (m_nPosKind == 7) {
    l = m_nCellX * 32 + m_nOffsetX;
    m = m_nCellY * 32 + m_nOffsetY;
  } else if (m_nPosKind == 8) {
    // A stage cell counts from behind the margin cells: cell 3 with a margin of 10 is at 416 in
    // the scroll's coordinates, and at 96 on the screen when the scroll is at 320.
    l = static_cast<int>((m_nCellX + view.marginX) * 32 + m_nOffsetX - view.scrollX);
    m = static_cast<int>((m_nCellY + view.marginY) * 32 + m_nOffsetY - view.scrollY);
  }
  *pl = l;
  *pm = m;
  return true;
}

// Latching: on the screen for the stage-relative kinds that follow the screen, in the stage for
// the screen kinds that do not.
bool cDisplayObject::LatchesOnScreen() const {
  const bool screenKind = m_nPosKind == 0 || m_nPosKind == 7;
  // Kinds 1 to 6 and 8: once latched, the object keeps its place on the screen though its owner
  // moves or the stage scrolls.
  return !screenKind && m_nPosKind <= 8 && m_bFollowScreen;
}
bool cDisplayObject::LatchesInStage() const {
  const bool screenKind = m_nPosKind == 0 || m_nPosKind == 7;
  return screenKind && !m_bFollowScreen;
}

bool cDisplayObject::Place(const cPlacementView& view, int* pl, int* pm) const {
  const int w = m_nWidth, h = m_nHeight;
  const int scrollX = static_cast<int>(view.scrollX), scrollY = static_cast<int>(view.scrollY);
  int l = 0, m = 0;
  // Asked even when the object is latched: an owner-relative object whose owner is gone has no
  // position, whatever its latch holds.
  if (!PlaceFree(view, &l, &m)) return false;
  if (m_bLatched && LatchesOnScreen()) {
    l = m_nLatchX;
    m = m_nLatchY;
  } else if (m_bLatched && LatchesInStage()) {
    l = m_nLatchX - scrollX;
    m = m_nLatchY - scrollY;
  }
  // Applied after the latch, so an object latched in the stage is still held on the screen as the
  // stage scrolls. A window 100 wide at 560 reaches 660 and is set to 540; the top is held at 20
  // or lower down.
  if (m_bKeepOnScreen) {
    if (l < 0)
      l = 0;
    else if (l + w > 638)
      l = 640 - w;
    if (m <= 19)
      m = 20;
    else if (m + h > 478)
      m = 480 - h;
  }
  *pl = l;
  *pm = m;
  return true;
}

bool cDisplayObject::Place(const cPlacementView& view, int* pl, int* pm) {
  int l = 0, m = 0;
  if (!PlaceFree(view, &l, &m)) return false;
  if (!m_bLatched && (LatchesOnScreen() || LatchesInStage())) {
    // The corner is latched before it is kept on the screen. In the stage the scroll is added here
    // and taken off again when placing: 270 at scroll 500 is stored as 770 and shows at 250 once
    // the scroll is 520.
    const bool inStage = LatchesInStage();
    m_bLatched = 1;
    m_nLatchX = inStage ? l + static_cast<int>(view.scrollX) : l;
    m_nLatchY = inStage ? m + static_cast<int>(view.scrollY) : m;
  }
  // The cast picks the const overload; without it this method would call itself without end.
  return std::as_const(*this).Place(view, pl, pm);
}

bool cDisplayObject::RunsOut(int hold) const {
  // The same test as the countdown in Advance, made without counting. A time of 1 is thus drawn in
  // one frame, and runs out in the next. With m_bPause set the time also counts while play is
  // held.
  return m_nTimeKind == kDisplayTimed && (m_bPause || !hold) && m_nFrames - 1 < 0;
}

void cDisplayObject::RefreshText() {
  // The interval is checked before it divides the frame number, so an interval of 0 means no
  // update.
  if (m_nKind != kDisplayMessage || !m_bVariables || !m_bAutoUpdate || m_nUpdateInterval <= 0 || !g_pStagePlay ||
      g_pStagePlay->m_nFrame % m_nUpdateInterval != 0)
    return;
  const std::string before = m_strText;
  SubstituteText();
  if (m_strText == before) return;
  const SIZE size = MeasureMessage(m_strText.c_str());
  if (size.cx != m_nWidth || size.cy != m_nHeight || !m_lpWindow) {
    // Let go before the new size is set, or the old surface would enter the free list under a size
    // it does not have.
    ReleaseWindow();
    m_nWidth = size.cx;
    m_nHeight = size.cy;
    CreateWindowSurface();
  }
  if (!WindowShowsText()) Render();
}

int cDisplayObject::Advance(int hold) {
  const bool counts = m_nTimeKind == kDisplayTimed && (m_bPause || !hold);
  // The window is released here, so the caller has only to erase the object when 1 comes back.
  if (counts && --m_nFrames < 0) {
    ReleaseWindow();
    return 1;
  }
  RefreshText();
  int l = 0, m = 0;
  // Called for the latch it sets and for the check of the owner; the corner itself is not used.
  if (!Place(CurrentView(), &l, &m)) {
    if (m_nKind != kDisplayMessage) return 0;  // an icon whose owner is gone stays, undrawn
    ReleaseWindow();
    return 1;
  }
  if (m_nKind == kDisplayMessage && !m_strText.empty() && m_bOpening && m_dOpen < kOpeningFrames) m_dOpen += 1;
  return 0;
}

void cDisplayObject::Draw(DDSURFACEDATA* target, int hold) const {
  if (RunsOut(hold)) return;
  int l = 0, m = 0;
  if (!Place(CurrentView(), &l, &m)) return;
  const bool counts = m_nTimeKind == kDisplayTimed && (m_bPause || !hold);
  // Uses the time as Advance will leave it. With a time of 30 the icon starts at (30 - 29) >> 2 =
  // 0 and ends at 30 >> 2 = 7 pixels above its place.
  const int rise = (kIconRiseFrames - (counts ? m_nFrames - 1 : m_nFrames)) >> 2;
  switch (m_nKind) {
    case kDisplayMessage: {
      // The surface's contents went with the device, so the text is rendered again before the
      // blit. The mark belongs to the surface, not to this object, which stays unchanged.
      if (m_lpWindow && m_lpWindow->bLost) {
        RenderText();
        m_lpWindow->bLost = 0;
      }
      if (m_strText.empty()) break;
      // One step ahead of the stored value, as Advance will count it: the first frame drawn
      // already shows a tenth of the window, and the tenth shows the whole message.
      const double open = m_bOpening && m_dOpen < kOpeningFrames ? m_dOpen + 1 : m_dOpen;
      if (m_bOpening && open < kOpeningFrames) {
        const double e = open * 0.1;
        // Grows from the middle, without text: a window 200 wide at 100 begins at x = 190 with a
        // width of 20.
        const int x = static_cast<int>(l + m_nWidth / 2 - (m_nWidth / 2) * e);
        const int y = static_cast<int>(m + m_nHeight / 2 - (m_nHeight / 2) * e);
        MessageFont().DrawWindow(target, x, y, static_cast<int>(m_nWidth * e), static_cast<int>(m_nHeight * e));
        break;
      }
      if (m_lpWindow) DDBlt(target, l, m, m_nWidth, m_nHeight, m_lpWindow, 0, 0, 1);
      break;
    }
    case kDisplayItemIcon:
      DrawGraphicIcon(target, l, m - rise, m_nIconKind, m_nIconNumber, m_nIconExtra);
      break;
    case kDisplayExtraLife:
      DDBlt(target, l, m - rise, kIconSize, kIconSize, &g_SysSurfaces[kSysAccessory], 0, 48, 1);
      break;
    // A wait has nothing to show; it lives by its countdown in Advance.
    default:
      break;
  }
}

void cDisplayObject::Visit(cPlayStateVisitor& v) const { VisitFields(v, *this); }
