/*
 * Turns the effect records of the database into ready-made start states and moves running effects
 * through them frame by frame. PrepareEffectLists clamps the records and copies both lists, then
 * the Setup methods fill a forward and a backward template per record. Starting or restarting
 * copies a template's values into the running state, and the Advance methods step m_dValue until
 * it passes its end, where PastTheEnd decides between a restart and finishing. Templates keep
 * pointers into the lists, so a list that is resized or reassigned needs its templates built
 * again.
 */
#include "game/model/EffectState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/CheckedAt.h"
#include "model/Database.h"

namespace {

constexpr double kTenthStep = 1.0 / 6.0;  // a tenth of a second per frame at 60 frames

// One parameter of a kind that divides or bounds a loop: parameter `index` (0 = the run time).
struct BoundedParam {
  int kind;
  int index;
};

// Character effects: the run time of every kind, and 分割数, 波の数, 波の粗さ, 円の粗さ.
constexpr BoundedParam kCharaBounded[] = {{2, 3}, {3, 3}, {4, 3}, {4, 4}, {5, 3}, {5, 4}, {10, 3}};
// Screen effects: the run time of every kind, and 分割数, 波の数, 波の粗さ, 円の粗さ.
constexpr BoundedParam kScrBounded[] = {{4, 3}, {5, 3}, {6, 3}, {6, 4}, {7, 3}, {7, 4}, {10, 3}};

// A parameter without a label in the kind's table is left as it is.
void ClampParam(cEdKindEffect& record, const EffectKindTable& kinds, int index) {
  const EffectParamDesc& desc = kinds.Param(record.m_nKind, index);
  if (desc.label == nullptr || desc.label[0] == '\0') return;
  record.m_naParam[index] = std::clamp<int32_t>(record.m_naParam[index], desc.min, desc.max);
}

// Parameter 0 is clamped for every known kind, the others by table: a character effect of kind 4
// gets parameters 0, 3 and 4 clamped.
template <class Record, size_t N>
void ClampBounded(std::vector<Record>& list, const EffectKindTable& kinds, const BoundedParam (&bounded)[N]) {
  for (Record& record : list) {
    if (!kinds.IsKind(record.m_nKind)) continue;
    ClampParam(record, kinds, 0);
    for (const BoundedParam& b : bounded)
      if (b.kind == record.m_nKind) ClampParam(record, kinds, b.index);
  }
}

// |p2 - p1| spread over the run time p0 (tenths of a second).
double StepOver(int32_t p1, int32_t p2, int32_t p0) {
  // From 0 to 30 with p0 = 10 this is 30 / 60 = 0.5 per frame. The sign is dropped because the
  // Advance methods choose the direction themselves. A p0 of 0 would give infinity or NaN, so the
  // run time is clamped before this is used.
  return std::fabs(static_cast<double>(p2) - p1) / (static_cast<double>(p0) * 6.0);
}

template <class Table>
const cEffectState& TemplateOf(Table& normal, Table& reversed, int n, int backwards) {
  return backwards ? static_cast<const cEffectState&>(CheckedAt(reversed, n))
                   : static_cast<const cEffectState&>(CheckedAt(normal, n));
}

}  // namespace

// Leaves out effect number, mode, loop flag, direction and count: these belong to the running
// effect and must survive a restart. The record pointer is copied because the two directions use
// different records.
void cEffectState::CopyValues(const cEffectState& from) {
  m_lpRecord = from.m_lpRecord;
  m_nStart = from.m_nStart;
  m_nEnd = from.m_nEnd;
  m_dValue = from.m_dValue;
  m_dValue2 = from.m_dValue2;
  m_dStep = from.m_dStep;
  m_nPhase = from.m_nPhase;
  m_bShown = from.m_bShown;
  m_nA = from.m_nA;
  m_nB = from.m_nB;
}

template <class Table>
void cEffectState::StartFrom(Table& normal, Table& reversed, int n, int mode, int loop) {
  // Only mode 1 begins with the backward template; mode 2 begins forwards and turns round in
  // RestartFrom.
  CopyValues(TemplateOf(normal, reversed, n, mode == 1));
  m_bReversed = mode == 1 ? 1 : 0;
  m_nEffect = static_cast<int16_t>(n);
  m_nMode = mode;
  m_nCount = 0;
  m_bLoop = loop;
}

template <class Table>
void cEffectState::RestartFrom(Table& normal, Table& reversed) {
  // Flipped before the template is chosen, so mode 2 alternates at each restart while the other
  // modes keep their direction.
  if (m_nMode == 2) m_bReversed = !m_bReversed;
  CopyValues(TemplateOf(normal, reversed, m_nEffect, m_bReversed));
  m_nCount = 0;
}

void cEffectState::StartChara(int n, int mode, int loop) {
  StartFrom(g_CharaEffectParams, g_CharaEffectParamsRev, n, mode, loop);
}
void cEffectState::StartScreen(int n, int mode, int loop) {
  StartFrom(g_ScrEffectParams, g_ScrEffectParamsRev, n, mode, loop);
}
void cEffectState::RestartChara() { RestartFrom(g_CharaEffectParams, g_CharaEffectParamsRev); }
void cEffectState::RestartScreen() { RestartFrom(g_ScrEffectParams, g_ScrEffectParamsRev); }

int cEffectState::PastTheEnd(void (cEffectState::*restart)()) {
  // Mode 2 without a loop passes here twice: the first time m_bReversed is 0 and the way back
  // starts, the second time it is 1 and the effect finishes.
  if (m_bLoop || (m_nMode == 2 && !m_bReversed)) {
    (this->*restart)();
    return 0;
  }
  return 1;
}

// Reaching the end exactly still counts as running: from 0 to 30 with step 0.5, call 60 gives 30
// and returns 0, call 61 gives 30.5 and goes past the end.
int cEffectState::AdvanceChara() {
  if (m_nStart <= m_nEnd) {
    m_dValue += m_dStep;
    if (m_dValue <= m_nEnd) return 0;
  } else {
    m_dValue -= m_dStep;
    if (m_dValue >= m_nEnd) return 0;
  }
  return PastTheEnd(&cEffectState::RestartChara);
}

// Truncation lets the value run almost one unit further than in AdvanceChara: rising to 10 with
// step 0.5, 10.5 still counts as 10 and 11 ends it. The bounds come from the caller because the
// screen templates leave m_nStart and m_nEnd at 0.
int cEffectState::AdvanceScreen(int start, int end, double step) {
  if (start <= end) {
    m_dValue += step;
    if (static_cast<int>(m_dValue) <= end) return 0;
  } else {
    m_dValue -= step;
    if (static_cast<int>(m_dValue) >= end) return 0;
  }
  return PastTheEnd(&cEffectState::RestartScreen);
}

void cEffectState::Reset() { *this = cEffectState(); }

void cCharaEffectParams::Setup(int n, int backwards) {
  cEdKindEffect& record = backwards ? static_cast<cEdKindEffect&>(CheckedAt(g_CharaEffectListRev, n))
                                    : static_cast<cEdKindEffect&>(CheckedAt(g_Database.m_vCharaEffect, n));
  m_nEffect = static_cast<int16_t>(n);
  m_lpRecord = &record;
  int32_t* p = record.m_naParam;
  switch (record.m_nKind) {
    case 6:
    case 14:  // blink and translucency: the same both ways, v counts tenths of a second
      m_nStart = 0;
      // With steps of 1/6, a run time of 10 tenths takes about 60 frames to count through.
      m_nEnd = p[0];
      m_dValue = 0;
      m_dStep = kTenthStep;
      m_nPhase = 0;
      m_bShown = 0;
      break;
    default:
      // An unknown kind keeps the zero values of a fresh template, with only its number and record
      // set.
      if (!CharaEffectKind.IsKind(record.m_nKind)) break;
      // Swaps inside the reversed list's own record, so readers going through m_lpRecord see the
      // exchanged values too. A second Setup on the same copy would swap them back; the list must
      // be copied afresh first.
      if (backwards) std::swap(p[1], p[2]);
      m_nStart = p[1];
      m_nEnd = p[2];
      m_dValue = p[1];
      m_dStep = StepOver(p[1], p[2], p[0]);
      if (record.m_nKind == 4 || record.m_nKind == 5) m_nPhase = 0;
      break;
  }
}

void cScrEffectParams::Setup(int n, int backwards) {
  cEdKindEffect& record = backwards ? static_cast<cEdKindEffect&>(CheckedAt(g_ScrEffectListRev, n))
                                    : static_cast<cEdKindEffect&>(CheckedAt(g_Database.m_vScrEffect, n));
  m_nEffect = static_cast<int16_t>(n);
  m_lpRecord = &record;
  int32_t* p = record.m_naParam;
  switch (record.m_nKind) {
    case 1:  // 移動: from (p1, p2) to (p3, p4)
      if (backwards) {
        std::swap(p[1], p[3]);
        std::swap(p[2], p[4]);
      }
      // Here m_dValue counts elapsed tenths of a second, not a position; m_nA and m_nB take the
      // starting point, read after the swap so that backwards begins at the old target.
      m_dValue = 0;
      m_dStep = kTenthStep;
      m_nA = p[1];
      m_nB = p[2];
      break;
    case 2:
    case 3:  // 振動
      m_dValue = 0;
      m_dValue2 = 0;
      m_dStep = kTenthStep;
      m_nA = 0;
      break;
    case 8:  // 点滅
      m_dValue = 0;
      m_dStep = kTenthStep;
      m_nA = 0;
      m_nB = 0;
      break;
    default:
      if (!ScrEffectKind.IsKind(record.m_nKind)) break;
      if (backwards) std::swap(p[1], p[2]);
      m_dValue = p[1];
      m_dStep = StepOver(p[1], p[2], p[0]);
      if (record.m_nKind == 6 || record.m_nKind == 7) m_nA = 0;
      break;
  }
}

void PrepareEffectLists() {
  // Clamping comes before the copies so that both directions work with the same limited values.
  ClampBounded(g_Database.m_vCharaEffect, CharaEffectKind, kCharaBounded);
  ClampBounded(g_Database.m_vScrEffect, ScrEffectKind, kScrBounded);
  g_CharaEffectListRev = g_Database.m_vCharaEffect;
  g_ScrEffectListRev = g_Database.m_vScrEffect;
}

namespace {

// One template per record of `records`, forwards and backwards.
template <class Params, class Record>
void BuildInstances(const std::vector<Record>& records, std::vector<Params>& normal, std::vector<Params>& reversed) {
  // Starts from fresh objects because Setup writes only the fields its kind needs and relies on
  // the rest being 0.
  normal.assign(records.size(), Params());
  reversed.assign(records.size(), Params());
  for (size_t i = 0; i < records.size(); ++i) {
    const int n = static_cast<int>(i);
    CheckedAt(normal, n).Setup(n, 0);
    CheckedAt(reversed, n).Setup(n, 1);
  }
}

}  // namespace

void BuildCharaEffectInstances(std::vector<cCharaEffectParams>& normal, std::vector<cCharaEffectParams>& reversed) {
  BuildInstances(g_Database.m_vCharaEffect, normal, reversed);
}

void BuildScrEffectInstances(std::vector<cScrEffectParams>& normal, std::vector<cScrEffectParams>& reversed) {
  BuildInstances(g_Database.m_vScrEffect, normal, reversed);
}

void BuildEffectTemplates() {
  // Must come first: it renews the reversed lists, which undoes earlier swaps and may move the
  // records the backward templates point to.
  PrepareEffectLists();
  BuildCharaEffectInstances(g_CharaEffectParams, g_CharaEffectParamsRev);
  BuildScrEffectInstances(g_ScrEffectParams, g_ScrEffectParamsRev);
}
