/*
 * Gives the animation records their defaults and their stored form. Each constructor registers the
 * current version's fields before SetDefault clears them, and Read and Write handle the plain
 * fields first and then the nested records, in the same order. A basic set read from an older file
 * is completed to four slots, with the flying ones named afresh.
 */
#include "model/AnimeRecords.h"

const char* const AnimeSetSlotNames[] = {"立ち", "立ち移動", "飛行", "飛行移動", ""};

// ---------------------------------------------------------------------------------------------

cEdAnimeFrame::cEdAnimeFrame() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdAnimeFrame::SetDefault() {
  Clear();
  m_nTime = 1;
}

void cEdAnimeFrame::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nPattern);
  RegInt(&m_nTime);
  RegInt(&m_bRunCommand);
}

// ---------------------------------------------------------------------------------------------

cEdAnime::cEdAnime() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdAnime::SetDefault() {
  Clear();
  m_vFrames.clear();
  // Clearing first drops the old frames, so just one default frame remains.
  m_vFrames.resize(1);
  m_cSampleKind = 1;
}

void cEdAnime::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strName);
  if (version >= 55) {
    RegShort(&m_sSampleNo);
    RegChar(&m_cSampleKind);
    RegShort(&m_sSampleStart);
  }
}

void cEdAnime::Read(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vFrames);
}

void cEdAnime::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vFrames);
}

// ---------------------------------------------------------------------------------------------

cEdAnimeSet::cEdAnimeSet() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdAnimeSet::SetDefault() {
  Clear();
  m_nInvincibleShift = 4;
  m_nBlockShift = 8;
  m_nFlyShift = 0;
  // Resizing without clearing keeps the animations already there; a shorter list gains default
  // ones and a longer one is cut to four.
  m_vAnimes.resize(kAnimeSetSlots);
  for (int i = 0; i < kAnimeSetSlots; ++i) CheckedAt(m_vAnimes, i).m_strName = AnimeSetSlotNames[i];
}

void cEdAnimeSet::RegisterFields(int version) {
  ClearFieldList();
  RegString(&m_strName);
  RegInt(&m_nInvincibleShift);
  RegInt(&m_nBlockShift);
  if (version >= 119) RegInt(&m_nFlyShift);
}

void cEdAnimeSet::Read(FILE* f) {
  cRecord::Read(f);
  ReadRecords(f, m_vAnimes);
  // Sets before the flying animations had two; every older set is completed to four.
  if (g_nFileVersion < 119) m_vAnimes.resize(kAnimeSetSlots);
  if (g_nFileVersion < 128) {
    m_vAnimes.resize(kAnimeSetSlots);
    // Only the flying slots are renamed, so the two standing names from the file stay.
    CheckedAt(m_vAnimes, kAnimeFly).m_strName = AnimeSetSlotNames[kAnimeFly];
    CheckedAt(m_vAnimes, kAnimeFlyMove).m_strName = AnimeSetSlotNames[kAnimeFlyMove];
  }
}

void cEdAnimeSet::Write(FILE* f) {
  cRecord::Write(f);
  WriteRecords(f, m_vAnimes);
}
