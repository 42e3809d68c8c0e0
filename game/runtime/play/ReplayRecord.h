// The input record of one attempt at a stage: player 1's direction and button words of every
// displayed frame, each word run-length coded in a stream of its own, and the seed the stage
// set-up gave the play's generator. Buffer 0 holds the attempt being recorded (or the replay
// being played), buffer 1 the attempt before; each has its start state (g_StartState,
// g_PrevStartState).
#pragma once

#include <cstdint>
#include <vector>

#include <string>

#include "foundation/Record.h"

class cEdStage;
class cPlayStateVisitor;
class cSaveData;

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

  // The record's part of a replay file (ReplayFiles.cpp): the seed, then the four streams, each
  // a u32 count and its elements. A count past the end of the file, or a stream whose values
  // and run lengths differ in number, marks the file damaged.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // A replay file: the version word, the stage as played (its placed lists with cell index 0),
  // this record, the start state. 0 when the file cannot be written whole (what stood at
  // `path` stays as it was).
  int SaveFile(const char* path, cEdStage& stage, cEdStage& settings, cSaveData& start);
  // Reads a replay file into the stage, its settings-only copy, this record (rewound) and the
  // start state (files from version 173 on). 0, with everything as it was, when the file cannot
  // be opened, or, after a box and a report-log line naming it, when it is damaged or not read
  // whole (a placed record outside its stage included), or, after the box a stage file without
  // one gets, when its stage has no player character.
  int LoadFile(const char* path, cEdStage& stage, cEdStage& settings, cSaveData& start);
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

// The file name the save dialog proposes for a replay of the stage base (the stage path cut
// after its dot): "<name>_ij.rplq_677", the first of _00 to _88 not in user_data\rplq (_88
// when all are); empty for an empty base.
std::string ProposeReplayName(const std::string& stageBase);
// True for a path whose extension is a replay file's ("rplq_...").
bool IsReplayFilePath(const std::string& path);
// The replay-save keys of a live play (F1: the attempt being recorded, F2: the one before):
// 1 when a key was handled (the save asked of the main window and done).
int HandleReplaySaveKeys();
// The F1/F2 notice wait back to 0 (a new program run; tests).
void ResetReplayNoticeWait();

// The two buffers (program-wide, GameObjects.cpp).
extern cReplayRecord& g_ReplayBuffer0;
extern cReplayRecord& g_ReplayBuffer1;
