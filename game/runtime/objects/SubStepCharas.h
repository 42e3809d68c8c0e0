// The characters a logic sub-step has to visit beyond its first walk of the stage's characters.
// The appearance walk visits every character; it notes the ones whose start of the sub-step
// (activity, life time, immunity, contact flags, starting hit box) would change anything, and
// the start notes the ones that act, the block characters apart from the others. The passes
// that move acting characters then visit those short lists instead of walking the whole list
// again. The lists keep list order and name the characters by handles, so that a character
// taken off the stage meanwhile is met by no pass.
// The order of the last walk is kept, by handles too, as a hint of which characters the next
// walk meets, so that it can ask for their fields ahead: a character that has left since
// resolves to nothing and is not asked for.
// A third list names the characters the drawing may have to show or advance (see NoteShown), so
// that the drawing walks those instead of the whole list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/runtime/play/ObjectHandle.h"

class cChara;
class cEdChara;
class cNpcChara;
class cStageObjects;

class cSubStepCharas {
 public:
  // A new sub-step: both lists empty.
  void Begin();
  // Nothing of the last stage stays.
  void Clear();
  // The character met at position `n` of the walk; the one the last walk met `ahead` positions
  // further on (no character past its end), to be resolved for __builtin_prefetch of its fields.
  void NoteWalked(size_t n, const cNpcChara& chara);
  cCharaHandle WalkedBefore(size_t n, size_t ahead) const {
    return n + ahead < m_vOrder.size() ? m_vOrder[n + ahead] : cCharaHandle();
  }
  // The walk met `n` characters.
  void EndWalk(size_t n) { m_vOrder.resize(n); }
  // A character the start visits, with what is left of its start when the walk did a part of it
  // (the bits below; kStartDecide when the walk did none of it).
  enum : uint8_t {
    kStartNothing = 0,  // done by the walk, and it does not act
    kStartDecide = 1,   // the start decides its activity (after the groups present are known)
    kStartRemove = 2,   // with kStartDecide: its life time ended, the start removes it
    kStartActs = 4,     // the walk decided it acts: the start takes its screen rectangle
    kStartBlock = 8,    // with kStartActs: it is a block character
  };
  void NoteStart(const cNpcChara& chara, uint8_t work);
  // Whether the appearance walk may finish at its visit the start of a character that acts
  // (kStartActs): take its screen rectangle and note it as acting, while no character before it
  // in the walk waits for the start (so that the acting lists keep list order). It may when no
  // character of the stage can read the screen rectangle of another in its appearance
  // conditions: a condition of distance to its target reads the target's as the last start left
  // it. (The hero's rectangle is not taken by the start.) Decided by the stage's set-up from
  // every record its characters can come from: the placed characters and the palettes that
  // summons take characters from (a character's appearance conditions are its record's and
  // never change). Not before a set-up, nor after Clear.
  // `lists`: lists of records by size() and [].
  template <class... Lists>
  void DecideStartsInWalk(const Lists&... lists) {
    m_bStartsInWalk = true;
    (NoteRecords(lists), ...);
  }
  bool StartsInWalk() const { return m_bStartsInWalk; }
  // Whether a character of this record may read another's screen rectangle in its appearance.
  static bool ReadsAnotherRectangle(const cEdChara& record);
  // An acting character, in the list of the block characters or of the others (whether a
  // character is a block never changes in play), so that each pass visits its own kind only.
  void NoteActive(const cNpcChara& chara);
  void NoteActive(cCharaHandle handle, bool block) { (block ? m_vActiveBlocks : m_vActive).push_back(handle); }

  // Every character that is dying, on the screen or active is noted here: the appearance walk
  // starts the notes again (BeginShown) and notes the characters on the screen and the dying
  // ones, the activity notes the ones that act, a death the one that dies. Nothing else sets
  // those flags. A character may be noted more than once, or be noted and no longer qualify.
  void BeginShown() { m_vShown.clear(); }
  void NoteShown(const cChara& chara);
  const std::vector<cCharaHandle>& Shown() const { return m_vShown; }
  // The drawing's characters: the noted ones still on the stage that are dying, on the screen
  // or active, once each, in list order (a character's serial grows with its place in the list).
  // Made by the drawing's first walk and unmade after its last (a walk without it meets the whole
  // list); a new stage (Clear) unmakes it too.
  // With `layers` above 1 (the stage's Z switch) each is filed in its Z layer as well, its layer
  // read once (one of no layer 0 .. layers - 1 in none); without, all are in layer 0 and no layer
  // is read. In each layer the ones that show anything, the dying ones and those on the screen,
  // are listed apart too: the drawing's walks change neither flag nor any character's layer.
  static constexpr int kMaxLayers = 8;
  void MakeDrawn(const cStageObjects& objects, int layers = 1);
  void UnmakeDrawn() { m_bDrawnMade = false; }
  bool DrawnMade() const { return m_bDrawnMade; }
  const std::vector<cCharaHandle>& Drawn() const { return m_vDrawn; }
  // Layer z's drawn characters, and of them the dying ones and those on the screen, in list order.
  const std::vector<cCharaHandle>& DrawnIn(int z) const { return m_vDrawnIn[z]; }
  const std::vector<cCharaHandle>& ShownIn(int z) const { return m_vShownIn[z]; }

  // The appearance walk's list of the characters it visits (cStageResting::BeginRestingWalk),
  // kept here so that its storage stays from one walk to the next.
  std::vector<cCharaHandle>& Visits() { return m_vVisits; }
  // The resting characters woken while the appearance walk is under way: the ones not yet taken
  // (`woken`), the ones it visits still (`extra`: the ones it would pass over, in list order from
  // where it stands), the ones it visited after their wake (`revisited`) and the ones it gave the
  // start it missed (`late`). Kept here for their storage.
  struct cWalkWakes {
    std::vector<cCharaHandle> woken, extra, revisited, late;
    void Clear() {
      woken.clear();
      extra.clear();
      revisited.clear();
      late.clear();
    }
  };
  cWalkWakes& Wakes() { return m_Wakes; }
  // The groups whose flag the last walk set (`groups`: the flags it left), taken as the next walk
  // starts; whether group `group` is one of them (-1: none).
  void KeepGroupsOfLastWalk(const std::vector<uint8_t>& groups) { m_vbGroupsOfLastWalk = groups; }
  bool GroupSetInLastWalk(int group) const {
    return group >= 0 && static_cast<size_t>(group) < m_vbGroupsOfLastWalk.size() &&
           m_vbGroupsOfLastWalk[static_cast<size_t>(group)] != 0;
  }
  // A character woken during the walk after the walk passed it was given its start then
  // (NoteStart): the start decides its activity after acting characters that come after it in
  // list order. PutActiveInOrder, after the start, puts the acting lists back in list order.
  void NoteLateStart() { m_bLateStarts = true; }
  void PutActiveInOrder();

  // Indexed access, so that a pass may go on while characters leave the stage (entries never
  // move during a pass).
  const std::vector<cCharaHandle>& Start() const { return m_vStart; }
  // What is left of the start of each character of Start(), at the same place.
  const std::vector<uint8_t>& StartWork() const { return m_vnStartWork; }
  const std::vector<cCharaHandle>& ActiveBlocks() const { return m_vActiveBlocks; }
  const std::vector<cCharaHandle>& ActiveOthers() const { return m_vActive; }

 private:
  void ClearDrawn();

  std::vector<cCharaHandle> m_vStart;
  std::vector<uint8_t> m_vnStartWork;  // see StartWork
  std::vector<cCharaHandle> m_vActive;        // the acting characters that are not blocks
  std::vector<cCharaHandle> m_vActiveBlocks;  // the acting block characters
  std::vector<cCharaHandle> m_vOrder;  // see WalkedBefore
  std::vector<cCharaHandle> m_vShown;  // see NoteShown
  std::vector<cCharaHandle> m_vDrawn;  // see MakeDrawn
  std::vector<cCharaHandle> m_vDrawnIn[kMaxLayers];
  std::vector<cCharaHandle> m_vShownIn[kMaxLayers];
  // A noted character that qualifies, with what MakeDrawn read of it: its layer (-1: none) and
  // whether it shows anything.
  struct cDrawnNote {
    cCharaHandle handle;
    int32_t layer;
    bool shows;
  };
  // MakeDrawn's places where a run of the notes in list order starts, and the runs merged so
  // far; beyond kMergedRuns runs the notes are sorted instead.
  static constexpr size_t kMergedRuns = 8;
  static constexpr size_t kDrawnLookAhead = 8;
  std::vector<size_t> m_vnRuns;
  std::vector<cDrawnNote> m_vQualified;
  std::vector<cDrawnNote> m_vMerged;
  std::vector<cCharaHandle> m_vVisits;  // see Visits
  cWalkWakes m_Wakes;  // see Wakes
  std::vector<uint8_t> m_vbGroupsOfLastWalk;  // see KeepGroupsOfLastWalk
  bool m_bLateStarts = false;  // see NoteLateStart
  template <class List>
  void NoteRecords(const List& records) {
    for (size_t i = 0; i < records.size(); ++i)
      if (ReadsAnotherRectangle(records[i])) m_bStartsInWalk = false;
  }

  bool m_bDrawnMade = false;
  bool m_bStartsInWalk = false;  // see DecideStartsInWalk
};
