// The runtime's bench: a temporary project loaded through the game's data model, a 640 x 480
// window that is never shown with the real display (Direct3D or DirectDraw: drawing changes what
// the play keeps, so the bench draws for real), scripted keys, a recording request sink and a box
// answerer installed, and frames stepped as the frame driver steps them, without pacing, with
// the play state's hash kept for every frame. Benches need no focus and run side by side.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BenchProject.h"
#include "RecordingRequestSink.h"
#include "ScriptedKeySource.h"
#include "TestSupport.h"
#include "model/Block.h"
#include "model/Flow.h"
#include "model/Shot.h"

class cStageScene;

namespace bench {

enum class BenchDisplay { Direct3D, DirectDraw };

class cPlayBench {
 public:
  cPlayBench(cProjectSource& project, BenchDisplay display);
  ~cPlayBench();
  cPlayBench(const cPlayBench&) = delete;
  cPlayBench& operator=(const cPlayBench&) = delete;

  // Makes the project, loads it (databases, System.dat, step tables, key configuration, world
  // map, common palette, the stage), opens the window and the display. False when a step
  // failed; Failure() names it.
  bool Open();
  const std::string& Failure() const { return m_Failure; }

  // What a frame runs after the input poll (the play frame, once it exists). With `presents`
  // the frame ends with its own present (the frame driver's), and Step makes none.
  void SetFrame(std::function<void()> frame, bool presents = false) {
    m_Frame = std::move(frame);
    m_bFramePresents = presents;
  }
  // Runs `frames` frames: messages, the input poll, the frame, the present; keeps each hash.
  void Step(int frames);
  const std::vector<uint64_t>& Hashes() const { return m_Hashes; }
  // Whether Step hashes the play state (on by default). A bench that plays for thousands of
  // frames with many objects turns it off: the hash reads every object each frame.
  void KeepHashes(bool keep) { m_bKeepHashes = keep; }

  cScriptedKeySource& Keys() { return m_Keys; }
  cRecordingRequestSink& Requests() { return m_Requests; }
  // The texts of the boxes answered (Yes for a question, else OK).
  const std::vector<std::string>& Boxes() const { return m_Boxes; }
  // WM_CLOSE messages that reached the window.
  int CloseMessages() const;
  HWND Window() const { return m_hWnd; }
  const std::string& Folder() const { return m_Folder.Path(); }

 private:
  bool Fail(const std::string& step);
  bool LoadProject();
  bool OpenDisplay();
  void PumpMessages();

  cProjectSource& m_Project;
  BenchDisplay m_Display;
  test::TempDir m_Folder{true};
  cScriptedKeySource m_Keys;
  cRecordingRequestSink m_Requests;
  std::vector<std::string> m_Boxes;
  std::function<void()> m_Frame;
  std::vector<uint64_t> m_Hashes;
  bool m_bKeepHashes = true;
  bool m_bFramePresents = false;
  std::string m_Failure;
  HWND m_hWnd = nullptr;
  HWND m_hPreviousMain = nullptr;
};

// A scene whose stage is set up directly, made ready as the scene's start-up makes it: its
// ranking slots, the sample project's bitmaps copied beside the bench's project, and the
// per-stage surfaces (shot sheets, character bitmaps, swords, effects). False when the copy
// failed.
bool PrepareBenchScene(cStageScene& scene);

// The stage g_Stage holds, as a test or a bench made it, set up in `scene` from its start as the
// game sets up a stage it loaded: its settings are the ones the restart after a miss takes again
// (g_StageSettings), not those of the stage the bench loaded. `scene` is prepared
// (PrepareBenchScene).
void SetUpMadeStage(cStageScene& scene);

// A command of movement kind `kind` with `params` (those not given 0), and a "常時" flow of
// `commands`.
cEdCommand MoveCommand(int kind, std::vector<int32_t> params = {});
cEdFlow AlwaysFlow(std::vector<cEdCommand> commands);

// A "常時" flow of one command of movement kind `kind` (a firing or a summon), 0.1 s long, so
// that it fires every 0.1 s with `detail`.
cEdFlow RepeatedFiringFlow(int kind, const cEdShot& detail);

// A condition that stage variable `index` (common variable `index` with `common`) equals `value`.
cEdCond VariableEquals(int index, int value, bool common = false);

// Blocks that pass, of graphic `graphic`, on columns x0 to x1 of row y in the back layer and of
// row y + 1 in the front layer, each shown while common variable 0 equals a random 0 or 1: every
// time a block's condition is asked it takes a draw from the play's generator.
std::vector<cEdBlock> CoinTossBlocks(int graphic, int x0, int x1, int y);

// A "常時" flow of waits that pause play, in turn: a game wait of `waitTenths` tenths of a second
// (none for 0), a message of `text` and picture 1 of the picture database, both at the screen's
// centre and shown until the advance key.
cEdFlow KeyWaitFlow(int waitTenths, const std::string& text);

}  // namespace bench
