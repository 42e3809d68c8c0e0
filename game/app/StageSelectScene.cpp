/*
 * Runs the challenge world list as a cursor moving over one screen surface rendered in advance.
 * Init settles the counts, the cursor row and the scroll, then prepares the world under the
 * cursor, and renders last because the render draws the ranking that PrepareWorld loads. Each
 * frame copies the finished surface to the back buffer and the list's cursor goes on top, so a
 * plain frame draws no text rows again. ChooseWorld leaves by naming the next scene in
 * g_FrameDriver and switching to the fade-out state; a started world's row and scroll are kept
 * there too, for the next Init.
 */
#include "game/app/StageSelectScene.h"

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
#include "game/app/ModeStart.h"
#include "game/app/ScenePalette.h"
#include "game/app/TitleScene.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/model/SaveNotice.h"
#include "game/model/StageLoading.h"
#include "game/runtime/play/InputState.h"
#include "model/ProjectPaths.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kHeadingY = 32;
constexpr int kTotalScoreY = 88;
// A failed save's line: between the heading and the total score (the ranking panel takes the
// bottom).
constexpr int kNoticeY = 66;
constexpr int kColumnHeadingX = 32, kColumnHeadingY = 128;
constexpr int kListX = 32;  // the cursor's column; the labels start a cell further
constexpr int kLabelX = 64;
constexpr int kListY = 160;
constexpr int kRowHeight = 32;
constexpr int kPanelX = 292, kPanelY = 108;
constexpr int kCell = 32;
constexpr int kSignX = 96;  // the cleared sign's cell in bmp\Accessory.bmp (the cursor's is at 0)

// Init loads and the destructor releases by this one list, so a surface added here is covered at
// both ends.
constexpr int kSelectSurfaces[] = {kSysAccessory, kSysWindow};

// Front-end buttons.
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr uint16_t kRankingButton = 4;
constexpr uint16_t kGenreButton = 8;
// PlayCursorSound's axes: both.
constexpr int kBothAxes = 3;

DDSURFACEDATA& Sys(int index) { return g_SysSurfaces[index]; }

// Null while no screen surface exists; RenderScreen and DrawScreen both accept that and draw
// nothing.
DDSURFACEDATA* ScreenSurface() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.front(); }

const cInputState& Player1() { return CheckedAt(g_InputStates, 0); }

cFont& Font32() { return g_Fonts[kFontLarge]; }

const std::string& Term(int index) { return CheckedAt(g_SystemData.m_vTerms, index); }

// The ranking switch of challenge mode.
bool ChallengeRanking() { return CheckedAt(g_SystemData.m_vRanking, kGameChallenge).m_bEnabled != 0; }

// The row counts from the top of the whole list, not of the visible part: row + 1 is the world
// number whatever the scroll. It is a reference, so Init can place the cursor through it.
int& CursorRow() { return g_MenuCursor.Top()->m_nRow; }

}  // namespace

void FormatChallengeStageFile(char* out, int size, int worldNumber) {
  std::snprintf(out, static_cast<size_t>(size), "%s%02d-1.%s", g_PathTable[kPathChallengeStages], worldNumber,
                g_astrFileKinds[kKindStage]);
}

cStageSelectScene::cStageSelectScene() : cFrontEndScene(kLatchFourButtons) {
  // The handlers stand in the order of StageSelectState; a new state needs its handler at the same
  // index.
  m_Handlers = {&cScene::FadeInHandler, &MemberStateHandler<cStageSelectScene, &cStageSelectScene::ChooseWorld>,
                &cScene::FadeOutHandler};
  m_nState = -1;
  m_nStep = 0;
}

cStageSelectScene::~cStageSelectScene() {
  for (int index : kSelectSurfaces) DDReleaseSurface(&Sys(index));
  ReleaseSceneSurfaces();
}

void cStageSelectScene::Init() {
  SendMainRequest(kRequestBgm, kBgmRequestStageSelect, 0);
  if (!DDLoadSurfaces(g_SysSurfaces, kSelectSurfaces, static_cast<int>(std::size(kSelectSurfaces))))
    RequestMainWindowClose();
  g_MenuCursor.Reset();
  // Progress that could not be read when the challenge began shows once it can be.
  g_PlayState.ReadChallengeAgain();

  // The row and scroll of the world started last, brought into the list as it is now: the list
  // may have become shorter since (fewer worlds open, the all-worlds flag cleared), and the
  // cursor must stand on a world the list shows.
  m_nFirstRow = 0;
  UpdateCounts();
  // For an empty list both limits become 0 rather than negative, since std::clamp needs an upper
  // bound not below the lower one.
  const int lastRow = std::max(m_nWorldCount - 1, 0);
  const int lastFirst = std::max(m_nWorldCount - kStageSelectRows, 0);
  int& row = CursorRow();
  row = std::clamp(g_FrameDriver.m_nStageSelectCursor, 0, lastRow);
  m_nFirstRow = std::clamp(g_FrameDriver.m_nStageSelectTop, 0, lastFirst);
  // Scrolls just far enough to keep the cursor in view. With 25 worlds, a kept cursor of 20 and a
  // kept top of 5, the bounds are 11 and 20, so the top becomes 11 and the cursor stands on the
  // tenth and last visible row.
  m_nFirstRow = std::clamp(m_nFirstRow, std::max(row - (kStageSelectRows - 1), 0), row);
  // Counted a second time because m_nRowsShown depends on the first row, which has only now been
  // settled.
  UpdateCounts();

  PrepareWorld(row + 1);
  BuildScreen();
  m_nStep = 0;
}

void cStageSelectScene::UpdateCounts() {
  const int count = g_SystemData.m_bChallengeAllWorlds ? g_SystemData.m_nChallengeWorlds : g_PlayState.m_nChallengeOpen;
  m_nWorldCount = std::max(count, 0);
  // With 25 worlds and first row 15 this gives 10; with 6 worlds and first row 0 it gives 6. A
  // first row past the end gives 0 instead of a negative count.
  m_nRowsShown = std::max(std::min(m_nWorldCount - m_nFirstRow, kStageSelectRows), 0);
}

void cStageSelectScene::PrepareWorld(int worldNumber) {
  char file[kPathSize];
  FormatChallengeStageFile(file, sizeof file, worldNumber);
  // Must come before the ranking is loaded, which finds its stage by the m_strStageBase set here.
  g_PlayState.SetStageFile(file);
  if (g_FrameDriver.m_bRanking)
    cRankingTable::LoadForStage(g_RankingTable, g_FrameDriver.m_nGameKind, g_PlayState.m_strStageBase.c_str());
}

void cStageSelectScene::BuildScreen() {
  if (DDSURFACEDATA* screen = CreateSceneSurface(kScreenWidth, kScreenHeight, 0)) RenderScreen(screen);
}

// Draws everything except the cursor and the save notice, which go straight to the back buffer and
// so leave no trace here when they move or vanish. Whatever changes the rows, the scroll or the
// ranking view has to call this again, or the old picture stays.
void cStageSelectScene::RenderScreen(DDSURFACEDATA* surface) {
  if (!surface) return;
  cFont& font = Font32();
  font.DrawWindow(surface, 1, 1, kScreenWidth - 2, kScreenHeight - 2);

  const std::string& heading = CheckedAt(g_SystemData.m_vTitleMenu, kTitleChallenge).m_strText;
  // A character is 32 pixels wide, so the text starts 16 pixels left of the centre for each one: 7
  // characters start at 320 - 112 = 208.
  font.DrawF(surface, kScreenWidth / 2 - kCell / 2 * CountChars(heading.c_str()), kHeadingY, "%s", heading.c_str());

  const cSaveData& play = g_PlayState;
  if (g_SystemData.m_bChallengeTotalScore && play.m_nTotalScore > 0) {
    const std::string& label = Term(kTermTotalScore);
    const int width = CountChars(label.c_str()) + CountDigits(play.m_nTotalScore);
    g_Fonts[kFont16].DrawF(surface, kScreenWidth / 2 - 16 * width / 2, kTotalScoreY, "%s%d", label.c_str(),
                           play.m_nTotalScore);
  }
  const bool best = g_SystemData.m_bChallengeHighScore != 0;
  if (!play.m_bShowRanking && best)
    font.DrawF(surface, kColumnHeadingX, kColumnHeadingY, "         %s", Term(kTermHighScore).c_str());

  // The loop below relies on a count that fits the present first row: it keeps n below
  // m_nWorldCount.
  UpdateCounts();
  const std::string& world = Term(kTermWorld);
  const int chars = CountChars(world.c_str());
  for (int i = 0; i < m_nRowsShown; ++i) {
    const int n = m_nFirstRow + i;
    const int y = kListY + kRowHeight * i;
    font.DrawF(surface, kLabelX, y, "%s%d", world.c_str(), n + 1);
    const cStageResult& result = CheckedAt(play.m_vStageResult, n);
    // The sign follows the two cells left of the label, the label and a two-digit number. For a
    // 5-character label it lands at 32 * 9 = 288, and the best total starts at 352, one free cell
    // after it.
    if (result.m_bCleared) DDBlt(surface, kCell * (chars + 4), y, kCell, kCell, &Sys(kSysAccessory), kSignX, 0, 1);
    if (best) font.DrawF(surface, kCell * chars + 192, y, "%d", result.m_nBest);
  }

  // Drawn last, so the panel lies over whatever the rows have put in its place.
  if (ChallengeRanking() && play.m_bShowRanking)
    g_RankingTable.Draw(surface, kPanelX, kPanelY, play.m_nRankingGenre, -1);
}

void cStageSelectScene::DrawScreen() {
  if (DDSURFACEDATA* screen = ScreenSurface()) {
    // A lost surface no longer holds its picture, so it is rendered again before the copy, and the
    // mark is cleared to make this happen once per loss.
    if (screen->bLost) {
      RenderScreen(screen);
      screen->bLost = 0;
    }
    DDBlt(&BackBufferSD, 0, 0, kScreenWidth, kScreenHeight, screen, 0, 0, 0);
  }
  AnimatePalette();
}

void cStageSelectScene::FadeIn() {
  // At 8 bits the palette fade changes the screen's colours: it is rendered again every frame.
  if (lpDDCon && g_DDDisplay.nBpp == 8) RenderScreen(ScreenSurface());
  DrawScreen();
  if (FadeInStep()) m_nState = kStageSelectChooseWorld;
}

// One frame of the list. Decide is tested before cancel, so it wins when both are pressed, except
// on an empty list, where cancel still works. Leaving or a failed start returns before anything is
// drawn; the ranking buttons fall through to the drawing.
void cStageSelectScene::ChooseWorld() {
  UpdateCounts();
  const cInputState& input = Player1();
  // The challenge progress that the stage cleared last could not save is told here.
  SaveNoticeSeen(input.m_wButtons);
  g_MenuCursor.MoveScroll(input.m_wDir, 1, m_nFirstRow, kListY, kRowHeight, kListX, m_nRowsShown, m_nWorldCount, 1);
  PlayCursorSound(input.m_wDir, kBothAxes, kSoundCursor);
  // Read after the move, so the world prepared, rendered or started below is the one the cursor
  // now stands on.
  const int row = CursorRow();
  if (input.m_wDir) {
    PrepareWorld(row + 1);
    RenderScreen(ScreenSurface());
  }

  // An empty list has no world to start.
  if ((input.m_wButtons & kDecide) && m_nWorldCount > 0) {
    char file[kPathSize];
    FormatChallengeStageFile(file, sizeof file, row + 1);
    if (!StartStageFromFile(file, 1, &g_StageSettings)) {  // reported there; the list stays
      PlaySystemSound(kSoundError);
      return;
    }
    PlaySystemSound(kSoundDecide);
    cSaveData& play = g_PlayState;
    // Reached only after the stage has loaded; a failure above leaves the world number, the kept
    // cursor and the requested scene as they were.
    play.SetStageFile(g_StagePath.c_str());
    play.m_nWorldNo = row + 1;
    play.m_nStageNo = 1;
    SetModeLives(play, kGameChallenge);
    play.m_bStageGroup = 1;
    // Kept for the next Init. Cancel does not store them, so the list then reopens at the world
    // started last, not at the row that was left.
    g_FrameDriver.m_nStageSelectCursor = row;
    g_FrameDriver.m_nStageSelectTop = m_nFirstRow;
    g_FrameDriver.m_nRequestedScene = kSceneStage;
    g_FrameDriver.m_nPreviousScene = kSceneStageSelect;
    m_nState = kStageSelectFadeOut;
    return;
  }
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundCancel);
    g_FrameDriver.m_nRequestedScene = kSceneTitle;
    g_FrameDriver.m_nPreviousScene = kSceneStageSelect;
    m_nState = kStageSelectFadeOut;
    return;
  }

  if (input.m_wButtons & kRankingButton) {
    if (ChallengeRanking()) {
      PlaySystemSound(kSoundPage);
      g_PlayState.m_bShowRanking = !g_PlayState.m_bShowRanking;
      RenderScreen(ScreenSurface());
    } else {
      // Nothing to show: the flag only goes off (the heading comes back with the next render).
      g_PlayState.m_bShowRanking = 0;
    }
  }
  if ((input.m_wButtons & kGenreButton) && ChallengeRanking()) {
    const int kind = g_FrameDriver.m_nGameKind;
    // With fewer than two ranking modes there is no other one to step to, so neither the sound nor
    // the step happens.
    if (g_SystemData.CountModeFlags(kind) >= 2) {
      PlaySystemSound(kSoundPage);
      g_PlayState.StepRankingGenre(kind, 1);
    }
    RenderScreen(ScreenSurface());
  }
  DrawScreen();
  const MenuCursorLevel& cursor = *g_MenuCursor.Top();
  DDBlt(&BackBufferSD, cursor.m_nX, cursor.m_nY, kCell, kCell, &Sys(kSysAccessory), 0, 0, 1);
  DrawSaveNotice(kNoticeY);
}

void cStageSelectScene::FadeOut() { FadeOutToRequestedScene(kSceneStageSelect); }
