// The input record of one attempt at a stage: player 1's direction and button words of every
// displayed frame, each word run-length coded in a stream of its own, and the seed the stage
// set-up gave the play's generator. Buffer 0 holds the attempt being recorded (or the replay
// being played), buffer 1 the attempt before; each has its start state (g_StartState,
// g_PrevStartState).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Record.h"

class cPlayStateVisitor;

class cReplayRecord : public cRecord {
 public:
  cReplayRecord();
  cReplayRecord(const cReplayRecord& other);
  // The seed and the four streams; the playback position of this record stays as it was.
  cReplayRecord& operator=(const cReplayRecord& other);

  void RegisterFields(int version) override;
  // The seed 0, the streams empty, the playback at the start.
  void Clear();
  // Appends one frame.
  void Record(uint16_t dir, uint16_t buttons);
  // The next frame's words: 0; 1 when either stream has ended (the words as they were).
  int Play(uint16_t& dir, uint16_t& buttons);
  // The playback back at the first run of both streams.
  void Rewind();
  bool IsEmpty() const { return m_vwDirValues.empty(); }
  void Visit(cPlayStateVisitor& visitor) const;

  int32_t m_nRandomSeed = 0;
  std::vector<uint16_t> m_vwDirValues;
  std::vector<uint16_t> m_vwButtonValues;
  std::vector<uint32_t> m_vnDirRunLengths;
  std::vector<uint32_t> m_vnButtonRunLengths;
  int32_t m_nDirRun = 0;
  int32_t m_nButtonRun = 0;
  int32_t m_nDirRunFrame = 0;
  int32_t m_nButtonRunFrame = 0;
};

// The two buffers (program-wide, GameObjects.cpp).
extern cReplayRecord& g_ReplayBuffer0;
extern cReplayRecord& g_ReplayBuffer1;
