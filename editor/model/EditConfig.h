// The editor's per-user working state (e_data\EditConfig.dat): the stage that was open, the
// placements of the tool windows, the last pages of the data windows, the choices of the
// new-stage dialog and the stage settings, the world-map editing switches, the settings of the
// bitmap conversion tool and two layout metrics of the window framework.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/FileState.h"
#include "foundation/Record.h"

// Where a window stood when it last closed.
class cEdWindowPos : public cRecord {
 public:
  int32_t m_bValid = 0;  // 0: the window takes its own default placement
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_bShown = 1;  // tool windows: shown

  cEdWindowPos();
  void SetDefault();
  void RegisterFields(int version) override;
  // Reads the placement, then moves it onto the screen (the size is kept).
  void Read(FILE* f) override;
  void Set(int x, int y, int width, int height);
};

// The placements, in file order.
enum WindowPlacement {
  kPosStageEditor,
  kPosCommonBlocks,
  kPosStageBlocks,
  kPosCommonCharas,
  kPosStageCharas,
  kPosCommonItems,
  kPosStageItems,
  kPosCharaGroupBar,
  kPosWorldMapEditor,
  kPosMapChipPalette,
  kPosWorldEventPalette,
  kWindowPlacements
};

class cEditConfig : public cRecord {
 public:
  std::string m_strLastStage;
  int32_t m_nStatusBarHeight = 20;
  int32_t m_nToolBarHeight = 28;
  std::string m_strNewStageTemplate;  // loaded as the newest numbered version
  int32_t m_nNewStagePalette = 1;     // 0 the template's, 1 none, 2 the common palette, 3 a palette file
  std::string m_strNewStagePaletteFile;
  int32_t m_nBlockPage = 0;
  int32_t m_nCharaPage = 0;
  int32_t m_nItemPage = 0;
  int32_t m_nResizeDirX = 0;  // 0 to the right, 1 to the left
  int32_t m_nResizeDirY = 0;  // 0 downwards, 1 upwards
  int32_t m_bEditPlacedEvent = 0;
  int32_t m_bEditEventBeforePlacing = 1;
  int32_t m_bAutoWorldNumber = 1;
  int32_t m_bConvUseTransparent = 1;
  int32_t m_nConvTransparentIndex = 0;
  int32_t m_bConvReplaceLine = 0;
  int32_t m_nConvLineIn = 1;
  int32_t m_nConvLineOut = 15;
  int32_t m_bConvOutputToInput = 0;
  std::string m_strConvOutputFolder;
  cEdWindowPos m_Pos[kWindowPlacements];

  cEditConfig();
  void SetDefault();
  void RegisterFields(int version) override;
  // A damaged file leaves the configuration as it was.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The character and item palettes follow the block palettes' visibility.
  void SyncShownFlags();

 private:
  void ReadContent(FILE* f);

  std::string m_strDiscarded;  // strings of older files, read and dropped
};

// The editor's configuration and its file as the last load found it, program-wide objects of the
// editor (EditorObjects.cpp).
extern cEditConfig& g_EditConfig;
extern cFileState& g_EditConfigFile;

// Where the configuration is kept, relative to the program folder.
extern const char* const kEditConfigFile;

// Loads g_EditConfig from its file (the defaults stay when it cannot be read); 1 when read whole.
int LoadEditConfig();
// Saves g_EditConfig to its file. A file that could not be read at the load is read again first,
// and what this run changed of the configuration (from the defaults it started with) goes over
// what the file holds; while it cannot be read, nothing is written (0). A damaged file is kept
// aside before it is replaced (cFileState).
int SaveEditConfig();
