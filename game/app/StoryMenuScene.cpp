/*
 * Runs the story menu, redrawing it on the back buffer as its states need. MainMenu turns the
 * chosen row into the state of a submenu, sets m_nStep to 0 and pushes a cursor level for it; the
 * submenu sets itself up in step 0, and ReturnToMain pops that level so the main row is found
 * again as it was left. The save list pushes one more level for its question and has to pop it
 * itself. Going back to the world map or to the title names the requested scene and enters the
 * fade-out state.
 */
#include "game/app/StoryMenuScene.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "foundation/CheckedAt.h"
#include "foundation/DigitText.h"
#include "foundation/Text.h"
#include "foundation/WaveSound.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameObjects.h"
#include "game/app/ScenePalette.h"
#include "game/graphics/Blit.h"
#include "game/graphics/Display.h"
#include "game/graphics/Fill.h"
#include "game/graphics/ScreenEffects.h"
#include "game/model/SaveNotice.h"
#include "game/model/SaveSlots.h"
#include "game/model/SystemTextMenu.h"
#include "game/runtime/play/InputState.h"

namespace {

constexpr int kMenuX = 264, kMenuY = 192;
constexpr int kRowHeight = 16;
constexpr int kCentreX = 320;
constexpr int kTotalScoreY = 260;
constexpr int kTotalScoreMargin = 8;
constexpr int kSlotListX = 152, kSlotListY = 160;
constexpr int kSlotRowsShown = 10;
constexpr int kSaveConfirmY = 400;
constexpr int kAutoSaveY = 224;
constexpr int kNoSlotY = 232;
constexpr int kTitleConfirmY = 224;
constexpr unsigned kBackColour = 16;
constexpr unsigned kWindowColour = 240;
// Two cells of the accessory sheet: the first for the cursor that takes the input, the second for
// the slot cursor while the save question is open above it.
constexpr int kActiveCursorX = 64, kWaitingCursorX = 80;

constexpr int kStorySurfaces[] = {kSysWindow, kSysSymbol, kSysAccessory};

constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr int kAxisAlong = 2;
constexpr int kBothAxes = 3;

DDSURFACEDATA& Sys(int index) { return g_SysSurfaces[index]; }
const cInputState& Player1() { return CheckedAt(g_InputStates, 0); }
MenuCursorLevel& Cursor() { return *g_MenuCursor.Top(); }

void ClearScreen() { DDPalFill(&BackBufferSD, 0, 0, 640, 480, kBackColour); }

// What a two-row choice did this frame.
constexpr int kChoiceOpen = -1;       // nothing: the choice is still shown
// Both codes are negative, so callers recognise a decided row by choice >= 0 and a closed choice
// by choice != kChoiceOpen.
constexpr int kChoiceCancelled = -2;  // cancel, with its sound
// One frame of a choice of the terms `firstTerm` and the next, centred on x 320 at y: the cursor
// moved; the row on decide (the caller plays its sound), kChoiceCancelled or kChoiceOpen.
int ChooseOfTwo(int firstTerm, int y, int& menuX) {
  const cInputState& input = Player1();
  // Set on every call, whatever the result, because the caller draws the menu at this x and it
  // must line up with the cursor.
  menuX = GetMenuLeft(kCentreX, firstTerm, 2, 1);
  g_MenuCursor.Move(input.m_wDir, menuX, y, 0, kRowHeight, 1, 2);
  PlayCursorSound(input.m_wDir, kAxisAlong, kSoundCursor);
  if (input.m_wButtons & kDecide) return g_MenuCursor.Top()->m_nRow;
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundCancel);
    return kChoiceCancelled;
  }
  return kChoiceOpen;
}

void DrawCursor(const MenuCursorLevel& level, int cellX) {
  DDBlt(&BackBufferSD, level.m_nX, level.m_nY, 16, 16, &Sys(kSysAccessory), cellX, 0, 1);
}

}  // namespace

cStoryMenuScene::cStoryMenuScene() : cFrontEndScene(kLatchDecideCancel) {
  // The four handlers from SaveMenu to TitleMenu follow the order of the world map menu's entries,
  // because MainMenu reaches them by adding the entry's index to kStoryMenuSave. Reordering one
  // side alone would open the wrong submenu.
  m_Handlers = {&cScene::FadeInHandler,
                &MemberStateHandler<cStoryMenuScene, &cStoryMenuScene::MainMenu>,
                &MemberStateHandler<cStoryMenuScene, &cStoryMenuScene::SaveMenu>,
                &MemberStateHandler<cStoryMenuScene, &cStoryMenuScene::AutoSaveMenu>,
                &MemberStateHandler<cStoryMenuScene, &cStoryMenuScene::Back>,
                &MemberStateHandler<cStoryMenuScene, &cStoryMenuScene::TitleMenu>,
                &cScene::FadeOutHandler};
  m_nState = -1;
  m_nStep = 0;
}

cStoryMenuScene::~cStoryMenuScene() {
  for (int index : kStorySurfaces) DDReleaseSurface(&Sys(index));
}

void cStoryMenuScene::Init() {
  SendMainRequest(kRequestBgm, kBgmRequestWorldMap, 0);
  if (!DDLoadSurfaces(g_SysSurfaces, kStorySurfaces, static_cast<int>(std::size(kStorySurfaces))))
    RequestMainWindowClose();
  // m_anEntry maps each shown row to its index in the full menu, so hidden entries leave no gap on
  // screen.
  m_nEntryCount = ShownMenuRows(g_SystemData.m_vWorldMapMenu, m_anEntry, kStoryEntries);
  g_MenuCursor.Reset();
}

void cStoryMenuScene::DrawMenuScreen() {
  ClearScreen();
  DrawMenu();
  DrawTotalScore();
  AnimatePalette();
}

void cStoryMenuScene::DrawMenu() {
  const std::vector<cEdMenuItem>& menu = g_SystemData.m_vWorldMapMenu;
  int widest = 0;
  for (int r = 0; r < m_nEntryCount; ++r)
    widest = std::max(widest, CountChars(CheckedAt(menu, m_anEntry[r]).m_strText.c_str()));
  // One column more than the widest text, for the cursor: 6 characters give a width of 7 * 16 =
  // 112, with the text starting 16 pixels in.
  DDDrawWindow(&BackBufferSD, kMenuX, kMenuY, (widest + 1) * 16, m_nEntryCount * kRowHeight, &Sys(kSysWindow), 1,
               kWindowColour);
  for (int r = 0; r < m_nEntryCount; ++r)
    g_Fonts[kFont16].Draw(&BackBufferSD, kMenuX + 16, kMenuY + kRowHeight * r,
                          CheckedAt(menu, m_anEntry[r]).m_strText.c_str());
}

void cStoryMenuScene::DrawTotalScore() {
  const int total = g_PlayState.m_nTotalScore;
  if (!g_SystemData.m_bStoryTotalScore || total <= 0) return;
  const std::string& label = CheckedAt(g_SystemData.m_vTerms, kTermTotalScore);
  // A 5-character label and a total of 12300 make 10 characters, 160 pixels: the text starts at
  // 320 - 80 = 240 and the box spans 232 to 408.
  const int width = (CountChars(label.c_str()) + CountDigits(total)) * 16;
  const int x = kCentreX - width / 2;
  cFont& font = g_Fonts[kFont16];
  // The box reaches half a character past the text on either side, so that the text lies inside
  // its frame.
  font.DrawWindow(&BackBufferSD, x - kTotalScoreMargin, kTotalScoreY, width + 2 * kTotalScoreMargin, 16);
  font.DrawF(&BackBufferSD, x, kTotalScoreY, "%s%d", label.c_str(), total);
}

void cStoryMenuScene::FadeIn() {
  DrawMenuScreen();
  // Drawn at the top row's place directly: input is not read during the fade, and the level gets
  // its place on screen from the Move in MainMenu.
  DDBlt(&BackBufferSD, kMenuX, kMenuY, 16, 16, &Sys(kSysAccessory), kActiveCursorX, 0, 1);
  if (FadeInStep()) m_nState = kStoryMenuMain;
}

void cStoryMenuScene::MainMenu() {
  const cInputState& input = Player1();
  SaveNoticeSeen(input.m_wButtons);
  g_MenuCursor.Move(input.m_wDir, kMenuX, kMenuY, 0, kRowHeight, 1, m_nEntryCount);
  PlayCursorSound(input.m_wDir, kAxisAlong, kSoundCursor);
  if (input.m_wButtons & kDecide) {
    PlaySystemSound(kSoundDecide);
    const int row = std::clamp(Cursor().m_nRow, 0, m_nEntryCount - 1);
    // Goes by the entry, not the row. If entry 1 is hidden, the rows hold 0, 2 and 3, so row 1
    // leads to kStoryMenuSave + 2, the state of Back.
    m_nState = m_anEntry[row] + kStoryMenuSave;
    m_nStep = 0;
    g_MenuCursor.Push(0);
    return;
  }
  if (input.m_wButtons & kCancel) {
    PlaySystemSound(kSoundCancel);
    // Unlike a decide on the entry, this pushes no cursor level; Back does not use the cursor, so
    // it can be entered either way.
    m_nState = kStoryMenuBack;
    return;
  }
  DrawMenuScreen();
  DrawCursor(Cursor(), kActiveCursorX);
  DrawSaveNotice();
}

// Expects the submenu's own level on top, directly above the main menu's. Called with the save
// question's level still there, it would leave the main menu on the slot list's cursor.
void cStoryMenuScene::ReturnToMain() {
  g_MenuCursor.Pop(1);
  m_nStep = 0;
  m_nState = kStoryMenuMain;
}

void cStoryMenuScene::DrawSlotScreen() {
  ClearScreen();
  DrawSaveSlotList(&BackBufferSD, kSlotListX, kSlotListY, g_SaveSlotList, m_nSlotTop, m_nSlotRows);
}

// Works in three steps: 0 sets up the list and goes on into step 1 in the same frame, 1 moves
// through the slots, 2 asks whether to save. Closing the question leads back to step 1, so the
// player stays in the list after saving and leaves it by cancel.
void cStoryMenuScene::SaveMenu() {
  std::vector<cSaveSlotInfo>& slots = g_SaveSlotList;
  const int count = static_cast<int>(slots.size());
  const cInputState& input = Player1();
  if (m_nStep == 0) {
    MenuCursorLevel& level = Cursor();
    level = MenuCursorLevel{};
    // A save slot of -1, no slot yet, becomes row 0.
    level.m_nRow = std::clamp(g_PlayState.m_nSaveSlot, 0, std::max(count - 1, 0));
    LoadSaveSlotList(slots);
    m_nSlotRows = std::min(count, kSlotRowsShown);
    // The slot saved last on the top row, as far as the list goes.
    m_nSlotTop = std::clamp(level.m_nRow, 0, std::max(count - m_nSlotRows, 0));
    level.m_nX = kSlotListX;
    // The row counts from the top of the list, so the scroll is taken off. With 20 slots and slot
    // 15 saved last, the top is 10 and the cursor stands at 160 + 16 * 5 = 240.
    level.m_nY = kSlotListY + kRowHeight * (level.m_nRow - m_nSlotTop);
    m_nStep = 1;
  }
  if (m_nStep == 1) {
    SaveNoticeSeen(input.m_wButtons);
    g_MenuCursor.MoveScroll(input.m_wDir, 1, m_nSlotTop, kSlotListY, kRowHeight, kSlotListX, m_nSlotRows, count, 1);
    PlayCursorSound(input.m_wDir, kBothAxes, kSoundCursor);
    if (input.m_wButtons & kDecide) {
      PlaySystemSound(kSoundDecide);
      g_MenuCursor.Push(0);
      // The question opens on its second row, the one that does not save, so a second press of
      // decide overwrites nothing.
      Cursor().m_nRow = 1;
      m_nStep = 2;
      return;
    }
    if (input.m_wButtons & kCancel) {
      PlaySystemSound(kSoundCancel);
      ReturnToMain();
      return;
    }
    DrawSlotScreen();
    DrawCursor(Cursor(), kActiveCursorX);
    DrawSaveNotice();
    return;
  }

  int x = 0;
  const int choice = ChooseOfTwo(kTermSaveAccept, kSaveConfirmY, x);
  if (choice >= 0) {
    if (choice == 0) {
      cSaveData& play = g_PlayState;
      // The top level now holds the answer to the question; the chosen slot is the row of the
      // level beneath it.
      const int slot = g_MenuCursor.Below() ? g_MenuCursor.Below()->m_nRow : 0;
      const int previous = play.m_nSaveSlot;
      play.m_nSaveSlot = slot;
      if (NoteSave(PlayerSave::Story, play.SaveSlot(slot))) {
        PlaySystemSound(kSoundSave);
      } else {
        // Nothing was written: the slot shows what it held, the slot saved last stays, and the
        // slot list says that the save failed.
        play.m_nSaveSlot = previous;
        PlaySystemSound(kSoundError);
      }
    } else {
      PlaySystemSound(kSoundDecide);
    }
  }
  // A saved, refused or cancelled question ends alike: its level is popped and the slot list's
  // cursor is on top again for step 1.
  if (choice != kChoiceOpen) {
    g_MenuCursor.Pop(1);
    m_nStep = 1;
    return;
  }
  DrawSlotScreen();
  DrawSystemTextMenu(x, kSaveConfirmY, kTermSaveAccept, 2, 1);
  if (const MenuCursorLevel* below = g_MenuCursor.Below()) DrawCursor(*below, kWaitingCursorX);
  DrawCursor(Cursor(), kActiveCursorX);
}

void cStoryMenuScene::AutoSaveMenu() {
  cSaveData& play = g_PlayState;
  if (m_nStep == 0) {
    MenuCursorLevel& level = Cursor();
    level = MenuCursorLevel{};
    // Opens on the present setting: row 0 is on, row 1 is off.
    level.m_nRow = play.m_bAutoSave ? 0 : 1;
    // Switching on writes the player's own slot, so without one (-1) step 2 shows a message in
    // place of the choice.
    m_nStep = play.m_nSaveSlot == -1 ? 2 : 1;
    return;
  }
  const cInputState& input = Player1();
  if (m_nStep == 2) {
    const int x = GetMenuLeft(kCentreX, kTermNoSaveSlot, 1, 0);
    // Either button closes the message; they differ only in the sound, and decide's is played when
    // both are down.
    if (input.m_wButtons & (kDecide | kCancel)) {
      PlaySystemSound((input.m_wButtons & kDecide) ? kSoundDecide : kSoundCancel);
      ReturnToMain();
      return;
    }
    ClearScreen();
    DrawSystemTextMenu(x, kNoSlotY, kTermNoSaveSlot, 1, 0);
    return;
  }
  int x = 0;
  const int choice = ChooseOfTwo(kTermAutoSaveOn, kAutoSaveY, x);
  if (choice >= 0) {
    PlaySystemSound(kSoundDecide);
    if (choice == 0) {
      // The slot written now holds the switch as it was; the switch goes on once it is written
      // (else the menu says that the save failed).
      if (NoteSave(PlayerSave::Story, play.SaveOwnSlot()))
        play.m_bAutoSave = 1;
      else
        PlaySystemSound(kSoundError);
    } else {
      // Switching off changes the play state alone; no slot is written here.
      play.m_bAutoSave = 0;
    }
  }
  if (choice != kChoiceOpen) {
    ReturnToMain();
    return;
  }
  ClearScreen();
  DrawSystemTextMenu(x, kAutoSaveY, kTermAutoSaveOn, 2, 1);
  DrawCursor(Cursor(), kActiveCursorX);
}

// Draws nothing and waits for nothing: its one call names the world map and starts the fade-out.
void cStoryMenuScene::Back() {
  m_nStep = 0;
  g_FrameDriver.m_nRequestedScene = kSceneWorldMap;
  m_nState = kStoryMenuFadeOut;
}

void cStoryMenuScene::TitleMenu() {
  if (m_nStep == 0) {
    MenuCursorLevel& level = Cursor();
    level = MenuCursorLevel{};
    // Opens on the second row, so a hasty second decide returns to the menu instead of leaving for
    // the title.
    level.m_nRow = 1;
    m_nStep = 1;
  }
  int x = 0;
  const int choice = ChooseOfTwo(kTermToTitleAccept, kTitleConfirmY, x);
  // Covers both rows; ChooseOfTwo has already played the sound of a cancel.
  if (choice >= 0) PlaySystemSound(kSoundDecide);
  // Only row 0 leaves, and nothing is saved on the way. The pushed cursor level is not popped, as
  // the main menu is not shown again before the scene ends.
  if (choice == 0) {
    g_FrameDriver.m_nRequestedScene = kSceneTitle;
    m_nState = kStoryMenuFadeOut;
    return;
  }
  if (choice != kChoiceOpen) {
    ReturnToMain();
    return;
  }
  ClearScreen();
  DrawSystemTextMenu(x, kTitleConfirmY, kTermToTitleAccept, 2, 1);
  DrawCursor(Cursor(), kActiveCursorX);
}

void cStoryMenuScene::FadeOut() { FadeOutToRequestedScene(kSceneStoryMenu); }
