/*
 * Reads, upgrades, checks and writes the project's system data, and answers two questions about
 * its rankings and gauges. Small records form the entries of the lists; the main record has plain
 * fields, followed in the file by its vectors in a fixed order. Reading fills a staged copy
 * according to the file's version, then upgrades, completes and validates it before it replaces
 * the record. Validation compares with g_Database, so the BGM list has to be loaded before system
 * data is read or written.
 */
#include "model/SystemData.h"

#include "model/Database.h"
#include "model/StagedRead.h"

const char* const kSystemDataFile = "data\\System.dat";

// ---------------------------------------------------------------------------------------------

cEdMenuItem::cEdMenuItem() {
  RegisterFields(kRecordVersion);
  Clear();
  // Clear has just zeroed the registered fields, the declared initial 1 among them, so the entry
  // is switched on again here.
  m_bShow = 1;
}

cEdMenuItem::cEdMenuItem(int32_t show, const std::string& text) : cEdMenuItem() {
  m_bShow = show;
  m_strText = text;
}

void cEdMenuItem::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bShow);
  RegString(&m_strText);
}

// ---------------------------------------------------------------------------------------------

cEdStatusItem::cEdStatusItem() {
  RegisterFields(kRecordVersion);
  Clear();
}

void cEdStatusItem::RegisterFields(int version) {
  ClearFieldList();
  RegInt(&m_bShow);
  RegInt(&m_bSymbol);
  RegInt(&m_nDigits);
  if (version >= 204) RegInt(&m_bShowValue);
  if (version >= 587) {
    RegInt(&m_nBarThreshold);
    RegInt(&m_bBarPercent);
  }
  RegString(&m_strLabel);
}

void cEdStatusItem::Read(FILE* f) {
  cRecord::Read(f);
  // Older files do not carry this switch; without this step a freshly made item would keep 0 and
  // lose the number beside its bar.
  if (g_nFileVersion < 204) m_bShowValue = 1;
}

// ---------------------------------------------------------------------------------------------

cEdFlagSet::cEdFlagSet() {
  RegisterFields(kRecordVersion);
  Clear();
  // The genres are not a registered field, so they get their size here: five zeros, one per genre.
  m_bbGenres.assign(kRankingGenres, 0);
}

void cEdFlagSet::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_bEnabled);
}

void cEdFlagSet::Read(FILE* f) {
  cRecord::Read(f);
  ReadVector(f, m_bbGenres, kRankingGenres);
}

void cEdFlagSet::Write(FILE* f) {
  cRecord::Write(f);
  WriteVector(f, m_bbGenres);
}

// ---------------------------------------------------------------------------------------------

cEdIniKey::cEdIniKey() {
  RegisterFields(kRecordVersion);
  Clear();
}

void cEdIniKey::RegisterFields(int) {
  ClearFieldList();
  // Both defaults are registered whatever the kind, so number and text keys share one layout and
  // m_nKind tells which default counts.
  RegInt(&m_nKind);
  RegString(&m_strKey);
  RegInt(&m_nDefault);
  RegString(&m_strDefault);
}

void cEdIniKey::SetNumber(const std::string& key, int32_t value) {
  m_nKind = 0;
  m_strKey = key;
  m_nDefault = value;
}

void cEdIniKey::SetText(const std::string& key, const std::string& text) {
  m_nKind = 1;
  m_strKey = key;
  m_strDefault = text;
}

// ---------------------------------------------------------------------------------------------

cEdSystemData::cEdSystemData() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

// A condition names the first version that holds the field, which may stand in the middle of the
// list, as m_bClear1Up does. A new field needs a condition of its own: one integer too many or too
// few shifts everything read after it.
void cEdSystemData::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strGameTitle);
  if (version >= 185) RegInt(&m_bClear1Up);
  RegInt(&m_nScorePer1Up);
  RegInt(&m_bHideObjectsOnPause);
  RegInt(&m_bSymbolImages);
  if (version >= 205) RegInt(&m_nFont);
  if (version >= 170) RegInt(&m_bEvenSpacing);
  if (version >= 113) RegInt(&m_bTestFlowsAlways);
  if (version >= 184) RegInt(&m_bReplaySaveKeys);
  if (version >= 157) RegInt(&m_bTitlePicture);
  RegInt(&m_bStoryShareLives);
  if (version >= 191) {
    RegInt(&m_bStoryMapOnDeath);
    RegInt(&m_bStoryLivesOnMap);
  }
  RegInt(&m_nChallengeWorlds);
  RegInt(&m_bChallengeAllWorlds);
  if (version >= 167) {
    RegInt(&m_bStoryHighScore);
    RegInt(&m_bStoryTotalScore);
  }
  if (version >= 188) RegInt(&m_bStoryResetVars);
  if (version >= 224) RegInt(&m_bStoryRetry);
  if (version >= 167) {
    RegInt(&m_bChallengeHighScore);
    RegInt(&m_bChallengeTotalScore);
  }
  if (version >= 188) RegInt(&m_bChallengeResetVars);
  if (version >= 224) RegInt(&m_bChallengeRetry);
  if (version >= 188) RegInt(&m_bFreeResetVars);
  if (version >= 192) RegInt(&m_bTestResetVars);
  if (version >= 187) {
    RegInt(&m_nBitmapFormat);
    for (uint8_t& channel : m_byTransparentRGB) RegByte(&channel);
  }
  if (version >= 214) RegInt(&m_bCompatAutoScroll);
  // Registered only to keep the later fields in place. Version 250 holds this integer but not the
  // next one, version 260 holds neither, and version 261 holds only the next one.
  if (version >= 221 && version < 260) RegInt(&m_nDiscarded);
  if (version >= 261) RegInt(&m_bCompatGiantFly);
  if (version >= 272) RegInt(&m_bStatusDeathEffect);
  if (version >= 287) RegInt(&m_bInvincibleEffect);
  if (version >= 515) RegInt(&m_nInvincibleEffectSpeed);
  if (version >= 289) RegInt(&m_bColorAnimation);
  if (version >= 525) RegInt(&m_bCompatFlowCheck);
  if (version >= 555) RegInt(&m_bCompatThunder);
  if (version >= 637) RegInt(&m_bCompatBlockSummon);
  if (version >= 669) RegInt(&m_bCompatKeyCond);
  if (version >= 677) RegInt(&m_bCompatBlockRide);
  if (version >= 670) {
    RegInt(&m_nD3DDepthForBpp0);
    RegInt(&m_nDDDepthForBpp0);
  }
}

void cEdSystemData::Read(FILE* f) { ReadStaged(*this, f, &cEdSystemData::ReadContent); }

// A list never holds more entries than its fixed count; older files hold fewer.
void cEdSystemData::ReadContent(FILE* f) {
  const int version = g_nFileVersion;
  cRecord::Read(f);
  ReadVector(f, m_bbStock, kStockTargets);
  if (version >= 501) ReadVector(f, m_bbStockReset, kStockTargets);
  ReadRecords(f, m_vStatusItems, kStatusItems);
  ReadVector(f, m_nnLives, kGameKinds);
  if (version >= 191) ReadVector(f, m_nnUnlimitedLives, kGameKinds);
  if (version >= 186) ReadRecords(f, m_vRanking, kGameKinds);
  ReadStringVector(f, m_vTerms, kTermCount);
  ReadStringVector(f, m_vSoundFiles, kSystemSounds);
  ReadVector(f, m_nnBgm, kMenuBgms);
  if (version >= 202) ReadVector(f, m_bbBgmLoop, kMenuBgms);
  ReadRecords(f, m_vTitleMenu, kTitleMenuItems);
  ReadRecords(f, m_vWorldMapMenu, kWorldMapMenuItems);
  ReadRecords(f, m_vOptionMenu, kOptionMenuItems);
  if (version >= 674) ReadStringVector(f, m_vRankingKinds, kRankingKinds);
  ReadRecords(f, m_vIniKeys, kIniKeys);
  // Stops before the upgrade, which would work on half-filled lists; ReadStaged then drops the
  // copy.
  if (DataFileFailed(f)) return;
  if (version < kRecordVersion) Upgrade(version);
  CompleteCounts();
  // Comes last so that it also checks the numbers the earlier steps leave behind.
  Validate();
}

void cEdSystemData::Write(FILE* f) {
  // Corrects the record in memory too, so the program and the file agree on the menu music after a
  // save.
  Validate();
  cRecord::Write(f);
  // The order has to match ReadContent. There are no version conditions here because the current
  // layout is written; a new vector needs one only on the reading side.
  WriteVector(f, m_bbStock);
  WriteVector(f, m_bbStockReset);
  WriteRecords(f, m_vStatusItems);
  WriteVector(f, m_nnLives);
  WriteVector(f, m_nnUnlimitedLives);
  WriteRecords(f, m_vRanking);
  WriteStringVector(f, m_vTerms);
  WriteStringVector(f, m_vSoundFiles);
  WriteVector(f, m_nnBgm);
  WriteVector(f, m_bbBgmLoop);
  WriteRecords(f, m_vTitleMenu);
  WriteRecords(f, m_vWorldMapMenu);
  WriteRecords(f, m_vOptionMenu);
  WriteStringVector(f, m_vRankingKinds);
  WriteRecords(f, m_vIniKeys);
}

void cEdSystemData::Validate() {
  // With three entries the numbers 0 to 2 stay and 3 becomes 0; with an empty list every number
  // ends as 0.
  const int32_t bgms = static_cast<int32_t>(g_Database.m_vBgm.size());
  for (int32_t& bgm : m_nnBgm)
    if (bgm < 0 || bgm >= bgms) bgm = 0;
}

int cEdSystemData::CountModeFlags(int kind) const {
  const cEdFlagSet& set = CheckedAt(m_vRanking, kind);
  // Genres ticked while the ranking is off stay in the record but do not count. Switched on, the
  // genres 1, 0, 1, 0, 0 give 2.
  if (!set.m_bEnabled) return 0;
  int count = 0;
  for (uint8_t genre : set.m_bbGenres)
    if (genre) ++count;
  return count;
}

bool cEdSystemData::IsStatusLow(int item, int value, int maximum) const {
  const cEdStatusItem& status = CheckedAt(m_vStatusItems, item);
  // A plain threshold is compared directly; the maximum plays no part.
  if (!status.m_bBarPercent) return value <= status.m_nBarThreshold;
  // There is no percentage of a zero maximum: the gauge is not low, and the division below is
  // avoided.
  if (maximum == 0) return false;
  // Computed in doubles to keep the fraction. With a threshold of 25, 30 of 120 gives 25.0 and is
  // low, while 31 of 120 gives about 25.8 and is not; integer division would cut that to 25 and
  // call it low.
  double ratio = static_cast<double>(value) * 100.0 / static_cast<double>(maximum);
  return static_cast<double>(status.m_nBarThreshold) >= ratio;
}
