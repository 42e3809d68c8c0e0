// What the story save slots hold: one summary per slot (whether a save is there and when it was
// made), filled from the slot files before the slot list is shown, and the slot list's window as
// the title's "continue" and the story menu's save show it. Never written to a file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/FileState.h"
#include "foundation/Record.h"

constexpr int kSaveSlots = 99;  // user_data\story\Story01.dat ... Story99.dat

class cSaveData;
struct DDSURFACEDATA;

class cSaveSlotInfo : public cRecord {
 public:
  int32_t m_bValid = 0;      // the slot holds a save (the only registered field)
  SYSTEMTIME m_stTime = {};  // local time of that save
  cFileState m_File;         // what the last read of the slot file found

  cSaveSlotInfo();
  void RegisterFields(int version) override;

  // The slot holds `save`: valid, with its save time.
  void SetTime(const cSaveData& save);
  // The save time as "yyyy/mm/dd hh:mm" with the 16-dot font at (x, y); nothing for an empty slot.
  void DrawTime(DDSURFACEDATA* target, int x, int y) const;
};

// Every entry from its slot file: valid with the file's save time when the file reads whole;
// empty when it is missing or damaged (each file is read on its own, so a damaged one never
// shows another slot's time), or when it cannot be read now (another program holds it: the slot
// is not saved over until it is read, cSaveData::SaveSlot).
void LoadSaveSlotList(std::vector<cSaveSlotInfo>& list);
// The entry of slot `slot` from its file, as LoadSaveSlotList reads each.
void ReadSaveSlot(cSaveSlotInfo& info, int slot);
// The slot window at (x, y): 320 wide, `rows` rows of 16 from slot `first`, a line in colour 240
// under every row but the last, the slot number at x + 16 and the save time at x + 64.
void DrawSaveSlotList(DDSURFACEDATA* target, int x, int y, const std::vector<cSaveSlotInfo>& list, int first,
                      int rows);

// Entry i is slot i (file number i + 1); 99 entries, none valid, until the slot files are read.
extern std::vector<cSaveSlotInfo>& g_SaveSlotList;
