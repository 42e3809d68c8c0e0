// The stage set-up: the run-time stage built from g_Stage for a start, a retry or a restart, and
// the placement of the stage's characters and items.
#include <windows.h>

#include <algorithm>
#include <list>
#include <new>

#include "foundation/CheckedAt.h"
#include "foundation/FrameTiming.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ReportLog.h"
#include "game/graphics/Palette.h"
#include "game/model/GameObjectRefs.h"
#include "game/model/SaveData.h"
#include "game/model/StageLoading.h"
#include "game/runtime/world/BlockMap.h"
#include "game/runtime/behaviour/FireTrigger.h"
#include "game/runtime/objects/Hero.h"
#include "game/runtime/play/InputState.h"
#include "game/runtime/objects/ItemObject.h"
#include "game/runtime/play/MainRequests.h"
#include "game/runtime/objects/NpcChara.h"
#include "game/runtime/play/ObjectNumbers.h"
#include "game/runtime/play/PlayEnvironment.h"
#include "game/runtime/play/PlayRandom.h"
#include "game/runtime/play/ReplayRecord.h"
#include "game/runtime/scene/StageScene.h"
#include "model/Flow.h"
#include "model/PaletteFiles.h"
#include "model/Stage.h"
#include "model/SystemData.h"

namespace {

constexpr int kInputRuns = 32;

// The number of bits of v (0 for 0).
int BitLength(unsigned v) {
  int n = 0;
  for (; v; v >>= 1) ++n;
  return n;
}

// One axis of a stage `cells` long: the stage proper inside its margin, the block map's pitch.
void SetUpAxis(cScrollAxis& axis, int horizontal, int cells) {
  axis.m_nAxis = horizontal ? 0 : 1;
  axis.m_nView = horizontal ? kViewWidth : kViewHeight;
  axis.m_nMarginCells = kMarginCells;
  axis.m_nAreaMin = kMarginCells * kCellPixels;
  axis.m_nCells = cells + 2 * kMarginCells;
  if (horizontal) {
    axis.m_nPitchShift = BitLength(static_cast<unsigned>(cells + 2 * kMarginCells - 1));
    axis.m_nPitch = 1 << axis.m_nPitchShift;
  } else {
    axis.m_nPitch = axis.m_nCells;
    axis.m_nPitchShift = 0;
  }
  const int areaMax = (cells + kMarginCells) * kCellPixels;
  axis.m_nAreaMax = areaMax > 0 ? areaMax : 0;
  axis.m_nWorldSize = cells * kCellPixels + 2 * kMarginCells * kCellPixels;
}

// The hero's placed record: a stage without one reports the bad index and uses the first
// character; a stage with no character at all has none.
cEdChara* HeroRecord() {
  const int index = g_Stage.FindHero();
  const size_t count = g_Stage.m_vChara.size();
  if (index >= 0 && static_cast<size_t>(index) < count) return &g_Stage.m_vChara[static_cast<size_t>(index)];
  ReportBadIndex(index, count, sizeof(cEdChara), g_BadIndexClose);
  return count ? &g_Stage.m_vChara[0] : nullptr;
}

// The stage's cells, each side taken within the editor's largest (512).
size_t StageCells(const cEdStage& stage) {
  const auto side = [](int cells) { return static_cast<size_t>(std::min(std::max(cells, 1), 512)); };
  return side(stage.m_nWidth) * side(stage.m_nHeight);
}

}  // namespace

int cStageScene::SetStage(int restart, int firstEntry) {
  ErrorLog("In SetStage");
  m_nFrame = 0;

  // 2. Nothing of the last attempt stays. The play makes at most one character and one item on
  // each cell of the stage (StageObjects.h).
  m_Objects.Clear();
  m_Objects.SetStageBound(StageCells(g_Stage));
  m_bRetakeReported = false;
  m_nTakesFrame = -1;
  m_nTakesLeft = 0;
  m_bTakesSpentReported = false;
  m_nFlowsAddedFrame = -1;
  m_nFlowsAdded = 0;
  m_bFlowBoundReported = false;
  m_SubStepCharas.Clear();
  m_pCurChara = nullptr;
  m_pCurFlow = nullptr;
  m_pCurCommand = nullptr;

  // 3. The settings as the stage was loaded; a replay file is read again whole, so that the
  // play state is again the recorded start state.
  if (restart && PlayEnvironment().PlayMode() == kPlayModeReplay && IsReplayFilePath(g_StagePath)) {
    if (!g_ReplayBuffer0.LoadFile(g_StagePath.c_str(), g_Stage, g_StageSettings, g_PlayState)) {
      RequestMainWindowClose();
      return 0;
    }
  } else if (restart) {
    g_Stage.CopySettings(g_StageSettings, 0);
  }

  // 4. The seed, and the attempt's place in the replay buffers.
  if (PlayEnvironment().PlayMode() == kPlayModeReplay) {
    m_nRandomSeed = g_ReplayBuffer0.m_nRandomSeed;
    g_ReplayBuffer0.Rewind();
  } else if (g_SystemData.m_bReplaySaveKeys) {
    g_PrevStartState = g_StartState;
    g_StartState = g_PlayState;
    g_ReplayBuffer1 = g_ReplayBuffer0;
    g_ReplayBuffer0.Clear();
    m_nRandomSeed = PlayEnvironment().NewAttemptSeed();
    g_ReplayBuffer0.m_nRandomSeed = m_nRandomSeed;
  }
  g_PlayRandom.Seed(static_cast<uint32_t>(m_nRandomSeed));

  // 5. The carried-over status into the hero's record.
  if (g_Stage.m_bStatusFromStock)
    if (cEdChara* hero = HeroRecord()) g_PlayState.RestoreCarryOver(0, *hero, g_Stage);

  // 6. The stage music: a retry keeps the music that plays when the stage's is the same.
  const int bgm = g_Stage.m_nBgm;
  const int playing = AskedStageBgm();
  if (firstEntry) {
    if (!g_Stage.m_bKeepBgm || bgm != playing)
      PlayStageBgm(bgm, g_Stage.m_bBgmLoop);
    else if (bgm == 0)
      PlayStageBgm(0, g_Stage.m_bBgmLoop);
  } else if (bgm != playing) {
    PlayStageBgm(bgm, g_Stage.m_bBgmLoop);
  }

  // 7-9. Serials, sub-steps and the two axes.
  m_nNextCharaId = m_nNextItemId = m_nNextShotId = 0;
  g_Stage.SetHitLevel(g_Stage.m_nHitLevel);
  SetUpAxis(m_ScrollX, 1, g_Stage.m_nWidth);
  m_ScrollX.SetAutoScroll(g_Stage.m_nScrollModeX, g_Stage.m_nAutoScrollSpeedX);
  m_ScrollX.SetLimits(g_Stage.m_nScrollMinX, g_Stage.m_nScrollMaxX, g_Stage.m_bLimitLeft, g_Stage.m_bLimitRight);
  SetUpAxis(m_ScrollY, 0, g_Stage.m_nHeight);
  m_ScrollY.SetAutoScroll(g_Stage.m_nScrollModeY, g_Stage.m_nAutoScrollSpeedY);
  m_ScrollY.SetLimits(g_Stage.m_nScrollMinY, g_Stage.m_nScrollMaxY, g_Stage.m_bLimitTop, g_Stage.m_bLimitBottom);

  // 10-11. The block map and the placed blocks.
  try {
    m_Objects.m_BlockMap.Clear();
    m_Objects.m_BlockMap.Reset((g_Stage.m_nHeight + 2 * kMarginCells) * m_ScrollX.m_nPitch);
  } catch (const std::bad_alloc&) {
    ErrorBoxF("メモリ不足により、ステージの初期設定に失敗しました！");
    RequestMainWindowClose();
    return 0;
  }
  for (size_t i = 0; i < g_Stage.m_vBlock.size(); ++i) {
    const cEdBlock& block = g_Stage.m_vBlock[i];
    m_Objects.m_BlockMap.SetBlock((block.m_sX + kMarginCells) + ((block.m_sY + kMarginCells) << m_ScrollX.m_nPitchShift),
                        block);
  }

  // 12-14. The hero and the camera. The handles' room for the hero, the placed characters and
  // the clones the bound lets come, and for the placed items.
  size_t placed = 0, clones = 0;
  for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i) {
    const cEdChara& r = g_Stage.m_vChara[i];
    if (r.m_cOperation != kOperatedByComputer) continue;
    ++placed;
    clones += static_cast<size_t>(std::max(0, int{r.m_cCloneCount}));
  }
  m_Objects.Reserve(1 + placed + std::min(clones, m_Objects.StageBound()), g_Stage.m_vItem.size());
  m_nPlayers = 1;
  m_Objects.AddHero();
  ErrorLog("A");
  for (size_t k = 0; k < m_Objects.m_Heroes.size(); ++k) {
    cHero& hero = m_Objects.m_Heroes[k];
    const cEdChara* record = HeroRecord();
    if (!record) break;
    const cEdChara r = *record;
    const int id = m_nNextCharaId;
    AdvanceObjectNumber(m_nNextCharaId);
    hero.Init(id, r, (r.m_sX + kMarginCells) * kCellPixels + 16, (r.m_sY + kMarginCells) * kCellPixels + 16, 0);
    hero.PlaceAtCell(r.m_sX, r.m_sY);
    const double dx = r.GetOffsetX(0, r.m_cFaceRight), dy = r.GetOffsetY(0, r.m_cFaceRight);
    hero.m_dX += dx;
    hero.m_dRight += dx;
    hero.m_dY += dy;
    hero.m_dBottom += dy;
    if (g_Stage.m_bStatusFromStock) g_PlayState.RestoreCarryOverExtras(static_cast<int>(k), hero.m_nHp, hero.m_nSp);
    hero.m_Anime.Set(hero.m_bFlying ? 2 : 0, 1);
    // The faction lists start with the hero; the characters follow as they are placed.
    m_Objects.List(hero);
  }
  ErrorLog("B");
  if (cHero* hero = FirstPlayer()) {
    m_ScrollX.m_dPos = hero->m_dX - 320 + hero->m_nHitWidth / 2;
    m_ScrollX.Clamp();
    m_ScrollY.m_dPos = hero->m_dY - 240 + hero->m_nHitHeight / 2;
    m_ScrollY.Clamp();
    hero->UpdateScreenRect();
    if (hero->m_Record.m_cSight != 0) BuildSightMask();
  }

  // 15-17. Stage variables, the characters with their carried items, the items.
  m_vnStageVar.assign(kStageVars, 0);
  m_SubStepCharas.DecideStartsInWalk(g_Stage.m_vChara, g_Stage.m_vPaletteChara, g_CommonPalette.m_vChara);
  ErrorLog("10");
  std::vector<int> held(g_Stage.m_vItem.size(), 0);
  cItemObject scratch;
  // The clones are attempts of one run: past the bound none is made (PlaceChara).
  {
    const cStageObjects::cAttemptRun clonesRun(&m_Objects);
    for (size_t i = 0; i < g_Stage.m_vChara.size(); ++i) {
      const cEdChara& r = g_Stage.m_vChara[i];
      if (r.m_cOperation != kOperatedByComputer) continue;
      if (r.m_nHeldItem == -1) {
        PlaceChara(r.m_sX, r.m_sY, m_nNextCharaId, r, nullptr);
        continue;
      }
      int& flag = CheckedAt(held, r.m_nHeldItem);
      if (g_Stage.m_vItem.empty()) {
        PlaceChara(r.m_sX, r.m_sY, m_nNextCharaId, r, nullptr);
        continue;
      }
      const size_t itemIndex = r.m_nHeldItem >= 0 && static_cast<size_t>(r.m_nHeldItem) < g_Stage.m_vItem.size()
                                   ? static_cast<size_t>(r.m_nHeldItem)
                                   : 0;
      scratch.Init(g_Stage.m_vItem[itemIndex], m_nNextItemId, 1);
      AdvanceObjectNumber(m_nNextItemId);
      PlaceChara(r.m_sX, r.m_sY, m_nNextCharaId, r, &scratch);
      flag = 1;
    }
  }
  for (size_t i = 0; i < g_Stage.m_vItem.size(); ++i) {
    if (held[i]) continue;
    const cEdItem& r = g_Stage.m_vItem[i];
    PlaceItem(r.m_sX, r.m_sY, m_nNextItemId, r);
  }

  // 18. The faction lists (filled as the hero and the characters were placed).
  ErrorLog("11");
  ErrorLog("12");
  ErrorLog("C");
  ErrorLog("D");

  // 19. Automatic vanishing.
  auto anySide = [](const cEdStageVanish& v) { return v.m_bLeft || v.m_bRight || v.m_bTop || v.m_bBottom ? 1 : 0; };
  m_bVanishEnemy = anySide(g_Stage.m_Vanish[kVanishEnemy]);
  m_bVanishBlockEnemy = anySide(g_Stage.m_Vanish[kVanishEnemyBlock]);
  m_bVanishItem = anySide(g_Stage.m_Vanish[kVanishItem]);

  // 20. What was shown stops.
  m_Objects.m_Display.clear();
  m_Objects.m_Effects.clear();
  m_ScreenEffect = cEffectState();
  m_ScreenColour = cScreenColour();
  m_PauseLoop.m_nReserved = 0;
  ReleasePictures();
  ReleaseMessageSurfaces();

  // 21. The sub-steps on which characters meet shots.
  const int n = SubSteps();
  const int precision = g_Stage.m_nShotPrecision;
  if (precision != 0) {
    m_vbShotHitSteps.assign(static_cast<size_t>(n), 0);
    const double step = static_cast<double>(n) / precision;
    double p = 0.0;
    int set = 0;
    do {
      CheckedAt(m_vbShotHitSteps, static_cast<int>(p)) = 1;
      ++set;
      p += step;
    } while (static_cast<int>(p) < n);
    if (set < precision) m_vbShotHitSteps[static_cast<size_t>(n - 1)] = 1;
  } else {
    m_vbShotHitSteps.assign(static_cast<size_t>(n), 1);
  }

  // 22-24. Requests, banners, time and counters.
  m_nEndRequest = 0;
  m_nBannerTime = m_nBannerTime2 = 0;
  if (g_Stage.m_bTimeLimit) {
    m_bNoTimeLimit = 0;
    m_nTimeLeft = g_Stage.m_nTimeLimit;
  } else {
    m_nTimeLeft = 999;
    m_bNoTimeLimit = 1;
  }
  m_nPlayFrames = m_nClearTime = 0;
  m_vbGroupPresent.assign(kCharaGroups, 0);
  m_nNextStageNo = 0;
  m_nSubStep = 0;
  m_nSubStepTotal = 0;

  // 25. The score, and what a miss returns to.
  g_PlayState.m_nScore = 0;
  if (PlayEnvironment().PlayMode() == kPlayModeReplay || PlayEnvironment().IsEditorTestPlay())
    g_PlayState.ClearStageCounters();
  g_PlayState.BackupVariables();

  // 26-29. Input histories, the menu cursor, the time limit's frame counter, the backgrounds'
  // scroll, the palette at 8 bits per pixel, the frame rate.
  for (cInputState& input : g_InputStates) {
    input.ClearRing();
    input.ResetKeyRuns();
  }
  g_MenuCursor.Reset();
  FrameCounter(0, 0);
  for (cEdStageBack& back : g_Stage.m_vBack) back.m_dOffsetX = back.m_dOffsetY = 0;
  DDResetWorkPalette(DDIsPalettedDisplay());
  PlayEnvironment().SetFrameRate(g_Stage.m_nFrameRate);

  // 30. "ステージ開始前" for every character; who died of it leaves the stage. Its score, its
  // carried item and a clear it brings count as in play; a clear ends the stage once the set-up
  // is complete.
  m_bSettingUp = 1;
  m_bClearPending = 0;
  if (cHero* hero = FirstPlayer()) FireTrigger(*hero, kTriggerBeforeStage);
  // Its flows and death flows may wait, and a wait's drawing may end deaths: the walk holds no
  // list place across them.
  for (cStageObjects::cCharaWalk walk(m_Objects); cNpcChara* c = walk.Get(); walk.Next()) {
    FireTrigger(*c, kTriggerBeforeStage);
    if (walk.Left()) continue;
    if (c->m_bDead) {
      walk.RemoveCurrent();
    } else if (c->m_nHp < 1) {
      KillChara(*c);
      walk.RemoveCurrent();
    }
  }
  m_bSettingUp = 0;

  // 31. The first appearance pass.
  UpdateAppearance();
  ErrorLog("Out SetStage");
  if (!m_bClearPending) return 0;
  m_bClearPending = 0;
  EndAsCleared();
  return 1;
}

// Each clone is made where it stays: in a list of its own that hands its node to the stage's
// characters (a character is large, and a copy of it copies its record and flows).
void cStageScene::PlaceChara(int x, int y, int32_t& idCounter, const cEdChara& record, const cItemObject* heldItem) {
  for (int i = 0; i <= record.m_cCloneCount; ++i) {
    if (i > 0 && !m_Objects.RoomForChara()) break;
    std::list<cNpcChara> made(1);
    cNpcChara& chara = made.front();
    chara.Init(idCounter, record, heldItem, (x + kMarginCells) * kCellPixels + 16,
               (y + kMarginCells) * kCellPixels + 16, i);
    chara.PlaceAtCell(x, y);
    const double dx = record.GetOffsetX(i, record.m_cFaceRight), dy = record.GetOffsetY(i, record.m_cFaceRight);
    chara.m_dX += dx;
    chara.m_dRight += dx;
    chara.m_dY += dy;
    chara.m_dBottom += dy;
    if (AppendInsideWorld(m_Objects, made))
      AdvanceObjectNumber(idCounter);
    else
      m_Objects.MissedChara();
  }
}

void cStageScene::PlaceItem(int x, int y, int32_t& idCounter, const cEdItem& record) {
  std::list<cItemObject> made(1);
  cItemObject& item = made.front();
  item.Init(record, idCounter, 0);
  item.PlaceAtCell(x, y);
  item.m_dX += record.m_sOffsetX;
  item.m_dRight += record.m_sOffsetX;
  item.m_dY += record.m_sOffsetY;
  item.m_dBottom += record.m_sOffsetY;
  AppendInsideWorld(m_Objects, made, idCounter);
}
