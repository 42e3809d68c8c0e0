/*
 * Drives a stage through a table of state handlers, from fade-in through play, pause and result to
 * fade-out. The constructor fills the table and marks the scene as not yet set up; the first Run
 * calls Init, moves to state 0 and then runs the state, as every later Run does directly. The
 * destructor releases the program-wide surfaces the stage uses. Visit reports the scene's state to
 * a visitor in a fixed order, writing objects held by pointer as numbers.
 */
#include "game/runtime/StageScene.h"

#include <exception>
#include <string>

#include "foundation/ReportLog.h"
#include "game/model/GameObjects.h"
#include "game/runtime/Chara.h"
#include "game/runtime/MainRequests.h"
#include "game/runtime/PlayStateHash.h"

namespace {

// Wraps a member function of the stage scene as a plain function, so that it fits in one table
// with the fade handlers of cScene. The cast is unchecked: the scene passed in must really be a
// cStageScene.
template <void (cStageScene::*handler)()>
void StateHandler(cScene& scene) {
  (static_cast<cStageScene&>(scene).*handler)();
}

// The system surfaces of the stage: everything but the palette, the debug sheet, the game-mode
// sheet and the three world-map sheets.
std::vector<int> StageSurfaceList() {
  // The first two ranges include their last surface; the third stops before kSysSurfaces, which is
  // the end and not a surface.
  std::vector<int> list;
  for (int i = kSysBlock; i <= kSysTitle; ++i) list.push_back(i);
  for (int i = kSysAccessory; i <= kSysWord; ++i) list.push_back(i);
  for (int i = kSysStageBack; i < kSysSurfaces; ++i) list.push_back(i);
  return list;
}

// A list's length ("name.size"), then each element in its own scope.
template <class T>
void VisitList(cPlayStateVisitor& v, const char* name, const std::list<T>& list) {
  // The joined name is a temporary that ends with this call, so a visitor must not keep the
  // pointer.
  v.Int((std::string(name) + ".size").c_str(), static_cast<int64_t>(list.size()));
  int i = 0;
  for (const T& element : list) {
    cVisitScope scope(v, name, i++);
    element.Visit(v);
  }
}

}  // namespace

// Lists and vectors start empty; the stage set-up sizes them.
cStageScene::cStageScene() {
  g_StageBgmNo = 0;
  // The position in this table matters: Run starts the scene at state 0, which is the fade-in
  // here, and the fade-out is entry 7.
  m_Handlers = {&cScene::FadeInHandler,
                &StateHandler<&cStageScene::ShowStartBanner>,
                &StateHandler<&cStageScene::PlayFrame>,
                &StateHandler<&cStageScene::PauseMenu>,
                &StateHandler<&cStageScene::StageClear>,
                &StateHandler<&cStageScene::MissMenu>,
                &StateHandler<&cStageScene::GameOver>,
                &cScene::FadeOutHandler};
  // -1 tells Run that Init is still to be called.
  m_nState = -1;
}

cStageScene::~cStageScene() {
  // These surfaces are globals that outlive the scene, so its members' destructors would not
  // release them.
  for (int index : StageSurfaceList()) DDReleaseSurface(&g_SysSurfaces[index]);
  DDReleaseSurfaceVector(g_CharaExcSurfaces);
  DDReleaseSurfaceVector(g_SwordSurfaces);
  DDReleaseSurfaceVector(g_EffectSurfaces);
  DDReleaseSurfaceVector(g_SceneSurfaces);
  DDReleaseSurfaceList(g_PictureSurfaces);
  DDReleaseSurfaceList(Off_Msg);
  // Both picture lists are emptied together, so neither keeps entries of this stage for the next.
  g_PictureSurfaces.clear();
  g_PictureInfo.clear();
}

// Init is tried once only. Text thrown as a C string or a std::string is logged and the window
// asked to close, but the state still becomes 0 and RunState runs in the same call; an exception
// of another type leaves Run with the state still -1.
void cStageScene::Run() {
  if (m_nState == -1) {
    try {
      Init();
    } catch (const char* text) {
      // The text goes in as an argument, so a percent sign in it is not read as a format.
      ErrorLog("%s", text);
      RequestMainWindowClose();
    } catch (const std::string& text) {
      ErrorLog("%s", text.c_str());
      RequestMainWindowClose();
    }
    m_nState = 0;
  }
  RunState();
}

void cStageScene::Init() {
  // The constructor leaves both ranking vectors empty; from here on they have one entry per
  // ranking genre.
  m_vnRankPos.resize(kRankingGenres);
  m_vnRankValue.resize(kRankingGenres);
  m_nStep = 0;
}

void cStageScene::SetPauseLoop(int mode, int waitKey, int frames, int noGuard) {
  m_PauseLoop.m_nFrames = frames;
  m_PauseLoop.m_nMode = mode;
  m_PauseLoop.m_bWaitKey = waitKey;
  m_PauseLoop.m_nReserved = 0;
  // The guard is 10 only when a key is waited for in mode 1 and noGuard is 0. With waitKey 1, mode
  // 1, noGuard 0 it is 10; with mode 0 or noGuard 1 it is 0.
  m_PauseLoop.m_nGuard = waitKey && mode == 1 && !noGuard ? 10 : 0;
}

// The states' own work is built with the banners, the menus and the result;
// until then they leave the scene as it is.
void cStageScene::ShowStartBanner() {}
void cStageScene::PauseMenu() {}
void cStageScene::StageClear() {}
void cStageScene::MissMenu() {}
void cStageScene::GameOver() {}

void cStageScene::Visit(cPlayStateVisitor& v) const {
  v.Int("m_nState", m_nState);
  v.Int("m_nStep", m_nStep);
  v.Int("m_nResumeState", m_nResumeState);
  v.Int("m_nResumeStep", m_nResumeStep);
  v.Int("m_nEndRequest", m_nEndRequest);
  {
    cVisitScope scope(v, "m_ScrollX");
    m_ScrollX.Visit(v);
  }
  {
    cVisitScope scope(v, "m_ScrollY");
    m_ScrollY.Visit(v);
  }
  // The count comes first, so an empty shot list still visits a value.
  v.Int("m_lstShots.size", static_cast<int64_t>(m_lstShots.size()));
  {
    int index = 0;
    for (const cShotObject& shot : m_lstShots) {
      cVisitScope scope(v, "m_lstShots", index++);
      shot.Visit(v);
    }
  }
  // The characters of each faction by their serial numbers, the shots by their shot numbers.
  for (size_t i = 0; i < m_CharaByFaction.size(); ++i) {
    std::vector<int32_t> serials;
    // Serial numbers stand in for the pointers, since addresses can differ between two runs of the
    // same play. A null entry becomes 0 and keeps its place in the list.
    for (const cChara* chara : m_CharaByFaction[i]) serials.push_back(chara ? chara->m_nSerial : 0);
    cVisitScope scope(v, "m_CharaByFaction", static_cast<int>(i));
    VisitValues(v, "serials", serials);
  }
  for (size_t i = 0; i < m_ShotsByFaction.size(); ++i) {
    std::vector<int32_t> ids;
    for (const cShotObject* shot : m_ShotsByFaction[i]) ids.push_back(shot ? shot->m_nShotId : 0);
    cVisitScope scope(v, "m_ShotsByFaction", static_cast<int>(i));
    VisitValues(v, "ids", ids);
  }
  VisitList(v, "m_lstDisplay", m_lstDisplay);
  VisitList(v, "m_lstEffects", m_lstEffects);
  VisitList(v, "m_lstPictures", m_lstPictures);
  {
    cVisitScope scope(v, "m_ScreenEffect");
    VisitEffectState(v, m_ScreenEffect);
  }
  {
    // The colour change has no Visit of its own, so its fields are listed by hand; a field added
    // to it needs a line here too.
    const cScreenColour& c = m_ScreenColour;
    cVisitScope scope(v, "m_ScreenColour");
    v.Int("m_bApplied", c.m_bApplied);
    v.Int("m_byR", c.m_byR);
    v.Int("m_byG", c.m_byG);
    v.Int("m_byB", c.m_byB);
    v.Int("m_nPercent", c.m_nPercent);
    v.Int("m_bRestore", c.m_bRestore);
    v.Int("m_nFrames", c.m_nFrames);
    v.Int("m_bFlash", c.m_bFlash);
    v.Int("m_nFlashCount", c.m_nFlashCount);
    v.Int("m_bActive", c.m_bActive);
    v.Int("m_nCounter", c.m_nCounter);
    v.Int("m_nFlashDone", c.m_nFlashDone);
    v.Int("m_nLevel", c.m_nLevel);
    v.Int("m_byOldR", c.m_byOldR);
    v.Int("m_byOldG", c.m_byOldG);
    v.Int("m_byOldB", c.m_byOldB);
    v.Int("m_nOldPercent", c.m_nOldPercent);
    v.Int("m_nOldLevel", c.m_nOldLevel);
  }
  {
    cVisitScope scope(v, "m_PauseLoop");
    v.Int("m_nMode", m_PauseLoop.m_nMode);
    v.Int("m_nGuard", m_PauseLoop.m_nGuard);
    v.Int("m_bWaitKey", m_PauseLoop.m_bWaitKey);
    v.Int("m_nFrames", m_PauseLoop.m_nFrames);
    v.Int("m_nReserved", m_PauseLoop.m_nReserved);
  }
  v.Int("m_bQuit", m_bQuit);
  // The objects worked on, by presence until they carry serial numbers of their own.
  v.Serial("m_pCurChara", m_pCurChara != nullptr);
  // Changing from one flow to another leaves this value at 1; only a change to or from null shows.
  v.Serial("m_pCurFlow", m_pCurFlow != nullptr);
  v.Serial("m_pCurCommand", m_pCurCommand != nullptr);
  v.Int("m_bItemCommand", m_bItemCommand);
  v.Int("m_nPlayers", m_nPlayers);
  v.Int("m_nSubStep", m_nSubStep);
  v.Int("m_nSubStepTotal", m_nSubStepTotal);
  VisitValues(v, "m_vbShotHitSteps", m_vbShotHitSteps);
  v.Int("m_nTimeLeft", m_nTimeLeft);
  v.Int("m_bNoTimeLimit", m_bNoTimeLimit);
  v.Int("m_nPlayFrames", m_nPlayFrames);
  v.Int("m_nClearTime", m_nClearTime);
  v.Int("m_nBannerTime", m_nBannerTime);
  v.Int("m_nBannerTime2", m_nBannerTime2);
  v.Int("m_nRandomSeed", m_nRandomSeed);
  v.Int("m_bHoldButtons", m_bHoldButtons);
  v.Int("m_bDeathSweep", m_bDeathSweep);
  VisitValues(v, "m_vnStageVar", m_vnStageVar);
  VisitValues(v, "m_vbGroupPresent", m_vbGroupPresent);
  v.Int("m_nNextCharaId", m_nNextCharaId);
  v.Int("m_nNextItemId", m_nNextItemId);
  v.Int("m_nNextShotId", m_nNextShotId);
  v.Int("m_bVanishEnemy", m_bVanishEnemy);
  v.Int("m_bVanishBlockEnemy", m_bVanishBlockEnemy);
  v.Int("m_bVanishItem", m_bVanishItem);
  VisitValues(v, "m_vnToggledCells", m_vnToggledCells);
  v.Int("m_nFrame", m_nFrame);
  v.Int("m_nNextStageNo", m_nNextStageNo);
  v.Int("m_bRankIn", m_bRankIn);
  // Both ranking vectors are empty when visited before the first Run, as Init sizes them.
  VisitValues(v, "m_vnRankPos", m_vnRankPos);
  VisitValues(v, "m_vnRankValue", m_vnRankValue);
  v.Int("m_bRanked", m_bRanked);
}
