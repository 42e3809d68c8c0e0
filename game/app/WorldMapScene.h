// The world map scene (scene 1): story mode's hub. The map of data\WorldMap.dat is seen through a
// 20 x 15 cell view that keeps the hero in the middle of the screen where the map lets it (the
// view never shows what lies beyond the map's edge; near the edges the hero walks off the
// middle); the hero walks from cell to cell, the placed events show the story's progress, and a
// short confirmation starts a world's stage. Cancel opens the story menu.
#pragma once

#include "game/app/FrontEndScene.h"
#include "foundation/MenuCursor.h"

struct DDSURFACEDATA;
class cEdWorldEvent;
class cEdWorldEventPage;

// The states of the world map scene.
enum WorldMapState { kWorldMapFadeIn = 0, kWorldMapWalk = 1, kWorldMapConfirm = 2, kWorldMapFadeOut = 3 };

// The hero's cell in the view (columns and rows from the view's top-left cell) where the map
// lets the view keep him there: his cell is then drawn at this pixel of the screen.
constexpr int kMapViewHeroColumn = 9, kMapViewHeroRow = 7;
constexpr int kMapHeroX = 32 * kMapViewHeroColumn, kMapHeroY = 32 * kMapViewHeroRow;

class cWorldMapScene : public cFrontEndScene {
 public:
  cWorldMapScene();
  // Releases the scene's system surfaces and the ranking panel.
  ~cWorldMapScene() override;
  cWorldMapScene(const cWorldMapScene&) = delete;
  cWorldMapScene& operator=(const cWorldMapScene&) = delete;

  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  // The state handlers.
  void Walk();
  void ConfirmPlay();

  // One step of the hero by the direction bits: refused steps keep the cell but turn him.
  void StepHero(cMenuCursor& cursor, int keys);
  // The view with the hero's cell in the middle, kept inside the map.
  void CenterView(const MenuCursorLevel& level);
  // The level's pixel position: the hero's cell on the screen under the current view.
  void PlaceHero(MenuCursorLevel& level);
  // The placed event on the cursor's cell and its page in force.
  void UpdateEventHere();
  int IsWorldHere() const;

  // The stage base, best score and ranking of the world here.
  void PrepareWorldInfo();
  // The play state for the stage about to start from the world here.
  void SetUpStagePlay();
  void BuildPanelSurface();
  void DrawRankingPanel(DDSURFACEDATA* surface);
  void DrawScreen(int showWorldInfo);
  // The map under the view: background, chips, events.
  void RenderMap(DDSURFACEDATA* surface);
  void RenderBackground(DDSURFACEDATA* surface);
  void RenderChips(DDSURFACEDATA* surface);
  void RenderEvents(DDSURFACEDATA* surface);
  void DrawHero();

  int m_nViewX = 0, m_nViewY = 0;
  const cEdWorldEvent* m_pEventHere = nullptr;
  const cEdWorldEventPage* m_pPageHere = nullptr;
  int m_nFacing = 0;
  MenuCursorLevel m_SavedCursor{};
  MenuCursorLevel m_ShownCursor{};
  int m_nHighScore = 0;
  int m_bStageLoaded = 0;  // the confirmation's stage file was read
  int m_nMenuX = 0;        // the confirmation menu's left edge
  int m_nHeroX = kMapHeroX, m_nHeroY = kMapHeroY;  // the hero's cell on the screen

 private:
  // The third and fourth buttons: the ranking panel shown or hidden, the genre stepped.
  void HandleRankingButtons(uint16_t buttons);
  // Leaves the confirmation without playing: the hero stays on a world he may stand on, else
  // goes back to the cell he came from.
  void LeaveConfirmation();
  // The hero put back on the saved cell with the view on him.
  void PutHeroBack(int x, int y);
  void EnterConfirmation();
  // The confirmation of a world whose stage would not load (reported by the loader): its menu
  // with the decline entry chosen, which both entries leave.
  void ConfirmUnloaded();
  // Where the world's information and the confirmation menu stand: beside the hero.
  int InfoCentreX() const;
  int MenuY() const;
};

// The view last rendered into the map surface ((-1, -1) before the first).
extern int g_nWorldMapRenderedViewX, g_nWorldMapRenderedViewY;
// The hero's walking animation: calls counted, 1-40 first frame, 41-79 second.
extern int g_nWorldMapHeroAnime;
