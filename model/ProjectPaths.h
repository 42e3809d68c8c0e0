// Where the project's files live: one table of fixed paths relative to the current folder (the
// project folder), the file-kind stems, the folders made at every start, and the first-run copy
// of the shipped default project (folder "default") into the project's data folder ("data").
#pragma once

#include <windows.h>

// Entries of the path table. Paths ending in a backslash are folders or name prefixes; the
// twin of a file of the data folder, in the default folder, follows it.
enum ProjectPath {
  kPathData = 0,               // "data\"
  kPathDefault = 1,            // "default\"
  kPathOldStages = 2,          // "data\stgq\old_ver\"
  kPathWork = 3,               // "data\work\"
  kPathEditConfig = 4,         // "e_data\EditConfig.dat"
  kPathPrjOption = 5,          // "data\PrjOption.dat", twin 6
  kPathCommonPalette = 7,      // "data\CommonPalette.cpltq", twin 8
  kPathVarNames = 9,           // "data\GValInfo.dat", twin 10
  kPathDefaultStage = 11,      // "data\stgq\Default.stgq_***", twin 12
  kPathWorldMap = 13,          // "data\WorldMap.dat", twin 14
  kPathDatabase = 15,          // the ten database lists: 15 + 2 x list, each with its twin
  kPathSystemData = 35,        // "data\System.dat", twin 36
  kPathChallengeStages = 37,   // "data\stgq\c": prefix of the challenge stage files
  kPathRankingStory = 38,      // ranking folders by game kind: 38 story, 39 challenge, 40 free
  kPathRankingChallenge = 39,
  kPathRankingFree = 40,
  kPathStorySlots = 41,        // "user_data\story\Story": prefix of the story save slots
  kPathChallengeSave = 42,     // "user_data\challenge\Challenge.dat"
  kPathOption = 43,            // "user_data\Option.dat"
  kPathUserData = 44,          // "user_data\"
  kPathKeyConfig = 45,         // "user_data\KeyConfig.dat"
  kPathBoot = 46,              // "user_data\Boot.dat"
  kProjectPaths = 47
};

extern const char* const g_PathTable[kProjectPaths];

// The file-kind stems: "cpltq", "stgq", "pltq", "rkg".
enum FileKind { kKindCommonPalette, kKindStage, kKindStagePalette, kKindRanking, kFileKinds };
extern const char* const g_astrFileKinds[kFileKinds];

// The 22 folders of the project and of the player's data, each after its parent; null-ended.
extern const char* const g_ProjectFolders[];

// The editor's own folders, made before the shared ones: "e_data", "e_bmp"; null-ended.
extern const char* const g_EditorFolders[];

// The folders each program saves its record files into (null-ended), where its start removes
// the temporaries that unfinished saves left: the editor's configuration and the project's data
// (e_data, data, data\database, data\stgq, data\pltq); the player's data of the game (user_data
// and its story, challenge, free and rplq folders). The two lists share no folder.
extern const char* const g_EditorSaveFolders[];
extern const char* const g_GameSaveFolders[];

// The colour names of the character effects' colour choice ("なし", "白", ... "4色"), ended by
// an empty string; the position is the stored value.
extern const char* const g_ColourNames[11];

// Creates the folders of a null-ended list in order (results ignored).
void CreateFolders(const char* const* folders);

// Creates every folder of g_ProjectFolders that is missing (results ignored: a folder that
// cannot be made shows up later as a file that cannot be read or written).
void CreateProjectFolders();

// 1 when data\ exists afterwards. Without data\ and with default\, asks the user (a Yes/No box
// owned by `owner`) whether to make the default data and copies default\ to data\. The copy is
// made beside data\ under a name of its own and renamed to data\ only when whole: a failed copy
// is reported in the report log and leaves no data\ behind, and no folder the user has is ever
// removed. `declined`, when given, is set to 1 when the result is 0 because the user answered No
// (no failure: the caller ends without a failure box), else to 0.
int InstallDefaultData(HWND owner, int* declined = nullptr);
