// The options scene (scene 5): the player's options of user_data\Option.dat on one screen: the
// colour variation of the 8-bit palette, music on or off, the sound-effect volume, the kind of
// ranking registration and the registered name (through the name-entry dialog). Colour and
// volume changes apply at once; leaving saves the options, starts or stops the music system to
// match and returns to the title. A save that fails is told on the screen, which stays: the
// options are kept for this run, and the next back or cancel leaves, unless the options changed
// since (a failed save of those is told again).
#pragma once

#include "game/app/FrontEndScene.h"
#include "game/model/GameOption.h"

struct DDSURFACEDATA;

// The option items, by their place in the System data's options menu.
enum OptionItem { kOptionColour = 0, kOptionMusic = 1, kOptionVolume = 2, kOptionRanking = 3, kOptionName = 4,
                  kOptionBack = 5, kOptionItems = 6 };

// The states of the options scene and the sub-steps of its choosing state.
enum OptionsState { kOptionsFadeIn = 0, kOptionsChoose = 1, kOptionsFadeOut = 2 };
enum OptionsStep { kOptionsEntering = 0, kOptionsChoosingItem = 1, kOptionsChangingValue = 2 };

// The screen's layout: item rows from y 96 every 16 pixels, texts at x 64, values at x 208, the
// cursor at x 48 and the value's cursor at x 192.
constexpr int kOptionsRowY = 96;
constexpr int kOptionsRowHeight = 16;
constexpr int kOptionsTextX = 64;
constexpr int kOptionsValueX = 208;
constexpr int kOptionsCursorX = 48;
constexpr int kOptionsValueCursorX = 192;

class cOptionsScene : public cFrontEndScene {
 public:
  cOptionsScene();
  // Releases the scene's system surfaces and its screen surface.
  ~cOptionsScene() override;
  cOptionsScene(const cOptionsScene&) = delete;
  cOptionsScene& operator=(const cOptionsScene&) = delete;

  void Init() override;
  void FadeIn() override;
  void FadeOut() override;
  // The state handler of state 1.
  void ChooseOption();

  // The screen surface (the only one of g_SceneSurfaces) made anew and drawn.
  void BuildScreen();
  void RenderScreen(DDSURFACEDATA* surface);
  // The screen (drawn again when its surface was re-created) and the palette step.
  void DrawScreen();

  int m_nItemCount = 0;                // shown rows (at least 1)
  int m_anItem[kOptionItems] = {};     // the item of each row, top row first
  int m_nChosenItem = 0;               // the item whose value changes
  int m_nOldValue = 0;                 // its value when the change began
  int* m_pnEditedValue = nullptr;      // the option field being changed
  int m_nMinimum = 0;
  int m_nMaximum = 0;
  int m_bNotSavedTold = 0;             // a failed save of the options has been told
  cGameOption m_NotSavedOptions;       // the options of the failed save told last

 private:
  void ChooseItem();
  // Back or cancel (with `sound`): the options saved, then the fade to the title; a failed save
  // of options not yet told of is told instead, the screen staying.
  void Leave(int sound);
  void ChangeValue();
  // The chosen item's value applied at once: the palette for the colour, the volumes for the
  // sound volume.
  void ApplyValue();
};

// The sound-effect volume of the options set on buffer 0 of every sound set.
void ApplySoundVolume();
