#include "game/app/BootSetting.h"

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
