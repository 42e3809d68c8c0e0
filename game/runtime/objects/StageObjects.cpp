/*
 * Puts objects on a stage and takes them off, keeping every index that names them in step. An
 * object coming in is placed at the end of its list, takes a slot and a fresh serial, and its
 * handle is that pair; a removal undoes the bookkeeping, empties the slot and moves the list node
 * aside until ReleaseRemoved. Characters and shots also get an entry in a faction list, and
 * characters are reported to the search, block and resting indexes as they come, move and go. The
 * Room functions are separate questions that the makers of objects ask first; the Add and Adopt
 * functions do not check the bounds themselves. Removal while something walks the lists relies on
 * two aids: registered walks are moved past a leaving node, and faction entries are kept back
 * while a hold lasts.
 */
#include "game/runtime/objects/StageObjects.h"

#include <algorithm>
#include <string>

#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/StagePlay.h"

cStageObjects::cStageObjects() : m_CharaByFaction(kFactions), m_ShotsByFaction(kFactions) {}

// Destroys the objects at once instead of moving them aside, so nothing may still point at one.
// The counts of holds and attempt runs are left alone, because the guard objects that raised them
// will still lower them when they end.
void cStageObjects::Clear() {
  m_Heroes.clear();
  m_Charas.clear();
  m_Items.clear();
  m_ItemSlots.clear();
  m_vnFreeItemSlots.clear();
  m_nNextItemSerial = 1;
  // A walk under way ends.
  for (cCharaWalk* walk : m_CharaWalks) walk->m_Node = m_Charas.end();
  for (cItemWalk* walk : m_ItemWalks) walk->m_Node = m_Items.end();
  m_Shots.clear();
  m_CharaByFaction.assign(kFactions, {});
  ++m_nCharaListsVersion;
  m_ShotsByFaction.assign(kFactions, {});
  // These hold iterators into the faction lists replaced just above. Forgetting them leaves a hold
  // that ends later with nothing to erase, where it would otherwise erase through dead iterators.
  m_HeldCharaEntries.clear();
  m_HeldShotEntries.clear();
  m_vListedApart.clear();
  m_ListedIndex.Clear();
  m_nSearches = m_nSearchLooks = 0;
  m_CharaSlots.clear();
  m_vnFreeCharaSlots.clear();
  // A slot beyond the end of this vector counts as moved in AreasMovedSince, so an index built
  // before the clear cannot take its old areas for current ones.
  m_vnAreasMoved.clear();
  m_ShotSlots.clear();
  m_vnFreeShotSlots.clear();
  m_ShotOrder.Clear();
  // An emptied slot holds serial 0, so numbering from 1 keeps the handle of a registered object
  // from matching an empty slot.
  m_nNextSerial = 1;
  m_BlockIndex.Clear();
  m_Resting.Clear();
  m_RemovalRequests.clear();
  m_nAwakeSummoned = m_nAwakeSummonedItems = 0;
  m_bCharasRefused = m_bAwakeRefused = m_bAwakeItemsRefused = m_bItemsRefused = m_bShotsRefused = false;
  m_bEffectsRefused = m_bMessagesRefused = m_bPicturesRefused = m_bFactionTaken = false;
  ReleaseRemoved();
}

void cStageObjects::ReleaseRemoved() {
  m_RemovedCharas.clear();
  m_RemovedItems.clear();
  m_RemovedShots.clear();
  // Closing the gaps shifts the shots behind them, so each slot is told its new place in the
  // overall order and in its faction's order. RemoveShot passes these places on, and a stale one
  // would take out another shot's entry.
  if (m_ShotOrder.HasGaps())
    m_ShotOrder.CloseGaps([this](int32_t slot, size_t at) { m_ShotSlots[static_cast<size_t>(slot)].m_nOrder = at; },
                          [this](int32_t slot, size_t at) { m_ShotSlots[static_cast<size_t>(slot)].m_nListOrder = at; });
}

namespace {

// `room` passed on; the first refusal of an attempt (at `bound` of `what`) writes its line, which
// says what is not made (`made`: `what` itself unless named).
bool Room(bool room, size_t bound, bool& refused, const char* what, const char* made = nullptr) {
  if (room) return true;
  if (!refused) {
    refused = true;
    if (made)
      ReportLog("%sが上限の %d 個に達しました。この試行では、その数が上限にある間、%sは作られません", what,
                static_cast<int>(bound), made);
    else
      ReportLog("%sが上限の %d 個に達しました。この試行では、上限を超える%sは作られません", what,
                static_cast<int>(bound), what);
  }
  return false;
}

}  // namespace

bool cStageObjects::RoomForChara() {
  // The second bound is asked only when the first leaves room, so one refused attempt writes at
  // most one line.
  return Room(!CharasFull(), m_nStageBound, m_bCharasRefused, "キャラ") &&
         Room(!AwakeFull(), kAwakeBound, m_bAwakeRefused, "召喚された休止していないキャラ", "召喚でキャラ");
}
bool cStageObjects::RoomForItem() {
  return Room(!ItemsFull(), m_nStageBound, m_bItemsRefused, "アイテム") &&
         Room(!AwakeItemsFull(), kAwakeBound, m_bAwakeItemsRefused, "召喚された休止していないアイテム",
              "召喚でアイテム");
}
bool cStageObjects::RoomForShot() { return Room(!ShotsFull(), kShotBound, m_bShotsRefused, "ショット"); }
bool cStageObjects::RoomForEffect() {
  // Counts all instances in the list, including ended ones that RemoveEndedShown has not taken out
  // yet.
  return Room(m_Effects.size() < kMaxEffects, kMaxEffects, m_bEffectsRefused, "エフェクト");
}

namespace {

// Whether fewer than `bound` of `list` are shown without an ID and are what `counts` counts (of
// the display objects: messages, or icons).
template <class T, class Counts>
bool BelowShownBound(const std::list<T>& list, size_t bound, Counts counts) {
  // A list shorter than the bound cannot hold that many matches, so the count is skipped.
  // Otherwise counting stops at the match that reaches the bound: with a bound of 64, the 64th
  // matching entry gives false.
  if (list.size() < bound) return true;
  size_t n = 0;
  for (const T& shown : list)
    if (!shown.m_bUseId && counts(shown) && ++n >= bound) return false;
  return true;
}

}  // namespace

int cStageObjects::SummonedFaction(int faction) {
  if (faction >= 0 && faction < kFactions) return faction;
  // Clamps to the nearer end: with 8 factions, -1 becomes 0 and 8 becomes 7. Later ones in the
  // same attempt are clamped the same way without a line.
  const int taken = faction < 0 ? 0 : kFactions - 1;
  if (!m_bFactionTaken) {
    m_bFactionTaken = true;
    ReportLog("勢力 %d のキャラは召喚できません（勢力は 0～%d）。この試行では勢力 %d で召喚します", faction, kFactions - 1,
              taken);
  }
  return taken;
}

bool cStageObjects::RoomForMessage() {
  const bool room = BelowShownBound(m_Display, kMaxShownWithoutId,
                                    [](const cDisplayObject& shown) { return shown.m_nKind == kDisplayMessage; });
  return Room(room, kMaxShownWithoutId, m_bMessagesRefused, "IDのないメッセージ");
}

bool cStageObjects::RoomForPicture(int width, int height) {
  // The sums start with the picture being asked about, so count is 1 when no other is shown
  // without an ID. Negative sizes count as 0, and the products are taken in 64 bits so that large
  // sizes do not overflow. With the area limit of 614,400, pictures of 352 x 96 (33,792 each) fit
  // up to the 18th (608,256); the 19th would make 642,048 and is refused.
  int64_t area = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
  size_t count = 1;
  for (const cPictureObject& shown : m_Pictures) {
    if (shown.m_bUseId) continue;
    area += static_cast<int64_t>(std::max(shown.m_nWidth, 0)) * std::max(shown.m_nHeight, 0);
    ++count;
  }
  // One picture alone is shown whatever its size.
  if ((count == 1 || area <= kMaxPictureAreaWithoutId) && count <= kMaxShownWithoutId) return true;
  if (!m_bPicturesRefused) {
    m_bPicturesRefused = true;
    ReportLog("IDのないピクチャーが上限 (%d 個、または画面 2 枚分の面積) に達しました。"
              "この試行では、上限を超えるIDのないピクチャーは表示されません",
              static_cast<int>(kMaxShownWithoutId));
  }
  return false;
}

bool cStageObjects::RoomForItemIcon() const {
  return BelowShownBound(m_Display, kMaxShownWithoutId,
                         [](const cDisplayObject& shown) { return shown.m_nKind == kDisplayItemIcon; });
}

cStageObjects::cAttemptRun::cAttemptRun(cStageObjects* objects) : m_pObjects(objects) {
  if (m_pObjects) ++m_pObjects->m_nAttemptRuns;
}

cStageObjects::cAttemptRun::~cAttemptRun() {
  // The count is lowered inside the condition, so an inner run only steps down and returns, while
  // a run without a stage stops at the null test before touching it.
  if (!m_pObjects || --m_pObjects->m_nAttemptRuns > 0) return;
  m_pObjects->m_nMissedCharas = m_pObjects->m_nMissedItems = 0;
}

template <class Slot>
int32_t cStageObjects::TakeSlot(std::vector<Slot>& slots, std::vector<int32_t>& free) {
  if (!free.empty()) {
    const int32_t slot = free.back();
    free.pop_back();
    return slot;
  }
  // Growing the vector may move every slot, so callers take their reference to a slot after this
  // call, and none taken earlier may be used past it.
  slots.emplace_back();
  return static_cast<int32_t>(slots.size() - 1);
}

int32_t cStageObjects::FactionList(int faction, size_t elementSize) {
  if (faction >= 0 && faction < kFactions) return faction;
  ReportBadIndex(faction, static_cast<size_t>(kFactions), elementSize, BadIndexClose::Post);
  return 0;
}

// The slot's m_pChara must be set already, since the ID and kind are read through it. The place,
// ID and kind are stored before filing because Listed reads them back from the slot, and Unfile
// later needs the same values to find the entry.
void cStageObjects::List(cCharaSlot& entry, cCharaHandle handle, int faction) {
  entry.m_nFactionList = FactionList(faction, sizeof(std::list<cCharaHandle>));
  std::list<cCharaHandle>& list = m_CharaByFaction[static_cast<size_t>(entry.m_nFactionList)];
  entry.m_FactionEntry = list.insert(list.end(), handle);
  entry.m_nListPlace = m_nNextListPlace++;
  entry.m_nListedId = entry.m_pChara->m_Record.m_cCharaId;
  entry.m_nListedKind = static_cast<int8_t>(Kind(*entry.m_pChara));
  m_ListedIndex.File(Listed(entry));
  ++m_nCharaListsVersion;
}

int cStageObjects::Kind(const cChara& chara) {
  return cRestingCentres::Kind(chara.m_Record.m_cBlock != 0, chara.m_Record.m_cInvincible);
}

void cStageObjects::KeepFiled(bool byId) {
  std::vector<cListedCharaIndex::cListed> listed;
  // This goes in slot order, which is not list order once slots are reused; the list order travels
  // in each entry's m_nListPlace.
  for (const cCharaSlot& slot : m_CharaSlots)
    if (slot.m_pChara && slot.m_nFactionList >= 0) listed.push_back(Listed(slot));
  m_ListedIndex.Keep(byId, listed);
}

void cStageObjects::CharaFilingChanged(const cChara& chara) {
  cCharaSlot* entry = MutableSlotOf(chara.m_Self);
  // A copied character carries the same m_Self as its original, so the address is compared too:
  // only the registered object may change the filing.
  if (!entry || entry->m_pChara != &chara || entry->m_nFactionList < 0) return;
  const int kind = Kind(chara);
  if (entry->m_nListedId == chara.m_Record.m_cCharaId && entry->m_nListedKind == kind) return;
  // Must come before the slot takes the new ID and kind, as the entry is found by the old ones.
  Unfile(*entry);
  entry->m_nListedId = chara.m_Record.m_cCharaId;
  entry->m_nListedKind = static_cast<int8_t>(kind);
  m_ListedIndex.File(Listed(*entry));
}

// Everything here is found through m_nFactionList, so it is set to -1 last; that value also makes
// a second call do nothing.
void cStageObjects::Unlist(cCharaSlot& entry) {
  if (entry.m_nFactionList < 0) return;
  if (!entry.m_bNpc) {
    const auto apart = std::find(m_vListedApart.begin(), m_vListedApart.end(), *entry.m_FactionEntry);
    if (apart != m_vListedApart.end()) m_vListedApart.erase(apart);
  }
  Unfile(entry);
  // Under a hold the list node stays, so a pass standing on it can still step on. The version goes
  // up now and again in EraseHeldEntries, when the node really leaves.
  if (m_nListHolds > 0)
    m_HeldCharaEntries.emplace_back(entry.m_nFactionList, entry.m_FactionEntry);
  else
    m_CharaByFaction[static_cast<size_t>(entry.m_nFactionList)].erase(entry.m_FactionEntry);
  ++m_nCharaListsVersion;
  entry.m_nFactionList = -1;
}

void cStageObjects::EraseHeldEntries() {
  if (!m_HeldCharaEntries.empty()) ++m_nCharaListsVersion;
  for (const auto& held : m_HeldCharaEntries) m_CharaByFaction[static_cast<size_t>(held.first)].erase(held.second);
  for (const auto& held : m_HeldShotEntries) m_ShotsByFaction[static_cast<size_t>(held.first)].erase(held.second);
  m_HeldCharaEntries.clear();
  m_HeldShotEntries.clear();
}

// The returned reference is good only until the next AddHero, because m_Heroes is a vector and may
// move its elements as it grows. Handles keep working, since the slots are pointed at the new
// addresses.
cHero& cStageObjects::AddHero() {
  m_Heroes.emplace_back();
  const int32_t slot = TakeSlot(m_CharaSlots, m_vnFreeCharaSlots);
  SlotChanged(slot);
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
  entry = cCharaSlot();
  entry.m_nSerial = NextSerial();
  m_Heroes.back().m_Self = cCharaHandle{slot, entry.m_nSerial};
  // The heroes may have moved: every hero's slot names it where it is now.
  for (cHero& hero : m_Heroes) m_CharaSlots[static_cast<size_t>(hero.m_Self.m_nSlot)].m_pChara = &hero;
  return m_Heroes.back();
}

// The slot keeps a plain pointer to the caller's object, which must therefore stay where it is
// until Unregister. Registering the same object again keeps its slot and handle.
void cStageObjects::Register(cChara& chara) {
  if (Find(chara.m_Self) == &chara) return;
  const int32_t slot = TakeSlot(m_CharaSlots, m_vnFreeCharaSlots);
  SlotChanged(slot);
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
  entry = cCharaSlot();
  entry.m_pChara = &chara;
  entry.m_nSerial = NextSerial();
  chara.m_Self = cCharaHandle{slot, entry.m_nSerial};
}

void cStageObjects::Unregister(cChara& chara) {
  if (Find(chara.m_Self) != &chara) return;
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(chara.m_Self.m_nSlot)];
  if (entry.m_bNpc) return;  // a character of the list leaves through RemoveChara
  Unlist(entry);
  // Resetting the slot also resets its serial, which is what makes the outstanding handles resolve
  // to nothing. The character's own m_Self is reset last, as the lines between still read the slot
  // number from it.
  entry = cCharaSlot();
  SlotChanged(chara.m_Self.m_nSlot);
  m_vnFreeCharaSlots.push_back(chara.m_Self.m_nSlot);
  chara.m_Self = cCharaHandle();
}

void cStageObjects::List(cChara& chara) {
  if (Find(chara.m_Self) != &chara) return;
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(chara.m_Self.m_nSlot)];
  if (entry.m_nFactionList >= 0) return;
  List(entry, chara.m_Self, chara.m_nFaction);
  if (!entry.m_bNpc) m_vListedApart.push_back(chara.m_Self);
}

cNpcChara& cStageObjects::AddChara(const cNpcChara& chara) {
  // Runs before the list changes, so if it throws, the stage is as it was.
  if (m_AllocationProbe) m_AllocationProbe();
  m_Charas.push_back(chara);
  return Enlist();
}

// `made` must not be empty. Splicing moves the node itself, so the character keeps its address and
// pointers to it stay good.
cNpcChara& cStageObjects::AdoptChara(std::list<cNpcChara>& made) {
  if (m_AllocationProbe) m_AllocationProbe();
  m_Charas.splice(m_Charas.end(), made, made.begin());
  return Enlist();
}

// The slot and the character's m_Self are filled in before List, which reads the character through
// the slot and puts the handle into the faction list. A copied character's old m_Self is
// overwritten here.
cNpcChara& cStageObjects::Enlist() {
  const CharaNode node = std::prev(m_Charas.end());
  cNpcChara& added = *node;
  const int32_t slot = TakeSlot(m_CharaSlots, m_vnFreeCharaSlots);
  SlotChanged(slot);
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
  entry = cCharaSlot();
  entry.m_pChara = &added;
  entry.m_nSerial = NextSerial();
  entry.m_bNpc = true;
  entry.m_Node = node;
  added.m_Self = cCharaHandle{slot, entry.m_nSerial};
  List(entry, added.m_Self, added.m_nFaction);
  if (added.m_Record.m_cBlock) {
    entry.m_nBlockEntry = m_BlockIndex.Add(added, entry.m_nSerial);
    m_Resting.WakeStillAround(cHitRect{added.m_dX, added.m_dY, added.m_dRight, added.m_dBottom});
  }
  // The next walk visits it.
  m_Resting.CharaCame(added.m_Self);
  return added;
}

cStageObjects::CharaNode cStageObjects::RemoveChara(CharaNode node) {
  // Taken before the removal, because afterwards the node belongs to m_RemovedCharas and stepping
  // from it would go on through that list.
  const CharaNode next = std::next(node);
  RemoveChara(*node);
  return next;
}

void cStageObjects::RemoveChara(cNpcChara& chara) {
  const cCharaHandle self = chara.m_Self;
  // A character whose removal is requested resolves to nothing, so a direct call for it stops here
  // and it stays in the list until RemoveRequested.
  if (Find(self) != &chara) return;
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(self.m_nSlot)];
  if (entry.m_bResting) cRestingCheck::CheckUnchanged(chara);  // it leaves as it came to rest
  // The count, faction entry and block entry are all found through the slot, so they are given up
  // before it is reset.
  CountAwake(entry, false);
  Unlist(entry);
  m_BlockIndex.Remove(entry.m_nBlockEntry);
  m_Resting.CharaLeft(self.m_nSlot);
  // The walks step on before the splice, while the node's successor is still the next character on
  // the stage.
  for (cCharaWalk* walk : m_CharaWalks) walk->Leaving(entry.m_Node);
  m_RemovedCharas.splice(m_RemovedCharas.end(), m_Charas, entry.m_Node);
  entry = cCharaSlot();
  SlotChanged(self.m_nSlot);
  m_vnFreeCharaSlots.push_back(self.m_nSlot);
}

// A resting block character has had its sub-step's start since it last moved (it rests only
// with its starting box where it stands), so inside a frame's logic, where every move of a block
// character takes its box again at once: its box stands in the index.
void cStageObjects::KeepBlockCharas() {
  // With nobody at rest the index is simply switched to keeping. Otherwise only the awake and
  // stirred characters have their boxes taken again, and handles that no longer resolve are
  // skipped.
  if (m_Resting.Charas().Filed() == 0) {
    m_BlockIndex.Keep(true);
    return;
  }
  for (const std::vector<cCharaHandle>* list : {&m_Resting.Awake(), &m_Resting.Stirred()})
    for (const cCharaHandle& handle : *list)
      if (const cCharaSlot* entry = CharaSlotOf(handle)) TakeBlockChara(*entry);
  m_BlockIndex.KeepAsTaken();
}

void cStageObjects::BlockCharaMoved(const cChara& chara) {
  // Resolve wakes a resting character, as its box has changed from outside; the overload by handle
  // looks the slot up without waking.
  if (Resolve(chara.m_Self) == &chara) BlockCharaMoved(chara.m_Self);
}

void cStageObjects::BlockCharaMoved(cCharaHandle handle) {
  if (const cCharaSlot* entry = CharaSlotOf(handle)) TakeBlockChara(*entry);
}

void cStageObjects::TakeBlockChara(const cCharaSlot& entry) {
  m_BlockIndex.Update(entry.m_nBlockEntry);
  if (entry.m_nBlockEntry >= 0 && entry.m_pChara) {
    const cChara& c = *entry.m_pChara;
    m_Resting.WakeStillAround(cHitRect{c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom});
  }
}

void cStageObjects::ChangeBlock(int index, const cEdBlock& block) {
  // Woken before the cell changes: a settling one takes the steps it missed on the cells they
  // were taken on.
  if (index >= 0 && index < m_BlockMap.Size() && g_pStagePlay) {
    // The low bits of the index are the column and the rest the row, with cells of 32 dots. With a
    // shift of 5, index 70 is column 6, row 2, so the box runs from 192 to 223 across and from 64
    // to 95 down.
    const int shift = AxisX().m_nPitchShift;
    const double left = static_cast<double>(index & ((1 << shift) - 1)) * 32;
    const double top = static_cast<double>(index >> shift) * 32;
    m_Resting.WakeStillAround(cHitRect{left, top, left + 31, top + 31});
  }
  m_BlockMap.ChangeBlock(index, block);
}

void cStageObjects::RequestRemoval(cNpcChara& chara) {
  // After the first request the handle no longer resolves, so asking again for the same character
  // adds no second entry.
  if (Find(chara.m_Self) != &chara) return;
  m_CharaSlots[static_cast<size_t>(chara.m_Self.m_nSlot)].m_bLeaving = true;
  m_Resting.CharaLeaving();
  SlotChanged(chara.m_Self.m_nSlot);
  m_RemovalRequests.push_back(chara.m_Self);
}

void cStageObjects::RemoveRequested() {
  for (const cCharaHandle& handle : m_RemovalRequests) {
    if (handle.m_nSlot < 0 || static_cast<size_t>(handle.m_nSlot) >= m_CharaSlots.size()) continue;
    cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(handle.m_nSlot)];
    // The slot is read directly because a leaving character's handle resolves to nothing. The
    // serial shows whether the slot still belongs to the character that was asked to leave.
    if (entry.m_nSerial != handle.m_nSerial || !entry.m_bLeaving || !entry.m_bNpc) continue;
    // Lifted first, since RemoveChara looks the character up by its handle and would otherwise
    // return without removing it.
    entry.m_bLeaving = false;
    RemoveChara(*entry.m_Node);
  }
  m_RemovalRequests.clear();
}

void cStageObjects::SummonedItem(const cItemObject& item) {
  const cItemSlot* found = ItemSlotOf(item.m_Self);
  // A copy of the item has the same handle, so the address must match as well before the slot is
  // marked.
  if (!found || &*found->m_Node != &item) return;
  cItemSlot& entry = m_ItemSlots[static_cast<size_t>(item.m_Self.m_nSlot)];
  entry.m_bSummoned = true;
  CountAwake(entry, true);
}

// Unlike removed characters, items and shots, these are destroyed on the spot, so nothing may hold
// a pointer to an ended one across this call.
void cStageObjects::RemoveEndedShown() {
  m_Effects.remove_if([](const cEffectInstance& effect) { return effect.m_bEnded; });
  m_Display.remove_if([](const cDisplayObject& shown) { return shown.m_bEnded; });
  m_Pictures.remove_if([](const cPictureObject& picture) { return picture.m_bEnded; });
}

cItemObject& cStageObjects::AddItem(const cItemObject& item) {
  if (m_AllocationProbe) m_AllocationProbe();
  m_Items.push_back(item);
  return EnlistItem();
}

cItemObject& cStageObjects::AdoptItem(std::list<cItemObject>& made) {
  if (m_AllocationProbe) m_AllocationProbe();
  m_Items.splice(m_Items.end(), made, made.begin());
  return EnlistItem();
}

cItemObject& cStageObjects::EnlistItem() {
  const ItemNode node = std::prev(m_Items.end());
  const int32_t slot = TakeSlot(m_ItemSlots, m_vnFreeItemSlots);
  cItemSlot& entry = m_ItemSlots[static_cast<size_t>(slot)];
  entry = cItemSlot();
  // Items have a serial count of their own, apart from the one heroes, characters and shots share.
  entry.m_nSerial = m_nNextItemSerial++;
  entry.m_Node = node;
  node->m_Self = cItemHandle{slot, entry.m_nSerial};
  // The next walk visits it.
  m_Resting.ItemCame(node->m_Self);
  return *node;
}

cStageObjects::ItemNode cStageObjects::RemoveItem(ItemNode node) {
  const ItemNode next = std::next(node);
  const cItemHandle self = node->m_Self;
  // An item whose handle does not resolve has no bookkeeping to undo, but it still leaves the list
  // below; RemoveChara, by contrast, leaves such a character where it is.
  if (ItemSlotOf(self)) {
    m_Resting.ItemLeft(self.m_nSlot);
    cItemSlot& entry = m_ItemSlots[static_cast<size_t>(self.m_nSlot)];
    CountAwake(entry, false);
    entry = cItemSlot();
    m_vnFreeItemSlots.push_back(self.m_nSlot);
  }
  // As with characters, the walks must step on while the node is still in m_Items.
  for (cItemWalk* walk : m_ItemWalks) walk->Leaving(node);
  m_RemovedItems.splice(m_RemovedItems.end(), m_Items, node);
  return next;
}

void cStageObjects::RemoveItem(cItemObject& item) {
  if (const cItemSlot* entry = ItemSlotOf(item.m_Self))
    if (&*entry->m_Node == &item) RemoveItem(entry->m_Node);
}

cShotObject& cStageObjects::AddShot(const cShotObject& shot) {
  if (m_AllocationProbe) m_AllocationProbe();
  m_Shots.push_back(shot);
  return EnlistShot();
}

cShotObject& cStageObjects::AdoptShot(std::list<cShotObject>& made) {
  if (m_AllocationProbe) m_AllocationProbe();
  m_Shots.splice(m_Shots.end(), made, made.begin());
  return EnlistShot();
}

cShotObject& cStageObjects::EnlistShot() {
  const ShotNode node = std::prev(m_Shots.end());
  cShotObject& added = *node;
  const int32_t slot = TakeSlot(m_ShotSlots, m_vnFreeShotSlots);
  cShotSlot& entry = m_ShotSlots[static_cast<size_t>(slot)];
  entry = cShotSlot();
  // The pointer stays good for the shot's whole time on the stage, because list nodes do not move,
  // not even when spliced to m_RemovedShots.
  entry.m_pShot = &added;
  entry.m_nSerial = NextSerial();
  entry.m_Node = node;
  added.m_Self = cShotHandle{slot, entry.m_nSerial};
  entry.m_nFactionList = FactionList(added.m_nFaction, 12);
  std::list<cShotHandle>& list = m_ShotsByFaction[static_cast<size_t>(entry.m_nFactionList)];
  entry.m_FactionEntry = list.insert(list.end(), added.m_Self);
  m_ShotOrder.Add(&added, slot, entry.m_nFactionList, added.Detail().m_cVanishByShot != 0, entry.m_nOrder,
                  entry.m_nListOrder);
  return added;
}

cStageObjects::ShotNode cStageObjects::RemoveShot(ShotNode node) {
  const ShotNode next = std::next(node);
  RemoveShot(*node);
  return next;
}

void cStageObjects::RemoveShot(cShotObject& shot) {
  const cShotHandle self = shot.m_Self;
  if (Resolve(self) != &shot) return;
  cShotSlot& entry = m_ShotSlots[static_cast<size_t>(self.m_nSlot)];
  // The kept entry still holds the old handle, which resolves to nothing once the slot is reset
  // below.
  if (m_nListHolds > 0)
    m_HeldShotEntries.emplace_back(entry.m_nFactionList, entry.m_FactionEntry);
  else
    m_ShotsByFaction[static_cast<size_t>(entry.m_nFactionList)].erase(entry.m_FactionEntry);
  m_RemovedShots.splice(m_RemovedShots.end(), m_Shots, entry.m_Node);
  // Needs the places and the faction list from the slot, so it comes before the reset.
  m_ShotOrder.Remove(entry.m_nOrder, entry.m_nListOrder, entry.m_nFactionList);
  entry = cShotSlot();
  m_vnFreeShotSlots.push_back(self.m_nSlot);
}


void cStageObjects::RemoveShots() {
  for (auto it = m_Shots.begin(); it != m_Shots.end();) it = RemoveShot(it);
}

// Read only: a resting character stays at rest.
const cChara* CharaOfEntry(const cCharaHandle& entry) { return g_pStagePlay ? StageObjects().Find(entry) : nullptr; }

// The resting objects' countdowns are read as the starts they missed would have left them:
// bringing them up to date changes nothing the play reads of them.
void cStageObjects::Visit(cPlayStateVisitor& v) const {
  // Must run before the fields are read, or a resting object's countdown would be visited at the
  // value it had before the starts it missed.
  const_cast<cStageObjects*>(this)->m_Resting.SettleCountdowns();
  VisitFields(v, *this);
}
