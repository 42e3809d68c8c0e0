#include "game/model/SaveSlots.h"

cSaveSlotInfo::cSaveSlotInfo() {
  RegisterFields(kRecordVersion);
  Clear();
}

void cSaveSlotInfo::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bValid);
}
