/*
 * Builds, edits, loads and saves a map made of a chip grid and the events standing on its cells.
 * Loading goes through ReadStaged to ReadContent, which takes the lists in the order Write stores
 * them, checks the size against the grid, looks for values out of range and finally runs Validate.
 * The size check has to precede the search for faults, which divides by the pitch. Width, height,
 * pitch, shift and grid length form one unit that SetSize changes together, and cell access relies
 * on their agreement. Events are found by cell or by their address in m_vEvents.
 */
#include "model/WorldMap.h"

#include <algorithm>
#include <climits>

#include "foundation/MessageBoxes.h"
#include "foundation/Text.h"
#include "model/Condition.h"
#include "model/ExprLanguage.h"
#include "model/GridPitch.h"
#include "model/LabelTable.h"
#include "model/StagedRead.h"

const char* const kWorldMapFile = "data\\WorldMap.dat";

const char* const WorldEventTypeLabels[] = {"ワールド", "道", "壁", ""};
const char* const GameClearActionLabels[] = {"しない", "2周目へ突入", "タイトルへ戻る", ""};

namespace {
constexpr int kDefaultChipKinds = 10;
constexpr int kImpassableChipKinds = 5;

// A whole-number field of a record and the values the editor gives it.
struct FieldRange {
  const char* name;
  int32_t value;
  int32_t low, high;
};

// "<name> <value>" of the first field outside its range; empty when every one is inside.
template <size_t N>
std::string FirstOutOfRange(const FieldRange (&fields)[N]) {
  // Both bounds are allowed values: a world number of 999 passes, while 1000 gives "world number
  // 1000".
  for (const FieldRange& field : fields)
    if (field.value < field.low || field.value > field.high)
      return std::string(field.name) + " " + std::to_string(field.value);
  return std::string();
}

// The length counts bytes, not characters, so a Japanese name reaches the limit with fewer
// letters. A text of exactly the limit passes.
std::string TooLong(const char* name, const std::string& text, size_t bytes) {
  return text.size() > bytes ? std::string(name) + " of " + std::to_string(text.size()) + " bytes" : std::string();
}

std::string PageFault(const cEdWorldEventPage& p) {
  // The upper limits of the type, the game-clear action and the comparison come from their label
  // tables, so adding a label also widens what a file may hold.
  const FieldRange fields[] = {
      {"type", p.m_nType, 0, CountLabels(WorldEventTypeLabels) - 1},
      {"picture", p.m_nGraphic, 0, kMaxWorldPictureRows - 1},
      {"world number", p.m_nWorld, 0, kMaxWorldNumber},
      {"passable-uncleared switch", p.m_bPassUncleared, 0, 1},
      {"replayable switch", p.m_bReplayable, 0, 1},
      {"game-clear action", p.m_nGameClear, 0, CountLabels(GameClearActionLabels) - 1},
      {"required world", p.m_nNeedWorld, 0, kMaxWorldNumber},
      {"condition variable", p.m_nCondVar, 0, kExprCommonVariables - 1},
      {"condition value", p.m_nCondValue, -kMaxWorldEventValue, kMaxWorldEventValue},
      {"comparison", p.m_nCondOp, 0, CountLabels(g_CompareLabels) - 1},
      {"required score", p.m_nNeedScore, -kMaxWorldEventValue, kMaxWorldEventValue},
  };
  std::string fault = FirstOutOfRange(fields);
  if (fault.empty()) fault = TooLong("world name", p.m_strWorldName, kWorldEventNameBytes);
  if (fault.empty()) fault = TooLong("stage path", p.m_strStage, kWorldEventStageBytes);
  return fault;
}

// The fault of a placed event or template, named "<kind> <number>" (from 1).
std::string EventFault(const std::vector<cEdWorldEvent>& events, const char* kind) {
  for (size_t i = 0; i < events.size(); ++i) {
    const cEdWorldEvent& e = events[i];
    const std::string where = std::string(kind) + " " + std::to_string(i + 1);
    // The event's cell is not checked here, because Validate drops placed events that stand
    // outside the map.
    std::string fault = TooLong("name", e.m_strName, kWorldEventNameBytes);
    if (!fault.empty()) return where + ": " + fault;
    for (size_t j = 0; j < e.m_vPages.size(); ++j) {
      fault = PageFault(e.m_vPages[j]);
      if (!fault.empty()) return where + ", page " + std::to_string(j + 1) + ": " + fault;
    }
  }
  return std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

cEdMapChip::cEdMapChip() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdMapChip::SetDefault() { Clear(); }

void cEdMapChip::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nReserved);
  RegInt(&m_bImpassable);
  RegInt(&m_nGraphic);
  RegString(&m_strReserved);
  RegString(&m_strName);
}

// ---------------------------------------------------------------------------------------------

cEdWorldEventPage::cEdWorldEventPage() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdWorldEventPage::SetDefault() { Clear(); }

void cEdWorldEventPage::RegisterFields(int version) {
  ClearFieldList();
  RegInt(&m_nType);
  RegInt(&m_nGraphic);
  RegInt(&m_nWorld);
  RegInt(&m_bPassUncleared);
  RegInt(&m_bReplayable);
  RegInt(&m_nGameClear);
  RegInt(&m_nNeedWorld);
  RegInt(&m_nCondVar);
  RegInt(&m_nCondValue);
  RegInt(&m_nCondOp);
  // Files older than 209 do not hold this number, so it must stay out of the field list when their
  // layout is registered.
  if (version >= 209) RegInt(&m_nNeedScore);
  RegString(&m_strWorldName);
  RegString(&m_strStage);
}

void cEdWorldEventPage::Read(FILE* f) {
  cRecord::Read(f);
  // An unregistered field is not filled by the read and would keep its earlier value. The version
  // limit has to match the one in RegisterFields.
  if (g_nFileVersion < 209) m_nNeedScore = 0;
}

// ---------------------------------------------------------------------------------------------

cEdWorldEvent::cEdWorldEvent() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdWorldEvent::SetDefault() {
  Clear();
  // One blank page keeps the rule that Read enforces, that an event has at least one.
  m_vPages.assign(1, cEdWorldEventPage());
}

void cEdWorldEvent::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nX);
  RegInt(&m_nY);
  RegString(&m_strName);
}

// An event has one page at least; a file with none is damaged.
void cEdWorldEvent::Read(FILE* f) {
  cRecord::Read(f);
  // Emptiness is tested only after the pages were read successfully, so a failed read is not
  // reported as an event without pages.
  if (ReadRecords(f, m_vPages, kMaxWorldEventPages) && m_vPages.empty())
    MarkDataFileDamaged(f, "a world event without pages");
}

void cEdWorldEvent::Write(FILE* f) {
  // The event's own fields precede its pages, the order in which Read expects them.
  cRecord::Write(f);
  WriteRecords(f, m_vPages);
}

// ---------------------------------------------------------------------------------------------

cEdWorldMap::cEdWorldMap() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdWorldMap::SetDefault() {
  Clear();
  m_strName = "ワールド";
  m_nStartX = 9;
  m_nStartY = 7;
  m_nBackColor = 16;
  m_bBackPicture = 0;
  m_vChips.assign(kDefaultChipKinds, cEdMapChip());
  // Kind i shows picture i; kinds 0 to 4 are impassable and 5 to 9 passable.
  for (int i = 0; i < kDefaultChipKinds; ++i) {
    cEdMapChip& chip = CheckedAt(m_vChips, i);
    chip.m_nGraphic = i;
    chip.m_bImpassable = i < kImpassableChipKinds ? 1 : 0;
    chip.m_strName = chip.m_bImpassable ? "通行不可" : "通行可";
  }
  // With the grid emptied first, SetSize has no old chips to carry over, and every cell starts as
  // kind 0.
  m_nnGrid.clear();
  SetSize(20, 15);
  m_vEvents.clear();
  m_vTemplates.assign(1, cEdWorldEvent());
  CheckedAt(m_vTemplates, 0).m_strName = "デフォルト";
}

void cEdWorldMap::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nWidth);
  RegInt(&m_nHeight);
  RegInt(&m_nPitch);
  RegInt(&m_nPitchShift);
  RegInt(&m_nStartX);
  RegInt(&m_nStartY);
  RegInt(&m_nBackColor);
  RegInt(&m_bBackPicture);
  RegString(&m_strName);
  RegString(&m_strBackPicture);
}

void cEdWorldMap::Read(FILE* f) { ReadStaged(*this, f, &cEdWorldMap::ReadContent); }

// The size, the pitch and the grid's length must agree before any cell is used.
bool cEdWorldMap::SizeAgrees() const {
  // This test keeps sizes below 1 away from CalcPitch and from the unsigned conversion of the
  // height below.
  if (m_nWidth < 1 || m_nHeight < 1) return false;
  int32_t pitch = 0, shift = 0;
  CalcPitch(pitch, shift, m_nWidth);
  // The product is formed in 64 bits so that a large height from a file cannot wrap round to a
  // matching length. A map of 20 × 15 has pitch 32 and shift 5 and needs 32 × 15 = 480 cells.
  return pitch == m_nPitch && shift == m_nPitchShift &&
         static_cast<uint64_t>(pitch) * static_cast<uint64_t>(m_nHeight) == m_nnGrid.size();
}

void cEdWorldMap::ReadContent(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vChips);
  ReadVector(f, m_nnGrid);
  ReadRecords(f, m_vEvents);
  ReadRecords(f, m_vTemplates);
  // After a failed read the lists may be incomplete, so nothing in them is examined.
  if (DataFileFailed(f)) return;
  if (!SizeAgrees()) {
    MarkDataFileDamaged(f, "the map's size and chip grid do not agree");
    return;
  }
  const std::string fault = FindFault();
  if (!fault.empty()) {
    MarkDataFileDamaged(f, ("a value the editor cannot make: " + fault).c_str());
    return;
  }
  // A start position or event outside the map does not count as damage: it is put right here, once
  // everything else has passed.
  Validate();
}

std::string cEdWorldMap::FindFault() const {
  const FieldRange map[] = {
      {"width", m_nWidth, 1, kWorldMapMaxWidth},
      {"height", m_nHeight, 1, kWorldMapMaxHeight},
      {"background colour", m_nBackColor, kWorldMapMinBackColour, kWorldMapMaxBackColour},
      {"background picture switch", m_bBackPicture, 0, 1},
  };
  std::string fault = FirstOutOfRange(map);
  if (fault.empty()) fault = TooLong("background picture path", m_strBackPicture, kWorldBackPictureBytes);
  if (!fault.empty()) return "the map's " + fault;
  for (size_t i = 0; i < m_vChips.size(); ++i) {
    const cEdMapChip& chip = m_vChips[i];
    // The reserved number may only be 0. The highest picture is 1024 × 5 - 1 = 5119.
    const FieldRange fields[] = {
        {"reserved number", chip.m_nReserved, 0, 0},
        {"impassable switch", chip.m_bImpassable, 0, 1},
        {"picture", chip.m_nGraphic, 0, kMaxWorldPictureRows * kWorldMapChipsPerRow - 1},
    };
    fault = FirstOutOfRange(fields);
    if (fault.empty() && !chip.m_strReserved.empty()) fault = "reserved text";
    // Chip kinds are counted from 0, like the values in the grid, whereas events and pages are
    // counted from 1.
    if (!fault.empty()) return "chip kind " + std::to_string(i) + ": its " + fault;
  }
  // Every cell of the grid, the padding after each row too, names a chip kind.
  const int32_t kinds = static_cast<int32_t>(m_vChips.size());
  for (size_t i = 0; i < m_nnGrid.size(); ++i) {
    const int32_t kind = m_nnGrid[i];
    // With an empty chip list no cell can pass, so such a map is refused at its first cell.
    if (kind >= 0 && kind < kinds) continue;
    // The pitch, not the width, separates the rows. With width 20 and pitch 32, index 53 is the
    // cell (21, 1), which lies in the padding.
    const size_t x = i % static_cast<size_t>(m_nPitch), y = i / static_cast<size_t>(m_nPitch);
    return "the cell (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
           (x >= static_cast<size_t>(m_nWidth) ? " of the padding" : "") + ": chip kind " + std::to_string(kind) +
           " of " + std::to_string(kinds);
  }
  fault = EventFault(m_vEvents, "placed event");
  if (fault.empty()) fault = EventFault(m_vTemplates, "template");
  return fault;
}

void cEdWorldMap::Write(FILE* f) {
  // Saving therefore also changes the map in memory: the start may move and events outside the map
  // are gone afterwards.
  Validate();
  cRecord::Write(f);
  WriteRecords(f, m_vChips);
  WriteVector(f, m_nnGrid);
  WriteRecords(f, m_vEvents);
  WriteRecords(f, m_vTemplates);
}

void cEdWorldMap::Validate() {
  // The inner min is applied first, so the result is not negative even for a width of 0. With
  // width 20, a start of 25 becomes 19 and -3 becomes 0.
  m_nStartX = std::max(0, std::min(m_nStartX, m_nWidth - 1));
  m_nStartY = std::max(0, std::min(m_nStartY, m_nHeight - 1));
  m_vEvents.erase(std::remove_if(m_vEvents.begin(), m_vEvents.end(),
                                 [this](const cEdWorldEvent& e) {
                                   return e.m_nX < 0 || e.m_nY < 0 || e.m_nX >= m_nWidth || e.m_nY >= m_nHeight;
                                 }),
                  m_vEvents.end());
}

int cEdWorldMap::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    DebugErrorBoxF("SetSize()で 0 を指定しました！");
    return 0;
  }
  int32_t pitch = 0, shift = 0;
  CalcPitch(pitch, shift, width);
  // All refusals come before the first change to the map, so a return of 0 leaves it untouched.
  // The 64-bit product catches a grid whose cell index would not fit an int.
  if (shift > 30 || static_cast<int64_t>(pitch) * height > INT_MAX) return 0;

  const int32_t oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nPitchShift;
  std::vector<int32_t> old;
  // The old cells are moved aside because the new grid may have another row stride and cannot be
  // resized in place.
  old.swap(m_nnGrid);
  if (!old.empty())
    DebugErrorBoxF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", oldWidth, m_nPitch, oldShift);

  m_nWidth = width;
  m_nHeight = height;
  m_nPitch = pitch;
  m_nPitchShift = shift;
  m_nnGrid.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
  if (!old.empty()) {
    // Only the part common to both sizes is copied; the rest stays kind 0. Each side uses its own
    // shift: the cell (3, 2) moves from index 67 to 131 when the shift goes from 5 to 6. Events
    // and the start position are not adjusted here, but by Validate.
    const int rows = std::min(oldHeight, height), columns = std::min(oldWidth, width);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) CheckedAt(m_nnGrid, (y << shift) + x) = CheckedAt(old, (y << oldShift) + x);
  }
  return 1;
}

void cEdWorldMap::ClearChips() { std::fill(m_nnGrid.begin(), m_nnGrid.end(), 0); }

int32_t& cEdWorldMap::ChipAt(int x, int y) {
  // The test uses the width, because an x between width and pitch would otherwise reach a padding
  // cell, and one beyond the pitch a cell of a later row. Outside positions are left to CheckedAt
  // as index -1.
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return CheckedAt(m_nnGrid, -1);
  return CheckedAt(m_nnGrid, (y << m_nPitchShift) + x);
}

int cEdWorldMap::HasEventAt(int x, int y) const {
  return std::any_of(m_vEvents.begin(), m_vEvents.end(),
                     [x, y](const cEdWorldEvent& e) { return e.m_nX == x && e.m_nY == y; })
             ? 1
             : 0;
}

cEdWorldEvent* cEdWorldMap::FindEvent(int x, int y) {
  // The pointer refers to an element of m_vEvents, so placing or removing events can invalidate
  // it.
  for (cEdWorldEvent& e : m_vEvents)
    if (e.m_nX == x && e.m_nY == y) return &e;
  return nullptr;
}

void cEdWorldMap::PlaceEvent(cEdWorldEvent& event, int x, int y) {
  // The caller's event receives the coordinates too, and a copy of it is stored. It should not
  // itself be an element of m_vEvents, since this removal may shift the elements.
  RemoveEventsAt(x, y);
  event.m_nX = x;
  event.m_nY = y;
  m_vEvents.push_back(event);
}

int cEdWorldMap::RemoveEventsAt(int x, int y) {
  const size_t before = m_vEvents.size();
  m_vEvents.erase(std::remove_if(m_vEvents.begin(), m_vEvents.end(),
                                 [x, y](const cEdWorldEvent& e) { return e.m_nX == x && e.m_nY == y; }),
                  m_vEvents.end());
  return m_vEvents.size() != before ? 1 : 0;
}

int cEdWorldMap::RemoveEvent(const cEdWorldEvent* event) {
  // The event is identified by its address, not its contents. The loop ends at the erase, which
  // invalidates the iterator.
  for (auto it = m_vEvents.begin(); it != m_vEvents.end(); ++it)
    if (&*it == event) {
      m_vEvents.erase(it);
      return 1;
    }
  return 0;
}

int cEdWorldMap::FindFreeWorldNumber(const cEdWorldEvent* excluded) const {
  // The extra element lets a world number serve directly as the index; 0 is not handed out.
  std::vector<bool> taken(kMaxWorldNumber + 1, false);
  for (const cEdWorldEvent& e : m_vEvents) {
    if (&e == excluded) continue;
    // All pages count, not just the first. Numbers used only by the excluded event are free, so an
    // event being replaced can give its number to its successor.
    for (const cEdWorldEventPage& page : e.m_vPages)
      if (page.m_nType == kWorldEventWorld && page.m_nWorld >= 1 && page.m_nWorld <= kMaxWorldNumber)
        taken[static_cast<size_t>(page.m_nWorld)] = true;
  }
  // If 1, 2 and 4 are taken, the result is 3.
  for (int n = 1; n <= kMaxWorldNumber; ++n)
    if (!taken[static_cast<size_t>(n)]) return n;
  return 0;
}

void cEdWorldMap::AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* replaced) const {
  // The search looks at placed events only, so the world pages of an event not yet placed all get
  // the same number, or 0 when none is free.
  for (cEdWorldEventPage& page : event.m_vPages)
    if (page.m_nType == kWorldEventWorld) page.m_nWorld = FindFreeWorldNumber(replaced);
}

bool cEdWorldMap::HasStage(const std::string& stageBase) const {
  for (const cEdWorldEvent& e : m_vEvents) {
    for (const cEdWorldEventPage& page : e.m_vPages) {
      if (page.m_nType != kWorldEventWorld) continue;
      // The work is done on a copy of the path. For example, "a-1.x" becomes "a-1", then "a" and
      // finally "a.", while "b.x" becomes "b" and then "b.".
      std::string base = page.m_strStage;
      const size_t dot = base.rfind('.');
      if (dot != std::string::npos) base.resize(dot);
      // A group's "-1" file names the group: the text ends where its "-" stood.
      const size_t group = base.rfind("-1");
      if (group != std::string::npos) base.resize(group);
      AppendFormat(base, ".");
      if (base == stageBase) return true;
    }
  }
  return false;
}
