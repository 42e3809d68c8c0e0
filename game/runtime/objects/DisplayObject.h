// The short-lived things the stage shows over its objects that are not stage objects: message
// windows, the icons that rise over the hero when it takes an item or an extra life, and the
// invisible timers of the game waits. The stage scene keeps them in its display list and draws
// them after everything else; an object whose frame (the advance after its drawing) reports
// that it has expired is erased.
//
// A message renders its text once into a window surface of its own (an element of Off_Msg, its
// definition in Off_MsgDef) and from then on only blits it; the text is rendered again when the
// automatic update changes it or after the surface was re-created on a lost device. A window a
// message lets go is kept for the next message of its size (cStageObjects::m_FreeWindows), and a
// window that shows the text already is not rendered again: a message shown again and again,
// with an ID or without, costs next to nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/runtime/play/ObjectHandle.h"
#include "game/runtime/play/PlayFields.h"

struct DDSURFACEDATA;
struct DDSURFACEDEF;
class cPlayStateVisitor;

enum DisplayKind { kDisplayWait = 0, kDisplayMessage = 1, kDisplayItemIcon = 2, kDisplayExtraLife = 3 };
enum DisplayTime { kDisplayUntilKey = 0, kDisplayUntilStageEnd = 1, kDisplayTimed = 2 };

// The text of `source` with its variable tags replaced: "#" starts a tag, digits give the
// variable's number, "C"/"c" a common and "S"/"s" a stage variable (C wins), "_" starts the
// options (a digit: the digit count, the last one counting; "Z"/"z" zero filling; "P"/"p" a plus
// sign). Any other character ends the tag; a "." ending it belongs to it. Only numbers 1-255 of
// a C or S tag that name an entry of their table are replaced (model/MessageTags.h); every other
// tag (S255 among them) stays as written. Double-byte characters are skipped whole, so a trail
// byte "#" starts nothing.
std::string SubstituteVariables(const std::string& source, const std::vector<int32_t>& common,
                                const std::vector<int32_t>& stage);
// A value as a tag formats it: at least `digits` places (0: as many as it has), leading zeros
// as spaces unless `zeroFill` (the last digit always shows), "-" for a negative value, else "+"
// with `plus`.
std::string FormatTagValue(int32_t value, int digits, bool zeroFill, bool plus);
// The window size of a message text with the message font: its extent plus 2 each way.
SIZE MeasureMessage(const char* text);

// A message window that no message shows, with what it shows.
struct cFreeWindow {
  DDSURFACEDATA* m_lpWindow = nullptr;
  DDSURFACEDEF* m_lpWindowDef = nullptr;
  int32_t m_nWidth = 0, m_nHeight = 0;
  std::string m_strShown;   // the text rendered into it
  int32_t m_nShownFrame = -1;  // with (1) or without (0) the window frame; -1 nothing known
};

// What the position of a display object depends on besides its own fields: the scroll positions
// and, for the owner-relative kinds, the owner's graphic.
struct cPlacementView {
  double scrollX = 0, scrollY = 0;
  int marginX = 10, marginY = 10;  // margin cells of the two scroll axes
  bool hasOwner = false;
  double ownerX = 0, ownerY = 0;
  int gfxOffsetX = 0, gfxOffsetY = 0, gfxWidth = 0, gfxHeight = 0;
};

class cDisplayObject {
 public:
  cDisplayObject(int kind, const char* text, int iconKind, int iconNumber, int iconExtra, int posKind, int cellX,
                 int cellY, int offsetX, int offsetY, int keepOnScreen, int followScreen, int timeKind, int frames,
                 int pause, cCharaHandle owner, int noOpening, int variables, int autoUpdate, int updateInterval, int window,
                 int useId, int id);
  // Set again in place for a message of the same ID and window size: the window is reused.
  void Reset(int kind, const char* text, int iconKind, int iconNumber, int iconExtra, int posKind, int cellX,
             int cellY, int offsetX, int offsetY, int keepOnScreen, int followScreen, int timeKind, int frames,
             int pause, cCharaHandle owner, int noOpening, int variables, int autoUpdate, int updateInterval, int window,
             int useId, int id);
  void Setup(int kind, const char* text, int iconKind, int iconNumber, int iconExtra, int posKind, int cellX, int cellY,
             int offsetX, int offsetY, int keepOnScreen, int followScreen, int timeKind, int frames, int pause,
             cCharaHandle owner, int noOpening, int variables, int autoUpdate, int updateInterval, int window, int useId,
             int id, int keepWindow);

  // One frame's drawing onto `target` (`hold`: play is held), as the frame shows it: nothing in
  // the frame its time runs out or its owner is gone, the message's opening one frame on.
  // Changes nothing (a lost window is rendered again).
  void Draw(DDSURFACEDATA* target, int hold) const;
  // The frame after its drawing: the time counted, the text brought up to date, the position
  // latched, the opening on; 1 when the object has expired and must be erased (its window is
  // released already).
  int Advance(int hold);
  // An automatically updated message's text after the variables, at its update interval (its
  // window made again when its size changed).
  void RefreshText();
  // The time runs out with this frame.
  bool RunsOut(int hold) const;

  // The top-left corner for this frame, latched and kept on the screen as the object's fields
  // say; false when the position needs an owner that is gone. The const one latches nothing:
  // where an unlatched object would be latched.
  bool Place(const cPlacementView& view, int* l, int* m);
  bool Place(const cPlacementView& view, int* l, int* m) const;
  // The view of the stage scene for this object (its owner while it is on the stage).
  cPlacementView CurrentView() const;

  // Renders the text into the window surface (kept as what the window shows).
  void Render();
  // The window shows the object's text as it is to be shown (a lost surface shows nothing).
  bool WindowShowsText() const;
  // Lets the window surface go: kept for a message of its size (up to a bound, the stage's
  // scene being there), else released from Off_Msg and Off_MsgDef.
  void ReleaseWindow();
  // A window surface of the object's size: a kept one (the one showing the object's text
  // first) or a new one; on failure the main window is asked to close.
  bool CreateWindowSurface();

  void Visit(cPlayStateVisitor& visitor) const;

  // The play fields (PlayFields.h); the texts by their hashes.
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_nSerial", &cDisplayObject::m_nSerial);  // the scene's count (StageObjects.h)
    f(kNotPlay, "m_lpWindow", &cDisplayObject::m_lpWindow);  // the window surface, drawing only
    f(kNotPlay, "m_lpWindowDef", &cDisplayObject::m_lpWindowDef);  // its definition, drawing only
    f(kNotPlay, "m_strInWindow", &cDisplayObject::m_strInWindow);  // what the window shows, drawing only
    f(kNotPlay, "m_nInWindowFrame", &cDisplayObject::m_nInWindowFrame);  // the same
    f(kPlay, "m_nKind", &cDisplayObject::m_nKind);
    f(kPlay, "m_strText", &cDisplayObject::m_strText);
    f(kPlay, "m_strSource", &cDisplayObject::m_strSource);
    f(kPlay, "m_nIconKind", &cDisplayObject::m_nIconKind);
    f(kPlay, "m_nIconNumber", &cDisplayObject::m_nIconNumber);
    f(kPlay, "m_nIconExtra", &cDisplayObject::m_nIconExtra);
    f(kPlay, "m_bVariables", &cDisplayObject::m_bVariables);
    f(kPlay, "m_bAutoUpdate", &cDisplayObject::m_bAutoUpdate);
    f(kPlay, "m_nUpdateInterval", &cDisplayObject::m_nUpdateInterval);
    f(kPlay, "m_bWindow", &cDisplayObject::m_bWindow);
    f(kPlay, "m_nPosKind", &cDisplayObject::m_nPosKind);
    f(kPlay, "m_nCellX", &cDisplayObject::m_nCellX);
    f(kPlay, "m_nCellY", &cDisplayObject::m_nCellY);
    f(kPlay, "m_nOffsetX", &cDisplayObject::m_nOffsetX);
    f(kPlay, "m_nOffsetY", &cDisplayObject::m_nOffsetY);
    f(kPlay, "m_nWidth", &cDisplayObject::m_nWidth);
    f(kPlay, "m_nHeight", &cDisplayObject::m_nHeight);
    f(kPlay, "m_bKeepOnScreen", &cDisplayObject::m_bKeepOnScreen);
    f(kPlay, "m_nTimeKind", &cDisplayObject::m_nTimeKind);
    f(kPlay, "m_bFollowScreen", &cDisplayObject::m_bFollowScreen);
    f(kPlay, "m_bLatched", &cDisplayObject::m_bLatched);
    f(kPlay, "m_nLatchX", &cDisplayObject::m_nLatchX);
    f(kPlay, "m_nLatchY", &cDisplayObject::m_nLatchY);
    f(kPlay, "m_bUseId", &cDisplayObject::m_bUseId);
    f(kPlay, "m_nId", &cDisplayObject::m_nId);
    f(kPlay, "m_Owner", &cDisplayObject::m_Owner);
    f(kPlay, "m_nFrames", &cDisplayObject::m_nFrames);
    f(kPlay, "m_bPause", &cDisplayObject::m_bPause);
    f(kPlay, "m_bOpening", &cDisplayObject::m_bOpening);
    f(kPlay, "m_dOpen", &cDisplayObject::m_dOpen);
    f(kNotPlay, "m_bEnded", &cDisplayObject::m_bEnded);  // a mark of the drawing, see below
  }

  int32_t m_nSerial = 0;  // given by the stage's owner of the objects when it is shown
  DDSURFACEDATA* m_lpWindow = nullptr;
  DDSURFACEDEF* m_lpWindowDef = nullptr;
  // The text rendered into the window and whether with the window frame (-1: nothing known).
  std::string m_strInWindow;
  int32_t m_nInWindowFrame = -1;
  int32_t m_nKind = 0;
  std::string m_strText;
  std::string m_strSource;
  int32_t m_nIconKind = 0, m_nIconNumber = 0, m_nIconExtra = 0;
  int32_t m_bVariables = 0;
  int32_t m_bAutoUpdate = 0;
  int32_t m_nUpdateInterval = 0;
  int32_t m_bWindow = 0;
  int32_t m_nPosKind = 0;
  int32_t m_nCellX = 0, m_nCellY = 0;
  int32_t m_nOffsetX = 0, m_nOffsetY = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_bKeepOnScreen = 0;
  int32_t m_nTimeKind = 0;
  int32_t m_bFollowScreen = 0;
  int32_t m_bLatched = 0, m_nLatchX = 0, m_nLatchY = 0;
  int32_t m_bUseId = 0, m_nId = 0;
  cCharaHandle m_Owner;  // the character the owner-relative kinds follow
  int32_t m_nFrames = 0;
  int32_t m_bPause = 0;
  int32_t m_bOpening = 0;
  double m_dOpen = 0;
  // Shown to its end (marked by the frame's advance after the drawing): it leaves right after it
  // (cStageScene::RemoveEnded). Not play state: no hash or copy meets an ended display object.
  bool m_bEnded = false;

 private:
  void SubstituteText();
  // Renders the text into the window surface as it is.
  void RenderText() const;
  // The corner before latching and keeping on the screen.
  bool PlaceFree(const cPlacementView& view, int* l, int* m) const;
  bool LatchesOnScreen() const;
  bool LatchesInStage() const;
};
