/*
 * Stores two words a frame as two run-length streams and plays them back in the same order.
 * Recording extends or adds a run at the end of each stream; playback keeps a run index and a
 * frame count for each, so the two streams may change runs at different frames. Values and run
 * lengths are parallel vectors that must stay equal in number.
 */
#include "game/runtime/play/ReplayRecord.h"

#include "foundation/CheckedAt.h"
#include "game/runtime/play/PlayStateHash.h"

namespace {

// One stream's append: the last run grows while the word stays the same.
void AppendRun(std::vector<uint16_t>& values, std::vector<uint32_t>& runs, uint16_t word) {
  // Words 5, 5, 5, 0 become values 5, 0 with run lengths 3, 1.
  if (!values.empty() && values.back() == word && !runs.empty()) {
    ++runs.back();
    return;
  }
  values.push_back(word);
  runs.push_back(1);
}

// One stream's playback step. A run length of 0 (a damaged file) plays as one frame.
void PlayRun(std::vector<uint16_t>& values, std::vector<uint32_t>& runs, int32_t& run, int32_t& frame,
             uint16_t& word) {
  word = CheckedAt(values, run);
  ++frame;
  // The frame is counted before the test, so a run of 3 yields its word three times and the third
  // call moves on to the next run.
  if (static_cast<uint32_t>(frame) >= CheckedAt(runs, run)) {
    frame = 0;
    ++run;
  }
}

}  // namespace

cReplayRecord::cReplayRecord() {
  RegisterFields(kRecordVersion);
  cRecord::Clear();
}

cReplayRecord::cReplayRecord(const cReplayRecord& other) : cRecord(other) {
  // The field list takes the address of this object's own seed, so a copy registers for itself.
  // Its playback starts at 0 from the member initialisers, as the assignment leaves positions out.
  RegisterFields(kRecordVersion);
  *this = other;
}

cReplayRecord& cReplayRecord::operator=(const cReplayRecord& other) {
  if (this == &other) return *this;
  m_nRandomSeed = other.m_nRandomSeed;
  m_vwDirValues = other.m_vwDirValues;
  m_vwButtonValues = other.m_vwButtonValues;
  m_vnDirRunLengths = other.m_vnDirRunLengths;
  m_vnButtonRunLengths = other.m_vnButtonRunLengths;
  return *this;
}

void cReplayRecord::RegisterFields(int /*version*/) {
  ClearFieldList();
  RegInt(&m_nRandomSeed);
}

void cReplayRecord::Clear() {
  cRecord::Clear();
  m_vwDirValues.clear();
  m_vwButtonValues.clear();
  m_vnDirRunLengths.clear();
  m_vnButtonRunLengths.clear();
  Rewind();
}

void cReplayRecord::Rewind() { m_nDirRun = m_nButtonRun = m_nDirRunFrame = m_nButtonRunFrame = 0; }

void cReplayRecord::Record(uint16_t dir, uint16_t buttons) {
  AppendRun(m_vwDirValues, m_vnDirRunLengths, dir);
  AppendRun(m_vwButtonValues, m_vnButtonRunLengths, buttons);
}

int cReplayRecord::Play(uint16_t& dir, uint16_t& buttons) {
  // Both streams are tested before either advances, so a call that returns 1 changes no word and
  // no position.
  if (m_nDirRun < 0 || m_nButtonRun < 0 || static_cast<size_t>(m_nDirRun) >= m_vwDirValues.size() ||
      static_cast<size_t>(m_nButtonRun) >= m_vwButtonValues.size())
    return 1;
  PlayRun(m_vwDirValues, m_vnDirRunLengths, m_nDirRun, m_nDirRunFrame, dir);
  PlayRun(m_vwButtonValues, m_vnButtonRunLengths, m_nButtonRun, m_nButtonRunFrame, buttons);
  return 0;
}

void cReplayRecord::Visit(cPlayStateVisitor& v) const {
  v.Int("m_nRandomSeed", m_nRandomSeed);
  VisitValues(v, "m_vwDirValues", m_vwDirValues);
  VisitValues(v, "m_vwButtonValues", m_vwButtonValues);
  VisitValues(v, "m_vnDirRunLengths", m_vnDirRunLengths);
  VisitValues(v, "m_vnButtonRunLengths", m_vnButtonRunLengths);
  v.Int("m_nDirRun", m_nDirRun);
  v.Int("m_nButtonRun", m_nButtonRun);
  v.Int("m_nDirRunFrame", m_nDirRunFrame);
  v.Int("m_nButtonRunFrame", m_nButtonRunFrame);
}
