// A stage of the sample project opened on a play bench, with a play environment of its own
// values installed. What the tests of one process share and a play changes (the play state, the
// input states, the replay-keys setting, the replay buffers, the scene and environment
// pointers) is given back when it goes, also when a test stops at a failed assertion, so a later
// test starts from the state this one found.
#pragma once

#include <string>
#include <vector>

#include "PlayBench.h"
#include "TestSupport.h"
#include "game/model/SaveData.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/SystemData.h"

namespace test {

class cSampleBench {
 public:
  // `stage`: the stage file in the project's folder, as the game names it.
  explicit cSampleBench(const char* stage = "data\\stgq\\stage1.stgq_677")
      : m_SavedState(g_PlayState),
        m_SavedInput(g_InputStates),
        m_nSavedReplayKeys(g_SystemData.m_bReplaySaveKeys),
        m_Project(SampleFolder(), stage, SampleFolder() + "\\..\\bmp"),
        m_Play(m_Project, bench::BenchDisplay::DirectDraw) {}
  ~cSampleBench() {
    g_pStageScene = nullptr;
    SetPlayEnvironment(nullptr);
    g_ReplayBuffer0.Clear();
    g_ReplayBuffer1.Clear();
    g_SystemData.m_bReplaySaveKeys = m_nSavedReplayKeys;
    g_PlayState = m_SavedState;
    g_InputStates = m_SavedInput;
  }
  cSampleBench(const cSampleBench&) = delete;
  cSampleBench& operator=(const cSampleBench&) = delete;

  // Opens the bench (Play().Failure() names a failed step) and installs the values; the play
  // state and the input states as they then are are what each attempt starts from (ToStart).
  bool Open() {
    if (!m_Play.Open()) return false;
    SetPlayEnvironment(&m_Values);
    m_StartState = g_PlayState;
    m_StartInput = g_InputStates;
    return true;
  }
  // The play state and the input states given back as Open found them, for an attempt's start.
  void ToStart() const {
    g_PlayState = m_StartState;
    g_InputStates = m_StartInput;
  }
  bench::cPlayBench& Play() { return m_Play; }
  cPlayValues& Values() { return m_Values; }

  // The sample project's default\ folder beside the test programs (its bmp\ beside that).
  static std::string SampleFolder() { return ProgramFolder() + "\\..\\project\\default"; }

 private:
  const cSaveData m_SavedState;
  const std::vector<cInputState> m_SavedInput;
  const int m_nSavedReplayKeys;
  bench::cFolderProject m_Project;
  bench::cPlayBench m_Play;
  cPlayValues m_Values;
  cSaveData m_StartState;
  std::vector<cInputState> m_StartInput;
};

}  // namespace test
