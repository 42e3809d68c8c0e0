// A drawing area of a page: the control's window device context and a 32-bit drawing bitmap
// of the drawing size that pages draw into and copy to the control.
#pragma once

#include <windows.h>

#include "editor/framework/DibBitmap.h"
#include "foundation/Control.h"

struct cPictureDesc {
  WORD id = 0;
  int nWidth = 0;  // 0 in either: the control keeps its size
  int nHeight = 0;
};

inline cPictureDesc InitPictureDesc(int id, int width, int height) {
  return cPictureDesc{static_cast<WORD>(id), width, height};
}

class cPictureCtrl : public cControl {
 public:
  using Desc = cPictureDesc;
  cPictureCtrl() : cControl(kCtrlPicture) {}
  // A copy refers to the same window but owns no drawing objects of its own.
  cPictureCtrl(const cPictureCtrl& other) : cControl(other) {}
  cPictureCtrl& operator=(const cPictureCtrl& other);
  ~cPictureCtrl() override { ReleaseWindowDC(); }

  // Takes the control's device context; a size makes the control that size in place. A
  // bitmap that cannot be created leaves the picture without one.
  void Attach(cWindow* dialog, const Desc& desc);
  // Copies the drawing bitmap into the control.
  void Present();

  HDC m_hWindowDC = nullptr;
  HWND m_hDCWnd = nullptr;  // the window the device context belongs to
  cDibBitmap m_Bitmap;

 private:
  void ReleaseWindowDC();
};
