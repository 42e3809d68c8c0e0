// The story menu scene (scene 2), opened from the world map with cancel: saving to a slot,
// switching the auto-save on or off, going back to the map, and returning to the title.
#pragma once

#include "game/app/FrontEndScene.h"

// The states of the story menu.
enum StoryMenuState { kStoryMenuFadeIn = 0, kStoryMenuMain = 1, kStoryMenuSave = 2, kStoryMenuAutoSave = 3,
                      kStoryMenuBack = 4, kStoryMenuTitle = 5, kStoryMenuFadeOut = 6 };

// The entries of the System data's story menu, by what they do.
enum StoryMenuEntry { kStoryEntrySave = 0, kStoryEntryAutoSave = 1, kStoryEntryBack = 2, kStoryEntryTitle = 3,
                      kStoryEntries = 4 };

class cStoryMenuScene : public cFrontEndScene {
 public:
  cStoryMenuScene();
  // Releases the scene's system surfaces.
  ~cStoryMenuScene() override;
  cStoryMenuScene(const cStoryMenuScene&) = delete;
  cStoryMenuScene& operator=(const cStoryMenuScene&) = delete;

  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  // The state handlers.
  void MainMenu();
  void SaveMenu();
  void AutoSaveMenu();
  void Back();
  void TitleMenu();

  // The screen of the main menu: the menu window and the total score.
  void DrawMenuScreen();
  void DrawMenu();
  void DrawTotalScore();

  int m_nEntryCount = 0;               // rows of the menu (at least 1)
  int m_anEntry[kStoryEntries] = {};   // the entry of each row, top row first
  int m_nSlotTop = 0;                  // slot list: the slot on the top row
  int m_nSlotRows = 0;                 // slot list: rows shown (at most 10)

 private:
  // Back to the main menu with its row kept.
  void ReturnToMain();
  // The slot list in sub-steps 1 and 2 of the save menu.
  void DrawSlotScreen();
};
