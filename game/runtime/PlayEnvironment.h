// What the play needs to know of the program around it: the mode being played, the game kind,
// whether the editor started this run as a test play, and the frame rate the frame driver keeps.
// The game program installs its frame driver's view; until then (and in the runtime's tests) a
// plain set of values answers.
#pragma once

// Play modes as the title menu numbers them; 4 plays a replay.
constexpr int kPlayModeReplay = 4;

class cPlayEnvironment {
 public:
  virtual ~cPlayEnvironment() = default;
  virtual int PlayMode() const = 0;
  virtual int GameKind() const = 0;
  // Started by the editor for a test play (both the launched-by-editor and the test-play flag).
  virtual int IsEditorTestPlay() const = 0;
  virtual void SetFrameRate(int framesPerSecond) = 0;
};

// The values a test sets directly.
class cPlayValues : public cPlayEnvironment {
 public:
  int PlayMode() const override { return m_nPlayMode; }
  int GameKind() const override { return m_nGameKind; }
  int IsEditorTestPlay() const override { return m_bEditorTestPlay; }
  void SetFrameRate(int framesPerSecond) override { m_nFrameRate = framesPerSecond; }

  int m_nPlayMode = 3;
  int m_nGameKind = 2;
  int m_bEditorTestPlay = 0;
  int m_nFrameRate = 60;
};

// The installed environment (a cPlayValues of the runtime's own while none is installed).
cPlayEnvironment& PlayEnvironment();
// Installs an environment; null puts the runtime's own values back.
void SetPlayEnvironment(cPlayEnvironment* environment);
