// The boot settings (user_data\Boot.dat): the drawing mode chosen in the start-up dialog and
// whether that dialog is shown again. Read and written only while System.ini leaves the device
// open (Direct3D 2 or more).
#pragma once

#include <cstdint>

#include "foundation/FileState.h"
#include "foundation/Record.h"

constexpr const char* kBootSettingPath = "user_data\\Boot.dat";

class cBootSetting : public cRecord {
 public:
  int32_t m_nDrawingMode = 1;  // 1 Direct3D, any other value DirectDraw
  int32_t m_bDontAsk = 0;      // non-zero: the dialog is not shown, the stored mode is used

  cBootSetting() { SetDefault(); }
  // Direct3D, the dialog shown.
  void SetDefault();
  void RegisterFields(int version) override;
  // Read into a copy that is taken over only when the file was whole.
  void Read(FILE* f) override;

 private:
  void ReadContent(FILE* f) { cRecord::Read(f); }
};

extern cBootSetting g_BootSetting;
// user_data\Boot.dat as its last load found it: a file that could not be read is not saved over
// until it is read.
extern cFileState g_BootFile;
