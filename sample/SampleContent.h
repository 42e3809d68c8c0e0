// What the sample project is made of: the graphic numbers of its sheets, its database entries,
// palette entries and files. The art and the data are written from these names, so a picture
// and the records that show it agree.
#pragma once

namespace sample {

// Character graphics (graphic n: sheet n / 15, row n % 15 of Character1-8.bmp).
enum CharaGraphic { kGfxHero = 1, kGfxWalker, kGfxFlier, kGfxTurret, kGfxMover, kGfxSign, kCharaGraphics };
// Patterns of the hero's row (pattern b at x 32 b).
enum HeroPattern { kHeroStand = 0, kHeroWalk = 2, kHeroJump = 6, kHeroShot = 7, kHeroSword = 8, kHeroDamage = 9 };
// Patterns of the boss's dedicated bitmap (64-pixel cells).
constexpr int kBossPatterns = 6;
constexpr int kBossCell = 64;

// Block chips (chip n at ((n / 15) 32, (n % 15) 32) of Block.bmp; chip 0 is empty).
enum BlockChip {
  kChipGround = 1, kChipDirt, kChipBrick, kChipPlatform, kChipSpike, kChipSpring, kChipConveyorLeft,
  kChipConveyorRight, kChipItemBlock, kChipUsedBlock, kChipStone, kBlockChips
};
// Items (two 32-pixel patterns each in Item.bmp).
enum ItemGraphic { kItemCoin = 1, kItem1Up, kItemHeart, kItemGoal, kItemGraphics };
// Shots (16-pixel cells of Shot.bmp).
enum ShotGraphic { kShotHero = 1, kShotEnemy, kShotFire, kShotGraphics };
// Marks (32-pixel cells of Mark.bmp, 15 a column).
constexpr int kMarks = 12;

// Database entries (entry 0 of every list is the default or "none" entry).
enum AnimeEntry { kAnimeNone = 0, kAnimeActionA = 1, kAnimeShotPose, kAnimeSwordPose, kAnimeEntries };
enum AnimeSetEntry { kSetHero = 1, kSetWalker, kSetFlier, kSetStill, kSetBoss, kAnimeSetEntries };
enum CharaExcEntry { kExcBoss = 1, kCharaExcEntries };
enum SwordEntry { kSwordBlade = 1, kSwordEntries };
enum EffectEntry { kEffectSpark = 1, kEffectExplosion, kEffectEntries };
enum CharaEffectEntry { kCharaEffectBlink = 1, kCharaEffectBurst, kCharaEffectEntries };
enum ScrEffectEntry { kScrEffectShake = 1, kScrEffectCircle, kScrEffectEntries };
enum PictureEntry { kPictureSign = 1, kPictureEntries };
enum SoundEntry {
  kSoundJump = 1, kSoundShot, kSoundSword, kSoundCoin, kSoundOneUp, kSoundHeal, kSoundExplosion, kSoundSpring,
  kSoundEntries
};
enum BgmEntry { kBgmStage = 1, kBgmTitle, kBgmEntries };

// Common palette entries (entry 0 is the empty entry).
enum PaletteBlock {
  kBlockGround = 1, kBlockDirt, kBlockBrick, kBlockPlatform, kBlockSpike, kBlockSpring, kBlockConveyorLeft,
  kBlockConveyorRight, kBlockItemBlock, kBlockStone, kPaletteBlocks
};
enum PaletteChara { kCharaHero = 1, kCharaWalker, kCharaFlier, kCharaTurret, kCharaMover, kCharaBoss, kCharaSign,
                    kPaletteCharas };
enum PaletteItem { kPaletteCoin = 1, kPalette1Up, kPaletteHeart, kPaletteGoal, kPaletteItems };

// Stage variables the sample's flows use.
constexpr int kVarCoins = 1;      // coins taken ("#S1." in the sign's message)
constexpr int kVarSignShown = 2;  // the sign has spoken
constexpr int kVarBossDefeated = 3;  // the boss has fallen: the world is cleared a little later

// Files the data names, relative to the project folder.
extern const char* const kBossBitmap;
extern const char* const kSwordLeftBitmap;
extern const char* const kSwordRightBitmap;
extern const char* const kSparkBitmap;
extern const char* const kExplosionBitmap;
extern const char* const kSignPicture;
extern const char* const kSkyBack;
extern const char* const kHillsBack;
extern const char* const kCastleBack;
extern const char* const kStageMusic;
extern const char* const kTitleMusic;
extern const char* const kSoundFiles[kSoundEntries];  // by SoundEntry (entry 0 unused)
extern const char* const kSystemSoundFiles[17];       // by the system sound index

// The three stages and their base names.
constexpr int kStages = 3;
extern const char* const kStageNames[kStages];   // "stage1" ...
extern const char* const kWorldNames[kStages];

}  // namespace sample
