// The state of one play of a stage, as the rooms below the scene reach it: the owner of the
// stage's objects, the scroll, the stage variables, the running context of the flows, the
// requests the commands leave for the frame (the end request, the pause loop's wait, the summons,
// the screen colour) and the counts the frame keeps (the frame, the sub-step, the time left);
// and what the world and the objects ask of the flows and the commands, which they do not know
// (the block map's conditions, the triggers and item takes an object starts), as virtual methods
// the scene answers. The stage scene (scene/StageScene.h) is built on it and owns it;
// g_pStagePlay points at it while the scene exists, for the objects, the flows and the commands,
// which include this header and nothing of the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "game/model/EffectState.h"
#include "game/runtime/objects/GraphicLookup.h"
#include "game/runtime/objects/StageObjects.h"
#include "game/runtime/objects/SubStepCharas.h"
#include "game/runtime/play/CosineMemo.h"
#include "game/runtime/play/PlayFields.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/world/ScrollAxis.h"

class cChara;
class cEdBlock;
class cEdChara;
class cEdCommand;
class cEdItem;
class cEdKeyCond;
class cEdShot;
class cInputState;
class cItemObject;
class cRunningCommand;
class cRunningFlow;
struct cSparkRect;

constexpr int kStageVars = 255;

// What the next pause loop shows and how it ends.
struct cPauseLoopParams {
  int32_t m_nMode = 0;     // 0 game wait, 1 message, 2 effect, 3 picture, 4 extra-life display
  int32_t m_nGuard = 0;    // frames at the start in which the decide button is not tested
  int32_t m_bWaitKey = 0;  // 1: ends on the decide button; 0: after m_nFrames frames
  int32_t m_nFrames = 0;
  int32_t m_nReserved = 0;

  template <class F>
  static void Fields(F&& f) {
    f(kPlay, "m_nMode", &cPauseLoopParams::m_nMode);
    f(kPlay, "m_nGuard", &cPauseLoopParams::m_nGuard);
    f(kPlay, "m_bWaitKey", &cPauseLoopParams::m_bWaitKey);
    f(kPlay, "m_nFrames", &cPauseLoopParams::m_nFrames);
    f(kPlay, "m_nReserved", &cPauseLoopParams::m_nReserved);
  }
};

// The fields are listed (and so hashed) by the scene's field list, among its own, in one order.
// The play answers its block map's conditions (the scene's, which asks the flows' conditions).
class cStagePlay : public cBlockConditions {
 public:
  cStagePlay() = default;
  cStagePlay(const cStagePlay&) = delete;
  cStagePlay& operator=(const cStagePlay&) = delete;

  // Fills m_PauseLoop for the next pause loop; the guard of 10 frames holds for a message that
  // waits for the key unless `noGuard`.
  void SetPauseLoop(int mode, int waitKey, int frames, int noGuard);
  // The shots' appearance of the sub-step's start (ShotObject.cpp).
  void UpdateShotAppearance();

  // The summons of the commands (the scene's, StageSummons.cpp); (x, y) the graphic's top-left in
  // world pixels. A character or item past the stage's bound (StageObjects.h) is not made: false
  // then.
  virtual bool SummonChara(double x, double y, int faction, int facing, const cEdShot& detail,
                           const cEdChara& record, int32_t& idCounter) = 0;
  virtual bool SummonItem(double x, double y, const cEdShot& detail, const cEdItem& record, int32_t& idCounter) = 0;
  virtual int SummonBlock(double x, double y, const cEdShot& detail, const cEdBlock& record) = 0;
  // The screen-colour change of a command (the scene draws it over the finished frame).
  virtual void StartScreenColour(const std::vector<int32_t>& params) = 0;
  // The pause loop of a command's wait (the scene's, PauseLoop.cpp), run on thPause while the
  // game thread waits.
  virtual int RunPauseLoop() = 0;

  // What the objects start of the flows and the commands (behaviour/), which they do not know:
  // the scene answers each with the call it stands for (BehaviourCalls.cpp).
  // A trigger fires on the character (FireTrigger).
  virtual void FireCharaTrigger(cChara& chara, int trigger) = 0;
  // The character takes the palette item (AcquirePaletteItem) or the item (AcquireItem): the
  // result of the item's commands.
  virtual int TakePaletteItem(int source, int index, cChara& chara) = 0;
  virtual int TakeItemObject(cItemObject* item, cChara& chara) = 0;
  // A flow change of the character (ChangeHeroFlows) and an item's commands (RunItemCommands).
  virtual int ChangeCharaFlows(cChara& chara, const cEdCommand& command, int deferred) = 0;
  virtual int RunCharaItemCommands(cChara& chara, const std::vector<cEdCommand>& commands) = 0;
  // The keys' newest runs against one step of a key condition (CurrentKeysMatch).
  virtual int KeysMatchNow(const cInputState& input, const cEdKeyCond& step) = 0;
  // The icon of a taken item over the hero (ShowItemIcon) and a hit spark (AddHitSpark).
  virtual void ShowTakenItemIcon(int graphicKind, int number, int extra) = 0;
  virtual void StartHitSpark(int n, const cSparkRect& a, const cSparkRect& b, int scale) = 0;
  // A command of a running flow runs once for the character (DispatchCommand), and one is
  // prepared as its flow is built (SetupCommand; `mirror` for a flow built facing right).
  virtual int RunCharaCommand(cChara& chara, cRunningCommand& cmd) = 0;
  virtual void SetUpCharaCommand(cChara& chara, cRunningCommand& cmd, int mirror) = 0;

  int32_t m_nEndRequest = 0;  // 0 none, 1 stage clear, 2 miss
  cScrollAxis m_ScrollX{0};
  cScrollAxis m_ScrollY{1};
  cStageObjects m_Objects;
  cEffectState m_ScreenEffect;
  cPauseLoopParams m_PauseLoop;
  cOverlaySurfaces m_Overlay;  // chosen when the scene starts
  int32_t m_bQuit = 0;
  // The character whose trigger fires or whose flow pass runs, for that call's length only (a
  // character does not leave the stage while its own flows run).
  cChara* m_pCurChara = nullptr;
  cRunningFlow* m_pCurFlow = nullptr;
  cRunningCommand* m_pCurCommand = nullptr;
  int32_t m_bItemCommand = 0;
  // The palette items whose commands run, the innermost last (AcquireItem.h); empty between
  // frames. A get-item of one of them (or past the deepest nesting) does nothing, and the first
  // of an attempt writes its report-log line (m_bRetakeReported; the set-up clears it).
  std::vector<int32_t> m_vnTakenItems;
  bool m_bRetakeReported = false;
  // The acquisitions of items under way, each in the commands of the one before (AcquireItem);
  // 0 between frames. The get-items below the acquisitions of frame m_nTakesFrame spend one
  // budget: what is left of it, and whether its running out was written in this attempt (the
  // set-up clears all three).
  int32_t m_nAcquisitions = 0;
  int32_t m_nTakesFrame = -1;
  int32_t m_nTakesLeft = 0;
  bool m_bTakesSpentReported = false;
  // The flows the hero's flow changes issued in frame m_nFlowsAddedFrame add (ChangeHeroFlows,
  // bounded by kMaxFlowsAddedInFrame), and whether a change refused by a bound on flows was
  // written in this attempt (the set-up clears all three).
  int32_t m_nFlowsAddedFrame = -1;
  int32_t m_nFlowsAdded = 0;
  bool m_bFlowBoundReported = false;
  int32_t m_nSubStep = 0;       // 1-based sub-step of the current frame; 0 before the first
  int32_t m_nTimeLeft = 0;      // seconds, 0-999
  int32_t m_bNoTimeLimit = 0;
  int32_t m_bDeathSweep = 0;
  cSubStepCharas m_SubStepCharas;  // the characters the sub-step's passes visit
  cCosineMemo m_WaveCosines;       // the cosines of the wave and circle moves
  std::vector<int32_t> m_vnStageVar;
  int32_t m_nNextCharaId = 0;
  int32_t m_nNextItemId = 0;
  // Every shot of an attempt takes the next number: 64 bits, so that heavy fire never wraps it.
  int64_t m_nNextShotId = 0;
  std::vector<int32_t> m_vnToggledCells;
  int32_t m_nFrame = 0;
  int32_t m_nNextStageNo = 0;

 protected:
  virtual ~cStagePlay() = default;
};

// The play of the stage scene while it exists, else null.
extern cStagePlay*& g_pStagePlay;
// Sets g_pStagePlay and the block map played (g_pPlayedBlockMap, the world's) together: the one
// way either is set (the scene's g_pStageScene assigns through it).
void SetStagePlay(cStagePlay* play);

// The play objects of the stage being played (a play must exist).
inline cStageObjects& StageObjects() { return g_pStagePlay->m_Objects; }

// The special values of the state hash (PlayFields.h) that the play being walked gives: a
// character by the serial of what its handle (or a reference that follows it) names (0 for
// none), a shot by its shot number (0 for none), a block map cell by its index (-1 for none).
void VisitHandle(cPlayStateVisitor& visitor, const char* name, const cCharaHandle& handle);
void VisitHandle(cPlayStateVisitor& visitor, const char* name, const cShotHandle& handle);
void VisitHandle(cPlayStateVisitor& visitor, const char* name, const cFollowHandle& handle);
void VisitCell(cPlayStateVisitor& visitor, const char* name, const cMapCell* cell);
