// What the story save slots hold: one summary per slot (whether a save is there and when it was
// made), filled from the slot files before the slot list is shown. Never written to a file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/Record.h"

constexpr int kSaveSlots = 99;  // user_data\story\Story01.dat ... Story99.dat

class cSaveSlotInfo : public cRecord {
 public:
  int32_t m_bValid = 0;      // the slot holds a save (the only registered field)
  SYSTEMTIME m_stTime = {};  // local time of that save

  cSaveSlotInfo();
  void RegisterFields(int version) override;
};

// Entry i is slot i (file number i + 1); 99 entries, none valid, until the slot files are read.
extern std::vector<cSaveSlotInfo>& g_SaveSlotList;
