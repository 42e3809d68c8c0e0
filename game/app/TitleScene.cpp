/*
 * Runs the title screen as a chain of states: fade in, choice of an entry, choice of a save slot
 * for a continued story, fade out. Init loads the pictures, lists the shown entries in m_anEntry
 * and draws the menu once on a scene surface, which DrawScreen then copies over the title picture
 * each frame. An entry that leads to another scene sets the game kind, puts the next scene's
 * number in g_FrameDriver and only then switches to the fade-out, which reads that number. The
 * cursor lives in g_MenuCursor, with a second level while the slot list is open.
 */
#include "game/app/TitleScene.h"

#include <algorithm>
#include <iterator>

#include "foundation/CheckedAt.h"
#include "foundation/Text.h"
#include "foundation/WaveSound.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/ModeStart.h"
#include "game/app/ScenePalette.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/Palette.h"
#include "game/graphics/PaletteEffects.h"
#include "game/graphics/ScreenEffects.h"
#include "game/runtime/play/InputState.h"

namespace {

constexpr int kMenuX = 192;
constexpr int kMenuY = 240;
constexpr int kRowHeight = 32;
constexpr int kPictureCentre = 288;  // picture rows: the menu is centred on x 320 with its cursor column
constexpr int kSlotListX = 152;
// The save list takes the menu's place, below the title picture's name and subtitle.
constexpr int kSlotListY = kMenuY;
constexpr int kSlotRowHeight = 16;
constexpr int kSlotRowsShown = 10;
constexpr unsigned kWindowColour = 240;

constexpr int kTitleSurfaces[] = {kSysTitle, kSysGameMode, kSysAccessory, kSysWindow};

// Front-end buttons (the sounds are the System data's, SystemSound).
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
// PlayCursorSound's axes: 1 left and right, 2 up and down.
constexpr int kAxisAcross = 1;
constexpr int kAxisAlong = 2;

DDSURFACEDATA& Sys(int index) { return g_SysSurfaces[index]; }

DDSURFACEDATA* MenuSurface() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.front(); }

const cInputState& Player1() { return CheckedAt(g_InputStates, 0); }

bool PictureMenu() { return g_SystemData.m_bTitlePicture != 0; }

// The frame driver's game kind and the ranking switch of that kind's mode.
void SetGameKind(int kind) {
  // The ranking switch belongs to the game kind, so both change together; setting the kind alone
  // would leave the previous kind's switch in force.
  g_FrameDriver.m_nGameKind = kind;
  g_FrameDriver.m_bRanking = CheckedAt(g_SystemData.m_vRanking, kind).m_bEnabled;
}

}  // namespace

cTitleScene::cTitleScene() : cFrontEndScene(kLatchDecideCancel) {
  // The handlers stand in the order of TitleState, so a new state needs its place in both.
  m_Handlers = {&cScene::FadeInHandler, &MemberStateHandler<cTitleScene, &cTitleScene::ChooseEntry>,
                &MemberStateHandler<cTitleScene, &cTitleScene::ChooseSaveSlot>, &cScene::FadeOutHandler};
  m_nState = -1;
  m_nStep = 0;
}

cTitleScene::~cTitleScene() {
  for (int index : kTitleSurfaces) DDReleaseSurface(&Sys(index));
  ReleaseSceneSurfaces();
}

void cTitleScene::Init() {
  SendMainRequest(kRequestBgm, kBgmRequestTitle, 0);
  // A failed load only requests the close; Init still runs to its end.
  if (!DDLoadSurfaces(g_SysSurfaces, kTitleSurfaces, static_cast<int>(std::size(kTitleSurfaces))))
    RequestMainWindowClose();
  g_MenuCursor.Reset();

  // A row's number need not be its entry's number: with m_anEntry {0, 1, 3}, row 2 is entry 3,
  // free play. Rows therefore go through m_anEntry before they are compared with a play mode.
  m_nEntryCount = ShownMenuRows(g_SystemData.m_vTitleMenu, m_anEntry, kTitleEntries);

  // The cursor on the entry chosen last; a play mode that is no row is put right by the first move.
  MenuCursorLevel& cursor = *g_MenuCursor.Top();
  cursor.m_nRow = g_FrameDriver.m_nPlayMode;
  for (int r = 0; r < m_nEntryCount; ++r) {
    if (m_anEntry[r] == g_FrameDriver.m_nPlayMode) cursor.m_nRow = r;
  }

  // The picture itself is centred on x 320, the cursor column standing to its left: a picture 256
  // wide gives 288 - 128 = 160, and its bands, drawn 32 further right, cover 192 to 448.
  m_nMenuX = PictureMenu() ? kPictureCentre - Sys(kSysGameMode).nWidth / 2 : kMenuX;
  // The surface's size depends on the entry count and the loaded picture's width, so both must be
  // known by now.
  BuildMenuSurface();
  m_nStep = 0;
}

void cTitleScene::BuildMenuSurface() {
  // The old surface goes first, so that the new one is at the front of g_SceneSurfaces, where
  // MenuSurface looks for it.
  ReleaseSceneSurfaces();
  int width = 0;
  if (PictureMenu()) {
    width = Sys(kSysGameMode).nWidth + 32;
  } else {
    int chars = 0;
    for (int r = 0; r < m_nEntryCount; ++r)
      chars = std::max(chars, CountChars(CheckedAt(g_SystemData.m_vTitleMenu, m_anEntry[r]).m_strText.c_str()));
    // 32 for the cursor column, 32 a character and 2 for the window's inset of one pixel on each
    // side: a longest text of 8 characters gives 290.
    width = 32 * chars + 34;
  }
  const int height = kRowHeight * m_nEntryCount + 2;
  if (DDSURFACEDATA* menu = CreateSceneSurface(width, height, 1)) RenderMenu(menu);
}

void cTitleScene::RenderMenu(DDSURFACEDATA* surface) {
  if (!surface) return;
  if (PictureMenu()) {
    DDSURFACEDATA& picture = Sys(kSysGameMode);
    // The bands start at x 32, so without this fill the cursor column would keep whatever the
    // surface held before.
    DDPalFill(surface, 0, 0, surface->nWidth, surface->nHeight, 0);
    // Each row takes the band of its entry, not of its row: entry 3 lies at y 96 of the picture
    // wherever it is shown.
    for (int r = 0; r < m_nEntryCount; ++r)
      DDBlt(surface, 32, kRowHeight * r, picture.nWidth, kRowHeight, &picture, 0, kRowHeight * m_anEntry[r], 0);
    return;
  }
  DDDrawWindow(surface, 1, 1, surface->nWidth - 2, surface->nHeight - 2, &Sys(kSysWindow), 1, kWindowColour);
  for (int r = 0; r < m_nEntryCount; ++r)
    g_Fonts[kFontLarge].Draw(surface, 32, kRowHeight * r,
                             CheckedAt(g_SystemData.m_vTitleMenu, m_anEntry[r]).m_strText.c_str());
}

void cTitleScene::DrawScreen() {
  DDBlt(&BackBufferSD, 0, 0, 640, 480, &Sys(kSysTitle), 0, 0, 0);
  if (DDSURFACEDATA* menu = MenuSurface()) {
    if (menu->bLost) {
      RenderMenu(menu);
      // Cleared once the menu is drawn again, or it would be rendered anew every frame.
      menu->bLost = 0;
    }
    DDBlt(&BackBufferSD, m_nMenuX, kMenuY, menu->nWidth, menu->nHeight, menu, 0, 0, 1);
  }
  AnimatePalette();
}

void cTitleScene::FadeIn() {
  // At 8 bits the palette fade changes the menu's colours: it is drawn again every frame.
  if (lpDDCon && g_DDDisplay.nBpp == 8) RenderMenu(MenuSurface());
  DrawScreen();
  if (FadeInStep()) m_nState = kTitleChooseEntry;
}

void cTitleScene::ChooseEntry() {
  const cInputState& input = Player1();
  // The cursor moves before the buttons are read, so a direction and decide pressed in the same
  // frame choose the new row.
  g_MenuCursor.Move(input.m_wDir, m_nMenuX, kMenuY, 0, kRowHeight, 1, m_nEntryCount);
  PlayCursorSound(input.m_wDir, kAxisAlong, kSoundCursor);
  if (input.m_wButtons & kDecide) {
    PlaySystemSound(kSoundDecide);
    // Before the first move the row can still be a play mode the menu does not show: with 4 rows,
    // a row of 6 becomes 3, the last entry.
    const int row = std::clamp(g_MenuCursor.Top()->m_nRow, 0, m_nEntryCount - 1);
    Choose(m_anEntry[row]);
    return;
  }
  DrawScreen();
  const MenuCursorLevel& cursor = *g_MenuCursor.Top();
  DDBlt(&BackBufferSD, cursor.m_nX, cursor.m_nY, 32, 32, &Sys(kSysAccessory), 0, 0, 1);
}

void cTitleScene::Choose(int entry) {
  // Stored before anything can be cancelled, so Init next puts the cursor on this entry even if
  // its dialog was closed without a choice.
  g_FrameDriver.m_nPlayMode = entry;
  int next = -1;
  switch (entry) {
    case kTitleNewStory:
      SetGameKind(kGameStory);
      StartNewStory();
      next = kSceneWorldMap;
      break;
    case kTitleContinue:
      SetGameKind(kGameStory);
      // The slot list gets a cursor level of its own above the menu's; step 0 makes ChooseSaveSlot
      // read the slots on its first frame.
      g_MenuCursor.Push(0);
      m_nState = kTitleChooseSlot;
      m_nStep = 0;
      return;
    case kTitleChallenge:
      SetGameKind(kGameChallenge);
      StartChallenge();
      next = kSceneStageSelect;
      break;
    case kTitleFree:
      // The kind is set before the dialog opens, because the dialog starts the chosen file itself.
      // After a cancel the kind stays changed, but next is still -1 and no scene is requested.
      SetGameKind(kGameFree);
      if (RequestStageFile()) next = kSceneStage;
      break;
    case kTitleReplay:
      SetGameKind(kGameReplay);
      if (RequestReplayLoad()) next = kSceneStage;
      break;
    case kTitleOptions:
      next = kSceneOptions;
      break;
    case kTitleExit:
      // No fade: the program closes while the menu stays.
      RequestMainWindowClose();
      return;
    default:
      return;
  }
  if (next < 0) return;  // a dialog was cancelled: the menu stays
  g_FrameDriver.m_nRequestedScene = next;
  m_nState = kTitleFadeOut;
}

void cTitleScene::ChooseSaveSlot() {
  std::vector<cSaveSlotInfo>& slots = g_SaveSlotList;
  // Done once each time the list is opened: the cursor and the scroll position return to the top
  // and the slots are read again.
  if (m_nStep == 0) {
    *g_MenuCursor.Top() = MenuCursorLevel{};
    m_nSlotTop = 0;
    LoadSaveSlotList(slots);
    m_nStep = 1;
  }
  const int count = static_cast<int>(slots.size());
  // 25 slots show 10 rows and scroll, 4 slots show 4.
  m_nSlotRows = std::min(count, kSlotRowsShown);

  const cInputState& input = Player1();
  g_MenuCursor.MoveScroll(input.m_wDir, 1, m_nSlotTop, kSlotListY, kSlotRowHeight, kSlotListX, m_nSlotRows, count, 1);
  PlayCursorSound(input.m_wDir, kAxisAcross | kAxisAlong, kSoundCursor);

  if (input.m_wButtons & kDecide) {
    // The row counts from the start of the list, not from the top row shown, so it is the slot
    // number itself. The range test below also covers an empty list.
    const int slot = g_MenuCursor.Top()->m_nRow;
    cSaveSlotInfo* info = slot >= 0 && slot < count ? &slots[static_cast<size_t>(slot)] : nullptr;
    // A slot whose file is gone or damaged since the list was read counts as empty.
    if (info && info->m_bValid && g_PlayState.LoadSlot(slot)) {
      PlaySystemSound(kSoundDecide);
      g_FrameDriver.m_nRequestedScene = kSceneWorldMap;
      m_nState = kTitleFadeOut;
      return;
    }
    // The slot is treated as empty from now on, so another decide on it fails without trying the
    // file again.
    if (info) info->m_bValid = 0;
    PlaySystemSound(kSoundError);
    return;
  }
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundCancel);
    g_MenuCursor.Pop(1);
    m_nState = kTitleChooseEntry;
    m_nStep = 0;
    return;
  }
  // The menu surface is left out here, since the slot list is drawn in its place.
  DDBlt(&BackBufferSD, 0, 0, 640, 480, &Sys(kSysTitle), 0, 0, 0);
  AnimatePalette();
  DrawSaveSlotList(&BackBufferSD, kSlotListX, kSlotListY, slots, m_nSlotTop, m_nSlotRows);
  const MenuCursorLevel& cursor = *g_MenuCursor.Top();
  DDBlt(&BackBufferSD, cursor.m_nX, cursor.m_nY, 16, 16, &Sys(kSysAccessory), 64, 0, 1);
}

void cTitleScene::FadeOut() { FadeOutToRequestedScene(kSceneTitle); }

int RequestStageFile() { return SendMainRequest(kRequestOpenStage, 0, 0) ? 1 : 0; }
