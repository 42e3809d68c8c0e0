// The stage record: one stage of a project with its settings, its three layers of placed blocks,
// characters and items, its own palette, backgrounds, variable names and auto-vanish settings.
// One stage file holds exactly one.
//
// The editor keeps each layer as a grid of pitch x height cells: the cell of column x and row y
// is x + (y << shift), pitch being the smallest power of two not below the width; columns from
// the width to pitch - 1 stay empty. A cell is occupied when its record's graphic is not 0. The
// grid holds indices into the layer's placed records (model/StageLayer.h). The game keeps
// each layer as the list of the placed records in file order and builds no grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"
#include "model/Block.h"
#include "model/Chara.h"
#include "model/GridPitch.h"
#include "model/Inheritance.h"
#include "model/Item.h"
#include "model/StageLayer.h"
#include "model/StageParts.h"
#include "model/VarName.h"

// The five auto-vanish groups, in file order.
enum StageVanishGroup {
  kVanishEnemy = 0,       // enemies that are not blocks
  kVanishEnemyBlock = 1,  // enemies that are blocks
  kVanishItem = 2,
  kVanishHeroShot = 3,
  kVanishEnemyShot = 4,
  kVanishGroups = 5
};

// The values a stage's ranking records (positions of the ranking flags).
enum StageRankingValue {
  kRankScore = 0,
  kRankTimeLeft = 1,
  kRankClearTime = 2,
  kRankHPLeft = 3,
  kRankSPLeft = 4,
  kRankingValues = 5
};

// Ranges the editor allows; a stage read with values outside them is brought into them.
constexpr int kStageMinWidth = 20;
constexpr int kStageMinHeight = 15;
constexpr int kStageMaxSize = 512;
constexpr int kMinHitLevel = 1;
constexpr int kMaxHitLevel = 19;
constexpr int kMinFrameRate = 30;
constexpr int kMaxFrameRate = 120;
constexpr int kMaxShotPrecision = 5;   // g_ShotPrecisionLabels
constexpr int kMaxHitBoxSize = 32;     // hit boxes of characters and items (dots, from 1)
constexpr int kMaxShotBoxSize = 16;    // hit boxes of shots (dots, from 1)
// A block is this many pixels square.
constexpr int kBlockPixels = 32;

// Label tables of the stage settings (value = position unless said otherwise).
extern const char* const g_ScrollModeLabels[];
extern const char* const g_ResizeAnchorXLabels[];    // SetSize's horizontal anchor
extern const char* const g_ResizeAnchorYLabels[];    // SetSize's vertical anchor
extern const char* const g_ShotPrecisionLabels[];    // character against shot
extern const char* const g_HitLevelLabels[];         // value = position + 1
extern const char* const g_HitBoxPositionLabels[];
extern const char* const g_HitBoxShortPositionLabels[];  // captions of the hit-box defaults
extern const char* const g_HitBoxDisplayLabels[];
extern const char* const g_HitBoxColourLabels[];
extern const char* const g_WheelDirectionLabels[];
extern const char* const g_RankingValueLabels[];

// Releases a vector's storage and fills it with n default-constructed records.
template <class T>
void ReinitVector(std::vector<T>& v, int n) {
  std::vector<T>(n > 0 ? static_cast<size_t>(n) : 0).swap(v);
}

class cEdStage : public cRecord {
 public:
  std::string m_strName;  // up to 30 bytes on the settings page

  // The placed layers: grids in the editor, lists in file order in the game.
  cStageLayer<cEdBlock> m_vBlock;
  cStageLayer<cEdChara> m_vChara;
  cStageLayer<cEdItem> m_vItem;
  // The stage palette: entry 0 is the empty entry, 1 onward the author's.
  std::vector<cEdBlock> m_vPaletteBlock;
  std::vector<cEdChara> m_vPaletteChara;
  std::vector<cEdItem> m_vPaletteItem;
  std::vector<cEdStageBack> m_vBack;        // in drawing order
  std::vector<cEdVarName> m_vVarName;       // 255 in a new stage
  std::vector<int32_t> m_vRankingFlag;      // by StageRankingValue; 1: the ranking records it
  cEdStageVanish m_Vanish[kVanishGroups];   // by StageVanishGroup

  // Size and scrolling.
  int32_t m_nWidth{};   // blocks, 20 to 512
  int32_t m_nPitch{};   // derived from the width
  int32_t m_nShift{};
  int32_t m_nHeight{};  // blocks, 15 to 512
  int32_t m_bLimitLeft{};   // the scroll limits below apply
  int32_t m_bLimitRight{};
  int32_t m_bLimitTop{};
  int32_t m_bLimitBottom{};
  int32_t m_nScrollMinX{};  // leftmost column the screen shows at its left edge, at most width - 20
  int32_t m_nScrollMaxX{};  // rightmost column, at most width - 1
  int32_t m_nScrollMinY{};  // at most height - 15
  int32_t m_nScrollMaxY{};  // at most height - 1
  int32_t m_nFrameRate{};   // 30 to 120
  int32_t m_bTimeLimit{};
  int32_t m_nTimeLimit{};   // 1 to 999
  int32_t m_nWarningTime{};  // 0 to 999
  int32_t m_nScrollModeX{};  // g_ScrollModeLabels
  int32_t m_nScrollModeY{};
  int32_t m_nAutoScrollSpeedX{};  // -480 to 480
  int32_t m_nAutoScrollSpeedY{};
  double m_dGravity{};
  int32_t m_nHitLevel{};      // 1 to 19, g_HitLevelLabels
  int32_t m_nShotPrecision{};  // g_ShotPrecisionLabels
  int32_t m_nBgm{};           // BGM database index; 0 plays nothing
  int32_t m_bBgmLoop{};
  int32_t m_bKeepBgm{};       // a stage with the same music does not restart it
  int32_t m_bZ{};             // Z coordinates of characters, items, shots and swords
  int32_t m_bStatusFromStock{};
  int32_t m_bStatusToStock{};
  int32_t m_bShowStatus{};
  int32_t m_bNoWaitAfterClear{};
  int32_t m_bShowStageNo{};   // "STAGE X"
  int32_t m_bShowReady{};     // "READY"
  int32_t m_bShowClear{};     // "CLEAR！"
  int32_t m_bShowGameOver{};  // "GAMEOVER"

  // Hit boxes (dots; positions g_HitBoxPositionLabels).
  int32_t m_nHeroWalkBlockW{}, m_nHeroWalkBlockH{}, m_nHeroFlyBlockW{}, m_nHeroFlyBlockH{};
  int32_t m_nHeroWalkCharaW{}, m_nHeroWalkCharaH{}, m_nHeroFlyCharaW{}, m_nHeroFlyCharaH{};
  int32_t m_nHeroShotW{}, m_nHeroShotH{}, m_nHeroItemW{}, m_nHeroItemH{};
  int32_t m_nHeroWalkBlockPos{}, m_nHeroFlyBlockPos{}, m_nHeroWalkCharaPos{}, m_nHeroFlyCharaPos{};
  int32_t m_nHeroBlockBoxShow{}, m_nHeroCharaBoxShow{}, m_nHeroShotBoxShow{}, m_nHeroItemBoxShow{};  // display table
  int32_t m_nHeroBlockBoxColour{}, m_nHeroCharaBoxColour{}, m_nHeroShotBoxColour{}, m_nHeroItemBoxColour{};
  int32_t m_nEnemyWalkBlockW{}, m_nEnemyWalkBlockH{}, m_nEnemyFlyBlockW{}, m_nEnemyFlyBlockH{};
  int32_t m_nEnemyWalkCharaW{}, m_nEnemyWalkCharaH{}, m_nEnemyFlyCharaW{}, m_nEnemyFlyCharaH{};
  int32_t m_nEnemyShotW{}, m_nEnemyShotH{};
  int32_t m_nEnemyWalkBlockPos{}, m_nEnemyFlyBlockPos{}, m_nEnemyWalkCharaPos{}, m_nEnemyFlyCharaPos{};
  int32_t m_nItemCharaW{}, m_nItemCharaH{};
  int32_t m_nHeroShotCharaW{}, m_nHeroShotCharaH{}, m_nHeroShotShotW{}, m_nHeroShotShotH{};    // 1 to 16
  int32_t m_nEnemyShotCharaW{}, m_nEnemyShotCharaH{}, m_nEnemyShotShotW{}, m_nEnemyShotShotH{};

  int32_t m_nUndoCount{};  // the editor's undo steps kept with the stage, 0 to 9

  // Derived from the size and the hit-test level (stored in the file).
  int32_t m_nPixelWidth{};
  int32_t m_nPixelHeight{};
  int32_t m_nSubSteps{};
  double m_dSubSteps{};
  double m_dSubStepsSq{};
  double m_dSpeedLimit{};
  double m_dGravityPerSubStep{};
  double m_dSpeedLimitPerSubStep{};
  int32_t m_nSubStepsIn8Frames{};

  int32_t m_bNoDamageOffScreen{};
  int32_t m_nHeroSameCharaGuard{};   // frames without damage from the same character, 1 to 9999
  int32_t m_nHeroDamageGuard{};      // frames without damage after a damage, 0 to 9999
  int32_t m_nEnemySameCharaGuard{};
  int32_t m_nEnemyDamageGuard{};

  // Kept in memory only.
  int32_t m_nSubStepsPerTenth = 0;
  int32_t m_nWheelDirection = 0;  // g_WheelDirectionLabels
  std::string m_strLoadPath;      // the file LoadStageFile reads
  int32_t m_bLoadSucceeded = 0;   // set by the loading worker

  cEdStage();
  cEdStage(const cEdStage& other);
  cEdStage& operator=(const cEdStage& other) = default;
  cEdStage& operator=(cEdStage&& other) = default;

  // A new 20 x 15 stage (the game's keeps its size 0 and its variable names).
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The game's replay form: the settings, name, ranking flags, vanish groups, backgrounds and
  // variable names of `settings`, the palette and placed lists of this stage, each placed list
  // whole with cell index 0 before every record.
  void WriteStageCopy(FILE* f, cEdStage& settings);

  // Scroll limits inside the size, derived values current, the music index inside the BGM list,
  // palette lists of at least two entries; then every palette entry and cell validated.
  void Validate();
  // Every palette entry's and cell's Validate; with `refs` also their palette-reference check.
  void ValidateAll(int refs);

  // Resizes the grids keeping the cells; anchor 1 grows or cuts at the left (top) instead of the
  // right (bottom). 0 for a width or height not above 0, nothing changed.
  int SetSize(int width, int height, int anchorX, int anchorY);
  void SetHitLevel(int level);

  // The first placed player character in row order, or (-1, -1).
  void FindHero(int& x, int& y) const;
  // The same character's place in its layer: its list position in the game, its cell in the
  // editor; -1 when there is none.
  int FindHero() const;
  bool HasHero() const;
  // Places a character keeping at most one player character.
  void SetCharaAt(int cell, cEdChara chara);
  // With two or more player characters placed, empties all but the last in row order.
  void KeepOneHero();

  // Inheritance after the common palette changed: stage palette entries and cells that inherit
  // from it, then cells that inherit from the stage palette.
  void RefreshBlockInherit();
  void RefreshCharaInherit();
  void RefreshItemInherit();
  // Cells that inherit from the stage palette.
  void RefreshPlacedBlockInherit();
  void RefreshPlacedCharaInherit();
  void RefreshPlacedItemInherit();

  // Takes the source's settings, name, backgrounds, variable names, vanish groups and ranking
  // flags; with `release` the grids and palette lists become empty (a settings-only stage: it
  // has no player character, places nothing and writes no placed record).
  void CopySettings(cEdStage& source, int release);

  // The stage palette file: the three palette lists alone. Load: 1, or 0 when the file does
  // not open or is damaged (the stage unchanged). Save: 1, or 0 when it could not be written.
  int LoadPalette(const char* path);
  int SavePalette(const char* path);

  // This stage's palette lists, for the inheritance registration.
  cPaletteLists PaletteLists();

 private:
  void SetDefaultSettings();
  // The stored size, hit level, frame rate, shot precision and hit boxes brought into their
  // ranges; true when one was out of range.
  bool ClampStoredSize();
  void ClampScrollLimits();
  void PadPaletteLists();
  void Upgrade(int fileVersion);
  // True when the stage was read whole and its settings had to be brought into range.
  bool ReadContent(FILE* f);
  void WriteBody(FILE* f, cEdStage& settings);
};

// The editor's current stage (the game's stage being started); its palette is the registered
// stage palette.
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdStage& g_Stage;
