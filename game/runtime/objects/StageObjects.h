// The one owner of a stage's play objects: the heroes, the block map, the non-hero characters,
// the items and the shots with the faction lists of characters and shots, the block characters,
// and the effect instances, display objects and pictures the stage shows. The stage scene holds
// it (StageObjects() in StageScene.h reaches the scene's); the set-up fills it, the play and the
// commands add to it, and an object leaves the stage only through it. Its resting characters and
// items are its member m_Resting (StageResting.h), what it keeps for the searches and the shots'
// walks in ListedCharaIndex.h and ShotOrder.h.
//
// Objects refer to each other by handles (ObjectHandle.h): a character or a shot is registered
// in a slot when it enters, and its handles resolve to nothing once it has left. A removal takes
// the object off the stage at once, at the point of the frame the play names for it (handles,
// walks of the lists, faction lists and the block characters no longer meet it), and moves its
// storage aside; the storage is released at the frame's fixed points (ReleaseRemoved: the start
// of a scene frame and of each logic sub-step), where no pass still holds the object. So a pass
// suspended by a wait, whose drawing ended a death, never reads freed memory.
//
// The drawing changes nothing, and the frame's advance that follows it removes nothing: a
// character whose death it brought to its end, and an effect, display object or picture shown to
// its end, are marked (RequestRemoval, m_bEnded); the scene removes them right after
// (cStageScene::RemoveEnded), before anything else reads the lists. A character marked so
// resolves to nothing at once, as one removed would.
//
// AddChara, AddItem and AddShot are the only ways in for characters, items and shots, and
// CharasAlive, ItemsAlive and ShotsAlive count what is on the stage. What the play makes
// (summons, firings, swords) asks RoomForChara, RoomForItem or RoomForShot first: past the
// stage's bound the object is not made (the stage's own placements are never refused), and a
// summon's attempts that make nothing count against the bound for the rest of its firing. A
// summon makes nothing either while the characters (or the items) that summons made and that do
// not rest number kAwakeBound. Each
// shot's slot keeps its place in the shot list and in its faction's list, so a shot leaves both
// at once, in constant time, and the order of what stays is the order it was.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "game/runtime/objects/BlockCharaIndex.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/HitIndex.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/objects/ListedCharaIndex.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/play/ObjectNumbers.h"
#include "game/runtime/objects/PictureObject.h"
#include "game/runtime/objects/RestingCheck.h"
#include "game/runtime/objects/StageResting.h"
#include "game/runtime/world/RestingCharas.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/ShotOrder.h"

class cPlayStateVisitor;

constexpr int kFactions = 8;

// The most objects the play makes on a stage at once. No stage the editor makes needs more in
// play; without them a character that summons itself, or one formation at the editor's maxima
// (落雷: 127 x 999 x 21 clones = 2.7 million shots every 0.1 s), grows memory and the frame's
// time without end.
// - Characters and items: one on every cell of the stage, its width x height (20 x 15 = 300 up
//   to 512 x 512 = 262 144; the set-up sets it, kMaxStageCells until then).
// - Shots: 127 x 20 x 15 = 38 100, the largest volley one command fires ("発射数" 127) from
//   every cell of the screen.
constexpr size_t kMaxStageCells = 512 * 512;
constexpr size_t kShotBound = 127 * 20 * 15;
// - Characters that summons made and that do not rest, acting or not: 1 000, and as many items.
//   Characters and items that rest off the screen cost next to nothing and are bounded by the
//   stage's cells alone (a countdown does not keep them awake: see BeginStart); the ones
//   awake cost their visits every logic step, and the ones that act their work and their drawing
//   too, so two characters that summon each other where they stand would otherwise put the whole
//   stage's bound on the screen (262 144 acting: two seconds a frame). In the play bench at 10
//   logic sub-steps a frame, 1 000 acting summons took 15 ms a frame, 1 500 took 19 and 3 000
//   took 44. The characters the stage places are the maker's own design and are not counted:
//   however many of them stay awake, a summon comes while fewer than 1 000 summoned characters
//   do.
constexpr size_t kAwakeBound = 1000;
// What the stage shows at once, which the commands could otherwise add every frame without end
// (each drawn every frame, the oldest living for minutes):
// - Effect instances, of the effect command and the hit sparks: 500, many times what a fight
//   shows. A pausing effect command holds the play for its run and is shown all the same.
// - Messages shown without an ID and without a pause, and the icons of taken items: 64 of each
//   (flows that take an item every frame would otherwise keep 30 000 icons). Pictures shown so:
//   as many as cover twice the screen's area as drawn (a picture's cost is the pixels it draws:
//   64 pictures of the sample's sign, 352 x 96, took 28 ms a frame in the play bench, 30 took
//   14), and 64 at most, so that a status bar of small pictures is shown whole. Those with an ID
//   are at most as many as the IDs (1 000), each replacing its own, and a pausing one leaves
//   when its pause ends.
constexpr size_t kMaxEffects = 500;
constexpr size_t kMaxShownWithoutId = 64;
constexpr int64_t kMaxPictureAreaWithoutId = 2 * 640 * 480;

class cStageObjects {
 public:
  using CharaNode = std::list<cNpcChara>::iterator;
  using ItemNode = std::list<cItemObject>::iterator;
  using ShotNode = std::list<cShotObject>::iterator;

  cStageObjects();
  cStageObjects(const cStageObjects&) = delete;
  cStageObjects& operator=(const cStageObjects&) = delete;

  // The heroes, characters, items and shots of the last attempt go, the removed ones too; the
  // slots start again. The block map and what the stage shows stay (the set-up renews them at
  // their own steps).
  void Clear();
  // The storage of the objects removed since the last call is released. Only at a fixed point
  // of the frame: no pass may hold a removed object.
  void ReleaseRemoved();

  // Room for `charas` characters (heroes included) and `items` items in the handles'
  // bookkeeping, taken at once: the set-up knows how many it places.
  void Reserve(size_t charas, size_t items) {
    m_CharaSlots.reserve(charas);
    m_ItemSlots.reserve(items);
  }
  // The bound on the characters and on the items the play makes (the stage's cell count).
  void SetStageBound(size_t cells) { m_nStageBound = cells; }
  size_t StageBound() const { return m_nStageBound; }
  // Whether the play may make one more character, item or shot. When not, the object is not to
  // be made, and the first refusal of each kind since Clear (one stage attempt) writes one
  // report-log line.
  bool RoomForChara();
  bool RoomForItem();
  bool RoomForShot();
  // The same for what the stage shows (kMaxEffects, kMaxShownWithoutId, kMaxPictureAreaWithoutId):
  // an effect instance, a message or a picture of width x height (as drawn) shown without an ID
  // and without a pause.
  bool RoomForEffect();
  bool RoomForMessage();
  bool RoomForPicture(int width, int height);
  // Whether another icon of a taken item may rise over the hero: kMaxShownWithoutId at once
  // (each lives 30 frames); a take past them shows none, without a line, as the icon is all it
  // would have shown.
  bool RoomForItemIcon() const;
  // The faction a summoned character takes: one the play keeps lists for (0..kFactions-1). A
  // faction outside them (the summon dialog offers 8 for "番号で指定") takes the nearest that
  // exists, and the first of a stage attempt writes one report-log line.
  int SummonedFaction(int faction);
  // Whether RoomForChara, RoomForItem or RoomForShot would refuse now, asked without a line
  // (CharasFull: at the stage's bound; NoRoomForChara: at that or at the bound on awake
  // summons; the same for the items).
  bool CharasFull() const { return m_Charas.size() + m_nMissedCharas >= m_nStageBound; }
  bool AwakeFull() const { return m_nAwakeSummoned >= kAwakeBound; }
  bool NoRoomForChara() const { return CharasFull() || AwakeFull(); }
  bool ItemsFull() const { return m_Items.size() + m_nMissedItems >= m_nStageBound; }
  bool AwakeItemsFull() const { return m_nAwakeSummonedItems >= kAwakeBound; }
  bool NoRoomForItem() const { return ItemsFull() || AwakeItemsFull(); }
  bool ShotsFull() const { return m_Shots.size() >= kShotBound; }
  // A run of attempts at characters and items that may come to nothing (one summon command's
  // firing, the clones of the set-up): while it lasts, an attempt that made nothing (its place
  // outside the world or in a block: MissedChara, MissedItem) counts against the bound as a
  // made object does, so that the run stops at the bound whatever becomes of its attempts.
  // Runs nest; the misses are forgotten when the outermost one ends.
  class cAttemptRun {
   public:
    // No run without a stage (`objects` null).
    explicit cAttemptRun(cStageObjects* objects);
    ~cAttemptRun();
    cAttemptRun(const cAttemptRun&) = delete;
    cAttemptRun& operator=(const cAttemptRun&) = delete;

   private:
    cStageObjects* m_pObjects;
  };
  void MissedChara() {
    if (m_nAttemptRuns > 0) ++m_nMissedCharas;
  }
  void MissedItem() {
    if (m_nAttemptRuns > 0) ++m_nMissedItems;
  }
  // The characters made by a summon that do not rest, acting or not: one counts from its summon
  // (Summoned: so that one firing does not go past the bound either) until a visit of the
  // appearance walk finds it can rest, and again from a visit that finds it cannot, until it
  // leaves the stage. What can rest is the character's own play state (a visit would change
  // nothing of it, it has HP left, and its areas stand on whole dots: Rest, KeepAwake) and whether
  // the hit pass met its body since the last walk (MetInContact), so a play that keeps every
  // character awake counts what a play with resting characters counts. The
  // characters the stage places never count. The same for the items (SummonedItem, RestItem,
  // KeepItemAwake).
  void Summoned(const cNpcChara& chara) {
    cCharaSlot* entry = MutableSlotOf(chara.m_Self);
    if (!entry) return;
    entry->m_bSummoned = true;
    CountAwake(*entry, true);
  }
  size_t AwakeSummoned() const { return m_nAwakeSummoned; }
  void SummonedItem(const cItemObject& item);
  size_t AwakeSummonedItems() const { return m_nAwakeSummonedItems; }
  // A test's stand-in for the allocator running out: when set, called as each character, item
  // or shot comes; it may throw std::bad_alloc.
  std::function<void()> m_AllocationProbe;

  // A new hero at the end of the heroes (element 0 is player 1), registered; it joins its
  // faction's list once its faction is known (List).
  cHero& AddHero();
  // A character the owner does not hold in its lists (the heroes; a character a test keeps):
  // registered, so that handles reach it where it is, until it is unregistered.
  void Register(cChara& chara);
  void Unregister(cChara& chara);
  // A registered character that is in no faction list joins the end of its faction's list.
  void List(cChara& chara);

  // A copy of `chara` at the end of the character list, registered and listed by its faction
  // (a faction outside the lists is reported, closes the main window and uses list 0).
  cNpcChara& AddChara(const cNpcChara& chara);
  // The character `made` holds (a list of that one) joins the character list as AddChara's copy
  // would: its node moves there, nothing is copied.
  cNpcChara& AdoptChara(std::list<cNpcChara>& made);
  // The character leaves the stage (see above). The next node of the list.
  CharaNode RemoveChara(CharaNode node);
  void RemoveChara(cNpcChara& chara);
  // The character leaves at the next RemoveRequested; its handles resolve to nothing already.
  void RequestRemoval(cNpcChara& chara);
  // The characters whose removal was requested leave, in the order of the requests.
  void RemoveRequested();
  // The effects, display objects and pictures marked ended leave.
  void RemoveEndedShown();

  // A copy of `item` at the end of the items, registered.
  cItemObject& AddItem(const cItemObject& item);
  // The item `made` holds joins the items as AddItem's copy would, its node moved there.
  cItemObject& AdoptItem(std::list<cItemObject>& made);
  ItemNode RemoveItem(ItemNode node);
  void RemoveItem(cItemObject& item);
  // The item a handle names while it is on the stage, else null.
  const cItemObject* FindItem(cItemHandle handle) const {
    const cItemSlot* entry = ItemSlotOf(handle);
    return entry ? &*entry->m_Node : nullptr;
  }
  cItemObject* FindItem(cItemHandle handle) { return const_cast<cItemObject*>(std::as_const(*this).FindItem(handle)); }

  // Whether the item is filed in the resting items' index and not woken since (StageResting.h).
  bool IsItemResting(cItemHandle handle) const {
    const cItemSlot* entry = ItemSlotOf(handle);
    return entry && entry->m_bResting;
  }

  // A copy of `shot` at the end of the shot list, registered and listed by its faction.
  cShotObject& AddShot(const cShotObject& shot);
  // The shot `made` holds (a list of that one) joins the shots as AddShot's copy would, its node
  // moved there.
  cShotObject& AdoptShot(std::list<cShotObject>& made);
  ShotNode RemoveShot(ShotNode node);
  void RemoveShot(cShotObject& shot);
  // Every shot leaves the stage.
  void RemoveShots();

  // While a pass walks the faction lists (the hit pass), a removed object's faction entry stays
  // in its list, resolving to nothing, and leaves when the last hold ends: the pass's place in a
  // list stays valid whatever a death flow's wait removes meanwhile. Holds nest.
  class cListHold {
   public:
    explicit cListHold(cStageObjects& objects) : m_Objects(objects) { ++objects.m_nListHolds; }
    ~cListHold() {
      if (--m_Objects.m_nListHolds == 0) m_Objects.EraseHeldEntries();
    }
    cListHold(const cListHold&) = delete;
    cListHold& operator=(const cListHold&) = delete;

   private:
    cStageObjects& m_Objects;
  };

  // A walk of the characters or the items in list order that calls what may remove (a flow's
  // wait draws and a death ends; a death sweep; a pick-up's commands): it holds no list place
  // across such a call. When the object it stands at leaves the stage, the walk moves to the
  // next one at once and Left() tells so; Next() then stays. Objects added during the walk are
  // met at its end.
  //   for (cStageObjects::cCharaWalk walk(objects); cNpcChara* c = walk.Get(); walk.Next()) {
  //     Call(*c);
  //     if (walk.Left()) continue;  // `c` is gone
  //     ...
  //   }
  template <class T>
  class cWalk {
   public:
    explicit cWalk(cStageObjects& objects);
    ~cWalk();
    cWalk(const cWalk&) = delete;
    cWalk& operator=(const cWalk&) = delete;
    T* Get() { return m_Node == m_pList->end() ? nullptr : &*m_Node; }
    bool Left() const { return m_bLeft; }
    void Next() {
      if (!m_bLeft && m_Node != m_pList->end()) ++m_Node;
      m_bLeft = false;
    }
    // The object the walk stands at leaves the stage (nothing when it has left already).
    void RemoveCurrent() {
      if (!m_bLeft && m_Node != m_pList->end()) m_Objects.Remove(m_Node);
    }

   private:
    friend class cStageObjects;
    // `node` leaves its list: a walk standing at it moves on.
    void Leaving(typename std::list<T>::iterator node) {
      if (node != m_Node) return;
      ++m_Node;
      m_bLeft = true;
    }
    cStageObjects& m_Objects;
    std::list<T>* m_pList;
    typename std::list<T>::iterator m_Node;
    bool m_bLeft = false;
  };
  using cCharaWalk = cWalk<cNpcChara>;
  using cItemWalk = cWalk<cItemObject>;

  // What a handle names while it is on the stage, else null. The character is given to be
  // changed: one that rests is woken (RestingCharas.h), so that the next walk visits it.
  cChara* Resolve(cCharaHandle handle) {
    cCharaSlot* entry = MutableSlotOf(handle);
    if (!entry) return nullptr;
    if (entry->m_bResting) m_Resting.Wake(handle.m_nSlot, handle);
    return entry->m_pChara;
  }
  cNpcChara* ResolveNpc(cCharaHandle handle) {
    cCharaSlot* entry = MutableSlotOf(handle);
    if (!entry || !entry->m_bNpc) return nullptr;
    if (entry->m_bResting) m_Resting.Wake(handle.m_nSlot, handle);
    return &*entry->m_Node;
  }
  // The same, to be read only: a resting character stays at rest.
  const cChara* Find(cCharaHandle handle) const {
    const cCharaSlot* entry = CharaSlotOf(handle);
    return entry ? entry->m_pChara : nullptr;
  }
  const cNpcChara* FindNpc(cCharaHandle handle) const {
    const cCharaSlot* entry = CharaSlotOf(handle);
    return entry && entry->m_bNpc ? &*entry->m_Node : nullptr;
  }
  // A reference that follows `chara` (null: none), and what one names while the character has
  // not died since it was taken (Resolve wakes it, Find leaves it at rest).
  cFollowHandle Follow(const cChara* chara) const {
    if (!chara) return cFollowHandle();
    const cCharaSlot* entry = CharaSlotOf(chara->m_Self);
    return cFollowHandle{chara->m_Self, entry ? entry->m_nDeaths : 0};
  }
  cChara* Resolve(const cFollowHandle& follow) {
    const cCharaSlot* entry = CharaSlotOf(follow.m_Handle);
    return entry && entry->m_nDeaths == follow.m_nDeaths ? Resolve(follow.m_Handle) : nullptr;
  }
  const cChara* Find(const cFollowHandle& follow) const {
    const cCharaSlot* entry = CharaSlotOf(follow.m_Handle);
    return entry && entry->m_nDeaths == follow.m_nDeaths ? entry->m_pChara : nullptr;
  }
  // The character dies: every reference that follows it names nothing from here.
  void LetGo(const cChara& chara) {
    cCharaSlot* entry = MutableSlotOf(chara.m_Self);
    if (entry && entry->m_pChara == &chara) ++entry->m_nDeaths;
  }
  // The appearance walk's own access to the characters it visits: it decides after each visit
  // whether the character rests (Rest, KeepAwake), so it wakes none.
  cNpcChara* ResolveVisited(cCharaHandle handle) {
    cCharaSlot* entry = MutableSlotOf(handle);
    return entry && entry->m_bNpc ? &*entry->m_Node : nullptr;
  }
  // A character reached otherwise than through a handle (a search of the list by serial, a
  // death, a test's own change) is woken here before it changes.
  void Wake(const cChara& chara) { m_Resting.Wake(chara); }
  cShotObject* Resolve(cShotHandle handle) const {
    if (handle.m_nSlot < 0 || static_cast<size_t>(handle.m_nSlot) >= m_ShotSlots.size()) return nullptr;
    const cShotSlot& entry = m_ShotSlots[static_cast<size_t>(handle.m_nSlot)];
    return entry.m_nSerial == handle.m_nSerial ? entry.m_pShot : nullptr;
  }

  // A count of the changes of the faction lists of characters: while it stays, every list holds
  // the same entries in the same order.
  uint64_t CharaListsVersion() const { return m_nCharaListsVersion; }

  // A character's areas in the world (its body and the area shots hit) were taken again: the hit
  // pass's indexes read them again at their next build. Every change of those areas is told here
  // (cNpcChara and cHero: UpdateHitAreasX, UpdateHitAreasY), and a character that comes or leaves
  // counts as moved, so that a build reads only the characters that moved since the last one
  // instead of every character of the list (cAreaIndex).
  void AreasMoved(cCharaHandle handle) {
    if (handle.m_nSlot >= 0 && static_cast<size_t>(handle.m_nSlot) < m_vnAreasMoved.size())
      m_vnAreasMoved[static_cast<size_t>(handle.m_nSlot)] = m_nAreaStamp;
  }
  // The stamp of an index's build: the areas that move after it get a later one.
  uint64_t TakeAreaStamp() { return m_nAreaStamp++; }
  // Whether the character's areas may have changed since the build of `stamp`, or it may have
  // left the stage (Resolve tells).
  bool AreasMovedSince(cCharaHandle handle, uint64_t stamp) const {
    return handle.m_nSlot < 0 || static_cast<size_t>(handle.m_nSlot) >= m_vnAreasMoved.size() ||
           m_vnAreasMoved[static_cast<size_t>(handle.m_nSlot)] > stamp;
  }

  size_t CharasAlive() const { return m_Charas.size(); }
  size_t ItemsAlive() const { return m_Items.size(); }
  size_t ShotsAlive() const { return m_Shots.size(); }
  // The shots in list order, for the walks that visit every shot, with a gap where one left the
  // stage since the last fixed point (ReleaseRemoved closes the gaps), and the same by faction
  // list (cShotOrder).
  using cShotEntry = cShotOrder::cEntry;
  const std::vector<cShotEntry>& ShotOrder() const { return m_ShotOrder.All(); }
  const std::vector<cShotEntry>& ShotOrderOf(int list) const { return m_ShotOrder.Of(list); }
  // A count of the times the places in the shots' orders were made anew (the stage cleared, the
  // gaps closed): while it stays, a place names the same shot, or its gap.
  uint64_t ShotPlacesVersion() const { return m_ShotOrder.PlacesVersion(); }
  // The shots on the stage in faction list `list`, and of them the ones with
  // "ショットに当たると消滅".
  size_t ShotsIn(int list) const { return m_ShotOrder.ShotsIn(list); }
  size_t VanishingIn(int list) const { return m_ShotOrder.VanishingIn(list); }

  // The objects' part of the play state (PlayStateHash.h): its field list.
  void Visit(cPlayStateVisitor& visitor) const;

  // The owner's fields (PlayFields.h): the objects, the faction lists (characters by their
  // serials, shots by their shot numbers), the pending removals and the bound are play. Not
  // play: the slots and free lists (the owner's bookkeeping, which the handles resolve through:
  // the hash names objects by their own serials), the count that numbers what the stage shows
  // (it runs on over the attempts the scene plays, and a replay plays its attempt in a scene of
  // its own; the numbers only let a wait find its object again), the hit pass's
  // indexes (sorted again by each pass), the block characters' index by position (taken from m_Charas), the resting
  // characters' index with the lists of the ones awake and stirred (taken from m_Charas by the walks), the count of
  // the faction lists' changes, the walks, holds and held entries (none between two frames), the objects removed and waiting
  // for their storage to go (off the stage), and the report log's one-line-per-kind flags.
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_AllocationProbe", &cStageObjects::m_AllocationProbe);  // a test's stand-in
    f(kPlay, "m_Heroes", &cStageObjects::m_Heroes);
    f(kPlay, "m_BlockMap", &cStageObjects::m_BlockMap);
    f(kPlay, "m_Charas", &cStageObjects::m_Charas);
    f(kPlay, "m_Items", &cStageObjects::m_Items);
    f(kPlay, "m_Shots", &cStageObjects::m_Shots);
    f(kPlay, "m_CharaByFaction", &cStageObjects::m_CharaByFaction);
    f(kPlay, "m_ShotsByFaction", &cStageObjects::m_ShotsByFaction);
    f(kPlay, "m_Effects", &cStageObjects::m_Effects);
    f(kPlay, "m_Display", &cStageObjects::m_Display);
    f(kPlay, "m_Pictures", &cStageObjects::m_Pictures);
    f(kNotPlay, "m_HitIndexes", &cStageObjects::m_HitIndexes);  // made again by each hit pass
    f(kNotPlay, "m_CharaSlots", &cStageObjects::m_CharaSlots);  // bookkeeping
    f(kNotPlay, "m_vnFreeCharaSlots", &cStageObjects::m_vnFreeCharaSlots);  // bookkeeping
    f(kNotPlay, "m_ShotSlots", &cStageObjects::m_ShotSlots);  // bookkeeping
    f(kNotPlay, "m_vnFreeShotSlots", &cStageObjects::m_vnFreeShotSlots);  // bookkeeping
    f(kNotPlay, "m_ShotOrder", &cStageObjects::m_ShotOrder);  // made from m_Shots
    f(kNotPlay, "m_ItemSlots", &cStageObjects::m_ItemSlots);  // bookkeeping
    f(kNotPlay, "m_vnFreeItemSlots", &cStageObjects::m_vnFreeItemSlots);  // bookkeeping
    f(kNotPlay, "m_nNextItemSerial", &cStageObjects::m_nNextItemSerial);  // bookkeeping
    f(kNotPlay, "m_nNextSerial", &cStageObjects::m_nNextSerial);  // bookkeeping
    f(kNotPlay, "m_nNextShownSerial", &cStageObjects::m_nNextShownSerial);  // counts over the scene's attempts
    f(kNotPlay, "m_BlockIndex", &cStageObjects::m_BlockIndex);  // made from m_Charas
    f(kNotPlay, "m_Resting", &cStageObjects::m_Resting);  // made from m_Charas and m_Items
    f(kNotPlay, "m_vListedApart", &cStageObjects::m_vListedApart);  // the same
    f(kNotPlay, "m_nCharaListsVersion", &cStageObjects::m_nCharaListsVersion);  // counts changes
    f(kNotPlay, "m_nAreaStamp", &cStageObjects::m_nAreaStamp);  // counts the indexes' builds
    f(kNotPlay, "m_vnAreasMoved", &cStageObjects::m_vnAreasMoved);  // bookkeeping
    f(kNotPlay, "m_nListHolds", &cStageObjects::m_nListHolds);  // none between frames
    f(kNotPlay, "m_ListedIndex", &cStageObjects::m_ListedIndex);  // taken from the lists
    f(kNotPlay, "m_nSearches", &cStageObjects::m_nSearches);  // a bench's figure
    f(kNotPlay, "m_nSearchLooks", &cStageObjects::m_nSearchLooks);  // the same
    f(kNotPlay, "m_nNextListPlace", &cStageObjects::m_nNextListPlace);  // the same
    f(kPlay, "m_nStageBound", &cStageObjects::m_nStageBound);
    // Counted from the summoned objects' own play state as the walks visit them (see Summoned).
    f(kNotPlay, "m_nAwakeSummoned", &cStageObjects::m_nAwakeSummoned);
    f(kNotPlay, "m_nAwakeSummonedItems", &cStageObjects::m_nAwakeSummonedItems);
    f(kNotPlay, "m_bCharasRefused", &cStageObjects::m_bCharasRefused);  // whether the report log has its line
    f(kNotPlay, "m_bAwakeRefused", &cStageObjects::m_bAwakeRefused);  // the same
    f(kNotPlay, "m_bAwakeItemsRefused", &cStageObjects::m_bAwakeItemsRefused);  // the same
    f(kNotPlay, "m_bItemsRefused", &cStageObjects::m_bItemsRefused);  // the same
    f(kNotPlay, "m_bShotsRefused", &cStageObjects::m_bShotsRefused);  // the same
    f(kNotPlay, "m_bEffectsRefused", &cStageObjects::m_bEffectsRefused);  // the same
    f(kNotPlay, "m_bMessagesRefused", &cStageObjects::m_bMessagesRefused);  // the same
    f(kNotPlay, "m_bPicturesRefused", &cStageObjects::m_bPicturesRefused);  // the same
    f(kNotPlay, "m_bFactionTaken", &cStageObjects::m_bFactionTaken);  // the same
    f(kNotPlay, "m_FreeWindows", &cStageObjects::m_FreeWindows);  // surfaces of the drawing
    f(kNotPlay, "m_nAttemptRuns", &cStageObjects::m_nAttemptRuns);  // none between frames
    f(kNotPlay, "m_nMissedCharas", &cStageObjects::m_nMissedCharas);  // the same
    f(kNotPlay, "m_nMissedItems", &cStageObjects::m_nMissedItems);  // the same
    f(kNotPlay, "m_HeldCharaEntries", &cStageObjects::m_HeldCharaEntries);  // none between frames
    f(kNotPlay, "m_HeldShotEntries", &cStageObjects::m_HeldShotEntries);  // none between frames
    f(kPlay, "m_RemovalRequests", &cStageObjects::m_RemovalRequests);
    f(kNotPlay, "m_CharaWalks", &cStageObjects::m_CharaWalks);  // none between frames
    f(kNotPlay, "m_ItemWalks", &cStageObjects::m_ItemWalks);  // none between frames
    f(kNotPlay, "m_RemovedCharas", &cStageObjects::m_RemovedCharas);  // off the stage already
    f(kNotPlay, "m_RemovedItems", &cStageObjects::m_RemovedItems);  // the same
    f(kNotPlay, "m_RemovedShots", &cStageObjects::m_RemovedShots);  // the same
  }

  // The resting part of the owner (StageResting.h): the characters and items that rest, what they
  // wait on, the walks' beginnings and ends, the wakes. Derived from the objects, not play state.
  cStageResting m_Resting{*this};
  // Whether the character is filed and not woken since.
  bool IsResting(cCharaHandle handle) const {
    const cCharaSlot* entry = CharaSlotOf(handle);
    return entry && entry->m_bResting;
  }
  // The first character of faction list `list` in list order whose kind is among `kinds` (a bit
  // a kind, cRestingCentres::Kind: a block character or not, by its "無敵"), whose character ID
  // is `id` when `byId`, and that `passes`, else null. Only the characters of those kinds (and
  // that ID) are looked at: each kind's in list order from its first until one passes, none past
  // the first one found. So a search costs a look-up a kind and the characters of its kinds
  // ahead of its answer that `passes` fails (itself left out, one flagged dead), not the ones its
  // filters leave out. Read only: it wakes nobody.
  // The index is made by the first search that needs it (by ID: the characters by ID and kind;
  // without an ID: by kind alone), in one pass over the listed characters, and kept from then on
  // as characters join and leave the lists and as their ID or kind changes (CharaFilingChanged):
  // a stage that never searches so never pays for it (cListedCharaIndex).
  template <class Passes>
  const cChara* FirstFiled(int list, bool byId, int id, unsigned kinds, Passes&& passes) {
    if (byId && static_cast<int>(static_cast<char>(id)) != id) return nullptr;  // no character has it
    if (!m_ListedIndex.Keeps(byId)) KeepFiled(byId);
    return m_ListedIndex.First(list, byId, id, kinds, [this, &passes](cCharaHandle handle) -> const cChara* {
      ++m_nSearchLooks;
      const cChara* c = Find(handle);
      return c && passes(*c) ? c : nullptr;
    });
  }
  // Every change of a listed character's ID (m_Record.m_cCharaId) or kind (its "無敵") is told
  // here.
  void CharaFilingChanged(const cChara& chara);
  // The searches for a character since the stage began (FindFirstOfList, FindNearestOfList: one
  // for each list searched), and what they have looked at: the characters they took, each entry
  // of the searches' indexes and each node of the resting centres (a bench's figures, not play
  // state).
  uint64_t m_nSearches = 0;
  uint64_t m_nSearchLooks = 0;
  // The faction list a character on the stage is in (-1: none).
  int FactionListOf(cCharaHandle handle) const {
    const cCharaSlot* entry = CharaSlotOf(handle);
    return entry ? entry->m_nFactionList : -1;
  }
  // The area stamp the next build takes (TakeAreaStamp).
  uint64_t AreaStamp() const { return m_nAreaStamp; }

  // The block characters whose hit box may touch `box`, in list order; valid until the next
  // search or change (see BlockCharaIndex.h).
  const std::vector<cNpcChara*>& BlockCharasTouching(const cHitRect& box) { return m_BlockIndex.Touching(box); }
  [[gnu::always_inline]] void PrefetchBlockCharasNear(const cHitRect& box) const { m_BlockIndex.PrefetchNear(box); }
  // A character's hit box changed outside the block characters' pass (a scale change): a block
  // character's box is taken again.
  void BlockCharaMoved(const cChara& chara);
  // A block character of the block characters' pass has moved: its box is taken again. Where a
  // block character comes or moves, the still characters within a cell of its box are woken
  // (cStageResting::WakeStillAround).
  void BlockCharaMoved(cCharaHandle handle);
  // A cell of the block map changes during play (a block summoned, erased or switched:
  // cBlockMap::ChangeBlock), and the still characters within a cell of it are woken first.
  void ChangeBlock(int index, const cEdBlock& block);
  // The span of a frame's logic, in which the block characters' boxes are kept where they move
  // (at its start every box is taken again that may have changed: a resting block character's
  // was taken when it was filed, and it has not moved since).
  class cBlockCharaFrame {
   public:
    explicit cBlockCharaFrame(cStageObjects& objects) : m_Objects(objects) { objects.KeepBlockCharas(); }
    ~cBlockCharaFrame() { m_Objects.m_BlockIndex.Keep(false); }
    cBlockCharaFrame(const cBlockCharaFrame&) = delete;
    cBlockCharaFrame& operator=(const cBlockCharaFrame&) = delete;

   private:
    cStageObjects& m_Objects;
  };

  std::vector<cHero> m_Heroes;
  cBlockMap m_BlockMap;
  // Characters, items and shots: walked and changed freely, added and removed only above.
  std::list<cNpcChara> m_Charas;
  std::list<cItemObject> m_Items;
  std::list<cShotObject> m_Shots;
  // The characters (the hero among them) and the shots of each faction, in the order they came.
  // The character lists change only here, each change counted (CharaListsVersion).
  std::vector<std::list<cCharaHandle>> m_CharaByFaction;
  std::vector<std::list<cShotHandle>> m_ShotsByFaction;
  // What the stage shows: effect instances, display objects (messages, icons, wait timers) and
  // pictures (each drawing a surface of g_PictureSurfaces).
  std::list<cEffectInstance> m_Effects;
  std::list<cDisplayObject> m_Display;
  std::list<cPictureObject> m_Pictures;
  // Message windows (of Off_Msg) that no message shows any more, the last let go last: the next
  // message of a window's size takes it, the one already showing its text first, instead of
  // making a surface and rendering its text again (DisplayObject.cpp). Released with Off_Msg.
  std::vector<cFreeWindow> m_FreeWindows;
  // A number for a new display object or picture, unique while the scene lives, by which the
  // command that waits on it finds it again after the wait.
  int32_t TakeShownSerial() {
    const int32_t serial = m_nNextShownSerial;
    AdvanceObjectNumber(m_nNextShownSerial);
    return serial;
  }
  // The hit pass's indexes of the characters by faction, kept between its passes.
  cHitIndexes m_HitIndexes;

 private:
  // The resting part keeps the slots' m_bResting and reads the rest of its bookkeeping here.
  friend class cStageResting;
  // A character's slot, in one 64-byte line with no padding between the fields, aligned to the
  // line so that no slot spans two: the walks of a sub-step read thousands of them (what only a
  // resting character needs lies apart, in m_Resting). The slots' vector allocates with the
  // slot's alignment (C++17's aligned new).
  struct alignas(64) cCharaSlot {
    cChara* m_pChara = nullptr;
    int64_t m_nSerial = 0;
    CharaNode m_Node;  // a non-hero character's node
    std::list<cCharaHandle>::iterator m_FactionEntry;
    int32_t m_nFactionList = -1;  // the faction list it is in
    int32_t m_nBlockEntry = -1;  // its entry in the block characters' index
    int32_t m_nDeaths = 0;    // its deaths (Follow, LetGo)
    int32_t m_nListedId = 0;   // the character ID it is filed by in m_ListedIndex
    bool m_bNpc = false;
    bool m_bLeaving = false;  // its removal is requested
    bool m_bResting = false;  // filed in the resting characters' index and not woken since
    bool m_bSummoned = false;  // made by a summon: counted by the bound on awake summons
    bool m_bCountedAwake = false;  // summoned and counted awake (AwakeSummoned)
    int8_t m_nListedKind = 0;  // the kind it is filed by in m_ListedIndex (cRestingCentres::Kind)
    int64_t m_nListPlace = 0;  // its place in its faction list: later ones have greater
  };
  static_assert(sizeof(cCharaSlot) == 64 && alignof(cCharaSlot) == 64, "a slot is one cache line");
  struct cItemSlot {
    int64_t m_nSerial = 0;
    ItemNode m_Node;
    bool m_bResting = false;  // filed in the resting items' index and not woken since
    bool m_bSummoned = false;  // made by a summon: counted by the bound on awake summons
    bool m_bCountedAwake = false;  // summoned and counted awake (AwakeSummonedItems)
  };
  struct cShotSlot {
    cShotObject* m_pShot = nullptr;
    int64_t m_nSerial = 0;
    ShotNode m_Node;
    int32_t m_nFactionList = 0;
    std::list<cShotHandle>::iterator m_FactionEntry;
    size_t m_nOrder = 0;  // its entry in m_ShotOrder
    size_t m_nListOrder = 0;  // its entry in its list's order of m_ShotOrder
  };

  const cCharaSlot* CharaSlotOf(cCharaHandle handle) const {
    if (handle.m_nSlot < 0 || static_cast<size_t>(handle.m_nSlot) >= m_CharaSlots.size()) return nullptr;
    const cCharaSlot& entry = m_CharaSlots[static_cast<size_t>(handle.m_nSlot)];
    return entry.m_nSerial == handle.m_nSerial && !entry.m_bLeaving ? &entry : nullptr;
  }
  cCharaSlot* MutableSlotOf(cCharaHandle handle) { return const_cast<cCharaSlot*>(CharaSlotOf(handle)); }
  const cItemSlot* ItemSlotOf(cItemHandle handle) const {
    if (handle.m_nSlot < 0 || static_cast<size_t>(handle.m_nSlot) >= m_ItemSlots.size()) return nullptr;
    const cItemSlot& entry = m_ItemSlots[static_cast<size_t>(handle.m_nSlot)];
    return entry.m_nSerial == handle.m_nSerial ? &entry : nullptr;
  }
  // The item at the end of the items is registered (AddItem).
  cItemObject& EnlistItem();
  // The boxes of the block characters that do not rest taken again, and the index kept from here.
  void KeepBlockCharas();
  // The block character of `entry` taken again by the block characters' index where it stands.
  void TakeBlockChara(const cCharaSlot& entry);
  // The counted-awake state of a summoned character or item (AwakeSummoned).
  void CountAwake(cCharaSlot& entry, bool awake) {
    if (!entry.m_bSummoned || entry.m_bCountedAwake == awake) return;
    entry.m_bCountedAwake = awake;
    awake ? ++m_nAwakeSummoned : --m_nAwakeSummoned;
  }
  void CountAwake(cItemSlot& entry, bool awake) {
    if (!entry.m_bSummoned || entry.m_bCountedAwake == awake) return;
    entry.m_bCountedAwake = awake;
    awake ? ++m_nAwakeSummonedItems : --m_nAwakeSummonedItems;
  }
  // A free slot (the last one freed first).
  template <class Slot>
  static int32_t TakeSlot(std::vector<Slot>& slots, std::vector<int32_t>& free);
  int64_t NextSerial() { return m_nNextSerial++; }
  // The list of a faction (a faction outside the lists is reported, closes the main window and
  // gives list 0); its index.
  int32_t FactionList(int faction, size_t elementSize);
  void List(cCharaSlot& slot, cCharaHandle handle, int faction);
  void Unlist(cCharaSlot& slot);
  // The character at the end of the character list is registered and listed (AddChara).
  cNpcChara& Enlist();
  // The faction entries of the objects removed during a hold leave their lists.
  void EraseHeldEntries();

  std::vector<cCharaSlot> m_CharaSlots;
  std::vector<int32_t> m_vnFreeCharaSlots;
  std::vector<cShotSlot> m_ShotSlots;
  std::vector<int32_t> m_vnFreeShotSlots;
  std::vector<cItemSlot> m_ItemSlots;
  std::vector<int32_t> m_vnFreeItemSlots;
  int64_t m_nNextItemSerial = 1;  // the serial of the next item's registration (list order)
  // The shots in list order and by faction list (ShotOrder, ShotOrderOf).
  cShotOrder m_ShotOrder{kFactions};
  // The shot at the end of the shot list is registered and listed (AddShot).
  cShotObject& EnlistShot();
  // The serial of the next registration. It only grows within an attempt (the block characters'
  // search and the drawing order by it): at 64 bits an attempt that registers a million objects
  // a second would take some 290,000 years to wrap it.
  int64_t m_nNextSerial = 1;
  int32_t m_nNextShownSerial = 1;
  // Derived from the characters, not play state (the state hash leaves it out): the block
  // characters by position.
  cBlockCharaIndex m_BlockIndex;
  // The characters in faction lists that are not in the character list (the heroes, a test's
  // own): they never rest.
  std::vector<cCharaHandle> m_vListedApart;
  int32_t m_nListHolds = 0;
  // Derived from the faction lists, not play state: their characters by list, character ID and
  // kind in list order (FirstFiled); and the place the next listed character takes.
  cListedCharaIndex m_ListedIndex;
  // The files of m_ListedIndex made from every listed character (by ID, or by kind alone), and
  // kept from here.
  void KeepFiled(bool byId);
  // What a listed character is filed by in m_ListedIndex, as its slot says; it leaves its files.
  static cListedCharaIndex::cListed Listed(const cCharaSlot& slot) {
    return {slot.m_nFactionList, slot.m_nListedId, slot.m_nListedKind, slot.m_nListPlace, *slot.m_FactionEntry};
  }
  void Unfile(const cCharaSlot& slot) {
    m_ListedIndex.Unfile(slot.m_nFactionList, slot.m_nListedId, slot.m_nListedKind, slot.m_nListPlace);
  }
  static int Kind(const cChara& chara);
  int64_t m_nNextListPlace = 0;
  uint64_t m_nCharaListsVersion = 0;  // derived bookkeeping, not play state (CharaListsVersion)
  uint64_t m_nAreaStamp = 1;  // derived bookkeeping, not play state (TakeAreaStamp)
  // By character slot: the area stamp when its areas last changed or the slot was taken or left.
  std::vector<uint64_t> m_vnAreasMoved;
  // The slot was taken or left: its areas count as moved.
  void SlotChanged(int32_t slot) {
    if (static_cast<size_t>(slot) >= m_vnAreasMoved.size()) m_vnAreasMoved.resize(static_cast<size_t>(slot) + 1, 0);
    m_vnAreasMoved[static_cast<size_t>(slot)] = m_nAreaStamp;
    m_Resting.SlotChanged(slot);
  }
  size_t m_nStageBound = kMaxStageCells;
  size_t m_nAwakeSummoned = 0;  // see Summoned
  size_t m_nAwakeSummonedItems = 0;  // see SummonedItem
  // A kind whose bound refused an object this attempt (its line is written).
  bool m_bCharasRefused = false;
  bool m_bAwakeRefused = false;
  bool m_bAwakeItemsRefused = false;
  bool m_bItemsRefused = false;
  bool m_bShotsRefused = false;
  bool m_bEffectsRefused = false;
  bool m_bMessagesRefused = false;
  bool m_bPicturesRefused = false;
  bool m_bFactionTaken = false;  // a summon took another faction (its line written)
  // The attempt runs under way, and the attempts of the outermost that made nothing.
  int32_t m_nAttemptRuns = 0;
  size_t m_nMissedCharas = 0;
  size_t m_nMissedItems = 0;
  std::vector<std::pair<int32_t, std::list<cCharaHandle>::iterator>> m_HeldCharaEntries;
  std::vector<std::pair<int32_t, std::list<cShotHandle>::iterator>> m_HeldShotEntries;
  std::vector<cCharaHandle> m_RemovalRequests;
  // The walks under way (cWalk), told of each removal from their list.
  std::vector<cCharaWalk*> m_CharaWalks;
  std::vector<cItemWalk*> m_ItemWalks;
  std::vector<cCharaWalk*>& Walks(cNpcChara*) { return m_CharaWalks; }
  std::vector<cItemWalk*>& Walks(cItemObject*) { return m_ItemWalks; }
  std::list<cNpcChara>& ListOf(cNpcChara*) { return m_Charas; }
  std::list<cItemObject>& ListOf(cItemObject*) { return m_Items; }
  void Remove(CharaNode node) { RemoveChara(node); }
  void Remove(ItemNode node) { RemoveItem(node); }
  // Removed objects whose storage waits for the next fixed point.
  std::list<cNpcChara> m_RemovedCharas;
  std::list<cItemObject> m_RemovedItems;
  std::list<cShotObject> m_RemovedShots;
};

template <class T>
cStageObjects::cWalk<T>::cWalk(cStageObjects& objects)
    : m_Objects(objects), m_pList(&objects.ListOf(static_cast<T*>(nullptr))), m_Node(m_pList->begin()) {
  objects.Walks(static_cast<T*>(nullptr)).push_back(this);
}

template <class T>
cStageObjects::cWalk<T>::~cWalk() {
  std::vector<cWalk*>& walks = m_Objects.Walks(static_cast<T*>(nullptr));
  walks.erase(std::find(walks.begin(), walks.end(), this));
}

