// A check box bound to an int, char or unsigned char field: the field holds BM_GETCHECK's
// state (0 unchecked, 1 checked, 2 indeterminate).
#pragma once

#include <windows.h>

#include "foundation/Control.h"

template <class T>
struct cCheckDesc {
  WORD id = 0;
  T* lpData = nullptr;
};

template <class T>
cCheckDesc<T> InitCheckDesc(int id, T* data) {
  return cCheckDesc<T>{static_cast<WORD>(id), data};
}

template <class T>
class cCheckCtrl : public cControl {
 public:
  using Desc = cCheckDesc<T>;
  cCheckCtrl() : cControl(kCtrlCheckBox) {}

  void Attach(cWindow* dialog, const Desc& desc) {
    cControl::Attach(dialog, desc.id);
    m_lpData = desc.lpData;
  }
  // A char field is sign-extended, an unsigned char zero-extended.
  void DataToCtrl() override {
    if (m_lpData) SetCheck(static_cast<int>(*m_lpData));
  }
  void CtrlToData() override {
    if (m_lpData && m_hWnd) *m_lpData = static_cast<T>(GetCheck());
  }

  T* m_lpData = nullptr;
};
