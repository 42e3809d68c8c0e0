// The rules of story mode's world map that need no window: which page of a placed event is in
// force, whether its world counts as cleared or may be stood on, one step of the hero with its
// refusals, and the lives a story stage starts with.
#pragma once

class cEdSystemData;
class cEdWorldEvent;
class cEdWorldEventPage;
class cEdWorldMap;
class cSaveData;

// The hero's facing on the map.
enum MapFacing { kMapFacingDown = 0, kMapFacingUp = 1, kMapFacingLeft = 2, kMapFacingRight = 3 };

// The first page of `event` whose conditions hold (its world cleared, the common variable's
// comparison, the total score); null for no event or when no page holds.
const cEdWorldEventPage* ActivePage(const cEdWorldEvent* event, const cSaveData& state);
// 0 for no page; 1 when the page's world flag is set (world 0 counts as cleared).
int IsWorldCleared(const cEdWorldEventPage* page, const cSaveData& state);
// 0 for no page; 1 when the page may be stood on before clearing or its world is cleared.
int IsPassable(const cEdWorldEventPage* page, const cSaveData& state);

// One step of the hero from (x, y) by the direction bits (kDir*): only one direction counts,
// left, right, up, down in that order, clamped to the map. A wall page, or an impassable chip
// where no page is in force, refuses it: the hero stays but turns.
struct cMapStep {
  int x = 0;
  int y = 0;
  int facing = kMapFacingDown;
  bool stepped = false;  // a direction was pressed
  bool refused = false;
};
cMapStep StepOnMap(const cEdWorldMap& map, const cSaveData& state, int x, int y, int facing, int dirBits);

// The first map cell the view shows on one axis, for a view of `viewCells` cells that puts the
// hero `heroInView` cells from its start where it can: the view stays inside the map (no band
// beyond the map's edge), and a map smaller than the view sits in the view's middle.
int MapViewStart(int heroCell, int mapCells, int viewCells, int heroInView);

// The lives a story stage starts with: shared lives keep the lives left (the attempt counts one
// more), unlimited story lives 999999; without sharing the story's initial lives.
int StoryStartLives(const cEdSystemData& system, const cSaveData& state);
