/*
 * Defines the paths and names declared in SampleContent.h, as constant data with no code to run.
 * The arrays are read by position, so the order of their strings matters as much as the text.
 */
#include "sample/SampleContent.h"

namespace sample {

const char* const kBossBitmap = "bmp\\chara_sp\\Boss.bmp";
const char* const kSwordLeftBitmap = "bmp\\sword\\Sword_L.bmp";
const char* const kSwordRightBitmap = "bmp\\sword\\Sword_R.bmp";
const char* const kSparkBitmap = "bmp\\effect\\Spark.bmp";
const char* const kExplosionBitmap = "bmp\\effect\\Explosion.bmp";
const char* const kSignPicture = "bmp\\picture\\Sign.bmp";
const char* const kSkyBack = "bmp\\back\\Sky.bmp";
const char* const kHillsBack = "bmp\\back\\Hills.bmp";
const char* const kCastleBack = "bmp\\back\\Castle.bmp";
const char* const kStageMusic = "bgm\\Stage.ogg";
const char* const kTitleMusic = "bgm\\Title.mid";

// Position is the only link to SoundEntry: kSoundJump = 1 picks Jump.wav. A list shorter than
// kSoundEntries still compiles and leaves null pointers at its end.
const char* const kSoundFiles[kSoundEntries] = {
    "",                   "wave\\Jump.wav", "wave\\Shot.wav",      "wave\\Sword.wav", "wave\\Coin.wav",
    "wave\\OneUp.wav",    "wave\\Heal.wav", "wave\\Explosion.wav", "wave\\Spring.wav"};

const char* const kSystemSoundFiles[17] = {
    "wave\\Cursor.wav",   "wave\\Decide.wav",     "wave\\Cancel.wav",     "wave\\Error.wav",
    "wave\\Menu.wav",     "wave\\Save.wav",       "wave\\Page.wav",       "wave\\Damage.wav",
    "wave\\Miss.wav",     "wave\\Defeat.wav",     "wave\\BlockJump.wav",  "wave\\Notice.wav",
    "wave\\Advance.wav",  "wave\\Warning.wav",    "wave\\Clear.wav",      "wave\\ClearOneUp.wav",
    "wave\\Ranking.wav"};

const char* const kStageNames[kStages] = {"stage1", "stage2", "stage3"};
// Runs parallel to kStageNames: index 2 pairs "stage3" with the third world name.
const char* const kWorldNames[kStages] = {"はじまりの草原", "空の足場", "魔王の城"};

}  // namespace sample
