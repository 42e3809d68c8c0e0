/*
 * Gives the boot record its defaults and field list; the order of the RegInt calls is the order of
 * the list.
 */
#include "game/app/BootSetting.h"

#include "model/StagedRead.h"

cBootSetting g_BootSetting;
cFileState g_BootFile;

void cBootSetting::SetDefault() {
  m_nDrawingMode = 1;
  m_bDontAsk = 0;
}

void cBootSetting::RegisterFields(int) {
  ClearFieldList();
  RegInt(&m_nDrawingMode);
  RegInt(&m_bDontAsk);
}

void cBootSetting::Read(FILE* f) { ReadStaged(*this, f, &cBootSetting::ReadContent); }
