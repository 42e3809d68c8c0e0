// The world map of story mode (data\WorldMap.dat): a grid of map chips on which world events
// (stage entrances, roads, walls) stand. The editor writes it; both programs read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Record.h"

// A kind of map chip.
class cEdMapChip : public cRecord {
 public:
  int32_t m_nReserved = 0;
  int32_t m_bImpassable = 0;  // "通行不可" unless an event with an active page stands there
  int32_t m_nGraphic = 0;     // cell of bmp\WorldMapChip.bmp: column graphic % 5, row graphic / 5
  std::string m_strReserved;
  std::string m_strName;

  cEdMapChip();
  void SetDefault();
  void RegisterFields(int version) override;
};

enum WorldEventType { kWorldEventWorld, kWorldEventRoad, kWorldEventWall };
enum GameClearAction { kGameClearNone, kGameClearSecondRound, kGameClearToTitle };

// One page of a world event; the game uses the first page whose appearance conditions hold.
class cEdWorldEventPage : public cRecord {
 public:
  int32_t m_nType = 0;         // WorldEventType
  int32_t m_nGraphic = 0;      // row of bmp\WorldEvent.bmp
  int32_t m_nWorld = 0;        // world number; 0: none, cleared from the start
  int32_t m_bPassUncleared = 0;
  int32_t m_bReplayable = 0;
  int32_t m_nGameClear = 0;    // GameClearAction
  int32_t m_nNeedWorld = 0;    // appears once this world is cleared; 0: always
  int32_t m_nCondVar = 0;      // common variable of the condition; 0: none
  int32_t m_nCondValue = 0;
  int32_t m_nCondOp = 0;       // =, ≠, ≥, ≤, >, <
  int32_t m_nNeedScore = 0;    // appears once the total score reaches this
  std::string m_strWorldName;
  std::string m_strStage;      // stage file started when the world is entered

  cEdWorldEventPage();
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
};

// A placed event or an event template.
class cEdWorldEvent : public cRecord {
 public:
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  std::string m_strName;
  std::vector<cEdWorldEventPage> m_vPages;  // 1 to kMaxWorldEventPages

  cEdWorldEvent();
  void SetDefault();
  void RegisterFields(int version) override;
  void Read(FILE* f) override;
  void Write(FILE* f) override;
};

constexpr int kMaxWorldEventPages = 99;

// What the editor's world map windows make, and all a file read may hold: the settings dialog's
// size (a smaller map, which SetSize makes, is read as well) and background colour, the event
// dialog's numbers and texts, and pictures of at most kMaxWorldPictureRows rows of 32 × 32 cells
// (a chip's picture has five cells to a row).
constexpr int kWorldMapMinWidth = 20;  // the settings dialog's smallest
constexpr int kWorldMapMaxWidth = 200;
constexpr int kWorldMapMinHeight = 15;  // the settings dialog's smallest
constexpr int kWorldMapMaxHeight = 150;
constexpr int kWorldMapMinBackColour = 16;
constexpr int kWorldMapMaxBackColour = 207;
constexpr size_t kWorldBackPictureBytes = 259;  // the longest path the editor's path buffers take
constexpr int kMaxWorldPictureRows = 1024;
constexpr int kWorldMapChipsPerRow = 5;
constexpr int kMaxWorldNumber = 999;
constexpr int kMaxWorldEventValue = 999999;  // the condition value and the required score, of either sign
constexpr size_t kWorldEventNameBytes = 20;  // an event's name and a page's world name
constexpr size_t kWorldEventStageBytes = 260;

class cEdWorldMap : public cRecord {
 public:
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nPitch = 0;       // row stride of the grid: the smallest power of two not below the width
  int32_t m_nPitchShift = 0;  // log2 of the pitch
  std::vector<cEdMapChip> m_vChips;
  std::vector<int32_t> m_nnGrid;  // chip kinds, row y from y << pitch shift
  std::vector<cEdWorldEvent> m_vEvents;
  std::vector<cEdWorldEvent> m_vTemplates;
  int32_t m_nStartX = 0;
  int32_t m_nStartY = 0;
  int32_t m_nBackColor = 0;  // palette index filling the background
  int32_t m_bBackPicture = 0;
  std::string m_strName;
  std::string m_strBackPicture;

  cEdWorldMap();
  void SetDefault();
  void RegisterFields(int version) override;
  // Reads the whole map and validates it. A damaged file, one whose size and grid do not agree,
  // or one holding a value the editor cannot make (FindFault) leaves the map as it was.
  void Read(FILE* f) override;
  void Write(FILE* f) override;
  // The start position is moved inside the map and placed events outside it are dropped.
  void Validate();
  // The first value of the map that the editor cannot make, named with where it stands; empty
  // when there is none. The size must agree with the grid. The start position and the cells of
  // the events are not looked at: Validate brings them inside.
  std::string FindFault() const;

  // Resizes the grid keeping every chip inside both sizes; 0 (map unchanged) for a size below 1.
  int SetSize(int width, int height);
  void ClearChips();
  int32_t& ChipAt(int x, int y);

  int HasEventAt(int x, int y) const;
  cEdWorldEvent* FindEvent(int x, int y);
  // The event (given the cell) replaces whatever stood on the cell.
  void PlaceEvent(cEdWorldEvent& event, int x, int y);
  int RemoveEventsAt(int x, int y);
  int RemoveEvent(const cEdWorldEvent* event);
  // The lowest world number 1..999 that no world page of another placed event uses; 0 if none.
  int FindFreeWorldNumber(const cEdWorldEvent* excluded) const;
  void AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* replaced) const;
  // Whether a world page of a placed event starts the stage (or stage group) of a stage base:
  // the page's stage path without its extension, cut after its last "-1" (the "-" becoming
  // ".") or else ended with ".", equals the base.
  bool HasStage(const std::string& stageBase) const;

 private:
  void ReadContent(FILE* f);
  bool SizeAgrees() const;
};

// The program's world map.
// Defined by each program among its program-wide objects (editor/app/EditorObjects.cpp,
// game/app/GameObjects.cpp), not by the records.
extern cEdWorldMap& g_WorldMap;

// Where the world map is kept, relative to the project folder.
extern const char* const kWorldMapFile;

// Combo labels of the event dialog, each ended by an empty string.
extern const char* const WorldEventTypeLabels[];
extern const char* const GameClearActionLabels[];
