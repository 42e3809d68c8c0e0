/*
 * Keeps lists of character handles, so that a sub-step's passes and the drawing visit chosen
 * characters instead of the whole stage. Begin empties the sub-step's lists, NoteStart and
 * NoteActive refill them, and PutActiveInOrder restores their order if a start came late. The
 * notes for the drawing are gathered apart from these and outlive Begin. MakeDrawn resolves them
 * against the stage and turns them into ordered lists without duplicates, overall and by layer.
 */
#include "game/runtime/objects/SubStepCharas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/objects/StageObjects.h"
#include "model/Chara.h"
#include "model/Condition.h"

void cSubStepCharas::Begin() {
  m_vStart.clear();
  m_vnStartWork.clear();
  m_vActive.clear();
  m_vActiveBlocks.clear();
  m_bLateStarts = false;
}

// Without a late start the lists were filled in list order, so the sort is skipped. The flag stays
// set until Begin.
void cSubStepCharas::PutActiveInOrder() {
  if (!m_bLateStarts) return;
  const auto bySerial = [](const cCharaHandle& a, const cCharaHandle& b) { return a.m_nSerial < b.m_nSerial; };
  std::sort(m_vActive.begin(), m_vActive.end(), bySerial);
  std::sort(m_vActiveBlocks.begin(), m_vActiveBlocks.end(), bySerial);
}

void cSubStepCharas::Clear() {
  Begin();
  m_vOrder.clear();
  m_vShown.clear();
  ClearDrawn();
  m_vnRuns.clear();
  m_vQualified.clear();
  m_vMerged.clear();
  m_vVisits.clear();
  m_Wakes.Clear();
  m_vbGroupsOfLastWalk.clear();
  m_bDrawnMade = false;
  m_bStartsInWalk = false;
}

// Leaves m_bDrawnMade alone: Clear and MakeDrawn set it themselves.
void cSubStepCharas::ClearDrawn() {
  m_vDrawn.clear();
  for (int z = 0; z < kMaxLayers; ++z) {
    m_vDrawnIn[z].clear();
    m_vShownIn[z].clear();
  }
}

// Overwriting in place leaves the entries past `n` as the last walk wrote them, which WalkedBefore
// reads. Positions must rise by one from 0, since an append lands at the list's end whatever `n`
// is.
void cSubStepCharas::NoteWalked(size_t n, const cNpcChara& chara) {
  if (n < m_vOrder.size())
    m_vOrder[n] = chara.m_Self;
  else
    m_vOrder.push_back(chara.m_Self);
}

// Both lists grow together, so one index serves for a handle and its work.
void cSubStepCharas::NoteStart(const cNpcChara& chara, uint8_t work) {
  m_vStart.push_back(chara.m_Self);
  m_vnStartWork.push_back(work);
}

bool cSubStepCharas::ReadsAnotherRectangle(const cEdChara& record) {
  // The other conditions that read another character read its record, status and flags, never
  // its screen rectangle: whether it is on the screen is the flag the walk sets or its place.
  for (const cEdCond& cond : record.m_vCond)
    if (cond.m_cKind == kCondDistance && cond.m_cSubject == 1) return true;
  return false;
}

void cSubStepCharas::NoteActive(const cNpcChara& chara) { NoteActive(chara.m_Self, chara.m_Record.m_cBlock != 0); }

void cSubStepCharas::NoteShown(const cChara& chara) { m_vShown.push_back(chara.m_Self); }

void cSubStepCharas::MakeDrawn(const cStageObjects& objects, int layers) {
  // The notes come in a few runs, each in list order (the walk's, the activity's, the deaths'):
  // the runs are merged rather than the whole sorted.
  m_vQualified.clear();
  m_vnRuns.clear();
  const bool filed = layers > 1;
  // The highest value makes the first qualifying note open a run, so the first run starts at 0.
  int64_t last = INT64_MAX;
  for (size_t i = 0; i < m_vShown.size(); ++i) {
    // The characters lie apart in memory: the fields read here are asked for ahead.
    if (i + kDrawnLookAhead < m_vShown.size())
      if (const cNpcChara* ahead = objects.FindNpc(m_vShown[i + kDrawnLookAhead])) {
        __builtin_prefetch(&ahead->m_bDying);
        __builtin_prefetch(&ahead->m_bOnScreen);
        __builtin_prefetch(&ahead->m_bActive);
        if (filed) __builtin_prefetch(&ahead->m_Record.m_cZ);
      }
    const cCharaHandle& handle = m_vShown[i];
    const cNpcChara* c = objects.FindNpc(handle);
    if (!c) continue;
    const bool shows = c->m_bDying || c->m_bOnScreen;
    if (!shows && !c->m_bActive) continue;
    // A serial that does not rise opens a run: 3, 7, 9, 4, 7 gives runs at 0 and 3.
    if (handle.m_nSerial <= last) m_vnRuns.push_back(m_vQualified.size());
    last = handle.m_nSerial;
    const int z = filed ? c->m_Record.m_cZ : 0;
    // With 4 layers, a character of layer 5 gets -1: it is still drawn but filed in no layer.
    m_vQualified.push_back({handle, z >= 0 && z < layers && z < kMaxLayers ? z : -1, shows});
  }
  const auto bySerial = [](const cDrawnNote& a, const cDrawnNote& b) { return a.handle.m_nSerial < b.handle.m_nSerial; };
  if (m_vnRuns.size() > kMergedRuns) {
    std::sort(m_vQualified.begin(), m_vQualified.end(), bySerial);
  } else {
    // Everything before `middle` is already in order, and each pass merges in the next run: 3, 7,
    // 9 with 4, 7 gives 3, 4, 7, 7, 9.
    for (size_t run = 1; run < m_vnRuns.size(); ++run) {
      const auto end = run + 1 < m_vnRuns.size()
                           ? m_vQualified.begin() + static_cast<std::ptrdiff_t>(m_vnRuns[run + 1])
                           : m_vQualified.end();
      const auto middle = m_vQualified.begin() + static_cast<std::ptrdiff_t>(m_vnRuns[run]);
      // std::merge may not write over its inputs, hence the second buffer and the copy back.
      m_vMerged.resize(static_cast<size_t>(end - m_vQualified.begin()));
      std::merge(m_vQualified.begin(), middle, middle, end, m_vMerged.begin(), bySerial);
      std::copy(m_vMerged.begin(), m_vMerged.end(), m_vQualified.begin());
    }
  }
  ClearDrawn();
  for (size_t i = 0; i < m_vQualified.size(); ++i) {
    const cDrawnNote& note = m_vQualified[i];
    // Ordering by serial has put repeated notes side by side, so comparing with the previous one
    // is enough.
    if (i > 0 && note.handle == m_vQualified[i - 1].handle) continue;  // noted more than once
    m_vDrawn.push_back(note.handle);
    if (note.layer < 0) continue;
    m_vDrawnIn[note.layer].push_back(note.handle);
    if (note.shows) m_vShownIn[note.layer].push_back(note.handle);
  }
  m_bDrawnMade = true;
}
