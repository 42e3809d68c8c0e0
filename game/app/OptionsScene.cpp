/*
 * Runs the options screen, where the player picks a row and edits its value directly in
 * g_GameOption. Init loads the images and renders the rows onto a surface of their own; DrawScreen
 * copies that surface to the back buffer and the cursor cells go on top, so a changed value shows
 * after the next RenderScreen. ChooseOption switches by m_nStep between picking an item and
 * changing its value, while m_nState goes from fade-in through choosing to fade-out. Leave saves
 * the options and requests the title scene, and FadeOut makes the change when the fade has ended.
 */
#include "game/app/OptionsScene.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "foundation/CheckedAt.h"
#include "foundation/ReportLog.h"
#include "foundation/Text.h"
#include "foundation/WaveSound.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMusic.h"
#include "game/app/GameObjects.h"
#include "game/app/ScenePalette.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"
#include "game/model/SaveNotice.h"
#include "game/runtime/play/InputState.h"
#include "model/ProjectPaths.h"

namespace {

// Init loads and the destructor releases by this one list, which keeps the two in step.
constexpr int kOptionsSurfaces[] = {kSysAccessory, kSysWindow};
constexpr int kTitleMenuOptions = 5;  // the title-menu entry whose text is the heading
constexpr int kHeadingY = 32;
constexpr unsigned kClearColour = 16;

// Front-end buttons (the sounds are the System data's).
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr int kAxisAlong = 2;  // PlayCursorSound: up and down

// The cursor cells of bmp\Accessory.bmp.
constexpr int kCursorCellX = 64;
constexpr int kChosenCellX = 80;
constexpr int kCursorCell = 16;

DDSURFACEDATA& Sys(int index) { return g_SysSurfaces[index]; }

// Null while no surface exists; RenderScreen and DrawScreen both accept that and leave the rows
// undrawn.
DDSURFACEDATA* ScreenSurface() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.front(); }

const cInputState& Player1() { return CheckedAt(g_InputStates, 0); }

double FadeSpeed() { return static_cast<double>(g_FrameDriver.m_nFadeSpeed); }

int RowY(int row) { return kOptionsRowY + kOptionsRowHeight * row; }

// The field an item changes and its range; null for the name and the way back.
struct ItemRange {
  // Points into g_GameOption itself, so an edit takes effect in the options at once and cancelling
  // has to put the old value back.
  int32_t* field;
  int minimum;
  int maximum;
};
ItemRange RangeOf(int item) {
  cGameOption& o = g_GameOption;
  switch (item) {
    case kOptionColour: return {&o.m_nColor, 0, kColourVariations - 1};
    case kOptionMusic: return {&o.m_bBgm, 0, 1};
    case kOptionVolume: return {&o.m_nSeVolume, 0, kSeVolumeLevels - 1};
    case kOptionRanking: return {&o.m_nRankingMode, 0, kRankingModes - 1};
    default: return {nullptr, 0, 0};
  }
}

// Covers the four values and the name. Leave uses it to tell whether the options have changed
// since the last failed save was reported.
bool SameOptions(const cGameOption& a, const cGameOption& b) {
  return a.m_nColor == b.m_nColor && a.m_bBgm == b.m_bBgm && a.m_nSeVolume == b.m_nSeVolume &&
         a.m_nRankingMode == b.m_nRankingMode && a.m_strName == b.m_strName;
}

void DrawCursorCell(int cellX, int x, int y) {
  DDBlt(&BackBufferSD, x, y, kCursorCell, kCursorCell, &Sys(kSysAccessory), cellX, 0, 1);
}

}  // namespace

void ApplySoundVolume() {
  const int volume = SeVolumeAttenuation(g_GameOption.m_nSeVolume);
  for (DSSOUNDDATA& set : g_SoundSets) DS_SetVolume(&set, 0, volume, 0);
}

cOptionsScene::cOptionsScene() : cFrontEndScene(kLatchDecideCancel) {
  m_Handlers = {&cScene::FadeInHandler, &MemberStateHandler<cOptionsScene, &cOptionsScene::ChooseOption>, &cScene::FadeOutHandler};
  m_nState = -1;
  m_nStep = 0;
}

cOptionsScene::~cOptionsScene() {
  for (int index : kOptionsSurfaces) DDReleaseSurface(&Sys(index));
  ReleaseSceneSurfaces();
}

void cOptionsScene::Init() {
  SendMainRequest(kRequestBgm, kBgmRequestOptions, 0);
  if (!DDLoadSurfaces(g_SysSurfaces, kOptionsSurfaces, static_cast<int>(std::size(kOptionsSurfaces))))
    RequestMainWindowClose();
  g_MenuCursor.Reset();

  // m_anItem turns a row on the screen into an item number. Drawing and choosing both go through
  // it, so the row under the cursor is the item acted on.
  m_nItemCount = ShownMenuRows(g_SystemData.m_vOptionMenu, m_anItem, kOptionItems);
  BuildScreen();
  m_nStep = kOptionsEntering;
}

void cOptionsScene::BuildScreen() {
  // The old surface goes first, since ScreenSurface takes the front one of the vector.
  ReleaseSceneSurfaces();
  if (!DDCreateSurfaceInVector(g_SceneSurfaces, g_SceneInfo, 640, 480, 1, 0, 0, 0)) {
    RequestMainWindowClose();
    return;
  }
  RenderScreen(ScreenSurface());
}

void cOptionsScene::RenderScreen(DDSURFACEDATA* surface) {
  if (!surface) return;
  g_Fonts[kFontLarge].DrawWindow(surface, 1, 1, 638, 478);
  const char* heading = CheckedAt(g_SystemData.m_vTitleMenu, kTitleMenuOptions).m_strText.c_str();
  // Centres the heading by counting 32 pixels for each character: 5 characters start at x 240 and
  // end at 400.
  g_Fonts[kFontLarge].DrawF(surface, 320 - 16 * CountChars(heading), kHeadingY, "%s", heading);

  cFont& font = g_Fonts[kFont16];
  const cGameOption& o = g_GameOption;
  for (int r = 0; r < m_nItemCount; ++r) {
    const int item = m_anItem[r];
    const int y = RowY(r);
    font.Draw(surface, kOptionsTextX, y, CheckedAt(g_SystemData.m_vOptionMenu, item).m_strText.c_str());
    switch (item) {
      case kOptionColour:
        font.DrawF(surface, kOptionsValueX, y, "%d", o.m_nColor);
        break;
      case kOptionMusic:
        font.Draw(surface, kOptionsValueX, y, o.m_bBgm ? "ON" : "OFF");
        break;
      case kOptionVolume:
        font.DrawF(surface, kOptionsValueX, y, "%d", o.m_nSeVolume);
        break;
      case kOptionRanking:
        font.Draw(surface, kOptionsValueX, y, CheckedAt(g_SystemData.m_vRankingKinds, o.m_nRankingMode).c_str());
        break;
      case kOptionName:
        font.Draw(surface, kOptionsValueX, y, o.m_strName.c_str());
        break;
      default:
        break;
    }
  }
}

void cOptionsScene::DrawScreen() {
  if (DDSURFACEDATA* screen = ScreenSurface()) {
    // A lost surface no longer holds its picture, so the rows are rendered again before the copy.
    if (screen->bLost) {
      RenderScreen(screen);
      screen->bLost = 0;
    }
    DDBlt(&BackBufferSD, 0, 0, 640, 480, screen, 0, 0, 0);
  }
  AnimatePalette();
}

void cOptionsScene::FadeIn() {
  // At 8 bits the palette fade changes the screen's colours: it is drawn again every frame.
  if (lpDDCon && g_DDDisplay.nBpp == 8) RenderScreen(ScreenSurface());
  DrawScreen();
  // The state moves on when DDFadeIn reports the end of the fade; until then each call draws
  // another frame.
  if (DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, FadeSpeed(), BasePalette, 0)) m_nState = kOptionsChoose;
}

void cOptionsScene::ChooseOption() {
  // Done once on entry: the cursor's level is cleared, so choosing starts at the top row.
  if (m_nStep == kOptionsEntering) {
    *g_MenuCursor.Top() = MenuCursorLevel{};
    m_nStep = kOptionsChoosingItem;
  }
  if (m_nStep == kOptionsChoosingItem)
    ChooseItem();
  else if (m_nStep == kOptionsChangingValue)
    ChangeValue();
}

void cOptionsScene::ChooseItem() {
  const cInputState& input = Player1();
  g_MenuCursor.Move(input.m_wDir, kOptionsCursorX, kOptionsRowY, 0, kOptionsRowHeight, 1, m_nItemCount);
  PlayCursorSound(input.m_wDir, kAxisAlong, kSoundCursor);
  const int row = std::clamp(g_MenuCursor.Top()->m_nRow, 0, m_nItemCount - 1);
  SaveNoticeSeen(input.m_wButtons);
  if (input.m_wButtons & kDecide) {
    m_nChosenItem = m_anItem[row];
    if (m_nChosenItem == kOptionBack) {
      Leave(kSoundDecide);
      return;
    }
    PlaySystemSound(kSoundDecide);
    if (m_nChosenItem == kOptionName) {
      // The dialog runs on the main thread, which suspends this one meanwhile.
      g_bNameEntryDone = 0;
      // The done flag is cleared before the request goes out. Clearing it afterwards could wipe
      // the main thread's answer, and the wait below would never end.
      SendMainRequest(kRequestNameEntry, 0, 0);
      while (!g_bNameEntryDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The name may have changed in the dialog, so the rows are rendered again before this frame
      // is drawn.
      RenderScreen(ScreenSurface());
    } else {
      const ItemRange range = RangeOf(m_nChosenItem);
      if (!range.field) return;
      m_pnEditedValue = range.field;
      m_nMinimum = range.minimum;
      m_nMaximum = range.maximum;
      // Kept for the cancel in ChangeValue, which writes it back.
      m_nOldValue = *range.field;
      // The new cursor level leaves the chosen row in the one below, where ChangeValue reads it to
      // place both cursor cells. Each way out of ChangeValue pops this level again.
      g_MenuCursor.Push(0);
      m_nStep = kOptionsChangingValue;
      return;
    }
  } else if (input.m_wButtons & kCancel) {
    Leave(kSoundCancel);
    return;
  }
  DrawScreen();
  DrawCursorCell(kCursorCellX, kOptionsCursorX, RowY(row));
  DrawSaveNotice();
}

// Saves the options and starts the fade-out. When the save fails, the first attempt plays the
// error sound and stays on the screen. A second attempt with the same options leaves all the same,
// but if the player has changed the colour in between, for example, the failure is reported again
// and the screen stays.
void cOptionsScene::Leave(int sound) {
  PlaySystemSound(sound);
  bool merged = false;
  const int saved = SaveGameOptions(merged);
  // Options taken from a file read again only now show at once.
  if (merged) {
    LoadHbtPalette(g_GameOption.m_nColor);
    ApplySoundVolume();
  }
  if (!NoteSave(PlayerSave::Options, saved)) {
    ReportLog("%s を保存できません", g_PathTable[kPathOption]);
    // Leaving again with the options just told of leaves: they are kept for this run.
    if (!m_bNotSavedTold || !SameOptions(m_NotSavedOptions, g_GameOption)) {
      m_bNotSavedTold = 1;
      m_NotSavedOptions = g_GameOption;
      PlaySystemSound(kSoundError);
      return;
    }
  }
  ClearSaveNotice();
  g_FrameDriver.m_nRequestedScene = kSceneTitle;
  // Puts the step back to its entry value, so a later pass through ChooseOption would begin with a
  // fresh cursor level.
  m_nStep = kOptionsEntering;
  m_nState = kOptionsFadeOut;
}

// Colour and volume have effects outside g_GameOption, in the palette and the sound sets, and
// these are brought into line here. The other items need no more than the stored value.
void cOptionsScene::ApplyValue() {
  if (m_nChosenItem == kOptionColour) LoadHbtPalette(g_GameOption.m_nColor);
  if (m_nChosenItem == kOptionVolume) ApplySoundVolume();
}

void cOptionsScene::ChangeValue() {
  const cInputState& input = Player1();
  SaveNoticeSeen(input.m_wButtons);
  int* value = m_pnEditedValue;
  // Up is handled before down, and both wrap round. With the range 0 to 1, up from 1 gives 2 and
  // so 0, and down from 0 gives -1 and so 1. Both directions together bring the value back to
  // where it was.
  for (const int step : {1, -1}) {
    if (!(input.m_wDir & (step > 0 ? kDirUp : kDirDown))) continue;
    *value += step;
    if (*value > m_nMaximum) *value = m_nMinimum;
    if (*value < m_nMinimum) *value = m_nMaximum;
    ApplyValue();
    RenderScreen(ScreenSurface());
  }
  PlayCursorSound(input.m_wDir, kAxisAlong, kSoundCursor);
  // The value is already in g_GameOption and applied, so deciding just returns to the item list.
  // The file is written later, in Leave.
  if (input.m_wButtons & kDecide) {
    PlaySystemSound(kSoundDecide);
    g_MenuCursor.Pop(1);
    m_nStep = kOptionsChoosingItem;
    return;
  }
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundCancel);
    *value = m_nOldValue;
    // Runs after the old value is back, so that the palette or the sound volume returns with it.
    ApplyValue();
    g_MenuCursor.Pop(1);
    m_nStep = kOptionsChoosingItem;
    RenderScreen(ScreenSurface());
    return;
  }
  DrawScreen();
  const int y = RowY(g_MenuCursor.Below() ? g_MenuCursor.Below()->m_nRow : 0);
  // One cell marks the chosen item's row and the other stands beside its value, both at the same
  // height.
  DrawCursorCell(kChosenCellX, kOptionsCursorX, y);
  DrawCursorCell(kCursorCellX, kOptionsValueCursorX, y);
  DrawSaveNotice();
}

void cOptionsScene::FadeOut() {
  // Nothing below runs until the fade has ended. The back buffer is then cleared and the current
  // scene becomes the one Leave requested.
  if (!DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, FadeSpeed(), BasePalette, 0)) return;
  DDPalClear(&BackBufferSD, kClearColour);
  RestartMusic();
  g_MenuCursor.Reset();
  g_FrameDriver.m_nPreviousScene = kSceneOptions;
  g_FrameDriver.m_nCurrentScene = g_FrameDriver.m_nRequestedScene;
}
