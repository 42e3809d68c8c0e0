// The player's options (user_data\Option.dat), kept in g_GameOption: the palette colour of 8-bit
// screens, music on or off, the sound-effect volume, the ranking registration mode and the name
// registered in the rankings.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/FileState.h"
#include "foundation/Record.h"

constexpr int kColourVariations = 24;   // 0-23
constexpr int kSeVolumeLevels = 11;     // 0-10
constexpr int kRankingModes = 4;        // 0-3: the System data's registration-kind texts

class cGameOption : public cRecord {
 public:
  int32_t m_nColor = 0;        // "カラー"
  int32_t m_bBgm = 1;          // "BGM"
  int32_t m_nSeVolume = 7;     // "SE"
  int32_t m_nRankingMode = 0;  // "ランキング登録"
  std::string m_strName;       // "ランキング登録名"

  // Music on, volume 7, ranking mode 0, the name "aaa".
  cGameOption();
  void SetDefault();
  // The four ints in this order, then the name, for every version.
  void RegisterFields(int version) override;
  // Read into a copy that is taken over only when the file was whole. A value outside its range
  // (which no save of this program writes) makes the file damaged: the options stay as they were.
  void Read(FILE* f) override;

 private:
  void ReadContent(FILE* f);
};

// The DirectSound attenuation of a volume level, in hundredths of a decibel: 0 -10000 ... 7 -150
// ... 10 0 (0 means "no override": each sound keeps its own volume). A level outside 0-10 is
// taken as the nearest one.
int SeVolumeAttenuation(int level);

// The program-wide objects of the game (GameObjects.cpp): the options, and user_data\Option.dat
// as their last load found it (a file that could not be read is not saved over until it is read).
extern cGameOption& g_GameOption;
extern cFileState& g_OptionFile;

// Reads g_GameOption from user_data\Option.dat, as the start does (the defaults stay when it cannot
// be read); what the load found is g_OptionFile's. 1 when read whole.
int LoadGameOptions();
// Saves g_GameOption to user_data\Option.dat. Options whose file could not be read at the start
// are the defaults and what the player changed since: the file is read again first, and what the
// player changed goes over what it holds (`merged`: g_GameOption took that content); while it
// still cannot be read nothing is written (0). A damaged file is kept aside before it is replaced
// (cFileState). 1 when written whole.
int SaveGameOptions(bool& merged);
