// The project's system data (data\System.dat): game title and font, the rules of the play
// modes, the status window, the menus, the terms and key hints, the system sounds and menu
// music, the compatibility switches, the bitmap format and the System.ini key table. The editor
// writes the file; both programs read it with the same layout and upgrade steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"

// A menu entry: offered or not, and its text.
class cEdMenuItem : public cRecord {
 public:
  int32_t m_bShow = 1;
  std::string m_strText;

  cEdMenuItem();
  cEdMenuItem(int32_t show, const std::string& text);
  void RegisterFields(int version) override;
};

// An item of the status window.
class cEdStatusItem : public cRecord {
 public:
  int32_t m_bShow = 0;
  int32_t m_bSymbol = 0;        // a symbol precedes the value
  int32_t m_nDigits = 0;        // the most digits shown
  int32_t m_bShowValue = 0;     // HP and SP: the number beside the bar
  int32_t m_nBarThreshold = 0;  // the bar changes colour at or below this value
  int32_t m_bBarPercent = 0;    // the threshold is a percentage of the maximum
  std::string m_strLabel;

  cEdStatusItem();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
};

// The ranking switch of one game kind and its genres.
class cEdFlagSet : public cRecord {
 public:
  int32_t m_bEnabled = 0;
  std::vector<uint8_t> m_bbGenres;  // by RankingGenre

  cEdFlagSet();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};

// A key of System.ini with its default.
class cEdIniKey : public cRecord {
 public:
  int32_t m_nKind = 0;  // 0 a number, 1 a text
  std::string m_strKey;
  int32_t m_nDefault = 0;
  std::string m_strDefault;

  cEdIniKey();
  void RegisterFields(int version) override;
  // Both leave the other default as it is.
  void SetNumber(const std::string& key, int32_t value);
  void SetText(const std::string& key, const std::string& text);
};

// Indexes of m_bbStock and m_bbStockReset: the hero's properties carried into the next stage.
enum StockTarget {
  kStockGraphic,
  kStockAnimeSet,
  kStockZ,
  kStockTransparency,
  kStockCharaEffect,
  kStockFixedDirection,
  kStockFlight,
  kStockInvincible,
  kStockGiant,
  kStockAutoScrollSync,
  kStockView,
  kStockHp,
  kStockSp,
  kStockMaxHp,
  kStockMaxSp,
  kStockBodyHitArea,
  kStockBodyPower,
  kStockBodyImpact,
  kStockDefence,
  kStockImpactResistance,
  kStockInertiaStop,
  kStockBehaviour,
  kStockTime,
  kStockLives,
  kStockBgm,
  kStockTargets
};

// Indexes of m_vTerms.
enum TermIndex {
  kTermWorld,
  kTermStage,
  kTermScore,
  kTermHighScore,
  kTermTotalScore,
  kTermGenreScore,
  kTermGenreTime,
  kTermGenreClearTime,
  kTermGenreHp,
  kTermGenreSp,
  kTermPlayAccept,
  kTermPlayCancel,
  kTermSaveAccept,
  kTermSaveCancel,
  kTermAutoSaveOn,
  kTermAutoSaveOff,
  kTermNoSaveSlot,
  kTermToTitleAccept,
  kTermToTitleCancel,
  kTermPauseQuit,
  kTermPauseContinue,
  kTermPauseRetry,
  kTermDeathRetry,
  kTermDeathToMap,
  kTermHintGenre,
  kTermHintToTitle,
  kTermHintQuit,
  kTermHintRanking,
  kTermCount
};

// Indexes of m_vSoundFiles.
enum SystemSound {
  kSoundCursor,
  kSoundDecide,
  kSoundCancel,
  kSoundError,
  kSoundMenu,
  kSoundSave,
  kSoundPage,
  kSoundDamage,
  kSoundHeroDeath,
  kSoundEnemyDeath,
  kSoundBlockJump,
  kSoundMessageNotice,
  kSoundMessageAdvance,
  kSoundWarningCount,
  kSoundStageClear,
  kSoundClear1Up,
  kSoundRanking,
  kSystemSounds
};

// Indexes of the lives, unlimited-lives and ranking vectors.
enum GameKind { kGameStory, kGameChallenge, kGameFree, kGameReplay, kGameKinds };

// Indexes of a flag set's genres.
enum RankingGenre { kGenreScore, kGenreTime, kGenreClearTime, kGenreHp, kGenreSp, kRankingGenres };

// Indexes of the status items.
enum StatusItem { kStatusWorldScore, kStatusScore, kStatusHp, kStatusSp, kStatusLives, kStatusItems };

// The fixed number of entries of each vector (the defaults; the upgrades restore them).
constexpr int kTitleMenuItems = 7;
constexpr int kWorldMapMenuItems = 4;
constexpr int kOptionMenuItems = 6;
constexpr int kRankingKinds = 4;
constexpr int kMenuBgms = 4;  // 0 title, 1 story, 2 challenge, 3 options
constexpr int kIniKeys = 10;

class cEdSystemData : public cRecord {
 public:
  std::string m_strGameTitle;

  int32_t m_bClear1Up = 0;
  int32_t m_nScorePer1Up = 0;
  int32_t m_bHideObjectsOnPause = 0;
  int32_t m_bSymbolImages = 0;
  int32_t m_nFont = 0;  // index into FontNameTable
  int32_t m_bEvenSpacing = 0;
  int32_t m_bTestFlowsAlways = 0;
  int32_t m_bReplaySaveKeys = 0;
  int32_t m_bTitlePicture = 0;
  int32_t m_bStoryShareLives = 0;
  int32_t m_bStoryMapOnDeath = 0;
  int32_t m_bStoryLivesOnMap = 0;
  int32_t m_nChallengeWorlds = 0;
  int32_t m_bChallengeAllWorlds = 0;
  int32_t m_bStoryHighScore = 0;
  int32_t m_bStoryTotalScore = 0;
  int32_t m_bStoryResetVars = 0;
  int32_t m_bStoryRetry = 0;
  int32_t m_bChallengeHighScore = 0;
  int32_t m_bChallengeTotalScore = 0;
  int32_t m_bChallengeResetVars = 0;
  int32_t m_bChallengeRetry = 0;
  int32_t m_bFreeResetVars = 0;
  int32_t m_bTestResetVars = 0;
  int32_t m_nBitmapFormat = 0;            // BitmapFormatLabels
  uint8_t m_byTransparentRGB[3] = {};     // stored order: red, green, blue
  int32_t m_bCompatAutoScroll = 0;
  int32_t m_bCompatGiantFly = 0;
  int32_t m_bStatusDeathEffect = 0;
  int32_t m_bInvincibleEffect = 0;
  int32_t m_nInvincibleEffectSpeed = 0;
  int32_t m_bColorAnimation = 0;
  int32_t m_bCompatFlowCheck = 0;
  int32_t m_bCompatThunder = 0;
  int32_t m_bCompatBlockSummon = 0;
  int32_t m_bCompatKeyCond = 0;
  int32_t m_bCompatBlockRide = 0;
  int32_t m_nD3DDepthForBpp0 = 0;  // Direct3DDepthLabels
  int32_t m_nDDDepthForBpp0 = 0;   // DirectDrawDepthLabels

  std::vector<uint8_t> m_bbStock;       // by StockTarget
  std::vector<uint8_t> m_bbStockReset;  // by StockTarget
  std::vector<cEdStatusItem> m_vStatusItems;
  std::vector<int32_t> m_nnLives;           // by GameKind
  std::vector<int32_t> m_nnUnlimitedLives;  // by GameKind
  std::vector<cEdFlagSet> m_vRanking;       // by GameKind
  std::vector<std::string> m_vTerms;        // by TermIndex
  std::vector<std::string> m_vSoundFiles;   // by SystemSound
  std::vector<int32_t> m_nnBgm;             // BGM database numbers of the menu screens
  std::vector<uint8_t> m_bbBgmLoop;
  std::vector<cEdMenuItem> m_vTitleMenu;
  std::vector<cEdMenuItem> m_vWorldMapMenu;
  std::vector<cEdMenuItem> m_vOptionMenu;
  std::vector<std::string> m_vRankingKinds;
  std::vector<cEdIniKey> m_vIniKeys;

  cEdSystemData();
  void SetDefault();
  void RegisterFields(int version) override;
  // Reads the whole record, upgrades an older file and validates. A damaged file leaves the
  // record as it was.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // Menu music numbers that name no entry of the BGM database become 0.
  void Validate();

  // Number of ranking genres kept for a game kind; 0 while its ranking is off.
  int CountModeFlags(int kind) const;
  // Whether a gauge value of status item 2 (HP) or 3 (SP) is at or below the item's threshold.
  bool IsStatusLow(int item, int value, int maximum) const;

 private:
  void ReadContent(FILE* f);
  void Upgrade(int version);
  void CompleteCounts();

  int32_t m_nDiscarded = 0;  // a field of versions 221 to 259, read and dropped
};

// The program's system data.
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdSystemData& g_SystemData;

// Where the system data is kept, relative to the project folder.
extern const char* const kSystemDataFile;

// Label tables, each ended by an empty string.
extern const char* const FontNameTable[];
extern const char* const BitmapFormatLabels[];
extern const char* const DirectDrawDepthLabels[];
extern const char* const Direct3DDepthLabels[];
constexpr int kDefaultFont = 60;  // "ＭＳ Ｐゴシック"
