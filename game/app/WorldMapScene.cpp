/*
 * Walks the hero over the story map, asks before a stage is played and prepares the play state for
 * it. Walk moves the cursor level, the view and the event page under the hero; a world that bars
 * the way, or decide on a playable one, leads to ConfirmPlay, which loads the stage and then
 * leaves for it or returns to walking. The map is rendered to a work surface when the view moves
 * and copied to the screen each frame, with the hero, lives, ranking and world texts on top.
 * g_PlayState carries the hero's cell from scene to scene, so it is written before the scene is
 * left.
 */
#include "game/app/WorldMapScene.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "foundation/CheckedAt.h"
#include "foundation/DigitText.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "foundation/WaveSound.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/RankingPanel.h"
#include "game/app/WorldMapRules.h"
#include "game/graphics/Batch.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/model/SaveNotice.h"
#include "game/model/StageLoading.h"
#include "game/model/SystemTextMenu.h"
#include "game/runtime/play/InputState.h"
#include "model/WorldMap.h"

// The view the work surface was last rendered for; StepHero renders again only when the view
// differs. These outlive the scene, so Init renders without consulting them.
int g_nWorldMapRenderedViewX = -1, g_nWorldMapRenderedViewY = -1;
int g_nWorldMapHeroAnime = 0;

namespace {

constexpr int kCell = 32;
// 20 by 15 cells of 32 pixels fill the 640 x 480 screen exactly.
constexpr int kViewColumns = 20, kViewRows = 15;
constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr int kPanelWidth = kRankingPanelWidth, kPanelHeight = kRankingPanelHeight;
constexpr int kPanelX = 367, kPanelY = 64;
constexpr int kPanelLeftX = 1;  // the panel's place while the hero stands in the right half
constexpr int kMenuRowHeight = 16;
constexpr int kMenuBelowHero = 36;   // from the hero's cell to the confirmation menu
constexpr int kInfoRowStep = 22;     // the world's name and best-score boxes, one above the other
constexpr int kScreenMargin = 4;     // boxes keep this far from the screen's edges
constexpr int kMapSurface = kSysScreenWork;

// The scene's own system surfaces; the background picture is loaded apart (it may be missing).
constexpr int kMapSurfaces[] = {kSysWorldMapChip, kSysWorldEvent, kSysAccessory, kSysWindow, kMapSurface};

constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr uint16_t kRankingButton = 4;
constexpr uint16_t kGenreButton = 8;
constexpr int kBothAxes = 3;
constexpr int kAlongAxis = 2;

DDSURFACEDATA& Sys(int index) { return g_SysSurfaces[index]; }
DDSURFACEDATA* PanelSurface() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.front(); }
const cInputState& Player1() { return CheckedAt(g_InputStates, 0); }
bool StoryRanking() { return CheckedAt(g_SystemData.m_vRanking, kGameStory).m_bEnabled != 0; }
MenuCursorLevel& Cursor() { return *g_MenuCursor.Top(); }

// The hero's cells in bmp\Accessory.bmp by facing: down, up, left, right.
constexpr int kHeroCell[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};

}  // namespace

cWorldMapScene::cWorldMapScene() : cFrontEndScene(kLatchFourButtons) {
  m_Handlers = {&cScene::FadeInHandler, &MemberStateHandler<cWorldMapScene, &cWorldMapScene::Walk>,
                &MemberStateHandler<cWorldMapScene, &cWorldMapScene::ConfirmPlay>, &cScene::FadeOutHandler};
  m_nState = -1;
  m_nStep = 0;
}

cWorldMapScene::~cWorldMapScene() {
  // The background is not in kMapSurfaces, because its loading is optional, so it is released by
  // itself.
  DDReleaseSurface(&Sys(kSysWorldBack));
  for (int index : kMapSurfaces) DDReleaseSurface(&Sys(index));
  ReleaseSceneSurfaces();
}

void cWorldMapScene::Init() {
  SendMainRequest(kRequestBgm, kBgmRequestWorldMap, 0);
  cSysBmpInfo& back = g_SysBmpInfo[kSysWorldBack];
  // Each map names its own background, so the name goes into the bitmap table before the load.
  CopyInto(back.szFileName, sizeof back.szFileName, g_WorldMap.m_strBackPicture.c_str());
  if (g_WorldMap.m_bBackPicture && !g_WorldMap.m_strBackPicture.empty()) {
    const int index = kSysWorldBack;
    DDLoadSurfaces(g_SysSurfaces, &index, 1);  // optional: the colour alone without it
  }
  if (!DDLoadSurfaces(g_SysSurfaces, kMapSurfaces, static_cast<int>(std::size(kMapSurfaces))))
    RequestMainWindowClose();
  g_MenuCursor.Reset();

  cSaveData& play = g_PlayState;
  // Must come before UpdateEventHere and RenderMap: both pick event pages by comparing the total
  // score with what a page needs.
  play.RecomputeTotalScore();
  MenuCursorLevel& cursor = Cursor();
  cursor.m_nColumn = play.m_nMapX;
  cursor.m_nRow = play.m_nMapY;
  // The view comes first, since PlaceHero measures the hero's pixels from it.
  CenterView(cursor);
  PlaceHero(cursor);
  m_nFacing = play.m_nMapDir;
  UpdateEventHere();
  m_SavedCursor = cursor;

  BuildPanelSurface();
  // PrepareWorldInfo draws the ranking on the panel, so the panel's surface is made before this.
  if (IsWorldHere()) PrepareWorldInfo();

  // Saves only on the return from a stage, not from the story menu or the title.
  if (play.m_bAutoSave && g_FrameDriver.m_nPreviousScene == kSceneStage) {
    // A failed auto-save is told on the map.
    if (!NoteSave(PlayerSave::Story, play.SaveOwnSlot())) {
      PlaySystemSound(kSoundError);
      ReportLog("the story could not be saved to slot %d", play.m_nSaveSlot + 1);
    }
  }
  // Rendered even if the view is the one rendered last, because a world cleared in the meantime
  // changes the events' pictures and pages.
  RenderMap(&Sys(kMapSurface));
  m_nStep = 0;
}

void cWorldMapScene::CenterView(const MenuCursorLevel& level) {
  m_nViewX = MapViewStart(level.m_nColumn, g_WorldMap.m_nWidth, kViewColumns, kMapViewHeroColumn);
  m_nViewY = MapViewStart(level.m_nRow, g_WorldMap.m_nHeight, kViewRows, kMapViewHeroRow);
}

void cWorldMapScene::PlaceHero(MenuCursorLevel& level) {
  // The cursor level and the hero share one position: column 12 with the view at 5 stands at x
  // 224.
  level.m_nX = m_nHeroX = kCell * (level.m_nColumn - m_nViewX);
  level.m_nY = m_nHeroY = kCell * (level.m_nRow - m_nViewY);
}

int cWorldMapScene::InfoCentreX() const { return m_nHeroX + kCell / 2; }

int cWorldMapScene::MenuY() const {
  // Below the hero; above him when the two rows would leave the screen.
  const int below = m_nHeroY + kMenuBelowHero;
  // A hero at y 384 has the menu at 420, which ends in time. At y 416 it would start at 452 and
  // need 488, so it goes to 416 - 36 = 380.
  if (below + 2 * kMenuRowHeight + kScreenMargin <= kScreenHeight) return below;
  return m_nHeroY - kScreenMargin - 2 * kMenuRowHeight;
}

// Has to follow every change of the hero's cell, or the page's world, stage and name would be
// those of the cell he left. Both pointers are null on a cell without an event, and the page also
// when none of its conditions hold.
void cWorldMapScene::UpdateEventHere() {
  const MenuCursorLevel& cursor = Cursor();
  m_pEventHere = g_WorldMap.FindEvent(cursor.m_nColumn, cursor.m_nRow);
  m_pPageHere = ActivePage(m_pEventHere, g_PlayState);
}

int cWorldMapScene::IsWorldHere() const { return m_pPageHere && m_pPageHere->m_nType == kWorldEventWorld; }

void cWorldMapScene::BuildPanelSurface() {
  if (DDSURFACEDATA* panel = CreateSceneSurface(kPanelWidth, kPanelHeight, 1)) DrawRankingPanel(panel);
}

void cWorldMapScene::DrawRankingPanel(DDSURFACEDATA* surface) {
  // A missing surface is skipped, so callers may pass PanelSurface() unchecked.
  if (surface) g_RankingTable.Draw(surface, 0, 0, g_PlayState.m_nRankingGenre, -1);
}

void cWorldMapScene::PrepareWorldInfo() {
  if (!m_pPageHere) return;
  cSaveData& play = g_PlayState;
  // The stage file comes first: the score and the ranking table below are looked up by the stage
  // base name that goes with it.
  play.SetStageFile(m_pPageHere->m_strStage.c_str());
  m_nHighScore = play.GetStageScore(play.m_strStageBase);
  if (g_FrameDriver.m_bRanking) {
    cRankingTable::LoadForStage(g_RankingTable, g_FrameDriver.m_nGameKind, play.m_strStageBase.c_str());
    play.StepRankingGenre(g_FrameDriver.m_nGameKind, 0);
    DrawRankingPanel(PanelSurface());
  }
}

// Called once StartStageFromFile has succeeded, just before the stage scene is requested. The page
// is kept as a pointer into the map's events, so it holds only while those stay in place.
void cWorldMapScene::SetUpStagePlay() {
  cSaveData& play = g_PlayState;
  play.SetStageFile(g_StagePath.c_str());
  play.m_nWorldNo = m_pPageHere ? m_pPageHere->m_nWorld : 0;
  play.m_nStageNo = 1;
  play.m_nStartLives = StoryStartLives(g_SystemData, play);
  play.m_lpEventPage = m_pPageHere;
}

void cWorldMapScene::StepHero(cMenuCursor& cursor, int keys) {
  MenuCursorLevel& level = *cursor.Top();
  cSaveData& play = g_PlayState;
  // The cell is noted before the step, so that it is the place to return to when the world he
  // steps on is declined or missed.
  if (keys & (kDirLeft | kDirRight | kDirUp | kDirDown)) {
    play.m_nPrevMapX = level.m_nColumn;
    play.m_nPrevMapY = level.m_nRow;
    m_SavedCursor = level;
  }
  const cMapStep step = StepOnMap(g_WorldMap, play, level.m_nColumn, level.m_nRow, m_nFacing, keys);
  m_nFacing = step.facing;
  if (step.stepped) {
    if (step.refused) {
      // The hero has not left his cell, so this is the level noted above; only his facing has
      // changed.
      level = m_SavedCursor;
    } else {
      level.m_nColumn = step.x;
      level.m_nRow = step.y;
      CenterView(level);
      // Written for accepted steps only: a refused one turns the hero's picture but not the stored
      // direction.
      play.m_nMapDir = m_nFacing;
      // Near the map's edges the view stands still while the hero walks, and the costly rendering
      // is skipped.
      if (m_nViewX != g_nWorldMapRenderedViewX || m_nViewY != g_nWorldMapRenderedViewY) RenderMap(&Sys(kMapSurface));
    }
  }
  UpdateEventHere();
  PlaceHero(level);
}

void cWorldMapScene::HandleRankingButtons(uint16_t buttons) {
  cSaveData& play = g_PlayState;
  if (buttons & kRankingButton) {
    if (StoryRanking()) {
      PlaySystemSound(kSoundPage);
      play.m_bShowRanking = !play.m_bShowRanking;
      DrawRankingPanel(PanelSurface());
    } else if (play.m_bShowRanking) {
      // With the story ranking switched off the button can still hide a panel left on, but not
      // show one.
      play.m_bShowRanking = 0;
      DrawRankingPanel(PanelSurface());
    }
  } else if ((buttons & kGenreButton) && StoryRanking()) {
    const int kind = g_FrameDriver.m_nGameKind;
    // With fewer than two genres there is nothing to change to, so neither the sound nor the step
    // happens.
    if (g_SystemData.CountModeFlags(kind) >= 2) {
      PlaySystemSound(kSoundPage);
      play.StepRankingGenre(kind, 1);
    }
    DrawRankingPanel(PanelSurface());
  }
}

// Opens the confirmation for a stage that has just failed to load. Step 1 is set after
// EnterConfirmation, which resets it to 0; at 0 ConfirmPlay would load the stage and report the
// failure a second time.
void cWorldMapScene::ConfirmUnloaded() {
  EnterConfirmation();
  m_bStageLoaded = 0;
  Cursor().m_nRow = 1;
  m_nStep = 1;
}

// The hero's cell is stored before the push, since afterwards the top level belongs to the menu.
// LeaveConfirmation reads it back from there.
void cWorldMapScene::EnterConfirmation() {
  const MenuCursorLevel& cursor = Cursor();
  g_PlayState.m_nMapX = cursor.m_nColumn;
  g_PlayState.m_nMapY = cursor.m_nRow;
  g_MenuCursor.Push(0);
  m_nStep = 0;
  m_nState = kWorldMapConfirm;
}

void cWorldMapScene::Walk() {
  const cInputState& input = Player1();
  SaveNoticeSeen(input.m_wButtons);
  StepHero(g_MenuCursor, input.m_wDir);
  PlayCursorSound(input.m_wDir, kBothAxes, kSoundCursor);
  UpdateEventHere();
  const MenuCursorLevel& cursor = Cursor();
  if (IsWorldHere()) {
    // The score and ranking are fetched once for each world cell reached, not every frame he
    // stands on it.
    if (cursor.m_nColumn != m_ShownCursor.m_nColumn || cursor.m_nRow != m_ShownCursor.m_nRow) {
      PrepareWorldInfo();
      m_ShownCursor = cursor;
    }
    const cSaveData& play = g_PlayState;
    const int cleared = IsWorldCleared(m_pPageHere, play);
    // A world that may not be passed before it is cleared asks at once, without a button.
    if (!m_pPageHere->m_bPassUncleared && !cleared) {
      EnterConfirmation();
      return;
    }
    if (input.m_wButtons & kDecide) {
      // Reached only by worlds that may be stood on: a cleared one has to be replayable, an
      // uncleared one can always be tried.
      if (m_pPageHere->m_bReplayable || !cleared) {
        EnterConfirmation();
        return;
      }
      return;  // a cleared world that cannot be played again
    }
    HandleRankingButtons(input.m_wButtons);
  }
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundMenu);
    // Cancel works on every cell; the stored one is where Init puts the hero on the way back.
    g_PlayState.m_nMapX = cursor.m_nColumn;
    g_PlayState.m_nMapY = cursor.m_nRow;
    m_nStep = 0;
    g_FrameDriver.m_nRequestedScene = kSceneStoryMenu;
    m_nState = kWorldMapFadeOut;
    return;
  }
  DrawScreen(1);
  DrawSaveNotice();
}

// Moves the hero to a cell he did not walk to. The order matters: the view is taken from the cell,
// the pixels from the view, and the event is looked up last, for the new cell.
void cWorldMapScene::PutHeroBack(int x, int y) {
  MenuCursorLevel& cursor = Cursor();
  cursor.m_nColumn = x;
  cursor.m_nRow = y;
  // The view follows him at once, so his picture stands on his cell.
  CenterView(cursor);
  PlaceHero(cursor);
  RenderMap(&Sys(kMapSurface));
  UpdateEventHere();
}

void cWorldMapScene::LeaveConfirmation() {
  // On a passable world the hero stays, and the view with him. Otherwise he goes back to the cell
  // before his last step: left on the world, he would make Walk open the confirmation again in the
  // next frame.
  if (IsPassable(m_pPageHere, g_PlayState)) {
    g_MenuCursor.Pop(1);
    MenuCursorLevel& cursor = Cursor();
    cursor.m_nColumn = g_PlayState.m_nMapX;
    cursor.m_nRow = g_PlayState.m_nMapY;
    PlaceHero(cursor);
  } else {
    g_MenuCursor.Pop(0);
    PutHeroBack(m_SavedCursor.m_nColumn, m_SavedCursor.m_nRow);
  }
  m_nStep = 0;
  m_nState = kWorldMapWalk;
}

void cWorldMapScene::ConfirmPlay() {
  if (m_nStep == 0) {
    PlaySystemSound(kSoundDecide);
    // A stage that cannot be played has been reported by the loader; the menu opens all the
    // same, and its first entry then only leaves it.
    const char* stage = m_pPageHere ? m_pPageHere->m_strStage.c_str() : "";
    m_bStageLoaded = StartStageFromFile(stage, 1, &g_StageSettings) ? 1 : 0;
    // The menu opens on its second row, which leaves it, so a repeated decide does not start the
    // stage.
    Cursor().m_nRow = 1;
    m_nStep = 1;
  }
  const cInputState& input = Player1();
  SaveNoticeSeen(input.m_wButtons);
  int widthChars = 0;
  BuildSystemTextMenu(kTermPlayAccept, 2, 1, &widthChars);
  // Centred on the hero but held 4 pixels inside the screen: 8 characters of 16 pixels may start
  // at x 508 at most. The inner maximum keeps the bounds in order for a menu wider than the
  // screen.
  m_nMenuX = std::clamp(GetMenuLeft(InfoCentreX(), kTermPlayAccept, 2, 1), kScreenMargin,
                        std::max(kScreenMargin, kScreenWidth - kScreenMargin - widthChars * kMenuRowHeight));
  const int menuY = MenuY();
  g_MenuCursor.Move(input.m_wDir, m_nMenuX, menuY, 0, kMenuRowHeight, 1, 2);
  PlayCursorSound(input.m_wDir, kAlongAxis, kSoundCursor);
  if (input.m_wButtons & kDecide) {
    PlaySystemSound(kSoundDecide);
    if (Cursor().m_nRow == 0 && m_bStageLoaded) {
      // A refused step may have turned the hero since the direction was last stored.
      g_PlayState.m_nMapDir = m_nFacing;
      SetUpStagePlay();
      m_nStep = 0;
      g_FrameDriver.m_nRequestedScene = kSceneStage;
      m_nState = kWorldMapFadeOut;
      return;
    }
    // Taken for the second row, and for the first when no stage was loaded.
    LeaveConfirmation();
    return;
  }
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundCancel);
    LeaveConfirmation();
    return;
  }
  HandleRankingButtons(input.m_wButtons);
  DrawScreen(1);
  DrawSystemTextMenu(m_nMenuX, menuY, kTermPlayAccept, 2, 1);
  const MenuCursorLevel& cursor = Cursor();
  DDBlt(&BackBufferSD, m_nMenuX, menuY + kMenuRowHeight * cursor.m_nRow, 16, 16, &Sys(kSysAccessory), 64, 0, 1);
  DrawSaveNotice();
}

void cWorldMapScene::FadeIn() {
  // At 8 bits the palette fade changes the panel's colours, so it is drawn again each frame.
  if (lpDDCon && g_DDDisplay.nBpp == 8) DrawRankingPanel(PanelSurface());
  cSaveData& play = g_PlayState;
  // After a miss the hero may be about to move, so the world's texts wait until his cell is
  // settled.
  DrawScreen(play.m_bMissReturn ? 0 : 1);
  if (!FadeInStep()) return;
  m_nState = kWorldMapWalk;
  if (!IsWorldHere()) return;
  if (play.m_bMissReturn) {
    // Used up here, so the next arrival on the map is an ordinary one.
    play.m_bMissReturn = 0;
    if (!IsWorldCleared(m_pPageHere, play)) {
      // The stored cell moves along with the cursor; otherwise play state and screen would
      // disagree about where he stands.
      play.m_nMapX = play.m_nPrevMapX;
      play.m_nMapY = play.m_nPrevMapY;
      PutHeroBack(play.m_nPrevMapX, play.m_nPrevMapY);
      if (IsWorldHere()) PrepareWorldInfo();
    }
    // Leaves before the automatic start below, which would throw him straight back into the stage
    // he missed.
    return;
  }
  // Arriving on an uncleared world that bars the way starts its stage without asking. Coming from
  // the story menu is excepted, or closing that menu would start it.
  if (g_FrameDriver.m_nPreviousScene != kSceneStoryMenu && !IsWorldCleared(m_pPageHere, play) &&
      !m_pPageHere->m_bPassUncleared) {
    const char* stage = m_pPageHere->m_strStage.c_str();
    if (!StartStageFromFile(stage, 1, &g_StageSettings)) {
      // Reported by the loader; the story goes on from its confirmation.
      ConfirmUnloaded();
      return;
    }
    SetUpStagePlay();
    // No step led here, so the cell to return to after a miss is this one.
    play.m_nPrevMapX = Cursor().m_nColumn;
    play.m_nPrevMapY = Cursor().m_nRow;
    m_nStep = 0;
    g_FrameDriver.m_nRequestedScene = kSceneStage;
    m_nState = kWorldMapFadeOut;
  }
}

void cWorldMapScene::FadeOut() {
  DrawScreen(1);
  FadeOutToRequestedScene(kSceneWorldMap);
}

void cWorldMapScene::RenderMap(DDSURFACEDATA* surface) {
  // Noted even without a surface, so a missing one does not bring a call on every step.
  g_nWorldMapRenderedViewX = m_nViewX;
  g_nWorldMapRenderedViewY = m_nViewY;
  if (!surface) return;
  // Background, chips, events: each is drawn over the one before.
  RenderBackground(surface);
  RenderChips(surface);
  RenderEvents(surface);
  surface->bLost = 0;
}

void cWorldMapScene::RenderBackground(DDSURFACEDATA* surface) {
  DDPalFill(surface, 0, 0, kScreenWidth, kScreenHeight, static_cast<unsigned>(g_WorldMap.m_nBackColor));
  DDSURFACEDATA& picture = Sys(kSysWorldBack);
  // Without a loaded picture the colour filled above remains as the background.
  if (!g_WorldMap.m_bBackPicture || (!picture.lpDT && !picture.lpDD)) return;
  // The picture's pixel (0, 0) lies on map cell (0, 0).
  const int dx = m_nViewX < 0 ? kCell * -m_nViewX : 0, sx = m_nViewX < 0 ? 0 : kCell * m_nViewX;
  const int dy = m_nViewY < 0 ? kCell * -m_nViewY : 0, sy = m_nViewY < 0 ? 0 : kCell * m_nViewY;
  DDBlt(surface, dx, dy, kScreenWidth, kScreenHeight, &picture, sx, sy, 0);
}

void cWorldMapScene::RenderChips(DDSURFACEDATA* surface) {
  const cEdWorldMap& map = g_WorldMap;
  DDBatchBegin(0);
  for (int i = 0; i < kViewRows; ++i) {
    const int y = m_nViewY + i;
    // A map smaller than the view leaves cells outside it, where only the background shows.
    if (y < 0 || y >= map.m_nHeight) continue;
    for (int j = 0; j < kViewColumns; ++j) {
      const int x = m_nViewX + j;
      if (x < 0 || x >= map.m_nWidth) continue;
      const int kind = CheckedAt(map.m_nnGrid, x + (y << map.m_nPitchShift));
      const int graphic = CheckedAt(map.m_vChips, kind).m_nGraphic;
      // Graphics are numbered row by row in the chip picture, so the remainder gives the column
      // and the quotient the row.
      DDBlt(surface, kCell * j, kCell * i, kCell, kCell, &Sys(kSysWorldMapChip), kCell * (graphic % kWorldMapChipsPerRow),
            kCell * (graphic / kWorldMapChipsPerRow), 1);
    }
  }
  DDBatchFlush();
}

void cWorldMapScene::RenderEvents(DDSURFACEDATA* surface) {
  DDBatchBegin(0);
  for (const cEdWorldEvent& event : g_WorldMap.m_vEvents) {
    const cEdWorldEventPage* page = ActivePage(&event, g_PlayState);
    if (!page) continue;
    const int x = kCell * (event.m_nX - m_nViewX), y = kCell * (event.m_nY - m_nViewY);
    // Positions are multiples of 32, so an event at -32 or less lies wholly outside the screen.
    if (x <= -kCell || y <= -kCell || x >= kScreenWidth || y >= kScreenHeight) continue;
    // Each graphic has its uncleared picture in the first column and its cleared one in the
    // second.
    const int column = IsWorldCleared(page, g_PlayState) ? kCell : 0;
    DDBlt(surface, x, y, kCell, kCell, &Sys(kSysWorldEvent), column, kCell * page->m_nGraphic, 1);
  }
  DDBatchFlush();
}

void cWorldMapScene::DrawScreen(int showWorldInfo) {
  DDSURFACEDATA& map = Sys(kMapSurface);
  // RenderMap clears the flag itself, so a lost surface is rendered only once.
  if (map.bLost) RenderMap(&map);
  DDBlt(&BackBufferSD, 0, 0, kScreenWidth, kScreenHeight, &map, 0, 0, 0);
  DrawHero();

  const cSaveData& play = g_PlayState;
  cFont& font = g_Fonts[kFont16];
  if (g_SystemData.m_bStoryLivesOnMap) {
    const bool unlimited = play.m_nLives == kUnlimitedLives;
    const int digits = unlimited ? 1 : CountDigits(play.m_nLives);
    // The box grows to the left from a fixed right edge at 621: 3 lives give a width of 32, the
    // icon at 589 and the digit at 605.
    const int w = 16 * (digits + 1);
    font.DrawWindow(&BackBufferSD, 621 - w, 17, w, 20);
    DDBlt(&BackBufferSD, 621 - w, 19, 16, 16, &Sys(kSysAccessory), 0, 48, 1);
    if (unlimited)
      font.Draw(&BackBufferSD, 637 - w, 19, "∞");
    else
      font.DrawF(&BackBufferSD, 637 - w, 19, "%d", play.m_nLives);
  }
  // Past this point m_pPageHere is not null, which the name below relies on.
  if (!showWorldInfo || !IsWorldHere()) return;
  if (StoryRanking() && play.m_bShowRanking) {
    if (DDSURFACEDATA* panel = PanelSurface()) {
      if (panel->bLost) {
        DrawRankingPanel(panel);
        panel->bLost = 0;
      }
      // Beside the hero, never over him.
      const int panelX = InfoCentreX() < kScreenWidth / 2 ? kPanelX : kPanelLeftX;
      DDBlt(&BackBufferSD, panelX, kPanelY, kPanelWidth, kPanelHeight, panel, 0, 0, 0);
    }
  }
  // Above the hero, or above the confirmation menu where that stands over him; below the menu
  // at the top of the screen. Each box stays on the screen.
  const bool best = g_SystemData.m_bStoryHighScore && m_nHighScore > 0;
  const int menuY = MenuY();
  const int over = menuY < m_nHeroY ? menuY - kScreenMargin : m_nHeroY;
  // With a best score and the hero at y 224, the name goes to 180 and the score to 202. At y 32 it
  // would be -12, so the boxes go below the menu, from 106.
  const int above = over - kInfoRowStep * (best ? 2 : 1);
  const int y0 = above >= kScreenMargin ? above : menuY + 2 * kMenuRowHeight + kInfoRowStep - kMenuRowHeight;
  const auto left = [&](int w) {
    // A text 320 wide over a hero in the first column would start at -144 and is moved to 4.
    return std::clamp(InfoCentreX() - w / 2, kScreenMargin, std::max(kScreenMargin, kScreenWidth - kScreenMargin - w));
  };
  // Each text in a window with room around it, as the menus have.
  const auto box = [&](int y, const std::string& text) {
    const int w = 16 * CountChars(text.c_str());
    const int x = left(w);
    font.DrawWindow(&BackBufferSD, x - kMenuTextPadding, y - kMenuTextPadding, w + 2 * kMenuTextPadding,
                    16 + 2 * kMenuTextPadding);
    font.Draw(&BackBufferSD, x, y, text.c_str());
  };
  const std::string& name = m_pPageHere->m_strWorldName;
  if (!name.empty()) box(y0, name);
  // The score keeps the second row even when an empty name leaves the first without a box.
  if (best) box(y0 + kInfoRowStep, CheckedAt(g_SystemData.m_vTerms, kTermScore) + std::to_string(m_nHighScore));
}

void cWorldMapScene::DrawHero() {
  // A direction outside 0 to 3 would read past kHeroCell, so it is drawn as facing down.
  const int facing = m_nFacing >= 0 && m_nFacing <= 3 ? m_nFacing : 0;
  ++g_nWorldMapHeroAnime;
  if (g_nWorldMapHeroAnime >= 80) g_nWorldMapHeroAnime = 0;
  // The count runs from 0 to 79: the first picture shows for 0 to 40, the second for 41 to 79.
  const int frame = g_nWorldMapHeroAnime > 40 ? kCell : 0;
  DDBlt(&BackBufferSD, m_nHeroX, m_nHeroY, kCell, kCell, &Sys(kSysAccessory), kHeroCell[facing][0] + frame,
        kHeroCell[facing][1], 1);
}
