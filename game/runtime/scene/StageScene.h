// The stage play scene (scene 4): everything that exists only while a stage is played. The
// frame driver creates it, calls Run once a displayed frame on the game thread and destroys it
// when another scene takes over; g_pStageScene points at it meanwhile, for the drawing and the
// pause thread. It is built on the state of its play (cStagePlay, objects/StagePlay.h), which
// the rooms below the scene reach through g_pStagePlay: the stage's play objects belong to its
// owner of the objects, m_Objects (StageObjects.h), reached through StageObjects().
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/runtime/objects/DisplayObject.h"
#include "game/runtime/objects/EffectInstance.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/objects/PictureObject.h"
#include "game/runtime/scene/Scene.h"
#include "game/runtime/scene/SceneParts.h"
#include "game/runtime/world/ScrollAxis.h"
#include "game/runtime/objects/ShotObject.h"
#include "game/runtime/objects/StagePlay.h"
#include "game/runtime/objects/StageObjects.h"
#include "model/Chara.h"
#include "model/SystemData.h"

class cEdChara;
class cEdItem;
class cEdBlock;
class cEdShot;
class cHero;
class cItemObject;
class cNpcChara;
class cPlayStateVisitor;
class cSaveData;
struct DDSURFACEDATA;

// The scene ids the stage scene names (the frame driver's numbering).
constexpr int kTitleSceneId = 0;
constexpr int kWorldMapSceneId = 1;
constexpr int kStageSelectSceneId = 3;
constexpr int kStageSceneId = 4;
constexpr int kPlayModeChallenge = 2;
constexpr int kPlayModeFree = 3;

// The scene's states.
enum StageSceneState {
  kStageFadeIn = 0,
  kStageStartBanner = 1,
  kStagePlay = 2,
  kStagePause = 3,
  kStageClear = 4,
  kStageMissMenu = 5,
  kStageGameOver = 6,
  kStageFadeOut = 7,
  kStageStates = 8
};

class cStageScene : public cScene, public cStagePlay {
 public:
  // Whether the frames the scene plays draw into the back buffer (DrawFrame). The programs' scene
  // draws them; a bench that times the logic alone makes its scene without the drawing, and each
  // frame advances all the rest as it would after its drawing: the play is the same (the drawing
  // changes no play state).
  enum class FrameDrawing { kDrawn, kLogicAlone };
  explicit cStageScene(FrameDrawing drawing = FrameDrawing::kDrawn);
  ~cStageScene() override;
  cStageScene(const cStageScene&) = delete;
  cStageScene& operator=(const cStageScene&) = delete;

  // Init on the first call (a text it throws goes to the error-check log and closes the main
  // window; the state becomes 0 all the same), then the current state's handler. Memory that
  // runs out in either (std::bad_alloc) ends the stage, never the program: EndForLackOfMemory.
  void Run() override;
  // The stage ends at once: its objects are let go, one report-log line and the box
  // "メモリが不足しています！", then the player is where the stage was started (the world map of a
  // story, as after a miss; the stage select of a challenge; the title for free play and
  // replays), the scene's state -1 so that the next entry starts afresh. A test play closes the
  // main window, as its quit does.
  void EndForLackOfMemory();
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  // Builds the run-time stage from g_Stage (StageSetup.cpp). `restart`: the scene runs again
  // without a new stage loaded; `firstEntry`: the scene's Init or the restart of a replay.
  // 1 when a character dead at the start cleared the stage: the clear has been counted and the
  // scene is in the clear state (the caller leaves it so); else 0.
  int SetStage(int restart, int firstEntry);
  // A placed character and its clones on stage cell (x, y); each clone that lies inside the
  // world takes the next serial of `idCounter` (`heldItem` may be null). The character itself
  // is always placed; a clone past the stage's bound on characters is not made.
  void PlaceChara(int x, int y, int32_t& idCounter, const cEdChara& record, const cItemObject* heldItem);
  void PlaceItem(int x, int y, int32_t& idCounter, const cEdItem& record);
  // The summons of the commands (StageSummons.cpp).
  bool SummonChara(double x, double y, int faction, int facing, const cEdShot& detail, const cEdChara& record,
                   int32_t& idCounter) override;
  bool SummonItem(double x, double y, const cEdShot& detail, const cEdItem& record, int32_t& idCounter) override;
  int SummonBlock(double x, double y, const cEdShot& detail, const cEdBlock& record) override;
  // A command's screen-colour change (m_ScreenColour).
  void StartScreenColour(const std::vector<int32_t>& params) override;
  // The pause loop of a command's wait: PauseLoop.
  int RunPauseLoop() override;
  // What the rooms below ask of the flows' conditions and the commands through the play: each
  // the call of behaviour/ it stands for (BehaviourCalls.cpp).
  int BlockConditionsHold(const std::vector<cEdCond>& conds, int judge) override;
  int PeekBlockConditions(const std::vector<cEdCond>& conds, int judge) override;
  void FireCharaTrigger(cChara& chara, int trigger) override;
  int TakePaletteItem(int source, int index, cChara& chara) override;
  int TakeItemObject(cItemObject* item, cChara& chara) override;
  int ChangeCharaFlows(cChara& chara, const cEdCommand& command, int deferred) override;
  int RunCharaItemCommands(cChara& chara, const std::vector<cEdCommand>& commands) override;
  int KeysMatchNow(const cInputState& input, const cEdKeyCond& step) override;
  void ShowTakenItemIcon(int graphicKind, int number, int extra) override;
  void StartHitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale) override;
  int RunCharaCommand(cChara& chara, cRunningCommand& cmd) override;
  void SetUpCharaCommand(cChara& chara, cRunningCommand& cmd, int mirror) override;

  // The state handlers.
  void ShowStartBanner();
  // One displayed frame of play (PlayFrame.cpp).
  void PlayFrame();
  // The appearance pass at the start of every logic sub-step (and at the end of the set-up).
  void UpdateAppearance();
  // 1 when the time ran out on this call; the limit moves by `delta` on every 60th call.
  int CountDownTimeLimit(int delta);
  // Hundredths of a second at 60 frames a second, at most 599999.
  void CountClearTime();
  // The hero dies (time up, a death check, a fatal hit): system sound 8, its death; a death
  // that clears the stage ends it as cleared.
  void MissEnding();

  // What the play frame calls of the parts built beside it:
  // the space key (1: pause), the deaths (PlayFrame.cpp), the ride, the block characters against a
  // character, the hits and the item pick-up (0 go on, 1 stage clear, 2 miss), the stage's
  // clear and its drawing.
  int CheckPauseKey();
  int KillChara(cNpcChara& chara);
  int KillHero();
  // An HP loss of the hit pass: 2 for a player-operated character, else its death's result (0
  // for one already dying).
  int DefeatChara(cChara& chara);
  int RunDeathSweep();
  int CollideBlockCharas(cChara& chara);
  void RideMove(cChara& chara);
  void CountDownImmunity(cChara& chara);
  int CheckHits();
  int TouchItems();
  void OnStageClear();
  // A clear of the play: OnStageClear and the clear state. During the set-up the clear waits for
  // the set-up's end.
  void EndAsCleared();
  // One frame of the stage into the back buffer (StageDrawing.cpp): `playing` 0 allows the
  // pause-menu hiding, `still` draws the objects as they stand, `warnSound` lets the time limit
  // warn, `showHint` draws the test play's key hint. It changes no play state: it shows the frame
  // as the drawn objects are to be after it (the animations one tick on unless still, a picture
  // whose time runs out with the frame not shown), and AdvanceDrawnState then makes them so.
  void Draw(int playing, int still, int warnSound, int showHint) const;
  // Every drawing of the scene and of its nested loops: PrepareDrawing, Draw, AdvanceDrawnState,
  // then RemoveEnded.
  void DrawFrame(int playing, int still, int warnSound, int showHint);
  // What the drawing shows is brought up to date before it: the backgrounds' auto-scroll, the
  // back layer's block conditions (latching, unless `still`), the screen rectangles of the drawn
  // objects, the texts of the updated messages.
  void PrepareDrawing(int playing, int still);
  // The frame the drawing showed, in the drawing's order: the back pictures' time, the
  // animations' tick, the character effects, the bars, the dying waits and the miss that follows
  // the hero's, the front blocks' latched conditions (not when `still`), the front pictures'
  // time, the effects, display objects, screen effect and screen colour.
  // What it brings to its end (a death, an effect, a display object, a picture) is marked to
  // leave; it removes nothing.
  void AdvanceDrawnState(int playing, int still);
  // What the last drawing showed to its end leaves the stage, in list order: the fixed point
  // right after each drawing, before anything reads the lists again.
  void RemoveEnded();
  // The pause menu shows the backgrounds alone.
  bool ObjectsHidden(int playing) const;
  void AdvanceBackgroundScroll();
  void DrawBackgrounds(DDSURFACEDATA* target, int layer) const;
  void DrawBlocks(DDSURFACEDATA* target, int layer) const;
  // The drawn blocks' conditions, asked as the drawing of `layer` asks them, latching.
  void AdvanceBlocks(int layer);
  // The back layer's drawn blocks' conditions, asked and latched before the drawn objects are
  // placed, so that a distance condition reads the rectangles the frame's moves left; the answers
  // are kept in m_vbBackBlockShown for the drawing. A `still` frame (the pause menu, the waits,
  // the banners) holds the play: its answers take no draw from the play's generator and latch
  // nothing, so that a frame the replay does not have changes nothing the play goes on from.
  void AdvanceBackBlocks(int still);
  void DrawPictures(DDSURFACEDATA* target, int layer, int still) const;
  void AdvancePictures(int layer, int still);
  void DrawStatusBar(DDSURFACEDATA* target) const;
  void DrawTimeLimit(DDSURFACEDATA* target, int warnSound) const;
  // The hero (StageResult.cpp): its screen rectangle; its drawing; the frame after it, with the
  // miss handling once its death animation is over.
  void PlaceHero(cHero& hero);
  void DrawHero(const cHero& hero, int still) const;
  void AdvanceHeroAndMiss(int still);
  // What follows the hero's death animation: the replay's restart, the game over, the miss menu
  // or the restart with one life less.
  void HandleMiss();
  // One non-hero character: its screen rectangle, its drawing and the frame after it (1 when its
  // death animation has ended and it is to leave). The frame's advance places it again unless
  // `placed`: the drawing's placing placed it and nothing since can have moved it.
  void PlaceNpcChara(cNpcChara& chara);
  void DrawNpcChara(const cNpcChara& chara, int still) const;
  int AdvanceNpcChara(cNpcChara& chara, int still, bool placed);

  // The per-stage surfaces (StageGraphics.cpp).
  void BuildShotCellSheets() const;
  void LoadCharaBitmaps();
  void LoadSwordImages();
  void LoadEffectImages();
  // The pictures shown and the picture surfaces the play loaded; the message windows, the kept
  // ones too.
  void ReleasePictures();
  void ReleaseMessageSurfaces();
  void BuildSightMask();

  // Miss, restart and result (StageResult.cpp).
  void ResetPlay();
  // 1 when a life could be taken (or none is counted), 0 when none is left.
  int LoseLife(cSaveData& playState);
  void AddStageTotals();
  int FindGroupStageFile(std::string& out, int n);
  int IsLastGroupStage(int n);
  // The scene that follows the clear screen.
  int TallyResult();
  void RegisterRanking();

  void PauseMenu();
  // The pause menu's and the game over's quit: the title (or the program's close in a test play).
  void QuitToTitle();
  // Back to the state the pause key interrupted; its step too with `keepStep`.
  void Resume(int keepStep);
  void StageClear();
  void MissMenu();
  void GameOver();

  // The running screen effect drawn over the finished frame; then advanced unless `still`, its
  // end switching the virtual back buffer off.
  void DrawTransition(int still) const;
  void AdvanceTransition(int still);
  // The screen-colour change over the finished frame; then advanced unless `still`.
  void DrawScreenColour(int still) const;
  void AdvanceScreenColour(int still);

  // The scene's state and step (cScene), then its field list.
  void Visit(cPlayStateVisitor& visitor) const;

  // The scene's fields and its play's (PlayFields.h). Not play state besides the pointers and surfaces:
  // - m_nResumeState and m_nResumeStep: where the pause menu returns to, set by a pause that a
  //   replay does not reproduce, and read only when the menu resumes.
  // - m_nBannerTime2: the "ready" banner is a live game's (a replay shows its own word instead)
  //   and its count stays from the game's first attempt on, so a replay of a retried attempt
  //   would differ from its live play in it alone.
  // - m_bHoldButtons: it filters the live input after a wait or the pause menu (the filtered
  //   input is what the replay records and plays), and a replay never sets it.
  template <class F>
  static void Fields(F&& f) {
    f(kNotPlay, "m_nResumeState", &cStageScene::m_nResumeState);  // see above
    f(kNotPlay, "m_nResumeStep", &cStageScene::m_nResumeStep);    // see above
    f(kPlay, "m_nEndRequest", &cStageScene::m_nEndRequest);
    f(kPlay, "m_ScrollX", &cStageScene::m_ScrollX);
    f(kPlay, "m_ScrollY", &cStageScene::m_ScrollY);
    f(kPlay, "m_Objects", &cStageScene::m_Objects);
    f(kPlay, "m_ScreenEffect", &cStageScene::m_ScreenEffect);
    f(kPlay, "m_ScreenColour", &cStageScene::m_ScreenColour);
    f(kPlay, "m_PauseLoop", &cStageScene::m_PauseLoop);
    f(kNotPlay, "m_Overlay", &cStageScene::m_Overlay);  // surfaces of the drawing
    f(kPlay, "m_bQuit", &cStageScene::m_bQuit);
    f(kNotPlay, "m_pCurChara", &cStageScene::m_pCurChara);  // for one call's length, null between frames
    f(kNotPlay, "m_pCurFlow", &cStageScene::m_pCurFlow);  // the same
    f(kNotPlay, "m_pCurCommand", &cStageScene::m_pCurCommand);  // the same
    f(kPlay, "m_bItemCommand", &cStageScene::m_bItemCommand);
    f(kNotPlay, "m_vnTakenItems", &cStageScene::m_vnTakenItems);  // none between frames
    f(kNotPlay, "m_bRetakeReported", &cStageScene::m_bRetakeReported);  // whether the report log has its line
    f(kNotPlay, "m_nAcquisitions", &cStageScene::m_nAcquisitions);  // none between frames
    f(kNotPlay, "m_nTakesFrame", &cStageScene::m_nTakesFrame);  // read only in the frame it names
    f(kNotPlay, "m_nTakesLeft", &cStageScene::m_nTakesLeft);  // the same
    f(kNotPlay, "m_bTakesSpentReported", &cStageScene::m_bTakesSpentReported);  // as m_bRetakeReported
    f(kNotPlay, "m_nFlowsAddedFrame", &cStageScene::m_nFlowsAddedFrame);  // read only in the frame it names
    f(kNotPlay, "m_nFlowsAdded", &cStageScene::m_nFlowsAdded);  // the same
    f(kNotPlay, "m_bFlowBoundReported", &cStageScene::m_bFlowBoundReported);  // as m_bRetakeReported
    f(kPlay, "m_nPlayers", &cStageScene::m_nPlayers);
    f(kPlay, "m_nSubStep", &cStageScene::m_nSubStep);
    f(kPlay, "m_nSubStepTotal", &cStageScene::m_nSubStepTotal);
    f(kPlay, "m_vbShotHitSteps", &cStageScene::m_vbShotHitSteps);
    f(kPlay, "m_nTimeLeft", &cStageScene::m_nTimeLeft);
    f(kPlay, "m_bNoTimeLimit", &cStageScene::m_bNoTimeLimit);
    f(kPlay, "m_nPlayFrames", &cStageScene::m_nPlayFrames);
    f(kPlay, "m_nClearTime", &cStageScene::m_nClearTime);
    f(kPlay, "m_nBannerTime", &cStageScene::m_nBannerTime);
    f(kNotPlay, "m_nBannerTime2", &cStageScene::m_nBannerTime2);  // see above
    f(kPlay, "m_nRandomSeed", &cStageScene::m_nRandomSeed);
    f(kNotPlay, "m_bHoldButtons", &cStageScene::m_bHoldButtons);  // an input filter, see above
    f(kPlay, "m_bDeathSweep", &cStageScene::m_bDeathSweep);
    f(kNotPlay, "m_SubStepCharas", &cStageScene::m_SubStepCharas);  // made again by each sub-step from the lists
    f(kNotPlay, "m_FrameDrawing", &cStageScene::m_FrameDrawing);  // whether the frames are drawn, no part of the play
    f(kNotPlay, "m_WaveCosines", &cStageScene::m_WaveCosines);  // a cosine kept is the one computed again
    f(kNotPlay, "m_vbBackBlockShown", &cStageScene::m_vbBackBlockShown);  // a mark of the drawing, made by each
    f(kPlay, "m_vnStageVar", &cStageScene::m_vnStageVar);
    f(kPlay, "m_vbGroupPresent", &cStageScene::m_vbGroupPresent);
    f(kPlay, "m_nNextCharaId", &cStageScene::m_nNextCharaId);
    f(kPlay, "m_nNextItemId", &cStageScene::m_nNextItemId);
    f(kPlay, "m_nNextShotId", &cStageScene::m_nNextShotId);
    f(kPlay, "m_bVanishEnemy", &cStageScene::m_bVanishEnemy);
    f(kPlay, "m_bVanishBlockEnemy", &cStageScene::m_bVanishBlockEnemy);
    f(kPlay, "m_bVanishItem", &cStageScene::m_bVanishItem);
    f(kPlay, "m_vnToggledCells", &cStageScene::m_vnToggledCells);
    f(kPlay, "m_nFrame", &cStageScene::m_nFrame);
    f(kPlay, "m_nNextStageNo", &cStageScene::m_nNextStageNo);
    f(kPlay, "m_bRankIn", &cStageScene::m_bRankIn);
    f(kPlay, "m_vnRankPos", &cStageScene::m_vnRankPos);
    f(kPlay, "m_vnRankValue", &cStageScene::m_vnRankValue);
    f(kNotPlay, "m_strRankName", &cStageScene::m_strRankName);  // typed on the result screen, after the play
    f(kPlay, "m_bRanked", &cStageScene::m_bRanked);
    f(kPlay, "m_nAfterFadeIn", &cStageScene::m_nAfterFadeIn);
    f(kPlay, "m_bSettingUp", &cStageScene::m_bSettingUp);
    f(kPlay, "m_bClearPending", &cStageScene::m_bClearPending);
  }

  // The scene's own fields (those of its play are cStagePlay's).
  int32_t m_nResumeState = 0;
  int32_t m_nResumeStep = 0;
  cScreenColour m_ScreenColour;
  int32_t m_nPlayers = 1;
  int32_t m_nSubStepTotal = 0;
  std::vector<int32_t> m_vbShotHitSteps;
  int32_t m_nPlayFrames = 0;
  int32_t m_nClearTime = 0;     // hundredths of a second, at most 599999
  int32_t m_nBannerTime = 0;
  int32_t m_nBannerTime2 = 0;
  int32_t m_nRandomSeed = 0;
  int32_t m_bHoldButtons = 0;
  // The back layer's drawn blocks in the order the drawing walks them: 1 where the condition
  // asked before the objects were placed lets the block show (AdvanceBackBlocks).
  std::vector<uint8_t> m_vbBackBlockShown;
  std::vector<uint8_t> m_vbGroupPresent;
  int32_t m_bVanishEnemy = 0;
  int32_t m_bVanishBlockEnemy = 0;
  int32_t m_bVanishItem = 0;
  int32_t m_bRankIn = 0;
  std::vector<int32_t> m_vnRankPos;
  std::vector<int32_t> m_vnRankValue;
  std::string m_strRankName;
  int32_t m_bRanked = 0;
  // The state the fade-in leads to: the start banner, or the clear of a set-up that cleared.
  int32_t m_nAfterFadeIn = kStageStartBanner;
  // The set-up runs; a clear during it is pending.
  int32_t m_bSettingUp = 0;
  int32_t m_bClearPending = 0;
  FrameDrawing m_FrameDrawing = FrameDrawing::kDrawn;
};

// The nested frame loops of the waits (PauseLoop.cpp): the pause loop on thPause and the
// ranking display on thRanking.
int PauseLoop(cStagePlay& play);
int RankingDisplayLoop(cStagePlay& play);

// The system surfaces the stage loads on its first entry (65) and on a re-entry (the eight
// background slots), in load order.
std::vector<int> StageSurfaceList(int reentry);
// Fills the background slots 55-62 from the stage's backgrounds (an empty name where a
// background is no bitmap or names no plain relative file); in DirectDraw mode a background
// larger than the screen goes to system memory.
void FillBackgroundSlots();

// The stage scene while it exists, else null: the play of g_pStagePlay, seen as the scene it is
// the state of (only a stage scene is ever put there). Assigning to it sets g_pStagePlay.
class cStageScenePointer {
 public:
  operator cStageScene*() const { return static_cast<cStageScene*>(g_pStagePlay); }
  cStageScene* operator->() const { return *this; }
  const cStageScenePointer& operator=(cStageScene* scene) const {
    SetStagePlay(scene);
    return *this;
  }
};
inline constexpr cStageScenePointer g_pStageScene{};
