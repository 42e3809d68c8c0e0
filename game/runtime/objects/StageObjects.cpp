#include "game/runtime/objects/StageObjects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "game/runtime/objects/CharaSearch.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/StagePlay.h"
#include "model/Stage.h"

cStageObjects::cStageObjects() : m_CharaByFaction(kFactions), m_ShotsByFaction(kFactions) {}

void cStageObjects::Clear() {
  m_Heroes.clear();
  m_Charas.clear();
  m_Items.clear();
  m_ItemSlots.clear();
  m_vnFreeItemSlots.clear();
  m_nNextItemSerial = 1;
  m_RestingItems.Clear();
  m_vAwakeItems.clear();
  m_vStirredItems.clear();
  // A walk under way ends.
  for (cCharaWalk* walk : m_CharaWalks) walk->m_Node = m_Charas.end();
  for (cItemWalk* walk : m_ItemWalks) walk->m_Node = m_Items.end();
  m_Shots.clear();
  m_CharaByFaction.assign(kFactions, {});
  ++m_nCharaListsVersion;
  m_ShotsByFaction.assign(kFactions, {});
  m_HeldCharaEntries.clear();
  m_HeldShotEntries.clear();
  m_vListedApart.clear();
  m_ListedIndex.Clear();
  m_nSearches = m_nSearchLooks = 0;
  m_CharaSlots.clear();
  m_vnFreeCharaSlots.clear();
  m_vnAreasMoved.clear();
  m_ShotSlots.clear();
  m_vnFreeShotSlots.clear();
  m_ShotOrder.Clear();
  m_nNextSerial = 1;
  m_BlockIndex.Clear();
  m_Resting.Clear();
  m_vAwake.clear();
  m_vStirred.clear();
  m_bInWalk = false;
  m_vWokenInWalk.clear();
  m_Holders.Clear();
  m_vnMetAt.clear();
  ++m_nRestingVersion;
  m_RemovalRequests.clear();
  m_nAwakeSummoned = m_nAwakeSummonedItems = 0;
  m_CharaSchedule.Clear();
  m_ItemSchedule.Clear();
  m_bCharasRefused = m_bAwakeRefused = m_bAwakeItemsRefused = m_bItemsRefused = m_bShotsRefused = false;
  m_bEffectsRefused = m_bMessagesRefused = m_bPicturesRefused = false;
  ReleaseRemoved();
}

void cStageObjects::ReleaseRemoved() {
  m_RemovedCharas.clear();
  m_RemovedItems.clear();
  m_RemovedShots.clear();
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
  return Room(m_Effects.size() < kMaxEffects, kMaxEffects, m_bEffectsRefused, "エフェクト");
}

namespace {

// Whether fewer than `bound` of `list` are shown without an ID and are what `counts` counts (of
// the display objects: messages, or icons).
template <class T, class Counts>
bool BelowShownBound(const std::list<T>& list, size_t bound, Counts counts) {
  if (list.size() < bound) return true;
  size_t n = 0;
  for (const T& shown : list)
    if (!shown.m_bUseId && counts(shown) && ++n >= bound) return false;
  return true;
}

}  // namespace

bool cStageObjects::RoomForMessage() {
  const bool room = BelowShownBound(m_Display, kMaxShownWithoutId,
                                    [](const cDisplayObject& shown) { return shown.m_nKind == kDisplayMessage; });
  return Room(room, kMaxShownWithoutId, m_bMessagesRefused, "IDのないメッセージ");
}

bool cStageObjects::RoomForPicture(int width, int height) {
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
  slots.emplace_back();
  return static_cast<int32_t>(slots.size() - 1);
}

int32_t cStageObjects::FactionList(int faction, size_t elementSize) {
  if (faction >= 0 && faction < kFactions) return faction;
  ReportBadIndex(faction, static_cast<size_t>(kFactions), elementSize, BadIndexClose::Post);
  return 0;
}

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
  for (const cCharaSlot& slot : m_CharaSlots)
    if (slot.m_pChara && slot.m_nFactionList >= 0) listed.push_back(Listed(slot));
  m_ListedIndex.Keep(byId, listed);
}

void cStageObjects::CharaFilingChanged(const cChara& chara) {
  cCharaSlot* entry = MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara || entry->m_nFactionList < 0) return;
  const int kind = Kind(chara);
  if (entry->m_nListedId == chara.m_Record.m_cCharaId && entry->m_nListedKind == kind) return;
  Unfile(*entry);
  entry->m_nListedId = chara.m_Record.m_cCharaId;
  entry->m_nListedKind = static_cast<int8_t>(kind);
  m_ListedIndex.File(Listed(*entry));
}

void cStageObjects::Unlist(cCharaSlot& entry) {
  if (entry.m_nFactionList < 0) return;
  if (!entry.m_bNpc) {
    const auto apart = std::find(m_vListedApart.begin(), m_vListedApart.end(), *entry.m_FactionEntry);
    if (apart != m_vListedApart.end()) m_vListedApart.erase(apart);
  }
  Unfile(entry);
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
  if (m_AllocationProbe) m_AllocationProbe();
  m_Charas.push_back(chara);
  return Enlist();
}

cNpcChara& cStageObjects::AdoptChara(std::list<cNpcChara>& made) {
  if (m_AllocationProbe) m_AllocationProbe();
  m_Charas.splice(m_Charas.end(), made, made.begin());
  return Enlist();
}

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
  if (added.m_Record.m_cBlock) entry.m_nBlockEntry = m_BlockIndex.Add(added, entry.m_nSerial);
  // The next walk visits it.
  m_vStirred.push_back(added.m_Self);
  ++m_nRestingVersion;
  return added;
}

cStageObjects::CharaNode cStageObjects::RemoveChara(CharaNode node) {
  const CharaNode next = std::next(node);
  RemoveChara(*node);
  return next;
}

void cStageObjects::RemoveChara(cNpcChara& chara) {
  const cCharaHandle self = chara.m_Self;
  if (Find(self) != &chara) return;
  cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(self.m_nSlot)];
  if (entry.m_bResting) cRestingCheck::CheckUnchanged(chara);  // it leaves as it came to rest
  CountAwake(entry, false);
  m_CharaSchedule.Unschedule(self.m_nSlot);
  Unlist(entry);
  m_BlockIndex.Remove(entry.m_nBlockEntry);
  m_Resting.Unfile(self.m_nSlot);
  m_Holders.UnfileChara(self.m_nSlot);
  ++m_nRestingVersion;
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
  if (m_Resting.Filed() == 0) {
    m_BlockIndex.Keep(true);
    return;
  }
  for (const std::vector<cCharaHandle>* list : {&m_vAwake, &m_vStirred})
    for (const cCharaHandle& handle : *list)
      if (const cCharaSlot* entry = CharaSlotOf(handle)) m_BlockIndex.Update(entry->m_nBlockEntry);
  m_BlockIndex.KeepAsTaken();
}

void cStageObjects::BlockCharaMoved(const cChara& chara) {
  if (Resolve(chara.m_Self) == &chara) BlockCharaMoved(chara.m_Self);
}

void cStageObjects::BlockCharaMoved(cCharaHandle handle) {
  if (const cCharaSlot* entry = CharaSlotOf(handle)) m_BlockIndex.Update(entry->m_nBlockEntry);
}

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

}  // namespace

void cStageObjects::BeginRestingWalk(double x, double y, std::vector<cCharaHandle>& visits, GateJudge judge) {
  ++m_nWalks;
  // The resting holders of the condition lists whose answer has changed are woken.
  if (m_Holders.GatedCharas() > 0) {
    std::vector<int32_t> changed;
    m_Holders.JudgeCharas([this, judge](const std::vector<cEdCond>& conditions, int type, int32_t slot) {
      return judge(conditions, type, m_CharaSlots[static_cast<size_t>(slot)].m_pChara);
    }, changed);
    for (const int32_t slot : changed) {
      cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
      if (entry.m_bResting) Wake(entry, cCharaHandle{slot, entry.m_nSerial});
    }
  }
  // The characters woken since the last walk leave the index (the ones that rest still are filed
  // again as they stand now), the ones that left the stage are dropped, and so are the ones
  // that came to rest again since (filed as they stand).
  std::vector<cCharaHandle> stirred;
  stirred.swap(m_vStirred);
  size_t kept = 0;
  for (const cCharaHandle& handle : stirred) {
    const cCharaSlot* entry = CharaSlotOf(handle);
    if (!entry || !entry->m_bNpc || entry->m_bResting) continue;
    m_Resting.Unfile(handle.m_nSlot);
    stirred[kept++] = handle;
  }
  stirred.resize(kept);
  m_Resting.InRangeOfScreen(x, y, stirred);
  visits.swap(m_vAwake);
  m_vAwake.clear();
  MergeInOrder(visits, stirred);
  m_bInWalk = true;
  m_vWokenInWalk.clear();
}

void cStageObjects::EndRestingWalk() {
  m_bInWalk = false;
  m_vWokenInWalk.clear();
  // The ones woken during the walk that it visited after their wake and that came to rest again
  // are filed as they stand.
  const auto rests = [this](const cCharaHandle& handle) { return IsResting(handle); };
  m_vStirred.erase(std::remove_if(m_vStirred.begin(), m_vStirred.end(), rests), m_vStirred.end());
}

void cStageObjects::WakeGroup(int group, cCharaHandle visited) {
  if (m_Holders.GroupedCharas() == 0) return;
  std::vector<int32_t> members;
  m_Holders.TakeGroup(group, members);
  for (const int32_t slot : members) {
    cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
    if (entry.m_bResting && slot != visited.m_nSlot) Wake(entry, cCharaHandle{slot, entry.m_nSerial});
  }
}

bool cStageObjects::RestingEntry(const cNpcChara& chara, int32_t list, cRestingCharas::cEntry& out) {
  out = cRestingCharas::cEntry();
  out.handle = chara.m_Self;
  out.list = list;
  const bool whole = WholeRect(chara.m_HitBody, out.area[cRestingCharas::kBodyArea]) &&
                     WholeRect(chara.m_ShotArea.rc, out.area[cRestingCharas::kShotArea]) && FiledBox(chara, out.box);
  out.skipX = chara.m_bSkipRangeX ? 1 : 0;
  out.skipY = chara.m_bSkipRangeY ? 1 : 0;
  out.block = chara.m_Record.m_cBlock ? 1 : 0;
  out.centre[0] = chara.m_rcScreen[0] + chara.m_nGfxWidth / 2;
  out.centre[1] = chara.m_rcScreen[1] + chara.m_nGfxHeight / 2;
  out.id = chara.m_Record.m_cCharaId;
  out.invincible = chara.m_Record.m_cInvincible;
  out.hidden = chara.m_bAppeared ? 0 : 1;
  out.contact = chara.ContactCanChange() ? 1 : 0;
  return whole;
}

bool cStageObjects::FiledBox(const cStageObject& object, int32_t out[4]) {
  const double box[4] = {std::floor(object.m_dX), std::floor(object.m_dY), std::ceil(object.m_dRight),
                         std::ceil(object.m_dBottom)};
  bool whole = true;
  for (int i = 0; i < 4; ++i) {
    whole = whole && Whole(box[i]);
    out[i] = whole ? static_cast<int32_t>(box[i]) : 0;
  }
  return whole;
}

bool cStageObjects::Rest(const cNpcChara& chara, bool mayRest) {
  cCharaSlot* entry = MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara) return false;
  if (entry->m_bResting) return true;  // filed, and nothing has reached it since
  // The death sweep looks only at the characters that do not rest (cStageScene::RunDeathSweep):
  // one flagged dead or without HP stays awake until it is swept.
  const int32_t slot = chara.m_Self.m_nSlot;
  cRestingCharas::cEntry filed;
  const bool restful = !chara.m_bDead && chara.m_nHp > 0 && RestingEntry(chara, entry->m_nFactionList, filed);
  const bool met = MetSinceLastWalk(slot);
  CountAwake(*entry, !restful || met);
  if (!restful || met || !mayRest || cRestingCheck::EveryoneAwake()) {
    StayAwake(*entry, chara);
    return false;
  }
  m_Resting.Unfile(slot);
  // The hit pass meets two bodies that touch only when neither is a block character, both appear
  // and, with "画面外ではダメージを受けない" on, both are on the screen (a resting one is not); and it
  // passes over a pair whose contact can change nothing (cChara::ContactCanChange).
  const bool meets = !g_Stage.m_bNoDamageOffScreen && !chara.m_Record.m_cBlock && chara.m_bAppeared;
  if ((meets && m_Resting.BodyOfOtherListTouches(filed.list, chara.m_HitBody, !filed.contact)) ||
      !m_Resting.File(filed)) {
    StayAwake(*entry, chara);
    return false;
  }
  entry->m_bResting = true;
  ++m_nRestingVersion;
  Schedule(*entry, slot);
  // What it waits on besides the screen and its countdowns: the answer of its appearance
  // conditions, which let it appear or not (a list of its own state alone answers as it did
  // while it rests: no gate), and, while it appears, its group's flag.
  const cEdChara& record = chara.m_Record;
  const bool asks = !record.m_vCond.empty() && !(record.m_bOnceTrue && chara.m_bAppearLatched);
  m_Holders.FileChara(slot, asks ? m_Holders.GateOf(record.m_vCond, record.m_cJudge, false) : -1,
                      chara.m_bAppeared != 0, record.m_bGroup && chara.m_bAppeared ? record.m_sGroup : -1);
  cRestingCheck::NoteRest(chara);
  return true;
}

void cStageObjects::KeepAwake(const cNpcChara& chara) {
  cCharaSlot* entry = MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara) return;
  CountAwake(*entry, true);
  StayAwake(*entry, chara);
}

void cStageObjects::StayAwake(cCharaSlot& entry, const cNpcChara& chara) {
  if (m_Resting.Filed() > 0 && m_Resting.IsFiled(chara.m_Self.m_nSlot)) {
    m_Resting.Unfile(chara.m_Self.m_nSlot);
    ++m_nRestingVersion;
  }
  // Only a resting character is in the schedules and with the holders (Rest files it there,
  // every wake takes it out).
  if (entry.m_bResting) {
    CatchUp(entry);
    m_CharaSchedule.Unschedule(chara.m_Self.m_nSlot);
    m_Holders.UnfileChara(chara.m_Self.m_nSlot);
  }
  entry.m_bResting = false;
  m_vAwake.push_back(chara.m_Self);
}

void cStageObjects::BeginStart(bool lifeTimes) {
  const auto wake = [this](int32_t slot) {
    cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
    if (entry.m_bResting) Wake(entry, cCharaHandle{slot, entry.m_nSerial});  // takes its entries out
  };
  m_CharaSchedule.WakeDue(kStarts, wake);
  if (lifeTimes) m_CharaSchedule.WakeDue(kLifeStarts, wake);
}

void cStageObjects::EndStart(bool lifeTimes) {
  m_CharaSchedule.Count(kStarts);
  if (lifeTimes) m_CharaSchedule.Count(kLifeStarts);
}

void cStageObjects::Reached(cNpcChara& chara) {
  cCharaSlot* entry = MutableSlotOf(chara.m_Self);
  if (!entry || entry->m_pChara != &chara || !entry->m_bResting) return;
  CatchUp(*entry);
  cRestingCheck::NoteRest(chara);  // it rests on as it stands now
}

// What the starts it missed would have done: the start counts the invincibility down to 0 and
// each immunity until it reaches 0, where it ends, and the life time while the hero lives (the
// resting character does not die meanwhile: whatever kills it wakes it first). The schedule
// wakes it before any of them would end, and before its life time would go below 0.
void cStageObjects::CatchUp(cCharaSlot& entry) {
  cNpcChara& c = *entry.m_Node;
  const int32_t slot = static_cast<int32_t>(&entry - m_CharaSlots.data());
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
}

void cStageObjects::Schedule(cCharaSlot& entry, int32_t slot) {
  m_CharaSchedule.Rest(slot);
  const cNpcChara& c = *entry.m_Node;
  // The start that takes the count of `n` to 0 is the n-th from here: woken before it.
  int64_t least = c.m_nInvincible > 0 ? c.m_nInvincible : INT64_MAX;
  for (const cImmunity& immunity : c.m_lstImmunity) least = std::min<int64_t>(least, immunity.m_nCountdown);
  if (least != INT64_MAX) m_CharaSchedule.Due(slot, kStarts, least - 1);
  // The life time goes below 0 at the (n + 1)-th start of the hero's life from here.
  if (c.m_nLifeTime != INT_MAX) m_CharaSchedule.Due(slot, kLifeStarts, c.m_nLifeTime);
}

void cStageObjects::SettleCountdowns() {
  m_CharaSchedule.ForEachDue([this](int32_t slot) {
    cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(slot)];
    if (!entry.m_bResting) return;
    CatchUp(entry);
    cRestingCheck::NoteRest(*entry.m_Node);
  });
  m_ItemSchedule.ForEachDue([this](int32_t slot) { CatchUpItem(m_ItemSlots[static_cast<size_t>(slot)]); });
}

void cStageObjects::NotResting(std::vector<cCharaHandle>& list) const {
  std::vector<cCharaHandle> more = m_vStirred;
  more.insert(more.end(), list.begin(), list.end());
  list = m_vAwake;
  MergeInOrder(list, more);
}

const std::vector<cCharaHandle>& cStageObjects::Unresting(int list) {
  const size_t at = static_cast<size_t>(FactionList(list, sizeof(cUnresting)));
  if (m_Unresting.size() < static_cast<size_t>(kFactions)) m_Unresting.resize(kFactions);
  cUnresting& cache = m_Unresting[at];
  if (cache.taken && cache.restingVersion == m_nRestingVersion && cache.listsVersion == m_nCharaListsVersion)
    return cache.charas;
  std::vector<cCharaHandle>& out = cache.charas;
  out.clear();
  const auto listed = [this, at](const cCharaHandle& handle) {
    const cCharaSlot* entry = CharaSlotOf(handle);
    return entry && entry->m_nFactionList == static_cast<int32_t>(at) && !entry->m_bResting;
  };
  for (const cCharaHandle& handle : m_vListedApart)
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
  cache.restingVersion = m_nRestingVersion;
  cache.listsVersion = m_nCharaListsVersion;
  return out;
}

void cStageObjects::RequestRemoval(cNpcChara& chara) {
  if (Find(chara.m_Self) != &chara) return;
  m_CharaSlots[static_cast<size_t>(chara.m_Self.m_nSlot)].m_bLeaving = true;
  ++m_nRestingVersion;
  SlotChanged(chara.m_Self.m_nSlot);
  m_RemovalRequests.push_back(chara.m_Self);
}

void cStageObjects::RemoveRequested() {
  for (const cCharaHandle& handle : m_RemovalRequests) {
    if (handle.m_nSlot < 0 || static_cast<size_t>(handle.m_nSlot) >= m_CharaSlots.size()) continue;
    cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(handle.m_nSlot)];
    if (entry.m_nSerial != handle.m_nSerial || !entry.m_bLeaving || !entry.m_bNpc) continue;
    entry.m_bLeaving = false;
    RemoveChara(*entry.m_Node);
  }
  m_RemovalRequests.clear();
}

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
  entry.m_nSerial = m_nNextItemSerial++;
  entry.m_Node = node;
  node->m_Self = cItemHandle{slot, entry.m_nSerial};
  // The next walk visits it.
  m_vStirredItems.push_back(node->m_Self);
  return *node;
}

cStageObjects::ItemNode cStageObjects::RemoveItem(ItemNode node) {
  const ItemNode next = std::next(node);
  const cItemHandle self = node->m_Self;
  if (ItemSlotOf(self)) {
    m_RestingItems.Unfile(self.m_nSlot);
    cItemSlot& entry = m_ItemSlots[static_cast<size_t>(self.m_nSlot)];
    CountAwake(entry, false);
    m_ItemSchedule.Unschedule(self.m_nSlot);
    m_Holders.UnfileItem(self.m_nSlot);
    entry = cItemSlot();
    m_vnFreeItemSlots.push_back(self.m_nSlot);
  }
  for (cItemWalk* walk : m_ItemWalks) walk->Leaving(node);
  m_RemovedItems.splice(m_RemovedItems.end(), m_Items, node);
  return next;
}

void cStageObjects::RemoveItem(cItemObject& item) {
  if (const cItemSlot* entry = ItemSlotOf(item.m_Self))
    if (&*entry->m_Node == &item) RemoveItem(entry->m_Node);
}

void cStageObjects::ItemHandles(const std::vector<cCharaHandle>& filed, std::vector<cItemHandle>& out) {
  for (const cCharaHandle& handle : filed) out.push_back(cItemHandle{handle.m_nSlot, handle.m_nSerial});
}

const std::vector<cItemHandle>& cStageObjects::BeginItemWalk(double x, double y, bool lifeTimes, GateJudge judge) {
  // The resting items whose life time this walk ends are woken, brought up to date with the
  // walks before it.
  if (lifeTimes)
    m_ItemSchedule.WakeDue(kItemLifeWalks, [this](int32_t slot) {
      WakeItem(cItemHandle{slot, m_ItemSlots[static_cast<size_t>(slot)].m_nSerial});  // takes its entry out
    });
  // The resting items whose condition list answers otherwise than when they came to rest.
  if (m_Holders.GatedItems() > 0) {
    std::vector<int32_t> changed;
    m_Holders.JudgeItems([judge](const std::vector<cEdCond>& conditions, int type, int32_t) {
      return judge(conditions, type, nullptr);
    }, changed);
    for (const int32_t slot : changed) WakeItem(cItemHandle{slot, m_ItemSlots[static_cast<size_t>(slot)].m_nSerial});
  }
  // The items woken since the last walk leave the index (the ones that rest still are filed
  // again as they stand now), the ones that left the stage are dropped.
  std::vector<cItemHandle> stirred;
  stirred.swap(m_vStirredItems);
  for (const cItemHandle& handle : stirred)
    if (ItemSlotOf(handle)) m_RestingItems.Unfile(handle.m_nSlot);
  std::vector<cCharaHandle> reached;
  m_RestingItems.InRangeOfScreen(x, y, reached);
  // The resting ones the screen reaches are visited: brought up to date with the walks before
  // this one, which counts them itself.
  for (const cCharaHandle& handle : reached) {
    cItemSlot& entry = m_ItemSlots[static_cast<size_t>(handle.m_nSlot)];
    CatchUpItem(entry);
    if (lifeTimes && entry.m_bResting) m_ItemSchedule.CountedNow(handle.m_nSlot, kItemLifeWalks);
  }
  if (lifeTimes) m_ItemSchedule.Count(kItemLifeWalks);
  ItemHandles(reached, stirred);
  m_vItemVisits.swap(m_vAwakeItems);
  m_vAwakeItems.clear();
  MergeInOrder(m_vItemVisits, stirred);
  return m_vItemVisits;
}

bool cStageObjects::RestItem(const cItemObject& item) {
  const cItemSlot* found = ItemSlotOf(item.m_Self);
  if (!found || &*found->m_Node != &item) return false;
  cItemSlot& entry = m_ItemSlots[static_cast<size_t>(item.m_Self.m_nSlot)];
  if (entry.m_bResting) {  // filed, and nothing has reached it since; visited up to date
    CatchUpItem(entry);
    return true;
  }
  cRestingCharas::cEntry filed;
  filed.handle = cCharaHandle{item.m_Self.m_nSlot, item.m_Self.m_nSerial};
  filed.list = 0;
  const bool whole = FiledBox(item, filed.box);
  for (auto& area : filed.area) std::copy(filed.box, filed.box + 4, area);
  CountAwake(entry, !whole);
  m_RestingItems.Unfile(item.m_Self.m_nSlot);
  if (!whole || cRestingCheck::EveryoneAwake() || !m_RestingItems.File(filed)) {
    StayItemAwake(entry, item);
    return false;
  }
  entry.m_bResting = true;
  m_ItemSchedule.Rest(item.m_Self.m_nSlot);
  // Its life time goes below 0 in the (n + 1)-th walk that counts it from here: woken before it.
  if (item.m_nLifeTime != INT_MAX) m_ItemSchedule.Due(item.m_Self.m_nSlot, kItemLifeWalks, item.m_nLifeTime);
  // A placed item's conditions, still asked, wait for their answer to change.
  const cEdItem& record = item.m_Item;
  if (!item.m_bSummoned && !record.m_vCond.empty() && !(record.m_bOnceTrue && item.m_bAppearLatched))
    m_Holders.FileItem(item.m_Self.m_nSlot, m_Holders.GateOf(record.m_vCond, record.m_cJudge, true),
                       item.m_bAppeared != 0);
  return true;
}

void cStageObjects::KeepItemAwake(const cItemObject& item) {
  const cItemSlot* found = ItemSlotOf(item.m_Self);
  if (!found || &*found->m_Node != &item) return;
  cItemSlot& entry = m_ItemSlots[static_cast<size_t>(item.m_Self.m_nSlot)];
  CountAwake(entry, true);
  StayItemAwake(entry, item);
}

void cStageObjects::StayItemAwake(cItemSlot& entry, const cItemObject& item) {
  if (m_RestingItems.Filed() > 0) m_RestingItems.Unfile(item.m_Self.m_nSlot);
  if (entry.m_bResting) CatchUpItem(entry);
  m_ItemSchedule.Unschedule(item.m_Self.m_nSlot);
  m_Holders.UnfileItem(item.m_Self.m_nSlot);
  entry.m_bResting = false;
  m_vAwakeItems.push_back(item.m_Self);
}

void cStageObjects::WakeItem(cItemHandle handle) {
  if (!IsItemResting(handle)) return;
  cItemSlot& entry = m_ItemSlots[static_cast<size_t>(handle.m_nSlot)];
  CatchUpItem(entry);
  m_ItemSchedule.Unschedule(handle.m_nSlot);
  m_Holders.UnfileItem(handle.m_nSlot);
  entry.m_bResting = false;
  m_vStirredItems.push_back(handle);
}

// What the walks that counted the life times while it rested would have done to it (it is woken
// before its life time would go below 0).
void cStageObjects::CatchUpItem(cItemSlot& entry) {
  if (!entry.m_bResting) return;
  const int64_t walks = m_ItemSchedule.TakeMissed(static_cast<int32_t>(&entry - m_ItemSlots.data()), kItemLifeWalks);
  cItemObject& item = *entry.m_Node;
  if (walks > 0 && item.m_nLifeTime != INT_MAX) item.m_nLifeTime = CountedDown(item.m_nLifeTime, walks);
}

void cStageObjects::SummonedItem(const cItemObject& item) {
  const cItemSlot* found = ItemSlotOf(item.m_Self);
  if (!found || &*found->m_Node != &item) return;
  cItemSlot& entry = m_ItemSlots[static_cast<size_t>(item.m_Self.m_nSlot)];
  entry.m_bSummoned = true;
  CountAwake(entry, true);
}

void cStageObjects::ItemsNotResting(std::vector<cItemHandle>& list) const {
  std::vector<cItemHandle> more = m_vStirredItems;
  more.insert(more.end(), list.begin(), list.end());
  list = m_vAwakeItems;
  MergeInOrder(list, more);
}

void cStageObjects::RestingItemsTouching(const cHitRect& box, std::vector<cItemHandle>& out) const {
  if (m_RestingItems.Filed() == 0) return;
  std::vector<cCharaHandle> found;
  m_RestingItems.Touching(0, cRestingCharas::kBodyArea, box, UINT64_MAX, found);
  ItemHandles(found, out);
}

void cStageObjects::RestingItemsBeyond(const cVanishLines& lines, std::vector<cItemHandle>& out) const {
  if (m_RestingItems.Filed() == 0) return;
  std::vector<cCharaHandle> found;
  m_RestingItems.Beyond(lines, false, found);
  ItemHandles(found, out);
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
  if (m_nListHolds > 0)
    m_HeldShotEntries.emplace_back(entry.m_nFactionList, entry.m_FactionEntry);
  else
    m_ShotsByFaction[static_cast<size_t>(entry.m_nFactionList)].erase(entry.m_FactionEntry);
  m_RemovedShots.splice(m_RemovedShots.end(), m_Shots, entry.m_Node);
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
  const_cast<cStageObjects*>(this)->SettleCountdowns();
  VisitFields(v, *this);
}
