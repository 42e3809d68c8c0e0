#include "model/WorldMap.h"

#include <algorithm>
#include <climits>

#include "foundation/MessageBoxes.h"
#include "foundation/Text.h"
#include "model/GridPitch.h"
#include "model/StagedRead.h"

const char* const kWorldMapFile = "data\\WorldMap.dat";

const char* const WorldEventTypeLabels[] = {"ワールド", "道", "壁", ""};
const char* const GameClearActionLabels[] = {"しない", "2周目へ突入", "タイトルへ戻る", ""};

namespace {
constexpr int kDefaultChipKinds = 10;
constexpr int kImpassableChipKinds = 5;
constexpr int kMaxWorldNumber = 999;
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
  if (version >= 209) RegInt(&m_nNeedScore);
  RegString(&m_strWorldName);
  RegString(&m_strStage);
}

void cEdWorldEventPage::Read(FILE* f) {
  cRecord::Read(f);
  if (g_nFileVersion < 209) m_nNeedScore = 0;
}

// ---------------------------------------------------------------------------------------------

cEdWorldEvent::cEdWorldEvent() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdWorldEvent::SetDefault() {
  Clear();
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
  if (ReadRecords(f, m_vPages, kMaxWorldEventPages) && m_vPages.empty())
    MarkDataFileDamaged(f, "a world event without pages");
}

void cEdWorldEvent::Write(FILE* f) {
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
  for (int i = 0; i < kDefaultChipKinds; ++i) {
    cEdMapChip& chip = CheckedAt(m_vChips, i);
    chip.m_nGraphic = i;
    chip.m_bImpassable = i < kImpassableChipKinds ? 1 : 0;
    chip.m_strName = chip.m_bImpassable ? "通行不可" : "通行可";
  }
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
  if (m_nWidth < 1 || m_nHeight < 1) return false;
  int32_t pitch = 0, shift = 0;
  CalcPitch(pitch, shift, m_nWidth);
  return pitch == m_nPitch && shift == m_nPitchShift &&
         static_cast<uint64_t>(pitch) * static_cast<uint64_t>(m_nHeight) == m_nnGrid.size();
}

void cEdWorldMap::ReadContent(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vChips);
  ReadVector(f, m_nnGrid);
  ReadRecords(f, m_vEvents);
  ReadRecords(f, m_vTemplates);
  if (DataFileFailed(f)) return;
  if (!SizeAgrees()) {
    MarkDataFileDamaged(f, "the map's size and chip grid do not agree");
    return;
  }
  Validate();
}

void cEdWorldMap::Write(FILE* f) {
  Validate();
  cRecord::Write(f);
  WriteRecords(f, m_vChips);
  WriteVector(f, m_nnGrid);
  WriteRecords(f, m_vEvents);
  WriteRecords(f, m_vTemplates);
}

void cEdWorldMap::Validate() {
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
  if (shift > 30 || static_cast<int64_t>(pitch) * height > INT_MAX) return 0;

  const int32_t oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nPitchShift;
  std::vector<int32_t> old;
  old.swap(m_nnGrid);
  if (!old.empty())
    DebugErrorBoxF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", oldWidth, m_nPitch, oldShift);

  m_nWidth = width;
  m_nHeight = height;
  m_nPitch = pitch;
  m_nPitchShift = shift;
  m_nnGrid.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
  if (!old.empty()) {
    const int rows = std::min(oldHeight, height), columns = std::min(oldWidth, width);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) CheckedAt(m_nnGrid, (y << shift) + x) = CheckedAt(old, (y << oldShift) + x);
  }
  return 1;
}

void cEdWorldMap::ClearChips() { std::fill(m_nnGrid.begin(), m_nnGrid.end(), 0); }

int32_t& cEdWorldMap::ChipAt(int x, int y) {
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
  for (cEdWorldEvent& e : m_vEvents)
    if (e.m_nX == x && e.m_nY == y) return &e;
  return nullptr;
}

void cEdWorldMap::PlaceEvent(cEdWorldEvent& event, int x, int y) {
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
  for (auto it = m_vEvents.begin(); it != m_vEvents.end(); ++it)
    if (&*it == event) {
      m_vEvents.erase(it);
      return 1;
    }
  return 0;
}

int cEdWorldMap::FindFreeWorldNumber(const cEdWorldEvent* excluded) const {
  std::vector<bool> taken(kMaxWorldNumber + 1, false);
  for (const cEdWorldEvent& e : m_vEvents) {
    if (&e == excluded) continue;
    for (const cEdWorldEventPage& page : e.m_vPages)
      if (page.m_nType == kWorldEventWorld && page.m_nWorld >= 1 && page.m_nWorld <= kMaxWorldNumber)
        taken[static_cast<size_t>(page.m_nWorld)] = true;
  }
  for (int n = 1; n <= kMaxWorldNumber; ++n)
    if (!taken[static_cast<size_t>(n)]) return n;
  return 0;
}

void cEdWorldMap::AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* replaced) const {
  for (cEdWorldEventPage& page : event.m_vPages)
    if (page.m_nType == kWorldEventWorld) page.m_nWorld = FindFreeWorldNumber(replaced);
}

bool cEdWorldMap::HasStage(const std::string& stageBase) const {
  for (const cEdWorldEvent& e : m_vEvents) {
    for (const cEdWorldEventPage& page : e.m_vPages) {
      if (page.m_nType != kWorldEventWorld) continue;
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
