// The resting part of the owner of a stage's objects (StageResting.h).
#include "game/runtime/objects/StageResting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

#include "game/runtime/objects/Collision.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/world/ScrollAxis.h"
#include "model/Stage.h"

namespace {

template <class Handle>
bool BySerial(const Handle& a, const Handle& b) {
  return a.m_nSerial < b.m_nSerial;
}

// `more` sorted and merged into the sorted `list`, each object once.
template <class Handle>
void MergeInOrder(std::vector<Handle>& list, std::vector<Handle>& more) {
  if (more.empty()) return;
  if (!std::is_sorted(more.begin(), more.end(), BySerial<Handle>)) std::sort(more.begin(), more.end(), BySerial<Handle>);
  const size_t middle = list.size();
  list.insert(list.end(), more.begin(), more.end());
  std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(middle), list.end(), BySerial<Handle>);
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

// A whole number of pixels that a 32-bit entry holds as it is.
bool Whole(double v) { return v >= -1e9 && v <= 1e9 && static_cast<double>(static_cast<int32_t>(v)) == v; }

bool WholeRect(const cHitRect& r, int32_t out[4]) {
  const double v[4] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i) {
    if (!Whole(v[i])) return false;
    out[i] = static_cast<int32_t>(v[i]);
  }
  return true;
}

// How far ahead the walk through the turned holders asks for a slot, and for its character.
constexpr size_t kFollowSlotsAhead = 16;
constexpr size_t kFollowAhead = 8;

// What a holder's follow of its gate reads of it (FollowOrWake, and the walk's marking of its
// appearance), asked for ahead; inlined, as the walks' own asks are (a call of it would be dropped).
[[gnu::always_inline]] inline void PrefetchFollowed(const cNpcChara& c) {
  const void* fields[] = {&c.m_dX, &c.m_bAppearLatched, &c.m_bInRange, &c.m_Record.m_vCond, &c.m_Record.m_bOnceTrue};
  for (const void* field : fields) __builtin_prefetch(field);
}

// The rows of a settling character that its settling keeps: its top row (its body and its shot
// area are taken from it), the top row of its screen rectangle with the screen where the last walk
// had it (cut to whole pixels towards 0: above the screen a top on a whole pixel takes the row
// below the others), its bottom row (the probes of its sides and under it read it) and whether it
// counts as in the air. The landing lifts its top by the whole pixels its bottom reaches into the
// block, and its bottom is taken from its top anew with a rounding of its own: where its top lies
// within a rounding of a whole pixel, a landing may lift it into the row above for a bounce or
// more; a fall long enough counts it as in the air; a block gone from under it lets it fall out of
// its row. The step that changes them is the pass's to take (cStageResting::StepsKeepingRows).
struct cSettlingRows {
  int top = 0, screenTop = 0, bottom = 0;
  int32_t airborne = 0;
  static cSettlingRows Of(const cNpcChara& c, int scrollY) {
    return {static_cast<int>(c.m_dY), static_cast<int>(c.m_dY - c.m_nGfxOffsetY - scrollY),
            static_cast<int>(c.m_dBottom), c.m_bAirborne};
  }
  bool operator==(const cSettlingRows& o) const {
    return top == o.top && screenTop == o.screenTop && bottom == o.bottom && airborne == o.airborne;
  }
};

// What a settling step writes of a character (cStageResting::SettleStep: the start's contact flags
// and box, MoveY with its confinement and hit areas, CollideY with the landing), kept to be put
// back after a look ahead. The tests check that putting it back gives the whole play state back.
struct cSettlingState {
  double y, bottom, vy, pushY;
  cHitRect stepStart, body;
  cHitArea shotArea;
  int32_t lrud[4];
  int32_t airSteps, airborne, jumpCut, jumpActive, jumpStarted, impacted, cellTop, cellBottom;
  cMapCell* stand;
  cMapCell* land;
  static cSettlingState Of(const cNpcChara& c) {
    cSettlingState k{c.m_dY, c.m_dBottom, c.m_dVY, c.m_dPushY, c.m_rcStepStart, c.m_HitBody, c.m_ShotArea,
                     {c.LRUD[0], c.LRUD[1], c.LRUD[2], c.LRUD[3]}, c.m_nAirSteps, c.m_bAirborne, c.m_bJumpCut,
                     c.m_bJumpActive, c.m_bJumpStarted, c.m_bImpacted, c.m_nCellTop, c.m_nCellBottom, c.m_pStandCell,
                     c.m_pLandCell};
    return k;
  }
  void PutBack(cNpcChara& c) const {
    c.m_dY = y;
    c.m_dBottom = bottom;
    c.m_dVY = vy;
    c.m_dPushY = pushY;
    c.m_rcStepStart = stepStart;
    c.m_HitBody = body;
    c.m_ShotArea = shotArea;
    std::copy(lrud, lrud + 4, c.LRUD);
    c.m_nAirSteps = airSteps;
    c.m_bAirborne = airborne;
    c.m_bJumpCut = jumpCut;
    c.m_bJumpActive = jumpActive;
    c.m_bJumpStarted = jumpStarted;
    c.m_bImpacted = impacted;
    c.m_nCellTop = cellTop;
    c.m_nCellBottom = cellBottom;
    c.m_pStandCell = stand;
    c.m_pLandCell = land;
  }
};

}  // namespace

void cStageResting::Clear() {
  m_vnFollows.clear();
  m_vnScreenAt.clear();
  m_Items.Clear();
  m_vAwakeItems.clear();
  m_vStirredItems.clear();
  m_Charas.Clear();
  m_vAwake.clear();
  m_vStirred.clear();
  m_bInWalk = false;
  m_vWokenInWalk.clear();
  m_Holders.Clear();
  m_vnMetAt.clear();
  m_vStillMarks.clear();
  m_vnStillSlots.clear();
  m_vnStillAt.clear();
  m_vnStillAdvances.clear();
  m_vStillWoken.clear();
  m_vbSettles.clear();
  m_vnSettled.clear();
  m_nSettling = 0;
  m_nActingSerial = INT64_MIN;
  m_bStartWalk = m_bStartPending = false;
  for (std::vector<int32_t>& due : m_vnSettleDue) due.clear();
  m_vnDueAt.clear();
  m_vCutPasses.clear();
  ++m_nVersion;
  m_CharaSchedule.Clear();
  m_ItemSchedule.Clear();
}

void cStageResting::CharaLeft(int32_t slot) {
  Unstill(slot);
  m_CharaSchedule.Unschedule(slot);
  m_Charas.Unfile(slot);
  m_Holders.UnfileChara(slot);
  ++m_nVersion;
}

void cStageResting::ItemLeft(int32_t slot) {
  m_Items.Unfile(slot);
  m_ItemSchedule.Unschedule(slot);
  m_Holders.UnfileItem(slot);
}

void cStageResting::MetInContact(cCharaHandle handle) {
  if (handle.m_nSlot < 0) return;
  const size_t slot = static_cast<size_t>(handle.m_nSlot);
  const size_t slots = m_Owner.m_CharaSlots.size();
  if (slot >= m_vnMetAt.size()) m_vnMetAt.resize(slots > slot ? slots : slot + 1, 0);
  m_vnMetAt[slot] = m_nWalks;
}

void cStageResting::WakeFiled(const cChara& chara) {
  const cStageObjects::cCharaSlot* entry = m_Owner.CharaSlotOf(chara.m_Self);
  if (entry && entry->m_pChara == &chara && entry->m_bResting) Wake(chara.m_Self.m_nSlot, chara.m_Self);
}

void cStageResting::Wake(int32_t slot, cCharaHandle handle) {
  cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
  cRestingCheck::CheckUnchanged(*entry.m_Node);
  CatchUp(slot);
  const bool still = IsStill(slot);
  Unstill(slot);
  m_CharaSchedule.Unschedule(slot);
  m_Holders.UnfileChara(slot);
  entry.m_bResting = false;
  ++m_nVersion;
  m_Charas.NoteWoken(slot, m_Owner.m_nAreaStamp);
  m_vStirred.push_back(handle);
  if (m_bInWalk) {
    m_vWokenInWalk.push_back(handle);
  } else if (still) {
    // It acts: the drawing advances it, and the acting characters' pass gives it its step.
    if (g_pStagePlay) g_pStagePlay->m_SubStepCharas.NoteShown(*entry.m_Node);
    m_vStillWoken.push_back(handle);
  }
}

uint8_t cStageResting::NoteStill(const cNpcChara& chara, uint8_t candidate, double screenX, double screenY) {
  const int x = ScreenPixel(screenX), y = ScreenPixel(screenY);
  const size_t slot = static_cast<size_t>(chara.m_Self.m_nSlot);
  if (slot >= m_vStillMarks.size()) m_vStillMarks.resize(std::max(slot + 1, m_Owner.m_CharaSlots.size()));
  cStillMark& mark = m_vStillMarks[slot];
  // Its state is read only where the screen stood since its last visit: while the screen moves,
  // no character is still. A settling one's last step is the one pass between its two visits.
  const bool settling = candidate == kSettling;
  const bool compared = mark.walk + 1 == m_nWalks && mark.x == x && mark.y == y &&
                        (!settling || mark.steps + 1 == m_nStepsDone);
  // Its place in its animation is the drawing's to step (a still one that rests catches up with
  // the advances it missed: CatchUp).
  const uint64_t print = compared ? cRestingCheck::Print(chara, false, settling) : 0;
  const bool still = compared && print != 0 && print == mark.print && mark.kind == candidate;
  mark = cStillMark{print, m_nWalks, x, y, m_nStepsDone, candidate};
  return still ? candidate : uint8_t{kNotStill};
}

bool cStageResting::StillSurroundingsKept(const cNpcChara& chara) {
  constexpr double kCell = 32;
  const cHitRect around{chara.m_dX - kCell, chara.m_dY - kCell, chara.m_dRight + kCell, chara.m_dBottom + kCell};
  if (!m_Owner.BlockCharasTouching(around).empty()) return false;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const auto cell = [](double v, int cells) {
    const double at = std::floor(v / kCell);
    return static_cast<int>(std::min(std::max(at, 0.0), static_cast<double>(cells - 1)));
  };
  if (ax.m_nCells <= 0 || ay.m_nCells <= 0) return true;
  const int x0 = cell(around.left, ax.m_nCells), x1 = cell(around.right, ax.m_nCells);
  const int y0 = cell(around.top, ay.m_nCells), y1 = cell(around.bottom, ay.m_nCells);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int index = x + (y << ax.m_nPitchShift);
      if (index < m_Owner.m_BlockMap.Size() && m_Owner.m_BlockMap.Cell(index).m_bConds) return false;
    }
  return true;
}

void cStageResting::RestStill(int32_t slot, bool settles) {
  const size_t at = static_cast<size_t>(slot);
  if (at >= m_vnStillAt.size()) {
    m_vnStillAt.resize(std::max(at + 1, m_Owner.m_CharaSlots.size()), -1);
    m_vnStillAdvances.resize(m_vnStillAt.size(), 0);
    m_vbSettles.resize(m_vnStillAt.size(), 0);
    m_vnSettled.resize(m_vnStillAt.size(), 0);
  }
  if (m_vnStillAt[at] >= 0) return;
  m_vbSettles[at] = settles ? 1 : 0;
  if (settles) {
    m_vnSettled[at] = m_nStepsDone;  // it stands as the last pass left it
    ++m_nSettling;
  }
  if (m_vnStillSlots.empty()) {
    m_nStillX = ScreenPixel(AxisX().m_dPos);
    m_nStillY = ScreenPixel(AxisY().m_dPos);
  }
  m_vnStillAt[at] = static_cast<int32_t>(m_vnStillSlots.size());
  m_vnStillSlots.push_back(slot);
  m_vnStillAdvances[at] = m_nDrawnAdvances;
}

void cStageResting::Unstill(int32_t slot) {
  if (!IsStill(slot)) return;
  if (m_vbSettles[static_cast<size_t>(slot)]) {
    m_vbSettles[static_cast<size_t>(slot)] = 0;
    --m_nSettling;
  }
  const int32_t at = m_vnStillAt[static_cast<size_t>(slot)];
  const int32_t last = m_vnStillSlots.back();
  m_vnStillSlots[static_cast<size_t>(at)] = last;
  m_vnStillAt[static_cast<size_t>(last)] = at;
  m_vnStillSlots.pop_back();
  m_vnStillAt[static_cast<size_t>(slot)] = -1;
}

void cStageResting::WakeStill() {
  while (!m_vnStillSlots.empty()) {
    const int32_t slot = m_vnStillSlots.back();
    Wake(slot, cCharaHandle{slot, m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_nSerial});  // takes it out
  }
}

void cStageResting::ScreenAt(double x, double y) {
  if (!m_vnStillSlots.empty() && (ScreenPixel(x) != m_nStillX || ScreenPixel(y) != m_nStillY)) WakeStill();
}

void cStageResting::WakeStillAround(const cHitRect& box) {
  if (m_vnStillSlots.empty()) return;
  constexpr double kCell = 32;
  std::vector<cCharaHandle> found;
  m_Charas.BoxesTouching(cHitRect{box.left - kCell, box.top - kCell, box.right + kCell, box.bottom + kCell}, found);
  for (const cCharaHandle& handle : found)
    if (IsStill(handle.m_nSlot) && m_Owner.IsResting(handle)) Wake(handle.m_nSlot, handle);
}

uint64_t cStageResting::StepsHad(int32_t slot) const {
  const int64_t serial = m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_nSerial;
  return m_nStepsDone + (m_nActingSerial > serial ? 1 : 0);
}

// The tests check the steps a settling one takes against the whole of the moves of a sub-step
// (MoveAmongBlocks and the probes of both sides), taken by a copy of it: the same play state at
// the end, never crushed nor off the stage, and its fields but the ones settling changes as they
// were (it settles on).
void cStageResting::Settle(int32_t slot, uint64_t steps) {
  if (!IsSettling(slot)) return;
  uint64_t& had = m_vnSettled[static_cast<size_t>(slot)];
  if (had >= steps) return;
  cNpcChara& c = *m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_Node;
  const int64_t serial = m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_nSerial;
  // A pass that ended before its place gave it its start alone.
  const auto reached = [this, serial](uint64_t pass) {
    for (const cCutPass& cut : m_vCutPasses)
      if (cut.pass == pass) return cut.reached > serial;
    return true;
  };
  const bool checked = cRestingCheck::Enabled();
  const uint64_t before = checked ? cRestingCheck::Print(c, false, true) : 0;
  std::unique_ptr<cNpcChara> whole(checked ? new cNpcChara(c) : nullptr);
  bool ended = false;
  for (; had < steps; ++had) {
    const bool stepped = reached(had);
    if (stepped)
      SettleStep(c);
    else
      c.StartStepBox();
    if (!whole) continue;
    whole->StartStepBox();
    if (!stepped) continue;
    const cNpcChara::cBlockMoves moves = whole->MoveAmongBlocks();
    CollideBothSides(*whole);
    ended = ended || moves.remove || moves.crushed || moves.collideY == kDestroyedByBlock || Squeezed(*whole);
  }
  if (whole && (ended || cRestingCheck::Print(*whole, true) != cRestingCheck::Print(c, true) ||
                cRestingCheck::Print(c, false, true) != before))
    cRestingCheck::Fault("the steps a settling one took are not what its steps would have been", c.m_Self.m_nSerial);
}

// What of a sub-step changes a settling character (NoteStill): the start's contact flags and
// box, and its vertical move with its probes (MoveY, CollideY), as the pass of the acting
// characters takes them (PlayFrame.cpp). What else the step does leaves it as it is: it runs no
// flow, has no block character near and is not carried; its horizontal move moves nothing (its
// left and right edges stay where they were); and the probes of its sides, and of both sides
// after the moves, read the same cells at the same whole pixels in every step (its left and right
// edges stay, and its top and its bottom, as those probes take them, stay in their pixel rows),
// finding no block there, as in the step that found it settling (a block found there moves it a
// pixel or more).
void cStageResting::SettleStep(cNpcChara& c) {
  c.StartStepBox();
  c.MoveY();
  CollideY(c);
}

int cStageResting::StepsKeepingRows(int32_t slot) {
  cNpcChara& c = *m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_Node;
  const uint64_t whole = cRestingCheck::Enabled() ? cRestingCheck::Print(c, true) : 0;
  const cSettlingState kept = cSettlingState::Of(c);
  const cSettlingRows rows = cSettlingRows::Of(c, m_nWalkScroll[1]);
  // Each its own reach, so that the ones that came to rest together come due apart.
  const int reach = kSettleReach + slot % kSettleReach;
  int steps = 0;
  for (; steps < reach; ++steps) {
    SettleStep(c);
    if (!(cSettlingRows::Of(c, m_nWalkScroll[1]) == rows)) break;
  }
  kept.PutBack(c);
  if (cRestingCheck::Enabled() && cRestingCheck::Print(c, true) != whole)
    cRestingCheck::Fault("looking ahead left it otherwise than it was", c.m_Self.m_nSerial);
  return steps;
}

void cStageResting::DueAt(int32_t slot, int steps) {
  const uint64_t at = m_vnSettled[static_cast<size_t>(slot)] + static_cast<uint64_t>(steps);
  if (m_vnDueAt.size() <= static_cast<size_t>(slot)) m_vnDueAt.resize(static_cast<size_t>(slot) + 1, -1);
  m_vnDueAt[static_cast<size_t>(slot)] = static_cast<int64_t>(at);
  m_vnSettleDue[at % kSettleDueRing].push_back(slot);
}

void cStageResting::EndActing(bool whole) {
  // The pass ended before the end of its list: the settling ones before the place it reached
  // had their steps of it, the others its start alone (Settle). A pass is kept as long as a
  // settling one may not have been brought up to date through it: each is, when it comes due,
  // within its reach, which the ring of the due ones outlasts.
  while (!m_vCutPasses.empty() && (m_nSettling == 0 || m_vCutPasses.front().pass + kSettleDueRing <= m_nStepsDone))
    m_vCutPasses.erase(m_vCutPasses.begin());
  if (!whole && m_nSettling > 0) m_vCutPasses.push_back(cCutPass{m_nStepsDone, m_nActingSerial});
  m_nActingSerial = INT64_MIN;
  m_bStartPending = false;
  ++m_nStepsDone;
}

cRestingHolders::cHolderTarget cStageResting::TargetOf(const cChara& chara) const {
  cRestingHolders::cHolderTarget target;
  const cChara* named = m_Owner.Find(chara.m_Target);
  if (!named) {
    target.kind = cRestingHolders::cHolderTarget::kNoTarget;
    return target;
  }
  const std::vector<cHero>& heroes = m_Owner.m_Heroes;
  for (size_t n = 0; n < heroes.size() && n < static_cast<size_t>(cRestingHolders::kHeroPlaces); ++n) {
    if (&heroes[n] != named) continue;
    target.kind = cRestingHolders::cHolderTarget::kHeroTarget;
    target.hero = static_cast<int>(n);
    return target;
  }
  target.kind = cRestingHolders::cHolderTarget::kOtherTarget;
  return target;
}

cRestingHolders::cWalkPlaces cStageResting::WalkPlaces() const {
  cRestingHolders::cWalkPlaces places;
  // The whole scroll position the screen rectangles are taken at (cStageObject::ScreenRect).
  places.scroll[0] = static_cast<int32_t>(AxisX().m_dPos);
  places.scroll[1] = static_cast<int32_t>(AxisY().m_dPos);
  const std::vector<cHero>& heroes = m_Owner.m_Heroes;
  for (size_t n = 0; n < heroes.size() && n < static_cast<size_t>(cRestingHolders::kHeroPlaces); ++n) {
    const cHero& hero = heroes[n];
    cRestingHolders::cHeroPlace& place = places.heroes[n];
    place.there = true;
    // A target taken of him names him while his slot's serial and count of deaths stay.
    const cStageObjects::cCharaSlot* entry = m_Owner.CharaSlotOf(hero.m_Self);
    place.generation = (static_cast<uint64_t>(hero.m_Self.m_nSerial) << 32) ^ (entry ? entry->m_nDeaths : UINT32_MAX);
    int64_t box[4];
    MeasuredBox(hero.MeasuredPlace(), places.scroll[0], places.scroll[1], box);
    for (int i = 0; i < 4; ++i) place.box[i] = static_cast<int32_t>(std::clamp<int64_t>(box[i], INT32_MIN, INT32_MAX));
  }
  return places;
}

void cStageResting::NoteAsked(int32_t slot, bool tookScreen) {
  if (static_cast<size_t>(slot) >= m_vnFollows.size()) return;
  uint8_t& follows = m_vnFollows[static_cast<size_t>(slot)];
  follows = static_cast<uint8_t>(tookScreen ? follows | kTakesScreen : follows & ~kTakesScreen);
  m_vnScreenAt[static_cast<size_t>(slot)] = m_nScrolls;
}

void cStageResting::BringScreenUpToDate(const cChara& chara) {
  const cStageObjects::cCharaSlot* entry = m_Owner.CharaSlotOf(chara.m_Self);
  if (entry && entry->m_pChara == &chara && entry->m_bResting && BringScreenUpToDate(chara.m_Self.m_nSlot))
    cRestingCheck::NoteRest(*entry->m_Node);  // it rests on as it stands now
}

// Its screen rectangle as the walks since it was last asked took it, each at the scroll of its
// time: as the last one did.
bool cStageResting::BringScreenUpToDate(int32_t slot) {
  const size_t at = static_cast<size_t>(slot);
  if (at >= m_vnFollows.size() || !(m_vnFollows[at] & kTakesScreen) || m_vnScreenAt[at] == m_nScrolls ||
      at >= m_Owner.m_CharaSlots.size())
    return false;
  cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[at];
  if (!entry.m_bResting || !entry.m_bNpc) return false;
  cNpcChara& c = *entry.m_Node;
  c.ScreenRectAt(m_nWalkScroll[0], m_nWalkScroll[1], c.m_rcScreen);
  m_vnScreenAt[at] = m_nScrolls;
  m_Charas.MoveCentre(slot, c.m_rcScreen[0] + c.m_nGfxWidth / 2, c.m_rcScreen[1] + c.m_nGfxHeight / 2);
  return true;
}

// Asked again at this walk, it first has its screen rectangle as the walks before this one took it
// (at `before`, the scroll of the last of them): an asking that no longer reaches the condition
// that takes it (the list's answer told by an earlier condition) leaves that one, and NoteAsked
// then tells which it has.
void cStageResting::BringScreenUpToWalkBefore(int32_t slot, const int32_t before[2]) {
  const size_t at = static_cast<size_t>(slot);
  if (at >= m_vnFollows.size() || !(m_vnFollows[at] & kTakesScreen)) return;
  cNpcChara& c = *m_Owner.m_CharaSlots[at].m_Node;
  c.ScreenRectAt(before[0], before[1], c.m_rcScreen);
}

void cStageResting::FollowOrWake(const cRestingHolders::cTurned& turned, const CharaFollow& follow) {
  const int32_t slot = turned.slot;
  cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
  if (!entry.m_bResting) return;
  cNpcChara& c = *entry.m_Node;
  const bool appears = c.m_bAppeared == 0;
  const uint8_t follows = static_cast<size_t>(slot) < m_vnFollows.size() ? m_vnFollows[static_cast<size_t>(slot)] : 0;
  const cRestingCharas::cEntry* filed = m_Charas.EntryOf(slot);
  if (filed && (follows & (appears ? kFollowsAppearing : kFollowsHiding)) && follow && follow(c, appears)) {
    // As filing it again would: appearing or not, its body taking part or not (off the screen, so
    // only with damage off the screen; whether a contact with it can change something stays
    // while it rests). A body that would meet a resting one of another list needs the hit pass:
    // awake.
    const bool takesPart = appears && (follows & kBodyWhenAppearing) && !g_Stage.m_bNoDamageOffScreen;
    const cContactSide side{static_cast<uint8_t>(takesPart ? 1 : 0), filed->body.changes};
    if (!takesPart || !m_Charas.BodyOfOtherListTouches(entry.m_nFactionList, c.m_HitBody, side)) {
      m_Charas.Restate(slot, appears ? 0 : 1, side);
      // A list that latched once it held asks no more, so no walk takes its screen rectangle again
      // (the asking that turned it took it at this walk's scroll).
      const int32_t gate = appears && c.m_Record.m_bOnceTrue ? -1 : turned.gate;
      if (gate < 0) m_vnFollows[static_cast<size_t>(slot)] &= static_cast<uint8_t>(~kTakesScreen);
      m_Holders.FileChara(slot, gate, appears, -1, m_Holders.MeasuresHeroes(gate) ? c.HolderPlace() : cHolderPlace());
      cRestingCheck::NoteRest(c);
      return;
    }
    cRestingCheck::NoteRest(c);  // what its visit marks, which the walk now gives it
  }
  Wake(slot, cCharaHandle{slot, entry.m_nSerial});
}

void cStageResting::BeginRestingWalk(double x, double y, std::vector<cCharaHandle>& visits, GateJudge judge,
                                     const CharaFollow& follow) {
  ++m_nWalks;
  m_nStepsAtWalk = m_nStepsDone;
  auto& slots = m_Owner.m_CharaSlots;
  ScreenAt(x, y);
  // The resting holders asked again keep their entries' centres where the asking put their screen
  // rectangles (as a visit's asking would have), and the ones whose answer has changed follow it
  // or are woken. The places are taken at every walk: a holder that comes to rest in it answered
  // them.
  {
    const cRestingHolders::cWalkPlaces places = WalkPlaces();
    const int32_t before[2] = {m_nWalkScroll[0], m_nWalkScroll[1]};
    if (places.scroll[0] != m_nWalkScroll[0] || places.scroll[1] != m_nWalkScroll[1]) ++m_nScrolls;
    std::copy(places.scroll, places.scroll + 2, m_nWalkScroll);
    std::vector<cRestingHolders::cTurned> turned;
    std::vector<int32_t> asked;
    m_Holders.JudgeCharas(
        [&slots, judge](const std::vector<cEdCond>& conditions, int type, int32_t slot) {
          return judge(conditions, type, slots[static_cast<size_t>(slot)].m_pChara);
        },
        [this, &slots, judge, &before](const std::vector<cEdCond>& conditions, int type, int32_t slot) {
          cChara& holder = *slots[static_cast<size_t>(slot)].m_pChara;
          BringScreenUpToWalkBefore(slot, before);
          const uint32_t takes = holder.m_nScreenTakes;
          const int answer = judge(conditions, type, &holder);
          NoteAsked(slot, holder.m_nScreenTakes != takes);
          return answer;
        },
        places, turned, asked);
    for (const int32_t slot : asked) {
      const cStageObjects::cCharaSlot& entry = slots[static_cast<size_t>(slot)];
      if (!entry.m_bResting) continue;
      const cNpcChara& c = *entry.m_Node;
      m_Charas.MoveCentre(slot, c.m_rcScreen[0] + c.m_nGfxWidth / 2, c.m_rcScreen[1] + c.m_nGfxHeight / 2);
      cRestingCheck::NoteRest(c);
    }
    // A flip of a list's answer turns every holder of it: what each one's follow reads is asked
    // for some holders ahead (the slot, then the character), so that the reads of several are
    // under way at once.
    std::reverse(turned.begin(), turned.end());
    for (size_t i = 0; i < turned.size(); ++i) {
      if (i + kFollowSlotsAhead < turned.size())
        __builtin_prefetch(&slots[static_cast<size_t>(turned[i + kFollowSlotsAhead].slot)]);
      if (i + kFollowAhead < turned.size()) {
        const cStageObjects::cCharaSlot& ahead = slots[static_cast<size_t>(turned[i + kFollowAhead].slot)];
        if (ahead.m_bResting && ahead.m_bNpc) PrefetchFollowed(*ahead.m_Node);
      }
      FollowOrWake(turned[i], follow);
    }
  }
  // The characters woken since the last walk leave the index (the ones that rest still are filed
  // again as they stand now), the ones that left the stage are dropped, and so are the ones
  // that came to rest again since (filed as they stand).
  std::vector<cCharaHandle> stirred;
  stirred.swap(m_vStirred);
  size_t kept = 0;
  for (const cCharaHandle& handle : stirred) {
    const cStageObjects::cCharaSlot* entry = m_Owner.CharaSlotOf(handle);
    if (!entry || !entry->m_bNpc || entry->m_bResting) continue;
    m_Charas.Unfile(handle.m_nSlot);
    stirred[kept++] = handle;
  }
  stirred.resize(kept);
  m_Charas.InRangeOfScreen(x, y, stirred);
  visits.swap(m_vAwake);
  m_vAwake.clear();
  MergeInOrder(visits, stirred);
  m_bInWalk = true;
  m_vWokenInWalk.clear();
  m_vStillWoken.clear();
}

void cStageResting::EndRestingWalk() {
  m_bInWalk = false;
  // The walk of a sub-step's start gave each acting one its start (StartStepBox): a settling one
  // has it from here until the pass of the acting characters gives it its step.
  if (m_bStartWalk) {
    m_bStartWalk = false;
    m_bStartPending = true;
  }
  m_vWokenInWalk.clear();
  // The ones woken during the walk that it visited after their wake and that came to rest again
  // are filed as they stand.
  const auto rests = [this](const cCharaHandle& handle) { return m_Owner.IsResting(handle); };
  m_vStirred.erase(std::remove_if(m_vStirred.begin(), m_vStirred.end(), rests), m_vStirred.end());
}

void cStageResting::WakeGroup(int group, cCharaHandle visited) {
  if (m_Holders.GroupedCharas() == 0) return;
  std::vector<int32_t> members;
  m_Holders.TakeGroup(group, members);
  for (const int32_t slot : members) {
    const cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
    if (entry.m_bResting && slot != visited.m_nSlot) Wake(slot, cCharaHandle{slot, entry.m_nSerial});
  }
}

bool cStageResting::RestingEntry(const cNpcChara& chara, int32_t list, cRestingCharas::cEntry& out, bool still,
                                 bool settles) {
  out = cRestingCharas::cEntry();
  out.handle = chara.m_Self;
  out.list = list;
  const bool whole = WholeRect(chara.m_HitBody, out.area[cRestingCharas::kBodyArea]) &&
                     WholeRect(chara.m_ShotArea.rc, out.area[cRestingCharas::kShotArea]) && FiledBox(chara, out.box, settles);
  out.skipX = chara.m_bSkipRangeX && !still ? 1 : 0;
  out.skipY = chara.m_bSkipRangeY && !still ? 1 : 0;
  out.block = chara.m_Record.m_cBlock ? 1 : 0;
  out.centre[0] = chara.m_rcScreen[0] + chara.m_nGfxWidth / 2;
  out.centre[1] = chara.m_rcScreen[1] + chara.m_nGfxHeight / 2;
  out.id = chara.m_Record.m_cCharaId;
  out.invincible = chara.m_Record.m_cInvincible;
  out.hidden = chara.m_bAppeared ? 0 : 1;
  out.body = chara.ContactSide(g_Stage.m_bNoDamageOffScreen != 0);
  return whole;
}

bool cStageResting::FiledBox(const cStageObject& object, int32_t out[4], bool settles) {
  const double box[4] = {std::floor(object.m_dX), std::floor(object.m_dY), std::ceil(object.m_dRight),
                         settles ? std::floor(object.m_dBottom) + 1 : std::ceil(object.m_dBottom)};
  bool whole = true;
  for (int i = 0; i < 4; ++i) {
    whole = whole && Whole(box[i]);
    out[i] = whole ? static_cast<int32_t>(box[i]) : 0;
  }
  return whole;
}

bool cStageResting::Rest(const cNpcChara& chara, bool mayRest, bool still, uint8_t follows, bool settles) {
  cStageObjects::cCharaSlot* entry = m_Owner.MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara) return false;
  if (entry->m_bResting) return true;  // filed, and nothing has reached it since
  // The death sweep looks only at the characters that do not rest (cStageScene::RunDeathSweep):
  // one flagged dead or without HP stays awake until it is swept.
  const int32_t slot = chara.m_Self.m_nSlot;
  cRestingCharas::cEntry filed;
  const bool restful = !chara.m_bDead && chara.m_nHp > 0 && RestingEntry(chara, entry->m_nFactionList, filed, still, settles);
  const bool met = MetSinceLastWalk(slot);
  m_Owner.CountAwake(*entry, !restful || met || still);
  // A settling one rests while the steps ahead keep its rows (StepsKeepingRows), woken before the
  // first that does not; none: it stays awake.
  int settleSteps = 0;
  if (!restful || met || !mayRest || cRestingCheck::EveryoneAwake() || (still && !StillSurroundingsKept(chara)) ||
      (settles && (settleSteps = StepsKeepingRows(slot)) == 0)) {
    StayAwake(slot, chara);
    return false;
  }
  m_Charas.Unfile(slot);
  // A body the hit pass would meet beside a resting body of another list stays awake for the
  // pass, which looks for resting characters only around the bodies that do not rest; but not
  // beside one whose contact with it changes nothing now (each guarded against the other's body:
  // cChara::ContactChangesNow), which the pass passes over until a guard ends, and a guard's end
  // wakes the resting one whose guard it is (Schedule).
  const auto changes = [](const void* context, cCharaHandle resting) {
    const auto* pair = static_cast<const std::pair<const cStageObjects*, const cNpcChara*>*>(context);
    const cChara* other = pair->first->Find(resting);
    return !other || cChara::ContactChangesNow(*pair->second, *other);
  };
  const std::pair<const cStageObjects*, const cNpcChara*> pair{&m_Owner, &chara};
  if ((filed.body.takesPart && m_Charas.BodyOfOtherListTouches(filed.list, chara.m_HitBody, filed.body, changes, &pair)) ||
      !m_Charas.File(filed)) {
    StayAwake(slot, chara);
    return false;
  }
  entry->m_bResting = true;
  ++m_nVersion;
  Schedule(slot);
  if (still) RestStill(slot, settles);
  if (settles) DueAt(slot, settleSteps);
  if (m_vnFollows.size() <= static_cast<size_t>(slot)) {
    m_vnFollows.resize(static_cast<size_t>(slot) + 1, 0);
    m_vnScreenAt.resize(static_cast<size_t>(slot) + 1, 0);
  }
  // A still one acts: whatever turns its gate wakes it.
  m_vnFollows[static_cast<size_t>(slot)] = still ? static_cast<uint8_t>(follows & kTakesScreen) : follows;
  m_vnScreenAt[static_cast<size_t>(slot)] = m_nScrolls;  // its visit asked at this walk
  // What it waits on besides the screen and its countdowns: the answer of its appearance
  // conditions, which let it appear or not (a list of its own state alone answers as it did
  // while it rests: no gate), and, while it appears, its group's flag.
  const cEdChara& record = chara.m_Record;
  m_Holders.FileChara(slot,
                      chara.AsksToAppear() ? m_Holders.GateOf(record.m_vCond, record.m_cJudge, false, TargetOf(chara)) : -1,
                      chara.m_bAppeared != 0, record.m_bGroup && chara.m_bAppeared ? record.m_sGroup : -1,
                      chara.HolderPlace());
  cRestingCheck::NoteRest(chara);
  return true;
}

void cStageResting::KeepAwake(const cNpcChara& chara) {
  cStageObjects::cCharaSlot* entry = m_Owner.MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara) return;
  m_Owner.CountAwake(*entry, true);
  const int32_t slot = chara.m_Self.m_nSlot;
  if (!entry->m_bResting && (m_Charas.Filed() == 0 || !m_Charas.IsFiled(slot))) {
    m_vAwake.push_back(chara.m_Self);  // awake and out of the index already: StayAwake's whole work
    return;
  }
  StayAwake(slot, chara);
}

void cStageResting::StayAwake(int32_t slot, const cNpcChara& chara) {
  if (m_Charas.Filed() > 0 && m_Charas.IsFiled(slot)) {
    m_Charas.Unfile(slot);
    ++m_nVersion;
  }
  // Only a resting character is in the schedules and with the holders (Rest files it there,
  // every wake takes it out).
  cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
  if (entry.m_bResting) {
    CatchUp(slot);
    Unstill(slot);
    m_CharaSchedule.Unschedule(slot);
    m_Holders.UnfileChara(slot);
  }
  entry.m_bResting = false;
  m_vAwake.push_back(chara.m_Self);
}

void cStageResting::BeginStart(bool lifeTimes) {
  const auto wake = [this](int32_t slot) {
    const cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
    if (entry.m_bResting) Wake(slot, cCharaHandle{slot, entry.m_nSerial});  // takes its entries out
  };
  m_CharaSchedule.WakeDue(kStarts, wake);
  if (lifeTimes) m_CharaSchedule.WakeDue(kLifeStarts, wake);
  m_bStartWalk = true;
  m_bStartPending = false;
  // The settling ones due by the passes ended: woken before the step that changes their rows, or
  // brought up to date and looked ahead again.
  if (m_nSettling > 0) {
    std::vector<int32_t>& due = m_vnSettleDue[m_nStepsDone % kSettleDueRing];
    const std::vector<int32_t> slots = std::move(due);
    due.clear();
    for (const int32_t slot : slots) {
      if (!IsSettling(slot) || m_vnDueAt[static_cast<size_t>(slot)] != static_cast<int64_t>(m_nStepsDone)) continue;
      cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
      CatchUp(slot);
      cRestingCheck::NoteRest(*entry.m_Node);  // brought up to date as it rests
      const int steps = StepsKeepingRows(slot);
      if (steps == 0) {
        Wake(slot, cCharaHandle{slot, entry.m_nSerial});
        continue;
      }
      DueAt(slot, steps);
    }
  }
}

void cStageResting::EndStart(bool lifeTimes) {
  m_CharaSchedule.Count(kStarts);
  if (lifeTimes) m_CharaSchedule.Count(kLifeStarts);
}

void cStageResting::Reached(cNpcChara& chara) {
  const cStageObjects::cCharaSlot* entry = m_Owner.MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara || !entry->m_bResting) return;
  CatchUp(chara.m_Self.m_nSlot);
  cRestingCheck::NoteRest(chara);  // it rests on as it stands now
}

// What the starts it missed would have done: the start counts the invincibility down to 0 and
// each immunity until it reaches 0, where it ends, and the life time while the hero lives (the
// resting character does not die meanwhile: whatever kills it wakes it first). The schedule
// wakes it before any of them would end, and before its life time would go below 0.
void cStageResting::CatchUp(int32_t slot) {
  // A settling one takes the steps it missed before the last walk, its screen rectangle as that
  // walk would have left it, then the steps since.
  Settle(slot, m_nStepsAtWalk);
  BringScreenUpToDate(slot);
  Settle(slot, StepsHad(slot));
  if (m_bStartPending && IsSettling(slot) && StepsHad(slot) == m_nStepsDone) {
    // This sub-step's start, without its step (yet, or at all: a pass that ended before its
    // place, or none).
    m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_Node->StartStepBox();
  }
  cNpcChara& c = *m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_Node;
  const int64_t starts = m_CharaSchedule.TakeMissed(slot, kStarts);
  const int64_t lifeStarts = m_CharaSchedule.TakeMissed(slot, kLifeStarts);
  if (starts > 0) {
    if (c.m_nInvincible > 0) c.m_nInvincible = static_cast<int32_t>(std::max<int64_t>(c.m_nInvincible - starts, 0));
    for (auto it = c.m_lstImmunity.begin(); it != c.m_lstImmunity.end();) {
      it->m_nCountdown = CountedDown(it->m_nCountdown, starts);
      it = it->m_nCountdown <= 0 ? c.m_lstImmunity.erase(it) : std::next(it);
    }
  }
  if (lifeStarts > 0 && c.m_nLifeTime != INT_MAX) c.m_nLifeTime = CountedDown(c.m_nLifeTime, lifeStarts);
  // A still one's animation, which the drawing's advances would have stepped.
  if (IsStill(slot)) {
    uint64_t& counted = m_vnStillAdvances[static_cast<size_t>(slot)];
    if (m_nDrawnAdvances > counted) c.m_Anime.StepBy(static_cast<int64_t>(m_nDrawnAdvances - counted));
    counted = m_nDrawnAdvances;
  }
}

void cStageResting::Schedule(int32_t slot) {
  m_CharaSchedule.Rest(slot, m_Owner.m_CharaSlots.size());
  const cNpcChara& c = *m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_Node;
  // The start that takes the count of `n` to 0 is the n-th from here: woken before it.
  int64_t least = c.m_nInvincible > 0 ? c.m_nInvincible : INT64_MAX;
  for (const cImmunity& immunity : c.m_lstImmunity) least = std::min<int64_t>(least, immunity.m_nCountdown);
  if (least != INT64_MAX) m_CharaSchedule.Due(slot, kStarts, least - 1);
  // The life time goes below 0 at the (n + 1)-th start of the hero's life from here.
  if (c.m_nLifeTime != INT_MAX) m_CharaSchedule.Due(slot, kLifeStarts, c.m_nLifeTime);
}

void cStageResting::SettleCountdowns() {
  for (size_t slot = 0; slot < m_vnFollows.size(); ++slot)
    if (BringScreenUpToDate(static_cast<int32_t>(slot))) cRestingCheck::NoteRest(*m_Owner.m_CharaSlots[slot].m_Node);
  m_CharaSchedule.ForEachDue([this](int32_t slot) {
    const cStageObjects::cCharaSlot& entry = m_Owner.m_CharaSlots[static_cast<size_t>(slot)];
    if (!entry.m_bResting) return;
    CatchUp(slot);
    cRestingCheck::NoteRest(*entry.m_Node);
  });
  m_ItemSchedule.ForEachDue([this](int32_t slot) { CatchUpItem(slot); });
  for (const int32_t slot : m_vnStillSlots) {
    CatchUp(slot);
    cRestingCheck::NoteRest(*m_Owner.m_CharaSlots[static_cast<size_t>(slot)].m_Node);
  }
}

void cStageResting::NotResting(std::vector<cCharaHandle>& list) const {
  std::vector<cCharaHandle> more = m_vStirred;
  more.insert(more.end(), list.begin(), list.end());
  list = m_vAwake;
  MergeInOrder(list, more);
}

const std::vector<cCharaHandle>& cStageResting::Unresting(int list) {
  const size_t at = static_cast<size_t>(m_Owner.FactionList(list, sizeof(cUnresting)));
  if (m_Unresting.size() < static_cast<size_t>(kFactions)) m_Unresting.resize(kFactions);
  cUnresting& cache = m_Unresting[at];
  if (cache.taken && cache.restingVersion == m_nVersion && cache.listsVersion == m_Owner.m_nCharaListsVersion)
    return cache.charas;
  std::vector<cCharaHandle>& out = cache.charas;
  out.clear();
  const auto listed = [this, at](const cCharaHandle& handle) {
    const cStageObjects::cCharaSlot* entry = m_Owner.CharaSlotOf(handle);
    return entry && entry->m_nFactionList == static_cast<int32_t>(at) && !entry->m_bResting;
  };
  for (const cCharaHandle& handle : m_Owner.m_vListedApart)
    if (listed(handle)) out.push_back(handle);
  for (const cCharaHandle& handle : m_vAwake)
    if (listed(handle)) out.push_back(handle);
  if (!std::is_sorted(out.begin(), out.end(), BySerial<cCharaHandle>))
    std::sort(out.begin(), out.end(), BySerial<cCharaHandle>);
  std::vector<cCharaHandle> stirred;
  for (const cCharaHandle& handle : m_vStirred)
    if (listed(handle)) stirred.push_back(handle);
  MergeInOrder(out, stirred);
  cache.taken = true;
  cache.restingVersion = m_nVersion;
  cache.listsVersion = m_Owner.m_nCharaListsVersion;
  return out;
}

void cStageResting::ItemHandles(const std::vector<cCharaHandle>& filed, std::vector<cItemHandle>& out) {
  for (const cCharaHandle& handle : filed) out.push_back(cItemHandle{handle.m_nSlot, handle.m_nSerial});
}

const std::vector<cItemHandle>& cStageResting::BeginItemWalk(double x, double y, bool lifeTimes, GateJudge judge,
                                                             const ItemFollow& follow) {
  auto& slots = m_Owner.m_ItemSlots;
  // The resting items whose life time this walk ends are woken, brought up to date with the
  // walks before it.
  if (lifeTimes)
    m_ItemSchedule.WakeDue(kItemLifeWalks, [this, &slots](int32_t slot) {
      WakeItem(cItemHandle{slot, slots[static_cast<size_t>(slot)].m_nSerial});  // takes its entry out
    });
  // The resting items whose condition list answers otherwise than when they came to rest follow
  // the answer or are woken.
  if (m_Holders.GatedItems() > 0) {
    std::vector<cRestingHolders::cTurned> turned;
    m_Holders.JudgeItems([judge](const std::vector<cEdCond>& conditions, int type, int32_t) {
      return judge(conditions, type, nullptr);
    }, turned);
    for (size_t i = 0; i < turned.size(); ++i) {
      // What the follow reads, asked for ahead (as for the characters).
      if (i + kFollowSlotsAhead < turned.size())
        __builtin_prefetch(&slots[static_cast<size_t>(turned[i + kFollowSlotsAhead].slot)]);
      if (i + kFollowAhead < turned.size()) {
        const cStageObjects::cItemSlot& ahead = slots[static_cast<size_t>(turned[i + kFollowAhead].slot)];
        if (ahead.m_bResting) {
          __builtin_prefetch(&ahead.m_Node->m_dX);
          __builtin_prefetch(&ahead.m_Node->m_Item.m_vCond);
          __builtin_prefetch(&ahead.m_Node->m_Item.m_bOnceTrue);
        }
      }
      const cRestingHolders::cTurned& one = turned[i];
      cStageObjects::cItemSlot& entry = slots[static_cast<size_t>(one.slot)];
      if (!entry.m_bResting) continue;
      cItemObject& item = *entry.m_Node;
      const bool appears = item.m_bAppeared == 0;
      if (follow && follow(item, appears)) {
        m_Holders.FileItem(one.slot, item.AsksToAppear() ? one.gate : -1, appears);
        continue;
      }
      WakeItem(cItemHandle{one.slot, entry.m_nSerial});
    }
  }
  // The items woken since the last walk leave the index (the ones that rest still are filed
  // again as they stand now), the ones that left the stage are dropped.
  std::vector<cItemHandle> stirred;
  stirred.swap(m_vStirredItems);
  for (const cItemHandle& handle : stirred)
    if (m_Owner.ItemSlotOf(handle)) m_Items.Unfile(handle.m_nSlot);
  std::vector<cCharaHandle> reached;
  m_Items.InRangeOfScreen(x, y, reached);
  // The resting ones the screen reaches are visited: brought up to date with the walks before
  // this one, which counts them itself.
  for (const cCharaHandle& handle : reached) {
    CatchUpItem(handle.m_nSlot);
    if (lifeTimes && slots[static_cast<size_t>(handle.m_nSlot)].m_bResting)
      m_ItemSchedule.CountedNow(handle.m_nSlot, kItemLifeWalks);
  }
  if (lifeTimes) m_ItemSchedule.Count(kItemLifeWalks);
  ItemHandles(reached, stirred);
  m_vItemVisits.swap(m_vAwakeItems);
  m_vAwakeItems.clear();
  MergeInOrder(m_vItemVisits, stirred);
  return m_vItemVisits;
}

bool cStageResting::RestItem(const cItemObject& item) {
  const cStageObjects::cItemSlot* found = m_Owner.ItemSlotOf(item.m_Self);
  if (!found || &*found->m_Node != &item) return false;
  const int32_t slot = item.m_Self.m_nSlot;
  cStageObjects::cItemSlot& entry = m_Owner.m_ItemSlots[static_cast<size_t>(slot)];
  if (entry.m_bResting) {  // filed, and nothing has reached it since; visited up to date
    CatchUpItem(slot);
    return true;
  }
  cRestingCharas::cEntry filed;
  filed.handle = cCharaHandle{slot, item.m_Self.m_nSerial};
  filed.list = 0;
  const bool whole = FiledBox(item, filed.box);
  for (auto& area : filed.area) std::copy(filed.box, filed.box + 4, area);
  m_Owner.CountAwake(entry, !whole);
  m_Items.Unfile(slot);
  if (!whole || cRestingCheck::EveryoneAwake() || !m_Items.File(filed)) {
    StayItemAwake(slot, item);
    return false;
  }
  entry.m_bResting = true;
  m_ItemSchedule.Rest(slot, m_Owner.m_ItemSlots.size());
  // Its life time goes below 0 in the (n + 1)-th walk that counts it from here: woken before it.
  if (item.m_nLifeTime != INT_MAX) m_ItemSchedule.Due(slot, kItemLifeWalks, item.m_nLifeTime);
  // A placed item's conditions, still asked, wait for their answer to change.
  const cEdItem& record = item.m_Item;
  if (item.AsksToAppear())
    m_Holders.FileItem(slot, m_Holders.GateOf(record.m_vCond, record.m_cJudge, true), item.m_bAppeared != 0);
  return true;
}

void cStageResting::KeepItemAwake(const cItemObject& item) {
  const cStageObjects::cItemSlot* found = m_Owner.ItemSlotOf(item.m_Self);
  if (!found || &*found->m_Node != &item) return;
  m_Owner.CountAwake(m_Owner.m_ItemSlots[static_cast<size_t>(item.m_Self.m_nSlot)], true);
  StayItemAwake(item.m_Self.m_nSlot, item);
}

void cStageResting::StayItemAwake(int32_t slot, const cItemObject& item) {
  if (m_Items.Filed() > 0) m_Items.Unfile(slot);
  cStageObjects::cItemSlot& entry = m_Owner.m_ItemSlots[static_cast<size_t>(slot)];
  if (entry.m_bResting) CatchUpItem(slot);
  m_ItemSchedule.Unschedule(slot);
  m_Holders.UnfileItem(slot);
  entry.m_bResting = false;
  m_vAwakeItems.push_back(item.m_Self);
}

void cStageResting::WakeItem(cItemHandle handle) {
  if (!m_Owner.IsItemResting(handle)) return;
  CatchUpItem(handle.m_nSlot);
  m_ItemSchedule.Unschedule(handle.m_nSlot);
  m_Holders.UnfileItem(handle.m_nSlot);
  m_Owner.m_ItemSlots[static_cast<size_t>(handle.m_nSlot)].m_bResting = false;
  m_vStirredItems.push_back(handle);
}

// What the walks that counted the life times while it rested would have done to it (it is woken
// before its life time would go below 0).
void cStageResting::CatchUpItem(int32_t slot) {
  cStageObjects::cItemSlot& entry = m_Owner.m_ItemSlots[static_cast<size_t>(slot)];
  if (!entry.m_bResting) return;
  const int64_t walks = m_ItemSchedule.TakeMissed(slot, kItemLifeWalks);
  cItemObject& item = *entry.m_Node;
  if (walks > 0 && item.m_nLifeTime != INT_MAX) item.m_nLifeTime = CountedDown(item.m_nLifeTime, walks);
}

void cStageResting::ItemsNotResting(std::vector<cItemHandle>& list) const {
  std::vector<cItemHandle> more = m_vStirredItems;
  more.insert(more.end(), list.begin(), list.end());
  list = m_vAwakeItems;
  MergeInOrder(list, more);
}

void cStageResting::ItemsTouching(const cHitRect& box, std::vector<cItemHandle>& out) const {
  if (m_Items.Filed() == 0) return;
  std::vector<cCharaHandle> found;
  m_Items.Touching(0, cRestingCharas::kBodyArea, box, UINT64_MAX, found);
  ItemHandles(found, out);
}

void cStageResting::ItemsBeyond(const cVanishLines& lines, std::vector<cItemHandle>& out) const {
  if (m_Items.Filed() == 0) return;
  std::vector<cCharaHandle> found;
  m_Items.Beyond(lines, false, found);
  ItemHandles(found, out);
}
