#include "game/app/BootSetting.h"

#include "model/StagedRead.h"

cBootSetting g_BootSetting;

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

void cBootSetting::ReadContent(FILE* f) {
  cRecord::Read(f);
  if (DataFileFailed(f)) return;
  CheckDataFileRange(f, "drawing mode", m_nDrawingMode, 0, 1);
  CheckDataFileRange(f, "do-not-ask flag", m_bDontAsk, 0, 1);
}
