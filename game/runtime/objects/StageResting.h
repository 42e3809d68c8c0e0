// The resting part of the owner of a stage's objects (cStageObjects, StageObjects.h): the
// characters and items that rest (RestingCharas.h) and what they wait on (their gates and groups,
// RestingHolders.h; the schedules of their countdowns, RestingSchedule.h), the lists of the ones
// that do not rest, the appearance walk's and the item walk's beginnings and ends, what a visit
// files as resting or keeps awake, and the wakes. Whether a character or an item rests is kept in
// its slot (cStageObjects::IsResting), which only this part changes; the rest of its bookkeeping
// is here, derived from the objects and no part of the play state (the state hash reads the
// resting countdowns brought up to date: SettleCountdowns).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/world/HitRect.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/world/RestingHolders.h"
#include "game/runtime/world/RestingSchedule.h"
#include "game/runtime/world/ScreenLines.h"
#include "model/Condition.h"

class cChara;
class cItemObject;
class cNpcChara;
class cStageObject;
class cStageObjects;

class cStageResting {
 public:
  explicit cStageResting(cStageObjects& owner) : m_Owner(owner) {}
  cStageResting(const cStageResting&) = delete;
  cStageResting& operator=(const cStageResting&) = delete;

  // `judge(conditions, judgeType, holder)` answers a gate's list now (RestingHolders.h): for the
  // characters `holder` is one of its holders, for the items null.
  using GateJudge = int (*)(const std::vector<cEdCond>& conditions, int judge, cChara* holder);
  // `follow(holder, appears)`, for a resting holder whose gate's answer turned to `appears` and
  // whose follows (Rest) let it follow that answer: its appearance marked as its visit would mark
  // it, and true when that leaves it off the screen and out of its range (nothing a walk reads of
  // another is what it changes); false, with nothing of it changed, when it needs its visit.
  using CharaFollow = std::function<bool(cNpcChara& holder, bool appears)>;
  using ItemFollow = std::function<bool(cItemObject& item, bool appears)>;
  // What of a visit that marks another answer of a resting character's gate does not depend on
  // where the screen stands (the walk's own rules, VisitWouldChange in PlayFrame.cpp), for the
  // owner to tell without reading the character: whether it may follow its gate's answer turning
  // it hidden, or appearing, and whether its body takes part in a contact when it appears off the
  // screen with damage off the screen (its side of a contact, cChara::ContactSide).
  // And (kTakesScreen) whether the asking of its gate takes its screen rectangle (a condition that
  // measures a hero against it does): a walk of every character would take it at every walk, so
  // a hidden resting one whose screen rectangle nothing reads has it brought up to date where it
  // is read (BringScreenUpToDate).
  enum : uint8_t { kFollowsHiding = 1, kFollowsAppearing = 2, kBodyWhenAppearing = 4, kTakesScreen = 8 };

  // The characters that rest (RestingCharas.h). The appearance walk of a sub-step visits the
  // characters BeginRestingWalk gives it, in list order: the ones awake, the ones woken or come
  // since the last walk (the resting ones whose appearance condition list `judge` now answers
  // otherwise than when they came to rest among them: RestingHolders.h, but the ones that follow
  // the answer without a visit, `follow` marking their appearance as the visit would and the
  // owner filing them as they then stand), and the resting ones that the screen at (x, y) may
  // have within their action range. After its visit each one rests (Rest: filed as it stands now)
  // or stays awake (KeepAwake). The walk passes over the others.
  // A resting character woken while the walk is under way (by a visit: an appearance condition
  // that reads its target, its group's flag set, WakeGroup) is the walk's to visit in the same
  // walk (TakeWoken gives it the ones woken since it last asked) or to give the start it missed;
  // the next walk visits the ones that did not come to rest again after (EndRestingWalk).
  void BeginRestingWalk(double x, double y, std::vector<cCharaHandle>& visits, GateJudge judge,
                        const CharaFollow& follow = {});
  void TakeWoken(std::vector<cCharaHandle>& woken) {
    if (m_vWokenInWalk.empty()) return;  // asked after every visit: most wake nobody
    woken.insert(woken.end(), m_vWokenInWalk.begin(), m_vWokenInWalk.end());
    m_vWokenInWalk.clear();
  }
  void EndRestingWalk();
  // The resting members of group `group` are woken (the appearance walk has set its flag as it
  // visits `visited`, which is in range and stays awake: its visit goes on).
  void WakeGroup(int group, cCharaHandle visited);
  // The hit pass met the character in a contact of bodies with a character of another faction
  // list: it stays awake at the next walk's visit, and counts as awake for the bound on awake
  // summons (Rest).
  void MetInContact(cCharaHandle handle);
  // The countdowns of the resting characters and items. A character whose
  // only pending change is a countdown rests all the same: its life time ("使用時間"), counted
  // by the starts of the sub-steps in which the hero lives, and its invincibility and immunities,
  // counted by every start. Its fields stay as they were when it came to rest, and the owner
  // counts the starts (BeginStart before the appearance walk of a sub-step, EndStart after the
  // start's own walk); a resting character is brought up to date (as the starts it missed would
  // have left it) when a walk reaches it (Reached) or it is woken, and BeginStart wakes, from a
  // schedule kept by the count of starts, each one whose countdown the coming start ends (its
  // life time taken below 0, its invincibility or an immunity down to 0), so that the start
  // visits it as a walk of every character would. The items' life times likewise, counted by the
  // item walks that count them (BeginItemWalk), in a schedule of the same kind
  // (RestingSchedule.h). The state hash reads them brought up to date.
  void BeginStart(bool lifeTimes);
  void EndStart(bool lifeTimes);
  void Reached(cNpcChara& chara);
  // False, and the character stays awake, when it cannot be filed: an area or its position that
  // is no whole number within the world's reach, a body the hit pass may meet that touches the
  // resting body of a character of another faction list that it may meet, their contact able to
  // change something now (cChara::ContactChangesNow: a pair guarded against each other's bodies
  // rests touching until a guard ends; the hit pass would meet such a pair every sub-step, and it looks for
  // resting characters only where bodies that do not rest are: BodiesMeet, BodyContact.h), or no
  // faction list to file it in; or when the hit pass met it in a contact of bodies since the last
  // walk, or `mayRest` is false (the walk keeps it awake for its own reasons). Only a filed
  // character rests.
  // A character that cannot rest by its own state (without HP, flagged dead, or an area not
  // whole) or that the hit pass met since the last walk counts as awake for the bound on awake
  // summons; one that cannot be filed for the index's own reasons does not: what counts is what
  // a play that keeps every character awake counts too. (A character kept awake by a touch of a
  // resting body is met by the next hit pass, and so counts from its next visit on.)
  // A still character (`still`: NoteStill) rests as the others do, counted as awake all the same
  // (as a play that keeps every character awake counts it: it acts), when nothing within a cell
  // of its box can change what its step reads without waking it (StillSurroundingsKept).
  // `follows`: how it may follow the answer of its gate while it rests (kFollowsHiding...; a
  // still one follows none: it is woken).
  // A settling one (`settles`: NoteStill) is a still one whose step it takes when it is brought
  // up to date.
  bool Rest(const cNpcChara& chara, bool mayRest = true, bool still = false, uint8_t follows = 0, bool settles = false);
  void KeepAwake(const cNpcChara& chara);
  // What the index keeps of the character as it stands now, filed in faction list `list`: false
  // when a position or an area is no whole number within the world's reach (it is then not
  // filed). A still one (`still`) is filed to be reached by the screen on it alone, whatever its
  // range skips: in its range it is wherever the screen stands.
  // A settling one (`settles`) is filed by the whole pixel rows it settles in (FiledBox).
  static bool RestingEntry(const cNpcChara& chara, int32_t list, cRestingCharas::cEntry& out, bool still = false,
                           bool settles = false);

  // Still characters. A character in its action range wherever the screen stands acts in every
  // sub-step; when a sub-step leaves it as it was (its play state at its visit the same as at its
  // visit in the walk before, the screen's whole pixels where they were then: what of the screen
  // its state reads, ScreenPixel), the next leaves it so too as long as nothing its step reads
  // changes: the screen's whole pixels, the cells within a cell of its box and the block
  // characters there, and whatever reaches it otherwise (a hit, a command, a trigger, a search by
  // serial), which wakes it. NoteStill is told at each visit of a character that may be still
  // (`candidate`, not kNotStill: what its step needs for that, PlayFrame.cpp), before the walk
  // changes anything of it, with the screen at (x, y); it answers whether it is (a visit it is not
  // told of leaves the mark of the last too old to compare with). A still one that rests
  // misses the drawing's advance of its animation, which steps the ones that act off the screen
  // (DrawnAdvance counts them): it is brought up to date with the advances it missed as the
  // countdowns are. The screen's whole pixels elsewhere than where they came to rest wake the
  // still ones (at the walk and at the drawing's placing: ScreenAt), and so does a change of a
  // cell or a move of a block character within a cell of one (WakeStillAround). One woken
  // outside the walk is noted for the drawing, as the walk notes the ones that act, and joins
  // StillWoken: the pass of the acting characters gives it its step (and the start it missed)
  // when its place in list order is still to come in it.
  // Settling characters. A walker standing on a block ends most sub-steps in the same pixel rows,
  // its height's fraction, its speed and its count of steps in the air moving as gravity pulls it
  // into the block and the landing lifts it by whole pixels: no two of its steps leave it alike,
  // but they change nothing else of it, and nothing of another (what others read of it is in
  // whole pixels: its body, its shot area, its screen rectangle). One whose last step changed
  // only those fields (`candidate` kSettling: what its step needs for that, PlayFrame.cpp; the
  // play states compared without them, cRestingCheck::Print) rests as a still one does, woken by
  // the same, while the steps ahead keep its rows (StepsKeepingRows: woken before the first that
  // does not, looked ahead again at the end of its reach: DueAt), and counts the acting
  // characters' passes it misses: whenever it is brought up to date (CatchUp: woken, reached, for
  // the state hash, when it is due) it takes those steps, each as its step would (the start's
  // contact flags and box and its vertical move: SettleStep), the pass under way included once
  // the pass is past its place in list order (ActingAt, EndActing), and the start of the sub-step
  // under way alone once its walk has ended, while the pass has not given it its step (or will
  // not: a pass that ends early, none while the hero is dead).
  enum : uint8_t { kNotStill = 0, kStill = 1, kSettling = 2 };
  uint8_t NoteStill(const cNpcChara& chara, uint8_t candidate, double x, double y);
  bool IsStill(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_vnStillAt.size() && m_vnStillAt[static_cast<size_t>(slot)] >= 0;
  }
  bool IsSettling(int32_t slot) const {
    return IsStill(slot) && static_cast<size_t>(slot) < m_vbSettles.size() && m_vbSettles[static_cast<size_t>(slot)];
  }
  // The pass of the acting characters that are not blocks is at the character of `serial` (its
  // step under way), or has ended (`whole`: it reached the end of its list).
  void ActingAt(int64_t serial) { m_nActingSerial = serial; }
  void EndActing(bool whole);
  void ScreenAt(double x, double y);
  void DrawnAdvance() { ++m_nDrawnAdvances; }
  void WakeStillAround(const cHitRect& box);
  const std::vector<cCharaHandle>& StillWoken() const { return m_vStillWoken; }
  // The box a resting character or item is filed by (cRestingCharas::cEntry::box): its hit box
  // widened to whole pixels, left and top down, right and bottom up. False when an edge is no
  // whole number within the world's reach (that edge and the ones after it are then 0).
  // A settling one's bottom edge is filed as the end of its pixel row, wherever in the row it is.
  static bool FiledBox(const cStageObject& object, int32_t out[4], bool settles = false);
  // A character that rests with its screen rectangle behind the walks' (kTakesScreen) is brought
  // up to date before it is read: as the last walk would have left it. Its wake, the screen's
  // reach, the state hash and the shots that home on it (cShotObject::HomingTarget) do so; the
  // searches for the nearest take none that does not appear, and the appearing ones are asked at
  // every scroll (RestingHolders.h).
  void BringScreenUpToDate(const cChara& chara);
  // What the character's target is to its conditions (RestingHolders.h): none, a hero, or
  // another character.
  cRestingHolders::cHolderTarget TargetOf(const cChara& chara) const;
  // A character reached otherwise than through a handle (a search of the list by serial, a
  // death, a test's own change) is woken here before it changes (every trigger fired asks: while
  // none rests, nothing is looked up).
  void Wake(const cChara& chara) {
    if (m_Charas.Filed() > 0) WakeFiled(chara);
  }
  // The resting character of slot `slot` is woken: it is visited by the next walk and stands for
  // the hit pass's builds from here as the builds read it (RestingCharas.h).
  void Wake(int32_t slot, cCharaHandle handle);

  // The characters of faction list `list` that do not rest (the heroes and any other listed
  // character that is not in the character list, the ones awake and the ones woken or come since
  // the last walk), in list order: what the hit pass's indexes read
  // themselves; the resting ones they take from Charas(). Taken again only when what rests or
  // the lists have changed; valid until then.
  const std::vector<cCharaHandle>& Unresting(int list);
  // The characters that do not rest (the ones awake and the ones woken or come since the last
  // walk) merged into `list` in list order, each once (`list` comes in any order).
  void NotResting(std::vector<cCharaHandle>& list) const;
  // A count of the changes of which characters rest: while it and the owner's CharaListsVersion
  // stay, Unresting gives the same characters.
  uint64_t Version() const { return m_nVersion; }
  // The characters woken or come since the last walk, in the order they were (a pass that meets
  // the characters of a list in list order looks here for the ones it has yet to meet).
  const std::vector<cCharaHandle>& Stirred() const { return m_vStirred; }
  // The ones the last walk left awake, in list order.
  const std::vector<cCharaHandle>& Awake() const { return m_vAwake; }
  const cRestingCharas& Charas() const { return m_Charas; }
  // The resting characters by their centres, those of faction list `list` among them: the index
  // keeps the centres of a list from the first search of it on (cRestingCharas::KeepCentres).
  const cRestingCentres& Centres(int list) {
    m_Charas.KeepCentres(list);
    return m_Charas.Centres();
  }

  // The items that rest, as the characters do (RestingCharas.h): an item off the screen whose
  // appearance asks no condition (or a list every item answers alike, all but a random number:
  // RestingHolders.h), that the hero does not touch, changes in no walk of a sub-step until the
  // screen reaches it, the hero's item area does, its life time runs out or the answer of its
  // list changes. The walk of a sub-step's start visits the items BeginItemWalk gives it, in
  // list order (the ones that do not rest, the resting ones the screen at (x, y) may reach, the
  // resting ones whose list `judge` answers otherwise than when they came to rest and, in a walk
  // that counts the life times (`lifeTimes`), the resting ones whose life time this walk ends),
  // and after each visit the item rests (RestItem, false when it cannot: it stays awake) or stays
  // awake (KeepItemAwake). A resting item's life time counts on without it: it is brought up to
  // date when the item is visited or woken (BeginStart). Only its removal changes a resting
  // item otherwise; an item the hero touches is woken (WakeItem), and the next walk visits it.
  const std::vector<cItemHandle>& BeginItemWalk(double x, double y, bool lifeTimes, GateJudge judge,
                                                const ItemFollow& follow = {});
  bool RestItem(const cItemObject& item);
  void KeepItemAwake(const cItemObject& item);
  void WakeItem(cItemHandle handle);
  // The items that do not rest merged into `list` in list order, each once.
  void ItemsNotResting(std::vector<cItemHandle>& list) const;
  // The resting items whose box may touch `box`, and the ones whose box may lie beyond the lines
  // (as cRestingCharas::Beyond), appended to `out` unordered.
  void ItemsTouching(const cHitRect& box, std::vector<cItemHandle>& out) const;
  void ItemsBeyond(const cVanishLines& lines, std::vector<cItemHandle>& out) const;
  // The items woken or come since the last item walk, in the order they were.
  const std::vector<cItemHandle>& StirredItems() const { return m_vStirredItems; }
  const cRestingCharas& Items() const { return m_Items; }
  // The items the last item walk was given.
  const std::vector<cItemHandle>& ItemVisits() const { return m_vItemVisits; }

  // The owner's changes of its objects, told here: everything goes (Clear); a character comes
  // (the next walk visits it), one is to leave (its handles name nothing already) or leaves; its
  // slot is taken or let go; an item comes or leaves.
  void Clear();
  void CharaCame(cCharaHandle handle) {
    m_vStirred.push_back(handle);
    ++m_nVersion;
  }
  void CharaLeaving() { ++m_nVersion; }
  void CharaLeft(int32_t slot);
  void SlotChanged(int32_t slot) {
    if (static_cast<size_t>(slot) < m_vnMetAt.size()) m_vnMetAt[static_cast<size_t>(slot)] = 0;
    if (static_cast<size_t>(slot) < m_vStillMarks.size()) m_vStillMarks[static_cast<size_t>(slot)] = cStillMark();
  }
  void ItemCame(cItemHandle handle) { m_vStirredItems.push_back(handle); }
  void ItemLeft(int32_t slot);
  // Every resting character and item with a countdown brought up to date (for the state hash).
  void SettleCountdowns();

 private:
  // Wake, where some character rests.
  void WakeFiled(const cChara& chara);
  // The character of slot `slot` stays awake: out of the resting index, visited by the next walk.
  void StayAwake(int32_t slot, const cNpcChara& chara);
  // Where the heroes stand for the gates that measure them (cRestingHolders::cWalkPlaces).
  cRestingHolders::cWalkPlaces WalkPlaces() const;
  // The resting character of slot `slot` was asked (its list evaluated) at this walk: whether the
  // asking took its screen rectangle (kTakesScreen), which is up to date now.
  void NoteAsked(int32_t slot, bool tookScreen);
  // True when it changed the character's screen rectangle.
  bool BringScreenUpToDate(int32_t slot);
  // The same up to the walk before this one, which stood at `before`, for a holder asked again at
  // this walk.
  void BringScreenUpToWalkBefore(int32_t slot, const int32_t before[2]);
  // The resting holder of a gate whose answer turned rests on, filed anew under `gate`, when
  // `follow` lets it and its body, now as it stands, meets no resting body; else it is woken.
  void FollowOrWake(const cRestingHolders::cTurned& turned, const CharaFollow& follow);
  // The resting character's countdowns brought up to date with the starts it missed (the item's
  // life time with the item walks); its entries in the schedule taken as it comes to rest.
  void CatchUp(int32_t slot);
  void Schedule(int32_t slot);
  void CatchUpItem(int32_t slot);
  // The item of slot `slot` stays awake: out of the resting index, visited by the next walk.
  void StayItemAwake(int32_t slot, const cItemObject& item);
  // The handles the resting items' index gives back (it files characters: an item's slot and
  // serial stand in a character handle's place there).
  static void ItemHandles(const std::vector<cCharaHandle>& filed, std::vector<cItemHandle>& out);
  // Whether nothing within a cell of the still character's box can change what its step reads
  // without waking it: no block character stands there (its moves wake it, as a block character
  // that comes there does) and no cell there holds a block whose appearance conditions are asked
  // (their answer may change without anything reaching it, and an asking may draw from the play's
  // generator).
  bool StillSurroundingsKept(const cNpcChara& chara);
  // The still one of slot `slot` comes to rest (settling or not), or rests still no more.
  void RestStill(int32_t slot, bool settles);
  void Unstill(int32_t slot);
  // Every still one is woken.
  void WakeStill();
  // The settling one of slot `slot` takes the steps it missed until it has had `steps` of the
  // passes; the count of passes it has had now (the one under way counted once it is past it).
  void Settle(int32_t slot, uint64_t steps);
  uint64_t StepsHad(int32_t slot) const;
  void SettleStep(cNpcChara& chara);
  // The settling one of slot `slot`, up to date, takes the steps ahead on its own state (which is
  // then put back) until one would change its rows (cSettlingRows, StageResting.cpp), or up to
  // its reach (8 to 15 steps): how many keep them (0: the very next does not).
  int StepsKeepingRows(int32_t slot);
  // It is due at the count of passes of the step after the next `steps` it takes: BeginStart then
  // wakes it before that pass, or brings it up to date and looks ahead again.
  void DueAt(int32_t slot, int steps);
  bool MetSinceLastWalk(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= m_vnMetAt.size()) return false;
    const uint64_t at = m_vnMetAt[static_cast<size_t>(slot)];
    return at != 0 && at + 1 >= m_nWalks;
  }

  cStageObjects& m_Owner;
  // The characters that rest, by position; the ones the last walk left awake (in list order);
  // the ones woken or come since.
  cRestingCharas m_Charas;
  std::vector<cCharaHandle> m_vAwake;
  std::vector<cCharaHandle> m_vStirred;
  uint64_t m_nVersion = 0;  // see Version
  // Unresting's lists, by faction list, and the counts they were taken at.
  struct cUnresting {
    std::vector<cCharaHandle> charas;
    uint64_t restingVersion = 0, listsVersion = 0;
    bool taken = false;
  };
  std::vector<cUnresting> m_Unresting;
  // The items that rest, by position (the characters' kind of index, with one list); the ones the
  // last item walk left awake (in list order); the ones woken or come since; the walk's own list.
  // No search looks for the nearest item: the index keeps no centres.
  cRestingCharas m_Items{false};
  std::vector<cItemHandle> m_vAwakeItems;
  std::vector<cItemHandle> m_vStirredItems;
  std::vector<cItemHandle> m_vItemVisits;
  // The resting characters and items by the gate and the group they wait on (RestingHolders.h).
  cRestingHolders m_Holders;
  // Whether an appearance walk is under way (BeginRestingWalk to EndRestingWalk), and the
  // characters woken during it that it has yet to take (TakeWoken).
  bool m_bInWalk = false;
  std::vector<cCharaHandle> m_vWokenInWalk;
  // The appearance walks begun, and by character slot the walk during whose sub-step the hit pass
  // last met it in a contact of bodies (0: none since the slot was taken).
  uint64_t m_nWalks = 1;
  std::vector<uint64_t> m_vnMetAt;
  // By character slot, the follows it came to rest with (kFollowsHiding...) and the count of the
  // scroll's moves at which its screen rectangle was last up to date; the count of the walks at
  // whose begin the whole scroll position had moved since the walk before, and that position at
  // the last walk.
  std::vector<uint8_t> m_vnFollows;
  std::vector<uint32_t> m_vnScreenAt;
  uint32_t m_nScrolls = 0;
  int32_t m_nWalkScroll[2] = {0, 0};
  // The schedules of the resting characters' and items' countdowns (BeginStart), by their counts:
  // the characters' the starts of the sub-steps (all, and the ones that counted the life times),
  // the items' the item walks that counted the life times.
  // By character slot, its play state at its last visit that may have found it still, the walk
  // of that visit and the screen then (NoteStill; print 0: not read).
  struct cStillMark {
    uint64_t print = 0;
    uint64_t walk = 0;
    int x = 0, y = 0;
    uint64_t steps = 0;   // the acting passes ended then
    uint8_t kind = kNotStill;  // what its print leaves out: kSettling, the fields settling changes
  };
  // The screen's place as the screen rectangles read it (cStageObject::ScreenRect): what of it a
  // still character's state reads (the screen reaching its box is the index's to tell).
  static int ScreenPixel(double v) { return static_cast<int>(v); }
  std::vector<cStillMark> m_vStillMarks;
  // The still ones that rest (their slots), by slot each one's place among them (-1: none) and the
  // drawing's advances counted when it was last brought up to date; the advances counted; the
  // screen where the still ones came to rest; the still ones woken since the walk ended.
  std::vector<int32_t> m_vnStillSlots;
  std::vector<int32_t> m_vnStillAt;
  std::vector<uint64_t> m_vnStillAdvances;
  uint64_t m_nDrawnAdvances = 0;
  int m_nStillX = 0, m_nStillY = 0;
  std::vector<cCharaHandle> m_vStillWoken;
  // By slot, whether the still one settles and the passes it has had; the settling ones; the
  // acting characters' passes ended, and that count at the last walk's beginning; the serial of
  // the character whose step the pass under way takes (INT64_MIN: none is under way).
  std::vector<uint8_t> m_vbSettles;
  std::vector<uint64_t> m_vnSettled;
  size_t m_nSettling = 0;
  uint64_t m_nStepsDone = 0, m_nStepsAtWalk = 0;
  int64_t m_nActingSerial = INT64_MIN;
  // A sub-step's start has begun (BeginStart) and its walk not ended; its walk has ended and the
  // pass of the acting characters has not (their starts taken, their steps not all).
  bool m_bStartWalk = false, m_bStartPending = false;
  // The settling ones due when the passes ended reach a count (kept by that count in a ring of
  // lists), and the count each is due at (DueAt); the least reach of a look ahead.
  static constexpr size_t kSettleDueRing = 64;
  static constexpr int kSettleReach = 8;
  static_assert(kSettleDueRing > 2 * kSettleReach, "a settling one comes due within the ring");
  std::vector<int32_t> m_vnSettleDue[kSettleDueRing];
  std::vector<int64_t> m_vnDueAt;
  // The passes that ended before the end of their list while some settle (EndActing), and the
  // serial of the character each ended at: past it, the settling ones had the start alone.
  struct cCutPass {
    uint64_t pass;
    int64_t reached;
  };
  std::vector<cCutPass> m_vCutPasses;
  static constexpr int kStarts = 0, kLifeStarts = 1;
  static constexpr int kItemLifeWalks = 0;
  cRestingSchedule<2> m_CharaSchedule;
  cRestingSchedule<1> m_ItemSchedule;
};
