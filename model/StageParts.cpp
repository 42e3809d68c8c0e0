/*
 * Builds the versioned field lists of two stage sub-records and gives them their starting values.
 * Each constructor registers the fields of the current layout before it clears, because clearing
 * works on the registered fields. RegisterFields starts a new list on each call, so it can
 * describe an older layout as well; the order of the registrations is the order of the stored
 * data.
 */
#include "model/StageParts.h"

namespace {

// Files before 125 knew only the left edge of a vanish group.
constexpr int kVanishEdgesVersion = 125;
// Backgrounds: scrolling settings from 61, the start switch and the offsets from 62.
constexpr int kBackScrollVersion = 61;
constexpr int kBackOffsetVersion = 62;

}  // namespace

cEdStageVanish::cEdStageVanish() {
  RegisterFields(kRecordVersion);
  Clear();
}

// The delegated default constructor registers this object's own members before the values are
// assigned.
cEdStageVanish::cEdStageVanish(const cEdStageVanish& other) : cEdStageVanish() { *this = other; }

void cEdStageVanish::Set(int left, int right, int top, int bottom, int leftMargin, int rightMargin, int topMargin,
                         int bottomMargin) {
  m_bLeft = left;
  m_bRight = right;
  m_bTop = top;
  m_bBottom = bottom;
  m_nLeftMargin = leftMargin;
  m_nRightMargin = rightMargin;
  m_nTopMargin = topMargin;
  m_nBottomMargin = bottomMargin;
}

void cEdStageVanish::RegisterFields(int version) {
  ClearFieldList();
  RegInt(&m_bLeft);
  // An older record is five integers, the left switch and the four margins, instead of eight.
  if (version >= kVanishEdgesVersion) {
    RegInt(&m_bRight);
    RegInt(&m_bTop);
    RegInt(&m_bBottom);
  }
  RegInt(&m_nLeftMargin);
  RegInt(&m_nRightMargin);
  RegInt(&m_nTopMargin);
  RegInt(&m_nBottomMargin);
}

cEdStageBack::cEdStageBack() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

cEdStageBack::cEdStageBack(const cEdStageBack& other) : cEdStageBack() { *this = other; }

void cEdStageBack::SetDefault() {
  Clear();
  m_bShowAtStart = 1;
  m_nColour = 16;
  m_dSpeedX = 0.1;
  m_dSpeedY = 0.1;
}

void cEdStageBack::RegisterFields(int version) {
  ClearFieldList();
  if (version >= kBackOffsetVersion) RegInt(&m_bShowAtStart);
  RegInt(&m_bColourFill);
  RegInt(&m_nColour);
  RegInt(&m_bFront);
  if (version >= kBackScrollVersion) {
    RegDouble(&m_dSpeedX);
    RegDouble(&m_dSpeedY);
    RegInt(&m_bAutoScrollX);
    RegInt(&m_bAutoScrollY);
  }
  if (version >= kBackOffsetVersion) {
    RegDouble(&m_dOffsetX);
    RegDouble(&m_dOffsetY);
  } else {
    // Files before 62 hold two integers here; registering them keeps the bitmap name behind them
    // in its place.
    RegInt(&m_nDropped[0]);
    RegInt(&m_nDropped[1]);
  }
  RegString(&m_strBitmap);
}
