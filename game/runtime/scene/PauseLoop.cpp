// The nested frame loops in which play stands still: the pause loop of the waits (messages,
// pictures, effects, game waits, the extra-life display) on thPause and the ranking display on
// thRanking. The game thread blocks while one runs, so the two never touch the scene at once.
// Also the pause key of the play.
#include <windows.h>

#include <vector>

#include "foundation/CheckedAt.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/model/SaveNotice.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/KeySource.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/behaviour/PresentationCommands.h"
#include "game/runtime/scene/StageScene.h"
#include "model/SystemData.h"

namespace {

constexpr DWORD kQuitGraceMs = 2000;
constexpr int kButtonDecide = 1;
constexpr int kButtonCancel = 2;
constexpr int kButtonGenre = 8;   // button 4 steps the ranking genre
constexpr int kButtonChannel = 1;  // the ring's button channel
constexpr int kModeMessage = 1;

// One message of the thread's queue: 1 taken (-1 when it was WM_QUIT), 0 none waiting.
int TakeMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  return msg.message == WM_QUIT ? -1 : 1;
}

// The start of a nested frame: pacing and lost surfaces.
void BeginNestedFrame(cPlayEnvironment& env) {
  env.WaitForFrame();
  if (!env.RestoreLostSurfaces()) RequestMainWindowClose();
}

}  // namespace

int cStageScene::CheckPauseKey() {
  if (!IsPlayKeyDown(VK_SPACE)) return 0;
  PlaySystemSound(kSoundMenu);
  m_nResumeState = m_nState;
  m_nResumeStep = m_nStep;
  return 1;
}

int cStageScene::RunPauseLoop() { return PauseLoop(*this); }

int PauseLoop(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);  // the play of a stage scene
  if (scene.m_bQuit) return 0;
  cPlayEnvironment& env = PlayEnvironment();
  // The loop's own input: the play's states are not touched while it runs.
  std::vector<cInputState> input(g_InputStates.size());
  for (size_t i = 0; i < input.size(); ++i) input[i] = g_InputStates[i];
  // A decide button already down when the wait begins (held at the last poll, or still held from
  // the wait that has just ended with it) ends no wait for the key: it counts again once let go,
  // so one press never ends the waits that follow it unseen. The poll's own buttons tell, not the
  // play's: those may have been cleared (a blocked hero's buttons, the hold after a wait) or come
  // from a replay's record while the player holds the key.
  bool decideHeld = scene.m_bHoldButtons != 0 || (!input.empty() && (input[0].m_wPolledButtons & kButtonDecide));
  if (!input.empty()) {
    input[0].ClearRing();
    input[0].ResetKeyRuns();
    input[0].ClearDirections();
    input[0].ClearButtons();
  }
  cPauseLoopParams& p = scene.m_PauseLoop;
  DWORD quitSince = 0;
  bool quitSeen = false;
  for (;;) {
    const int taken = TakeMessage();
    if (taken < 0) break;
    if (taken > 0) continue;
    if (!env.IsActive()) {
      Sleep(1);
      continue;
    }
    if (scene.m_bQuit) {
      if (!quitSeen) {
        quitSeen = true;
        quitSince = GetTickCount();
      } else if (GetTickCount() - quitSince >= kQuitGraceMs) {
        PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
      }
      Sleep(1);
      continue;
    }
    BeginNestedFrame(env);
    env.PollInput(input);
    if (input.empty()) break;
    cInputState& in = input[0];
    if (!(in.m_wButtons & kButtonDecide)) decideHeld = false;
    if (in.m_wButtons == 0) scene.m_bHoldButtons = 0;  // all let go: the play need not hold them
    in.RecordRing();
    in.LatchButtons(0);
    if (HandleReplaySaveKeys()) continue;
    if (p.m_nGuard > 0) {
      --p.m_nGuard;
    } else if (p.m_bWaitKey) {
      if (!decideHeld && (in.m_wButtons & kButtonDecide) && !(in.RingValueAt(kButtonChannel, 1) & kButtonDecide)) {
        PlaySystemSound(p.m_nMode == kModeMessage ? kSoundMessageAdvance : kSoundDecide);
        scene.m_bHoldButtons = 1;
        break;
      }
    } else if (--p.m_nFrames < 0) {
      break;
    }
    scene.DrawFrame(0, 1, 0, 1);
    env.Present();
  }
  return 1;
}

int RankingDisplayLoop(cStagePlay& play) {
  cStageScene& scene = static_cast<cStageScene&>(play);  // the play of a stage scene
  cPlayEnvironment& env = PlayEnvironment();
  const int kind = env.GameKind();
  g_PlayState.StepRankingGenre(kind, 0);
  // A registration that could not be saved was not made: no sign at a place, and the notice.
  const bool saved = !(SaveNoticeUp() && SaveNoticeKind() == PlayerSave::Ranking);
  // Decide or cancel closes the panel, each with its own sound.
  int sound = kSoundDecide;
  for (;;) {
    const int taken = TakeMessage();
    if (taken < 0) return 1;
    if (taken > 0) continue;
    if (!env.IsActive()) {
      Sleep(1);
      continue;
    }
    BeginNestedFrame(env);
    env.PollInput(g_InputStates);
    cInputState& in = CheckedAt(g_InputStates, 0);
    in.LatchButtons(0);
    in.ApplyKeyRepeat();
    if (in.m_wButtons & kButtonDecide) break;
    if (in.m_wButtons & kButtonCancel) {
      sound = kSoundCancel;
      break;
    }
    if ((in.m_wButtons & kButtonGenre) && g_SystemData.CountModeFlags(kind) > 1) {
      PlaySystemSound(kSoundPage);
      g_PlayState.StepRankingGenre(kind, 1);
    }
    scene.DrawFrame(0, 1, 0, 1);
    const int genre = g_PlayState.m_nRankingGenre;
    env.DrawRankingTable(184, 64, genre, saved ? CheckedAt(scene.m_vnRankPos, genre) : -1);
    DrawSaveNotice();
    env.Present();
  }
  ClearSaveNotice();
  PlaySystemSound(sound);
  return 1;
}
