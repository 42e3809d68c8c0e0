/*
 * Drives a played stage as a state machine: Run sets the scene up while the state is -1, then
 * hands each frame to the handler of the current state. The usual path is fade-in, start banners,
 * play, then clear, miss menu or game over, and fade-out, which puts the state back to -1. Menus
 * and the clear screen use step 0 for first-frame preparation and step 1 for running. The banners
 * and the clear screen share one counter, so whoever finishes with it resets it. Handlers that
 * show a held stage draw it first and their words or menu over it.
 */
#include "game/runtime/scene/StageScene.h"

#include <exception>
#include <new>
#include <string>

#include "foundation/CheckedAt.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"
#include "game/graphics/ScreenEffects.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/GameOption.h"
#include "game/model/SaveData.h"
#include "game/model/StageLoading.h"
#include "game/model/SystemTextMenu.h"
#include "game/runtime/objects/Chara.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/play/KeySource.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayStateHash.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/behaviour/StatusFields.h"
#include "model/Stage.h"

namespace {

constexpr int kBannerFrames = 79;  // each start banner shows this many frames
// Compared with m_nBannerTime, which grows by 4 a frame while the clear word is shown: 200 is
// reached after 50 frames.
constexpr int kClearWait = 200;    // the clear screen takes the decide button from this count on
constexpr int kMenuY = 272;
constexpr uint16_t kDecideButton = 1;
constexpr uint16_t kCancelButton = 2;
constexpr int kAllButtons = 0;  // every button

// Wraps a member handler as a plain function taking cScene&, the form the handler table holds. The
// downcast is valid because only the constructor of cStageScene installs these wrappers.
template <void (cStageScene::*handler)()>
void StateHandler(cScene& scene) {
  (static_cast<cStageScene&>(scene).*handler)();
}

}  // namespace

// Lists and vectors start empty; the stage set-up sizes them.
cStageScene::cStageScene(FrameDrawing drawing) : m_FrameDrawing(drawing) {
  g_StageBgmNo = 0;
  // The position in this table is the state number, so the order must match StageSceneState: entry
  // 0 is the fade-in, entry 7 the fade-out.
  m_Handlers = {&cScene::FadeInHandler,
                &StateHandler<&cStageScene::ShowStartBanner>,
                &StateHandler<&cStageScene::PlayFrame>,
                &StateHandler<&cStageScene::PauseMenu>,
                &StateHandler<&cStageScene::StageClear>,
                &StateHandler<&cStageScene::MissMenu>,
                &StateHandler<&cStageScene::GameOver>,
                &cScene::FadeOutHandler};
  m_nState = -1;
}

cStageScene::~cStageScene() {
  // Takes the full first-entry list whichever way the scene was entered, since a re-entry reloads
  // only part of it.
  for (int index : StageSurfaceList(0)) DDReleaseSurface(&g_SysSurfaces[index]);
  DDReleaseSurfaceVector(g_CharaExcSurfaces);
  DDReleaseSurfaceVector(g_SwordSurfaces);
  DDReleaseSurfaceVector(g_EffectSurfaces);
  DDReleaseSurfaceVector(g_SceneSurfaces);
  ReleasePictures();
  ReleaseMessageSurfaces();
}

void cStageScene::Run() {
  // The frame's sounds go to the main window together, at its end.
  const cFrameSounds sounds;
  // A fixed point: no pass holds an object the last frame removed.
  m_Objects.ReleaseRemoved();
  // Guards both the set-up and the state handler. The inner handlers catch only texts, so a
  // std::bad_alloc from Init passes them and ends up here.
  try {
    if (m_nState == -1) {
      try {
        Init();
      } catch (const char* text) {
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        ErrorLog("%s", text);
        RequestMainWindowClose();
      } catch (const std::string& text) {
        ErrorLog("%s", text.c_str());
        RequestMainWindowClose();
      }
      // Set even after a failed Init; otherwise each following frame would attempt the set-up
      // again.
      m_nState = 0;
    }
    RunState();
  } catch (const std::bad_alloc&) {
    EndForLackOfMemory();
  }
}

void cStageScene::EndForLackOfMemory() {
  // What the attempt made goes first: the box and the scenes after it need memory.
  m_Objects.Clear();
  // The exception may have left a call halfway, with these still referring to characters, flows or
  // commands of the objects just cleared.
  m_SubStepCharas.Clear();
  m_pCurChara = nullptr;
  m_pCurFlow = nullptr;
  m_pCurCommand = nullptr;
  ReportLog("ステージのプレイ中にメモリが不足しました。ステージを終了します");
  ErrorBox("メモリが不足しています！");
  cPlayEnvironment& env = PlayEnvironment();
  m_nStep = 0;
  m_nState = -1;
  if (env.IsTestPlay()) {
    // The stage is all a test play has: it ends as its quit ends it.
    RequestMainWindowClose();
    return;
  }
  // Tested before the game kind, so a replay of a story or challenge stage returns to the title
  // and not to the map or the stage select.
  if (env.PlayMode() == kPlayModeReplay) {
    env.RequestScene(kTitleSceneId);
  } else if (env.GameKind() == kGameStory) {
    // Back on the road the hero came by, as after a miss (the world map does not start the
    // stage again at once).
    g_PlayState.m_bMissReturn = 1;
    env.RequestScene(kWorldMapSceneId);
  } else if (env.GameKind() == kGameChallenge) {
    env.RequestScene(kStageSelectSceneId);
  } else {
    env.RequestScene(kTitleSceneId);
  }
  env.LeaveStage();
}

void cStageScene::Init() {
  m_vnRankPos.resize(kRankingGenres);
  m_vnRankValue.resize(kRankingGenres);
  cPlayEnvironment& env = PlayEnvironment();
  m_Overlay = SelectOverlaySurfaces(env.VideoStretch());
  FillBackgroundSlots();
  // Coming from the stage scene itself counts as a re-entry: only the background slots are loaded
  // again, and the play's state and the character, sword and effect images are not set up anew.
  const int reentry = env.PreviousScene() == kStageSceneId;
  const std::vector<int> list = StageSurfaceList(reentry);
  if (!DDLoadSurfaces(g_SysSurfaces, list.data(), static_cast<int>(list.size()))) {
    RequestMainWindowClose();
    return;
  }
  if (!reentry) {
    BuildShotCellSheets();
    LoadCharaBitmaps();
    LoadSwordImages();
    LoadEffectImages();
    // The reset comes before the life is taken, so the first attempt is paid from the fresh play.
    ResetPlay();
    LoseLife(g_PlayState);
  }
  // The status and code commands that change the hero's view range rebuild its sight mask.
  SetSightMaskBuilder([] {
    // Looks up the scene and the hero at each call instead of capturing them, as the builder stays
    // registered beyond this function. A hero that sees the whole screen needs no mask.
    const cHero* hero = FirstPlayer();
    if (g_pStageScene && hero && hero->m_Record.m_cSight != kSightWholeScreen) g_pStageScene->BuildSightMask();
  });
  // A set-up that cleared the stage shows the clear once the stage has faded in.
  m_nAfterFadeIn = SetStage(reentry, 1) ? kStageClear : kStageStartBanner;
  g_MenuCursor.Reset();
  m_nStep = 0;
}

void cStageScene::StartScreenColour(const std::vector<int32_t>& params) { m_ScreenColour.Start(params); }

void cStageScene::FadeIn() {
  DrawFrame(0, 1, 0, 1);
  // Called once a frame; the state moves on only when it reports the fade as finished.
  if (DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, PlayEnvironment().FadeSpeed(), BasePalette, 0)) {
    m_nState = m_nAfterFadeIn;
    m_nStep = 0;
  }
}

// Shows the stage number, then the ready word, each only if the stage asks for it. The counters
// are incremented after the comparison, so values 0 to 78 give 79 frames; the next call falls
// through to the following banner at once. With both banners on, play starts on the 159th call. An
// editor test play skips them all.
void cStageScene::ShowStartBanner() {
  DrawFrame(0, 1, 0, 1);
  DDSURFACEDATA* words = &g_SysSurfaces[kSysWord];
  if (!PlayEnvironment().IsEditorTestPlay()) {
    if (PlayEnvironment().PlayMode() == kPlayModeReplay) {
      if (m_nBannerTime++ < kBannerFrames) {
        DDBlt(&BackBufferSD, 256, 224, 128, 32, words, 0, 32, 1);
        return;
      }
    } else {
      if (g_Stage.m_bShowStageNo && m_nBannerTime++ < kBannerFrames) {
        DDBlt(&BackBufferSD, 256, 224, 128, 32, words, 0, 0, 1);
        const int number = g_PlayState.StageBannerNumber(PlayEnvironment().GameKind());
        DDDrawNumber(&BackBufferSD, 384, 224, 32, 32, words, 0, 128, 1, number, 0, 0);
        return;
      }
      if (g_Stage.m_bShowReady && m_nBannerTime2++ < kBannerFrames) {
        DDBlt(&BackBufferSD, 280, 224, 80, 32, words, 160, 0, 1);
        return;
      }
    }
  }
  if (cHero* hero = FirstPlayer()) hero->m_Anime.Set(hero->m_bFlying ? 2 : 0, 1);
  // The same counter times the banner of the next attempt.
  m_nBannerTime = 0;
  m_nState = kStagePlay;
}

namespace {

// The retry entry of the pause menu, by the game kind's rule.
bool RetryOffered() {
  // Story play indexes its list by m_nWorldNo itself, challenge play by m_nWorldNo - 1: challenge
  // number 1 reads result 0, and number 0 offers no retry. The range tests must stay in front of
  // the indexing.
  switch (PlayEnvironment().GameKind()) {
    case kGameStory:
      return g_SystemData.m_bStoryRetry && g_PlayState.m_nWorldNo >= 0 &&
             static_cast<size_t>(g_PlayState.m_nWorldNo) < g_PlayState.m_vnWorldClear.size() &&
             g_PlayState.m_vnWorldClear[static_cast<size_t>(g_PlayState.m_nWorldNo)] != 0;
    case kGameChallenge:
      return g_SystemData.m_bChallengeRetry && g_PlayState.m_nWorldNo >= 1 &&
             static_cast<size_t>(g_PlayState.m_nWorldNo - 1) < g_PlayState.m_vStageResult.size() &&
             g_PlayState.m_vStageResult[static_cast<size_t>(g_PlayState.m_nWorldNo - 1)].m_bCleared != 0;
    case kGameFree:
      return true;
    default:
      return false;
  }
}

cInputState& Player1Input() { return CheckedAt(g_InputStates, 0); }

// Latches the buttons and repeats the cursor keys of player 1 as menus want them.
cInputState& MenuInput() {
  cInputState& input = Player1Input();
  input.LatchButtons(kAllButtons);
  input.ApplyKeyRepeat();
  return input;
}

// The cursor sound of a move up or down.
void MenuCursorSound(int keys) {
  if (keys & (4 | 8)) PlaySystemSound(kSoundCursor);
}

int CursorRow() { return g_MenuCursor.Top()->m_nRow; }

// The 16 x 16 cursor of the accessory sheet at the cursor's place.
void DrawMenuCursor() {
  const MenuCursorLevel& c = *g_MenuCursor.Top();
  DDBlt(&BackBufferSD, c.m_nX, c.m_nY, 16, 16, &g_SysSurfaces[kSysAccessory], 64, 0, 1);
}

}  // namespace

// Shared end of a quit: a test play closes the main window, any other play asks for the title and
// leaves the cursor on the row numbered like the play mode.
void cStageScene::QuitToTitle() {
  PlaySystemSound(kSoundDecide);
  m_nState = kStageFadeOut;
  if (PlayEnvironment().IsTestPlay()) {
    RequestMainWindowClose();
  } else {
    PlayEnvironment().RequestScene(kTitleSceneId);
    g_MenuCursor.Top()->m_nRow = PlayEnvironment().PlayMode();
  }
  m_nStep = 0;
}

void cStageScene::Resume(int keepStep) {
  m_bHoldButtons = 1;
  m_nState = m_nResumeState;
  m_nStep = keepStep ? m_nResumeStep : 0;
}

void cStageScene::PauseMenu() {
  if (HandleReplaySaveKeys()) return;
  // Row 2, the retry, exists only with a count of 3.
  const int count = RetryOffered() ? 3 : 2;
  if (m_nStep == 0) {
    // The cursor starts on row 1, which resumes, so an immediate decide neither quits nor
    // restarts.
    g_MenuCursor.Top()->m_nRow = 1;
    m_nStep = 1;
  } else if (m_nStep != 1) {
    return;
  }
  cInputState& input = MenuInput();
  const int x = GetMenuLeft(320, kTermPauseQuit, 3, 1);
  g_MenuCursor.Move(input.m_wDir, x, kMenuY, 0, 16, 1, count);
  MenuCursorSound(input.m_wDir);
  if (input.m_wButtons & kDecideButton) {
    const int row = CursorRow();
    if (row == 0) {
      QuitToTitle();
    } else if (row == 2 && count == 3) {
      PlaySystemSound(kSoundDecide);
      m_bHoldButtons = 1;
      // Must precede SetStage, which builds the stage from the play state restored here.
      g_PlayState.RestoreBackup(1, PlayEnvironment().GameKind(), PlayEnvironment().IsTestPlay());
      // A result of 1 means the set-up already cleared the stage and chose the clear state;
      // setting the banner state then would overwrite it.
      if (!SetStage(1, 0)) {
        m_nStep = 0;
        m_nState = kStageStartBanner;
      }
    } else {
      PlaySystemSound(kSoundDecide);
      Resume(1);
    }
    return;
  }
  if (input.m_wButtons & kCancelButton) {
    PlaySystemSound(kSoundCancel);
    Resume(count == 3);
    return;
  }
  DrawFrame(0, 1, 0, 1);
  DrawSystemTextMenu(x, kMenuY, kTermPauseQuit, count, 1);
  DrawMenuCursor();
}

// With m_bNoWaitAfterClear the screen takes no keys and leaves by itself once the count reaches
// kClearWait; otherwise it waits for the decide button from that count on. Ranking modes 0 and 1
// register on F3, modes 2 and 3 on the decide that leaves, provided the result ranked.
void cStageScene::StageClear() {
  const int option = g_GameOption.m_nRankingMode;
  const bool autoAdvance = g_Stage.m_bNoWaitAfterClear != 0;
  if (!autoAdvance) {
    if (CheckPauseKey()) {
      m_nStep = 0;
      m_nState = kStagePause;
      return;
    }
    HandleReplaySaveKeys();
    if ((option == 0 || option == 1) && IsPlayKeyDown(VK_F3)) RegisterRanking();
  }
  if (m_nStep == 0) {
    m_nBannerTime = 0;
    m_nStep = 1;
  } else if (m_nStep != 1) {
    return;
  }
  cInputState& input = MenuInput();
  const auto leave = [this] {
    PlayEnvironment().RequestScene(TallyResult());
    m_nBannerTime = 0;
    m_nStep = 0;
    m_nState = kStageFadeOut;
  };
  if (autoAdvance) {
    if (m_nBannerTime >= kClearWait) {
      leave();
      return;
    }
  } else if ((input.m_wButtons & kDecideButton) && m_nBannerTime >= kClearWait) {
    if (m_bRankIn && (option == 2 || option == 3))
      RegisterRanking();
    else
      PlaySystemSound(kSoundDecide);
    leave();
    return;
  }
  bool hint = false;
  if (!autoAdvance && !m_bRanked && (option == 0 || option == 1)) {
    // One genre with a position other than -1 is enough to show the hint.
    for (int pos : m_vnRankPos) hint = hint || pos != -1;
  }
  if (hint) {
    DrawFrame(0, 1, 0, 0);
    const std::string& text = CheckedAt(g_SystemData.m_vTerms, kTermHintRanking);
    // Centred on x 320 by going left 8 pixels for each counted character: 10 characters start at
    // 240.
    g_Fonts[kFont16].Draw(&BackBufferSD, 320 - 8 * CountChars(text.c_str()), 456, text.c_str());
  } else {
    DrawFrame(0, 1, 0, 1);
  }
  if (g_Stage.m_bShowClear) {
    // The value before the increment places the word: the shift runs 96, 92, down to 4 over 24
    // frames, and from 96 on the word is drawn plainly.
    const int v = m_nBannerTime;
    m_nBannerTime += 4;
    DDSURFACEDATA* words = &g_SysSurfaces[kSysWord];
    if (v >= 96)
      DDBlt(&BackBufferSD, 256, 192, 128, 32, words, 0, 64, 1);
    else
      DDShiftEffect(&BackBufferSD, 256, 192, 128, 32, 4, 96 - v, words, 0, 64, 1, 0);
  } else {
    // With no word to animate, the wait is over after the first frame.
    m_nBannerTime = kClearWait;
  }
  if (m_nBannerTime >= kClearWait && PlayEnvironment().RankingOn() && !autoAdvance)
    PlayEnvironment().DrawResultPanel(336, 224, m_vnRankPos);
}

void cStageScene::MissMenu() {
  if (HandleReplaySaveKeys()) return;
  if (m_nStep == 0) {
    g_MenuCursor.Top()->m_nRow = 0;
    m_nStep = 1;
  } else if (m_nStep != 1) {
    return;
  }
  cInputState& input = MenuInput();
  const int x = GetMenuLeft(320, kTermDeathRetry, 2, 1);
  g_MenuCursor.Move(input.m_wDir, x, kMenuY, 0, 16, 1, 2);
  MenuCursorSound(input.m_wDir);
  if (input.m_wButtons & kDecideButton) {
    PlaySystemSound(kSoundDecide);
    if (CursorRow() == 0) {
      // As in the pause menu, a set-up that cleared the stage keeps the clear state it chose.
      if (!SetStage(1, 0)) m_nState = kStageStartBanner;
    } else {
      // Marks the return to the world map as one after a miss.
      g_PlayState.m_bMissReturn = 1;
      PlayEnvironment().RequestScene(kWorldMapSceneId);
      g_MenuCursor.Top()->m_nRow = PlayEnvironment().PlayMode();
      m_nStep = 0;
      m_nState = kStageFadeOut;
    }
    return;
  }
  DrawFrame(0, 1, 0, 1);
  DrawSystemTextMenu(x, kMenuY, kTermDeathRetry, 2, 1);
  DrawMenuCursor();
}

void cStageScene::GameOver() {
  if (CheckPauseKey()) {
    m_nStep = 0;
    m_nState = kStagePause;
    return;
  }
  if (HandleReplaySaveKeys()) return;
  if (Player1Input().m_wButtons & kDecideButton) {
    PlaySystemSound(kSoundDecide);
    m_nState = kStageFadeOut;
    PlayEnvironment().RequestScene(kTitleSceneId);
    return;
  }
  DrawFrame(0, 1, 0, 1);
  if (g_Stage.m_bShowGameOver) DDBlt(&BackBufferSD, 248, 224, 144, 32, &g_SysSurfaces[kSysWord], 0, 96, 1);
}

void cStageScene::FadeOut() {
  DrawFrame(0, 1, 0, 1);
  if (!DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, PlayEnvironment().FadeSpeed(), BasePalette, 0)) return;
  DDPalClear(&BackBufferSD, 16);
  cPlayEnvironment& env = PlayEnvironment();
  // Free play of a single stage, outside a group, restarts its stage file before leaving; if that
  // fails, the main window is closed.
  if (env.PlayMode() == kPlayModeFree && !g_PlayState.m_bStageGroup && !env.RestartStageFile())
    RequestMainWindowClose();
  env.LeaveStage();
  // Makes the next Run go through Init again, should this scene be entered once more.
  m_nState = -1;
}

void cStageScene::Visit(cPlayStateVisitor& v) const {
  v.Int("m_nState", m_nState);
  v.Int("m_nStep", m_nStep);
  VisitFields(v, *this);
}
