// A trackbar bound to an int field, with an optional numeric edit that displays its position.
#pragma once

#include <windows.h>

#include "editor/framework/EditValCtrl.h"
#include "foundation/Control.h"

struct cTrackBarDesc {
  WORD id = 0;
  int* lpData = nullptr;
  int nMin = 0;
  int nMax = 0;
  int nPageSize = 0;
  int nLineSize = 0;
  WORD displayId = 0;  // 0: no display edit
};

inline cTrackBarDesc InitTrackBarDesc(int id, int* data, int minimum, int maximum, int pageSize, int lineSize,
                                      int displayId) {
  return cTrackBarDesc{static_cast<WORD>(id), data, minimum, maximum, pageSize, lineSize,
                       static_cast<WORD>(displayId)};
}

class cTrackBarCtrl : public cControl {
 public:
  using Desc = cTrackBarDesc;
  cTrackBarCtrl() : cControl(kCtrlTrackbar) {}

  // Sets range, page and line sizes and the position; the display edit (not registered with
  // the dialog: its typing is filtered but never stored) shows the field.
  void Attach(cWindow* dialog, const Desc& desc);
  void SetPos(int value);
  void Enable(int enable) override;
  void DataToCtrl() override;
  // The field follows the trackbar only here, not while it is dragged.
  void CtrlToData() override;
  // The display edit follows the trackbar; 0, so other controls still see the message.
  int OnScroll(WPARAM wParam, LPARAM lParam) override;

  int* m_lpData = nullptr;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nPageSize = 0;
  int m_nLineSize = 0;
  cEditValCtrl<int> m_Display;
};
