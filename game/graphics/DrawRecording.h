// A recording of the drawing calls a screen makes: texts, message windows and rectangle copies,
// with where they go. While a recording is open the calls are written into it instead of being
// drawn, so the layout of a screen can be checked without a display.
#pragma once

#include <string>
#include <vector>

struct DDSURFACEDATA;
class cFont;

struct cDrawCall {
  enum class Kind { Text, Window, Blit };
  Kind kind = Kind::Text;
  const DDSURFACEDATA* target = nullptr;
  int x = 0;
  int y = 0;
  // Window and Blit: the size of the rectangle.
  int w = 0;
  int h = 0;
  // Text: the text, the font and whether a-z would come from the font's lower-case sheet.
  std::string text;
  const cFont* font = nullptr;
  bool lowerSheet = false;
  // Blit: the source rectangle's top-left and the blit flags.
  const DDSURFACEDATA* source = nullptr;
  int sx = 0;
  int sy = 0;
  int flags = 0;
};

// Opening one makes it the recording in effect (one at a time); closing it draws for real again.
class cDrawRecording {
 public:
  cDrawRecording();
  ~cDrawRecording();
  cDrawRecording(const cDrawRecording&) = delete;
  cDrawRecording& operator=(const cDrawRecording&) = delete;

  // The calls of one kind, in order.
  std::vector<cDrawCall> Calls(cDrawCall::Kind kind) const;
  // The text calls drawn at row y, in order.
  std::vector<cDrawCall> TextsAt(int y) const;

  std::vector<cDrawCall> m_vCalls;
};

// The recording in effect, or null when calls are drawn.
cDrawRecording* ActiveDrawRecording();

// The drawing routines' side: each writes its call into the recording in effect and returns
// true, or returns false (nothing written) when no recording is open.
bool RecordTextCall(const DDSURFACEDATA* target, int x, int y, const char* text, const cFont* font, bool lowerSheet);
bool RecordWindowCall(const DDSURFACEDATA* target, int x, int y, int w, int h, const DDSURFACEDATA* windowSurface);
bool RecordBlitCall(const DDSURFACEDATA* target, int x, int y, int w, int h, const DDSURFACEDATA* source, int sx,
                    int sy, int flags);
