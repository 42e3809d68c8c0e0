// A radio button bound to an int: the button is checked exactly when the int holds the button's
// value, and a checked button stores its value into the int.
#pragma once

#include <windows.h>

#include "foundation/Control.h"

constexpr int kCtrlRadio = 6;

struct cRadioDesc {
  WORD id = 0;
  int* lpData = nullptr;
  int nValue = 0;
};

inline cRadioDesc InitRadioDesc(int id, int* data, int value) { return cRadioDesc{static_cast<WORD>(id), data, value}; }

class cRadioCtrl : public cControl {
 public:
  using Desc = cRadioDesc;
  cRadioCtrl() : cControl(kCtrlRadio) {}

  void Attach(cWindow* dialog, const Desc& desc) {
    cControl::Attach(dialog, desc.id);
    m_lpData = desc.lpData;
    m_nValue = desc.nValue;
  }
  void DataToCtrl() override {
    if (m_lpData) SetCheck(*m_lpData == m_nValue ? BST_CHECKED : BST_UNCHECKED);
  }
  // An unchecked button leaves the int alone: with no button checked the stored value stays.
  void CtrlToData() override {
    if (m_lpData && m_hWnd && GetCheck() != BST_UNCHECKED) *m_lpData = m_nValue;
  }

  int* m_lpData = nullptr;
  int m_nValue = 0;
};
