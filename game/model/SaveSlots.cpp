/*
 * Fills the summaries of the story slots from their files and draws them as a list window.
 * ReadSaveSlot loads a whole save to take just its time, and the entry's m_File keeps the outcome,
 * which cSaveData consults before it writes that slot.
 */
#include "game/model/SaveSlots.h"

#include "foundation/ReportLog.h"
#include "game/graphics/Fill.h"
#include "game/model/SaveData.h"
#include "game/model/SystemBitmaps.h"

namespace {

constexpr int kListWidth = 320;
constexpr int kRowHeight = 16;
constexpr unsigned kSeparatorColour = 240;

}  // namespace

cSaveSlotInfo::cSaveSlotInfo() {
  RegisterFields(kRecordVersion);
  Clear();
}

void cSaveSlotInfo::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bValid);
}

void cSaveSlotInfo::SetTime(const cSaveData& save) {
  m_bValid = 1;
  m_stTime = save.m_stSaveTime;
}

void cSaveSlotInfo::DrawTime(DDSURFACEDATA* target, int x, int y) const {
  if (!m_bValid) return;
  g_Fonts[kFont16].DrawF(target, x, y, "%04d/%02d/%02d %02d:%02d\n", m_stTime.wYear, m_stTime.wMonth, m_stTime.wDay,
                         m_stTime.wHour, m_stTime.wMinute);
}

void ReadSaveSlot(cSaveSlotInfo& info, int slot) {
  // Each slot into a record of its own: a time taken is always that file's.
  cSaveData save;
  char path[kPathSize];
  BuildStoryPath(path, slot);
  if (info.m_File.Load(save, path)) {
    info.SetTime(save);
  } else {
    // Both are reset, so a failed read leaves no time from an earlier one.
    info.m_bValid = 0;
    info.m_stTime = {};
  }
}

void LoadSaveSlotList(std::vector<cSaveSlotInfo>& list) {
  for (size_t i = 0; i < list.size(); ++i) ReadSaveSlot(list[i], static_cast<int>(i));
}

void DrawSaveSlotList(DDSURFACEDATA* target, int x, int y, const std::vector<cSaveSlotInfo>& list, int first,
                      int rows) {
  cFont& font = g_Fonts[kFont16];
  font.DrawWindow(target, x, y, kListWidth, rows * kRowHeight);
  for (int r = 0; r < rows; ++r) {
    const int rowY = y + kRowHeight * r;
    const int slot = first + r;
    // The line takes the last dot row of its 16: a row starting at y 100 has it at 115.
    if (r != rows - 1) DDPalFill(target, x, rowY + kRowHeight - 1, kListWidth, 1, kSeparatorColour);
    // Rows past the end stay blank: with 99 entries and first 90, the loop ends at r = 9.
    if (slot < 0 || static_cast<size_t>(slot) >= list.size()) break;
    font.DrawF(target, x + 16, rowY, "%d", slot + 1);
    list[static_cast<size_t>(slot)].DrawTime(target, x + 64, rowY);
  }
}
