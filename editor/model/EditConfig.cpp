/*
 * Keeps the editor's settings and window placements as versioned records. Registration picks the
 * fields a given file version holds, and its order is the file layout. A load is staged: it reads
 * the registered fields, then the placements, fills in values that older files lack and makes the
 * palettes' shown flags agree. A save first merges with the file on disk if the earlier load could
 * not read it.
 */
#include "editor/model/EditConfig.h"

#include <windows.h>

#include <algorithm>

#include "model/StagedRead.h"

const char* const kEditConfigFile = "e_data\\EditConfig.dat";

// ---------------------------------------------------------------------------------------------

cEdWindowPos::cEdWindowPos() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEdWindowPos::SetDefault() {
  Clear();
  m_bShown = 1;
}

void cEdWindowPos::RegisterFields(int version) {
  ClearFieldList();
  if (version >= 72) RegInt(&m_bValid);
  RegInt(&m_nX);
  RegInt(&m_nY);
  RegInt(&m_nWidth);
  RegInt(&m_nHeight);
  if (version >= 122) RegInt(&m_bShown);
}

void cEdWindowPos::Read(FILE* f) {
  cRecord::Read(f);
  // Both corners are clamped to the primary screen's full-screen client area. With a width of
  // 1920, a stored x of 2500 becomes 1920 and one of -8 becomes 0, so a window left of the primary
  // screen moves to its left edge.
  m_nX = std::max(0, std::min(m_nX, GetSystemMetrics(SM_CXFULLSCREEN)));
  m_nY = std::max(0, std::min(m_nY, GetSystemMetrics(SM_CYFULLSCREEN)));
}

void cEdWindowPos::Set(int x, int y, int width, int height) {
  m_bValid = 1;
  m_nX = x;
  m_nY = y;
  m_nWidth = width;
  m_nHeight = height;
}

// ---------------------------------------------------------------------------------------------

cEditConfig::cEditConfig() {
  RegisterFields(kRecordVersion);
  SetDefault();
}

void cEditConfig::SetDefault() {
  Clear();
  m_nStatusBarHeight = 20;
  m_nToolBarHeight = 28;
  m_strNewStageTemplate = "data\\stgq\\Default.stgq_***";
  m_nNewStagePalette = 1;
  m_bEditEventBeforePlacing = 1;
  m_bAutoWorldNumber = 1;
  m_bConvUseTransparent = 1;
  m_nConvLineIn = 1;
  m_nConvLineOut = 15;
  m_strConvOutputFolder = "bmp\\convert";
  for (cEdWindowPos& pos : m_Pos) pos.SetDefault();
}

void cEditConfig::RegisterFields(int version) {
  ClearFieldList();
  if (version >= 288) {
    RegInt(&m_nStatusBarHeight);
    RegInt(&m_nToolBarHeight);
  }
  if (version >= 130) RegInt(&m_nNewStagePalette);
  if (version >= 95) {
    RegInt(&m_nBlockPage);
    RegInt(&m_nCharaPage);
    RegInt(&m_nItemPage);
  }
  if (version >= 198) {
    RegInt(&m_nResizeDirX);
    RegInt(&m_nResizeDirY);
  }
  RegInt(&m_bEditPlacedEvent);
  RegInt(&m_bEditEventBeforePlacing);
  RegInt(&m_bAutoWorldNumber);
  RegInt(&m_bConvUseTransparent);
  RegInt(&m_nConvTransparentIndex);
  if (version >= 87) {
    RegInt(&m_bConvReplaceLine);
    RegInt(&m_nConvLineIn);
    RegInt(&m_nConvLineOut);
  }
  RegInt(&m_bConvOutputToInput);

  // Older files hold an extra string here, and version 130 holds one further down. Each must still
  // be read in its place, or the strings after it would be taken from the wrong position.
  if (version < 129) RegString(&m_strDiscarded);
  if (version >= 73) RegString(&m_strLastStage);
  if (version >= 130) {
    RegString(&m_strNewStageTemplate);
    RegString(&m_strNewStagePaletteFile);
  }
  if (version == 130) RegString(&m_strDiscarded);
  RegString(&m_strConvOutputFolder);
}

void cEditConfig::Read(FILE* f) { ReadStaged(*this, f, &cEditConfig::ReadContent); }

void cEditConfig::ReadContent(FILE* f) {
  const int version = g_nFileVersion;
  cRecord::Read(f);
  // The placements are not registered fields, so they are read here, after the record and in enum
  // order, just as Write puts them out.
  if (version >= 130)
    for (cEdWindowPos& pos : m_Pos) pos.Read(f);
  if (DataFileFailed(f)) return;
  if (version < 198) m_nResizeDirX = m_nResizeDirY = 0;
  if (version < 288) {
    m_nStatusBarHeight = 20;
    m_nToolBarHeight = 28;
  }
  SyncShownFlags();
}

void cEditConfig::Write(FILE* f) {
  SyncShownFlags();
  cRecord::Write(f);
  for (cEdWindowPos& pos : m_Pos) pos.Write(f);
}

void cEditConfig::SyncShownFlags() {
  m_Pos[kPosCommonCharas].m_bShown = m_Pos[kPosCommonItems].m_bShown = m_Pos[kPosCommonBlocks].m_bShown;
  m_Pos[kPosStageCharas].m_bShown = m_Pos[kPosStageItems].m_bShown = m_Pos[kPosStageBlocks].m_bShown;
}

int LoadEditConfig() { return g_EditConfigFile.Load(g_EditConfig, kEditConfigFile); }

int SaveEditConfig() {
  if (g_EditConfigFile.Unread()) {
    cEditConfig saved;
    if (g_EditConfigFile.Load(saved, kEditConfigFile)) {
      cEditConfig defaults;
      // A field goes over the file's value only if this run moved it off its default. If the file
      // holds a tool bar height of 32 and this run still has 28, 32 stays. The placements need
      // their own loop because the configuration's field list does not include them.
      TakeChangedFields(saved, g_EditConfig, defaults);
      for (int i = 0; i < kWindowPlacements; ++i) TakeChangedFields(saved.m_Pos[i], g_EditConfig.m_Pos[i], defaults.m_Pos[i]);
      g_EditConfig = saved;
    }
  }
  return g_EditConfigFile.Save(g_EditConfig, kEditConfigFile);
}
