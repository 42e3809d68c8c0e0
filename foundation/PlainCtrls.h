// Controls bound to nothing: buttons and static texts, attached by item id so that pages can
// enable, show or retitle them.
#pragma once

#include <windows.h>

#include "foundation/Control.h"

struct cPlainDesc {
  WORD id = 0;
};

inline cPlainDesc InitButtonDesc(int id) { return cPlainDesc{static_cast<WORD>(id)}; }

class cButtonCtrl : public cControl {
 public:
  using Desc = cPlainDesc;
  cButtonCtrl() : cControl(kCtrlButton) {}
  void Attach(cWindow* dialog, const Desc& desc) { cControl::Attach(dialog, desc.id); }
};

class cStaticCtrl : public cControl {
 public:
  using Desc = cPlainDesc;
  cStaticCtrl() : cControl(kCtrlStatic) {}
  void Attach(cWindow* dialog, const Desc& desc) { cControl::Attach(dialog, desc.id); }
};
