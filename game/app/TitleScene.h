// The title scene (scene 0): the title picture with the title menu of the System data, drawn as
// text in a window box or as bands of bmp\GameMode.bmp. The chosen entry becomes the play mode:
// a new story, a story continued from a save slot (the slot list), challenge mode, free play of
// a stage file, a replay, the options, or the end of the program.
#pragma once

#include "game/app/FrontEndScene.h"

struct DDSURFACEDATA;

// The title menu's entries, by the play mode each selects.
enum TitleEntry { kTitleNewStory = 0, kTitleContinue = 1, kTitleChallenge = 2, kTitleFree = 3, kTitleReplay = 4,
                  kTitleOptions = 5, kTitleExit = 6, kTitleEntries = 7 };

// The states of the title scene.
enum TitleState { kTitleFadeIn = 0, kTitleChooseEntry = 1, kTitleChooseSlot = 2, kTitleFadeOut = 3 };

class cTitleScene : public cFrontEndScene {
 public:
  cTitleScene();
  // Releases the scene's system surfaces and its menu surface.
  ~cTitleScene() override;
  cTitleScene(const cTitleScene&) = delete;
  cTitleScene& operator=(const cTitleScene&) = delete;

  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  // The state handlers.
  void ChooseEntry();
  void ChooseSaveSlot();

  // The menu surface (the only one of g_SceneSurfaces) made anew and drawn.
  void BuildMenuSurface();
  void RenderMenu(DDSURFACEDATA* surface);
  // The title picture, the menu (drawn again when its surface was re-created) and the palette step.
  void DrawScreen();

  int m_nEntryCount = 0;                 // rows of the menu (at least 1)
  int m_anEntry[kTitleEntries] = {};     // the entry of each row, top row first
  int m_nSlotTop = 0;                    // slot list: the slot on the top row
  int m_nSlotRows = 0;                   // slot list: rows shown (at most 10)
  int m_nMenuX = 0;                      // the menu's left edge (its top is at y 240)

 private:
  // Acts on the entry chosen on the menu.
  void Choose(int entry);
};

// The free-play entry: the main window's stage-file dialog, which starts the chosen file itself.
// 1 when a file was chosen, 0 when the dialog was cancelled.
int RequestStageFile();
