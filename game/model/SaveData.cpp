/*
 * Turns the play state into a file record and back, for the story slots and the challenge
 * progress. The int and string fields are registered with the record base, while the lists and the
 * save time are read and written by hand after them, so ReadContent and Write must keep the same
 * order. A read fills a copy, which is range-checked, upgraded and validated before it replaces
 * the live object. Slot saves go through the file state in g_SaveSlotList and challenge saves
 * through g_ChallengeFile, so what an earlier load found can hold back a later save.
 */
#include "game/model/SaveData.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/CalendarTime.h"
#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/Ranking.h"
#include "game/model/SaveSlots.h"
#include "model/ProjectPaths.h"
#include "model/WorldMap.h"

namespace {

// The versions that brought fields to the file.
constexpr int kBgmLoopVersion = 166;
constexpr int kAutoSaveVersion = 169;
constexpr int kRunSumsVersion = 182;
constexpr int kMissReturnVersion = 190;
constexpr int kPrevMapVersion = 191;
constexpr int kMapDirVersion = 194;
constexpr int kCarryHeldVersion = 501;

// The struct goes to and from the file as one block, so another size would shift everything stored
// behind it.
static_assert(sizeof(SYSTEMTIME) == 16, "the save time is stored as eight 16-bit values");

// A list of fixed length: a longer one in the file makes the file damaged, a shorter one is
// completed with zeros.
void ReadFixedList(FILE* f, std::vector<int32_t>& list, int length) {
  // The resize runs after a good read: 200 stored entries of a 256-entry list gain 56 zeros at the
  // end.
  if (ReadVector(f, list, static_cast<uint32_t>(length))) list.resize(static_cast<size_t>(length), 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The list records.

cSaveStatus::cSaveStatus() {
  RegisterFields(kRecordVersion);
  cRecord::Clear();
}

// The version is ignored because these fields are the same in every layout. The list is emptied
// first, so registering again does not enter a field twice.
void cSaveStatus::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nHP);
  RegInt(&m_nSP);
  RegInt(&m_nTime);
  RegInt(&m_nLivesStock);
  RegInt(&m_nBgmStock);
}

void cSaveStatus::Read(FILE* f) {
  cRecord::Read(f);
  // The character record starts where the ints end, so after a failed read there is no known
  // position to go on from.
  if (!DataFileFailed(f)) m_Chara.Read(f);
}

void cSaveStatus::Write(FILE* f) {
  cRecord::Write(f);
  m_Chara.Write(f);
}

cStageScore::cStageScore() {
  RegisterFields(kRecordVersion);
  cRecord::Clear();
}

// The delegated constructor registers and clears first; the values are set afterwards, or the
// clear would wipe them.
cStageScore::cStageScore(const std::string& stage, int32_t best) : cStageScore() {
  m_strStage = stage;
  m_nBest = best;
}

void cStageScore::RegisterFields(int) {
  ClearFieldList();
  RegString(&m_strStage);
  RegInt(&m_nBest);
}

cStageResult::cStageResult() {
  RegisterFields(kRecordVersion);
  cRecord::Clear();
}

void cStageResult::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bCleared);
  RegInt(&m_nBest);
}

// ---------------------------------------------------------------------------------------------
// cSaveData: the record and its files.

cSaveData::cSaveData() {
  RegisterFields(kRecordVersion);
  // Reset clears through the registered field list, so the registration has to come first.
  Reset();
}

// The tests must match the layout each version wrote. Version 170, for example, has the loop and
// auto-save switches but no HP and SP sums, no miss-return flag and no previous cell.
void cSaveData::RegisterFields(int version) {
  ClearFieldList();
  RegInt(&m_bCarryOver);
  RegInt(&m_nMapX);
  RegInt(&m_nMapY);
  RegInt(&m_nEventPageSlot);
  RegInt(&m_nLap);
  RegString(&m_strStageBase);
  RegInt(&m_nWorldNo);
  RegInt(&m_nStageNo);
  RegInt(&m_nStartLives);
  RegInt(&m_nLives);
  RegInt(&m_nScore);
  RegInt(&m_nRunScore);
  RegInt(&m_nTotalScore);
  RegInt(&m_nSumTime);
  RegInt(&m_nSumClearTime);
  if (version >= kRunSumsVersion) {
    RegInt(&m_nSumHP);
    RegInt(&m_nSumSP);
  }
  RegInt(&m_bStageGroup);
  RegInt(&m_nBgm);
  if (version >= kBgmLoopVersion) RegInt(&m_bBgmLoop);
  if (version >= kMissReturnVersion) {
    // The newest field of this group stands in front of the older ones, so the tests nest instead
    // of following version order. Version 191 registers the miss-return flag and the previous
    // cell, but no facing.
    if (version >= kMapDirVersion) RegInt(&m_nMapDir);
    RegInt(&m_bMissReturn);
    if (version >= kPrevMapVersion) {
      RegInt(&m_nPrevMapX);
      RegInt(&m_nPrevMapY);
    }
  }
  RegInt(&m_nChallengeOpen);
  RegInt(&m_nSaveSlot);
  if (version >= kAutoSaveVersion) RegInt(&m_bAutoSave);
  RegString(&m_strName);
  RegInt(&m_bShowRanking);
  RegInt(&m_nRankingGenre);
}

void cSaveData::Read(FILE* f) {
  // Read into a copy that is taken over only when the file held it whole.
  const int version = g_nFileVersion;
  // Starting from the current values lets members that are in no file, such as the variable and
  // lives backups, survive the move at the end.
  cSaveData read(*this);
  read.ReadContent(f, version);
  if (!DataFileFailed(f)) read.CheckRanges(f);
  // Returning here drops the copy, and the live record stays as it was.
  if (!CheckTopRecordEnd(f, this)) return;
  if (version < kRecordVersion) read.Upgrade(version);
  read.Validate();
  // The copy brought the live pointer along, and it belongs to the play that is being replaced.
  read.m_lpEventPage = nullptr;
  *this = std::move(read);
}

void cSaveData::ReadContent(FILE* f, int version) {
  cRecord::Read(f);
  ReadRaw(f, &m_stSaveTime, sizeof m_stSaveTime);
  if (version >= kCarryHeldVersion) ReadFixedList(f, m_vnCarryHeld, kCarryItems);
  // The resize makes sure entry 0 exists even when the file holds no status.
  if (ReadRecords(f, m_vStatus, kPlayers)) m_vStatus.resize(kPlayers);
  ReadRecords(f, m_vStageScore);
  ReadRecords(f, m_vStageResult, kMaxChallengeWorlds);
  ReadFixedList(f, m_vnWorldClear, kWorldNumbers);
  ReadFixedList(f, m_vnCommonVar, kCommonVars);
}

void cSaveData::CheckRanges(FILE* f) const {
  CheckDataFileRange(f, "save slot", m_nSaveSlot, -1, kSaveSlots - 1);
  CheckDataFileRange(f, "ranking genre", m_nRankingGenre, 0, kRankingGenreCount - 1);
  // No save time (a state never saved to a slot), or a real one.
  static const SYSTEMTIME kNoTime = {};
  // A byte compare is enough because eight 16-bit values leave no padding in the struct.
  if (memcmp(&m_stSaveTime, &kNoTime, sizeof kNoTime) != 0 && !IsCalendarTime(m_stSaveTime))
    MarkDataFileDamaged(f, "a save time that is no date");
}

// Gives a fixed value to each field the file's version lacks. The tests are independent: version
// 170 skips the first two and takes the other five. A new field needs its version test both here
// and where it is registered or read.
void cSaveData::Upgrade(int version) {
  if (version < kBgmLoopVersion) m_bBgmLoop = 1;
  if (version < kAutoSaveVersion) m_bAutoSave = 0;
  if (version < kRunSumsVersion) m_nSumHP = m_nSumSP = 0;
  if (version < kMissReturnVersion) m_bMissReturn = 0;
  if (version < kPrevMapVersion) m_nPrevMapX = m_nPrevMapY = 0;
  if (version < kMapDirVersion) m_nMapDir = 0;
  // Files from before the held flags restore every enabled item.
  if (version < kCarryHeldVersion) m_vnCarryHeld.assign(kCarryItems, 1);
}

void cSaveData::Write(FILE* f) {
  // This changes the live object too: a save can move the map cell to the start or resize the
  // challenge results.
  Validate();
  m_nEventPageSlot = 0;
  cRecord::Write(f);
  WriteRaw(f, &m_stSaveTime, sizeof m_stSaveTime);
  WriteVector(f, m_vnCarryHeld);
  WriteRecords(f, m_vStatus);
  WriteRecords(f, m_vStageScore);
  WriteRecords(f, m_vStageResult);
  WriteVector(f, m_vnWorldClear);
  WriteVector(f, m_vnCommonVar);
}

void cSaveData::Validate() {
  // Each coordinate is tested alone, so a bad column goes to the start column while a good row
  // stays.
  if (m_nMapX < 0 || m_nMapX >= g_WorldMap.m_nWidth) m_nMapX = g_WorldMap.m_nStartX;
  if (m_nMapY < 0 || m_nMapY >= g_WorldMap.m_nHeight) m_nMapY = g_WorldMap.m_nStartY;
  // A negative count becomes 0; cast to size_t it would ask for a huge list.
  const int worlds = g_SystemData.m_nChallengeWorlds > 0 ? g_SystemData.m_nChallengeWorlds : 0;
  // Worlds added to the project get empty results, and results beyond the count are dropped.
  m_vStageResult.resize(static_cast<size_t>(worlds));
  if (m_nChallengeOpen > worlds) m_nChallengeOpen = worlds;
}

void cSaveData::Reset() {
  // Must come first, since some registered fields get values other than zero below.
  cRecord::Clear();
  m_lpEventPage = nullptr;
  m_vnCarryHeld.assign(kCarryItems, 0);
  m_vStatus.assign(kPlayers, cSaveStatus());
  m_vnWorldClear.assign(kWorldNumbers, 0);
  // World 0 counts as cleared from the start; the other 999 do not.
  m_vnWorldClear[0] = 1;
  m_vnCommonVar.assign(kCommonVars, 0);
  m_vStageScore.clear();
  m_vStageResult.clear();
  m_nChallengeOpen = 1;
  m_nSaveSlot = -1;
  m_strName = "aaa";
}

// A limited mode leaves an ordinary count alone: a save with 5 lives keeps 5. Only the unlimited
// marker 999999 is exchanged for the mode's initial lives.
void cSaveData::ApplyLivesRule(int kind) {
  if (CheckedAt(g_SystemData.m_nnUnlimitedLives, kind)) {
    m_nStartLives = m_nLives = kUnlimitedLives;
  } else if (m_nLives == kUnlimitedLives) {
    m_nLives = CheckedAt(g_SystemData.m_nnLives, kind);
  }
}

void BuildStoryPath(char* out, int slot) {
  snprintf(out, kPathSize, "%s%02d.dat", g_PathTable[kPathStorySlots], slot + 1);
}

int cSaveData::SaveSlot(int slot) { return SaveInto(slot, false); }

// Needs m_nSaveSlot at 0 to 98, since -1 names no list entry. Saving does not set that field, so
// the file holds the value it has at the call.
int cSaveData::SaveOwnSlot() { return SaveInto(m_nSaveSlot, true); }

int cSaveData::SaveInto(int slot, bool own) {
  char path[kPathSize];
  BuildStoryPath(path, slot);
  cSaveSlotInfo& info = CheckedAt(g_SaveSlotList, slot);
  // The list showed the slot empty, but a file is there that it could not read: the slot is read
  // again. A slot the player chose is not written now, so the list shows what it holds before it
  // is chosen again; the story's own slot holds its earlier save, and is written over once it
  // reads.
  if (info.m_File.Unread() && info.m_File.Path() == path) {
    // Reads into a record of its own, so the play state about to be saved is not touched.
    ReadSaveSlot(info, slot);
    // A chosen slot stops here even when it reads now. The story's own slot goes on to the save
    // once it is no longer unread.
    if (info.m_File.Unread() || !own) {
      if (info.m_File.Unread()) NoteUnreadTarget(path);
      ReportLog("Story slot %s not saved: it could not be read when the list was shown", path);
      return 0;
    }
  }
  const SYSTEMTIME previous = m_stSaveTime;
  // Set before the save because Write stores it; a failed save puts the earlier time back.
  GetLocalTime(&m_stSaveTime);
  if (!info.m_File.Save(*this, path)) {
    m_stSaveTime = previous;
    return 0;
  }
  info.SetTime(*this);
  return 1;
}

int cSaveData::LoadSlot(int slot) {
  char path[kPathSize];
  BuildStoryPath(path, slot);
  if (!Load(path)) return 0;
  // Applied after the load because the file may come from a play under another lives setting.
  ApplyLivesRule(kGameStory);
  return 1;
}

int cSaveData::LoadChallenge() {
  // Loading through g_ChallengeFile records the outcome that ReadChallengeAgain tests later.
  if (!g_ChallengeFile.Load(*this, g_PathTable[kPathChallengeSave])) return 0;
  ApplyLivesRule(kGameChallenge);
  return 1;
}

int cSaveData::SaveChallenge() { return g_ChallengeFile.Save(*this, g_PathTable[kPathChallengeSave]); }

int cSaveData::ReadChallengeAgain() {
  if (!g_ChallengeFile.Unread()) return 0;
  cSaveData saved;
  if (!g_ChallengeFile.Load(saved, g_PathTable[kPathChallengeSave])) return 0;
  // Both are validated: one result per challenge world of the project.
  Validate();
  // Sums what this play adds to the file's total. With bests of 150 and 50 here, 100 and 200 in
  // the file and a file total of 300, it becomes 50, the bests 150 and 200, and the total 350.
  int added = 0;
  for (size_t i = 0; i < saved.m_vStageResult.size() && i < m_vStageResult.size(); ++i) {
    cStageResult& mine = m_vStageResult[i];
    const cStageResult& file = saved.m_vStageResult[i];
    mine.m_bCleared = mine.m_bCleared || file.m_bCleared ? 1 : 0;
    if (mine.m_nBest > file.m_nBest) {
      added += mine.m_nBest - file.m_nBest;
    } else {
      mine.m_nBest = file.m_nBest;
    }
  }
  m_nTotalScore = saved.m_nTotalScore + added;
  if (saved.m_nChallengeOpen > m_nChallengeOpen) m_nChallengeOpen = saved.m_nChallengeOpen;
  return 1;
}
