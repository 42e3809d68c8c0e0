// A picture of the picture database shown by the picture command. It draws the surface of its
// file that the play loaded and keeps (KeptPictures.h: one a file and memory kind, kept while a
// picture draws it and otherwise within a budget), so a picture shown again costs no load.
#pragma once

#include <cstdint>

#include "game/runtime/play/PlayFields.h"

struct DDSURFACEDATA;
struct cKeyedBlit;
class cPlayStateVisitor;

class cPictureObject {
 public:
  void Setup(int picture, double x, double y, int width, int height, int followScreen, int front, int scalePercent,
             int timeKind, int frames, int pause, int useId, int id);
  // One frame's drawing of its surface onto `target`: nothing in the frame its display time runs
  // out. Changes nothing.
  void Draw(DDSURFACEDATA* target, int hold) const;
  // The blit Draw makes; false when it draws nothing.
  bool Blit(int hold, cKeyedBlit* blit) const;
  // The frame's count after its drawing, and the latch of its position; 1 when the display time
  // has run out.
  int Advance(int hold);
  // The screen position of this frame (latched at the first drawing when it follows the screen).
  void ScreenPosition(double scrollX, double scrollY, int* x, int* y);
  void ScreenPosition(double scrollX, double scrollY, int* x, int* y) const;
  // The time runs out with this frame.
  bool RunsOut(int hold) const;

  void Visit(cPlayStateVisitor& visitor) const;

  // The play fields (PlayFields.h).
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_nSerial", &cPictureObject::m_nSerial);  // the scene's count (StageObjects.h)
    f(kNotPlay, "m_lpSurface", &cPictureObject::m_lpSurface);  // the loaded surface, drawing only
    f(kPlay, "m_nPicture", &cPictureObject::m_nPicture);
    f(kPlay, "m_dX", &cPictureObject::m_dX);
    f(kPlay, "m_dY", &cPictureObject::m_dY);
    f(kPlay, "m_nWidth", &cPictureObject::m_nWidth);
    f(kPlay, "m_nHeight", &cPictureObject::m_nHeight);
    f(kPlay, "m_bStretch", &cPictureObject::m_bStretch);
    f(kPlay, "m_bFront", &cPictureObject::m_bFront);
    f(kPlay, "m_nTimeKind", &cPictureObject::m_nTimeKind);
    f(kPlay, "m_nFrames", &cPictureObject::m_nFrames);
    f(kPlay, "m_bPause", &cPictureObject::m_bPause);
    f(kPlay, "m_bFollowScreen", &cPictureObject::m_bFollowScreen);
    f(kPlay, "m_bLatched", &cPictureObject::m_bLatched);
    f(kPlay, "m_nLatchX", &cPictureObject::m_nLatchX);
    f(kPlay, "m_nLatchY", &cPictureObject::m_nLatchY);
    f(kPlay, "m_bUseId", &cPictureObject::m_bUseId);
    f(kPlay, "m_nId", &cPictureObject::m_nId);
    f(kNotPlay, "m_bEnded", &cPictureObject::m_bEnded);  // a mark of the drawing, see below
  }

  int32_t m_nSerial = 0;  // given by the stage's owner of the objects when it is shown
  DDSURFACEDATA* m_lpSurface = nullptr;  // a kept surface, never let go while the picture is shown
  int16_t m_nPicture = 0;
  double m_dX = 0, m_dY = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_bStretch = 0;
  int32_t m_bFront = 0;
  int32_t m_nTimeKind = 0;
  int32_t m_nFrames = 0;
  int32_t m_bPause = 0;
  int32_t m_bFollowScreen = 0;
  int32_t m_bLatched = 0, m_nLatchX = 0, m_nLatchY = 0;
  int32_t m_bUseId = 0, m_nId = 0;
  // Shown to its end (marked by the frame's advance after the drawing): it leaves right after it
  // (cStageScene::RemoveEnded). Not play state: no hash or copy meets an ended picture.
  bool m_bEnded = false;
};
