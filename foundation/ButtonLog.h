// The program's history of the mouse-button presses and releases of its window thread, in the
// order that thread's message loops take them, each with the window it went to.
//
// Windows ask for the buttons at different times (on each of their messages, on the idle pass),
// and a button state read from the system at such a time says nothing of where a press or a
// release was made, nor of one that came and went between two readings. The history keeps every
// press and release: each window reads it from where it last read (cButtonReader) and learns what
// was made in it, whatever other windows read in between.
#pragma once

#include <windows.h>

#include <cstdint>

// Button indices of the history.
enum MouseButton { kLeftButton = 0, kRightButton = 1 };

// One press or release: the button, whether it went down, and the window its message went to
// (null: a release made outside the program, which the history learnt from the button's state).
struct cButtonEdge {
  HWND window = nullptr;
  int button = kLeftButton;
  int down = 0;
};

// Keeps the history while it lives. The program has one history, of one thread: the first holder
// installs a mouse hook on the thread that makes it (the program's window thread), which notes
// every button message as a message loop of that thread removes it from the queue (presses,
// double clicks and releases, in the client area or not). Holders nest, on whatever thread: a
// later one only raises the count, and the last one to go removes the hook. Without a holder the
// history stays empty.
class cButtonLog {
 public:
  cButtonLog();
  ~cButtonLog();
  cButtonLog(const cButtonLog&) = delete;
  cButtonLog& operator=(const cButtonLog&) = delete;

  // Whether a holder keeps the history.
  static int IsKept();
  // The number of the next edge; it grows by one with every press and release noted.
  static uint64_t Next();
  // The edge of that number, while the history still holds it (the last 64); false otherwise.
  static bool At(uint64_t number, cButtonEdge* edge);
  // Ends a press whose release went to another program: when the history has had the button
  // down for a moment (the system's state may lag the press), the system has it up and no
  // button message waits in the queue, a release without a window is noted.
  static void EndPressReleasedOutside(int button, int downNow);
};

// What one window reads of the history: the presses and releases made in it or in its children,
// the releases of the presses made in it wherever they were made, and the right clicks (press
// and release both in it). What a reading does not ask for waits for the next one.
class cButtonReader {
 public:
  // Reads the edges noted since the last reading. The first reading of a window starts at the
  // history's end: what came before it is not its own.
  void Read(HWND window);
  // Whether a press (a release) of the button was read since the last call; the call clears it.
  int TakePressed(int button);
  int TakeReleased(int button);
  // Whether a right click was read since the last call; the call clears it.
  int TakeRightClick();

 private:
  uint64_t m_nNext = 0;  // 0: nothing read yet
  HWND m_hWindow = nullptr;
  int m_bPressed[2] = {0, 0};
  int m_bReleased[2] = {0, 0};
  int m_bPressHere[2] = {0, 0};  // the button's last press was made in the window
  int m_bRightClick = 0;
};
