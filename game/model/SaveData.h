// The play state: everything a play carries from one stage to the next and from one run of the
// program to the next (world-map position and cleared worlds, the common variables, lives,
// scores and run tallies, the hero status carried over, best scores, challenge results, the
// story menu's slot and auto-save switch, the last save time, the ranking name).
//
// The same record is the file of the story save slots (user_data\story\Story01.dat to
// Story99.dat), of the challenge progress (user_data\challenge\Challenge.dat) and the start
// state inside replay files. SaveData.cpp holds the records and their files, PlayState.cpp the
// operations the scenes apply to the play state while a game is played.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FileState.h"
#include "foundation/Record.h"
#include "model/Chara.h"
#include "model/SystemData.h"

class cEdStage;
class cEdWorldEventPage;

// The carry-over items: the hero values a stage may hand to the next one, indexes of the System
// data's carry-over enable and reset-after-miss lists and of the held flags.
using CarryItem = StockTarget;
constexpr int kCarryItems = kStockTargets;  // 25

constexpr int kPlayers = 1;              // one stored hero status per player
constexpr int kWorldNumbers = 1000;      // world-cleared flags, world numbers 0-999
constexpr int kCommonVars = 256;         // the common variables
constexpr int kMaxChallengeWorlds = 99;  // the most challenge worlds the System data allows
constexpr int32_t kUnlimitedLives = 999999;

// The stored hero status of one player.
class cSaveStatus : public cRecord {
 public:
  cEdChara m_Chara;  // the character-record values the carry-over items copy
  int32_t m_nHP = 0;          // remaining HP (item 11)
  int32_t m_nSP = 0;          // remaining SP (item 12)
  int32_t m_nTime = 0;        // remaining time of the stage (item 22)
  int32_t m_nLivesStock = 0;  // lives (item 23)
  int32_t m_nBgmStock = 0;    // background music number (item 24)

  // The five ints 0, the character record in its default state.
  cSaveStatus();
  void RegisterFields(int version) override;
  // The base blocks, then the character record's own body.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};

// The best score of one stage base.
class cStageScore : public cRecord {
 public:
  std::string m_strStage;
  int32_t m_nBest = 0;

  cStageScore();
  cStageScore(const std::string& stage, int32_t best);
  void RegisterFields(int version) override;
};

// The result of one challenge world.
class cStageResult : public cRecord {
 public:
  int32_t m_bCleared = 0;  // 1 once the world was cleared
  int32_t m_nBest = 0;     // best run score of the world

  cStageResult();
  void RegisterFields(int version) override;
};

class cSaveData : public cRecord {
 public:
  int32_t m_bCarryOver = 0;            // a hero status has been stored for the next stage
  std::vector<int32_t> m_vnCarryHeld;  // 25 flags by CarryItem: the item holds a stored value
  std::vector<cSaveStatus> m_vStatus;  // one per player (player 1 = entry 0)
  int32_t m_nMapX = 0;                 // hero cell on the world map
  int32_t m_nMapY = 0;
  // The world-map event page through which the current story stage was entered; null means no
  // game-clear action. The world-map scene sets it before every story stage it starts; it is
  // never read from a file and is null after every read.
  const cEdWorldEventPage* m_lpEventPage = nullptr;
  std::vector<int32_t> m_vnWorldClear;  // 1000 world-cleared flags by world number
  int32_t m_nLap = 0;                   // laps started after a game clear
  std::vector<int32_t> m_vnCommonVar;   // the 256 common variables
  std::string m_strStageBase;           // the stage file being played cut to end in "."
  int32_t m_nWorldNo = 0;               // story: the event's world; challenge: 1-based world; free: 1
  int32_t m_nStageNo = 0;               // stage within its group, 1 = the group's "-1" file
  int32_t m_nStartLives = 0;            // lives a stage play starts with (999999 unlimited)
  int32_t m_nLives = 0;                 // lives remaining (999999 unlimited)
  int32_t m_nScore = 0;                 // score of the stage being played
  int32_t m_nRunScore = 0;              // score summed over the current run through a group
  int32_t m_nTotalScore = 0;            // sum of best scores (story) or best run scores (challenge)
  int32_t m_nSumTime = 0;               // remaining time summed over the run
  int32_t m_nSumClearTime = 0;          // clear time summed over the run
  int32_t m_nSumHP = 0;                 // remaining HP summed over the run
  int32_t m_nSumSP = 0;                 // remaining SP summed over the run
  int32_t m_bStageGroup = 0;            // the stage is part of a numbered stage group
  int32_t m_nBgm = 0;                   // stage music playing (0 none)
  int32_t m_bBgmLoop = 0;
  int32_t m_nMapDir = 0;                // facing of the hero on the world map
  int32_t m_bMissReturn = 0;            // the miss menu chose to go back to the world map
  int32_t m_nPrevMapX = 0;              // cell before stepping onto the entered event
  int32_t m_nPrevMapY = 0;
  std::vector<cStageScore> m_vStageScore;   // best score per stage base
  int32_t m_nChallengeOpen = 0;             // challenge worlds open for selection
  std::vector<cStageResult> m_vStageResult;  // one per challenge world, index = world - 1
  std::vector<int32_t> m_vnCommonVarBackup;  // never written to files
  int32_t m_nLivesBackup = 0;                // never written
  int32_t m_nRunScoreBackup = 0;             // never written
  int32_t m_nSaveSlot = 0;                   // story slot last saved to, 0-98; -1 none yet
  int32_t m_bAutoSave = 0;
  SYSTEMTIME m_stSaveTime = {};  // local time of the last slot save
  std::string m_strName;         // name used for ranking registration
  int32_t m_bShowRanking = 0;    // ranking panel shown on the world map and the stage select
  int32_t m_nRankingGenre = 0;   // ranking genre shown, 0-4

  // Registered for the current version and reset for a new game.
  cSaveData();
  void RegisterFields(int version) override;
  // Reads the whole record (older versions upgraded) and validates it. A damaged file, or a
  // list longer than it may be, leaves the record as it was; a fixed-length list the file holds
  // shorter is completed with zeros. A value out of its range makes the file damaged as well: a
  // save slot outside -1-98, a ranking genre outside 0-4, a save time that is neither none (all
  // zero) nor a date. (The switches count as on when non-zero; more open challenge worlds than
  // the project has are brought down by Validate.)
  void Read(FILE* f) override;
  // Validates, then writes the current layout.
  void Write(FILE* f) override;
  // The map cell inside the world map (else its start cell), one result per challenge world of
  // the System data, and no more open challenge worlds than there are.
  void Validate();
  // The new-game state. The backups and the save time stay.
  void Reset();

  // Writes the story slot `slot` (0-98) with the local time as the save time; the slot list
  // entry takes the time and becomes valid. 0 when the file could not be written whole: the
  // slot list and the file as they were. A slot file the list could not read (another program
  // held it) is read again instead, and nothing is written (0); a damaged one is kept aside
  // before it is replaced (cFileState).
  int SaveSlot(int slot);
  // The auto-save: writes the story's own slot (m_nSaveSlot, where it was saved last or loaded
  // from) as SaveSlot does, except that a slot file the list could not read is read again and,
  // once it reads, written over: it holds this story's earlier save. Nothing is written while it
  // still cannot be read (0).
  int SaveOwnSlot();
  // Reads the story slot `slot` and applies the story lives rule. 0 when the file cannot be
  // opened or is damaged: the record as it was.
  int LoadSlot(int slot);
  // Reads the challenge progress and applies the challenge lives rule. 0 when the file cannot
  // be opened or is damaged (both count as no progress): the record as it was. What the load
  // found is g_ChallengeFile's.
  int LoadChallenge();
  // Writes the challenge progress (after each challenge stage clear); 1 when written whole. A
  // file there that could not be read is not written over (ReadChallengeAgain first), and a
  // damaged one is kept aside before it is replaced (cFileState).
  int SaveChallenge();
  // When the challenge progress could not be read at its last load (another program held it),
  // reads it again and, when it reads now, takes its progress in: a world cleared in the file or
  // in this play state is cleared, each world keeps the better best, the open count is the larger,
  // and the total score is the file's with what this play state's better bests add to it. The rest
  // of this play state stays. 1 when the progress was read now.
  int ReadChallengeAgain();

  // --- Operations during play (PlayState.cpp).

  // The stage being played: m_strStageBase cut after the last "-1" (the "-" becomes "."), else
  // after the last "." (empty without one); m_bStageGroup 1 when a "-1" was found. Null: empty.
  void SetStageFile(const char* path);
  // Keeps the best score of a stage base and the total score in step with it.
  void RecordStageScore(const std::string& stage, int score);
  // The best score of a stage base; 0 when it has none.
  int GetStageScore(const std::string& stage) const;
  // The number of the start banner's "STAGE": in story and challenge play the world's number
  // (every stage of a world's group shows it), in free play and where a story world has no
  // number the stage's place in its group.
  int StageBannerNumber(int gameKind) const;
  // The total score from the best scores of the stages the world map still names.
  void RecomputeTotalScore();
  // The common variables, the lives and the run score kept for a restore.
  void BackupVariables();
  // Puts the backup back and returns the restored run score. Full: the variables, the run
  // score and the lives. Partial (after a miss): the run score, and the variables when the
  // System data asks for it in a one-stage test play (`stageTestPlay`) or in `gameKind`
  // (always in a replay).
  int RestoreBackup(int full, int gameKind, int stageTestPlay);
  // At a stage clear: every enabled carry-over item of a hero stored into the player's status
  // and marked held.
  void StoreCarryOver(int player, const cEdChara& chara, int hp, int sp, int16_t effect, char effectSetting1,
                      char effectSetting2, int time, int lives, int bgm);
  // At stage set-up: every enabled and held item but HP and SP back into the hero's character
  // record, the stage record (time limit, music) and the lives.
  void RestoreCarryOver(int player, cEdChara& chara, cEdStage& stage);
  // HP and SP when enabled and held; values not restored stay as they are.
  void RestoreCarryOverExtras(int player, int& hp, int& sp) const;
  // After a miss: the items the System data resets lose their held flag.
  void ClearCarryOverOnMiss();
  // After a game clear: one lap more, every world uncleared (world 0 too), the map's start cell.
  void StartNextLap();
  // Moves the shown ranking genre `steps` enabled genres on (back when negative), or with 0
  // onto the first enabled genre from the current one; nothing when `mode` enables none.
  void StepRankingGenre(int mode, int steps);
  // The run score and the run tallies 0.
  void ClearStageCounters();

 private:
  void ReadContent(FILE* f, int version);
  // Marks the file damaged at the first value out of its range (the list in Read's comment).
  void CheckRanges(FILE* f) const;
  void Upgrade(int version);
  // The lives rule of a mode after a load: unlimited lives as the mode says, or a save made
  // with unlimited lives brought to the mode's initial lives.
  void ApplyLivesRule(int kind);
  // SaveSlot and SaveOwnSlot: `own` when the slot holds this story's earlier save.
  int SaveInto(int slot, bool own);

  int32_t m_nEventPageSlot = 0;  // the 4 bytes of m_lpEventPage in files: written 0, never used
};

// Writes the path of story slot `slot` into `out` (260 bytes): slot 0 is
// user_data\story\Story01.dat, slot 98 Story99.dat.
void BuildStoryPath(char* out, int slot);

// The play in progress; the start state of the attempt being recorded (replay buffer 0) and
// that of the attempt before (replay buffer 1). Program-wide objects of the game (GameObjects.cpp).
extern cSaveData& g_PlayState;
extern cSaveData& g_StartState;
extern cSaveData& g_PrevStartState;
// The challenge progress file (user_data\challenge\Challenge.dat) as its last load found it.
extern cFileState& g_ChallengeFile;
